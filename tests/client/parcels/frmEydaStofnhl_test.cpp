#include "frmEydaStofnhl.h"

#include "deliveryhooks.h"
#include "frmAfhenda.h"
#include "frmVMhl.h"
#include "fpedit.h"
#include "frmVilla.h"
#include "matshlutalistaskil.h"
#include "qtprint.h"
#include "searchhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vinnsla.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using parcels::frmEydaStofnhl;

class FakeStructureList : public adapters::VbForm, public search::Matshlutalisti {
public:
    FakeStructureList() : adapters::VbForm(QStringLiteral("frmVMhl")) {}
    void synaUtanVinnugrunns() override {}
    void butTilbaka_Click() override { ++backs; }
    void setLodarnafn(const QString&) override {}
    int backs = 0;
};

struct EydaTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gNotandaNr = 105;
        core::session().gBeidniFlagg = 40;
        core::session().gLodarkall = 0;
        core::StillaAfhendaMyndHook() = nullptr;
        for (const char* n : {"frmLand", "frmStofn2"}) {
            auto* f = new adapters::VbForm(QString::fromLatin1(n));
            f->Load();
            others << f;
        }
        list = new FakeStructureList;
        list->Load();
        list->show();
        others << list.data();
        form = frmEydaStofnhl::instance();
        form->lbLandnr->setCaption("L900001");
        form->lbLandnr->setTag("900001");
        form->sprStofnhl->SetText(1, 2, "900001");
        form->sprStofnhl->SetText(3, 2, "Nýlóð");
        form->cmbDelSkyr->AddItem("12:Ofskráð");
        form->cmbDelSkyr->AddItem("13:Annað");
        form->cmbDelSkyr->setItemData(1, 1);
        form->cmbDelSkyr->AddItem("Röng skráning");
    }
    void TearDown() override {
        if (form && form->isLoaded()) form->Unload();
        for (const auto& f : others)
            if (f && f->isLoaded()) f->Unload();
        core::StillaAfhendaMyndHook() = nullptr;
        ClientTest::TearDown();
    }
    void choose(int i, const QString& nanar = {}) {
        form->cmbDelSkyr->setListIndex(i);
        form->txtNanar->setText(nanar);
    }
    bool loaded(const char* name) { return adapters::findForm(QString::fromLatin1(name)) != nullptr; }
    StandInMainWindow mainWindow;
    QPointer<frmEydaStofnhl> form;
    QPointer<FakeStructureList> list;
    QList<QPointer<adapters::VbForm>> others;
};

TEST_F(EydaTest, TheChecksComeFirstForBothActions) {
    struct Case {
        const char* name;
        int reason;
        QString nanar, row2;
        QString message;
    };
    const Case cases[] = {
        {"no reason", -1, "", "900001", "Vantar að velja skýringu"},
        {"an explanation is required", 1, "  ", "900001", "Vantar nánari skýringu"},
        {"grid row 2 empty", 0, "", " ", "Fann ekki landeignanúmer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (adapters::VbButton* b : {form->butEyda, form->butTilkSysl}) {
            boxes.clear();
            choose(c.reason, c.nanar);
            form->sprStofnhl->SetText(1, 2, c.row2);
            b->click();
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            EXPECT_TRUE(form->isLoaded());
        }
    }
}

TEST_F(EydaTest, TheDeletionTextTakesTheReasonParts) {
    struct Case {
        const char* name;
        QString entry, nanar, t, field;
    };
    const Case cases[] = {
        {"no ':' gives code 99 and the whole entry", "Röng skráning", "sjá bréf", "900001;105;99;Röng skráning sjá bréf;", ""},
        {"code 12 without an explanation ends in a blank", "12:Ofskráð", "", "900001;105;12;Ofskráð ;", "Ofskráð"},
        {"a typed ';' adds no field", "12: Ofskráð", "a;b;c", "900001;105;12;Ofskráð a b,c;", "Ofskráð"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const parcels::Eydingarastaeda a = parcels::lesaAstaedu(c.entry);
        EXPECT_EQ(parcels::eydingartexti("900001", 105, a, c.nanar).text(), c.t);
        EXPECT_EQ(a.svid, c.field);
    }
}

TEST_F(EydaTest, AWorkOnlyParcelWithOnlyItsOriginLeftIsDeleted) {
    choose(2, "sjá bréf");
    peer().expect(712, "900001;", 0).replyCode(0, "96");
    peer().expect(785, "900001;", 40).list({"R;900000;S12;Móðurlóð;", "x;900001;Nýlóð;"});
    peer().expect(665, "900001;105;99;Röng skráning sjá bréf;", 0).replyOk();
    form->butEyda->click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, "Landeign (900000 Móðurlóð) stofnuð úr \r\n900001 Nýlóð\r\n");
    EXPECT_EQ(boxes.boxes()[0].title, "Sería S12");
    EXPECT_EQ(boxes.boxes()[1].text,
              "Núna er ekkert nema upprunalandeignin eftir í hópnum og því hægt að henda henni úr vinnugrunni");
    EXPECT_EQ(boxes.boxes()[1].title, "Athugið");
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(core::session().gLodarkall, 665);
    EXPECT_FALSE(loaded("frmLand"));
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(list->backs, 1);
}

TEST_F(EydaTest, AnOriginWhoseSizeMustBeFixedGetsItsPendingAction) {
    choose(0);
    peer().expect(712, "900001;", 0).replyCode(0, "96");
    peer().expect(785, "900001;", 40).list({"S;900000;S12;Móðurlóð;", "x;900001;Nýlóð;", "x;900002;Önnur;"});
    peer().expect(546, "900000;", 0).replyCode(0, "99");
    peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyOk();
    peer().expect(722, "900000;*;304;", 0).replyOk();
    form->butEyda->click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Stofnaðar landeignir úr (900000 Móðurlóð)\r\n"));
    EXPECT_EQ(boxes.boxes()[1].text, "Ath að laga stærð upprunalandeignar(900000)");
}

TEST_F(EydaTest, ConfirmationOwedOpensTheDeliveryWindowFirst) {
    struct Case {
        const char* name;
        bool cleared;
    };
    for (const Case c : {Case{"the delivery window cleared the flag", true}, Case{"the flag stays: delete", false}}) {
        SCOPED_TRACE(c.name);
        form->VerdurAdStadfesta = true;
        form->butEyda->setEnabled(true);
        choose(0);
        QStringList calls;
        core::StillaAfhendaMyndHook() = [&](const QString& l, const QString& lysing, const QString& heiti, int hamur,
                                            const QString& birt) {
            calls << QStringList{l, lysing, heiti, QString::number(hamur), birt}.join('|');
            if (c.cleared) form->VerdurAdStadfesta = false;
        };
        peer().expect(712, "900001;", 0).replyOk();
        peer().expect(200, "900001; ;L;", 1).reply().record("Reykjavík");
        if (!c.cleared) peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyOk();
        form->butEyda->click();
        EXPECT_EQ(calls, QStringList{"900001|Nýlóð|Reykjavík|3|L900001"});
        if (c.cleared) {
            EXPECT_FALSE(form->butEyda->isEnabled());
            EXPECT_TRUE(form->isLoaded());
        } else {
            EXPECT_FALSE(form->isLoaded());
        }
    }
}

// The confirmation owed goes through the delivery window, whose completed confirmation unloads this
// window while it is shown; the parcel, confirmed, is then deleted.
TEST_F(EydaTest, AConfirmationThatUnloadsTheWindowLetsTheDeleteGoOn) {
    delivery::installHooks();
    search::searchHooks().FaMatshlutalista = [](const QString&, int, bool&) {};
    form->VerdurAdStadfesta = true;
    choose(0);
    peer().expect(712, "900001;", 0).replyOk();
    peer().expect(200, "900001; ;L;", 1).reply().record("Reykjavík");
    // the delivery window in its confirmation mode
    peer().expect(256, "900001;105;", 40).list({"900001\tNýlóð\tLóð\t00\t7\t\t"});
    peer().expect(712, "900001", 0).replyOk();
    peer().expect(762, "900001;", 1).replyOk().record("Skipt");
    peer().expect(311, "900001;", 40).replyOk().record("F;NYB;");
    peer().expect(752, "", 40).list({"20;Almennt;20;-1;", "NYB;Nýbygging;20;1;"});
    peer().expect(311, "900001;105;", 40).replyOk().record("F;NYB;");
    boxes.onDialog(QStringLiteral("frmAfhenda"), [&](QDialog& d) {
        auto& f = static_cast<delivery::frmAfhenda&>(d);
        peer().expect(463, "900001;888;", 0).replyCode(100);
        peer().expect(720, "900001;1;", 0).replyOk();
        peer().expect(723, "900001;*;304;", 0).replyOk();
        peer().expect(427, "900001;", 0).replyCode(100);
        peer().expect(463, "900001;888;", 0).replyCode(100);
        peer().expect(108, "105;900001;NYB;", 0).replyOk();
        peer().expect(463, "900001;888;", 0).replyCode(100);
        peer().expect(733, "900001;105;;105;108;NYB;Skipt;RAU;", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyOk();   // once the window is closed
        f.Command1(3)->click();
        EXPECT_FALSE(form && form->isLoaded()) << "the confirmation unloads the removal window";
        f.Command1(0)->click();
    });
    form->butEyda->click();
    EXPECT_FALSE(form && form->isLoaded());
    EXPECT_EQ(core::session().gLodarkall, 665);
    EXPECT_FALSE(loaded("frmLand"));
    EXPECT_EQ(list->backs, 1);
    search::searchHooks().FaMatshlutalista = nullptr;
    if (auto* told = structurelist::frmVMhl::ifLoaded()) {
        EXPECT_TRUE(told->Stadfest);
        told->Unload();
    }
}

TEST_F(EydaTest, ARefusedDeleteKeepsTheWindow) {
    choose(0);
    peer().expect(712, "900001;", 0).replyOk();
    peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyCode(0, "05");
    form->butEyda->click();
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(loaded("frmLand"));
    EXPECT_EQ(core::session().gLodarkall, 0);
}

// A transaction the server opened and nothing has closed yet: the notice sends nothing, neither closes
// nor rolls the transaction back, and still closes the window.
TEST_F(EydaTest, AnOpenTransactionStopsTheNoticeAndClosesTheWindow) {
    choose(0);
    peer().expect(803, "", 0).replyOk();
    ASSERT_TRUE(core::ByrjaVinnslu(1));
    peer().expect(720, "900001;0;", 0).replyOk();
    form->butTilkSysl->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Það er transaction í gangi.  Ekki hægt að halda áfram með þetta"});
    EXPECT_FALSE(form->isLoaded());
    EXPECT_TRUE(loaded("frmLand"));
    EXPECT_TRUE(core::session().gIVinnslu);
}

TEST_F(EydaTest, TheNoticeGoesInTheWorkDatabase) {
    form->blSendaqvr = true;
    choose(0, "sjá bréf");
    const std::string t = "900001;105;12;Ofskráð sjá bréf;";
    peer().expect(720, "900001;0;", 0).replyOk();
    peer().expect(768, t, 0).replyOk();
    peer().expect(109, "1", 0).replyCode(0, "01");
    peer().expect(257, "105;900001;0;Ofskráð sjá bréf;SAL; ;", 1).replyOk();
    peer().expect(109, "0", 0).replyOk();
    form->butTilkSysl->click();
    EXPECT_FALSE(form && form->isLoaded());
    for (const char* n : {"frmLand", "frmStofn2", "frmVMhl"}) EXPECT_FALSE(loaded(n)) << n;
    EXPECT_EQ(core::session().gGrunnur, 0);
}

TEST_F(EydaTest, TheMarkGoesInTheWorkDatabase) {
    form->blSendaqvr = false;
    choose(0, "sjá bréf");
    const std::string t = "900001;105;12;Ofskráð sjá bréf;";
    peer().expect(720, "900001;0;", 0).replyOk();
    peer().expect(768, t, 0).replyOk();
    peer().expect(109, "1", 0).replyCode(0, "01");
    peer().expect(685, t, 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    form->butTilkSysl->click();
    EXPECT_TRUE(status.history().contains("Færslu eytt"));
    EXPECT_FALSE(form && form->isLoaded());
    for (const char* n : {"frmLand", "frmStofn2", "frmVMhl"}) EXPECT_FALSE(loaded(n)) << n;
}

}  // namespace
