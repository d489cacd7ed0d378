#include "beidni.h"
#include "beidnitexti.h"

#include "formroutines.h"
#include "korvall.h"
#include "openreply.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "statusline.h"
#include "vberror.h"

#include <algorithm>

namespace core {
namespace {

constexpr int kLogInRequest = 111;

// Codes that these requests' callers read as ordinary answers. An address without points (1403 on
// 414) is an empty coordinates grid, asked at every address shown, and must not be told as a fault.
bool answeredSilently(int code, int nr) {
    return (code == 100 && nr == 901) || (code == 268 && (nr == 649 || nr == 833)) || (code == 1403 && nr == 414);
}

// Stada as a number; a field without digits counts as a failure, never as a plain success.
int stadaValue(const QString& stada) {
    const QString t = stada.trimmed();
    const qsizetype digit = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (digit >= t.size() || !t[digit].isDigit()) return kNotSent;
    return fieldValue(t);
}

}  // namespace

int SendaBeidni(int nr, const QString& texti, int flagg) {
    Session& s = session();
    vb::Steps steps(vb::passOver);
    steps.run([] { clearForRequest(); });
    steps.run([nr] { SkrifaLogg(QStringLiteral("Kalla á beiðni ") + QString::number(nr)); });
    s.gAdgerdaleysi = 0;
    int r = 0;
    // An exchange that fails before the connector answers leaves the header of a failed one, not the last.
    s.gSvarhaus = Svarhaus::failed();
    {
        IdleTimerPause pause;
        steps.run([&] { r = beidniFR(s.gTengi, nr, texti, flagg, s.gSvarhaus); });
        steps.run([&] {
            SkrifaLogg(QStringLiteral("komið aftur ") + s.gSvarhaus.Skilakodi + QStringLiteral("  ") + s.gSvarhaus.Stada);
        });
    }
    if (s.gKembiham) {
        // The log-in text carries the password.
        steps.run([&] {
            showRequestTrace(QString::number(nr) + u':' + (nr == kLogInRequest ? QString() : texti));
        });
    }

    const int code = returnCode(s.gSvarhaus);
    if (code == 0) {
        if (r > 0) return stadaValue(s.gSvarhaus.Stada);
        if (boundaryLength(texti) > kMaxRequestBytes) {
            // The connector has said so in its own box; the session goes on.
            s.gSvarhaus = Svarhaus::failed();
            return kNotSent;
        }
        endProgram();
    }
    if (!answeredSilently(code, nr)) steps.run([] { SynaBeidniSkilabod(105); });
    return code;
}

int SendaBeidniEinfold(int nr, const QString& texti) { return SendaBeidni(nr, texti, 0); }

int getRec(QString& record, int n) {
    int r = -1;
    const int tengi = session().gTengi;
    if (idleTimerHeldForReply(tengi)) {
        r = lesaFR(tengi, record, std::max(n, 256));
    } else {
        IdleTimerPause pause;
        r = lesaFR(tengi, record, std::max(n, 256));
    }
    session().gAdgerdaleysi = 0;
    return r;
}

void drainReply(int n) {
    QString record;
    while (getRec(record, n) == 0) {
    }
}

}  // namespace core
