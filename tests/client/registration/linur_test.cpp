// Deleting table rows with Alt+D, the room descriptions' construction stages and history menu, and the
// new structure sent to the structure register.
#include "registrationfixture.h"

#include "frmBstig.h"
#include "mat.h"
#include "matmenus.h"
#include "pointer.h"
#include "shellstate.h"
#include "statusline.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbmenu.h"
#include "vbtab.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

using registration::frmNyRein;

class LinurTest : public RegistrationTest {
protected:
    void SetUp() override {
        RegistrationTest::SetUp();
        shell::shellState() = {};
        mat = new shell::Mat;
        adapters::setPopupMenuHook([this](adapters::VbMenu* m) -> adapters::VbMenu* {
            popups << m->objectName();
            return nullptr;
        });
    }
    void TearDown() override {
        adapters::setPopupMenuHook({});
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(core::frmBstig::ifLoaded()),
                                    static_cast<adapters::VbForm*>(core::frmMStilla::ifLoaded())})
            if (f) f->Unload();
        RegistrationTest::TearDown();
        delete mat.data();
    }
    // Alt+D on a cell of a grid, clicked first; more keys held with it when asked.
    static void altD(adapters::SpreadGrid* g, int col, int row, Qt::KeyboardModifiers more = {}) {
        pointer::clickCell(*g, col, row);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier | more);
        QApplication::processEvents();
    }
    static void chooseTab(adapters::VbTab* t, int page) {
        pointer::clickTab(*t, page);
        QApplication::processEvents();
    }
    void expectDelete(const std::string& statement, int code = 0) {
        peer().expect(611, statement).replyCode(code);
    }
    // the main window's own message panel, which it shows the status line on
    static QString message() { return core::statusLine().panelText(core::StatusPanel::panBod); }
    QPointer<shell::Mat> mat;
    QStringList popups;
};

TEST_F(LinurTest, AltDDeletesTheSizesWithTheDescriptionAndTheHistory) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t23\t92\t180\t30\t92\t4\t92\t92\t0\t0\t0\t0\t40\t40\t236\t236\t1"});
    peer().expect(274, "123456;01;", 40).list({"Matshluti\t85,5\t6,2\t4,0\t0\t95,7"});
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t23\t92\t180\t30\t92\t4\t92\t92\t0\t0\t0\t0\t40\t40\t236\t236\t1"});
    chooseTab(f->tabLysing, 0);
    adapters::SpreadGrid* g = f->sprMannv;
    ASSERT_EQ(g->GetText(1, 1), "Matshluti");
    const int rows = g->MaxRows();
    altD(g, 2, 1, Qt::ShiftModifier);   // Alt+Shift+D: nothing
    core::session().gBreytingarhamur = 0;
    altD(g, 2, 1);                      // view mode: nothing
    core::session().gBreytingarhamur = 1;
    expectDelete("delete from tmat:bbygg where landnr = 123456 and mhlnr = '01'");
    expectDelete("delete from tmat:blys where landnr = 123456 and mhlnr = '01'");
    expectDelete("delete from tmat:bsaga where landnr = 123456 and mhlnr = '01'");
    altD(g, 2, 1);
    peer().sync();
    EXPECT_EQ(message(), "Færslu eytt");
    EXPECT_EQ(g->MaxRows(), rows - 1);
}

// Each grid's rows as its page fetches them; Alt+D on a row deletes it by the keys of its own cells.
TEST_F(LinurTest, AltDTakesEachGridsKeysFromTheActiveRow) {
    // a units row without a room: floor and unit 99 with its class, then its room descriptions
    frmNyRein* f = openActive({"\t\t\tN\t;0;"});
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* e = f->sprEiningar(0);
    ASSERT_EQ(e->MaxRows(), 2);
    expectDelete("delete from tmat:brein where landnr = 123456 and mhlnr = '01' and haed = '99' and ein = '99' and "
                 "flokkun = 'N'");
    expectDelete("delete from tmat:rlys where landnr = 123456 and mhlnr = '01' and haed = '' and ein = ''");
    altD(e, 1, 1);
    peer().sync();
    EXPECT_EQ(e->MaxRows(), 1);

    // a three-character key: floor 01 and unit 1 for a shared part, unit 11 for a room description
    peer().expect(254, "123456;01;", 40).list({"\t011\t\t0103 ", "01\t0102\tÍbúð\t0104\tSvalir\tJ\t1\t0\t1"});
    chooseTab(f->tabLysing, 3);
    adapters::SpreadGrid* s = f->sprSumir;
    ASSERT_EQ(s->MaxRows(), 3);
    expectDelete("delete from tmat:sstengi where landnr = 123456 and mhlnr = '01' and haed = '01' and ein = '1' and "
                 "eign = '0103'");
    altD(s, 2, 1);
    peer().sync();
    EXPECT_EQ(s->MaxRows(), 2);
    EXPECT_FALSE(s->isLocked(2, 2));
    chooseTab(f->tabLysing, 2);   // on the sizes still: nothing fetched
    peer().expect(417, "123456;01;", 40).list({"011\t310\tGeymsla\t1\t01/02/2024\tB2\t01/02/2024\t1\t2\t1\t1\t1\t1\t1\t0\t1\t2\t;v;"});
    chooseTab(f->tabEin, 2);
    adapters::SpreadGrid* r = f->sprRlys;
    ASSERT_EQ(r->MaxRows(), 2);
    expectDelete("delete from tmat:rlys where landnr = 123456 and mhlnr = '01' and haed = '01' and ein = '11'", 100);
    altD(r, 1, 1);
    peer().sync();
    EXPECT_EQ(r->MaxRows(), 2);   // refused: the row stays

    // a floor row without a floor number deletes the rows without one only; the last key opens again
    peer().expect(253, "123456;01;", 40).list({"01\t1. hæð\t92\t236", "\tKjallari\t\t"});
    chooseTab(f->tabLysing, 1);
    adapters::SpreadGrid* h = f->sprHaed;
    ASSERT_EQ(h->MaxRows(), 3);
    expectDelete("delete from tmat:haedir where landnr = 123456 and mhlnr = '01' and haed = ''");
    altD(h, 2, 2);
    peer().sync();
    EXPECT_EQ(h->MaxRows(), 2);
    EXPECT_FALSE(h->isLocked(1, 2));
}

TEST_F(LinurTest, AnUnstoredRemarkSendsNothingAndStays) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(250, "123456;01;", 40).list({});
    chooseTab(f->tabEin, 1);
    adapters::SpreadGrid* g = f->sprAth;
    const int rows = g->MaxRows();
    pointer::clickCell(*g, 1, 1);
    typing::typeText(QApplication::focusWidget(), QStringLiteral("N"));
    typing::typeText(QApplication::focusWidget(), QStringLiteral("ý athugasemd"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // in the cell, not stored: the row is not left
    QApplication::processEvents();
    ASSERT_EQ(g->GetText(1, 1), "Ný athugasemd");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(message(), "Villa : -1 eyða færslu");
    EXPECT_EQ(g->MaxRows(), rows);
}

// Typed into the stage column, a key stands only while the text so far begins a stage of the list.
TEST_F(LinurTest, TheStageColumnTakesOnlyTheBeginningOfAStageCode) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprRlys;
    peer().expect(417, "123456;01;", 40).list({"0101\t310\tGeymsla\t1\t\t\t\t1\t2\t1\t1\t1\t1\t1\t0\t1\t2\t;N;"});
    chooseTab(f->tabEin, 2);
    ASSERT_EQ(g->GetText(6, 1), "");
    pointer::clickCell(*g, 6, 1);
    struct Case {
        char key;           // '\b' the backspace
        const char* text;   // what the cell's editor holds then
    } cases[] = {{'X', ""}, {'B', "B"}, {'3', "B"}, {'2', "B2"}, {'\b', "B"}, {'\b', ""}, {'4', "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + (c.key == '\b' ? std::string("backspace") : std::string(1, c.key)));
        if (c.key == '\b') QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(g->EditText(), QString::fromUtf8(c.text));
    }
    // "?" asks for the stage list; without it the program ends
    peer().expect(315, "BSTIG2;", 40).list({});
    endsProgram([&] { QTest::keyClick(QApplication::focusWidget(), '?'); });
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að sækja byggingarstig, hætti í kerfi"));
}

// A right click on the stage column's heading sets the stage of every keyed row; the blank one asks for each.
TEST_F(LinurTest, TheBlankStageForAllRowsAsksForEachKeyedRow) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(417, "123456;01;", 40)
        .list({"0101\t310\tGeymsla\t1\t\tB2\t;v;", "0102\t310\tGeymsla\t1\t\tB2\t;v;"});
    chooseTab(f->tabEin, 2);
    adapters::SpreadGrid* g = f->sprRlys;
    ASSERT_EQ(g->MaxRows(), 3);
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "4;Fullgert;"});
    boxes.onDialog(QStringLiteral("frmMStilla"), [](QDialog& d) {
        auto& m = static_cast<core::frmMStilla&>(d);
        EXPECT_EQ(m.Caption(), "Stilla byggingarstig fyrir allar línur");
        pointer::clickRow(*m.lstListi, m.lstListi->item(0));   // the blank entry
        QTest::mouseClick(m.cmdStadfesta, Qt::LeftButton);
    });
    boxes.answer(7);
    boxes.answer(7);
    pointer::clickCell(*g, 6, 0, Qt::RightButton);
    EXPECT_EQ(boxes.texts(), (QStringList{"Er ætlunin að hafa ekkert byggingarstig?",
                                          "Er ætlunin að hafa ekkert byggingarstig?"}));
    EXPECT_EQ(core::frmMStilla::ifLoaded(), nullptr);
}

TEST_F(LinurTest, TheRightButtonOnARowOffersTheHistoryOfTheActiveRoom) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(417, "123456;01;", 40)
        .list({"01001\t310\tGeymsla\t1\t\tB2\t;v;", "02002\t310\tGeymsla\t1\t\tB2\t;v;"});
    chooseTab(f->tabEin, 2);
    adapters::SpreadGrid* g = f->sprRlys;
    pointer::clickCell(*g, 3, 1);
    pointer::clickCell(*g, 3, 2, Qt::RightButton);   // the active row's history, wherever the pointer is
    EXPECT_EQ(popups, QStringList{"mnuTalvorn"});
    const core::Session& s = core::session();
    EXPECT_EQ(s.gMhlLandnr, "123456");
    EXPECT_EQ(s.gMhlNumer, "01");
    EXPECT_EQ(s.gMhlHaed, "01");
    EXPECT_EQ(s.gMhlEining, "01");
}

TEST_F(LinurTest, TheStructureRegisterIsAskedFirstAndYesRecordsTheAction) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    for (int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        peer().expect(721, "123456;01;", 0).list({});
        if (answer == 6) peer().expect(722, "123456;01;308;").replyOk();
        boxes.answer(answer);
        QTest::mouseClick(f->cmdAnddyri, Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(boxes.texts(), QStringList{"Senda nýtt mannvirki í mannvirkjaskrá"});
    }
}

}  // namespace
