/*
 * Deletes a structure's rows from one of a fixed set of work tables, narrowed by up to three
 * optional keys. The keys present form a bit mask that picks a constant statement, and the values
 * are then bound in the order of its question marks.
 */
#include "vinnufaerslur.h"

#include "beidni.h"
#include "sql611.h"
#include "vbcompat.h"

namespace registration {

namespace {

// The leading space matters, since adjacent literals are joined directly onto the table name.
#define WHERE " where landnr = ? and mhlnr = ?"
#define HAED " and haed = ?"
#define EIN " and ein = ?"
// One constant statement for each set of keys given, so no part of a statement is ever assembled.
#define SHAPES(TABLE, KEY6)                                                        \
    switch (keys) {                                                                \
    case 0: return core::SqlShape("delete from " TABLE WHERE);                     \
    case 1: return core::SqlShape("delete from " TABLE WHERE HAED);                \
    case 2: return core::SqlShape("delete from " TABLE WHERE EIN);                 \
    case 3: return core::SqlShape("delete from " TABLE WHERE HAED EIN);            \
    case 4: return core::SqlShape("delete from " TABLE WHERE KEY6);                \
    case 5: return core::SqlShape("delete from " TABLE WHERE HAED KEY6);           \
    case 6: return core::SqlShape("delete from " TABLE WHERE EIN KEY6);            \
    default: return core::SqlShape("delete from " TABLE WHERE HAED EIN KEY6);      \
    }

// Each SHAPES switch returns in every case, so no branch falls through to the next test. The third
// optional key is matched against flokkun in tmat:brein and against eign elsewhere.
std::optional<core::SqlShape> shape(const QString& tafla, int keys) {
    if (tafla == QStringLiteral("tmat:brein")) SHAPES("tmat:brein", " and flokkun = ?")
    if (tafla == QStringLiteral("tmat:rlys")) SHAPES("tmat:rlys", " and eign = ?")
    if (tafla == QStringLiteral("tmat:haedir")) SHAPES("tmat:haedir", " and eign = ?")
    if (tafla == QStringLiteral("tmat:sstengi")) SHAPES("tmat:sstengi", " and eign = ?")
    if (tafla == QStringLiteral("tmat:bbygg")) SHAPES("tmat:bbygg", " and eign = ?")
    if (tafla == QStringLiteral("tmat:blys")) SHAPES("tmat:blys", " and eign = ?")
    if (tafla == QStringLiteral("tmat:bsaga")) SHAPES("tmat:bsaga", " and eign = ?")
    return std::nullopt;
}

#undef SHAPES
#undef EIN
#undef HAED
#undef WHERE

}  // namespace

int EydaVinnufaerslum(const QString& tafla, const QString& landnr, const QString& mhlnr,
                      const std::optional<QString>& haed, const std::optional<QString>& ein,
                      const std::optional<QString>& key6) {
    // With haed and key6 given, 1 | 4 = 5 picks the statement ending in haed and the sixth key. An
    // empty string still counts as given; only nullopt drops a condition.
    const int keys = (haed ? 1 : 0) | (ein ? 2 : 0) | (key6 ? 4 : 0);
    const std::optional<core::SqlShape> s = shape(tafla, keys);
    // An unlisted table name ends here, before anything is sent.
    if (!s) return core::kNotSent;
    QList<core::SqlValue> values = {core::SqlValue::number(vb::Trim(landnr)), core::SqlValue::text(mhlnr)};
    // These appends must keep the order haed, ein, key6, or values would bind to the wrong
    // columns.
    if (haed) values.append(core::SqlValue::text(*haed));
    if (ein) values.append(core::SqlValue::text(*ein));
    if (key6) values.append(core::SqlValue::text(*key6));
    return core::SendaSql(*s, values);
}

}  // namespace registration
