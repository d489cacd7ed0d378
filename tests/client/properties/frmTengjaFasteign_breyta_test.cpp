/*
 * Runs the commands that change properties in the window for linking units: merging, deactivating,
 * opening the property dialog and moving the main unit mark. A test opens the window on prepared
 * records, chooses rows, and queues answers for boxes, dialogs and requests before it triggers the
 * command. The queued order is the order the command must follow, with the list reloads last.
 * link.problems() is compared with an empty text at the end, so that an exchange differing from
 * the script shows up.
 */
#include "tengjafasteign_commands.h"

#include "fpedit.h"
#include "frmNyFasteign.h"
#include "pointer.h"
#include "vbcombo.h"

#include <QTest>

namespace {

using namespace tengjaskipanir;

// Adds what the merge tests share: an answer for the picker of surviving properties, and the
// reloads that follow a merge.
class TengjaBreytaTest : public TengjaTest {
protected:
    // The survivor picker's answer: the rows of these numbers chosen, or closed without a choice.
    void survivors(const QStringList& numbers, QStringList* listed = nullptr) {
        // The handler runs later, when the picker opens, so it captures by value; listed is copied
        // as a pointer and the list behind it must still exist then.
        boxes.onDialog(QStringLiteral("frmVelja"), [=](QDialog& d) {
            auto& v = static_cast<core::frmVelja&>(d);
            EXPECT_EQ(v.Caption(), "Veldu þá fasteign sem á að standa eftir");
            adapters::KeyedListView* l = v.lstListi;
            if (listed) {
                for (int i = 1; i <= l->listItems().Count(); ++i)
                    *listed << l->listItems().Item(i)->Text() + u'|' + l->listItems().Item(i)->SubItems(1);
                *listed << (l->MultiSelect() ? "several" : "one");
            }
            if (numbers.isEmpty()) return QTest::mouseClick(v.cmdhaetta, Qt::LeftButton);
            // the first named with a plain click, the others with Ctrl
            bool first = true;
            for (int i = 1; i <= l->listItems().Count(); ++i) {
                adapters::ListItem* r = l->listItems().Item(i);
                if (!numbers.contains(r->Text())) continue;
                // A plain click drops any earlier selection and Ctrl adds to it, so just the first
                // match is clicked plainly. Matches are taken in the order of the list, not of
                // numbers.
                pointer::clickRow(*l, r, Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier);
                first = false;
            }
            QTest::mouseClick(v.cmdVelja, Qt::LeftButton);
        });
    }
    // matseining is the property whose units are asked for after the merge, the first of the
    // survivors when several stay.
    void reloadAfterMerge(const std::string& matseining = "2001234") {
        reloadEignir();
        reloadTil({einingTil("2001241", "1")}, matseining);
        reloadFra();
        noGroup();
    }
};

TEST_F(TengjaBreytaTest, MergingTwoAsksWhichStays) {
    open();
    choose({"2001234", "2001235"});
    QStringList listed;
    survivors({"F2001234"}, &listed);
    // The units of the property that goes are asked for before the question; the empty list lets
    // the merge carry on.
    peer().expect(538, "2001235;", 40).list({});
    boxes.answer(1);
    // Each property chosen is sent with 1 if it stays and 0 if it goes, closed with "#". This list
    // goes ahead of 199, which performs the merge.
    peer().expect(787, longText("2001234,1#2001235,0#"), 0).replyOk();
    peer().expect(199, "99;7;", 0).replyOk();
    reloadAfterMerge();
    QTest::mouseClick(f->cmdSameina, Qt::LeftButton);
    // The second column joins marking and name with a blank, so F2001235, which has no marking,
    // begins with that blank.
    EXPECT_EQ(listed, (QStringList{"F2001234|010101 Aðalgata 1", "F2001235| Aðalgata 1", "one"}));
    EXPECT_EQ(boxes.texts(), QStringList{"Sameina fasteignir F2001235\n Við F2001234"});
    EXPECT_EQ(boxes.boxes().first().style, 1);
    EXPECT_EQ(boxes.boxes().first().title, "Sameining");
    EXPECT_EQ(f->matseining, "2001234");
    EXPECT_FALSE(core::frmVelja::ifLoaded());
    EXPECT_EQ(link.problems(), "");
}

TEST_F(TengjaBreytaTest, FourChosenMayLeaveSeveralStanding) {
    open({fasteign("1", "2001234"), fasteign("1", "2001235"), fasteign("1", "2001236"), fasteign("1", "2001237")});
    choose({"2001234", "2001235", "2001236", "2001237"});
    QStringList listed;
    survivors({"F2001235", "F2001237"}, &listed);
    // Each property that goes gets its own 538, here 2001234 and then 2001236; the two that stay
    // are not asked about.
    peer().expect(538, "2001234;", 40).list({});
    peer().expect(538, "2001236;", 40).list({});
    boxes.answer(1);
    peer().expect(787, longText("2001234,0#2001235,1#2001236,0#2001237,1#"), 0).replyOk();
    peer().expect(199, "99;7;", 0).replyOk();
    reloadAfterMerge("2001235");
    EXPECT_TRUE(fromPropertyMenu(f->mnuSameina));
    EXPECT_EQ(listed.last(), "several");
    // Those going are put on separate lines and those staying are joined with "og". The first
    // survivor, 2001235, becomes the selected property.
    EXPECT_EQ(boxes.texts(), QStringList{"Sameina fasteignir F2001234\nF2001236\n Við F2001235 og F2001237"});
    EXPECT_EQ(f->matseining, "2001235");
    EXPECT_EQ(link.problems(), "");
}

// The cases follow the order of the checks: number chosen, inactive, all unconfirmed, picker,
// remaining units, question, an unconfirmed one going, and finally the server's answer. A case
// that stops early therefore expects no later request or box.
TEST_F(TengjaBreytaTest, AMergeThatCannotGoAhead) {
    const struct {
        const char* name;
        Records eignir = kTvaerEignir;
        QStringList chosen = {"2001234", "2001235"};
        QStringList survivors = {};      // empty: the picker is not shown
        // True when the picker must appear. With it set and no survivors named, survivors() closes
        // the picker with its cancel button.
        bool picker = false;
        bool nonSurvivorHasUnits = false;
        int answer = 1;
        // A code of 0 or more queues both 787 and 199, with this code as the answer to 199; 99 has
        // a message of its own and 88 gets the general one.
        long refused199 = -1;            // -1: 199 not sent
        QStringList texts = {};
    } cases[] = {
        {"one chosen", kTvaerEignir, {"2001234"}, {}, false, false, 1, -1,
         {"Veljið tvær eða fleiri fasteignir til að sameina. Haldið niðri ctrl eða shift meðan smellt er á fasteignir "
          "til að velja fleiri en eina"}},
        {"an inactive among them", {fasteign("1", "2001234"), fasteign("2", "2001235")}, {"2001234", "2001235"}, {}, false,
         false, 1, -1, {"Ekki hægt að sameina óvirkar fasteignir"}},
        {"two unconfirmed", {fasteign("0", "2001234"), fasteign("0", "2001235")}, {"2001234", "2001235"}, {}, false, false, 1,
         -1, {"Ekki hægt að sameina óstaðfestar fasteignir"}},
        {"the picker closed", kTvaerEignir, {"2001234", "2001235"}, {}, true},
        {"the one going still has units", kTvaerEignir, {"2001234", "2001235"}, {"F2001234"}, true, true, 1, -1,
         {"Fasteign F2001235 er ennþá með matseiningar, ráðstafið áður en sameining er framkvæmd"}},
        {"an unconfirmed one that does not stay", {fasteign("1", "2001234"), fasteign("0", "2001235")},
         {"2001234", "2001235"}, {"F2001234"}, true, false, 1, -1,
         {"Sameina fasteignir F2001235\n Við F2001234", "Ekki hægt að sameina óstaðfesta nýja fasteign (F2001235) við aðra"}},
        {"cancelled", kTvaerEignir, {"2001234", "2001235"}, {"F2001234"}, true, false, 2, -1,
         {"Sameina fasteignir F2001235\n Við F2001234"}},
        {"too many owners", kTvaerEignir, {"2001234", "2001235"}, {"F2001234"}, true, false, 1, 99,
         {"Sameina fasteignir F2001235\n Við F2001234", "Ekki tókst að sameina eignir of margir eigendur"}},
        {"refused", kTvaerEignir, {"2001234", "2001235"}, {"F2001234"}, true, false, 1, 88,
         {"Sameina fasteignir F2001235\n Við F2001234", "Ekki tókst að sameina eignir"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.eignir);
        showInactive(c.eignir);
        choose(c.chosen);
        if (c.picker) survivors(c.survivors);
        // 2001235 is the one that goes in each case that gets this far. Where no survivor is
        // chosen the units are not asked for.
        if (!c.survivors.isEmpty())
            peer().expect(538, "2001235;", 40).list(c.nonSurvivorHasUnits ? Records{einingTil("2001242", "1", "F2001235")}
                                                                           : Records{});
        // 1 accepts the question and 2 cancels it, in which case the box is shown but neither 787
        // nor 199 is sent.
        boxes.answer(c.answer);
        if (c.refused199 >= 0) {
            peer().expect(787, longText("2001234,1#2001235,0#"), 0).replyOk();
            peer().expect(199, "99;7;", 0).replyCode(c.refused199);
        }
        EXPECT_TRUE(fromPropertyMenu(f->mnuSameina));
        EXPECT_EQ(boxes.texts(), c.texts);
        EXPECT_EQ(boxes.dialogsShown().contains(QStringLiteral("frmVelja")), c.picker);
        // The picker must be unloaded however the merge ended, whether by its own cancel button or
        // by a later refusal.
        EXPECT_FALSE(core::frmVelja::ifLoaded());
        EXPECT_EQ(link.problems(), "");
        // The cases share one fixture, and boxes left from one would be counted in the next.
        boxes.clear();
    }
}

// The counterpart of the refused case above: the same mix of an unconfirmed and a confirmed
// property goes through when the unconfirmed one is the survivor.
TEST_F(TengjaBreytaTest, AnUnconfirmedPropertyMayStay) {
    open({fasteign("0", "2001234"), fasteign("1", "2001235")});
    choose({"2001234", "2001235"});
    survivors({"F2001234"});
    peer().expect(538, "2001235;", 40).list({});
    boxes.answer(1);
    peer().expect(787, longText("2001234,1#2001235,0#"), 0).replyOk();
    peer().expect(199, "99;7;", 0).replyOk();
    // The reloads are written out here because reloadAfterMerge() reloads the default properties,
    // and this test has an unconfirmed one in the list.
    reloadEignir({fasteign("0", "2001234"), fasteign("1", "2001235")});
    reloadTil();
    reloadFra();
    noGroup();
    EXPECT_TRUE(fromPropertyMenu(f->mnuSameina));
    EXPECT_EQ(boxes.texts(), QStringList{"Sameina fasteignir F2001235\n Við F2001234"});
    EXPECT_EQ(link.problems(), "");
}

TEST_F(TengjaBreytaTest, OnAnEstateTheOwnPropertyStaysWithoutAsking) {
    // The marking "00" singles out the estate's own property, 2001234, which survives without the
    // picker and without any 538 being queued.
    const Records jord = {fasteign("1", "2001234", "00"), fasteign("1", "2001235"), fasteign("1", "2001236")};
    const struct {
        const char* name;
        QStringList chosen;
        const char* longText;
        const char* question;
    } cases[] = {
        {"the estate's own chosen", {"2001234", "2001235"}, "2001234,1#2001235,0#",
         "Sameina fasteignir F2001235\n Við F2001234"},
        {"the estate's own not chosen", {"2001235", "2001236"}, "2001235,0#2001236,0#",
         "Sameina fasteignir F2001235\nF2001236\n Við F2001234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(jord);
        choose(c.chosen);
        boxes.answer(1);
        peer().expect(787, longText(c.longText), 0).replyOk();
        peer().expect(199, "99;7;", 0).replyOk();
        reloadEignir(jord);
        reloadTil();
        reloadFra();
        noGroup();
        EXPECT_TRUE(fromPropertyMenu(f->mnuSameina));
        EXPECT_EQ(boxes.texts(), QStringList{c.question});
        EXPECT_FALSE(boxes.dialogsShown().contains(QStringLiteral("frmVelja")));
        EXPECT_EQ(f->matseining, "2001234");
        EXPECT_EQ(link.problems(), "");
        boxes.clear();
    }
}

TEST_F(TengjaBreytaTest, MergingAllOfAnEstate) {
    // The property marked "00" stands second here, so it has to be found by its marking and not by
    // its place in the list.
    const Records jord = {fasteign("1", "2001235"), fasteign("1", "2001234", "00"), fasteign("1", "2001236")};
    open(jord, {einingTil("2001241", "1")}, {einingFra("2001240")}, "J");
    ASSERT_FALSE(f->cmdSameinaJ->isHidden()) << "offered on an estate";
    boxes.answer(1);
    // Unlike the merge of chosen rows, only the properties that go are listed, without a 0 or 1
    // behind them, and 199 starts with the surviving property instead of 99.
    peer().expect(787, longText("2001235#2001236#"), 0).replyOk();
    peer().expect(199, "2001234;7;", 0).replyOk();
    reloadEignir(jord);
    reloadTil();
    reloadFra();
    noGroup();
    QTest::mouseClick(f->cmdSameinaJ, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Sameina fasteign F2001235\nF2001236\n Við F2001234"});
    EXPECT_EQ(f->matseining, "2001234");
    // The number with its F is kept beside the bare one in matseining, and both must point to the
    // survivor after the reload.
    EXPECT_EQ(f->ValinFasteign, "F2001234");
    EXPECT_EQ(link.problems(), "");
}

// No request is queued in any case. Two properties marked "00" give a notice, while none marked,
// or edit mode having ended, stops without a word.
TEST_F(TengjaBreytaTest, MergingAllStopsBeforeAnyRequest) {
    const struct {
        const char* name;
        Records eignir;
        bool editMode = true;
        int answer = 1;
        QStringList texts;
    } cases[] = {
        {"two marked 00", {fasteign("1", "2001234", "00"), fasteign("1", "2001235", "00"), fasteign("1", "2001236")}, true, 1,
         {"Athugið að ekki er hægt að nota þessa aðferð ef fleiri en ein fasteign er merkt með 00.  Breytið merkingu á "
          "þeirri sem er ekki jarðarfærsla þessarar jarðar."}},
        {"none marked 00", kTvaerEignir, true, 1, {}},
        {"cancelled", {fasteign("1", "2001234", "00"), fasteign("1", "2001235")}, true, 2,
         {"Sameina fasteign F2001235\n Við F2001234"}},
        {"outside edit mode", {fasteign("1", "2001234", "00"), fasteign("1", "2001235")}, false, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.eignir, {einingTil("2001241", "1")}, {einingFra("2001240")}, "J");
        ASSERT_FALSE(f->cmdSameinaJ->isHidden());
        core::session().gBreytingarhamur = c.editMode ? 1 : 0;   // edit mode may end while the window is open
        boxes.answer(c.answer);
        QTest::mouseClick(f->cmdSameinaJ, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), c.texts);
        // The only box a cancelled case shows is the question, with style 1; the notice about two
        // marked properties has style 64.
        if (!c.texts.isEmpty()) { EXPECT_EQ(boxes.boxes().first().style, c.answer == 2 ? 1 : 64); }
        EXPECT_EQ(link.problems(), "");
        // The mode belongs to the session and outlives the case, so it is put back before the next
        // window is opened.
        core::session().gBreytingarhamur = 1;
        boxes.clear();
    }
}

TEST_F(TengjaBreytaTest, Deactivating) {
    const struct {
        const char* name;
        Records til;
        bool editMode = true;
        // 0 stands for a request that succeeds, and a higher number is the code the server refuses
        // with.
        long refused = -1;   // -1: nothing sent
        QStringList texts = {};
    } cases[] = {
        {"still has units", {einingTil("2001242", "1", "F2001235")}, true, -1,
         {"Það verður fyrst að aftengja/flytja þær matseiningar sem eru á þessari fasteign"}},
        {"an empty marking goes as one blank", {}, true, 0},
        {"refused", {}, true, 88, {"Tókst ekki að óvirkja fasteign       88"}},
        {"outside edit mode", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // a new property, which the menu offers to deactivate whatever its units
        open({fasteign("1", "2001234"), fasteign("0", "2001235", "")});
        choose({"2001235"}, c.til);
        // Set after the property is chosen, so that opening the window and choosing still run in
        // edit mode.
        core::session().gBreytingarhamur = c.editMode ? 1 : 0;   // edit mode may end while the window is open
        // outside it the command is offered to a user with the right on a property without units
        if (!c.editMode) peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).replyCode(0, "01");
        if (c.refused >= 0) {
            // The same nine fields as the property dialog sends, with 2 in the eighth for
            // inactive. The missing marking goes as one blank here, where the dialog sends three.
            auto& s = peer().expect(541, "2001235;123456;1012345; ; ;1110;Einbýlishús;2; ;", 0);
            if (c.refused) {
                // A refusal is told with its code and no reload is queued, so the lists stay as
                // they were.
                s.replyCode(c.refused);
            } else {
                s.replyOk();
                reloadEignir({fasteign("1", "2001234")});
                reloadTil();
            }
        }
        EXPECT_TRUE(fromPropertyMenu(f->mnuovirkja));
        EXPECT_EQ(boxes.texts(), c.texts);
        // The units still on the property are reported with style 16, the server's refusal with
        // style 0.
        if (!c.texts.isEmpty()) { EXPECT_EQ(boxes.boxes().first().style, c.refused > 0 ? 0 : 16); }
        EXPECT_EQ(link.problems(), "");
        core::session().gBreytingarhamur = 1;
        boxes.clear();
    }
}

// The dialog is cancelled, so no 541 is queued; the list of properties is reloaded all the same,
// and the row stays selected afterwards.
TEST_F(TengjaBreytaTest, ChangingOpensThePropertyDialogWithTheRow) {
    open({fasteign("1", "2001234"), fasteign("2", "2001235", "020202")});
    showInactive({fasteign("1", "2001234"), fasteign("2", "2001235", "020202")});
    choose({"2001235"});
    QStringList seen;
    // Capturing by reference works because the dialog opens and closes within the click on
    // cmdBreyta, while seen still exists.
    boxes.onDialog(QStringLiteral("frmNyFasteign"), [&](QDialog& d) {
        auto& n = static_cast<properties::frmNyFasteign&>(d);
        seen << n.Caption() << n.OKButton->Caption() << n.lbluppruni->Tag() << n.lbluppruni->Caption()
             << n.lblheiti->Caption() << n.txtflokkun->Text() << n.lblsveit->Caption() << n.FasteignHeinum()
             << n.FasteignLandnr << n.txtmerking->Text() << QString::number(n.FasteignStada)
             << properties::frmNyFasteign::Fasteignist120 << (properties::frmNyFasteign::FasteignBreyta ? "breyta" : "ný")
             << n.cobstada->Text();
        pointer::clickButton(n.CancelButton);
    });
    peer().expect(802, "2001235;", 0).replyOk();   // the dialog's activation, before it is answered
    reloadEignir({fasteign("1", "2001234"), fasteign("2", "2001235", "020202")});
    QTest::mouseClick(f->cmdBreyta, Qt::LeftButton);
    // Status 2 appears both as the number handed over and as "Óvirk" in the combo, and the class
    // is handed over with the blank behind its colon.
    EXPECT_EQ(seen, (QStringList{"Breyta fasteign", "Staðfesta", "2001235", "F2001235", "Aðalgata 1", "Einbýlishús",
                                 "Reykjavík (Kjalarnes)", "1012345", "123456", "020202", "2", "1110: Einbýlishús", "breyta",
                                 "Óvirk"}));
    EXPECT_EQ(f->matseining, "2001235");
    EXPECT_EQ(f->ValinFasteign, "F2001235");
    EXPECT_EQ(link.problems(), "");
}

// ---- the main unit

class Adaleign : public TengjaBreytaTest {
protected:
    void SetUp() override {
        TengjaBreytaTest::SetUp();
        open(kTvaerEignir, {einingTil("2001241", "1"), einingTil("2001242", "2")});
    }
    // Rows are keyed by the unit number with a K in front; the result is null when the unit is not
    // listed.
    adapters::ListItem* row(const char* fnum) { return f->lstvTIL()->listItems().Item(QStringLiteral("K") + fnum); }
    // "Breyta í aðaleign" from the popup of the unit's row.
    void adaleign(const char* fnum) {
        EXPECT_TRUE(fromPopup(f->lstvTIL(), QStringLiteral("K") + fnum, f->mnuBreyaIadal));
    }
    // Returns the whole list of bold rows, so a comparison also fails when two units are marked or
    // none is.
    QStringList bold() const {
        QStringList out;
        for (int i = 1; i <= f->lstvTIL()->listItems().Count(); ++i)
            if (f->lstvTIL()->listItems().Item(i)->Bold()) out << f->lstvTIL()->listItems().Item(i)->Text();
        return out;
    }
};

// Code 0 moves the mark, as the reloaded list then gives 2001242 as "1". Code 81 also reloads, but
// with the units unchanged. After -1 nothing is reloaded, so the window itself has to set the mark
// back.
TEST_F(Adaleign, TheServerMakesTheUnitTheMainUnit) {
    const struct {
        const char* name;
        long answer;
        QStringList texts;
        QStringList bold;
    } cases[] = {
        {"made", 0, {}, {"2001242"}},
        {"refused on an estate: lists reloaded", 81, {"Ekki hægt að breyta aðaleign á jörðum"}, {"2001241"}},
        {"not found: the mark goes back", -1, {"sqlvilla -1", "Færsla fannst ekki"}, {"2001241"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = peer().expect(540, "2001242;", 0);
        c.answer ? s.replyCode(c.answer) : s.replyOk();
        // A negative answer gets no reload queued; the other two expect properties and both unit
        // lists again, in this order.
        if (c.answer >= 0) {
            reloadEignir();
            reloadTil(c.answer == 0 ? Records{einingTil("2001241", "2"), einingTil("2001242", "1")}
                                    : Records{einingTil("2001241", "1"), einingTil("2001242", "2")});
            reloadFra();
        }
        adaleign("2001242");
        EXPECT_EQ(boxes.texts(), c.texts);
        if (!c.texts.isEmpty()) { EXPECT_EQ(boxes.boxes().last().style, 64); }
        EXPECT_EQ(bold(), c.bold);
        EXPECT_EQ(link.problems(), "");
        // Only the successful case has made 2001242 the main unit; the next one needs 2001241
        // marked again.
        if (c.answer == 0) {
            // back as it was for the next case: the property clicked again
            choose({"2001234"}, {einingTil("2001241", "1"), einingTil("2001242", "2")});
        }
        boxes.clear();
    }
}

TEST_F(Adaleign, NothingIsSentForTheMainUnitOrPendingLinks) {
    // Opened again over the window from SetUp, this time with units in the other list, so that one
    // can be added as a pending row.
    open(kTvaerEignir, {einingTil("2001241", "1"), einingTil("2001242", "2")}, {einingFra("2001240"), einingFra("2001243")});
    adaleign("2001241");
    EXPECT_TRUE(boxes.texts().isEmpty()) << "already the main unit";

    // a pending row beside the performed ones
    click(f->lstvFRA, QStringLiteral("K2001243"));
    QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    // Stops here if the row was not added, since the refusal below depends on a pending row being
    // in the list.
    ASSERT_NE(row("2001243"), nullptr);
    adaleign("2001242");
    EXPECT_EQ(boxes.texts(), QStringList{"Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"});
    // The mark must not have moved, because the command is turned down before 540 is sent.
    EXPECT_EQ(bold(), QStringList{"2001241"});
    EXPECT_EQ(link.problems(), "");
}

// With nothing but pending rows there is no unit on the server to change, so no 540 is queued and
// the mark just moves within the list.
TEST_F(Adaleign, AmongPendingLinksOnlyTheMarkMoves) {
    // a property without units and two units of a former property as pending rows, the first made the main unit
    open(kTvaerEignir, {}, {einingFra("2001240"), einingFra("2001243", "2001299"), einingFra("2001244", "2001299")});
    for (const char* fnum : {"K2001243", "K2001244"}) {
        click(f->lstvFRA, QString::fromLatin1(fnum));
        QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    }
    // The tag begins with the former property's number, 2001299, which was given to einingFra().
    ASSERT_EQ(row("2001244")->Tag(), "2001299;1");
    adaleign("2001243");
    ASSERT_EQ(bold(), QStringList{"2001243"});
    // A second move shows that the mark is taken off the earlier row, as exactly one row may be
    // bold afterwards.
    adaleign("2001244");
    EXPECT_EQ(bold(), QStringList{"2001244"});
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(link.problems(), "");
}

}  // namespace
