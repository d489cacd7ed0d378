/*
 * Chooses the printer for the direct printouts and writes the assigned property numbers, each with
 * its origins, either to that printer or into the text window. PrentaUthlutun drives the run: it
 * writes the head, goes through the property list of the work window, and has SkrifaUppruna fetch
 * and write the origins below each row it keeps. The mode is passed down and tested at each output
 * step. On paper the printer's current position and font are shared state, and a page change in
 * the middle of the rows writes the head again.
 */
#include "prentun.h"

#include "prentalista.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clock.h"
#include "directprinter.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmPrentun.h"
#include "frmPrt.h"
#include "keyedlistview.h"
#include "vinnugluggar.h"
#include "session.h"
#include "statusline.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbform.h"
#include "vinnugluggar.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Compared in full with column 7 of the property list, so the spelling must match the text shown
// there.
const QString kInactive = QStringLiteral("Óvirk");
const QString kNew = QStringLiteral("Óstaðfest/Ný");
constexpr int kPrinter = 1;
constexpr int kWindow = 2;

adapters::DirectPrinter& P() { return adapters::Printer(); }

// Raises ObjectNotSet when gVinnugluggi holds no window of this type, so callers may use the
// pointer without testing it.
core::Uthlutunargluggi* vinnugluggi() {
    auto* g = core::workWindows().gVinnugluggi.as<core::Uthlutunargluggi>();
    if (!g) vb::raise(vb::ObjectNotSet);
    return g;
}

// The parcel name that the open structure list shows; empty with none open.
QString lodarnafn() {
    adapters::VbForm* list = adapters::findForm(QStringLiteral("frmVMhl"));
    auto* label = list ? list->findChild<adapters::VbLabel*>(QStringLiteral("txtPLodNafn")) : nullptr;
    return label ? label->Caption() : QString();
}

// A value followed by blanks up to the width; a longer value is written whole.
QString fylla(const QString& value, int width) { return value.size() >= width ? value : value.leftJustified(width); }

QString dagsetning() { return QStringLiteral("Dags.: ") + vb::Format(adapters::now(), QStringLiteral("dd-mmm-yyyy hh:nn")); }

QString notandi() { return core::statusLine().panelText(core::StatusPanel::panNot); }

// A line of the head printed flush right, 700 in from the printable width.
void haegri(const QString& text) {
    // The width is measured in the current font, so size and weight must be set before the call.
    // With a printable width of 11000 and a text 1500 wide it starts at 8800.
    P().setCurrentX(P().ScaleWidth() - (P().TextWidth(text) + 700));
    P().Print(text);
}

void linu(const QString& text) {
    P().setCurrentX(0);
    P().Print(text);
}

// After every printed row: a new page with the head again when the next block would not fit.
void sidaEfTharf() {
    // Keeps 1200 free at the foot: with a page height of 15000 a position of 13800 stays on the
    // page and 13801 starts a new one.
    if (P().CurrentY() + 1200 > P().ScaleHeight()) {
        P().NewPage();
        // The head leaves the font at size 12 and not bold, the state the rows are printed in, so
        // a row after the page change looks like those before it.
        SkrifaUthlutunarskyrslu(kPrinter);
    }
}

}  // namespace

bool veljaPrentara() {
    core::Session& s = core::session();
    if (s.gPrentari.trimmed().isEmpty() || s.gPrentari.left(2) == QStringLiteral("un")) {
        if (core::BirtaBodBox(QStringLiteral("Stilla á prentara"), 36) == 6) synaPrentaraval();
        // Only an empty name ends the run here; a name beginning "un" that is still set after the
        // question goes on to the search below.
        if (s.gPrentari.trimmed().isEmpty()) {
            core::SetjaStodu(QStringLiteral("Listi ekki prentaður"));
            return false;
        }
    }
    for (const adapters::PrinterEntry& e : adapters::DirectPrinter::Printers()) {
        if (e.DeviceName == s.gPrentari) {
            P().setPrinter(e.DeviceName);
            break;
        }
    }
    // False can thus also come back with a printer chosen, when PrentariTilbuinn refuses it.
    return core::PrentariTilbuinn();
}

// Writes the head of the report. In window mode it replaces the whole text, so it must run before
// the rows are appended; in printer mode it runs once for each page. A vb::Error, such as the one
// for a missing work window, is shown here and does not reach the caller.
void SkrifaUthlutunarskyrslu(int hamur) {
    try {
        core::Uthlutunargluggi& g = *vinnugluggi();
        const core::Session& s = core::session();
        if (hamur == kWindow) {
            frmPrentun& f = *frmPrentun::instance();
            f.setCaption(QStringLiteral("Prentun fasteignanúmera"));
            f.txtsub->setText(QStringLiteral("Úthlutun fasteignanúmera"));
            const QStringList lines{
                QStringLiteral("Úthlutun fasteignanúmera"),
                dagsetning(),
                QStringLiteral("Afgreitt af ") + notandi(),
                QStringLiteral("Úthlutuð fasteignanúmer."),
                QString(),
                QStringLiteral("Ný fasteign er alltaf stofnuð úr annarri eða öðrum fasteignum."),
                QStringLiteral("Nýtt fasteignanúmer hefur því alltaf upprunanúmer, eitt eða fleiri."),
                QStringLiteral("Við gerð eignaskiptayfirlýsingar skal ávallt koma skýrt fram hver er uppruna fasteign nýrrar fasteignar."),
                QString(),
                QStringLiteral("Greiða þarf fyrir skráningu fasteigna samkvæmt gjaldskrá Falkrast."),
                QStringLiteral("Umsókn um skráningu fasteigna er að finna á heimasíðu Falkrast:"),
                core::SaekjaStillingu(QStringLiteral("Nyfasteign")),
                QString(),
                QStringLiteral("Greiða þarf fyrir skráningu fasteignanna áður en Falkrast afhendir þær til staðfestingar hjá sýslumanni."),
                QString(),
                QString(),
                QStringLiteral("Landeignanúmer: ") + g.parcelShown(),
                QStringLiteral("Sveitarfélag: ") + g.municipality(),
                QStringLiteral("Staðfang: ") + lodarnafn(),
                QString(),
                QStringLiteral("Fasteignanúmer Merking  Heiti "),
            };
            // The last line gets no line end, because each row that PrentaUthlutun appends begins
            // with one.
            f.RTBox->setText(lines.join(QStringLiteral("\r\n")));
            return;
        }
        if (hamur != kPrinter) return;
        P().setOrientation(1);
        P().setFontName(s.gHlutfallsletur);
        P().setFontSize(20);
        P().setFontBold(true);
        P().Print();
        P().setScaleLeft(-600);
        // The height of the title line, kept so that the page number can be printed on the same
        // line once the title has moved the position on.
        const double y = std::floor(P().CurrentY());
        const QString title = QStringLiteral("Úthlutun fasteignanúmera");
        // Centred while the title's font is still set; the width measured after the change to size
        // 10 would put it off centre.
        P().setCurrentX((P().ScaleWidth() - P().TextWidth(title)) / 2);
        P().Print(title);
        P().setFontName(s.gJafnbreidLetur);
        P().setFontSize(10);
        P().setCurrentY(y);
        haegri(QStringLiteral("Bls ") + QString::number(P().Page()));
        P().setFontSize(10);
        P().setFontBold(false);
        P().setCurrentY(P().CurrentY() + 700);
        haegri(dagsetning());
        haegri(QStringLiteral("Prentað af ") + notandi());
        P().setFontSize(12);
        P().setFontBold(true);
        linu(QStringLiteral("Úthlutuð fasteignanúmer."));
        linu(QString());
        linu(QStringLiteral("Landeignanúmer  Heiti                  Sveitarfélag"));
        P().setFontBold(false);
        P().setFontSize(12);
        // The number and name are printed as one text and the municipality separately at 5700, on
        // the same line. The position then goes to the lower of the two ends, so the next line
        // clears both.
        const double row = P().CurrentY();
        linu(fylla(g.parcelShown(), 15) + lodarnafn());
        const double after = P().CurrentY();
        P().setCurrentX(5700);
        P().setCurrentY(row);
        P().Print(g.municipality());
        P().setCurrentY(std::max(after, P().CurrentY()));
        P().setFontBold(true);
        linu(QString());
        linu(QStringLiteral("Fasteignanúmer Merking Heiti "));
        P().setFontBold(false);
        P().setFontSize(12);
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
}

// Asks for the origins with request 885 and writes a heading and one line per record, until a
// record with "&&&&" in its first field or a result other than 0. When the request or the first
// read fails, nothing is written. The value of y matters in printer mode only.
void SkrifaUppruna(long& y, const QString& key, int hamur) {
    try {
        if (core::SendaBeidni(885, core::RequestText{core::raw(key)}, 0) != 0) return;
        QString record;
        int result = core::getRec(record, 200);
        if (result != 0) return;
        frmPrentun* f = hamur == kWindow ? frmPrentun::instance() : nullptr;
        // f is null in printer mode, so this may be called only where f has been tested.
        const auto append = [&](const QString& text) { f->RTBox->setText(f->RTBox->Text() + text); };
        if (f) {
            append(QStringLiteral("\r\n\tUppruni   Merking Staðfang\r\n"));
        } else {
            // Goes back to the height of the property's row; the empty line that follows brings
            // the heading below it.
            P().setCurrentY(y);
            linu(QString());
            P().setCurrentX(1500);
            P().setFontBold(true);
            P().Print(QStringLiteral("Uppruni  Merking Staðfang"));
            P().setFontBold(false);
        }
        while (result == 0 && core::SaekjaSvid(record, 1).trimmed() != QStringLiteral("&&&&")) {
            const auto field = [&](int n) { return core::SaekjaSvid(record, n); };
            if (f) {
                append(QStringLiteral("\t") + field(2) + QStringLiteral("  ") + field(4) + QStringLiteral("  ") + field(6) +
                       QStringLiteral("\r\n"));
            } else {
                P().setCurrentX(1500);
                P().Print(field(2) + QStringLiteral("  ") + field(4) + QLatin1Char(' ') + field(6));
                sidaEfTharf();
                // Read after the page test, so that y belongs to the page the next line will be
                // printed on.
                y = long(P().CurrentY());
            }
            result = core::getRec(record, 200);
        }
        if (result != 0 && !f) y = long(P().CurrentY());
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
}

void PrentaUthlutun(const QString& birtLandnr, const QString& mhl, int hamur, bool baraNy) {
    (void)birtLandnr;   // the head reads the number from the work window itself
    core::showProgress(QStringLiteral("Prenta Úthlutun matseininganúmera"));
    // The printer is settled for both modes: without one the text window is not opened either.
    if (!veljaPrentara()) return;
    vb::Steps steps(vb::report);
    SkrifaUthlutunarskyrslu(hamur);
    steps.run([&] {
        if (hamur == kWindow)
            frmPrentun::instance()->BaraNy = baraNy;
        else
            linu(QString());
    });
    steps.run([&] {
        adapters::ListItems& items = vinnugluggi()->propertyList()->listItems();
        for (int i = 1; i <= items.Count(); ++i) {
            const adapters::ListItem& item = *items.Item(i);
            const QString status = item.SubItems(7);
            // Without baraNy every status but "Óvirk" is taken; with it, "Óstaðfest/Ný" alone.
            if (!((status != kInactive && !baraNy) || (status == kNew && baraNy))) continue;
            // mhl is held against the first two characters of column 1: "01" keeps "010101" and
            // drops "020101". An empty mhl keeps all rows.
            if (!mhl.isEmpty() && item.SubItems(1).left(2) != mhl) continue;
            long y = 0;
            if (hamur == kWindow) {
                frmPrentun& f = *frmPrentun::instance();
                f.RTBox->setText(f.RTBox->Text() + QStringLiteral("\r\n") + fylla(item.Text(), 15) +
                                 fylla(item.SubItems(1), 6) + QStringLiteral("  ") + fylla(item.SubItems(2), 30));
            } else {
                // Print moves the position down, so y is set again before the second and third
                // cell to keep all three on one line.
                y = long(P().CurrentY());
                linu(item.Text());
                P().setCurrentX(2288);
                P().setCurrentY(y);
                P().Print(item.SubItems(1));
                P().setCurrentX(3888);
                P().setCurrentY(y);
                P().Print(item.SubItems(2));
                const int page = P().Page();
                sidaEfTharf();
                // a block cut from its row goes on below the head of the new page
                if (P().Page() != page) y = long(P().CurrentY());
            }
            // The item's Tag is the key that the origins are asked for with.
            SkrifaUppruna(y, item.Tag(), hamur);
        }
    });
    // The window is shown, or the print job ended, only after all rows are written.
    steps.run([&] {
        if (hamur == kWindow)
            frmPrentun::instance()->Show(1);
        else
            P().EndDoc();
    });
    core::SetjaStodu(QStringLiteral("Prentun lokið"));
}

}  // namespace reports
