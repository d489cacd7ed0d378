/*
 * Prints a range of the grid page by page onto a PrintSurface, measuring in twips. The shown
 * columns and rows are cut into bands that fit between the margins, and one page is made per pair
 * of bands, going down the rows before moving on to the next columns. Header and footer codes
 * become lines of left, centre and right text runs; they are parsed once to reserve room and again
 * for each printed page, with its number. The model is only read.
 */
#include "spreadprint.h"

#include "spreadmodel.h"

#include <QColor>
#include <QFontMetricsF>
#include <algorithm>

namespace adapters {

namespace {

// One column-width unit is 7 pixels at 96 dpi, 15 twips a pixel; one row-height unit is a point.
constexpr double kTwipsPerWidthUnit = 7 * 15;
constexpr double kTwipsPerPoint = 20;
// Space kept left and right of a cell's text, in twips; above and below it is half of this.
constexpr double kPad = 30;

// A comma counts as a decimal point, so "9,5" gives 9.5. Text that is no number, zero and negative
// sizes give 0, which the caller takes as "leave the font size alone".
double parseSize(const QString& t) {
    bool ok = false;
    double v = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok && v > 0 ? v : 0;
}

// Measures with the surface's own metrics device and converts to twips, so that text widths and
// page positions can be added. It holds a reference: the surface must outlive it.
struct Metrics {
    PrintSurface& surface;
    double width(const QFont& f, const QString& t) const {
        return QFontMetricsF(f, surface.metricsDevice()).horizontalAdvance(t) * surface.twipsPerDeviceUnit();
    }
    double height(const QFont& f) const {
        return QFontMetricsF(f, surface.metricsDevice()).height() * surface.twipsPerDeviceUnit();
    }
    double ascent(const QFont& f) const {
        return QFontMetricsF(f, surface.metricsDevice()).ascent() * surface.twipsPerDeviceUnit();
    }
};

double lineHeight(const Metrics& m, const PrintCodeLine& line) {
    double h = 0;
    bool any = false;
    for (const auto& part : line.parts)
        for (const auto& run : part) {
            h = std::max(h, m.height(run.font));
            any = true;
        }
    // A line without runs is as high as its own font, so an empty line still takes up room.
    return any ? h : m.height(line.lineFont);
}

double linesHeight(const Metrics& m, const std::vector<PrintCodeLine>& lines) {
    double h = 0;
    for (const auto& l : lines) h += lineHeight(m, l);
    return h;
}

// Draws heading lines from y between x0 and x1; returns the y after them.
double drawLines(PrintSurface& s, const Metrics& m, const std::vector<PrintCodeLine>& lines, double x0, double x1,
                 double y) {
    for (const auto& line : lines) {
        const double h = lineHeight(m, line);
        // The highest ascent of the line gives all three parts one baseline.
        double ascent = 0;
        for (const auto& part : line.parts)
            for (const auto& run : part) ascent = std::max(ascent, m.ascent(run.font));
        for (int p = 0; p < 3; ++p) {
            double w = 0;
            for (const auto& run : line.parts[p]) w += m.width(run.font, run.text);
            // The three parts are placed independently and may overlap when long. With x0 = 1000,
            // x1 = 9000 and w = 2000 the centre part starts at 4000 and the right one at 7000.
            double x = p == 0 ? x0 : p == 1 ? x0 + (x1 - x0 - w) / 2 : x1 - w;
            for (const auto& run : line.parts[p]) {
                const double rw = m.width(run.font, run.text);
                // A smaller font starts lower to sit on the common baseline: with ascents of 200
                // and 120 its top moves down by 80.
                const double top = y + ascent - m.ascent(run.font);
                s.drawText(QRectF(x, top, rw + 1, m.height(run.font)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                           run.text, run.font);
                x += rw;
            }
        }
        y += h;
    }
    return y;
}

bool colShown(const SpreadModel& model, int col) {
    const auto& cd = model.colData(col);
    // Only a width of exactly 0 hides the column here; one below 0 means the default width and is
    // shown.
    return !cd.hidden && cd.width != 0;
}

bool rowShown(const SpreadModel& model, int row) {
    const auto& rd = model.rowData(row);
    return !rd.hidden && rd.height != 0;
}

QString printedText(const SpreadModel& model, int col, int row) {
    const CellStyle& s = model.styleAt(col, row);
    switch (s.type) {
    case SpreadCellType::CheckBox: return model.valueAt(col, row) == QStringLiteral("1") ? QStringLiteral("X") : QString();
    case SpreadCellType::Picture: return {};
    case SpreadCellType::Button: return s.buttonText.isEmpty() ? model.textAt(col, row) : s.buttonText;
    default: return model.textAt(col, row);
    }
}

int textFlags(const CellStyle& s) {
    int f = 0;
    switch (s.hAlign) {
    case 1: f |= Qt::AlignRight; break;
    case 2: f |= Qt::AlignHCenter; break;
    default:
        // Without an explicit right or centre alignment, numbers go to the right and everything
        // else to the left.
        f |= (s.type == SpreadCellType::Float || s.type == SpreadCellType::Integer) ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    switch (s.vAlign) {
    case 1: f |= Qt::AlignVCenter; break;
    case 2: f |= Qt::AlignBottom; break;
    default: f |= Qt::AlignTop; break;
    }
    if (s.wordWrap || s.multiLine) f |= Qt::TextWordWrap;
    return f;
}

}  // namespace

QString PrintCodeLine::plainText() const {
    QString out;
    for (const auto& part : parts)
        for (const auto& run : part) out += run.text;
    return out;
}

// A slash starts a code, and one that is not recognised stays in the text as typed. For page 3,
// /fb1Total/fb0/rPage /p gives a bold "Total" on the left and "Page 3" on the right.
std::vector<PrintCodeLine> parsePrintCodes(const QString& codes, const QFont& startFont, int page) {
    // There is at least one line from the start, so even empty codes take up the height of one
    // line in the start font.
    std::vector<PrintCodeLine> lines(1);
    int part = 0;
    QFont font = startFont;
    QString pending;
    // Ends the current run. It has to be called before the font or the part changes, or text
    // already collected would get the new font or land in the wrong part.
    auto flush = [&] {
        if (!pending.isEmpty()) lines.back().parts[part].push_back({pending, font});
        pending.clear();
    };
    // Gives the text between quotation marks, and the position of the closing one in end. If
    // either mark is missing it gives nothing and leaves end untouched.
    auto quoted = [&](qsizetype from, qsizetype* end) -> std::optional<QString> {
        // from points at the opening quotation mark
        if (from >= codes.size() || codes.at(from) != u'"') return std::nullopt;
        const qsizetype close = codes.indexOf(u'"', from + 1);
        if (close < 0) return std::nullopt;
        *end = close;
        return codes.mid(from + 1, close - from - 1);
    };
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes.at(i);
        if (c != u'/' || i + 1 >= codes.size()) {
            pending += c;
            continue;
        }
        const QChar k = codes.at(i + 1);
        // Past the end these are null characters, which match no code, so a code cut short falls
        // through to plain text.
        const QChar k2 = i + 2 < codes.size() ? codes.at(i + 2) : QChar();
        const QChar k3 = i + 3 < codes.size() ? codes.at(i + 3) : QChar();
        if (k == u'/') {
            pending += u'/';
            i += 1;
        } else if (k == u'n') {
            flush();
            // A new line starts again in the left part but keeps the current font; the finished
            // line remembers that font for its height when it has no runs.
            lines.back().lineFont = font;
            lines.emplace_back();
            part = 0;
            i += 1;
        } else if (k == u'l' || k == u'c' || k == u'r') {
            flush();
            part = k == u'l' ? 0 : k == u'c' ? 1 : 2;
            i += 1;
        } else if (k == u'p') {
            // The number joins the pending text without a flush, so it stays in one run with the
            // words around it.
            pending += QString::number(page);
            i += 1;
        } else if (k == u'f' && (k2 == u'n' || k2 == u'z')) {
            qsizetype end = 0;
            const auto arg = quoted(i + 3, &end);
            if (!arg) {
                // Only the slash is kept here; the loop then reads the letters after it as
                // ordinary text, so /fnArial without quotation marks prints as typed.
                pending += c;
                continue;
            }
            flush();
            if (k2 == u'n') font.setFamily(*arg);
            else if (const double size = parseSize(*arg); size > 0) font.setPointSizeF(size);
            // Stops on the closing quotation mark, and the loop's own step moves past it. The code
            // is used up even when the size was unusable.
            i = end;
        } else if (k == u'f' && (k2 == u'b' || k2 == u'i' || k2 == u'u') && (k3 == u'0' || k3 == u'1')) {
            flush();
            const bool on = k3 == u'1';
            if (k2 == u'b') font.setBold(on);
            else if (k2 == u'i') font.setItalic(on);
            else font.setUnderline(on);
            i += 3;
        } else {
            pending += c;
        }
    }
    flush();
    lines.back().lineFont = font;
    return lines;
}

// Returns the number of pages drawn, which is less than the number laid out when a page range is
// set or keepGoing stops the run.
int printSpread(const SpreadModel& model, const SpreadPrintSettings& st, SpreadPrintArea area, PrintSurface& surface,
                const QFont& gridFont, double defaultColWidth, double defaultRowHeight,
                const std::function<bool(int page)>& keepGoing) {
    const Metrics m{surface};
    // The area is limited to data cells; row 0 and column 0 are printed only through the heading
    // settings.
    area.col1 = std::max(1, area.col1);
    area.row1 = std::max(1, area.row1);
    area.col2 = std::min(model.maxCols(), area.col2);
    area.row2 = std::min(model.maxRows(), area.row2);
    // Pulls the end of the area in to the last row and last column holding a stored value; formats
    // alone don't count. Values only at column 2, row 9 and column 5, row 3 give an end of column
    // 5, row 9. Without any value the area becomes empty.
    if (st.useDataMax) {
        int lastRow = area.row1 - 1, lastCol = area.col1 - 1;
        for (int r = area.row1; r <= area.row2; ++r)
            for (int c = area.col1; c <= area.col2; ++c)
                if (!model.valueAt(c, r).isEmpty()) {
                    lastRow = std::max(lastRow, r);
                    lastCol = std::max(lastCol, c);
                }
        area.row2 = lastRow;
        area.col2 = lastCol;
    }

    auto colWidth = [&](int c) {
        const double w = model.colData(c).width;
        // A width below 0 stands for the default; a width of 8 becomes 8 * 105 = 840 twips.
        return (w < 0 ? defaultColWidth : w) * kTwipsPerWidthUnit;
    };
    auto rowHeight = [&](int r) {
        const double h = model.rowData(r).height;
        return (h < 0 ? defaultRowHeight : h) * kTwipsPerPoint;
    };
    // Hidden columns and rows are dropped before the bands are made, so from here on positions in
    // these lists and grid numbers differ.
    std::vector<int> cols, rows;
    for (int c = area.col1; c <= area.col2; ++c)
        if (colShown(model, c)) cols.push_back(c);
    for (int r = area.row1; r <= area.row2; ++r)
        if (rowShown(model, r)) rows.push_back(r);

    const bool rowHeads = st.rowHeaders && colShown(model, 0);
    const bool colHeads = st.colHeaders && rowShown(model, 0);
    const double headW = rowHeads ? colWidth(0) : 0;
    const double headH = colHeads ? rowHeight(0) : 0;

    const QSizeF page = surface.printableSize();
    const double x0 = st.marginLeft, x1 = page.width() - st.marginRight;
    const double y0 = st.marginTop, y1 = page.height() - st.marginBottom;
    // Page 1 can stand for all pages because the height depends on the fonts and the number of
    // lines, not on the digits of the page number.
    const double headerH = linesHeight(m, parsePrintCodes(st.header, gridFont, 1));
    const double footerH = linesHeight(m, parsePrintCodes(st.footer, gridFont, 1));
    const double gridTop = y0 + headerH;
    const double gridBottom = y1 - footerH;

    // bands of columns across and rows down; each band holds at least one
    auto bands = [](const std::vector<int>& items, const std::function<double(int)>& size, double room) {
        std::vector<std::pair<size_t, size_t>> out;
        size_t i = 0;
        while (i < items.size()) {
            // The first item is taken even when it is larger than the room; otherwise the outer
            // loop would never advance. With room for 1000, sizes 400, 500 and 300 give one band
            // of two items and one of a single item.
            size_t j = i;
            double used = 0;
            while (j < items.size() && (j == i || used + size(items[j]) <= room)) used += size(items[j++]);
            out.emplace_back(i, j);
            i = j;
        }
        // An empty list still gives one empty band, so an area without cells prints a page with
        // its header and footer.
        if (out.empty()) out.emplace_back(0, 0);
        return out;
    };
    // The headings are repeated on every page, so their size is taken off the room of each band.
    const auto colBands = bands(cols, colWidth, x1 - x0 - headW);
    const auto rowBands = bands(rows, rowHeight, gridBottom - gridTop - headH);

    auto drawCell = [&](int c, int r, const QRectF& box, bool heading) {
        if (heading && st.shadows) surface.fillRect(box, QColor(224, 224, 224));
        // A column or row heading without text of its own shows the column's letters or the row's
        // number; the corner cell has no such substitute.
        const QString text = heading && c > 0 && r == 0 && model.textAt(c, r).isEmpty()
                                 ? columnLetters(c)
                                 : heading && c == 0 && r > 0 && model.textAt(c, r).isEmpty() ? QString::number(r)
                                                                                              : printedText(model, c, r);
        if (text.isEmpty()) return;
        const QRectF inner = box.adjusted(kPad, kPad / 2, -kPad, -kPad / 2);
        surface.drawText(inner, textFlags(model.styleAt(c, r)), text, model.fontAt(c, r));
    };

    // pageNo counts every page of the layout, drawn only those put out. A range of 2 to 3
    // therefore prints the page numbers 2 and 3 and returns 2.
    int pageNo = 0, drawn = 0;
    for (const auto& cb : colBands) {
        for (const auto& rb : rowBands) {
            ++pageNo;
            // Asked for skipped pages too, before the range is checked.
            if (keepGoing && !keepGoing(pageNo)) return drawn;
            if (st.type == 3 && (pageNo < st.pageStart || pageNo > st.pageEnd)) continue;
            // Called between printed pages only, so neither skipped pages nor the first one leave
            // a blank sheet.
            if (drawn > 0) surface.newPage();
            ++drawn;
            drawLines(surface, m, parsePrintCodes(st.header, gridFont, pageNo), x0, x1, y0);
            const auto footer = parsePrintCodes(st.footer, gridFont, pageNo);
            drawLines(surface, m, footer, x0, x1, y1 - linesHeight(m, footer));

            // Edges of the cells: one more than the band has columns, starting after the row
            // headings. An index into cols must have cb.first taken off before it is used here.
            // The starting edge keeps back() valid for an empty band.
            std::vector<double> xs{x0 + headW};
            for (size_t i = cb.first; i < cb.second; ++i) xs.push_back(xs.back() + colWidth(cols[i]));
            std::vector<double> ys{gridTop + headH};
            for (size_t i = rb.first; i < rb.second; ++i) ys.push_back(ys.back() + rowHeight(rows[i]));
            const double right = xs.back(), bottom = ys.back();

            if (colHeads)
                for (size_t i = cb.first; i < cb.second; ++i)
                    drawCell(cols[i], 0, QRectF(xs[i - cb.first], gridTop, colWidth(cols[i]), headH), true);
            if (rowHeads)
                for (size_t i = rb.first; i < rb.second; ++i)
                    drawCell(0, rows[i], QRectF(x0, ys[i - rb.first], headW, rowHeight(rows[i])), true);
            for (size_t ri = rb.first; ri < rb.second; ++ri)
                for (size_t ci = cb.first; ci < cb.second; ++ci)
                    drawCell(cols[ci], rows[ri],
                             QRectF(xs[ci - cb.first], ys[ri - rb.first], colWidth(cols[ci]), rowHeight(rows[ri])),
                             false);

            const double left = x0, top = gridTop;
            // Lines are drawn after the cells, so the shading of the headings cannot cover them.
            if (st.grid) {
                for (double x : xs) surface.drawLine(QPointF(x, top), QPointF(x, bottom), 8);
                for (double y : ys) surface.drawLine(QPointF(left, y), QPointF(right, y), 8);
                // The edges in xs and ys start after the headings, so the outer left and top lines
                // need drawing separately when headings are printed.
                if (rowHeads) surface.drawLine(QPointF(left, top), QPointF(left, bottom), 8);
                if (colHeads) surface.drawLine(QPointF(left, top), QPointF(right, top), 8);
            }
            // The frame encloses the headings and the cells of this page, not the whole space
            // between the margins.
            if (st.border) {
                surface.drawLine(QPointF(left, top), QPointF(right, top));
                surface.drawLine(QPointF(right, top), QPointF(right, bottom));
                surface.drawLine(QPointF(right, bottom), QPointF(left, bottom));
                surface.drawLine(QPointF(left, bottom), QPointF(left, top));
            }
        }
    }
    return drawn;
}

}  // namespace adapters
