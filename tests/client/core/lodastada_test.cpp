/*
 * Checks how a parcel's state record becomes an Icelandic text and a result number, and how the
 * calls built on it behave against a scripted server. The table tests pass records straight to
 * lysaLodStodu with a fake name lookup. The ParcelStateTest cases script the peer before each
 * call: request 520 gives the record, request 291 the name of the user picked from it, and then
 * the result, the output text and the message boxes are compared. A failed request comes back as
 * an empty optional, kept apart from 0, which means that nobody holds the parcel. The later tests
 * cover smaller checks, each answered by a single request.
 */
#include "lodastada.h"

#include "qtprint.h"
#include "session.h"
#include "testlink.h"
#include "vberror.h"

#include <gtest/gtest.h>

namespace {

// Names as the fake lookup gives them, so a text shows which field was looked up.
QString fakeName(const QString& nr) { return QStringLiteral("N") + nr; }

// A record's fields count from the left: the first is the holder, the third the state letter, the
// fourth the origin user and the fifth the registrar. In "0;x;L;3;12;" nobody holds the parcel,
// the letter is L, the origin is 3 and the registrar 12.
struct StateCase {
    const char* name;
    QString record;
    QString text;
    int result;
    bool origin = false;           // the ask mode may answer the origin user
    // A 0 means that the ask argument changes nothing, and the test then expects result again.
    int holderResultWithOrigin = 0;  // row 1 with the ask argument given
};

// The holder is looked at before the letter. Holders -1 to -4 have texts of their own whatever the
// letter, so "-2;x;A;3;0;" gives the Brunabótamat text and not the one for A. Holder 0 leaves the
// choice to the letter, and a holder such as 7 or -9 is described as a user and is itself the
// result.
const StateCase kStateCases[] = {
    {"held by a user", "7;x;B;3;0;", "Notandi N7 er með lóðina í vinngrunn", 7, false, 3},
    {"holder 0, letter B", "0;x;B;3;0;", "Lóð afhent Falkrast, uppruni N3", -1},
    {"holder -1", "-1;x;Q;3;0;", "Lóð afhent Falkrast (landupplýsingadeild), uppruni N3", -1},
    {"holder -2", "-2;x;A;3;0;", "Lóð afhent Falkrast (Brunabótamat), uppruni N3", -1},
    {"holder -3, any letter", "-3;x;B;3;0;", "Lóð afhent Falkrast (Fasteignamat), uppruni N3", -1},
    {"holder -4", "-4;x;L;3;9;", "Lóð afhent Falkrast (í geymslu), uppruni N3", -1},
    {"holder below -4, letter B", "-9;x;B;3;0;", "Notandi N-9 er með lóðina í vinngrunn", -9, true},
    {"letter A", "0;x;A;3;0;", "Lóð afhent Falkrast, uppruni N3", -1, true},
    {"letter F", "0;x;F;3;0;", "Lóð afhent til þinglýsingar, uppruni N3", -1, true},
    {"locked by registrar 12", "0;x;L;3;12;", "Lóð læst til þinglýsingar, þinglýsingarstjóri N12", 12, true},
    {"locked, no registrar", "0;x;L;3;0;", "Lóð læst til þinglýsingar, uppruni N3", -1, true},
    {"locked, registrar field empty", "0;x;L;3;;", "Lóð læst til þinglýsingar, uppruni N3", -1, true},
    {"letter X", "0;x;X;3;0;", "Breytingum frávísað af þinglýsingarstjóra, uppruni N3", -1, true},
    {"letter D", "0;x;D;3;0;", "Lóð afhent til eyðingar, uppruni N3", -1, true},
    {"letter H", "0;x;H;3;0;", "Breytingum frávísað af Falkrast, uppruni N3", -1, true},
    {"another letter", "0;x;Q;3;0;", "Lóð í vinngrunni, staða Q upppruni N3", -1, true},
    {"lower-case b is another letter", "0;x;b;3;0;", "Lóð í vinngrunni, staða b upppruni N3", -1, true},
};

TEST(ParcelStateTable, EachRowGivesItsTextAndResult) {
    for (const auto& c : kStateCases) {
        SCOPED_TRACE(c.name);
        // With the ask argument false the result is the plain one: the holder, the registrar of a
        // locked parcel, or -1.
        const core::LodStodulysing d = core::lysaLodStodu(c.record, false, fakeName);
        EXPECT_EQ(d.texti, c.text);
        EXPECT_EQ(d.nidurstada, c.result);
        EXPECT_EQ(d.uppruniLeyfdur, c.origin);
        // In lysaLodStodu itself the argument changes only the first row, from 7 to origin 3.
        // Letter Q stays -1 even though uppruniLeyfdur is true; taking the origin there is left to
        // AthugaLodStodu.
        if (c.holderResultWithOrigin != 0)
            EXPECT_EQ(core::lysaLodStodu(c.record, true, fakeName).nidurstada, c.holderResultWithOrigin);
        else
            EXPECT_EQ(core::lysaLodStodu(c.record, true, fakeName).nidurstada, c.result);
    }
}

// In the tests with a peer each lookup is a request 291, so a name the text does not use would
// cost a needless round trip. The three records ask for the holder 7, the registrar 12 and the
// origin 3, one name each.
TEST(ParcelStateTable, OnlyTheNamesOfTheRowAreLookedUp) {
    QStringList asked;
    auto name = [&](const QString& nr) { asked << nr; return nr; };
    core::lysaLodStodu(QStringLiteral("7;x;B;3;12;"), false, name);
    core::lysaLodStodu(QStringLiteral("0;x;L;3;12;"), false, name);
    core::lysaLodStodu(QStringLiteral("-2;x;L;3;12;"), false, name);
    EXPECT_EQ(asked, (QStringList{"7", "12", "3"}));
}

TEST(ParcelStateTable, AHolderThatIsNoNumberRaisesTypeMismatch) {
    for (const char* record : {";x;B;3;0;", "abc;x;B;3;0;", "&&&"}) {
        SCOPED_TRACE(record);
        try {
            core::lysaLodStodu(QString::fromUtf8(record), false, fakeName);
            // Without this line a call that returned normally would pass unnoticed, since the
            // check on the number sits in the catch block.
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, vb::TypeMismatch);
        }
    }
}

struct ParcelStateTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // The user name goes out as the second field of every name request, so expectName has to
        // spell the same "anna".
        core::session().gNotandi = QStringLiteral("anna");
    }
    // Call this after scripting request 520: the record has to arrive before the code knows whose
    // name to ask for.
    void expectName(const std::string& nr, const std::string& name) {
        peer().expect(291, nr + ";anna;", 1).replyOk().record(name);
    }
};

TEST_F(ParcelStateTest, AnotherUsersParcelIsShownWithOk) {
    // The leading space goes out as it was given. Blanks count only when the number holds nothing
    // else, as AnEmptyParcelNumberSendsNothing shows.
    peer().expect(520, " 123;", 1).replyOk().record("7;x;B;3;0;");
    expectName("7", "Jón Jónsson");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral(" 123"), true), 7);
    // An ASSERT, because the next lines index the first box and must not run on an empty list.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Notandi Jón Jónsson er með lóðina í vinngrunn");
    EXPECT_EQ(boxes.boxes()[0].style, 0);
}

TEST_F(ParcelStateTest, AskModeAddsTheQuestionAndAnswersTheOrigin) {
    peer().expect(520, "123;", 1).replyOk().record("7;x;B;3;0;");
    expectName("7", "Jón");
    // The scripted answer 7 is also the holder's number, but the result 3 is neither of them: it
    // is the record's fourth field, the origin.
    boxes.answer(7);
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), true, true), 3);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Notandi Jón er með lóðina í vinngrunn\nHalda áfram ?");
    EXPECT_EQ(boxes.boxes()[0].style, 4);
}

// Three records tell apart when the origin replaces -1. Letter Q permits it, so the result is 3.
// Letter B with holder 0 does not, so it stays -1 even in ask mode. The second argument is false
// throughout, which is why no box opens although the results are not 0.
TEST_F(ParcelStateTest, AskModeOfAnotherLetterAnswersTheOriginButAgencyRowsStayMinusOne) {
    peer().expect(520, "123;", 1).replyOk().record("0;x;Q;3;0;");
    expectName("3", "Gunna");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), false, true), 3);
    peer().expect(520, "123;", 1).replyOk().record("0;x;B;3;0;");
    expectName("3", "Gunna");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), false, true), -1);
    // Given but false: the origin is not taken.
    peer().expect(520, "123;", 1).replyOk().record("0;x;Q;3;0;");
    expectName("3", "Gunna");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), false, false), -1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ParcelStateTest, AStateOfNoUserIsShownWithTheLetter) {
    peer().expect(520, "123;", 1).replyOk().record("0;x;Q;3;0;");
    expectName("3", "Gunna");
    // A negative result is still shown; only 0 keeps the box away.
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), true), -1);
    EXPECT_EQ(boxes.texts(), QStringList{"Lóð í vinngrunni, staða Q upppruni Gunna"});
}

// The box depends on the result after the origin has replaced the holder. Here 7 becomes 0, so
// nothing is shown, although the holder's name has already been fetched.
TEST_F(ParcelStateTest, AResultOfZeroShowsNothing) {
    // Ask mode answers the origin user, here none.
    peer().expect(520, "123;", 1).replyOk().record("7;x;B;0;0;");
    expectName("7", "Jón");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), true, true), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Code 100 counts as an answer and not as a failure: the result is 0 and no box opens.
TEST_F(ParcelStateTest, NotFoundIsAParcelNobodyHolds) {
    peer().expect(520, "123;", 1).replyCode(100);
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), true, true), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    peer().expect(520, "123;", 1).replyCode(100);
    QString stada = QStringLiteral("unchanged");
    EXPECT_EQ(core::FaLodStodu(QStringLiteral("123"), stada), 0);
    // The output is always text, separator, letter. With both parts empty only the separator is
    // left, and it replaces what the caller had in the variable.
    EXPECT_EQ(stada, ";");
}

TEST_F(ParcelStateTest, AFailedRequestStopsTheCallerAndShowsNothingOfItsOwn) {
    // the request layer's own message is the only one
    peer().expect(520, "123;", 1).replyCode(-201);
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), true), std::nullopt);
    EXPECT_EQ(boxes.boxes().size(), 1);
    // Cleared so that the count after the second call covers that call alone.
    boxes.clear();

    peer().expect(520, "123;", 1).replyCode(243);
    QString stada = QStringLiteral("unchanged");
    EXPECT_EQ(core::FaLodStodu(QStringLiteral("123"), stada), std::nullopt);
    // A failure leaves the same ";" as a parcel that was not found, so a caller must look at the
    // returned optional to tell the two apart.
    EXPECT_EQ(stada, ";");
    EXPECT_EQ(boxes.boxes().size(), 1);
}

// A blank or null number is answered with 0 before any request is made. Unlike the not-found case,
// the output variable keeps its old content.
TEST_F(ParcelStateTest, AnEmptyParcelNumberSendsNothing) {
    QString stada = QStringLiteral("unchanged");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("   "), true), 0);
    EXPECT_EQ(core::FaLodStodu(QString(), stada), 0);
    EXPECT_EQ(stada, "unchanged");
    EXPECT_TRUE(peer().transcript().empty());
}

TEST_F(ParcelStateTest, FaLodStoduGivesTextAndLetter) {
    peer().expect(520, "123;", 1).replyOk().record("0;x;A;3;0;");
    expectName("3", "Gunna");
    QString stada;
    EXPECT_EQ(core::FaLodStodu(QStringLiteral("123"), stada), -1);
    // The letter follows the text after a separator, so a caller can split it off: here the part
    // after the last ';' is A.
    EXPECT_EQ(stada, "Lóð afhent Falkrast, uppruni Gunna;A");

    // The third argument takes the origin only for a holder; other letters keep their result.
    peer().expect(520, "123;", 1).replyOk().record("7;x;B;3;0;");
    expectName("7", "Jón");
    EXPECT_EQ(core::FaLodStodu(QStringLiteral("123"), stada, true), 3);
    peer().expect(520, "123;", 1).replyOk().record("0;x;Q;3;0;");
    expectName("3", "Gunna");
    // Here FaLodStodu and AthugaLodStodu differ: for the same Q record AthugaLodStodu in ask mode
    // answers 3, while this one keeps -1.
    EXPECT_EQ(core::FaLodStodu(QStringLiteral("123"), stada, true), -1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The type mismatch that lysaLodStodu raises does not reach the caller: it becomes a plain box
// with error number 13 and an empty optional. No name request is scripted, because the holder
// fails to convert before any lookup.
TEST_F(ParcelStateTest, AnUnreadableHolderIsReportedAndStops) {
    peer().expect(520, "123;", 1).replyOk().record(";x;B;3;0;");
    EXPECT_EQ(core::AthugaLodStodu(QStringLiteral("123"), true), std::nullopt);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Villa: 13 ")) << boxes.boxes()[0].text.toStdString();
}

struct ParcelChecksTest : ClientTest {};

TEST_F(ParcelChecksTest, PropertyCounts) {
    peer().expect(462, "123;", 0).replyOk().record("3;4;");
    // The two fields are joined with a bar and the record's last separator is dropped. For these
    // counts not found gives no value at all, not 0.
    EXPECT_EQ(core::FaFjoldaEigna(QStringLiteral("123")), QStringLiteral("3|4"));
    peer().expect(462, "123;", 0).replyCode(100);
    EXPECT_EQ(core::FaFjoldaEigna(QStringLiteral("123")), std::nullopt);
}

TEST_F(ParcelChecksTest, LandRegistrationCheck) {
    peer().expect(118, "K1;", 1).replyOk();
    EXPECT_EQ(core::chkThinglyst(QStringLiteral("K1")), 0);
    peer().expect(118, "K1;", 1).replyCode(9999);
    EXPECT_EQ(core::chkThinglyst(QStringLiteral("K1")), 1);
    // Return code 0 alone does not mean success: the state "05" beside it turns the result into
    // -1, while return code 9999 gives 1.
    peer().expect(118, "K1;", 1).replyCode(0, "05");
    EXPECT_EQ(core::chkThinglyst(QStringLiteral("K1")), -1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The caller builds the request text, and it goes out as built: the braced form ends each field
// with ';', the bare form sends "123" alone. A single blank stands both for no record and for a
// refused request, so a caller cannot tell these apart.
TEST_F(ParcelChecksTest, DivisionMethod) {
    peer().expect(593, "123;L;", 1).replyOk().record("HJ;whatever");
    EXPECT_EQ(core::FaSkiptiadferd(core::RequestText{core::raw(QStringLiteral("123")), core::raw(QStringLiteral("L"))}), QStringLiteral("HJ"));
    peer().expect(593, "123", 1).replyOk().end();
    EXPECT_EQ(core::FaSkiptiadferd(core::RequestText::bare({core::raw(QStringLiteral("123"))})), QStringLiteral(" "));
    peer().expect(593, "123", 1).replyCode(-201);   // refused: a blank as when nothing came
    EXPECT_EQ(core::FaSkiptiadferd(core::RequestText::bare({core::raw(QStringLiteral("123"))})), QStringLiteral(" "));
}

TEST_F(ParcelChecksTest, ConfirmationsClosed) {
    peer().expect(841, "", 0).replyOk().record("0;");
    EXPECT_EQ(core::AthugaLokun(), false);
    peer().expect(841, "", 0).replyOk().record("1;");
    EXPECT_EQ(core::AthugaLokun(), true);
    peer().expect(841, "", 0).replyOk().end();   // no proper record: closed
    EXPECT_EQ(core::AthugaLokun(), true);
    peer().expect(841, "", 0).replyCode(-201);   // refused: open, after the request layer's message
    EXPECT_EQ(core::AthugaLokun(), false);
    // One box over all four calls: only the refused request opened one, and a missing record
    // counts as closed without a message.
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(ParcelChecksTest, ParcelKind) {
    peer().expect(879, "123;", 0).replyOk().record("E;Eignarland;");
    // Only the first field, the code, is returned; the description after it is left out.
    EXPECT_EQ(core::FaGerdLandeignar(QStringLiteral("123")), QStringLiteral("E"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    peer().expect(879, "123;", 0).replyCode(100);
    EXPECT_EQ(core::FaGerdLandeignar(QStringLiteral("123")), std::nullopt);
    // Not found opens a box with this call's own text, whereas AthugaLodStodu stays silent on the
    // same code.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Ekki tókst á fá gerð landeignar");
    EXPECT_EQ(boxes.boxes()[0].style, 48);
}

// The server may give its answer in the return code or in the two-character state, so both are
// part of a case. An empty expected means no usable answer, which is not the same as false.
struct AnswerCase {
    const char* name;
    long code;
    const char* stada;
    std::optional<bool> expected;
};

// Code 0 with state "01" and code 1 with state "00" must mean the same, true. A database error
// must not pass for a plain no.
TEST_F(ParcelChecksTest, SettlementCheck) {
    const AnswerCase cases[] = {
        {"answered 1", 0, "01", true},
        {"answered 1 as the return code", 1, "00", true},
        {"answered 0", 0, "00", false},
        {"a database error", -201, "00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer().expect(658, "123;%;", 0).replyCode(c.code, c.stada);
        EXPECT_EQ(core::AthugaUppgjor(QStringLiteral("123"), QStringLiteral("%")), c.expected);
    }
}

// Works as the settlement check, with 96 as the answer for yes. Code 100 gives an empty optional
// here, not false.
TEST_F(ParcelChecksTest, OnlyInTheWorkDatabase) {
    const AnswerCase cases[] = {
        {"answered 96", 0, "96", true},
        {"answered 96 as the return code", 96, "00", true},
        {"answered 0", 0, "00", false},
        {"not found", 100, "00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer().expect(712, "123;", 0).replyCode(c.code, c.stada);
        EXPECT_EQ(core::AthugaAdeinsIVinnugrunni(core::RequestText{core::raw(QStringLiteral("123"))}), c.expected);
    }
}

}  // namespace
