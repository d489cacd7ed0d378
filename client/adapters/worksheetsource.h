#pragma once
// Reading a workbook's worksheets one row at a time through a link. A row comes back as its cells'
// shown texts joined by TAB and ended by CR LF; a cell as its text and CR LF. Failures are vb::Error: 282 when there is no workbook to talk to,
// 285 when the request is refused (no such worksheet, a file that cannot be read).
#include <QChar>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>

namespace adapters {

constexpr int kLinkNoServer = 282;
constexpr int kLinkRefused = 285;

class WorksheetRowSource {
public:
    virtual ~WorksheetRowSource() = default;
    virtual void activate(const QString& sheet) = 0;
    virtual QString requestCell(const QString& sheet, int row, int col) = 0;
    virtual QString requestRow(const QString& sheet, int row, int lastCol) = 0;
    virtual void runMacro(const QString& name) = 0;
    virtual void close() {}

    // The texts the link spoke, kept for logs and the recording source.
    static QString linkTopic(const QString& sheet);        // Excel|<sheet>
    static QString activateCommand(const QString& sheet);  // [Workbook.Activate("<sheet>")]
    static QString rowItem(int row, int lastCol);          // R<row>C1:R<row>C<lastCol>
    static QString cellItem(int row, int col);             // R<row>C<col>:R<row>C<col>
    static QString macroCommand(const QString& name);      // [RUN("<name>")]
};

// In-memory sheets for tests, with a log of the link texts in the order they were spoken.
class FakeWorksheetSource : public WorksheetRowSource {
public:
    void setRow(const QString& sheet, int row, const QStringList& cells);
    void setCell(const QString& sheet, int row, int col, const QString& text);
    void removeSheet(const QString& sheet) { m_sheets.remove(sheet); }
    bool noServer = false;       // every request fails with 282
    std::set<int> refusedRows;   // requests of these rows fail with 285

    void activate(const QString& sheet) override;
    QString requestCell(const QString& sheet, int row, int col) override;
    QString requestRow(const QString& sheet, int row, int lastCol) override;
    void runMacro(const QString& name) override;
    void close() override;

    QStringList log;

private:
    const QMap<int, QString>* sheetRow(const QString& sheet, int row);
    QMap<QString, QMap<int, QMap<int, QString>>> m_sheets;  // sheet -> row -> col -> text
};

// Reads a saved workbook file (.xlsx, .xlsm): shared and inline strings, numbers and dates shown with
// the cell's number format in the given decimal and grouping characters. Macros never run here.
class WorkbookFileSource : public WorksheetRowSource {
public:
    explicit WorkbookFileSource(QString path, QChar decimalChar = QChar(u','), QChar groupChar = QChar(u'.'));
    ~WorkbookFileSource() override;

    QStringList sheetNames();  // in the workbook's order
    void activate(const QString& sheet) override;
    QString requestCell(const QString& sheet, int row, int col) override;
    QString requestRow(const QString& sheet, int row, int lastCol) override;
    void runMacro(const QString& name) override;

    QString path() const { return m_path; }
    // Where in the package the workbook and a sheet are kept ("xl/workbook.xml", "xl/worksheets/sheet1.xml");
    // "" for a sheet the workbook does not have.
    QString workbookPart();
    QString sheetPart(const QString& sheet);

private:
    struct Book;
    struct Sheet;
    Book& book();
    Sheet& sheet(const QString& name);
    QString cellText(Sheet& s, int row, int col);

    QString m_path;
    QChar m_decimal;
    QChar m_group;
    std::unique_ptr<Book> m_book;
};

// Shows a number as a workbook's number format code does (the first section for positive numbers and
// zero, the second for negative ones): General, 0, 0.00, #,##0.00, percent, dates and times.
QString formatWorkbookNumber(double value, const QString& formatCode, QChar decimalChar, QChar groupChar,
                             bool date1904 = false);
// The format code of a built-in number format id; "" for General and ids it does not know.
QString builtinNumberFormat(int id);

}  // namespace adapters
