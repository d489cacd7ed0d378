// Pictures of the floors-and-units editor for a look by eye; not a test. Runs the real start-up against
// a running register (Korvall.ini in $WINDIR), logs in, opens structure 01 of the sample parcel in the
// structure valuation editor and its floors-and-units editor, and grabs the editor's pages.
//   UNITS_KIND=B units_shots OUTDIR USER PASSWORD   (the valuation kind, E when unset)
#include "frmBRein.h"
#include "frmSBygg.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "mathead.h"
#include "recordwindows.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    shots::SigningIn service(args);
    shots::openMain(service);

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
    shots::click(sb->butRein);
    shots::pause(800);
    units::frmBRein* f = units::frmBRein::ifLoaded();
    if (!f) return 1;
    for (int page : {0, 1, 2, 3}) {
        shots::clickTab(f->tabRein, page);
        shots::pause(300);
        f->grab().save(out + QStringLiteral("/frmBRein_%1_%2.png").arg(kind).arg(page));
    }

    // driven as its user would: the pages by their Alt keys, a new row by a click, Tab and Enter in the
    // first box, then "Til &baka" by Alt+B (any box over it answered with Enter)
    f->activateWindow();
    f->tabRein->setTab(0);
    shots::pause(300);
    shots::click(f->butNylina);
    shots::pause(300);
    std::printf("click Ný lína: focus %s\n", qPrintable(shots::focusName()));
    // no window manager under Xvfb hands the activation back when the box closes
    f->activateWindow();
    shots::pause(300);
    f->grab().save(out + QStringLiteral("/frmBRein_%1_nylina.png").arg(kind));
    for (auto [key, name] : {std::pair{Qt::Key_L, "L"}, std::pair{Qt::Key_K, "K"}, std::pair{Qt::Key_A, "A"}}) {
        shots::press(key, Qt::AltModifier);
        std::printf("Alt+%s: page %d, focus %s\n", name, f->tabRein->currentIndex(), qPrintable(shots::focusName()));
    }
    f->grab().save(out + QStringLiteral("/frmBRein_%1_altA.png").arg(kind));
    f->txtPByggar->SetFocus();
    shots::pause(200);
    shots::press(Qt::Key_Tab);
    std::printf("Tab from Byggingaár: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Return);
    std::printf("Enter: focus %s\n", qPrintable(shots::focusName()));
    shots::press(Qt::Key_Escape);
    std::printf("Esc: shown %d, focus %s\n", int(units::frmBRein::ifLoaded() && f->isVisible()), qPrintable(shots::focusName()));
    if (units::frmBRein::ifLoaded()) {
        shots::press(Qt::Key_B, Qt::AltModifier);
        shots::pause(600);
        std::printf("Alt+B: loaded %d\n", int(units::frmBRein::ifLoaded() != nullptr));
    }
    shots::saveScreen(out + QStringLiteral("/frmBRein_%1_eftir.png").arg(kind));
    adapters::installMessageService(nullptr);
    return 0;
}
