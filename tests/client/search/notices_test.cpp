/*
 * Checks which rows of the notice list the filter hides for given choices in the filter dialogs.
 * The fixture builds the notice form with its grid and filter image under the names the filter
 * works with, and loads the dialogs with scripted lists. A test then runs the filter, directly or
 * through a dialog's button, and compares the hidden row numbers, counted from 1. The filter image
 * must come on when rows were hidden.
 */
#include "filtersfixture.h"

#include "session.h"
#include "vbcombo.h"

namespace {

// The texts of one grid row that the filter reads. The default use "15" belongs to the dwellings
// group, so tests about other filters need not give it.
struct Notice { const char* municipality; const char* office; const char* kind; const char* use = "15"; };

class NoticesTest : public FiltersTest {
protected:
    // frmTilkynning with its grid and filter image, imSia hidden as its load leaves it.
    adapters::SpreadGrid* noticeList(const std::vector<Notice>& notices) {
        auto* f = new adapters::VbForm(QStringLiteral("frmTilkynning"));
        auto* grid = adapters::named(new adapters::SpreadGrid(f), QStringLiteral("SprTilkynningar"));
        imSia = adapters::named(new adapters::VbImage(f), QStringLiteral("imSia"));
        adapters::setVisible(imSia, false);
        grid->setMaxCols(11);
        grid->setMaxRows(int(notices.size()));
        // Grid rows count from 1 and the vector from 0, hence notices[r - 1].
        for (int r = 1; r <= int(notices.size()); ++r) {
            const Notice& n = notices[r - 1];
            grid->SetText(6, r, QString::fromUtf8(n.municipality));
            grid->SetText(7, r, QString::fromUtf8(n.office));
            grid->SetText(9, r, QString::fromUtf8(n.kind));
            grid->SetText(11, r, QString::fromUtf8(n.use));
        }
        // The form must be loaded for the filter to work on its grid; without a loaded one
        // SiaTilkynningar calls the loading hook instead.
        f->Load();
        return grid;
    }
    // The dialogs the filter reads, loaded as the notice list's load leaves them.
    void loadDialogs() {
        storeAllMunicipalities();
        scriptMunicipalities();
        search::frmSiaSvfn::instance();
        scriptOffices();
        search::frmSiaEmnr::instance();
    }
    adapters::VbImage* imSia = nullptr;
};

// In this mode only the kind counts. Row 2 has office 450, outside the default range of 411 to
// 449, and still shows. SAF is hidden here, although the type boxes by themselves do not hide it.
TEST_F(NoticesTest, BuildingOfficialsSeeOnlyDeclarations) {
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "411", "ESK"}, {"9000-00", "450", "ESK", "25"},
                                             {"0000-00", "411", "SAL"}, {"0000-00", "411", "SAF"}});
    loadDialogs();
    core::session().gByggingarfulltrui = true;
    search::frmSiaLod::instance()->ChkIbudir->setValue(0);   // land type plays no part in this mode
    search::SiaTilkynningar();
    EXPECT_EQ(hiddenRows(*grid), (QList<int>{3, 4}));
    search::frmSiaTeg* teg = search::frmSiaTeg::instance();
    EXPECT_EQ(teg->Check1(0)->Value(), 1);
    EXPECT_EQ(teg->Check1(1)->Value(), 0);   // the dialog shows the forced choice
    EXPECT_TRUE(adapters::Visible(imSia));
}

TEST_F(NoticesTest, AKindOutsideTheTypesIsNeverHiddenByType) {
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "411", "SAF"}, {"0000-00", "411", "ESK"},
                                             {"0000-00", "411", "BSL"}});
    loadDialogs();
    search::frmSiaTeg* teg = search::frmSiaTeg::instance();
    // With all five type boxes off, ESK and BSL are hidden, but SAF has no box of its own and
    // stays. The button stores the choice and runs the filter.
    for (int i = 0; i < 5; ++i) teg->Check1(i)->setValue(0);
    teg->Command1->click();
    EXPECT_EQ(hiddenRows(*grid), (QList<int>{2, 3}));
}

// Both ends belong to the range: 411 and 449 stay and 450 is hidden.
TEST_F(NoticesTest, OfficeRangeKeepsItsEnds) {
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "411", "ESK"}, {"0000-00", "449", "ESK"},
                                             {"0000-00", "450", "ESK"}});
    loadDialogs();
    search::frmSiaEmnr* f = search::frmSiaEmnr::instance();
    EXPECT_FALSE(adapters::Visible(imSia));
    f->Command1->click();   // 411 to 449, as stored by default
    EXPECT_EQ(search::lesaSiu(search::kEmbaetti), QStringLiteral("411|449"));
    EXPECT_EQ(hiddenRows(*grid), QList<int>{3});
    EXPECT_TRUE(adapters::Visible(imSia));
}

TEST_F(NoticesTest, ARunThatHidesNothingLeavesTheImageAsItWas) {
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "421", "ESK"}});
    loadDialogs();
    search::SiaTilkynningar();
    EXPECT_TRUE(hiddenRows(*grid).isEmpty());
    EXPECT_FALSE(adapters::Visible(imSia));
}

TEST_F(NoticesTest, ANewUserWithNoStoredRangeSeesEveryMunicipality) {
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "411", "ESK"}, {"1000-00", "421", "MAT"},
                                             {"9999-99", "449", "BYG"}});
    // The municipalities are scripted but no range is stored, which is why loadDialogs is not used
    // here.
    scriptMunicipalities();
    search::frmSiaSvfn* svfn = search::frmSiaSvfn::instance();
    ASSERT_EQ(svfn->cmbFsvfn->Text(), QString());   // nothing stored, nothing chosen
    ASSERT_EQ(svfn->cmbTsvfn->Text(), QString());
    scriptOffices();
    search::frmSiaEmnr::instance();
    search::SiaTilkynningar();
    EXPECT_TRUE(hiddenRows(*grid).isEmpty());
    EXPECT_FALSE(adapters::Visible(imSia));

    // One bound chosen, the other still empty: only the chosen one limits.
    svfn->cmbTsvfn->setListIndex(1);   // "1000-00: Kópavogur"
    // The upper end is now "1000-00", and it belongs to the range: rows 1 and 2 stay and only
    // "9999-99" is hidden.
    search::SiaTilkynningar();
    EXPECT_EQ(hiddenRows(*grid), QList<int>{3});
}

// Uses 15 and 65 count as dwellings, 25 and 75 as business. With neither box on, land type does
// not limit at all. The cases share one grid, so a run must also show rows again: rows 2 and 4,
// hidden by the first case, are visible after the second.
TEST_F(NoticesTest, OneLandTypeBoxHidesTheOtherGroup) {
    struct Case { const char* name; int ibudir; int idnadur; QList<int> hidden; };
    const Case cases[] = {
        {"dwellings only", 1, 0, {2, 4}},
        {"business only", 0, 1, {1, 3}},
        {"neither", 0, 0, {}},
    };
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "411", "ESK", "15"}, {"0000-00", "411", "ESK", "25"},
                                             {"0000-00", "411", "ESK", "65"}, {"0000-00", "411", "ESK", "75"}});
    loadDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search::frmSiaLod::instance()->ChkIbudir->setValue(c.ibudir);
        search::frmSiaLod::instance()->ChkIdnadur->setValue(c.idnadur);
        search::SiaTilkynningar();
        EXPECT_EQ(hiddenRows(*grid), c.hidden);
    }
}

// The use "x" in row 2 stops the run. Row 1 was already handled and is hidden for its office,
// while row 3 is not reached. A run that showed all rows before it started would lose row 3's
// flag.
TEST_F(NoticesTest, ANonNumericCellEndsTheRunThere) {
    adapters::SpreadGrid* grid = noticeList({{"0000-00", "450", "ESK"}, {"0000-00", "411", "ESK", "x"},
                                             {"0000-00", "450", "ESK"}});
    grid->setRowHidden(3, true);
    loadDialogs();
    search::SiaTilkynningar();
    EXPECT_EQ(hiddenRows(*grid), (QList<int>{1, 3}));   // row 3 keeps its flag from before
    // Drawing must be on even after an early end, or the grid would not show its new state.
    EXPECT_TRUE(grid->Redraw());
}

// No notice form is made here, so the filter has no grid to work on and must ask for the list
// once.
TEST_F(NoticesTest, AClosedNoticeListIsLoadedThroughItsHook) {
    int loads = 0;
    search::siurHooks().hladaTilkynningum = [&] { ++loads; };
    search::SiaTilkynningar();
    EXPECT_EQ(loads, 1);
}

}  // namespace
