// The road of presses made while the register is slow: "&Vinnugögn" clicked while the search waits for
// its reply, and the list the search found stays, the work data not listed over it; the second sample parcel's delivery window in
// its confirming mode, "&Staðfesta í Vistrel" clicked, and clicked again once the confirmation (733)
// shows in the sandbox's log, while its reply is held back: the confirmation goes to the register once,
// and the second click starts nothing after it. The register is slow on the parcel's state (463) too,
// so the second click comes longer after the first than a double click does. The search (646) is slow too.
#include "roads.h"

namespace session {

const QStringList kGateSandboxOptions = {QStringLiteral("--delay"), QStringLiteral("463=500"), QStringLiteral("--delay"),
                                         QStringLiteral("733=1500"), QStringLiteral("--delay"), QStringLiteral("646=1500")};

void gateRoad(Session& s, QString& at) {
    const QString parcel = QStringLiteral("140140");
    const QString villuleit = kSecondValidation;
    const QString stadfesta = QStringLiteral("^Staðfesta í Vistrel$");
    // the middle of "&Staðfesta í Vistrel" (4800, 5820, 2200 x 375 twips) inside the delivery window
    const int confirmX = 393, confirmY = 400;
    const QString main = QRegularExpression::escape(kMain);
    // the search window's title in the main window placed at 0, 0, and "&Vinnugögn" once it is moved aside
    const int leitX = 517, leitY = 188, vinnugognX = 65, vinnugognY = 427;
    const int listX = 731, listY = 238;   // the parcel list's title

    std::vector<Step> road = {
        logIn(s),
        // the search window moved to the main window's left edge, where the parcel list leaves its buttons seen
        {"move the search window aside",
         [&] {
             s.place(main, 0, 0, 1270, 890);
             s.drag(main, leitX, leitY, leitX - 335, leitY);
         },
         req({})},
        {"search the parcel by its number",
         [&] {
             s.keys(main, {QStringLiteral("Tab")});
             s.type(main, parcel);
             s.keys(main, {QStringLiteral("Return")});
         },
         req({"109|0", "315|TIMABIL;", "646|140140; ;"})},
        // made while the search's reply is held back: the parcel list keeps what the search found, and the
        // work data are not listed over it
        {"click the work data while the register is slow on the search", [&] { s.click(main, vinnugognX, vinnugognY); },
         listFilled(parcel)},
        // the click gave the search window the focus (the press itself reached no button): back to the list
        {"bring the parcel list forward", [&] { s.click(main, listX, listY); }, rowRequests(parcel)},
        openStructureList(s, parcel),
        takeIn(s, parcel),
        openOverview(s, parcel, QStringLiteral("2140140")),
        runSecondValidation(s),
        chooseTheClass(s),
        {"open the delivery window from the validation", [&] { s.keys(villuleit, {QStringLiteral("alt+s")}); },
         req({"200|140140; ;L;", "684|140140;", "256|140140;7;", "712|140140", "762|140140;", "311|140140;", "752",
              "311|140140;7;"}),
         {stadfesta}},
        {"click to confirm in the register", [&] { s.click(stadfesta, confirmX, confirmY); },
         req({"463|140140;888;", "720|140140;1;", "723|140140;*;304;", "427|140140;", "463|140140;888;",
              "108|7;140140;21;", "463|140140;888;", "733|140140;7;;7;108;21;Nýtt einbýlishús, skráning yfirfarin;RAU;"})},
        // made while the confirmation's reply is held back, the pointer still on the button: the program
        // reads it only once the confirmation is over, and it starts nothing
        {"click to confirm again while the register is slow", [&] { s.clickWhereThePointerIs(); },
         req({"109|0", "114|7;TALVORN;BREYTA_MANNVIRKI;L;140140;", "660|0;140140;", "109|0"}), {}, {villuleit, kOverview}},
        {"leave the delivery window", [&] { s.keys(stadfesta, {QStringLiteral("alt+b")}); }, req({}), {}, {stadfesta}},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session

namespace session {

const QStringList kGateDeliverySandboxOptions = {QStringLiteral("--delay"), QStringLiteral("463=1500")};

// The delivery to the district commissioner clicked twice: the second click is made once the first
// sample parcel's error list (463) is asked, after the queue status was picked, while its reply is held
// back. It opens no second picker, and the delivery goes to the register once (642).
void gateDeliveryRoad(Session& s, QString& at) {
    const QString parcel = QStringLiteral("123456");
    const QString afhending = kCommissionerDelivery;
    const QString picker = QStringLiteral("^Veldu afhendingarstöðu$");
    const QString ath = QStringLiteral("^ATH$");
    // the middle of "&Afhenda sýslumanni." (the place the mode's buttons share) inside the delivery window
    const int deliverX = 393, deliverY = 400;

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        openStructureList(s, parcel),
        takeIn(s, parcel),
        openOverview(s, parcel, QStringLiteral("2001234")),
        runValidation(s),
        openDeliveryWindow(s),
        {"click to deliver to the district commissioner", [&] { s.click(afhending, deliverX, deliverY); }, req({}),
         {picker}},
        {"choose the queue status", [&] { s.keys(picker, {QStringLiteral("Down"), QStringLiteral("alt+v")}); },
         req({"463|123456;888;"}), {}, {picker}},
        // made while the error list's reply is held back, the pointer still on the button
        {"click to deliver again while the register is slow", [&] { s.clickWhereThePointerIs(); }, req({}), {ath}},
    };
    walkToTheEnd(s, road + settleTheDelivery(s), at);
}

}  // namespace session

namespace session {

const QStringList kGateSendSandboxOptions = {QStringLiteral("--delay"), QStringLiteral("257=1500")};

// The delivery to the agency from the structure list clicked twice: the second click is made once the
// delivery (257) is asked, while its reply is held back. It opens no second picker, and the delivery goes
// to the register once.
void gateSendRoad(Session& s, QString& at) {
    const QString parcel = QStringLiteral("123456");
    const QString main = QRegularExpression::escape(kMain);
    const QString afhending = QStringLiteral("^Afhending gagna$");
    const QString picker = QStringLiteral("^Veldu afhendingarstöðu$");
    const QString ath = QStringLiteral("^ATH$");
    const QString box = QStringLiteral("^Talvorn$");
    // the middle of "&Afhenda gögn" (the place the mode's buttons share) inside the delivery window
    const int deliverX = 393, deliverY = 400;

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        openStructureList(s, parcel),
        takeIn(s, parcel),
        // the parcel's findings are told first, one box each
        {"open the delivery to the agency", [&] { s.keys(main, {QStringLiteral("alt+a")}); },
         req({"200|0000;00;S;", "256|123456;7;", "463|123456;999;"}), {ath}},
        {"read the warning", [&] { s.keys(ath, {QStringLiteral("space")}); },
         req({"762|123456;", "311|123456;", "752", "311|123456;7;"}), {afhending}, {ath}},
        {"click to deliver the data", [&] { s.click(afhending, deliverX, deliverY); }, req({}), {picker}},
        {"choose the queue status", [&] { s.keys(picker, {QStringLiteral("Down"), QStringLiteral("alt+v")}); },
         req({"720|123456;0;", "257|7;123456;-2;Breytt skráning bílskúrs;21;RAU;"}), {}, {picker}},
        // made while the delivery's reply is held back, the pointer still on the button
        {"click to deliver again while the register is slow", [&] { s.clickWhereThePointerIs(); }, req({}), {box}},
        {"no receipt list", [&] { s.keys(box, {QStringLiteral("alt+n")}); },
         req({"109|0", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"}), {}, {box, afhending}},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
