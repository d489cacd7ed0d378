/*
 * Gathers the parts, the holder and the user's right for one parcel, then shows the removal window
 * or unloads it. EydaStofnhluta runs its requests in steps whose results meet in medE, engaV and
 * hafi, so the requests must come before the branches at the end. Records are read with getRec
 * straight after the SendaBeidni they answer, before another request goes out.
 */
#include "eydastofnhluta.h"

#include "beidni.h"
#include "bodbox.h"
#include "frmEydaStofnhl.h"
#include "innskra.h"
#include "lodastada.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QPointer>

namespace structurelist {

namespace {

constexpr int kHlutarLandeignar = 667;
constexpr int kAstaedur = 666;
constexpr int kRettindi = 114;

QString svid(const QString& r, int n) { return vb::Trim(core::SaekjaSvid(r, n)); }

// Sets the flag and caption but not the button's visibility, which the caller must have settled or
// set itself.
void sendaTilEydingar(parcels::frmEydaStofnhl& f) {
    f.blSendaqvr = true;
    f.butTilkSysl->setCaption(QStringLiteral("Senda Falkrast til eyðingar"));
}

}  // namespace

bool FyllaEydingarastaedur(adapters::VbCombo& listi, const QString& flokkur, const QString& tegund) {
    if (core::SendaBeidni(kAstaedur, core::RequestText{core::raw(flokkur), core::raw(tegund)}, core::session().gBeidniFlagg) != 0) return true;
    QString r;
    while (core::getRec(r, 300) == 0) {
        listi.AddItem(svid(r, 1));
        listi.setItemData(listi.ListCount() - 1, svid(r, 2).toLong());
    }
    return true;
}

void EydaStofnhluta(const QString& landnr, QString& birtLandnr) {
    core::Session& s = core::session();
    QPointer<parcels::frmEydaStofnhl> f = parcels::frmEydaStofnhl::instance();
    // A step that fails at run time is passed over; the next one runs.
    vb::Steps steps(vb::passOver);
    bool medE = false;
    bool engaV = true;
    int hafi = 0;
    steps.run([&] {
        f->VerdurAdStadfesta = false;
        f->lbLandnr->setCaption(birtLandnr);
        f->lbLandnr->setTag(landnr);
    });
    steps.run([&] {
        if (core::SendaBeidni(kHlutarLandeignar, core::RequestText{core::raw(landnr)}, s.gBeidniFlagg) != 0) return;
        f->setCaption(QStringLiteral("Eyða stofnhluta ") + birtLandnr);
        adapters::SpreadGrid& g = *f->sprStofnhl;
        QString r;
        for (int n = 1; core::getRec(r, 256) == 0; ++n) {
            // Growing to n + 1 leaves a spare row: with 5 rows, record 6 makes 7, and record 7
            // then fits without growing.
            if (n > g.MaxRows()) g.setMaxRows(n + 1);
            g.setRow(n);
            g.setRow2(n);
            g.setCol(1);
            g.setCol2(g.MaxCols());
            // In block mode the clip text and both colours apply to the whole row selected above,
            // not to one cell.
            g.setBlockMode(true);
            g.setClipValue(core::SaekjaSvid(r, 1));
            g.setForeColor(adapters::QBColor(svid(r, 2).toInt()));
            const QString tegund = svid(r, 4);
            g.setBackColor(tegund == u"H" ? s.gSkuggalitur : adapters::QBColor(svid(r, 3).toInt()));
            if (tegund == u"E") medE = true;
            g.setBlockMode(false);
            if (tegund == u"V") engaV = false;
        }
    });
    steps.run([&] { FyllaEydingarastaedur(*f->cmbDelSkyr, QStringLiteral("STOFNHL"), QStringLiteral("E")); });
    // An unknown holder is no free parcel: nothing is offered for deletion.
    bool ohadur = true;
    steps.run([&] {
        const std::optional<int> h = core::AthugaLodStodu(vb::Trim(landnr), false);
        ohadur = h.has_value();
        hafi = h.value_or(-1);
        // The user's own hold counts as free. If user 42 holds the parcel, hafi goes from 42 to 0;
        // if 17 holds it, hafi stays 17 and butEyda is disabled.
        if (hafi == s.gNotandaNr) {
            f->VerdurAdStadfesta = true;
            hafi = 0;
        }
    });
    if (!ohadur) {
        if (f) f->Unload();
        return;
    }
    steps.run([&] {
        adapters::setEnabled(f->butEyda, hafi == 0 && engaV && !medE);
        adapters::setVisible(f->butTilkSysl, !adapters::Enabled(f->butEyda) && !engaV && !medE);
    });
    steps.run([&] {
        s.gRettarSvar = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("STADFESTA_STOFNHLUTA"), kRettindi, landnr);
    });
    const bool rettur = s.gRettarSvar != 0;
    const bool beint = hafi == 0 && engaV;
    // Past this test the parcel is held by another user and has no V part. Without an E part and
    // without the right, the deletion can still be passed on; otherwise the window is unloaded.
    if (beint || !engaV) {
        if (rettur) f->blSendaqvr = false;
        else sendaTilEydingar(*f);
        f->Show(1);
    } else if (!medE && !rettur) {
        sendaTilEydingar(*f);
        // Needed here because engaV is true in this branch, so the earlier step hid the button.
        adapters::setVisible(f->butTilkSysl, true);
        f->Show(1);
    } else {
        f->Unload();
        core::BirtaBodBox(QStringLiteral("Ekki hægt að eyða þessari landeign beint úr vinnugrunni"));
    }
}

}  // namespace structurelist
