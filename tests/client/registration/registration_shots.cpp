// Pictures of the registration table and its registered view for a look by eye; not a test. Runs the
// real start-up against a running register (Korvall.ini in $WINDIR), logs in, opens the sample table of
// parcel 123456, structure 01, then its registered view, and clicks the view's pages with the mouse.
//   registration_shots OUTDIR USER PASSWORD
#include "einingar.h"
#include "frmNyRein.h"
#include "frmNyRein2.h"
#include "fpedit.h"
#include "shotsupport.h"
#include "velja.h"

#include "session.h"
#include "spreadgrid.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <cstdio>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    // a picture of a dialog as it shows, before it is answered
    struct Service : shots::SigningIn {
        using SigningIn::SigningIn;
        std::function<void(QDialog&)> onDialogShown;
        void otherDialog(QDialog& d) override {
            if (onDialogShown) onDialogShown(d);
            SigningIn::otherDialog(d);
        }
    } service(args);
    shots::openMain(service);
    core::session().gBirtLandnr = QStringLiteral("L123456");
    registration::FaEiningar(QStringLiteral("123456"), QStringLiteral("01"));
    shots::pause(600);
    registration::frmNyRein* work = registration::frmNyRein::instance();
    {
        const QRect g = work->outerWindow()->frameGeometry();
        const QRect screen = work->screen()->geometry();
        std::printf("frmNyRein at %d,%d %dx%d on a screen %dx%d: %s\n", g.x(), g.y(), g.width(), g.height(),
                    screen.width(), screen.height(), screen.contains(g) ? "inside" : "PAST THE EDGE");
    }
    work->grab().save(out + QStringLiteral("/frmNyRein_rymi.png"));
    shots::saveScreen(out + QStringLiteral("/frmNyRein_rymi_skjar.png"));
    // the structure's sizes and their overview, with the two-line headings
    shots::clickTab(work->tabLysing, 0);
    shots::clickTab(work->tabBygg, 0);
    work->grab().save(out + QStringLiteral("/frmNyRein_matshluti.png"));
    // the other pages with their grids as loaded
    for (auto [page, name] : {std::pair{1, "haedir"}, std::pair{3, "sameign"}, std::pair{4, "samantekt"}}) {
        shots::clickTab(work->tabLysing, page);
        work->grab().save(out + QStringLiteral("/frmNyRein_%1.png").arg(QLatin1String(name)));
    }
    shots::clickTab(work->tabLysing, 2);
    shots::clickTab(work->tabEin, 1);
    work->grab().save(out + QStringLiteral("/frmNyRein_athugasemdir.png"));
    shots::clickTab(work->tabLysing, 0);
    // the description: Enter from the number of floors goes on to the basement floors
    shots::clickTab(work->tabBygg, 1);
    shots::click(work->txtIFjhaed);
    std::printf("Lýsing: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    work->grab().save(out + QStringLiteral("/frmNyRein_lysing.png"));
    shots::clickTab(work->tabLysing, 5);
    shots::pause(300);
    work->grab().save(out + QStringLiteral("/frmNyRein_eignarhlutar.png"));
    shots::saveScreen(out + QStringLiteral("/frmNyRein_eignarhlutar_skjar.png"));
    // the room descriptions, and the stage for all rows from a right press on the stage heading
    shots::clickTab(work->tabLysing, 2);
    shots::clickTab(work->tabEin, 2);
    shots::pause(300);
    shots::saveScreen(out + QStringLiteral("/frmNyRein_rymi_lysing_skjar.png"));
    {
        adapters::SpreadGrid* g = work->sprRlys;
        QPoint at(-1, -1);
        for (int y = 0; y < 60 && at.x() < 0; y += 2)
            for (int x = 0; x < g->width() && at.x() < 0; x += 4) {
                int col = 0, row = -1;
                if (g->GetCellFromScreenCoord(col, row, x, y) && row == 0 && col == 6) at = QPoint(x + 4, y + 2);
            }
        std::printf("stage heading at %d,%d\n", at.x(), at.y());
        service.onDialogShown = [&](QDialog& d) {
            if (d.objectName() != QStringLiteral("frmMStilla")) return;
            shots::pause(300);
            shots::saveScreen(out + QStringLiteral("/frmMStilla_allar_linur.png"));
            // the window has no default button, so the Enter every box gets leaves it waiting: cancel it
            auto* cancel = static_cast<core::frmMStilla&>(d).cmdHaettavid;
            QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
        };
        QWidget* heading = g->horizontalHeader()->viewport();
        const QPoint on = heading->mapFrom(g, at);
        // the release pops up the room's construction history, which waits for a choice: pictured, then
        // closed, however long the window before it took
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                watch.stop();
                shots::saveScreen(out + QStringLiteral("/frmNyRein_rymi_saga.png"));
                menu->close();
            }
        });
        watch.start(200);
        QTest::mousePress(heading, Qt::RightButton, {}, on);
        QTest::mouseRelease(heading, Qt::RightButton, {}, on);
        shots::pause(1500);
        service.onDialogShown = nullptr;
    }
    shots::clickTab(work->tabEin, 0);
    shots::clickTab(work->tabLysing, 2);
    shots::click(work->skraningIVQ);
    shots::pause(800);
    registration::frmNyRein2* vq = registration::frmNyRein2::instance();
    vq->move(20, 20);
    vq->activateWindow();
    shots::pause(600);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_rymi.png"));
    shots::clickTab(vq->tabEin, 2);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_rymi_lysing.png"));
    shots::clickTab(vq->tabLysing, 5);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_eignarhlutar.png"));
    shots::clickTab(vq->tabLysing, 0);
    shots::clickTab(vq->tabBygg, 1);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_lysing.png"));
    // the registered view by its keys: a page by Alt+M, Tab, Enter, then "Til &baka" by Alt+B
    shots::press(Qt::Key_M, Qt::AltModifier);
    std::printf("frmNyRein2 Alt+M: page %d, focus %s\n", vq->tabLysing->currentIndex(), qPrintable(shots::focusName()));
    shots::press(Qt::Key_Tab);
    std::printf("Tab: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_B, Qt::AltModifier);
    shots::pause(400);
    std::printf("frmNyRein2 Alt+B: loaded %d, focus %s\n", int(registration::frmNyRein2::ifLoaded() != nullptr),
                qPrintable(shots::focusName()));
    // the table: Tab and Enter from where the focus is, the pages by their Alt keys, then Esc
    work->activateWindow();
    shots::pause(300);
    std::printf("frmNyRein: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Tab);
    std::printf("Tab: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_E, Qt::AltModifier);
    std::printf("Alt+E: page %d\n", work->tabLysing->currentIndex());
    shots::saveScreen(out + QStringLiteral("/frmNyRein_lyklar.png"));
    shots::press(Qt::Key_Escape);
    std::printf("Esc: loaded %d\n", int(registration::frmNyRein::ifLoaded() != nullptr));
    shots::saveScreen(out + QStringLiteral("/frmNyRein_eftir.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
