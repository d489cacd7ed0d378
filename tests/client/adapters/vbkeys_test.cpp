/*
 * Drives a small form and its controls with simulated keystrokes and checks who receives each key,
 * in what order and with what effect. The form and its text box append to one shared log as their
 * handlers run, so a test reads that log to see the route a key took, and reads the text or the
 * click counts to see the result. Handlers take the code by reference, and what they write back
 * decides whether the key goes on. The later tests turn to buttons, a drop-down list and the
 * search for the next control to focus.
 */
#include "fpedit.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbkeys.h"
#include "vbtab.h"
#include "widgettest.h"

#include <QAbstractItemView>
#include <QTest>
#include <functional>

using namespace adapters;

namespace {

// A form that logs its key events, with a text box that logs its own.
class KeyForm : public VbForm {
public:
    KeyForm() : VbForm(QStringLiteral("frmKeys")) {
        resize(400, 300);
        txt = named(new VbTextBox(this), QStringLiteral("txtA"));
        txt->setGeometry(10, 10, 100, 24);
        // Logging comes before the code is altered, so a key consumed here still leaves its
        // original code in the log.
        QObject::connect(txt, &EditBase::KeyDown, [this](int& code, int shift) {
            log << QStringLiteral("txt down %1/%2").arg(code).arg(shift);
            // The initial -1 matches no key code, so nothing is consumed until a test sets the
            // field.
            if (code == txtDownZero) code = 0;
        });
        QObject::connect(txt, &EditBase::KeyPress, [this](int& ascii) {
            log << QStringLiteral("txt press %1").arg(ascii);
            // For the input "a?c" these two lines turn 97 into 65 and the question mark into 0,
            // which leaves "Ac" in the box.
            if (ascii == 'a') ascii = 'A';
            if (ascii == '?') ascii = 0;
        });
    }
    void Form_KeyDown(int& code, int shift) override {
        log << QStringLiteral("form down %1/%2").arg(code).arg(shift);
        if (code == vbkey::F5) code = 0;
        // The test of whileDown keeps an empty std::function from being called, which would throw;
        // without a callback Page Down passes through unchanged.
        if (code == vbkey::PageDown && whileDown) {
            code = 0;
            whileDown();
        }
    }
    void Form_KeyPress(int& ascii) override { log << QStringLiteral("form press %1").arg(ascii); }

    VbTextBox* txt = nullptr;
    QStringList log;
    int txtDownZero = -1;
    std::function<void()> whileDown;   // run for Page Down, which it consumes
};

struct KeysTest : WidgetTest {
    // The form has to be shown and active before the text box can take the keyboard focus.
    // GoogleTest builds a new fixture for each test, so the log, key preview and tab order start
    // afresh.
    void SetUp() override {
        form.Show();
        showActive(&form);
        focus(form.txt);
    }
    KeyForm form;
};

}  // namespace

TEST_F(KeysTest, WithKeyPreviewTheFormSeesEachKeyFirst) {
    form.setKeyPreview(true);
    typeText(form.txt, QStringLiteral("b"));
    // KeyDown carries the key's code, 66 for the B key whatever its case, while KeyPress carries
    // the character, 98 for a small b.
    EXPECT_EQ(form.log, (QStringList{"form down 66/0", "txt down 66/0", "form press 98", "txt press 98"}));
    EXPECT_EQ(form.txt->Text(), QStringLiteral("b"));
}

TEST_F(KeysTest, AKeyTypedWhileAHandlerRunsLeavesThatHandlersKeyRaisedOnce) {
    // The callback sends X while the form's handler for Page Down is still running, so one key
    // event is nested in another.
    form.setKeyPreview(true);
    // a handler that shows a window the user types into, as a chooser does
    form.whileDown = [this] { QTest::keyClick(form.txt, Qt::Key_X); };
    QTest::keyClick(form.txt, Qt::Key_PageDown);
    // Counts a single entry instead of comparing the whole log, because the nested X adds lines of
    // its own. Page Down has code 34.
    EXPECT_EQ(form.log.count(QStringLiteral("form down 34/0")), 1) << form.log.join(u'|').toStdString();
}

TEST_F(KeysTest, WithoutKeyPreviewOnlyTheControlSeesIt) {
    typeText(form.txt, QStringLiteral("B"));
    // The capital changes the shift argument to 1 and the character to 66; the key code is the
    // same as for a small b.
    EXPECT_EQ(form.log, (QStringList{"txt down 66/1", "txt press 66"}));
}

TEST_F(KeysTest, CodeZeroConsumesAndAChangedCharacterIsTypedInstead) {
    form.setKeyPreview(true);
    typeKey(form.txt, Qt::Key_F5);                // the form takes F5
    // One entry in all: a code zeroed by the form reaches neither KeyDown nor KeyPress of the text
    // box.
    EXPECT_EQ(form.log, QStringList{"form down 116/0"});
    form.log.clear();
    typeText(form.txt, QStringLiteral("a?c"));
    EXPECT_EQ(form.txt->Text(), QStringLiteral("Ac"));
    // Compared with the key code 68, so it also catches the small d typed below, whose character
    // is 98 + 2 = 100.
    form.txtDownZero = 'D';
    typeText(form.txt, QStringLiteral("d"));      // KeyCode 0 in the control's KeyDown: nothing typed
    EXPECT_EQ(form.txt->Text(), QStringLiteral("Ac"));
    // KeyDown being the last entry shows that no KeyPress followed it.
    EXPECT_EQ(form.log.last(), QStringLiteral("txt down 68/0"));
}

TEST_F(KeysTest, IcelandicLettersArriveAsTheirCodePageCodes) {
    typeText(form.txt, QStringLiteral("þ"));
    EXPECT_EQ(form.log.last(), QStringLiteral("txt press 254"));
    EXPECT_EQ(charOfKeyAscii(254), QChar(0x00FE));
    // Unlike 254, which equals its Unicode value, 0x80 maps to a different one, so a plain cast
    // from code to QChar would fail here.
    EXPECT_EQ(charOfKeyAscii(0x80), QChar(0x20AC));   // the euro sign of the code page
}

TEST_F(KeysTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    auto* ok = new VbButton(QStringLiteral("Í &lagi"), &form);
    auto* cancel = new VbButton(QStringLiteral("Hætta við"), &form);
    auto* other = new VbButton(QStringLiteral("Annað"), &form);
    ok->setDefault(true);
    cancel->setCancel(true);
    for (auto* b : {ok, cancel, other}) b->show();
    QStringList pressed;
    // The button pointer is captured by value because the loop variable changes with each pass.
    for (auto* b : {ok, cancel, other}) QObject::connect(b, &VbButton::Click, [&pressed, b] { pressed << b->Caption(); });
    typeKey(form.txt, Qt::Key_Return);
    typeKey(form.txt, Qt::Key_Escape);
    focus(other);
    typeKey(other, Qt::Key_Return);               // a focused button takes Enter itself
    EXPECT_EQ(pressed, (QStringList{"Í &lagi", "Hætta við", "Annað"}));
    // 13 is the character of Enter, which must not reach the text box when it presses the default
    // button.
    EXPECT_TRUE(form.log.isEmpty() || !form.log.contains(QStringLiteral("txt press 13")));
    EXPECT_TRUE(form.isVisible());                // Esc alone never closes a form
}

TEST_F(KeysTest, EscInAnOpenDropDownListClosesTheListAlone) {
    form.setKeyPreview(true);   // a form that closes itself on Esc, as the query windows do
    auto* list = named(new VbCombo(&form, 2), QStringLiteral("cmbA"));
    list->setGeometry(10, 50, 150, 24);
    list->AddItem(QStringLiteral("Reykjavík"));
    list->AddItem(QStringLiteral("Kópavogur"));
    auto* cancel = new VbButton(QStringLiteral("Til baka"), &form);
    cancel->setCancel(true);
    cancel->setGeometry(200, 50, 80, 24);
    int cancelled = 0;
    QObject::connect(cancel, &VbButton::Click, [&] { ++cancelled; });
    list->show();
    cancel->show();
    focus(list);
    typeKey(list, Qt::Key_F4);   // the list drops down
    // Stops the test if the list did not open, since the check that it is closed would then pass
    // without proving anything.
    ASSERT_TRUE(list->view()->isVisible());
    // Drops whatever F4 logged, so what follows concerns Esc alone.
    form.log.clear();
    typeKey(list->view(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(cancelled, 0);
    // 27 is the code of Esc; with key preview on, the form would have logged it had the key got
    // that far.
    EXPECT_FALSE(form.log.contains(QStringLiteral("form down 27/0"))) << form.log.join(u'|').toStdString();
    // closed again, the list hands Esc on to the form as before
    typeKey(list, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(KeysTest, EnterNavigationFollowsTabIndexAndSkipsWhatCannotTakeTheFocus) {
    auto* b = named(new VbTextBox(&form), QStringLiteral("txtB"));
    auto* disabled = named(new VbTextBox(&form), QStringLiteral("txtDisabled"));
    auto* notChosen = named(new VbOption(QStringLiteral("m²"), &form), QStringLiteral("optM2"));
    auto* chosen = named(new VbOption(QStringLiteral("ha"), &form), QStringLiteral("optHa"));
    auto* noStop = named(new VbTextBox(&form), QStringLiteral("txtNoStop"));
    auto* readOnly = named(new FpMask(&form, QStringLiteral("99")), QStringLiteral("txtReadOnly"));
    int i = 0;
    // The indexes run from 0 for txtA to 6 for txtB, deliberately unlike the order of creation, so
    // a search that went by creation order would give other results.
    for (QWidget* w : QList<QWidget*>{form.txt, noStop, disabled, readOnly, notChosen, chosen, b}) {
        setTabIndex(w, i++);
        w->show();
    }
    disabled->setEnabled(false);
    setTabStop(noStop, false);
    readOnly->setControlType(1);
    chosen->setValue(true);
    // From index 0 the search passes 1 (no tab stop), 2 (disabled), 3 (control type 1) and 4 (an
    // option not chosen), and lands on 5.
    EXPECT_EQ(nextControlByTabIndex(form.txt), chosen);
    EXPECT_EQ(nextControlByTabIndex(chosen), b);
    EXPECT_EQ(nextControlByTabIndex(b), form.txt);   // wraps
    EXPECT_TRUE(focusNextControl(form.txt->editor())); // from the inner editor as from the control
    settle();
    EXPECT_TRUE(chosen->hasFocus());
}

TEST_F(KeysTest, EnterNavigationStaysOnTheTabPage) {
    auto* tab = new VbTab(&form);
    tab->setGeometry(10, 60, 300, 200);
    QWidget* p0 = tab->addPage(QStringLiteral("0"));
    QWidget* p1 = tab->addPage(QStringLiteral("1"));
    auto* a0 = new VbTextBox(p0);
    auto* b0 = new VbTextBox(p0);
    auto* a1 = new VbTextBox(p1);
    tab->show();
    EXPECT_EQ(nextControlByTabIndex(a0), b0);
    // Wraps within the first page, never reaching a1 on the second.
    EXPECT_EQ(nextControlByTabIndex(b0), a0);
    EXPECT_EQ(nextControlByTabIndex(a1), nullptr);   // not shown: its page is not the current one
}
