// Pictures of the coordinate form over the web map window (the real browser on a local page), the
// window that passes work to another user and the split removal window, for a look by eye; not a
// test. Runs the real start-up against a running register (Korvall.ini in $WINDIR) and logs in.
//   parcels_shots OUTDIR USER PASSWORD
#include "frmBrowser.h"
#include "frmEydaStofnhl.h"
#include "frmHnit.h"
#include "frmSenda.h"
#include "heitihnit.h"
#include "mat.h"
#include "session.h"
#include "shotsupport.h"
#include "webmapview.h"

#include "fpedit.h"
#include "messageservice.h"
#include "spreadgrid.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbtimer.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {

// boxes are told, not waited for
class Telling : public shots::SigningIn {
public:
    using SigningIn::SigningIn;
    // Prints the text and answers 1 at once, whatever buttons the question offered, so the run
    // never stops at a modal box. The printed line is the only trace that a box came up.
    int msgBox(const QString& text, int, const QString&) override {
        std::printf("box: %s\n", qPrintable(text));
        return 1;
    }
    // The callback is left unnamed and is not called, so whatever the caller put in it does not
    // run here.
    int bodBox(const adapters::BodBoxRequest& request, const std::function<int()>&) override {
        std::printf("box: %s\n", qPrintable(request.text));
        return 1;
    }
};

// The map viewer's stand-in: a drawn map that reports a point in its title, as the viewer does.
const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Kortasjá</title></head>
<body style="margin:0;background:#e8efe0;font-family:sans-serif">
<svg width="100%" height="100%" viewBox="0 0 800 500" style="position:absolute">
<path d="M0 320 Q200 280 400 330 T800 300" stroke="#7aa7d8" stroke-width="18" fill="none"/>
<rect x="300" y="140" width="180" height="120" fill="#f6e7b0" stroke="#b08a2e" stroke-width="3"/>
<text x="320" y="205" font-size="18">Nýlóð 1</text>
<circle cx="390" cy="200" r="8" fill="#c0392b"/></svg>
<div id="q" style="position:absolute;bottom:8px;left:8px;font-size:12px"></div>
<script>document.getElementById('q').textContent = location.search;
setTimeout(function(){ document.title = 'X=356123,5;Y=407812,2;T=3'; }, 300);</script></body></html>)";

}  // namespace

int main(int argc, char** argv) {
    // Unbuffered, so the printed lines keep their place in a log even if the run hangs or crashes
    // later in the browser part.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Must stay above the QApplication line: Qt WebEngine wants its set-up done before the
    // application object exists.
    adapters::useWebEngineMapView();
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Telling service(args);
    shell::Mat* mat = shots::openMain(service);
    std::printf("logged in\n");

    // ---- passing work on, as the forwarding set-up fills it; Page Down typed in the recipient box
    search::frmSenda* senda = search::frmSenda::instance();
    // The box shows the number with its L while the Tag carries the bare digits; both have to be
    // set here.
    senda->txtPLandnr->setText(QStringLiteral("L123456"));
    senda->txtPLandnr->setTag(QStringLiteral("123456"));
    senda->txtPHeiti->setText(QStringLiteral("Aðalgata 1"));
    senda->txtINotId->setText(QStringLiteral("7"));
    senda->txtPNafnNot->setCaption(QStringLiteral("Sandkassi Notandi"));
    senda->fpAth->setText(QStringLiteral("Yfirfarið, vantar teikningar."));
    senda->Show();
    shots::pause(300);
    // The form sits inside an outer window with its own size. It is that outer window that gets
    // moved below, not the form.
    std::printf("frmSenda size %dx%d, outer %dx%d, origin %s\n", senda->width(), senda->height(),
                senda->outerWindow()->width(), senda->outerWindow()->height(), qPrintable(senda->txtIUppruni->Text()));
    senda->outerWindow()->move(300, 80);
    // the recipient typed, then Page Down, as real keys to the focused box
    senda->txtINyrNot->SetFocus();
    // Gives the focus change time to be handled before focusWidget() is read.
    shots::pause(200);
    // focusWidget() is null when no window of the program is active, which can happen on a bare
    // display server; the keys then go straight to the box's own editor. The name printed next
    // tells where they went.
    QWidget* editor = QApplication::focusWidget() ? QApplication::focusWidget() : senda->txtINyrNot->editor();
    std::printf("frmSenda focus on %s\n", qPrintable(editor->objectName()));
    // Qt's digit key codes run in order from Key_0, so '2' becomes Key_2 with the text "2". This
    // works for digits only, as digitValue() is -1 for other characters.
    for (QChar c : QStringLiteral("205")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(editor, &down);
    shots::pause(300);
    std::printf("frmSenda: recipient %s, confirm %d\n", qPrintable(senda->txtINyrNot->Text()), int(senda->butStadfesta->isEnabled()));
    // The main window is grabbed, not the form, so the picture shows the form in its surroundings.
    mat->grab().save(out + QStringLiteral("/Mat_frmSenda.png"));
    shots::click(senda->butLNot);
    shots::pause(200);
    mat->grab().save(out + QStringLiteral("/Mat_frmSenda_listi.png"));
    senda->Unload();

    // ---- the split removal window as its set-up fills it
    parcels::frmEydaStofnhl* eyda = parcels::frmEydaStofnhl::instance();
    eyda->setCaption(QStringLiteral("Eyða stofnhluta L900001"));
    eyda->lbLandnr->setCaption(QStringLiteral("L900001"));
    eyda->lbLandnr->setTag(QStringLiteral("900001"));
    const char* rows[][6] = {{"L900000", "H", "Móðurlóð", "Lóð", "1200", "m²"},
                             {"900001", "E", "Nýlóð 1", "Lóð", "450", "m²"},
                             {"", "V", "Jón Jónsson", "Eigandi", "100%", ""}};
    // The array counts from 0 and the grid from 1, column first: rows[1][2], "Nýlóð 1", goes to
    // SetText(3, 2).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) eyda->sprStofnhl->SetText(c + 1, r + 1, QString::fromUtf8(rows[r][c]));
    for (const char* e : {"1:Skráð fyrir mistök", "2:Sameinuð annarri landeign", "9:Annað"})
        eyda->cmbDelSkyr->AddItem(QString::fromUtf8(e));
    eyda->cmbDelSkyr->setItemData(2, 1);
    eyda->cmbDelSkyr->setListIndex(0);
    eyda->txtNanar->setText(QStringLiteral("Tvískráð"));
    eyda->Show();
    shots::pause(300);
    eyda->grab().save(out + QStringLiteral("/frmEydaStofnhl.png"));
    eyda->Unload();

    // ---- the coordinate form over the web map, on a local page
    QFile page(out + QStringLiteral("/kort.html"));
    page.open(QIODevice::WriteOnly);
    page.write(kPage);
    // Closing writes out what is still buffered, so the browser finds the whole page.
    page.close();
    // The trailing ? makes whatever is appended to the address the query part, which the page
    // prints at its bottom left from location.search.
    core::session().gKortasjaSlod = QUrl::fromLocalFile(page.fileName()).toString() + u'?';
    // Row 3 here must match radnumerHnita below. The starting point, 356100,0 / 407800,0, differs
    // from the page's 356123,5 / 407812,2, so the last printed line tells which one the form
    // holds.
    auto rec = parcels::baetaVidHnit(3);
    rec->xHnit = QStringLiteral("356100,0");
    rec->yHnit = QStringLiteral("407800,0");
    rec->TegundHnits = 1;
    auto* hnit = new parcels::frmHnit;
    hnit->radnumerHnita = 3;
    hnit->landnumer = QStringLiteral("900001");
    hnit->heitinr = QStringLiteral("1001");
    hnit->Heiti = QStringLiteral("Nýlóð 1");
    hnit->sveit = QStringLiteral("0000-01");
    hnit->setCaption(hnit->Caption() + QStringLiteral(" fyrir (Nýlóð 1)"));
    hnit->lblAth->setVisible(true);
    hnit->txtAth->setVisible(true);
    hnit->Show();
    hnit->move(60, 420);
    shots::pause(200);
    // Queued before the click on CmdKortasja, so it runs from the event loop once that click is
    // under way. The browser window must be loaded by then, since the pointer is used at once.
    QTimer::singleShot(0, [&] {
        parcels::frmBrowser* b = parcels::frmBrowser::ifLoaded();
        b->move(20, 20);
        QElapsedTimer t;
        t.start();
        // Waits until the button is enabled, a point has arrived and the window's timer has
        // stopped. The page sets its title 300 ms after its script runs; after 15 seconds the run
        // goes on with whatever is there.
        while (t.elapsed() < 15000 && (!b->cmdHnit->isEnabled() || parcels::kortastada().gKortX.isEmpty() || b->timTimer->Enabled()))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        shots::pause(500);
        // Lifts the coordinate form over the browser window, so both can be seen in the screen
        // picture.
        hnit->raise();
        shots::pause(200);
        shots::saveScreen(out + QStringLiteral("/frmHnit_frmBrowser.png"));
        std::printf("frmBrowser: caption '%s', button %d, point %s;%s;%s\n", qPrintable(b->Caption()),
                    int(b->cmdHnit->isEnabled()), qPrintable(parcels::kortastada().gKortX),
                    qPrintable(parcels::kortastada().gKortY), qPrintable(parcels::kortastada().gKortTegund));
        // Undoes the raise above, so the browser window is in front and active when its button is
        // clicked.
        b->raise();
        b->activateWindow();
        shots::pause(200);
        shots::click(b->cmdHnit);
    });
    shots::click(hnit->CmdKortasja);
    shots::pause(300);
    hnit->grab().save(out + QStringLiteral("/frmHnit.png"));
    std::printf("frmHnit: %s / %s kind %s (%s)\n", qPrintable(hnit->txtXhnit->Text()), qPrintable(hnit->txtYhnit->Text()),
                qPrintable(hnit->txtGerd->Text()), qPrintable(hnit->lstteg->Text()));
    hnit->Unload();
    return 0;
}
