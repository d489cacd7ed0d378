/*
 * Prints what a property or land parcel came from, or what was taken out of it, as one table in
 * the report window. The path is the same throughout: a numbered request goes to the server, the
 * report is opened with byrjaSkyrslu, writeRows turns the reply into rows, and ljukaSkyrslu closes
 * it. When the request is refused a message box replaces the report. If there is no report window
 * the reply goes to drainReply instead. The two land functions with shorter names just pass their
 * arguments on.
 */
#include "uppruni.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "reportdocument.h"
#include "session.h"
#include "skyrslur.h"
#include "textroutines.h"

#include <functional>

namespace reports {

namespace {

const QString kAgency = QStringLiteral("Falkrast");
const QColor kYellow(255, 255, 0);

QString field(const QString& record, int n) { return core::SaekjaSvid(record, n); }

QString cells(const QStringList& values) {
    QString row;
    for (const QString& v : values) row += v + QLatin1Char('|');
    return row;
}

// One table of rows, one row a record, from `first` on until the end record or a failed read.
void writeRows(adapters::ReportDocument& d, const QString& format, const QString& header, QString record,
               int result, int longest, const QString& endRecord,
               const std::function<QString(const QString&)>& row) {
    // The caller has already read the first record, so it comes in with its result code and is
    // printed before the next read. A nonzero result, or an end record that comes first, leaves
    // the table without rows.
    d.StartTable();
    d.StartTable();
    while (result == 0 && !record.startsWith(endRecord)) {
        d.AddTable(format, header, row(record), kYellow, QColor(), true);
        result = core::getRec(record, longest);
    }
    d.EndTable();
}

}  // namespace

void PrentaUpprunaFasteignar(const QString& key, const QString& shown, int kind) {
    const bool origin = kind == 0;
    const int sent = core::SendaBeidni(origin ? 885 : 887, core::RequestText{core::raw(key)}, 0);
    const QString title = QStringLiteral("Fasteign ") + shown + (origin ? QStringLiteral(" uppruni") : QStringLiteral(" úrtekið"));
    QString record;
    // A failed send skips the read and counts as -1, so a refused request and an unreadable first
    // record both end in the same message.
    const int result = sent == 0 ? core::getRec(record, 220) : -1;
    if (result != 0) {
        core::BirtaBodBox(QStringLiteral("Upplýsingar um uppruna/úrtöku ekki til"), 0);
        return;
    }
    core::ReportWindow* w = core::frmskyrslur();
    // Records of the reply may still be waiting at this point, so this exit hands them to
    // drainReply with the same length as the reads.
    if (!w) return core::drainReply(220);
    // The format, the header and the row function must agree on five columns. Change one and the
    // other two must follow.
    const QString format = QStringLiteral("1200|1000|5000|1000|1700");
    const QString header = (origin ? QStringLiteral("Uppruni") : QStringLiteral("Úrtekið")) +
                           QStringLiteral("|Merking|Staðfang|Staða|Vinnslustaða|");
    adapters::ReportDocument& d = core::byrjaSkyrslu(
        *w, origin ? QStringLiteral("Uppruni fasteignar ") : QStringLiteral("Tekið úr fasteign "), title);
    // Field 6 is printed before field 5, because the address column stands before the status
    // column.
    writeRows(d, format, header, record, result, 220, QStringLiteral("&&&&"), [](const QString& r) {
        return cells({field(r, 2), field(r, 4), field(r, 6), field(r, 5), field(r, 7)});
    });
    core::ljukaSkyrslu(*w, title, kAgency, QStringLiteral("8500|+>1750|+>1250;"));
}

void PrentaUppruna(const QString& landnr, const QString& birtLandnr) {
    const QString key = landnr;
    const QString shown = birtLandnr;
    PrentaUpprunaLandeignar(key, shown);
}

void PrentaUpprunaLandeignar(const QString& landnr, const QString& birtLandnr) {
    const int sent = core::SendaBeidni(785, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg);
    QString record;
    const int result = sent == 0 ? core::getRec(record, 150) : -1;
    if (result != 0) {
        core::BirtaBodBox(QStringLiteral("Upplýsingar um uppruna ekki til"), 0);
        return;
    }
    core::ReportWindow* w = core::frmskyrslur();
    if (!w) return core::drainReply(150);
    // the first record is the parcel itself: it names the report and is not a row
    const QString title = QStringLiteral("Landeign (") + birtLandnr + QLatin1Char(' ') + field(record, 4) +
                          QStringLiteral(") stofnuð úr ") + QLatin1Char('\n');
    adapters::ReportDocument& d = core::byrjaSkyrslu(*w, QStringLiteral("Uppruni landeignar "), title);
    // The second record is the first row, so a parcel record followed directly by the end record
    // gives a titled report with no rows.
    const int next = core::getRec(record, 150);
    writeRows(d, QStringLiteral("900|1200|5000|2500|>1500"), QStringLiteral("Sería|Landeign|Staðfang|Staða|Stærð|"),
              record, next, 150, QStringLiteral("&&&"), [](const QString& r) {
                  // The word "óstaðfest" is printed as it came. Other text gets a prefix, so "x"
                  // becomes "Staðfest x".
                  const QString status = field(r, 5) == QStringLiteral("óstaðfest")
                                             ? field(r, 5)
                                             : QStringLiteral("Staðfest ") + field(r, 5);
                  return cells({field(r, 6), field(r, 2), field(r, 3), status, field(r, 4) + QStringLiteral("m²")});
              });
    core::ljukaSkyrslu(*w, title, kAgency, QStringLiteral("8500|+>1750|+>1250;"));
}

void PrentaUrtoku(const QString& landnr, const QString& birtLandnr) {
    PrentaUrtokuLandeignar(landnr, birtLandnr, QStringLiteral("Tekið úr landeign ") + birtLandnr);
}

void PrentaUrtokuLandeignar(const QString& landnr, const QString& birtLandnr, const QString& title) {
    // Just the send is tested here. If the first read fails, writeRows prints no rows and the
    // report still opens.
    if (core::SendaBeidni(786, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Engar upplýsingar um landeignir stofnaðar úr ") + birtLandnr, 0);
        return;
    }
    core::ReportWindow* w = core::frmskyrslur();
    if (!w) return core::drainReply(150);
    adapters::ReportDocument& d = core::byrjaSkyrslu(*w, title, title);
    QString record;
    const int first = core::getRec(record, 150);
    writeRows(d, QStringLiteral("1000|1200|4000|2500|>1500"), QStringLiteral("Sería|Landeign|Staðfang|Staða|Stærð|"),
              record, first, 150, QStringLiteral("&&&"), [](const QString& r) {
                  // This reply numbers its fields differently from the origin reply: field 4 holds
                  // a status letter and field 5 the text. "S" with "x" gives "Staðfest x", and
                  // other letters give "Ný" with field 5 ignored.
                  const QString status = field(r, 4) == QStringLiteral("S") ? QStringLiteral("Staðfest ") + field(r, 5)
                                                                             : QStringLiteral("Ný");
                  return cells({field(r, 2), field(r, 1), field(r, 3), status, field(r, 6) + QStringLiteral("m²")});
              });
    core::ljukaSkyrslu(*w, title, kAgency, QStringLiteral("8500|+>1150|+>1250;"));
}

}  // namespace reports
