// Shows the merge window with a kept parcel and the group history with moves and links, and saves a
// picture of each. Run under a display server: xvfb-run groups_shots <folder>.
#include "frmHopur.h"
#include "frmSamruni.h"

#include "keyedlistview.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "vbmenu.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    auto settle = [&] { for (int i = 0; i < 20; ++i) app.processEvents(); };

    parcels::frmSamruni& m = parcels::samruni();
    const char* rows[][7] = {
        {"101", "Laugavegur 12", "1200", "m²", "0", "101", "0"},
        {"102", "Laugavegur 14", "850,5", "m²", "0", "102", "1"},
        {"103", "Tún við Laugaveg", "0,5", "ha", "0", "103", "0"},
    };
    m.sprSamruni->setMaxRows(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 2; c <= 8; ++c) m.sprSamruni->SetText(c, r, QString::fromUtf8(rows[r - 1][c - 2]));
    m.Show(0);
    settle();
    // the keep command of row 2's popup, opened by a right click on its number: no row is kept yet, so
    // row 2 is marked without a question
    adapters::setPopupMenuHook([](adapters::VbMenu* menu) { return menu->items().first(); });
    pointer::clickCell(*m.sprSamruni, 2, 2, Qt::RightButton);
    adapters::setPopupMenuHook({});
    pointer::clickCell(*m.sprSamruni, 3, 3);   // the selection would hide the red number
    settle();
    m.grab().save(folder + QStringLiteral("/frmSamruni_kept.png"));
    std::printf("frmSamruni %dx%d px, row 2 kept: %d\n", m.width(), m.height(), int(m.erHaldid(2)));

    search::frmHopur& h = search::hopGluggi();
    h.setCaption(h.Caption() + QStringLiteral("12"));
    const QStringList lines[] = {
        {"L101", "01", "Íbúð", "L202", "03", "7", "Flutningur", "1", "flutt vegna samruna", "0101", "F2001", "F2002", "900", "901"},
        {"L101", "02", "Bílskúr", "L202", "04", "7", "Flutningur", "1", "", "0201", "F2003", "F2004", "900", "901"},
        {"L202", "01", "Íbúð", "L303", "01", "9", "Tenging", "5", "", "0102", "F2005", "F2006", "901", "902"},
        {"L303", "", "", "L303", "", "9", "Sameining", "", "", "", "", "", "902", "902"},
        {"L101", "", "", "L404", "", "7", "Ný landeign", "", "", "", "", "", "900", "903"},
    };
    int n = 0;
    for (const QStringList& l : lines) h.baetaVidLinu(l, QStringLiteral("K%1").arg(++n), QString());
    h.lstvHopur->setSelectedItem(h.lstvHopur->listItems().Item(1));
    h.Show(0);
    h.activateWindow();
    settle();
    h.grab().save(folder + QStringLiteral("/frmHopur_moves_links.png"));
    std::printf("frmHopur %dx%d px, %d rows\n", h.width(), h.height(), h.lstvHopur->listItems().Count());
    return 0;
}
