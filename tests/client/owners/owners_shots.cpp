// Pictures of the parcel overview for a look by eye; not a test. Runs the real start-up against a
// running register (Korvall.ini in $WINDIR), logs in, opens the overview of parcel 123456 as the
// structure list does, and switches its tabs with a click ("&Matseiningar") and with Alt+E ("&Eigendur").
//   owners_shots OUTDIR USER PASSWORD
#include "frmTengi.h"
#include "mat.h"
#include "session.h"
#include "shotsupport.h"
#include "spreadgrid.h"
#include "structurelisthooks.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    shots::SigningIn service(args);
    shots::openMain(service);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("L123456");
    s.gBreytingarhamur = 1;
    s.gRettTengingEigna = true;
    structurelist::structureListHooks().FyllaTengifaerslur(QStringLiteral("Aðalgata 1"), s.gLandnr, s.gBirtLandnr);
    shots::pause(600);
    owners::frmTengi* f = owners::frmTengi::instance();
    f->activateWindow();
    shots::pause(300);
    f->grab().save(out + QStringLiteral("/frmTengi_tengifaerslur.png"));
    shots::clickTab(f->tabLod, 1);
    shots::pause(800);
    std::printf("after the click: tab %d, caption %s, units %d\n", f->tabLod->Tab(), qPrintable(f->Caption()),
                f->sprFaste->MaxRows() - 1);
    f->grab().save(out + QStringLiteral("/frmTengi_matseiningar.png"));
    shots::press(Qt::Key_E, Qt::AltModifier);
    shots::pause(800);
    std::printf("after Alt+E: tab %d, caption %s, rows %d, focus %s\n", f->tabLod->Tab(), qPrintable(f->Caption()),
                f->FastSpread->MaxRows() - 1, qPrintable(shots::focusName()));
    f->grab().save(out + QStringLiteral("/frmTengi_eigendur.png"));
    // owners marked for deletion with Ctrl and the left button, as the user marks them
    s.gRettSkraGjaldendur = true;
    s.gRettStadfestaStofnhluta = true;
    adapters::SpreadGrid* g = f->FastSpread;
    for (int row : {4, 6}) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          g->viewport()->mapFrom(g, g->cellRect(2, row).center()));
        shots::pause(300);
    }
    std::printf("marked: %d, delete button %s\n", f->FjoldiMerktra, qPrintable(f->butEEyda->Caption()));
    f->grab().save(out + QStringLiteral("/frmTengi_merktir.png"));
    shots::saveScreen(out + QStringLiteral("/frmTengi_skjar.png"));
    shots::press(Qt::Key_Escape);
    shots::pause(500);
    std::printf("Esc: loaded %d\n", int(owners::frmTengi::ifLoaded() != nullptr));
    adapters::installMessageService(nullptr);
    return 0;
}
