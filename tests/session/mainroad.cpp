// The clerk's main road: log in, search, the parcel list, the structure list and the take-in, a
// valuation record and its floors and units, the registration table, the parcel overview, owners and a
// property card, the validation and the delivery to the district commissioner, notices, a query and
// its report saved as PDF, quit.
#include "roads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace session {

void mainRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const Structure garage{QStringLiteral("123456"), QStringLiteral("02"), QStringLiteral("Bílskúr"), 2};
    const QString sbygg = garage.valuation();
    // the table shows its first page under this caption before it turns to the rooms
    const QString nyrein = QStringLiteral("^(L123456-01 Rými|Byggingahluti$)");
    const QString afhending = QStringLiteral("^Afhenda landeign til sýslumanns$");
    const QString villuleit = QStringLiteral("^L123456 - Villuleit$");
    const QString picker = QStringLiteral("^Veldu afhendingarstöðu$");
    const QString ath = QStringLiteral("^ATH$");
    const QString yfirlysingar = QStringLiteral("^Eignaskiptayfirlýsingar sem verið er að vinna$");
    const QString tilkynning = QStringLiteral("^Er búið að afgreiða þessa beiðni$");
    const QString query = QStringLiteral("^Lóðir sveitarfélags$");   // the query window and its report's preview
    const QString box = QStringLiteral("^Talvorn$");
    const QString quit = QStringLiteral("^Hætta$");
    QString firstBox, queryId;
    // the report's preview shows under the query's title; its buttons have no keys of their own
    const auto preview = [&] {
        for (const QString& id : s.windowIds(query))
            if (id != queryId) return id;
        fail(QStringLiteral("no preview"));
    };
    const int pdfX = 654, closeX = 762, buttonsY = 628;   // inside the preview, by its top left

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        // the filled list is the active window: its keys reach it without a click
        moveInList(s, "move in the parcel list to the second parcel", QStringLiteral("Down"), QStringLiteral("100100")),
        moveInList(s, "move back to the first parcel", QStringLiteral("Up"), garage.parcel),
        openStructureList(s, garage.parcel),
        takeIn(s, garage.parcel),
        // structure 02 is valued by its own record (method "0"), which leads to its floors and units
        openValuationRecord(s, garage, "open the valuation record of structure 02"),
        {"store the valuation record", [&] { s.keys(sbygg, {QStringLiteral("alt+s")}); },
         req({"422|123456;02; ;01/01/2024;..."})},
        openUnitsEditor(s, garage),
        closeUnitsEditor(s, garage),
        closeValuationRecord(s, garage),
        // structure 01 is registered by its table
        {"open the registration table of structure 01", [&] { s.click(main, 300, structureRowY(1), 2); },
         req({"612|123456;01;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|TBSTIG;", "315|BSTIG2;", "622|123456;01;",
              "684|1001;", "622|123456;01;", "109|1"}),
         {nyrein}},
        {"close the registration table", [&] { s.keys(nyrein, {QStringLiteral("alt+b")}); }, req({"660|1;123456;"}),
         {}, {nyrein}},
        openOverview(s, garage.parcel, QStringLiteral("2001234")),
        showProperties(s),
        openPropertyCard(s),
        closePropertyCard(s),
        {"run the validation", [&] { s.keys(kOverview, {QStringLiteral("alt+s")}); },
         req({"292|7;123456;", "640|123456;", "118|123456;", "117|7;123456;ERR;", "721|123456;"}), {villuleit}},
        {"open the delivery window from the validation", [&] { s.keys(villuleit, {QStringLiteral("alt+s")}); },
         req({"200|123456; ;L;", "684|123456;", "256|123456;7;", "762|123456;", "311|123456;", "752",
              "311|123456;7;"}),
         {afhending}},
        {"deliver to the district commissioner", [&] { s.keys(afhending, {QStringLiteral("alt+a")}); }, req({}),
         {picker}},
        // the second queue status, "Brunabótamat"
        {"choose the queue status", [&] { s.keys(picker, {QStringLiteral("Down"), QStringLiteral("alt+v")}); },
         req({"463|123456;888;"}), {ath}, {picker}},
        {"read the warnings", [&] { s.keys(ath, {QStringLiteral("space")}); }, req({"881|123456;"}), {yfirlysingar},
         {ath}},
        // the space bar ticks the chosen declaration; the tab key goes on to "Staðfesta"
        {"tick the declaration this delivery settles",
         [&] { s.keys(yfirlysingar, {QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")}); },
         req({"880|123456;0012;", "881|123456;"})},
        {"close the declarations", [&] { s.keys(yfirlysingar, {QStringLiteral("Escape")}); }, req({"427|123456;"}),
         {tilkynning}, {yfirlysingar}},
        {"the notice is dealt with", [&] { s.keys(tilkynning, {QStringLiteral("alt+j")}); },
         req({"426|123456;MAT;7;", "720|123456;0;", "642|7;123456;-2;Breytt skráning bílskúrs;21;RAU;",
              "723|123456;*;304;", "722|123456;*;305;"}),
         {box}, {tilkynning}},
        // delivered: the delivery window goes with the parcel overview and the validation
        {"no receipt list", [&] { s.keys(box, {QStringLiteral("alt+n")}); },
         req({"109|0", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"}), {},
         {box, afhending, kOverview, villuleit}},
        // a click on "Tilkynningar" in the menu bar: its Alt+T is shared with buttons of the main window's
        // children (the search window's "&Til baka"), and which child is active once the delivery's
        // windows have closed is the window manager's timing
        {"open the notice list", [&] { s.click(main, 180, 8); },
         req({"686|7;TALVORN;", "679|1;", "396"})},
        // "Skrár" clicked in the menu bar, for the same reason (its Alt+S is the parcel list's "&Skoða"); a
        // menu the mouse opens has no item chosen, so the ninth Down reaches the query
        {"open the query of the municipality's parcels",
         [&] {
             s.click(main, 22, 8);
             for (int i = 0; i < 9; ++i) s.keys(main, {QStringLiteral("Down")});
             s.keys(main, {QStringLiteral("Return")});
         },
         req({"449|101;", "170|1;999;"}), {query}},
        // Esc in the open list of uses closes the list alone: the query stays for the next step
        {"drop the list of uses down and close it with Esc",
         [&] {
             s.click(query, 207, 97);   // its arrow
             s.keysToFocus({QStringLiteral("Escape")});
         },
         req({}), {query}},
        {"run the query",
         [&] {
             queryId = s.windowId(query);
             s.keysTo(queryId, {QStringLiteral("alt+f")});
         },
         req({}), {box}},
        // the query asks about each empty field in a box of its own, "Nei" the default; Alt+J says yes
        {"leave the name empty",
         [&] {
             firstBox = s.windowId(box);
             s.keysTo(firstBox, {QStringLiteral("alt+j")});
         },
         req({}), {box}, {}, {}, 0,
         [&] {
             const QStringList ids = s.windowIds(box);
             return !ids.isEmpty() && !ids.contains(firstBox);
         }},
        {"leave the use empty", [&] { s.keys(box, {QStringLiteral("alt+j")}); }, req({"447|101; ; ;..."}), {}, {box}},
        {"preview the report", [&] { s.keys(query, {QStringLiteral("alt+p")}); }, req({}), {}, {}, query, 2},
        {"save the report as PDF", [&] { s.clickIn(preview(), pdfX, buttonsY); }, req({}), {box}},
        {"answer the notice of the saved file", [&] { s.keys(box, {QStringLiteral("space")}); }, req({}), {}, {box}},
        {"close the preview", [&] { s.clickIn(preview(), closeX, buttonsY); }, req({}), {}, {}, query, 1},
        {"close the query", [&] { s.keys(query, {QStringLiteral("Escape")}); }, req({}), {}, {query}},
        // the quit question's close box leaves it as "Nei" does: the program goes on
        {"ask to quit", [&] { s.keys(main, {QStringLiteral("ctrl+h")}); }, req({}), {quit}},
        {"close the quit question by its close box", [&] { s.clickCloseBox(quit); }, req({}), {}, {quit}},
    };
    walkToTheEnd(s, road, at);
    // the account had no documents folder: saving the report made it
    const QFileInfoList pdfs = QDir(s.home() + QStringLiteral("/Documents")).entryInfoList({QStringLiteral("*.pdf")});
    if (pdfs.size() != 1) fail(QStringLiteral("%1 PDF files in the documents folder, not one").arg(pdfs.size()));
    QFile pdf(pdfs[0].filePath());
    if (!pdf.open(QIODevice::ReadOnly) || !pdf.read(5).startsWith("%PDF"))
        fail(pdfs[0].fileName() + QStringLiteral(" is no PDF file"));
}

}  // namespace session
