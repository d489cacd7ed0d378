#pragma once
// The validation run and the delivery window as the rest of the program reaches them, and what the
// delivery window needs of windows other parts build. Each hook is set by its owner; an unset hook
// writes "ekki tengt: <name>" to the debug log and does nothing.
#include <QString>

#include <functional>

namespace adapters {
class SpreadGrid;
}

namespace core {

// The delivery window as the receipt list reads it.
class Afhendingargluggi {
public:
    virtual ~Afhendingargluggi() = default;
    virtual adapters::SpreadGrid& sprVinnugrGrid() = 0;   // one delivered structure a row from row 1
    virtual QString fpAthText() const = 0;
    virtual QString txtPLandnrText() const = 0;
    virtual QString txtPHeitiText() const = 0;
    virtual QString labSveitCaption() const = 0;
};

struct DeliveryHooks {
    // The validation run of a parcel: its key and its number as shown. Set by the delivery part.
    std::function<void(const QString& lykill, const QString& birtLandnr)> Villuleit;
    // The parcel's ownership-division declarations being worked on, ticked off by the user; returns when
    // that list has closed.
    std::function<void(const QString& lykill)> SaekjaESK;
};
DeliveryHooks& deliveryHooks();     // tests begin with deliveryHooks() = {};

}  // namespace core
