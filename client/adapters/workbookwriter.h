#pragma once
// A new spreadsheet workbook built in memory and written as an .xlsx file: what the exports once put
// into a running spreadsheet program. "Showing" the workbook writes it to the cache folder and opens
// it with the user's spreadsheet program; a workbook that is never shown leaves no file.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

namespace adapters {

struct WorkbookCell {
    enum Kind { Empty, Text, Number, Date, Sum };
    Kind kind = Empty;
    QString text;          // Text
    double number = 0;     // Number
    QDateTime date;        // Date
    int sumFrom = 0;       // Sum: rows sumFrom..sumTo of the cell's own column
    int sumTo = 0;
    QString format;        // the file's number format code; empty: general
    QString formula(int col) const;   // Sum in A1 form in its column, "=SUM(B3:B4)"
};

struct WorkbookSheet {
    QString name;
    QMap<int, QMap<int, WorkbookCell>> cells;   // row, then column, both from 1
    QMap<int, double> widths;                   // column -> width in characters; 0 hides the column
};

class WorkbookWriter {
public:
    // Adds a sheet; its name is made one the file accepts ("[]:*?/\" become "_", at most 31 characters).
    int addSheet(const QString& name);
    void renameSheet(int sheet, const QString& name);
    int sheetCount() const { return int(m_sheets.size()); }
    const WorkbookSheet& sheet(int sheet) const { return m_sheets.at(sheet); }

    void setText(int sheet, int row, int col, const QString& text);
    // localFormat in the user's codes ("0,00", "#.##0", "dd/mm/yyyy", "General"); stored as the file's.
    void setNumber(int sheet, int row, int col, double value, const QString& localFormat = {});
    void setDate(int sheet, int row, int col, const QDateTime& value, const QString& localFormat);
    void setFormulaSum(int sheet, int row, int col, int fromRow, int toRow);
    void setColumnWidth(int sheet, int col, double width);
    void setColumnHidden(int sheet, int col) { setColumnWidth(sheet, col, 0); }
    const WorkbookCell* cell(int sheet, int row, int col) const;

    // Writes the workbook to path; false with the reason in error, and no file left behind.
    bool saveAs(const QString& path, QString* error = nullptr) const;
    // Writes "<first sheet> <yyyyMMdd-HHmmss>.xlsx" in the cache folder's "vinnubaekur" and opens it
    // with "Almennt"/"ExcelPath" (unset: the desktop's program). Returns the path; throws vb::Error 75
    // when the file cannot be written.
    QString show() const;
    void discard() { m_sheets.clear(); }

    static QString sheetName(const QString& name);
    static QString fileFormat(const QString& localFormat);   // "#.##0,00" -> "#,##0.00"

private:
    WorkbookCell& at(int sheet, int row, int col);
    QVector<WorkbookSheet> m_sheets;
};

}  // namespace adapters
