#pragma once
// A spreadsheet workbook built in memory and written as a file: what the exports and the registration
// workbook once put into a running spreadsheet program.
// New workbook: sheets added here, written as .xlsx. "Showing" it writes it to the cache folder and
// opens it with the user's spreadsheet program; a workbook that is never shown leaves no file.
// Template copy: an .xlsx/.xlsm opened as it is; the cells written here replace the template's, and
// saveAs writes the copy with every other entry of the package as it was (the macros included), set
// to recalculate when the spreadsheet program opens it. The template itself is never written.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace adapters {

class WorkbookFileSource;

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
    virtual ~WorkbookWriter() = default;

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

    // Writes the workbook (or the template's copy) to path; false with the reason in error, and no file
    // left behind.
    virtual bool saveAs(const QString& path, QString* error = nullptr) const;
    // Writes "<first sheet> <yyyyMMdd-HHmmss>.xlsx" in the cache folder's "vinnubaekur" and opens it
    // with "Almennt"/"ExcelPath" (unset: the desktop's program). Returns the path; throws vb::Error 75
    // when the file cannot be written.
    QString show() const;
    virtual void discard();

    // Template copy. Failures are vb::Error: 53 no such file, 75 not a workbook this writer can copy
    // (an .xls among them), 9 no such sheet.
    virtual void openTemplate(const QString& path);
    QString templatePath() const { return m_template; }
    virtual QString text(const QString& sheet, int row, int col);   // the value the copy holds now
    virtual void setText(const QString& sheet, int row, int col, const QString& text);
    virtual void setNumber(const QString& sheet, int row, int col, double value);
    virtual void clear(const QString& sheet, int row, int col);
    virtual void activate(const QString& sheet);
    QString activeSheet() const { return m_active; }
    // Macros cannot run here: the call is noted, in order, and what they compute is left to the
    // spreadsheet program when it opens the copy.
    virtual void runMacro(const QString& name);
    const QStringList& macrosRun() const { return m_macros; }
    int sheetIndex(const QString& name) const;   // -1 when the workbook has no such sheet

    static QString sheetName(const QString& name);
    static QString fileFormat(const QString& localFormat);   // "#.##0,00" -> "#,##0.00"

protected:
    // The copy's sheets by name, as openTemplate finds them in the template.
    void useTemplate(const QString& path, const QStringList& sheets);
    int existingSheet(const QString& name) const;   // raises 9 when there is none

private:
    WorkbookCell& at(int sheet, int row, int col);
    bool saveCopy(const QString& path, QString* error) const;
    QVector<WorkbookSheet> m_sheets;
    QString m_template;
    QString m_active;
    QStringList m_macros;
    std::shared_ptr<WorkbookFileSource> m_source;   // the template's own values
    QString m_workbookPart;
    QMap<QString, QString> m_parts;                 // sheet -> its part in the package
};

// What a recording writer was asked, for tests: one line a call, in order ("open <path>",
// "activate <sheet>", "<sheet>!C8=<text>", "<sheet>!G8=#0.25" for a number, "<sheet>!B12 clear",
// "macro <name>", "save <path>", "discard"), and the cells as they were left.
struct WorkbookRecord {
    QStringList log;
    QMap<QString, QMap<QString, QString>> cells;   // sheet -> "C8" -> text, or "#" and the number
    QString savedAs;
    bool discarded = false;
};

// A template copy that touches no file: its sheets and their values are given, what it is asked goes
// into the record.
class RecordingWorkbookWriter : public WorkbookWriter {
public:
    explicit RecordingWorkbookWriter(WorkbookRecord& record, QStringList sheets = {},
                                     QMap<QString, QMap<QString, QString>> values = {})
        : m_record(record), m_sheetNames(std::move(sheets)), m_values(std::move(values)) {}

    void openTemplate(const QString& path) override;
    QString text(const QString& sheet, int row, int col) override;
    void setText(const QString& sheet, int row, int col, const QString& text) override;
    void setNumber(const QString& sheet, int row, int col, double value) override;
    void clear(const QString& sheet, int row, int col) override;
    void activate(const QString& sheet) override;
    void runMacro(const QString& name) override;
    bool saveAs(const QString& path, QString* error = nullptr) const override;
    void discard() override;

private:
    void note(const QString& sheet, int row, int col, const QString& value);
    WorkbookRecord& m_record;
    QStringList m_sheetNames;
    QMap<QString, QMap<QString, QString>> m_values;
};

// Makes the writers of template copies: a plain WorkbookWriter unless a test put its own maker in place.
std::unique_ptr<WorkbookWriter> newWorkbookWriter();
void setWorkbookWriterMaker(std::function<std::unique_ptr<WorkbookWriter>()> maker);   // empty: plain again

}  // namespace adapters
