#pragma once
// A plain widget standing in for the main window while a test runs, for the windows that centre on it.
#include "mainframe.h"

#include <QWidget>

struct StandInMainWindow {
    StandInMainWindow() { core::setMainFrame(&window); }
    ~StandInMainWindow() { core::setMainFrame(nullptr); }
    QWidget window;
};
