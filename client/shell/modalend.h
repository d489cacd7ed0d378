#pragma once
// A program end inside a modal window's handler cannot travel up through the window's event loop. The
// handler keeps it here and closes the window; the opener throws it again once the modal show returned.
// (On the desktop the end never returns, so nothing is ever kept there.)
#include "messageservice.h"
#include "vberror.h"

#include <optional>

namespace shell {

std::optional<adapters::ProgramEnded>& keptEnd();

// Runs a handler of a modal window: an error is reported as any handler's; a program end is kept and
// closeWindow runs.
template <class F, class C>
void runInModal(F&& body, C&& closeWindow) {
    try {
        vb::Steps(vb::report).run(std::forward<F>(body));
    } catch (const adapters::ProgramEnded& e) {
        keptEnd() = e;
        closeWindow();
    }
}

// Throws the kept end, if any, and forgets it.
inline void rethrowKeptEnd() {
    if (auto e = keptEnd()) {
        keptEnd().reset();
        throw *e;
    }
}

}  // namespace shell
