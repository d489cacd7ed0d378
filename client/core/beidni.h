#pragma once
// The request layer: every numbered request of the client goes to the server through here, on the
// session's connection, with its reply header kept in session().gSvarhaus.
#include <QString>

namespace core {

// A request is sent through SendaBeidni of requesttext.h, from a text built of named fields; the text form
// below it is the request layer's own (beidnitexti.h).

// Reads one reply record of at most max(n, 256) bytes: 0 a record, 100 it begins with "&", -1 failure
// (the record then begins with "&&&").
int getRec(QString& record, int n);

// Reads what is left of the current reply after a reader stopped in its middle: the client never
// resynchronises, so records left unread would be taken for the start of the next reply.
void drainReply(int n);

// The result of a request that was not sent (too long for the connector, or a value that is not in its form).
inline constexpr int kNotSent = -1;

}  // namespace core
