#pragma once
// The pages of a structure's registration table, built once for the work table (frmNyRein) and for the
// read-only view of the registered table (frmNyRein2): header labels, the three tab strips, the grids,
// the building-description page and the division-rule options, with the fetches that fill them and the
// handlers both windows share. The variant decides the few places where the two differ.
#include "vbform.h"

#include "controlarray.h"
#include "requesttext.h"

#include <QList>
#include <QString>

namespace adapters {
class FpDateTime;
class FpLongInteger;
class FpMask;
class SpreadGrid;
class VbButton;
class VbCombo;
class VbFrame;
class VbLabel;
class VbOption;
class VbTab;
class VbTextBox;
}  // namespace adapters

namespace registration {

enum class Variant { Work, View };

// The key of every request of a table: the header's parcel key and structure number, filled by the program.
core::RequestText keyText(const QString& lnr, const QString& mnr);

// Colours the fetches and handlers paint rows and cells with.
inline constexpr long kBlack = 0;
inline constexpr long kGreen = 32768;      // 0, 128, 0
inline constexpr long kRed = 255;          // 255, 0, 0

// The construction stages a description cannot have without a building year.
bool needsBuildingYear(const QString& code);

class RegistrationTableForm : public adapters::VbForm {
    Q_OBJECT
public:
    RegistrationTableForm(const QString& name, Variant variant, QWidget* parent = nullptr);

    Variant variant() const { return m_variant; }
    bool isView() const { return m_variant == Variant::View; }

    // The table's key: the plain parcel number kept in labLandnr's tag and the structure number.
    QString landnr() const;
    QString mhlnr() const;

    // header
    adapters::VbLabel *Label4 = nullptr, *labLandnr = nullptr, *Label5 = nullptr, *labMhlnr = nullptr;
    adapters::VbLabel *labHeiti = nullptr, *labsveit = nullptr, *labHeinum = nullptr, *labHeinum2 = nullptr;
    adapters::VbLabel *Label2 = nullptr;
    adapters::FpDateTime* datSkranDags = nullptr;
    adapters::VbButton* cmdSkrifaExcel = nullptr;
    adapters::ControlArray<adapters::VbButton> Command2;
    adapters::VbTextBox* Text14 = nullptr;

    // tab strips
    adapters::VbTab *tabLysing = nullptr, *tabEin = nullptr, *tabBygg = nullptr;

    // grids
    adapters::SpreadGrid *sprHaed = nullptr, *sprAth = nullptr, *sprRlys = nullptr, *sprSumir = nullptr;
    adapters::SpreadGrid *sprEignir = nullptr, *sprMannv = nullptr, *sprYfirlit = nullptr;
    adapters::SpreadGrid* vaSpread1 = nullptr;   // the work table's only
    adapters::ControlArray<adapters::SpreadGrid> sprEiningar;

    // division rule
    adapters::VbFrame *SSFrame1 = nullptr, *SSFrame2 = nullptr;
    adapters::ControlArray<adapters::VbOption> optRegla;
    adapters::VbButton *butSkipta = nullptr, *butSkoda = nullptr;

    // building description
    adapters::ControlArray<adapters::VbLabel> Label1;
    adapters::VbCombo *cmbAfst = nullptr, *cmbUndir = nullptr, *cmbBotn = nullptr, *cmbMilli = nullptr;
    adapters::VbCombo *cmbThak = nullptr, *cmbEfnu = nullptr, *cmbEfnb = nullptr, *cmbUpph_v = nullptr;
    adapters::VbCombo *cmbUpph_k = nullptr, *cmbFrav = nullptr, *cmbBstig = nullptr, *cmbmBstig = nullptr;
    adapters::FpLongInteger *txtIFjhaed = nullptr, *txtIFjkjal = nullptr, *txtIFjser = nullptr;
    adapters::FpLongInteger *txtIFjib = nullptr, *txtILyftur = nullptr;
    adapters::FpMask* txtPByggar = nullptr;
    adapters::FpDateTime *datBdags = nullptr, *datmbdags = nullptr;

    // shared handlers (public: later steps and tests call them as the events do)
    void descriptionChanged();
    void descriptionKeyPress(QWidget* field, int& KeyAscii);
    void cmbBstig_GotFocus();
    void cmbBstig_LostFocus();
    void Label1_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void sprAth_Change(int Col, int Row);
    void sprAth_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprAth_Advance(bool AdvanceNext);
    void sprAth_KeyDown(int& KeyCode, int Shift);
    void sprEignir_KeyPress(int& KeyAscii);
    void sprEignir_DblClick(int Col, int Row);
    void sprEignir_GotFocus();

    // The fixed lists of the description combos, each with a blank entry last.
    void fillFixedLists();

    // The window caption: the variant's prefix, the parcel number as shown, "-", the structure, " ", the page,
    // ",", the name.
    void setPageCaption(const QString& page);

    // The page choices of the three tab strips: each fetches its page, gives its grid the focus and sets the
    // caption; the work table first makes the work database current.
    void tabLysing_Click(int PreviousTab);
    void tabEin_Click(int PreviousTab);
    void tabBygg_Click(int PreviousTab);
    void Command2_Click(int Index);

    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    // The resize rules of the tab strips and grids, in twips on the window's outer width and height: a
    // window beyond the limits stretches them, one within keeps them.
    void resizeTo(int W, int H);

    // The Enter ring of the description page, in order.
    QList<QWidget*> enterRing() const;

protected:
    // Fetches of one page each, one code for both variants.
    int fetchRemarks(const QString& lnr, const QString& mnr);
    int fetchDescription(const QString& lnr, const QString& mnr);
    int fetchFloors(const QString& lnr, const QString& mnr);
    int fetchSizes(const QString& lnr, const QString& mnr);
    int fetchUnits(const QString& lnr, const QString& mnr, bool beraSaman);
    int mergeUnit(adapters::SpreadGrid* g, const QString& rec);
    int fetchRoomDescriptions(const QString& lnr, const QString& mnr);
    int fetchSharedParts(const QString& lnr, const QString& mnr);
    // The summary of sprEiningar(1) from row 2 on, the grid grown to hold every line.
    int fetchSummary();

    // The look the loads give the grids and date fields: header shade, colours, separators, date cells.
    void styleGrids();

    void paintRow(adapters::SpreadGrid* grid, int row, long color);

    // Set by the work table's load; the first ownership part whose second field is "0" clears it. While it
    // is set, entering the letter-code column asks the server whether the cell may be edited.
    bool athugaSfl = false;
    QString m_bstig;   // the current construction-stage code, as the combo last left it

    // Edit mode as the pickers and deletes see it; the work table opened for viewing keeps none.
    virtual bool mayEdit() const;
    // The work table stores a changed remark row as it is left; the view only marks it.
    virtual void storeRemark(int row) { (void)row; }
    // The work table shows the buttons of the page chosen on the main strip.
    virtual void mainPageChosen(int page) { (void)page; }

private:
    void build();
    void buildHeader();
    void buildGrids();
    void buildDescription();
    void wire();
    void deleteRemark();
    void openEignirPicker();
    void pasteRow(adapters::SpreadGrid* grid, int row, const QString& block);

    Variant m_variant;
};

}  // namespace registration
