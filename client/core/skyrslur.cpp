/*
 * Takes a report through the preview window and passes calls for other windows and reports on to
 * hooks. byrjaSkyrslu resets the window and starts the document, the caller writes the body, and
 * ljukaSkyrslu ends the document, draws the headers over its pages and shows the window. The hooks
 * and the current query window are kept in function-local statics shared by the whole program.
 * While a hook is unset, its function does nothing beyond a line in the debug log.
 */
#include "skyrslur.h"

#include "krokar.h"

#include "clock.h"
#include "reportdocument.h"
#include "session.h"
#include "settingsfiles.h"

#include <QPointer>
#include <QWidget>

namespace core {

ReportHooks& reportHooks() {
    // Built on the first call, so a hook can be installed at any time, even during static
    // initialisation.
    static ReportHooks hooks;
    return hooks;
}

ReportWindow* frmskyrslur() {
    if (!reportHooks().frmskyrslur) {
        ekkiTengt("frmskyrslur");
        return nullptr;
    }
    return reportHooks().frmskyrslur();
}

namespace {
QPointer<QWidget>& queryWidget() {
    static QPointer<QWidget> w;
    return w;
}
QueryWindow*& queryWindow() {
    static QueryWindow* q = nullptr;
    return q;
}
}  // namespace

// The QPointer turns null when the widget is destroyed, which keeps the raw pointer beside it from
// being handed out after the window has gone.
QueryWindow* gFyrirspurnarform() { return queryWidget() ? queryWindow() : nullptr; }

void setFyrirspurnarform(QueryWindow* window) {
    queryWindow() = window;
    queryWidget() = window ? window->queryWidget() : nullptr;
}

QueryHooks& queryHooks() {
    static QueryHooks hooks;
    return hooks;
}

adapters::ReportDocument& byrjaSkyrslu(ReportWindow& w, const QString& caption, const QString& title,
                                      int orientation) {
    w.sHaus.clear();
    w.vidbskra.clear();
    w.setReportCaption(caption);
    adapters::ReportDocument& d = w.VSskyrsla();
    d.setOrientation(orientation);
    // The top margin is held twice, for the frame in the window and for the body in the document;
    // change both together.
    w.sMarginTop = 1000;
    w.sAukalinur = 0;
    d.setMarginTop(1000);
    w.sMarginLeft = 400;
    // Orientation, margins and the emptied heading must be set before this call, because the frame
    // of page 1 is written from them.
    d.StartDoc();
    w.sNewPageTable = false;
    d.setIndentLeft(0);
    d.setIndentFirst(0);
    d.setFontName(session().gJafnbreidLetur);
    d.setPaperSize(9);
    d.setFontSize(10);
    d.setFontBold(false);
    d.setFontItalic(false);
    d.setTextAlign(0);
    d.setTableBorder(0);
    d.setDocName(title);
    return d;
}

void byrjaSiduhaus(adapters::ReportDocument& d, int page, const QString& title) {
    d.StartOverlay(page);
    d.setCurrentX(d.MarginLeft());
    // With the top margin of 400 from teiknaSiduhaus the title stands at 600, and the last step
    // moves back to 400 for the header rows.
    d.setCurrentY(d.MarginTop() + 200);
    d.setFontName(QStringLiteral("Arial"));
    d.setFontSize(16);
    d.setFontBold(true);
    d.setFontItalic(false);
    d.setTextAlign(1);
    d.Text(title);
    d.setFontSize(10);
    d.setFontBold(false);
    d.setTableBorder(0);
    d.setTextAlign(0);
    d.setIndentLeft(0);
    d.setIndentFirst(0);
    d.setCurrentY(d.MarginTop());
}

void teiknaSiduhaus(adapters::ReportDocument& d, const QString& title, const QString& agency,
                    const QString& headerFormat, const QString& date, const QString& time,
                    const std::function<void(adapters::ReportDocument&)>& more) {
    // Raises the margin from the body's 1000 to 400, so that the header falls in the band above
    // the text.
    d.setMarginTop(400);
    const int m = d.PageCount();
    for (int n = 1; n <= m; ++n) {
        byrjaSiduhaus(d, n, title);
        // On page 2 of 5 the row reads "|Síða: |2 af 5;" after the format.
        d.Table(headerFormat + QStringLiteral("|Síða: |") + QString::number(n) + QStringLiteral(" af ") +
                QString::number(m) + QLatin1Char(';'));
        d.Table(headerFormat + agency + QStringLiteral("|Prentað: |") + date + QLatin1Char(';'));
        d.Table(headerFormat + QStringLiteral("| | ") + time + QLatin1Char(';'));
        // Calling an empty std::function would throw. The extra drawing must come before
        // EndOverlay to land on this page.
        if (more) more(d);
        d.EndOverlay();
    }
}

void ljukaSkyrslu(ReportWindow& w, const QString& title, const QString& agency, const QString& headerFormat,
                  const std::function<void(adapters::ReportDocument&)>& more) {
    // The clock is read once, so date and time belong to the same moment and agree on every page.
    const QDateTime now = adapters::now();
    const QString date = now.toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = now.toString(QStringLiteral("hh:mm"));
    adapters::ReportDocument& d = w.VSskyrsla();
    // The document has to be ended first: the headers need the final page count and are drawn over
    // finished pages.
    d.EndDoc();
    teiknaSiduhaus(d, title, agency, headerFormat, date, time, more);
    w.showModeless();
}


void opnaAfhendingar() { callHook(reportHooks().frmAfhendingar, "frmAfhendingar"); }
void opnaBreyttByggingarstig() { callHook(reportHooks().frmskodun, "frmskodun"); }
void opnaStoduByggingarstigs() { callHook(reportHooks().frmSkodaBstig, "frmSkodaBstig"); }

void PrentaSkjolAEign(const QString& key) { callHook(reportHooks().PrentaSkjolAEign, "PrentaSkjolAEign", key); }

int PrentaMottokulista(Afhendingargluggi& gluggi, int beidni) {
    // The hook's own result is dropped, so a caller cannot tell from the 0 whether anything was
    // printed.
    callHook(reportHooks().PrentaMottokulista, "PrentaMottokulista", gluggi, beidni);
    return 0;
}

void PrentaUppruna(const QString& landnr, const QString& birtLandnr) {
    if (!reportHooks().PrentaUppruna) return ekkiTengt("PrentaUppruna");
    reportHooks().PrentaUppruna(landnr, birtLandnr);
}

void PrentaUrtoku(const QString& landnr, const QString& birtLandnr) {
    if (!reportHooks().PrentaUrtoku) return ekkiTengt("PrentaUrtoku");
    reportHooks().PrentaUrtoku(landnr, birtLandnr);
}

void PrentaUpprunaFasteignar(const QString& key, const QString& shown, int kind) {
    if (!reportHooks().PrentaUpprunaFasteignar)
        return ekkiTengt("PrentaUpprunaFasteignar");
    reportHooks().PrentaUpprunaFasteignar(key, shown, kind);
}

}  // namespace core
