#pragma once
// The error-list window of one land parcel: the errors and remarks that a check found, printing them,
// the comparison of the parcel's register and work data and, when its opener allows it, the way on to
// confirming the parcel's work. The opener fills it and shows it not modal; `lbLandnr`'s tag holds the
// parcel key whenever a confirm button can be pressed.
#include "controlarray.h"
#include "vbform.h"

#include <functional>

namespace adapters {
class KeyedListView;
class VbButton;
class VbFrame;
class VbLabel;
}  // namespace adapters

namespace core {

// The delivery window's set-up, which the delivery part of the program puts in place; unset does nothing.
// Arguments: parcel key, its description, its name, the action, the parcel number as shown.
using StillaAfhendaMyndFn =
    std::function<void(const QString& lykill, const QString& lysing, const QString& heiti, int hamur, const QString& birtLandnr)>;
StillaAfhendaMyndFn& StillaAfhendaMyndHook();

class frmVilla : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVilla(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;
    void butBod_Click(int Index);

    adapters::VbFrame* Frame1 = nullptr;
    adapters::KeyedListView* Lstvilla = nullptr;
    adapters::VbLabel* lbLandnr = nullptr;
    adapters::ControlArray<adapters::VbButton> butBod;   // 0, 1, 2, 4 and 5

private:
    void confirm(int hamur);
};

// The window's one instance, loaded on first use and anew after it was unloaded.
frmVilla* villulisti();
bool villulistiLoaded();

}  // namespace core
