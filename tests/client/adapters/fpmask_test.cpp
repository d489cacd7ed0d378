/*
 * Checks how MaskFormat fits characters to a mask, with no widget involved. A mask mixes places,
 * which take typed characters, with literals such as the hyphen in "####-##"; text() shows the
 * literals reached so far and value() leaves them out. A table drives whole strings through
 * setText or setValue, and the later tests edit one place at a time. Those edits count places
 * without literals, while caret positions count the literals too.
 */
#include "fpmask.h"

#include "qtprint.h"

#include <gtest/gtest.h>

using adapters::MaskFormat;

namespace {

struct MaskCase {
    const char* name;
    QString mask;
    QString input;
    bool asValue = false;     // set through Value instead of Text
    QString text = {};
    QString value = {};
    // Rows that leave this out expect at least one place still open.
    bool full = false;
};

// Input fills the places from the left, and a character the current place refuses is dropped
// without moving on. So "L12x3456" still fills "?999999", while "123456" leaves it empty because
// no digit gets past the first place.
const MaskCase kMaskCases[] = {
    {"municipality with literal typed", "####-##", "1234-56", false, "1234-56", "123456", true},
    {"municipality without literal", "####-##", "123456", false, "1234-56", "123456", true},
    {"municipality as value", "####-##", "123456", true, "1234-56", "123456", true},
    {"partial fill stops before the literal", "####-##", "1234", false, "1234", "1234"},
    {"partial fill past the literal", "####-##", "12345", false, "1234-5", "12345"},
    {"parcel number: letter or digit first", "?999999", "L123456", false, "L123456", "L123456", true},
    {"a refused character is dropped", "?999999", "L12x3456", false, "L123456", "L123456", true},
    {"a digit never takes the letter place", "?999999", "123456", false, "", ""},
    {"grade: U upper-cases", "99XU", "12ab", false, "12aB", "12aB", true},
    {"U refuses a digit", "99XU", "12a5", false, "12a", "12a"},
    {"location code, literals skipped", "9999-99-&&&&&&&&", "1234-56-ABC", false, "1234-56-ABC", "123456ABC"},
    {"location code, no literals typed", "9999-99-&&&&&&&&", "123456ABC", false, "1234-56-ABC", "123456ABC"},
    {"names take blanks, cut at the mask", "&&&&&&&&&&", "Jón Jónsson", false, "Jón Jónsso", "Jón Jónsso", true},
    {"date with its separators", "99.99.9999", "14.12.2026", false, "14.12.2026", "14122026", true},
    {"property number", "999-9999", "2001234", true, "200-1234", "2001234", true},
    {"owner parts with blank literal", "&& &&-&&", "ab cd-ef", false, "ab cd-ef", "abcdef", true},
    {"empty text", "####-##", "", false, "", ""},
    {"too long is cut", "##", "12345", true, "12", "12", true},
};

}  // namespace

TEST(MaskFormat, TextKeepsLiteralsValueDropsThem) {
    for (const auto& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        MaskFormat f(c.mask);
        if (c.asValue) f.setValue(c.input);
        else f.setText(c.input);
        EXPECT_EQ(f.text(), c.text);
        EXPECT_EQ(f.value(), c.value);
        EXPECT_EQ(f.isFull(), c.full);
    }
}

TEST(MaskFormat, EditingByPlaceKeepsNoGaps) {
    MaskFormat f(QStringLiteral("####-##"));
    EXPECT_TRUE(f.typeAt(3, QLatin1Char('1')));      // a place past the typed ones appends
    EXPECT_EQ(f.value(), QStringLiteral("1"));
    // Typing at filled() appends: after the "1" these five characters take places 1 to 5 and
    // complete the mask.
    for (QChar c : QStringLiteral("23456")) EXPECT_TRUE(f.typeAt(f.filled(), c));
    EXPECT_FALSE(f.typeAt(6, QLatin1Char('7')));     // full
    EXPECT_FALSE(f.typeAt(0, QLatin1Char('x')));     // refused by the place
    EXPECT_TRUE(f.typeAt(0, QLatin1Char('9')));      // overwrites
    EXPECT_EQ(f.text(), QStringLiteral("9234-56"));
    // Removing place 1 closes the gap: 923456 becomes 93456, so the 5 moves in front of the
    // hyphen.
    EXPECT_TRUE(f.removeAt(1));
    EXPECT_EQ(f.text(), QStringLiteral("9345-6"));
    EXPECT_EQ(f.display(QLatin1Char('_')), QStringLiteral("9345-6_"));
}

TEST(MaskFormat, RemovalThatWouldMoveACharacterIntoAPlaceThatRefusesItFails) {
    MaskFormat f(QStringLiteral("?999999"));
    f.setText(QStringLiteral("L123456"));
    EXPECT_FALSE(f.removeAt(0));                     // "1" cannot take the letter place
    EXPECT_EQ(f.value(), QStringLiteral("L123456"));
    // Nothing follows the last place, so no character has to fit a new one.
    EXPECT_TRUE(f.removeAt(6));
    EXPECT_EQ(f.value(), QStringLiteral("L12345"));
}

// In "####-##" places 0 to 3 sit at display positions 0 to 3, the hyphen at 4, and places 4 and 5
// at positions 5 and 6.
TEST(MaskFormat, CaretSkipsLiteralsAfterAPlace) {
    MaskFormat f(QStringLiteral("####-##"));
    EXPECT_EQ(f.caretAfter(3), 5);                   // after the fourth digit the caret jumps the hyphen
    EXPECT_EQ(f.slotAtDisplayPos(4), 4);             // on the hyphen: the next place
    EXPECT_EQ(f.displayPosOfSlot(4), 5);
}
