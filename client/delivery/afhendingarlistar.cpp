/*
 * Fetches a parcel's check lines, note and notices from the server, shows them and deletes the
 * notices the user confirms. Each function sends a numbered request through core::SendaBeidni,
 * then takes records with core::getRec and picks fields by position with core::SaekjaSvid. A reply
 * must be read before the next request goes out.
 */
#include "afhendingarlistar.h"

#include "beidni.h"
#include "bodbox.h"
#include "frmVillulisti.h"
#include "requesttext.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"

#include <QList>
#include <QStringList>

namespace delivery {

namespace {

constexpr int kYes = 6;

QString tilkynningarforskeyti(const QString& tegund) {
    if (tegund == u"BYG") return QStringLiteral("Breytt byggingarstig: ");
    if (tegund == u"FOK") return QStringLiteral("Fokheldis tilkynning: ");
    if (tegund == u"MAT") return QStringLiteral("Beiðni um nýtt matsstig: ");
    return {};
}

}  // namespace

bool FaVillulista(const QString& lykill, QString& listi) {
    // Zero means lines are waiting to be read. A positive answer ends here with True, a negative
    // one with False, and neither shows a window.
    const int svar = core::SendaBeidni(463, core::RequestText{core::raw(lykill), core::raw(listi)}, 0);
    if (svar != 0) return svar > 0;
    QStringList villur;
    QString advaranir, annad;
    QString faersla;
    while (core::getRec(faersla, 200) == 0) {
        const QString tegund = core::SaekjaSvid(faersla, 1);
        if (vb::Trim(tegund) == u"&&&&&&&") break;
        const QString texti = core::SaekjaSvid(faersla, 3);
        // Only errors are kept one by one, for the list window; the other kinds are joined into
        // message text.
        if (tegund == u"V") villur << texti;
        else if (tegund == u"A") advaranir += texti + u'\n';
        else annad += texti + u'\n';
    }
    // Errors win: with two V lines and one A line the window lists the two, and the warning is not
    // shown.
    if (!villur.isEmpty()) {
        auto* gluggi = new core::frmVillulisti;
        gluggi->Load();
        for (const QString& v : villur) gluggi->lstVillur->AddItem(v);
        gluggi->setCaption(QStringLiteral("Villur á L") + lykill);
        // Modal, so the list must be filled before this call, and the clean-up below waits until
        // the user closes the window.
        gluggi->Show(1);
        gluggi->Unload();
        gluggi->deleteLater();
        return false;
    }
    if (!advaranir.isEmpty() || !annad.isEmpty()) {
        core::BirtaBodBox(annad + advaranir, 64, QStringLiteral("ATH"));
        return true;
    }
    return false;
}

QString FaAthugasemdLandeignar(const QString& lykill) {
    if (core::SendaBeidni(762, core::RequestText{core::raw(lykill)}, 1) != 0) return {};
    QString faersla;
    core::getRec(faersla, 510);
    return vb::Trim(faersla);
}

void AfgreidaTilkynningar(const QString& lykill) {
    if (core::SendaBeidni(427, core::RequestText{core::raw(lykill)}, 0) != 0) return;
    // Every notice is read before the first question, so the deletes do not cut into the reply.
    QList<QString> tilkynningar;
    QString faersla;
    while (core::getRec(faersla, 200) == 0 && faersla != u"&&&") tilkynningar << faersla;
    for (const QString& t : tilkynningar) {
        const QString sendandi = core::SaekjaSvid(t, 1);
        const QString tegund = core::SaekjaSvid(t, 3);
        const QString texti = sendandi + u' ' + tilkynningarforskeyti(tegund) + u' ' + core::SaekjaSvid(t, 2);
        // Any answer but Yes keeps the notice, and the next one is asked about.
        if (core::BirtaBodBox(texti, 260, QStringLiteral("Er búið að afgreiða þessa beiðni")) == kYes)
            EydaTilkynninguLandeignar(lykill, sendandi, tegund);
    }
}

void EydaTilkynninguLandeignar(const QString& lykill, const QString& sendandi, const QString& tegund) {
    // The request takes the kind before the sender, the reverse of the parameter order.
    if (core::SendaBeidni(426, core::RequestText{core::raw(lykill), core::raw(tegund), core::raw(sendandi)}, 0) == 0) return;
    core::BirtaBodBox(QStringLiteral("Ekki tókst að eyða tilkynningu ") + tegund + QStringLiteral(" frá ") + sendandi +
                      QStringLiteral(" fyrir landeign nr ") + lykill);
}

}  // namespace delivery
