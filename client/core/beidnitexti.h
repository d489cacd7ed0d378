#pragma once
// The request layer's own send of a finished text. Windows build their texts as a RequestText
// (requesttext.h), so that no control's text reaches a request without saying where it comes from; this
// form is for the layer itself and for tests of it.
#include <QString>

namespace core {

// Sends one request and turns its reply header into one result: Stada's value when the return code is 0,
// otherwise the return code, explained to the user first (except the pairs its callers take as answers).
// A frame that did not go out or a header that did not come back whole ends the program. A text longer
// than the connector takes (kMaxRequestBytes) is refused by it: the result is kNotSent and nothing ends.
int SendaBeidni(int nr, const QString& texti, int flagg);
int SendaBeidniEinfold(int nr, const QString& texti);   // flag 0; the road of request 611

}  // namespace core
