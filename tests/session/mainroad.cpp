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
    const QString afhending = kCommissionerDelivery;
    const QString picker = QStringLiteral("^Veldu afhendingarstöðu$");
    const QString ath = QStringLiteral("^ATH$");
    const QString query = kQuery, box = kBox;
    const QString quit = QStringLiteral("^Hætta$");
    QString queryId;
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
