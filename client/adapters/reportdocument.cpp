/*
 * Lays out a paged report in twips and replays the finished pages onto a painter, an image, a PDF
 * or a print device. Text, paragraphs and tables are measured against a tiny in-memory image,
 * placed at a cursor that moves down the page, and stored as positioned items; a line or row that
 * does not fit begins a new page. Body content is kept only between StartDoc and EndDoc, and
 * overlays are added to numbered pages after that. The output methods only read the stored items,
 * so line and page breaks do not depend on the device.
 */
#include "reportdocument.h"

#include "directprinter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace adapters {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// A twip is 1/1440 inch, so 210 / 25.4 * 1440 = 11905.5 and 297 / 25.4 * 1440 = 16837.8, both
// rounded up.
constexpr double kA4Width = 11906;   // 210 mm
constexpr double kA4Height = 16838;  // 297 mm
// Taken off on both sides: a column 1000 twips wide leaves 880 for its text.
constexpr double kCellPad = 60;      // between a cell's text and its column's edges
// In twips, which makes one pixel at 96 dpi.
constexpr double kRuleWidth = 15;
constexpr int kShrinkToFit = 24;     // table-cell setting: value 7 keeps the cell to one line

bool isBlank(const QStringList& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); });
}

}  // namespace

// Body texts come before overlay texts whatever order they were added in, matching the two passes
// of renderPage. A justified line appears as separate words, because Paragraph stores them so.
QStringList ReportPage::texts() const {
    QStringList body, over;
    for (const auto& it : items)
        if (it.kind == ReportItem::Text) (it.overlay ? over : body) << it.text;
    return body + over;
}

// The image is never painted on; only its resolution matters. 1440 / 0.0254 rounds to 56693 dots a
// metre, so a 10 point font measures 200 units to the em.
ReportDocument::ReportDocument() : m_metrics(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    installFontSubstitutes();
    // one pixel a twip, so every measure is in twips
    const int dotsPerMeter = int(std::lround(kTwipsPerInch / 0.0254));
    m_metrics->setDotsPerMeterX(dotsPerMeter);
    m_metrics->setDotsPerMeterY(dotsPerMeter);
}

ReportDocument::~ReportDocument() = default;

// Orientation 1 is landscape and swaps the two sides of the sheet; any other value is taken as
// portrait.
double ReportDocument::PageWidth() const { return m_orientation == 1 ? kA4Height : kA4Width; }
double ReportDocument::PageHeight() const { return m_orientation == 1 ? kA4Width : kA4Height; }

int ReportDocument::FontSize() const { return int(std::lround(m_fontSize)); }

// Measuring and drawing both build their fonts here, which keeps the widths used for line breaks
// in step with what is drawn. Qt refuses a point size of zero or less, so such a size becomes 1.
QFont ReportDocument::fontFor(const QString& name, double size, bool bold, bool italic) const {
    QFont f(name);
    f.setPointSizeF(size > 0 ? size : 1);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);  // the same widths on the screen, the printer and in PDF
    return f;
}

QFont ReportDocument::currentFont() const { return fontFor(m_fontName, m_fontSize, m_bold, m_italic); }

double ReportDocument::lineHeight(const QFont& f) const { return QFontMetricsF(f, m_metrics.get()).lineSpacing(); }

double ReportDocument::textWidth(const QString& text, const QFont& f) const {
    return QFontMetricsF(f, m_metrics.get()).horizontalAdvance(text);
}

// Text on a page breaks where its line ends. A cell's lines break at spaces only: a word wider than the
// cell's room for text takes a line of its own across the whole column, and only one wider than the
// column is divided, at its edge, the rest going on below: a kennitala or a name cut short would print
// as another.
QStringList ReportDocument::wrap(const QString& text, const QFont& f, double firstWidth, double width, double column) const {
    QStringList lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        QString line;
        bool pushed = false;
        const auto push = [&](const QString& l) {
            lines << l;
            pushed = true;
        };
        // Only the very first line of the whole text uses firstWidth, which is shorter when a
        // paragraph has an indent or goes on after Text. Both this and edge are worked out again
        // on each use, because a push can change the answer.
        const auto room = [&] { return lines.isEmpty() ? firstWidth : width; };
        for (QString w : para.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            if (textWidth(candidate, f) <= room()) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) push(std::exchange(line, QString()));
            const auto edge = [&] { return std::max(room(), column); };
            // Taking at least one character a turn guarantees an end even when the width is zero
            // or negative. With an edge of 500 and characters 100 wide, a word of 12 gives pieces
            // of 5 and 5, and the last 2 stay in the open line, where the next word may join them.
            while (w.size() > 1 && textWidth(w, f) > edge()) {
                qsizetype fits = 1;
                while (fits < w.size() && textWidth(w.left(fits + 1), f) <= edge()) ++fits;
                push(w.left(fits));
                w.remove(0, fits);
            }
            line = w;
        }
        // Testing pushed matters for a trailing space that no longer fits: the text before it has
        // been pushed and the line is empty, and without the test a stray blank line would follow.
        if (!line.isEmpty() || !pushed) lines << line;   // an empty paragraph is a blank line
    }
    return lines;
}

void ReportDocument::setCurrentY(double y) { m_y = y; }

void ReportDocument::setMarginTop(double twips) {
    m_marginTop = twips;
    if (m_open && m_pageFresh && m_overlayPage < 0) m_y = twips;  // a page not yet written starts at the new top
}

void ReportDocument::setMarginLeft(double twips) {
    m_marginLeft = twips;
    // A line that Text has left open keeps its position; the new margin then takes effect when
    // that line ends.
    if (m_lineRest == 0) m_x = contentLeft();
}

// Drops the pages and any unfinished table of an earlier document, so the same object can be used
// again.
void ReportDocument::StartDoc() {
    m_pages.clear();
    m_cellSettings.clear();
    m_lastCellSettings.clear();
    m_tableRows.clear();
    m_inTable = false;
    m_overlayPage = -1;
    m_lastWasTable = false;
    // Must be set before beginPage: the NewPage callback may write at once, and add drops body
    // items while the document is closed.
    m_open = true;
    beginPage();
}

// A table still open is laid out first, while m_open is true, since add would otherwise discard
// its rows.
void ReportDocument::EndDoc() {
    if (m_inTable) EndTable();
    endPendingLine();
    m_open = false;
}

void ReportDocument::beginPage() {
    m_pages.emplace_back();
    m_y = m_marginTop;
    m_x = contentLeft();
    m_lineRest = 0;
    m_pageFresh = true;
    m_lastWasTable = false;
    // The flag stops the callback from being entered again and also keeps ensureRoom from breaking
    // the page, so a band that is too tall runs on instead of starting page after page. The cursor
    // is not put back afterwards: the body goes on from where the callback left it.
    if (NewPage && !m_inNewPage) {
        // the frame writes its band here, inside the call that began the page
        m_inNewPage = true;
        NewPage();
        m_inNewPage = false;
    }
}

// A fresh page takes whatever comes, so a row taller than the body does not leave an empty page
// behind it. The half twip absorbs rounding in the summed heights: with the bottom at 15000, a
// line of 240 at 14760 stays, and one at 14761 moves to the next page.
void ReportDocument::ensureRoom(double height) {
    if (m_overlayPage >= 0 || m_inNewPage || m_pageFresh) return;
    if (m_y + height > bodyBottom() + 0.5) beginPage();
}

// Pages count from 1 here and from 0 in m_pages. The call is ignored while the document is open or
// when the page does not exist.
void ReportDocument::StartOverlay(int page) {
    if (m_open || page < 1 || page > PageCount()) return;
    m_overlayPage = page - 1;
    m_y = m_marginTop;
    m_x = contentLeft();
    m_lineRest = 0;
}

void ReportDocument::EndOverlay() {
    endPendingLine();
    m_overlayPage = -1;
}

// The overlay case is tested first because overlays are written after EndDoc, when m_open is
// false. The first body item also ends the page's fresh state, which ensureRoom and setMarginTop
// go by.
void ReportDocument::add(ReportItem item) {
    if (m_overlayPage >= 0) {
        item.overlay = true;
        m_pages[size_t(m_overlayPage)].items.push_back(std::move(item));
        return;
    }
    if (!m_open || m_pages.empty()) return;  // nothing is kept outside a document
    m_pages.back().items.push_back(std::move(item));
    m_pageFresh = false;
}

// The font is stored as name, size and style and rebuilt by fontFor at drawing time, so the item
// is not tied to the device it was measured on.
ReportItem ReportDocument::textItem(const QRectF& rect, const QString& text, const QFont& font, int align) const {
    ReportItem it;
    it.kind = ReportItem::Text;
    it.rect = rect;
    it.text = text;
    it.fontName = font.family();
    it.fontSize = font.pointSizeF();
    it.bold = font.bold();
    it.italic = font.italic();
    it.align = align | Qt::AlignTop;
    return it;
}

// m_lineRest is the height of the line Text left open, and zero means that none is open. The
// cursor moves down by it only here and in Paragraph, so several Text calls can share one line.
void ReportDocument::endPendingLine() {
    if (m_lineRest > 0) {
        m_y += m_lineRest;
        m_lineRest = 0;
        m_x = contentLeft();
    }
}

// Writes without wrapping and leaves the line open, with the cursor at the end of the text for the
// next call.
void ReportDocument::Text(const QString& text) {
    if (m_inTable) EndTable();
    m_lastWasTable = false;
    const QFont f = currentFont();
    const double lh = lineHeight(f);
    // Room is checked only at the start of a line; a break between two pieces would put them on
    // different pages.
    if (m_lineRest == 0) ensureRoom(lh);
    const double w = textWidth(text, f);
    QRectF r(m_x, m_y, w, lh);
    int align = Qt::AlignLeft;
    if (m_textAlign == 1 || m_textAlign == 2) {
        // centred or right within what is left of the line
        r = QRectF(m_x, m_y, std::max(w, contentRight() - m_x), lh);
        align = m_textAlign == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        // The cursor goes to where the drawn text ends. With the line running from 1000 to 9000
        // and a centred text 2000 wide, the middle is 5000 and the cursor lands on 6000.
        m_x = m_textAlign == 1 ? r.center().x() + w / 2 : r.right();
    } else {
        m_x += w;
    }
    add(textItem(r, text, f, align));
    // The tallest piece decides how far down the next line starts, so mixed font sizes do not
    // overlap.
    m_lineRest = std::max(m_lineRest, lh);
}

void ReportDocument::Paragraph(const QString& text) {
    if (m_inTable) EndTable();
    m_lastWasTable = false;
    const QFont f = currentFont();
    const double lh = lineHeight(f);
    if (text.isEmpty()) {
        if (m_lineRest > 0) {
            endPendingLine();  // ends the line Text began
        } else {
            ensureRoom(lh);
            m_y += lh;
            m_x = contentLeft();
            m_pageFresh = false;  // a blank line is content too: later margins no longer move it
        }
        return;
    }
    m_y += m_spaceBefore;
    const bool continuing = m_lineRest > 0;
    // The first-line indent applies only when the paragraph starts its own line; after Text it
    // goes on at the cursor.
    const double firstX = continuing ? m_x : contentLeft() + m_indentFirst;
    const QStringList lines = wrap(text, f, contentRight() - firstX, contentRight() - contentLeft());
    for (int i = 0; i < lines.size(); ++i) {
        const double x = i == 0 ? firstX : contentLeft();
        const double h = i == 0 ? std::max(lh, m_lineRest) : lh;
        // The first line of a continuing paragraph stays on this page, because the piece Text
        // wrote beside it is already there.
        if (!(i == 0 && continuing)) ensureRoom(h);
        const double width = contentRight() - x;
        const bool last = i == lines.size() - 1;
        if (m_textAlign == 3 && !last && lines[i].contains(QLatin1Char(' '))) {
            // justified: the words spread to both edges, each placed on its own
            const QStringList words = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            double used = 0;
            for (const auto& w : words) used += textWidth(w, f);
            // With a width of 9000 and three words that use 7800, each of the two gaps gets 600. A
            // line such as "word " holds a space but yields a single word, and the test then
            // avoids a division by zero.
            const double gap = words.size() > 1 ? (width - used) / (words.size() - 1) : 0;
            double wx = x;
            for (const auto& w : words) {
                const double ww = textWidth(w, f);
                add(textItem(QRectF(wx, m_y, ww, lh), w, f, Qt::AlignLeft));
                wx += ww + gap;
            }
        } else {
            const int align = m_textAlign == 1 ? Qt::AlignHCenter : m_textAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
            add(textItem(QRectF(x, m_y, width, lh), lines[i], f, align));
        }
        m_y += h;
    }
    m_lineRest = 0;
    m_x = contentLeft();
    m_y += m_spaceAfter;
}

// Each column is a run of marks followed by a width in twips: "+>1200|^800;" gives a right-aligned
// column of 1200 that does not wrap and a centred one of 800. If several alignment marks are
// given, the last one counts. A width that is negative or cannot be read becomes 0.
std::vector<ReportDocument::Column> ReportDocument::parseFormat(const QString& format) {
    std::vector<Column> cols;
    QString f = format;
    if (f.endsWith(QLatin1Char(';'))) f.chop(1);
    for (const QString& part : f.split(QLatin1Char('|'))) {
        Column c;
        int i = 0;
        for (; i < part.size(); ++i) {
            const QChar ch = part[i];
            if (ch == QLatin1Char('>')) c.align = 2;
            else if (ch == QLatin1Char('^')) c.align = 1;
            else if (ch == QLatin1Char('<')) c.align = 0;
            else if (ch == QLatin1Char('+')) c.noWrap = true;
            else if (!ch.isSpace()) break;
        }
        c.width = std::max(0.0, part.mid(i).trimmed().toDouble());
        cols.push_back(c);
    }
    return cols;
}

// Only one empty piece at the end is dropped, so "a;;" is a row "a" followed by an empty row, and
// an empty string gives no rows.
QStringList ReportDocument::splitRows(const QString& rows) {
    QStringList out = rows.split(QLatin1Char(';'));
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();  // the ';' that ends the last row
    return out;
}

// Copies the font and border as they are now, so changing them before EndTable does not alter rows
// already collected. A row with fewer cells than columns is accepted, and layoutRows leaves the
// rest empty.
ReportDocument::TableRow ReportDocument::makeRow(const std::vector<Column>& columns, const QString& cells,
                                                 const QColor& shade) const {
    TableRow r;
    r.columns = columns;
    r.cells = cells.split(QLatin1Char('|'));
    while (r.cells.size() > int(columns.size())) r.cells.removeLast();  // cells past the format are not shown
    r.shade = shade;
    r.fontName = m_fontName;
    r.fontSize = m_fontSize;
    r.bold = m_bold;
    r.italic = m_italic;
    r.border = m_tableBorder;
    return r;
}

void ReportDocument::layoutRows(const std::vector<TableRow>& rows, const CellSettings& settings) {
    endPendingLine();
    for (size_t n = 0; n < rows.size(); ++n) {
        const TableRow& row = rows[n];
        const QFont f = fontFor(row.fontName, row.fontSize, row.bold, row.italic);
        const double lh = lineHeight(f);
        // Cell settings are looked up by row and column counted from 1, with header rows included
        // in the count.
        const int rowNumber = int(n) + 1;

        // each cell's lines and font first, so the row's height is known before anything is drawn
        struct CellText { QStringList lines; QFont font; bool wraps = false; };
        std::vector<CellText> cells(row.columns.size());
        int maxLines = 1;
        for (size_t c = 0; c < row.columns.size(); ++c) {
            const QString text = int(c) < row.cells.size() ? row.cells[int(c)] : QString();
            const double inner = std::max(0.0, row.columns[c].width - 2 * kCellPad);
            QFont cf = f;
            const auto setting = settings.find({rowNumber, int(c) + 1});
            const bool shrink = setting != settings.end() && setting->second.count(kShrinkToFit) &&
                                setting->second.at(kShrinkToFit) == 7;
            if (shrink) {
                const double w = textWidth(text, cf);
                // The size shrinks in proportion: a 10 point text 1200 wide in a room of 880
                // becomes about 7.3 points. It never goes below 1 point.
                if (w > inner && w > 0) cf.setPointSizeF(std::max(1.0, cf.pointSizeF() * inner / w));
                cells[c] = {{text}, cf};
            } else if (row.columns[c].noWrap) {
                // The text stays on one line and, as drawing does not clip, may run past the
                // column's edge.
                cells[c] = {{text}, cf};
            } else {
                cells[c] = {wrap(text, cf, inner, inner, row.columns[c].width), cf, true};
            }
            maxLines = std::max(maxLines, int(cells[c].lines.size()));
        }
        const double height = maxLines * lh;
        // Asked once for the full height, so a row is never split between pages. The top and left
        // edge are read only afterwards, because a new page moves the cursor and its callback may
        // change the margins.
        ensureRoom(height);

        const double top = m_y;
        double x = contentLeft();
        double total = 0;
        for (const auto& col : row.columns) total += col.width;
        const bool blank = isBlank(row.cells);
        // The shade is added before the cell texts because items are drawn in stored order, and a
        // later fill would cover them. No colour and white both mean no fill.
        if (row.shade.isValid() && row.shade != QColor(Qt::white)) {
            ReportItem fill;
            if (blank) {
                // a dark row with nothing in it is drawn as a thin rule
                fill.kind = ReportItem::Rule;
                fill.rect = QRectF(x, top + height / 2, total, 0);
            } else {
                fill.kind = ReportItem::Fill;
                fill.rect = QRectF(x, top, total, height);
            }
            fill.color = row.shade;
            add(fill);
        }
        for (size_t c = 0; c < row.columns.size(); ++c) {
            const Column& col = row.columns[c];
            const int align = col.align == 2 ? Qt::AlignRight : col.align == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
            const double cellLh = lineHeight(cells[c].font);
            double y = top;
            const double inner = std::max(0.0, col.width - 2 * kCellPad);
            for (const QString& line : cells[c].lines) {
                if (!line.isEmpty()) {
                    // a word wider than the room for text is placed over the whole column
                    const bool wide = cells[c].wraps && textWidth(line, cells[c].font) > inner;
                    ReportItem it = textItem(wide ? QRectF(x, y, col.width, cellLh) : QRectF(x + kCellPad, y, inner, cellLh),
                                             line, cells[c].font, align);
                    // Each piece of a wrapped cell also carries the cell's whole text, so the
                    // unbroken value can be had from any of them.
                    it.cellText = int(c) < row.cells.size() ? row.cells[int(c)] : QString();
                    add(std::move(it));
                }
                y += cellLh;
            }
            x += col.width;
        }
        auto rule = [&](double x1, double y1, double x2, double y2) {
            ReportItem r;
            r.kind = ReportItem::Rule;
            r.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
            add(r);
        };
        const double left = contentLeft();
        // Border 1 frames each row and parts its columns, which for three columns makes two
        // horizontal and four vertical rules. Border 2 draws a single rule under the last row.
        if (row.border == 1) {
            rule(left, top, left + total, top);
            rule(left, top + height, left + total, top + height);
            double cx = left;
            rule(cx, top, cx, top + height);
            for (const auto& col : row.columns) {
                cx += col.width;
                rule(cx, top, cx, top + height);
            }
        } else if (row.border == 2 && n + 1 == rows.size()) {
            rule(left, top + height, left + total, top + height);
        }
        m_y = top + height;
        // A row with nothing to draw adds no item but still takes up height, so the page must be
        // marked as used here.
        m_pageFresh = false;
    }
    m_x = contentLeft();
    // Set after the loop, because a page begun by one of the rows clears it.
    m_lastWasTable = true;
}

// The first ';' parts the column format from the rows: "<1000|>800;a|b;c|d;" is a table of two
// columns and two rows. Without a ';' there are no rows to lay out.
void ReportDocument::Table(const QString& formatAndRows) {
    if (m_inTable) EndTable();
    const int cut = formatAndRows.indexOf(QLatin1Char(';'));
    const QString format = cut < 0 ? formatAndRows : formatAndRows.left(cut);
    const QString rows = cut < 0 ? QString() : formatAndRows.mid(cut + 1);
    const auto cols = parseFormat(format);
    std::vector<TableRow> out;
    for (const QString& r : splitRows(rows)) out.push_back(makeRow(cols, r, QColor()));
    layoutRows(out, {});
}

// From here AddTable only collects rows. Layout waits for EndTable, so that setTableCell can still
// change cells that have been added.
void ReportDocument::StartTable() {
    if (m_inTable) return;  // a second start in a row opens nothing new
    m_inTable = true;
    m_tableRows.clear();
    m_cellSettings.clear();
}

void ReportDocument::AddTable(const QString& format, const QString& header, const QString& body,
                              const QColor& headerShade, const QColor& bodyShade, bool append) {
    const auto cols = parseFormat(format);
    std::vector<TableRow> rows;
    // An appended part leaves out its header when it carries on a table: inside StartTable that
    // means rows have been collected, and outside it that a table was the last thing laid out.
    // Text, Paragraph and a new page end that state.
    const bool continues = append && (m_inTable ? !m_tableRows.empty() : m_lastWasTable);
    if (!header.isEmpty() && !continues)
        for (const QString& r : splitRows(header)) rows.push_back(makeRow(cols, r, headerShade));
    for (const QString& r : splitRows(body)) rows.push_back(makeRow(cols, r, bodyShade));
    if (m_inTable) {
        m_tableRows.insert(m_tableRows.end(), rows.begin(), rows.end());
        return;
    }
    layoutRows(rows, {});
}

void ReportDocument::EndTable() {
    if (!m_inTable) return;
    // Cleared before the layout, since a page break there calls NewPage, and a Text or Paragraph
    // in it would otherwise end this table a second time.
    m_inTable = false;
    std::vector<TableRow> rows;
    rows.swap(m_tableRows);
    CellSettings settings;
    settings.swap(m_cellSettings);  // the frame may write tables of its own while this one breaks a page
    m_lastCellSettings = settings;
    layoutRows(rows, settings);
}

// Rows and columns count from 1. Of the stored settings layoutRows acts only on kShrinkToFit;
// others can be read back through TableCell.
void ReportDocument::setTableCell(int setting, int row, int col, int value) { m_cellSettings[{row, col}][setting] = value; }

// Reads the open table, or the last one ended when none is open. A cell or setting that was never
// set reads as 0.
int ReportDocument::TableCell(int setting, int row, int col) const {
    const CellSettings& from = m_inTable ? m_cellSettings : m_lastCellSettings;
    const auto it = from.find({row, col});
    if (it == from.end()) return 0;
    const auto s = it->second.find(setting);
    return s == it->second.end() ? 0 : s->second;
}

QStringList ReportDocument::texts() const {
    QStringList out;
    for (const auto& p : m_pages) out << p.texts();
    return out;
}

// Here k is device units per twip, and the page counts from 0, unlike in StartOverlay. Fonts keep
// their point size, so the painter's device must have the resolution k was worked out from, or the
// text would not match its rectangles.
bool ReportDocument::renderPage(QPainter& painter, int page, double k) const {
    if (page < 0 || page >= PageCount()) return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const auto scaled = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    for (int pass = 0; pass < 2; ++pass) {  // body first, then what was drawn over the page
        for (const auto& it : m_pages[size_t(page)].items) {
            if (it.overlay != (pass == 1)) continue;
            switch (it.kind) {
            case ReportItem::Fill:
                painter.fillRect(scaled(it.rect), it.color);
                break;
            case ReportItem::Rule:
                // A rule is at least one unit wide: at 72 dpi 15 twips would be 0.75 of a pixel.
                painter.setPen(QPen(it.color, std::max(1.0, kRuleWidth * k)));
                painter.drawLine(QPointF(it.rect.left() * k, it.rect.top() * k),
                                 QPointF(it.rect.right() * k, it.rect.bottom() * k));
                break;
            case ReportItem::Text: {
                painter.setFont(fontFor(it.fontName, it.fontSize, it.bold, it.italic));
                painter.setPen(it.color);
                painter.drawText(scaled(it.rect), it.align | Qt::TextDontClip | Qt::TextSingleLine, it.text);
                break;
            }
            }
        }
    }
    painter.restore();
    return true;
}

bool ReportDocument::renderAll(QPagedPaintDevice& device) const {
    // The layout is set before painting begins so that it holds for the first page too. The
    // margins are zero because the items are placed from the paper's edge.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     m_orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double k = device.logicalDpiX() / kTwipsPerInch;
    for (int p = 0; p < PageCount(); ++p) {
        // Beginning the painter already opens the first page, so a new one is asked for only
        // between pages.
        if (p > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        renderPage(painter, p, k);
    }
    return painter.end();
}

QImage ReportDocument::pageImage(int page, double dpi) const {
    const double k = dpi / kTwipsPerInch;
    // Rounded up so that the edge is not lost: at 96 dpi an upright page is 793.7 by 1122.5 and
    // becomes 794 by 1123 pixels.
    QImage img(int(std::ceil(PageWidth() * k)), int(std::ceil(PageHeight() * k)), QImage::Format_RGB32);
    // Point-sized fonts are scaled by the resolution the image reports, so it must agree with k.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    QPainter painter(&img);
    // A page that does not exist draws nothing, and the caller gets a plain white image.
    renderPage(painter, page, k);
    return img;
}

// Hands the items to the device in twips, unscaled. Before each page progress gets its number,
// counted from 1, and the total; a false answer aborts the job and the method returns false.
bool ReportDocument::printTo(PrintDevice& device, const std::function<bool(int, int)>& progress) const {
    const auto o = m_orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    auto surface = device.open(m_docName, o);
    if (!surface) return false;
    // the device draws from the top left of what it can print; the pages are laid out from the paper's edge
    const QSizeF printable = surface->printableSize();
    // The unprintable edge is taken as equal on both sides: a printable width of 11400 on 11906
    // shifts the page left by 253 twips. A printable area larger than the page causes no shift.
    const QPointF shift(std::max(0.0, (PageWidth() - printable.width()) / 2),
                        std::max(0.0, (PageHeight() - printable.height()) / 2));
    for (int p = 0; p < PageCount(); ++p) {
        if (progress && !progress(p + 1, PageCount())) {
            surface->abort();
            return false;
        }
        if (p > 0) surface->newPage();
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& it : m_pages[size_t(p)].items) {
                if (it.overlay != (pass == 1)) continue;
                const QRectF r = it.rect.translated(-shift);
                switch (it.kind) {
                case ReportItem::Fill: surface->fillRect(r, it.color); break;
                case ReportItem::Rule: surface->drawLine(r.topLeft(), r.bottomRight(), kRuleWidth); break;
                case ReportItem::Text:
                    surface->drawText(r, it.align | Qt::TextDontClip | Qt::TextSingleLine, it.text,
                                      fontFor(it.fontName, it.fontSize, it.bold, it.italic));
                    break;
                }
            }
    }
    return surface->finish();
}

bool ReportDocument::exportPdf(const QString& path, const QString& title, const QString& creator) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        // The inner block ends the writer's life before the commit, because it uses the file as
        // its device.
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setTitle(title);
        pdf.setCreator(creator);
        if (!renderAll(pdf)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

}  // namespace adapters
