// Pictures of the property card and of the assessment-unit window in change mode for a look by eye;
// not a test. Runs the real start-up against a running register (Korvall.ini in $WINDIR), logs in,
// opens property 2001234's card, moves to its second unit with the Down key, then fetches its unit.
//   properties_shots OUTDIR USER PASSWORD
#include "FastMynd.h"
#include "FrmFasteign.h"
#include "frmadg.h"
#include "mat.h"
#include "matseiningar.h"
#include "parts.h"
#include "session.h"
#include "shellstate.h"
#include "spreadgrid.h"

#include "fpedit.h"
#include "messageservice.h"
#include "vbcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QPointer>
#include <QTimer>

namespace {

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Driving : public adapters::QtMessageService {
public:
    Driving(QString user, QString password, QString out)
        : m_user(std::move(user)), m_password(std::move(password)), m_out(std::move(out)) {}
    void dialogShown(QDialog& dialog) override {
        if (dialog.objectName() == u"frmAdg") {
            auto& adg = static_cast<shell::frmAdg&>(dialog);
            adg.txtNotandi->setText(m_user);
            adg.txtPasswd->setText(m_password);
            adg.butAdg[shell::frmAdg::butAfram]->press();
        } else if (dialog.objectName() == u"FrmFasteign") {
            auto& card = static_cast<properties::FrmFasteign&>(dialog);
            pause(400);
            card.vaSpread2->setFocus();
            card.vaSpread2->setActiveCell(3, 2);
            pause(200);
            dialog.grab().save(m_out + QStringLiteral("/FrmFasteign.png"));
            QTest::keyClick(card.vaSpread2, Qt::Key_Down);   // the second unit: only its room shows
            pause(300);
            dialog.grab().save(m_out + QStringLiteral("/FrmFasteign_B.png"));
            dialog.reject();
        } else {
            // any other box: its picture, then its first button
            QPointer<QDialog> d(&dialog);
            const QString path = m_out + QStringLiteral("/box-") + QString::number(++m_boxes) + QStringLiteral(".png");
            QTimer::singleShot(300, [d, path] {
                if (!d) return;
                d->grab().save(path);
                for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                    if (b->isVisible()) return b->click();
                d->reject();
            });
        }
    }

private:
    QString m_user, m_password, m_out;
    int m_boxes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    if (argc < 4) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    Driving service(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), out);
    adapters::installMessageService(&service);
    shell::connectParts();
    auto* mat = new shell::Mat;
    mat->resize(1240, 820);
    mat->move(10, 10);
    mat->Load();
    pause(1000);
    shell::shellState().gRofiF = true;   // after the start-up, which reads the switches
    core::session().gBreytingarhamur = 1;
    properties::opnaFasteignarspjald(QStringLiteral("2001234"));
    pause(300);
    core::session().gRettStadfestaMannvirki = true;
    core::session().gSveitarfelagLodar = QStringLiteral("Reykjavík");
    properties::SaekjaMatseiningu(QStringLiteral("123456"), QStringLiteral("01"), QString(), QString(), 0, true,
                                  QStringLiteral("2001234"), QStringLiteral("Plan"));
    pause(600);
    if (properties::FastMynd* f = properties::FastMynd::ifLoaded()) f->grab().save(out + QStringLiteral("/FastMynd.png"));
    return 0;
}
