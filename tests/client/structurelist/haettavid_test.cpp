/*
 * Clicks the cancel button of the structure list and checks how the work data of parcel 123456 are
 * given up, request by request, against the scripted peer. A test opens the list with own(),
 * queues the box answers and the requests in the order the cancel must send them, and clicks last,
 * because the click runs the road to its end. The helpers script stretches of that road: upphaf()
 * the state and the right, tengdar() the linked parcels, skraning() the return to the register
 * listing. After them the road turns on the transaction, begun by 803, committed by 502 and rolled
 * back by 503, with 580 deleting inside it.
 */
#include "haettavid.h"

#include "structurelistfixture.h"

#include "fpedit.h"
#include "searchhooks.h"
#include "vbcontrols.h"

#include <QTest>

namespace {

using structurelist::frmVMhl;

class HaettaVidTest : public StructureListTest {
protected:
    void SetUp() override {
        StructureListTest::SetUp();
        // The base SetUp empties the hook tables, so the hooks can only be installed after it; put
        // earlier they would be wiped.
        structurelist::installHooks();
    }
    // The list of the user's own work database, as the switch to it leaves the session: the cancel shown.
    frmVMhl* own() {
        // list() is given database 1 as an argument, and the session's own gGrunnur follows only
        // after the listing. The check on the button matters because a disabled Qt button ignores
        // the mouse: without it a test would fail on requests that never came instead of here.
        core::session().gBreytingarhamur = 1;
        frmVMhl* f = list(1, {kLod, kMhl01});
        core::session().gGrunnur = 1;
        EXPECT_TRUE(f->butHenda->isVisibleTo(f) && f->butHenda->isEnabled());
        return f;
    }
    static void henda(frmVMhl* f) { QTest::mouseClick(f->butHenda, Qt::LeftButton); }
    // Steps 4 to 6 for a parcel of group `hopur` that is in the register, the right not held.
    void upphaf(const std::string& hopur = "0") {
        // The group is the sixth field of the 311 record: upphaf("12") answers F;NYB;;;;12; and
        // the default F;NYB;;;;0;, which the tests use for a parcel in no group.
        peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;" + hopur + ";");
        expectRight("FELLAURHOP", "123456", false);
        peer().expect(712, "123456;7;1;", 0).replyOk();
    }
    // the parcel's linked parcels, as 740 lists them (none by default)
    void tengdar(const std::vector<std::string>& linked = {}) {
        // A plain OK to 720 with 0 lets the road go on. When the same request returns records, as
        // in AGroupParcelWithoutTheRightIsNotDeleted, neither the second 712 nor 740 is sent.
        peer().expect(720, "123456;0;", 0).replyOk();
        peer().expect(712, "123456;7;1;", 0).replyOk();
        peer().expect(740, "123456;1;", 0).list(linked);
    }
    void engarTengdar() {
        // With an empty list from 740 there is no question about linked parcels, so 720 with 1
        // follows at once. Tests with linked parcels that get this far script that request
        // themselves.
        tengdar();
        peer().expect(720, "123456;1;", 0).replyOk();
    }
    void skraning() {
        // The same two requests that list(0, ...) expects. They come before 502, so the window has
        // already been refilled from the register when the commit is answered.
        expectRight("BREYTA_MANNVIRKI", "123456", true);
        expectListing(0, {kLod, kMhl01});
    }
};

// A key of five characters and one of seven are both turned down with the status text alone: no
// box and no request. The key is taken from the Tag of txtPLandnr, which is why the test sets
// that.
TEST_F(HaettaVidTest, AShortKeyOrANoEndsAtOnce) {
    frmVMhl* f = own();
    for (const char* key : {"12345", "1234567"}) {
        f->txtPLandnr->setTag(QString::fromLatin1(key));
        henda(f);
        EXPECT_EQ(status.message(), "Vantar landnúmer");
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    f->txtPLandnr->setTag(QStringLiteral("123456"));
    boxes.answer(7);
    // A No (7) spares the work data, as no 803 or 580 is scripted, yet it still sends 109 and
    // takes gGrunnur from 1 back to 0.
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Hætta við breytingar á lóðinni (123456) ");
    EXPECT_EQ(boxes.boxes()[0].title, "Vinnugögn");
    EXPECT_EQ(core::session().gGrunnur, 0);
}

TEST_F(HaettaVidTest, AGroupParcelWithoutTheRightIsNotDeleted) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf("12");
    // One returned move is enough to stop the cancel: frmHopur is shown and nothing after this
    // request is scripted.
    peer().expect(720, "123456;0;", 0).replyCode(69).records(
        {"123456;01;222222;03;7;12;Íbúð;1;1;1;flutt;1;0101;5001;5002;900;901;L123456;L222222;F2001;F2002;"}).end();
    henda(f);
    EXPECT_TRUE(boxes.dialogsShown().contains("frmHopur"));
    EXPECT_FALSE(core::session().gIVinnslu);
}

TEST_F(HaettaVidTest, LinkedParcelsAreDeletedInOneTransaction) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    // User 7, jon, is the session's own user in the fixture, so both linked parcels may be deleted
    // along with 123456 once the question is answered.
    tengdar({"111111;1;7;jon;7;jon;", "222222;1;7;jon;7;jon;"});
    // Answers are used in the order they are queued: the 6 above goes to the first question, this
    // 1 to the one about the linked parcels.
    boxes.answer(1);
    peer().expect(720, "123456;1;", 0).replyOk();
    peer().expect(803, "", 0).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyOk();
    peer().expect(311, "111111;", 40).replyOk().record("F;NYB;");
    peer().expect(580, "111111;7;1;", 0).replyOk();
    // The state record decides what precedes the deletion. 111111 with F;NYB; goes straight to
    // 580, while 222222 with W;EYL; first needs 732, which carries the two fields in reverse as
    // EYL;W;.
    peer().expect(311, "222222;", 40).replyOk().record("W;EYL;");
    peer().expect(732, "222222;7;EYL;W;", 0).replyOk();
    peer().expect(580, "222222;7;1;", 0).replyOk();
    skraning();
    peer().expect(502, "", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    EXPECT_TRUE(status.history().contains("Vinnugögnum eytt úr vinnugrunni"));
    EXPECT_FALSE(f->butHenda->isVisibleTo(f));
    EXPECT_TRUE(f->butVinnug->isEnabled());
    EXPECT_FALSE(core::session().gIVinnslu);
}

TEST_F(HaettaVidTest, ALinkedParcelHeldElsewhereLeavesTheParcelToGoAlone) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    // The holder is user 9, not the session's 7, so 111111 gets no 311 and no 580, and the
    // transaction holds the deletion of 123456 alone.
    tengdar({"111111;1;9;anna;9;anna;"});
    peer().expect(720, "123456;1;", 0).replyOk();
    peer().expect(803, "", 0).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyOk();
    skraning();
    peer().expect(502, "", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    EXPECT_TRUE(boxes.texts().last().endsWith("Ekki verður hægt að eyða þessum landeignum úr vinnugrunni."));
    EXPECT_TRUE(status.history().contains("Vinnugögnum eytt úr vinnugrunni"));
}

TEST_F(HaettaVidTest, ALinkedParcelsQuestionCancelledEndsTheCancel) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    tengdar({"111111;1;7;jon;7;jon;"});
    // The question comes before 803, so a Cancel (2) has no transaction to roll back.
    boxes.answer(2);
    henda(f);
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_FALSE(status.history().contains("Vinnugögnum eytt úr vinnugrunni"));
}

TEST_F(HaettaVidTest, AssignedNumbersOnALinkedParcelRollEverythingBack) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    tengdar({"111111;1;7;jon;7;jon;"});
    boxes.answer(1);
    peer().expect(720, "123456;1;", 0).replyOk();
    peer().expect(803, "", 0).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyOk();
    peer().expect(311, "111111;", 40).replyOk().record("F;NYB;");
    // The first 580 has already succeeded when this one is refused with status 81, so 503 must
    // follow to bring 123456 back too. The road then ends without the listing and without 109.
    peer().expect(580, "111111;7;1;", 0).replyCode(0, "81");
    peer().expect(503, "", 0).replyOk();
    henda(f);
    EXPECT_EQ(boxes.texts().last(), "Búið að úthluta matsnúmerum, ekki hægt að eyða úr vinnugrunni");
    EXPECT_FALSE(core::session().gIVinnslu);
}

TEST_F(HaettaVidTest, ARegisterParcelOfAGroupLeavesANotice) {
    frmVMhl* f = own();
    // The number goes into the text of the notice, "(42)" in the 733 request, and has to be back
    // at 0 when the cancel is done.
    core::session().gMalsnumer = 42;
    boxes.answer(6);
    upphaf("12");
    engarTengdar();
    peer().expect(803, "", 0).replyOk();
    // Asked again inside the transaction, 712 picks the branch: a plain OK leads to the notice 733
    // before 580, status 96, as in the next test, to 654, 416 and 837 instead.
    peer().expect(712, "123456;7;1;", 0).replyOk();
    peer().expect(733, "123456;7;;7;-638;XXX;Hætt við aðgerð í máli (42);RAU;;", 0).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyOk();
    skraning();
    peer().expect(502, "", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    EXPECT_EQ(core::session().gMalsnumer, 0);
}

TEST_F(HaettaVidTest, ANewGroupParcelLeavesItsGroupFirst) {
    frmVMhl* f = own();
    boxes.answer(6);
    peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;12;");
    expectRight("FELLAURHOP", "123456", true);
    // Status 96 together with the right held brings up the second question, about leaving the
    // group.
    peer().expect(712, "123456;7;1;", 0).replyCode(0, "96");
    boxes.answer(6);
    peer().expect(720, "123456;0;", 0).replyOk();   // no moves keep it in the group
    // Two transactions run one after the other. The first, closed by its own 502, takes the parcel
    // out of the group with 874; the second deletes it, after 712, 654, 416 and 837 have been sent
    // again.
    peer().expect(803, "", 0).replyOk();
    peer().expect(874, "123456;7;", 0).replyOk().record("OK;");
    peer().expect(654, "123456;7;1;", 1).replyOk().record("1234567890;");
    // Only the first seven digits of the 654 record are passed on: 1234567890 becomes 1234567,
    // with a separator for 416 and without one for 837.
    peer().expect(416, "1234567;", 1).replyOk();
    peer().expect(837, "1234567", 40).replyOk();
    peer().expect(502, "", 0).replyOk();
    peer().expect(720, "123456;0;", 0).replyOk();
    peer().expect(740, "123456;1;", 0).list({});
    peer().expect(720, "123456;1;", 0).replyOk();
    peer().expect(803, "", 0).replyOk();
    peer().expect(712, "123456;7;1;", 0).replyCode(0, "96");
    peer().expect(654, "123456;7;1;", 1).replyOk().record("1234567890;");
    peer().expect(416, "1234567;", 1).replyOk();
    peer().expect(837, "1234567", 40).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyOk();
    skraning();
    peer().expect(502, "", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    EXPECT_EQ(boxes.boxes()[1].text, "Hætta við að stofna þessa lóð (123456) og fella úr hóp?");
    // 260 is 4 + 256 in Visual Basic's MsgBox numbering: Yes and No, with the second button, No,
    // as the default.
    EXPECT_EQ(boxes.boxes()[1].style, 260);
}

// Taking a new parcel out of its group needs its transaction: a begin refused by its status is told as a
// refused commit is, and the cancel ends there, the parcel still in its group and nothing deleted.
TEST_F(HaettaVidTest, ARefusedBeginLeavesTheParcelInItsGroup) {
    frmVMhl* f = own();
    boxes.answer(6);
    peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;12;");
    expectRight("FELLAURHOP", "123456", true);
    peer().expect(712, "123456;7;1;", 0).replyCode(0, "96");
    boxes.answer(6);
    peer().expect(720, "123456;0;", 0).replyOk();
    peer().expect(803, "", 0).replyCode(0, "01");
    henda(f);
    // The code is padded to a width in the message, so simplified() folds the blanks before the
    // comparison.
    EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_EQ(link.problems(), "") << "no 874, no roll-back";
}

// The deletion's own transaction refused by its status: told, nothing deleted, and the closing tail alone
// runs (the switch to the valuation database, whose request clears the status line after the message):
// the refusal is told again when it is done, so it stands on the status line as the road ends.
TEST_F(HaettaVidTest, ARefusedBeginOfTheDeletionDeletesNothing) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    engarTengdar();
    peer().expect(803, "", 0).replyCode(0, "01");
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
    EXPECT_FALSE(status.history().contains(QStringLiteral("Færslum eytt úr vinnugrunni")));
    EXPECT_TRUE(f->butHenda->isVisibleTo(f)) << "the window keeps its work-database state";
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_EQ(link.problems(), "") << "no 580";
}

TEST_F(HaettaVidTest, ARefusedCommitIsRolledBackAndSaysSo) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    engarTengdar();
    peer().expect(803, "", 0).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyOk();
    skraning();
    peer().expect(502, "", 0).replyCode(-201);
    peer().expect(503, "", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    henda(f);
    search::searchHooks() = {};
    EXPECT_EQ(boxes.texts().last(), "Ekki var hægt að staðfesta eyðingu á vinnugögnum!!");
    // Looked up in the history because the 109 after the failed commit clears the status line.
    EXPECT_TRUE(status.history().contains("Villa:     -201 . Gögn ekki send"));
    EXPECT_FALSE(status.history().contains("Vinnugögnum eytt úr vinnugrunni"));
    EXPECT_FALSE(core::session().gIVinnslu);
}

// Held by another user (88), and who it is cannot be told: the message names nobody.
TEST_F(HaettaVidTest, AnUnknownHolderIsNotNamed) {
    frmVMhl* f = own();
    boxes.answer(6);
    upphaf();
    engarTengdar();
    peer().expect(803, "", 0).replyOk();
    peer().expect(580, "123456;7;1;", 0).replyCode(0, "88");
    // The roll-back goes out before the holder is looked up with 520. That lookup fails here, so
    // the message ends without a name.
    peer().expect(503, "", 0).replyOk();
    peer().expect(520, "123456;", 1).replyCode(-201);
    henda(f);
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að eyða vinnugögnum.");
    EXPECT_FALSE(core::session().gIVinnslu);
}

}  // namespace
