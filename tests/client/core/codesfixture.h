#pragma once
// Fresh picker state, class list and shared windows for every test, with a main window for the
// pickers to centre on; the link to the scripted peer comes from ClientTest.
#include "flokkar.h"
#include "frmBSaga.h"
#include "frmBstig.h"
#include "frmNotk.h"
#include "ist120.h"
#include "mainframe.h"
#include "qtprint.h"
#include "testlink.h"
#include "velja.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

template <class... F>
void unloadEach() {
    (..., [] {
        if (auto* f = F::ifLoaded()) f->Unload();
    }());
}

// The shared windows are gone after this, and so are their objects.
inline void unloadCodeWindows() {
    unloadEach<core::frmVelja, core::frmMStilla, core::frmBstig, core::frmNotk, core::frmBSaga, core::frmist120,
               core::frmFlokkar>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Fresh picker state and shared windows around the base fixture's own set-up.
template <class Base>
class CodesFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        core::pickers() = {};
        core::pickerHooks() = {};
        core::ist120State() = {};
        core::setMainFrame(&mainWindow);
        mainWindow.resize(1000, 700);
    }
    void TearDown() override {
        unloadCodeWindows();
        core::pickers() = {};
        core::setMainFrame(nullptr);
        Base::TearDown();
    }
    QWidget mainWindow;
};

// Without the peer: windows and state only.
class CodesWindowTest : public CodesFixture<::testing::Test> {
protected:
    MessageSinkRecorder boxes;
    RecordingStatusLine status;
};

// With the session opened on a scripted peer.
class CodesPeerTest : public CodesFixture<ClientTest> {};
