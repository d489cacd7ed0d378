// Shows the batch window with the origin row and an earlier parcel read-only in yellow and two new rows,
// and prints its summary; saves a picture of the window and the summary's PDF. Run under a display
// server: xvfb-run batch_shots <folder>; pdftoppm makes the page picture.
#include "FrmStofnaLodir2.h"
#include "frmskyrslur.h"
#include "heitihnit.h"
#include "samrunaskil.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// The parcel form: its owners grid, already filled.
class ShotParcelForm : public adapters::VbForm, public parcels::Samrunaform {
public:
    ShotParcelForm() : adapters::VbForm(QStringLiteral("frmStofn2")) {
        auto* g = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprEigendur"));
        g->setMaxCols(11);
        g->setMaxRows(3);
        const char* owners[][3] = {{"001", "0101302989", "Jón Jónsson"}, {"002", "0202802449", "Anna Sigurðardóttir"}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) g->SetText(c, r, QString::fromUtf8(owners[r - 1][c - 1]));
    }
    void setHalda(bool) override {}
    void setBuidAdVista(bool) override {}
    void setSamruni(bool) override {}
    void falaSamrunahnappa() override {}
    void byrjaNyjaLandeign() override {}
    bool optHa() const override { return true; }
    void setTxtFFlmal(double) override {}
    void setTxtSvfnb(const QString&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    auto settle = [&] { for (int i = 0; i < 20; ++i) app.processEvents(); };
    core::session().gMalsnumer = 12;
    reports::installHooks();
    auto* parcelForm = new ShotParcelForm;
    parcelForm->Load();
    parcels::samrunaHooks().frmStofn2 = [parcelForm] { return parcelForm; };

    parcels::FrmStofnaLodir2& w = parcels::stofnaLodir();
    w.setCaption(QStringLiteral("Stofna landeignir úr landeign nr L100001"));
    w.HeitiLodar = QStringLiteral("Hraunbær");
    w.Husnumer = QStringLiteral("5");
    w.Upprunaland = QStringLiteral("100001");
    w.BirtUpprunaland = QStringLiteral("L100001");
    w.gStaerdLodar = QStringLiteral("5");
    w.gLodarEining = QStringLiteral("ha");
    w.lbSveitarfelag->setCaption(QStringLiteral("0000-01"));
    w.lblSveitarfelagHeiti->setCaption(QStringLiteral("Reykjavík"));
    w.lblStaerd->setCaption(QStringLiteral("3,3 ha"));
    adapters::SpreadGrid& g = *w.sprLodir;
    g.setRow(-1);
    g.setCol(6);
    g.setTypeComboBoxList(QStringLiteral("Lóð\tJörð"));
    const char* rows[][14] = {
        {"L100001", "", "0000-01", "Hraunbær 5", "10", "Lóð", "5", "ha", "", "", "", "Já", "", "100001"},
        {"L100002", "", "0000-01", "Hraunbær 3", "10", "Lóð", "0,2", "ha", "12340", "0,35", "", "Nei", "eldri", "100002"},
        {"", "", "0000-01", "Hraunbær 7", "10", "Lóð", "1,5", "ha", "12345", "0,4", "", "Já", "Skipt úr", ""},
        {"", "", "0000-01", "Hraunbær 9", "10", "Lóð", "0", "m²", "", "", "", "Já", "Skipt úr", ""},
    };
    g.setMaxRows(4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 14; ++c) g.SetText(c, r, QString::fromUtf8(rows[r - 1][c - 1]));
    g.SetText(7, 4, QStringLiteral("2000"));
    // as the parcel form leaves them: the origin and the earlier parcel yellow and locked
    g.setBlockMode(true);
    g.setRow(1);
    g.setRow2(2);
    g.setCol(1);
    g.setCol2(13);
    g.setBackColor(65535);
    g.setLock(true);
    g.setBlockMode(false);
    w.byrjairod = 3;
    for (int r = 3; r <= 4; ++r) {
        auto h = parcels::baetaVidHeiti(r);
        h->Heiti = QStringLiteral("Hraunbær");
        h->Husnumer = r == 3 ? QStringLiteral("7") : QStringLiteral("9");
        h->numok = QStringLiteral("1");
        h->Gata = QStringLiteral("15");
    }
    g.setActiveCell(3, 4);
    w.Show(0);
    w.activateWindow();
    settle();
    w.grab().save(folder + QStringLiteral("/FrmStofnaLodir2.png"));
    std::printf("FrmStofnaLodir2 %dx%d px, row 1 locked: %d, summary button: %d\n", w.width(), w.height(),
                int(g.isLocked(1, 1)), int(adapters::Visible(w.cmdPrenta)));

    // the summary as it stands after a run: the new rows have their numbers
    g.SetText(1, 3, QStringLiteral("L200001"));
    g.SetText(1, 4, QStringLiteral("L200002"));
    QTimer::singleShot(0, [&] {
        auto* p = reports::frmskyrslur::instance();
        settle();
        p->grab().save(folder + QStringLiteral("/frmskyrslur_summary.png"));
        p->VSskyrsla().exportPdf(folder + QStringLiteral("/summary.pdf"), QStringLiteral("Yfirlit"));
        std::printf("summary: %d page(s)\n", p->VSskyrsla().PageCount());
        p->butTilbaka->click();
    });
    w.cmdPrenta->click();
    w.Vistad = true;
    return 0;
}
