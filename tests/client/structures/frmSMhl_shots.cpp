// Pictures of the structure base record editor for a look by eye; not a test. Runs the real start-up
// against a running register, lists parcel 123456's structures, opens structure 01, moves on with
// Enter, steps with Page Down to structure 03 (no usage rooms: the usage field in the type's place) and
// starts a new structure, answering its question with Enter.
//   frmSMhl_shots OUTDIR USER PASSWORD
#include "frmSMhl.h"
#include "frmVMhl.h"
#include "hladarar.h"
#include "matshlutalisti.h"
#include "session.h"
#include "shotsupport.h"
#include "spreadgrid.h"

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
    shots::SigningIn service(args);
    shots::openMain(service);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("L123456");
    s.gSvaedisnr = QStringLiteral("000000");
    s.gStadarnumer = QStringLiteral("01234567");
    s.gLodarheiti = QStringLiteral("Aðalgata 1");
    int flagg = 0;
    structurelist::FaMatshlutalista(s.gLandnr, 0, flagg);
    shots::pause(500);
    structurelist::frmVMhl* list = structurelist::frmVMhl::instance();
    // The user's own work database, with the right to change structures and to decide on fees.
    s.gGrunnur = 1;
    s.gBreytingarhamur = 1;
    s.gRettarSvar = 1;
    s.gRettGjaldtaka = true;
    list->sprVMhl->setCol(1);
    list->sprVMhl->setRow(2);
    list->sprVMhl->setAction(0);

    structures::FaMatshluta(s.gLandnr, QStringLiteral("01"), true);
    structures::frmSMhl* f = structures::frmSMhl::instance();
    f->activateWindow();
    shots::pause(500);
    std::printf("opened: focus %s\n", qPrintable(shots::focusName()));
    f->grab().save(out + QStringLiteral("/frmSMhl_fundinn.png"));
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_PageDown);
    shots::press(Qt::Key_PageDown);
    shots::pause(300);
    std::printf("Page Down twice: structure %s, usage field shown %d\n", qPrintable(f->txtPMhl->Text()),
                int(f->txtPNotk->isVisible()));
    f->grab().save(out + QStringLiteral("/frmSMhl_typa1.png"));
    shots::saveScreen(out + QStringLiteral("/frmSMhl_skjar.png"));
    shots::press(Qt::Key_PageDown);
    std::printf("Page Down past the last: status shown\n");

    f->Unload();
    shots::pause(300);
    structurelist::FaMatshlutalista(s.gLandnr, 1, flagg);
    s.gFjoldiMatshluta = 4;   // the listing's structure rows, as the list left them
    structures::FaMatshluta(s.gLandnr, QStringLiteral("09"), true);   // not found: Enter answers Yes
    shots::pause(500);
    f = structures::frmSMhl::ifLoaded();
    if (!f) {
        std::printf("no new record window\n");
        return 1;
    }
    f->activateWindow();
    shots::pause(300);
    std::printf("new: structure %s, fee frame %d\n", qPrintable(f->txtPMhl->Text()),
                int(f->frGjaldtaka->isVisible()));
    f->grab().save(out + QStringLiteral("/frmSMhl_nyr.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
