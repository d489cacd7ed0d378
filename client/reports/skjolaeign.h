#pragma once
// What the land register holds on one property or parcel, section by section on the preview.
#include <QString>

namespace reports {

// key: a property number or a land number, without ";".
void PrentaSkjolAEign(const QString& key);

// "0#####-####": a "-" before the last four digits and a leading 0 when fewer than ten come; a value
// that is not a number stays as it is.
QString kennitala(const QString& value);

}  // namespace reports
