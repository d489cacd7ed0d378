#pragma once
// The property comparison window: the register's properties in `sprVQ`, the work database's in
// `sprVinnugr`, and the changes of the chosen line in `sprBreytingar`. BeraSamanEignir fills the
// two grids: columns 1 to 3 are shown, column 4 holds the property key, 5 the number of change
// records stored on the line and 6 onward the records themselves (code; text;).
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbCheck;
class VbLabel;
}  // namespace adapters

namespace core {

class frmSamanburdurVQVEignir : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSamanburdurVQVEignir(QWidget* parent = nullptr);
    void Form_Load() override;

    void sprVQ_Click(int col, int row);
    void sprVinnugr_Click(int col, int row);
    void sprVQ_RightClick(int col, int row);     // lists, then puts both grids on the row's property
    void sprVinnugr_RightClick(int col, int row);
    void cmdTilBaka_Click();

    // Columns the fill and the click share.
    static constexpr int kKeyCol = 4;
    static constexpr int kCountCol = 5;
    static constexpr int kFirstDifferenceCol = 6;

    adapters::VbLabel* Label2 = nullptr;    // "Vistrel"
    adapters::VbLabel* Label1 = nullptr;    // "Vinnugrunnur"
    adapters::VbLabel* Label3 = nullptr;    // heading of the change list
    adapters::VbCheck* chkStadfest = nullptr;
    adapters::SpreadGrid* sprVQ = nullptr;
    adapters::SpreadGrid* sprVinnugr = nullptr;
    adapters::SpreadGrid* sprBreytingar = nullptr;
    adapters::VbButton* Command1 = nullptr;

private:
    void showDifferences(adapters::SpreadGrid* grid, int row);
    void align(int row);
};

// The window's one instance, loaded on first use.
frmSamanburdurVQVEignir* samanburdurEigna();

}  // namespace core
