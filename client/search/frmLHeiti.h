#pragma once
// The address-name picker ("Leita að heiti"): the names of one parcel, which FyllaHeitiLandeignar lists
// and shows modally, or the names a free search of the register finds, a page at a time. A choice
// writes the name's number into the picker target gMarkreitur and leaves it, with the item's text, in
// gValinnKodi and gValinnTexti.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbFrame;
class VbList;
class VbTextBox;
}  // namespace adapters

namespace search {

class frmLHeiti : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmLHeiti(QWidget* parent = nullptr);
    static frmLHeiti* instance();   // loaded on first use, anew after it was unloaded

    void Form_Load() override;
    void Form_Activate() override;
    void Command2_Click();
    void butMeira_Click();
    void lstHeiti_DblClick();
    void Command1_Click();

    adapters::VbFrame* Frame2 = nullptr;
    adapters::VbList* lstHeiti = nullptr;
    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbTextBox* txtLeit = nullptr;
    adapters::VbButton* Command2 = nullptr;
    adapters::VbButton* butMeira = nullptr;
    adapters::VbButton* Command1 = nullptr;
};

// Lists the parcel's names (request 648) in the list, which is frmLHeiti's own, and shows the picker
// modally; "Færsla fannst ekki" when the server has none to give, "Villa í lestri " on the status line
// when a record cannot be read (the picker is then not shown).
void FyllaHeitiLandeignar(adapters::VbList& lstHeiti, const QString& lykill);

}  // namespace search
