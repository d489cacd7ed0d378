// Pictures of the start-up for a look by eye; not a test. Runs the real start-up against a running
// register (Korvall.ini in $WINDIR), grabs the screen while the log-in dialog
// waits over the splash window and once the main window is ready, and logs in as the given user.
//   shell_shots OUTDIR USER PASSWORD
#include "frmadg.h"
#include "frmStillingar.h"
#include "mat.h"

#include "fpedit.h"
#include "messageservice.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

namespace {

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void shoot(const QString& path) {
    // the whole screen, as the X server shows it
    if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(path);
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
        adg.txtPasswd->setFocus();
        adapters::typeText(adg.txtPasswd, m_password);   // typed, so the box shows its "*"s
        pause(300);
        shoot(m_out + QStringLiteral("/innskraning-lykilord.png"));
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
    // the guide link before, during and after the pointer passes over it (the pointer really moves)
    const QString out = QString::fromLocal8Bit(argv[1]);
    QWidget* link = mat->lbleidbeiningar;
    QCursor::setPos(mat->mapToGlobal(QPoint(mat->width() / 2, mat->height() / 2)));
    pause(400);
    shoot(out + QStringLiteral("/leidbeiningar-fyrir.png"));
    QCursor::setPos(link->mapToGlobal(QPoint(20, link->height() / 2)));
    pause(400);
    shoot(out + QStringLiteral("/leidbeiningar-yfir.png"));
    QCursor::setPos(mat->mapToGlobal(QPoint(mat->width() / 2, mat->height() / 2)));
    pause(400);
    shoot(out + QStringLiteral("/leidbeiningar-eftir.png"));
    shell::frmStillingar::showModeless();
    pause(600);
    shoot(out + QStringLiteral("/stillingar.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
