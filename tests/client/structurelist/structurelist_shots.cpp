// Pictures of the structure list for a look by eye; not a test. Runs the real start-up against a
// running register (Korvall.ini in $WINDIR), logs in, lists parcel 123456 from the register, takes it
// into the work database by a click on "&Vinnugrunnur" (answering "&Taka í eigin") and grabs the window.
//   structurelist_shots OUTDIR USER PASSWORD
#include "frmVMhl.h"
#include "frmadg.h"
#include "mat.h"
#include "matshlutalisti.h"
#include "parts.h"
#include "session.h"

#include "fpedit.h"
#include "messageservice.h"
#include "vbcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

namespace {

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Answering : public adapters::QtMessageService {
public:
    Answering(QString user, QString password) : m_user(std::move(user)), m_password(std::move(password)) {}
    void dialogShown(QDialog& dialog) override {
        if (dialog.objectName() == u"frmAdg") {
            auto& adg = static_cast<shell::frmAdg&>(dialog);
            adg.txtNotandi->setText(m_user);
            adg.txtPasswd->setText(m_password);
            adg.butAdg[shell::frmAdg::butAfram]->press();
            return;
        }
        // Any other box: take the parcel into the own work database, else the first button.
        QPointer<QDialog> d(&dialog);
        QTimer::singleShot(300, [d] {
            if (!d) return;
            QAbstractButton* pick = nullptr;
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
                if (!b->isVisible()) continue;
                if (b->text() == u"&Taka í eigin") pick = b;
                if (!pick) pick = b;
            }
            if (pick) pick->click();
        });
    }

private:
    QString m_user, m_password;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    if (argc < 4) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    Answering service(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    adapters::installMessageService(&service);
    shell::connectParts();
    auto* mat = new shell::Mat;
    mat->resize(1240, 820);
    mat->move(10, 10);
    mat->Load();
    pause(1000);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("123456");
    s.gSvaedisnr = QStringLiteral("000000");
    s.gStadarnumer = QStringLiteral("01234567");
    s.gLodarheiti = QStringLiteral("Aðalgata 1");
    int flagg = 0;
    structurelist::FaMatshlutalista(s.gLandnr, 0, flagg);
    pause(500);
    structurelist::frmVMhl* f = structurelist::frmVMhl::instance();
    f->grab().save(out + QStringLiteral("/frmVMhl_matsgrunnur.png"));
    f->butVinnug->click();
    pause(1500);
    f->grab().save(out + QStringLiteral("/frmVMhl_vinnugrunnur.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmVMhl.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
