#pragma once
// What the widget tests share: the recording message service and a window that really has the focus.
#include "messagesinkrecorder.h"
#include "qtprint.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

struct WidgetTest : ::testing::Test {
    MessageSinkRecorder boxes;

    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Shows the window and makes it the active one, so focus moves as a user's would.
    static void showActive(QWidget* window) {
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 1000);
        settle();
    }
    static void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        settle();
    }
};
