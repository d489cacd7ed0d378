#pragma once
// Server checks and registrations of parcel addresses that the parcel editor and the batch window share,
// and the owners fill they reach through a hook.
#include <QString>

#include <functional>
#include <optional>

namespace adapters {
class VbForm;
}

namespace parcels {

// The server's check of a name (request 293): land number, name number, municipality and locality,
// name, house number, letter, description, street code and one extra text (sent only when given). ""
// when nothing is wrong, else the text to show. Each text is cleaned of ';' before it goes.
QString KannaHeiti(const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5,
                   const QString& a6, const QString& a7, const QString& a8,
                   const std::optional<QString>& a9 = std::nullopt);

// Registers or updates a location code (request 836 with the caller's text); a refusal is told.
void SkraStadgreini(const QString& texti);

struct EigendaHooks {
    // Fills the form's owners grid "sprEigendur" from the request (owners of a parcel).
    std::function<void(const QString& lykill, int& beidni, adapters::VbForm& gluggi)> FaEigendur;
};
EigendaHooks& eigendaHooks();
// Through the hook; unset, "ekki tengt: FaEigendur" goes to the debug log and the grid stays as it is.
void FaEigendur(const QString& lykill, int& beidni, adapters::VbForm& gluggi);

}  // namespace parcels
