/*
 * Builds the date fields the list windows share and prints one list as a paged preview. The run
 * takes two passes: first the caller's body adds its rows through a callback, then, once the
 * document is ended and its page count is known, the header is laid over the finished pages one by
 * one. The caller's Listaprentun supplies the texts, and the preview is shown last, when the pages
 * are complete.
 */
#include "listar.h"

#include "clock.h"
#include "controlfactory.h"
#include "fpedit.h"
#include "reportdocument.h"
#include "skyrslur.h"
#include "statusline.h"

#include <QColor>

namespace reports {

adapters::FpDateTime* timabilsreitur(QWidget* parent, const char* name, const QString& tip) {
    auto* f = adapters::named(new adapters::FpDateTime(parent), QString::fromLatin1(name));
    f->setDateTimeFormat(5);
    f->setUserDefinedFormat(QStringLiteral("DD/MM/YYYY"));
    f->setButtonStyle(2);
    f->setText(QStringLiteral("07/12/2023"));   // as designed; the windows set no date
    if (!tip.isEmpty()) adapters::setToolTipText(f, tip);
    return f;
}

// The calendar counts days and months from 1 while the arrays count from 0, so i = 3 sets day 4,
// "Mið". The names hold letters outside ASCII and must be read as UTF-8.
void islensktDagatal(adapters::FpDateTime& field) {
    const char* days[] = {"Sun", "Mán", "Þri", "Mið", "Fim", "Fös", "Lau"};
    for (int i = 0; i < 7; ++i) field.setShortDayName(i + 1, QString::fromUtf8(days[i]));
    const char* months[] = {"Janúar", "Febrúar", "Mars", "Apríl", "Maí", "Júní", "Júlí", "Ágúst", "September",
                            "Október", "Nóvember", "Desember"};
    for (int i = 0; i < 12; ++i) field.setLongMonthName(i + 1, QString::fromUtf8(months[i]));
}

void prentaLista(core::ReportWindow& w, const Listaprentun& v,
                 const std::function<void(adapters::ReportDocument&, const std::function<void(const QString&)>&)>& body,
                 bool show) {
    // a stale section heading and PDF suffix of an earlier report are emptied here too
    adapters::ReportDocument& d = core::byrjaSkyrslu(w, v.caption, v.docName, 0);
    d.StartTable();
    const QColor yellow(255, 255, 0);
    // The callback refers to d and v by reference, so body must use it during the call and not
    // keep it.
    body(d, [&](const QString& row) { d.AddTable(v.format, v.header, row, yellow, QColor(), true); });
    // Read once, before the page loop, so that every page carries the same date and time.
    const QDateTime now = adapters::now();
    const QString date = now.toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = now.toString(QStringLiteral("hh:mm"));
    d.EndTable();
    d.EndDoc();
    d.setMarginTop(400);
    const QString fmt = QStringLiteral("8500|+>1150|+>1250;");
    const QString user = core::statusLine().panelText(core::StatusPanel::panNot);
    const int m = d.PageCount();
    for (int p = 1; p <= m; ++p) {
        core::byrjaSiduhaus(d, p, v.title);
        d.Table(fmt + QStringLiteral("Falkrast|Síða: |") + QString::number(p) + QStringLiteral(" af ") +
                QString::number(m) + QLatin1Char(';'));
        d.Table(fmt + QStringLiteral("|Prentað: |") + date + QLatin1Char(';'));
        // x3 may be left unset; calling an empty std::function throws, so the cell is then left
        // blank.
        d.Table(fmt + (v.x3 ? v.x3() : QString()) + QStringLiteral("| | ") + time + QLatin1Char(';'));
        // The second column is 1150 + 1250 = 2400 wide, so the user's name gets the room of both
        // right-hand columns above.
        d.Table(QStringLiteral("8500|+>2400;") + v.x4 + QLatin1Char('|') + user + QLatin1Char(';'));
        d.EndOverlay();
    }
    if (show) w.showModeless();
}

}  // namespace reports
