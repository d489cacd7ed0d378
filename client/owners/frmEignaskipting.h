#pragma once
// The percentages of an ownership-division declaration for one structure of a parcel: per assessment
// unit its share of the structure, of the parcel and of the whole building, with the declaration's
// document number. Every changed row is stored on the server when the user leaves it; the window keeps
// nothing between openings. It also lets the user pick among the structure's registered declarations
// and opens the chosen one.
#include "clsSkjolEsk.h"
#include "vbform.h"

#include <utility>
#include <vector>

namespace adapters {
class SpreadGrid;
class VbButton;
class VbLabel;
class VbMenu;
class VbTextBox;
}  // namespace adapters

namespace owners {

class frmEignaskipting : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmEignaskipting(QWidget* parent = nullptr);
    ~frmEignaskipting() override;
    static frmEignaskipting* ifLoaded();
    // The one window: the loaded one, else a new one that is not loaded yet, so that its opener sets the
    // variables below before its Show runs the load.
    static frmEignaskipting* instance();

    // ---- set by the opener before the form is shown
    QString vLandnr;        // internal parcel number
    QString vmhlnr;         // structure number
    QString vheinum;        // name number of the structure's row
    QString vbirtLandnr;    // the parcel number as shown

    // The document number percent-encoded for the archive's search address.
    QString VarpaRequest(const QString& texti) const;

    // ---- life cycle and handlers
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Saekjamatseiningar(const QString& landnr, const QString& mhlnr, bool fromTable);
    bool StadfestaBreyttaLinu(int row);
    void FlettaMatshlutaEsk(int step);
    void cmdskraning_Click();
    void cmdskoda_Click();
    void cmdsamthykkja_Click();
    void cmdloka_Click();
    void mnuAfritafraLodIhus_Click();
    void mnuAfritaFraMhlILod_Click();
    void txtskjalnr_Change();
    void sprProsentur_Change(int Col, int Row);
    void sprProsentur_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprProsentur_KeyDown(int& KeyCode, int Shift);
    void sprProsentur_MouseDown(int Button, int Shift, int X, int Y);

    // ---- controls
    adapters::VbLabel *Label4 = nullptr, *lbllandnr = nullptr, *Label1 = nullptr, *lblmhlnr = nullptr;
    adapters::VbLabel* lblheiti = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbTextBox* txtskjalnr = nullptr;
    adapters::SpreadGrid* sprProsentur = nullptr;
    adapters::VbLabel *Label3 = nullptr, *lblsumMhl = nullptr, *lblsumLod = nullptr, *lblsumhus = nullptr;
    adapters::VbButton *cmdskraning = nullptr, *cmdskoda = nullptr, *cmdsamthykkja = nullptr, *cmdloka = nullptr;
    adapters::VbMenu* mnueskadgerdir = nullptr;
    adapters::VbMenu* mnuAfritafraLodIhus = nullptr;
    adapters::VbMenu* mnuAfritaFraMhlILod = nullptr;

    // ---- what the last load found, for tests and the view button
    const std::vector<std::pair<QString, clsSkjolEsk>>& documents() const { return coESK; }
    const clsSkjolEsk* currentDocument() const;
    bool rowChanged() const { return m_breytt; }

private:
    void setUpGrid();
    void showSums();
    void makeCurrent(const QString& skjalnr);    // the first document of that number, with rule V
    bool hasDocumentNumber() const;              // at least two characters, blanks aside
    void copyColumns(const std::vector<std::pair<int, int>>& fromTo);

    std::vector<std::pair<QString, clsSkjolEsk>> coESK;   // keyed "k1", "k2", ... in reply order
    int m_nuverandi = -1;           // index into coESK, -1 for none
    bool m_breytt = false;          // a row was changed and is not stored yet; a copy's reload
    bool m_lokaVidVirkjun = false;  // the user gave up at the document choice
    bool m_resizing = false;
};

// The main window's command: the structure on the current row of the structure list.
void mnuskraesk_Click();

}  // namespace owners
