/*
 * Checks two routines that walk the controls of a window: LaesaFormi locks a record for reading,
 * and VirkjaStyringar turns its input controls off and on. Both tests use one fixture holding the
 * different kinds of control, because the routines treat each kind in its own way. The fixture
 * also records message boxes, and both tests end by checking that none was raised.
 */
#include "formroutines.h"
#include "fpedit.h"
#include "messagesinkrecorder.h"
#include "qtprint.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtimer.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

// A record window: OK and cancel buttons, a label, a frame, a text box, a combo, an option, a check box,
// an fp field, a timer and a grid with data.
struct RecordWindow : ::testing::Test {
    // The text box hangs under the frame, not directly under the window, so a routine has to go
    // below the first level of children to reach it.
    RecordWindow() {
        window.resize(400, 300);
        ok = new adapters::VbButton(QStringLiteral("Í &lagi"), &window);
        cancel = new adapters::VbButton(QStringLiteral("Til &baka"), &window);
        cancel->setCancel(true);
        label = new adapters::VbLabel(QStringLiteral("Heiti"), &window);
        frame = new adapters::VbFrame(QStringLiteral("Gjaldtaka"), &window);
        text = new adapters::VbTextBox(frame);
        combo = new adapters::VbCombo(&window);
        option = new adapters::VbOption(QStringLiteral("Ha"), &window);
        check = new adapters::VbCheck(QStringLiteral("Virk"), &window);
        field = new adapters::FpText(&window);
        timer = new adapters::VbTimer(&window);
        grid = new adapters::SpreadGrid(&window);
        grid->setMaxCols(3);
        grid->setMaxRows(4);
        grid->SetText(2, 3, QStringLiteral("12,5"));
        text->setEnabled(false);  // already off before any call
    }
    // Declared before the window, so it is destroyed after it and still catches a box raised while
    // the window goes down.
    MessageSinkRecorder boxes;
    QDialog window;
    // The window owns these controls, the text box through the frame, so the fixture deletes none
    // of them.
    adapters::VbButton* ok = nullptr;
    adapters::VbButton* cancel = nullptr;
    adapters::VbLabel* label = nullptr;
    adapters::VbFrame* frame = nullptr;
    adapters::VbTextBox* text = nullptr;
    adapters::VbCombo* combo = nullptr;
    adapters::VbOption* option = nullptr;
    adapters::VbCheck* check = nullptr;
    adapters::FpText* field = nullptr;
    adapters::VbTimer* timer = nullptr;
    adapters::SpreadGrid* grid = nullptr;
};

TEST_F(RecordWindow, LaesaFormiLeavesOnlyTheCancelButtonUsable) {
    // Starts from a mode other than 0, so that the 0 expected below must come from the call.
    grid->setOperationMode(2);
    core::LaesaFormi(&window);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(option->isEnabled());
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(field->ControlType(), 1);
    EXPECT_TRUE(field->isEnabled());     // read-only, still showing its value
    EXPECT_TRUE(check->isEnabled());     // left alone
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(frame->isEnabled());

    EXPECT_EQ(grid->OperationMode(), 0);
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("12,5"));  // data kept
    // The lock covers the empty cells too, 3 columns by 4 rows, not just the one with data.
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 3; ++col) EXPECT_TRUE(grid->isLocked(col, row)) << col << "," << row;
    EXPECT_FALSE(grid->BlockMode());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(RecordWindow, VirkjaStyringarSwitchesInputControlsAndLeavesButtonsAlone) {
    timer->setEnabled(true);
    core::VirkjaStyringar(&window, false);
    for (QWidget* input : std::initializer_list<QWidget*>{text, combo, option, check, field, grid})
        EXPECT_FALSE(input->isEnabled()) << input->metaObject()->className();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(timer->Enabled());  // a timer keeps running

    // The text box was off before the first call and still comes on here: the routine sets the
    // state it is given and does not restore an earlier one.
    core::VirkjaStyringar(&window, true);
    for (QWidget* input : std::initializer_list<QWidget*>{text, combo, option, check, field, grid})
        EXPECT_TRUE(input->isEnabled()) << input->metaObject()->className();
    EXPECT_TRUE(boxes.boxes().isEmpty());  // no control made an assignment fail
}

}  // namespace
