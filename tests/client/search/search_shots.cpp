// Pictures of the parcel search and the delivered list for a look by eye; not a test. Runs the real
// start-up against a running register (Korvall.ini in $WINDIR), logs in, grabs the search window, then
// lists the delivered parcels and grabs the main window with the list in it; moves two rows down the
// list with the arrow key and opens the structure list of that row with "&Matshlutar".
//   search_shots OUTDIR USER PASSWORD
#include "frmLeit.h"
#include "frmVLand.h"
#include "mat.h"
#include "pointer.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "spreadgrid.h"
#include "vbcontrols.h"
#include "vbform.h"

#include <QApplication>

#include <cstdio>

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
    pointer::clickButton(leit->butLeita);
    shots::pause(1200);
    search::frmVLand::instance()->grab().save(out + QStringLiteral("/frmVLand_leit.png"));
    leit = search::frmLeit::instance();
    pointer::clickButton(leit->butVinnug(1));
    shots::pause(1200);
    search::frmVLand* list = search::frmVLand::instance();
    list->grab().save(out + QStringLiteral("/frmVLand_afhent.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmVLand_afhent.png"));

    // every row change asks the parcel's state: a box or a stall here is a reply read in another shape
    list->sprLand->setFocus();
    shots::press(Qt::Key_Down);
    shots::press(Qt::Key_Down);
    std::printf("row %d after Down, Down\n", list->sprLand->ActiveRow());
    shots::click(list->Command1);
    shots::pause(1200);
    if (adapters::VbForm* mhl = adapters::findForm(QStringLiteral("frmVMhl"))) {
        std::printf("structure list open: %s\n", qPrintable(mhl->Caption()));
        mhl->grab().save(out + QStringLiteral("/frmVMhl_ur_frmVLand.png"));
    }
    adapters::installMessageService(nullptr);
    return 0;
}
