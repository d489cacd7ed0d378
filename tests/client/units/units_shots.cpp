// Pictures of the floors-and-units editor for a look by eye; not a test. Runs the real start-up against
// a running register (Korvall.ini in $WINDIR), logs in, opens structure 01 of the sample parcel in the
// structure valuation editor and its floors-and-units editor, and grabs the editor's pages.
//   UNITS_KIND=B units_shots OUTDIR USER PASSWORD   (the valuation kind, E when unset)
#include "frmBRein.h"
#include "frmSBygg.h"
#include "frmadg.h"
#include "mat.h"
#include "parts.h"

#include "fpedit.h"
#include "mathead.h"
#include "messageservice.h"
#include "recordwindows.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"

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

    core::Session& s = core::session();
    s.gRettarSvar = 1;
    s.gGrunnur = 1;
    s.gLandnr = QStringLiteral("L100100");
    const QString kind = qEnvironmentVariableIsSet("UNITS_KIND") ? qEnvironmentVariable("UNITS_KIND") : QStringLiteral("E");
    structures::records().mhlmat.tegmat = kind;
    structures::records().mhlmat.brm2 = QStringLiteral("182.4");
    structures::records().mhlmat.brm3 = QStringLiteral("512");
    structures::frmSBygg* sb = structures::frmSBygg::instance();
    sb->txtPStadgr->setText(QStringLiteral("0000-00 01234567-01"));
    sb->txtPLodNafn->setCaption(QStringLiteral("Íbúðarhús"));
    sb->txtPLandnr->setText(QStringLiteral("100100"));
    sb->txtPLandnr->setTag(QStringLiteral("L100100"));
    sb->txtPMhlnr->setText(QStringLiteral("01"));
    sb->txtPByggar->setText(QStringLiteral("1998"));
    sb->butRein_Click();
    pause(800);
    units::frmBRein* f = units::frmBRein::ifLoaded();
    if (!f) return 1;
    for (int page : {0, 1, 2, 3}) {
        f->tabRein->setTab(page);
        pause(300);
        f->grab().save(out + QStringLiteral("/frmBRein_%1_%2.png").arg(kind).arg(page));
    }
    adapters::installMessageService(nullptr);
    return 0;
}
