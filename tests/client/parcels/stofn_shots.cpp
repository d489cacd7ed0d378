// Pictures of the parcel editor's three tabs and of the place-identifier register for a look by eye;
// not a test. Runs the real start-up against a running register (Korvall.ini in $WINDIR), logs in,
// opens the editor by the new-parcel command and types the municipality with key events.
//   stofn_shots OUTDIR USER PASSWORD
#include "frmGotur.h"
#include "frmStofn2.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"
#include "vbtab.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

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
            static_cast<parcels::frmGotur*>(d)->Command1_Click();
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
    shots::openMain(service);
    parcels::mnuNyLod_Click();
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
    f->butNext->press();
    shots::pause(300);
    f->labsveit->setCaption(f->labSveitarfelag->Caption());
    f->cboGotur->setListIndex(0);
    f->txtIHnum->setText(QStringLiteral("5"));
    parcels::FyllaStadfangatoflu(QStringLiteral("300001"), QStringLiteral("8001"), QStringLiteral("8001"));
    parcels::SaekjaHnit();
    f->BuidAdVista = true;
    shots::pause(400);
    f->grab().save(out + QStringLiteral("/frmStofn2_Heiti.png"));

    f->cmdGotur->press();
    shots::pause(300);
    f->butNext->press();
    shots::pause(600);
    f->grab().save(out + QStringLiteral("/frmStofn2_Eigendur.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
