#include "frmSamanburdurVQVEignir.h"

#include "formroutines.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcontrols.h"

namespace core {
namespace {

constexpr int kCols = 30;

void setUpGrid(adapters::SpreadGrid* g, int cols, int shown) {
    g->setMaxCols(cols);
    g->setMaxRows(3);
    g->setColWidth(0, 0);
    g->setOperationMode(2);
    for (int c = shown + 1; c <= cols; ++c) g->setColHidden(c, true);
}

void heading(adapters::SpreadGrid* g, int col, const QString& text, double width) {
    g->setRow(0);
    g->setCol(col);
    g->setText(text);
    g->setColWidth(col, width);
}

}  // namespace

frmSamanburdurVQVEignir* samanburdurEigna() {
    return adapters::globalForm<frmSamanburdurVQVEignir>().get();
}

frmSamanburdurVQVEignir::frmSamanburdurVQVEignir(QWidget* parent)
    : adapters::VbForm(QStringLiteral("frmSamanburdurVQVEignir"), parent) {
    setCaption(QStringLiteral("Samanburður á eignum"));
    lblVQ = adapters::named(new adapters::VbLabel(QStringLiteral("Fasteignaskrá"), this), QStringLiteral("lblVQ"));
    lblVinnugr = adapters::named(new adapters::VbLabel(QStringLiteral("Vinnugrunnur"), this), QStringLiteral("lblVinnugr"));
    sprVQ = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprVQ"));
    sprVinnugr = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprVinnugr"));
    sprBreytingar = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprBreytingar"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);

    for (adapters::SpreadGrid* g : {sprVQ, sprVinnugr}) {
        setUpGrid(g, kCols, 3);
        heading(g, 1, QStringLiteral("Fastnum"), 9);
        heading(g, 2, QStringLiteral("Lýsing"), 24);
        heading(g, 3, QString(), 16);
    }
    setUpGrid(sprBreytingar, 2, 2);
    heading(sprBreytingar, 1, QStringLiteral("Eign"), 12);
    heading(sprBreytingar, 2, QStringLiteral("Breyting"), 90);
    sprBreytingar->setMaxRows(0);

    adapters::Move(lblVQ, 120, 60, 7000, 255);
    adapters::Move(sprVQ, 120, 330, 7000, 3600);
    adapters::Move(lblVinnugr, 7260, 60, 7000, 255);
    adapters::Move(sprVinnugr, 7260, 330, 7000, 3600);
    adapters::Move(sprBreytingar, 120, 4050, 14140, 2100);
    adapters::Move(cmdTilBaka, 13240, 6270, 1020, 345);
    adapters::setWidth(this, 14520);
    adapters::setHeight(this, 7140);

    sprVQ->onClick = [this](int col, int row) { sprVQ_Click(col, row); };
    sprVinnugr->onClick = [this](int col, int row) { sprVinnugr_Click(col, row); };
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmSamanburdurVQVEignir::cmdTilBaka_Click);
}

void frmSamanburdurVQVEignir::Form_Load() { MidjaForm(this); }

void frmSamanburdurVQVEignir::sprVQ_Click(int, int row) { showDifferences(sprVQ, row); }
void frmSamanburdurVQVEignir::sprVinnugr_Click(int, int row) { showDifferences(sprVinnugr, row); }
void frmSamanburdurVQVEignir::cmdTilBaka_Click() { Unload(); }

void frmSamanburdurVQVEignir::showDifferences(adapters::SpreadGrid* grid, int row) {
    sprBreytingar->setMaxRows(0);
    if (row < 1 || row > grid->MaxRows()) return;
    const QString key = grid->GetText(kKeyCol, row);
    const int n = grid->GetText(kCountCol, row).toInt();
    sprBreytingar->setMaxRows(n);
    for (int i = 0; i < n; ++i) {
        sprBreytingar->SetText(1, i + 1, key);
        sprBreytingar->SetText(2, i + 1, grid->GetText(kFirstDifferenceCol + i, row));
    }
}

}  // namespace core
