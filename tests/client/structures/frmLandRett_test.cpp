#include "structuresfixture.h"

#include "formroutines.h"
#include "fpedit.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"

namespace {

using structures::frmLandRett;
using structures::records;

class FrmLandRettTest : public StructuresTest {
protected:
    // Loads the window and shows a record on it as the loader does.
    frmLandRett* open(int vistun, const QString& eining = QStringLiteral("ha")) {
        core::Session& s = core::session();
        s.gRettarSvar = 1;
        s.gGrunnur = 1;
        s.gBreytingarhamur = 1;
        s.gNotandaNr = 55;
        s.gBirtLandnr = QStringLiteral("L123456");
        records().gVistunLandrettinda = vistun;
        structures::Landrettindafaersla& r = records().landrettindi;
        r = {QStringLiteral("L100"), QStringLiteral("04"), QStringLiteral("01.02.2024"),
             vistun == 755 ? QString() : QStringLiteral("7"), QString(), QStringLiteral("0"),
             QStringLiteral("1,5"), eining, QStringLiteral("20000"), QStringLiteral("0")};
        frmLandRett* f = frmLandRett::instance();
        f->NyFaersla = vistun == 755 ? 1 : 0;
        f->txtPLandnr->setTag(r.landnr);
        f->txtPLandnr->setText(s.gBirtLandnr);
        f->txtPMhl->setText(r.mhlnr);
        f->txtIHeimild->setText(r.heimild);
        f->txtIMmadur->setText(r.mmadur);
        f->txtFFlm->setText(r.flm);
        core::VeljaKodaILista(f->cmbEining, r.eining);
        f->txtFEiningaverd->setText(r.einingaverd);
        f->lstfnum->AddItem(r.matseining);
        s.gFaerslaBreytt = 0;
        return f;
    }
};

TEST_F(FrmLandRettTest, SaveTextsOfNewAndFoundRecords) {
    const struct {
        int vistun;
        const char* eining;
        const char* sent;
    } cases[] = {
        {755, "m2", "L100;04;55;0;1,5;m2;20000;"},
        {756, "ha", "L100;04;7;55;1,5;ha;20000;"},
        {756, "%", "L100;04;7;55;1,5;% ;20000;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        frmLandRett* f = open(c.vistun, QString::fromUtf8(c.eining));
        QStringList reloads;
        structures::structureHooks().FaLandrettindi = [&](const QString& l, const QString& m, int v) {
            reloads << l + "/" + m + "/" + QString::number(v);
        };
        peer().expect(c.vistun, c.sent, 0).replyOk();
        f->butSam_Click();
        EXPECT_EQ(status.message(), "Færsla uppfærð");
        EXPECT_EQ(f->NyFaersla, 0);
        EXPECT_EQ(reloads, c.vistun == 755 ? QStringList{"L100/04/756"} : QStringList{});
        EXPECT_NE(frmLandRett::ifLoaded(), nullptr);   // the window stays
        f->Unload();
    }
}

TEST_F(FrmLandRettTest, DeleteSendsTheKeyWithoutSeparator) {
    frmLandRett* f = open(756);
    peer().expect(754, "L10004", 0).replyOk();
    f->butEyda_Click();
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmLandRett::ifLoaded(), nullptr);
}

TEST_F(FrmLandRettTest, BackAfterAChangeAsks) {
    frmLandRett* f = open(756);
    f->txtFFlm->setText(QStringLiteral("2"));
    boxes.answer(6);
    peer().expect(756, "L100;04;7;55;2;ha;20000;", 0).replyCode(3);
    f->butTilbaka_Click();   // Yes: a refused save keeps the window and asks again
    EXPECT_EQ(boxes.texts(), QStringList{"Færslu breytt, geyma breytingar ?"});
    EXPECT_NE(frmLandRett::ifLoaded(), nullptr);
    boxes.answer(7);
    f->butTilbaka_Click();
    EXPECT_EQ(frmLandRett::ifLoaded(), nullptr);
}

TEST_F(FrmLandRettTest, AssessmentUnitByTheListedNumber) {
    frmLandRett* f = open(756);
    f->lstfnum->Clear();
    f->lstfnum->AddItem(QStringLiteral("-5"));
    f->lstfnum->setListIndex(0);
    f->Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Villa -5 kom upp við að sækja matseiningar"});

    QString opened;
    structures::structureHooks().SaekjaMatseiningu = [&](const QString& l, const QString& m, const QString&,
                                                         const QString&, int, bool, const QString& n,
                                                         const QString& o) { opened = l + m + "/" + n + "/" + o; };
    f->lstfnum->Clear();
    f->lstfnum->AddItem(QStringLiteral("1234"));
    f->lstfnum->setListIndex(0);
    f->Command1_Click();
    EXPECT_EQ(opened, "L10004/1234/LandRett");
}

TEST_F(FrmLandRettTest, RegisteredDatabaseDisablesSave) {
    core::session().gGrunnur = 0;
    core::session().gRettarSvar = 1;
    frmLandRett* f = frmLandRett::instance();
    EXPECT_FALSE(adapters::Enabled(f->butSam));
    EXPECT_EQ(f->Tag(), "vg");
}

}  // namespace
