#pragma once
// The report engine: a paged document written paragraph by paragraph and table by table, in twips
// from the top left of the page. Pages break by themselves while writing; each new page raises
// NewPage inside the call that began it, so a frame can write its band and repeat headings there.
// After EndDoc the page count is known and finished pages can be drawn over (page headers).
// Everything written is kept as a display list, which the preview, the printer and the PDF export
// replay and tests read.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QImage;
class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace adapters {

class PrintDevice;

struct ReportItem {
    enum Kind { Text, Fill, Rule } kind = Text;
    QRectF rect;        // twips on the page; a rule is drawn along the rectangle's top edge
    QString text;
    QString fontName;   // as the report named it; the face is substituted when drawn
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    int align = 0;      // Qt alignment flags of the text in its rectangle
    QColor color = Qt::black;
    bool overlay = false;  // drawn over the finished page
    QString cellText;      // a line of a table cell: the cell's whole text, whatever its lines show
};

struct ReportPage {
    std::vector<ReportItem> items;
    QStringList texts() const;  // the page's texts in writing order, overlays last
};

class ReportDocument {
public:
    ReportDocument();
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Raised for page 1 inside StartDoc and at each automatic page break.
    std::function<void()> NewPage;

    void StartDoc();        // discards the document shown
    void EndDoc();
    int PageCount() const { return int(m_pages.size()); }
    bool isOpen() const { return m_open; }
    void StartOverlay(int page);  // pages counted from 1
    void EndOverlay();

    void Paragraph(const QString& text);   // writes and ends the line; "" is a blank line
    void Text(const QString& text);        // writes at the current position
    void Table(const QString& formatAndRows);  // "format;row;row;"

    void StartTable();
    void AddTable(const QString& format, const QString& header, const QString& body,
                  const QColor& headerShade = Qt::white, const QColor& bodyShade = Qt::white, bool append = true);
    void EndTable();
    // A setting of one cell of the table being built, rows counted from 1 in adding order.
    // 24 with 7: the cell keeps to one line, its font shrunk to the cell's width.
    void setTableCell(int setting, int row, int col, int value);
    int TableCell(int setting, int row, int col) const;

    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    int FontSize() const;   // whole points, as read back
    void setFontSize(double points) { m_fontSize = points; }
    bool FontBold() const { return m_bold; }
    void setFontBold(bool on) { m_bold = on; }
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool on) { m_italic = on; }
    int TextAlign() const { return m_textAlign; }    // 0 left, 1 centre, 2 right, 3 justify
    void setTextAlign(int a) { m_textAlign = a; }
    int TableBorder() const { return m_tableBorder; }  // 0 none, 1 boxed rows, 2 closing rule, 5 shades only
    void setTableBorder(int b) { m_tableBorder = b; }

    double CurrentX() const { return m_x; }
    void setCurrentX(double x) { m_x = x; }
    double CurrentY() const { return m_y; }
    void setCurrentY(double y);

    int Orientation() const { return m_orientation; }  // 0 portrait, 1 landscape
    void setOrientation(int o) { m_orientation = o == 1 ? 1 : 0; }
    int PaperSize() const { return 9; }  // A4 is the only paper
    void setPaperSize(int) {}
    double MarginLeft() const { return m_marginLeft; }
    void setMarginLeft(double twips);
    double MarginTop() const { return m_marginTop; }
    void setMarginTop(double twips);
    double MarginBottom() const { return m_marginBottom; }
    void setMarginBottom(double twips) { m_marginBottom = twips; }
    double MarginRight() const { return m_marginRight; }
    void setMarginRight(double twips) { m_marginRight = twips; }
    double IndentLeft() const { return m_indentLeft; }
    void setIndentLeft(double twips) { m_indentLeft = twips; }
    double IndentFirst() const { return m_indentFirst; }
    void setIndentFirst(double twips) { m_indentFirst = twips; }
    double SpaceBefore() const { return m_spaceBefore; }
    void setSpaceBefore(double twips) { m_spaceBefore = twips; }
    double SpaceAfter() const { return m_spaceAfter; }
    void setSpaceAfter(double twips) { m_spaceAfter = twips; }
    QString DocName() const { return m_docName; }
    void setDocName(const QString& name) { m_docName = name; }

    double PageWidth() const;   // twips
    double PageHeight() const;
    QSizeF pageSizeTwips() const { return {PageWidth(), PageHeight()}; }

    // The display list.
    const std::vector<ReportPage>& pages() const { return m_pages; }
    QStringList texts() const;  // every page's texts in page order

    // Replays one page (from 0) onto a painter whose device is scaled to the page; false outside the pages.
    bool renderPage(QPainter& painter, int page, double devicePerTwip) const;
    // Every page to a paged device (a printer or PDF writer) laid out for this document's pages.
    bool renderAll(QPagedPaintDevice& device) const;
    QImage pageImage(int page, double dpi = 96) const;
    // Prints every page on the program's print device; progress(page, count) before each page may
    // return false to stop the job. False when the device could not start or finish the job.
    bool printTo(PrintDevice& device, const std::function<bool(int, int)>& progress = {}) const;
    // Writes a PDF file; false (nothing left half written) when the file cannot be written.
    bool exportPdf(const QString& path, const QString& title, const QString& creator = QString()) const;

private:
    struct Column {
        double width = 0;
        int align = 0;       // 0 left, 1 centre, 2 right
        bool noWrap = false; // "+": the cell keeps to one line
    };
    struct TableRow {
        std::vector<Column> columns;
        QStringList cells;
        QColor shade;           // invalid: no fill
        QString fontName;
        double fontSize = 10;
        bool bold = false;
        bool italic = false;
        int border = 0;
    };

    QFont currentFont() const;
    QFont fontFor(const QString& name, double size, bool bold, bool italic) const;
    double lineHeight(const QFont& f) const;
    double textWidth(const QString& text, const QFont& f) const;
    // Lines of text broken at spaces to the room of each line (the first may have less); a word wider
    // than its line's room and than column is divided where it reaches the wider of the two.
    QStringList wrap(const QString& text, const QFont& f, double firstWidth, double width, double column = 0) const;
    double bodyBottom() const { return PageHeight() - m_marginBottom; }
    double contentLeft() const { return m_marginLeft + m_indentLeft; }
    double contentRight() const { return PageWidth() - m_marginRight; }

    void beginPage();
    void ensureRoom(double height);
    void add(ReportItem item);
    ReportItem textItem(const QRectF& rect, const QString& text, const QFont& font, int align) const;
    void endPendingLine();
    static std::vector<Column> parseFormat(const QString& format);
    static QStringList splitRows(const QString& rows);
    TableRow makeRow(const std::vector<Column>& columns, const QString& cells, const QColor& shade) const;
    using CellSettings = std::map<std::pair<int, int>, std::map<int, int>>;  // (row, col) -> setting -> value
    void layoutRows(const std::vector<TableRow>& rows, const CellSettings& settings);

    std::vector<ReportPage> m_pages;
    bool m_open = false;
    int m_overlayPage = -1;
    bool m_inNewPage = false;
    bool m_pageFresh = false;    // nothing written on the current page yet
    double m_lineRest = 0;       // height of what Text left on the current line

    bool m_inTable = false;
    bool m_lastWasTable = false;  // an appended table then shows no header again
    std::vector<TableRow> m_tableRows;
    CellSettings m_cellSettings;
    CellSettings m_lastCellSettings;   // of the table ended last: read back after its end

    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_italic = false;
    int m_textAlign = 0;
    int m_tableBorder = 0;
    double m_x = 0;
    double m_y = 0;
    int m_orientation = 0;
    double m_marginLeft = 1440;
    double m_marginTop = 1440;
    double m_marginBottom = 1440;
    double m_marginRight = 720;
    double m_indentLeft = 0;
    double m_indentFirst = 0;
    double m_spaceBefore = 0;
    double m_spaceAfter = 0;
    QString m_docName;
    std::unique_ptr<QImage> m_metrics;
};

}  // namespace adapters
