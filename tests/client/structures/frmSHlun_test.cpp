#include "structuresfixture.h"

#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"

namespace {

using structures::frmSHlun;
using structures::records;

class FrmSHlunTest : public StructuresTest {
protected:
    // Loads the window and shows a found record on it as the loader does.
    frmSHlun* open(int vistun = 568, int rettur = 1) {
        core::Session& s = core::session();
        s.gRettarSvar = rettur;
        s.gBreytingarhamur = 1;
        s.gNotandaNr = 55;
        s.gBirtLandnr = QStringLiteral("L123456");
        records().gVistunHlunninda = vistun;
        structures::Hlunnindafaersla& r = records().hlunnindi;
        r = {QStringLiteral("L100"), QStringLiteral("03"), QStringLiteral("01.02.2003"), QStringLiteral("H"),
             QStringLiteral("5000"), QStringLiteral("0,25"), 9, 7, QStringLiteral("20000"), QStringLiteral("0")};
        frmSHlun* f = frmSHlun::instance();
        f->txtPLandnr->setTag(r.landnr);
        f->txtPLandnr->setText(s.gBirtLandnr);
        f->txtPMhl->setText(r.mhlnr);
        core::FyllaMatsadferdalista(*f->cmbTegmat, r.tegmat);
        f->txtFNettot->setText(r.nettot);
        f->txtFAkrafa->setText(r.akrafa);
        f->txtIHeimd->setValue(r.heimd);
        f->txtIMmadur->setValue(r.mmadur);
        f->txtFGrunmat->setText(r.grunmat);
        f->fplFnum->setText(r.fnum);
        s.gFaerslaBreytt = 0;
        return f;
    }
};

TEST_F(FrmSHlunTest, SaveSendsTheRecordAsLastCopied) {
    frmSHlun* f = open();
    f->txtFAkrafa->setValue(0.5);   // the field hands it on as "0.5"
    emit f->txtFAkrafa->LostFocus();
    f->txtIMmadur->setValue(99);   // typed but never stored
    emit f->txtFGrunmat->LostFocus();
    timer.switches.clear();
    peer().expect(568, "L100;03;H;5000;0,5;55;55;20000;", 0).replyOk();
    f->butSam_Click();
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    EXPECT_EQ(frmSHlun::ifLoaded(), nullptr);
}

TEST_F(FrmSHlunTest, NewRecordTakesATypedStructureNumber) {
    frmSHlun* f = open(567);
    EXPECT_EQ(f->txtPMhl->ControlType(), 0);
    EXPECT_TRUE(adapters::TabStop(f->txtPMhl));
    f->txtPMhl->setText(QStringLiteral("07"));
    emit f->txtPMhl->LostFocus();
    peer().expect(567, "L100;07;H;5000;0,25;55;7;20000;", 0).replyCode(4);
    f->butSam_Click();
    EXPECT_NE(frmSHlun::ifLoaded(), nullptr);
}

TEST_F(FrmSHlunTest, DeleteGoesThroughTheRequestLayer) {
    frmSHlun* f = open();
    peer().expect(566, "L100;03;", 0).replyCode(99);
    f->butEyda_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Ath það þarf að eyða matseiningum fyrst!"});
    EXPECT_NE(frmSHlun::ifLoaded(), nullptr);
    peer().expect(566, "L100;03;", 0).replyOk();
    f->butEyda_Click();
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmSHlun::ifLoaded(), nullptr);
}

TEST_F(FrmSHlunTest, WithoutTheRightSaveAndDeleteAreDisabled) {
    frmSHlun* f = open(568, 0);
    f->Form_Activate();
    EXPECT_FALSE(adapters::Enabled(f->butSam));
    EXPECT_FALSE(adapters::Enabled(f->butEyda));
    EXPECT_EQ(f->txtFGrunmat->ControlType(), 1);
}

TEST_F(FrmSHlunTest, SteppingPassesAFoundRecordsRequest) {
    frmSHlun* f = open(567);
    structureList({{"01", "O", "L100"}, {"02", "M", "L100"}, {"03", "O", "L100"}});
    QStringList loads;
    structures::structureHooks().FaHlunnindi = [&](const QString& l, const QString& m, int v) {
        loads << l + "/" + m + "/" + QString::number(v);
    };
    for (int i = 0; i < 2; ++i) {
        int key = adapters::vbkey::PageDown;
        f->Form_KeyDown(key, 0);
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(loads, QStringList{"L100/03/568"});
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    EXPECT_EQ(grid.ActiveRow(), 3);
}

}  // namespace
