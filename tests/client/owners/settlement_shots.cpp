// Pictures of the overview's link panel and of the settlement view for a look by eye; not a test. Runs the
// real start-up against a running register (Korvall.ini in $WINDIR), logs in, opens the overview of parcel
// 123456, chooses its unlinked structure and clicks "Tengja"; then opens the parcel's settlement, whose
// second unit is struck through, and deletes the first link row with Alt+D; last lists the parcel's
// structures and goes from the structure list's settlement on to the parcel settlement grid.
//   settlement_shots OUTDIR USER PASSWORD
#include "fpedit.h"
#include "frmTengi.h"
#include "LodUppgjor.h"
#include "frmUppgj.h"
#include "frmEydaFast.h"
#include "frmVMhl.h"
#include "mat.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "shotsupport.h"
#include "spreadgrid.h"
#include "structurelisthooks.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class Service : public shots::SigningIn {
public:
    using SigningIn::SigningIn;
    QString out;
    bool uppgjorLodar = false;   // the settlement view goes on to the parcel settlement grid

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() == u"frmEydaFast") {
            auto* e = static_cast<properties::frmEydaFast*>(&dialog);
            // "Annað" with no text is refused by a box (answered with Enter); then a typed reason, Enter
            // to the confirm button and Enter on it sends the deletion
            QTimer::singleShot(700, e, [this, e] {
                e->grab().save(out + QStringLiteral("/frmEydaFast.png"));
                // on the button's own circle: a click past its caption does not choose it
                QTest::mouseClick(e->Option1(5), Qt::LeftButton, {}, QPoint(8, e->Option1(5)->height() / 2));
                shots::click(e->butSkyrr);
                shots::pause(800);
                // a bare X server gives the focus back to no window once the box is gone
                e->activateWindow();
                shots::click(e->txtPAnnad->editor());
                QTest::keyClicks(e->txtPAnnad->editor(), QStringLiteral("F2001235"));
                e->grab().save(out + QStringLiteral("/frmEydaFast_annad.png"));
                QTest::keyClick(e->txtPAnnad->editor(), Qt::Key_Return);
                QWidget* fokus = e->focusWidget();
                std::printf("reasons dialog: Enter moved the focus to %s\n", fokus ? qPrintable(fokus->objectName()) : "-");
                QPointer<QDialog> d(e);
                if (fokus) QTest::keyClick(fokus, Qt::Key_Return);
                shots::pause(500);
                std::printf("reasons dialog after confirming: loaded %d\n", int(!d.isNull() && d->isVisible()));
            });
            return;
        }
        if (dialog.objectName() == u"LodUppgjor") {
            auto* l = static_cast<owners::LodUppgjor*>(&dialog);
            QTimer::singleShot(900, l, [this, l] {
                std::printf("parcel settlement: caption %s, rows %d\n", qPrintable(l->Caption()), l->LodSpread->MaxRows());
                l->grab().save(out + QStringLiteral("/LodUppgjor.png"));
                shots::click(l->HaettaCMD);
            });
            return;
        }
        if (dialog.objectName() != u"frmUppgj") {
            SigningIn::otherDialog(dialog);
            return;
        }
        auto* f = static_cast<owners::frmUppgj*>(&dialog);
        if (uppgjorLodar) {
            QTimer::singleShot(900, f, [f] {
                std::printf("settlement from the structure list: parcel button shown %d\n", int(adapters::Visible(f->Command1)));
                if (adapters::Visible(f->Command1)) shots::click(f->Command1);
                shots::pause(300);
                shots::click(f->butTilbaka);
            });
            return;
        }
        QTimer::singleShot(900, f, [this, f] {
            adapters::SpreadGrid& g = *f->sprSkoda;
            g.setRow(2);
            g.setCol(1);
            std::printf("settlement: %d units, row 2 struck %d, total %s\n", g.MaxRows() - 1, int(g.FontStrikethru()),
                        qPrintable(f->lblSamtala->Caption()));
            f->grab().save(out + QStringLiteral("/frmUppgj.png"));
            g.setActiveCell(1, 1);
            g.setFocus();
            shots::press(Qt::Key_D, Qt::AltModifier);
            shots::pause(500);
            std::printf("after Alt+D: %d units, first %s\n", g.MaxRows() - 1, qPrintable(g.GetText(1, 1)));
            f->grab().save(out + QStringLiteral("/frmUppgj_altd.png"));
            shots::click(f->butTilbaka);
        });
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    Service service(args);
    service.out = args.out;
    shots::openMain(service);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("L123456");
    s.gBreytingarhamur = 1;
    structurelist::structureListHooks().FyllaTengifaerslur(QStringLiteral("Aðalgata 1"), s.gLandnr, s.gBirtLandnr);
    shots::pause(600);
    owners::frmTengi* f = owners::frmTengi::instance();
    f->activateWindow();
    f->sprStengi->setActiveCell(1, 3);
    shots::pause(300);
    shots::click(f->butTengja);
    shots::pause(800);
    std::printf("link panel shown %d, unit %s, rows %d\n", int(adapters::Visible(f->panTengi)),
                qPrintable(f->txtSameign->Text()), f->sprSaman->MaxRows());
    f->grab().save(args.out + QStringLiteral("/frmTengi_tengja.png"));

    core::EydaFastUppsetning eyda;
    eyda.hamur = core::EydaFastUppsetning::Hamur::Eyda;
    eyda.txtPFnum = QStringLiteral("2001234");
    eyda.txtPHeiti = QStringLiteral("Aðalgata 1");
    eyda.txtMNotTexti = QStringLiteral("Íbúð");
    eyda.txtMSveitarf = QStringLiteral("Reykjavík");
    eyda.txtMLandnr = s.gBirtLandnr;
    eyda.txtMLandnrTag = s.gLandnr;
    core::propertyHooks().frmEydaFast(eyda);
    shots::pause(300);

    core::propertyHooks().SynaUppgjor(s.gLandnr, QStringLiteral("%"), QStringLiteral("Aðalgata 1"),
                                      QStringLiteral("Reykjavík"));
    shots::pause(300);
    std::printf("settlement closed: loaded %d\n", int(owners::frmUppgj::ifLoaded() != nullptr));

    structures::structureHooks().FaMatshlutalista(s.gLandnr, 1);
    shots::pause(300);
    std::printf("structure list: a division method other than 0 %d\n", int(s.gSkiptiadferdTil));
    service.uppgjorLodar = true;
    if (auto* listi = structurelist::frmVMhl::ifLoaded()) shots::click(listi->Command1);
    shots::pause(300);
    adapters::installMessageService(nullptr);
    return 0;
}
