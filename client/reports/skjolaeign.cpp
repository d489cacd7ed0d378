/*
 * Fetches the documents registered on one property and lays them out on the report preview, one
 * section for each run of records of the same kind. The first field of a record gives its kind,
 * which selects the columns, heading and row text, from the table in kinds() or from a branch of
 * its own. The loop reads one record ahead, so that it can close a section when the kind changes
 * or the reply ends. The current section's heading is also kept in the report window for its page
 * frame. The page headers are laid over the pages at the end, when their number is known.
 */
#include "skjolaeign.h"

#include "beidni.h"
#include "requesttext.h"
#include "clock.h"
#include "reportdocument.h"
#include "session.h"
#include "skyrslur.h"
#include "textroutines.h"

#include <functional>
#include <map>

namespace reports {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
constexpr int kLongest = 500;

// How one kind of section is printed. The row function gets a reader that returns a field of the
// current record by its number; an empty title means that no title line is printed.
struct Kind {
    QString title;
    QString format;
    QString header;
    std::function<QString(const std::function<QString(int)>&)> row;
};

QString cells(const QStringList& values) { return values.join(QLatin1Char('|')); }

// The kinds whose every record sets the section and switches the frame's repeat on.
const std::map<QString, Kind>& kinds() {
    // Built on the first call and kept for the rest of the run, so references and iterators into
    // it stay valid.
    static const std::map<QString, Kind> k = [] {
        std::map<QString, Kind> m;
        m[QStringLiteral("E")] = {QStringLiteral("Þinglýstur eigandi / eigendur"),
                                  QStringLiteral("1300|2700|+^800|2000|+1650|1040|1240;"),
                                  QStringLiteral("Kennitala|Eigandi|Ehl%|Eignarheimild|Skjalnúmer|Útgáfudagur|Móttökudagur"),
                                  [](const auto& f) {
                                      return cells({kennitala(f(3)), f(13), f(4), f(14), f(6), f(10), f(11)}) + QLatin1Char('|');
                                  }};
        m[QStringLiteral("A")] = {QString(), QStringLiteral("+2072|+1650|+1000|+1060|+3786|+1182;"),
                                  QStringLiteral("Skjaltegund|Skjalnúmer|Útgáfudagur|Móttökudagur||Aths.;"),
                                  [](const auto& f) { return cells({f(8), f(3), f(5), f(6), f(10)}); }};
        m[QStringLiteral("M")] = {QStringLiteral("Skilmálabreytingar"), QStringLiteral("+1650|+>1050|+>1060|+^1760|+<5200;"),
                                  QStringLiteral("Skjalnúmer|Útgáfudagur|Móttökudagur|Upprunaskjal|Skjaltegund"),
                                  [](const auto& f) { return cells({f(3), f(5), f(6), f(8), f(9)}); }};
        // Field numbers differ between kinds: the date of issue is field 6 here but field 5 in
        // "M". Check them for each kind before sharing a row function.
        m[QStringLiteral("F")] = {QStringLiteral("Frumheimild"), QStringLiteral("+2482|+2382|+2182|+2182|+1482;"),
                                  QStringLiteral("Skjaltegund|Skjalnúmer|Útgáfudagur|Móttökudagur|Aths.;"),
                                  [](const auto& f) { return cells({f(9), f(3), f(6), f(7), f(10)}); }};
        // These four kinds share columns and fields and differ only in their title.
        const char* k4[][2] = {{"KK", "Kvaðir"}, {"KE", "Efnisatriði"}, {"KA", "Athugasemdir"}, {"KO", "Ósamræmi"}};
        for (const auto& kk : k4)
            m[QString::fromLatin1(kk[0])] = {QString::fromUtf8(kk[1]), QStringLiteral("+1670|+1710|+7330;"),
                                             QStringLiteral("Skjalnúmer|Skjaltegund|Lýsing"),
                                             [](const auto& f) { return cells({f(3), f(6), f(7)}); }};
        m[QStringLiteral("ON")] = {QStringLiteral("Önnur þinglýst skjöl"), QStringLiteral("+1670|+<1700|+>1050|+>1090;"),
                                   QStringLiteral("Skjalnúmer|Skjaltegund|Útgáfudagur|Móttökudagur"),
                                   [](const auto& f) { return cells({f(3), f(8), f(5), f(6)}); }};
        m[QStringLiteral("D")] = {QStringLiteral("* Móttekin óinnfærð skjöl"),
                                  QStringLiteral("+1670|+>950|+>1040|+<2090|2480|2480;"),
                                  QStringLiteral("Skjalnúmer|Útgáfudagur|Móttökudagur|Skjaltegund|Útgefandi|Viðtakandi"),
                                  [](const auto& f) { return cells({f(3), f(6), f(7)}); }};
        return m;
    }();
    return k;
}

// The section's table head: the header row in bold, then a thin spacer row.
void tableHead(adapters::ReportDocument& d, const QString& format, const QString& header) {
    d.setTableBorder(1);
    d.setFontBold(true);
    d.Table(format + header);
    // The small font keeps the spacer row low. The function leaves border 5, size 10 and no bold,
    // which is what the section's rows are then printed with.
    d.setFontSize(4);
    d.setFontBold(false);
    d.setTableBorder(5);
    d.AddTable(format, header, QStringLiteral(" ;"), kWhite, kBlack, true);
    d.setFontSize(10);
}

}  // namespace

// Writes an identity number with a hyphen before its last four digits. A value that is empty or
// holds anything but digits comes back as it was given, blanks included.
QString kennitala(const QString& value) {
    const QString v = value.trimmed();
    bool number = !v.isEmpty();
    for (QChar c : v) number = number && c.isDigit();
    if (!number) return value;
    // Leading zeros are dropped first, so a number that lost its zero and one that kept it end
    // alike: "123456789" and "0123456789" both give "012345-6789". One zero at most is put back,
    // so "1234567" gives "0123-4567".
    QString digits = v;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    const QString tail = digits.right(4);
    QString head = digits.size() > 4 ? digits.left(digits.size() - 4) : QString();
    if (head.size() < 6) head.prepend(QLatin1Char('0'));
    return head + QLatin1Char('-') + tail;
}

void PrentaSkjolAEign(const QString& key) {
    if (core::SendaBeidni(211, core::RequestText{core::raw(key)}, core::session().gBeidniFlagg) != 0) return;
    core::ReportWindow* w = core::frmskyrslur();
    // The request has been answered by now, so without a window its records are still read away,
    // or they would be left waiting for the next reader.
    if (!w) return core::drainReply(kLongest);
    adapters::ReportDocument& d = w->VSskyrsla();
    d.setOrientation(0);
    // The margins go both to the document and to the window, whose frame writes them at a new
    // page. The window is shared between reports, so the section values below are emptied before
    // StartDoc, or an earlier report's heading could appear on these pages.
    w->sMarginTop = 1000;
    d.setMarginTop(1000);
    w->sMarginLeft = 400;
    d.setMarginLeft(400);
    w->sNewPageTable = false;
    w->HausFontsize = 12;
    w->HausFontName = QStringLiteral("Arial Narrow");
    w->sHeader.clear();
    w->sFormat.clear();
    w->sHaus.clear();
    w->sNewPageTable = false;
    d.StartDoc();
    d.setIndentLeft(0);
    d.setIndentFirst(0);
    d.setFontName(QStringLiteral("Arial Narrow"));
    d.setPaperSize(9);
    d.setFontSize(8);
    d.setFontBold(false);
    d.setFontItalic(false);
    d.setTextAlign(0);
    d.setTableBorder(0);
    d.setDocName(QStringLiteral("Skjöl"));

    QString record;
    QString format;
    QString header;
    QString lysing;
    bool headed = false;
    int result = core::getRec(record, kLongest);
    while (result == 0) {
        // Reads from record by reference, so it serves the current record until record is replaced
        // at the end of the loop.
        const auto f = [&](int n) { return core::SaekjaSvid(record, n).trimmed(); };
        d.setTextAlign(0);
        d.setTableBorder(5);
        const QString kind = f(1);
        QString row;
        if (kind == QStringLiteral("EI")) {
            // Gives no row and opens no section; the text is kept for the header of every page. If
            // several such records come, the last one counts.
            lysing = f(2) + QLatin1Char(' ') + f(3) + QStringLiteral("  ") + f(4);
        } else if (kind == QStringLiteral("S")) {
            d.setTextAlign(1);
            if (!headed) {
                // The first record of the section decides between two and three columns, as the
                // format is set only while the section has no heading yet.
                const bool stage = !f(5).isEmpty();
                format = stage ? QStringLiteral("+<2050|+<2510|+<2000;") : QStringLiteral("+<2050|+<3510;");
                header = stage ? QStringLiteral("Andlag|Lýsing|Byggingarstig;") : QStringLiteral("Andlag|Lýsing|;");
                w->sHeader = header;
                w->sFormat = format;
                w->sHaus.clear();
            }
            // Field 2 is printed on the section's first row only; the rows below it leave that
            // cell empty.
            row = (headed ? QString() : f(2)) + QLatin1Char('|') + f(3) + QLatin1Char(' ') + f(4);
            if (!f(5).isEmpty()) row += QLatin1Char('|') + f(5) + QLatin1Char(':') + f(6);
        } else if (kind == QStringLiteral("T")) {
            format = QStringLiteral("+<5000;");
            header = QStringLiteral("Tilgreining samkvæmt þinglýsingarbók;");
            w->sHeader = header;
            w->sFormat = format;
            w->sHaus.clear();
            d.setTextAlign(1);
            const QString text = f(3);
            // The text is cut at fixed places, not between words: 130 characters give lines of 60,
            // 60 and 10.
            const QString line1 = text.left(60).trimmed();
            const QString line2 = text.size() > 60 ? text.mid(60, 60).trimmed() : QString();
            const QString line3 = text.size() > 60 ? text.mid(120, 60).trimmed() : QString();
            // The heading is written here because the first lines of a long text are added below,
            // ahead of the common heading step. Setting headed keeps that step from writing it a
            // second time.
            if (!headed) {
                tableHead(d, format, header);
                headed = true;
            }
            // row holds the last line not yet added; the common step after the branches adds it.
            row = line1;
            if (!line2.isEmpty()) {
                d.AddTable(format, QStringLiteral(" ;"), line1, kWhite, QColor(), true);   // unshaded: readable
                row = line2;
                if (!line3.isEmpty()) {
                    d.AddTable(format, QStringLiteral(" ;"), line2, kWhite, QColor(), true);
                    row = line3;
                }
            }
        } else if (auto k = kinds().find(kind); k != kinds().end()) {
            format = k->second.format;
            header = k->second.header;
            w->sHeader = header;
            w->sFormat = format;
            w->sHaus = k->second.title;
            w->sNewPageTable = true;
            row = k->second.row(f);
        } else {
            row = QStringLiteral("Villa");
        }
        // A section gets its heading together with its first row that is not empty, so a record
        // without a row leaves no bare heading behind.
        if (!headed && !row.isEmpty()) {
            d.setFontSize(12);
            d.setFontBold(true);
            if (!w->sHaus.isEmpty()) {
                d.Text(w->sHaus);
                d.Paragraph(QString());
            }
            d.setFontSize(8);
            tableHead(d, format, header);
            headed = true;
        }
        QString next;
        result = core::getRec(next, kLongest);
        if (!row.isEmpty()) d.AddTable(format, QStringLiteral(" ;"), row, kWhite, QColor(), true);
        // the end record's kind differs from every kind: the last section is closed too
        const QString nextKind = result == 0 ? core::SaekjaSvid(next, 1).trimmed() : QString();
        // "EI" opened no section, so there is none to close. Clearing headed makes the next record
        // begin with a heading of its own, also when a kind seen earlier comes back.
        if (nextKind != kind && kind != QStringLiteral("EI")) {
            headed = false;
            d.setTableBorder(2);
            d.AddTable(format, header, QStringLiteral(" ;"), kWhite, kBlack, true);
        }
        record = next;
    }

    const QDateTime now = adapters::now();
    const QString date = now.toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = now.toString(QStringLiteral("hh:mm"));
    d.EndDoc();
    // The body was laid out with a top margin of 1000; the header is placed from 400, in the band
    // above it.
    d.setMarginTop(400);
    const QString fmt = QStringLiteral("8500|+>1150|+>1250;");
    const int m = d.PageCount();
    for (int p = 1; p <= m; ++p) {
        d.StartOverlay(p);
        d.setTableBorder(0);
        d.setCurrentX(d.MarginLeft());
        // The title starts at 400 + 200 = 600, centred text first.
        d.setCurrentY(d.MarginTop() + 200);
        d.setFontName(QStringLiteral("Arial"));
        d.setFontSize(16);
        d.setFontBold(true);
        d.setFontItalic(false);
        d.setTextAlign(1);
        d.Text(QStringLiteral("Skjöl á eign"));
        d.setFontBold(false);
        d.Paragraph(QString());
        d.Paragraph(QString());
        d.setFontSize(10);
        d.Text(lysing);
        d.setTextAlign(0);
        d.setIndentLeft(0);
        d.setIndentFirst(0);
        // Back to 400 after the title and description, so the table with page number, date and
        // time starts at the same height however far those texts reached.
        d.setCurrentY(d.MarginTop());
        d.Table(fmt + QStringLiteral("Falkrast|Síða: |") + QString::number(p) + QStringLiteral(" af ") + QString::number(m) +
                QLatin1Char(';'));
        d.Table(fmt + QStringLiteral("|Prentað: |") + date + QLatin1Char(';'));
        d.Table(fmt + QStringLiteral("| | ") + time + QLatin1Char(';'));
        d.EndOverlay();
    }
    // Shown last, when every page has its header.
    w->showModeless();
}

}  // namespace reports
