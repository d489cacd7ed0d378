/*
 * Works the window for a structure's benefits record, from loading through saving, deleting and
 * stepping, against a scripted peer. A found record is fetched with request 663 and saved with
 * 568; when none is found and the user agrees to a new one, the save goes out as 567. The tests
 * compare the requests sent, the messages, and whether the window closes, which it does after an
 * accepted save or delete but not after a refused one.
 */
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
    void SetUp() override {
        StructuresTest::SetUp();
        core::Session& s = core::session();
        s.gBreytingarhamur = 1;
        s.gNotandaNr = 55;
        s.gLandnr = QStringLiteral("100100");
        s.gBirtLandnr = QStringLiteral("L123456");
    }
    // The benefits record of structure 03 fetched by its loader and the window brought up on it.
    frmSHlun* open(int rettur = 1) {
        // The right is set before the loader runs, since it decides whether the window comes up
        // with its buttons enabled or locked.
        core::session().gRettarSvar = rettur;
        peer().expect(663, "100100;03;", 1).replyOk().record("100100;03;01.02.2003;H;5000;0,25;9;7;20000;0;");
        structures::FaHlunnindi(QStringLiteral("100100"), QStringLiteral("03"), 568);
        frmSHlun* f = frmSHlun::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
    // None found for structure 05: the user starts a new record.
    frmSHlun* openNew() {
        core::session().gRettarSvar = 1;
        peer().expect(663, "100100;05;", 1).replyCode(100);
        // 6 is the Yes of a message box; the answer is queued before the loader asks.
        boxes.answer(6);
        structures::FaHlunnindi(QStringLiteral("100100"), QStringLiteral("05"), 568);
        EXPECT_EQ(boxes.texts(), QStringList{"Færsla fannst ekki,\nskrá ný hlunnindi ?"});
        frmSHlun* f = frmSHlun::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
};

TEST_F(FrmSHlunTest, SaveSendsTheRecordAsLastCopied) {
    frmSHlun* f = open();
    typeAndLeave(f->txtFAkrafa, QStringLiteral("0,5"));   // the field hands it on as "0.5"
    type(f->txtIMmadur, QStringLiteral("99"));           // typed but never stored
    key(Qt::Key_Tab);
    EXPECT_TRUE(structures::hefurFokus(f->txtFGrunmat));
    key(Qt::Key_Tab);                                    // the base valuation left as it is
    timer.switches.clear();
    // The typed 0,5 replaces the fetched 0,25. Where the reply held 9 and 7 the request carries 55
    // twice, the user number from the session, so the typed 99 is not sent.
    peer().expect(568, "100100;03;H;5000;0,5;55;55;20000;", 0).replyOk();
    press(f->butSam);
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    EXPECT_EQ(frmSHlun::ifLoaded(), nullptr);
}

TEST_F(FrmSHlunTest, NewRecordTakesATypedStructureNumber) {
    frmSHlun* f = openNew();
    EXPECT_EQ(f->txtPMhl->ControlType(), 0);
    EXPECT_TRUE(adapters::TabStop(f->txtPMhl));
    typeAndLeave(f->txtPMhl, QStringLiteral("07"));
    // The typed 07 takes the place of the 05 asked for at loading, and the refusal leaves the
    // window open for another try.
    peer().expect(567, "100100;07;;0;0,0;55;0;0;", 0).replyCode(4);
    press(f->butSam);
    EXPECT_NE(frmSHlun::ifLoaded(), nullptr);
}

TEST_F(FrmSHlunTest, DeleteGoesThroughTheRequestLayer) {
    frmSHlun* f = open();
    peer().expect(566, "100100;03;", 0).replyCode(99);
    press(f->butEyda);
    EXPECT_EQ(boxes.texts(), QStringList{"Ath það þarf að eyða matseiningum fyrst!"});
    EXPECT_NE(frmSHlun::ifLoaded(), nullptr);
    peer().expect(566, "100100;03;", 0).replyOk();
    press(f->butEyda);
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmSHlun::ifLoaded(), nullptr);
}

TEST_F(FrmSHlunTest, WithoutTheRightSaveAndDeleteAreDisabled) {
    frmSHlun* f = open(0);
    EXPECT_FALSE(adapters::Enabled(f->butSam));
    EXPECT_FALSE(adapters::Enabled(f->butEyda));
    EXPECT_EQ(f->txtFGrunmat->ControlType(), 1);
    EXPECT_TRUE(structures::hefurFokus(f->butTilbaka));   // the activation left the focus on Back
}

TEST_F(FrmSHlunTest, SteppingPassesAFoundRecordsRequest) {
    frmSHlun* f = openNew();
    // Row 2 is of kind M and is passed over, so the first Page Down reaches 03 and the second
    // finds the end. The load is asked for with 568, although the window was opened on a new
    // record.
    listStructures(f, QStringLiteral("100100"), {{"01", "O", "100100"}, {"02", "M", "100100"}, {"03", "O", "100100"}}, 1);
    QStringList loads;
    structures::structureHooks().FaHlunnindi = [&](const QString& l, const QString& m, int v) {
        loads << l + "/" + m + "/" + QString::number(v);
    };
    QTest::mouseClick(f->txtFNettot->editor(), Qt::LeftButton);
    for (int i = 0; i < 2; ++i) key(Qt::Key_PageDown);
    EXPECT_EQ(loads, QStringList{"100100/03/568"});
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    EXPECT_EQ(listedRow(), 3);
}

}  // namespace
