// The road of a delivery confirmed in the register: log in, find the second sample parcel by its
// number, take it in, the parcel overview, a validation that finds nothing, the delivery window in its
// confirming mode, the confirmation, a second one declined, quit.
#include "roads.h"

namespace session {

void confirmRoad(Session& s, QString& at) {
    const QString parcel = QStringLiteral("140140");
    const QString villuleit = kSecondValidation;
    const QString stadfesta = QStringLiteral("^Staðfesta í Vistrel$");
    const QString box = QStringLiteral("^Talvorn$");

    std::vector<Step> road = {
        logIn(s),
        // the number is the field after the street
        search(s, "search the parcel by its number", 1, parcel, req({"646|140140; ;"}), parcel),
        openStructureList(s, parcel),
        takeIn(s, parcel),
        openOverview(s, parcel, QStringLiteral("2140140")),
        // nothing found and nothing changed: the register button is offered, once the class is chosen
        runSecondValidation(s),
        // the parcel's stored class is chosen already; the window stores it on the land record
        // the validation, shown before the class window, is in front again once the class is chosen
        chooseTheClass(s, "choose the delivery class", "alt+f", [&] { return stacksAbove(s, villuleit, kOverview); }),
        // a click on the main window's menu bar ("Hjálp", left again by Esc) leaves the windows it owns
        // above it
        {"click the main window's menu bar",
         [&] {
             s.click(QRegularExpression::escape(kMain), 237, 8);
             s.keysToFocus({QStringLiteral("Escape")});
         },
         req({}), {}, {}, {}, 0, [&] { return aboveTheMainWindow(s, {kOverview, villuleit}); }},
        {"open the delivery window from the validation", [&] { s.keys(villuleit, {QStringLiteral("alt+s")}); },
         req({"200|140140; ;L;", "684|140140;", "256|140140;7;", "712|140140", "762|140140;", "311|140140;", "752",
              "311|140140;7;"}),
         {stadfesta}},
        // the stored note is the explanation; the error lines are asked before, for and after the confirmation
        {"confirm in the register", [&] { s.keys(stadfesta, {QStringLiteral("alt+s")}); },
         req({"463|140140;888;", "720|140140;1;", "723|140140;*;304;", "427|140140;", "463|140140;888;",
              "108|7;140140;21;", "463|140140;888;", "733|140140;7;;7;108;21;Nýtt einbýlishús, skráning yfirfarin;RAU;",
              "109|0", "114|7;TALVORN;BREYTA_MANNVIRKI;L;140140;", "660|0;140140;", "109|0"}),
         {}, {villuleit, kOverview}},
        // confirmed: the window says so, and a second confirmation of the parcel asks before it sends
        {"confirm again", [&] { s.keys(stadfesta, {QStringLiteral("alt+s")}); }, req({}), {box}},
        {"not again", [&] { s.keys(box, {QStringLiteral("alt+n")}); }, req({}), {}, {box}},
        // the delivery window stays until it is left
        {"leave the delivery window", [&] { s.keys(stadfesta, {QStringLiteral("alt+b")}); }, req({}), {}, {stadfesta}},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
