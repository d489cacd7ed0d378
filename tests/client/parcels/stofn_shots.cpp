// Pictures of the parcel editor's three tabs and of the place-identifier register for a look by eye;
// not a test. Runs the real start-up against a running register (Korvall.ini in $WINDIR), logs in,
// opens the editor by the new-parcel command and types the municipality with key events.
//   stofn_shots OUTDIR USER PASSWORD
#include "frmBrowser.h"
#include "frmGotur.h"
#include "mapview.h"
#include "frmStofn2.h"
#include "mat.h"
#include "matmenus.h"
#include "pointer.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"
#include "vbtab.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

namespace {

// The place-identifier register is grabbed once it has listed, then closed by its own button.
class Shooting : public shots::SigningIn {
public:
    explicit Shooting(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() != u"frmGotur") return;
        QDialog* d = &dialog;
        QTimer::singleShot(800, d, [d, this] {
            d->grab().save(m_out + QStringLiteral("/frmGotur.png"));
            static_cast<parcels::frmGotur*>(d)->Command1->click();
        });
    }

private:
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Shooting service(args);
    shell::Mat* mat = shots::openMain(service);
    // a box over the editor is answered as the user would, with Enter on its focused button
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName().startsWith(u"frm")) return;
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        std::printf("box answered with Enter: %s\n", qPrintable(box->findChildren<QLabel*>().isEmpty()
                                                                  ? box->windowTitle()
                                                                  : box->findChildren<QLabel*>().last()->text()));
        box->grab().save(out + QStringLiteral("/box.png"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    });
    boxes.start(400);
    // "Ný landeign" of the main window's parcel menu: hidden and disabled in the design, it is made usable
    // for the picture, then chosen
    adapters::VbMenu* nyLod = shell::MatMenus::of(*mat)->mnuNyLod;
    nyLod->setVisible(true);
    nyLod->setEnabled(true);
    nyLod->action()->trigger();
    parcels::frmStofn2* f = parcels::frmStofn2::instance();
    f->resize(980, 700);
    shots::pause(500);
    f->txtSvfnb->SetFocus();
    adapters::typeText(f->txtSvfnb->editor(), QStringLiteral("100001"));
    f->txtLodnr->setText(QStringLiteral("12"));
    f->txtINotk->setText(QStringLiteral("10"));
    f->txtHTexti->setText(QStringLiteral("Íbúðarhúsalóð"));
    f->txtFFlmal->setText(QStringLiteral("850"));
    shots::pause(400);
    f->grab().save(out + QStringLiteral("/frmStofn2_Landeign.png"));

    // the parcel as the land-number assignment leaves it
    f->intLandnr->setTag(QStringLiteral("300001"));
    f->intLandnr->setText(QStringLiteral("300001"));
    f->HeinumLodar = QStringLiteral("8001");
    f->txtIHeinum->setText(QStringLiteral("8001"));
    pointer::clickButton(f->butNext);
    shots::pause(300);
    f->labsveit->setCaption(f->labSveitarfelag->Caption());
    f->cboGotur->setListIndex(0);
    f->txtIHnum->setText(QStringLiteral("5"));
    parcels::FyllaStadfangatoflu(QStringLiteral("300001"), QStringLiteral("8001"), QStringLiteral("8001"));
    parcels::SaekjaHnit();
    f->BuidAdVista = true;
    shots::pause(400);
    f->grab().save(out + QStringLiteral("/frmStofn2_Heiti.png"));

    // the coordinate grid's map button, clicked with the mouse: the map window opens over the editor
    QTimer::singleShot(600, [&] {
        parcels::frmBrowser* kort = parcels::frmBrowser::ifLoaded();
        std::printf("map window: %s\n", kort ? "open" : "not open");
        if (!kort) return;
        kort->grab().save(out + QStringLiteral("/frmStofn2_kort.png"));
        if (auto* v = adapters::lastFakeMapView())
            std::printf("map address: %s\n", qPrintable(v->addresses().join(u' ')));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(kort, &esc);
        shots::pause(200);
        if (kort->isLoaded()) kort->cmdTilBaka->click();
    });
    {
        QWidget* cells = f->sprHnit->viewport();
        const QPointF c = cells->mapFrom(f->sprHnit, f->sprHnit->cellRect(5, 1).center());
        QMouseEvent press(QEvent::MouseButtonPress, c, cells->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, c, cells->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cells, &press);
        QApplication::sendEvent(cells, &release);
    }
    shots::pause(300);

    pointer::clickButton(f->cmdGotur);
    shots::pause(300);
    pointer::clickButton(f->butNext);
    shots::pause(600);
    f->grab().save(out + QStringLiteral("/frmStofn2_Eigendur.png"));
    // Alt+U on the owners tab fills the empty last row with the last owner
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QKeyEvent altU(QEvent::KeyPress, Qt::Key_U, Qt::AltModifier, QStringLiteral("u"));
        QApplication::sendEvent(target, &altU);
        shots::pause(300);
        std::printf("Alt+U to %s: row 1 '%s'\n", qPrintable(target->objectName()), qPrintable(f->sprEigendur->GetText(1, 1)));
        f->grab().save(out + QStringLiteral("/frmStofn2_Eigendur_AltU.png"));
    }
    adapters::installMessageService(nullptr);
    return 0;
}
