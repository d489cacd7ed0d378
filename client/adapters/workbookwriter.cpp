/*
 * Builds .xlsx workbooks in memory and writes them in one of two ways. Setters fill a sparse map
 * of cells per sheet, with rows and columns counted from 1. Without a template, saveAs replays
 * that map through libxlsxwriter into a new file; after openTemplate it hands over to saveCopy,
 * which copies the template and rewrites only the XML of sheets with touched cells, plus the
 * workbook part. Both build a .part file beside the target and rename it at the end. The recording
 * subclass logs the same calls and writes no file; newWorkbookWriter decides which writer a caller
 * gets.
 */
#include "workbookwriter.h"

#include "clock.h"
#include "folders.h"
#include "messageservice.h"
#include "spreadcells.h"
#include "usersettings.h"
#include "vberror.h"
#include "worksheetsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>
#include <zip.h>

#include <climits>
#include <clocale>
#include <locale.h>
#include <map>

namespace adapters {

// The formula for a cell in column `col`, over rows of that same column: column 3 with rows 2 to 9
// gives =SUM(C2:C9). Other kinds of cell give an empty string.
QString WorkbookCell::formula(int col) const {
    if (kind != Sum) return {};
    const QString letters = columnLetters(col);
    return QStringLiteral("=SUM(%1%2:%1%3)").arg(letters).arg(sumFrom).arg(sumTo);
}

// Excel refuses sheet names that are longer than 31 characters or hold one of these signs. Each
// sign becomes one underscore, so the length stays within the limit: "Sala 1/2" becomes "Sala
// 1_2".
QString WorkbookWriter::sheetName(const QString& name) {
    QString s = name.left(31);
    for (QChar& ch : s)
        if (QStringLiteral("[]:*?/\\").contains(ch)) ch = QLatin1Char('_');
    return s;
}

// Turns a format in the user's notation into the one the file stores, where "," groups thousands
// and "." marks decimals: "#.##0,00" becomes "#,##0.00". An empty result, also for General, means
// that no format is attached to the cell.
QString WorkbookWriter::fileFormat(const QString& localFormat) {
    if (localFormat.isEmpty() || localFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return {};
    // date and time codes keep their separators; in number codes the user's "," and "." swap roles
    static const QString dateLetters = QStringLiteral("dmyhsDMYHS");
    // One date or time letter anywhere makes the whole code a date code, which is returned
    // unchanged: "dd.mm.yyyy" must keep its dots.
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

// The cell setters and clear() go through here. The cell is reset first, so nothing of an earlier
// kind, format or sum range lingers when it is written again. An entry left Empty is not the same
// as no entry: when a template is copied, it blanks the template's cell. The limits are those of
// the .xlsx grid, and `sheet` must be an index from addSheet or sheetIndex.
WorkbookCell& WorkbookWriter::at(int sheet, int row, int col) {
    if (row < 1 || col < 1 || row > 1048576 || col > 16384) throw vb::makeError(vb::InvalidProcedureCall);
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
    if (col < 1 || col > 16384) throw vb::makeError(vb::InvalidProcedureCall);
    m_sheets[sheet].widths[col] = width;
}

// Null when the writer holds no entry there, while a cleared cell yields an entry of kind Empty;
// text() relies on that difference. The pointer leads into the map, so it holds only until the
// sheet is next changed.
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
    // duplocale copies the thread's current locale and newlocale changes only the numeric part of
    // that copy, so text handling stays as it was. On success newlocale has taken over the copy,
    // and m_c is the one locale to free.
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

// The total that is stored beside a SUM formula. lowerBound starts at the first row with entries
// from `from` on, so gaps cost nothing: with rows 2 and 5 filled, a sum over 2 to 9 visits just
// those two.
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
    if (!m_template.isEmpty()) return saveCopy(path, error);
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
    // One format object per code, shared by the cells that use it, across sheets too; the workbook
    // owns them and frees them on closing. A null format leaves the cell with the default one.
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
    // Keeps the first error and lets writing go on, so that workbook_close, which also frees the
    // workbook, is still reached.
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
            // A width of 0 or less means a hidden column. It gets the default width, so that it
            // has a usable one when the user shows it again.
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
                    // The file carries the formula together with its result, so a reader that does
                    // not calculate still shows the total.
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

// Saves into the documents folder under the first sheet's name and the time to the second, then
// opens the file with the program from the ExcelPath setting, or through openFileOrSay when that
// is blank. A failed save throws, so nothing is opened.
QString WorkbookWriter::show() const {
    // where the user finds it again, as the reports' PDF files
    const QString folder = documentsFolder();
    QDir().mkpath(folder);
    const QString first = m_sheets.isEmpty() ? QStringLiteral("Sheet1") : m_sheets.first().name;
    const QString path = folder + QLatin1Char('/') + first + QLatin1Char(' ') +
                         now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".xlsx");
    QString why;
    if (!saveAs(path, &why)) throw vb::Error{75, why};
    const QString program = GetSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"));
    if (program.trimmed().isEmpty()) openFileOrSay(path);
    else startProcessOrSay(program, path);
    return path;
}

}  // namespace adapters

// ---------------------------------------------------------------------------------------------
// Template copy

namespace adapters {

namespace {

// "x:row" gives "row", and a name with no prefix comes back whole. Namespace processing is off in
// the readers here, so tags are matched by this part, whatever prefix the template uses.
QString localName(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString();
}

QString prefixOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

// Copies the token the reader stands on as it was written: names, prefixes and namespace declarations
// literally, so the copy declares exactly what the template did.
void copyToken(QXmlStreamReader& r, QXmlStreamWriter& w, const QStringList& dropAttributes = {}) {
    switch (r.tokenType()) {
    case QXmlStreamReader::StartDocument:
        w.writeStartDocument(r.documentVersion().isEmpty() ? QStringLiteral("1.0") : r.documentVersion().toString(),
                             r.isStandaloneDocument());
        break;
    case QXmlStreamReader::EndDocument: w.writeEndDocument(); break;
    case QXmlStreamReader::StartElement:
        w.writeStartElement(r.qualifiedName().toString());
        for (const QXmlStreamAttribute& a : r.attributes())
            if (!dropAttributes.contains(a.qualifiedName().toString()))
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        break;
    case QXmlStreamReader::EndElement: w.writeEndElement(); break;
    case QXmlStreamReader::Characters:
        if (r.isCDATA()) w.writeCDATA(r.text().toString());
        else w.writeCharacters(r.text().toString());
        break;
    case QXmlStreamReader::Comment: w.writeComment(r.text().toString()); break;
    case QXmlStreamReader::ProcessingInstruction:
        w.writeProcessingInstruction(r.processingInstructionTarget().toString(), r.processingInstructionData().toString());
        break;
    case QXmlStreamReader::EntityReference: w.writeEntityReference(r.name().toString()); break;
    default: break;
    }
}

// Splits a reference such as AB12 into numbers: A makes 1, B makes 1 * 26 + 2 = 28, and the rest
// is row 12. Small letters are taken too. The outputs are written only on success.
bool parseRef(QStringView ref, int* row, int* col) {
    int c = 0, i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t l = QChar::toUpper(ref.at(i).unicode());
        if (l < u'A' || l > u'Z') break;
        c = c * 26 + (l - u'A' + 1);
        if (c > 16384) return false;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || c <= 0 || r <= 0) return false;
    *row = r;
    *col = c;
    return true;
}

using Cells = QMap<int, QMap<int, WorkbookCell>>;

// `style` is the style index the template's cell had, so new content keeps the old look. A cleared
// cell with a style is written without a value, which leaves its borders and fill; without a style
// it is dropped altogether.
void writeCell(QXmlStreamWriter& w, const QString& p, int row, int col, const WorkbookCell& cell, const QString& style) {
    if (cell.kind == WorkbookCell::Empty && style.isEmpty()) return;
    w.writeStartElement(p + QStringLiteral("c"));
    w.writeAttribute(QStringLiteral("r"), columnLetters(col) + QString::number(row));
    if (!style.isEmpty()) w.writeAttribute(QStringLiteral("s"), style);
    if (cell.kind == WorkbookCell::Text) {
        // The text sits in the cell itself, so the package's shared string table need not be
        // changed.
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        w.writeStartElement(p + QStringLiteral("is"));
        w.writeStartElement(p + QStringLiteral("t"));
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(cell.text);
        w.writeEndElement();
        w.writeEndElement();
    } else if (cell.kind == WorkbookCell::Number) {
        w.writeTextElement(p + QStringLiteral("v"), QString::number(cell.number, 'g', 17));
    }
    w.writeEndElement();
}

void writeRowCells(QXmlStreamWriter& w, const QString& p, int row, const QMap<int, WorkbookCell>& cells) {
    for (auto c = cells.constBegin(); c != cells.constEnd(); ++c) writeCell(w, p, row, c.key(), c.value(), {});
}

void writeNewRow(QXmlStreamWriter& w, const QString& p, int row, const QMap<int, WorkbookCell>& cells) {
    bool any = false;
    for (const WorkbookCell& c : cells) any = any || c.kind != WorkbookCell::Empty;
    if (!any) return;   // a cleared cell of a row the template never had: nothing to write
    w.writeStartElement(p + QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("r"), QString::number(row));
    writeRowCells(w, p, row, cells);
    w.writeEndElement();
}

// The sheet's XML with the given cells in place of the template's; the cells of the template that are
// not touched, and everything around the sheet data, stay as they were.
QByteArray rewriteSheet(const QByteArray& xml, Cells pending, QString* error) {
    // One pass merges two lists that ascend by row, and within a row by column: the template's
    // cells and the pending ones. With pending rows 3 and 5 and template rows 4 and 5, row 3 is
    // written new before row 4, row 4 is copied, and the pending cells of row 5 are merged into
    // the template's. `pending` is this function's own copy, so using it up leaves the writer's
    // cells in place.
    QByteArray out;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    QXmlStreamWriter w(&out);
    QString p;
    bool inData = false, inRow = false;
    int rowNo = 0, colNo = 0, depth = 0;
    QMap<int, WorkbookCell> current;
    const auto flushBefore = [&](int row) {
        while (!pending.isEmpty() && pending.firstKey() < row) {
            writeNewRow(w, p, pending.firstKey(), pending.first());
            pending.erase(pending.begin());
        }
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            const QString name = localName(r.qualifiedName());
            if (depth == 1) p = prefixOf(r.qualifiedName());
            if (name == QStringLiteral("sheetData")) {
                inData = true;
            } else if (inData && !inRow && name == QStringLiteral("row")) {
                const int n = r.attributes().value(QStringLiteral("r")).toInt();
                rowNo = n > 0 ? n : rowNo + 1;
                colNo = 0;
                flushBefore(rowNo);
                current = pending.take(rowNo);
                inRow = true;
                // the span of the row's cells may change; it is only a hint
                copyToken(r, w, {QStringLiteral("spans")});
                continue;
            } else if (inRow && name == QStringLiteral("c")) {
                const auto a = r.attributes();
                int row = rowNo, col = colNo + 1;
                // The reference is optional; without a readable one the cell stands one column to
                // the right of the last.
                if (!parseRef(a.value(QStringLiteral("r")), &row, &col)) col = colNo + 1;
                colNo = col;
                while (!current.isEmpty() && current.firstKey() < col) {
                    writeCell(w, p, rowNo, current.firstKey(), current.first(), {});
                    current.erase(current.begin());
                }
                if (current.contains(col)) {
                    writeCell(w, p, rowNo, col, current.take(col), a.value(QStringLiteral("s")).toString());
                    // The old cell is passed over with its value and formula. That also reads its
                    // end tag, which the loop then never sees, hence the step back in depth.
                    r.skipCurrentElement();
                    --depth;
                    continue;
                }
            }
        } else if (r.isEndElement()) {
            --depth;
            const QString name = localName(r.qualifiedName());
            if (inRow && name == QStringLiteral("row")) {
                // What is left lies to the right of the template's last cell and must be written
                // before the row's end tag is copied below.
                writeRowCells(w, p, rowNo, current);
                current.clear();
                inRow = false;
            } else if (inData && name == QStringLiteral("sheetData")) {
                flushBefore(INT_MAX);
                inData = false;
            }
        }
        copyToken(r, w);
    }
    if (r.hasError()) {
        if (error) *error = r.errorString();
        return {};
    }
    return out;
}

// The workbook part set to recalculate every formula when it is opened.
QByteArray recalculateOnLoad(const QByteArray& xml, QString* error) {
    // calcPr's place among the workbook's children: before these
    static const QStringList after = {"oleSize",       "customWorkbookViews", "pivotCaches",       "smartTagPr",
                                      "smartTagTypes", "webPublishing",       "fileRecoveryPr",    "webPublishObjects",
                                      "extLst"};
    // Formulas in the template still store results worked out from its old cells; the flag has the
    // spreadsheet program compute them afresh on opening. It goes on an existing calcPr. Otherwise
    // one is added before the first element named in `after`, or just before the root's end tag
    // when there is none.
    QByteArray out;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    QXmlStreamWriter w(&out);
    QString p;
    int depth = 0;
    bool done = false;
    const auto writeCalc = [&] {
        w.writeEmptyElement(p + QStringLiteral("calcPr"));
        w.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
        done = true;
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            const QString name = localName(r.qualifiedName());
            if (depth == 1) p = prefixOf(r.qualifiedName());
            if (depth == 2 && name == QStringLiteral("calcPr")) {
                // The old flag is left out of the copy, since an attribute given twice makes XML
                // malformed. The writer keeps the start tag open until the next token, so the new
                // one can still be added.
                copyToken(r, w, {QStringLiteral("fullCalcOnLoad")});
                w.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                done = true;
                continue;
            }
            if (depth == 2 && !done && after.contains(name)) writeCalc();
        } else if (r.isEndElement()) {
            if (depth == 1 && !done) writeCalc();
            --depth;
        }
        copyToken(r, w);
    }
    if (r.hasError()) {
        if (error) *error = r.errorString();
        return {};
    }
    return out;
}

QByteArray readEntry(zip_t* z, const QString& name, bool* ok) {
    *ok = false;
    const QByteArray n = name.toUtf8();
    zip_file_t* f = zip_fopen(z, n.constData(), 0);
    if (!f) return {};
    QByteArray out;
    char buf[65536];
    // Ends as 0 when the whole entry has been read and as -1 on a read error. `ok` is set from
    // that, as an empty result alone could also be an empty entry.
    zip_int64_t got;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, qsizetype(got));
    zip_fclose(f);
    *ok = got == 0;
    return out;
}

[[noreturn]] void notACopyableWorkbook(const QString& path) {
    vb::raise(vb::PathFileAccess,
              QStringLiteral("Skráin er ekki vinnubók á .xlsx- eða .xlsm-sniði: ") + QFileInfo(path).fileName());
}

}  // namespace

void WorkbookWriter::discard() {
    m_sheets.clear();
    m_template.clear();
    m_active.clear();
    m_macros.clear();
    m_source.reset();
    m_parts.clear();
}

// Sheet names are taken as they are, not through sheetName, since m_parts is looked up by the very
// same spelling.
void WorkbookWriter::useTemplate(const QString& path, const QStringList& sheets) {
    // The qualified call skips the recording class's own discard, so opening a template does not
    // log one there.
    WorkbookWriter::discard();
    m_template = path;
    for (const QString& name : sheets) m_sheets.append(WorkbookSheet{name, {}, {}});
    if (!sheets.isEmpty()) m_active = sheets.first();
}

// The file is read in full before the writer's state changes, so one that cannot be used leaves
// the earlier contents in place. m_source and the parts are set last because useTemplate clears
// them.
void WorkbookWriter::openTemplate(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(vb::FileNotFound, vb::errorText(vb::FileNotFound) + QStringLiteral(": ") + path);
    // an .xls (or anything else) is no zip package; only a package can be copied entry by entry
    if (f.read(4) != QByteArray("PK\x03\x04", 4)) notACopyableWorkbook(path);
    f.close();
    auto source = std::make_shared<WorkbookFileSource>(path);
    QStringList names;
    QMap<QString, QString> parts;
    QString workbookPart;
    try {
        names = source->sheetNames();
        workbookPart = source->workbookPart();
        for (const QString& n : names) parts.insert(n, source->sheetPart(n));
    } catch (const vb::Error&) {
        notACopyableWorkbook(path);
    }
    useTemplate(path, names);
    m_source = source;
    m_parts = parts;
    m_workbookPart = workbookPart;
}

int WorkbookWriter::sheetIndex(const QString& name) const {
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int WorkbookWriter::existingSheet(const QString& name) const {
    const int i = sheetIndex(name);
    if (i < 0) vb::raise(vb::SubscriptOutOfRange, vb::errorText(vb::SubscriptOutOfRange) + QStringLiteral(": ") + name);
    return i;
}

// A cell set in this writer wins over the template's. A cleared one answers with an empty string
// and does not fall through to the template's old value.
QString WorkbookWriter::text(const QString& sheet, int row, int col) {
    const int i = existingSheet(sheet);
    if (const WorkbookCell* c = cell(i, row, col)) {
        switch (c->kind) {
        case WorkbookCell::Text: return c->text;
        case WorkbookCell::Number: return QString::number(c->number, 'g', 15);
        default: return {};
        }
    }
    if (!m_source) return {};
    QString t = m_source->requestCell(m_sheets[i].name, row, col);
    t.chop(2);
    return t;
}

void WorkbookWriter::setText(const QString& sheet, int row, int col, const QString& text) {
    setText(existingSheet(sheet), row, col, text);
}

void WorkbookWriter::setNumber(const QString& sheet, int row, int col, double value) {
    setNumber(existingSheet(sheet), row, col, value, QString());
}

// The Empty entry that at() leaves behind is what blanks the template's cell on saving.
void WorkbookWriter::clear(const QString& sheet, int row, int col) { at(existingSheet(sheet), row, col); }

void WorkbookWriter::activate(const QString& sheet) { m_active = m_sheets[existingSheet(sheet)].name; }

void WorkbookWriter::runMacro(const QString& name) { m_macros << name; }

// The archive is edited inside the .part copy, so entries that are not replaced, such as images or
// macro code, are carried over untouched. Sheets without entries in the map are among them.
bool WorkbookWriter::saveCopy(const QString& path, QString* error) const {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(m_template).absoluteFilePath())
        return fail(QStringLiteral("Sniðmátið sjálft er aldrei skrifað: ") + path);
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    // the copy starts as the template byte for byte; only the touched parts are replaced
    if (!QFile::copy(m_template, part)) return fail(QStringLiteral("Gat ekki afritað ") + m_template);
    // The copy takes on the template's permissions; a read-only template would otherwise give a
    // copy that cannot be changed.
    QFile(part).setPermissions(QFile(part).permissions() | QFileDevice::WriteOwner);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(part).constData(), 0, &err);
    // The way out for failures once the archive is being opened: pending changes are dropped and
    // the part is removed. It goes by z, so z must be null when the archive has been closed, or it
    // would be discarded a second time.
    const auto abandon = [&](const QString& why) {
        if (z) zip_discard(z);
        QFile::remove(part);
        return fail(why);
    };
    if (!z) return abandon(QStringLiteral("Gat ekki opnað ") + part);
    std::vector<QByteArray> keep;   // libzip reads the new parts when the archive is closed
    const auto replace = [&](const QString& entry, const QByteArray& data) {
        keep.push_back(data);
        const QByteArray n = entry.toUtf8();
        const zip_int64_t idx = zip_name_locate(z, n.constData(), 0);
        // The last 0 tells libzip not to free the buffer: `keep` owns it, and it has to stay
        // unchanged until zip_close.
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        if (!src) return false;
        if (idx < 0 || zip_file_replace(z, zip_uint64_t(idx), src, 0) < 0) {
            zip_source_free(src);
            return false;
        }
        return true;
    };
    keep.reserve(size_t(m_sheets.size()) + 1);
    QString why;
    for (const WorkbookSheet& s : m_sheets) {
        if (s.cells.isEmpty()) continue;
        const QString entry = m_parts.value(s.name);
        bool ok = false;
        const QByteArray xml = readEntry(z, entry, &ok);
        if (!ok) return abandon(QStringLiteral("Gat ekki lesið ") + entry);
        const QByteArray copy = rewriteSheet(xml, s.cells, &why);
        if (copy.isEmpty() || !replace(entry, copy)) return abandon(s.name + QStringLiteral(": ") + why);
    }
    bool ok = false;
    const QByteArray wb = readEntry(z, m_workbookPart, &ok);
    if (!ok) return abandon(QStringLiteral("Gat ekki lesið ") + m_workbookPart);
    const QByteArray calc = recalculateOnLoad(wb, &why);
    if (calc.isEmpty() || !replace(m_workbookPart, calc)) return abandon(m_workbookPart + QStringLiteral(": ") + why);
    // A failed close leaves the archive open. The message is fetched before abandon discards the
    // archive, and its error text with it.
    if (zip_close(z) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(z));
        return abandon(reason);
    }
    z = nullptr;
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return fail(QStringLiteral("Gat ekki vistað ") + path);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Recording

namespace {
QString refOf(int row, int col) { return columnLetters(col) + QString::number(row); }
}  // namespace

// The record uses the spelling in m_sheetNames, found by index, so "data" and "Data" land under
// the same key. That works because openTemplate hands useTemplate that very list, in the same
// order.
void RecordingWorkbookWriter::note(const QString& sheet, int row, int col, const QString& value) {
    const QString name = m_sheetNames.value(existingSheet(sheet));
    m_record.cells[name][refOf(row, col)] = value;
}

// The path is only logged: the sheets come from m_sheetNames and no file is read.
void RecordingWorkbookWriter::openTemplate(const QString& path) {
    m_record.log << QStringLiteral("open ") + path;
    useTemplate(path, m_sheetNames);
}

// Cells written through this class are answered by the base class; for the others m_values stands
// in for the template's contents.
QString RecordingWorkbookWriter::text(const QString& sheet, int row, int col) {
    const int i = existingSheet(sheet);
    if (cell(i, row, col)) return WorkbookWriter::text(sheet, row, col);
    return m_values.value(m_sheetNames.value(i)).value(refOf(row, col));
}

void RecordingWorkbookWriter::setText(const QString& sheet, int row, int col, const QString& text) {
    // The base call comes first: it throws on an unknown sheet or a cell outside the grid, and
    // then nothing is logged.
    WorkbookWriter::setText(sheet, row, col, text);
    m_record.log << sheet + u'!' + refOf(row, col) + u'=' + text;
    note(sheet, row, col, text);
}

void RecordingWorkbookWriter::setNumber(const QString& sheet, int row, int col, double value) {
    WorkbookWriter::setNumber(sheet, row, col, value);
    // The # sets a number apart from text in the record: the number 5 is noted as "#5", the text 5
    // as "5".
    const QString v = u'#' + QString::number(value, 'g', 15);
    m_record.log << sheet + u'!' + refOf(row, col) + u'=' + v;
    note(sheet, row, col, v);
}

void RecordingWorkbookWriter::clear(const QString& sheet, int row, int col) {
    WorkbookWriter::clear(sheet, row, col);
    m_record.log << sheet + u'!' + refOf(row, col) + QStringLiteral(" clear");
    m_record.cells[m_sheetNames.value(existingSheet(sheet))].remove(refOf(row, col));
}

void RecordingWorkbookWriter::activate(const QString& sheet) {
    WorkbookWriter::activate(sheet);
    m_record.log << QStringLiteral("activate ") + sheet;
}

void RecordingWorkbookWriter::runMacro(const QString& name) {
    WorkbookWriter::runMacro(name);
    m_record.log << QStringLiteral("macro ") + name;
}

// No file is written and the answer is always success; the path is kept in the record.
bool RecordingWorkbookWriter::saveAs(const QString& path, QString*) const {
    m_record.log << QStringLiteral("save ") + path;
    m_record.savedAs = path;
    return true;
}

void RecordingWorkbookWriter::discard() {
    m_record.log << QStringLiteral("discard");
    m_record.discarded = true;
    WorkbookWriter::discard();
}

// ---------------------------------------------------------------------------------------------

namespace {
std::function<std::unique_ptr<WorkbookWriter>()>& maker() {
    static std::function<std::unique_ptr<WorkbookWriter>()> m;
    return m;
}
}  // namespace

// An installed maker decides which writer callers get. Without one, or after an empty function has
// been set, it is the plain WorkbookWriter.
std::unique_ptr<WorkbookWriter> newWorkbookWriter() {
    if (maker()) return maker()();
    return std::make_unique<WorkbookWriter>();
}

void setWorkbookWriterMaker(std::function<std::unique_ptr<WorkbookWriter>()> m) { maker() = std::move(m); }

}  // namespace adapters
