// Pictures of the structure list for a look by eye; not a test. Runs the real start-up against a
// running register (Korvall.ini in $WINDIR), logs in, lists parcel 123456 from the register, takes it
// into the work database by a click on "&Vinnugrunnur" (answering "&Taka í eigin") and grabs the window.
//   structurelist_shots OUTDIR USER PASSWORD
#include "frmVMhl.h"
#include "mat.h"
#include "matshlutalisti.h"
#include "session.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "vbcontrols.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    // the box over it takes the parcel into the own work database by its key, Alt+T ("&Taka í eigin")
    shots::SigningIn service(args);
    service.answerWith(Qt::Key_T, Qt::AltModifier);
    shell::Mat* mat = shots::openMain(service);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("123456");
    s.gSvaedisnr = QStringLiteral("000000");
    s.gStadarnumer = QStringLiteral("01234567");
    s.gLodarheiti = QStringLiteral("Aðalgata 1");
    int flagg = 0;
    structurelist::FaMatshlutalista(s.gLandnr, 0, flagg);
    shots::pause(500);
    structurelist::frmVMhl* f = structurelist::frmVMhl::instance();
    f->grab().save(out + QStringLiteral("/frmVMhl_matsgrunnur.png"));
    f->activateWindow();
    shots::click(f->butVinnug);
    shots::pause(1500);
    f->grab().save(out + QStringLiteral("/frmVMhl_vinnugrunnur.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmVMhl.png"));
    std::printf("after Vinnugrunnur: focus %s, Vinnugrunnur enabled %d\n", qPrintable(shots::focusName()),
                int(f->butVinnug->isEnabled()));
    f->txtPStadgr->SetFocus();
    shots::pause(200);
    for (int i = 0; i < 3; ++i) {
        shots::press(Qt::Key_Tab);
        std::printf("Tab: focus %s\n", qPrintable(shots::focusName()));
    }
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::saveScreen(out + QStringLiteral("/frmVMhl_lyklar.png"));
    shots::press(Qt::Key_Escape);
    shots::pause(600);
    std::printf("Esc: loaded %d\n", int(structurelist::frmVMhl::ifLoaded() != nullptr));
    shots::saveScreen(out + QStringLiteral("/frmVMhl_eftir.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
