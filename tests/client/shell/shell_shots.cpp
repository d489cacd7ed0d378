// Pictures of the start-up for a look by eye; not a test. Runs the real start-up against a running
// register (Korvall.ini in $WINDIR), grabs the screen with `import -window root` while the log-in dialog
// waits over the splash window and once the main window is ready, and logs in as the given user.
//   shell_shots OUTDIR USER PASSWORD
#include "frmadg.h"
#include "mat.h"

#include "fpedit.h"
#include "messageservice.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

namespace {

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void shoot(const QString& path) {
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
}

class ShootingService : public adapters::QtMessageService {
public:
    ShootingService(QString out, QString user, QString password)
        : m_out(std::move(out)), m_user(std::move(user)), m_password(std::move(password)) {}

    void dialogShown(QDialog& dialog) override {
        if (dialog.objectName() != u"frmAdg") return;
        auto& adg = static_cast<shell::frmAdg&>(dialog);
        pause(800);
        shoot(m_out + QStringLiteral("/innskraning.png"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmSplash" && w->isVisible()) w->grab().save(m_out + QStringLiteral("/splash.png"));
        adg.grab().save(m_out + QStringLiteral("/frmAdg.png"));
        adg.txtNotandi->setText(m_user);
        adg.txtPasswd->setText(m_password);
        adg.butAdg[shell::frmAdg::butAfram]->press();
    }

private:
    QString m_out, m_user, m_password;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    if (argc < 4) return 2;
    ShootingService service(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                            QString::fromLocal8Bit(argv[3]));
    adapters::installMessageService(&service);
    auto* mat = new shell::Mat;
    mat->resize(1180, 760);
    mat->move(40, 40);
    mat->Load();
    pause(1000);
    shoot(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/aðalgluggi.png"));
    mat->grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Mat.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
