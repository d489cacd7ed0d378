/*
 * Checks the property requests against a scripted peer: a test queues the requests it expects with
 * their replies, calls the core function and then looks at the result, the message boxes, the
 * status line and the session. Making a property is a chain of requests: 877 fetches a number, 501
 * begins a transaction, 541 creates, and 502 commits or 503 rolls back. The session's gIVinnslu
 * tells whether a transaction is open and must be false once the chain has ended. The other tests
 * cover unlinking a unit, asking for a stage, and registering and showing a fee decision.
 */
#include "fasteignir.h"

#include "fpedit.h"
#include "inputgate.h"
#include "qtprint.h"
#include "session.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// create() queues the number, the begin and the creation, and hands back the last step without a
// reply, so the test must add one. What follows depends on that reply: commit() after an accepted
// creation, a 503 after a refused one.
struct PropertyTest : ClientTest {
    // One property of StofnaFasteign up to its create request.
    talvpeer::Step& create(const std::string& fastnum, const std::string& mhl = "  ") {
        // The number comes back with zeros after it, yet the creation request below expects the
        // bare seven characters.
        peer().expect(877, "2001;", 1).replyOk().record(fastnum + "0000000000000");
        peer().expect(501, "", 0).replyOk();
        return peer().expect(541, fastnum + ";2001;0;0;" + mhl + ";9999; ;0; ;", 0);
    }
    void commit() { peer().expect(502, "", 0).replyOk(); }
};

// A failed request gives empty text, which StofnaFasteign takes as having no number.
TEST_F(PropertyTest, NewPropertyNumberIsTheFirstSevenCharacters) {
    peer().expect(877, "2001;", 1).replyOk().record("2345678rest");
    EXPECT_EQ(core::FaNyttFasteignanumer(QStringLiteral("2001")), "2345678");
    peer().expect(877, "2001;", 1).replyCode(-201);
    EXPECT_EQ(core::FaNyttFasteignanumer(QStringLiteral("2001")), "");
}

// The positive code 99 on a creation means the property was made without its owners. It is told in
// a box, but the property is committed and the third one is still made.
TEST_F(PropertyTest, OwnersNotSetStillCommits) {
    create("2000001").replyOk();
    commit();
    create("2000002").replyCode(99);
    commit();
    create("2000003").replyOk();
    commit();
    EXPECT_TRUE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 3));
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki tókst að setja eigendur á fasteign F2000002"});
    EXPECT_FALSE(core::session().gIVinnslu);
}

// A negative code, unlike 99, undoes the property at hand and ends the loop, so no number is
// queued for a third. The result is still true because the first property was committed before.
TEST_F(PropertyTest, ARefusedCreationRollsBackAndStops) {
    create("2000001", "03").replyOk();
    commit();
    create("2000002", "03").replyCode(-1205);
    peer().expect(503, "", 0).replyOk();
    EXPECT_TRUE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("03"), 3));
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að búa til fasteign F2000002  villa -1205");
    EXPECT_FALSE(core::session().gIVinnslu);
}

// The same refusal as above, but with nothing committed before it, so the result is false.
TEST_F(PropertyTest, TheOnlyCreationRefusedIsAFailure) {
    create("2000001").replyCode(-1205);
    peer().expect(503, "", 0).replyOk();
    EXPECT_FALSE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 1));
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að búa til fasteign F2000001  villa -1205");
}

// A refused begin or commit of the clerk's command is told on the status line and stands there over the
// requests after it, whether some were made or none: no box tells it again.
TEST_F(PropertyTest, ARefusalStandsOnTheLineOverTheRequestsAfterIt) {
    // The script is a function so that a case's requests are queued when its turn comes and not
    // while the table is built. The flag made is the expected result: true if at least one
    // property was committed.
    struct Case {
        const char* name;
        std::function<void()> script;
        int fjoldi;
        bool made;
    };
    // A refused commit is rolled back and the loop goes on: in the first case the third property
    // is made. A refused begin ends the loop, so the second case has no creation after it. In the
    // third case the number 0 means there is nothing to make, and with its only commit refused the
    // result is false.
    const Case cases[] = {
        {"the second commit refused, the third made",
         [&] {
             create("2000001").replyOk();
             commit();
             create("2000002").replyOk();
             peer().expect(502, "", 0).replyCode(0, "01");
             peer().expect(503, "", 0).replyOk();
             create("2000003").replyOk();
             commit();
         },
         3, true},
        {"the second begin refused",
         [&] {
             create("2000001").replyOk();
             commit();
             peer().expect(877, "2001;", 1).replyOk().record("2000002");
             peer().expect(501, "", 0).replyCode(0, "01");
         },
         2, true},
        {"the only commit refused, then nothing more to make",
         [&] {
             create("2000001").replyOk();
             peer().expect(502, "", 0).replyCode(0, "01");
             peer().expect(503, "", 0).replyOk();
             peer().expect(877, "2001;", 1).replyOk().record("0");
         },
         2, false},
    };
    adapters::installInputGate();
    QWidget clerk;   // where the clerk clicks once he has read it
    clerk.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        c.script();
        // The whole creation runs as one command of the clerk, and the refusal has to outlast the
        // successful requests that follow within it. Each begin needs its end before the next
        // case.
        adapters::commandBegan();   // the clerk's command that makes them
        EXPECT_EQ(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), c.fjoldi), c.made);
        adapters::commandEnded();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        // simplified() folds runs of blanks into one, so the check doesn't depend on the padding
        // of the line.
        EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
        // Stands for the clerk having read the line, before the next case puts its own refusal
        // there.
        QTest::mouseClick(&clerk, Qt::LeftButton);
    }
    EXPECT_EQ(link.problems(), "");
}

TEST_F(PropertyTest, OnlyCommittedPropertiesCount) {
    {
        // Both turns are used up: a missing number skips its turn but doesn't end the loop, so a
        // count of 2 sends two number requests and no begin.
        SCOPED_TRACE("no number: neither a '0' nor a failed number service is sent on");
        peer().expect(877, "2001;", 1).replyOk().record("0");
        peer().expect(877, "2001;", 1).replyCode(-201);
        EXPECT_FALSE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 2));
    }
    {
        // The count is 2 but a single number request is queued per round, since a refused begin
        // ends the loop.
        SCOPED_TRACE("no transaction could be begun: told, and no further number fetched");
        for (const char* stada : {"00", "01"}) {
            peer().expect(877, "2001;", 1).replyOk().record("2000001");
            // A refusal can come in the code (-201 with status 00) or in the status (code 0 with
            // status 01), and both must stop the work. The status is made a std::string because ==
            // on two char pointers would compare addresses.
            peer().expect(501, "", 0).replyCode(std::string(stada) == "00" ? -201 : 0, stada);
            EXPECT_FALSE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 2));
        }
        EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
    }
    {
        // Here the commit is refused by its code rather than its status, and the rollback must
        // follow all the same.
        SCOPED_TRACE("the commit failed: rolled back");
        create("2000001").replyOk();
        peer().expect(502, "", 0).replyCode(-201);
        peer().expect(503, "", 0).replyOk();
        EXPECT_FALSE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 1));
    }
    {
        SCOPED_TRACE("a count below 1 sends nothing");
        // Comparing the length of the transcript shows that no request at all went out, not even a
        // number request.
        const size_t before = peer().transcript().size();
        EXPECT_FALSE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 0));
        EXPECT_EQ(peer().transcript().size(), before);
    }
}

// With the flag already set no 501 may be sent, which is why create() isn't used here. The
// function still commits the transaction it was given and clears the flag.
TEST_F(PropertyTest, AnOpenTransactionIsUsedAndEnded) {
    core::session().gIVinnslu = true;
    peer().expect(877, "2001;", 1).replyOk().record("2000001");
    peer().expect(541, "2000001;2001;0;0;  ;9999; ;0; ;", 0).replyOk();
    commit();
    EXPECT_TRUE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 1));
    EXPECT_FALSE(core::session().gIVinnslu);
}

// Any code but success counts as a failure here, also the positive 100.
TEST_F(PropertyTest, UnitUnlinking) {
    peer().expect(883, "E1;", 0).replyOk();
    EXPECT_TRUE(core::TakaAfMatseiningu(QStringLiteral("E1")));
    peer().expect(883, "E1;", 0).replyCode(100);
    EXPECT_FALSE(core::TakaAfMatseiningu(QStringLiteral("E1")));
}

// The request carries the arguments in another order: K1, K2, MAT are sent as K1;MAT;K2;. The
// optional fourth argument becomes one more field at the end, and without it no empty field is
// sent. The success text may not appear after a failure.
TEST_F(PropertyTest, StageRequestTextAndStatus) {
    peer().expect(425, "K1;MAT;K2;", 0).replyOk();
    EXPECT_TRUE(core::OskaEftirMatsstigi(QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("MAT")));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    peer().expect(425, "K1;MAT;K2;x;", 0).replyOk();
    EXPECT_TRUE(core::OskaEftirMatsstigi(QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("MAT"),
                                         QStringLiteral("x")));
    peer().expect(425, "K1;MAT;K2;", 0).replyCode(100);
    EXPECT_FALSE(core::OskaEftirMatsstigi(QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("MAT")));
    EXPECT_NE(status.message(), "Færsla uppfærð");
}

// The request text is sent as its parts, each closed by a semicolon, so leaving out the
// explanation gives three fields and not an empty fourth. A failure is told in a box with its
// code.
TEST_F(PropertyTest, FeeRegistration) {
    peer().expect(389, "2001;00;J;skýring;", 0).replyOk();
    EXPECT_TRUE(core::SkraGjaldtoku(core::RequestText{core::raw(QStringLiteral("2001")), core::raw(QStringLiteral("00")), core::raw(QStringLiteral("J")), core::typed(QStringLiteral("skýring"))}));
    peer().expect(389, "2001;00;J;", 0).replyCode(-201);
    EXPECT_FALSE(core::SkraGjaldtoku(core::RequestText{core::raw(QStringLiteral("2001")), core::raw(QStringLiteral("00")), core::raw(QStringLiteral("J"))}));
    EXPECT_EQ(boxes.texts().last(), "Villa -201 ekki tókst að skrá gjaldtöku");
}

// A form with the fee frame as the parcel editor, the structure form and the move form carry it.
struct FeeForm {
    // Must stay the first member: the initialisers below use it as parent, and members are built
    // in the order they are declared. It also owns them, so they go when the form goes.
    QWidget form;
    adapters::VbFrame* frGjaldtaka = adapters::named(new adapters::VbFrame(QStringLiteral("Gjaldtaka"), &form),
                                                     QStringLiteral("frGjaldtaka"));
    // Both options carry the name opGjald and are told apart by the index set in the constructor,
    // 0 for a fee and 1 for no fee.
    adapters::VbOption* fee = adapters::named(new adapters::VbOption(QStringLiteral("Gjald"), frGjaldtaka),
                                              QStringLiteral("opGjald"));
    adapters::VbOption* noFee = adapters::named(new adapters::VbOption(QStringLiteral("Ekki gjald"), frGjaldtaka),
                                                QStringLiteral("opGjald"));
    adapters::VbTextBox* txtSkyring = adapters::named(new adapters::VbTextBox(frGjaldtaka), QStringLiteral("txtSkyring"));
    FeeForm() {
        adapters::setIndexOf(fee, 0);
        adapters::setIndexOf(noFee, 1);
        // Starts hidden, so a frame that is visible afterwards was shown by SynaGjaldtoku.
        adapters::setVisible(frGjaldtaka, false);
    }
};

// The answer's fields are J or N for the fee, N when the decision is to be shown, the explanation
// and the user. J;N;Gjald greitt;12; thus picks the fee option, and the caption names user 12. A
// fresh form in each block keeps one answer from showing in the next.
TEST_F(PropertyTest, FeeDecisionShownOnlyWhenRegistered) {
    {
        SCOPED_TRACE("field 2 other than N shows nothing");
        FeeForm f;
        peer().expect(390, "2001;00;", 0).replyOk().record("J;J;skýring;5;");
        core::SynaGjaldtoku(f.form, core::RequestText{core::raw(QStringLiteral("2001")), core::raw(QStringLiteral("00"))});
        EXPECT_FALSE(adapters::Visible(f.frGjaldtaka));
        EXPECT_EQ(f.txtSkyring->Text(), "");
    }
    {
        SCOPED_TRACE("no fee, no user");
        FeeForm f;
        peer().expect(390, "K1;K2;", 0).replyOk().record("N;N;Engin gjaldtaka;0;");
        core::SynaGjaldtoku(f.form, core::RequestText{core::raw(QStringLiteral("K1")), core::raw(QStringLiteral("K2"))});
        EXPECT_TRUE(adapters::Visible(f.frGjaldtaka));
        EXPECT_TRUE(f.noFee->Value());
        EXPECT_FALSE(f.fee->Value());
        EXPECT_EQ(f.txtSkyring->Text(), "Engin gjaldtaka");
        // User 0 means nobody is named, so the caption stays as the form had it.
        EXPECT_EQ(f.frGjaldtaka->Caption(), "Gjaldtaka");
    }
    {
        SCOPED_TRACE("a fee registered by user 12");
        FeeForm f;
        peer().expect(390, "K1;K2;", 0).replyOk().record("J;N;Gjald greitt;12;");
        core::SynaGjaldtoku(f.form, core::RequestText{core::raw(QStringLiteral("K1")), core::raw(QStringLiteral("K2"))});
        EXPECT_TRUE(f.fee->Value());
        EXPECT_FALSE(f.noFee->Value());
        EXPECT_EQ(f.frGjaldtaka->Caption(), "Gjaldtaka skráð af notanda (12)");
        EXPECT_TRUE(adapters::Visible(f.frGjaldtaka));
    }
    {
        SCOPED_TRACE("a failed request changes nothing");
        FeeForm f;
        peer().expect(390, "K1;K2;", 0).replyCode(100);
        core::SynaGjaldtoku(f.form, core::RequestText{core::raw(QStringLiteral("K1")), core::raw(QStringLiteral("K2"))});
        EXPECT_FALSE(adapters::Visible(f.frGjaldtaka));
    }
}

}  // namespace
