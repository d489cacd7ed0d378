// Pictures of the structure base record editor for a look by eye; not a test. Runs the real start-up
// against a running register, lists parcel 123456's structures, takes the parcel into the work database
// by the list's button, opens structure 01 by its row and "S&tofn", moves on with Enter, steps with Page
// Down to structure 03 (no usage rooms: the usage field in the type's place) and starts a new structure
// from the list's empty row, answering its question with Enter.
//   frmSMhl_shots OUTDIR USER PASSWORD
#include "frmSMhl.h"
#include "frmVMhl.h"
#include "hladarar.h"
#include "matshlutalisti.h"
#include "pointer.h"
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
    list->activateWindow();
    shots::pause(300);
    // The user's own work database, which the take-in opens; the user may decide on fees.
    s.gRettGjaldtaka = true;
    shots::click(list->butVinnug);
    shots::pause(500);
    std::printf("take-in: database %d, change mode %d\n", s.gGrunnur, s.gBreytingarhamur);
    // Structure 01's row, then its base record.
    pointer::clickCell(*list->sprVMhl, 1, 2);
    shots::click(list->butBreyta);
    shots::pause(500);
    structures::frmSMhl* f = structures::frmSMhl::ifLoaded();
    if (!f) {
        std::printf("no record window\n");
        return 1;
    }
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

    f->Unload();   // the list is listed again
    shots::pause(500);
    list->activateWindow();
    shots::pause(300);
    // The empty row below the listed structures, then its base record: not found, Enter answers Yes.
    pointer::clickCell(*list->sprVMhl, 1, list->sprVMhl->MaxRows());
    shots::click(list->butBreyta);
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
