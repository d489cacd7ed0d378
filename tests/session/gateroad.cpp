// The road of presses made while the register is slow: "&Vinnugögn" clicked while the search waits for
// its reply, and the list the search found stays, the work data not listed over it; the second sample parcel's delivery window in
// its confirming mode, "&Staðfesta í Vistrel" clicked, and clicked again once the confirmation (733)
// shows in the sandbox's log, while its reply is held back: the confirmation goes to the register once,
// and the second click starts nothing after it. The register is slow on the parcel's state (463) too,
// so the second click comes longer after the first than a double click does. The search (646) is slow too.
// Once "Stillingar" and the overview have stood over the main window, a row's stages (346) slowed: another
// row, "Skoða", and "Skrár" with its item "Lóðir sveitarfélags" clicked during its reads act not. Last,
// the parcel's registered documents from its menu, and the electronic one opened while the web services
// are slow: a right click on the parcel list during the fetch opens no menu and reads no row, the fetch
// ends with the document given to the desktop, and the quit then ends the program.
#include "roads.h"

namespace session {

const QStringList kGateSandboxOptions = {QStringLiteral("--delay"), QStringLiteral("463=500"), QStringLiteral("--delay"),
                                         QStringLiteral("733=1500"), QStringLiteral("--delay"), QStringLiteral("646=1500"),
                                         QStringLiteral("--delay"), QStringLiteral("346=1500")};
const int kGateWebDelayMs = 1000;

namespace {

// "&Vinnugögn", "&Leita" and "&Hreinsa" once the search window is moved aside
constexpr int vinnugognX = 65, vinnugognY = 427, leitaX = 65, leitaY = 388, hreinsaX = 153;
// A click on the valuation record, the owner of the units editor, during the poll: pressed and let go
// where the editor, moved aside, leaves it seen, with no word to the window manager first. The press is dropped; the
// owner the window manager made active for it gives the editor back, every time.
Step clickTheOwnerDuringThePoll(Session& s, const Structure& garage, const char* name) {
    return {name,
            [&s, garage] {
                // the editor, centred as it becomes active, hides the record: moved down, the record's top shows
                const QRect centred = s.geometry(garage.units());
                s.place(garage.units(), centred.x(), centred.y() + 200, centred.width(), centred.height());
                const QRect owner = s.geometry(garage.valuation()), editor = s.geometry(garage.units());
                QPoint at;
                if (owner.right() > editor.right()) at = {editor.right() + (owner.right() - editor.right()) / 2, owner.center().y()};
                else if (owner.bottom() > editor.bottom()) at = {owner.center().x(), editor.bottom() + (owner.bottom() - editor.bottom()) / 2};
                else if (owner.left() < editor.left()) at = {owner.left() + (editor.left() - owner.left()) / 2, owner.center().y()};
                else if (owner.top() < editor.top()) at = {owner.center().x(), owner.top() + (editor.top() - owner.top()) / 2};
                else fail(QStringLiteral("the units editor (%1,%2 %3x%4) hides its owner (%5,%6 %7x%8)")
                              .arg(editor.x()).arg(editor.y()).arg(editor.width()).arg(editor.height())
                              .arg(owner.x()).arg(owner.y()).arg(owner.width()).arg(owner.height()));
                s.pressAt(garage.valuation(), at.x() - owner.left(), at.y() - owner.top());
                s.letGo();
            },
            req({"any 509|123456"}),
            {},
            {},
            {},
            0,
            [&s, garage] { return s.activeWindow() == s.windowId(garage.units()).toULong(nullptr, 0); }};
}

// the parcel list's rows and buttons, the search window moved aside, were the main window unframed
constexpr int rowX = 469, skodaX = 378, matshlutarX = 291, buttonsY = 649;
constexpr int rowY(int row) { return 292 + 17 * (row - 1); }

// A click on the parcel list's window. It is centred on the main window by the outer sizes (the frame
// included): it lies half the main window's frame lower and to the right of where it would lie unframed,
// and the frames differ (openbox's here 1, 20, 1 and 5 pixels, metacity's 5, 42, 5 and 5).
QPoint onTheList(Session& s, int x, int y) {
    const QMargins frame = s.frameExtents(s.windowId(QRegularExpression::escape(kMain)));
    return {x + (frame.left() + frame.right() + 1) / 2, y + (frame.top() + frame.bottom() + 1) / 2};
}
void clickOnTheList(Session& s, int x, int y, int button = 1) {
    const QPoint at = onTheList(s, x, y);
    s.click(QRegularExpression::escape(kMain), at.x(), at.y(), 1, button);
}
// "Lóðir sveitarfélags" in the menu "Skrár" once it is open: its ninth item
constexpr int queryItemX = 60, queryItemY = 195;

// "Stillingar", a window of its own, opened from the menu ("Skrár", whose eighth item it is) and closed:
// the windows that have stood over the main window leave its bars and work area no windows of their own.
std::vector<Step> openAndCloseTheSettings(Session& s) {
    const QString main = QRegularExpression::escape(kMain);
    const QString settings = QStringLiteral("^Stillingar$");
    return {{"open the settings",
             [&s, main] {
                 s.click(main, 22, 8);
                 for (int i = 0; i < 8; ++i) s.keys(main, {QStringLiteral("Down")});
                 s.keys(main, {QStringLiteral("Return")});
             },
             req({}), {settings}},
            {"close the settings", [&s, settings] { s.keys(settings, {QStringLiteral("Escape")}); }, req({}), {}, {settings}}};
}

// The main window placed at 0, 0 and the search window, by its title, moved to the main window's left
// edge, where the parcel list leaves its buttons seen.
Step moveTheSearchWindowAside(Session& s) {
    return {"move the search window aside",
            [&s] {
                const QString main = QRegularExpression::escape(kMain);
                const int leitX = 517, leitY = 188;
                s.place(main, 0, 0, 1270, 890);
                s.drag(main, leitX, leitY, leitX - 335, leitY);
            },
            req({})};
}

}  // namespace

void gateRoad(Session& s, QString& at) {
    const QString parcel = QStringLiteral("140140");
    const QString villuleit = kSecondValidation;
    const QString stadfesta = QStringLiteral("^Staðfesta í Vistrel$");
    // the middle of "&Staðfesta í Vistrel" (4800, 5820, 2200 x 375 twips) inside the delivery window
    const int confirmX = 393, confirmY = 400;
    const QString main = QRegularExpression::escape(kMain);
    const int listX = 731, listY = 238;   // the parcel list's title
    const QString skjol = QStringLiteral("^Þinglýst skjöl$");

    std::vector<Step> road = {
        logIn(s),
        moveTheSearchWindowAside(s),
    };
    road = road + openAndCloseTheSettings(s) + std::vector<Step>{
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
        // the click reached no window: the parcel list the search filled is still the one at work, and a
        // click on its title asks nothing again
        {"click the parcel list's title", [&] { s.click(main, listX, listY); }, req({})},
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
        // in the register database already: the list is filled again at once
        {"close the structure list", [&] { s.keys(main, {QStringLiteral("alt+b")}); },
         reqFor(parcel, {"645|%1;%1;"}) + listFilled(parcel)},
        // "&Hreinsa" gives the focus to the street field
        {"clear the search", [&] { s.click(main, hreinsaX, leitaY); }, req({})},
        {"search Reykjavík",
         [&] {
             s.keys(main, {QStringLiteral("Tab"), QStringLiteral("Tab")});
             s.type(main, QStringLiteral("0000"));
             s.keys(main, {QStringLiteral("Return")});
         },
         req({"109|0", "645|0000*;0000*;"}) + listFilled(QStringLiteral("123456"))},
        // once the settings and the overview have stood: the second row's reads, slowed on its stages; the
        // third row, "Skoða", and "Skrár" and its item "Lóðir sveitarfélags" clicked meanwhile act not
        {"click the second row, then the third, Skoða and the query in the menu while it is read",
         [&] {
             clickOnTheList(s, rowX, rowY(2));
             clickOnTheList(s, rowX, rowY(3));
             clickOnTheList(s, skodaX, buttonsY);
             s.click(main, 22, 8);
             s.click(main, queryItemX, queryItemY);
         },
         rowRequests(QStringLiteral("100100"))},
        {"back to the first row", [&] { clickOnTheList(s, rowX, rowY(1)); }, rowRequests(QStringLiteral("123456"))},
        {"open the parcel menu", [&] { clickOnTheList(s, rowX, rowY(1), 3); },
         req({"114|7;TALVORN;SETJAIBIDSKRA;L;0;", "114|7;TALVORN;SKJOL;L;0;", "114|7;TALVORN;TEIKN;L;0;"}), {}, {}, {}, 0,
         [&s] { return s.popupShown(); }},
        // "Skoða þinglýst skjöl", the menu's last item but one
        {"list the parcel's registered documents",
         [&] { s.keysToFocus({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")}); },
         req({"891|123456;L"}), {skjol}},
        // the electronic document is the list's last row; the list takes the keys as it opens
        {"choose the electronic document", [&] { s.keys(skjol, {QStringLiteral("End")}); }, req({})},
        // "Skoða skjal", fetched from the web services, slowed: the token, then the document's number
        {"open it while the web services are slow", [&] { s.keys(skjol, {QStringLiteral("Tab"), QStringLiteral("space")}); },
         req({"904|IdentityServer_Live"}), {}, {}, {}, 0, [&s] { return s.webRequests().size() >= 2; }},
        // made while the web's answer is held back: no popup, no row read, and the fetch goes on to the
        // document, which the desktop is given
        // made as the clerk clicks another window: the window manager makes the main window active for the
        // press, which the gate drops
        {"right click the parcel list while the document is fetched",
         [&] {
             const QPoint row = onTheList(s, rowX, rowY(2));
             s.pressAt(main, row.x(), row.y(), 3);
             s.letGo(3);
             if (!s.opened().isEmpty()) fail(QStringLiteral("the document came before the click was made"));
         },
         req({}),
         {}, {}, {}, 0,
         [&s] {
             if (s.popupShown()) fail(QStringLiteral("the parcel menu showed during the fetch"));
             return s.opened().size() == 1;
         }},
    };
    // the parcel list, active again as the quit is asked from the main window, reads its row; the quit
    // ends the program with the document list still open
    walkToTheEnd(s, road, at, rowRequests(QStringLiteral("123456")));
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

namespace session {

const QStringList kGateWholeSandboxOptions = {QStringLiteral("--delay"), QStringLiteral("645=1500"),
                                              QStringLiteral("--delay"), QStringLiteral("311=1200"),
                                              QStringLiteral("--delay"), QStringLiteral("193=1500"),
                                              QStringLiteral("--delay"), QStringLiteral("538=1200"),
                                              QStringLiteral("--delay"), QStringLiteral("509=200"),
                                              QStringLiteral("--delay"), QStringLiteral("287=1200")};

// The whole program held while a command runs, the register slowed for each step: the main window's menu
// clicked and text typed during a search open nothing and reach no field; another row of the parcel list
// and "Skoða" clicked while a row is read act not; "Matshlutar" clicked while "Skoða" opens the land
// record acts not; "&Vinnugögn" clicked twice lists the work data once and takes no row of it.
void gateWholeRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString parcel = QStringLiteral("123456");
    // inside the linking window: its properties, its units of no property, ">>" and the bottom buttons
    const QString linking = QStringLiteral("^Tengja matseiningar og fasteignir$");
    const int propertyX = 501, backX = 903, bottomY = 553;
    const auto propertyY = [](int row) { return 94 + 14 * (row - 1); };
    const Structure garage{parcel, QStringLiteral("02"), QStringLiteral("Bílskúr"), 2};
    const QString workRow = QStringLiteral("102523");   // the work list's first row

    std::vector<Step> road = {
        logIn(s),
        moveTheSearchWindowAside(s),
        {"search Reykjavík, then click the menu and type while the register is slow",
         [&] {
             s.keys(main, {QStringLiteral("Tab"), QStringLiteral("Tab")});
             s.type(main, QStringLiteral("0000"));
             s.keys(main, {QStringLiteral("Return")});
             s.clickWhereThePointerIs();
             s.click(main, 22, 8);
             s.typeToFocus(QStringLiteral("12"));
         },
         req({"109|0", "315|TIMABIL;", "645|0000*;0000*;"}) + listFilled(parcel)},
        // what was typed would stand in "Greinitölur" and go with the search
        {"search again: the text typed meanwhile reached no field", [&] { s.click(main, leitaX, leitaY); },
         req({"109|0", "645|0000*;0000*;"}) + listFilled(parcel)},
        // the second row's reads, slowed on its state; the third row and "Skoða" clicked meanwhile
        {"click the second row, then the third and Skoða while it is read",
         [&] {
             clickOnTheList(s, rowX, rowY(2));
             clickOnTheList(s, rowX, rowY(3));
             clickOnTheList(s, skodaX, buttonsY);
         },
         rowRequests(QStringLiteral("100100"))},
        {"back to the first row", [&] { clickOnTheList(s, rowX, rowY(1)); }, rowRequests(parcel)},
        // the land record read (287) slowed; the structure list is not opened
        {"Skoða, and Matshlutar clicked while it opens the land record",
         [&] {
             clickOnTheList(s, skodaX, buttonsY);
             clickOnTheList(s, matshlutarX, buttonsY);
         },
         req({"520|123456;", "291|7;sandur;", "287|123456;", "315|TEGLANDMAT;", "315|GERDLODAR;"})},
        // the parcel list, active again, reads its row
        {"close the land record", [&] { s.keysToFocus({QStringLiteral("alt+b")}); }, rowRequests(parcel)},
        // the work list, slowed, is longer than the parcel list shows: the second click, made while it is
        // read, would fall on one of its rows
        {"list the work data while the register is slow", [&] { s.click(main, vinnugognX, vinnugognY); },
         req({"193|7;7;"})},
        {"click the work data again", [&] { s.clickWhereThePointerIs(); },
         reqFor(workRow, {"114|7;TALVORN;BREYTA_STOFNHLUTA;L;%1;", "114|7;TALVORN;TEIKN;L;0;",
                          "114|7;TALVORN;BREYTA_STOFNHLUTA;L;%1;", "311|%1;", "346|0;%1;%;2;", "114|7;TALVORN;TEIKN;L;0;",
                          "751|%1;"})},
        {"search Reykjavík again", [&] { s.click(main, leitaX, leitaY); },
         req({"109|0", "645|0000*;0000*;"}) + listFilled(parcel)},
        openStructureList(s, parcel),
        takeIn(s, parcel),
        openValuationRecord(s, garage),
        openUnitsEditor(s, garage),
        {"show the actions page", [&] { s.keys(garage.units(), {QStringLiteral("alt+a")}); }, req({})},
        {"ask for a machine valuation", [&] { s.keys(garage.units(), {QStringLiteral("alt+v")}); }, req({}), {kBox}},
        // the register never says the valuation is done: the poll goes on until the clerk stops it
        {"start it", [&] { s.keys(kBox, {QStringLiteral("alt+j")}); },
         req({"584|123456;02;", "504|123456;02;", "509|123456", "any 509|123456"}), {}, {kBox}},
        {"Ctrl+Tab during the poll", [&] { s.keysToFocus({QStringLiteral("ctrl+Tab")}); }, req({"any 509|123456"})},
        {"type and leave by Down during the poll", [&] { s.keysToFocus({QStringLiteral("5"), QStringLiteral("Down")}); },
         req({"any 509|123456"})},
        {"the record's Eyða færslu during the poll", [&] { s.keys(garage.valuation(), {QStringLiteral("alt+e")}); },
         req({"any 509|123456"})},
        clickTheOwnerDuringThePoll(s, garage, "click the valuation record during the poll"),
        // 15 polls of 200 ms: some 3 s
        {"the poll goes on", [] {}, std::vector<Expected>(15, Expected("509|123456"))},
        clickTheOwnerDuringThePoll(s, garage, "click the valuation record again during the poll"),
        // the poll ends, and the editor closes as its way out does
        {"stop the valuation by Esc", [&] { s.keys(garage.units(), {QStringLiteral("Escape")}); },
         req({"any 509|123456", "584|123456;02;", "290|123456;02;", "594|123456;02;"}), {}, {garage.units()}},
        closeValuationRecord(s, garage),
        openOverview(s, parcel, QStringLiteral("2001234")),
        showProperties(s),
        {"open the linking window", [&] { s.keys(kOverview, {QStringLiteral("alt+j")}); },
         req({"879|123456;", "706|123456;", "537|123456;0;123456;", "730|123456", "729|123456;", "729|123456;",
              "706|123456;", "538|2001234;", "720|123456;1;", "114|7;TALVORN;NYLODTAKKI;L;0;"}),
         {linking}},
        // a press on the second property while the first one's units are read, let go once they are: half a
        // press, which reads nothing
        {"click the first property, and press on the second while its units are read",
         [&] {
             s.click(linking, propertyX, propertyY(1));
             s.pressAt(linking, propertyX, propertyY(2));
         },
         req({"538|2001234;"})},
        {"let go of the second property", [&] { s.letGo(); }, req({})},
        // the second property's units, slowed; Up pressed meanwhile moves no highlight
        {"click the second property, and Up while its units are read",
         [&] {
             s.click(linking, propertyX, propertyY(2));
             s.keysToFocus({QStringLiteral("Up")});
         },
         req({"538|2001235;"})},
        {"close the linking window", [&] { s.click(linking, backX, bottomY); }, propertiesAsked(), {}, {linking}},
        {"close the parcel overview", [&] { s.keys(kOverview, {QStringLiteral("Escape")}); }, req({}), {}, {kOverview}},
    };
    // the structure list still works in the work database: it takes the register's back as it closes
    // (the last step's work may still end in a request of its own while the quit is asked)
    walkToTheEnd(s, road, at, req({"any 109|0"}), req({"109|0"}));
}

}  // namespace session
