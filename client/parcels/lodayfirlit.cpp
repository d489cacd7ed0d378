/*
 * Frames a printed overview on the report preview. The three calls belong in order: byrjaYfirlit
 * sets up the window and starts the document, yfirlitsFyrirsogn puts a heading row over a table,
 * and ljukaYfirliti ends the document, marks its pages and shows it. All of them work on the one
 * document the ReportWindow holds.
 */
#include "lodayfirlit.h"

#include "clock.h"
#include "reportdocument.h"
#include "session.h"
#include "skyrslur.h"

#include <QDateTime>

namespace parcels {

adapters::ReportDocument& byrjaYfirlit(core::ReportWindow& w, const QString& heiti) {
    adapters::ReportDocument& d = w.VSskyrsla();
    d.setOrientation(0);
    d.setPaperSize(9);
    d.setMarginTop(1000);
    d.setMarginLeft(400);
    w.sMarginTop = 1000;
    w.sMarginLeft = 600;
    w.HausFontsize = 12;
    w.HausFontName = QStringLiteral("Arial Narrow");
    w.sHeader.clear();
    w.sFormat.clear();
    w.sHaus.clear();
    w.sNewPageTable = false;

    d.StartDoc();
    d.setFontName(QStringLiteral("Arial Narrow"));
    d.setFontSize(10);
    d.setFontBold(false);
    d.setFontItalic(false);
    d.setSpaceBefore(0);
    d.setSpaceAfter(0);
    d.setDocName(heiti);
    d.setTableBorder(5);
    return d;
}

// Size 10 and border 5 are what byrjaYfirlit sets, so the rows that follow a heading need no
// settings of their own.
void yfirlitsFyrirsogn(adapters::ReportDocument& d, const QString& snid, const QString& haus) {
    d.setFontSize(8);
    d.setTableBorder(1);
    d.Table(snid + haus);
    d.setFontSize(4);
    d.setFontBold(false);
    d.setTableBorder(5);
    d.AddTable(snid, haus, QStringLiteral(" ;"), Qt::white, Qt::black, true);
    d.setFontSize(10);
}

void ljukaYfirliti(core::ReportWindow& w, const QString& heiti) {
    adapters::ReportDocument& d = w.VSskyrsla();
    const QDateTime nu = adapters::now();
    const QString dags = nu.toString(QStringLiteral("dd.MM.yyyy"));
    const QString timi = nu.toString(QStringLiteral("hh:mm"));
    // The document ends before the pages are counted, because the band prints the total, as in "2
    // af 3".
    d.EndDoc();

    d.setMarginTop(400);
    const QString snid = QStringLiteral("8500|+>1150|+>1250;");
    const QString fjoldi = QString::number(d.PageCount());
    for (int p = 1; p <= d.PageCount(); ++p) {
        core::byrjaSiduhaus(d, p, heiti);
        d.Table(snid + QStringLiteral("Falkrast|Síða: |") + QString::number(p) + QStringLiteral(" af ") + fjoldi + u';');
        d.Table(snid + QStringLiteral("|Prentað: |") + dags + u';');
        d.Table(snid + QStringLiteral("| | ") + timi + u';');
        d.EndOverlay();
    }
    w.showModal();
}

// With "," as the session's sign, 1234.50 gives "1234,5". QString::number writes "." whatever the
// locale, and from 1e15 up it turns to exponent form.
QString talaSemTexti(double v) {
    QString t = QString::number(v, 'g', 15);
    return t.replace(u'.', core::session().gTugamerki);
}

}  // namespace parcels
