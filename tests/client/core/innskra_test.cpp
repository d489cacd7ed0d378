/*
 * Checks log-in, the user's rights and the user lookups against a scripted peer. Innskra is judged
 * by its return value, the message boxes and the session fields it fills. Rights arrive either as
 * one list through SaekjaRettindi or through one request per right in FaRettindi, and both are
 * compared by way of the kFlags table. The results land in the global core::session(), so a test
 * that must show rights being withdrawn first sets them with grantAll().
 */
#include "innskra.h"

#include "qtprint.h"
#include "session.h"
#include "testlink.h"

#include <gtest/gtest.h>

namespace {

using core::Session;

// The pointer to member lets one table both read and set the flags of whatever Session object it
// is applied to.
struct RightFlag {
    const char* name;   // as asked one by one
    bool Session::*flag;
};

// The order counts: the one-by-one test queues its expected requests in this order, and
// grantedRights() lists names in it, so expected lists must follow it too.
const RightFlag kFlags[] = {
    {"STADFESTA_STOFNHLUTA", &Session::gRettStadfestaStofnhluta},
    {"TENGING_EIGNA", &Session::gRettTengingEigna},
    {"STADFESTA_MANNVIRKI", &Session::gRettStadfestaMannvirki},
    {"BREYTA_MANNVIRKI", &Session::gRettBreytaMannvirki},
    {"BREYTA_STOFNHLUTA", &Session::gRettBreytaStofnhluta},
    {"AFHENDA_QVR", &Session::gRettAfhendaQvr},
    {"AFHENDA_SYSLARA", &Session::gRettAfhendaSyslara},
    {"SKRA_GJALDENDUR", &Session::gRettSkraGjaldendur},
    {"UTHL_MATSNR", &Session::gRettUthlMatsnr},
    {"BREYTA_GJALDENDUM", &Session::gRettBreytaGjaldendum},
    {"BREYTA_LOD", &Session::gRettBreytaLod},
    {"SKODA_VINNUGRUNN", &Session::gRettSkodaVinnugrunn},
    {"SKR_SKRANINGARTOFLU", &Session::gRettSkrSkraningartoflu},
    {"FLYTJA_MILLI_LODA", &Session::gRettFlytjaMilliLoda},
    {"GJALDTAKA", &Session::gRettGjaldtaka},
    {"LANDUPPLYSINGAR", &Session::gRettLandupplysingar},
    {"TEIKN", &Session::gRettTeikn},
};

// Names come out in table order, not in the order the server sent them.
QStringList grantedRights() {
    QStringList out;
    for (const auto& f : kFlags)
        if (core::session().*f.flag) out << QString::fromLatin1(f.name);
    return out;
}

// Starting with each flag set exposes a right that the code under test forgets to clear; starting
// from false would hide it.
void grantAll() {
    for (const auto& f : kFlags) core::session().*f.flag = true;
}

struct LogInTest : ClientTest {};

TEST_F(LogInTest, ConnectedKeepsTheAnswerFields) {
    // The word "tengdur" in the first field means success; the fields after it go to the session.
    // The user name is not in the record, so gInnskrNafn has to come from the argument.
    peer().expect(111, "anna;leyndo;", 1).reply().record("tengdur;57;1;x;y;");
    EXPECT_TRUE(core::Innskra(QStringLiteral("anna"), QStringLiteral("leyndo")));
    const Session& s = core::session();
    EXPECT_EQ(s.gInnskrNafn, "anna");
    EXPECT_EQ(s.gInnskrNr, 57);
    EXPECT_EQ(s.gInnskrSvid3, 1);
    EXPECT_EQ(s.gInnskrSvid4, "x");
    EXPECT_EQ(s.gInnskrSvid5, "y");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LogInTest, RefusalsShowTheirMessageAndFail) {
    // The first field of the record selects the message. A word that is not known still fails the
    // log-in, but shows no box, which the empty message in the last case stands for.
    const std::pair<const char*, QString> cases[] = {
        {"password", "Lykilorð rangt"},
        {"lokun", "Aðgangi hefur verið lokað"},
        {"Vantar rettindi", "Hefur ekki réttindi í þessu kerfi"},
        {"timeout", "Aðgangur útrunninn"},
        {"Notandi fannst ekki", "Notandi fannst ekki"},
        {"no connect", "Gat ekki tengst gagnagrunni"},
        {"eitthvad annad", {}},
    };
    for (const auto& [word, message] : cases) {
        SCOPED_TRACE(word);
        boxes.clear();
        core::session().gInnskrNr = 0;
        peer().expect(111, "anna;leyndo;", 1).reply().record(std::string(word) + ";57;1;x;y;");
        EXPECT_FALSE(core::Innskra(QStringLiteral("anna"), QStringLiteral("leyndo")));
        EXPECT_EQ(boxes.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            EXPECT_EQ(boxes.boxes()[0].style, 0);
        }
        // The refusal records carry the same 57 as a successful one, so a number still at 0 proves
        // that the fields after a refusal word are not kept.
        EXPECT_EQ(core::session().gInnskrNr, 0);
    }
}

TEST_F(LogInTest, ARefusalCodeCarriesItsRecordAndTheRetryStaysInStep) {
    // This code is followed by a record, and each gives a message: the code the first, the word
    // "password" the second.
    peer().expect(111, "anna;rangt;", 1).replyCode(952).record("password;");
    EXPECT_FALSE(core::Innskra(QStringLiteral("anna"), QStringLiteral("rangt")));
    EXPECT_EQ(boxes.texts(), (QStringList{"Leyniorð ekki rétt", "Lykilorð rangt"}));
    EXPECT_EQ(link.problems(), "") << "the refusal's record must not wait for the next reply";

    boxes.clear();
    // The retry gets through only if the refusal's record was read; otherwise that record would be
    // taken for the start of this reply.
    peer().expect(111, "anna;leyndo;", 1).replyOk().record("tengdur;57;1;x;y;");
    EXPECT_TRUE(core::Innskra(QStringLiteral("anna"), QStringLiteral("leyndo")));
    EXPECT_EQ(core::session().gInnskrNr, 57);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// After a negative code no record follows, so Innskra has to stop at the code, and the code's
// message is the only one.
TEST_F(LogInTest, ANegativeCodeHasNoRecordToRead) {
    peer().expect(111, "anna;rangt;", 1).replyCode(-201);
    EXPECT_FALSE(core::Innskra(QStringLiteral("anna"), QStringLiteral("rangt")));
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
}

// The semicolon ends each field of the request, so "anna;x" would push the password out of its
// place. The name is therefore checked before anything goes out.
TEST_F(LogInTest, AUserNameWithASemicolonIsRefusedBeforeSending) {
    EXPECT_FALSE(core::Innskra(QStringLiteral("anna;x"), QStringLiteral("leyndo")));
    EXPECT_EQ(boxes.texts(), QStringList{"Notandanafn ekki rétt"});
    EXPECT_TRUE(peer().transcript().empty());
}

TEST_F(LogInTest, TheRightsListSetsExactlyTheNamedFlags) {
    grantAll();
    // Case does not matter in a name ("teikn" sets TEIKN), further fields such as the L are
    // allowed, and an unknown name is passed over. Of the 17 flags set beforehand, 14 must be
    // cleared.
    peer().expect(113, "", 40).list({"teikn;", "BREYTA_LOD;", "BREYTA_VQLOD;", "GJALDTAKA;L;", "OTHER;"});
    EXPECT_TRUE(core::SaekjaRettindi());
    EXPECT_EQ(grantedRights(), (QStringList{"BREYTA_LOD", "GJALDTAKA", "TEIKN"}));   // BREYTA_LOD: from BREYTA_VQLOD
}

// A failed fetch must not leave earlier rights standing, hence the flags set beforehand.
TEST_F(LogInTest, AFailedRightsListGrantsNothingAndFails) {
    grantAll();
    peer().expect(113, "", 40).replyCode(-201);
    EXPECT_FALSE(core::SaekjaRettindi());
    EXPECT_EQ(grantedRights(), QStringList{});
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
}

TEST_F(LogInTest, RightsAskedOneByOneFailClosed) {
    grantAll();
    core::session().gNotandaNr = 57;
    for (const auto& f : kFlags) {
        const std::string name = f.name;
        auto& step = peer().expect(114, "57;TALVORN;" + name + ";L;0;", 0);
        // A right is granted only when the code is 0 and the value is 01. GJALDTAKA and
        // UTHL_MATSNR get the same value with another code and stay denied, and the remaining
        // rights get a good code without a value. Only the -201 shows a message.
        if (name == "TEIKN" || name == "BREYTA_LOD") step.replyCode(0, "01");
        else if (name == "GJALDTAKA") step.replyCode(-201, "01");   // a database error never grants
        else if (name == "UTHL_MATSNR") step.replyCode(99, "01");   // nor a silent code
        else step.replyOk();
    }
    // The user's group is asked for after the rights, and "Byggfulltr" sets gByggingarfulltrui.
    peer().expect(861, "57;", 1).reply().record("Byggfulltr");
    core::FaRettindi();
    EXPECT_EQ(grantedRights(), (QStringList{"BREYTA_LOD", "TEIKN"}));
    EXPECT_TRUE(core::session().gByggingarfulltrui);
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
}

TEST_F(LogInTest, AthugaRettindiPassesTheCallersRequestAndKey) {
    // 115 is no request of the register's: only the number the caller passes is looked at.
    peer().expect(115, "12;TALVORN;TEIKN;L;K7;", 0).replyCode(0, "03").offShape();
    // The value is read as a number, so "03" gives 3. With code 100 the result is 0, and the key
    // takes the last field, where FaRettindi sends 0.
    EXPECT_EQ(core::AthugaRettindi(12, QStringLiteral("TEIKN"), 115, QStringLiteral("K7")), 3);
    peer().expect(115, "12;TALVORN;TEIKN;L;K7;", 0).replyCode(100).offShape();
    EXPECT_EQ(core::AthugaRettindi(12, QStringLiteral("TEIKN"), 115, QStringLiteral("K7")), 0);
}

TEST_F(LogInTest, AthugaLykilNotandaSendsNothingInViewOnlyMode) {
    core::session().gBreytingarhamur = 0;
    // The -1 is returned without asking the server, so a caller can tell it from the answer 1
    // below.
    EXPECT_EQ(core::AthugaLykilNotanda(QStringLiteral("K1"), 57), -1);
    EXPECT_TRUE(peer().transcript().empty());
    core::session().gBreytingarhamur = 1;
    peer().expect(288, "K1;57;", 0).replyCode(0, "01");
    EXPECT_EQ(core::AthugaLykilNotanda(QStringLiteral("K1"), 57), 1);
}

TEST_F(LogInTest, UserLookups) {
    core::session().gNotandi = QStringLiteral("Gestir");
    // Both directions are trimmed: " 57 " is sent as 57, and the blanks around the returned name
    // are dropped. Code 100 gives the text "Fannst ekki" rather than an empty string, so callers
    // must not test for emptiness.
    peer().expect(291, "57;Gestir;", 1).reply().record("  Anna Jónsdóttir  ");
    EXPECT_EQ(core::FaNotanda(core::raw(QStringLiteral(" 57 "))), "Anna Jónsdóttir");
    peer().expect(291, "58;Gestir;", 1).replyCode(100);
    EXPECT_EQ(core::FaNotanda(core::number(58)), "Fannst ekki");
    peer().expect(861, "57;", 1).reply().record("Matsmenn ");
    EXPECT_EQ(core::Fanothop(QStringLiteral("57")), "Matsmenn");
    peer().expect(861, "58;", 1).replyCode(100);
    EXPECT_EQ(core::Fanothop(QStringLiteral("58")), "Fannst ekki");
}

// The session's user name is a field of this request as well, so it passes the same check as at
// log-in. The caller gets the not-found text, and the reason shows in the message box.
TEST_F(LogInTest, FaNotandaRefusesASessionNameWithASemicolon) {
    core::session().gNotandi = QStringLiteral("a;b");
    EXPECT_EQ(core::FaNotanda(core::number(57)), "Fannst ekki");
    EXPECT_EQ(boxes.texts(), QStringList{"Notandanafn ekki rétt"});
    EXPECT_TRUE(peer().transcript().empty());
}

}  // namespace
