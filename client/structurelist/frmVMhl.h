#pragma once
// The structure list of one land parcel: the hub of the work on it. The listing (FaMatshlutalista)
// fills it and sets its buttons for the state it is in: the register, the user's own work database, or
// another user's work database opened for viewing. Closing it in a work-database state always switches
// the connection back to the valuation database.
#include "controlarray.h"
#include "matshlutalistaskil.h"
#include "vbform.h"

namespace adapters {
class FpMask;
class SpreadGrid;
class VbButton;
class VbFrame;
class VbImage;
class VbLabel;
class VbOption;
}  // namespace adapters

namespace structurelist {

class frmVMhl : public adapters::VbForm, public search::Matshlutalisti {
    Q_OBJECT
public:
    explicit frmVMhl(QWidget* parent = nullptr);
    static frmVMhl* instance();     // the global window, loaded on first use
    static frmVMhl* ifLoaded();

    // ---- public members
    bool Stadfest = false;          // a confirmation was carried out by the delivery window
    void butTilbaka_Click() override;
    void synaUtanVinnugrunns() override;
    void setLodarnafn(const QString& heiti) override;
    QString sveitarfelag() const;   // the municipality name from the location code

    // ---- life cycle
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    // ---- handlers
    void butBreyta_Click();
    void butSkra_Click();
    void butSMat_Click();
    void butStofnhl_Click();
    void butSenda_Click(int Index);
    void cmdFravisa_Click();
    void butSaman_Click();
    void butVelja_Click();
    void Command1_Click();
    void imFjoleign_Click();
    void butVinnug_Click();
    void sprVMhl_DblClick(int Col, int Row);
    void sprVMhl_RightClick(int Row);

    // ---- controls
    adapters::FpMask* txtPStadgr = nullptr;
    adapters::FpMask* txtPLandnr = nullptr;
    adapters::VbLabel* txtPLodNafn = nullptr;
    adapters::SpreadGrid* sprVMhl = nullptr;
    adapters::VbImage* imFjoleign = nullptr;
    adapters::VbFrame* fraMatshluti = nullptr;
    adapters::VbButton* butBreyta = nullptr;
    adapters::VbButton* butMUppgj = nullptr;
    adapters::VbButton* butVelja = nullptr;
    adapters::VbButton* butSkra = nullptr;
    adapters::VbFrame* framLod = nullptr;
    adapters::VbButton* butStofnhl = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* butEtengi = nullptr;
    adapters::ControlArray<adapters::VbOption> optTeg;
    adapters::VbButton* butSMat = nullptr;
    adapters::VbFrame* fraAdgerdir = nullptr;
    adapters::ControlArray<adapters::VbButton> butSenda;
    adapters::VbButton* butVinnug = nullptr;
    adapters::VbButton* butTilbaka = nullptr;
    adapters::VbButton* butHenda = nullptr;
    adapters::VbButton* butSaman = nullptr;
    adapters::VbButton* cmdFravisa = nullptr;
    adapters::VbLabel* lblthinglyst = nullptr;

private:
    void build();
    void formatGrid();
    int currentRow();               // the active row made the cursor row
    QString cell(int col, int row) const;
    void workDatabaseState();       // the buttons of a successful take-in
};

}  // namespace structurelist
