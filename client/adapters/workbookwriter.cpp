#include "workbookwriter.h"

#include "clock.h"
#include "folders.h"
#include "messageservice.h"
#include "spreadcells.h"
#include "usersettings.h"
#include "vberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <clocale>
#include <locale.h>
#include <map>

namespace adapters {

QString WorkbookCell::formula(int col) const {
    if (kind != Sum) return {};
    const QString letters = columnLetters(col);
    return QStringLiteral("=SUM(%1%2:%1%3)").arg(letters).arg(sumFrom).arg(sumTo);
}

QString WorkbookWriter::sheetName(const QString& name) {
    QString s = name.left(31);
    for (QChar& ch : s)
        if (QStringLiteral("[]:*?/\\").contains(ch)) ch = QLatin1Char('_');
    return s;
}

QString WorkbookWriter::fileFormat(const QString& localFormat) {
    if (localFormat.isEmpty() || localFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return {};
    // date and time codes keep their separators; in number codes the user's "," and "." swap roles
    static const QString dateLetters = QStringLiteral("dmyhsDMYHS");
    for (QChar ch : localFormat)
        if (dateLetters.contains(ch)) return localFormat;
    QString s = localFormat;
    for (QChar& ch : s) {
        if (ch == QLatin1Char(',')) ch = QLatin1Char('.');
        else if (ch == QLatin1Char('.')) ch = QLatin1Char(',');
    }
    return s;
}

int WorkbookWriter::addSheet(const QString& name) {
    m_sheets.append(WorkbookSheet{sheetName(name), {}, {}});
    return int(m_sheets.size()) - 1;
}

void WorkbookWriter::renameSheet(int sheet, const QString& name) { m_sheets[sheet].name = sheetName(name); }

WorkbookCell& WorkbookWriter::at(int sheet, int row, int col) {
    if (row < 1 || col < 1 || row > 1048576 || col > 16384) throw vb::Error{vb::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
    WorkbookCell& c = m_sheets[sheet].cells[row][col];
    c = WorkbookCell{};
    return c;
}

void WorkbookWriter::setText(int sheet, int row, int col, const QString& text) {
    WorkbookCell& c = at(sheet, row, col);
    c.kind = WorkbookCell::Text;
    c.text = text;
}

void WorkbookWriter::setNumber(int sheet, int row, int col, double value, const QString& localFormat) {
    WorkbookCell& c = at(sheet, row, col);
    c.kind = WorkbookCell::Number;
    c.number = value;
    c.format = fileFormat(localFormat);
}

void WorkbookWriter::setDate(int sheet, int row, int col, const QDateTime& value, const QString& localFormat) {
    WorkbookCell& c = at(sheet, row, col);
    c.kind = WorkbookCell::Date;
    c.date = value;
    c.format = fileFormat(localFormat);
}

void WorkbookWriter::setFormulaSum(int sheet, int row, int col, int fromRow, int toRow) {
    WorkbookCell& c = at(sheet, row, col);
    c.kind = WorkbookCell::Sum;
    c.sumFrom = fromRow;
    c.sumTo = toRow;
}

void WorkbookWriter::setColumnWidth(int sheet, int col, double width) {
    if (col < 1 || col > 16384) throw vb::Error{vb::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
    m_sheets[sheet].widths[col] = width;
}

const WorkbookCell* WorkbookWriter::cell(int sheet, int row, int col) const {
    if (sheet < 0 || sheet >= m_sheets.size()) return nullptr;
    const auto r = m_sheets[sheet].cells.constFind(row);
    if (r == m_sheets[sheet].cells.constEnd()) return nullptr;
    const auto c = r->constFind(col);
    return c == r->constEnd() ? nullptr : &*c;
}

namespace {

// The writer prints numbers with the C library, in the thread's locale: a decimal comma there would
// make every fraction in the file unreadable. The C conventions for this thread while writing.
class CNumbers {
public:
    CNumbers() : m_c(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)))) {
        if (m_c) m_old = uselocale(m_c);
    }
    ~CNumbers() {
        if (!m_c) return;
        uselocale(m_old);
        freelocale(m_c);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t m_c;
    locale_t m_old = nullptr;
};

double sumOf(const WorkbookSheet& s, int col, int from, int to) {
    double sum = 0;
    for (auto r = s.cells.lowerBound(from); r != s.cells.end() && r.key() <= to; ++r) {
        const auto c = r->constFind(col);
        if (c != r->constEnd() && c->kind == WorkbookCell::Number) sum += c->number;
    }
    return sum;
}

}  // namespace

bool WorkbookWriter::saveAs(const QString& path, QString* error) const {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // written beside the target and moved into place, so a failure never leaves a part of a workbook
    const CNumbers numbers;
    const QString part = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook* wb = workbook_new(partName.constData());
    if (!wb) return fail(QStringLiteral("Gat ekki búið til ") + path);
    std::map<QString, lxw_format*> formats;
    const auto formatFor = [&](const QString& code) -> lxw_format* {
        if (code.isEmpty()) return nullptr;
        auto it = formats.find(code);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, code.toUtf8().constData());
        return formats[code] = f;
    };
    lxw_error status = LXW_NO_ERROR;
    const auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && status == LXW_NO_ERROR) status = e;
    };
    for (const WorkbookSheet& s : m_sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.isEmpty() ? nullptr : s.name.toUtf8().constData());
        if (!ws) {
            workbook_close(wb);
            QFile::remove(part);
            return fail(QStringLiteral("Ógilt nafn á flipa: ") + s.name);
        }
        for (auto w = s.widths.constBegin(); w != s.widths.constEnd(); ++w) {
            lxw_row_col_options hidden{};
            hidden.hidden = w.value() <= 0 ? 1 : 0;
            const lxw_col_t c = lxw_col_t(w.key() - 1);
            check(worksheet_set_column_opt(ws, c, c, w.value() <= 0 ? LXW_DEF_COL_WIDTH : w.value(), nullptr,
                                           hidden.hidden ? &hidden : nullptr));
        }
        for (auto r = s.cells.constBegin(); r != s.cells.constEnd(); ++r) {
            for (auto c = r->constBegin(); c != r->constEnd(); ++c) {
                const lxw_row_t row = lxw_row_t(r.key() - 1);
                const lxw_col_t col = lxw_col_t(c.key() - 1);
                const WorkbookCell& cell = c.value();
                lxw_format* f = formatFor(cell.format);
                switch (cell.kind) {
                case WorkbookCell::Empty: break;
                case WorkbookCell::Text:
                    check(worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), f));
                    break;
                case WorkbookCell::Number: check(worksheet_write_number(ws, row, col, cell.number, f)); break;
                case WorkbookCell::Date: {
                    const QDate d = cell.date.date();
                    const QTime t = cell.date.time();
                    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
                    check(worksheet_write_datetime(ws, row, col, &dt, f));
                    break;
                }
                case WorkbookCell::Sum: {
                    const QString formula = cell.formula(c.key());
                    check(worksheet_write_formula_num(ws, row, col, formula.toUtf8().constData(), f,
                                                      sumOf(s, c.key(), cell.sumFrom, cell.sumTo)));
                    break;
                }
                }
            }
        }
    }
    const lxw_error closed = workbook_close(wb);
    if (status == LXW_NO_ERROR) status = closed;
    if (status != LXW_NO_ERROR) {
        QFile::remove(part);
        return fail(QString::fromUtf8(lxw_strerror(status)));
    }
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return fail(QStringLiteral("Gat ekki vistað ") + path);
    }
    return true;
}

QString WorkbookWriter::show() const {
    const QString folder = cacheFolder(true) + QStringLiteral("/vinnubaekur");
    QDir().mkpath(folder);
    const QString first = m_sheets.isEmpty() ? QStringLiteral("Sheet1") : m_sheets.first().name;
    const QString path = folder + QLatin1Char('/') + first + QLatin1Char(' ') +
                         now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".xlsx");
    QString why;
    if (!saveAs(path, &why)) throw vb::Error{75, why};
    const QString program = GetSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"));
    if (program.trimmed().isEmpty()) messages().openFile(path);
    else messages().startProcess(program, {path});
    return path;
}

}  // namespace adapters
