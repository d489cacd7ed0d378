#include "structuresfixture.h"

#include "formroutines.h"
#include "fpedit.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QApplication>

namespace {

using structures::frmSPlan;
using structures::records;

class FrmSPlanTest : public StructuresTest {
protected:
    // Loads the window and shows a found record on it as the loader does.
    frmSPlan* open(const QString& tegmat = QStringLiteral("E")) {
        core::Session& s = core::session();
        s.gRettarSvar = 1;
        s.gGrunnur = 1;
        s.gBreytingarhamur = 1;
        s.gNotandaNr = 55;
        s.gBirtLandnr = QStringLiteral("L123456");
        records().gVistunFlatar = 583;
        structures::Flatarfaersla& r = records().flotur;
        r = {QStringLiteral("L100"), QStringLiteral("02"), QStringLiteral("m2"), QStringLiteral("120,5"),
             QStringLiteral("01.02.2003"), tegmat, QStringLiteral("3"), 9, 7, QStringLiteral("10"),
             QStringLiteral("20"), QStringLiteral("1000"), QStringLiteral("0")};
        frmSPlan* f = frmSPlan::instance();
        f->txtPLandnr->setTag(r.landnr);
        f->txtPLandnr->setText(s.gBirtLandnr);
        f->txtPMhl->setText(r.mhlnr);
        core::VeljaKodaILista(f->cmbEining, r.eining);
        f->txtFFlm->setText(r.flm);
        core::VeljaKodaILista(f->cmbTegmat, r.tegmat);
        f->txtIAfsk->setText(r.afsk);
        f->txtIHeimild->setValue(r.heimild);
        f->txtIMmadur->setValue(r.mmadur);
        f->txtFEst->setText(r.est);
        f->txtFAest->setText(r.aest);
        f->txtFGrunnmat->setText(r.grunnmat);
        f->fplFnum->setText(r.fnum);
        if (tegmat == QLatin1String("G")) f->cmbTegmat_LostFocus();
        s.gFaerslaBreytt = 0;
        return f;
    }
};

TEST_F(FrmSPlanTest, UnchangedRecordStillSavesAndCloses) {
    frmSPlan* f = open();
    timer.switches.clear();
    peer().expect(583, "L100;02;m2;120,5;E;3;55;7;10;20;1000;", 0).replyOk();
    f->butSam_Click();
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
        {"area only", [](frmSPlan* f) { f->txtFFlm->setText(QStringLiteral("130")); },
         "L100;02;m2;130;E;3;55;7;10;20;1000;"},
        {"base valuation", [](frmSPlan* f) { f->txtFGrunnmat->setText(QStringLiteral("2000")); },
         "L100;02;m2;120,5;E;3;55;55;10;20;2000;"},
        {"EST with a decimal more", [](frmSPlan* f) { f->txtFEst->setText(QStringLiteral("10,5")); },
         "L100;02;m2;120,5;E;3;55;55;10,5;20;1000;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmSPlan* f = open();
        c.change(f);
        EXPECT_EQ(core::session().gFaerslaBreytt, 1);
        peer().expect(583, c.sent, 0).replyCode(3);
        f->butSam_Click();
        EXPECT_NE(frmSPlan::ifLoaded(), nullptr);   // refused: the window stays with its values
        f->Unload();
    }
}

TEST_F(FrmSPlanTest, KindGHidesTheEstFieldsAndStillSendsThem) {
    frmSPlan* f = open(QStringLiteral("G"));
    f->Show();
    f->activateWindow();
    QApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{f->txtFEst, f->txtFAest, f->Label8, f->Label7})
        EXPECT_FALSE(adapters::Visible(w));
    f->txtFGrunnmat->SetFocus();
    int key = adapters::vbkey::Return;
    f->Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(structures::hefurFokus(f->fplFnum));

    peer().expect(583, "L100;02;m2;120,5;G;3;55;7;10;20;1000;", 0).replyOk();
    f->butSam_Click();
}

TEST_F(FrmSPlanTest, DeleteRefusedWhileUnitsExist) {
    frmSPlan* f = open();
    timer.switches.clear();
    peer().expect(581, "L10002", 0).replyCode(99);
    f->butEyda_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Ath það þarf að eyða matseiningum fyrst!"});
    EXPECT_NE(frmSPlan::ifLoaded(), nullptr);

    peer().expect(581, "L10002", 0).replyOk();
    f->butEyda_Click();
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);
    EXPECT_TRUE(timer.switches.isEmpty());   // the delete leaves the idle timer running
}

TEST_F(FrmSPlanTest, BackAsksOnlyWhenChangedInChangeMode) {
    frmSPlan* f = open();
    f->txtFFlm->setText(QStringLiteral("130"));
    core::session().gBreytingarhamur = 0;
    f->butTilbaka_Click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);

    f = open();
    f->txtFFlm->setText(QStringLiteral("130"));
    boxes.answer(7);
    f->butTilbaka_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Færslu breytt, geyma breytingar ?"});
    EXPECT_EQ(frmSPlan::ifLoaded(), nullptr);
}

TEST_F(FrmSPlanTest, WithoutTheRightTheRecordIsReadOnly) {
    core::session().gRettarSvar = 0;
    core::session().gGrunnur = 1;
    frmSPlan* f = frmSPlan::instance();
    f->Form_Activate();
    EXPECT_FALSE(adapters::Enabled(f->butSam));
    EXPECT_FALSE(adapters::Enabled(f->butEyda));
    EXPECT_EQ(f->txtFGrunnmat->ControlType(), 1);
    EXPECT_FALSE(adapters::Enabled(f->cmbTegmat));
}

TEST_F(FrmSPlanTest, PageDownStepsOverOtherKinds) {
    frmSPlan* f = open();
    structureList({{"01", "M", "L100"}, {"02", "P", "L100"}, {"03", "O", "L100"}, {"04", "P", "L100"}});
    QStringList loads;
    structures::structureHooks().FaFlot = [&](const QString& l, const QString& m, int v) {
        loads << l + "/" + m + "/" + QString::number(v);
    };
    for (int i = 0; i < 3; ++i) {
        int key = adapters::vbkey::PageDown;
        f->Form_KeyDown(key, 0);
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(loads, (QStringList{"L100/02/583", "L100/04/583"}));
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
}

TEST_F(FrmSPlanTest, AssessmentUnitOpensTheUnitOrPresetsANewOne) {
    frmSPlan* f = open();
    peer().expect(684, ";", 1).replyCode(100);   // the description of the structure's name number: none
    peer().expect(200, "L123456; ;L;", 1).replyOk().record("Reykjavík");
    f->Command1_Click();
    EXPECT_TRUE(link.debugLog().contains("ekki tengt: FastMynd"));
    QString opened;
    structures::structureHooks().SaekjaMatseiningu = [&](const QString& l, const QString& m, const QString&,
                                                         const QString&, int, bool, const QString& n,
                                                         const QString& o) { opened = l + m + "/" + n + "/" + o; };
    f->fplFnum->setText(QStringLiteral("12"));
    f->Command1_Click();
    EXPECT_EQ(opened, "L10002/12/Plan");
}

}  // namespace
