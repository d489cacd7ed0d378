/*
 * Drives the name picker through mouse and key events and checks where a chosen name ends up. A
 * test scripts the requests it expects on the peer, sets gMarkreitur to a target widget, fills the
 * list and double-clicks a line. The number then shows up in the target, and the number and text
 * in the gValinn fields of the pickers state. That state outlives a single test, so the fixture
 * resets it on both sides.
 */
#include "frmLHeiti.h"

#include "fpedit.h"
#include "pointer.h"
#include "qtprint.h"
#include "session.h"
#include "standinmainwindow.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "typing.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "velja.h"

#include <gtest/gtest.h>

namespace {

using search::frmLHeiti;

struct LHeitiTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // The 40 comes back as the last argument of the 648 and 164 requests expected below, and
        // the "0000*" as the first field of the free search.
        core::session().gBeidniFlagg = 40;
        core::pickers() = {};
        core::lookupState() = {};
        core::lookupState().gSveitarfelag = QStringLiteral("0000*");
    }
    void TearDown() override {
        if (frmLHeiti* f = adapters::globalForm<frmLHeiti>().ifLoaded()) f->Unload();
        // gMarkreitur may still point to a widget that was local to the test body and is already
        // destroyed, so the pointer is cleared here.
        core::pickers() = {};
        ClientTest::TearDown();
    }
    // Lists the names and, while the picker is shown, double-clicks the entry.
    void pick(int entry) {
        // The handler has to be in place before the fill, which is what brings up the dialog it
        // acts on.
        boxes.onDialog("frmLHeiti", [entry](QDialog& d) {
            auto& f = static_cast<frmLHeiti&>(d);
            pointer::doubleClickRow(*f.lstHeiti, f.lstHeiti->item(entry));
        });
        // The number is passed with spaces around it, while the tests expect "123456;1;", so this
        // also covers the trimming.
        search::FyllaHeitiLandeignar(*frmLHeiti::instance()->lstHeiti, " 123456 ");
    }
    StandInMainWindow mainWindow;
};

TEST_F(LHeitiTest, AChoiceWritesTheNameNumberIntoTheGridsActiveCell) {
    adapters::SpreadGrid grid;
    grid.setMaxCols(4);
    grid.setMaxRows(3);
    grid.show();
    pointer::clickCell(grid, 4, 2);
    // Moves the grid's Row and Col to 1,1, away from the clicked cell in column 4, row 2. The
    // number must still land in the clicked cell and leave 1,1 empty.
    grid.setRow(1);
    grid.setCol(1);
    core::pickers().gMarkreitur = &grid;
    peer().expect(648, "123456;1;", 40).list({"Laugavegur 1           0001234;1234;", "Laugavegur 3;1236;"});
    pick(1);
    EXPECT_EQ(grid.GetText(4, 2), "1236");
    EXPECT_EQ(grid.GetText(1, 1), "");
    EXPECT_EQ(core::pickers().gValinnKodi, 1236);
    EXPECT_EQ(core::pickers().gValinnTexti, "Laugavegur 3");
}

TEST_F(LHeitiTest, ALabelTargetGetsTheNumberInItsCaption) {
    adapters::VbLabel label;
    core::pickers().gMarkreitur = &label;
    peer().expect(648, "123456;1;", 40).list({"Laugavegur 1;1234;"});
    pick(0);
    EXPECT_EQ(label.Caption(), "1234");
}

// Reply code 100 ends in a message box with the information icon (64), and the dialog is never
// shown.
TEST_F(LHeitiTest, ARefusedListShowsNoPicker) {
    peer().expect(648, "123456;1;", 40).replyCode(100);
    search::FyllaHeitiLandeignar(*frmLHeiti::instance()->lstHeiti, "123456");
    EXPECT_EQ(boxes.texts().last(), "Færsla fannst ekki");
    EXPECT_EQ(boxes.boxes().last().style, 64);
    EXPECT_FALSE(boxes.dialogsShown().contains("frmLHeiti"));
}

// The double click is ignored: the form stays loaded and no text is recorded as chosen.
TEST_F(LHeitiTest, ALineWithoutANumberCannotBeChosen) {
    frmLHeiti* f = frmLHeiti::instance();
    f->Show();
    f->lstHeiti->AddItem("Laugavegur        ");
    pointer::doubleClickRow(*f->lstHeiti, f->lstHeiti->item(0));
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(core::pickers().gValinnTexti, "");
}

TEST_F(LHeitiTest, FreeSearchHitsCarryNoNumberAndMoreAppends) {
    adapters::FpText target;
    core::pickers().gMarkreitur = &target;
    frmLHeiti* f = frmLHeiti::instance();
    f->Show();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Vantar leitarskilyrði"});
    typing::retype(f->txtLeit->editor(), "Lauga;12");
    ASSERT_EQ(f->txtLeit->Text(), "Lauga;12");
    // name 1-21, house number 22-27, place 28-54, the name's number 55-61
    const std::string hit = (QString("Laugavegur").leftJustified(21) + QString("12").leftJustified(6) +
                             QString("reykjavík").leftJustified(27) + "0001234").toStdString();
    // "Lauga;12" is split at the semicolon: the house number goes out as "   12 ", padded to six
    // characters, and the name as "LAUGA*", in capitals with a wildcard.
    peer().expect(164, "0000*;   12 ;LAUGA*;0;", 40).list({hit});
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(f->lstHeiti->ListCount(), 1);
    // Asking for more sends only "&&&&&&" instead of the conditions, and the hit is added below
    // the first, giving two lines.
    peer().expect(164, "&&&&&&", 40).list({hit});
    QTest::mouseClick(f->butMeira, Qt::LeftButton);
    EXPECT_EQ(f->lstHeiti->ListCount(), 2);
    // Unlike a parcel's names, this hit has no separate number field. The choice is accepted with
    // 0, and the digits 0001234 remain the end of the chosen text.
    pointer::doubleClickRow(*f->lstHeiti, f->lstHeiti->item(1));
    EXPECT_EQ(target.Text(), "0");
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
    EXPECT_TRUE(core::pickers().gValinnTexti.endsWith("0001234"));
}

}  // namespace
