#include "propertiesfixture.h"

#include "FrmFasteignNotaein.h"
#include "frmAllarFasteignir.h"
#include "vbcontrols.h"

namespace {

using properties::frmAllarFasteignir;
using A = frmAllarFasteignir;

class FrmAllarFasteignirTest : public PropertiesTest {
protected:
    void SetUp() override {
        PropertiesTest::SetUp();
        core::propertyHooks().yfirlitLandnr = [] { return QStringLiteral("123456"); };
        core::propertyHooks().yfirlitBirtLandnr = [] { return QStringLiteral("L123456"); };
    }
    void TearDown() override {
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(frmAllarFasteignir::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::FrmFasteignNotaein::ifLoaded())})
            if (f) f->Unload();
        PropertiesTest::TearDown();
    }
    void expectList() {
        peer().expect(537, "123456;1;", 0)
            .list({"1;2001234;010101;Aðalgata 1;1110;Einbýli;x;x;x;F2001234;",
                   "2;2001235;010102;Aðalgata 1;1110;Einbýli;x;x;x;F2001235;",
                   "0;2001236;010103;Aðalgata 1;1110;Einbýli;x;x;x;F2001236;"});
    }
    frmAllarFasteignir* load() {
        expectList();
        return frmAllarFasteignir::instance();
    }
    static long background(frmAllarFasteignir* f, int col, int row) {
        f->sprFasteignir->setRow(row);
        f->sprFasteignir->setCol(col);
        return f->sprFasteignir->BackColor();
    }
};

TEST_F(FrmAllarFasteignirTest, ListsEveryPropertyDeletedOnesMarked) {
    frmAllarFasteignir* f = load();
    EXPECT_EQ(f->Caption(), "Fasteignir á landeign L123456");
    ASSERT_EQ(f->sprFasteignir->MaxRows(), 3);
    EXPECT_EQ(f->sprFasteignir->GetText(A::kFasteignr, 1), "F2001234");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kStada, 1), "Staðfest");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kStada, 2), "Eytt");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kStada, 3), "Óstaðfest");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kEytt, 2), "E");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kLykill, 2), "2001235");
    EXPECT_EQ(background(f, 3, 2), 0x80000018);
    EXPECT_NE(background(f, 3, 1), 0x80000018);
    EXPECT_FALSE(f->sprFasteignir->ColHidden(A::kFlokkun));
    EXPECT_FALSE(f->cmdnota->isHidden()) << "started with /f";
}

TEST_F(FrmAllarFasteignirTest, BuildingOfficialsWithoutTheSwitchSeeNoClassNorUsageUnits) {
    rofiF = false;
    core::session().gByggingarfulltrui = true;
    frmAllarFasteignir* f = load();
    EXPECT_TRUE(f->sprFasteignir->ColHidden(A::kFlokkun));
    EXPECT_EQ(f->sprFasteignir->GetText(A::kTexti, 1), "Einbýli");
    EXPECT_TRUE(f->cmdnota->isHidden());
}

TEST_F(FrmAllarFasteignirTest, ADeletedPropertyOpensItsHistoryAndTheListStays) {
    frmAllarFasteignir* f = load();
    f->sprFasteignir->setActiveCell(1, 2);
    for (int i = 0; i < 2; ++i) {
        peer().expect(536, "2001235;", 0).list({});
        QString caption;
        boxes.onDialog("frmFasteignSaga", [&](QDialog& d) {
            caption = d.windowTitle();
            d.reject();
        });
        if (i == 0) f->Command1->press();
        else f->cmdnota->press();
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" F2001235"))) << caption.toStdString();
        if (auto* s = properties::frmFasteignSaga::ifLoaded()) s->Unload();
    }
}

TEST_F(FrmAllarFasteignirTest, TheListIsReadAgainAfterACardNotAfterTheUsageUnits) {
    frmAllarFasteignir* f = load();
    f->sprFasteignir->setActiveCell(1, 1);
    peer().expect(535, "2001234;", 40).list({"F;2001234;Heiti;;;;;;1;;;;;;1;F2001234;"});
    boxes.onDialog("FrmFasteign", [](QDialog& d) { d.reject(); });
    expectList();
    f->sprFasteignir_DblClick(2, 1);
    EXPECT_EQ(link.problems(), "");

    peer().expect(535, "2001234;", 40).list({"F;2001234;Heiti;;;;;;1;;;;;;1;F2001234;"});
    bool shown = false;
    boxes.onDialog("FrmFasteignNotaein", [&](QDialog& d) {
        shown = true;
        d.reject();
    });
    f->cmdnota->press();
    EXPECT_TRUE(shown);
}

TEST_F(FrmAllarFasteignirTest, TheOverviewsButtonShowsIt) {
    expectList();
    bool shown = false;
    boxes.onDialog("frmAllarFasteignir", [&](QDialog& d) {
        shown = true;
        static_cast<frmAllarFasteignir&>(d).cmdTilBaka->press();
    });
    core::callHook(core::propertyHooks().frmAllarFasteignir, "frmAllarFasteignir");
    EXPECT_TRUE(shown);
    EXPECT_EQ(frmAllarFasteignir::ifLoaded(), nullptr);
}

TEST(FrmAllarFasteignirSize, KeepsItsWidthAndAHeightOfAtLeast3900) {
    const A::Staerd s = A::staerdFyrir(5000, 2000, 0);
    EXPECT_EQ(s.breidd, 11745);
    EXPECT_EQ(s.haed, 3900);
    EXPECT_EQ(s.hnappar, 3900 - 960);
    EXPECT_EQ(s.grind, 3900 - 1110);
    EXPECT_EQ(A::staerdFyrir(20000, 9000, 2).breidd, 20000) << "maximised keeps its width";
}

}  // namespace
