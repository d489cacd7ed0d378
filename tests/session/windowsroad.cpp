// The road of the windows working together, walked under openbox and again under metacity (and xfwm4):
// every window is framed by the window manager and may be moved, a window closed; each box stands above
// its owner; the program's own box asks for no close box, and where one is drawn it answers; clicked on
// the other buttons of its title bar it stays whole and answers Enter; under openbox a minimised
// window comes back with the program. After a window or box closes (the property card by "Til baka",
// Esc and its close box, the linking window by "Til baka", the validation and the preview by Esc, a box
// over the new-parcel editor by Esc, Enter and a click, each several times) the next keys, typed where
// the focus is, reach the window the clerk came from; the editor stays and opens again. The notice list
// chosen from the menu is seen whole, the overview off it and the main window's bars (under metacity,
// which keeps the overview on the screen, clear of its buttons); the query's boxes belong to it; after
// Esc on the query the next access key reaches the main window's structure list.
#include "roads.h"

#include <string_view>

namespace session {

namespace {

// The parts of the notice list that no window may cover, and the main window's menu bar and tool bar,
// inside the main window by its top left, as they stand under openbox (a pixel or two inside each edge):
// centred on the main window's outer height, the list stands lower by half of what a frame adds to it
// above and below beyond openbox's 25 pixels.
struct Part {
    const char* name;
    QRect at;
    bool ofTheList;
};
const Part kNoticeParts[] = {
    {"the notice list's caption", QRect(QPoint(196, 222), QPoint(1075, 242)), true},
    {"the notice list's headings", QRect(QPoint(203, 296), QPoint(1066, 307)), true},
    {"the notice list's first row", QRect(QPoint(203, 311), QPoint(1066, 323)), true},
    {"the notice list's buttons", QRect(QPoint(885, 667), QPoint(1064, 688)), true},
    {"the main window's menu bar and tool bar", QRect(QPoint(2, 2), QPoint(1267, 54)), false},
};
constexpr int kOpenboxFrameHeight = 25;

// The window manager's list of what the window lets the user do (_NET_WM_ALLOWED_ACTIONS).
bool allows(Session& s, const QString& id, const char* action) {
    return s.property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")).contains(QLatin1String(action));
}

// The window is framed by the window manager and may be moved, and closed unless a box: a failure names
// what it lacks.
bool framedAndMovableId(Session& s, const QString& id, const QString& what, bool closable = true) {
    if (!s.framed(id)) fail(QStringLiteral("\"%1\" is not framed by %2").arg(what, s.windowManager));
    for (const char* action : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"}) {
        if (!closable && action == std::string_view("_NET_WM_ACTION_CLOSE")) continue;
        if (!allows(s, id, action))
            fail(QStringLiteral("\"%1\" lacks %2: %3").arg(what, QLatin1String(action), s.property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"))));
    }
    return true;
}
bool framedAndMovable(Session& s, const QString& title, bool closable = true) {
    return framedAndMovableId(s, s.windowId(title), title, closable);
}

// The visible window of that title and role (the form it is), or "" when none shows.
QString windowOfRole(Session& s, const QString& title, const char* role) {
    for (const QString& id : s.windowIds(title))
        if (s.role(id) == QLatin1String(role)) return id;
    return {};
}

// The first window stands above the second in the window manager's stacking order.
bool idAbove(Session& s, const QString& upper, const QString& lower) {
    const QList<unsigned long> order = s.stacking();
    return order.indexOf(upper.toULong(nullptr, 0)) > order.indexOf(lower.toULong(nullptr, 0));
}

// The program's own box asks for no close box; a window manager that honours it (metacity) gives none.
void ownBoxAsksForNoCloseBox(Session& s, const QString& id) {
    if (s.windowManager == u"metacity" && allows(s, id, "_NET_WM_ACTION_CLOSE"))
        fail(QStringLiteral("the program's own box offers a close box under metacity"));
}

// The window of the first title is announced as owned by the window of the second.
bool ownedBy(Session& s, const QString& title, const QString& ownerTitle) {
    return s.owner(s.windowId(title)).toULong(nullptr, 0) == s.windowId(ownerTitle).toULong(nullptr, 0);
}

// The window manager names the window of that title the active one (_NET_ACTIVE_WINDOW).
bool isActive(Session& s, const QString& title) {
    const QString active = s.windowList(QStringLiteral("root"), QStringLiteral("_NET_ACTIVE_WINDOW")).value(0);
    return active.toULong(nullptr, 0) == s.windowId(title).toULong(nullptr, 0);
}

// The program's own box of that title clicked on each button the window manager draws on its title bar
// but its close box and minimise: it stays on the screen where it stood, whole, not rolled up; the step
// after answers it by Enter where the keys are.
Step clickTheBoxTitleBar(Session& s, const char* name, const QString& title) {
    auto id = std::make_shared<QString>();
    auto stood = std::make_shared<QRect>();
    return {QStringLiteral("click the title-bar buttons of ") + QLatin1String(name),
            [&s, title, id, stood] {
                for (const QString& w : s.windowIds(title))
                    if (s.role(w) == u"frmBodBox") *id = w;
                if (id->isEmpty()) fail(QStringLiteral("no box of the program's own"));
                *stood = s.geometryOf(*id, title);
                for (const Session::TitleBarButton& b : s.ownBoxButtons()) s.clickTitleBarButton(*id, title, b);
            },
            req({}), {}, {}, {}, 0,
            [&s, title, id, stood] {
                if (!s.windowIds(title).contains(*id) ||
                    s.property(*id, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_SHADED")))
                    return false;
                const QList<int> e = s.frameExtents(*id, title);
                const QRect now = s.geometryOf(*id, title), frame = now.adjusted(-e[0], -e[2], e[1], e[3]);
                if (now != *stood || !kScreen.contains(frame))
                    fail(QStringLiteral("the box stands at %1,%2 %3x%4, not where it stood")
                             .arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height()));
                return true;
            },
            {title}};
}

// With TALVORN_SESSION_PICTURES naming a folder, a picture of the screen there, for a look by eye.
void pictureFor(Session& s, const char* name) {
    const QString folder = qEnvironmentVariable("TALVORN_SESSION_PICTURES");
    if (!folder.isEmpty()) s.picture(folder + u'/' + s.windowManager + u' ' + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

namespace {

// Each way a window closes is walked this many times: the window manager's timing is the race.
constexpr int kRepeats = 5;

const QString kLinking = QStringLiteral("^Tengja matseiningar og fasteignir$");
const QString kNewParcelQuestion = QStringLiteral("^Stofnun landeigna$");
const QString kNewParcel = QStringLiteral("^Ný landeign$");
// The overview's units page's "Fasteignir", and the list it opens, whose "Til baka" stands in its bottom
// right corner.
const QPoint kPropertyListButton(339, 420);
const QString kPropertyList = QStringLiteral("^Fasteignir á landeign L140140$");
constexpr int kListBackFromRight = 50, kListBackFromBottom = 22;

// The last n steps of the road are a repetition (or not) of steps walked before.
void again(std::vector<Step>& road, size_t n, bool repeated) {
    for (size_t k = road.size() - n; k < road.size(); ++k) road[k].again = repeated;
}

// The log-in's requests once the link stands.
std::vector<Expected> afterTheLink(std::vector<Expected> requests) {
    requests.erase(requests.begin());
    return requests;
}

// "Já" to the new-parcel question (its access key, or Enter where the keys are): the editor loads afresh,
// the user registers it, the kinds of parcel come with it; the parcel list, active again as the question
// closes, reads its row again.
Step openTheNewParcelEditor(Session& s, const QString& parcel, bool byEnter = false) {
    return {"open the new-parcel editor", [&s, byEnter] {
                if (byEnter) s.keysToFocus({QStringLiteral("Return")});
                else s.keys(kNewParcelQuestion, {QStringLiteral("alt+j")});
            },
            req({"291|7;sandur;", "315|GERDLODAR;"}) + rowRequests(parcel), {kNewParcel}, {kNewParcelQuestion}};
}

}  // namespace

void windowsRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString parcel = QStringLiteral("140140");
    const QString villuleit = kSecondValidation;
    const QString stadfesta = QStringLiteral("^Staðfesta í Vistrel$");
    const QString query = kQuery, box = kBox;
    QString queryId;

    const QString login = QStringLiteral("^Aðgangur$");
    const bool openbox = s.windowManager == u"openbox";
    std::vector<Step> road = {
        // the link is opened as the program starts; the splash may stand under the log-in dialog, under
        // the program's name, until the log-in is done
        {"the log-in dialog is framed", [] {}, req({"777|VQtalvorn"}), {login}, {}, {}, 0,
         [&] { return framedAndMovable(s, login); }, {box}},
        // a password the program itself refuses: its own box stands above the log-in dialog, framed
        {"a refused password",
         [&] {
             s.type(login, QStringLiteral("sandur"));
             s.keys(login, {QStringLiteral("Tab")});
             s.type(login, QStringLiteral("x;y"));
             s.keys(login, {QStringLiteral("Return")});
         },
         req({}), {}, {}, {}, 0,
         [&] {
             const QString id = windowOfRole(s, box, "frmBodBox"), dialog = s.windowId(login);
             if (id.isEmpty()) return false;
             ownBoxAsksForNoCloseBox(s, id);
             if (!framedAndMovableId(s, id, QStringLiteral("the refusal"), false) ||
                 s.owner(id).toULong(nullptr, 0) != dialog.toULong(nullptr, 0) || !idAbove(s, id, dialog))
                 return false;
             pictureFor(s, "log-in refused");
             return true;
         },
         {box}},
        clickTheBoxTitleBar(s, "the refusal", box),
        // Enter answers it where the keys are; the log-in dialog's own box follows, above it too
        {"answer the refusal", [&] { s.keysToFocus({QStringLiteral("Return")}); }, req({}), {}, {}, {}, 0,
         [&] {
             const QString id = windowOfRole(s, box, "MsgBox");
             return windowOfRole(s, box, "frmBodBox").isEmpty() && !id.isEmpty() &&
                    framedAndMovableId(s, id, QStringLiteral("the log-in dialog's box"), false) &&
                    idAbove(s, id, s.windowId(login));
         },
         {box}},
        {"answer the log-in dialog's box", [&] { s.keysToFocus({QStringLiteral("Return")}); }, req({}), {}, {}, {}, 0,
         [&] { return windowOfRole(s, box, "MsgBox").isEmpty(); }, {box}},
        // the password stands chosen in its field: typed over where the keys are; the main window stands as
        // the log-in ends
        {"log in", [&] {
             s.typeToFocus(QStringLiteral("sandkassi"));
             s.keysToFocus({QStringLiteral("Return")});
         },
         afterTheLink(logIn(s).requests), {main}, {login, box}, {}, 0, {}, {box}},
        // the program's own box with its one answer: framed, movable, asking for no close box, minimise or
        // maximise; where the window manager draws a close box anyway (openbox) it answers as Esc does
        {"search with no condition", [&] { s.keys(main, {QStringLiteral("alt+l")}); }, req({"109|0"}), {box}, {}, {},
         0,
         [&] {
             const QString id = s.windowId(box);
             if (s.role(id) != u"frmBodBox") fail(QStringLiteral("the box is not the program's own: ") + s.role(id));
             ownBoxAsksForNoCloseBox(s, id);
             return framedAndMovable(s, box, false) && ownedBy(s, box, main) && stacksAbove(s, box, main);
         }},
        {"leave the box", [&] {
             if (openbox) s.clickCloseBox(box);
             else s.keys(box, {QStringLiteral("Escape")});
         },
         req({}), {}, {box}},
        // the access key took the focus to "Leita", as a click does; "Hreinsa" gives it to the street field
        {"clear the search", [&] { s.keys(main, {QStringLiteral("alt+h")}); }, req({})},
        search(s, "search the parcel by its number", 1, parcel, req({"646|140140; ;"}), parcel),
        openStructureList(s, parcel),
        takeIn(s, parcel),
        openOverview(s, parcel, QStringLiteral("2140140")),
        {"the overview is framed", [] {}, req({}), {}, {}, {}, 0,
         [&] {
             if (!framedAndMovable(s, kOverview) || !stacksAbove(s, kOverview, main)) return false;
             pictureFor(s, "overview");
             return true;
         }},
    };
    // where the window manager minimises a window of its own (openbox: with its owners), the program comes
    // back by its main window with every window where it stood, above its owner
    if (openbox) {
        auto ids = std::make_shared<std::pair<QString, QString>>();
        auto stood = std::make_shared<QRect>();
        road = road + std::vector<Step>{
            {"minimise the overview",
             [&s, ids, stood, main] {
                 *ids = {s.windowId(kOverview), s.windowId(main)};
                 *stood = s.geometry(kOverview);
                 s.minimise(ids->first);
             },
             req({}), {}, {kOverview}},
            {"bring the program back by its main window", [&s, ids] { s.bringBack(ids->second); }, req({}), {kOverview},
             {}, {}, 0,
             [&s, stood, main] {
                 if (!stacksAbove(s, kOverview, main)) return false;
                 if (s.geometry(kOverview) != *stood) fail(QStringLiteral("the overview came back elsewhere"));
                 return true;
             }},
        };
    }
    road = road + std::vector<Step>{
        // the class window comes from the same command of the overview
        runSecondValidation(s, "open the validation with the overview's Staðfesta",
                            [&] {
                                return ownedBy(s, villuleit, kOverview) &&
                                       (ownedBy(s, kClasses, kOverview) || ownedBy(s, kClasses, villuleit));
                            }),
        // Esc leaves the class window as its close box does, without a class: nothing is stored, and the
        // validation offers nothing to confirm
        {"leave the class window by Esc", [&] { s.keys(kClasses, {QStringLiteral("Escape")}); }, req({}), {},
         {kClasses}},
        // the class window was the validation's, in front of the overview: the keys are back there, and its
        // "Til baka" gives them to the overview
        {"the validation has the keys again", [&] { s.keys(villuleit, {QStringLiteral("alt+b")}); }, req({}), {},
         {villuleit}},
        // run again, the validation offers the class window once more; its one button stores the class
        runSecondValidation(s, "run the validation again"),
        chooseTheClass(s),
        {"click the overview", [&] { s.click(kOverview, 4, 4); }, req({}), {}, {}, {}, 0,
         [&] { return stacksAbove(s, villuleit, kOverview); }},
        {"open the delivery window from the validation", [&] { s.keys(villuleit, {QStringLiteral("alt+s")}); },
         req({"200|140140; ;L;", "684|140140;", "256|140140;7;", "712|140140", "762|140140;", "311|140140;", "752",
              "311|140140;7;"}),
         {stadfesta}, {}, {}, 0, [&] { return ownedBy(s, stadfesta, villuleit); }},
        // the clerk types on at once: the overview's "Eigendur og fasteignir", pressed before the window
        // manager has made the overview active, reaches it
        {"leave the delivery window by Til baka and type on at once",
         [&] { s.keys(stadfesta, {QStringLiteral("alt+b"), QStringLiteral("alt+e")}); }, propertiesAsked("1014", "2140140"),
         {}, {stadfesta}},
        {"the overview is active again", [] {}, req({}), {}, {}, {}, 0,
         [&] { return isActive(s, kOverview); }},
    };
    // The keys come back to the window the clerk came from however the window closes, whatever the window
    // manager does meanwhile: the next key, typed where the focus is, is an access key of that window and
    // does its command there (the overview's first page, under its own caption); the window inside the
    // main window sends nothing. Then its owners page, which lists the properties again. Each way is
    // walked kRepeats times, as the window manager's timing varies. (One key a step: a key pressed while
    // the command of the one before runs is not taken.)
    const QString firstPage = QStringLiteral("^Yfirlit - tengifærslur");
    const auto nextKeyToTheOverview = [&, firstPage](const QString& after) {
        return std::vector<Step>{
            {QStringLiteral("after %1 the next key reaches the overview").arg(after),
             [&] { s.keysToFocus({QStringLiteral("alt+t")}); }, req({}), {}, {}, {}, 0,
             [&, firstPage] { return !s.windowIds(firstPage).isEmpty(); }},
            {QStringLiteral("back to its owners page after %1").arg(after), [&] { s.keysToFocus({QStringLiteral("alt+e")}); },
             propertiesAsked("1014", "2140140")}};
    };
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way cardWays[] = {
        {"Til baka", [&] { s.keys(kPropertyCard, {QStringLiteral("alt+b")}); }},
        {"Esc", [&] { s.keys(kPropertyCard, {QStringLiteral("Escape")}); }},
        // drawn by the window manager, it is the card's "Til baka"
        {"its close box", [&] { s.clickCloseBox(kPropertyCard); }},
    };
    for (const Way& way : cardWays)
        for (int i = 1; i <= kRepeats; ++i) {
            const QString n = QStringLiteral(" (%1 %2)").arg(QLatin1String(way.name)).arg(i);
            Step open = openPropertyCard(s, "2140140");
            open.name += n;
            if (i == 1)
                open.until = [&] { return framedAndMovable(s, kPropertyCard) && stacksAbove(s, kPropertyCard, kOverview); };
            road.push_back(open);
            road.push_back({QStringLiteral("close the property card by ") + QLatin1String(way.name) + n, way.close,
                            propertiesAsked("1014", "2140140"), {}, {kPropertyCard}});
            road = road + nextKeyToTheOverview(QStringLiteral("the property card") + n);
            again(road, 4, i > 1);
        }
    // the linking window of the overview's owners page, by its "Til baka"
    for (int i = 1; i <= kRepeats; ++i) {
        const QString n = QStringLiteral(" (%1)").arg(i);
        // the parcel's kind, its address, its properties and units, the units of its one property, its
        // state and the right to make new parcels
        road.push_back({QStringLiteral("open the linking window") + n, [&] { s.keysToFocus({QStringLiteral("alt+j")}); },
                        req({"879|140140;", "706|140140;", "537|140140;0;140140;", "730|140140", "729|140140;",
                             "729|140140;", "706|140140;", "538|2140140;", "720|140140;1;",
                             "114|7;TALVORN;NYLODTAKKI;L;0;"}),
                        {kLinking}});
        road.push_back({QStringLiteral("close the linking window by Til baka") + n,
                        [&] { s.keys(kLinking, {QStringLiteral("alt+b")}); }, propertiesAsked("1014", "2140140"), {},
                        {kLinking}});
        road = road + nextKeyToTheOverview(QStringLiteral("the linking window") + n);
        again(road, 4, i > 1);
    }
    // the property list of the overview's units page, by its "Til baka"
    for (int i = 1; i <= kRepeats; ++i) {
        const QString n = QStringLiteral(" (%1)").arg(i);
        road.push_back({QStringLiteral("show the units page") + n, [&] { s.keysToFocus({QStringLiteral("alt+m")}); },
                        req({"328|140140"})});
        road.push_back({QStringLiteral("open the property list") + n, [&] { s.click(kOverview, kPropertyListButton.x(), kPropertyListButton.y()); },
                        req({"537|140140;1;"}), {kPropertyList}});
        road.push_back({QStringLiteral("close the property list by Til baka") + n,
                        [&] {
                            const QRect r = s.geometry(kPropertyList);
                            s.click(kPropertyList, r.width() - kListBackFromRight, r.height() - kListBackFromBottom);
                        },
                        req({}), {}, {kPropertyList}});
        road = road + nextKeyToTheOverview(QStringLiteral("the property list") + n);
        again(road, 5, i > 1);
    }
    // A window of the structure list's, left for the overview and come back to, closed by its "Til baka"
    // with the overview's next access key typed at once: the keys go to the overview, the window active
    // before it, though the window manager may first give them to the main window, its owner.
    const QString mynda = QStringLiteral("^Mynda matseiningu$");
    for (int i = 1; i <= kRepeats; ++i) {
        const QString n = QStringLiteral(" (%1)").arg(i);
        road = road + std::vector<Step>{
            {QStringLiteral("open the structure list's Mynda matseiningu") + n, [&] { s.keys(main, {QStringLiteral("alt+t")}); },
             req({"114|7;TALVORN;BREYTA_MANNVIRKI;L;140140;", "684|1014;", "200|140140; ;L;", "171|0;3;"}), {mynda}},
            {QStringLiteral("choose the overview through the window manager") + n, [&] { s.bringBack(s.windowId(kOverview)); },
             req({}), {}, {}, {}, 0, [&] { return isActive(s, kOverview); }},
            {QStringLiteral("and Mynda matseiningu again") + n, [&] { s.bringBack(s.windowId(mynda)); }, req({}), {}, {}, {},
             0, [&] { return isActive(s, mynda); }},
            {QStringLiteral("close it by Til baka and type on in the overview at once") + n,
             [&] { s.keys(mynda, {QStringLiteral("alt+b"), QStringLiteral("alt+t")}); }, req({}), {}, {mynda}, {}, 0,
             [&, firstPage] { return !s.windowIds(firstPage).isEmpty(); }},
            {QStringLiteral("back to its owners page after Mynda matseiningu") + n,
             [&] { s.keysToFocus({QStringLiteral("alt+e")}); }, propertiesAsked("1014", "2140140")},
        };
        again(road, 5, i > 1);
    }
    // the validation over the overview (the error list), by Esc and by its "Til baka"
    const Way validationWays[] = {
        {"Esc", [&] { s.keys(villuleit, {QStringLiteral("Escape")}); }},
        {"Til baka", [&] { s.keys(villuleit, {QStringLiteral("alt+b")}); }},
    };
    for (const Way& way : validationWays)
        for (int i = 1; i <= kRepeats; ++i) {
            const QString n = QStringLiteral(" (%1 %2)").arg(QLatin1String(way.name)).arg(i);
            Step run = runSecondValidation(s);
            run.name += n;
            road.push_back(run);
            Step classes = chooseTheClass(s);
            classes.name += n;
            road.push_back(classes);
            road.push_back({QStringLiteral("leave the validation by ") + QLatin1String(way.name) + n, way.close, req({}), {},
                            {villuleit}});
            road = road + nextKeyToTheOverview(QStringLiteral("the validation") + n);
            again(road, 5, i > 1);
        }
    road = road + std::vector<Step>{
        // the notice list opens inside the main window; chosen from the menu, it is seen whole: the
        // overview moves aside, off it and the main window's bars. metacity keeps a window that fits on
        // the screen wholly on it, and no place there leaves the whole list clear of the overview: it
        // stands clear of the list's buttons and the bars.
        openNoticeList(s,
                       [&] {
                           pictureFor(s, "notices");
                           const QString mainId = s.windowId(main);
                           const QList<int> e = s.frameExtents(mainId, main);
                           const int lower = (e[2] + e[3] - kOpenboxFrameHeight) / 2;
                           const QPoint origin = s.placeOf(mainId).topLeft() + QPoint(0, lower);
                           for (const auto& [id, title] : s.topWindows()) {
                               if (id == mainId) continue;
                               const QList<int> f = s.frameExtents(id, title);
                               const QRect frame = s.placeOf(id).adjusted(-f[0], -f[2], f[1], f[3]);
                               for (const Part& part : kNoticeParts) {
                                   if (s.windowManager == u"metacity" && part.ofTheList &&
                                       part.name != std::string_view("the notice list's buttons"))
                                       continue;
                                   const QRect spot = part.at.translated(origin - (part.ofTheList ? QPoint() : QPoint(0, lower)));
                                   if (frame.intersects(spot))
                                       fail(QStringLiteral("\"%1\" (%2,%3 %4x%5) stands over %6")
                                                .arg(title).arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                .arg(frame.height()).arg(QLatin1String(part.name)));
                               }
                           }
                           return true;
                       }),
        // its "Til baka", which the next step shows by the structure list's taking the keys after the query
        {"leave the notice list by Esc", [&] { s.keysToFocus({QStringLiteral("Escape")}); }, req({})},
        {"close the parcel overview", [&] { s.keys(kOverview, {QStringLiteral("Escape")}); }, req({}), {},
         {kOverview}},
        openQuery(s),
    };
    // the clerk presses on once the preview has come to the front with the keys
    const auto previewActive = [&] { return s.activeWindow() == previewOf(s, queryId).toULong(nullptr, 0); };
    // each box is framed and belongs to the query, above it
    road = road + runQuery(s, queryId, [&](const QString& id) {
        if (s.role(id) == u"frmBodBox") ownBoxAsksForNoCloseBox(s, id);
        return framedAndMovable(s, box, false) && s.owner(id).toULong(nullptr, 0) == queryId.toULong(nullptr, 0) &&
               stacksAbove(s, box, query);
    }) + std::vector<Step>{
        // sent to whatever has the keys, without a click on the query
        {"Alt+P previews the report", [&] { s.keysToFocus({QStringLiteral("alt+p")}); }, req({}), {}, {}, query, 2,
         previewActive},
    };
    // the preview left by Esc: the next Alt+P, where the focus is, previews again from the query
    for (int i = 1; i <= kRepeats; ++i) {
        const QString n = QStringLiteral(" (%1)").arg(i);
        road.push_back({QStringLiteral("leave the preview by Esc") + n, [&] { s.keysToFocus({QStringLiteral("Escape")}); },
                        req({}), {}, {}, query, 1});
        road.push_back({QStringLiteral("after the preview the next Alt+P previews again") + n,
                        [&] { s.keysToFocus({QStringLiteral("alt+p")}); }, req({}), {}, {}, query, 2, previewActive});
        again(road, 2, i > 1);
    }
    road = road + std::vector<Step>{
        {"close the preview", [&] { s.clickIn(previewOf(s, queryId), kPreviewCloseX, kPreviewButtonsY); }, req({}), {}, {},
         query, 1},
        // the clerk chooses another window through the window manager at once (as by Alt+Tab): the keys
        // handed back to the query do not take it back
        {"choose the main window by the window manager at once", [&] { s.bringBack(s.windowId(main)); }, req({}), {},
         {}, {}, 0, [&] { return isActive(s, main); }},
        {"the main window stays active", [] {}, req({}), {}, {}, {}, 0, [&] {
             if (!isActive(s, main)) fail(QStringLiteral("the window manager's activation of the main window was undone"));
             return true;
         }},
        {"close the query", [&] { s.keys(query, {QStringLiteral("Escape")}); }, req({}), {}, {query}},
        // the query came from the main window's menu: the keys are back there, with the structure list the
        // clerk worked in, whose "Til &baka" takes the next access key
        {"the main window is active again", [] {}, req({}), {}, {}, {}, 0,
         [&] { return isActive(s, main); }},
        {"the next access key reaches the structure list", [&] { s.keysToFocus({QStringLiteral("alt+b")}); },
         closeStructureList(s, parcel).requests},
        // the new-parcel editor over the parcel list
        {"ask for a new parcel", [&] { s.keys(main, {QStringLiteral("alt+l")}); }, req({}), {kNewParcelQuestion}},
        clickTheBoxTitleBar(s, "the new-parcel question", kNewParcelQuestion),
        openTheNewParcelEditor(s, parcel, true),
    };
    // A box over the editor: leaving the first page without a land number says so. However it is closed,
    // the next key reaches the editor, which stays: its Alt+H asks to leave the page again and the box
    // comes back. The parcel list under it takes no activation, which would close the work windows.
    struct BoxWay {
        const char* name;
        std::function<void()> close;
    };
    const BoxWay boxWays[] = {
        {"Esc", [&] { s.keysToFocus({QStringLiteral("Escape")}); }},
        {"Enter", [&] { s.keysToFocus({QStringLiteral("Return")}); }},
        // "Í &lagi", centred at the foot of the box
        {"a click", [&] {
             const QRect r = s.geometry(box);
             s.click(box, r.width() / 2, r.height() - 33);
         }},
    };
    const auto boxOverTheEditor = [&](const QString& name) {
        return Step{name, [&] { s.keysToFocus({QStringLiteral("alt+h")}); }, req({}), {box}, {}, {}, 0,
                    [&] { return ownedBy(s, box, kNewParcel) && stacksAbove(s, box, kNewParcel); }};
    };
    road.push_back(boxOverTheEditor(QStringLiteral("leave the editor's first page without a land number")));
    for (const BoxWay& way : boxWays)
        for (int i = 1; i <= kRepeats; ++i) {
            const QString n = QStringLiteral(" (%1 %2)").arg(QLatin1String(way.name)).arg(i);
            road.push_back({QStringLiteral("close the box over the editor by ") + QLatin1String(way.name) + n, way.close,
                            req({}), {}, {box}});
            road.push_back(boxOverTheEditor(QStringLiteral("the next key reaches the editor") + n));
            again(road, 2, i > 1);
        }
    road = road + std::vector<Step>{
        {"close the last box", [&] { s.keysToFocus({QStringLiteral("Return")}); }, req({}), {}, {box}},
        // its "Til baka" with no land number closes it at once; the parcel list, active again, takes its row
        {"close the editor", [&] { s.keys(kNewParcel, {QStringLiteral("alt+b")}); }, rowRequests(parcel), {},
         {kNewParcel}},
        {"ask for a new parcel again", [&] { s.keys(main, {QStringLiteral("alt+l")}); }, req({}), {kNewParcelQuestion}},
        openTheNewParcelEditor(s, parcel),
        {"close the editor again", [&] { s.keys(kNewParcel, {QStringLiteral("alt+b")}); }, rowRequests(parcel), {},
         {kNewParcel}},
    };
    // the quit is the other roads'; here the run ends with the windows checked
    walkRoad(s, road, at, [&s] { checkWindows(s); });
}

}  // namespace session
