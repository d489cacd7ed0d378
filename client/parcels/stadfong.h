#pragma once
// Server checks and registrations of parcel addresses that the parcel editor and the batch window share.
#include "oracle.h"

#include <QString>

#include <optional>

namespace parcels {

// The server's check of a name (request 293): land number, name number, municipality and locality,
// name, house number, letter, description, street code and one extra text (sent only when given). ""
// when nothing is wrong, else the text to show. Each text is cleaned of ';' before it goes.
QString KannaHeiti(const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5,
                   const QString& a6, const QString& a7, const QString& a8,
                   const std::optional<QString>& a9 = std::nullopt);

}  // namespace parcels
