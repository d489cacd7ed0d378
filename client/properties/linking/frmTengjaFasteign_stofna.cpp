// New properties and their origins: without origin, out of the chosen origin properties, for a unit of the
// source list (which then becomes the new property's main unit), a property's origins set anew, and the
// views of a property's origin, its registered documents and the parcel's assigned numbers.
#include "frmTengjaFasteign.h"

#include "beidni.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "frmFasteignir.h"
#include "frmVeljaUppruna.h"
#include "frmfjoldi.h"
#include "keyedlistview.h"
#include "krokar.h"
#include "messageservice.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "session.h"
#include "skyrslur.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vinnsla.h"

namespace properties {

using namespace adapters;

namespace {

constexpr int kJa = 6, kNei = 7;

bool breytingarhamur() { return core::session().gBreytingarhamur == 1; }

// The chosen rows of a property list as origins, in list order, and their numbers one a line for the
// question.
struct Uppruni {
    QStringList lyklar;
    QString birt;
};

Uppruni valinnUppruni(KeyedListView* listi) {
    Uppruni u;
    for (int i = 1; i <= listi->listItems().Count(); ++i) {
        const ListItem* lina = listi->listItems().Item(i);
        if (!lina->Selected()) continue;
        if (!u.lyklar.isEmpty()) u.birt += QStringLiteral("\r\n");
        u.birt += lina->Text();
        u.lyklar << lina->Tag();
    }
    return u;
}

// The name number of a property made from the template row: the row's own, or two blanks when the row lies
// on another parcel.
QString heitinumerUr(const ListItem* snid, const QString& landnr) {
    return snid->SubItems(frmTengjaFasteign::kfLandnr) != landnr ? QStringLiteral("  ")
                                                                   : snid->SubItems(frmTengjaFasteign::kfHeinum);
}

// A row of lstvTIL that is neither a performed main unit nor a performed sub unit: a link not executed yet.
bool erOframkvaemd(const ListItem* lina) { return lina->ForeColor() != vbcolor::GrayText && !lina->Bold(); }

// Properties from the origins (request 886 after the origins); true when the server made them.
bool MyndaFasteignUrUppruna(frmTengjaFasteign& f, const QStringList& uppruni, const QString& ist120,
                            const QString& flokkun, const QString& heinum, int fjoldi) {
    if (!skrifaUppruna(uppruni)) return false;
    const core::RequestText texti =
        stofntextiUrUppruna(f.Landnr, heinum, einnUppruni(uppruni), QStringLiteral("  "), ist120, flokkun, fjoldi);
    if (core::SendaBeidni(886, texti, 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að búa til fasteign ") + core::session().gSvarhaus.Skilakodi, 0);
        return false;
    }
    adapters::setVisible(f.cmdTengjaMarga, true);
    return true;
}

// Records the property's origins anew (request 842 after the origins) and, when asked, fetches its owners
// from them (446), all in one transaction; true when it was committed.
bool BreytaUppruna(const QStringList& uppruni, const QString& fasteign, bool saekjaEigendur) {
    if (!core::ByrjaVinnslu(0)) return false;
    if (!skrifaUppruna(uppruni)) {
        core::AfturkallaVinnslu();
        return false;
    }
    if (core::SendaBeidni(842, nyfTexti(fasteign), 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að skrá uppruna fasteignar. ") + core::session().gSvarhaus.Skilakodi,
                          0);
        core::AfturkallaVinnslu();
        return false;
    }
    if (saekjaEigendur) {
        const int r = core::SendaBeidni(446, core::RequestText{core::raw(fasteign)}, 0);
        if (r != 0) {
            // The roll-back's own request clears the status line, so the reason is written after it.
            core::AfturkallaVinnslu();
            adapters::messages().beep();
            core::SetjaStodu(r == 99 ? QStringLiteral("Ekki tókst að sækja eigendur. Of margir!!!!")
                                     : QStringLiteral("Ekki tókst að sækja eigendur aftur!!!(") + QString::number(r) +
                                           u')');
            return false;
        }
    }
    return core::LjukaVinnslu(0);
}

}  // namespace

void frmTengjaFasteign::cmdNyAnUppruna_Click() {
    if (!breytingarhamur()) return;
    if (!core::StofnaFasteign(QStringLiteral("0"), Landnr, QStringLiteral("  "), 1)) {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að mynda fasteign"), 0);
        return;
    }
    SaekjaFasteignir();
    BirtaValdaFasteign();
}

void frmTengjaFasteign::cmdNyFasteign_Click() {
    if (!breytingarhamur()) return;
    if (!lstvFasteignir->SelectedItem()) {
        core::BirtaBodBox(QStringLiteral("Veldu eina eða fleiri fasteignir sem uppruna fyrir nýju fasteignina"), 0);
        return;
    }
    if (ErOstadfestValin(lstvFasteignir)) {
        core::BirtaBodBox(QStringLiteral("Ath ekki hægt að stofna nýja fasteign upp úr óstaðfestri fasteign."), 48);
        return;
    }
    const Uppruni uppruni = valinnUppruni(lstvFasteignir);
    if (uppruni.lyklar.isEmpty()) {
        lstvFasteignir->setSelectedItem(nullptr);
        core::BirtaBodBox(QStringLiteral("Ekkert valið sem uppruni"), 0);
        return;
    }
    const ListItem* snid = lstvFasteignir->SelectedItem();
    const int svar = core::BirtaBodBox(QStringLiteral("Stofna fasteign uppúr eftirfarandi fasteignum ") + uppruni.birt, 3,
                                       QStringLiteral("Stofna nýja fasteign"), QString(),
                                       QStringLiteral("Stofna fleiri en eina"));
    int fjoldi = 0;
    if (svar == kJa) fjoldi = 1;
    else if (svar == kNei) fjoldi = FaFjoldann(1, this);
    if (fjoldi <= 0) return;
    if (MyndaFasteignUrUppruna(*this, uppruni.lyklar, snid->SubItems(kfIst120), snid->SubItems(kfFlokkun),
                               heitinumerUr(snid, Landnr), fjoldi)) {
        SaekjaFasteignir();
        FyllaTilLista();
    }
}

void frmTengjaFasteign::mnuStofnaFast_Click() {
    if (!breytingarhamur()) return;
    for (int i = 1; i <= lstvTIL()->listItems().Count(); ++i) {
        if (erOframkvaemd(lstvTIL()->listItems().Item(i))) {
            core::BirtaBodBox(QStringLiteral("Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"), 0);
            return;
        }
    }
    const ListItem* snid = lstvFasteignir->SelectedItem();
    if (!snid) {
        core::BirtaBodBox(QStringLiteral("Veldu eina eða fleiri fasteignir sem uppruna fyrir nýju fasteignina"), 0);
        return;
    }
    if (ErOstadfestValin(lstvFasteignir)) {
        core::BirtaBodBox(QStringLiteral("Ath ekki hægt að stofna nýja fasteign upp úr óstaðfestri fasteign."), 48);
        return;
    }
    ListItem* eining = lstvFRA->SelectedItem();
    if (!eining) return;   // the menu is offered only on a chosen unit

    // The new property takes the unit's number; until it is committed the chosen property stays as it was.
    const QString fyrri = matseining;
    const QString fnum = eining->Key().mid(1);
    matseining = fnum;
    const auto haetta = [&] {
        matseining = fyrri;
    };
    const Uppruni uppruni = valinnUppruni(lstvFasteignir);
    if (uppruni.lyklar.isEmpty()) {
        lstvFasteignir->setSelectedItem(nullptr);
        core::BirtaBodBox(QStringLiteral("Ekkert valið sem uppruni"), 0);
        return haetta();
    }
    snid = lstvFasteignir->SelectedItem();
    const int svar = core::BirtaBodBox(QStringLiteral("Stofna fasteign uppúr eftirfarandi fasteignum ") + uppruni.birt, 4,
                                       QStringLiteral("Stofna nýja fasteign"));
    if (svar != kJa) {
        core::AfturkallaVinnslu();
        return haetta();
    }
    // a refused begin has told itself and left nothing open to roll back
    if (!core::ByrjaVinnslu(0)) return haetta();
    if (!skrifaUppruna(uppruni.lyklar)) {
        core::AfturkallaVinnslu();
        return haetta();
    }
    const core::Session& s = core::session();
    if (core::SendaBeidni(842, nyfTexti(fnum), 0) != 0) {
        // The roll-back's header replaces this one, so the code is taken first.
        const int kodi = core::returnCode(s.gSvarhaus);
        core::AfturkallaVinnslu();
        core::BirtaBodBox(QStringLiteral("Tókst ekki að skrá uppruna fasteignar, fasteign ekki stofnuð. ") +
                              QString::number(kodi),
                          0);
        return haetta();
    }
    // the template row is a server record
    const core::RequestText faersla{core::raw(fnum),
                                    core::raw(Landnr),
                                    core::raw(heitinumerUr(snid, Landnr)),
                                    core::raw(einnUppruni(uppruni.lyklar)),
                                    core::raw(QStringLiteral("  ")),
                                    core::raw(snid->SubItems(kfIst120)),
                                    core::raw(snid->SubItems(kfFlokkun)),
                                    core::number(0),
                                    core::raw(QStringLiteral(" "))};
    if (core::SendaBeidni(541, faersla, 0) != 0) {
        const int kodi = core::returnCode(s.gSvarhaus);
        core::AfturkallaVinnslu();
        core::BirtaBodBox(QStringLiteral("Tókst ekki að breyta/búa til fasteign ") + QString::number(kodi), 0);
        return haetta();
    }
    // A property that was not committed must not get the unit linked to it.
    if (!core::LjukaVinnslu(0)) return haetta();
    SaekjaFasteignir();
    BirtaValdaFasteign();

    // The unit goes over as the new property's main unit and is linked at once.
    const QString lykill = eining->Key();
    ListItem* lina = lstvTIL()->listItems().find(lykill);
    if (!lina) {
        lina = lstvTIL()->listItems().Add(0, lykill, fnum);
        for (int d = keStadsetning; d <= keLandnr; ++d) lina->setSubItems(d, eining->SubItems(d));
        lina->setTag(eining->Tag());
    }
    lina->setBold(true);
    lstvFRA->listItems().Remove(lykill);
    if (ListItem* naesta = lstvFRA->SelectedItem()) naesta->setSelected(true);
    cmdFramkvaema_Click();

    ListItem* sidasta = nullptr;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
        ListItem* l = lstvFasteignir->listItems().Item(i);
        const bool uppruna = uppruni.lyklar.contains(l->Tag());
        l->setSelected(uppruna);
        if (uppruna) sidasta = l;
    }
    if (sidasta) matseining = sidasta->Tag();
    SaekjaFasteignir();
    BirtaValdaFasteign();
}

void frmTengjaFasteign::mnuuppruni_Click() {
    if (!breytingarhamur()) return;
    const ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) return;
    if (core::BirtaBodBox(QStringLiteral("Endurstilla uppruna fyrir ") + valin->Text(), 4) != kJa) return;
    const QString fasteign = valin->Key().mid(1);
    frmVeljaUppruna* v = frmVeljaUppruna::instance();
    v->Fasteign = fasteign;
    v->Landnr = Landnr;
    v->synaFyrir();
    if (vb::Val(v->Fasteign) == 0) {
        v->Unload();
        return;
    }
    const QStringList uppruni = v->merktar();
    const bool saekjaEigendur = v->chksaekjaeigendur->Value() == 1;
    v->Unload();
    if (uppruni.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Ekkert valið sem uppruni"), 0);
        return;
    }
    if (BreytaUppruna(uppruni, fasteign, saekjaEigendur))
        core::SetjaStodu(QStringLiteral("Uppruna breytt fyrir F") + fasteign);
}

void frmTengjaFasteign::mnuskodauppruna_Click() {
    const ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) return;
    core::PrentaUpprunaFasteignar(valin->Tag(), valin->Text(), 0);
}

void frmTengjaFasteign::mnuskodaskannad_Click() {
    const ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) {
        core::BirtaBodBox(QStringLiteral("Veldu fasteign til að skoða skönnuð skjöl"), 0);
        return;
    }
    core::callHook(core::propertyHooks().saekjaskjol, "frmskjalalisti.saekjaskjol", valin->Key().mid(1),
                   QStringLiteral("F"), static_cast<QWidget*>(this));
}

void frmTengjaFasteign::cmdvottord_Click() {
    const bool adeinsNyjar = core::BirtaBodBox(QStringLiteral("Bara birta nýjar fasteignir "), 4) == kJa;
    core::callHook(core::propertyHooks().PrentaUthlutun, "PrentaUthlutun", BirtLandnr, QString(), 2, adeinsNyjar);
}

}  // namespace properties
