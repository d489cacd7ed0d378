#pragma once
// The address names that a street search found ("Heiti fasteigna"): search again, fetch the next page,
// or choose a name, whose parcels the parcel list shows. frmVHeiti2 is the same list on the picker
// path: it is shown modally and its choice lists the parcels in the picker frmVLand2.
#include "vbform.h"

namespace adapters {
class FpText;
class SpreadGrid;
class VbButton;
class VbFrame;
}  // namespace adapters

namespace search {

class frmVHeiti : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVHeiti(QWidget* parent = nullptr);
    static frmVHeiti* instance();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void butNyttVal_Click();
    void Command2_Click();
    void VeljaCMD_Click();
    void TilBakaCMD_Click();

    adapters::VbFrame* Frame1 = nullptr;
    adapters::FpText* txtHeiti = nullptr;
    adapters::VbButton* butNyttVal = nullptr;
    adapters::VbButton* Command2 = nullptr;
    adapters::VbButton* VeljaCMD = nullptr;
    adapters::VbButton* TilBakaCMD = nullptr;
    adapters::SpreadGrid* sprHeiti = nullptr;

protected:
    frmVHeiti(const QString& name, bool picker, QWidget* parent);

private:
    void build();
    bool m_picker = false;
};

class frmVHeiti2 : public frmVHeiti {
    Q_OBJECT
public:
    explicit frmVHeiti2(QWidget* parent = nullptr);
    static frmVHeiti2* instance();
};

// The start key of the next page after the last listed name: the street, two blanks and the house
// number plus one (a number part that is no whole number goes as it is); a name without a blank itself.
QString naestaUpphafslykil(const QString& heiti);

}  // namespace search
