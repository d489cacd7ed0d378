// Pictures of a merge started from the parcel editor for a look by eye; not a test. Runs the real
// start-up against a running register, opens the sample parcel for change, presses the merge button,
// adds a parcel in the merge window and confirms it there, then prints the merge summary to a PDF.
//   samruni_shots OUTDIR USER PASSWORD
#include "frmSamruni.h"
#include "frmStofn2.h"
#include "frmskyrslur.h"
#include "shotsupport.h"

#include "reportdocument.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>

namespace {

class Shooting : public shots::SigningIn {
public:
    explicit Shooting(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        QDialog* d = &dialog;
        if (dialog.objectName() == u"frmSamruni") {
            QTimer::singleShot(600, d, [d, this] {
                auto* m = static_cast<parcels::frmSamruni*>(d);
                adapters::SpreadGrid& g = *m->sprSamruni;
                g.setMaxRows(3);
                const QStringList row = {"102", "Laugavegur 14", "850", "m²", "0", "102", "0"};
                for (int c = 2; c <= 8; ++c) g.SetText(c, 2, row[c - 2]);
                d->grab().save(m_out + QStringLiteral("/frmSamruni.png"));
                m->cmdStadfesta->click();
            });
        } else if (dialog.objectName() == u"frmskyrslur") {
            QTimer::singleShot(800, d, [d, this] {
                auto* r = static_cast<reports::frmskyrslur*>(d);
                std::printf("summary pages: %d, pdf %s\n", r->VSskyrsla().PageCount(),
                            r->VSskyrsla().exportPdf(m_out + QStringLiteral("/samruni.pdf"), QStringLiteral("Samruni"))
                                ? "written" : "not written");
                d->grab().save(m_out + QStringLiteral("/frmskyrslur_samruni.png"));
                r->butTilbaka->click();
            });
        } else {
            SigningIn::otherDialog(dialog);
        }
    }

private:
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    Shooting service(args);
    shots::openMain(service);
    core::session().gBirtLandnr = QStringLiteral("L300001");
    parcels::BreytaLandeign(QStringLiteral("300001"), QString());
    parcels::frmStofn2* f = parcels::frmStofn2::ifLoaded();
    std::printf("editor: %s\n", f ? qPrintable(f->Caption()) : "not open");
    if (!f) return 1;
    shots::pause(500);
    f->cmdSameina->click();
    shots::pause(600);
    parcels::frmStofn2* nyr = parcels::frmStofn2::ifLoaded();
    std::printf("after the merge window: %s\n", nyr ? qPrintable(nyr->Caption()) : "editor closed");
    if (!nyr) return 1;
    nyr->resize(980, 700);
    shots::pause(400);
    nyr->grab().save(out + QStringLiteral("/frmStofn2_samruni.png"));
    nyr->PrentaSamrunayfirlit();
    shots::pause(300);
    adapters::installMessageService(nullptr);
    return 0;
}
