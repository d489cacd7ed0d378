// Two roads through the structures' own windows. The first: log in, search, take L123456 in, the
// valuation record of structure 02 and its floors-and-units editor page by page, with the unit-size
// check and its comparison of the parcel's properties; a property card whose class is changed; back to
// the parcel list, filled again with the parcel's row; quit.
#include "roads.h"

namespace session {

void unitsRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const Structure garage{QStringLiteral("123456"), QStringLiteral("02"), QStringLiteral("Bílskúr"), 2};
    const QString brein = garage.units();
    const QString villur = QStringLiteral("^Villulisti$");
    const QString samanburdur = QStringLiteral("^123456 - Samanburður á eignum í VQ og vinnugrunni$");
    const QString breyta = QStringLiteral("^Breyta fasteign$");

    // Inside their windows, by the window's top left.
    const int samanbX = 332, samanbY = 355;   // "Samanb.stofnhl.." of the error list

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        openStructureList(s, garage.parcel),
        takeIn(s, garage.parcel),
        openValuationRecord(s, garage, "open the valuation record of structure 02"),
        openUnitsEditor(s, garage),
        // the editor opens on its sizes; the valuation and inspection pages read their grids as they show
        {"show the valuation page", [&] { s.keys(brein, {QStringLiteral("alt+l")}); }, req({"342|12345602"})},
        {"show the inspection page", [&] { s.keys(brein, {QStringLiteral("alt+k")}); }, req({"343|12345602"})},
        // the units are larger than the garage's gross values: the check lists them
        {"check the unit sizes",
         [&] { s.keys(brein, {QStringLiteral("alt+a"), QStringLiteral("alt+i")}); }, req({}), {villur}},
        {"compare the parcel's properties", [&] { s.click(villur, samanbX, samanbY); }, req({"641|123456;"}),
         {samanburdur}},
        {"close the comparison", [&] { s.keys(samanburdur, {QStringLiteral("alt+b")}); }, req({}), {}, {samanburdur}},
        {"close the error list", [&] { s.keys(villur, {QStringLiteral("Escape")}); }, req({}), {}, {villur}},
        closeUnitsEditor(s, garage),
        closeValuationRecord(s, garage),
        // the structure list read again still holds the garage's row
        openValuationRecord(s, garage, "open the valuation record again"),
        closeValuationRecord(s, garage),
        openOverview(s, garage.parcel, QStringLiteral("2001234")),
        showProperties(s),
        openPropertyCard(s),
        {"change the property", [&] { s.keys(kPropertyCard, {QStringLiteral("alt+f")}); }, req({"802|2001234;"}), {breyta}},
        // the class typed is checked when the field is left
        {"type the garage's class",
         [&] {
             // the dialog opens on its name button; the class field follows the marking
             s.keys(breyta, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("End"), QStringLiteral("shift+Home")});
             s.type(breyta, QStringLiteral("1300"));
             s.keys(breyta, {QStringLiteral("Tab")});
         },
         req({})},
        // "Staðfesta" has no key of its own: it follows the class text and the state
        {"store the property",
         [&] { s.keys(breyta, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}); },
         req({"803", "541|2001234;123456;77;2001234;010101;1300;Bílskúr;1; ;", "804", "535|2001234;"}), {}, {breyta}},
        closePropertyCard(s),
        {"close the parcel overview", [&] { s.keys(kOverview, {QStringLiteral("Escape")}); }, req({}), {}, {kOverview}},
        // the structure list under them is still filled
        openValuationRecord(s, garage, "open the valuation record after the property's change"),
        closeValuationRecord(s, garage),
        closeStructureList(s, garage.parcel),
    };
    walkToTheEnd(s, road, at);
}

// L100100 taken in, the valuation record of its structure 01 walked over its first page and stored, its
// floors-and-units editor, left by Esc, the record read again and stored, and back to its structure list,
// which stays filled; quit.
void secondParcelRoad(Session& s, QString& at) {
    const Structure house{QStringLiteral("100100"), QStringLiteral("01"), QStringLiteral("Íbúðarhús"), 1};
    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        moveInList(s, "move to L100100", QStringLiteral("Down"), house.parcel),
        openStructureList(s, house.parcel),
        takeIn(s, house.parcel),
        openValuationRecord(s, house, "open the valuation record of structure 01"),
        walkHouseValuationFirstPage(s, house),
        openUnitsEditor(s, house),
        // the valuation record is read again under the parcel's key as the list holds it; "Til baka" stands
        // on the actions page, and Esc reaches it from the sizes page the editor opens on
        closeUnitsEditor(s, house, true),
        // read again, and stored from "Afstaða", where the store left the focus: the gross area, not entered,
        // goes as the register gave it
        {"store the record read again", [&] { s.keys(house.valuation(), {QStringLiteral("alt+s")}); },
         {houseValuationStored("182.4")}},
        // and so is the structure list, which still holds the house's row
        closeValuationRecord(s, house),
        openValuationRecord(s, house, "open the valuation record again"),
        closeValuationRecord(s, house),
        closeStructureList(s, house.parcel),
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
