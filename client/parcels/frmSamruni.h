#pragma once
// Merging land parcels: the parcels in a grid, the one whose number stays marked in red, and the
// confirmation that registers the merge on the server and hands it to the parcel form. In
// building-officials mode it is a request for a merge whose rows are stored for the agency.
#include "clsListi.h"
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbCheck;
class VbLabel;
class VbMenu;
}  // namespace adapters

namespace parcels {

class frmSamruni : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSamruni(QWidget* parent = nullptr);
    ~frmSamruni() override;

    QString sveitarfelag;       // the parcel form's municipality number, written back on confirmation
    QString gfrmKalladi;        // who opened it: "Nyja" the parcel form
    core::ListiSafn gsamrunicol;  // the stored merge fetched by SaekjaSamruna
    QString gStaerdLodar;       // the merged area, building-officials mode

    // Fetches the merge stored for the parcel into the grid; True when a record came.
    bool SaekjaSamruna(const QString& landnr);

    void Form_Load() override;
    void cmdStadfesta_Click();
    void cmdBaetaVid_Click();
    void cmdTilBaka_Click();
    void mnuHaldanumeri_Click();
    void sprSamruni_ButtonClicked(int col, int row, int buttonDown);
    void sprSamruni_KeyDown(int& KeyCode, int Shift);
    void sprSamruni_MouseUp(int Button, int Shift, int X, int Y);
    void sprSamruni_Advance(bool AdvanceNext);

    bool erHaldid(int row) const;   // column 2 drawn in red

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* lbinfo = nullptr;
    adapters::SpreadGrid* sprSamruni = nullptr;
    adapters::VbCheck* ChkSameinafasteignir = nullptr;
    adapters::VbButton* cmdBaetaVid = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbMenu* mnuHalda = nullptr;
    adapters::VbMenu* mnuHaldanumeri = nullptr;

private:
    bool ErISamrunasafni(const QString& lykill, const core::ListiSafn& safn) const;
    bool VistaSamrunaGogn(const QString& haldid);
    bool HreinsaSamrunaGogn(const QString& landnr, const QString& gildi);
    void merkja(int row, bool halda);
    QString texti(int col, int row) const;
    void afhenda(const QString& haldid);

    bool m_haldaVirk = false;     // the keep action is running
    bool m_hakVirk = false;       // the check-box click is running
};

frmSamruni& samruni();            // the program's one merge window

}  // namespace parcels
