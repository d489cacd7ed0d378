// Pictures of the property card and of the assessment-unit window in change mode for a look by eye;
// not a test. Runs the real start-up against a running register (Korvall.ini in $WINDIR), logs in,
// opens property 2001234's card, moves to its second unit with the Down key, then fetches its unit.
//   properties_shots OUTDIR USER PASSWORD
#include "FastMynd.h"
#include "FrmFasteign.h"
#include "matseiningar.h"
#include "session.h"
#include "shellstate.h"
#include "shotsupport.h"
#include "spreadgrid.h"


#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <cstdio>

namespace {

// The property card is grabbed on its first unit, moved to the second with the Down key, grabbed, and
// closed.
class Driving : public shots::SigningIn {
public:
    explicit Driving(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() != u"FrmFasteign") return;
        auto& card = static_cast<properties::FrmFasteign&>(dialog);
        shots::pause(400);
        card.vaSpread2->setFocus();
        card.vaSpread2->setActiveCell(3, 2);
        shots::pause(200);
        dialog.grab().save(m_out + QStringLiteral("/FrmFasteign.png"));
        QTest::keyClick(card.vaSpread2, Qt::Key_Down);   // the second unit: only its room shows
        shots::pause(300);
        dialog.grab().save(m_out + QStringLiteral("/FrmFasteign_B.png"));
        shots::click(card.vaSpread2);   // a click into the units, then "Til &baka" by its key
        std::printf("FrmFasteign click: focus %s\n", qPrintable(shots::focusName()));
        QPointer<QDialog> d(&dialog);
        shots::press(Qt::Key_B, Qt::AltModifier);   // unloads the card
        std::printf("FrmFasteign Alt+B: loaded %d\n", int(!d.isNull()));
        if (d) d->reject();
    }

private:
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Driving service(args);
    shots::openMain(service);
    shell::shellState().gRofiF = true;   // as "/f" sets it; the start-up clears the switches first
    core::session().gBreytingarhamur = 1;
    properties::opnaFasteignarspjald(QStringLiteral("2001234"));
    shots::pause(300);
    core::session().gRettStadfestaMannvirki = true;
    core::session().gSveitarfelagLodar = QStringLiteral("Reykjavík");
    properties::SaekjaMatseiningu(QStringLiteral("123456"), QStringLiteral("01"), QString(), QString(), 0, true,
                                  QStringLiteral("2001234"), QStringLiteral("Plan"));
    shots::pause(600);
    properties::FastMynd* f = properties::FastMynd::ifLoaded();
    if (!f) return 1;
    f->grab().save(out + QStringLiteral("/FastMynd.png"));
    f->activateWindow();
    shots::pause(200);
    std::printf("FastMynd: focus %s\n", qPrintable(shots::focusName()));
    for (int i = 0; i < 3; ++i) {
        shots::press(Qt::Key_Tab);
        std::printf("Tab: focus %s\n", qPrintable(shots::focusName()));
    }
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::saveScreen(out + QStringLiteral("/FastMynd_lyklar.png"));
    shots::press(Qt::Key_Escape);
    shots::pause(400);
    std::printf("Esc: loaded %d\n", int(properties::FastMynd::ifLoaded() != nullptr));
    shots::saveScreen(out + QStringLiteral("/FastMynd_eftir.png"));
    return 0;
}
