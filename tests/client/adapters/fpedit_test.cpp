#include "fpedit.h"

#include "vbevents.h"
#include "vbscreen.h"
#include "widgettest.h"

#include <QLineEdit>

using namespace adapters;

namespace {

struct FpEditTest : WidgetTest {
    void SetUp() override {
        window.resize(300, 200);
        a = new FpMask(&window, QStringLiteral("####-##"));
        b = new VbTextBox(&window);
        a->setGeometry(10, 10, 120, 24);
        b->setGeometry(10, 40, 120, 24);
        showActive(&window);
    }
    QWidget window;
    FpMask* a = nullptr;
    VbTextBox* b = nullptr;
};

}  // namespace

TEST_F(FpEditTest, TypedMaskGivesTextWithLiteralsAndValueWithout) {
    int changes = 0;
    QObject::connect(a, &EditBase::Change, [&] { ++changes; });
    focus(a);
    typeText(a, QStringLiteral("123456"));
    EXPECT_EQ(a->Text(), QStringLiteral("1234-56"));
    EXPECT_EQ(a->Value(), QStringLiteral("123456"));
    EXPECT_EQ(changes, 6);
    typeKey(a, Qt::Key_Backspace);
    EXPECT_EQ(a->Text(), QStringLiteral("1234-5"));
    EXPECT_EQ(changes, 7);
    // while it has the focus the field shows the places not yet typed
    EXPECT_EQ(a->findChild<QLineEdit*>()->text(), QStringLiteral("1234-5_"));
    focus(b);
    EXPECT_EQ(a->findChild<QLineEdit*>()->text(), QStringLiteral("1234-5"));
}

TEST_F(FpEditTest, RefusedCharacterRaisesInvalidDataAndBeepsUnlessTheHandlerSaysNot) {
    int raised = 0;
    int answer = 1;
    QObject::connect(a, &FpEdit::InvalidData, [&](int& option) {
        ++raised;
        option = answer;
    });
    focus(a);
    typeText(a, QStringLiteral("x"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(boxes.beeps(), 1);
    answer = 0;
    typeText(a, QStringLiteral("y"));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(a->Text(), QString());
}

TEST_F(FpEditTest, ChangeComesFromCodeOnlyWhenTheTextChanges) {
    int changes = 0;
    QObject::connect(a, &EditBase::Change, [&] { ++changes; });
    QObject::connect(b, &EditBase::Change, [&] { ++changes; });
    a->setText(QStringLiteral("123456"));
    a->setValue(QStringLiteral("123456"));   // the same text again
    b->setText(QStringLiteral("L123456"));
    b->setText(QStringLiteral("L123456"));
    EXPECT_EQ(changes, 2);
}

TEST_F(FpEditTest, ValidateCancelKeepsTheFocusAndSkipsLostFocus) {
    bool refuse = true;
    int lost = 0;
    QObject::connect(a, &EditBase::Validate, [&](bool& cancel) { cancel = refuse; });
    QObject::connect(a, &EditBase::LostFocus, [&] { ++lost; });
    focus(a);
    focus(b);
    settle();
    EXPECT_TRUE(a->editor()->hasFocus());
    EXPECT_EQ(lost, 0);
    refuse = false;
    focus(b);
    EXPECT_TRUE(b->editor()->hasFocus());
    EXPECT_EQ(lost, 1);
}

// The click that tried to take the focus from a refusing field was never made: the box clicked raises
// nothing, neither as the focus passes through it nor as the field takes it back.
TEST_F(FpEditTest, AClickOnAnotherBoxWhileAFieldRefusesRaisesNothingThere) {
    QObject::connect(a, &EditBase::Validate, [](bool& cancel) { cancel = true; });
    QStringList seen;
    QObject::connect(b, &EditBase::GotFocus, [&] { seen << "GotFocus"; });
    QObject::connect(b, &EditBase::LostFocus, [&] { seen << "LostFocus"; });
    QObject::connect(b, &EditBase::Validate, [&](bool&) { seen << "Validate"; });
    QObject::connect(b, &EditBase::Click, [&] { seen << "Click"; });
    focus(a);
    QTest::mouseClick(b->editor(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(a->editor()->hasFocus());
    EXPECT_EQ(seen, QStringList());
}

// Keys typed before the refusing field has the focus back go where they would have gone had the focus
// never moved: into the field, not the box the Tab was leaving for.
TEST_F(FpEditTest, KeysTypedWhileAFieldRefusesGoToTheField) {
    QObject::connect(a, &EditBase::Validate, [](bool& cancel) { cancel = true; });
    QStringList seen;
    QObject::connect(b, &EditBase::GotFocus, [&] { seen << "GotFocus"; });
    QObject::connect(b, &EditBase::Change, [&] { seen << "Change"; });
    focus(a);
    QTest::keyClick(a->editor(), Qt::Key_Tab);
    QTest::keyClicks(nullptr, QStringLiteral("12"));   // to whatever has the focus now
    settle();
    EXPECT_TRUE(a->editor()->hasFocus());
    EXPECT_EQ(a->Text(), QStringLiteral("12"));
    EXPECT_EQ(b->Text(), QString());
    EXPECT_EQ(seen, QStringList());
}

// A field's Validate that puts the focus back on it (a number it will not take, without cancelling): the
// field the Tab was going to never had the focus, so it neither leaves it nor checks itself.
TEST_F(FpEditTest, AFieldItsLeftFieldsValidateSendsBackIsNeverLeft) {
    QObject::connect(a, &EditBase::Validate, [&](bool&) { a->SetFocus(); });
    QStringList seen;
    QObject::connect(b, &EditBase::GotFocus, [&] { seen << "GotFocus"; });
    QObject::connect(b, &EditBase::LostFocus, [&] { seen << "LostFocus"; });
    QObject::connect(b, &EditBase::Validate, [&](bool&) { seen << "Validate"; });
    focus(a);
    QTest::keyClick(a->editor(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(a->editor()->hasFocus());
    EXPECT_EQ(seen, QStringList());
}

TEST_F(FpEditTest, ReadOnlyFieldKeepsItsValueAndTakesNoFocus) {
    a->setText(QStringLiteral("123456"));
    a->setControlType(1);
    EXPECT_FALSE(TabStop(a));                    // Tab and Enter pass it by
    focus(a);
    typeText(a, QStringLiteral("9"));
    EXPECT_EQ(a->Text(), QStringLiteral("1234-56"));
    a->setControlType(0);
    focus(a);
    EXPECT_TRUE(a->editor()->hasFocus());
}

TEST_F(FpEditTest, TextBoxLimitHoldsForTypingNotForCode) {
    b->setMaxLength(3);
    focus(b);
    typeText(b, QStringLiteral("abcd"));
    EXPECT_EQ(b->Text(), QStringLiteral("abc"));
    b->setText(QStringLiteral("abcdef"));
    EXPECT_EQ(b->Text(), QStringLiteral("abcdef"));
}

// A text the program sets shows from its start even when it is wider than the box; typing then goes in
// where the user puts the caret, and the text typed stays where it was typed.
TEST_F(FpEditTest, ATextSetByTheProgramShowsFromItsStart) {
    auto* line = qobject_cast<QLineEdit*>(b->editor());
    ASSERT_NE(line, nullptr);
    b->setText(QStringLiteral("0000-00 01234560-02 Bílskúr við Aðalgötu"));
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_EQ(b->SelStart(), 0);
    focus(b);
    QTest::keyClick(line, Qt::Key_End);
    typeText(b, QStringLiteral("x"));
    EXPECT_TRUE(b->Text().endsWith(QStringLiteral("Aðalgötux")));
    EXPECT_EQ(line->cursorPosition(), int(b->Text().size()));

    // a masked field too, set by the program and after the user leaves it
    auto* masked = new FpMask(&window, QStringLiteral("&&&&-&& &&&&&&&&-&&"));
    masked->setGeometry(10, 70, 60, 24);
    masked->show();
    auto* maskLine = qobject_cast<QLineEdit*>(masked->editor());
    ASSERT_NE(maskLine, nullptr);
    masked->setText(QStringLiteral("0000-00 01234560-02"));
    EXPECT_EQ(maskLine->cursorPosition(), 0);
    // where a layout sizes it, the whole of it shows
    EXPECT_GE(masked->sizeHint().width(),
              maskLine->fontMetrics().horizontalAdvance(QStringLiteral("0000-00 01234560-02")) + 4);
    focus(masked);
    focus(b);
    EXPECT_EQ(maskLine->cursorPosition(), 0);
}

TEST(FpTextLines, MultiLineTextReadsWithCarriageReturnLineFeed) {
    FpText t(nullptr, true);
    t.setText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(t.Text(), QStringLiteral("a\r\nb\r\nc"));
}

TEST(FpDateTimeFormat, DayMonthYearInTheFormatsInUse) {
    FpDateTime d;
    d.setDateValue(QDate(2026, 12, 14));
    EXPECT_EQ(d.Text(), QStringLiteral("14.12.2026"));
    d.setUserDefinedFormat(QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(d.Text(), QStringLiteral("14/12/2026"));
    d.setUserDefinedFormat(QStringLiteral("dd-MM-yyyy"));
    d.setText(QStringLiteral("05-03-2021"));
    EXPECT_EQ(d.DateValue(), QDate(2021, 3, 5));
    EXPECT_EQ(d.Text().right(4), QStringLiteral("2021"));
    d.setText(QString());
    EXPECT_EQ(d.Text(), QString());               // may be empty
    EXPECT_FALSE(d.DateValue().isValid());
    d.setText(QStringLiteral("31-02-2026"));
    EXPECT_FALSE(d.DateValue().isValid());        // full, but no date
    EXPECT_EQ(d.ShortDayName(1), QStringLiteral("Sun"));
    EXPECT_EQ(d.ShortDayName(7), QStringLiteral("Lau"));
    EXPECT_EQ(d.LongMonthName(8), QStringLiteral("Ágúst"));
}

TEST_F(FpEditTest, ADateFieldRefusesTheKeyThatWouldMakeADayThatDoesNotExist) {
    struct Case {
        const char* typed;
        const char* format;
        const char* text;
        int refused;
    };
    const Case cases[] = {
        {"29022024", "dd.mm.yyyy", "29.02.2024", 0},
        {"29022023", "dd.mm.yyyy", "29.02.202", 1},     // no 29 February in 2023
        {"3102", "dd.mm.yyyy", "31.0", 1},
        {"3104", "DD/MM/YYYY", "31/0", 1},
        {"32", "dd.mm.yyyy", "3", 1},
        {"00", "dd.mm.yyyy", "0", 1},
        {"1513", "dd.mm.yyyy", "15.1", 1},
        {"ab31022023", "dd.mm.yyyy", "31.03", 6},      // never 31.02, whatever follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* d = new FpDateTime(&window);
        d->setUserDefinedFormat(QString::fromUtf8(c.format));
        d->setGeometry(10, 100, 120, 24);
        d->show();
        int refused = 0;
        QObject::connect(d, &FpEdit::InvalidData, [&](int&) { ++refused; });
        focus(d);
        QTest::keyClicks(d->editor(), QString::fromUtf8(c.typed));
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(d->Text(), QString::fromUtf8(c.text));
        focus(b);
        // left whole, or as empty as it came
        EXPECT_TRUE(d->Value().isEmpty() || d->DateValue().isValid()) << d->Text().toStdString();
        delete d;
    }
}

// As a number field puts back its last value: a date left partial or impossible gives way to the one the
// field held when the user came in, so that no request carries half a date.
TEST_F(FpEditTest, ADateFieldLeftWithoutAWholeDatePutsBackItsLastOne) {
    struct Case {
        const char* typed;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"ab31022023", "07/12/2023", 7},   // six keys refused and the field left "31/03"
        {"3103", "07/12/2023", 1},
        {"31032023", "31/03/2023", 0},
        {"", "", 0},                       // emptied: no date is no partial date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* d = new FpDateTime(&window);
        d->setUserDefinedFormat(QStringLiteral("DD/MM/YYYY"));
        d->setText(QStringLiteral("07/12/2023"));
        d->setGeometry(10, 100, 120, 24);
        d->show();
        const int beeps = boxes.beeps();
        int changes = 0;
        QObject::connect(d, &EditBase::Change, [&] { ++changes; });
        focus(d);
        QTest::keyClick(d->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->editor(), Qt::Key_Backspace);
        QTest::keyClicks(d->editor(), QString::fromUtf8(c.typed));
        focus(b);
        EXPECT_EQ(d->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.beeps() - beeps, c.beeps);
        EXPECT_GT(changes, 0);
        // and the next time it is left partial, the date it came in with is the one put back
        focus(d);
        QTest::keyClick(d->editor(), Qt::Key_End);
        QTest::keyClick(d->editor(), Qt::Key_Backspace);
        focus(b);
        EXPECT_EQ(d->Text(), QString::fromUtf8(c.text));
        delete d;
    }
}

TEST_F(FpEditTest, LongIntegerRangeStepsAndEmpty) {
    auto* n = new FpLongInteger(&window);
    n->setGeometry(10, 70, 80, 24);
    n->setMinValue(1000);
    n->setMaxValue(2100);
    n->show();
    EXPECT_FALSE(n->HasValue());
    EXPECT_EQ(n->Text(), QString());
    n->setValue(2000);
    focus(n);
    typeKey(n, Qt::Key_PageUp);
    EXPECT_EQ(n->Value(), 2001);
    typeKey(n, Qt::Key_PageDown);
    typeKey(n, Qt::Key_PageDown);
    EXPECT_EQ(n->Value(), 1999);
    n->selectAll();
    typeText(n, QStringLiteral("3000"));
    EXPECT_EQ(n->Value(), 3000);                 // typed; checked when the field is left
    focus(b);
    EXPECT_EQ(n->Value(), 1999);
    EXPECT_EQ(boxes.beeps(), 1);
    typeText(n, QStringLiteral("x"));            // letters never go in
    EXPECT_EQ(n->Text(), QStringLiteral("1999"));
}

namespace {
struct DoubleCase {
    const char* name;
    QString format;
    double value;
    QString shown;
    bool grouping = false;
};
const DoubleCase kDoubleCases[] = {
    {"one decimal", "0,0", 12.34, "12,3"},
    {"four fixed decimals", "0,0000", 0.5, "0,5000"},
    {"optional decimal", "######.#", 123.45, "123,5"},
    {"optional decimal of a whole number", "######.#", 12, "12"},
    {"no leading zero", "#.####", 0.05, ",05"},
    {"whole, rounded half away", "#######", 1234.5, "1235"},
    {"negative whole, rounded half away", "#######", -2.5, "-3"},
    {"zero with hashes only", "#######", 0, ""},
    {"no format keeps the digits", "", 12.5, "12,5"},
    {"grouping", "#,##0.00", 1234.5, "1.234,50", true},
};
}  // namespace

TEST(FpDoubleSingleFormat, DisplayFormatsShowWithTheDecimalComma) {
    for (const auto& c : kDoubleCases) {
        SCOPED_TRACE(c.name);
        FpDoubleSingle d;
        d.setDisplayFormat(c.format);
        d.setValue(c.value);
        EXPECT_EQ(d.Text(), c.shown);
        EXPECT_EQ(d.Separator(), c.grouping);
    }
}

TEST(FpDoubleSingleFormat, ValueUsesThePointTextTheComma) {
    FpDoubleSingle d;
    d.setText(QStringLiteral("1.234,5"));
    EXPECT_DOUBLE_EQ(d.Value(), 1234.5);
    EXPECT_EQ(d.ValueText(), QStringLiteral("1234.5"));
    EXPECT_EQ(d.Text(), QStringLiteral("1234,5"));
    d.clearValue();
    EXPECT_FALSE(d.HasValue());
    EXPECT_EQ(d.ValueText(), QString());
    FpCurrency area;
    area.setValue(1234567.891);
    EXPECT_EQ(area.Text(), QStringLiteral("1.234.567,89"));
}

TEST_F(FpEditTest, DoubleFieldTypesEitherMarkAsTheDecimalComma) {
    auto* d = new FpDoubleSingle(&window);
    d->setGeometry(10, 100, 80, 24);
    d->setMinValue(0);
    d->setMaxValue(999);
    d->show();
    focus(d);
    typeText(d, QStringLiteral("12.5"));
    EXPECT_EQ(d->Text(), QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(d->Value(), 12.5);
    typeText(d, QStringLiteral("-"));            // no sign when the minimum is 0
    EXPECT_EQ(d->Text(), QStringLiteral("12,5"));
    EXPECT_EQ(boxes.beeps(), 1);
}

TEST_F(FpEditTest, ASpinFieldAsWideAsAShortCaptionShowsAYearWhole) {
    // the query window sizes its year field to the caption over it ("Eldri en")
    QWidget form;
    form.setFont(designFont());
    auto* n = new FpLongInteger(&form);
    n->setButtonStyle(1);
    n->setValue(2026);
    n->setGeometry(10, 10, QFontMetrics(form.font()).horizontalAdvance(QStringLiteral("Eldri en")), 20);
    form.show();
    QCoreApplication::processEvents();
    auto* line = n->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("2026"));
    // with the caret after the last digit the first one is still in view: nothing scrolled away
    line->end(false);
    line->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(line->cursorPositionAt(QPoint(2, line->height() / 2)), 0);
}
