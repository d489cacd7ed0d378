/*
 * Drives the stage window against a scripted peer: a test queues the requests it expects with
 * their answers, works the tree, buttons and popup menu through real mouse and key events, and
 * then checks the message boxes and the nodes. The window loads a parcel's structures and units,
 * takes ticks on them, and sends either a stage change or, in assessment mode, a request for
 * reassessment. Answers must be queued before the action that triggers them, because the window
 * sends its requests while handling the click. The session, the popup hook and the loaded window
 * are global, so the fixture sets them up and clears them around each test.
 */
#include "FrmMhlEiningarVQ.h"

#include "frmBstig.h"
#include "keyedtreeview.h"
#include "pointer.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"
#include "vbmenu.h"
#include "velja.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

using structurelist::FrmMhlEiningarVQ;

// Structure 02 at stage 2 with two units at 2; structure 03 at 3 (assessed 4) with units at 3 and 6.
const std::vector<std::string> kTree = {
    "M;02;Íbúðarhús;2;2;", "E;0201;Íbúð;2;2;", "E;0202;Bílskúr;2;2;",
    "M;03;Geymsla;3;4;",   "E;0301;Geymsla;3;3;", "E;0302;Skúr;6;6;",
};

// Fixture for the tests below. Apart from open(), the helpers that touch the tree look the window
// up through ifLoaded() and dereference it unchecked, so they may only be called after open() has
// returned a window.
class StageWindowTest : public ClientTest {
protected:
    // The user number 7 set here comes back as the fourth field of every 424 text, as in
    // "02;123456;3;7;0;1;", and the user name jon as the second field of the 291 lookups. The 40
    // is also the third value expected with requests 423 and 315. Changing any of them means
    // changing those expectations.
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gBeidniFlagg = 40;
        s.gNotandaNr = 7;
        s.gNotandi = QStringLiteral("jon");
        core::pickers() = {};
    }
    void TearDown() override {
        // The hook goes first: the popup test installs one that captures its own locals by
        // reference, and those are gone by the time this runs.
        adapters::setPopupMenuHook({});
        if (auto* f = FrmMhlEiningarVQ::ifLoaded()) f->Unload();
        // Posted deletions are carried out now, while the base fixture is still set up, and not
        // during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The session outlives the test, and the work database test switches this mode on.
        core::session().gByggingarfulltrui = false;
        ClientTest::TearDown();
    }

    // Queues the structure list before opening the window, since the load asks for it at once. A
    // teg of 1 opens the window for stage changes, 2 for assessment requests. Waiting until the
    // window is active matters to tick(), which sends key presses. The result is null if the
    // window is not loaded afterwards.
    FrmMhlEiningarVQ* open(int teg, const std::vector<std::string>& rows = kTree) {
        peer().expect(423, "123456;", 40).list(rows);
        structurelist::OpnaMhlEiningar(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"), teg);
        FrmMhlEiningarVQ* f = FrmMhlEiningarVQ::ifLoaded();
        if (f) {
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return f;
    }
    // Keys are "K" plus the number in the record: "K02" for structure 02, "K0201" for its unit
    // 0201.
    adapters::TreeNode* node(const char* key) {
        return FrmMhlEiningarVQ::ifLoaded()->trvListi->nodes().find(QString::fromLatin1(key));
    }
    // Each node clicked and its box ticked with the space bar.
    void tick(std::initializer_list<const char*> keys) {
        adapters::KeyedTreeView& tree = *FrmMhlEiningarVQ::ifLoaded()->trvListi;
        for (const char* k : keys) {
            pointer::clickRow(tree, node(k));
            QTest::keyClick(&tree, Qt::Key_Space);
            // The space bar toggles, so naming a node that is already ticked would untick it and
            // fail here.
            EXPECT_TRUE(node(k)->Checked()) << k;
        }
    }
    // The right button let go over the tree: on a node, or below the last one.
    void rightClick(const char* key = nullptr) {
        adapters::KeyedTreeView& tree = *FrmMhlEiningarVQ::ifLoaded()->trvListi;
        // Two pixels above the bottom edge, which is below the last node only as long as the
        // test's tree is too short to fill the viewport.
        const QPoint below(tree.viewport()->width() / 2, tree.viewport()->height() - 2);
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, key ? pointer::rowPoint(tree, node(key)) : below);
    }
    // A command of the tree's menu, chosen from the right button's popup.
    void fromMenu(adapters::VbMenu* item, const char* key) {
        // The hook answers in place of a popup waiting for the user, and is removed again after
        // this one click.
        adapters::setPopupMenuHook([item](adapters::VbMenu*) { return item; });
        rightClick(key);
        adapters::setPopupMenuHook({});
    }
    static void press(adapters::VbButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The picker's code table; the next picker chooses the entry at index (0 the blank one), or closes
    // without a choice when index is -1.
    void expectPicker(const std::string& table, int index) {
        // A blank entry precedes these three, so index 1 chooses "3", index 2 "B3" and index 3
        // "M1".
        peer().expect(315, table + ";", 40).list({"3;Fokhelt;", "B3;Tilbúið;", "M1;Nýtt mat;"});
        boxes.onDialog(QStringLiteral("frmBstig"), [index](QDialog& d) {
            auto& p = static_cast<core::frmBstig&>(d);
            if (index < 0) return QTest::mouseClick(p.cmdTilBaka, Qt::LeftButton);
            pointer::doubleClickRow(*p.lstBstig, p.lstBstig->item(index));
        });
    }
    // After a change the window fetches its list again. The answer is kTree whatever rows the test
    // opened with, so later node lookups must use kTree's keys.
    void expectReload() { peer().expect(423, "123456;", 40).list(kTree); }
    // Looks up the construction stage for an assessment stage. Once a stage has been picked, the
    // tests queue one of these for each structure in the tree, ticked or not: kTree needs "2" for
    // structure 02 and "4" for 03.
    void expectStage(const std::string& matsstig, const std::string& bstig) {
        peer().expect(621, matsstig + ";", 0).replyOk().record(bstig);
    }
    // Code 100 here means the parcel is in no work database, so the change goes on without a
    // question. The work database test answers the same request with a record instead.
    void expectFree() { peer().expect(520, "123456;", 1).replyCode(100); }

    StandInMainWindow main;
};

// Seven records give four nodes: K02, K0201, K03 and K0202. The first record for a key wins, so
// the later "Aftur" and "Tvisvar" change nothing.
TEST_F(StageWindowTest, LoadsStructuresAndUnitsIntoTheTree) {
    const std::string longName(32, 'x');
    FrmMhlEiningarVQ* f = open(1, {"M;02;Íbúðarhús;2;2;", "E;0201;Íbúð;2;3;", "X;09;annað;1;1;",
                                   "M;03;" + longName + ";3;3;", "M;02;Aftur;9;9;", "E;0202;Bílskúr;2;2;",
                                   "E;0201;Tvisvar;2;2;"});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label1->Caption(), "123456 Aðalgata 1");
    EXPECT_EQ(f->trvListi->nodes().Count(), 4);   // no node for kind X, the repeated 02, the repeated unit
    EXPECT_EQ(node("K02")->Text(), "02 Íbúðarhús                      bstig=2 mstig=2");
    // A short name is padded ahead of the stages, while this one of 32 characters is neither cut
    // nor padded and gets a single space.
    EXPECT_EQ(node("K03")->Text(), "03 " + QString(32, u'x') + " bstig=3 mstig=3");
    EXPECT_EQ(node("K0201")->Tag(), "2;3");
    // The unit's two stages differ, 2 against 3, and its node is yellow; K02 has 2 and 2 and is
    // not.
    EXPECT_EQ(node("K0201")->BackColor(), adapters::RGB(255, 255, 0));
    EXPECT_NE(node("K02")->BackColor(), adapters::RGB(255, 255, 0));
    // The unit after the repeated structure record hangs under the first 02.
    EXPECT_EQ(node("K0202")->Parent(), node("K02"));
    EXPECT_TRUE(structurelist::ErHnuturTil(QStringLiteral("K0202"), f->trvListi));
    EXPECT_FALSE(structurelist::ErHnuturTil(QStringLiteral("K09"), f->trvListi));
    EXPECT_FALSE(structurelist::ErHnuturTil(QStringLiteral("K02"), nullptr));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Does not use open(), which would queue a list as the answer where this load has to be refused.
TEST_F(StageWindowTest, RefusedLoadSaysSoAndUnloadsTheWindow) {
    peer().expect(423, "123456;", 40).replyCode(100);
    structurelist::OpnaMhlEiningar(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"), 1);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki tókst að sækja upplýsingar um mhl og matseiningar"});
    EXPECT_EQ(FrmMhlEiningarVQ::ifLoaded(), nullptr);
}

TEST_F(StageWindowTest, PopupTicksOrUnticksTheWholeStructureOfTheSelectedNode) {
    FrmMhlEiningarVQ* f = open(1);
    adapters::VbMenu* choose = f->mnuVeljaAlltImhl;
    QStringList popped;
    // Captures choose by reference, so assigning another menu item further down changes what the
    // next right click picks.
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
        popped << m->objectName();
        return choose;
    });
    rightClick();   // below the nodes, nothing selected: nothing happens
    EXPECT_FALSE(node("K03")->Checked());
    pointer::clickRow(*f->trvListi, node("K0302"));   // the left button pops nothing up
    rightClick("K0302");
    // One popup from the click below the nodes and one from K0302; the left click between them
    // added none.
    EXPECT_EQ(popped, (QStringList{"mnuval", "mnuval"}));
    for (const char* k : {"K03", "K0301", "K0302"}) EXPECT_TRUE(node(k)->Checked()) << k;
    EXPECT_TRUE(node("K03")->Bold());
    EXPECT_TRUE(node("K03")->Expanded());
    EXPECT_FALSE(node("K02")->Checked());
    choose = f->mnuTakaHakidAf;
    rightClick("K0302");
    for (const char* k : {"K03", "K0301", "K0302"}) EXPECT_FALSE(node(k)->Checked()) << k;
    EXPECT_FALSE(node("K03")->Bold());

    // An empty tree offers no popup.
    f->Unload();
    f = open(1, {});
    rightClick();
    // Still the two popups above plus the one that unticked, so the empty tree added none.
    EXPECT_EQ(popped.size(), 3);
}

TEST_F(StageWindowTest, AssessmentModeShowsTheRequestControls) {
    FrmMhlEiningarVQ* f = open(2);
    EXPECT_TRUE(f->cmdBeidni->isVisibleTo(f));
    EXPECT_FALSE(f->cmdBstig->isVisibleTo(f));
    EXPECT_TRUE(f->mnuBeidni->Visible());
    EXPECT_FALSE(f->mnuBreytaBstig->Visible());
    EXPECT_EQ(f->lblSkyring->Caption(), "Hakaðu við þá mhl eða matseiningar sem þú vilt fá endurmetið");
}

TEST_F(StageWindowTest, StageRequestSendsWholeStructuresAndSingleUnits) {
    FrmMhlEiningarVQ* f = open(2);
    // Both units of 02 are ticked, so it is sent as plain "02"; only one of the two in 03 is, so
    // that goes as "03-0302".
    tick({"K0201", "K0202", "K0302"});
    expectPicker("BSTIG", 3);
    peer().expect(425, "123456;MAT;02,03-0302. Óskað eftir matstigi M1;;", 0).replyOk();
    press(f->cmdBeidni);
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    for (adapters::TreeNode* n : f->trvListi->nodes().inOrderAdded()) EXPECT_FALSE(n->Checked()) << n->Key().toStdString();
    EXPECT_EQ(core::frmBstig::ifLoaded(), nullptr);

    // A second request whose picker closes unchosen takes the first code again, asking nothing.
    tick({"K02", "K0201"});
    expectPicker("BSTIG", -1);
    peer().expect(425, "123456;MAT;02. Óskað eftir matstigi M1;;", 0).replyOk();
    fromMenu(f->mnuBeidni, "K0201");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(StageWindowTest, StageRequestWithoutAStageAsksAndCanGoWithTheListAlone) {
    FrmMhlEiningarVQ* f = open(2);
    press(f->cmdBeidni);   // nothing ticked: no picker, nothing sent
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());

    tick({"K0301"});
    expectPicker("BSTIG", 0);
    boxes.answer(7);   // No: the picker again
    peer().expect(315, "BSTIG;", 40).list({"3;Fokhelt;"});
    boxes.answer(6);
    // After the Yes (6) the text holds the list alone, without the phrase naming a stage.
    peer().expect(425, "123456;MAT;03-0301;;", 0).replyCode(100);
    press(f->cmdBeidni);
    const QString question = "Ekkert matsstig valið er það rétt? (Ath. tvísmellið á matsstig til að velja)";
    EXPECT_EQ(boxes.texts(), (QStringList{question, question,
                                          "Ekki tókst að skrá beiðni eða beiðni þegar til á þetta landnúmer"}));
    EXPECT_TRUE(node("K0301")->Checked());   // refused: the ticks stay for a retry
}

TEST_F(StageWindowTest, AllUnitsBelowTheStageSendTheStructureAsAWhole) {
    FrmMhlEiningarVQ* f = open(1);
    tick({"K0201", "K0202"});
    expectPicker("BSTIG2", 1);   // "3"
    expectStage("2", "2");
    expectStage("4", "4");
    expectFree();
    // The last field tells what the change covers: 1 the structure with all its units, 0 the
    // structure alone, and a unit number such as 0201 that unit alone.
    peer().expect(424, "02;123456;3;7;0;1;", 0).replyOk();
    expectReload();
    press(f->cmdBstig);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(node("K0201")->Checked());   // reloaded
}

// Unit 0201 going to 3 would pass its structure at 2, so the structure is raised first and the
// unit follows. The second request is answered with code 100, and the reload is still expected,
// with no message.
TEST_F(StageWindowTest, OneUnitAboveItsStructureSendsTheStructureThenTheUnit) {
    FrmMhlEiningarVQ* f = open(1);
    tick({"K0201"});
    expectPicker("BSTIG2", 1);
    expectStage("2", "2");
    expectStage("4", "4");
    expectFree();
    peer().expect(424, "02;123456;3;7;0;0;", 0).replyOk();
    peer().expect(424, "02;123456;3;7;0;0201;", 0).replyCode(100);
    expectReload();
    press(f->cmdBstig);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Structure 03 would go to 3 while its unticked unit 0302 stays at 6. The refusal comes before the
// work database is asked, so neither 520 nor 424 is queued. No reload is queued either; the window
// clears the tick itself.
TEST_F(StageWindowTest, StructureBelowAnUntickedUnitIsRefused) {
    FrmMhlEiningarVQ* f = open(1);
    tick({"K03"});
    expectPicker("BSTIG2", 1);
    expectStage("2", "2");
    expectStage("4", "4");
    fromMenu(f->mnuBreytaBstig, "K03");
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarstig mhl (3) getur ekki verið minna en byggingarstig matseiningar (6)"});
    EXPECT_FALSE(node("K03")->Checked());
}

// The structure goes to B3 while unit 0201 stays at B4, which is accepted here, unlike the numeric
// stages 3 and 6 in the test above. The fifth field of the 424 text is 1 in this case and 0 in the
// other tests.
TEST_F(StageWindowTest, UnitsPastWeathertightMayBeAheadOfTheirStructure) {
    FrmMhlEiningarVQ* f = open(1, {"M;02;Hús;B2;B2;", "E;0201;Íbúð;B4;B4;", "E;0202;Bílskúr;B2;B2;"});
    tick({"K02"});
    expectPicker("BSTIG2", 2);   // "B3"
    expectStage("B2", "B2");
    expectFree();
    peer().expect(424, "02;123456;B3;7;1;0;", 0).replyOk();
    expectReload();
    press(f->cmdBstig);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(StageWindowTest, NoChangeAsksBeforeGoingOn) {
    FrmMhlEiningarVQ* f = open(1, {"M;02;Hús;3;3;", "E;0201;Íbúð;3;3;", "E;0202;Bílskúr;3;3;"});
    const QString question = "Engin breyting gerð á byggingarstigi. Halda samt áfram?";
    tick({"K0201"});
    expectPicker("BSTIG2", 1);
    expectStage("3", "3");
    boxes.answer(7);
    press(f->cmdBstig);
    EXPECT_EQ(boxes.texts(), QStringList{question});

    // The No left the tick on K0201, so the second run starts without ticking again.
    expectPicker("BSTIG2", 1);
    expectStage("3", "3");
    boxes.answer(6);
    expectFree();
    // The structure is already at 3, so only the unit's own request is sent.
    peer().expect(424, "02;123456;3;7;0;0201;", 0).replyOk();
    expectReload();
    press(f->cmdBstig);
    EXPECT_EQ(boxes.texts(), (QStringList{question, question}));
}

// The picker closes unchosen and the question comes; No (7) opens it again, its code table is
// refused with two messages, and the question returns; Yes (6) ends the run. No stage lookup is
// queued, as none is made without a choice.
TEST_F(StageWindowTest, NoStageChosenEndsTheRunWithoutARequest) {
    FrmMhlEiningarVQ* f = open(1);
    tick({"K0201"});
    expectPicker("BSTIG2", -1);
    boxes.answer(7);
    peer().expect(315, "BSTIG2;", 40).replyCode(100);
    boxes.answer(6);
    press(f->cmdBstig);
    const QString question = "Ekkert byggingarstig valið er það rétt? (Ath. tvísmellið á byggingarstig til að velja)";
    EXPECT_EQ(boxes.texts(), (QStringList{question, "Tókst ekki að sækja kóða BSTIG2", "Tókst ekki að sækja byggingarstig",
                                          question}));
}

TEST_F(StageWindowTest, UnitlessStructureWithAConvertedStageThatIsNoNumberEndsInTheErrorMessage) {
    FrmMhlEiningarVQ* f = open(1, {"M;05;Skúr;B1;M1;"});
    tick({"K05"});
    expectPicker("BSTIG2", 2);
    peer().expect(621, "M1;", 0).replyCode(100);   // no stage: the assessment stage itself, which is no number
    press(f->cmdBstig);
    // 13 is Visual Basic's type mismatch error, and the style 16 checked below is its critical
    // message icon.
    EXPECT_EQ(boxes.texts(), QStringList{"Villa 13 kom upp við breytingu á byggingarstigi"});
    EXPECT_EQ(boxes.boxes().at(0).title, "Villa");
    EXPECT_EQ(boxes.boxes().at(0).style, 16);
}

// The parcel in a work database: refused outside building-officials mode; there, by the state letter.
TEST_F(StageWindowTest, WorkDatabaseStateDecidesWhetherTheChangeGoesOn) {
    const QString lead = QStringLiteral("Landeign er í vinnugrunni í stöðunni: \r\n");
    struct Case {
        bool fulltrui;
        std::string record;
        std::vector<std::pair<int, std::string>> lookups;   // request, text; answered with one record
        QString text;
        bool asks;
    };
    // The first two cases differ only in the mode: the same state A refuses outside it and asks
    // inside it. States D and B refuse even in that mode. The record's fourth field is the number
    // sent in lookup 291, and state B brings a second lookup, 861.
    const std::vector<Case> cases = {
        {false, "-1;x;A;3;0;", {{291, "3;jon;"}}, lead + "Lóð afhent Falkrast (landupplýsingadeild), uppruni Anna", false},
        {true, "-1;x;A;3;0;", {{291, "3;jon;"}}, lead + "Lóð afhent Falkrast (landupplýsingadeild), uppruni Anna", true},
        {true, "-5;x;D;3;0;", {{291, "3;jon;"}}, lead + "Lóð afhent til eyðingar, uppruni Anna", false},
        {true, "7;x;B;7;0;", {{291, "7;jon;"}, {861, "7;"}},
         lead + "Embætti byggingarfulltrúa er með lóðina í vinnslu. Vinsamlegast losið lóðina úr vinnugrunni áður til "
                "að hægt sé að senda breytt byggingarstig til vistrels",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // All cases share one fixture, so the boxes are emptied here and the window is unloaded at
        // the end of each round; otherwise the count of exactly one box would include earlier
        // cases.
        boxes.clear();
        core::session().gByggingarfulltrui = c.fulltrui;
        FrmMhlEiningarVQ* f = open(1);
        tick({"K0201", "K0202"});
        expectPicker("BSTIG2", 1);
        expectStage("2", "2");
        expectStage("4", "4");
        // This check comes after the stage lookups, so even the refused cases have to queue those
        // first.
        peer().expect(520, "123456;", 1).replyOk().record(c.record);
        for (const auto& [nr, text] : c.lookups) peer().expect(nr, text, 1).replyOk().record(nr == 861 ? "Annar" : "Anna");
        if (c.asks) {
            boxes.answer(6);
            // Only a Yes to the question leads to the change, which is sent for the whole
            // structure because both its units are ticked.
            peer().expect(424, "02;123456;3;7;0;1;", 0).replyOk();
            expectReload();
        }
        press(f->cmdBstig);
        ASSERT_EQ(boxes.boxes().size(), 1);
        if (c.asks) {
            EXPECT_EQ(boxes.texts().at(0), c.text + ".  Breyta samt?");
        } else {
            EXPECT_EQ(boxes.texts().at(0).toStdString(), c.text.toStdString());
            EXPECT_EQ(boxes.boxes().at(0).title, "Byggingarstigi ekki breytt");
        }
        f->Unload();
    }
}

}  // namespace
