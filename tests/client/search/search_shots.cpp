// Pictures of the parcel search and the delivered list for a look by eye; not a test. Runs the real
// start-up against a running register (Korvall.ini in $WINDIR), logs in, grabs the search window, then
// lists the delivered parcels and grabs the main window with the list in it.
//   search_shots OUTDIR USER PASSWORD
#include "frmLeit.h"
#include "frmVLand.h"
#include "mat.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "vbcontrols.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    shots::SigningIn service(args);
    shell::Mat* mat = shots::openMain(service);
    search::frmLeit* leit = search::frmLeit::instance();
    leit->txtPStadgr->setText(QStringLiteral("0000-00"));
    shots::pause(300);
    leit->grab().save(out + QStringLiteral("/frmLeit.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmLeit.png"));

    // a search result in the parcel list, without the delivered list's state boxes
    leit->butLeita->press();
    shots::pause(1200);
    search::frmVLand::instance()->grab().save(out + QStringLiteral("/frmVLand_leit.png"));
    leit = search::frmLeit::instance();
    leit->butVinnug(1)->press();
    shots::pause(1200);
    search::frmVLand* list = search::frmVLand::instance();
    list->grab().save(out + QStringLiteral("/frmVLand_afhent.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmVLand_afhent.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
