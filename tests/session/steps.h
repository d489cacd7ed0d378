// The steps the roads share: the log-in, the searches, the parcel list taking a row, the structure list
// and the take-in, a structure's valuation record and its floors-and-units editor, the parcel overview
// with the first property of L123456, the quit. Each names what the sandbox must receive for it.
#pragma once

#include "session.h"

#include <memory>

namespace session {

// Expected requests with "%1" standing for the parcel's number and "%2" for a structure's.
inline std::vector<Expected> reqFor(const QString& parcel, std::initializer_list<const char*> specs,
                                    const QString& structure = {}) {
    std::vector<Expected> out;
    for (const char* s : specs)
        out.emplace_back(QString::fromUtf8(s).replace(QLatin1String("%1"), parcel).replace(QLatin1String("%2"), structure));
    return out;
}
// Requests, or steps, one list after the other.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the parcel list asks as it takes a row: the right to change it, its state, its stages, the right
// to draw and its links.
inline std::vector<Expected> rowRequests(const QString& parcel) {
    return reqFor(parcel, {"114|7;TALVORN;BREYTA_STOFNHLUTA;L;%1;", "311|%1;", "346|0;%1;%;2;",
                           "114|7;TALVORN;TEIKN;L;0;", "751|%1;"});
}
// A filled parcel list: the rights of its first row and of a new parcel, then the row taken.
inline std::vector<Expected> listFilled(const QString& parcel) {
    return reqFor(parcel, {"114|7;TALVORN;BREYTA_STOFNHLUTA;L;%1;", "114|7;TALVORN;NYLODTAKKI;L;0;"}) + rowRequests(parcel);
}

// The sample user's log-in, and what the start-up then asks of the register.
inline Step logIn(Session& s) {
    const QString login = QStringLiteral("^Aðgangur$");
    return {"log in",
            [&s, login] {
                s.type(login, QStringLiteral("sandur"));
                s.keys(login, {QStringLiteral("Tab")});
                s.type(login, QStringLiteral("sandkassi"));
                s.keys(login, {QStringLiteral("Return")});
            },
            req({"777|VQtalvorn", "111|sandur;sandkassi;", "113", "861|7;", "708", "472", "664", "445|;",
                 "291|7;sandur;", "204", "657|TALVORN;...", "458|Kortasja;", "458|Loftmyndir;", "315|TALVREPORT;",
                 "448|101;", "448|102;"}),
            {QRegularExpression::escape(kMain)},   // stands as the log-in ends: seen before it is typed in
            {login}};
}

// The search window has the focus in its street field after the log-in; `tabs` Tab keys reach the
// field the text goes into. The parcel list then shows what the search found and takes `first`.
inline Step search(Session& s, const char* name, int tabs, const QString& text, std::vector<Expected> asked,
                   const QString& first) {
    const QString main = QRegularExpression::escape(kMain);
    return {name,
            [&s, main, tabs, text] {
                s.place(main, 0, 0, 1270, 890);
                s.keys(main, QStringList(tabs, QStringLiteral("Tab")));
                s.type(main, text);
                s.keys(main, {QStringLiteral("Return")});
            },
            req({"109|0", "315|TIMABIL;"}) + asked + listFilled(first)};
}

// "0000" under "Greinitölur": the Reykjavík samples, the first row L123456.
inline Step searchReykjavik(Session& s) {
    return search(s, "search the place identifier of Reykjavík", 2, QStringLiteral("0000"), req({"645|0000*;0000*;"}),
                  QStringLiteral("123456"));
}

// A key in the active parcel list that moves it to the parcel's row.
inline Step moveInList(Session& s, const char* name, const QString& key, const QString& parcel) {
    const QString main = QRegularExpression::escape(kMain);
    return {name, [&s, main, key] { s.keys(main, {key}); }, rowRequests(parcel)};
}

inline Step openStructureList(Session& s, const QString& parcel) {
    const QString main = QRegularExpression::escape(kMain);
    return {"open the structure list", [&s, main] { s.keys(main, {QStringLiteral("alt+m")}); },
            reqFor(parcel, {"311|%1;", "114|7;TALVORN;BREYTA_MANNVIRKI;L;%1;", "660|0;%1;"})};
}

// The structure list's take-in: the parcel into the user's work database, its pending actions cleared
// and registered, its structures listed from there.
inline Step takeIn(Session& s, const QString& parcel) {
    const QString main = QRegularExpression::escape(kMain);
    return {"take the parcel into the work database", [&s, main] { s.keys(main, {QStringLiteral("alt+v")}); },
            reqFor(parcel, {"114|7;TALVORN;SKODA_VINNUGRUNN;L;%1;", "520|%1;", "291|7;sandur;", "311|%1;", "740|%1;",
                            "107|7;%1;", "723|%1;*;305;", "723|%1;*;306;", "722|%1;*;304;", "660|1;%1;", "118|%1;"})};
}

// Back in the register database, the parcel list filled again with the parcel's row; it is the active
// window again and asks its row once more.
inline Step closeStructureList(Session& s, const QString& parcel) {
    const QString main = QRegularExpression::escape(kMain);
    return {"close the structure list", [&s, main] { s.keys(main, {QStringLiteral("alt+b")}); },
            req({"109|0"}) + reqFor(parcel, {"645|%1;%1;"}) + listFilled(parcel)};
}

// The main window's children are centred on its outer height: under the window manager's title bar
// they stand half its height lower inside it.
inline int titleShift(Session& s) {
    return s.frameExtents(s.windowId(QRegularExpression::escape(kMain)), kMain).at(2) / 2;
}
// The rows of the structure list inside the main window (from 1), placed as the searches place it.
inline int structureRowY(Session& s, int row) { return 269 + titleShift(s) + 17 * row; }

// A structure of the structure list in the work database: its parcel, number, name and row.
struct Structure {
    QString parcel, nr, name;
    int row = 1;
    QString valuation() const { return QStringLiteral("^Byggingarmatshluti %1, %2").arg(nr, name); }
    QString units() const { return QStringLiteral("^Notaeiningar %1,%2").arg(nr, name); }
    int y(Session& s) const { return structureRowY(s, row); }
};

// A double click on the structure's row opens its valuation record (a structure valued by its own record).
inline Step openValuationRecord(Session& s, const Structure& m, const char* name = "open the valuation record") {
    const QString main = QRegularExpression::escape(kMain);
    return {name, [&s, main, m] { s.click(main, 300, m.y(s), 2); },
            reqFor(m.parcel, {"290|%1;%2;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|BSTIG2;", "315|TBSTIG;", "594|%1;%2;"}, m.nr),
            {m.valuation()}};
}
// The record closed: the structure list is read again in the work database.
inline Step closeValuationRecord(Session& s, const Structure& m) {
    return {"close the valuation record", [&s, m] { s.keys(m.valuation(), {QStringLiteral("alt+b")}); },
            reqFor(m.parcel, {"660|1;%1;"}), {}, {m.valuation()}};
}
// The valuation record of L100100's structure 01 as the sandbox holds it, stored, up to the inspection
// date; the gross area ("Brúttó m2") as given.
inline Expected houseValuationStored(const char* grossArea) {
    return Expected(QStringLiteral("422|100100;01; ;01/01/2024;1;01.05.1998;B4;J;1998;1;0;3;1;1;2;0;") +
                    QLatin1String(grossArea) + QStringLiteral(";0;4;150;0;0;150;1;1;512;450;54;2.6;140.4;2;02.03.2023;..."));
}
// The record opens in its gross area; Tab back from it walks the first page to "Afstaða", and "Staðfesta"
// sends the gross area as its handler left it, the first "." a ",", and the mean height, never entered,
// as the register gave it.
inline Step walkHouseValuationFirstPage(Session& s, const Structure& house) {
    return {"Tab through the first page and store",
            [&s, house] {
                QStringList keys;
                for (int i = 0; i < 17; ++i) keys << QStringLiteral("shift+Tab");
                s.keys(house.valuation(), keys << QStringLiteral("alt+s"));
            },
            {houseValuationStored("182,4")}};
}
inline Step openUnitsEditor(Session& s, const Structure& m) {
    return {"open the floors-and-units editor", [&s, m] { s.keys(m.valuation(), {QStringLiteral("alt+n")}); },
            reqFor(m.parcel, {"342|%1%2"}, m.nr), {m.units()}};
}
// "Til baka" on its actions page, or Esc from the page shown (the way out is the window's, from every
// page); the valuation record under it is read again.
inline Step closeUnitsEditor(Session& s, const Structure& m, bool byEsc = false) {
    return {byEsc ? "close the floors-and-units editor by Esc from its sizes page" : "close the floors-and-units editor",
            [&s, m, byEsc] {
                if (byEsc) s.keys(m.units(), {QStringLiteral("Escape")});
                else s.keys(m.units(), {QStringLiteral("alt+a"), QStringLiteral("alt+b")});
            },
            reqFor(m.parcel, {"584|%1;%2;", "290|%1;%2;", "594|%1;%2;"}, m.nr), {}, {m.units()}};
}

// The parcel overview of L123456 and its first property, 2001234 in structure 01 of unit 1001.
inline const QString kOverview = QStringLiteral("^Yfirlit - ");
inline const QString kPropertyCard = QStringLiteral("^Fasteign$");
inline Step openOverview(Session& s, const QString& parcel, const QString& firstProperty) {
    const QString main = QRegularExpression::escape(kMain);
    return {"open the parcel overview", [&s, main] { s.keys(main, {QStringLiteral("alt+k")}); },
            reqFor(parcel, {"516|%1;"}) + reqFor(firstProperty + u';' + parcel, {"519|%1;01;"}) +
                reqFor(parcel, {"114|7;TALVORN;STADFESTA_MANNVIRKI;L;%1;"}),
            {kOverview}};
}
// The overview's properties and owners: the first sample's address 1001 and property 2001234, by default.
inline std::vector<Expected> propertiesAsked(const char* address = "1001", const char* property = "2001234") {
    return {Expected(QStringLiteral("539|") + QLatin1String(address)), Expected(QStringLiteral("684|%1;").arg(QLatin1String(property)))};
}
inline Step showProperties(Session& s) {
    return {"show the properties and owners", [&s] { s.keys(kOverview, {QStringLiteral("alt+e")}); }, propertiesAsked()};
}
inline Step openPropertyCard(Session& s, const char* property = "2001234") {
    return {"open the property card of the first property", [&s] { s.click(kOverview, 138, 111, 2); },
            {Expected(QStringLiteral("535|%1;").arg(QLatin1String(property)))}, {kPropertyCard}};
}
// The overview under the card lists its properties and owners again.
inline Step closePropertyCard(Session& s, const char* address = "1001", const char* property = "2001234") {
    return {"close the property card", [&s] { s.keys(kPropertyCard, {QStringLiteral("Escape")}); },
            propertiesAsked(address, property), {}, {kPropertyCard}};
}

// The program's own box and the standard one show under the program's name.
inline const QString kBox = QStringLiteral("^Talvorn$");
// The query of the municipality's parcels; its report's preview shows under the same title.
inline const QString kQuery = QStringLiteral("^Lóðir sveitarfélags$");

// A click on "Tilkynningar" in the menu bar: its Alt+T is shared with buttons of the main window's
// children (the search window's "&Til baka"), and which child is active once other windows have closed
// is the window manager's timing. `until` a further check once the list is read.
inline Step openNoticeList(Session& s, std::function<bool()> until = {}) {
    const QString main = QRegularExpression::escape(kMain);
    return {"open the notice list", [&s, main] { s.click(main, 180, 8); }, req({"686|7;TALVORN;", "679|1;", "396"}),
            {}, {}, {}, 0, std::move(until)};
}

// "Skrár" clicked in the menu bar, for the same reason (its Alt+S is the parcel list's "&Skoða"); a menu
// the mouse opens has no item chosen, so the ninth Down reaches the query.
inline Step openQuery(Session& s) {
    const QString main = QRegularExpression::escape(kMain);
    return {"open the query of the municipality's parcels",
            [&s, main] {
                s.click(main, 22, 8);
                for (int i = 0; i < 9; ++i) s.keys(main, {QStringLiteral("Down")});
                s.keys(main, {QStringLiteral("Return")});
            },
            req({"449|101;", "170|1;999;"}), {kQuery}};
}

// The report's preview, which shows under the query's title: the window of that title that is not the
// query. Its buttons have no keys of their own: they are clicked, at these places by its top left.
inline QString previewOf(Session& s, const QString& queryId) {
    for (const QString& id : s.windowIds(kQuery))
        if (id != queryId) return id;
    fail(QStringLiteral("no preview"));
}
inline constexpr int kPreviewPdfX = 654, kPreviewCloseX = 762, kPreviewButtonsY = 628;

// "Sækja gögn" (Alt+F) of the open query, which asks about each empty field in a box of its own, "Nei"
// the default; Alt+J says yes to both and the rows are read. `queryId` is taken as the run begins;
// `eachBox` a further check of each box as it shows.
inline std::vector<Step> runQuery(Session& s, QString& queryId, std::function<bool(const QString& box)> eachBox = {}) {
    auto firstBox = std::make_shared<QString>();
    const auto check = [&s, eachBox](const QString& box) { return !eachBox || eachBox(s.windowId(box)); };
    return {
        {"run the query",
         [&s, &queryId] {
             queryId = s.windowId(kQuery);
             s.keysTo(queryId, {QStringLiteral("alt+f")});
         },
         req({}), {kBox}, {}, {}, 0, [check] { return check(kBox); }},
        {"leave the name empty",
         [&s, firstBox] {
             *firstBox = s.windowId(kBox);
             s.keysTo(*firstBox, {QStringLiteral("alt+j")});
         },
         req({}), {kBox}, {}, {}, 0,
         [&s, firstBox, check] {
             const QStringList ids = s.windowIds(kBox);
             return !ids.isEmpty() && !ids.contains(*firstBox) && check(kBox);
         }},
        {"leave the use empty", [&s] { s.keys(kBox, {QStringLiteral("alt+j")}); }, req({"447|101; ; ;..."}), {}, {kBox}},
    };
}

// The second sample parcel's validation, which finds nothing and asks for the delivery class first, and
// the class window; `until` a further check once both stand.
inline const QString kSecondValidation = QStringLiteral("^L140140 - Villuleit$");
inline const QString kClasses = QStringLiteral("^Flokkun vinnugrunns aðgerðar$");
inline Step runSecondValidation(Session& s, const char* name = "run the validation", std::function<bool()> until = {}) {
    return {name, [&s] { s.keys(kOverview, {QStringLiteral("alt+s")}); },
            req({"292|7;140140;", "640|140140;", "841", "311|140140;", "752"}), {kSecondValidation, kClasses}, {}, {}, 0,
            std::move(until)};
}
// The class window left by `key`: the parcel's stored class, chosen already, is stored on its land record.
inline Step chooseTheClass(Session& s, const char* name = "choose the delivery class", const char* key = "alt+f",
                           std::function<bool()> until = {}) {
    return {name, [&s, key] { s.keys(kClasses, {QString::fromLatin1(key)}); },
            req({"611|update mat:tlog set bflokkun = '21' where landnr = 140140", "311|140140;", "721|140140;"}), {},
            {kClasses}, {}, 0, std::move(until)};
}

// The first sample parcel's validation and its delivery window to the district commissioner.
inline const QString kFirstValidation = QStringLiteral("^L123456 - Villuleit$");
inline const QString kCommissionerDelivery = QStringLiteral("^Afhenda landeign til sýslumanns$");

// The overview's "Staðfesta" runs the first sample's validation, which finds its errors.
inline Step runValidation(Session& s) {
    return {"run the validation", [&s] { s.keys(kOverview, {QStringLiteral("alt+s")}); },
            req({"292|7;123456;", "640|123456;", "118|123456;", "117|7;123456;ERR;", "721|123456;"}), {kFirstValidation}};
}
inline Step openDeliveryWindow(Session& s) {
    return {"open the delivery window from the validation", [&s] { s.keys(kFirstValidation, {QStringLiteral("alt+s")}); },
            req({"200|123456; ;L;", "684|123456;", "256|123456;7;", "762|123456;", "311|123456;", "752", "311|123456;7;"}),
            {kCommissionerDelivery}};
}

// The delivery of the first sample parcel to the district commissioner once its queue status is chosen
// and the warnings box "ATH" stands: the declaration it settles ticked, its open notice dealt with, no
// receipt list; the delivery window goes with the overview and the validation.
inline std::vector<Step> settleTheDelivery(Session& s) {
    const QString ath = QStringLiteral("^ATH$");
    const QString yfirlysingar = QStringLiteral("^Eignaskiptayfirlýsingar sem verið er að vinna$");
    const QString tilkynning = QStringLiteral("^Er búið að afgreiða þessa beiðni$");
    return {
        {"read the warnings", [&s, ath] { s.keys(ath, {QStringLiteral("space")}); }, req({"881|123456;"}), {yfirlysingar},
         {ath}},
        // the space bar ticks the chosen declaration; the tab key goes on to "Staðfesta"
        {"tick the declaration this delivery settles",
         [&s, yfirlysingar] { s.keys(yfirlysingar, {QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")}); },
         req({"880|123456;0012;", "881|123456;"})},
        {"close the declarations", [&s, yfirlysingar] { s.keys(yfirlysingar, {QStringLiteral("Escape")}); },
         req({"427|123456;"}), {tilkynning}, {yfirlysingar}},
        {"the notice is dealt with", [&s, tilkynning] { s.keys(tilkynning, {QStringLiteral("alt+j")}); },
         req({"426|123456;MAT;7;", "720|123456;0;", "642|7;123456;-2;Breytt skráning bílskúrs;21;RAU;",
              "723|123456;*;304;", "722|123456;*;305;"}),
         {kBox}, {tilkynning}},
        {"no receipt list", [&s] { s.keys(kBox, {QStringLiteral("alt+n")}); },
         req({"109|0", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"}), {},
         {kBox, kCommissionerDelivery, kOverview, kFirstValidation}},
    };
}

// Ctrl+H in the main window and "Já" to its question; `asked` what the main window sends when it
// takes the key. Every road ends with the link left in the register database (999).
// asked: what asking to quit sends; atTheEnd: what the windows still open send as the program closes,
// before its last request
inline std::vector<Step> quitSteps(Session& s, std::vector<Expected> asked = {}, std::vector<Expected> atTheEnd = {}) {
    const QString main = QRegularExpression::escape(kMain);
    const QString quit = QStringLiteral("^Hætta$");
    return {{"ask to quit", [&s, main] { s.keys(main, {QStringLiteral("ctrl+h")}); }, std::move(asked), {quit}},
            {"quit",
             [&s, quit] {
                 s.quitting();
                 s.keys(quit, {QStringLiteral("alt+j")});
             },
             atTheEnd + req({"999"}), {}, {quit}}};
}

// The windows the sessions meet, by the form each is (its role), with the close box its design gives
// it. The program's own message box has none; the standard box has one only where it has a way out
// (Cancel, or OK alone), which MessageService.EscAndTheCloseBoxAnswerOnlyWhereTheBoxHasAWayOut shows
// set by set.
enum class CloseBox { Drawn, None, ByItsButtons };
struct WindowRule {
    const char* role;
    CloseBox closeBox = CloseBox::Drawn;
    bool owned = true;   // announced as another window's
};
inline const WindowRule kWindowRules[] = {
    {"Mat"},                      // the main window
    {"frmAdg", CloseBox::Drawn, false},           // the log-in dialog and the splash, before the main window
    {"frmSplash", CloseBox::ByItsButtons, false},
    {"frmBodBox", CloseBox::None}, {"MsgBox", CloseBox::ByItsButtons},
    {"qvrHaetta"},                {"frmSBygg"},     {"frmBRein"},   {"frmNyRein"},      {"frmNyRein2"},
    {"frmTengi"},                 {"FrmFasteigno"}, {"frmVilla"},   {"frmFlokkar"},     {"frmAfhenda"},
    {"frmVelja"},                 {"frmAfgrESK"},   {"frmFyrirspurnir"}, {"frmskyrslur"}, {"frmStofn2"},
    {"frmNyFasteign"},            {"frmSamanburdurVQVEignir"}, {"frmTengjaFasteign"}, {"frmAllarFasteignir"},
    {"FastMynd"},                 {"frmStillingar"}, {"frmskjalalisti"},
};

// Every window but the main window is announced as owned by another (WM_TRANSIENT_FOR), and lets the
// window manager close it only where its design has a close box. The main window has no window of the
// display server's inside it: its bars and work area are no native windows, whatever has stood over it.
inline void checkWindows(Session& s) {
    for (const auto& [id, title] : s.topWindows()) {
        if (title == kMain)
            if (const int inside = s.childWindows(id); inside > 0)
                fail(QStringLiteral("the main window holds %1 native windows").arg(inside));
        const QString role = s.role(id);
        const auto rule = std::find_if(std::begin(kWindowRules), std::end(kWindowRules),
                                       [&](const WindowRule& r) { return role == QLatin1String(r.role); });
        if (rule == std::end(kWindowRules)) fail(QStringLiteral("the window \"%1\" (%2) is in no rule").arg(title, role));
        if (title != kMain && rule->owned && s.owner(id).isEmpty()) fail(QStringLiteral("the window \"%1\" is announced as nobody's").arg(title));
        const bool mayClose = s.mayClose(id);
        if (rule->closeBox != CloseBox::ByItsButtons && mayClose != (rule->closeBox == CloseBox::Drawn))
            fail(QStringLiteral("the window \"%1\" %2 a close box").arg(title, mayClose ? "offers" : "lacks"));
    }
}

// Each window of those titles stands above the main window in the window manager's stacking order and
// is announced as the main window's, or as a window's that is (the window it was opened from).
inline bool aboveTheMainWindow(Session& s, const QStringList& titles) {
    const QString main = s.windowId(QRegularExpression::escape(kMain));
    const QList<unsigned long> order = s.stacking();
    const qsizetype mainAt = order.indexOf(main.toULong());
    if (mainAt < 0) fail(QStringLiteral("the main window is not in the stacking order"));
    for (const QString& t : titles) {
        const QString id = s.windowId(t);
        QString by = s.owner(id);
        for (int depth = 0; depth < 8 && !by.isEmpty() && by.toULong(nullptr, 0) != main.toULong(); ++depth)
            by = s.owner(QString::number(by.toULong(nullptr, 0)));
        if (by.toULong(nullptr, 0) != main.toULong()) fail(QStringLiteral("\"%1\" is not the main window's").arg(t));
        if (order.indexOf(id.toULong()) < mainAt) return false;
    }
    return true;
}

// The window of the first title stands above that of the second in the window manager's stacking order.
inline bool stacksAbove(Session& s, const QString& upper, const QString& lower) {
    const QList<unsigned long> order = s.stacking();
    return order.indexOf(s.windowId(upper).toULong()) > order.indexOf(s.windowId(lower).toULong());
}

// Walks the road and then the quit, and checks that the program ended with 0.
inline void walkToTheEnd(Session& s, std::vector<Step> road, QString& at, std::vector<Expected> askedAtQuit = {},
                         std::vector<Expected> sentAtTheEnd = {}) {
    for (Step& q : quitSteps(s, std::move(askedAtQuit), std::move(sentAtTheEnd))) road.push_back(std::move(q));
    walkRoad(s, road, at, [&s] { checkWindows(s); });
    at = QStringLiteral("the program's end");
    if (const int code = s.waitForEnd(); code != 0) fail(QStringLiteral("kelmora ended with %1").arg(code));
}

}  // namespace session
