#include "uppgjor.h"

#include "structurelistfixture.h"

#include "fpedit.h"
#include "spreadgrid.h"
#include "vbcolor.h"
#include "vbcontrols.h"

namespace {

using structurelist::frmVMhl;

class UppgjorTest : public StructureListTest {
protected:
    void SetUp() override {
        StructureListTest::SetUp();
        core::propertyHooks().SynaUppgjor = [this](const QString& l, const QString& m, const QString&, const QString&) {
            calls << QStringLiteral("SynaUppgjor ") + l + u' ' + m;
        };
        core::propertyHooks().SkraSkiptiadferd = [this](const QString& l, const QString& a) {
            calls << QStringLiteral("SkraSkiptiadferd ") + l + u' ' + a;
        };
        core::propertyHooks().frmAdferd = [this](const QString& teg, const QString& adf, const QString& q) {
            calls << QStringLiteral("frmAdferd ") + teg + u' ' + adf + u' ' + q;
            return val;
        };
    }
    frmVMhl* own() {
        frmVMhl* f = list(1, {kLod, kMhl01, kMhl02, kMhl03});
        core::session().gGrunnur = 1;
        return f;
    }
    void sveit() { peer().expectMatch(200, ".*", 1).replyOk().record("Reykjavík"); }
    // The records window of a structure: the municipality and the row's description asked first.
    void synaFaerslur() {
        sveit();
        peer().expectMatch(684, ".*", 1).replyOk().record("Lýsing");
    }
    void row(frmVMhl* f, int r) {
        f->sprVMhl->setActiveCell(1, r);
    }
    QStringList calls;
    int val = 0;
};

TEST_F(UppgjorTest, ParcelSettlement) {
    frmVMhl* f = own();
    peer().expect(721, "123456;", 0).list({"Uppgjör;02;301;"});
    structurelist::butEtengi_Click(*f);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(boxes.boxes().size(), 1);

    peer().expect(721, "123456;", 0).list({});
    peer().expect(593, "123456", 1).replyOk().record("SJ");
    sveit();
    structurelist::butEtengi_Click(*f);
    EXPECT_EQ(calls, (QStringList{"SkraSkiptiadferd 123456 J", "SynaUppgjor 123456 %"}));

    calls.clear();
    f->optTeg(1)->setValue(true);
    peer().expect(721, "123456;", 0).list({});
    peer().expect(593, "123456", 1).replyOk().record("S ");
    peer().expect(658, "123456;%;", 0).replyOk();
    peer().expect(515, "123456;00;L;S;", 0).replyOk();
    expectListing(1, {kLod, kMhl01, kMhl02, kMhl03});
    sveit();
    structurelist::butEtengi_Click(*f);
    EXPECT_TRUE(status.history().contains("Uppgjöri lokið"));
    EXPECT_EQ(calls, QStringList{"SynaUppgjor 123456 %"});

    // No check and no division figure: the method is asked; area is stored, then the overview.
    calls.clear();
    f->optTeg(0)->setValue(true);
    val = 1;
    peer().expect(721, "123456;", 0).list({});
    peer().expect(593, "123456", 1).replyOk().record("H ");
    peer().expect(658, "123456;%;", 0).replyOk();
    peer().expect(593, "123456;L;", 1).replyOk().record("H ");
    sveit();
    structurelist::butEtengi_Click(*f);
    EXPECT_EQ(calls, (QStringList{"frmAdferd L H Lóðin er handskipt, reikna nýja skiptingu?", "SkraSkiptiadferd 123456 F",
                                  "SynaUppgjor 123456 %"}));
}

TEST_F(UppgjorTest, StructureSettlement) {
    frmVMhl* f = own();
    row(f, 1);
    structurelist::butMUppgj_Click(*f);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekkert matshlutauppgjör fyrir jarðarfærslu"});

    // Structure 01, method R: computed by the server.
    row(f, 2);
    peer().expect(515, "123456;01;M;", 0).replyOk();
    synaFaerslur();
    structurelist::butMUppgj_Click(*f);
    EXPECT_TRUE(status.history().contains("Uppgjöri lokið"));
    EXPECT_EQ(calls, (QStringList{"SynaUppgjor 123456 01"}));

    // Structure 02, method "0": the settlement of the structure, its records read and dropped.
    calls.clear();
    row(f, 3);
    peer().expect(593, "123456;M;02;", 1).replyOk().record("S ");
    peer().expect(572, "12345602", 0).list({"a;", "b;"});
    synaFaerslur();
    structurelist::butMUppgj_Click(*f);
    EXPECT_EQ(calls, (QStringList{"SynaUppgjor 123456 02"}));

    calls.clear();
    const qsizetype adur = status.history().size();
    peer().expect(593, "123456;M;02;", 1).replyOk().record("S ");
    peer().expect(572, "12345602", 0).replyCode(-243);
    structurelist::butMUppgj_Click(*f);
    EXPECT_TRUE(status.history().mid(adur).contains("Villa: (-243) í uppgjöri"));
    EXPECT_FALSE(status.history().mid(adur).contains("Uppgjöri lokið"));
    EXPECT_TRUE(calls.isEmpty()) << "no records window";

    // Structure 03, kind P, divided by hand and kept so: the pending settlement is cleared.
    row(f, 4);
    val = 1;
    peer().expect(593, "123456;M;03;", 1).replyOk().record("H ");
    peer().expect(723, "123456;03;301;", 0).replyOk();
    structurelist::butMUppgj_Click(*f);
    EXPECT_EQ(calls, (QStringList{"frmAdferd M H Matshluta 03 er handskipt, reikna nýja skiptingu?"}));
}

TEST_F(UppgjorTest, ADivisionFigureIsSentWhenTheRowIsLeft) {
    frmVMhl* f = own();
    adapters::SpreadGrid& g = *f->sprVMhl;
    g.SetText(10, 3, QStringLiteral("12"));
    structurelist::sprVMhl_Change(10, 3);
    structurelist::sprVMhl_LeaveCell(*f, 10, 3, 11, 3);
    g.setRow(3);
    g.setCol(10);
    EXPECT_EQ(g.ForeColor(), adapters::QBColor(12));
    peer().expect(611, "update tmat:mhl set skm3 = 12 where landnr = 123456 and mhlnr = '02'", 0).replyOk();
    structurelist::sprVMhl_LeaveCell(*f, 11, 3, 11, 4);
    g.setRow(3);
    g.setCol(2);
    EXPECT_EQ(g.ForeColor(), adapters::QBColor(1));
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);

    // A row without a structure number sends nothing.
    g.SetText(1, 4, QString());
    structurelist::sprVMhl_Change(10, 4);
    structurelist::sprVMhl_LeaveCell(*f, 10, 4, 10, 5);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

}  // namespace
