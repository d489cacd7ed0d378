/*
 * Builds the XML parts of an .xlsx package in memory and zips them into one file. The caller fills
 * a Workbook with sheets of cells and passes it to write, which turns each cell into XML by the
 * type of its value and gathers the texts of all sheets in one shared list. The parts wait in a
 * map keyed by entry name until the archive is filled from it at the end. A false result means
 * that the archive could not be opened, filled or closed.
 */
#pragma once
// Writes a small workbook file for tests: worksheets of rows, shared strings for texts, numbers with an
// optional number format, written with libzip.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <zip.h>

#include <map>
#include <vector>

namespace testxlsx {

struct Cell {
    // Row and column count from 1, and write does not check them: row 3, column 2 becomes B3.
    int row;
    int col;
    QVariant value;    // QString: shared string; double or int: number
    // Written for numbers only; a text cell carries no style.
    int style = 0;     // index into Workbook::formats, 0 = General
    bool inlineString = false;
};

struct Sheet {
    QString name;
    std::vector<Cell> cells;
};

struct Workbook {
    std::vector<Sheet> sheets;
    QStringList formats;  // custom format codes; style i + 1 uses formats[i]
    std::map<std::string, QByteArray> extraParts;   // further entries as they are, "xl/vbaProject.bin"
    // Inserted without escaping, so it must be well-formed XML already.
    QString workbookTail;                           // XML after the sheets list, "<calcPr calcId=\"1\"/>"
};

inline QString colName(int col) {
    QString out;
    // Letters have no zero digit, hence the col - 1. For 28, 27 % 26 = 1 gives B and 27 / 26 = 1
    // leaves 1, which gives A in front: AB. Zero or less gives an empty name.
    while (col > 0) {
        out.prepend(QChar(u'A' + (col - 1) % 26));
        col = (col - 1) / 26;
    }
    return out;
}

inline QString esc(QString t) {
    // The ampersand must go first; replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    return t.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
}

inline bool write(const QString& path, const Workbook& wb) {
    std::map<std::string, QByteArray> parts;
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>");
    QString rels = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QString sheetsXml;
    QStringList shared;
    for (size_t i = 0; i < wb.sheets.size(); ++i) {
        // This number ties the parts together: the sheet's file name, its sheetId and its
        // relationship id all use it and must agree.
        const int n = int(i) + 1;
        types += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>").arg(n);
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/worksheet\" Target=\"worksheets/sheet%1.xml\"/>").arg(n);
        sheetsXml += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(esc(wb.sheets[i].name)).arg(n);
        // Keyed by row, so cells of one row are joined and rows come out in rising order however
        // the cells are listed. Within a row they keep the caller's order, so list them by rising
        // column.
        std::map<int, QString> rows;
        for (const Cell& c : wb.sheets[i].cells) {
            const QString ref = colName(c.col) + QString::number(c.row);
            QString x;
            if (c.value.typeId() == QMetaType::QString && c.inlineString) {
                // Both values go into one arg call, so a "%1" inside the text is not taken for a
                // placeholder.
                x = QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, esc(c.value.toString()));
            } else if (c.value.typeId() == QMetaType::QString) {
                // Repeated texts are not merged, so the cell's index is simply the last position
                // in the list: 0 for the first text of the workbook.
                shared << c.value.toString();
                x = QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.size() - 1);
            } else {
                x = QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>").arg(ref).arg(c.style).arg(c.value.toDouble(), 0, 'g', 17);
            }
            rows[c.row] += x;
        }
        QString data;
        for (const auto& [r, cells] : rows) data += QStringLiteral("<row r=\"%1\">%2</row>").arg(r).arg(cells);
        parts["xl/worksheets/sheet" + std::to_string(n) + ".xml"] =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetData>%1</sheetData></worksheet>").arg(data).toUtf8();
    }
    // The sheets hold the relationship ids from 1 up, so the shared strings and the styles take
    // the next two: rId4 and rId5 after three sheets.
    const int extra = int(wb.sheets.size());
    rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>").arg(extra + 1);
    rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/styles\" Target=\"styles.xml\"/>").arg(extra + 2);
    rels += QStringLiteral("</Relationships>");
    types += QStringLiteral("</Types>");
    QString sst = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    // Without the preserve attribute a reader may drop blanks at the start and end of a text.
    for (const QString& s : shared) sst += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(esc(s));
    sst += QStringLiteral("</sst>");
    // The first entry is General, style 0. Each custom format adds one behind it, so formats[0]
    // becomes style 1. Their ids start at 164 because lower ones are kept for built-in formats.
    QString fmts, xfs = QStringLiteral("<xf numFmtId=\"0\"/>");
    for (qsizetype i = 0; i < wb.formats.size(); ++i) {
        // Quotes are common in format codes and would end the attribute. They are replaced after
        // esc, which would otherwise escape the ampersand of "&quot;" again.
        fmts += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(164 + i).arg(esc(wb.formats[i]).replace(u'"', QStringLiteral("&quot;")));
        xfs += QStringLiteral("<xf numFmtId=\"%1\"/>").arg(164 + i);
    }
    parts["[Content_Types].xml"] = types.toUtf8();
    parts["_rels/.rels"] = QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts["xl/workbook.xml"] =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                       "<sheets>%1</sheets>%2</workbook>").arg(sheetsXml, wb.workbookTail).toUtf8();
    parts["xl/_rels/workbook.xml.rels"] = rels.toUtf8();
    parts["xl/sharedStrings.xml"] = sst.toUtf8();
    parts["xl/styles.xml"] =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<numFmts>%1</numFmts><cellXfs>%2</cellXfs></styleSheet>").arg(fmts, xfs).toUtf8();

    // Added last, so an extra part with the name of a generated one replaces it.
    for (const auto& [name, data] : wb.extraParts) parts[name] = data;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& [name, data] : parts) {
        // The final 0 means libzip neither copies nor frees the bytes: parts must stay alive and
        // unchanged until zip_close has read them.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // freed here.
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    // The entries are read and the file is written only now, so a write error, such as a full
    // disk, shows here.
    return zip_close(z) == 0;
}

}  // namespace testxlsx
