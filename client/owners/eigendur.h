#pragma once
// The owners grid "sprEigendur" of a parcel window, filled from a request the caller names
// (163 registered owners, 286 owners of a new parcel).
#include <QString>

namespace adapters {
class VbForm;
}

namespace owners {

void FaEigendur(const QString& lykill, int& beidni, adapters::VbForm& gluggi);

}  // namespace owners
