/*
 * Asks the server whether an address name is acceptable and turns its reply into one text for the
 * user. An empty result means no objection.
 */
#include "stadfong.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"

namespace parcels {
namespace {

constexpr int kAthugaGotuheiti = 293;

}  // namespace

QString KannaHeiti(const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5,
                   const QString& a6, const QString& a7, const QString& a8, const std::optional<QString>& a9) {
    core::Session& s = core::session();
    // the grid's cells and the name dialog's texts, any of them typed
    core::RequestText beidni;
    for (const QString* a : {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8}) beidni << core::typed(*a);
    // A ninth text that is given but empty still goes as a field; only nullopt leaves it out.
    if (a9) beidni << core::typed(*a9);
    core::SkrifaLogg(QStringLiteral("heitivillur = ") + beidni.text());
    const int rc = core::SendaBeidni(kAthugaGotuheiti, beidni, s.gBeidniFlagg);
    if (rc != 0) {
        // Code 100 counts as no objection, unlike the other nonzero codes.
        if (rc == 100) return {};
        return QStringLiteral("Villa kom upp við athugun á heiti (") + s.gSvarhaus.Skilakodi + u')';
    }
    QString villa;
    bool fundin = false;
    QString r;
    while (core::getRec(r, 256) == 0) {
        // The first "V" record supplies the text, and later ones are passed over while the reply
        // is read to its end.
        if (!fundin && core::SaekjaSvid(r, 1) == u"V") {
            villa = core::SaekjaSvid(r, 2);
            fundin = true;
        }
    }
    return villa;
}

}  // namespace parcels
