#pragma once
// Storage of the spread grid: cell values and formats, row and column settings, and the Qt model
// the view paints from. Grid numbers throughout: row 0 and column 0 are the headings, data from 1.
// A format is looked up cell -> row -> column -> sheet for data cells and cell -> heading row or
// column -> heading defaults for heading cells, so "all rows" never reaches the headings.
#include "spreadcells.h"

#include <QAbstractTableModel>
#include <QExplicitlySharedDataPointer>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QSharedData>
#include <cstring>
#include <new>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace adapters {

using StylePtr = std::shared_ptr<const CellStyle>;

enum CellFlag : quint8 {
    FlagLock = 1,
    FlagBold = 2,
    FlagItalic = 4,
    FlagStrike = 8,
    FlagUnderline = 16,
};

struct CellAttrs {
    StylePtr style;
    std::optional<long> fore;
    std::optional<long> back;
    QString fontName;
    double fontSize = 0;
    quint8 flagsSet = 0;
    quint8 flagsOn = 0;

    void setFlag(quint8 f, bool on) {
        flagsSet |= f;
        if (on) flagsOn |= f;
        else flagsOn &= quint8(~f);
    }
    bool operator==(const CellAttrs&) const = default;
};

// A cell's own format is shared, never changed in place: the cells of a coloured row hold one between
// them, and a cell without a format of its own holds none, so a cell costs its text and two pointers.
struct SharedCellAttrs : QSharedData, CellAttrs {
    SharedCellAttrs() = default;
    explicit SharedCellAttrs(const CellAttrs& a) : CellAttrs(a) {}
};
using CellAttrsRef = QExplicitlySharedDataPointer<SharedCellAttrs>;

// A cell's value: a short one, as most of a list's are, is kept in the cell itself, without a heap block of
// its own to make, free or reach; a longer one in a QString.
class CellText {
public:
    static constexpr qsizetype kInline = 15;  // UTF-16 units

    CellText() noexcept { m_raw[kSizeAt] = 0; m_raw[kLongAt] = 0; }
    CellText(const CellText& o) { copyFrom(o); }
    CellText(CellText&& o) noexcept { moveFrom(o); }
    CellText& operator=(const CellText& o) {
        if (this != &o) {
            reset();
            copyFrom(o);
        }
        return *this;
    }
    CellText& operator=(CellText&& o) noexcept {
        if (this != &o) {
            reset();
            moveFrom(o);
        }
        return *this;
    }
    // A text of kInline units or fewer is copied in; a longer one becomes a QString.
    CellText& operator=(QStringView s) {
        if (s.size() > kInline) return *this = s.toString();
        const size_t n = size_t(s.size());
        char16_t units[kInline];
        if (n > 0) std::memcpy(units, s.utf16(), n * sizeof(char16_t));
        reset();
        if (n > 0) std::memcpy(m_raw, units, n * sizeof(char16_t));
        m_raw[kSizeAt] = quint8(n);
        return *this;
    }
    CellText& operator=(const QString& s) {
        if (s.size() <= kInline) {
            // s may be the text this one holds: its units are taken before it goes
            *this = QStringView(s);
        } else if (isLong()) {
            longText() = s;
        } else {
            new (m_raw) QString(s);
            m_raw[kLongAt] = 1;
        }
        return *this;
    }
    ~CellText() { reset(); }

    bool isEmpty() const { return isLong() ? longText().isEmpty() : m_raw[kSizeAt] == 0; }
    QStringView view() const {
        return isLong() ? QStringView(longText())
                        : QStringView(reinterpret_cast<const char16_t*>(m_raw), qsizetype(m_raw[kSizeAt]));
    }
    QString toString() const { return isLong() ? longText() : view().toString(); }
    void clear() noexcept { reset(); }

private:
    static constexpr int kSizeAt = 30, kLongAt = 31;
    bool isLong() const { return m_raw[kLongAt] != 0; }
    QString& longText() { return *std::launder(reinterpret_cast<QString*>(m_raw)); }
    const QString& longText() const { return *std::launder(reinterpret_cast<const QString*>(m_raw)); }
    void reset() noexcept {
        if (isLong()) longText().~QString();
        m_raw[kSizeAt] = 0;
        m_raw[kLongAt] = 0;
    }
    void copyFrom(const CellText& o) {
        if (o.isLong()) {
            new (m_raw) QString(o.longText());
            m_raw[kSizeAt] = 0;
            m_raw[kLongAt] = 1;
        } else {
            std::memcpy(m_raw, o.m_raw, sizeof m_raw);
        }
    }
    void moveFrom(CellText& o) noexcept {
        if (o.isLong()) {
            new (m_raw) QString(std::move(o.longText()));
            m_raw[kSizeAt] = 0;
            m_raw[kLongAt] = 1;
            o.reset();
        } else {
            std::memcpy(m_raw, o.m_raw, sizeof m_raw);
        }
    }
    // inline: the units from byte 0, their count at kSizeAt; long: a QString from byte 0, kLongAt set
    alignas(QString) unsigned char m_raw[32];
};
static_assert(sizeof(QString) <= 30 && CellText::kInline * 2 <= 30);

struct SpreadCell {
    CellText value;
    CellAttrsRef attrs;  // null: the row's, column's or sheet's format
};

struct SpreadRowData {
    std::vector<SpreadCell> cells;  // may be shorter than MaxCols + 1; missing cells are empty
    CellAttrs attrs;
    bool hidden = false;
    double height = -1;  // points; below 0 = the grid's default
};

struct SpreadColData {
    CellAttrs attrs;
    bool hidden = false;
    double width = -1;  // column-width units; below 0 = the grid's default
};

// A rectangle of grid cells; allCols/allRows mark a whole row, column or sheet, which also sets the
// format that rows and columns added later take.
struct CellRange {
    int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
    bool allCols = false, allRows = false;
    bool isEmpty() const { return col2 < col1 || row2 < row1; }
};

// What the grid lends the model for painting and editing.
struct SpreadPresentation {
    bool editingAllowed = true;
    std::optional<long> lockBackColor;
    std::optional<long> lockForeColor;
    long shadowColor = 0x8000000F;
    long shadowText = 0x80000012;
    QFont baseFont;
    QPalette palette;
    std::function<QPixmap(const QString&)> picture;
};

class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpreadModel(QObject* parent = nullptr);

    int maxRows() const { return m_maxRows; }
    int maxCols() const { return m_maxCols; }
    void setMaxRows(int n);
    void setMaxCols(int n);

    bool inSheet(int col, int row) const { return col >= 0 && row >= 0 && col <= m_maxCols && row <= m_maxRows; }
    const SpreadCell* cell(int col, int row) const;
    SpreadCell& cellRef(int col, int row);  // col and row must be in the sheet

    const CellStyle& styleAt(int col, int row) const;
    bool flagAt(int col, int row, CellFlag f) const;
    long foreAt(int col, int row) const;
    long backAt(int col, int row) const;
    QString fontNameAt(int col, int row) const;
    double fontSizeAt(int col, int row) const;
    QFont fontAt(int col, int row) const;

    QString valueAt(int col, int row) const;      // as stored
    QString textAt(int col, int row) const;       // as shown
    void setStoredValue(int col, int row, const QString& value);  // no parsing
    void setTextAt(int col, int row, const QString& text);
    void setTextAt(int col, int row, QStringView text);  // a plain text goes in without a string of its own
    void setValueAt(int col, int row, const QString& value);

    // Changes an attribute everywhere in the range, and at the row, column or sheet level when the
    // range covers whole rows or columns.
    void modifyAttrs(const CellRange& r, const std::function<void(CellAttrs&)>& f);
    // Changes the cell format; values keep what the cells showed.
    void modifyStyle(const CellRange& r, const std::function<void(CellStyle&)>& f);
    void clearText(const CellRange& r);
    // The row's own format and its cells' back to none, as a row the grid has just grown by; the texts stay,
    // for a fill that writes the row again.
    void clearRowFormat(int row);

    SpreadRowData& rowData(int row) { return m_rows.at(size_t(row)); }
    const SpreadRowData& rowData(int row) const { return m_rows.at(size_t(row)); }
    SpreadColData& colData(int col) { return m_cols.at(size_t(col)); }
    const SpreadColData& colData(int col) const { return m_cols.at(size_t(col)); }

    void insertGridRows(int row, int count);   // MaxRows grows by count
    void deleteGridRows(int row, int count);   // rows below move up; MaxRows unchanged
    void insertGridCols(int col, int count);
    void deleteGridCols(int col, int count);

    struct SortKey { int col; bool descending; };
    // Stable sort by the shown texts of rows row1..row2; whole rows move when allCols.
    void sortRows(const CellRange& r, const std::vector<SortKey>& keys);

    // Painting is held back while false; the last true repaints everything.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }
    void cellsChanged(int col1, int row1, int col2, int row2);
    void everythingChanged();

    SpreadPresentation& presentation() { return m_pres; }
    const SpreadPresentation& presentation() const { return m_pres; }

    // Reached when the user commits an editor; the grid parses, checks and raises its events.
    std::function<bool(int col, int row, const QString& text)> userCommit;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& v, int role) override;

    bool isEditorType(int col, int row) const;

private:
    const CellAttrs* levelAttrs(int col, int row, int level) const;
    // The cell's format after f, shared with the cells that had the same one before in this change.
    struct AttrsChange;
    void changeAttrs(SpreadCell& c, AttrsChange& change, const std::function<void(CellAttrs&)>& f);
    const StylePtr& stylePtrAt(int col, int row) const;
    QVariant cellData(int col, int row, int role) const;
    void ensureCells(SpreadRowData& rd, int col);
    void rangeChanged(const CellRange& r);

    std::vector<SpreadRowData> m_rows;  // 0..MaxRows
    std::vector<SpreadColData> m_cols;  // 0..MaxCols
    CellAttrs m_sheet;                  // data cells
    CellAttrs m_headings;               // heading cells
    int m_maxRows = 0;
    int m_maxCols = 0;
    bool m_redraw = true;
    bool m_dirty = false;
    SpreadPresentation m_pres;
};

}  // namespace adapters
