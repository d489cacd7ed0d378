// Pictures of the validation run and the delivery window for a look by eye; not a test. Runs the real
// start-up against a running register (Korvall.ini in $WINDIR), logs in, runs the validation of parcel
// 123456 and grabs the error window, then opens the delivery window to the agency and for confirming,
// types an explanation into each and leaves it with Alt+B ("Til &baka").
//   delivery_shots OUTDIR USER PASSWORD
#include "frmAfhenda.h"
#include "frmVilla.h"
#include "mat.h"
#include "session.h"
#include "shotsupport.h"
#include "villuleit.h"

#include "fpedit.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// Boxes are answered with Enter; the delivery window is pictured, typed into and left with Alt+B.
class Service : public shots::SigningIn {
public:
    using SigningIn::SigningIn;
    QString picture;

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() != u"frmAfhenda") return SigningIn::otherDialog(dialog);
        const QString file = picture;
        QTimer::singleShot(600, &dialog, [&dialog, file] {
            auto& f = static_cast<delivery::frmAfhenda&>(dialog);
            shots::saveScreen(file + QStringLiteral(".png"));
            f.fpAth->SetFocus();
            shots::pause(100);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Afhent med teikningum"));
            shots::pause(200);
            shots::saveScreen(file + QStringLiteral("_skrifad.png"));
            std::printf("typed: focus %s, explanation \"%s\"\n", qPrintable(shots::focusName()), qPrintable(f.fpAth->Text()));
            shots::press(Qt::Key_B, Qt::AltModifier);
            shots::pause(300);
            std::printf("Alt+B: loaded %d\n", int(delivery::frmAfhenda::ifLoaded() != nullptr));
        });
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Service service(args);
    shots::openMain(service);

    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    shots::pause(800);
    core::villulisti()->grab().save(out + QStringLiteral("/frmVilla_villuleit.png"));
    shots::saveScreen(out + QStringLiteral("/frmVilla_skjar.png"));
    std::printf("after the run: register %d, commissioner %d\n", int(core::villulisti()->butBod(2)->isEnabled()),
                int(core::villulisti()->butBod(5)->isEnabled()));
    core::villulisti()->Unload();

    core::session().gRettAfhendaQvr = true;
    service.picture = out + QStringLiteral("/frmAfhenda_hamur2");
    delivery::StillaAfhendaMynd(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"), QStringLiteral("Reykjavík"), 2,
                                QStringLiteral("L123456"));
    service.picture = out + QStringLiteral("/frmAfhenda_hamur3");
    delivery::StillaAfhendaMynd(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"), QStringLiteral("Reykjavík"), 3,
                                QStringLiteral("L123456"));
    adapters::installMessageService(nullptr);
    return 0;
}
