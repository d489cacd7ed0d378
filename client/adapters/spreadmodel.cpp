/*
 * Holds the grid's values and formats and serves them to Qt's views as a table model. Inside, row
 * 0 and column 0 are the headings and data counts from 1; Qt's indexes count from 0 without the
 * headings, so calls crossing over shift by one. A format lookup asks the cell, its row, its
 * column and then the sheet, and takes the first level that answers. Text passes through the
 * cell's format on its way in and out, so a format change must also convert stored values. Value
 * and format changes are reported through cellsChanged and everythingChanged, which setRedraw can
 * hold back.
 */
#include "spreadmodel.h"

#include "vbcolor.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace adapters {

namespace {

// The data cells' starting colours, and the answer for a data address outside the sheet.
constexpr long kWindowText = 0x80000008;
constexpr long kWindow = 0x80000005;

// The last level of format for headings, kept apart from the sheet's so that a format set on all
// data cells leaves the headings alone.
StylePtr headingStyle() {
    CellStyle s = defaultCellStyle();
    s.type = SpreadCellType::StaticText;
    s.hAlign = 2;
    s.vAlign = 1;
    s.textShadow = true;
    return std::make_shared<const CellStyle>(s);
}

// Maps the numeric settings to Qt's flags. An hAlign of 0 puts a Float or Integer cell's text to
// the right and other types' to the left; values outside 0 to 2 give left, and top for vAlign.
Qt::Alignment alignmentOf(const CellStyle& s) {
    Qt::Alignment a;
    switch (s.hAlign) {
    case 1: a |= Qt::AlignRight; break;
    case 2: a |= Qt::AlignHCenter; break;
    default:
        // numbers stand to the right unless told otherwise
        a |= (s.type == SpreadCellType::Float || s.type == SpreadCellType::Integer) && s.hAlign == 0
                 ? Qt::AlignRight
                 : Qt::AlignLeft;
        break;
    }
    switch (s.vAlign) {
    case 1: a |= Qt::AlignVCenter; break;
    case 2: a |= Qt::AlignBottom; break;
    default: a |= Qt::AlignTop; break;
    }
    return a;
}

}  // namespace

// The sheet level gets a style and both colours, so a lookup for a data cell ends with an answer
// even when nothing else is set. The headings get no colours here and fall back to the
// presentation's shadow colours. One entry in m_rows and m_cols is the heading row and column;
// both vectors stay one longer than the maximum.
SpreadModel::SpreadModel(QObject* parent) : QAbstractTableModel(parent) {
    m_sheet.style = std::make_shared<const CellStyle>(defaultCellStyle());
    m_sheet.fore = kWindowText;
    m_sheet.back = kWindow;
    m_headings.style = headingStyle();
    m_rows.resize(1);
    m_cols.resize(1);
}

// Negative counts become 0. Going from 3 to 5 rows announces model rows 3 to 4, which are grid
// rows 4 and 5, while m_rows grows from 4 to 6 entries. The change has to stand between the begin
// and end calls, since Qt updates its persistent indexes there.
void SpreadModel::setMaxRows(int n) {
    n = std::max(0, n);
    if (n == m_maxRows) return;
    if (n > m_maxRows) {
        beginInsertRows({}, m_maxRows, n - 1);
        m_rows.resize(size_t(n) + 1);
        m_maxRows = n;
        endInsertRows();
    } else {
        beginRemoveRows({}, n, m_maxRows - 1);
        m_rows.resize(size_t(n) + 1);
        m_maxRows = n;
        endRemoveRows();
    }
}

void SpreadModel::setMaxCols(int n) {
    n = std::max(0, n);
    if (n == m_maxCols) return;
    if (n > m_maxCols) {
        beginInsertColumns({}, m_maxCols, n - 1);
        m_cols.resize(size_t(n) + 1);
        m_maxCols = n;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, n, m_maxCols - 1);
        m_cols.resize(size_t(n) + 1);
        // Cells beyond the new edge are dropped in the heading row too; kept, their old texts
        // would show again once the columns grew back. Rows with fewer cells need nothing.
        for (auto& rd : m_rows)
            if (rd.cells.size() > size_t(n) + 1) rd.cells.resize(size_t(n) + 1);
        m_maxCols = n;
        endRemoveColumns();
    }
}

// Null means either an address outside the sheet or a cell its row has not stored yet, since a
// row's vector reaches only as far as it has been needed. Callers treat both as empty.
const SpreadCell* SpreadModel::cell(int col, int row) const {
    if (!inSheet(col, row)) return nullptr;
    const auto& cells = m_rows[size_t(row)].cells;
    return size_t(col) < cells.size() ? &cells[size_t(col)] : nullptr;
}

// Makes cells 0 to col exist in the row. Growing can move the vector, so a reference or pointer to
// one of the row's cells must not be kept across this call.
void SpreadModel::ensureCells(SpreadRowData& rd, int col) {
    if (rd.cells.size() > size_t(col)) return;
    // a row is filled across as a rule: take room for all of it at once
    if (rd.cells.capacity() <= size_t(col)) rd.cells.reserve(std::max(size_t(col), size_t(m_maxCols)) + 1);
    rd.cells.resize(size_t(col) + 1);
}

// Creates the cell if needed. The address must already have passed inSheet: the column is not
// checked here, and a bad row throws from at().
SpreadCell& SpreadModel::cellRef(int col, int row) {
    auto& rd = m_rows.at(size_t(row));
    ensureCells(rd, col);
    return rd.cells[size_t(col)];
}

// Level 0 the cell, 1 its row (or the heading row/column), 2 its column, 3 the sheet or headings.
const CellAttrs* SpreadModel::levelAttrs(int col, int row, int level) const {
    // The corner cell counts as part of heading row 0. Levels 1 and 2 index the vectors directly,
    // so the address must be in the sheet.
    const bool heading = row == 0 || col == 0;
    switch (level) {
    case 0: {
        const SpreadCell* c = cell(col, row);
        return c && c->attrs ? c->attrs.data() : nullptr;
    }
    case 1:
        if (heading) return row == 0 ? &m_rows[0].attrs : &m_cols[0].attrs;
        return &m_rows[size_t(row)].attrs;
    case 2: return heading ? nullptr : &m_cols[size_t(col)].attrs;
    default: return heading ? &m_headings : &m_sheet;
    }
}

// The reference points into the sheet's own storage: copy the pointer before changing the formats
// it may come from, as modifyStyle does.
const StylePtr& SpreadModel::stylePtrAt(int col, int row) const {
    if (row > 0 && col > 0 && inSheet(col, row)) {
        // a data cell: its own, its row's, else its column's or the sheet's
        const SpreadRowData& rd = m_rows[size_t(row)];
        // The same order as levelAttrs, written out for data cells; a change to the order of
        // levels has to be made in both places.
        if (size_t(col) < rd.cells.size())
            if (const SharedCellAttrs* a = rd.cells[size_t(col)].attrs.data(); a && a->style) return a->style;
        if (rd.attrs.style) return rd.attrs.style;
        const StylePtr& column = m_cols[size_t(col)].attrs.style;
        return column ? column : m_sheet.style;
    }
    if (inSheet(col, row))
        for (int l = 0; l < 4; ++l)
            if (const CellAttrs* a = levelAttrs(col, row, l); a && a->style) return a->style;
    return (row == 0 || col == 0) ? m_headings.style : m_sheet.style;
}

const CellStyle& SpreadModel::styleAt(int col, int row) const { return *stylePtrAt(col, row); }

// flagsSet tells whether a level has a say and flagsOn what it says. A cell with bold set but off
// therefore stays plain in a bold column, while a cell with bold not set follows the column.
bool SpreadModel::flagAt(int col, int row, CellFlag f) const {
    if (!inSheet(col, row)) return false;
    for (int l = 0; l < 4; ++l)
        if (const CellAttrs* a = levelAttrs(col, row, l); a && (a->flagsSet & f)) return (a->flagsOn & f) != 0;
    return false;
}

long SpreadModel::foreAt(int col, int row) const {
    if (inSheet(col, row))
        for (int l = 0; l < 4; ++l)
            if (const CellAttrs* a = levelAttrs(col, row, l); a && a->fore) return *a->fore;
    return (row == 0 || col == 0) ? m_pres.shadowText : kWindowText;
}

long SpreadModel::backAt(int col, int row) const {
    if (inSheet(col, row))
        for (int l = 0; l < 4; ++l)
            if (const CellAttrs* a = levelAttrs(col, row, l); a && a->back) return *a->back;
    return (row == 0 || col == 0) ? m_pres.shadowColor : kWindow;
}

QString SpreadModel::fontNameAt(int col, int row) const {
    if (inSheet(col, row))
        for (int l = 0; l < 4; ++l)
            if (const CellAttrs* a = levelAttrs(col, row, l); a && !a->fontName.isEmpty()) return a->fontName;
    return m_pres.baseFont.family();
}

double SpreadModel::fontSizeAt(int col, int row) const {
    if (inSheet(col, row))
        for (int l = 0; l < 4; ++l)
            if (const CellAttrs* a = levelAttrs(col, row, l); a && a->fontSize > 0) return a->fontSize;
    return m_pres.baseFont.pointSizeF();
}

// Each property is looked up by itself, so a cell can take its family from the column, its size
// from the row and bold from its own attributes.
QFont SpreadModel::fontAt(int col, int row) const {
    QFont f = m_pres.baseFont;
    f.setFamily(fontNameAt(col, row));
    f.setPointSizeF(fontSizeAt(col, row));
    f.setBold(flagAt(col, row, FlagBold));
    f.setItalic(flagAt(col, row, FlagItalic));
    f.setStrikeOut(flagAt(col, row, FlagStrike));
    f.setUnderline(flagAt(col, row, FlagUnderline));
    return f;
}

QString SpreadModel::valueAt(int col, int row) const {
    const SpreadCell* c = cell(col, row);
    return c ? c->value.toString() : QString();
}

// The text is worked out from the stored value at each call, so it follows the format the cell has
// now.
QString SpreadModel::textAt(int col, int row) const {
    if (!inSheet(col, row)) return {};
    return textFromValue(styleAt(col, row), valueAt(col, row));
}

// Takes a value already in stored form. Emptying a cell that holds something goes on to the write;
// emptying one that holds nothing neither creates a cell nor reports a change.
void SpreadModel::setStoredValue(int col, int row, const QString& value) {
    if (!inSheet(col, row)) return;
    if (value.isEmpty()) {
        // an empty write creates no cell
        const SpreadCell* c = cell(col, row);
        if (!c || c->value.isEmpty()) return;
    }
    cellRef(col, row).value = value;
    cellsChanged(col, row, col, row);
}

void SpreadModel::setTextAt(int col, int row, const QString& text) {
    if (!inSheet(col, row)) return;
    const CellStyle& s = styleAt(col, row);
    setStoredValue(col, row, valueIsText(s, text) ? text : valueFromText(s, text));
}

// Stores the view directly when the format keeps text as it is, and otherwise hands over to the
// QString version, which converts. The check for empty text repeats the one in setStoredValue,
// which this path bypasses.
void SpreadModel::setTextAt(int col, int row, QStringView text) {
    if (!inSheet(col, row)) return;
    if (!valueIsText(styleAt(col, row), text)) return setTextAt(col, row, text.toString());
    if (text.isEmpty()) {
        const SpreadCell* c = cell(col, row);
        if (!c || c->value.isEmpty()) return;
    }
    cellRef(col, row).value = text;
    cellsChanged(col, row, col, row);
}

void SpreadModel::setValueAt(int col, int row, const QString& value) {
    if (!inSheet(col, row)) return;
    setStoredValue(col, row, valueFromValue(styleAt(col, row), value));
}

// Remembers the last attributes changed and what they became, so a run of cells with the same
// attributes ends up sharing one new object.
struct SpreadModel::AttrsChange {
    bool started = false;
    CellAttrsRef from;  // held, so that its address names it until the change ends
    CellAttrsRef to;
};

// f runs only when a cell's attributes differ from the previous cell's, so it must depend on
// nothing but the attributes it is given. The started flag is needed because a null from is also a
// real case: a cell without attributes.
void SpreadModel::changeAttrs(SpreadCell& c, AttrsChange& change, const std::function<void(CellAttrs&)>& f) {
    if (change.started && c.attrs == change.from) {
        c.attrs = change.to;
        return;
    }
    CellAttrs a = c.attrs ? static_cast<const CellAttrs&>(*c.attrs) : CellAttrs{};
    f(a);
    change.started = true;
    change.from = c.attrs;
    // Attributes equal to the defaults are stored as null, and a result equal to the previous one
    // reuses its object.
    if (a == CellAttrs{}) change.to.reset();
    else if (!change.to || !(static_cast<const CellAttrs&>(*change.to) == a)) change.to = CellAttrsRef(new SharedCellAttrs(a));
    c.attrs = change.to;
}

// Writes to the cells as well as the levels. The cells need it because their own attributes win
// over any level; the levels need it for rows and columns added later. A colour set on all rows of
// column 3 goes to the stored cells and to m_cols[3], where a new row's empty cell finds it.
void SpreadModel::modifyAttrs(const CellRange& r, const std::function<void(CellAttrs&)>& f) {
    if (r.isEmpty()) return;
    AttrsChange change;
    for (int row = r.row1; row <= r.row2; ++row) {
        auto& rd = m_rows[size_t(row)];
        ensureCells(rd, r.col2);
        for (int col = r.col1; col <= r.col2; ++col) changeAttrs(rd.cells[size_t(col)], change, f);
        if (r.allCols) f(rd.attrs);
    }
    if (r.allRows)
        for (int col = r.col1; col <= r.col2; ++col) f(m_cols[size_t(col)].attrs);
    if (r.allRows && r.allCols) f(m_sheet);
    rangeChanged(r);
}

// Runs f once for each distinct old format, not for each cell, and converts the stored values of
// cells whose format really changes.
void SpreadModel::modifyStyle(const CellRange& r, const std::function<void(CellStyle&)>& f) {
    if (r.isEmpty()) return;
    // cells sharing a format keep sharing it; the old formats stay alive until the end
    std::map<const CellStyle*, std::pair<StylePtr, StylePtr>> done;
    auto changed = [&](const StylePtr& old) -> StylePtr {
        auto it = done.find(old.get());
        if (it != done.end()) return it->second.second;
        CellStyle s = *old;
        f(s);
        StylePtr p = std::make_shared<const CellStyle>(s);
        done.emplace(old.get(), std::make_pair(old, p));
        return p;
    };
    // level formats are worked out from what they were before any cell changed
    std::vector<std::pair<CellAttrs*, StylePtr>> levels;
    const bool headingRange = r.row1 == 0 || r.col1 == 0;
    // Levels without a style of their own start from the headings' format when the range begins in
    // a heading, else from the sheet's.
    const StylePtr& base = headingRange ? m_headings.style : m_sheet.style;
    auto levelStyle = [&](CellAttrs& a) { levels.emplace_back(&a, changed(a.style ? a.style : base)); };
    if (r.allRows && r.allCols) levelStyle(m_sheet);
    if (r.allCols)
        for (int row = r.row1; row <= r.row2; ++row) levelStyle(m_rows[size_t(row)].attrs);
    if (r.allRows)
        for (int col = r.col1; col <= r.col2; ++col) levelStyle(m_cols[size_t(col)].attrs);

    // cells of the same format before share one after
    std::map<std::pair<const void*, const void*>, std::pair<CellAttrsRef, CellAttrsRef>> restyled;
    for (int row = r.row1; row <= r.row2; ++row) {
        auto& rd = m_rows[size_t(row)];
        ensureCells(rd, r.col2);
        for (int col = r.col1; col <= r.col2; ++col) {
            const StylePtr old = stylePtrAt(col, row);
            const StylePtr now = changed(old);
            SpreadCell& c = rd.cells[size_t(col)];
            // Both parts are needed: two cells without attributes share a null pointer, yet may
            // inherit different formats from their columns. The map also holds the old attributes,
            // so a freed address cannot come back as a false match.
            const std::pair<const void*, const void*> key{c.attrs.data(), now.get()};
            if (auto it = restyled.find(key); it != restyled.end()) {
                c.attrs = it->second.second;
            } else {
                CellAttrs a = c.attrs ? static_cast<const CellAttrs&>(*c.attrs) : CellAttrs{};
                a.style = now;
                CellAttrsRef made(new SharedCellAttrs(a));
                restyled.emplace(key, std::make_pair(c.attrs, made));
                c.attrs = made;
            }
            // Within one type the stored value is only fitted to the new settings. Across types it
            // is first written out as the old format shows it and then read as text typed into the
            // new one, so this needs the old format still at hand.
            if (!c.value.isEmpty() && !(*old == *now)) {
                const QString value = c.value.toString();
                c.value = old->type == now->type ? valueFromValue(*now, value)
                                                 : valueFromText(*now, textFromValue(*old, value));
            }
        }
    }
    // Written last because cells without a style of their own read these levels in the loop above.
    // Set earlier, such a cell would find the new format as its old one: f would be applied twice
    // and its value not converted from the real old format.
    for (auto& [attrs, style] : levels) attrs->style = style;
    rangeChanged(r);
}

// Formats stay. Columns beyond a row's stored cells hold no value, so the loop stops there and
// creates none.
void SpreadModel::clearText(const CellRange& r) {
    if (r.isEmpty()) return;
    for (int row = r.row1; row <= r.row2; ++row) {
        auto& cells = m_rows[size_t(row)].cells;
        for (int col = r.col1; col <= r.col2 && size_t(col) < cells.size(); ++col) cells[size_t(col)].value.clear();
    }
    rangeChanged(r);
}

// With the row's and the cells' attributes gone, lookups fall through to the columns and the
// sheet. Values are not touched, and the heading row is refused.
void SpreadModel::clearRowFormat(int row) {
    if (row < 1 || row > m_maxRows) return;
    SpreadRowData& rd = m_rows[size_t(row)];
    rd.attrs = CellAttrs{};
    rd.hidden = false;
    rd.height = -1;
    for (SpreadCell& c : rd.cells) c.attrs.reset();
    cellsChanged(1, row, m_maxCols, row);
}

// A row past the end is clamped, so it appends. Inserting 2 at row 3 announces model rows 2 to 3
// and puts the entries before m_rows[3]; the old row 3 becomes row 5.
void SpreadModel::insertGridRows(int row, int count) {
    row = std::clamp(row, 1, m_maxRows + 1);
    if (count <= 0) return;
    beginInsertRows({}, row - 1, row - 1 + count - 1);
    m_rows.insert(m_rows.begin() + row, size_t(count), SpreadRowData{});
    m_maxRows += count;
    endInsertRows();
}

// The count is cut at the last row: with 10 rows, deleting 5 from row 9 removes 10 - 9 + 1 = 2.
void SpreadModel::deleteGridRows(int row, int count) {
    if (row < 1 || row > m_maxRows || count <= 0) return;
    count = std::min(count, m_maxRows - row + 1);
    beginRemoveRows({}, row - 1, row - 1 + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    m_maxRows -= count;
    endRemoveRows();
    // As many blank rows are added at the end, so the maximum is unchanged. This is a second
    // announcement because m_maxRows has to match what Qt has been told at each step.
    beginInsertRows({}, m_maxRows, m_maxRows + count - 1);
    m_rows.resize(m_rows.size() + size_t(count));
    m_maxRows += count;
    endInsertRows();
}

void SpreadModel::insertGridCols(int col, int count) {
    col = std::clamp(col, 1, m_maxCols + 1);
    if (count <= 0) return;
    beginInsertColumns({}, col - 1, col - 1 + count - 1);
    m_cols.insert(m_cols.begin() + col, size_t(count), SpreadColData{});
    // Row 0 is included, so heading texts move with their columns. A row that stores no cell at
    // col has nothing to shift.
    for (auto& rd : m_rows)
        if (rd.cells.size() > size_t(col)) rd.cells.insert(rd.cells.begin() + col, size_t(count), SpreadCell{});
    m_maxCols += count;
    endInsertColumns();
}

void SpreadModel::deleteGridCols(int col, int count) {
    if (col < 1 || col > m_maxCols || count <= 0) return;
    count = std::min(count, m_maxCols - col + 1);
    beginRemoveColumns({}, col - 1, col - 1 + count - 1);
    m_cols.erase(m_cols.begin() + col, m_cols.begin() + col + count);
    for (auto& rd : m_rows) {
        // Clips the cut to what the row stores: deleting columns 3 and 4 from a row with cells 0
        // to 3 erases only cell 3.
        const size_t from = size_t(col), to = std::min(rd.cells.size(), size_t(col + count));
        if (from < to) rd.cells.erase(rd.cells.begin() + long(from), rd.cells.begin() + long(to));
    }
    m_maxCols -= count;
    endRemoveColumns();
    beginInsertColumns({}, m_maxCols, m_maxCols + count - 1);
    m_cols.resize(m_cols.size() + size_t(count));
    m_maxCols += count;
    endInsertColumns();
}

// Sorts by the texts as shown, so in ascending order "10" comes before "9". A range that touches
// the heading row is refused.
void SpreadModel::sortRows(const CellRange& r, const std::vector<SortKey>& keys) {
    if (r.isEmpty() || keys.empty() || r.row1 < 1) return;
    const int n = r.row2 - r.row1 + 1;
    const size_t count = static_cast<size_t>(n);
    std::vector<QStringList> texts(count);
    // The key texts are read once up front, so the comparisons need not format values again.
    for (int i = 0; i < n; ++i)
        for (const auto& k : keys) texts[size_t(i)] << textAt(k.col, r.row1 + i);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Sorts offsets from row1, not rows: for the texts c, a, b, order becomes 1, 2, 0, the old
    // offset for each new place. Rows equal in all keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = QString::localeAwareCompare(texts[size_t(a)][qsizetype(k)], texts[size_t(b)][qsizetype(k)]);
            if (c != 0) return keys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    emit layoutAboutToBeChanged();
    // Over all columns the whole row entry moves, with its height, hidden state, row format and
    // heading cell.
    if (r.allCols) {
        std::vector<SpreadRowData> moved;
        moved.reserve(count);
        for (int i : order) moved.push_back(std::move(m_rows[size_t(r.row1 + i)]));
        for (int i = 0; i < n; ++i) m_rows[size_t(r.row1 + i)] = std::move(moved[size_t(i)]);
    } else {
        // Over part of the columns only those cells move, with their own attributes; what belongs
        // to the row stays in place. They are gathered in a second store first, since writing
        // straight back would overwrite rows still to be read.
        std::vector<std::vector<SpreadCell>> moved(count);
        for (int i = 0; i < n; ++i) {
            auto& rd = m_rows[size_t(r.row1 + order[size_t(i)])];
            ensureCells(rd, r.col2);
            for (int col = r.col1; col <= r.col2; ++col) moved[size_t(i)].push_back(rd.cells[size_t(col)]);
        }
        for (int i = 0; i < n; ++i) {
            auto& rd = m_rows[size_t(r.row1 + i)];
            ensureCells(rd, r.col2);
            for (int col = r.col1; col <= r.col2; ++col)
                rd.cells[size_t(col)] = std::move(moved[size_t(i)][size_t(col - r.col1)]);
        }
    }
    emit layoutChanged();
    everythingChanged();
}

// While off, changes to values and formats only set m_dirty; turning it on again sends one report
// for the whole sheet. Inserting and removing rows or columns is announced at once regardless.
void SpreadModel::setRedraw(bool on) {
    m_redraw = on;
    if (on && m_dirty) everythingChanged();
}

void SpreadModel::cellsChanged(int col1, int row1, int col2, int row2) {
    if (!m_redraw) {
        m_dirty = true;
        return;
    }
    // Splits a range that touches the headings, since Qt reports those by section. Rows 0 to 5 of
    // column 2 give header section 1, then data rows 0 to 4 of model column 1. A range within the
    // headings leaves row2 below row1, or col2 below col1, and sends no dataChanged.
    if (row1 == 0 || col1 == 0) {
        if (row1 == 0 && col2 >= 1) emit headerDataChanged(Qt::Horizontal, std::max(0, col1 - 1), col2 - 1);
        if (col1 == 0 && row2 >= 1) emit headerDataChanged(Qt::Vertical, std::max(0, row1 - 1), row2 - 1);
        row1 = std::max(row1, 1);
        col1 = std::max(col1, 1);
    }
    if (row2 >= row1 && col2 >= col1 && row2 >= 1 && col2 >= 1)
        emit dataChanged(index(row1 - 1, col1 - 1), index(row2 - 1, col2 - 1));
}

void SpreadModel::rangeChanged(const CellRange& r) { cellsChanged(r.col1, r.row1, r.col2, r.row2); }

void SpreadModel::everythingChanged() {
    if (!m_redraw) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    if (m_maxCols > 0) emit headerDataChanged(Qt::Horizontal, 0, m_maxCols - 1);
    if (m_maxRows > 0) emit headerDataChanged(Qt::Vertical, 0, m_maxRows - 1);
    if (m_maxRows > 0 && m_maxCols > 0) emit dataChanged(index(0, 0), index(m_maxRows - 1, m_maxCols - 1));
}

int SpreadModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_maxRows; }
int SpreadModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_maxCols; }

// Only these types can be opened for editing; flags relies on it.
bool SpreadModel::isEditorType(int col, int row) const {
    switch (styleAt(col, row).type) {
    case SpreadCellType::Edit:
    case SpreadCellType::Integer:
    case SpreadCellType::Float:
    case SpreadCellType::Date:
    case SpreadCellType::Pic:
    case SpreadCellType::ComboBox: return true;
    default: return false;
    }
}

// Takes grid addresses, headings included, so that data and headerData share it.
QVariant SpreadModel::cellData(int col, int row, int role) const {
    const CellStyle& s = styleAt(col, row);
    switch (role) {
    case Qt::DisplayRole:
        // Kept blank so that the stored 1 or picture key is not drawn as text.
        if (s.type == SpreadCellType::CheckBox || s.type == SpreadCellType::Picture) return {};
        if (s.type == SpreadCellType::Button && !s.buttonText.isEmpty()) return s.buttonText;
        return textAt(col, row);
    case Qt::EditRole: return textAt(col, row);
    case Qt::CheckStateRole:
        if (s.type != SpreadCellType::CheckBox) return {};
        if (const SpreadCell* c = cell(col, row)) return c->value.view() == u"1" ? Qt::Checked : Qt::Unchecked;
        return Qt::Unchecked;
    case Qt::DecorationRole:
        if (s.type != SpreadCellType::Picture || !m_pres.picture) return {};
        if (const QString key = valueAt(col, row); !key.isEmpty()) return m_pres.picture(key);
        return {};
    case Qt::ForegroundRole: {
        const bool locked = m_pres.lockForeColor && flagAt(col, row, FlagLock);
        return QBrush(toQColor(locked ? *m_pres.lockForeColor : foreAt(col, row), m_pres.palette));
    }
    case Qt::BackgroundRole: {
        // True only when a lock colour has been set as well; without one, a locked cell keeps its
        // normal colour and a locked button its button colour.
        const bool locked = m_pres.lockBackColor && flagAt(col, row, FlagLock);
        long c = locked ? *m_pres.lockBackColor : backAt(col, row);
        if (s.type == SpreadCellType::Button && !locked) c = s.buttonColor;
        return QBrush(toQColor(c, m_pres.palette));
    }
    case Qt::FontRole: return fontAt(col, row);
    case Qt::TextAlignmentRole: {
        int a = int(alignmentOf(s));
        if (s.wordWrap) a |= Qt::TextWordWrap;
        return a;
    }
    default: return {};
    }
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cellData(index.column() + 1, index.row() + 1, role);
}

QVariant SpreadModel::headerData(int section, Qt::Orientation o, int role) const {
    const int col = o == Qt::Horizontal ? section + 1 : 0;
    const int row = o == Qt::Horizontal ? 0 : section + 1;
    if (!inSheet(col, row)) return {};
    if (role == Qt::DisplayRole) {
        const QString t = textAt(col, row);
        // A heading without text of its own shows the column's letters or the row's number; textAt
        // still returns it as empty.
        if (!t.isEmpty()) return t;
        return o == Qt::Horizontal ? columnLetters(col) : QString::number(row);
    }
    if (role == Qt::CheckStateRole || role == Qt::DecorationRole) return {};
    return cellData(col, row, role);
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1, row = index.row() + 1;
    // Editing needs all three: the grid allows it, the type has an editor and no level's lock
    // applies to the cell.
    if (m_pres.editingAllowed && isEditorType(col, row) && !flagAt(col, row, FlagLock)) f |= Qt::ItemIsEditable;
    return f;
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& v, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // What the user enters goes to the handler, if there is one, and its answer is returned as the
    // result. Code writes through setTextAt and so does not pass here.
    if (userCommit) return userCommit(index.column() + 1, index.row() + 1, v.toString());
    setTextAt(index.column() + 1, index.row() + 1, v.toString());
    return true;
}

}  // namespace adapters
