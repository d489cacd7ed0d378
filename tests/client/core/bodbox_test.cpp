/*
 * Checks a message box from its style number to the answer it returns. The style, button and
 * layout functions are called directly with numbers, the layout ones in twips, without opening a
 * window. The window tests register a hook on a recorder and then call BirtaBodBox, which shows
 * the real box; the hook notes what it looks like and must end it before the call can return. The
 * last answer and other box state live in a shared object that outlasts each box, so tests that
 * depend on it reset it first.
 */
#include "bodbox.h"
#include "messagesinkrecorder.h"
#include "qtprint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct StyleCase { const char* name; int style; core::BodBoxStyle expected; };
// Expected values stand in the order button set, icon, default button. 4096 + 36 + 256 loses the
// 4096 and leaves 256 + 32 + 4, hence {4, 2, 1}. Icon 6 in 96 + 1 is kept as a number although no
// picture belongs to it.
const StyleCase kStyleCases[] = {
    {"plain notice", 0, {0, 0, 0}},
    {"question with yes and no", 36, {4, 2, 0}},
    {"no as default", 260, {4, 0, 1}},
    {"modality is dropped", 4096 + 36 + 256, {4, 2, 1}},
    {"exclamation", 52, {4, 3, 0}},
    {"icon without a picture", 96 + 1, {1, 6, 0}},
};

TEST(BodBoxStyle, SplitsIntoButtonSetIconAndDefaultButton) {
    for (const auto& c : kStyleCases) {
        SCOPED_TRACE(c.name);
        const auto s = core::splitStyle(c.style);
        EXPECT_EQ(s.buttonSet, c.expected.buttonSet);
        EXPECT_EQ(s.icon, c.expected.icon);
        EXPECT_EQ(s.defaultButton, c.expected.defaultButton);
    }
}

TEST(BodBoxStyle, ButtonsCaptionsAndAnswersOfEachSet) {
    // The cancel field is a button position counted from 1, with 0 for none, and not an answer: in
    // set 3 it is 3 while that button answers 2. Answers follow the meaning of a button and not
    // its place, so "Hætta við" gives 2 as second or third button. The unknown set 9 falls back to
    // one button, whose caption has no access key.
    struct Row { int set; QStringList captions; QList<int> answers; int cancel; };
    const Row rows[] = {
        {0, {QStringLiteral("Í &lagi")}, {1}, 1},
        {1, {QStringLiteral("Í &lagi"), QStringLiteral("Hætta við")}, {1, 2}, 2},
        {2, {QStringLiteral("&Hætta"), QStringLiteral("&Aftur"), QStringLiteral("H&unsa")}, {3, 4, 5}, 0},
        {3, {QStringLiteral("&Já"), QStringLiteral("&Nei"), QStringLiteral("Hætta við")}, {6, 7, 2}, 3},
        {4, {QStringLiteral("&Já"), QStringLiteral("&Nei")}, {6, 7}, 0},
        {5, {QStringLiteral("&Aftur"), QStringLiteral("Hætta við")}, {4, 2}, 2},
        {9, {QStringLiteral("Í lagi")}, {1}, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.set);
        // A wrong count ends the whole test here, before buttons that the set does not have are
        // asked for.
        ASSERT_EQ(core::buttonCount(r.set), r.captions.size());
        for (int b = 1; b <= r.captions.size(); ++b) {
            EXPECT_EQ(core::standardCaption(r.set, b), r.captions[b - 1]);
            EXPECT_EQ(core::FaSvar(r.set, b), r.answers[b - 1]);
        }
        EXPECT_EQ(core::cancelButton(r.set), r.cancel);
    }
}

// Layout input of a label measured unwrapped; a wrapped label is three lines of 240.
core::BodBoxLayoutInput input(int labelWidth, int buttons, std::array<int, 3> widths = {1000, 1000, 1000}) {
    core::BodBoxLayoutInput in;
    in.labelWidth = labelWidth;
    in.labelHeight = 240;
    in.wrappedLabelHeight = [](int) { return 720; };
    // At 15 twips to the pixel; a label may take four fifths of this, 15360, before it wraps.
    in.screenWidth = 19200;  // 1280 pixels
    in.buttonCount = buttons;
    in.buttonWidths = widths;
    return in;
}

TEST(BodBoxLayout, OneShortButtonRowKeepsTheDesignHeightAndCentresTheButton) {
    const auto l = core::layoutBodBox(input(1500, 1));
    EXPECT_FALSE(l.labelWraps);
    // The window is the label plus 1400: 1500 + 1400 = 2900. A single button is centred by half
    // its own width, with no gap counted.
    EXPECT_EQ(l.windowWidth, 2900);
    EXPECT_EQ(l.windowHeight, core::kBodBoxDesignClientHeight + core::kBodBoxFrameHeight);
    EXPECT_DOUBLE_EQ(l.buttonLeft[0], 1450 - 500);
    EXPECT_EQ(l.buttonTop, l.windowHeight - 1080);
}

// A label of 600 asks for 600 + 1400 = 2000, below the minimums of 2600 and 3600. The row is
// counted as the button widths plus 60 in both cases, 2060 and 3060, while the space between
// neighbours is 30 for two buttons and 60 for three.
TEST(BodBoxLayout, MinimumWidthsForTwoAndThreeButtons) {
    const auto two = core::layoutBodBox(input(600, 2));
    EXPECT_EQ(two.windowWidth, 2600);
    EXPECT_DOUBLE_EQ(two.buttonLeft[0], 1300 - 1030);  // half of 1000 + 1000 + 60
    EXPECT_DOUBLE_EQ(two.buttonLeft[1], two.buttonLeft[0] + 1000 + 30);

    const auto three = core::layoutBodBox(input(600, 3));
    EXPECT_EQ(three.windowWidth, 3600);
    EXPECT_DOUBLE_EQ(three.buttonLeft[0], 1800 - 1530);
    EXPECT_DOUBLE_EQ(three.buttonLeft[1], three.buttonLeft[0] + 1060);
    EXPECT_DOUBLE_EQ(three.buttonLeft[2], three.buttonLeft[1] + 1060);

    // A label wider than the minimum decides the width.
    EXPECT_EQ(core::layoutBodBox(input(3000, 3)).windowWidth, 4400);
}

TEST(BodBoxLayout, AButtonRowWiderThanTheTextWidensTheWindow) {
    // Three custom buttons of 1500: row 4560, text window 2000.
    const auto l = core::layoutBodBox(input(600, 3, {1500, 1500, 1500}));
    // The row of 4560 plus 100 also beats the three-button minimum of 3600.
    EXPECT_EQ(l.windowWidth, 4660);
    EXPECT_DOUBLE_EQ(l.buttonLeft[0], 2330 - 2280);
}

TEST(BodBoxLayout, ALongTextWrapsAtFourFifthsOfTheScreenAndTheWindowGrows) {
    const auto l = core::layoutBodBox(input(20000, 1));
    EXPECT_TRUE(l.labelWraps);
    // Once wrapped, the label takes the limit itself as its width, and its height comes from
    // wrappedLabelHeight instead of the measured 240.
    EXPECT_EQ(l.labelWidth, 15360);
    EXPECT_EQ(l.labelHeight, 720);
    EXPECT_EQ(l.windowWidth, 15360 + 1400);
    EXPECT_EQ(l.windowHeight, 360 + 720 + 1280);
    // The buttons start 200 below the label and 1080 above the window's bottom edge, the same
    // distance from the bottom as in the unwrapped case.
    EXPECT_EQ(l.buttonTop, 360 + 720 + 200);

    // Exactly four fifths does not wrap.
    EXPECT_FALSE(core::layoutBodBox(input(15360, 1)).labelWraps);
}

TEST(BodBoxLayout, CustomCaptionsWidenTheirButtonsOnlyPastTheLimit) {
    // Past 850 a button is its caption plus 200; up to and including 850 it keeps 1000. The width
    // therefore jumps from 1000 to 1051 when the caption grows by one twip.
    EXPECT_EQ(core::customButtonWidth(900), 1100);
    EXPECT_EQ(core::customButtonWidth(850), 1000);
    EXPECT_EQ(core::customButtonWidth(851), 1051);
    // Half the row is rounded half to even: (1051 + 1000 + 60) / 2 = 1055.5 -> 1056; 1053 -> 1056.5 -> 1056.
    EXPECT_DOUBLE_EQ(core::layoutBodBox(input(600, 2, {1051, 1000, 1000})).buttonLeft[0], 1300 - 1056);
    // Rounding half up would give 1057 here, so this case tells the two rules apart; the one above
    // gives 1056 under both.
    EXPECT_DOUBLE_EQ(core::layoutBodBox(input(600, 2, {1053, 1000, 1000})).buttonLeft[0], 1300 - 1056);
}

// The real window, answered through the dialog hook.
struct BodBoxWindowTest : ::testing::Test {
    // The state is shared by the whole process, so an answer from an earlier test must not remain.
    // With showOwnBoxes the recorder lets the real window open instead of answering in its place.
    void SetUp() override {
        core::bodBoxState() = {};
        boxes.showOwnBoxes(true);
    }
    // Runs `act` on the shown window and keeps what the window looked like.
    void whenShown(std::function<void(core::frmBodBox&)> act) {
        // The hook runs later, inside BirtaBodBox, so it holds its own copy of act. The cast
        // relies on the registered name belonging to this one class.
        boxes.onDialog(QStringLiteral("frmBodBox"), [this, act](QDialog& d) {
            auto& box = static_cast<core::frmBodBox&>(d);
            for (int i = 1; i <= 3; ++i) {
                auto* b = box.findChild<QPushButton*>(QStringLiteral("cmd%1").arg(i));
                // A hidden button adds an empty string, so every box adds three entries. The list
                // is not cleared between boxes; compare it before a second one is shown.
                shownCaptions << (b->isVisibleTo(&box) ? b->text() : QString());
            }
            // Title, focus and picture are noted before act, which may close the box and change
            // them.
            title = box.windowTitle();
            focused = box.focusWidget() ? box.focusWidget()->objectName() : QString();
            hasPicture = !box.findChild<QLabel*>(QStringLiteral("imgBodMynd"))->pixmap().isNull();
            act(box);
        });
    }
    static void press(core::frmBodBox& box, Qt::Key key) {
        // Keys go to the focused widget, as typing would, and to the box itself when nothing has
        // the focus.
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key);
    }
    MessageSinkRecorder boxes;
    QStringList shownCaptions;
    QString title;
    QString focused;
    bool hasPicture = false;
};

TEST_F(BodBoxWindowTest, PlainNoticeHasOneOkButtonAndTheApplicationTitle) {
    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Return); });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Færsla vistuð"), 0), 1);
    EXPECT_EQ(shownCaptions, (QStringList{QStringLiteral("Í &lagi"), QString(), QString()}));
    EXPECT_EQ(title, QStringLiteral("Talvorn"));
    EXPECT_EQ(focused, QStringLiteral("cmd1"));
    EXPECT_TRUE(hasPicture);  // icon 0 shows the information picture
    EXPECT_EQ(core::bodBoxState().gSvar, 1);
}

TEST_F(BodBoxWindowTest, EscPressesCancelOfOkCancel) {
    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Escape); });
    // Style 1 is button set 1, whose cancel button is the second, with answer 2.
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Halda áfram?"), 1, QStringLiteral("Spurning")), 2);
    EXPECT_EQ(title, QStringLiteral("Spurning"));
    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Return); });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Halda áfram?"), 1), 1);
}

TEST_F(BodBoxWindowTest, SecondButtonAsDefaultTakesTheFocusAndEnter) {
    // A variable and not a literal, because the call writes the bare button set back into it: both
    // 260 and 260 + 4096 come back as 4.
    int style = 260;
    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Return); });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Eyða færslu?"), style), 7);
    EXPECT_EQ(focused, QStringLiteral("cmd2"));
    EXPECT_EQ(shownCaptions, (QStringList{QStringLiteral("&Já"), QStringLiteral("&Nei"), QString()}));
    EXPECT_EQ(style, 4);  // the caller's style holds the button set

    int modal = 260 + 4096;
    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Return); });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Eyða færslu?"), modal), 7);
    EXPECT_EQ(focused, QStringLiteral("cmd2"));
    EXPECT_EQ(modal, 4);

    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Return); });
    // 512 is twice 256, so the default counted from zero is 2: the third button of set 3, which
    // answers 2.
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Vista breytingar?"), 3 + 512), 2);  // the third button
    EXPECT_EQ(focused, QStringLiteral("cmd3"));
}

// The one answer takes Esc: a box the keyboard cannot close would hold the clerk. The box is a dialog
// with a title bar that asks the window manager for no close box, minimise or maximise.
TEST_F(BodBoxWindowTest, TheOneAnswerTakesEscAndNoCloseBoxIsAskedFor) {
    // Copied out inside the hook and checked after the box has ended.
    Qt::WindowFlags flags;
    whenShown([&](core::frmBodBox& b) {
        flags = b.windowFlags();
        press(b, Qt::Key_Escape);
    });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Leyniorð ekki rétt"), 48), 1);
    EXPECT_EQ(core::bodBoxState().gSvar, 1);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // With CustomizeWindowHint Qt drops its default title bar hints, so the title must be asked
    // for by name and the other buttons stay out unless they are added.
    EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Set 4 has cancel button 0, so Esc must leave the box open. The hook then clicks the first button
// itself, or the call would not return.
TEST_F(BodBoxWindowTest, EscDoesNothingWithoutACancelButton) {
    whenShown([](core::frmBodBox& b) {
        press(b, Qt::Key_Escape);
        EXPECT_TRUE(b.isVisible());
        b.findChild<QPushButton*>(QStringLiteral("cmd1"))->click();
    });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Vista?"), 4), 6);
}

TEST_F(BodBoxWindowTest, CallerCaptionsReplaceTheStandardOnes) {
    // New captions leave the answers alone: the second button of set 4 still gives 7.
    whenShown([](core::frmBodBox& b) { b.findChild<QPushButton*>(QStringLiteral("cmd2"))->click(); });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Sækja nýja útgáfu?"), 36, QStringLiteral("Útgáfa"),
                                QStringLiteral("Sækja"), QStringLiteral("Hætta")),
              7);
    EXPECT_EQ(shownCaptions, (QStringList{QStringLiteral("Sækja"), QStringLiteral("Hætta"), QString()}));
}

TEST_F(BodBoxWindowTest, AnIconWithoutAPictureShowsNone) {
    whenShown([](core::frmBodBox& b) { press(b, Qt::Key_Return); });
    // 96 is icon 6, which has no picture, unlike icon 0, which falls back to the information one.
    core::BirtaBodBox(QStringLiteral("x"), 96);
    EXPECT_FALSE(hasPicture);
}

// Where a window manager draws a close box anyway, it presses the button Esc presses, or in a set without
// one the button that goes no further; a box ended by no button never gives an earlier answer.
TEST_F(BodBoxWindowTest, TheCloseBoxGivesTheWayOutOrTheAnswerThatGoesNoFurther) {
    // Sets 2 and 4 have no cancel button and give 3 and 7. The default does not matter: 4 has the
    // first button as default and 260 the second, yet both close with 7. The unknown set 6 acts as
    // a single button with answer 1.
    const struct {
        int style, answer;
    } sets[] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 7}, {260, 7}, {5, 2}, {6, 1}};
    for (const auto& c : sets) {
        SCOPED_TRACE(c.style);
        // Starts as true so that a hook that did not run fails the check below.
        bool stayed = true;
        whenShown([&](core::frmBodBox& b) {
            b.close();
            stayed = b.isVisible();
        });
        EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Vista?"), c.style), c.answer);
        EXPECT_FALSE(stayed);
        EXPECT_EQ(core::bodBoxState().gSvar, c.answer);
    }

    // This box leaves 6 in the shared state, so the next one, hidden without any button pressed,
    // would show it if the old answer were returned.
    whenShown([](core::frmBodBox& b) { b.findChild<QPushButton*>(QStringLiteral("cmd1"))->click(); });
    ASSERT_EQ(core::BirtaBodBox(QStringLiteral("Vista?"), 4), 6);
    whenShown([](core::frmBodBox& b) { b.hide(); });
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Vista?"), 4), 0);
    EXPECT_EQ(core::bodBoxState().gSvar, 6);  // not cleared, not returned
}

TEST_F(BodBoxWindowTest, MarkupInTheTextIsShownAsText) {
    QString shown;
    // Registers its own hook to read the label, so the fields filled by whenShown stay empty here.
    boxes.onDialog(QStringLiteral("frmBodBox"), [&](QDialog& d) {
        auto* label = d.findChild<QLabel*>(QStringLiteral("lblskilabod"));
        shown = label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        press(static_cast<core::frmBodBox&>(d), Qt::Key_Return);
    });
    core::BirtaBodBox(QStringLiteral("<b>Nafn</b>\r\nlína 2"), 0);
    // The tags come through literally, and the CR LF pair becomes a single line feed.
    EXPECT_EQ(shown, QStringLiteral("<b>Nafn</b>\nlína 2"));
}

// Uses no fixture, so showOwnBoxes is not switched on and the recorder answers by itself; the
// shared state has to be reset by hand.
TEST(BirtaBodBox, ARecorderAnswersWithoutAWindow) {
    MessageSinkRecorder boxes;
    core::bodBoxState() = {};
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Eyða?"), 260), 7);  // the default button's answer
    // A prepared answer takes the place of the default one: without it set 4 would give 6 only
    // because its first button is the default.
    boxes.answer(6);
    EXPECT_EQ(core::BirtaBodBox(QStringLiteral("Eyða?"), 4 + 4096), 6);
    EXPECT_EQ(core::bodBoxState().gSvar, 6);
    // Stops the test if a box is missing, since the second entry is read next.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_FALSE(boxes.boxes()[1].plain);
    EXPECT_EQ(boxes.boxes()[1].style, 4 + 4096);  // recorded as the caller gave it
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
}

}  // namespace
