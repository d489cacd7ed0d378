// The road of what the clerk typed being what is kept: log in, search, take L123456 in, the garage's
// valuation record, a gross area typed over its 30 and stored by each road to "Staðfesta" (its access
// key, Enter and the space bar on it, a click), each request carrying the area typed; the overview's
// close box with its link panel open closes the overview; in the property dialog an unknown class typed
// and "Hætta við" pressed and let go off it: "Staðfesta" then shows the class check's message and sends
// nothing, and Esc leaves the dialog; back to the parcel list; quit.
#include "roads.h"

namespace session {

void keptRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const Structure garage{QStringLiteral("123456"), QStringLiteral("02"), QStringLiteral("Bílskúr"), 2};
    const QString sbygg = garage.valuation();
    const QString breyta = QStringLiteral("^Breyta fasteign$");
    const QString box = kBox;

    // Inside their windows, by the window's top left: the valuation record's gross area ("Brúttó m2") and
    // its "Staðfesta"; the overview's third link row; the property dialog's "Hætta við" and "Staðfesta".
    const int brm2X = 822, brm2Y = 93, storeX = 762, storeY = 539;
    const int linkRowX = 64, linkRowY = 136;
    const int cancelX = 467, cancelY = 279, okX = 381, okY = 279;

    // the area typed over what the field holds; the valuation record's request up to it and after it
    const auto typeArea = [&](const QString& area) {
        s.click(sbygg, brm2X, brm2Y);
        s.keys(sbygg, {QStringLiteral("ctrl+a")});
        s.type(sbygg, area);
    };
    const auto stored = [](const char* area) {
        return std::vector<Expected>{Expected(QStringLiteral("422|123456;02; ;01/01/2024;1;01.05.1998;B4;J;1998;1;0;3;1;1;2;0;") +
                                              QLatin1String(area) + QStringLiteral(";..."))};
    };
    // the button pressed and let go off it: the focus is there, nothing is pressed
    const auto focusStore = [&] { s.drag(sbygg, storeX, storeY, storeX - 250, storeY); };

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        openStructureList(s, garage.parcel),
        takeIn(s, garage.parcel),
        openValuationRecord(s, garage, "open the valuation record of structure 02"),
        {"31 stored by the access key",
         [&] {
             typeArea(QStringLiteral("31"));
             s.keys(sbygg, {QStringLiteral("alt+s")});
         },
         stored("31")},
        {"32 stored by Enter on the button",
         [&] {
             typeArea(QStringLiteral("32"));
             focusStore();
             s.keys(sbygg, {QStringLiteral("Return")});
         },
         stored("32")},
        {"33 stored by the space bar on the button",
         [&] {
             typeArea(QStringLiteral("33"));
             focusStore();
             s.keys(sbygg, {QStringLiteral("space")});
         },
         stored("33")},
        {"34 stored by a click",
         [&] {
             typeArea(QStringLiteral("34"));
             s.click(sbygg, storeX, storeY);
         },
         stored("34")},
        closeValuationRecord(s, garage),
        openOverview(s, garage.parcel, QStringLiteral("2001234")),
        {"choose the link row without a unit number", [&] { s.click(kOverview, linkRowX, linkRowY); },
         req({"519|0;123456;03;"})},
        {"open the link panel", [&] { s.keys(kOverview, {QStringLiteral("alt+j")}); }, req({"352|123456;030101;"})},
        // both branches of its way out: the panel and the window
        {"close the overview by its close box", [&] { s.clickCloseBox(kOverview); }, req({}), {}, {kOverview}},
        openOverview(s, garage.parcel, QStringLiteral("2001234")),
        showProperties(s),
        openPropertyCard(s),
        {"change the property", [&] { s.keys(kPropertyCard, {QStringLiteral("alt+f")}); }, req({"802|2001234;"}), {breyta}},
        {"type a class that does not exist and let go of Hætta við off it",
         [&] {
             s.keys(breyta, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("End"), QStringLiteral("shift+Home")});
             s.type(breyta, QStringLiteral("9999"));
             s.drag(breyta, cancelX, cancelY, cancelX - 250, cancelY);
         },
         req({})},
        // the check the way out skipped runs before the save: its message, and no 541
        {"Staðfesta checks the class first", [&] { s.click(breyta, okX, okY); }, req({}), {box}},
        // the dialog active again asks for its note
        {"answer the class check", [&] { s.keys(box, {QStringLiteral("space")}); }, req({"802|2001234;"}), {}, {box}},
        // the emptied class box holds what the check left: Esc presses "Hætta við", and the card reads its
        // property again
        {"leave the dialog by Esc", [&] { s.keys(breyta, {QStringLiteral("Escape")}); }, req({"535|2001234;"}), {},
         {breyta}},
        closePropertyCard(s),
        {"close the parcel overview", [&] { s.keys(kOverview, {QStringLiteral("Escape")}); }, req({}), {}, {kOverview}},
        closeStructureList(s, garage.parcel),
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
