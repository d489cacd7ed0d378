#include "structuresfixture.h"

#include "formroutines.h"
#include "fpedit.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QApplication>
#include <QTest>

namespace {

using structures::frmSPlan;
using structures::records;

class FrmSPlanTest : public StructuresTest {
protected:
    // The area record of structure 02 fetched by its loader and the window brought up on it, in change
    // mode or, `breytingarhamur` 0, as a viewed work copy.
    frmSPlan* open(const char* tegmat = "E", int rettur = 1, int breytingarhamur = 1) {
        core::Session& s = core::session();
        s.gRettarSvar = rettur;
        s.gGrunnur = 1;
        s.gBreytingarhamur = breytingarhamur;
        s.gNotandaNr = 55;
        s.gBirtLandnr = QStringLiteral("L123456");
        peer().expect(662, "100100;02;", 1).replyOk().record(std::string("100100;02;m2;120,5;01.02.2003;") + tegmat +
                                                            ";3;9;7;10;20;1000;0;");
        structures::FaFlot(QStringLiteral("100100"), QStringLiteral("02"), 583);
        frmSPlan* f = frmSPlan::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
};

TEST_F(FrmSPlanTest, UnchangedRecordStillSavesAndCloses) {
    frmSPlan* f = open();
    timer.switches.clear();
    peer().expect(583, "100100;02;m2;120,5;E;3;55;7;10;20;1000;", 0).replyOk();
    press(f->butSam);
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);
}

TEST_F(FrmSPlanTest, AssessorIsTheUserWhenAValuationAmountChanged) {
    const struct {
        const char* what;
        std::function<void(frmSPlan*)> change;
        const char* sent;
    } cases[] = {
        {"area only", [](frmSPlan* f) { typeAndLeave(f->txtFFlm, QStringLiteral("130")); },
         "100100;02;m2;130;E;3;55;7;10;20;1000;"},
        {"base valuation", [](frmSPlan* f) { typeAndLeave(f->txtFGrunnmat, QStringLiteral("2000")); },
         "100100;02;m2;120,5;E;3;55;55;10;20;2000;"},
        {"EST with a decimal more", [](frmSPlan* f) { typeAndLeave(f->txtFEst, QStringLiteral("10,5")); },
         "100100;02;m2;120,5;E;3;55;55;10,5;20;1000;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmSPlan* f = open();
        c.change(f);
        EXPECT_EQ(core::session().gFaerslaBreytt, 1);
        peer().expect(583, c.sent, 0).replyCode(3);
        press(f->butSam);
        EXPECT_NE(frmSPlan::ifLoaded(), nullptr);   // refused: the window stays with its values
        f->Unload();
    }
}

TEST_F(FrmSPlanTest, KindGHidesTheEstFieldsAndStillSendsThem) {
    frmSPlan* f = open("G");
    for (QWidget* w : std::initializer_list<QWidget*>{f->txtFEst, f->txtFAest, f->Label8, f->Label7})
        EXPECT_FALSE(adapters::Visible(w));
    QTest::mouseClick(f->txtFGrunnmat->editor(), Qt::LeftButton);
    key(Qt::Key_Return);   // past the last field shown, back to the first that takes input
    EXPECT_TRUE(structures::hefurFokus(f->fplFnum));
    EXPECT_NE(frmSPlan::ifLoaded(), nullptr);   // the key went to the window, not to its buttons

    peer().expect(583, "100100;02;m2;120,5;G;3;55;7;10;20;1000;", 0).replyOk();
    press(f->butSam);
}

// Another kind chosen in the list shows or hides the EST fields as the list is left.
TEST_F(FrmSPlanTest, LeavingTheKindListShowsTheEstFieldsForItsKind) {
    frmSPlan* f = open("G");
    ASSERT_EQ(f->cmbTegmat->List(1), "E: Einbýlishús");
    choose(f->cmbTegmat, 1);
    key(Qt::Key_Tab);
    EXPECT_TRUE(adapters::Visible(f->txtFEst));
    EXPECT_TRUE(adapters::Visible(f->Label7));
}

TEST_F(FrmSPlanTest, DeleteRefusedWhileUnitsExist) {
    frmSPlan* f = open();
    timer.switches.clear();
    peer().expect(581, "10010002", 0).replyCode(99);
    press(f->butEyda);
    EXPECT_EQ(boxes.texts(), QStringList{"Ath það þarf að eyða matseiningum fyrst!"});
    EXPECT_NE(frmSPlan::ifLoaded(), nullptr);

    peer().expect(581, "10010002", 0).replyOk();
    press(f->butEyda);
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);
    EXPECT_TRUE(timer.switches.isEmpty());   // the delete leaves the idle timer running
}

TEST_F(FrmSPlanTest, BackAsksOnlyWhenChangedInChangeMode) {
    // A viewed work copy: the activation opens the fields again while the right answer of the register's
    // listing stands, so a change can be typed, yet Back closes without offering to save it.
    frmSPlan* f = open("E", 1, 0);
    typeAndLeave(f->txtFFlm, QStringLiteral("130"));
    EXPECT_EQ(core::session().gFaerslaBreytt, 1);
    press(f->butTilbaka);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);

    f = open();
    typeAndLeave(f->txtFFlm, QStringLiteral("130"));
    boxes.answer(7);
    press(f->butTilbaka);
    EXPECT_EQ(boxes.texts(), QStringList{"Færslu breytt, geyma breytingar ?"});
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);
}

TEST_F(FrmSPlanTest, WithoutTheRightTheRecordIsReadOnly) {
    frmSPlan* f = open("E", 0);
    EXPECT_FALSE(adapters::Enabled(f->butSam));
    EXPECT_FALSE(adapters::Enabled(f->butEyda));
    EXPECT_EQ(f->txtFGrunnmat->ControlType(), 1);
    EXPECT_FALSE(adapters::Enabled(f->cmbTegmat));
    EXPECT_TRUE(structures::hefurFokus(f->butTilbaka));   // the activation left the focus on Back
}

TEST_F(FrmSPlanTest, PageDownStepsOverOtherKinds) {
    frmSPlan* f = open();
    listStructures(f, QStringLiteral("100100"), {{"01", "M", "100100"}, {"02", "P", "100100"}, {"03", "O", "100100"}, {"04", "P", "100100"}}, 1);
    QStringList loads;
    structures::structureHooks().FaFlot = [&](const QString& l, const QString& m, int v) {
        loads << l + "/" + m + "/" + QString::number(v);
    };
    QTest::mouseClick(f->txtFFlm->editor(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) key(Qt::Key_PageDown);
    EXPECT_EQ(loads, (QStringList{"100100/02/583", "100100/04/583"}));
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
}

// Another record loaded by PageDown while the date field has the focus (given by code: the user cannot
// reach it), its date only half there: the field left shows that record's date, never the one of the
// record shown before.
TEST_F(FrmSPlanTest, ADateFieldLeftAfterPageDownShowsTheLoadedRecordsDate) {
    frmSPlan* f = open();
    listStructures(f, QStringLiteral("100100"), {{"02", "P", "100100"}, {"04", "P", "100100"}}, 1);
    structures::structureHooks().FaFlot = [](const QString& l, const QString& m, int v) { structures::FaFlot(l, m, v); };
    f->datSdags->editor()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(f->datSdags->editor()->hasFocus());
    peer().expect(662, "100100;04;", 1).replyOk().record("100100;04;m2;80;15.03;E;3;9;7;10;20;1000;0;");
    int pageDown = adapters::vbkey::PageDown;   // as the window's key handler gets it
    f->Form_KeyDown(pageDown, 0);
    ASSERT_EQ(f->datSdags->Text(), "15.03");
    f->txtFFlm->editor()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(f->datSdags->editor()->hasFocus());
    EXPECT_EQ(f->datSdags->Text(), "15.03");
    EXPECT_EQ(link.problems(), "");
}

TEST_F(FrmSPlanTest, AssessmentUnitOpensTheUnitOrPresetsANewOne) {
    frmSPlan* f = open();
    peer().expect(684, ";", 1).replyCode(100);   // the description of the structure's name number: none
    peer().expect(200, "L123456; ;L;", 1).replyOk().record("Reykjavík");
    press(f->Command1);
    EXPECT_TRUE(link.debugLog().contains("ekki tengt: FastMynd"));
    QString opened;
    structures::structureHooks().SaekjaMatseiningu = [&](const QString& l, const QString& m, const QString&,
                                                         const QString&, int, bool, const QString& n,
                                                         const QString& o) { opened = l + m + "/" + n + "/" + o; };
    typeAndLeave(f->fplFnum, QStringLiteral("12"));
    press(f->Command1);
    EXPECT_EQ(opened, "10010002/12/Plan");
}

}  // namespace
