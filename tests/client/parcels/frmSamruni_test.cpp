/*
 * Exercises the window that merges parcels, from loading a stored merge into its grid to
 * confirming it against a scripted server. The parcel form, the parcel lookup and the popup menu
 * are replaced through hooks that log what they receive, so SetUp installs them before it opens
 * the window. A test loads rows, may mark one as kept, queues the server's replies and then
 * confirms; replies are queued before the action that asks for them. A merge that goes through
 * hides the window and passes its result to the parcel form.
 */
#include "frmSamruni.h"

#include "pointer.h"
#include "qtprint.h"
#include "samrunaskil.h"
#include "searchhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vinnugluggar.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // The log gets just the name, while the value goes to flatarmal, so that the area can be
    // compared with a tolerance instead of as text.
    void setTxtFFlmal(double f) override { flatarmal = f; log << "txtFFlmal"; }
    void setTxtSvfnb(const QString& s) override { log << "txtSvfnb=" + s; }
    QStringList log;
    bool ha = false;
    // Starts at -1, which no sum of areas gives, so an area that was never set is not mistaken for
    // a result.
    double flatarmal = -1;
};

// A parcel of the merge as the server's stored merge sends it.
struct Row {
    // The order matters, because tests fill the fields by position. A landnr left out stays null
    // and rows() then uses lnr for it; an empty lnr with a landnr of its own makes a row that has
    // no lnr but is still a parcel.
    QString lnr, staerd = "100", eining = "m²", eignir = "0", landnr, fasteignir = "0";
};

struct SamruniTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gNotandaNr = 7;
        core::workWindows() = {};
        parcels::samrunaHooks() = {};
        // The form is created when the hook is first called, so a null parcelForm after a test
        // step shows that the merge window never asked for it. Later calls return the same form.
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
        // Stands for the user's choice: it notes the caption of the first menu item and returns
        // that item, so a right click in keep() runs the keep command at once.
        adapters::setPopupMenuHook([this](adapters::VbMenu* m) -> adapters::VbMenu* {
            popups << m->items().first()->Caption();
            return m->items().first();
        });
        open();
    }
    void TearDown() override {
        // The hook's lambda refers to this fixture, so it must not outlast the test.
        adapters::setPopupMenuHook({});
        if (form) form->Unload();
        if (parcelForm) parcelForm->Unload();
        ClientTest::TearDown();
    }
    // The window as the parcel form opens it, shown and active.
    void open() {
        // Unloading first gives a window set up anew from the current session; the request test
        // relies on this when it changes the session and opens again.
        if (form) form->Unload();
        form = &parcels::samruni();
        form->gfrmKalladi = "Nyja";
        form->sveitarfelag = "000001";
        show();
    }
    void show() {
        form->Show(0);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // The rows come as the stored merge of parcel 101, none of them kept.
    void rows(std::initializer_list<Row> list) {
        std::vector<std::string> records;
        for (const Row& row : list) {
            const QString landnr = row.landnr.isNull() ? row.lnr : row.landnr;
            const QString heiti = row.lnr.isEmpty() ? QString() : "Heiti " + row.lnr;
            // One record has ten fields in the order of the grid's columns, starting with the keep
            // field. {"101"} becomes 0;101;Heiti 101;100;m²;0;101;0;0; with an empty last field.
            records.push_back(QStringList{"0", row.lnr, heiti, row.staerd, row.eining, row.eignir, landnr, row.fasteignir, "0", ""}
                                  .join(u';')
                                  .toStdString());
        }
        peer().expect(894, "101;", 40).list(records);
        ASSERT_TRUE(form->SaekjaSamruna("101"));
    }
    // The keep command of the row's popup menu, opened by a right click on its number.
    void keep(int row) { pointer::clickCell(*form->sprSamruni, 2, row, Qt::RightButton); }
    void confirm() { QTest::mouseClick(form->cmdStadfesta, Qt::LeftButton); }
    QPointer<parcels::frmSamruni> form;
    QPointer<FakeParcelForm> parcelForm;
    QStringList faLod;
    QStringList popups;
};

TEST_F(SamruniTest, OneParcelIsNoMerge) {
    // the one parcel and the empty row the Down key adds below it
    rows({{"101"}});
    pointer::clickCell(*form->sprSamruni, 2, 1);
    QTest::keyClick(form->sprSamruni, Qt::Key_Down);
    // The grid has two rows by now, so the message below shows that confirming counts parcels and
    // not rows. No server reply is queued, as the merge stops before anything is sent.
    ASSERT_EQ(form->sprSamruni->MaxRows(), 2);
    EXPECT_EQ(form->sprSamruni->ActiveRow(), 2);
    confirm();
    EXPECT_EQ(boxes.texts(), QStringList{"Aðeins ein lóð. Samruni ekki framkvæmdur"});
    EXPECT_EQ(boxes.boxes().first().style, 64);
}

TEST_F(SamruniTest, AParcelToDeleteMustHaveNoAssetsUnlessItIsKeptOrARequest) {
    // Parcel 101 has 2 assets but is kept, so it does not stop the merge; 102 has 3 and would be
    // deleted, so the message names it.
    rows({{"101", "100", "m²", "2"}, {"102", "100", "m²", "3"}});
    keep(1);
    EXPECT_EQ(popups, QStringList{"Halda landeignanúmeri 101"});
    confirm();
    EXPECT_EQ(boxes.texts(), QStringList{"Eignir verður að flytja af landeign 102 sem á að eyða áður en þessi aðgerð er keyrð"});
    EXPECT_EQ(boxes.boxes().first().style, 16);
    boxes.clear();
    // Here both parcels have 0 in the assets field, and 102 has 4 in the properties field, which
    // brings up the other message.
    rows({{"101", "100", "m²", "0", "101", "0"}, {"102", "100", "m²", "0", "102", "4"}});
    confirm();
    EXPECT_EQ(boxes.texts(),
              QStringList{"Fasteignir verður að sameina/eyða af landeign 102 sem á að eyða áður en þessi aðgerð er keyrð"});
}

TEST_F(SamruniTest, ARefusalOf99LeavesTheWindowAndTheParcelFormAlone) {
    rows({{"101"}, {"102"}, {"103"}});
    keep(2);
    // The second field is the length of the list after it: three parcels of four characters each,
    // 101#102#103#, make 12. Two such parcels make 8 in the tests further down.
    peer().expect(787, "1;12;101#102#103#;").replyOk();
    peer().expect(788, "", 0).replyCode(99).record("Samruni læstur");
    confirm();
    EXPECT_EQ(boxes.texts(), QStringList{"Villa: Samruni læstur (99)"});
    EXPECT_EQ(status.message(), "Villa: Samruni læstur (99)");
    // Code 99 ends the merge at once: the hook was not called, no parcel was looked up and the
    // window stays in view.
    EXPECT_FALSE(parcelForm);
    EXPECT_TRUE(faLod.isEmpty());
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SamruniTest, AnotherRefusalIsToldAndTheKeptParcelIsOpenedForTheMerge) {
    rows({{"101"}, {"102"}, {"103"}});
    keep(2);
    peer().expect(787, "1;12;101#102#103#;").replyOk();
    // Any code that is not 99 may not stop the work, and 5 shows it: the error is told, but the
    // kept parcel is still opened and the window hidden.
    peer().expect(788, "", 0).replyCode(5).record("Eitthvað");
    confirm();
    EXPECT_TRUE(boxes.texts().contains("Villa: Eitthvað (5)"));
    EXPECT_EQ(faLod, QStringList{"102;565"});
    EXPECT_EQ(core::session().gLandnr, "102");
    ASSERT_TRUE(parcelForm);
    // The list is compared in order. Halda is first cleared and then set again as the last step,
    // after Samruni, so a change of order in the window fails here.
    EXPECT_EQ(parcelForm->log, (QStringList{"falaSamrunahnappa", "txtFFlmal", "txtSvfnb=000001", "Halda=0",
                                            "BuidAdVista=0", "Samruni=1", "Halda=1"}));
    EXPECT_EQ(core::workWindows().gKallandiForm.get(), parcelForm.data());
    EXPECT_EQ(core::session().gBreytingarhamur, 1);
    EXPECT_TRUE(form->isLoaded());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SamruniTest, ARequestStoresTheRowsAndNotesThatThePropertiesMerge) {
    // The flag must be set before open(), because SetUp has already opened a window without it.
    core::session().gByggingarfulltrui = true;
    open();
    EXPECT_EQ(form->Caption(), "Beiðni um samruna landeigna");
    // Parcel 101 has 5 assets and 103 has 2 properties, and neither is kept. Outside a request
    // each would stop the merge.
    rows({{"101", "100", "m²", "5"}, {"102"}, {"103", "100", "m²", "0", "103", "2"}});
    keep(2);
    pointer::clickMark(form->ChkSameinafasteignir);
    EXPECT_EQ(form->ChkSameinafasteignir->Value(), 1);
    peer().expect(787, "1;12;101#102#103#;").replyOk();
    peer().expect(788, "", 0).replyOk();
    // One message goes out for each row, with the kept parcel 102 first and the row's own parcel
    // second; the kept parcel gets one too.
    peer().expect(893, "102;101;1;1", 1).replyOk();
    peer().expect(893, "102;102;1;0", 1).replyOk();
    peer().expect(893, "102;103;1;0", 1).replyOk();
    // The note goes to the kept parcel and carries the user number 7 from SetUp. Its text lists
    // the other parcels, 101 and 103, as merging into 102.
    peer().expect(655, "102;7;Fasteignir af L101,L103 sameinast á L102;0;", 1).replyOk();
    confirm();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Three parcels of 100 m² give 300. In a request the sum stays in the window and is not
    // written to the parcel form's area field.
    EXPECT_EQ(form->gStaerdLodar, "300");
    EXPECT_FALSE(parcelForm->log.contains("txtFFlmal"));
}

TEST_F(SamruniTest, AStoredParcelLeftOutOfTheGridIsRemovedFirst) {
    // The lnr and the landnr differ on purpose: A, B and C are what the user is shown, while 101,
    // 102 and 103 are what the server is sent.
    peer().expect(894, "101;", 40).list({"0;A;Aa;100;m²;0;101;0;0;", "0;B;Bb;100;m²;0;102;0;0;",
                                         "0;C;Cc;100;m²;0;103;0;0;"});
    EXPECT_TRUE(form->SaekjaSamruna("101"));
    EXPECT_EQ(form->sprSamruni->MaxRows(), 3);
    // B's row taken out by Ctrl+D
    pointer::clickCell(*form->sprSamruni, 3, 2);
    boxes.answer(6);
    QTest::keyClick(form->sprSamruni, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts(), QStringList{"Viltu eyða þessari línu (lnr B)"});
    ASSERT_EQ(form->sprSamruni->MaxRows(), 2);
    // Column 7 holds the landnr; 103 has moved up from row 3 to row 2.
    EXPECT_EQ(form->sprSamruni->GetText(7, 2), "103");
    boxes.clear();
    // Parcel 102 belongs to the stored merge but is no longer in the grid, so its removal is sent,
    // and the merge then names just 101 and 103.
    peer().expect(893, "102;0;0;2;", 1).replyOk();
    peer().expect(787, "1;8;101#103#;").replyOk();
    peer().expect(788, "", 0).replyOk();
    confirm();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The stored set is dropped after the merge. As no row was kept, the parcel form starts a new
    // parcel.
    EXPECT_FALSE(form->gsamrunicol.has_value());
    EXPECT_TRUE(parcelForm->log.contains("byrjaNyjaLandeign"));
}

TEST_F(SamruniTest, TheStoredMergeTakesEachParcelOnceAndAKeepFieldThatIsNoNumberKeepsNothing) {
    // The x in the first keep field is read as 0. The 2 ticks its box without making the row the
    // kept one. The third record repeats 101 and is passed over, so row 1 still shows 0 and not 1.
    // The 1 in the ninth field ticks the box for merging properties.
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
        // 1200 m² and 0,5 ha, which is 5000 m², give 6200 m² or 0.62 ha. The second row has no lnr
        // and still counts, because it has the landnr 102.
        rows({{"101", "1200", "m²"}, {"", "0,5", "ha", "0", "102"}});
        peer().expect(787, "1;8;101#102#;").replyOk();
        peer().expect(788, "", 0).replyOk();
        // Creates the parcel form ahead of the merge, so that its unit can be chosen before
        // confirming reads it.
        parcels::samrunaHooks().frmStofn2();
        parcelForm->ha = c.ha;
        confirm();
        EXPECT_NEAR(parcelForm->flatarmal, c.expected, 1e-9);
        // the confirmation hid the window; the parcel form's merge button shows it again
        show();
    }
}

TEST_F(SamruniTest, TheKeepMarkMovesOnlyWhenTheUserAgrees) {
    rows({{"101"}, {"102"}});
    keep(1);
    EXPECT_TRUE(form->erHaldid(1));
    EXPECT_EQ(form->sprSamruni->GetText(1, 1), "1");
    EXPECT_TRUE(boxes.texts().isEmpty());
    // a click on row 2's box ticks it and asks to swap; No clears the tick
    boxes.answer(7);
    pointer::clickCell(*form->sprSamruni, 1, 2);
    EXPECT_EQ(boxes.texts(), QStringList{"Hætta við að halda landeignanúmeri 101 og setja 102 í staðinn"});
    EXPECT_TRUE(form->erHaldid(1));
    EXPECT_EQ(form->sprSamruni->GetText(1, 2), "0");
    // Yes moves the mark, this time through the popup menu: row 1 loses it and row 2 takes it, so
    // one row at a time is kept.
    boxes.answer(6);
    keep(2);
    EXPECT_FALSE(form->erHaldid(1));
    EXPECT_EQ(form->sprSamruni->GetText(1, 1), "0");
    EXPECT_TRUE(form->erHaldid(2));
    EXPECT_EQ(form->sprSamruni->GetText(1, 2), "1");
    // Ctrl+D on the only row empties it and keeps one row
    open();
    rows({{"101"}});
    pointer::clickCell(*form->sprSamruni, 2, 1);
    boxes.answer(6);
    QTest::keyClick(form->sprSamruni, Qt::Key_D, Qt::ControlModifier);
    // The two questions about swapping are still in the list, so just the last text is compared.
    EXPECT_EQ(boxes.texts().last(), "Viltu eyða þessari línu (lnr 101)");
    EXPECT_EQ(form->sprSamruni->MaxRows(), 1);
    EXPECT_EQ(form->sprSamruni->GetText(7, 1), "");
}

}  // namespace
