#pragma once
// Deleting rows of a structure's registration table in the work database.
#include <QString>

#include <optional>

namespace registration {

// Deletes the rows of a work table whose keys equal the given ones, through request 611: the structure's
// rows, restricted by each key given (floor haed, unit ein, and key6 on flokkun for "tmat:brein", on
// eign for the others). A key given blank is a value; only an omitted one adds nothing. A table outside
// the work tables, or a parcel number that is no whole number, sends nothing and fails.
int EydaVinnufaerslum(const QString& tafla, const QString& landnr, const QString& mhlnr,
                      const std::optional<QString>& haed = std::nullopt, const std::optional<QString>& ein = std::nullopt,
                      const std::optional<QString>& key6 = std::nullopt);

}  // namespace registration
