/*
 * Checks the rules that turn typed text into the value a cell holds and back into the text it
 * shows, with no grid or window involved. A CellStyle says how to read and show; valueFromText
 * takes text as a user writes it, valueFromValue takes the stored form, and textFromValue goes the
 * other way. Stored numbers have a dot and no grouping, dates are year, month and day in eight
 * digits, and a combo box holds the index of its entry. Further tests cover input limits, size
 * conversions and the wrapping of column headings.
 */
#include "qtprint.h"
#include "spreadcells.h"

#include <gtest/gtest.h>

using namespace adapters;

namespace {

// Starts from the default style, so a case differs from it just in what its helper sets.
CellStyle styleOf(SpreadCellType type) {
    CellStyle s = defaultCellStyle();
    s.type = type;
    return s;
}

struct TextCase {
    const char* name;
    CellStyle style;
    QString text;          // set as Text
    QString value;         // what the cell holds
    // Null and empty differ here: leaving the field out gives a null string and means "same as
    // text", while "" is empty but not null and demands that the cell read back as nothing.
    QString shown = {};    // what Text reads back; defaults to text
};

// The defaults are the Icelandic way of writing, a comma before the decimals and a dot between
// thousands.
CellStyle floatStyle(int decimals = 2, bool grouping = false, QChar dec = u',', QChar sep = u'.') {
    CellStyle s = styleOf(SpreadCellType::Float);
    s.decimals = decimals;
    s.separator = grouping;
    s.decimalChar = dec;
    s.sepChar = sep;
    return s;
}

// A mask mixes places to fill with literals such as the dash. The value keeps the filled
// characters alone: "010170-1234" under XXXXXX-XXXX is stored as "0101701234", and the dash is put
// back for showing.
CellStyle maskStyle(const QString& mask) {
    CellStyle s = styleOf(SpreadCellType::Pic);
    s.mask = mask;
    return s;
}

// Entries count from 0, so "ha" is stored as "1"; a text that is not in the list is stored as
// nothing.
CellStyle comboStyle() {
    CellStyle s = styleOf(SpreadCellType::ComboBox);
    s.comboList = {QStringLiteral("m²"), QStringLiteral("ha"), QStringLiteral("%")};
    return s;
}

CellStyle upperEdit() {
    CellStyle s = styleOf(SpreadCellType::Edit);
    s.charCase = 2;
    return s;
}

// The separator matters for showing. Reading accepts others as well: "5-3-2021" in a cell with
// dots is stored as 20210305 and shown as 05.03.2021.
CellStyle dateStyle(QChar sep = u'/') {
    CellStyle s = styleOf(SpreadCellType::Date);
    s.dateSeparator = sep;
    return s;
}

// With a comma as the decimal mark a dot counts as grouping and is dropped, so "12.5" becomes 125.
// Rounding has to follow the decimal digits: 2.675 as a double lies slightly below the half and
// would give 2.67. Bad input mostly empties the cell, but a date lacking its year is kept as
// typed, and a half-filled mask keeps its characters without literals. The table is built before
// the tests start, so the helpers above must work without an application object.
const TextCase kTextCases[] = {
    {"float with decimal comma", floatStyle(), "12,5", "12.50", "12,50"},
    {"float: the grouping mark is dropped as typed", floatStyle(2, true), "1.234,5", "1234.50", "1.234,50"},
    {"float: a dot is grouping where the comma is the decimal mark", floatStyle(), "12.5", "125.00", "125,00"},
    {"float rounds half away from zero", floatStyle(1), "0,25", "0.3", "0,3"},
    {"float: a half that binary holds just below still rounds up", floatStyle(2), "2,675", "2.68", "2,68"},
    {"float: the same below zero", floatStyle(2), "-2,675", "-2.68", "-2,68"},
    {"float with a sign in front and many digits", floatStyle(2), "+99999999999,994", "99999999999.99",
     "99999999999,99"},
    {"float negative with grouping", floatStyle(2, true), "-1234567,891", "-1234567.89", "-1.234.567,89"},
    {"float with a dot decimal mark", floatStyle(1, false, u'.', u','), "3.25", "3.3", "3.3"},
    {"float: not a number leaves the cell empty", floatStyle(), "abc", "", ""},
    {"integer", styleOf(SpreadCellType::Integer), " 42 ", "42", "42"},
    {"integer refuses decimals", styleOf(SpreadCellType::Integer), "4,2", "", ""},
    {"date day-month-year", dateStyle(), "14/12/2026", "20261214"},
    {"date with another separator typed", dateStyle(u'.'), "5-3-2021", "20210305", "05.03.2021"},
    {"date with two-digit year", dateStyle(), "01/02/29", "20290201", "01/02/2029"},
    {"date that does not exist", dateStyle(), "31/02/2021", "", ""},
    {"date without its year stays as typed", dateStyle(u'.'), "05.03.", "05.03.", "05.03."},
    {"day and month out of range are no date", dateStyle(u'.'), "32.13.", "", ""},
    {"a lone number is no date", dateStyle(u'.'), "5", "", ""},
    {"mask takes digits and puts its literal in", maskStyle("X9-99"), "0101", "0101", "01-01"},
    {"mask typed with its literal", maskStyle("XXXXXX-XXXX"), "010170-1234", "0101701234"},
    {"mask partly filled reads its typed characters", maskStyle("XXXXXX-XXXX"), "0101", "0101", "0101"},
    {"mask U makes letters upper case", maskStyle("99XU"), "12ab", "12aB", "12aB"},
    {"mask 9 refuses a letter", maskStyle("999"), "1a2", "12", "12"},
    // the alphabet of the masked edit fields: # a digit, ? a letter, & any character
    {"mask # is a digit as in an edit field", maskStyle("####-##"), "123456", "123456", "1234-56"},
    {"mask ? takes a letter and & anything", maskStyle("?&99"), "L-12", "L-12", "L-12"},
    {"mask ? refuses a digit", maskStyle("?999"), "1a23", "a23", "a23"},
    {"combo text picks its entry", comboStyle(), "ha", "1"},
    {"combo text not in the list chooses none", comboStyle(), "km", "", ""},
    {"check box from a number", styleOf(SpreadCellType::CheckBox), "1", "1"},
    {"check box from zero", styleOf(SpreadCellType::CheckBox), "0", "0"},
    {"edit upper case", upperEdit(), "abc", "ABC", "ABC"},
    {"static text as is", styleOf(SpreadCellType::StaticText), "Mhl Hæð Ein", "Mhl Hæð Ein"},
};

}  // namespace

TEST(SpreadCells, TextBecomesValueAndShowsBack) {
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(c.name);
        const QString value = valueFromText(c.style, c.text);
        EXPECT_EQ(value, c.value);
        // Shows the value just computed and not the expected one, so text, value and text again
        // are tested as one chain.
        EXPECT_EQ(textFromValue(c.style, value), c.shown.isNull() ? c.text : c.shown);
    }
}

TEST(SpreadCells, ValueIsDigitsWithADotAndNoGrouping) {
    // This style groups with a dot, yet in a value the dot is the decimal mark. That is what parts
    // valueFromValue from valueFromText, which would drop it.
    const CellStyle f = floatStyle(2, true);
    EXPECT_EQ(valueFromValue(f, QStringLiteral("1234.5")), QStringLiteral("1234.50"));
    EXPECT_EQ(valueFromValue(f, QStringLiteral("1234,5")), QStringLiteral("1234.50"));  // one comma and no dot
    EXPECT_EQ(valueFromValue(f, QStringLiteral("1.234,5")), QString());                 // a shown text is no value
    EXPECT_EQ(valueFromValue(dateStyle(), QStringLiteral("20210305")), QStringLiteral("20210305"));
    EXPECT_EQ(valueFromValue(comboStyle(), QStringLiteral("2")), QStringLiteral("2"));
    // Three entries have the indexes 0 to 2, so 3 is refused and leaves an empty value.
    EXPECT_EQ(valueFromValue(comboStyle(), QStringLiteral("3")), QString());
    // A check box that was never set holds nothing, but whoever reads it gets "0", so callers need
    // not treat empty as a third state.
    EXPECT_EQ(valueForReading(styleOf(SpreadCellType::CheckBox), QString()), QStringLiteral("0"));
}

// Plain whole numbers and decimals are stored without reading them as numbers; at the edges of that
// road (leading zeros, signs, "-0", more decimals than the cell keeps, more digits than a double holds)
// the value is still the one the conversion gives.
TEST(SpreadCells, PlainNumbersAndTextsStoreAsTheConversionWould) {
    const CellStyle integer = styleOf(SpreadCellType::Integer);
    // asValue picks the way in: true sends the input through valueFromValue with its dot, false
    // through valueFromText with its comma.
    struct Case { const char* name; CellStyle style; QString in; QString value; bool asValue; };
    // Zero loses its sign while "-0,5" keeps it, as -0.50 is still below zero. Sixteen digits are
    // held to fifteen significant ones, so 1234567890123456 comes out as 1234567890123460; the
    // integer cell keeps all eighteen of its digits.
    const Case cases[] = {
        {"whole number", integer, "102030", "102030", false},
        {"zero", integer, "0", "0", false},
        {"negative", integer, "-15", "-15", false},
        {"leading zero", integer, "007", "7", false},
        {"minus zero", integer, "-0", "0", false},
        {"plus sign", integer, "+5", "5", false},
        {"blanks around", integer, " 42 ", "42", false},
        {"eighteen digits", integer, "123456789012345678", "123456789012345678", false},
        {"typed decimal", floatStyle(2), "100,5", "100.50", false},
        {"typed whole", floatStyle(2), "5", "5.00", false},
        {"typed, more decimals than kept", floatStyle(1), "0,25", "0.3", false},
        {"typed minus zero", floatStyle(2), "-0", "0.00", false},
        {"typed minus below one", floatStyle(2), "-0,5", "-0.50", false},
        {"typed leading zeros", floatStyle(2), "007,5", "7.50", false},
        {"typed fifteen digits", floatStyle(2), "1234567890123,45", "1234567890123.45", false},
        {"typed sixteen digits: the shortest form of fifteen", floatStyle(0), "1234567890123456", "1234567890123460", false},
        {"value decimal", floatStyle(2), "500.5", "500.50", true},
        {"value whole, no decimals", floatStyle(0), "1500123", "1500123", true},
        {"value half below binary", floatStyle(2), "2.675", "2.68", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.asValue ? valueFromValue(c.style, c.in) : valueFromText(c.style, c.in), c.value);
    }
    // valueIsText says so exactly where the conversion gives the text back
    for (const Case& c : cases)
        if (!c.asValue && valueIsText(c.style, c.in)) EXPECT_EQ(valueFromText(c.style, c.in), c.in) << c.name;
    // These loops check one direction: where valueIsText says yes, the conversion must return the
    // input unchanged, or a caller that skips it would store something else. The fixed yes answers
    // below keep a function that says no to everything from passing.
    for (const auto& c : kTextCases)
        if (valueIsText(c.style, c.text)) EXPECT_EQ(valueFromText(c.style, c.text), c.text) << c.name;
    EXPECT_TRUE(valueIsText(integer, QStringLiteral("102030")));
    EXPECT_FALSE(valueIsText(integer, QStringLiteral("007")));
    EXPECT_TRUE(valueIsText(styleOf(SpreadCellType::Edit), QStringLiteral("Íbúðarlóð ")));
    // Upper-casing turns "abc" into "ABC", so the text as typed is not the value.
    EXPECT_FALSE(valueIsText(upperEdit(), QStringLiteral("abc")));
}

TEST(SpreadCells, UserInputStaysInsideTheTypesRange) {
    CellStyle i = styleOf(SpreadCellType::Integer);
    // Both ends of a range belong to it. With a lowest value of 0 a minus sign can lead to nothing
    // valid and is refused as it is typed, before there is a whole value to judge.
    i.intMin = 0;
    i.intMax = 99;
    EXPECT_TRUE(userValueAllowed(i, QStringLiteral("99")));
    EXPECT_FALSE(userValueAllowed(i, QStringLiteral("100")));
    EXPECT_FALSE(typedCharAllowed(i, u'-'));
    CellStyle f = floatStyle(4);
    f.floatMin = -99.9999;
    f.floatMax = 99.9999;
    EXPECT_TRUE(userValueAllowed(f, QStringLiteral("-99.9999")));
    EXPECT_FALSE(userValueAllowed(f, QStringLiteral("100.0000")));
    CellStyle d = dateStyle();
    // The value tried is the day before the earliest date.
    d.dateMin = QDate(1900, 1, 1);
    EXPECT_FALSE(userValueAllowed(d, QStringLiteral("18991231")));
    CellStyle e = styleOf(SpreadCellType::Edit);
    e.maxEditLen = 3;
    EXPECT_FALSE(userValueAllowed(e, QStringLiteral("abcd")));
    // Character set 3 lets the digit through and refuses the letter; this is asked per character,
    // apart from the length limit above.
    e.charSet = 3;
    EXPECT_FALSE(typedCharAllowed(e, u'a'));
    EXPECT_TRUE(typedCharAllowed(e, u'7'));
}

TEST(SpreadCells, ColumnWidthsAreUnitsOfACharacterWithTheMarginsOnTop) {
    struct Case { double units; double unit; int margins; int pixels; };
    // 10 units of 7.45 pixels are 74.5, and 4 for the margins make 78.5, rounded to 79. 5.62 units
    // give 41.87 + 4 = 45.87, so 46. A width of 0 stays 0 without margins, because it stands for a
    // hidden column.
    const Case cases[] = {{10, 7.45, 4, 79}, {5.62, 7.45, 4, 46}, {2.62, 7.45, 4, 24}, {0, 7.45, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(columnWidthToPixels(c.units, c.unit, c.margins), c.pixels);
    }
    // The way back takes the margins off first: (79 - 4) / 7.5 = 10. With 3 pixels that would be
    // negative, so it stops at 0.
    EXPECT_DOUBLE_EQ(pixelsToColumnWidth(79, 7.5, 4), 10);
    EXPECT_DOUBLE_EQ(pixelsToColumnWidth(3, 7.5, 4), 0);   // narrower than the margins: no characters
    // Row heights are points, 72 to the inch: 12.75 * 96 / 72 = 17 pixels, and 40 points give
    // 53.3, rounded to 53.
    EXPECT_EQ(rowHeightToPixels(12.75, 96), 17);
    EXPECT_EQ(rowHeightToPixels(40, 96), 53);
    EXPECT_DOUBLE_EQ(pixelsToRowHeight(96, 96), 72);
}

TEST(SpreadCells, HeadingLettersOfAFreshGrid) {
    EXPECT_EQ(columnLetters(1), QStringLiteral("A"));
    EXPECT_EQ(columnLetters(26), QStringLiteral("Z"));
    // After Z the letters go on with two, so 27 is AA; there is no letter for zero as there is in
    // a number system.
    EXPECT_EQ(columnLetters(27), QStringLiteral("AA"));
}

TEST(SpreadCells, HeadingsWrapAtBlanksAndAtDesignedDashRuns) {
    // every character 5 pixels wide: a 50-pixel column holds ten
    const auto advance = [](const QString& t) { return int(t.size()) * 5; };
    // headingLines is handed its measuring function, so these results do not hang on an installed
    // font. "Innan hæða  A" has 13 characters, 65 pixels: too wide for 55, so it breaks and loses
    // both blanks, while at 70 it stays whole and keeps them. A run of dashes forces a break and
    // vanishes, leaving an empty first line where nothing stood before it. "Ein-tvær" is 40 pixels
    // in a column of 20 and stays whole, having no place to break.
    struct Case { const char* text; int width; QStringList lines; };
    for (const Case& c : {
             Case{"Texti", 50, {"Texti"}},
             Case{"------------------------- Texti", 50, {"", "Texti"}},
             Case{"Botnplata -------------------  Botnplata m³", 60, {"Botnplata", "Botnplata m³"}},
             Case{"Botnplata -------------------  Botnplata       m³", 60, {"Botnplata", "Botnplata", "m³"}},
             Case{"Hjúpfletir      -------------------     Útveggir m²", 70, {"Hjúpfletir", "Útveggir m²"}},
             Case{"   ------------------   Gluggar og dyraop m²", 50, {"", "Gluggar og", "dyraop m²"}},
             Case{"Innan hæða  A", 50, {"Innan hæða", "A"}},
             Case{"Innan hæða  A", 55, {"Innan hæða", "A"}},   // the two blanks are where it breaks
             Case{"Innan hæða A", 55, {"Innan hæða", "A"}},
             Case{"Innan hæða  A", 70, {"Innan hæða  A"}},
             Case{"                   B", 50, {"", "B"}},   // the blanks alone fill the first line
             Case{"  B", 50, {"  B"}},
             Case{"Plötur á fyllingu m² -------------------  Áætlað       ", 60, {"Plötur á", "fyllingu m²", "Áætlað"}},
             Case{"Ein-tvær", 20, {"Ein-tvær"}},             // one dash is part of the word
             Case{"Fl.\nNotkun", 50, {"Fl.", "Notkun"}},
             Case{"", 50, {""}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(headingLines(QString::fromUtf8(c.text), c.width, advance), c.lines);
    }
}
