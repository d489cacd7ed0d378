// Pictures of the property list of a structure and of a property with its usage units for a look by eye;
// not a test. Runs the real start-up against a running register (Korvall.ini in $WINDIR), logs in, opens
// the list of parcel 123456's structure 01, ticks "Sjá allar fasteignir á landeign" with the mouse,
// closes it with Esc, then opens property 2001236's usage units and folds the second one with a double
// click on its number.
//   propertylists_shots OUTDIR USER PASSWORD
#include "FrmFasteignNotaein.h"
#include "frmFasteignir.h"
#include "keyedlistview.h"
#include "session.h"
#include "shotsupport.h"
#include "spreadgrid.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <cstdio>

namespace {

class Driving : public shots::SigningIn {
public:
    explicit Driving(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() == u"frmFasteignir") return fasteignir(static_cast<properties::frmFasteignir&>(dialog));
        if (dialog.objectName() == u"FrmFasteignNotaein")
            return notkunareiningar(static_cast<properties::FrmFasteignNotaein&>(dialog));
        SigningIn::otherDialog(dialog);
    }

private:
    void fasteignir(properties::frmFasteignir& f) {
        shots::pause(400);
        f.grab().save(m_out + QStringLiteral("/frmFasteignir.png"));
        shots::click(f.chksjaadramhl);
        shots::pause(400);
        std::printf("frmFasteignir click: %d rows\n", f.lstvFasteignir->topLevelItemCount());
        f.grab().save(m_out + QStringLiteral("/frmFasteignir_allar.png"));
        QPointer<QDialog> d(&f);
        shots::press(Qt::Key_Escape);
        std::printf("frmFasteignir Esc: loaded %d\n", int(!d.isNull() && d->isVisible()));
        if (d && d->isVisible()) d->reject();
    }
    void notkunareiningar(properties::FrmFasteignNotaein& f) {
        shots::pause(400);
        f.grab().save(m_out + QStringLiteral("/FrmFasteignNotaein.png"));
        adapters::SpreadGrid* g = f.vaSpread2;
        int row = 0;
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (g->GetText(properties::FrmFasteignNotaein::kNotnum, r) == u"N2") row = r;
        const QPoint at = g->viewport()->mapFrom(g, g->cellRect(properties::FrmFasteignNotaein::kNotnum, row).center());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);   // the first click of the two
        shots::pause(100);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        shots::pause(400);
        std::printf("FrmFasteignNotaein double click on row %d: row %d hidden %d\n", row, row + 1,
                    int(g->RowHidden(row + 1)));
        f.grab().save(m_out + QStringLiteral("/FrmFasteignNotaein_felld.png"));
        QPointer<QDialog> d(&f);
        shots::press(Qt::Key_B, Qt::AltModifier);
        std::printf("FrmFasteignNotaein Alt+B: loaded %d\n", int(!d.isNull()));
        if (d) d->reject();
    }
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    Driving service(args);
    shots::openMain(service);
    core::session().gBreytingarhamur = 1;
    properties::opnaFasteignir(QStringLiteral("123456"), QStringLiteral("L123456"), QStringLiteral("01"),
                               QStringLiteral("Reykjavík"));
    shots::pause(300);
    properties::opnaNotkunareiningar(QStringLiteral("2001236"));
    shots::pause(300);
    return 0;
}
