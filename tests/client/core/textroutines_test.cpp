/*
 * Checks the text helpers of core: picking fields from delimited records, exchanging separators,
 * building sort keys, turning a copied grid row into a record and checking the characters of a
 * suffix. Several of them also change the string the caller passes in, and SaekjaSvidOhreinsad
 * keeps its last split in textState() for later calls, so for these the order of calls matters.
 * The suffix check works on edit fields in a window, because it reports through a message box and
 * moves the focus.
 */
#include "textroutines.h"
#include "fpedit.h"
#include "messagesinkrecorder.h"
#include "qtprint.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A row that names no expected text expects an empty string, which is the answer for fields that
// do not exist.
struct FieldCase { const char* name; QString record; int nr = 1; QString expected = {}; QString delimiter = QStringLiteral(";"); };
// Fields count from 1, and the text after the last delimiter is a field too: the record with a, b
// and c has a fourth, empty one. Trimming removes blanks but leaves tabs.
const FieldCase kFieldCases[] = {
    {"second field, blanks trimmed", QStringLiteral("a; b ;c;"), 2, QStringLiteral("b")},
    {"the empty field after the last ';'", QStringLiteral("a; b ;c;"), 4},
    {"past the last field", QStringLiteral("a; b ;c;"), 5},
    {"field zero", QStringLiteral("a; b ;c;"), 0},
    {"negative field", QStringLiteral("a;b"), -1},
    {"the empty text has no fields", QString(), 1},
    {"only blanks are trimmed", QStringLiteral("\t x \t;y"), 1, QStringLiteral("\t x \t")},
    {"code of a list entry", QStringLiteral("10: Íbúð"), 1, QStringLiteral("10"), QStringLiteral(":")},
    {"text of a list entry", QStringLiteral("10: Íbúð"), 2, QStringLiteral("Íbúð"), QStringLiteral(":")},
    {"two-character delimiter", QStringLiteral("a\r\nb"), 2, QStringLiteral("b"), QStringLiteral("\r\n")},
    {"delimiter is case-sensitive", QStringLiteral("aXbxc"), 2, QStringLiteral("bxc"), QStringLiteral("X")},
};

TEST(SaekjaSvid, PicksOneFieldTrimmed) {
    for (const auto& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SaekjaSvid(c.record, c.nr, c.delimiter), c.expected);
        EXPECT_EQ(core::SaekjaSvid(c.record, c.nr, c.delimiter, true), c.expected);  // the flag changes nothing
        // Svidin splits once and then answers for each field. It must agree with the functions
        // that take the whole record on each call.
        const core::Svidin split(c.record, c.delimiter);
        EXPECT_EQ(split.field(c.nr), c.expected);
        EXPECT_EQ(split.untrimmed(c.nr), core::SaekjaSvidOhreinsad(c.record, c.nr, c.delimiter));
    }
}

TEST(SaekjaSvidOhreinsad, KeepsBlanksAndItsSplitForTheNextCalls) {
    // Drops a split kept by an earlier test, which the next line would otherwise read from.
    core::textState() = {};
    EXPECT_EQ(core::SaekjaSvidOhreinsad(QStringLiteral("x"), 1, QStringLiteral(";"), true), QString());  // nothing kept yet
    EXPECT_EQ(core::SaekjaSvidOhreinsad(QStringLiteral("a; b ;c"), 2), QStringLiteral(" b "));
    EXPECT_EQ(core::SaekjaSvid(QStringLiteral("p;q;r;s"), 4), QStringLiteral("s"));  // does not touch the kept split
    // With the flag set the record x is ignored and the kept split of a, b and c answers.
    EXPECT_EQ(core::SaekjaSvidOhreinsad(QStringLiteral("x"), 3, QStringLiteral(";"), true), QStringLiteral("c"));
    EXPECT_EQ(core::SaekjaSvidOhreinsad(QStringLiteral("x"), 4, QStringLiteral(";"), true), QString());
    // A call without the flag replaces the kept split, here with the fields 1 and 2.
    EXPECT_EQ(core::SaekjaSvidOhreinsad(QStringLiteral("1|2"), 2, QStringLiteral("|")), QStringLiteral("2"));
    EXPECT_EQ(core::textState().gSkiptingSvida, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(HreinsaAdskilnad, FirstSemicolonBecomesABlankTheRestCommas) {
    QString text = QStringLiteral("a;b;c;d");
    EXPECT_EQ(core::HreinsaAdskilnad(text), QStringLiteral("a b,c,d"));
    EXPECT_EQ(text, QStringLiteral("a b,c,d"));  // the caller's variable too
    EXPECT_EQ(core::HreinsaAdskilnad(QStringLiteral("engin skil")), QStringLiteral("engin skil"));
    EXPECT_EQ(core::HreinsaAdskilnad(QStringLiteral(";;")), QStringLiteral(" ,"));
}

TEST(DecimalSeparators, OneCharacterReplacedInPlace) {
    // Only the first separator is exchanged, so the second point in 1.234.5 stays.
    EXPECT_EQ(core::SetjaKommu(QStringLiteral("1.234.5")), QStringLiteral("1,234.5"));
    EXPECT_EQ(core::SetjaPunkt(QStringLiteral("1,234,5")), QStringLiteral("1.234,5"));
    EXPECT_EQ(core::SetjaKommu(QString()), QString());
    // LagaKommu turns an empty text into 0,0, whereas SetjaKommu leaves it empty.
    EXPECT_EQ(core::LagaKommu(QString()), QStringLiteral("0,0"));
    EXPECT_EQ(core::LagaKommu(QStringLiteral("12.5")), QStringLiteral("12,5"));
}

TEST(FjarlaegjaForstaf, DropsOneLeadingNonDigit) {
    // At most one character goes, so FF12 keeps its second F and the result is not sure to be a
    // number. Letters outside ASCII count as non-digits too.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("F2001"), QStringLiteral("2001")},
        {QStringLiteral("FF12"), QStringLiteral("F12")},
        {QStringLiteral("12"), QStringLiteral("12")},
        {QString(), QString()},
        {QStringLiteral("Ö5"), QStringLiteral("5")},
    };
    for (const auto& [in, out] : cases) {
        QString variable = in;
        EXPECT_EQ(core::FjarlaegjaForstaf(variable), out);
        EXPECT_EQ(variable, out);
    }
}

TEST(FjarlaegjaStaf, RemovesEveryOccurrence) {
    EXPECT_EQ(core::FjarlaegjaStaf(QStringLiteral("  12 3"), QStringLiteral(" ")), QStringLiteral("123"));
    EXPECT_EQ(core::FjarlaegjaStaf(QStringLiteral("aab"), QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_EQ(core::FjarlaegjaStaf(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(AthugaSynilegt, LooksAtEveryCharacterButTheLast) {
    // The a is itself the last character here and is skipped. In the next line the line break is
    // last, so the a counts.
    EXPECT_FALSE(core::AthugaSynilegt(QStringLiteral("a")));
    EXPECT_TRUE(core::AthugaSynilegt(QStringLiteral("a\n")));
    EXPECT_FALSE(core::AthugaSynilegt(QStringLiteral("\t \t\r\n")));
    EXPECT_FALSE(core::AthugaSynilegt(QString()));
    EXPECT_TRUE(core::AthugaSynilegt(QStringLiteral("\tþ\r\n")));
    EXPECT_FALSE(core::AthugaSynilegt(QStringLiteral("\xff\n")));  // code 255 is not counted
}

TEST(GeraRodunarlykil, UpperCaseIcelandicLettersSortAfterTheirPlainOnesOrAfterZ) {
    EXPECT_EQ(core::GeraRodunarlykil(QStringLiteral("ÞÓRA")), QStringLiteral("]ORA"));
    // Small letters pass unchanged, so a text must be in capitals before its key gives the
    // Icelandic order.
    EXPECT_EQ(core::GeraRodunarlykil(QStringLiteral("þóra")), QStringLiteral("þóra"));
    // Accented vowels and Ð fall together with their plain letters. Þ, Æ and Ö become the
    // characters with codes 93, 94 and 95, which follow Z at 90 in just that order.
    EXPECT_EQ(core::GeraRodunarlykil(QStringLiteral("ÁÉÍÓÚÝÐÞÆÖ")), QStringLiteral("AEIOUYD]^_"));
    EXPECT_LT(core::GeraRodunarlykil(QStringLiteral("ZETA")), core::GeraRodunarlykil(QStringLiteral("ÞÓR")));
    EXPECT_LT(core::GeraRodunarlykil(QStringLiteral("ÞÓR")), core::GeraRodunarlykil(QStringLiteral("ÆGIR")));
    EXPECT_LT(core::GeraRodunarlykil(QStringLiteral("ÆGIR")), core::GeraRodunarlykil(QStringLiteral("ÖRN")));
}

TEST(BreytaClipIFaerslu, TurnsACopiedRowIntoARecordOfNFields) {
    QString row = QStringLiteral("12\tA\t7,5\r\n");
    // The row brings three fields, and two more, each a single blank, fill it up to five. Tabs and
    // the carriage return turn into semicolons, and the text ends before the line feed.
    EXPECT_EQ(core::BreytaClipIFaerslu(row, 5), QStringLiteral("12;A;7,5; ; ;"));
    EXPECT_EQ(row, QStringLiteral("12;A;7,5;\n"));  // replacements reach the caller, cut and filling do not

    QString open = QStringLiteral("1\t2");
    // Without a line end nothing puts a semicolon after the 2, so the filler, a blank and a
    // semicolon, comes directly behind it.
    EXPECT_EQ(core::BreytaClipIFaerslu(open, 3), QStringLiteral("1;2 ;"));

    QString full = QStringLiteral("1\t2\t3\r\nrest");
    // A row with more fields than asked for is not shortened. Only the text after the line end is
    // dropped.
    EXPECT_EQ(core::BreytaClipIFaerslu(full, 2), QStringLiteral("1;2;3;"));

    QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b\r\n");
    // A null character inside the row becomes a blank and does not end the text.
    EXPECT_EQ(core::BreytaClipIFaerslu(withNul, 1), QStringLiteral("a b;"));
}

// The suffix fields of the program are its own text boxes and edit fields.
struct SuffixTest : ::testing::Test {
    SuffixTest() {
        // The layout belongs to the window, and so do the widgets added to it, so the plain
        // pointers below need no delete.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other = new QPushButton(QStringLiteral("x")));
        layout->addWidget(textBox = new adapters::VbTextBox);
        layout->addWidget(fpText = new adapters::FpText);
        window.show();
    }
    MessageSinkRecorder boxes;
    QWidget window;
    QPushButton* other = nullptr;
    adapters::VbTextBox* textBox = nullptr;
    adapters::FpText* fpText = nullptr;
};

TEST_F(SuffixTest, ABadCharacterIsNamedAndTheFocusGoesBack) {
    struct Case { const char* name; QString text; QString shown; };
    // The second character takes two units in a QString. The message must show both, since half of
    // the pair would be unreadable.
    const Case cases[] = {
        {"a slash", QStringLiteral("12/b"), QStringLiteral("/")},
        {"a character beyond the first plane, named whole", QStringLiteral("12😀"), QStringLiteral("😀")},
    };
    // Both fields are cast to their common base because a braced list needs elements of one type.
    for (adapters::EditBase* edit : {static_cast<adapters::EditBase*>(textBox), static_cast<adapters::EditBase*>(fpText)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(edit->metaObject()->className()) + ": " + c.name);
            boxes.clear();
            // The focus starts elsewhere, so finding it in the field afterwards proves that the
            // check moved it there.
            other->setFocus();
            edit->setText(c.text);
            core::AthugaVidskeyti(edit);
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_TRUE(boxes.boxes()[0].plain);
            EXPECT_EQ(boxes.texts()[0], QStringLiteral("Tákn ( ") + c.shown + QStringLiteral(" ) ekki leyfileg í viðskeyti:") + c.text);
            // The focus sits on the inner editor of the field, not on the field object itself.
            EXPECT_EQ(window.focusWidget(), edit->editor());
            EXPECT_EQ(edit->Text(), c.text);  // the typed text stays
        }
    }
}

TEST_F(SuffixTest, AllowedCharactersShowNothing) {
    other->setFocus();
    for (adapters::EditBase* edit : {static_cast<adapters::EditBase*>(textBox), static_cast<adapters::EditBase*>(fpText)}) {
        // The empty suffix is allowed, as are blanks, points, hyphens and Icelandic letters.
        for (const QString& text : {QStringLiteral("12b"), QString(), QStringLiteral("Þ-ö. Að")}) {
            edit->setText(text);
            core::AthugaVidskeyti(edit);
        }
    }
    // Looked at once after both fields and all three texts, so a single box fails the test. The
    // focus must still be on the button.
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(window.focusWidget(), other);
}

}  // namespace
