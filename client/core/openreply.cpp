#include "openreply.h"

#include "replyshapes.h"
#include "shellhooks.h"
#include "vbscreen.h"

#include <optional>

namespace core {
namespace {

struct Open {
    int tengi = 0;
    int nr = 0;
    replyshapes::Shapes shapes = replyshapes::kList;   // until the header tells
    std::optional<adapters::ReplyBeingRead> mark;
    bool idleTimerHeld = false;
};

std::optional<Open>& open() {
    static std::optional<Open> o;
    return o;
}

std::function<void(int, int)>& observer() {
    static std::function<void(int, int)> f;
    return f;
}

void close() {
    const bool held = open() && open()->idleTimerHeld;
    open().reset();
    if (held) idleTimer().setEnabled(true);
}

}  // namespace

bool replyOpen() { return open().has_value(); }

int openReplyRequest() { return open() ? open()->nr : 0; }

void endReply() { close(); }

bool holdIdleTimerForReply(int tengi) {
    if (!open() || open()->tengi != tengi) return false;
    if (!open()->idleTimerHeld) {
        idleTimer().setEnabled(false);
        open()->idleTimerHeld = true;
    }
    return true;
}

bool idleTimerHeldForReply(int tengi) { return open() && open()->tengi == tengi && open()->idleTimerHeld; }

void letIdleTimerRun() {
    if (!open() || !open()->idleTimerHeld) return;
    open()->idleTimerHeld = false;
    idleTimer().setEnabled(true);
}

namespace openreply {

void sending(int tengi, int nr) {
    if (open() && observer()) observer()(nr, open()->nr);
    close();
    open().emplace();
    open()->tengi = tengi;
    open()->nr = nr;
    open()->mark.emplace();
}

void answered(int result, const Svarhaus& header) {
    if (!open()) return;
    if (result <= 0) {   // no header: no reply follows
        close();
        return;
    }
    const replyshapes::Shapes s =
        replyshapes::readAfter(open()->nr, header.Stada.toStdString(), header.Skilakodi.toStdString());
    // a request the table does not know is taken as answered by its header
    if (s == 0 || s == replyshapes::kNone) {
        close();
        return;
    }
    open()->shapes = s;
}

void recordRead(int tengi, int result) {
    if (!open() || open()->tengi != tengi) return;
    // a list ends at its end record or a failed read; one record ends the reply that has one
    if (!(open()->shapes & replyshapes::kList) || result != 0) close();
}

void closed(int tengi) {
    if (open() && open()->tengi == tengi) close();
}

}  // namespace openreply

namespace testseam {

void observeRequestsIntoOpenReplies(std::function<void(int sent, int open)> f) { observer() = std::move(f); }

}  // namespace testseam

}  // namespace core
