// Pictures of the report preview with a sample two-section report, for a look by eye; not a test.
//   frmskyrslur_shots <folder>   writes page1.png and summary.pdf there
#include "frmskyrslur.h"

#include <QApplication>
#include <QDir>
#include <QImage>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    reports::installHooks();
    auto* w = reports::frmskyrslur::instance();
    w->sMarginTop = 1000;
    w->sMarginLeft = 600;
    w->HausFontName = QStringLiteral("Arial Narrow");
    w->HausFontsize = 12;
    auto& d = w->VSskyrsla();
    // Margins and the heading font are set before this call, because StartDoc already writes the
    // top of page one.
    d.StartDoc();
    d.setFontName(QStringLiteral("Arial Narrow"));
    d.setFontSize(10);
    d.Paragraph(QStringLiteral("1000-01  Reykjavík"));
    d.Paragraph(QStringLiteral("Eftirfarandi landeignir voru stofnaðar úr: L123456  Sýnilóð 1"));
    // The ";" ends the column format, so fmt + head is a complete table string for Table, while
    // AddTable takes format, header and body separately.
    const QString fmt = QStringLiteral("4700|1240|>1500;");
    const QString head = QStringLiteral("Heiti landareignar|Landeigna númer|Stærð landeignar");
    w->sHeader = head;
    w->sFormat = fmt;
    w->sHaus = QStringLiteral("Stofnaðar landeignir");
    // Armed after StartDoc, so the header is repeated at the next page top and not on page one.
    w->sNewPageTable = true;
    d.setFontSize(12);
    d.setFontBold(true);
    d.Paragraph(w->sHaus);
    // The heading has just been written by hand; emptied here, it stays out of the repeat and only
    // the column header comes along.
    w->sHaus.clear();
    d.setFontSize(8);
    d.setTableBorder(1);
    d.Table(fmt + head);
    d.setFontSize(4);
    d.setFontBold(false);
    d.setTableBorder(5);
    d.AddTable(fmt, head, QStringLiteral(" ;"), Qt::white, Qt::black, true);
    d.setFontSize(10);
    // Row 1 reads "Nýlóð 1", 200001, "501 m2" and row 70 reads "Nýlóð 70", 200070, "570 m2".
    for (int i = 1; i <= 70; ++i)
        d.AddTable(fmt, QStringLiteral(" ;"), QStringLiteral("Nýlóð %1|%2|%3 m2|").arg(i).arg(200000 + i).arg(500 + i),
                   Qt::white, Qt::white, true);
    // Disarmed in case the rows fitted without a page break; otherwise a later break would repeat
    // the header above plain text.
    w->sNewPageTable = false;
    d.Paragraph({});
    d.Paragraph(QStringLiteral("Stærð landeigna er 38.535 fm"));
    d.EndDoc();
    // The body is already laid out with a top margin of 1000, so 400 only places the overlays: the
    // title starts at 400 + 200 = 600.
    d.setMarginTop(400);
    // The overlays wait for EndDoc because they print the final page count. Pages count from 1
    // here but from 0 in pageImage below.
    for (int p = 1; p <= d.PageCount(); ++p) {
        d.StartOverlay(p);
        d.setTableBorder(0);
        d.setCurrentX(d.MarginLeft());
        d.setCurrentY(d.MarginTop() + 200);
        d.setFontName(QStringLiteral("Arial"));
        d.setFontSize(16);
        d.setFontBold(true);
        d.setTextAlign(1);
        d.Text(QStringLiteral("Yfirlit yfir stofnaðar landeignir"));
        d.setFontBold(false);
        d.Paragraph({});
        d.setFontSize(10);
        d.setTextAlign(0);
        d.setCurrentY(d.MarginTop());
        const QString f = QStringLiteral("8500|+>1150|+>1250;");
        d.Table(f + QStringLiteral("Falkrast|Síða: |%1 af %2;").arg(p).arg(d.PageCount()));
        d.Table(f + QStringLiteral("|Prentað: |15.12.2026;"));
        d.Table(f + QStringLiteral("| | 10:42;"));
        d.EndOverlay();
    }
    d.pageImage(0, 110).save(dir + QStringLiteral("/page1.png"));
    d.exportPdf(dir + QStringLiteral("/summary.pdf"), QStringLiteral("Yfirlit"), QStringLiteral("QVR"));
    return 0;
}
