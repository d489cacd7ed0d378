/*
 * Asks the server for comparison data and lays the replies out in a list view or in spread grids.
 * The public request functions share one path: send a request built from raw fields, then let
 * nextRecord fetch records until the end mark or a failed read. The grids are written through
 * their current row and column, so the order of the setRow, setCol and setText calls is part of
 * the logic.
 */
#include "samanburdur.h"

#include "beidni.h"
#include "requesttext.h"
#include "frmSamanburdurVQVEignir.h"
#include "keyedlistview.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QWidget>

namespace core {
namespace {

constexpr int kStofnhlutar = 640;
constexpr int kEignir = 641;
constexpr int kYfirlit = 274;
constexpr int kLongRecord = 524;
constexpr int kOverviewRecord = 120;
constexpr long kWindowBackground = 0x80000005L;
const QString kNone = QStringLiteral("EKKERT");

bool endsReply(const QString& record) { return record.startsWith(QStringLiteral("&&")); }

// The next record of a reply that ends at "&&" or a failed read.
bool nextRecord(QString& record, int length) { return getRec(record, length) == 0 && !endsReply(record); }

adapters::ListItem* addItem(adapters::KeyedListView* list, const QString& text) {
    adapters::ListItems& items = list->listItems();
    return items.Add(0, QStringLiteral("K") + QString::number(items.Count() + 1), text);
}

// A structure number the server takes as such; anything else asks for every structure.
bool isNumericText(const QString& text) {
    // One separator and a leading sign may pass: "-12,5" is a number, "1.234,5" is not because of
    // its second separator, and "-" or an empty text fails for want of a digit.
    const QString t = text.trimmed();
    int digits = 0;
    bool separator = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit()) ++digits;
        else if ((c == u',' || c == u'.') && !separator) separator = true;
        else if ((c == u'-' || c == u'+') && i == 0) continue;
        else return false;
    }
    return digits > 0;
}

void prepareGrid(adapters::SpreadGrid* g) {
    g->setRedraw(false);
    g->setBlockMode(true);
    g->setCol(-1);
    g->setCol2(-1);
    g->setRow(-1);
    g->setRow2(-1);
    g->setAction(12);
    g->setBackColor(kWindowBackground);
    g->setBlockMode(false);
    g->setRow(1);
    g->setMaxRows(3);
}

// Columns 1 to 3 of a property line: fields 4 and 6, or 9 and 13 when field 9 holds something.
void writeTexts(adapters::SpreadGrid* g, const QString& record) {
    const bool alt = !SaekjaSvid(record, 9).isEmpty();
    g->setCol(2);
    g->setText(SaekjaSvid(record, alt ? 9 : 4));
    g->setCol(3);
    g->setText(SaekjaSvid(record, alt ? 13 : 6));
}

}  // namespace

std::optional<long> mismunarlitur(const QString& kodi, long rowBack) {
    // The codes are compared as text, not as numbers: "42" falls between "1" and "5", while "55"
    // comes after "5" but before "6" and gets no colour. On a light red line the lower range
    // leaves the text colour alone, but "6" to "9" turn it red all the same.
    if (kodi >= QLatin1String("1") && kodi <= QLatin1String("5"))
        return rowBack == kLightRed ? std::nullopt : std::optional<long>(kPureRed);
    if (kodi >= QLatin1String("6") && kodi <= QLatin1String("9")) return kPureRed;
    return std::nullopt;
}

qint16 BeraSamanStofnhluta(adapters::KeyedListView* listi, const QString& lykill, qint16& hljodlaust) {
    qint16 result = 0;
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (!listi) vb::raise(vb::ObjectNotSet);
        const int c = SendaBeidni(kStofnhlutar, RequestText{raw(lykill)}, session().gBeidniFlagg);
        // Return code 100 is tested before c, so it gives the "no change" line whatever the call
        // returned; with the quiet flag even that is left out.
        if (returnCode(session().gSvarhaus) == 100) {
            if (hljodlaust == 0) {
                addItem(listi, QStringLiteral("Stofnhlutabreytingar"))->setBold(true);
                addItem(listi, QStringLiteral("Engin breyting á stofnhluta"));
            }
            return;
        }
        QString record;
        if (c != 0 || !nextRecord(record, kLongRecord)) return;
        if (hljodlaust == 0) addItem(listi, QStringLiteral("Stofnhlutabreytingar"))->setBold(true);
        do {
            // In a do-while loop, continue goes on to the condition, so with the quiet flag the
            // remaining records are still read, but not listed, and the result stays 0.
            if (hljodlaust != 0) continue;
            const bool change = SaekjaSvid(record, 1).toInt() != 0;
            if (change) result = -1;
            // the level is a number: "01" is a heading as "1" is
            const QString text = vb::Val(SaekjaSvid(record, 2)) == 1 ? SaekjaSvid(record, 3)
                                                                      : QStringLiteral("    ") + SaekjaSvid(record, 3);
            adapters::ListItem* item = addItem(listi, text);
            if (change) item->setForeColor(kBlue);
        } while (nextRecord(record, kLongRecord));
    });
    return result;
}

void BeraSamanEignir(const QString& lykill) {
    frmSamanburdurVQVEignir* form = samanburdurEigna();
    vb::Steps steps(vb::report);
    steps.run([&] {
        QString letter = kNone;
        QString key = kNone;
        bool firstLine = true;
        if (SendaBeidni(kEignir, RequestText{raw(lykill)}, session().gBeidniFlagg) != 0) return;
        QString record;
        // Leaving before the caption and the grids are touched keeps the window's earlier contents
        // when the reply is empty; Show below still runs.
        if (!nextRecord(record, kLongRecord)) return;
        form->setCaption(lykill + QStringLiteral(" - Samanburður á eignum í VQ og vinnugrunni"));
        for (adapters::SpreadGrid* g : {form->sprVQ, form->sprVinnugr}) prepareGrid(g);
        adapters::SpreadGrid* grid = form->sprVinnugr;
        do {
            const QString kind = SaekjaSvid(record, 1);
            if (kind == u"V" || kind == u"L") {
                const QString other = kind == u"V" ? QStringLiteral("L") : QStringLiteral("V");
                grid = kind == u"V" ? form->sprVinnugr : form->sprVQ;
                // The reply has gone over to the other grid. Starting afresh lets that grid's
                // first heading use row 1, where prepareGrid left it, instead of moving down.
                if (letter == other) {
                    firstLine = true;
                    key = kNone;
                }
                letter = kind;
                const QString f2 = SaekjaSvid(record, 2);
                const QString f3 = SaekjaSvid(record, 3);
                // Equal fields 2 and 3 mark a heading line, and column 1 is filled only when its
                // key is new. With the pairs A A, B A, A A, C C the lines go to rows 1 to 4:
                // column 1 shows A in row 1 and C in row 4, and the key column holds A, A, A, C.
                if (f2 == f3) {
                    if (f3 == key) {
                        grid->setRow(grid->Row() + 1);
                    } else {
                        if (firstLine) firstLine = false;
                        else grid->setRow(grid->Row() + 1);
                        grid->setCol(1);
                        grid->setText(f2);
                        key = f3;
                    }
                } else {
                    grid->setRow(grid->Row() + 1);
                }
                grid->setCol(frmSamanburdurVQVEignir::kKeyCol);
                grid->setText(key);
                grid->setCol(frmSamanburdurVQVEignir::kCountCol);
                grid->setText(QStringLiteral("0"));
                writeTexts(grid, record);
            } else {
                // A record of another kind is a difference of the line written last; grid and its
                // current row still point there.
                grid->setCol(-1);
                if (const std::optional<long> colour = mismunarlitur(kind, grid->BackColor()))
                    grid->setForeColor(*colour);
                grid->setCol(frmSamanburdurVQVEignir::kCountCol);
                const int n = grid->Text().toInt();
                // The count column tells how many differences the line already holds: with "2"
                // there, this record goes to kFirstDifferenceCol + 2 and the count becomes 3. The
                // whole record is stored, not just its code.
                const int col = frmSamanburdurVQVEignir::kFirstDifferenceCol + n;
                // a line with many differences must not lose the last of them
                if (col > grid->MaxCols()) grid->setMaxCols(col);
                grid->setCol(col);
                grid->setText(record);
                grid->setCol(frmSamanburdurVQVEignir::kCountCol);
                grid->setText(QString::number(n + 1));
            }
            // Keeps rows free beyond the current one, so the next setRow stays inside the grid;
            // the loop below trims them.
            grid->setMaxRows(grid->Row() + 3);
        } while (nextRecord(record, kLongRecord));
        for (adapters::SpreadGrid* g : {form->sprVQ, form->sprVinnugr}) {
            g->setMaxRows(g->Row());
            g->setRedraw(true);
        }
    });
    form->Show();
}

void FyllaYfirlit(QWidget* form, const QString& landnr, const QString& mhl) {
    vb::Steps steps(vb::report);
    steps.run([&] {
        auto* grid = form ? form->findChild<adapters::SpreadGrid*>(QStringLiteral("sprYfirlit")) : nullptr;
        if (!grid) vb::raise(vb::ObjectNotSet);
        const RequestText texti{raw(landnr), raw(isNumericText(mhl) ? mhl : QStringLiteral("%"))};
        if (SendaBeidni(kYfirlit, texti, session().gBeidniFlagg) != 0) return;
        grid->setRedraw(false);
        QString record;
        int n = 0;
        while (nextRecord(record, kOverviewRecord)) {
            ++n;
            // a row past the grid's end would drop the record
            if (n > grid->MaxRows()) grid->setMaxRows(n);
            grid->setBlockMode(true);
            grid->setRow(n);
            grid->setRow2(n);
            grid->setCol(1);
            grid->setCol2(grid->MaxCols());
            grid->setClip(record);
            grid->setBlockMode(false);
        }
        // A reply shorter than the grid would leave old rows standing below it, so the grid is cut
        // to the n rows just pasted before they are locked.
        grid->setMaxRows(n);
        grid->setBlockMode(true);
        grid->setRow(1);
        grid->setRow2(n);
        grid->setCol(1);
        grid->setCol2(grid->MaxCols());
        grid->setLock(true);
        grid->setBlockMode(false);
        grid->setRedraw(true);
    });
}

}  // namespace core
