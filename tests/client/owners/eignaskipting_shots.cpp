// Pictures of the declaration percentages window for a look by eye; not a test. Runs the real start-up
// against a running register (Korvall.ini in $WINDIR), logs in, lists parcel 123456, opens the window for
// structure 01 from the main window's command, types a percentage and leaves the cell with Tab (the row
// is stored), then steps to structure 02 with Page Down, where the user picks one of two declarations.
//   eignaskipting_shots OUTDIR USER PASSWORD
#include "frmEignaskipting.h"
#include "frmVMhl.h"
#include "mat.h"
#include "matmenus.h"
#include "matshlutalisti.h"
#include "session.h"
#include "shotsupport.h"
#include "spreadgrid.h"
#include "vbmenu.h"
#include "fpedit.h"
#include "vbcontrols.h"

#include "keyedlistview.h"
#include "velja.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// The declaration chooser: the second one is picked and chosen with Alt+V, as the user would.
class Answering : public shots::SigningIn {
public:
    using SigningIn::SigningIn;
    QString out;

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() != QLatin1String("frmVelja")) return SigningIn::otherDialog(dialog);
        auto& velja = static_cast<core::frmVelja&>(dialog);
        std::printf("chooser %s: %d documents\n", qPrintable(velja.Caption()), velja.lstListi->listItems().Count());
        velja.lstListi->setFocus();
        velja.lstListi->setSelectedItem(velja.lstListi->listItems().Item(2));
        QTimer::singleShot(400, &dialog, [this, &dialog] { dialog.grab().save(out + QStringLiteral("/frmVelja_esk.png")); });
        shots::pressLater(dialog, Qt::Key_V, Qt::AltModifier, 700);   // "&Velja"
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Answering service(args);
    service.out = out;
    shell::Mat* mat = shots::openMain(service);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("123456");
    s.gLodarheiti = QStringLiteral("Aðalgata 1");
    int flagg = 0;
    structurelist::FaMatshlutalista(s.gLandnr, 0, flagg);
    shots::pause(500);
    structurelist::frmVMhl* listi = structurelist::frmVMhl::instance();
    int row = 1;
    while (row < listi->sprVMhl->MaxRows() && listi->sprVMhl->GetText(1, row) != QLatin1String("01")) ++row;
    listi->sprVMhl->setActiveCell(1, row);
    emit shell::MatMenus::of(*mat)->mnuskraesk->Click();
    shots::pause(800);
    owners::frmEignaskipting* f = owners::frmEignaskipting::ifLoaded();
    if (!f) {
        std::printf("the window did not open\n");
        return 1;
    }
    f->activateWindow();
    shots::pause(300);
    std::printf("opened: document %s, rows %d, sums %s %s %s, view %d, registration table %d\n",
                qPrintable(f->txtskjalnr->Text()), f->sprProsentur->MaxRows(), qPrintable(f->lblsumMhl->Caption()),
                qPrintable(f->lblsumLod->Caption()), qPrintable(f->lblsumhus->Caption()), int(f->cmdskoda->isVisible()),
                int(f->cmdskraning->isVisible()));
    f->grab().save(out + QStringLiteral("/frmEignaskipting.png"));

    f->sprProsentur->setFocus();
    f->sprProsentur->setActiveCell(9, 1);
    shots::pause(200);
    for (int key : {Qt::Key_5, Qt::Key_5}) shots::press(key);
    shots::press(Qt::Key_Tab);
    std::printf("after 55 and Tab: cell %s, by %s on %s, sum %s, focus %s\n", qPrintable(f->sprProsentur->GetText(9, 1)),
                qPrintable(f->sprProsentur->GetText(10, 1)), qPrintable(f->sprProsentur->GetText(11, 1)),
                qPrintable(f->lblsumhus->Caption()), qPrintable(shots::focusName()));
    f->grab().save(out + QStringLiteral("/frmEignaskipting_vistad.png"));

    shots::press(Qt::Key_PageDown);
    shots::pause(800);
    std::printf("after Page Down: structure %s, document %s, rows %d\n", qPrintable(f->lblmhlnr->Caption()),
                qPrintable(f->txtskjalnr->Text()), f->sprProsentur->MaxRows());
    f->grab().save(out + QStringLiteral("/frmEignaskipting_02.png"));
    shots::saveScreen(out + QStringLiteral("/frmEignaskipting_skjar.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
