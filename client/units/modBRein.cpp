/*
 * Fills the floors-and-units editor for one structure, sums its units by floor, checks them
 * against the structure's gross figures and stores finished rows. FaBReinHaedir copies the head
 * from the structure editor and its records, reads the answer to request 342 into the units grid,
 * and then has SetjaSummuformulur derive the floors grid from those rows. Both the summing and the
 * size check work on the open editor's grid and stop at the first row whose key in column 1 is
 * blank. The row-storing functions share one sender that also reports the outcome to the user.
 */
#include "modBRein.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmBRein.h"
#include "frmSBygg.h"
#include "frmVilla.h"
#include "keyedlistview.h"
#include "mathead.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "registernumbers.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace units {

using adapters::SpreadGrid;

// The state is built on the first call and lives as long as the program. Callers get a reference,
// so what one writes the next one sees.
UnitsState& unitsState() {
    static UnitsState state;
    return state;
}

namespace {

// The grid is read through its current column and row, so this moves them and leaves them there;
// code that relies on them must set them again. Block mode goes off first so that a single cell is
// addressed.
QString valueAt(SpreadGrid* grid, int col, int row) {
    grid->setBlockMode(false);
    grid->setCol(col);
    grid->setRow(row);
    return grid->Value();
}

void setValueAt(SpreadGrid* grid, int col, int row, const QString& value) {
    grid->setBlockMode(false);
    grid->setCol(col);
    grid->setRow(row);
    grid->setValue(value);
}

// For content already formed as display text, such as a sum with its comma or the " =" of the
// total row; plain values go through setValueAt.
void setTextAt(SpreadGrid* grid, int col, int row, const QString& text) {
    grid->setBlockMode(false);
    grid->setCol(col);
    grid->setRow(row);
    grid->setText(text);
}

// Both corners are inclusive. Block mode must be on while the corners and the lock are set, and
// off again afterwards, or the next single-cell access would address the whole block.
void lockBlock(SpreadGrid* grid, int col, int col2, int row, int row2, bool locked) {
    grid->setBlockMode(true);
    grid->setCol(col);
    grid->setCol2(col2);
    grid->setRow(row);
    grid->setRow2(row2);
    grid->setLock(locked);
    grid->setBlockMode(false);
}

// One record of request 342 into one row of the units grid: (column, field, as a number).
struct UnitField {
    int col;
    int field;
    // True sends the field through core::showRegisterNumber; false puts its text into the cell
    // unchanged.
    bool number;
};
// Column 1 is absent because fillUnitRow joins it from two fields. Columns 8, 10 and 12, here fed
// from fields 18, 21 and 20, are the ones summed by floor and checked against the gross figures,
// so moving them means changing those loops too.
constexpr UnitField kUnitFields[] = {
    {2, 6, false},   {3, 8, false},   {4, 9, false},   {5, 10, false},  {6, 11, false}, {7, 12, true},
    {8, 18, true},   {9, 22, true},   {10, 21, true},  {11, 13, false}, {12, 20, true}, {13, 19, true},
    {14, 23, true},  {15, 24, true},  {16, 25, true},  {17, 14, false}, {18, 26, true},
};

void fillUnitRow(SpreadGrid* grid, int row, const QString& rec) {
    // Floor and number are joined without a separator: "01" and "02" give "0102".
    // SetjaSummuformulur takes the first two characters back as the floor code.
    setValueAt(grid, 1, row, core::SaekjaSvid(rec, 3) + core::SaekjaSvid(rec, 4));
    for (const UnitField& f : kUnitFields) {
        const QString v = core::SaekjaSvid(rec, f.field);
        if (f.number) core::showRegisterNumber(*grid, f.col, row, v);
        else setValueAt(grid, f.col, row, v);
    }
}

// A number of the valuation record, as the register gave it or as the record's field handler left it.
QString formatted(const QString& field, const char* pattern, const char* what) {
    // A field that yields no number leaves the box empty instead of showing a zero.
    const auto v = core::registerNumber(field, QString::fromLatin1(what));
    return v ? vb::Format(*v, QString::fromLatin1(pattern), QLatin1Char(','), QLatin1Char('.')) : QString();
}

// The sum as a decimal with the comma, as few digits as it needs.
QString sumText(double v) { return core::SetjaKommu(QString::number(v, 'g', 15)); }

}  // namespace

// The parcel must stay at the very end, because stampedParcel takes the last six characters back:
// a stamp ending in "123456" returns "123456".
QString parcelStamp(const QString& landnr) { return QStringLiteral("Hæðir   Landnúmer: ") + landnr; }

QString stampedParcel(const SpreadGrid* sprHaed) { return vb::Right(sprHaed->Tag(), 6); }

double commaValue(const QString& text) {
    QString t = core::SetjaKommu(vb::Trim(text));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// The structure editor and the record in structures::records() must already hold the structure
// named by the arguments: the head is copied from them, and only the unit rows are requested by
// key.
void FaBReinHaedir(const QString& landnr, const QString& mhlnr) {
    int n = 0;
    structures::frmSBygg* sb = structures::frmSBygg::instance();
    frmBRein* f = frmBRein::instance();
    const structures::Mhlmatsfaersla& m = structures::records().mhlmat;
    f->txtPAfst->setText(vb::Left(sb->cmbAfst->Text(), 20));
    f->txtPEfnu->setText(vb::Left(sb->cmbEfnu->Text(), 20));
    f->txtPByggar->setText(sb->txtPByggar->Text());
    f->txtPFjHaed->setText(sb->txtIFjhaed->Text());
    f->txtFBrm2->setText(formatted(m.brm2, "######.#", "brm2"));
    f->txtFBrm3->setText(formatted(m.brm3, "######.#", "brm3"));
    f->txtFEst->setText(formatted(m.est, "#######", "est"));
    f->txtFAest->setText(formatted(m.aest, "######", "aest"));
    // The editor's tegund() reads the valuation kind from the first character of this box, so the
    // combo's text has to begin with the code.
    f->txtPTegmat->setText(vb::Left(sb->cmbTegmat->Text(), 20));
    f->txtPBstig->setText(vb::Left(sb->cmbBstig->Text(), 20));

    // Another structure's rows must not survive a refill that brings none: a later edit would store
    // them under this structure.
    SpreadGrid* units = f->sprVNot;
    core::HreinsaToflu(f->sprHaed);
    core::HreinsaToflu(units);
    // The previous fill locked the keys of its units. They are opened again while those rows still
    // exist, before the grid shrinks to one; the lower bound of 1 keeps the block valid for a grid
    // without rows.
    if (f->editMode()) lockBlock(units, 1, 1, 1, std::max(units->MaxRows(), 1), false);
    units->setMaxRows(1);

    // the units' key: parcel and structure joined, both the structure editor's
    if (core::SendaBeidni(342, core::RequestText::bare({core::raw(landnr), core::raw(mhlnr)}), core::session().gBeidniFlagg) != 0) {
        // Not the end of the fill: the editor is still stamped and shown, with a cleared floors
        // grid and one empty unit row.
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki"), 64);
    } else {
        QString rec;
        // Zero means a record was read. Reading one ahead keeps n equal to the number of units,
        // and 0 when there are none.
        int lesid = core::getRec(rec, 200);
        units->setRedraw(false);
        while (lesid == 0) {
            ++n;
            units->setMaxRows(n);
            fillUnitRow(units, n, rec);
            lesid = core::getRec(rec, 200);
        }
        // Has to wait until all units are in the grid, since the sums are taken from its cells and
        // not from the records.
        SetjaSummuformulur();
        // The key of a stored unit can't be typed over in the grid; frmNyhaed changes it. The row
        // added below lies outside this block.
        if (n > 0) lockBlock(units, 1, 1, 1, n, true);
    }
    units->setBlockMode(false);
    units->setCol(1);
    units->setRow(1);
    units->GoToCell();
    // One row more than there are units: three units give four rows. The last one is for a new
    // unit.
    units->setMaxRows(n + 1);
    units->setRedraw(true);
    // From here on the editor's landnr() answers with this parcel, which keys its later requests.
    f->sprHaed->setTag(parcelStamp(landnr));
    core::FelaStundaglas();
    f->Show();
    f->focusShownPage();
    // Cleared last, so that nothing set during the fill is left standing as a change.
    core::session().gBreytt = 0;
}

// When a move lands on a locked cell, carries it on to the next open one, to the right and then
// downwards. Targets below 1 and open targets are left alone.
void FaraINaestaReit(SpreadGrid* grid, int col, int row, int newCol, int newRow) {
    if (newCol < 1 || newRow < 1) return;
    if (!grid->isLocked(newCol, newRow)) return;
    // Only a step to the next column or a change of row is carried on; a move to the left, or a
    // longer jump within the row, stays where it landed.
    if (!(newCol == col + 1 || newRow != row)) return;
    const int cols = grid->MaxCols(), rows = grid->MaxRows();
    int c = newCol, r = newRow;
    // Past the last column the search goes on from column 2 of the next row; one pass over the grid
    // at most, so a grid without an open cell leaves the active cell where the grid put it.
    for (int steps = cols * std::max(rows, 1); steps > 0; --steps) {
        // The last row is followed by the first: from column 18 of row 3 in a grid of 18 columns
        // and 3 rows, the next cell tried is column 2 of row 1.
        if (c >= cols) {
            c = 1;
            r = r < rows ? r + 1 : 1;
        }
        ++c;
        if (!grid->isLocked(c, r)) {
            grid->setRedraw(false);
            grid->setActiveCell(c, r);
            grid->setRedraw(true);
            return;
        }
    }
}

// Rebuilds the whole floors grid from the units grid, so it must be called again after a unit
// changes. Units "0101", "0102" and "0201" with areas 50, 60 and 70 give the rows "01" with 110,
// "02" with 70 and " =" with 180.
void SetjaSummuformulur() {
    frmBRein* f = frmBRein::instance();
    SpreadGrid* floors = f->sprHaed;
    SpreadGrid* units = f->sprVNot;
    floors->setRedraw(false);
    core::HreinsaToflu(floors);
    QList<QString> codes;
    QList<std::array<double, 3>> sums;
    for (int r = 1; r <= units->MaxRows(); ++r) {
        const QString id = valueAt(units, 1, r);
        if (vb::Trim(id).isEmpty()) break;
        const QString code = vb::Left(id, 2);
        // A floor code that comes back after another floor starts a floor row of its own.
        if (codes.isEmpty() || codes.last() != code) {
            codes << code;
            sums.append({0.0, 0.0, 0.0});
        }
        // Area, volume and outer wall area, in the order in which they fill columns 2 to 4 of the
        // floors grid.
        sums.last()[0] += commaValue(valueAt(units, 8, r));
        sums.last()[1] += commaValue(valueAt(units, 10, r));
        sums.last()[2] += commaValue(valueAt(units, 12, r));
    }
    // Without units the floors grid stays cleared, but drawing has to be switched on again before
    // leaving.
    if (codes.isEmpty()) {
        floors->setRedraw(true);
        return;
    }
    const int n = int(codes.size());
    if (floors->MaxRows() < n + 1) floors->setMaxRows(n + 1);
    std::array<double, 3> total{0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        setValueAt(floors, 1, i + 1, codes[i]);
        setTextAt(floors, 2, i + 1, sumText(sums[i][0]));
        setValueAt(floors, 3, i + 1, QString::number(sums[i][1], 'g', 15));
        setValueAt(floors, 4, i + 1, QString::number(sums[i][2], 'g', 15));
        for (int k = 0; k < 3; ++k) total[k] += sums[i][k];
    }
    // The totals are plain values: a later edit of a unit changes them only when the floors are summed again.
    setTextAt(floors, 1, n + 1, QStringLiteral(" ="));
    for (int k = 0; k < 3; ++k) setValueAt(floors, k + 2, n + 1, QString::number(total[k], 'g', 15));
    floors->setRedraw(true);
}

// Returns 1 if at least one of the three sums fails against its gross figure, else 0. All three
// are checked before the error list is shown, so the user sees every failure at once.
int AthugaEiningastaerdir() {
    frmBRein* f = frmBRein::instance();
    SpreadGrid* units = f->sprVNot;
    double area = 0, volume = 0, wall = 0;
    for (int r = 1; r <= units->MaxRows(); ++r) {
        if (vb::Trim(valueAt(units, 1, r)).isEmpty()) break;
        area += commaValue(core::LagaKommu(valueAt(units, 8, r)));
        volume += commaValue(core::LagaKommu(valueAt(units, 10, r)));
        wall += commaValue(core::LagaKommu(valueAt(units, 12, r)));
    }
    structures::frmSBygg* sb = structures::frmSBygg::instance();
    struct Check {
        // Kept as text because it may not be a number, and because the message quotes it as it
        // stands in the structure editor.
        QString gross;
        double sum;
        const char* first;
        const char* second;
    };
    const Check checks[] = {
        {sb->txtFBrm3->Text(), volume, "Einingarúmmál ", " stærra en brúttórúmmál "},
        {sb->txtFBrm2->Text(), area, "Einingaflatarmál ", " stærra en brúttóflatarmál "},
        {sb->txtFUtvm2->Text(), wall, "Einingaútveggjaflatarmál ", " stærra en brúttóútveggjaflatarmál "},
    };
    int failed = 0;
    for (const Check& c : checks) {
        const QString g = vb::Trim(c.gross);
        // A gross figure that isn't a number fails the check whatever the sum is.
        const bool number = vb::IsNumeric(g);
        // Whole parts are compared: a sum less than a whole number above the gross value passes.
        if (number && std::floor(vb::CDbl(g)) >= std::floor(c.sum)) continue;
        // With a gross area of 100, a sum of 100.9 has passed above, while 101 ends up here.
        failed = 1;
        adapters::KeyedListView* list = core::villulisti()->Lstvilla;
        // The key goes on from the entries already in the list, which are kept: with two present,
        // the next is "V3".
        const QString key = QStringLiteral("V") + QString::number(list->listItems().Count() + 1);
        adapters::ListItem* item = list->listItems().Add(
            0, key, QString::fromUtf8(c.first) + sumText(c.sum) + QString::fromUtf8(c.second) + c.gross);
        item->setForeColor(255);
        item->setBold(false);
    }
    if (failed) {
        // its comparison button compares the parcel it names
        core::villulisti()->lbLandnr->setTag(f->landnr());
        core::villulisti()->Show();
    }
    return failed;
}

namespace {

// Returns 0 when the server took the row and -1 when it didn't. The user gets a message in both
// cases, so callers need not show one.
int storeRow(int nr, const core::RequestText& texti) {
    if (core::SendaBeidni(nr, texti, 0) == 0) {
        core::SynaSkilabod(106);
        return 0;
    }
    core::SynaSkilabod(105);
    return -1;
}

core::RequestText userField() { return {core::number(core::session().gNotandaNr)}; }
// the editor's parcel and structure, filled by the program
core::RequestText key(const QString& landnr, const QString& mhlnr) { return {core::raw(landnr), core::raw(mhlnr)}; }

}  // namespace

// The fields go out as kind, parcel, structure, the row's own fields and last the user's number.
// The caller's fields are put in unchanged, so they must already be in the order the request
// expects.
int SkraBReinLinu(const core::RequestText& faersla, const QString& tegund, const QString& landnr, const QString& mhlnr) {
    return storeRow(421, core::RequestText{core::raw(tegund)}.add(key(landnr, mhlnr)).add(faersla).add(userField()));
}

// Laid out like the unit row but without the leading kind.
int SkraSkodun(const core::RequestText& faersla, const QString& landnr, const QString& mhlnr) {
    return storeRow(587, key(landnr, mhlnr).add(faersla).add(userField()));
}

int SkraSkodunBilskurs(const core::RequestText& faersla, const QString& landnr, const QString& mhlnr) {
    return storeRow(590, key(landnr, mhlnr).add(faersla).add(userField()));
}

namespace {
// True means the text is to be rejected. Empty text and a single space pass as not filled in, and
// the comparison is exact, so "a" is rejected where "A" is accepted.
bool notIn(const QString& t, std::initializer_list<const char*> accepted) {
    if (t.isEmpty() || t == QLatin1String(" ")) return false;
    for (const char* a : accepted)
        if (t == QLatin1String(a)) return false;
    return true;
}
}  // namespace

// These checks answer true for a wrong entry: "2" gives true here, while "0", "1" and an empty
// cell give false.
bool AthugaEinnEdaNull(const QString& texti) { return notIn(texti, {"0", "1"}); }
bool AthugaGaedi(const QString& texti) { return notIn(texti, {"0", "1", "2", "3", "+", "-"}); }
bool AthugaAstand(const QString& texti) { return notIn(texti, {"A", "B", "C"}); }
bool AthugaAstandAtilD(const QString& texti) { return notIn(texti, {"A", "B", "C", "D"}); }

}  // namespace units
