#pragma once
// The parcel list "Landeignir": a register search result, the user's work-database parcels or the
// parcels the user delivered, in the parcel grid. From its current row the user opens the structure
// list, the land record, the documents, and the main window's parcel menu as a popup.
#include "controlarray.h"
#include "vbform.h"

#include <array>

namespace adapters {
class EditBase;
class ImageList;
class SpreadGrid;
class VbButton;
class VbCheck;
class VbCombo;
class VbFrame;
class VbLabel;
}  // namespace adapters

namespace search {

class frmVLand : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVLand(QWidget* parent = nullptr);
    static frmVLand* instance();    // loaded on first use, and anew after an unload
    static frmVLand* ifLoaded();

    // 1 work-database list, 2 delivered list, 3 register search result
    int ListaHamur = 0;

    // The width the list needs: the work lists' wide layout while the main window's filter menu is
    // enabled, the search result's narrow one otherwise. On load, and again when a caller reuses the
    // window for another kind of list.
    void layOutForList();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    void Command1_Click();
    void Command3_Click();
    void butStofnhl_Click();
    void cmdTeikning_Click();
    void butMeira_Click();
    void Command4_Click();
    void CmbTimabil_Click();
    void chkstodur_Click(int index);
    void labAfhent_Click();
    void lblFlokkar_Click();
    void lblLodir_Click();
    void sprLand_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void sprLand_DblClick(int col, int row);
    void sprLand_MouseDown(int button, int shift, int x, int y);
    void rightClickOn(int col, int row);   // the right button went down on that cell
    void hoverLabel(adapters::VbLabel* label);   // null: the pointer is over the window or the grid

    // Fills the text box with the row description of request 751; false when it was refused.
    static bool FaLinulysingu(adapters::EditBase& box, const QString& key);

    adapters::SpreadGrid* sprLand = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* Command3 = nullptr;
    adapters::VbButton* butStofnhl = nullptr;
    adapters::VbButton* cmdTeikning = nullptr;
    adapters::VbButton* butMeira = nullptr;
    adapters::VbButton* Command4 = nullptr;
    adapters::VbCombo* CmbTimabil = nullptr;
    adapters::VbLabel* labSvfn = nullptr;
    adapters::VbLabel* labAfhent = nullptr;
    adapters::VbLabel* lblFlokkar = nullptr;
    adapters::VbLabel* lblLodir = nullptr;
    adapters::VbFrame* frstodur = nullptr;
    adapters::ControlArray<adapters::VbCheck> chkstodur;
    adapters::EditBase* fpmSkyrr = nullptr;
    adapters::ImageList* imgTakn = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void rowChanged(int row);
    void popupForRow(int row);
    void placeControls();
    int m_sortedColumn = 0;     // the column last sorted ascending; 0 after a descending sort
};

}  // namespace search
