#include "structuresfixture.h"

#include "fpedit.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>

namespace {

using structures::frmLand;

TEST_F(StructuresTest, LandPageTwoFetchesTheOwnersEachTime) {
    expectLandLists();
    frmLand* f = frmLand::instance();
    f->txtPLandnr->setTag(QStringLiteral(" L100 "));
    for (int i = 0; i < 2; ++i) {
        peer().expect(163, "L100;", 40).list({"1;0101012345;Jón Jónsson;0.5;0.25;H;T;01.01.2000;;;X"});
        f->tabLand->setTab(0);
        f->tabLand->setTab(2);
    }
    EXPECT_EQ(f->sprEigendur->MaxRows(), 2);
    EXPECT_EQ(f->sprEigendur->GetText(3, 1), "Jón Jónsson");
    EXPECT_EQ(f->sprEigendur->GetText(4, 1), "0,5");
    // the owners' date cells: day, month, four-digit year, "/"
    f->sprEigendur->setRow(1);
    f->sprEigendur->setCol(9);
    EXPECT_EQ(f->sprEigendur->TypeDateFormat(), 1);
    EXPECT_TRUE(f->sprEigendur->TypeDateCentury());
    EXPECT_EQ(f->sprEigendur->TypeDateSeparator(), "/");
}

// Enter from a field of a page: focus lands on the control given, the key swallowed.
TEST_F(StructuresTest, LandEnterWalksEachPageAndWraps) {
    expectLandLists();
    frmLand* f = frmLand::instance();
    f->optM2->setValue(true);
    f->Show();
    f->activateWindow();
    QApplication::processEvents();
    struct Case { const char* name; int page; QWidget* from; QWidget* to; };
    const Case cases[] = {
        {"founding document wraps to the parcel number", 0, f->txtISkjal, f->txtPLandnr},
        {"the area passes over the unchosen unit", 0, f->txtFFlmal, f->optM2},
        {"the land percentage wraps to the date", 1, f->txtFLproc, f->datMdags},
        {"the date goes to the division method", 1, f->datMdags, f->cmbTegmat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->tabLand->setTab(c.page);
        structures::gefaFokus(c.from);
        int key = adapters::vbkey::Return;
        f->Form_KeyDown(key, 0);
        EXPECT_TRUE(structures::hefurFokus(c.to));
        EXPECT_EQ(key, 0);
    }
    // A farm, as the loader shows it: the plot pair hidden and passed over.
    for (QWidget* w : {static_cast<QWidget*>(f->cmbEigul), static_cast<QWidget*>(f->cmbEigul2)})
        adapters::setVisible(w, false);
    f->optHa->setValue(true);
    f->tabLand->setTab(0);
    structures::gefaFokus(f->optHa);
    int key = adapters::vbkey::Return;
    f->Form_KeyDown(key, 0);
    EXPECT_TRUE(structures::hefurFokus(f->cmbEiguj));
}

TEST_F(StructuresTest, LandActivationClosesTheWorkWindowsInTheWorkDatabase) {
    expectLandLists();
    frmLand* f = frmLand::instance();
    f->Show();
    for (int grunnur : {0, 1}) {
        SCOPED_TRACE(grunnur);
        core::session().gGrunnur = grunnur;
        structures::frmLandRett::instance()->Show();
        ASSERT_NE(structures::frmLandRett::ifLoaded(), nullptr);
        f->Form_Activate();   // activation is not certain without a window manager
        EXPECT_EQ(structures::frmLandRett::ifLoaded() != nullptr, grunnur == 0);
    }
    EXPECT_NE(frmLand::ifLoaded(), nullptr);
}

}  // namespace
