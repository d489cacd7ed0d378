// Pictures of the document windows for a look by eye; not a test. Signs in to the sandbox register,
// lists the documents of parcel 123456 and grabs the list with a row chosen by a real click, then
// opens the building documents register and grabs both of its tabs, the second reached by a click.
//   web_shots OUTDIR USER PASSWORD
#include "frmByggSkjol.h"
#include "frmskjalalisti.h"
#include "keyedlistview.h"
#include "mat.h"
#include "pointer.h"
#include "shotsupport.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QTest>
#include <QDialog>
#include <QTimer>

namespace {

class Service : public shots::SigningIn {
public:
    using SigningIn::SigningIn;
    QString out;

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() != u"frmByggSkjol") return SigningIn::otherDialog(dialog);
        QTimer::singleShot(800, &dialog, [this, &dialog] {
            auto* f = static_cast<web::frmByggSkjol*>(&dialog);
            f->grab().save(out + QStringLiteral("/frmByggSkjol_listi.png"));
            shots::saveScreen(out + QStringLiteral("/skjar_frmByggSkjol_listi.png"));
            shots::clickTab(f->tabSkraning, 1);
            shots::pause(500);
            f->grab().save(out + QStringLiteral("/frmByggSkjol_skraning.png"));
            shots::saveScreen(out + QStringLiteral("/skjar_frmByggSkjol_skraning.png"));
            f->cmdTilBaka->click();
        });
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    Service service(args);
    service.out = args.out;
    shell::Mat* mat = shots::openMain(service);

    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), mat);
    shots::pause(800);
    web::frmskjalalisti* list = web::frmskjalalisti::ifLoaded();
    if (list) {
        list->resize(720, 300);
        shots::pause(300);
        // A real click on the list's first row.
        if (adapters::ListItem* first = list->lstListi->listItems().Item(1)) pointer::clickRow(*list->lstListi, first);
        shots::pause(400);
        list->grab().save(args.out + QStringLiteral("/frmskjalalisti.png"));
        shots::saveScreen(args.out + QStringLiteral("/skjar_frmskjalalisti.png"));
        // The electronic document through the web services, when "vardel.ini" names them.
        if (adapters::ListItem* third = list->lstListi->listItems().Item(3)) {
            pointer::clickRow(*list->lstListi, third);
            if (list->cmdskoda->isVisible()) QTest::mouseClick(list->cmdskoda, Qt::LeftButton);
        }
        list->Unload();
    }

    web::frmByggSkjol::opna(QStringLiteral("123456"), QStringLiteral("123456"), QStringLiteral("L123456"), true);
    adapters::installMessageService(nullptr);
    return 0;
}
