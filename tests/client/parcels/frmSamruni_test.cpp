#include "frmSamruni.h"

#include "qtprint.h"
#include "samrunaskil.h"
#include "searchhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <gtest/gtest.h>

namespace {

// The parcel form as the merge window sees it: what it was told.
class FakeParcelForm : public adapters::VbForm, public parcels::Samrunaform {
public:
    FakeParcelForm() : adapters::VbForm(QStringLiteral("frmStofn2")) {}
    void setHalda(bool h) override { log << QStringLiteral("Halda=%1").arg(h); }
    void setBuidAdVista(bool v) override { log << QStringLiteral("BuidAdVista=%1").arg(v); }
    void setSamruni(bool s) override { log << QStringLiteral("Samruni=%1").arg(s); }
    void falaSamrunahnappa() override { log << "falaSamrunahnappa"; }
    void byrjaNyjaLandeign() override { log << "byrjaNyjaLandeign"; }
    bool optHa() const override { return ha; }
    void setTxtFFlmal(double f) override { flatarmal = f; log << "txtFFlmal"; }
    void setTxtSvfnb(const QString& s) override { log << "txtSvfnb=" + s; }
    QStringList log;
    bool ha = false;
    double flatarmal = -1;
};

struct Row {
    QString lnr, staerd = "100", eining = "m²", eignir = "0", landnr, fasteignir = "0";
};

struct SamruniTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gNotandaNr = 7;
        core::workWindows() = {};
        parcels::samrunaHooks() = {};
        parcels::samrunaHooks().frmStofn2 = [this] {
            if (!parcelForm) {
                parcelForm = new FakeParcelForm;
                parcelForm->Load();
            }
            return parcelForm.data();
        };
        search::searchHooks() = {};
        search::searchHooks().FaLod = [this](const QString& l, int k, int) {
            faLod << QStringLiteral("%1;%2").arg(l).arg(k);
        };
        form = &parcels::samruni();
        form->gfrmKalladi = "Nyja";
        form->sveitarfelag = "000001";
    }
    void TearDown() override {
        if (form) form->Unload();
        if (parcelForm) parcelForm->Unload();
        ClientTest::TearDown();
    }
    void rows(std::initializer_list<Row> list) {
        adapters::SpreadGrid& g = *form->sprSamruni;
        g.setMaxRows(int(list.size()));
        int r = 1;
        for (const Row& row : list) {
            const QString landnr = row.landnr.isNull() ? row.lnr : row.landnr;
            const QString cells[] = {row.lnr, "Heiti " + row.lnr, row.staerd, row.eining, row.eignir, landnr, row.fasteignir};
            for (int c = 2; c <= 8; ++c) g.SetText(c, r, cells[c - 2]);
            ++r;
        }
    }
    void keep(int row) {
        form->sprSamruni->setActiveCell(2, row);
        form->mnuHaldanumeri_Click();
    }
    QPointer<parcels::frmSamruni> form;
    QPointer<FakeParcelForm> parcelForm;
    QStringList faLod;
};

TEST_F(SamruniTest, OneParcelIsNoMerge) {
    rows({{"101"}, {"", "0", "m²", "0", ""}});
    form->cmdStadfesta_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Aðeins ein lóð. Samruni ekki framkvæmdur"});
    EXPECT_EQ(boxes.boxes().first().style, 64);
}

TEST_F(SamruniTest, AParcelToDeleteMustHaveNoAssetsUnlessItIsKeptOrARequest) {
    rows({{"101", "100", "m²", "2"}, {"102", "100", "m²", "3"}});
    keep(1);
    form->cmdStadfesta_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Eignir verður að flytja af landeign 102 sem á að eyða áður en þessi aðgerð er keyrð"});
    EXPECT_EQ(boxes.boxes().first().style, 16);
    boxes.clear();
    rows({{"101", "100", "m²", "0", "101", "0"}, {"102", "100", "m²", "0", "102", "4"}});
    form->cmdStadfesta_Click();
    EXPECT_EQ(boxes.texts(),
              QStringList{"Fasteignir verður að sameina/eyða af landeign 102 sem á að eyða áður en þessi aðgerð er keyrð"});
}

TEST_F(SamruniTest, ARefusalOf99LeavesTheWindowAndTheParcelFormAlone) {
    rows({{"101"}, {"102"}, {"103"}});
    keep(2);
    peer().expect(787, "1;12;101#102#103#;").replyOk();
    peer().expect(788, "", 0).replyCode(99).record("Samruni læstur");
    form->cmdStadfesta_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Villa: Samruni læstur (99)"});
    EXPECT_EQ(status.message(), "Villa: Samruni læstur (99)");
    EXPECT_FALSE(parcelForm);
    EXPECT_TRUE(faLod.isEmpty());
    EXPECT_TRUE(form->isLoaded());
}

TEST_F(SamruniTest, AnotherRefusalIsToldAndTheKeptParcelIsOpenedForTheMerge) {
    rows({{"101"}, {"102"}, {"103"}});
    keep(2);
    peer().expect(787, "1;12;101#102#103#;").replyOk();
    peer().expect(788, "", 0).replyCode(5).record("Eitthvað");
    form->cmdStadfesta_Click();
    EXPECT_TRUE(boxes.texts().contains("Villa: Eitthvað (5)"));
    EXPECT_EQ(faLod, QStringList{"102;565"});
    EXPECT_EQ(core::session().gLandnr, "102");
    ASSERT_TRUE(parcelForm);
    EXPECT_EQ(parcelForm->log, (QStringList{"falaSamrunahnappa", "txtFFlmal", "txtSvfnb=000001", "Halda=0",
                                            "BuidAdVista=0", "Samruni=1", "Halda=1"}));
    EXPECT_EQ(core::workWindows().gKallandiForm.get(), parcelForm.data());
    EXPECT_EQ(core::session().gBreytingarhamur, 1);
}

TEST_F(SamruniTest, ARequestStoresTheRowsAndNotesThatThePropertiesMerge) {
    core::session().gByggingarfulltrui = true;
    form->Unload();
    form = &parcels::samruni();
    EXPECT_EQ(form->Caption(), "Beiðni um samruna landeigna");
    rows({{"101", "100", "m²", "5"}, {"102"}, {"103", "100", "m²", "0", "103", "2"}});
    keep(2);
    form->ChkSameinafasteignir->setValue(1);
    peer().expect(787, "1;12;101#102#103#;").replyOk();
    peer().expect(788, "", 0).replyOk();
    peer().expect(893, "102;101;1;1", 1).replyOk();
    peer().expect(893, "102;102;1;0", 1).replyOk();
    peer().expect(893, "102;103;1;0", 1).replyOk();
    peer().expect(655, "102;7;Fasteignir af L101,L103 sameinast á L102;0;", 1).replyOk();
    form->cmdStadfesta_Click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(form->gStaerdLodar, "300");
    EXPECT_FALSE(parcelForm->log.contains("txtFFlmal"));
}

TEST_F(SamruniTest, AStoredParcelLeftOutOfTheGridIsRemovedFirst) {
    peer().expect(894, "101;", 40).list({"0;A;Aa;100;m²;0;101;0;0;", "0;B;Bb;100;m²;0;102;0;0;",
                                         "0;C;Cc;100;m²;0;103;0;0;"});
    EXPECT_TRUE(form->SaekjaSamruna("101"));
    EXPECT_EQ(form->sprSamruni->MaxRows(), 3);
    form->sprSamruni->DeleteRows(2);
    form->sprSamruni->setMaxRows(2);
    peer().expect(893, "102;0;0;2;", 1).replyOk();
    peer().expect(787, "1;8;101#103#;").replyOk();
    peer().expect(788, "", 0).replyOk();
    form->cmdStadfesta_Click();
    EXPECT_FALSE(form->gsamrunicol.has_value());
    EXPECT_TRUE(parcelForm->log.contains("byrjaNyjaLandeign"));
}

TEST_F(SamruniTest, TheStoredMergeTakesEachParcelOnceAndAKeepFieldThatIsNoNumberKeepsNothing) {
    peer().expect(894, "101;", 40).list({"x;A;Aa;100;m²;0;101;0;1;", "2;B;Bb;100;m²;0;102;0;1;",
                                         "1;A;Aa;100;m²;0;101;0;1;"});
    EXPECT_TRUE(form->SaekjaSamruna("101"));
    EXPECT_EQ(form->sprSamruni->MaxRows(), 2);
    EXPECT_EQ(form->sprSamruni->GetText(1, 1), "0");
    EXPECT_EQ(form->sprSamruni->GetText(1, 2), "1");
    EXPECT_FALSE(form->erHaldid(2));   // ticked, not kept
    EXPECT_EQ(form->ChkSameinafasteignir->Value(), 1);
    EXPECT_EQ(form->gsamrunicol->count(), 2);
}

struct AreaCase {
    const char* name;
    bool ha;
    double expected;
};

TEST_F(SamruniTest, TheMergedAreaSumsEveryParcelOfTheMerge) {
    const AreaCase cases[] = {{"square metres", false, 6200}, {"hectares", true, 0.62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows({{"101", "1200", "m²"}, {"", "0,5", "ha", "0", "102"}});
        peer().expect(787, "1;8;101#102#;").replyOk();
        peer().expect(788, "", 0).replyOk();
        parcels::samrunaHooks().frmStofn2();
        parcelForm->ha = c.ha;
        form->cmdStadfesta_Click();
        EXPECT_NEAR(parcelForm->flatarmal, c.expected, 1e-9);
    }
}

TEST_F(SamruniTest, TheKeepMarkMovesOnlyWhenTheUserAgrees) {
    rows({{"101"}, {"102"}});
    keep(1);
    EXPECT_TRUE(form->erHaldid(1));
    EXPECT_TRUE(boxes.texts().isEmpty());
    boxes.answer(7);
    form->sprSamruni->SetText(1, 2, "1");   // the user ticked row 2
    keep(2);
    EXPECT_EQ(boxes.texts(), QStringList{"Hætta við að halda landeignanúmeri 101 og setja 102 í staðinn"});
    EXPECT_TRUE(form->erHaldid(1));
    EXPECT_EQ(form->sprSamruni->GetText(1, 2), "0");
    boxes.answer(6);
    keep(2);
    EXPECT_FALSE(form->erHaldid(1));
    EXPECT_TRUE(form->erHaldid(2));
    // Ctrl+D on the only row empties it and keeps one row
    rows({{"101"}});
    boxes.answer(6);
    int key = 68;
    form->sprSamruni_KeyDown(key, 2);
    EXPECT_EQ(boxes.texts().last(), "Viltu eyða þessari línu (lnr 101)");
    EXPECT_EQ(form->sprSamruni->MaxRows(), 1);
    EXPECT_EQ(form->sprSamruni->GetText(7, 1), "");
}

}  // namespace
