#include "structuresfixture.h"

#include "fpedit.h"
#include "session.h"
#include "spreadgrid.h"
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
}

TEST_F(StructuresTest, LandEnterWrapsOnTheValuationPage) {
    expectLandLists();
    frmLand* f = frmLand::instance();
    f->optM2->setValue(true);
    f->Show();
    f->activateWindow();
    QApplication::processEvents();
    int key = adapters::vbkey::Return;
    f->tabLand->setTab(1);
    f->txtFLproc->SetFocus();
    f->Form_KeyDown(key, 0);
    EXPECT_TRUE(structures::hefurFokus(f->datMdags));
}

}  // namespace
