/*
 * Drives the code-picking windows as a user would and checks what they leave behind. A test points
 * core::pickers().gMarkreitur at a text box or grid, registers a handler with boxes.onDialog and
 * then shows the window; the handler runs while the window is open and chooses an entry or goes
 * back. The choice is written to the target and to the shared pickers state, which the test
 * compares afterwards. The handler has to be registered before the call that shows the window, and
 * the server replies before the call that fetches the list.
 */
#include "frmBSaga.h"
#include "frmBstig.h"
#include "frmNotk.h"

#include "codesfixture.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"

namespace {

QStringList entriesOf(const adapters::VbList& l) {
    QStringList out;
    for (int i = 0; i < l.ListCount(); ++i) out << l.List(i);
    return out;
}

// ---- frmBstig

class FrmBstigTest : public CodesPeerTest {
protected:
    // The last argument true puts a blank entry first, so the codes sit one further down: index 0
    // is blank, 1 is code 1, 2 is code 4 and 3 is code 7.
    core::frmBstig* fill() {
        core::frmBstig* f = core::frmBstig::instance();
        peer().expect(315, "BSTIG2;", 40).list({"1;Byggingarleyfi;", "4;Fokhelt;", "7;Fullgert;"});
        core::FyllaKodalista(*f->lstBstig, QStringLiteral("BSTIG2"), 2, true);
        target.setText(QStringLiteral("4"));
        core::pickers().gMarkreitur = &target;
        // For this window gValinnKodi is only a flag: it starts at 0 and becomes 1 when something
        // was chosen, whatever the code.
        core::pickers().gValinnKodi = 0;
        return f;
    }
    adapters::VbTextBox target;
};

TEST_F(FrmBstigTest, ChoosingWritesTheCode) {
    struct Case { const char* name; int index; bool enter; const char* expected; };
    const Case cases[] = {
        {"a stage by double-click", 2, false, "4"},
        {"a stage by Enter", 3, true, "7"},
        {"the blank entry clears the stage", 0, false, ""},
        {"Enter with nothing chosen clears it too", -1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::frmBstig* f = fill();
        boxes.onDialog(QStringLiteral("frmBstig"), [&](QDialog&) {
            f->lstBstig->setListIndex(c.index);
            if (c.enter) {
                // Key 13 is Enter, which has to choose just as a double-click does.
                int key = 13;
                emit f->lstBstig->KeyPress(key);
            } else {
                emit f->lstBstig->DblClick();
            }
        });
        // Replaces the "4" from fill(), so that choosing code 4 shows as a real change.
        target.setText(QStringLiteral("9"));
        f->Show(1);
        EXPECT_EQ(target.Text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(core::pickers().gValinnKodi, 1);
        EXPECT_TRUE(core::pickers().gMarkreitur.isNothing());
        // Choosing unloads the window as well as hiding it.
        EXPECT_EQ(core::frmBstig::ifLoaded(), nullptr);
        // The next row calls instance() and fill() again, so no window or list entry may be left
        // over from this one.
        unloadCodeWindows();
    }
}

// An entry is selected before going back, since selecting alone must not count as choosing. The
// flag still at 0 and the target still set are the signs that nothing was taken.
TEST_F(FrmBstigTest, BackWritesNothing) {
    core::frmBstig* f = fill();
    boxes.onDialog(QStringLiteral("frmBstig"), [&](QDialog&) {
        f->lstBstig->setListIndex(2);
        pointer::clickButton(f->cmdTilBaka);
    });
    f->Show(1);
    EXPECT_EQ(target.Text(), QStringLiteral("4"));
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
    EXPECT_EQ(core::pickers().gMarkreitur.control(), &target);
}

TEST_F(FrmBstigTest, AGridGetsTheCodeInItsActiveCell) {
    adapters::SpreadGrid grid;
    grid.setMaxCols(5);
    grid.setMaxRows(5);
    // Column 4, row 3: this window writes to the active cell, unlike frmNotk, which writes to the
    // cell set by Col and Row.
    grid.setActiveCell(4, 3);
    core::frmBstig* f = fill();
    core::pickers().gMarkreitur = &grid;
    boxes.onDialog(QStringLiteral("frmBstig"), [&](QDialog&) {
        f->lstBstig->setListIndex(3);
        emit f->lstBstig->DblClick();
    });
    f->Show(1);
    // Text() reads the cell that Col and Row point at, so both are moved to the active cell first.
    grid.setCol(4);
    grid.setRow(3);
    EXPECT_EQ(grid.Text(), QStringLiteral("7"));
}

// ---- frmNotk

class FrmNotkTest : public CodesPeerTest {
protected:
    void SetUp() override {
        CodesPeerTest::SetUp();
        core::pickers().gMarkreitur = &target;
        // In this window gValinnKodi holds the chosen code itself, so 0 would not do as a starting
        // mark: an entry such as "B2" really gives 0.
        core::pickers().gValinnKodi = -5;   // to see whether a choice changes it
    }
    adapters::VbTextBox target;
};

// Municipality, district and name. Three rows share municipality 1000, so a filter on it leaves
// three of the four.
const std::vector<std::string> kByggdir = {"1000;01;Kópavogur;", "1000;02;Vatnsendi;", "1000;03;Kórar;",
                                           "1400;01;Hafnarfjörður;"};

TEST_F(FrmNotkTest, ByggdirListsTheFiltersMunicipalityAndWritesTheCodeAsText) {
    core::frmNotk* f = core::frmNotk::instance();
    QStringList shown;
    int selected = -2;
    // Registered before FaByggdalista, because that call both fetches the list and shows the
    // window.
    boxes.onDialog(QStringLiteral("frmNotk"), [&](QDialog&) {
        shown = entriesOf(*f->lstNotk);
        selected = f->lstNotk->ListIndex();
        f->lstNotk->setListIndex(1);
        emit f->lstNotk->DblClick();
    });
    peer().expect(167, "", 40).list(kByggdir);
    // Only the municipality part of the filter narrows the list: "1000-01" also lets 1000-02 and
    // 1000-03 through, and its own entry is the one selected.
    core::FaByggdalista(*f->lstNotk, QStringLiteral("1000-01"));
    EXPECT_EQ(shown, QStringList({"1000-01 :Kópavogur", "1000-02 :Vatnsendi", "1000-03 :Kórar"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(target.Text(), QStringLiteral("1000-02"));
    EXPECT_EQ(core::pickers().gValinnKodiTexti, QStringLiteral("1000-02"));
    EXPECT_EQ(core::pickers().gValinnTexti, QStringLiteral("Vatnsendi"));
    // A code such as "1000-02" is no number, so it goes to gValinnKodiTexti and the numeric field
    // keeps its -5.
    EXPECT_EQ(core::pickers().gValinnKodi, -5);
    EXPECT_TRUE(core::pickers().gMarkreitur.isNothing());
}

TEST_F(FrmNotkTest, ByggdirWithoutAFilterListsAllAndMeiraRefillsInPlace) {
    core::frmNotk* f = core::frmNotk::instance();
    QString caption, meira, tag;
    QStringList before, after;
    int selectedAfter = -2;
    boxes.onDialog(QStringLiteral("frmNotk"), [&](QDialog&) {
        caption = f->Caption();
        meira = f->butMeira->Caption();
        tag = f->Tag();
        before = entriesOf(*f->lstNotk);
        // Scripted inside the handler because the click sends the request at once, while the
        // window is still open.
        peer().expect(167, "", 40).list(kByggdir);
        pointer::clickButton(f->butMeira);   // "Sækja allt"
        after = entriesOf(*f->lstNotk);
        selectedAfter = f->lstNotk->ListIndex();
        pointer::clickButton(f->Command1);
    });
    peer().expect(167, "", 40).list(kByggdir);
    // The window first opens with the one entry of municipality 1400. The button then fetches the
    // list again without the filter, which gives all four entries and selects none.
    core::FaByggdalista(*f->lstNotk, QStringLiteral("1400-01"));
    EXPECT_EQ(caption, QStringLiteral("Listi yfir sveitarfélög/byggðir"));
    EXPECT_EQ(meira, QStringLiteral("Sækja allt"));
    EXPECT_EQ(tag, QStringLiteral("Byggdir"));
    EXPECT_EQ(before, QStringList({"1400-01 :Hafnarfjörður"}));
    EXPECT_EQ(after.size(), 4);
    EXPECT_EQ(selectedAfter, -1);
    EXPECT_EQ(boxes.dialogsShown(), QStringList({"frmNotk"}));   // refilled, not shown a second time
    // Command1 leaves without choosing, so the text box stays empty and gMarkreitur still points
    // at it.
    EXPECT_EQ(target.Text(), QString());
    EXPECT_EQ(core::pickers().gMarkreitur.control(), &target);
}

// When the list cannot be fetched the window must not open empty; the user sees just the message.
// The same holds for both lists that frmNotk shows.
TEST_F(FrmNotkTest, AFailedListShowsTheConnectorsTextAndNoWindow) {
    peer().expect(167, "", 40).replyCode(9999);
    core::FaByggdalista(*core::frmNotk::instance()->lstNotk, QString());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());

    peer().expect(170, "0;99;", 40).replyCode(9999);
    core::FaNotkunarlista(*core::frmNotk::instance()->lstNotk, 0, 99, 0);
    // The boxes are not cleared in between, so 2 means one from each call.
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
}

// An entry is the three-character code, a tab and the text, and the name is cut from its last 22
// characters and trimmed. "Bílskúr og gróðurhús" has only 20 characters, so the cut also takes the
// tab and the last digit of 211, giving "1", a tab and the name.
TEST_F(FrmNotkTest, UsageCodesTakeTheLast22Characters) {
    struct Case { const char* name; int index; long kodi; const char* texti; };
    const Case cases[] = {
        {"a full-width text", 0, 210, "Íbúðarhús"},
        // 20 characters of text: the last 22 of the entry reach back into the code
        {"a short text", 1, 211, "1\tBílskúr og gróðurhús"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::frmNotk* f = core::frmNotk::instance();
        bool meiraEnabled = true;
        QString tag;
        boxes.onDialog(QStringLiteral("frmNotk"), [&](QDialog&) {
            // The button for fetching everything is enabled only by the district list; here it has
            // to be off.
            meiraEnabled = adapters::Enabled(f->butMeira);
            tag = f->Tag();
            f->lstNotk->setListIndex(c.index);
            emit f->lstNotk->DblClick();
        });
        peer().expect(170, "200;500;", 40).list({"210Íbúðarhús             ", "211Bílskúr og gróðurhús"});
        core::pickers().gMarkreitur = &target;
        core::FaNotkunarlista(*f->lstNotk, 200, 500, 0);
        EXPECT_FALSE(meiraEnabled);
        EXPECT_EQ(tag, QStringLiteral("Notkun"));
        EXPECT_EQ(core::pickers().gValinnKodi, c.kodi);
        EXPECT_EQ(core::pickers().gValinnTexti, QString::fromUtf8(c.texti));
        EXPECT_EQ(target.Text(), QString::number(c.kodi));
        unloadCodeWindows();
    }
}

// The list is not emptied first. Position 1 puts the new entries after "fyrst" in the order they
// arrived and moves "síðast" to the end.
TEST_F(FrmNotkTest, UsageCodesGoInAtTheGivenPosition) {
    core::frmNotk* f = core::frmNotk::instance();
    f->lstNotk->AddItem(QStringLiteral("fyrst"));
    f->lstNotk->AddItem(QStringLiteral("síðast"));
    QStringList shown;
    boxes.onDialog(QStringLiteral("frmNotk"), [&](QDialog&) {
        shown = entriesOf(*f->lstNotk);
        pointer::clickButton(f->Command1);
    });
    peer().expect(170, "0;99;", 40).list({"001Íbúð", "002Skrifstofa"});
    core::FaNotkunarlista(*f->lstNotk, 0, 99, 1);
    EXPECT_EQ(shown, QStringList({"fyrst", "001\tÍbúð", "002\tSkrifstofa", "síðast"}));
}

// The code is written as a number, so "B2", which does not start with a digit, becomes 0, while
// "12" stays 12.
TEST_F(FrmNotkTest, ACodeTableWritesTheNumericCode) {
    struct Case { int index; const char* written; const char* texti; };
    for (const Case c : {Case{0, "0", "Tvíbýli"}, Case{1, "12", "Einbýli"}}) {
        SCOPED_TRACE(c.written);
        core::frmNotk* f = core::frmNotk::instance();
        peer().expect(315, "MHLGERD;", 40).list({"B2;Tvíbýli;", "12;Einbýli;"});
        // With false there is no blank entry, so index 0 is already the first code.
        core::FyllaKodalista(*f->lstNotk, QStringLiteral("MHLGERD"), 2, false);
        adapters::setEnabled(f->butMeira, false);
        boxes.onDialog(QStringLiteral("frmNotk"), [&](QDialog&) {
            f->lstNotk->setListIndex(c.index);
            emit f->lstNotk->DblClick();
        });
        core::pickers().gMarkreitur = &target;
        // FyllaKodalista only fills the list, so the test shows the window itself, which
        // FaNotkunarlista does on its own.
        f->Show(1);
        EXPECT_EQ(target.Text(), QString::fromUtf8(c.written));
        EXPECT_EQ(core::pickers().gValinnTexti, QString::fromUtf8(c.texti));
        unloadCodeWindows();
    }
}

// The active cell (1,1) and the current cell (3,2) are set apart on purpose, to show which of them
// is written. Enter also leaves gMarkreitur set, whereas a double-click in this window clears it.
TEST_F(FrmNotkTest, EnterWritesAGridsCurrentCellAndKeepsTheTarget) {
    adapters::SpreadGrid grid;
    grid.setMaxCols(5);
    grid.setMaxRows(5);
    grid.setActiveCell(1, 1);
    grid.setCol(3);
    grid.setRow(2);
    core::pickers().gMarkreitur = &grid;
    core::frmNotk* f = core::frmNotk::instance();
    f->lstNotk->AddItem(QStringLiteral("5: Iðnaðarhús"));
    boxes.onDialog(QStringLiteral("frmNotk"), [&](QDialog&) {
        f->lstNotk->setListIndex(0);
        int key = 13;
        emit f->lstNotk->KeyPress(key);
    });
    f->Show(1);
    // Read before Col and Row are moved: Text() still refers to column 3, row 2 here.
    EXPECT_EQ(grid.Text(), QStringLiteral("5"));
    grid.setCol(1);
    grid.setRow(1);
    EXPECT_EQ(grid.Text(), QString());
    EXPECT_EQ(core::pickers().gMarkreitur.control(), &grid);
    EXPECT_EQ(core::pickers().gValinnKodi, 5);
}

// ---- frmBSaga

TEST_F(CodesWindowTest, BSagaBackClosesTheWindow) {
    // This window only shows a history: going back has to unload it without any message.
    core::frmBSaga* f = core::frmBSaga::instance();
    EXPECT_EQ(f->Caption(), QStringLiteral("Byggingasaga"));
    f->lstBSaga->AddItem(QStringLiteral("4 Fokhelt 12.03.2020"));
    boxes.onDialog(QStringLiteral("frmBSaga"), [&](QDialog&) { pointer::clickButton(f->butTilbaka); });
    f->Show(1);
    EXPECT_EQ(core::frmBSaga::ifLoaded(), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
