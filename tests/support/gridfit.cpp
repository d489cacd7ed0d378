/*
 * Checks what a SpreadGrid shows by comparing text widths from font metrics with the room that the
 * style or the grid reports. Each check returns one line per finding, so an empty list means that
 * nothing was found. The grid's own calls count columns and rows from 1, while the header's
 * sections count from 0. gridTextCuts and cellsNotKeepingWhatFits move the grid's current cell as
 * they go and do not put it back.
 */
#include "gridfit.h"

#include "spreadcells.h"
#include "spreadgrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>

namespace {

QString cut(const QString& text, int needed, int has) {
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(has);
}

// Where the style draws a heading's text: asked of the style itself, not of the grid.
QRect labelRect(QHeaderView* h, int section) {
    QStyleOptionHeader opt;
    opt.initFrom(h);
    // Placed at the origin, because the callers use only the width and height of the result.
    opt.rect = QRect(0, 0, h->sectionSize(section), h->height());
    opt.text = QStringLiteral("0");
    return h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
}

void checkHeading(adapters::SpreadGrid* g, int c, const QString& name, QStringList& out) {
    QHeaderView* h = g->horizontalHeader();
    const QStringList lines = g->headingLinesShown(c);
    const QFont font = g->headingFontShown(c);
    const QFontMetrics fm(font);
    const QRect label = labelRect(h, c - 1);
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) > label.width()) {
            out << name + QStringLiteral(": heading %1 ").arg(c) + cut(line, fm.horizontalAdvance(line), label.width());
            // One line too wide is enough for a heading; its height is still checked below.
            break;
        }
    const int high = int(lines.size()) * fm.height();
    if (high > label.height())
        out << name + QStringLiteral(": heading %1 ").arg(c) + cut(lines.join(u'/'), high, label.height()) +
                   QStringLiteral(" high");
    // A stretch of 0 means the font asks for none, and 100 is the natural width, so neither is
    // narrowed.
    if (font.stretch() == 0 || font.stretch() == 100) return;
    // narrowed letters: only a word wider than the column in full letters may need them
    QFont whole = font;
    whole.setStretch(100);
    const QFontMetrics full(whole);
    const QStringList words = lines.join(u' ').split(u' ', Qt::SkipEmptyParts);
    // In a label 60 px wide, words of 40 and 55 px in full letters did not need narrowing and are
    // reported; a word of 70 px excuses it for the whole heading.
    if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return full.horizontalAdvance(w) <= label.width(); }))
        out << name + QStringLiteral(": heading %1 \"%2\" narrowed to %3%, its words fit whole")
                          .arg(c)
                          .arg(lines.join(u'/'))
                          .arg(font.stretch());
}

}  // namespace

QStringList gridTextCuts(adapters::SpreadGrid* g, const QString& name) {
    QStringList out;
    QHeaderView* h = g->horizontalHeader();
    const QFont designed = g->font();
    for (int c = 1; c <= g->MaxCols(); ++c) {
        const int section = c - 1;
        if (h->isSectionHidden(section) || h->sectionSize(section) <= 0) continue;
        // Leaving the loop relies on the sections standing in their logical order, so that later
        // columns lie further right still.
        if (h->sectionViewportPosition(section) >= h->viewport()->width()) break;   // scrolled out of sight
        if (h->isVisible()) checkHeading(g, c, name, out);
        for (int r = 1; r <= g->MaxRows(); ++r) {
            const QString text = g->GetText(c, r);
            // Only the row's top is compared with the bottom edge, so a row partly below it is
            // still checked.
            if (text.isEmpty() || text.contains(u'\n') || g->cellRect(c, r).top() >= g->viewport()->height()) continue;
            // CellType takes no coordinates and answers for the current cell, so row and column
            // must be set before it is asked.
            g->setRow(r);
            g->setCol(c);
            if (g->CellType() > int(adapters::SpreadCellType::StaticText)) continue;   // boxes, buttons, lists
            const QFont font = g->cellFontShown(c, r);
            // Rounded up, so a text of 50.2 px counts as 51 and does not pass in a room of 50.
            const int needed = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
            const int room = g->cellTextRoom(c, r);
            // A cell whose letters are stretched differently from the grid's font is reported even
            // if its text fits.
            if (needed > room || font.stretch() != designed.stretch())
                out << name + QStringLiteral(": cell %1,%2 ").arg(c).arg(r) + cut(text, needed, room);
        }
    }
    return out;
}

QStringList textsOutOfSight(adapters::SpreadGrid* g, const QStringList& texts, const QString& name) {
    QStringList out;
    const QRect sight(g->viewport()->mapTo(g, QPoint(0, 0)), g->viewport()->size());
    for (const QString& text : texts) {
        bool seen = false;
        // Both loops stop at the first match: a text standing in several cells needs just one of
        // them in sight, but with its whole rectangle, not a part of it.
        for (int r = 1; r <= g->MaxRows() && !seen; ++r)
            for (int c = 1; c <= g->MaxCols() && !seen; ++c)
                seen = g->GetText(c, r) == text && sight.contains(g->cellRect(c, r));
        if (!seen) out << name + QStringLiteral(": \"%1\" out of sight").arg(text);
    }
    return out;
}

QStringList cellsNotKeepingWhatFits(adapters::SpreadGrid* g, const QString& name) {
    QStringList out;
    for (int r = 1; r <= g->MaxRows(); ++r)
        for (int c = 1; c <= g->MaxCols(); ++c) {
            const QString text = g->GetText(c, r);
            if (text.isEmpty() || text.contains(u'\n') || g->ColHidden(c)) continue;
            g->setRow(r);
            g->setCol(c);
            if (g->CellType() > int(adapters::SpreadCellType::StaticText)) continue;
            const QString shown = g->cellTextShown(c, r);
            const QFontMetricsF fm(g->cellFontShown(c, r));
            const int room = g->cellTextRoom(c, r);
            if (shown == text) continue;
            // a number too wide shows the mark, never its leading digits
            static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9.,/]*%?$"));
            // A cell is a number by its type or by its looks: "-1,250.00", "12%" and "01/02" match
            // the pattern, "12 pcs" does not.
            const bool isNumber = g->CellType() == int(adapters::SpreadCellType::Float) ||
                                  g->CellType() == int(adapters::SpreadCellType::Integer) ||
                                  number.match(text.trimmed()).hasMatch();
            const bool mark = !shown.isEmpty() && shown.count(u'#') == shown.size();
            if (isNumber) {
                // A number may differ from its text only as a row of marks, only when the text is
                // too wide, and only if one more mark would not fit. With marks of 7 px in a room
                // of 30, four marks (28) pass; three (21) are reported, because a fourth would
                // still fit.
                if (!mark || fm.horizontalAdvance(text) <= room || fm.horizontalAdvance(shown + u'#') <= room)
                    out << name + QStringLiteral(": cell %1,%2 number \"%3\" shows \"%4\" in %5 px").arg(c).arg(r).arg(text, shown).arg(room);
                continue;
            }
            const bool prefix = text.startsWith(shown);
            const bool ellipsis = shown.contains(QChar(0x2026)) && !text.contains(QChar(0x2026));
            // Measures one letter more than is shown: "Wea" for "Weather" is reported if "Weat"
            // fits the room. An empty cell passes only when not even the first letter fits.
            const bool dropsAFit = prefix && shown.size() < text.size() &&
                                   fm.horizontalAdvance(text.left(shown.size() + 1)) <= room;
            if (!prefix || ellipsis || dropsAFit)
                out << name + QStringLiteral(": cell %1,%2 \"%3\" shows \"%4\" in %5 px").arg(c).arg(r).arg(text, shown).arg(room);
        }
    return out;
}

QStringList firstWordsCut(adapters::SpreadGrid* g, int col, const QString& name) {
    QStringList out;
    for (int r = 1; r <= g->MaxRows(); ++r) {
        const QString text = g->GetText(col, r);
        if (text.trimmed().isEmpty()) continue;
        // Takes "0000-00" from "0000-00 Name"; a text without a blank is its own first word and
        // must show whole.
        const QString first = text.trimmed().section(u' ', 0, 0);
        if (!g->cellTextShown(col, r).trimmed().startsWith(first))
            out << name + QStringLiteral(": cell %1,%2 shows \"%3\" of \"%4\"").arg(col).arg(r).arg(g->cellTextShown(col, r), text);
    }
    return out;
}
