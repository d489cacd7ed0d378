/*
 * Checks the routines that fill combos and lists with entries of the form "code: text".
 * FyllaKodalista, FyllaMatsstigalista and FyllaSveitarlista ask a scripted peer for their rows,
 * while the fixed lists are built without one. They differ in what happens to entries already
 * there: the code table fill replaces them, FyllaSveitarlista adds behind them and the fixed lists
 * go in front. Texts and item data are read back with entriesOf and dataOf, so a surplus or
 * misplaced entry fails the comparison as well.
 */
#include "kodalistar.h"

#include "codesfixture.h"
#include "session.h"
#include "vbcombo.h"

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

QStringList entriesOf(const adapters::VbCombo& c) {
    QStringList out;
    for (int i = 0; i < c.ListCount(); ++i) out << c.List(i);
    return out;
}

// Read apart from the texts because the item data is not always the code; a code that is no number
// gets another value.
QList<long> dataOf(const adapters::VbCombo& c) {
    QList<long> out;
    for (int i = 0; i < c.ListCount(); ++i) out << c.ItemData(i);
    return out;
}

// The member n picks the field that gives the text, counted from 1 with the code as field 1; 0
// means the code alone. The result is false when no row came, even if the blank entry was added.
struct KodiCase {
    const char* name;
    int n = 2;
    bool blankFirst = false;
    Rows rows;
    bool result = true;
    QStringList entries;
    QList<long> data;
};

// A numeric code becomes the item data, and any other code gets its position in the list. In the
// first case "1" gives 1 from its code and "B2" gives 1 from its position, so item data need not
// be unique. A blank first entry takes position 0 and moves the rest up by one, which is why B2
// alone gets 1 with it and 0 without it.
const KodiCase kKodiCases[] = {
    {"code and text", 2, false, {"1;Einbýlishús;x;", "B2;Tvíbýli;y;"}, true, {"1: Einbýlishús", "B2: Tvíbýli"}, {1, 1}},
    {"another field", 3, false, {"1;Einbýlishús;x;"}, true, {"1: x"}, {1}},
    {"n = 0 gives bare codes", 0, false, {"1;Einbýlishús;", "B2;Tvíbýli;"}, true, {"1", "B2"}, {1, 1}},
    {"a missing field gives an empty text", 4, false, {"7;a;"}, true, {"7: "}, {7}},
    {"blank first: a non-numeric code gets its position", 2, true, {"B2;Tvíbýli;"}, true, {" ", "B2: Tvíbýli"}, {0, 1}},
    {"without a blank the first position is 0", 2, false, {"B2;Tvíbýli;", "C3;Þríbýli;"}, true,
     {"B2: Tvíbýli", "C3: Þríbýli"}, {0, 1}},
    {"blank first and no rows", 2, true, {}, false, {" "}, {0}},
    {"no rows", 2, false, {}, false, {}, {}},
};

class FyllaKodalistaTest : public CodesPeerTest {};

TEST_F(FyllaKodalistaTest, FillsFromTheCodeTable) {
    for (const KodiCase& c : kKodiCases) {
        SCOPED_TRACE(c.name);
        adapters::VbCombo combo;
        // This entry must be gone after the fill, also in the cases without rows.
        combo.AddItem(QStringLiteral("stays not"));
        peer().expect(315, "MHLGERD;", 40).list(c.rows);
        EXPECT_EQ(core::FyllaKodalista(combo, QStringLiteral("MHLGERD"), c.n, c.blankFirst), c.result);
        EXPECT_EQ(entriesOf(combo), c.entries);
        EXPECT_EQ(dataOf(combo), c.data);
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FyllaKodalistaTest, AFailedRequestSaysWhichTable) {
    // Set because the test also looks for the message in the debug log.
    core::session().gKembiham = true;
    adapters::VbList list;
    peer().expect(315, "MHLGERD;", 40).replyCode(9999);
    // A VbList is filled by the same function as a combo. The blank entry is there even though the
    // request failed.
    EXPECT_FALSE(core::FyllaKodalista(list, QStringLiteral("MHLGERD"), 2, true));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Tókst ekki að sækja kóða MHLGERD"));
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    EXPECT_FALSE(boxes.boxes()[0].plain);
    EXPECT_EQ(list.ListCount(), 1);   // the blank entry only
    EXPECT_TRUE(link.debugLog().contains(QStringLiteral("Tókst ekki að sækja kóða MHLGERD")));
}

TEST_F(FyllaKodalistaTest, ABadRecordEndsTheFillButNotTheLink) {
    core::session().gKembiham = true;
    adapters::VbCombo combo;
    // A code beyond 32 bits cannot be item data; the records after it must still be taken off the link.
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "99999999999;Of stór;", "3;Timbur;"});
    EXPECT_FALSE(core::FyllaKodalista(combo, QStringLiteral("BYGGEFNI"), 2, false));
    // The text is added before its item data is set, so the entry that fails stays in the list:
    // 99999999999 is above 2147483647, the highest 32-bit value. Timbur, which comes after it, is
    // not added.
    EXPECT_EQ(entriesOf(combo), QStringList({"1: Steinsteypa", "99999999999: Of stór"}));
    EXPECT_TRUE(link.debugLog().contains(QStringLiteral("það kom upp villa ")));
    EXPECT_TRUE(link.debugLog().contains(QStringLiteral(" við að finna (BYGGEFNI)")));

    // A second fill shows that the link is still in step; a record left over from the first would
    // turn up here. The entries of the first fill are gone as well.
    peer().expect(315, "GERDLODAR;", 40).list({"L;Lóð;"});
    EXPECT_TRUE(core::FyllaKodalista(combo, QStringLiteral("GERDLODAR"), 2, false));
    EXPECT_EQ(entriesOf(combo), QStringList({"L: Lóð"}));
    EXPECT_TRUE(link.debugLog().contains(QStringLiteral("Tókst að finna (GERDLODAR)")));
}

TEST_F(FyllaKodalistaTest, MatsstigalistiEndsWithAnEmptyEntry) {
    adapters::VbCombo combo;
    peer().expect(315, "TBSTIG;", 40).list({"1;Fokhelt;", "2;Tilbúið;"});
    core::FyllaMatsstigalista(combo);
    // The last entry is an empty string, not the single blank that the other lists use.
    EXPECT_EQ(entriesOf(combo), QStringList({"1: Fokhelt", "2: Tilbúið", ""}));
}

class FyllaSveitarlistaTest : public CodesPeerTest {};

TEST_F(FyllaSveitarlistaTest, SecondCallAddsOnlyWhatIsMissing) {
    core::session().gNotandaNr = 17;
    adapters::VbCombo combo;
    combo.AddItem(QStringLiteral("*: Öll"));
    // The session's user number is the first field of the request; the tests below leave it unset
    // and expect 0.
    peer().expect(686, "17;TALVORN;", 0).list({"0000;x;Reykjavík;", "B2;x;Annað;"});
    core::FyllaSveitarlista(combo);
    EXPECT_EQ(entriesOf(combo), QStringList({"*: Öll", "0000: Reykjavík", "B2: Annað"}));
    // The caller's own first entry is left out of the comparison. "0000" gives the number 0, while
    // "B2", which is no number, gets 1.
    EXPECT_EQ(dataOf(combo).mid(1), QList<long>({0, 1}));
    EXPECT_EQ(combo.ListIndex(), 0);

    peer().expect(686, "17;TALVORN;", 0).list({"0000;x;Reykjavík;", "1000;x;Kópavogur;", "B2;x;Annað;"});
    core::FyllaSveitarlista(combo);
    // The new row goes to the end although the reply has it between the two known ones, so the
    // order in the combo can differ from the server's.
    EXPECT_EQ(entriesOf(combo), QStringList({"*: Öll", "0000: Reykjavík", "B2: Annað", "1000: Kópavogur"}));
    EXPECT_EQ(dataOf(combo).mid(1), QList<long>({0, 1, 1000}));
}

TEST_F(FyllaSveitarlistaTest, AFailedRequestLeavesTheCallersEntries) {
    adapters::VbCombo combo;
    combo.AddItem(QStringLiteral("a: A"));
    combo.AddItem(QStringLiteral("b: B"));
    peer().expect(686, "0;TALVORN;", 0).replyCode(9999);
    core::FyllaSveitarlista(combo);
    EXPECT_EQ(entriesOf(combo), QStringList({"a: A", "b: B"}));
    // The first entry is selected even when the request failed, so the caller's entries stay
    // usable.
    EXPECT_EQ(combo.ListIndex(), 0);
}

// With nothing in the combo there is no first entry to select, and that failure is shown in a
// message box.
TEST_F(FyllaSveitarlistaTest, AnEmptyComboReportsTheFailedSelection) {
    adapters::VbCombo combo;
    peer().expect(686, "0;TALVORN;", 0).list({});
    core::FyllaSveitarlista(combo);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].style, 0);
    EXPECT_FALSE(boxes.boxes()[0].plain);
}

// The fixed lists need no server.
struct FixedCase {
    const char* name;
    // The fixed lists share this signature, so one table can drive them all through a function
    // pointer.
    void (*fill)(adapters::VbCombo&, const QString&);
    QString value;
    QString selected;   // "" with index -1 for none
    int index = -1;
};

// An empty value selects nothing, but a single blank selects the blank entry, at index 6 of the
// quality list. The value is compared with the first character of an entry, so "A:" with its two
// characters matches none.
const FixedCase kFixedCases[] = {
    {"quality +", core::FyllaGaedalista, QStringLiteral("+"), QStringLiteral("+: Gæði meiri"), 2},
    {"quality empty value selects nothing", core::FyllaGaedalista, QString(), QString(), -1},
    {"quality blank selects the blank entry", core::FyllaGaedalista, QStringLiteral(" "), QStringLiteral(" "), 6},
    {"condition A", core::FyllaAstandslista, QStringLiteral("A"), QStringLiteral("A: Í góðu lagi"), 0},
    {"condition of two characters selects nothing", core::FyllaAstandslista, QStringLiteral("A:"), QString(), -1},
    {"method M", core::FyllaMatsadferdalista, QStringLiteral("M"), QStringLiteral("M: Markaðsaðferð"), 6},
    {"method unknown", core::FyllaMatsadferdalista, QStringLiteral("Z"), QString(), -1},
};

TEST(FastirListar, SelectTheEntryOfTheValue) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        adapters::VbCombo combo(nullptr, 2);
        c.fill(combo, c.value);
        EXPECT_EQ(combo.ListIndex(), c.index);
        if (c.index >= 0) {
            EXPECT_EQ(combo.List(c.index), c.selected);
        }
    }
}

// The four fixed entries push "Bx: eldri" from index 0 to 4. Both "B: Vel nothæfur" at 1 and "Bx:
// eldri" begin with B, and the later one ends up selected.
TEST(FastirListar, GoInFrontOfWhatIsThereAndTheLastMatchWins) {
    adapters::VbCombo combo;
    combo.AddItem(QStringLiteral("Bx: eldri"));
    core::FyllaAstandslista(combo, QStringLiteral("B"));
    EXPECT_EQ(entriesOf(combo), QStringList({"A: Í góðu lagi", "B: Vel nothæfur", "C: Í ólagi", " ", "Bx: eldri"}));
    EXPECT_EQ(combo.ListIndex(), 4);
}

// The order is checked along with the wording, because the indexes expected in kFixedCases depend
// on it: "+" is at 2 and "M" at 6.
TEST(FastirListar, WordForWord) {
    adapters::VbCombo quality;
    core::FyllaGaedalista(quality, QString());
    EXPECT_EQ(entriesOf(quality), QStringList({"0: Ófullgert", "1: Gæði sambærileg", "+: Gæði meiri", "-: Gæði minni",
                                               "2: Vandað", "3: Íburðarmikið", " "}));
    adapters::VbCombo method;
    core::FyllaMatsadferdalista(method, QString());
    EXPECT_EQ(entriesOf(method), QStringList({"B: Bílskúr", "E: Einbýlishús", "F: Fjölbýlishús", "H: Handmat",
                                              "U: Útihús", "G: Grunnmat", "M: Markaðsaðferð", " "}));
}

}  // namespace
