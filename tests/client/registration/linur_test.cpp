// Deleting table rows with Alt+D, the room descriptions' construction stages and history menu, and the
// new structure sent to the structure register.
#include "registrationfixture.h"

#include "frmBstig.h"
#include "mat.h"
#include "matmenus.h"
#include "shellstate.h"
#include "statusline.h"
#include "vbcombo.h"
#include "vbmenu.h"

#include <QPointer>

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
    static void altD(frmNyRein& f, adapters::SpreadGrid* g, int shift = 4) {
        int key = 68;
        f.gridKeyDown(g, key, shift);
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
    frmNyRein f;
    keyed(&f);
    adapters::SpreadGrid* g = f.sprMannv;
    g->setMaxRows(2);
    g->SetText(1, 1, QStringLiteral("Matshluti"));
    g->setActiveCell(2, 1);
    altD(f, g, 5);   // Alt+Shift+D: nothing
    core::session().gBreytingarhamur = 0;
    altD(f, g);      // view mode: nothing
    core::session().gBreytingarhamur = 1;
    expectDelete("delete from tmat:bbygg where landnr = 123456 and mhlnr = '01'");
    expectDelete("delete from tmat:blys where landnr = 123456 and mhlnr = '01'");
    expectDelete("delete from tmat:bsaga where landnr = 123456 and mhlnr = '01'");
    altD(f, g);
    EXPECT_EQ(message(), "Færslu eytt");
    EXPECT_EQ(g->MaxRows(), 1);
}

TEST_F(LinurTest, AltDTakesEachGridsKeysFromTheActiveRow) {
    frmNyRein f;
    keyed(&f);
    // a units row without a room: floor and unit 99 with its class, then its room descriptions
    adapters::SpreadGrid* e = f.sprEiningar(0);
    e->setMaxRows(2);
    e->SetText(4, 1, QStringLiteral("N"));
    e->setActiveCell(1, 1);
    expectDelete("delete from tmat:brein where landnr = 123456 and mhlnr = '01' and haed = '99' and ein = '99' and "
                 "flokkun = 'N'");
    expectDelete("delete from tmat:rlys where landnr = 123456 and mhlnr = '01' and haed = '' and ein = ''");
    altD(f, e);
    EXPECT_EQ(e->MaxRows(), 1);

    // a three-character key: floor 01 and unit 1 for a shared part, unit 11 for a room description
    adapters::SpreadGrid* s = f.sprSumir;
    s->setMaxRows(3);
    s->SetText(2, 1, QStringLiteral("011"));
    s->SetText(4, 1, QStringLiteral("0103 "));
    s->setActiveCell(2, 1);
    expectDelete("delete from tmat:sstengi where landnr = 123456 and mhlnr = '01' and haed = '01' and ein = '1' and "
                 "eign = '0103'");
    altD(f, s);
    EXPECT_EQ(s->MaxRows(), 2);
    EXPECT_FALSE(s->isLocked(2, 2));
    adapters::SpreadGrid* r = f.sprRlys;
    r->setMaxRows(2);
    r->SetText(1, 1, QStringLiteral("011"));
    r->setActiveCell(1, 1);
    expectDelete("delete from tmat:rlys where landnr = 123456 and mhlnr = '01' and haed = '01' and ein = '11'", 100);
    altD(f, r);
    EXPECT_EQ(r->MaxRows(), 2);   // refused: the row stays

    // a floor row without a floor number deletes the rows without one only; the last key opens again
    adapters::SpreadGrid* h = f.sprHaed;
    h->setMaxRows(3);
    h->SetText(2, 2, QStringLiteral("Kjallari"));
    h->setBlockMode(false);
    h->setRow(3);
    h->setCol(1);
    h->setLock(true);
    h->setActiveCell(2, 2);
    expectDelete("delete from tmat:haedir where landnr = 123456 and mhlnr = '01' and haed = ''");
    altD(f, h);
    EXPECT_EQ(h->MaxRows(), 2);
    EXPECT_FALSE(h->isLocked(1, 2));
}

TEST_F(LinurTest, AnUnstoredRemarkSendsNothingAndStays) {
    frmNyRein f;
    keyed(&f);
    f.sprAth->setMaxRows(2);
    f.sprAth->SetText(1, 1, QStringLiteral("Ný athugasemd"));
    f.sprAth->setActiveCell(1, 1);
    int key = 68;
    f.sprAth_KeyDown(key, 4);
    EXPECT_EQ(message(), "Villa : -1 eyða færslu");
    EXPECT_EQ(f.sprAth->MaxRows(), 2);
}

TEST_F(LinurTest, TheStageColumnTakesOnlyTheBeginningOfAStageCode) {
    frmNyRein& f = *loadWork();
    adapters::SpreadGrid* g = f.sprRlys;
    g->setMaxRows(2);
    g->setActiveCell(6, 1);
    struct Case {
        const char* cell;
        int key;
        bool kept;
    } cases[] = {{"", 'B', true}, {"", 'X', false}, {"B", '2', true}, {"B", '3', false}, {"B", 8, true}, {"", '4', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + char(c.key));
        g->SetText(6, 1, QString::fromUtf8(c.cell));
        int key = c.key;
        f.sprRlys_KeyPress(key);
        EXPECT_EQ(key != 0, c.kept);
    }
    // "?" asks for the stage list; without it the program ends
    peer().expect(315, "BSTIG2;", 40).list({});
    int key = '?';
    EXPECT_TRUE(endsProgram([&] { f.sprRlys_KeyPress(key); }));
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að sækja byggingarstig, hætti í kerfi"));
}

TEST_F(LinurTest, TheBlankStageForAllRowsAsksForEachKeyedRow) {
    frmNyRein& f = *loadWork();
    adapters::SpreadGrid* g = f.sprRlys;
    g->setMaxRows(3);
    g->SetText(1, 1, QStringLiteral("0101"));
    g->SetText(1, 3, QStringLiteral("0102"));
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "4;Fullgert;"});
    boxes.onDialog(QStringLiteral("frmMStilla"), [](QDialog& d) {
        auto& m = static_cast<core::frmMStilla&>(d);
        EXPECT_EQ(m.Caption(), "Stilla byggingarstig fyrir allar línur");
        m.lstListi->setListIndex(0);   // the blank entry
        m.cmdStadfesta_Click();
    });
    boxes.answer(7);
    boxes.answer(7);
    f.stillaBstigAllra();
    EXPECT_EQ(boxes.texts(), (QStringList{"Er ætlunin að hafa ekkert byggingarstig?",
                                          "Er ætlunin að hafa ekkert byggingarstig?"}));
    EXPECT_EQ(core::frmMStilla::ifLoaded(), nullptr);
}

TEST_F(LinurTest, TheRightButtonOnARowOffersTheHistoryOfTheActiveRoom) {
    frmNyRein f;
    keyed(&f);
    adapters::SpreadGrid* g = f.sprRlys;
    g->setMaxRows(2);
    g->SetText(1, 1, QStringLiteral("01001"));
    g->setActiveCell(3, 1);
    f.sprRlys_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(popups, QStringList{"mnuTalvorn"});
    const core::Session& s = core::session();
    EXPECT_EQ(s.gMhlLandnr, "123456");
    EXPECT_EQ(s.gMhlNumer, "01");
    EXPECT_EQ(s.gMhlHaed, "01");
    EXPECT_EQ(s.gMhlEining, "01");
}

TEST_F(LinurTest, TheStructureRegisterIsAskedFirstAndYesRecordsTheAction) {
    frmNyRein f;
    keyed(&f);
    for (int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        peer().expect(721, "123456;01;", 0).list({});
        if (answer == 6) peer().expect(722, "123456;01;308;").replyOk();
        boxes.answer(answer);
        f.cmdAnddyri_Click();
        EXPECT_EQ(boxes.texts(), QStringList{"Senda nýtt mannvirki í mannvirkjaskrá"});
    }
}

}  // namespace
