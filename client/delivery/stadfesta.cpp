// The delivery window's confirmation in the register: one parcel, or a parcel group together once
// every parcel of it is ready.
#include "frmAfhenda.h"

#include "afhendingarlistar.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "fpmask.h"
#include "frmEydaStofnhl.h"
#include "frmVMhl.h"
#include "frmVilla.h"
#include "matshlutalistaskil.h"
#include "searchhooks.h"
#include "messageservice.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vinnsla.h"
#include "villulog.h"

namespace delivery {
namespace {

constexpr int kStadfesting = 108;
constexpr int kSkiptaGrunni = 109;
constexpr int kStadaLodar = 311;
constexpr int kTilSyslumannsBeidni = 642;
constexpr int kAfhendingarstada = 732;
constexpr int kAfhent = 304;
constexpr int kStadfestSyslumanni = 305;
constexpr int kRangurGildisdagur = 9999;
constexpr int kJaNeiSpurning = 36 + 256;   // Yes and No, a question mark, No the default
constexpr int kJa = 6;
const QString kStadfestIVistrel = QStringLiteral("Landeign staðfest í Vistrel");

QString notandi() { return QString::number(core::session().gNotandaNr); }

// the class is picked from the tree or is the parcel's stored one
core::RequestText stadfestingartexti(const QString& lykill, const QString& kodi) {
    return {core::raw(notandi()), core::raw(lykill), core::raw(kodi)};
}

bool skraHopstodu(const QString& lykill, const QString& kodi) {
    return core::SendaBeidni(kAfhendingarstada,
                             core::RequestText{core::raw(lykill), core::raw(notandi()), core::raw(kodi),
                                               core::raw(QStringLiteral("F"))},
                             0) == 0;
}

bool skraStadfestingu(const QString& lykill, int beidni, const QString& kodi, const QString& skyring) {
    return skraAdgerdarfaerslu(lykill, beidni, kodi, skyring, false);
}

bool villulistiLeyfir(const QString& lykill) {
    QString listi = QStringLiteral("888");
    return FaVillulista(lykill, listi);
}

// Rolls back the open transaction; the server's error log of the confirmation is read first.
QString afturkallaMedVillulogg(const QString& lykill) {
    QString villulogg;
    if (core::session().gIVinnslu) {
        villulogg = core::FaVillulog(lykill, QStringLiteral("%"), kStadfesting);
        core::AfturkallaVinnslu();
    }
    return villulogg;
}

void unloadVillulista() {
    if (core::villulistiLoaded()) core::villulisti()->Unload();
}

}  // namespace

void frmAfhenda::stadfesta() {
    core::Session& s = core::session();
    const QString eigin = txtPLandnr->Tag();
    // the window stays open after a confirmation: the same parcel is not confirmed again without a word
    if (m_stadfest == eigin &&
        core::BirtaBodBox(QStringLiteral("Landeign ") + txtPLandnr->Text() +
                              QStringLiteral(" er þegar staðfest í Vistrel.\r\nStaðfesta aftur?"),
                          kJaNeiSpurning) != kJa)
        return;
    if (!villulistiLeyfir(eigin)) return;
    if (m_skyring.isEmpty() || fpFlokkur->Text().isEmpty()) {
        adapters::messages().beep();
        core::SetjaStodu(m_skyring.isEmpty() ? QStringLiteral("Vantar skýringar með staðfestingu")
                                             : QStringLiteral("Vantar flokkun á staðfestingu"));
        return;
    }
    QString kodi = flokkskodi();
    if (kodi == u"GEY") {
        adapters::messages().beep();
        core::SetjaStodu(QStringLiteral("Ekki leyfilegur flokkur til staðfestingar"));
        return;
    }
    QString lykill = eigin;
    core::RequestText texti = stadfestingartexti(lykill, kodi);
    QString skyring = m_skyring;
    core::SynaStundaglas(this);
    search::afhladaGlugga(QStringLiteral("frmTengi"));
    search::afhladaGlugga(QStringLiteral("frmFlokkar"));
    bool ok = true;

    bool hopflagg = false;
    core::ListiSafn safn = core::colListi();
    if (search::SpyrjaUmHopadgerd(lykill + QStringLiteral(";1;"), true, hopflagg, safn)) {
        // The group is confirmed in one transaction or not at all: a refused begin has told itself and
        // leaves every parcel, and the group, unconfirmed.
        if (safn && safn->count() > 0 && !core::ByrjaVinnslu(1)) {
            core::FelaStundaglas(this);
            return;
        }
        ok = search::HreinsaAdgerd(lykill + QStringLiteral(";*;"), kAfhent);
        if (!hopflagg && ok) {
            // The others of the group are not all confirmed: registered for the group only.
            const bool syna = false;
            const int beidni =
                search::AthugaAdgerdir(lykill, kStadfestSyslumanni, syna) ? kTilSyslumannsBeidni : kStadfesting;
            ok = skraHopstodu(lykill, kodi);
            if (ok) ok = langurTexti(skyring);
            if (ok) ok = skraStadfestingu(lykill, beidni, kodi, skyring);
            if (core::villulistiLoaded()) core::FelaStundaglas(core::villulisti());
            if (ok && s.gIVinnslu) {
                core::LjukaVinnslu(1);
            } else if (!ok) {
                afturkallaOpna();
            }
            unloadVillulista();
            core::FelaStundaglas(this);
            Unload();
            return;
        }
    }
    core::SynaStundaglas();

    if (hopflagg && safn) {
        const bool syna = true;
        for (const core::clsListi& l : *safn) {
            if (!search::AthugaAdgerdir(l.Gildi, kStadfestSyslumanni, syna)) continue;
            // That parcel still awaits the district commissioner: this one waits for it, and the window
            // shows that parcel for delivery.
            if (l.Gildi != eigin) {
                ok = skraHopstodu(eigin, kodi);
                if (ok) ok = langurTexti(skyring);
                if (ok) ok = skraStadfestingu(eigin, kTilSyslumannsBeidni, kodi, skyring);
                skyring = vb::Trim(fpAth->Text());
            }
            core::FelaStundaglas(this);
            if (ok) {
                core::FelaStundaglas();
                const core::clsListi annar = l;
                // the description's request goes before the municipality's
                const QString lysing = core::SaekjaLysingu(annar.Gildi);
                const QString sveitarfelag = core::FaHeitiSveitarfelags(annar.Gildi, QStringLiteral("L"));
                StillaAfhendaMynd(annar.Gildi, lysing, sveitarfelag, kTilSyslumanns, annar.birt);
            } else {
                afturkallaOpna();
            }
            core::FelaStundaglas();
            return;
        }
    }

    for (;;) {
        if (hopflagg) core::showProgress(QStringLiteral("Staðfesta landnr ") + lykill);
        ok = search::HreinsaAdgerd(lykill + QStringLiteral(";*;"), kAfhent);
        AfgreidaTilkynningar(lykill);
        if (!villulistiLeyfir(lykill)) ok = false;
        if (!ok) {
            afturkallaOpna();
            core::FelaStundaglas(this);
            core::FelaStundaglas();
            return;
        }
        if (s.gIVinnslu) texti << core::number(1);
        core::SendaBeidni(kStadfesting, texti, 0);
        if (core::returnCode(s.gSvarhaus) != 0 || s.gSvarhaus.noReply()) {
            // Refused: the date message, the server's error log, or the log fetched and shown. The code is
            // read first: the error log's request and the roll-back replace the header.
            const int synjun = core::returnCode(s.gSvarhaus);
            core::FelaStundaglas();
            const QString villulogg = afturkallaMedVillulogg(lykill);
            core::FelaStundaglas(this);
            if (synjun == kRangurGildisdagur)
                core::BirtaBodBox(QStringLiteral("Villa: Gildisdagsetning fasteignamats röng.\n"
                                                 "Þ.e.a.s. dagsetning myndi setja færsluna framar í biðröð."),
                                  16);
            else if (!villulogg.isEmpty())
                core::BirtaBodBox(villulogg, 16);
            else
                core::SaekjaVillulog(lykill, QStringLiteral("%"), kStadfesting);
            return;
        }
        const int stada = core::fieldValue(s.gSvarhaus.Stada);
        if (stada >= 1 && stada <= 3) {
            core::FelaStundaglas();
            core::SynaSkilabod(116 - stada);
            afturkallaMedVillulogg(lykill);
            core::FelaStundaglas(this);
            return;
        }
        if (!hopflagg || !safn || safn->count() == 0) break;
        const core::clsListi naest = safn->Item(1);
        lykill = naest.Gildi;
        // the parcel's own stored class; without one the class of the parcel before it goes on
        if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(lykill)}, s.gBeidniFlagg) == 0) {
            QString faersla;
            if (core::getRec(faersla, 256) == 0) kodi = core::SaekjaSvid(faersla, 2);
        }
        texti = stadfestingartexti(lykill, kodi);
        safn->Remove(core::listaLykill(lykill));
    }

    // The code of a refusal at the finish, kept for the status line: the requests after it clear the line.
    QString synjun;
    if (!villulistiLeyfir(eigin)) {
        ok = false;
        synjun = s.gSvarhaus.Skilakodi;
        afturkallaOpna();
    }
    if (ok) {
        langurTexti(skyring);
        ok = skraStadfestingu(eigin, kStadfesting, flokkskodi(), skyring);
        if (!ok) synjun = s.gSvarhaus.Skilakodi;
    }
    if (ok && s.gIVinnslu) {
        ok = core::LjukaVinnslu(1, &synjun);
    } else if (!ok) {
        afturkallaMedVillulogg(lykill);
    }
    core::SendaBeidni(kSkiptaGrunni, core::RequestText::bare({core::number(0)}), 0);
    s.gGrunnur = 0;
    core::SynaGrunn(QStringLiteral("Matsgrunnur"));
    s.gLandnr = eigin;
    s.gFjoldiMatshluta = 0;
    search::kallaFaMatshlutalista(s.gLandnr, 0, false);
    core::FelaStundaglas();
    unloadVillulista();
    if (!ok) {
        // Nothing was confirmed: the structure list is not told so, and the removal window, which deletes
        // the parcel from the work data once it is confirmed, stays.
        core::FelaStundaglas(this);
        core::SynaGognEkkiSend(synjun);
        return;
    }
    structurelist::frmVMhl::instance()->Stadfest = true;
    if (auto* eyda = qobject_cast<parcels::frmEydaStofnhl*>(adapters::findForm(QStringLiteral("frmEydaStofnhl"))))
        if (eyda->VerdurAdStadfesta) eyda->Unload();
    core::FelaStundaglas(this);
    core::SkiptaUmGrunn(0);
    // told in the window and, after the road's last request, on the status line
    m_stadfest = eigin;
    labSkyring->setCaption(kStadfestIVistrel);
    core::SetjaStodu(kStadfestIVistrel);
}

}  // namespace delivery
