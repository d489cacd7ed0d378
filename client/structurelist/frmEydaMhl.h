#pragma once
// Deleting one structure of a parcel. A structure goes only when none of its assessment units is
// left, so the window lists them, deletes the chosen ones through the deletion dialog (one at a time
// or several at once) and offers the structure's own deletion only once the list is empty.
#include "vbform.h"

namespace adapters {
class KeyedListView;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace structures {
struct EydaMhlArgs;
}

namespace structurelist {

class frmEydaMhl : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmEydaMhl(QWidget* parent = nullptr);

    // ---- set by the opener before the window is shown
    QString Landnr;
    QString BirtLandnr;
    QString Mhlnr;
    QString Heiti;

    void Form_Load() override;
    void cmdEyda_Click();
    void cmdAfram_Click();
    void Command1_Click();

    adapters::KeyedListView* lstEignir = nullptr;
    adapters::VbButton* cmdEyda = nullptr;
    adapters::VbButton* cmdAfram = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbLabel* Label1 = nullptr;

private:
    void FyllaMatseiningar(const QString& landnr, const QString& mhlnr);
    void EydaMatshluta(const QString& mhlnr, const QString& landnr, bool& tokst);
};

// A fresh window with the opener's values, shown modally.
void opnaEydaMhl(const structures::EydaMhlArgs& args);

}  // namespace structurelist
