#pragma once
// The request layer: every numbered request of the client goes to the server through here, on the
// session's connection, with its reply header kept in session().gSvarhaus.
#include <QString>

namespace core {

// Sends one request and turns its reply header into one result: Stada's value when the return code is 0,
// otherwise the return code, explained to the user first (except the pairs its callers take as answers).
// A frame that did not go out or a header that did not come back whole ends the program. A text longer
// than the connector takes (kMaxRequestBytes) is refused by it: the result is kNotSent and nothing ends.
int SendaBeidni(int nr, const QString& texti, int flagg);
int SendaBeidniEinfold(int nr, const QString& texti);   // flag 0; the road of request 611

// Reads one reply record of at most max(n, 256) bytes: 0 a record, 100 it begins with "&", -1 failure
// (the record then begins with "&&&").
int getRec(QString& record, int n);

// Reads what is left of the current reply after a reader stopped in its middle: the client never
// resynchronises, so records left unread would be taken for the start of the next reply.
void drainReply(int n);

// The result of a request that was not sent (too long for the connector, or a value that is not in its form).
inline constexpr int kNotSent = -1;

}  // namespace core
