/*
 * Holds the installed idle timer and window closer and falls back to defaults without them. The
 * timer is borrowed, never deleted here, so its owner must install nullptr before destroying it.
 */
#include "shellhooks.h"

#include "formroutines.h"

namespace core {
namespace {

class NullIdleTimer : public IdleTimer {
public:
    void setEnabled(bool) override {}
};

IdleTimer* g_idleTimer = nullptr;

std::function<void()>& closer() {
    static std::function<void()> f;
    return f;
}

}  // namespace

IdleTimer& idleTimer() {
    static NullIdleTimer none;
    return g_idleTimer ? *g_idleTimer : none;
}

void installIdleTimer(IdleTimer* timer) { g_idleTimer = timer; }

void closeMainWindow() {
    if (closer()) closer()();
    else endProgram();
}

void installMainWindowCloser(std::function<void()> f) { closer() = std::move(f); }

}  // namespace core
