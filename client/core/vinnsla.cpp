#include "vinnsla.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "checks.h"
#include "formroutines.h"
#include "korvall.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "svarhaus.h"

#include <QStringList>

namespace core {
namespace {

constexpr int kEkkiITransaction = 255;   // "Ekki í transaction"

}  // namespace

bool skrifalangan(const RequestText& langur) {
    Session& s = session();
    // Lengths and cuts are the server's, in the link's bytes.
    if (!mayGo(787, langur)) return false;
    const QString texti = boundaryText(langur.text());
    SkrifaLogg(QStringLiteral("skrifalangan ") + QString::number(texti.size()));
    QStringList pieces;
    if (texti.size() <= kLongTextPiece) {
        pieces << QStringLiteral("1;") + QString::number(texti.size()) + u';' + texti + u';';
    } else {
        for (qsizetype at = 0; at < texti.size(); at += kLongTextPiece) {
            const QString piece = texti.mid(at, kLongTextPiece);
            const QString request = (at == 0 ? QStringLiteral("1;") : QStringLiteral("0;")) +
                                    QString::number(piece.size()) + u';' + piece;
            SkrifaLogg(QStringLiteral("sendi niður ") + request);
            pieces << request;
        }
    }
    for (const QString& request : pieces) {
        int r = 0;
        {
            IdleTimerPause pause;
            r = beidniFR(s.gTengi, 787, request, 0, s.gSvarhaus);
        }
        if (r < 1) {
            if (s.gIVinnslu) AfturkallaVinnslu();
            const QString lead = pieces.size() == 1 ? QStringLiteral("VILLA") : QStringLiteral(" villa ");
            BirtaBodBox(lead + s.gSvarhaus.Skilakodi, 16, QStringLiteral("Villuskilaboð"));
            endProgram();
        }
        if (returnCode(s.gSvarhaus) != 0) return false;
    }
    return true;
}

bool ByrjaVinnslu(int kind) {
    Session& s = session();
    if (s.gIVinnslu) return true;
    s.gIVinnslu = SendaBeidni(kind == 1 ? 803 : 501, RequestText{}, 0) == 0;
    // a refusing code has had the request layer's message; a refusing status has had none
    if (!s.gIVinnslu && returnCode(s.gSvarhaus) == 0) SynaGognEkkiSend(s.gSvarhaus.Stada);
    return s.gIVinnslu;
}

bool LjukaVinnslu(int kind, QString* kodiSynjunar) {
    Session& s = session();
    if (SendaBeidni(kind == 1 ? 804 : 502, RequestText{}, 0) == 0) {
        s.gIVinnslu = false;
        return true;
    }
    // The roll-back's header replaces the commit's: the refusing code, or the status that refused it, is
    // kept first.
    const QString kodi = returnCode(s.gSvarhaus) != 0 ? s.gSvarhaus.Skilakodi : s.gSvarhaus.Stada;
    // A refused commit leaves the server's transaction open: it is rolled back here, unless the request
    // layer's message for the transaction error already did so, or the server has none open.
    if (s.gIVinnslu && returnCode(s.gSvarhaus) != kEkkiITransaction) AfturkallaVinnslu();
    s.gIVinnslu = false;
    // after the roll-back, whose request clears the status line; the caller must not carry on as stored
    if (kodiSynjunar) *kodiSynjunar = kodi;
    else SynaGognEkkiSend(kodi);
    return false;
}

bool AfturkallaVinnslu() {
    // Closed before the request: a roll-back answered with the transaction error must not roll back again.
    session().gIVinnslu = false;
    return SendaBeidni(503, RequestText{}, 0) == 0;
}

void SkiptaUmGrunn(int grunnur) {
    Session& s = session();
    const int r = SendaBeidni(109, RequestText::bare({number(grunnur)}), 0);
    if (r == 0 || r == 1) {
        s.gGrunnur = grunnur;
        s.gBreytingarhamur = 1;
        return;
    }
    BirtaBodBox(QStringLiteral("Villa: ") + QString::number(r) + QStringLiteral(" ekki tókst að skipta á grunni, loka forriti"), 0);
    s.gBreytingarhamur = 1;
    closeMainWindow();
}

}  // namespace core
