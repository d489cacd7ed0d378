#pragma once
// The user's side of the session: log-in, the user's rights (one session flag each), the rights check
// that forms make before they let a user act, the key check and the user-number lookups.
#include "requesttext.h"

#include <QString>

namespace core {

// Logs the user in (request 111); true when the server answered "tengdur". Every answer that is not
// negative carries the answer record, which is read. A user name with ';' in it is refused before
// anything is sent.
bool Innskra(const QString& notandi, const QString& lykilord);

void HreinsaRettindi();     // all right flags false
bool SaekjaRettindi();      // the rights list of request 113; false when the request failed
void FaRettindi();          // every right asked one by one for gNotandaNr, then the user's group

// Not 0 when the user has the right: the server answered with return code 0 and a non-zero value.
int AthugaRettindi(int notandaNr, const QString& rettur, int beidniNr, const QString& lykill);
// Request 288's result, or -1 in view-only mode (nothing sent); above 0 means yes.
int AthugaLykilNotanda(const QString& lykill, int notandaNr);

QString FaNotanda(const Field& notandaNr);   // the user's name, or "Fannst ekki"
QString Fanothop(const QString& notandaNr);    // the user's group, or "Fannst ekki"

inline constexpr int kRightCount = 17;

}  // namespace core
