// Pictures of the new-parcel window opened from the parcel editor and of the address-name dialog, for
// a look by eye; not a test. Runs the real start-up against a running register, opens the sample parcel
// for change and presses "Stofna landeign/ir úr þessari"; the first new row gets its name through the
// dialog, the second its own coordinates through the coordinate form.
//   stofnalodir_shots OUTDIR USER PASSWORD
#include "FrmStofnaLodir2.h"
#include "frmHeiti2.h"
#include "frmHnit.h"
#include "frmStofn2.h"
#include "pointer.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class Shooting : public shots::SigningIn {
public:
    explicit Shooting(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        QDialog* d = &dialog;
        const QString name = dialog.objectName();
        if (name == u"FrmStofnaLodir2") {
            QTimer::singleShot(500, d, [d, this] {
                auto* w = static_cast<parcels::FrmStofnaLodir2*>(d);
                const int r = w->byrjairod;
                w->sprLodir->SetText(3, r, w->lbSveitarfelag->Caption());   // typed by the user
                // the name button of the row, then Down past the last row for a new one
                pointer::clickCell(*w->sprLodir, 4, r);
                pointer::clickCell(*w->sprLodir, 3, r);
                QTest::keyClick(w->sprLodir, Qt::Key_Down);
                w->sprLodir->SetText(2, r + 1, QStringLiteral("8005"));
                // its size typed, then its coordinate button
                pointer::clickCell(*w->sprLodir, 7, r + 1);
                adapters::typeText(QApplication::focusWidget(), QStringLiteral("300"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                pointer::clickCell(*w->sprLodir, 11, r + 1);
                QApplication::processEvents();
                d->grab().save(m_out + QStringLiteral("/FrmStofnaLodir2.png"));
                std::printf("rows %d, first new %d, remaining %s\n", w->sprLodir->MaxRows(), r,
                            qPrintable(w->lblStaerd->Caption()));
                w->Vistad = true;
                w->Unload();
            });
        } else if (name == u"frmHeiti2") {
            QTimer::singleShot(400, d, [d, this] {
                auto* h = static_cast<parcels::frmHeiti2*>(d);
                if (h->cboGotur->ListCount() > 0) h->cboGotur->setListIndex(0);
                h->txtIHnum->setText(QStringLiteral("11"));
                h->txtLysing->setText(QStringLiteral("Vestur"));
                d->grab().save(m_out + QStringLiteral("/frmHeiti2.png"));
                h->cmdStadfesta->click();
                if (h->isLoaded()) h->cmdhaetta->click();
            });
        } else if (name == u"frmHnit") {
            QTimer::singleShot(300, d, [d] {
                auto* h = static_cast<parcels::frmHnit*>(d);
                h->txtXhnit->setText(QStringLiteral("356100"));
                h->txtYhnit->setText(QStringLiteral("407100"));
                h->cmdStadfesta->click();
                if (h->isLoaded()) h->cmdHaettavid->click();
            });
        } else {
            SigningIn::otherDialog(dialog);
        }
    }

private:
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    Shooting service(args);
    shots::openMain(service);
    core::session().gBirtLandnr = QStringLiteral("L300001");
    parcels::BreytaLandeign(QStringLiteral("300001"), QString());
    parcels::frmStofn2* f = parcels::frmStofn2::ifLoaded();
    std::printf("editor: %s\n", f ? qPrintable(f->Caption()) : "not open");
    if (!f) return 1;
    shots::pause(500);
    if (f->cboGotur->ListCount() > 0 && f->cboGotur->ListIndex() < 0) f->cboGotur->setListIndex(0);
    f->cmdStofnaLodir->click();
    shots::pause(300);
    adapters::installMessageService(nullptr);
    return 0;
}
