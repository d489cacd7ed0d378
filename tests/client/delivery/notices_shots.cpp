// Pictures of the stage window in both modes, the notice list, the delivery history and the remarks of
// parcel 123456 for a look by eye; not a test. Runs the real start-up against a running register
// (Korvall.ini in $WINDIR) and logs in; the stage pickers are answered with the arrow keys and Enter.
//   notices_shots OUTDIR USER PASSWORD
#include "FrmMhlEiningarVQ.h"
#include "frmAfhlst.h"
#include "frmAthugasemd.h"
#include "frmBstig.h"
#include "frmTilkynning.h"
#include "keyedtreeview.h"
#include "mat.h"
#include "shotsupport.h"
#include "siur.h"
#include "spreadgrid.h"

#include <QHeaderView>
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// The stage picker is pictured and answered with Down (twice) and Enter; the remarks window is
// pictured and left with Esc; boxes are pictured and answered with Enter.
class Service : public shots::SigningIn {
public:
    using SigningIn::SigningIn;
    QString out;
    int boxNumber = 0;

protected:
    void otherDialog(QDialog& dialog) override {
        const QString name = dialog.objectName();
        if (name == u"frmBstig") {
            QTimer::singleShot(500, &dialog, [this, &dialog] {
                auto& picker = static_cast<core::frmBstig&>(dialog);
                picker.lstBstig->setFocus();
                shots::press(Qt::Key_Down);
                shots::press(Qt::Key_Down);
                shots::pause(200);
                shots::saveScreen(out + QStringLiteral("/frmBstig_") + picker.Caption().left(5) + QStringLiteral(".png"));
                std::printf("picker \"%s\": %s\n", qPrintable(picker.Caption()), qPrintable(picker.lstBstig->Text()));
                shots::press(Qt::Key_Return);
            });
            return;
        }
        if (name == u"frmAthugasemd") {
            QTimer::singleShot(600, &dialog, [this, &dialog] {
                shots::saveScreen(out + QStringLiteral("/frmAthugasemd.png"));
                shots::press(Qt::Key_Escape);
            });
            return;
        }
        QTimer::singleShot(400, &dialog, [this] {
            shots::saveScreen(out + QStringLiteral("/box_") + QString::number(++boxNumber) + QStringLiteral(".png"));
        });
        SigningIn::otherDialog(dialog);
    }
};

void stageWindow(const QString& file, int teg, std::initializer_list<const char*> ticks) {
    structurelist::OpnaMhlEiningar(QStringLiteral("123456"), QStringLiteral("Laugavegur 12"), teg);
    structurelist::FrmMhlEiningarVQ* f = structurelist::FrmMhlEiningarVQ::ifLoaded();
    if (!f) return;
    f->trvListi->expandAll();
    for (const char* key : ticks) f->trvListi->nodes().find(QString::fromLatin1(key))->setChecked(true);
    shots::pause(500);
    shots::saveScreen(file);
    std::printf("stage window %d: %d nodes\n", teg, f->trvListi->nodes().Count());
    shots::click(teg == 2 ? static_cast<QWidget*>(f->cmdBeidni) : static_cast<QWidget*>(f->cmdBstig));
    shots::pause(800);
    f->Unload();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Service service(args);
    service.out = out;
    shots::openMain(service);

    stageWindow(out + QStringLiteral("/FrmMhlEiningarVQ_bstig.png"), 1, {"K010101", "K010102"});
    stageWindow(out + QStringLiteral("/FrmMhlEiningarVQ_mstig.png"), 2, {"K010101", "K02"});

    // A stored municipality range, as a user who has set the filter once has it.
    search::vistaSiu(search::kFraSvfn, QStringLiteral("0000-00: Reykjavík"));
    search::vistaSiu(search::kTilSvfn, QStringLiteral("9999-99: Óþekkt"));
    shell::matHooks().showNoticeList();
    shots::pause(800);
    search::frmTilkynning* notices = search::frmTilkynning::ifLoaded();
    if (notices) {
        // A real click on the first heading sorts by the registration date.
        adapters::SpreadGrid* g = notices->SprTilkynningar;
        const QRect heading = g->cellRect(1, 0);
        QWidget* header = g->horizontalHeader()->viewport();
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, header->mapFrom(g, heading.center()));
        shots::pause(300);
        std::printf("notice list: %d rows, first %s\n", g->MaxRows(), qPrintable(g->GetText(1, 1)));
    }
    shots::saveScreen(out + QStringLiteral("/frmTilkynning.png"));
    if (notices) notices->Unload();

    delivery::FyllaAfhendingalista(QStringLiteral("123456"), QStringLiteral("Laugavegur 12"));
    shots::pause(800);
    shots::saveScreen(out + QStringLiteral("/frmAfhlst.png"));
    if (delivery::frmAfhlst* h = delivery::frmAfhlst::ifLoaded()) h->Unload();

    delivery::frmAthugasemd* remarks = delivery::frmAthugasemd::instance();
    remarks->SaekjaAthugasemdir(QStringLiteral("L123456"));
    remarks->setCaption(remarks->Caption() + QStringLiteral(" 123456"));
    remarks->Show(1, shell::Mat::instance());
    adapters::installMessageService(nullptr);
    return 0;
}
