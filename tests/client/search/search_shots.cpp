// Pictures of the parcel search and the delivered list for a look by eye; not a test. Runs the real
// start-up against a running register (Korvall.ini in $WINDIR), logs in, grabs the search window, then
// lists the delivered parcels and grabs the main window with the list in it.
//   search_shots OUTDIR USER PASSWORD
#include "frmLeit.h"
#include "frmVLand.h"
#include "frmadg.h"
#include "mat.h"
#include "parts.h"

#include "fpedit.h"
#include "messageservice.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

namespace {

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class LoggingIn : public adapters::QtMessageService {
public:
    LoggingIn(QString user, QString password) : m_user(std::move(user)), m_password(std::move(password)) {}
    void dialogShown(QDialog& dialog) override {
        if (dialog.objectName() != u"frmAdg") return;
        auto& adg = static_cast<shell::frmAdg&>(dialog);
        adg.txtNotandi->setText(m_user);
        adg.txtPasswd->setText(m_password);
        adg.butAdg[shell::frmAdg::butAfram]->press();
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
    LoggingIn service(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    adapters::installMessageService(&service);
    shell::connectParts();
    auto* mat = new shell::Mat;
    mat->resize(1240, 820);
    mat->move(10, 10);
    mat->Load();
    pause(1000);
    search::frmLeit* leit = search::frmLeit::instance();
    leit->txtPStadgr->setText(QStringLiteral("0000-00"));
    pause(300);
    leit->grab().save(out + QStringLiteral("/frmLeit.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmLeit.png"));

    leit->butVinnug(1)->press();
    pause(1200);
    search::frmVLand* list = search::frmVLand::instance();
    list->grab().save(out + QStringLiteral("/frmVLand_afhent.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmVLand_afhent.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
