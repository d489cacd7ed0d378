/*
 * Asks the server whether a parcel has registered building documents and shows its message when
 * the request fails.
 */
#include "byggskjol.h"

#include "beidni.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "svarhaus.h"

namespace web {
namespace {
constexpr int kTeikningarSkradar = 351;
constexpr int kHasDocuments = 99;
}  // namespace

bool EruTeiknEsk(const QString& landnr) {
    const int result = core::SendaBeidni(kTeikningarSkradar, core::RequestText::bare({core::raw(landnr)}), 0);
    // Tested before the result, so that a yes never shows a message.
    if (core::fieldValue(core::session().gSvarhaus.Stada) == kHasDocuments) return true;
    if (result != 0) core::SynaSkilabod(result);
    return false;
}

}  // namespace web
