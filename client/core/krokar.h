#pragma once
// A part of the program reaches a window another part builds through a hook that part sets; while it
// is unset, the call writes "ekki tengt: <name>" to the debug log and does nothing.
#include <utility>

namespace core {

void ekkiTengt(const char* name);

// Calls the hook; false (and the log line) when it is unset.
template <class F, class... Args>
bool callHook(const F& hook, const char* name, Args&&... args) {
    if (!hook) {
        ekkiTengt(name);
        return false;
    }
    hook(std::forward<Args>(args)...);
    return true;
}

}  // namespace core
