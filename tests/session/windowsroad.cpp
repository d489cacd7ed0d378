// The road of the windows working together: the program's own box offers no close box, minimise or
// maximise and takes Esc as its one answer; each window is announced as the window it came from and
// stays above it, a click on the overview leaves the validation over it, Esc leaves the class window
// without a class as its close box does, the delivery window's "Til baka" hands the keys to the window the clerk works in,
// neither the property card nor the overview offers minimise, the notice list chosen from the menu is
// seen and left by Esc, the query's two questions belong to it and Alt+P reaches it, and after Esc on
// the query the next access key reaches the main window's structure list.
#include "roads.h"

namespace session {

namespace {

// The window manager's list of what the window lets the user do (_NET_WM_ALLOWED_ACTIONS).
bool allows(Session& s, const QString& id, const char* action) {
    return s.property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")).contains(QLatin1String(action));
}

// The window of the first title is announced as owned by the window of the second.
bool ownedBy(Session& s, const QString& title, const QString& ownerTitle) {
    return s.owner(s.windowId(title)).toULong(nullptr, 0) == s.windowId(ownerTitle).toULong(nullptr, 0);
}

// With TALVORN_SESSION_PICTURES naming a folder, a picture of the screen there, for a look by eye.
void pictureFor(Session& s, const char* name) {
    const QString folder = qEnvironmentVariable("TALVORN_SESSION_PICTURES");
    if (!folder.isEmpty()) s.picture(folder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

void windowsRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString parcel = QStringLiteral("140140");
    const QString villuleit = kSecondValidation;
    const QString stadfesta = QStringLiteral("^Staðfesta í Vistrel$");
    const QString query = kQuery, box = kBox;
    QString queryId;

    std::vector<Step> road = {
        logIn(s),
        // the program's own box with its one answer: no close box, minimise or maximise; Esc answers it
        {"search with no condition", [&] { s.keys(main, {QStringLiteral("alt+l")}); }, req({"109|0"}), {box}, {}, {},
         0,
         [&] {
             const QString id = s.windowId(box);
             if (s.role(id) != u"frmBodBox") fail(QStringLiteral("the box is not the program's own: ") + s.role(id));
             for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"})
                 if (allows(s, id, action))
                     fail(QStringLiteral("the program's own box offers ") + QLatin1String(action) + QStringLiteral(": ") +
                          s.property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")));
             return true;
         }},
        {"Esc answers the box", [&] { s.keys(box, {QStringLiteral("Escape")}); }, req({}), {}, {box}},
        // the access key took the focus to "Leita", as a click does; "Hreinsa" gives it to the street field
        {"clear the search", [&] { s.keys(main, {QStringLiteral("alt+h")}); }, req({})},
        search(s, "search the parcel by its number", 1, parcel, req({"646|140140; ;"}), parcel),
        openStructureList(s, parcel),
        takeIn(s, parcel),
        openOverview(s, parcel, QStringLiteral("2140140")),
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
        // run again, the validation offers the class window once more; its one button stores the class
        runSecondValidation(s, "run the validation again"),
        chooseTheClass(s),
        {"click the overview", [&] { s.click(kOverview, 4, 4); }, req({}), {}, {}, {}, 0,
         [&] { return stacksAbove(s, villuleit, kOverview); }},
        {"open the delivery window from the validation", [&] { s.keys(villuleit, {QStringLiteral("alt+s")}); },
         req({"200|140140; ;L;", "684|140140;", "256|140140;7;", "712|140140", "762|140140;", "311|140140;", "752",
              "311|140140;7;"}),
         {stadfesta}, {}, {}, 0, [&] { return ownedBy(s, stadfesta, villuleit); }},
        {"leave the delivery window by Til baka", [&] { s.keys(stadfesta, {QStringLiteral("alt+b")}); }, req({}), {},
         {stadfesta}},
        // the window manager has made the overview the active window again, and the keys sent to whatever has
        // them reach it: its "Eigendur og fasteignir"
        {"the overview is active again", [] {}, req({}), {}, {}, {}, 0,
         [&] {
             const QString active = s.windowList(QStringLiteral("root"), QStringLiteral("_NET_ACTIVE_WINDOW")).value(0);
             const QString overview = s.windowId(kOverview);
             if (active.toULong(nullptr, 0) != overview.toULong(nullptr, 0))
                 std::printf("active %s, the overview %s\n", qPrintable(active), qPrintable(overview));
             return active.toULong(nullptr, 0) == overview.toULong(nullptr, 0);
         }},
        {"the next access key reaches the overview", [&] { s.keysToFocus({QStringLiteral("alt+e")}); },
         propertiesAsked("1014", "2140140")},
        // minimising the card would take the main window and every other window of the program with it
        openPropertyCard(s, "2140140"),
        {"the property card offers no minimise", [] {}, req({}), {}, {}, {}, 0,
         [&] {
             const QString card = s.windowId(kPropertyCard);
             if (allows(s, card, "_NET_WM_ACTION_MINIMIZE")) fail(QStringLiteral("the property card offers minimise"));
             return allows(s, card, "_NET_WM_ACTION_CLOSE") && !s.windowIds(main).isEmpty() &&
                    !s.windowIds(kOverview).isEmpty();
         }},
        // its close box, drawn by the window manager, is its "Til baka": the overview lists its properties again
        {"close the property card by its close box", [&] { s.clickCloseBox(kPropertyCard); },
         propertiesAsked("1014", "2140140"), {}, {kPropertyCard}},
        // a window of its own offers no minimise: the desktop would minimise the main window and every
        // window of the program with it
        {"the overview offers no minimise", [] {}, req({}), {}, {}, {}, 0,
         [&] {
             const QString overview = s.windowId(kOverview);
             if (allows(s, overview, "_NET_WM_ACTION_MINIMIZE")) fail(QStringLiteral("the overview offers minimise"));
             return allows(s, overview, "_NET_WM_ACTION_CLOSE") && !s.windowIds(main).isEmpty();
         }},
        // the notice list opens inside the main window; the overview stands aside
        openNoticeList(s,
                       [&] {
                           pictureFor(s, "notices");
                           return true;
                       }),
        // its "Til baka", which the next step shows by the structure list's taking the keys after the query
        {"leave the notice list by Esc", [&] { s.keysToFocus({QStringLiteral("Escape")}); }, req({})},
        {"close the parcel overview", [&] { s.keys(kOverview, {QStringLiteral("Escape")}); }, req({}), {},
         {kOverview}},
        openQuery(s),
    };
    // a box offers no minimise; the program's own box no close box either; each belongs to the query
    road = road + runQuery(s, queryId, [&](const QString& id) {
        const bool ownBox = s.role(id) == u"frmBodBox";
        if (allows(s, id, "_NET_WM_ACTION_MINIMIZE") || (ownBox && allows(s, id, "_NET_WM_ACTION_CLOSE")))
            fail(QStringLiteral("the box offers minimise or, the program's own, a close box: ") +
                 s.property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")));
        return s.owner(id).toULong(nullptr, 0) == queryId.toULong(nullptr, 0);
    }) + std::vector<Step>{
        // sent to whatever has the keys, without a click on the query
        {"Alt+P previews the report", [&] { s.keysToFocus({QStringLiteral("alt+p")}); }, req({}), {}, {}, query, 2},
        {"close the preview", [&] { s.clickIn(previewOf(s, queryId), kPreviewCloseX, kPreviewButtonsY); }, req({}), {}, {},
         query, 1},
        {"close the query", [&] { s.keys(query, {QStringLiteral("Escape")}); }, req({}), {}, {query}},
        // the query came from the main window's menu: the keys are back there, with the structure list the
        // clerk worked in, whose "Til &baka" takes the next access key
        {"the main window is active again", [] {}, req({}), {}, {}, {}, 0,
         [&] {
             const QString active = s.windowList(QStringLiteral("root"), QStringLiteral("_NET_ACTIVE_WINDOW")).value(0);
             return active.toULong(nullptr, 0) == s.windowId(main).toULong(nullptr, 0);
         }},
        {"the next access key reaches the structure list", [&] { s.keysToFocus({QStringLiteral("alt+b")}); },
         closeStructureList(s, parcel).requests},
    };
    // the quit is the other roads'; here the run ends with the windows checked
    walkRoad(s, road, at, [&s] { checkWindows(s); });
}

}  // namespace session
