// The clerk's main road: log in, search, the parcel list, the structure list and the take-in, a
// valuation record and its floors and units, the registration table, the parcel overview, owners and a
// property card, the validation and the delivery to the district commissioner, notices, a query and
// its report saved as PDF, quit.
#include "roads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace session {

namespace {

// "&Opna" of the menu "&Skrár": the windows close and the search window opens afresh, on its street
// field; the place identifier searched, the parcel list takes `first`.
Step searchAgain(Session& s, const char* name, const QString& text, const QString& first) {
    const QString main = QRegularExpression::escape(kMain);
    return {name,
            [&s, main, text] {
                s.click(main, 22, 8);
                s.keysToFocus({QStringLiteral("o"), QStringLiteral("Tab"), QStringLiteral("Tab")});
                s.typeToFocus(text);
                s.keysToFocus({QStringLiteral("Return")});
            },
            req({"109|0", "315|TIMABIL;", QString(QStringLiteral("645|%1*;%1*;")).arg(text).toUtf8().constData()}) + listFilled(first)};
}

// PageDown held for 3 s in the parcel list of 10,000: it moves on a page at each of the desktop's
// repeats that comes after the page's row was read, with no pause of its own.
Step holdPageDown(Session& s) {
    const QString main = QRegularExpression::escape(kMain);
    const auto rowStart = [](const Request& r) { return r.nr == 114 && r.text.startsWith(QLatin1String("7;TALVORN;BREYTA_STOFNHLUTA;L;")); };
    auto first = std::make_shared<size_t>(0);
    Step step{"hold PageDown for 3 s in the list of 10,000 parcels",
              [&s, main, rowStart, first] {
                  *first = s.requests().size();
                  const auto [down, up] = s.holdKey(main, QStringLiteral("Next"), 3000);
                  std::vector<qint64> moves;
                  for (size_t k = *first; k < s.requests().size(); ++k)
                      if (rowStart(s.requests()[k]) && s.requests()[k].at <= up) moves.push_back(s.requests()[k].at);
                  if (moves.size() < 15) fail(QStringLiteral("%1 page moves while PageDown was held, not 15").arg(moves.size()));
                  // from the second on: the first repeat comes half a second after the press, by the desktop
                  for (size_t i = 2; i < moves.size(); ++i)
                      if (moves[i] - moves[i - 1] > 300)
                          fail(QStringLiteral("a pause of %1 ms between page moves %2 and %3").arg(moves[i] - moves[i - 1]).arg(i).arg(i + 1));
                  (void)down;
              },
              req({})};
    step.judgesItsRequests = true;
    // every page's row read to its end
    step.until = [&s, rowStart, first] {
        size_t begun = 0, ended = 0;
        for (size_t k = *first; k < s.requests().size(); ++k) {
            if (rowStart(s.requests()[k])) ++begun;
            if (s.requests()[k].nr == 751) ++ended;
        }
        return begun > 0 && begun == ended && s.requests().back().nr == 751;
    };
    return step;
}

}  // namespace

void mainRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const Structure garage{QStringLiteral("123456"), QStringLiteral("02"), QStringLiteral("Bílskúr"), 2};
    const QString sbygg = garage.valuation();
    // the table shows its first page under this caption before it turns to the rooms
    const QString nyrein = QStringLiteral("^(L123456-01 Rými|Byggingahluti$)");
    const QString afhending = kCommissionerDelivery;
    const QString picker = QStringLiteral("^Veldu afhendingarstöðu$");
    const QString ath = QStringLiteral("^ATH$");
    const QString query = kQuery, box = kBox;
    const QString quit = QStringLiteral("^Hætta$");
    QString queryId;
    // the desktop's key repeat: the first repeat half a second after the press, then 25 a second
    s.keyRepeat(500, 25);
    std::vector<Step> road = {
        logIn(s),
        // a held key repeats in a field: 28 letters typed into the street field, all taken back by one
        // Backspace held down; a letter left would make the search a street's
        {"type 28 letters and hold Backspace for 2 s",
         [&] {
             s.type(main, QStringLiteral("Laugavegurinnliggurhjanesinu"));
             s.holdKey(main, QStringLiteral("BackSpace"), 2000);
         },
         req({})},
        searchReykjavik(s),
        searchAgain(s, "search the 10,000 parcels", QStringLiteral("9999"), QStringLiteral("100000")),
        holdPageDown(s),
        searchAgain(s, "search the place identifier of Reykjavík again", QStringLiteral("0000"), garage.parcel),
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
        {"open the registration table of structure 01", [&] { s.click(main, 300, structureRowY(s, 1), 2); },
         req({"612|123456;01;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|TBSTIG;", "315|BSTIG2;", "622|123456;01;",
              "684|1001;", "622|123456;01;", "109|1"}),
         {nyrein}},
        {"close the registration table", [&] { s.keys(nyrein, {QStringLiteral("alt+b")}); }, req({"660|1;123456;"}),
         {}, {nyrein}},
        openOverview(s, garage.parcel, QStringLiteral("2001234")),
        showProperties(s),
        openPropertyCard(s),
        closePropertyCard(s),
        runValidation(s),
        openDeliveryWindow(s),
        {"deliver to the district commissioner", [&] { s.keys(afhending, {QStringLiteral("alt+a")}); }, req({}),
         {picker}},
        // the second queue status, "Brunabótamat"
        {"choose the queue status", [&] { s.keys(picker, {QStringLiteral("Down"), QStringLiteral("alt+v")}); },
         req({"463|123456;888;"}), {ath}, {picker}},
    };
    road = road + settleTheDelivery(s) + std::vector<Step>{
        openNoticeList(s),
        openQuery(s),
        // Esc in the open list of uses closes the list alone: the query stays for the next step
        {"drop the list of uses down and close it with Esc",
         [&] {
             s.click(query, 207, 97);   // its arrow
             s.keysToFocus({QStringLiteral("Escape")});
         },
         req({}), {query}},
    } + runQuery(s, queryId) + std::vector<Step>{
        {"preview the report", [&] { s.keys(query, {QStringLiteral("alt+p")}); }, req({}), {}, {}, query, 2},
        {"save the report as PDF", [&] { s.clickIn(previewOf(s, queryId), kPreviewPdfX, kPreviewButtonsY); }, req({}), {box}},
        {"answer the notice of the saved file", [&] { s.keys(box, {QStringLiteral("space")}); }, req({}), {}, {box}},
        {"close the preview", [&] { s.clickIn(previewOf(s, queryId), kPreviewCloseX, kPreviewButtonsY); }, req({}), {}, {},
         query, 1},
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
