#include "frmVLand2.h"

#include "fpedit.h"
#include "hopfixture.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "qtprint.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <gtest/gtest.h>

namespace {

// The merge window as the picker finds it: a window named frmSamruni with its grid sprSamruni.
struct StandInMerge : adapters::VbForm {
    StandInMerge() : adapters::VbForm(QStringLiteral("frmSamruni")) {
        grid = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprSamruni"));
        // The tests read up to column 8. The one row starts empty, and the first parcel goes into
        // it rather than into a new row.
        grid->setMaxCols(8);
        grid->setMaxRows(1);
    }
    adapters::SpreadGrid* grid;
};

// A work window held in gVinnugluggi.
struct StandInWork : adapters::VbForm, core::Vinnugluggi {
    StandInWork() : adapters::VbForm(QStringLiteral("frmfluttmats")) { box = new adapters::VbTextBox(this); }
    adapters::EditBase* tilLandnr() override { return box; }
    bool Breytt() const override { return false; }
    void setBreytt(bool) override {}
    // No list and no button are offered; the choice needs only the text box.
    adapters::KeyedListView* lstvTIL() override { return nullptr; }
    adapters::VbButton* cmdAdur() override { return nullptr; }
    adapters::VbTextBox* box;
};

struct PickerTest : HopTest {
    void SetUp() override {
        HopTest::SetUp();
        // A work window left here by an earlier test would take the choice away from the merge
        // window.
        core::workWindows() = {};
        picker = search::frmVLand2::instance();
        merge = new StandInMerge;
        merge->Load();
    }
    void TearDown() override {
        // The picker closes itself after a successful choice, so it may be gone already; the
        // guarded pointer is then null.
        if (picker) picker->Unload();
        if (merge) merge->Unload();
        HopTest::TearDown();
    }
    // Fills the three columns the tests depend on: "102" gives "L102" in column 4, "Heiti 102" in
    // 5 and the bare key in 18. An empty key leaves all three empty.
    void rows(std::initializer_list<const char*> keys) {
        picker->sprLand->setMaxRows(int(keys.size()));
        int r = 1;
        for (const char* k : keys) {
            const QString key = QString::fromUtf8(k);
            picker->sprLand->SetText(4, r, key.isEmpty() ? QString() : "L" + key);
            picker->sprLand->SetText(5, r, key.isEmpty() ? QString() : "Heiti " + key);
            picker->sprLand->SetText(18, r, key);
            ++r;
        }
    }
    // a block of rows: a click on the first, a shift click on the last
    void chooseRows(int first, int last) {
        pointer::clickCell(*picker->sprLand, 1, first);
        pointer::clickCell(*picker->sprLand, 1, last, Qt::LeftButton, Qt::ShiftModifier);
    }
    StandInMainWindow mainWindow;
    QPointer<search::frmVLand2> picker;
    QPointer<StandInMerge> merge;
};

TEST_F(PickerTest, AFreeParcelComesInWithItsLinkedParcelsAndGoesIntoTheMerge) {
    rows({"101"});
    pointer::clickCell(*picker->sprLand, 1, 1);
    // Code 100 here leads to the question whether to take the parcel into the work base.
    peer().expect(520, "101;", 1).replyCode(100);
    // Two linked parcels come back. They and 101 itself each go through 107, 723 and 722, nine
    // requests in all, and then 741 is sent once for each link.
    peer().expect(740, "101;", 0).list({"201;0;0;;0;;", "202;0;0;;0;;"});
    for (const char* p : {"101", "201", "202"}) {
        peer().expect(107, std::string("7;") + p + ";", 0).replyOk();
        peer().expect(723, std::string(p) + ";*;305;", 0).replyOk();
        peer().expect(722, std::string(p) + ";*;304;", 0).replyOk();
    }
    peer().expect(741, "101;201;7;55;", 0).replyOk();
    peer().expect(741, "101;202;7;55;", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    peer().expect(712, "101;", 0).replyOk();
    peer().expect(462, "101;", 0).replyOk().record("2;1;");
    // Answers are used up in the order the boxes appear; 6 is the yes to the question about taking
    // the parcel in.
    boxes.answer(6);
    boxes.answer(1);
    QTest::mouseClick(picker->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.boxes()[0].text, "Landeign L101 er ekki í vinnugrunni. Taka lóð í vinnugrunn?");
    EXPECT_EQ(merge->grid->GetText(2, 1), "L101");
    EXPECT_EQ(merge->grid->GetText(7, 1), "101");
    // The two fields of the reply to 462, "2;1;", end up apart, in columns 6 and 8.
    EXPECT_EQ(merge->grid->GetText(6, 1), "2");
    EXPECT_EQ(merge->grid->GetText(8, 1), "1");
    EXPECT_EQ(core::session().gGrunnur, 0);
    EXPECT_TRUE(!picker || !picker->isLoaded());   // the picker closed after its choice
}

TEST_F(PickerTest, AParcelHeldByAnotherUserEndsTheBlockAndThePickerStays) {
    rows({"101", "103", "104"});
    chooseRows(1, 3);
    // The first field is the user whose name 291 then asks for: 7 is Jón, 9 below is Anna.
    peer().expect(520, "101;", 1).replyOk().record("7;x;B;3;0;");   // the user's own
    peer().expect(291, "7;;", 1).replyOk().record("Jón");
    peer().expect(712, "101;", 0).replyOk();
    peer().expect(462, "101;", 0).replyOk().record("0;0;");
    peer().expect(520, "103;", 1).replyOk().record("9;x;B;3;0;");
    peer().expect(291, "9;;", 1).replyOk().record("Anna");
    // The name is asked for twice when the parcel is another user's, and once when it is the
    // user's own. Nothing is scripted for 104, since the block ends at 103.
    peer().expect(291, "9;;", 1).replyOk().record("Anna");
    QTest::mouseClick(picker->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Notandi Anna er með eignina í vinnugrunn"});
    EXPECT_EQ(boxes.boxes().first().title, "Í vinnugrunni");
    EXPECT_EQ(boxes.boxes().first().style, 16);
    EXPECT_EQ(merge->grid->GetText(7, 1), "101");
    EXPECT_EQ(merge->grid->MaxRows(), 1);
    EXPECT_TRUE(picker && picker->isLoaded());
}

TEST_F(PickerTest, AWorkWindowGetsTheLastRowOfABlockAndNothingIsSent) {
    auto* work = new StandInWork;
    work->Load();
    // From here the work window takes the choice, although the merge window is loaded as well.
    core::workWindows().gVinnugluggi.set(work);
    rows({"101", "102", ""});
    chooseRows(1, 3);
    QTest::mouseClick(picker->Command1, Qt::LeftButton);
    // Row 3 is empty and does not wipe out the choice: the last row with a key counts. The bare
    // key goes to Tag and the shown form to Text.
    EXPECT_EQ(work->box->Tag(), "102");
    EXPECT_EQ(work->box->Text(), "L102");
    work->Unload();
}

TEST_F(PickerTest, AListedParcelIsRefusedAndAnOccupiedRowIsOverwrittenOnlyWhenAsked) {
    merge->grid->SetText(7, 1, "500");
    // Makes the occupied row the active one, which brings up the question about overwriting 500.
    pointer::clickCell(*merge->grid, 2, 1);
    rows({"101"});
    pointer::clickCell(*picker->sprLand, 1, 1);
    peer().expect(520, "101;", 1).replyOk().record("7;x;B;3;0;");
    peer().expect(291, "7;;", 1).replyOk().record("Jón");
    peer().expect(712, "101;", 0).replyOk();
    peer().expect(462, "101;", 0).replyOk().record("0;0;");
    boxes.answer(7);   // no: a new row
    QTest::mouseClick(picker->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Á að skrifa yfir núverandi færslu (500)"});
    EXPECT_EQ(merge->grid->GetText(7, 2), "101");

    boxes.clear();
    // The first choice closed the picker, so it is fetched and filled again.
    picker = search::frmVLand2::instance();
    rows({"101"});
    pointer::clickCell(*picker->sprLand, 1, 1);
    peer().expect(520, "101;", 1).replyOk().record("7;x;B;3;0;");
    peer().expect(291, "7;;", 1).replyOk().record("Jón");
    // No 462 follows this time: the parcel is found in row 2 of the merge grid before its details
    // are asked for.
    peer().expect(712, "101;", 0).replyOk();
    QTest::mouseClick(picker->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"þetta landeignanúmer er þegar í komið í listann"});
    EXPECT_EQ(merge->grid->MaxRows(), 2);
}

}  // namespace
