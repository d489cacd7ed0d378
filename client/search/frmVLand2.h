#pragma once
// The parcel picker "Landeignir": the modal twin of the parcel list. The picker search and the
// address-name picker fill its grid and show it; "&Velja" hands the chosen parcel to the work window
// held in gVinnugluggi, or, with none open, takes each chosen parcel into the work database with its
// linked parcels and adds it to the merge window's grid.
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace search {

class frmVLand2 : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVLand2(QWidget* parent = nullptr);
    static frmVLand2* instance();   // loaded on first use, and anew after an unload

    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click();
    void Command4_Click();
    void butMeira_Click();
    void sprLand_MouseUp(int Button, int Shift, int X, int Y);

    adapters::SpreadGrid* sprLand = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* Command4 = nullptr;
    adapters::VbButton* butMeira = nullptr;
    adapters::VbLabel* labSvfn = nullptr;
    adapters::VbLabel* labAfhent = nullptr;

private:
    bool velja(int row, bool blokk);          // false: the choice ends and the picker stays open
    bool takaInn(const QString& landnr, const QString& birt);
    bool setjaISamruna(int row, const QString& landnr, bool blokk);
};

// Takes a free parcel and its linked parcels into the user's work database (request 107 each, with
// their pending actions) and switches back to the valuation database. False when nothing is to be
// taken in: the user declined, or a linked parcel cannot come along.
bool TakaLandeignIVinnugrunn(const QString& landnr, const QString& birt);

}  // namespace search
