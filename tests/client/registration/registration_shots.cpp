// Pictures of the registration table and its registered view for a look by eye; not a test. Runs the
// real start-up against a running register (Korvall.ini in $WINDIR), logs in, opens the sample table of
// parcel 123456, structure 01, then its registered view, and clicks the view's pages with the mouse.
//   registration_shots OUTDIR USER PASSWORD
#include "einingar.h"
#include "frmNyRein.h"
#include "frmNyRein2.h"
#include "frmadg.h"
#include "mat.h"
#include "parts.h"

#include "fpedit.h"
#include "messageservice.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTest>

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

void clickPage(adapters::VbTab* tab, int page) {
    QTabBar* bar = tab->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    pause(400);
}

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
    core::session().gBirtLandnr = QStringLiteral("L123456");
    registration::FaEiningar(QStringLiteral("123456"), QStringLiteral("01"));
    pause(600);
    registration::frmNyRein* work = registration::frmNyRein::instance();
    work->grab().save(out + QStringLiteral("/frmNyRein_rymi.png"));
    clickPage(work->tabLysing, 5);
    work->grab().save(out + QStringLiteral("/frmNyRein_eignarhlutar.png"));
    clickPage(work->tabLysing, 2);
    work->skraningIVQ_Click();
    pause(800);
    registration::frmNyRein2* vq = registration::frmNyRein2::instance();
    vq->move(20, 20);
    vq->activateWindow();
    pause(600);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_rymi.png"));
    clickPage(vq->tabEin, 2);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_rymi_lysing.png"));
    clickPage(vq->tabLysing, 5);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_eignarhlutar.png"));
    clickPage(vq->tabLysing, 0);
    clickPage(vq->tabBygg, 1);
    vq->grab().save(out + QStringLiteral("/frmNyRein2_lysing.png"));
    adapters::installMessageService(nullptr);
    return 0;
}
