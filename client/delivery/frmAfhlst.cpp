/*
 * Sends one request for a parcel and spreads the answer over two locked grids.
 * FyllaAfhendingalista touches the window only after the request is accepted; each record then
 * goes through fillRow into one of the grids, and finish cuts both to the rows written and locks
 * them. Redrawing is off from before the first record until finish turns it on again, so a fill
 * has to end there. Form_Resize works out the layout from the window's size.
 */
#include "frmAfhlst.h"

#include "beidni.h"
#include "formroutines.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"

namespace delivery {

using namespace adapters;

namespace {

constexpr int kAfhendingalisti = 281;
constexpr double kTwip = 1.0 / 15.0;   // pixels per twip at the design's 96 dpi

// Row 0 holds the headings, and list item c goes to column c + 1. widths is read at each index of
// headers, so it must be at least as long.
SpreadGrid* grid(QWidget* on, const char* name, const QStringList& headers, const QList<double>& widths) {
    auto* g = named(new SpreadGrid(on), QString::fromUtf8(name));
    g->setMaxCols(int(headers.size()));
    g->setMaxRows(0);
    g->setRow(0);
    for (int c = 0; c < headers.size(); ++c) {
        g->setCol(c + 1);
        g->setText(headers[c]);
        g->setColWidth(c + 1, widths[c]);
    }
    return g;
}

// One row's cells at once from a tab-separated text.
void fillRow(SpreadGrid* g, int row, const QString& cells) {
    // The sheet only grows here: when an open window is filled again, rows of the earlier parcel
    // stay below the new ones until finish cuts them.
    if (g->MaxRows() < row) g->setMaxRows(row);
    g->setRow(row);
    g->setCol(1);
    g->setRow2(row);
    g->setCol2(g->MaxCols());
    g->setBlockMode(true);
    g->setClip(cells);
    g->setBlockMode(false);
}

// Setting the row count drops what an earlier, longer fill left behind. Row and column -1 address
// the whole sheet, so the lock covers all its cells.
void finish(SpreadGrid* g, int rows) {
    g->setMaxRows(rows);
    g->setRow(-1);
    g->setCol(-1);
    g->setLock(true);
    g->setProtect(true);
    g->setRedraw(true);
}

}  // namespace

frmAfhlst* frmAfhlst::instance() { return globalForm<frmAfhlst>().get(); }
frmAfhlst* frmAfhlst::ifLoaded() { return globalForm<frmAfhlst>().ifLoaded(); }

frmAfhlst::frmAfhlst(QWidget* parent) : VbForm(QStringLiteral("frmAfhlst"), parent) {
    Label1 = named(new VbLabel(QStringLiteral("Afhendingar"), this), QStringLiteral("Label1"));
    Label2 = named(new VbLabel(QStringLiteral("Staðfestingar"), this), QStringLiteral("Label2"));
    sprSaga = grid(this, "sprSaga", {QStringLiteral("Aðili"), QStringLiteral("Afh.dags"),
                                     QStringLiteral("Skýring með afhendingu")},
                   {12, 10, 46});
    sprStadf = grid(this, "sprStadf", {QStringLiteral("Aðili"), QStringLiteral("Staðfest")}, {12, 10});
    butTilbaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);
    connect(butTilbaka, &VbButton::Click, this, [this] { butTilbaka_Click(); });
    resize(760, 420);
}

void frmAfhlst::Form_Load() {
    core::MidjaForm(this);
    sprSaga->setAllowCellOverflow(true);
}

void frmAfhlst::Form_Resize() {
    if (isMinimized()) return;
    const int w = width(), h = height();
    // Cuts off the fraction: 200 twips are 13.33 pixels and give 13.
    auto px = [](double twips) { return int(twips * kTwip); };
    const QSize b = butTilbaka->sizeHint();
    // The button is placed first because the height of both grids is measured from its top edge.
    butTilbaka->setGeometry(w - px(200) - b.width(), h - px(600), b.width(), b.height());
    const int top = Label1->sizeHint().height() + px(60);
    Label1->move(px(60), px(30));
    // At a width of 760 the left grid gets 490 pixels; the right one starts at 496 and is 252
    // wide.
    const int sagaWidth = int(w * 0.646);
    const int gridHeight = std::max(0, butTilbaka->y() - px(100) - top);
    sprSaga->setGeometry(0, top, sagaWidth, gridHeight);
    Label2->move(sagaWidth + px(90) + px(60), px(30));
    sprStadf->setGeometry(sagaWidth + px(90), top, std::max(0, w - sagaWidth - px(280)), gridHeight);
}

void frmAfhlst::butTilbaka_Click() { Unload(); }

void FyllaAfhendingalista(const QString& landnr, const QString& heiti) {
    if (core::SendaBeidni(kAfhendingalisti, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg) != 0) return;
    frmAfhlst* f = frmAfhlst::instance();
    f->sprSaga->setRedraw(false);
    f->sprStadf->setRedraw(false);
    int afhendingar = 0, stadfestingar = 0;
    QString faersla;
    while (core::getRec(faersla, 1000) == 0) {
        const QString cells = core::SaekjaSvidOhreinsad(faersla, 2);
        if (core::SaekjaSvid(faersla, 1) == u"A") {
            // The counter is raised before use, so it is both the row to write and, after the
            // loop, the row count finish needs.
            fillRow(f->sprSaga, ++afhendingar, vb::RTrim(cells));
            // A long explanation gets the height it needs.
            const double needed = f->sprSaga->MaxTextRowHeight(afhendingar);
            if (needed > f->sprSaga->RowHeight(afhendingar)) f->sprSaga->setRowHeight(afhendingar, needed);
        } else {
            fillRow(f->sprStadf, ++stadfestingar, cells);
        }
    }
    f->setCaption(landnr + QLatin1Char('-') + heiti);
    finish(f->sprSaga, afhendingar);
    finish(f->sprStadf, stadfestingar);
    f->Show();
}

}  // namespace delivery
