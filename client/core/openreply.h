#pragma once
// A reply is open from its request's send until its reader has read it in the shape the register answers
// that request with (replyshapes.h): the header alone, one record, or records up to an end record. The
// connector calls of korvall.h keep it; while one is open the program's timers hold their ticks and the
// event pump holds the user's input (adapters::ReplyBeingRead), so nothing sends a request into it.
#include "svarhaus.h"

#include <functional>

namespace core {

bool replyOpen();
int openReplyRequest();   // the request whose reply is open; 0 when none

// A reader that leaves the rest of its reply on purpose, where the server sends no more than it reads.
void endReply();

// A reader of many records holds the idle timer off from its first record to the reply's end, instead of
// getRec switching it off and on around each; false (nothing held) when no reply is open on the connection.
// A reader that shows a box meanwhile lets the timer run first (the box's minutes count as idle ones).
bool holdIdleTimerForReply(int tengi);
bool idleTimerHeldForReply(int tengi);
void letIdleTimerRun();

namespace openreply {

// The connector calls' side: the send, its header (result of beidniFR), each record read, the close.
void sending(int tengi, int nr);
void answered(int result, const Svarhaus& header);
void recordRead(int tengi, int result);
void closed(int tengi);

}  // namespace openreply

namespace testseam {

// Called with both numbers when a request goes out while another's reply is open (a fault: the new
// header would be read from the rest of the old reply); an empty function stops it.
void observeRequestsIntoOpenReplies(std::function<void(int sent, int open)> observer);

}  // namespace testseam

}  // namespace core
