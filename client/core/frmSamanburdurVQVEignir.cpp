/*
 * Lays out two property grids side by side and, below them, a list of the changes stored with the
 * line the user is on. The constructor builds the controls and hangs the callbacks on the grids;
 * clicks, right clicks and moves to another row go through showDifferences, which rebuilds
 * sprBreytingar from the hidden columns of the grid it is given. A right click in sprVQ then goes
 * on to align, which scrolls. The form keeps no copy of the change data, so the two grids have to
 * be filled before a click can list anything.
 */
#include "frmSamanburdurVQVEignir.h"

#include "formroutines.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcolor.h"
#include "vbcontrols.h"
#include "vberror.h"

namespace core {
namespace {

// Change records start in column 6, so 100 columns hold at most 95 of them on one line (6 to 100).
constexpr int kCols = 100;
constexpr int kRows = 2000;

// Leaves the grid's current cell in row 0 at col; code that later writes through the current cell
// must set row and column itself.
void heading(adapters::SpreadGrid* g, int col, const QString& text, double width) {
    g->setRow(0);
    g->setCol(col);
    g->setText(text);
    g->setColWidth(col, width);
}

void setUpGrid(adapters::SpreadGrid* g, int cols, int shown) {
    g->setMaxCols(cols);
    g->setMaxRows(kRows);
    g->setColWidth(0, 0);
    g->setOperationMode(2);
    g->setToolTipText(QStringLiteral("Lóðir og jarðir"));
    // With 100 columns and 3 shown this hides 4 to 100, the storage columns; with 3 and 3 the loop
    // does not run at all.
    for (int c = shown + 1; c <= cols; ++c) g->setColHidden(c, true);
}

void colours(adapters::SpreadGrid* g) {
    // Block mode makes the colours apply to the block addressed by -1, not to one cell. It has to
    // be switched off again, or later writes through the current cell would still address a block.
    g->setBlockMode(true);
    g->setCol(-1);
    g->setRow(-1);
    g->setBackColor(adapters::vbcolor::Window);
    g->setForeColor(adapters::vbcolor::WindowText);
    g->setBlockMode(false);
    g->setShadowColor(session().gSkuggalitur);
}

}  // namespace

frmSamanburdurVQVEignir* samanburdurEigna() {
    return adapters::globalForm<frmSamanburdurVQVEignir>().get();
}

frmSamanburdurVQVEignir::frmSamanburdurVQVEignir(QWidget* parent)
    : adapters::VbForm(QStringLiteral("frmSamanburdurVQVEignir"), parent) {
    using adapters::named;
    setCaption(QStringLiteral("Samanburður á eignum lóðar í Vistrel og vinnugrunni"));
    Label2 = named(new adapters::VbLabel(QStringLiteral("Vistrel"), this), QStringLiteral("Label2"));
    Label1 = named(new adapters::VbLabel(QStringLiteral("Vinnugrunnur"), this), QStringLiteral("Label1"));
    Label3 = named(new adapters::VbLabel(QStringLiteral("Vinnugrunnur "), this), QStringLiteral("Label3"));
    sprVQ = named(new adapters::SpreadGrid(this), QStringLiteral("sprVQ"));
    sprVinnugr = named(new adapters::SpreadGrid(this), QStringLiteral("sprVinnugr"));
    sprBreytingar = named(new adapters::SpreadGrid(this), QStringLiteral("sprBreytingar"));
    chkStadfest = named(new adapters::VbCheck(
                            QStringLiteral("Með því að setja merki hér þá staðfesti ég upplýsingarnar hér að ofan  "), this),
                        QStringLiteral("chkStadfest"));
    Command1 = named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command1"));
    Command1->setCancel(true);

    for (adapters::SpreadGrid* g : {sprVQ, sprVinnugr}) {
        setUpGrid(g, kCols, 3);
        heading(g, 1, QStringLiteral("Fastnum"), 9);
        heading(g, 2, QStringLiteral("MHE"), 10);
        heading(g, 3, QStringLiteral("Lýsing"), 24);
    }
    setUpGrid(sprBreytingar, 3, 3);
    heading(sprBreytingar, 1, QStringLiteral("Fastnum"), 9);
    heading(sprBreytingar, 2, QStringLiteral("MHE"), 10);
    heading(sprBreytingar, 3, QStringLiteral("Lýsing"), 90);

    // The right edges agree at 14260: 7260 + 7000 for the right grid, 120 + 14140 for the change
    // list and 13240 + 1020 for the button. Widening one means moving the others and the window
    // width.
    adapters::Move(Label2, 120, 60, 7000, 255);
    adapters::Move(sprVQ, 120, 330, 7000, 3600);
    adapters::Move(Label1, 7260, 60, 7000, 255);
    adapters::Move(sprVinnugr, 7260, 330, 7000, 3600);
    adapters::Move(Label3, 120, 4020, 7000, 255);
    adapters::Move(sprBreytingar, 120, 4290, 14140, 2100);
    adapters::Move(chkStadfest, 120, 6480, 9000, 300);
    adapters::Move(Command1, 13240, 6480, 1020, 345);
    adapters::setWidth(this, 14520);
    adapters::setHeight(this, 7350);

    sprVQ->onClick = [this](int col, int row) { sprVQ_Click(col, row); };
    sprVinnugr->onClick = [this](int col, int row) { sprVinnugr_Click(col, row); };
    sprVQ->onRightClick = [this](int, int col, int row, int, int) { sprVQ_RightClick(col, row); };
    sprVinnugr->onRightClick = [this](int, int col, int row, int, int) { sprVinnugr_RightClick(col, row); };
    // Keeps the list in step when the user moves without clicking. Going from row 4 to row 5
    // rebuilds it; going from column 1 to column 2 inside row 4 does not, and neither does a move
    // to the header row.
    sprVQ->onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow > 0 && newRow != row) showDifferences(sprVQ, newRow);
    };
    sprVinnugr->onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow > 0 && newRow != row) showDifferences(sprVinnugr, newRow);
    };
    connect(Command1, &adapters::VbButton::Click, this, &frmSamanburdurVQVEignir::cmdTilBaka_Click);
}

void frmSamanburdurVQVEignir::Form_Load() {
    MidjaForm(this);
    // Done at load and not in the constructor, so the shadow colour is the one the session holds
    // at that moment.
    for (adapters::SpreadGrid* g : {sprVQ, sprVinnugr, sprBreytingar}) colours(g);
}

void frmSamanburdurVQVEignir::sprVQ_Click(int, int row) { showDifferences(sprVQ, row); }
void frmSamanburdurVQVEignir::sprVinnugr_Click(int, int row) { showDifferences(sprVinnugr, row); }
void frmSamanburdurVQVEignir::sprVinnugr_RightClick(int, int row) { showDifferences(sprVinnugr, row); }

void frmSamanburdurVQVEignir::sprVQ_RightClick(int, int row) {
    showDifferences(sprVQ, row);
    align(row);
}

void frmSamanburdurVQVEignir::cmdTilBaka_Click() { Unload(); }

void frmSamanburdurVQVEignir::showDifferences(adapters::SpreadGrid* grid, int row) {
    // The heading comes from the Tag of the grid that was used, and it is set before the row is
    // checked, so a click on a header row changes it too and leaves the list empty.
    Label3->setCaption(grid->Tag());
    HreinsaToflu(sprBreytingar);
    sprBreytingar->setRow(0);
    if (row < 1 || row > grid->MaxRows()) return;
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        bool ok = false;
        const int n = grid->GetText(kCountCol, row).toInt(&ok);
        // A count cell that is empty or not a number stops the step here, before a line is
        // written, so the list stays cleared.
        if (!ok) vb::raise(vb::TypeMismatch);
        // Two limits apply: the stored count and the grid's last column. A count of 2 reads
        // columns 6 and 7 into rows 1 and 2; a count of 200 in a grid of 100 columns stops after
        // column 100.
        for (int i = 0; i < n && kFirstDifferenceCol + i <= grid->MaxCols(); ++i) {
            const int r = i + 1;
            if (r > sprBreytingar->MaxRows()) sprBreytingar->setMaxRows(r);
            sprBreytingar->SetText(1, r, grid->GetText(kKeyCol, row));
            sprBreytingar->SetText(2, r, grid->GetText(2, row));
            sprBreytingar->SetText(3, r, SaekjaSvid(grid->GetText(kFirstDifferenceCol + i, row), 2));
            sprBreytingar->setRow(r);
        }
    });
}

void frmSamanburdurVQVEignir::align(int row) {
    if (row < 1 || row > sprVQ->MaxRows()) return;
    const QString p = sprVQ->GetText(kKeyCol, row);
    // Climbs to the nearest line that has text in column 1. If rows 7 and 6 are empty there and
    // row 5 is not, a right click on row 7 puts row 5 at the top; if no such line exists, neither
    // grid is scrolled.
    int first = row;
    while (first >= 1 && sprVQ->GetText(1, first).isEmpty()) --first;
    if (first < 1) return;
    sprVQ->setTopRow(first);
    for (int r = 1; r <= sprVinnugr->MaxRows(); ++r) {
        if (sprVinnugr->GetText(1, r) == p) {
            sprVinnugr->setTopRow(r);
            return;
        }
    }
}

}  // namespace core
