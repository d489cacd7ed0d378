/*
 * Prints the construction stages changed between two dates, with or without history records. The
 * button checks the order of the dates, and PrentaBreyttByggingarstig then sends the request and
 * feeds the reply, record by record, to a table on the shared preview. The history tick is read
 * once at the start and decides the request, the columns and the row layout together. The reply is
 * read to its end even when there is no preview to print on.
 */
#include "frmskodun.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "controlfactory.h"
#include "formroutines.h"
#include "fpedit.h"
#include "listar.h"
#include "reportdocument.h"
#include "session.h"
#include "skyrslur.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "twips.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QPointer>

namespace reports {

frmskodun::frmskodun(QWidget* parent) : adapters::VbForm(QStringLiteral("frmskodun"), parent) {
    using adapters::Move;
    using adapters::named;
    setCaption(QStringLiteral("Skoða breytingar á byggingarstigi"));
    Frame1 = named(new adapters::VbFrame(QStringLiteral("Tímabil"), this), QStringLiteral("Frame1"));
    Move(Frame1, 120, 120, 4335, 975);
    Label1 = named(new adapters::VbLabel(QStringLiteral("Frá:"), Frame1), QStringLiteral("Label1"));
    Move(Label1, 120, 420, 435, 255);
    // Both date boxes and their labels are children of Frame1, so their positions count from the
    // frame's corner and not the window's.
    fpDagFra = timabilsreitur(Frame1, "fpDagFra", QStringLiteral("Veldu frá hvaða dagsetningu á að leita"));
    Move(fpDagFra, 570, 360, 1455, 330);
    Label2 = named(new adapters::VbLabel(QStringLiteral("Til:"), Frame1), QStringLiteral("Label2"));
    Move(Label2, 2220, 420, 435, 255);
    fpDagTil = timabilsreitur(Frame1, "fpDagTil", QStringLiteral("Veldu til hvaða dagsetningar á að leita"));
    Move(fpDagTil, 2700, 360, 1455, 330);
    chksaga = named(new adapters::VbCheck(QStringLiteral("Nota sögufærslur"), this), QStringLiteral("chksaga"));
    Move(chksaga, 240, 1200, 2535, 255);
    cmdPrenta = named(new adapters::VbButton(QStringLiteral("&Skoða"), this), QStringLiteral("cmdPrenta"));
    adapters::setToolTipText(cmdPrenta, QStringLiteral("Prentar út listann"));
    Move(cmdPrenta, 120, 1620, 1215, 375);
    cmdhaetta = named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdhaetta"));
    Move(cmdhaetta, 3240, 1620, 1215, 375);
    resize(adapters::twipsToPixels(4695, this), adapters::twipsToPixels(2445, this));
    connect(cmdPrenta, &adapters::VbButton::Click, this, &frmskodun::cmdPrenta_Click);
    connect(cmdhaetta, &adapters::VbButton::Click, this, [this] { Unload(); });
}

frmskodun* frmskodun::instance() {
    // Null again once the window has been deleted, so a closed form is replaced and never reused
    // through a stale pointer.
    static QPointer<frmskodun> one;
    if (!one) one = new frmskodun;
    return one;
}

void frmskodun::Form_Load() {
    core::MidjaForm(this);
    islensktDagatal(*fpDagFra);
    islensktDagatal(*fpDagTil);
}

void frmskodun::cmdPrenta_Click() {
    // Equal dates pass and give a period of one day; only a start later than the end is turned
    // away, before anything is sent.
    if (fpDagFra->DateValue() > fpDagTil->DateValue()) {
        core::BirtaBodBox(QStringLiteral("Til og frá dagsetningar ekki réttar. Vinsamlegast athugið."), 0,
                          QStringLiteral("Villa í dagsetningu"));
        return;
    }
    PrentaBreyttByggingarstig();
}

void frmskodun::PrentaBreyttByggingarstig() {
    core::SynaStundaglas(this);
    // Kept in a local so that request, columns and rows agree throughout the run, even if the tick
    // changes meanwhile.
    const bool saga = chksaga->Value() == 1;
    // date boxes
    core::RequestText text{core::number(core::session().gNotandaNr), core::raw(fpDagFra->Text()), core::raw(fpDagTil->Text())};
    // The fourth field exists only for history; without the tick the request ends after the two
    // dates.
    if (saga) text << core::number(2);
    try {
        // Zero means a reply is waiting. This branch returns early, past the common ending, and so
        // has to hide the hourglass itself.
        if (core::SendaBeidni(443, text, core::session().gBeidniFlagg) != 0) {
            core::BirtaBodBox(QStringLiteral("Ekkert fannst sem passaði við þessi skilyrði"), 0);
            core::FelaStundaglas(this);
            return;
        }
        core::showProgress(QStringLiteral("Prenta lista"));
        core::ReportWindow* w = core::frmskyrslur();
        if (w) {
            Listaprentun v;
            v.caption = QStringLiteral("Breytt byggingarstig");
            v.docName = QStringLiteral("Byggingarstig");
            // Both layouts are 12950 wide: history splits the last column of 6000 into 1000 and
            // 5000. Widths, headings and the cells of each row must keep the same count, six with
            // history and five without.
            v.format = saga ? QStringLiteral("1200|1120|3130|1500|1000|5000;") : QStringLiteral("1200|1120|3130|1500|6000;");
            v.header = saga ? QStringLiteral("Sveit|Landeign|Heiti|Dags|Merking|Byggingarstig")
                            : QStringLiteral("Sveit|Landeign|Heiti|Dags|Lýsing");
            v.title = QStringLiteral("Breytt byggingarstig");
            v.x4 = QStringLiteral("Tímabil ") + fpDagFra->Text() + QStringLiteral(" til ") + fpDagTil->Text();
            prentaLista(*w, v, [&](adapters::ReportDocument& d, const std::function<void(const QString&)>& addRow) {
                QString record;
                long n = 0;
                // Each pass takes one record, and the loop has to run until getRec is no longer
                // zero so that nothing of this reply stays on the link.
                while (core::getRec(record, 1024) == 0) {
                    ++n;
                    const auto f = [&](int i) { return core::SaekjaSvid(record, i); };
                    QString row;
                    // A hyphen in field 1 marks a record that fills columns 1 and 3 only, the rest
                    // being padded with bars to six or five cells. Other records are reordered:
                    // fields 6, 1, 2, 3, 5, 4 with history, and 5, 1, 2, 3, 4 without.
                    if (f(1).contains(QLatin1Char('-')))
                        row = f(1) + QStringLiteral("||") + f(2) + (saga ? QStringLiteral("||||") : QStringLiteral("|||"));
                    else if (saga)
                        row = f(6) + QLatin1Char('|') + f(1) + QLatin1Char('|') + f(2) + QLatin1Char('|') + f(3) + QLatin1Char('|') + f(5) + QLatin1Char('|') + f(4) + QLatin1Char('|');
                    else
                        row = f(5) + QLatin1Char('|') + f(1) + QLatin1Char('|') + f(2) + QLatin1Char('|') + f(3) + QLatin1Char('|') + f(4) + QLatin1Char('|');
                    addRow(row);
                    // Comes after addRow because it refers to the row just added. n starts at 1
                    // and counts every record, the hyphen rows included, so it stays in step with
                    // the table.
                    d.setTableCell(24, int(n), 3, 7);
                }
            });
        } else {
            core::drainReply(1024);   // no preview to print on; the list still leaves the link
        }
        core::SetjaStodu(QStringLiteral("Prentun lokið"));
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
    // Reached after a normal run and after a vb::Error alike.
    core::FelaStundaglas(this);
}

void opnaBreyttByggingarstig() {
    frmskodun* w = frmskodun::instance();
    // Reuses the open window if there is one and brings it back to the centre.
    w->Show(0);
    core::MidjaForm(w);
}

}  // namespace reports
