#include "structuresfixture.h"

#include "fpedit.h"
#include "pointer.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QTest>

namespace {

using structures::frmLand;

TEST_F(StructuresTest, LandPageTwoFetchesTheOwnersEachTime) {
    frmLand* f = openLand();
    for (int i = 0; i < 2; ++i) {
        peer().expect(163, "123456;", 40).list({"1;0101012345;Jón Jónsson;0.5;0.25;H;T;01.01.2000;;;X"});
        pointer::clickTab(*f->tabLand, 0);
        pointer::clickTab(*f->tabLand, 2);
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

// Enter from a field of a page: focus lands on the control given. The window as loaded, before a
// record locks its fields.
TEST_F(StructuresTest, LandEnterWalksEachPageAndWraps) {
    expectLandLists();
    frmLand* f = frmLand::instance();
    ASSERT_TRUE(activate(f));
    pointer::clickMark(f->optM2);
    struct Case { const char* name; int page; adapters::EditBase* from; QWidget* to; };
    const Case cases[] = {
        {"founding document wraps to the parcel number", 0, f->txtISkjal, f->txtPLandnr},
        {"the area passes over the unchosen unit", 0, f->txtFFlmal, f->optM2},
        {"the land percentage wraps to the date", 1, f->txtFLproc, f->datMdags},
        {"the date goes to the division method", 1, f->datMdags, f->cmbTegmat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pointer::clickTab(*f->tabLand, c.page);
        QTest::mouseClick(c.from->editor(), Qt::LeftButton);
        ASSERT_TRUE(structures::hefurFokus(c.from));
        key(Qt::Key_Return);
        EXPECT_TRUE(structures::hefurFokus(c.to));
    }
    // A farm, as the loader shows it: the plot pair hidden and passed over.
    structures::SynaEignarhald(QStringLiteral("J"));
    pointer::clickTab(*f->tabLand, 0);
    pointer::clickMark(f->optHa);
    ASSERT_TRUE(structures::hefurFokus(f->optHa));
    key(Qt::Key_Return);
    EXPECT_TRUE(structures::hefurFokus(f->cmbEiguj));
}

// The record as the parcel list opens it: the loader leaves the focus in the first page's usage field,
// and Enter passes over every read-only field and closed list to the close button.
TEST_F(StructuresTest, LandEnterInTheLoadedRecordPassesOverItsReadOnlyFields) {
    frmLand* f = openLand();
    ASSERT_TRUE(structures::hefurFokus(f->txtINotk));
    key(Qt::Key_Return);
    EXPECT_TRUE(structures::hefurFokus(f->Command5));
    EXPECT_NE(frmLand::ifLoaded(), nullptr);
}

TEST_F(StructuresTest, LandActivationClosesTheWorkWindowsInTheWorkDatabase) {
    frmLand* f = openLand();
    for (int grunnur : {0, 1}) {
        SCOPED_TRACE(grunnur);
        core::session().gGrunnur = grunnur;
        structures::frmLandRett::instance()->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(structures::frmLandRett::ifLoaded()));
        ASSERT_TRUE(activate(f));   // the user goes back to the land record
        EXPECT_EQ(structures::frmLandRett::ifLoaded() != nullptr, grunnur == 0);
    }
    EXPECT_NE(frmLand::ifLoaded(), nullptr);
}

}  // namespace
