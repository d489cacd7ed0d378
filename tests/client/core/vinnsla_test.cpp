/*
 * Checks session-level services against a scripted server: sending long text in pieces,
 * transactions, and switching the database. `ByrjaVinnslu`, `LjukaVinnslu` and `AfturkallaVinnslu`
 * begin, commit and roll back, and share the session flag `gIVinnslu`, which tells whether a
 * transaction is open. `SkiptaUmGrunn` changes the session's database number once the server
 * agrees. Each test queues the expected requests and their replies before the call, then looks at
 * the session, the boxes and the status line.
 */
#include "vinnsla.h"

#include "qtprint.h"
#include "session.h"
#include "shellhooks.h"
#include "testlink.h"

#include <gtest/gtest.h>

namespace {

struct SessionServicesTest : ClientTest {};

// `text` is UTF-8, and `requests` holds the expected bodies in sending order.
struct PieceCase {
    const char* name;
    std::string text;
    std::vector<std::string> requests;
};

// Each body is a mark, the piece's length and the piece. The mark is 1 on the first piece and 0 on
// later ones. 251 characters go out as "1;250;..." and "0;1;c". Text that fits in one piece, 250
// included, gets a closing semicolon, and empty text still sends "1;0;;". A semicolon within the
// text goes out unchanged and is counted.
TEST_F(SessionServicesTest, SkrifalanganSendsPiecesOf250) {
    const std::string t250(250, 'a');
    const std::string t251 = std::string(250, 'b') + "c";
    const std::string t600 = std::string(250, 'd') + std::string(250, 'e') + std::string(100, 'f');
    const PieceCase cases[] = {
        {"exactly 250: one piece and a closing ';'", t250, {"1;250;" + t250 + ";"}},
        {"251: two pieces without a closing ';'", t251, {"1;250;" + std::string(250, 'b'), "0;1;c"}},
        {"three pieces", t600, {"1;250;" + std::string(250, 'd'), "0;250;" + std::string(250, 'e'), "0;100;" + std::string(100, 'f')}},
        {"empty", "", {"1;0;;"}},
        {"short with Icelandic letters", "Þú;ð", {"1;4;Þú;ð;"}},
        // Lengths and cuts count the link's bytes: a character the code page lacks is one "?".
        {"a character outside the code page", "a😀b", {"1;3;a?b;"}},
        {"cut after a character outside the code page", std::string(249, 'g') + "😀€bc",
         {"1;250;" + std::string(249, 'g') + "?", "0;3;€bc"}},
    };
    // An emoji is two `QChar`s but one byte on the link, so lengths must be taken after
    // conversion: 249 letters and the emoji fill the first piece exactly, and "€bc" is left as 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All pieces are queued first, because a single call sends them all and waits for an
        // answer to each.
        for (const auto& r : c.requests) peer().expect(787, r, 0).replyOk();
        EXPECT_TRUE(core::skrifalangan(core::RequestText::bare({core::joined(QString::fromStdString(c.text))})));
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SessionServicesTest, SkrifalanganStopsAtARefusedPiece) {
    peer().expect(787, "1;250;" + std::string(250, 'a'), 0).replyCode(5);
    // 600 characters would need three pieces; the refusal of the first stops the rest, so the
    // transcript holds one request.
    EXPECT_FALSE(core::skrifalangan(core::RequestText::bare({core::raw(QString(600, u'a'))})));
    EXPECT_EQ(peer().transcript().size(), 1u);
    EXPECT_TRUE(boxes.texts().isEmpty());   // a direct exchange: the caller tells the user
    EXPECT_FALSE(boxes.programEnded());
}

TEST_F(SessionServicesTest, SkrifalanganEndsWhenAPieceGetsNoHeader) {
    // The server takes the request and hangs up without a reply. Unlike a refusal, which returns
    // false, this ends the program after two boxes: the read failure, then the general error.
    peer().expect(787, "1;3;abc;", 0).closeAfter();
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa svar"));
    EXPECT_TRUE(endsProgram([] { core::skrifalangan(core::RequestText::bare({core::raw(QStringLiteral("abc"))})); }));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, "Tókst ekki að lesa svar");
    EXPECT_EQ(boxes.boxes()[1].text, "VILLA");
    EXPECT_EQ(boxes.boxes()[1].style, 16);
    EXPECT_EQ(boxes.boxes()[1].title, "Villuskilaboð");
}

TEST_F(SessionServicesTest, ABeginInsideATransactionSendsNothing) {
    peer().expect(501, "", 0).replyOk();
    EXPECT_TRUE(core::ByrjaVinnslu(0));
    // The second begin finds `gIVinnslu` set and reports success without asking the server, so
    // transactions do not nest and one commit closes both.
    EXPECT_TRUE(core::ByrjaVinnslu(0));
    EXPECT_EQ(peer().transcript().size(), 1u);
    peer().expect(502, "", 0).replyOk();
    EXPECT_TRUE(core::LjukaVinnslu(0));
    EXPECT_FALSE(core::session().gIVinnslu);
}

TEST_F(SessionServicesTest, Kind1UsesItsOwnRequests) {
    // Kind 1 begins with 803 and commits with 804, where kind 0 uses 501 and 502. Rolling back is
    // 503 here too.
    peer().expect(803, "", 0).replyOk();
    peer().expect(804, "", 0).replyCode(-201);
    peer().expect(503, "", 0).replyOk();   // a refused commit is rolled back
    EXPECT_TRUE(core::ByrjaVinnslu(1));
    EXPECT_FALSE(core::LjukaVinnslu(1));
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    // `simplified()` collapses runs of whitespace and trims the ends, so the check does not depend
    // on the spacing in the message.
    EXPECT_EQ(status.message().simplified(), "Villa: -201 . Gögn ekki send");
}

// The commit's code, or the status that refused it, is named after the roll-back, whose header has
// replaced the commit's by then.
TEST_F(SessionServicesTest, ARefusedCommitSaysWhyAfterItsRollBack) {
    // Either part of the reply can refuse: a non-zero code, or a code of 0 with a status such as
    // "01". The message names the code in the first case and the status, leading zero kept, in the
    // second.
    struct Case {
        const char* name;
        int code;
        const char* stada;
        const char* message;
    };
    const Case cases[] = {
        {"a refusing code", 5, "00", "Villa: 5 . Gögn ekki send"},
        {"a refusing status", 0, "01", "Villa: 01 . Gögn ekki send"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer().expect(803, "", 0).replyOk();
        peer().expect(804, "", 0).replyCode(c.code, c.stada);
        peer().expect(503, "", 0).replyOk();
        ASSERT_TRUE(core::ByrjaVinnslu(1));
        EXPECT_FALSE(core::LjukaVinnslu(1));
        EXPECT_FALSE(core::session().gIVinnslu);
        EXPECT_EQ(status.message().simplified(), c.message);
        EXPECT_EQ(status.history().last(), status.message()) << "written after the roll-back cleared the line";
    }
}

TEST_F(SessionServicesTest, AFailedBeginLeavesNoTransaction) {
    // The flag may be set only after the server accepts. Were it set on a refusal, the next begin
    // would return true with no transaction open.
    peer().expect(501, "", 0).replyCode(-201);
    EXPECT_FALSE(core::ByrjaVinnslu(0));
    EXPECT_FALSE(core::session().gIVinnslu);
    peer().expect(501, "", 0).replyOk();   // and the next begin asks again
    EXPECT_TRUE(core::ByrjaVinnslu(0));
}

// A begin is told as a commit is: a refusing status by message 128, a refusing code by the request layer's
// box alone. Nothing more is sent, and no transaction is open.
TEST_F(SessionServicesTest, ARefusedBeginIsToldOnce) {
    struct Case {
        const char* name;
        int kind, nr, code;
        const char* stada;
        QStringList boxes;
        const char* message;
    };
    const Case cases[] = {
        {"a refusing status, kind 1", 1, 803, 0, "01", {}, "Villa: 01 . Gögn ekki send"},
        {"a refusing status, other kinds", 0, 501, 0, "05", {}, "Villa: 05 . Gögn ekki send"},
        {"a refusing code", 1, 803, -201, "00", {"sqlvilla -201"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The transcript keeps growing over the cases, so each one is measured against its own
        // starting size.
        const size_t before = peer().transcript().size();
        const int beeps = boxes.beeps();
        peer().expect(c.nr, "", 0).replyCode(c.code, c.stada);
        EXPECT_FALSE(core::ByrjaVinnslu(c.kind));
        EXPECT_FALSE(core::session().gIVinnslu);
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(status.message().simplified(), c.message);
        // One beep for each refusal, whether it is told by a box or on the status line.
        EXPECT_EQ(boxes.beeps() - beeps, 1);
        EXPECT_EQ(peer().transcript().size(), before + 1);
    }
}

// "Ekki í transaction": the server has none open, so there is none to roll back.
TEST_F(SessionServicesTest, ACommitRefusedForWantOfATransactionIsNotRolledBack) {
    peer().expect(501, "", 0).replyOk();
    // Code 255 is the one refusal here that sends no 503. The transcript therefore holds just the
    // begin and the commit, and the flag is cleared all the same.
    peer().expect(502, "", 0).replyCode(255);
    ASSERT_TRUE(core::ByrjaVinnslu(0));
    EXPECT_FALSE(core::LjukaVinnslu(0));
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki í transaction"});
    EXPECT_EQ(status.message().simplified(), "Villa: 255 . Gögn ekki send");
    EXPECT_EQ(peer().transcript().size(), 2u);
}

TEST_F(SessionServicesTest, RollBack) {
    // The flag is set directly, so the roll-back is tested without a begin before it.
    core::session().gIVinnslu = true;
    peer().expect(503, "", 0).replyOk();
    EXPECT_TRUE(core::AfturkallaVinnslu());
    EXPECT_FALSE(core::session().gIVinnslu);
}

TEST_F(SessionServicesTest, SkiptaUmGrunnTakesResult0Or1AsSuccess) {
    // Status "01", which refuses a commit, counts as success for the switch. The request body is
    // the number of the wanted database.
    peer().expect(109, "1", 0).replyCode(0, "01");
    core::SkiptaUmGrunn(1);
    EXPECT_EQ(core::session().gGrunnur, 1);
    EXPECT_EQ(core::session().gBreytingarhamur, 1);
    peer().expect(109, "0", 0).replyOk();
    // Reset to 0 so that the 1 found below must come from the second switch and not be left over
    // from the first.
    core::session().gBreytingarhamur = 0;
    core::SkiptaUmGrunn(0);
    EXPECT_EQ(core::session().gGrunnur, 0);
    EXPECT_EQ(core::session().gBreytingarhamur, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SessionServicesTest, ARefusedSwitchEndsTheProgram) {
    peer().expect(109, "1", 0).replyCode(5);
    EXPECT_TRUE(endsProgram([] { core::SkiptaUmGrunn(1); }));
    EXPECT_EQ(boxes.texts(), (QStringList{"sqlvilla 5", "Villa: 5 ekki tókst að skipta á grunni, loka forriti"}));
    EXPECT_EQ(boxes.boxes()[1].style, 0);
    // The database number is left unchanged when the switch is refused.
    EXPECT_EQ(core::session().gGrunnur, 0);
    EXPECT_EQ(core::session().gBreytingarhamur, 1);
}

TEST_F(SessionServicesTest, ARefusedSwitchClosesTheMainWindowWhenThereIsOne) {
    int closed = 0;
    // With a closer installed, the refusal calls it once and returns, instead of ending the
    // program on the spot.
    core::installMainWindowCloser([&] { ++closed; });
    peer().expect(109, "1", 0).replyCode(0, "02");
    EXPECT_FALSE(endsProgram([] { core::SkiptaUmGrunn(1); }));
    // The closer outlives the test and captures a local by reference, so it must be taken out
    // before the test returns.
    core::installMainWindowCloser({});
    EXPECT_EQ(closed, 1);
    // The code is 0, so only the switch's own box appears. It shows status "02" as the number 2,
    // without the leading zero that the commit message keeps.
    EXPECT_EQ(boxes.texts(), QStringList{"Villa: 2 ekki tókst að skipta á grunni, loka forriti"});
}

}  // namespace
