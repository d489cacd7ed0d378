#pragma once
// Storage of the spread grid: cell values and formats, row and column settings, and the Qt model
// the view paints from. Grid numbers throughout: row 0 and column 0 are the headings, data from 1.
// A format is looked up cell -> row -> column -> sheet for data cells and cell -> heading row or
// column -> heading defaults for heading cells, so "all rows" never reaches the headings.
#include "spreadcells.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QPalette>
#include <QPixmap>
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
};

struct SpreadCell {
    QString value;
    CellAttrs attrs;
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
    void setValueAt(int col, int row, const QString& value);

    // Changes an attribute everywhere in the range, and at the row, column or sheet level when the
    // range covers whole rows or columns.
    void modifyAttrs(const CellRange& r, const std::function<void(CellAttrs&)>& f);
    // Changes the cell format; values keep what the cells showed.
    void modifyStyle(const CellRange& r, const std::function<void(CellStyle&)>& f);
    void clearText(const CellRange& r);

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
