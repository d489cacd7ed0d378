// Pictures of the start-up for a look by eye; not a test. Runs the real start-up against a running
// register (Korvall.ini in $WINDIR), grabs the screen while the log-in dialog
// waits over the splash window and once the main window is ready, and logs in as the given user.
//   shell_shots OUTDIR USER PASSWORD
#include "frmadg.h"
#include "frmStillingar.h"
#include "mat.h"
#include "pointer.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

namespace {

// Signs in as a user would: the password typed, with pictures of the dialog before and after.
class ShootingService : public adapters::QtMessageService {
public:
    explicit ShootingService(const shots::Arguments& args) : m_out(args.out), m_user(args.user), m_password(args.password) {}

    void dialogShown(QDialog& dialog) override {
        if (dialog.objectName() != u"frmAdg") return;
        auto& adg = static_cast<shell::frmAdg&>(dialog);
        shots::pause(800);
        shots::saveScreen(m_out + QStringLiteral("/innskraning.png"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmSplash" && w->isVisible()) w->grab().save(m_out + QStringLiteral("/splash.png"));
        adg.grab().save(m_out + QStringLiteral("/frmAdg.png"));
        adg.txtNotandi->setText(m_user);
        adg.txtPasswd->setFocus();
        adapters::typeText(adg.txtPasswd, m_password);   // typed, so the box shows its "*"s
        shots::pause(300);
        shots::saveScreen(m_out + QStringLiteral("/innskraning-lykilord.png"));
        pointer::clickButton(adg.butAdg[shell::frmAdg::butAfram]);
    }

private:
    QString m_out, m_user, m_password;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    ShootingService service(args);
    shell::Mat* mat = shots::openMain(service, QRect(40, 40, 1180, 760));
    shots::saveScreen(out + QStringLiteral("/aðalgluggi.png"));
    mat->grab().save(out + QStringLiteral("/Mat.png"));
    // the guide link before, during and after the pointer passes over it (the pointer really moves)
    QWidget* link = mat->lbleidbeiningar;
    QCursor::setPos(mat->mapToGlobal(QPoint(mat->width() / 2, mat->height() / 2)));
    shots::pause(400);
    shots::saveScreen(out + QStringLiteral("/leidbeiningar-fyrir.png"));
    QCursor::setPos(link->mapToGlobal(QPoint(20, link->height() / 2)));
    shots::pause(400);
    shots::saveScreen(out + QStringLiteral("/leidbeiningar-yfir.png"));
    QCursor::setPos(mat->mapToGlobal(QPoint(mat->width() / 2, mat->height() / 2)));
    shots::pause(400);
    shots::saveScreen(out + QStringLiteral("/leidbeiningar-eftir.png"));
    // the main window at 800 pixels: the toolbar's label, combo and guide link side by side
    mat->resize(800, 600);
    shots::pause(600);
    mat->grab().save(out + QStringLiteral("/Mat-800.png"));
    mat->resize(1180, 760);
    shots::pause(400);
    shell::frmStillingar::showModeless();
    shots::pause(600);
    shots::saveScreen(out + QStringLiteral("/stillingar.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
