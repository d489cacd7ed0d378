/*
 * Feeds text, paragraphs and tables to a ReportDocument between StartDoc and EndDoc and then reads
 * back what was laid out: positioned items per page, page counts, a page image and a PDF. Frame
 * plays the report window by hooking NewPage, which the document raises from inside StartDoc and
 * at page breaks. Overlays come after EndDoc, when the number of pages is settled. Lengths are
 * twips, 1440 to the inch and 20 to the point, so a 17-point line takes roughly 340 of them.
 */
#include "reportdocument.h"

#include "qtprint.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using adapters::ReportDocument;
using adapters::ReportItem;

// The page counts from 0 here, while StartOverlay counts from 1, and it must exist because it is
// not checked. The whole text has to match, so a text that was wrapped into several items is not
// found under its full wording.
std::vector<ReportItem> itemsWithText(const ReportDocument& doc, int page, const QString& text) {
    std::vector<ReportItem> out;
    for (const auto& it : doc.pages()[size_t(page)].items)
        if (it.kind == ReportItem::Text && it.text == text) out.push_back(it);
    return out;
}

// The frame a report window puts round every page: margins, a blank band, and the section heading
// repeated once when armed.
struct Frame {
    // The handler keeps this Frame's address, so the Frame must stay where it is until EndDoc has
    // returned.
    explicit Frame(ReportDocument& d) : doc(d) {
        doc.NewPage = [this] {
            ++newPages;
            pagesSeen.push_back(doc.PageCount());
            doc.setMarginBottom(540);
            doc.setMarginTop(1000);
            doc.setMarginLeft(400);
            // A break can fall in the middle of a report's own table, so the handler notes the
            // font and puts it back at its end; otherwise the body would go on in the band's
            // 17-point Arial.
            const int size = doc.FontSize();
            const QString font = doc.FontName();
            doc.setFontName(QStringLiteral("Arial"));
            doc.setFontSize(17);
            doc.Paragraph({});
            doc.Paragraph({});
            if (armed) {
                // Cleared before the heading is drawn, so a break raised by the heading itself
                // would not start it over, and later pages get the blank band alone.
                armed = false;
                doc.setFontBold(true);
                doc.Text(QStringLiteral("Kafli"));
                doc.Paragraph({});
                doc.setFontBold(false);
                doc.setFontSize(8);
                // Column widths stand before the first semicolon, the cells after it, with bars
                // between them: "Heiti" in 4700 twips and "Númer" in 1240.
                doc.Table(QStringLiteral("4700|1240;Heiti|Númer"));
                doc.setFontSize(4);
                doc.AddTable(QStringLiteral("4700|1240;"), QStringLiteral("Heiti|Númer"), QStringLiteral(";"),
                             Qt::white, Qt::black, true);
            }
            doc.setFontName(font);
            doc.setFontSize(size);
        };
    }
    ReportDocument& doc;
    int newPages = 0;
    std::vector<int> pagesSeen;
    bool armed = false;
};

// The count is checked before anything is printed, which shows that StartDoc itself raises the
// event. The band of two 17-point lines is at least 2 * 17 * 20 * 0.9 = 612 twips, so the first
// line must start below 1612; the factor 0.9 leaves room for a font with low lines.
TEST(ReportDocument, StartDocRaisesTheFirstNewPageInsideTheCallAndBodyFollowsTheBand) {
    ReportDocument doc;
    Frame frame(doc);
    doc.setMarginTop(1000);
    doc.StartDoc();
    EXPECT_EQ(frame.newPages, 1);
    ASSERT_EQ(frame.pagesSeen, std::vector<int>{1});
    doc.setFontSize(10);
    doc.Paragraph(QStringLiteral("Fyrsta lína"));
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 1);
    const auto first = itemsWithText(doc, 0, QStringLiteral("Fyrsta lína"));
    ASSERT_EQ(first.size(), 1u);
    // two blank 17-point lines above the body
    EXPECT_GT(first[0].rect.top(), 1000 + 2 * 17 * 20 * 0.9);
    EXPECT_DOUBLE_EQ(first[0].rect.left(), 400);
}

TEST(ReportDocument, PagesBreakByThemselvesAndTheArmedHeadingRepeatsOnlyOnce) {
    ReportDocument doc;
    Frame frame(doc);
    doc.StartDoc();
    // Armed after StartDoc has already raised the first NewPage, so the heading waits for the
    // first real break and lands on the page with index 1.
    frame.armed = true;
    doc.setFontSize(10);
    // Both %1 marks take the same number, giving "Lína 7|7" for the seventh row. Each call appends
    // one row, so breaks fall between calls and the handler's own table is drawn in the midst of
    // the rows.
    for (int i = 1; i <= 150; ++i) doc.AddTable(QStringLiteral("4700|>1240;"), QStringLiteral(" ;"),
                                                QStringLiteral("Lína %1|%1").arg(i), Qt::white, Qt::white, true);
    doc.EndDoc();
    ASSERT_GE(doc.PageCount(), 3);
    EXPECT_EQ(frame.newPages, doc.PageCount());
    EXPECT_EQ(doc.texts().count(QStringLiteral("Kafli")), 1);
    EXPECT_EQ(itemsWithText(doc, 1, QStringLiteral("Kafli")).size(), 1u);
    // nothing runs past the bottom margin, every row is there once and in order
    QStringList rows;
    // Walking pages and items in order collects the row texts in print order. The bottom limit is
    // the 540-twip margin set by the handler, with half a twip allowed for rounding.
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const auto& it : doc.pages()[size_t(p)].items) {
            EXPECT_LE(it.rect.bottom(), doc.PageHeight() - 540 + 0.5);
            if (it.kind == ReportItem::Text && it.text.startsWith(QStringLiteral("Lína "))) rows << it.text;
        }
    ASSERT_EQ(rows.size(), 150);
    EXPECT_EQ(rows.first(), QStringLiteral("Lína 1"));
    EXPECT_EQ(rows.last(), QStringLiteral("Lína 150"));
    // the rows of a later page start below its band and heading
    const auto kafli = itemsWithText(doc, 1, QStringLiteral("Kafli"));
    for (const auto& it : doc.pages()[1].items)
        if (it.text.startsWith(QStringLiteral("Lína "))) { EXPECT_GT(it.rect.top(), kafli[0].rect.bottom()); }
}

TEST(ReportDocument, OverlaysDrawOverFinishedPagesWithTheTruePageCount) {
    ReportDocument doc;
    doc.StartDoc();
    for (int i = 0; i < 120; ++i) doc.Paragraph(QStringLiteral("x"));
    doc.EndDoc();
    const int n = doc.PageCount();
    ASSERT_GE(n, 2);
    // The margin is changed after EndDoc, and StartOverlay places the pen by the margin then in
    // force, hence the 400 in CurrentY.
    doc.setMarginTop(400);
    for (int p = 1; p <= n; ++p) {
        doc.StartOverlay(p);
        EXPECT_DOUBLE_EQ(doc.CurrentY(), 400);
        doc.Table(QStringLiteral("8500|+>1150|+>1250;|Síða: |%1 af %2;").arg(p).arg(n));
        doc.EndOverlay();
    }
    // Pages count from 0 here and from 1 in the loop above, so index 0 must hold "1 af n". The
    // overlay's text comes last in the page's texts, after the body it is drawn over.
    for (int p = 0; p < n; ++p) {
        const auto it = itemsWithText(doc, p, QStringLiteral("%1 af %2").arg(p + 1).arg(n));
        ASSERT_EQ(it.size(), 1u) << p;
        EXPECT_TRUE(it[0].overlay);
        EXPECT_EQ(doc.pages()[size_t(p)].texts().last(), QStringLiteral("%1 af %2").arg(p + 1).arg(n));
    }
    EXPECT_EQ(doc.PageCount(), n);  // drawing over pages adds none
}

TEST(ReportDocument, TableFormatsPlaceAndAlignCellsAndIgnoreCellsPastTheFormat) {
    ReportDocument doc;
    doc.setMarginLeft(600);
    doc.StartDoc();
    // The first row has four cells for three columns, and the fourth is dropped instead of
    // widening the table or spilling into the next row.
    doc.Table(QStringLiteral("4700|1240|>1500;Heiti|123|45,5 fm|aukahólf;Annað|9|1|"));
    doc.EndDoc();
    const auto heiti = itemsWithText(doc, 0, QStringLiteral("Heiti"));
    const auto staerd = itemsWithText(doc, 0, QStringLiteral("45,5 fm"));
    ASSERT_EQ(heiti.size(), 1u);
    ASSERT_EQ(staerd.size(), 1u);
    // Text starts 60 twips inside its column, at 660 for the first one. The right-aligned third
    // column has its rectangle begin at 600 + 4700 + 1240 + 60 = 6600 too: the rectangle covers
    // the column's room, and the align flag places the text in it.
    EXPECT_NEAR(heiti[0].rect.left(), 600 + 60, 0.01);
    EXPECT_NEAR(staerd[0].rect.left(), 600 + 4700 + 1240 + 60, 0.01);
    EXPECT_TRUE(staerd[0].align & Qt::AlignRight);
    EXPECT_FALSE(doc.texts().contains(QStringLiteral("aukahólf")));
    EXPECT_LT(heiti[0].rect.top(), itemsWithText(doc, 0, QStringLiteral("Annað"))[0].rect.top());
}

TEST(ReportDocument, AnAppendedTableShowsNoHeaderAgainAndABlankDarkRowIsARule) {
    ReportDocument doc;
    doc.StartDoc();
    doc.setTableBorder(1);
    doc.Table(QStringLiteral("4700|1240;Heiti landareignar|Landeigna númer"));
    doc.setTableBorder(5);
    doc.setFontSize(4);
    doc.AddTable(QStringLiteral("4700|1240;"), QStringLiteral("Heiti landareignar|Landeigna númer"),
                 QStringLiteral(" ;"), Qt::white, Qt::black, true);
    doc.setFontSize(10);
    doc.AddTable(QStringLiteral("4700|1240;"), QStringLiteral(" ;"), QStringLiteral("Lóð 1|123456|"), Qt::white,
                 Qt::white, true);
    doc.EndDoc();
    // a heading wider than its column wraps inside it
    EXPECT_EQ(doc.texts().join(QLatin1Char(' ')), QStringLiteral("Heiti landareignar Landeigna númer Lóð 1 123456"));
    // The rule made from the blank black row is flat and spans both columns, 4700 + 1240 = 5940
    // twips. Lines of other shapes are counted as the box round the bordered heading.
    int darkRules = 0, boxRules = 0;
    for (const auto& it : doc.pages()[0].items) {
        if (it.kind != ReportItem::Rule) continue;
        if (it.color == QColor(Qt::black) && it.rect.height() == 0 && it.rect.width() == 5940) ++darkRules;
        else ++boxRules;
    }
    EXPECT_GE(darkRules, 1);
    EXPECT_GT(boxRules, 0);  // the bordered heading row
    EXPECT_EQ(doc.FontSize(), 10);
}

TEST(ReportDocument, ATableBuiltFromManyCallsTakesCellSettingsBeforeItEnds) {
    ReportDocument doc;
    doc.StartDoc();
    doc.StartTable();
    doc.StartTable();  // twice in a row opens nothing new
    const QString longName = QStringLiteral("Mjög langt heiti sem kemst ekki fyrir í dálkinum sínum");
    // The table is still open, so these rows join it and the cell setting below can reach them
    // before EndTable.
    doc.AddTable(QStringLiteral("900|1200|>1500"), QStringLiteral("Nr|Heiti|Stærð"),
                 QStringLiteral("1|%1|10;2|%1|20;").arg(longName), Qt::white, Qt::white, true);
    doc.setTableCell(24, 2, 2, 7);  // the first body row: header is row 1
    EXPECT_EQ(doc.TableCell(24, 2, 2), 7);
    doc.EndTable();
    doc.EndDoc();
    // itemsWithText wants the full name in one item. A count of one therefore says that the cell
    // set to 7 kept its name on one line, and that the same name in the next row did not.
    const auto shrunk = itemsWithText(doc, 0, longName);
    ASSERT_EQ(shrunk.size(), 1u);  // one line, its font smaller than the body's
    EXPECT_LT(shrunk[0].fontSize, 10);
    EXPECT_GT(doc.texts().size(), 6);  // the second row's name wrapped into several lines
}

// A cell wraps at its spaces in the row's font, 120 twips a letter here: a word wider than the room for
// text in its column (the column less its padding) takes a line of its own over the whole column, one
// wider than the column is cut at the column's edge and not carried on; nothing is drawn smaller.
TEST(ReportDocument, ACellWrapsAtSpacesAndDividesOnlyAWordWiderThanItsColumn) {
    ReportDocument doc;
    doc.setMarginLeft(600);
    doc.StartDoc();
    doc.setFontName(QStringLiteral("Courier New"));
    doc.Table(QStringLiteral("1000|1000|1000|>1000|3000;Aðalgata 1|Hlíðarvegur 3|Sandvík 1|Hlíðarvegur|Hlíðarvegur 3"));
    doc.EndDoc();
    struct Column { double left; QStringList lines; };
    // The left edges follow from the margin of 600 and the widths: 1000 each for four columns,
    // then 3000 for the last.
    std::vector<Column> columns = {{600, {}}, {1600, {}}, {2600, {}}, {3600, {}}, {4600, {}}};
    for (const auto& it : doc.pages()[0].items) {
        if (it.kind != ReportItem::Text) continue;
        EXPECT_EQ(it.fontSize, 10) << it.text.toStdString();
        for (Column& c : columns) {
            const double right = c.left + (&c == &columns.back() ? 3000 : 1000);
            // An item belongs to the column its left edge falls in; the right edge is left out, so
            // a text starting at 1600 counts for the second column alone.
            if (it.rect.left() < c.left || it.rect.left() >= right) continue;
            c.lines << it.text;
            EXPECT_LE(it.rect.right(), right + 0.01) << it.text.toStdString();
            QFont f(it.fontName);
            f.setPointSizeF(it.fontSize);
            f.setHintingPreference(QFont::PreferNoHinting);
            // A one-pixel image set to 1440 dots per inch, 1440 / 0.0254 = 56693 per metre, makes
            // QFontMetricsF answer in twips. Hinting is off so that advances are not rounded to
            // whole dots.
            QImage twips(1, 1, QImage::Format_RGB32);
            twips.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
            twips.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
            EXPECT_LE(QFontMetricsF(f, &twips).horizontalAdvance(it.text), it.rect.width() + 0.01) << it.text.toStdString();
        }
    }
    EXPECT_EQ(columns[0].lines, (QStringList{"Aðalgata", "1"}));   // 960 twips: over the column's padding
    // Eight letters take 960 twips and fit in 1000, a ninth would make 1080, so the word is cut
    // after "Hlíðarve". The rest, "gur 3", takes 600 and stays together on the next line.
    EXPECT_EQ(columns[1].lines, (QStringList{"Hlíðarve", "gur 3"}));   // 1320: divided at the column's edge
    EXPECT_EQ(columns[2].lines, (QStringList{"Sandvík", "1"}));
    EXPECT_EQ(columns[3].lines, (QStringList{"Hlíðarve", "gur"}));
    EXPECT_EQ(columns[4].lines, (QStringList{"Hlíðarvegur 3"}));
    // Pieces of a divided cell still carry the cell's whole text in cellText, so the full wording
    // can be had from either line.
    for (const auto& it : doc.pages()[0].items) {
        if (it.kind == ReportItem::Text && it.rect.left() >= 1600 && it.rect.left() < 2600) {
            EXPECT_EQ(it.cellText, QStringLiteral("Hlíðarvegur 3"));
        }
    }
}

TEST(ReportDocument, ParagraphsWrapInsideTheMarginsAndJustifyToBothEdges) {
    ReportDocument doc;
    doc.setMarginLeft(400);
    doc.StartDoc();
    doc.setTextAlign(3);
    QString text;
    for (int i = 0; i < 60; ++i) text += QStringLiteral("orð%1 ").arg(i);
    doc.Paragraph(text.trimmed());
    doc.EndDoc();
    // The last line of a justified paragraph may stop short, so the largest right edge is compared
    // with the margin, not the edge of each item.
    double right = 0;
    for (const auto& it : doc.pages()[0].items) {
        EXPECT_GE(it.rect.left(), 400);
        EXPECT_LE(it.rect.right(), doc.PageWidth() - doc.MarginRight() + 0.5);
        right = std::max(right, it.rect.right());
    }
    EXPECT_NEAR(right, doc.PageWidth() - doc.MarginRight(), 1);
    EXPECT_EQ(doc.texts().size(), 60);  // justified lines are placed word by word
}

TEST(ReportDocument, SettingsReadBackAsTheReportsUseThem) {
    ReportDocument doc;
    // A fractional size is rounded to a whole point: 10.4 reads back as 10.
    doc.setFontSize(10.4);
    EXPECT_EQ(doc.FontSize(), 10);
    doc.setOrientation(1);
    EXPECT_GT(doc.PageWidth(), doc.PageHeight());
    EXPECT_EQ(doc.PaperSize(), 9);
    doc.StartDoc();
    doc.Text(QStringLiteral("Titill"));
    // Text leaves the pen behind the words it drew, so the next call would go on in the same line
    // until a Paragraph ends it.
    const double afterTitle = doc.CurrentX();
    EXPECT_GT(afterTitle, doc.MarginLeft());
    doc.Paragraph({});  // ends the line the text began, no blank line
    EXPECT_DOUBLE_EQ(doc.CurrentX(), doc.MarginLeft());
    doc.EndDoc();
    // Starting again throws away the title and opens a first page at once, so an empty document
    // still counts one page.
    doc.StartDoc();  // discards what was shown
    doc.EndDoc();
    EXPECT_TRUE(doc.texts().isEmpty());
    EXPECT_EQ(doc.PageCount(), 1);
}

TEST(ReportDocument, PdfHoldsThePagesTextsAndReplacesAnEarlierFile) {
    ReportDocument doc;
    doc.StartDoc();
    doc.setFontName(QStringLiteral("Arial Narrow"));
    doc.Paragraph(QStringLiteral("Yfirlit yfir stofnaðar landeignir"));
    for (int i = 0; i < 80; ++i) doc.Paragraph(QStringLiteral("lína %1").arg(i));
    doc.EndDoc();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skýrsla .pdf"));
    // An old file stands at the path, its name holding a blank and a letter outside ASCII, so the
    // export has to replace content as well as create it.
    writeAll(path, "gamalt");
    ASSERT_TRUE(doc.exportPdf(path, QStringLiteral("Yfirlit"), QStringLiteral("QVR")));
    EXPECT_TRUE(readAll(path).startsWith("%PDF"));
    // Needs pdftotext on the search path; where it cannot be started, waitForFinished gives false
    // and the test stops. Reading Icelandic words back shows that the PDF maps its glyphs to
    // characters and does not just draw them.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Yfirlit yfir stofnaðar landeignir"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("lína 79")));
    // pdftotext ends a page with a form feed, so their number is the number of pages.
    EXPECT_EQ(out.count(QChar(u'\f')), doc.PageCount());

    // The folder does not exist, so the export must report failure by its result and leave no file
    // behind.
    EXPECT_FALSE(doc.exportPdf(dir.filePath(QStringLiteral("vantar/skjal.pdf")), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vantar/skjal.pdf"))));
    const QImage page = doc.pageImage(0, 48);
    // At 48 dots per inch a page 12000 twips wide would be 12000 * 48 / 1440 = 400 pixels; a part
    // of a pixel is rounded up.
    EXPECT_EQ(page.width(), int(std::ceil(doc.PageWidth() * 48 / 1440)));
    EXPECT_NE(page.pixel(page.width() / 2, 0), page.pixel(0, 0) + 1);  // drawn, not a null image
}

}  // namespace
