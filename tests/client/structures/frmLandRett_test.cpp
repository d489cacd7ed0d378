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
    void SetUp() override {
        StructuresTest::SetUp();
        core::Session& s = core::session();
        s.gRettarSvar = 1;
        s.gGrunnur = 1;
        s.gBreytingarhamur = 1;
        s.gNotandaNr = 55;
        s.gBirtLandnr = QStringLiteral("L123456");
    }
    // The land-rights record of structure 04 with the given unit records fetched by its loader, and the
    // window brought up on it.
    frmLandRett* open(const char* eining = "ha", const std::vector<std::string>& units = {}) {
        std::vector<std::string> reply = {std::string("L100;04;01.02.2024;7;;0;1,5;") + eining + ";20000;"};
        reply.insert(reply.end(), units.begin(), units.end());
        peer().expect(753, "L100;04;1;", 1).list(reply);
        peer().expect(684, ";", 1).replyOk().record("Túngata 1");
        structures::FaLandrettindi(QStringLiteral("L100"), QStringLiteral("04"), 756);
        frmLandRett* f = frmLandRett::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
    // None found: the user starts a new record and types its size and price.
    frmLandRett* openNew() {
        peer().expect(753, "L100;04;1;", 1).replyCode(100);
        peer().expect(684, ";", 1).replyOk().record("Túngata 1");
        boxes.answer(6);
        structures::FaLandrettindi(QStringLiteral("L100"), QStringLiteral("04"), 756);
        frmLandRett* f = frmLandRett::ifLoaded();
        EXPECT_TRUE(activate(f));
        if (!f) return nullptr;
        typeAndLeave(f->txtFFlm, QStringLiteral("1,5"));
        typeAndLeave(f->txtFEiningaverd, QStringLiteral("20000"));
        return f;
    }
};

TEST_F(FrmLandRettTest, SaveTextsOfNewAndFoundRecords) {
    const struct {
        bool nyr;
        const char* eining;
        int vistun;
        const char* sent;
    } cases[] = {
        {true, "m2", 755, "L100;04;55;0;1,5;m2;20000;"},
        {false, "ha", 756, "L100;04;7;55;1,5;ha;20000;"},
        {false, "%", 756, "L100;04;7;55;1,5;% ;20000;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        frmLandRett* f = c.nyr ? openNew() : open(c.eining);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->NyFaersla, c.nyr ? 1 : 0);
        QStringList reloads;
        structures::structureHooks().FaLandrettindi = [&](const QString& l, const QString& m, int v) {
            reloads << l + "/" + m + "/" + QString::number(v);
        };
        peer().expect(c.vistun, c.sent, 0).replyOk();
        press(f->butSam);
        EXPECT_EQ(status.message(), "Færsla uppfærð");
        EXPECT_EQ(f->NyFaersla, 0);
        EXPECT_EQ(reloads, c.nyr ? QStringList{"L100/04/756"} : QStringList{});
        EXPECT_NE(frmLandRett::ifLoaded(), nullptr);   // the window stays
        structures::structureHooks().FaLandrettindi = {};
        f->Unload();
    }
}

TEST_F(FrmLandRettTest, DeleteSendsTheKeyWithoutSeparator) {
    frmLandRett* f = open();
    peer().expect(754, "L10004", 0).replyOk();
    press(f->butEyda);
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmLandRett::ifLoaded(), nullptr);
}

TEST_F(FrmLandRettTest, BackAfterAChangeAsks) {
    frmLandRett* f = open();
    typeAndLeave(f->txtFFlm, QStringLiteral("2"));
    boxes.answer(6);
    peer().expect(756, "L100;04;7;55;2;ha;20000;", 0).replyCode(3);
    press(f->butTilbaka);   // Yes: a refused save keeps the window and asks again
    EXPECT_EQ(boxes.texts(), QStringList{"Færslu breytt, geyma breytingar ?"});
    EXPECT_NE(frmLandRett::ifLoaded(), nullptr);
    boxes.answer(7);
    press(f->butTilbaka);
    EXPECT_EQ(frmLandRett::ifLoaded(), nullptr);
}

TEST_F(FrmLandRettTest, AssessmentUnitByTheListedNumber) {
    frmLandRett* f = open("ha", {"-5;"});
    boxes.clear();   // the loader told of the unit error already
    press(f->Command1);
    EXPECT_EQ(boxes.texts(), QStringList{"Villa -5 kom upp við að sækja matseiningar"});
    press(f->butTilbaka);
    ASSERT_EQ(frmLandRett::ifLoaded(), nullptr);

    QString opened;
    structures::structureHooks().SaekjaMatseiningu = [&](const QString& l, const QString& m, const QString&,
                                                         const QString&, int, bool, const QString& n,
                                                         const QString& o) { opened = l + m + "/" + n + "/" + o; };
    f = open("ha", {"1234;"});
    press(f->Command1);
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
