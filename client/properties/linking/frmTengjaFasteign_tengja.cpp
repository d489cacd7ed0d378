// Pending links of the unit-linking window: adding, taking back, executing, and linking many at once.
#include "frmTengjaFasteign.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clsListi.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "frmHopur.h"
#include "innskra.h"
#include "keyedlistview.h"
#include "lodastada.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnsla.h"

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {

// Colour doubles as state here: cmdTakaAf_Click paints a row kRautt to pick it out for removal,
// and kGratt makes framkvaemd and the two request loops treat a row as already performed. Giving
// either colour to a row for looks alone would change what is sent or removed.
constexpr long kRautt = 255;                 // taken back on the server, about to go
constexpr long kGratt = 0x80000011L;         // grey text: a performed sub unit
// The most rows that may wait at once: cmdBaetaVid_Click takes the 27th pending row and refuses
// the 28th.
constexpr int kMestOframkvaemt = 27;
// Request 727's text is measured after each unit is added; a text of 250 characters still goes,
// one of 251 stops the whole exchange.
constexpr int kLengstiTexti = 250;

// The captions of cmdhaetta are also its state: cmdhaetta_Click compares the caption with kTilBaka
// to decide between closing the window and dropping the pending links. Every place that changes
// the pending rows must therefore keep the caption in step.
const QString kHaettaVid = QStringLiteral("&Hætta við");
const QString kTilBaka = QStringLiteral("Til &baka");
const QString kOllHeiti = QStringLiteral("Öll heiti");

bool iBreytingarham() { return core::session().gBreytingarhamur != 0; }
QString notandi() { return QString::number(core::session().gNotandaNr); }
// Reads one field of a row's tag. Field 1 is compared with matseining and with 0, where 0 means no
// property; field 2 is 1 for the main unit of that property.
QString svid(const ListItem* l, int n) { return SaekjaSvid(l->Tag(), n); }

// Performed on the server: the bold main unit with its sequence number, or a grey sub unit.
bool framkvaemd(const ListItem* l) {
    return (l->Bold() && !l->SubItems(frmTengjaFasteign::keRadnr).isEmpty()) || l->ForeColor() == kGratt;
}

// Copies subitems 1 to 4 and the tag only. Key and text are given when the row is added, and bold
// and colour are left to the caller. It has to run before the source row is removed, since it
// reads from that row.
void afrita(const ListItem* fra, ListItem* til) {
    for (int d = 1; d <= 4; ++d) til->setSubItems(d, fra->SubItems(d));
    til->setTag(fra->Tag());
}

}  // namespace

// The result starts as false, so a lookup that ends in an error counts as not in the list.
bool frmTengjaFasteign::ErILista(const QString& lykill, KeyedListView* lista) {
    bool er = false;
    vb::Steps(vb::passOver).run([&] { er = lista->listItems().contains(lykill); });
    return er;
}

// Either merges a whole property into the chosen one or moves a single unit to the pending list. A
// merge goes to the server at once; a moved unit waits there until cmdFramkvaema_Click sends it.
void frmTengjaFasteign::cmdBaetaVid_Click() {
    ListItem* s = lstvFRA->SelectedItem();
    if (!s || !iBreytingarham()) return;
    // A unit whose tag already names this matseining has nothing to be linked to, so the button is
    // just turned off.
    if (svid(s, 1) == matseining) {
        adapters::setEnabled(cmdBaetaVid, false);
        return;
    }
    const int merki = int(vb::Val(svid(s, 2)));
    // "F0" is the text of a unit without a property, as cmdTakaAf_Click writes it, and such a unit
    // skips the merge. An empty second field gives 0 through Val and so counts as a merge.
    if (s->Text() != u"F0" && (merki == 0 || merki == 1)) {
        // Style 4 is a Yes/No box and 6 is the Yes answer, so closing or declining it sends
        // nothing.
        if (core::BirtaBodBox(QStringLiteral("Er ætlunin að sameina fasteign ") + s->Text() + QStringLiteral(" við ") +
                                  ValinFasteign,
                              4) != 6)
            return;
        // The merge is refused when the property to be merged is itself listed as new and
        // unconfirmed.
        ListItems& eignir = lstvFasteignir->listItems();
        for (int i = 1; i <= eignir.Count(); ++i) {
            const ListItem* e = eignir.Item(i);
            if (e->Text() == s->Text() && e->SubItems(kfStada) == u"Óstaðfest/Ný") {
                core::BirtaBodBox(QStringLiteral("Ekki hægt að sameina óstaðfesta nýja fasteign (") + e->Text() +
                                      QStringLiteral(") við aðra"),
                                  48);
                return;
            }
        }
        // The property to merge travels in this separate text, closed by '#'. Request 199 carries
        // only matseining and the user, so it may not go unless this was written first.
        if (!core::skrifalangan(core::RequestText::bare({core::raw(svid(s, 1) + u'#')}))) return;
        FramkvaemaSameiningu(core::RequestText{core::raw(matseining), core::raw(notandi())});
        return;
    }
    // Keys are unique within a list, so a unit already on the right is reported instead of being
    // added again.
    if (ErILista(s->Key(), m_lstvTIL)) {
        core::BirtaBodBox(QStringLiteral("Matseining ") + s->Text() + QStringLiteral(" er nú þegar undireign á ") +
                          ValinFasteign);
        return;
    }
    adapters::setEnabled(cmdFramkvaema, true);
    if (FjoldiOframkvaemdra + 1 == kMestOframkvaemt + 1) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að tengja fleiri í einu, framkvæmið þær sem eru komnar áður "
                                         "fleirum er bætt við"),
                          48);
        return;
    }
    // The new row keeps the source row's key, which is how cmdTakaAf_Click later finds or rebuilds
    // it on the left. The text is that key without its one-letter prefix.
    ListItem* ny = m_lstvTIL->listItems().Add(0, s->Key(), s->Key().mid(1));
    ++FjoldiOframkvaemdra;
    afrita(s, ny);
    lstvFRA->listItems().Remove(s->Key());
    // Removing the row can move the selection, so whatever row is selected now is passed through
    // veljaLinu.
    if (ListItem* valin = lstvFRA->SelectedItem()) veljaLinu(lstvFRA, valin);
    cmdhaetta->setCaption(kHaettaVid);
}

// Two separate paths: a performed link is undone on the server for all selected rows, while a
// pending one only moves the current row back to the left list, with no request sent.
void frmTengjaFasteign::cmdTakaAf_Click() {
    ListItem* t = m_lstvTIL->SelectedItem();
    if (!t || !iBreytingarham()) return;
    ListItems& til = m_lstvTIL->listItems();
    if (framkvaemd(t)) {
        // Pending rows carry another property, or none, in tag field 1. While any is left,
        // performed links may not be undone, because the two kinds would be mixed in one list.
        for (int i = 1; i <= til.Count(); ++i) {
            if (svid(til.Item(i), 1) != matseining) {
                core::BirtaBodBox(QStringLiteral("Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"));
                return;
            }
        }
        for (int i = 1; i <= til.Count(); ++i) {
            ListItem* x = til.Item(i);
            // The server is asked only for selected rows, and a row it refuses keeps its colour
            // and so stays in the list.
            if (!x->Selected() || !core::TakaAfMatseiningu(x->Text())) continue;
            // The same unit may also be shown on the left. It becomes "F0" with tag "0;1", so the
            // next cmdBaetaVid_Click sees a free unit and links it instead of offering a merge.
            if (ListItem* fra = lstvFRA->listItems().find(x->Key())) {
                fra->setText(QStringLiteral("F0"));
                fra->setTag(QStringLiteral("0;1"));
            }
            x->setForeColor(kRautt);
        }
        adapters::setEnabled(cmdTakaAf, false);
        // Removing a row shifts the ones after it, so the scan starts again after each removal.
        // With rows 2 and 3 of 4 marked, row 2 goes, the old row 3 is found as the new row 2, and
        // sidasti ends as 2.
        int sidasti = 0;
        for (bool fann = true; fann;) {
            fann = false;
            for (int i = 1; i <= til.Count(); ++i) {
                if (til.Item(i)->ForeColor() == kRautt) {
                    sidasti = i;
                    til.Remove(i);
                    fann = true;
                    break;
                }
            }
        }
        // The row that moved into the last gap is selected; in the example that is the old row 4.
        // If the end of the list was removed there is no such row and nothing is selected here.
        if (sidasti > 0 && til.Count() >= sidasti) veljaLinu(m_lstvTIL, til.Item(sidasti));
        m_lstvTIL->setFocus();
        lstvTIL_Click();
        cmbheiti_Click();
        return;
    }
    const QString fyrri = svid(t, 1);
    // A sub unit may not go back while the main unit of the same property is still pending. With
    // rows tagged "1234;0" and "1234;1", the first is refused until the second has been taken
    // back; units with property 0 are free of this rule.
    for (int i = 1; i <= til.Count(); ++i) {
        const ListItem* x = til.Item(i);
        if (x->Key() != t->Key() && svid(x, 1) == fyrri && vb::Val(svid(x, 1)) != 0 && vb::Val(svid(x, 2)) == 1) {
            core::BirtaBodBox(QStringLiteral("Ekki hægt að færa undireign(") + t->Text() +
                              QStringLiteral(") til baka án þessa að færa aðaleign(") + svid(x, 1) +
                              QStringLiteral(") líka til baka"));
            return;
        }
    }
    // The left row is rebuilt from the pending one, its text made of "F" and the property number
    // it had before. A row that had been main unit becomes bold again.
    ListItem* ny = lstvFRA->listItems().Add(0, t->Key(), QStringLiteral("F") + fyrri);
    afrita(t, ny);
    if (vb::Val(fyrri) != 0 && svid(t, 2) == u"1") ny->setBold(true);
    else ny->setForeColor(adapters::BackColor(lstvFRA));
    // Only now may the row go: the new row, its text and its tag were all read from t.
    til.Remove(t->Key());
    // Kept at 0 or above, since the count decides when cmdBaetaVid_Click refuses more rows.
    if (FjoldiOframkvaemdra > 0) --FjoldiOframkvaemdra;
    if (ListItem* valin = m_lstvTIL->SelectedItem()) veljaLinu(m_lstvTIL, valin);
    else adapters::setEnabled(cmdTakaAf, false);
}

void frmTengjaFasteign::cmdFramkvaema_Click() {
    if (!iBreytingarham()) return;
    // A return inside the steps ends only this block, so the line that hides the hourglass still
    // runs. An error raised inside is shown with its description.
    const bool lokid = vb::Steps([](const vb::Error& e) {
                           core::FelaStundaglas();
                           core::BirtaBodBox(QStringLiteral(" Villa við framkvæmd tengingar ") + e.description);
                       }).run([&] {
        // with no property chosen there is nothing to link to: the error trap reports it
        ListItem* valin = lstvFasteignir->SelectedItem();
        if (!valin) vb::raise(vb::ObjectNotSet);
        // The chosen property must lie on the land this window was opened for, not on the land the
        // units come from.
        if (valin->SubItems(kfBirtLandnr) != BirtLandnr) {
            core::BirtaBodBox(QStringLiteral("þú ert reyna að tengja við fasteign á uppruna landeign"), 16);
            return;
        }
        ListItems& til = m_lstvTIL->listItems();
        const QString fra = vb::Trim(m_tilLandnr->Tag());
        if (til.Count() > 0) {
            // The answer is the number of the user holding the source land, or 0 for nobody. For
            // user 12, an answer of 12 goes on, 0 first brings the land in through
            // takaInnUpprunalod, and 15 stops with that user's name.
            const std::optional<int> hafi = core::AthugaLodStodu(fra, false);
            if (!hafi) return;   // no answer: nothing is sent
            if (*hafi != core::session().gNotandaNr && *hafi != 0) {
                core::BirtaBodBox(QStringLiteral("Vinsamlegast athugið að lóðin er þegar í vinnugrunni.\n") +
                                  core::FaNotanda(core::number(*hafi)) + u'(' + QString::number(*hafi) +
                                  QStringLiteral(") hefur lóðina í vinnugrunni.") +
                                  QStringLiteral(" Tenging verður ekki framkvæmd"));
                return;
            }
            if (*hafi == 0 && !takaInnUpprunalod(fra)) return;
        }
        // Two blanks stand for no main unit found. An empty list keeps them too, so it ends at the
        // message below and nothing is sent.
        QString adal = QStringLiteral("  ");
        for (int i = 1; i <= til.Count(); ++i)
            if (til.Item(i)->Bold()) {
                adal = til.Item(i)->Text();
                break;
            }
        // A single row needs no choice: it is made the main unit, and bold so that the loop below
        // does not add it a second time.
        if (til.Count() == 1) {
            adal = til.Item(1)->Text();
            til.Item(1)->setBold(true);
        }
        if (adal == u"  ") {
            core::BirtaBodBox(QStringLiteral("Veljið aðaleiningu. Hægri smellið á þá sem á að vera aðaleining og "
                                             "veljið að gera að aðaleiningu"),
                              48);
            return;
        }
        // Answer 7 is No. The question comes only for an inactive property whose mark is not "00",
        // on land of type "J".
        if (GerdLandeignar == u"J" && til.Count() > 0 && valin->SubItems(kfMerking) != u"00" &&
            valin->SubItems(kfStada) == u"Óvirk" &&
            core::BirtaBodBox(QStringLiteral("Ertu viss um að þú viljir virkja aukafasteign á jörð"), 4,
                              QStringLiteral("Aðvörun")) == 7)
            return;
        // the lists' rows are the server's records
        core::RequestText texti{core::raw(notandi()), core::raw(matseining), core::raw(adal), core::number(1)};
        // The main unit already stands in the head of the text, and grey rows were performed
        // earlier; the remaining pending sub units follow it.
        for (int i = 1; i <= til.Count(); ++i) {
            const ListItem* x = til.Item(i);
            if (x->Bold() || x->ForeColor() == kGratt) continue;
            texti << core::raw(x->Text());
            if (texti.text().size() > kLengstiTexti) {
                core::BirtaBodBox(QStringLiteral("Of margar tengingar í einu, fækkið tenginum og reynið aftur"), 48,
                                  QStringLiteral("Of langur strengur"));
                return;
            }
        }
        const int svar = core::SendaBeidni(727, texti, 0);
        // Codes with a text of their own. Any other positive code shows no box from this table.
        const struct {
            int kodi;
            const char* bod;
        } bod[] = {{1, "Tókst ekki að flytja eigendur"},
                   {2, "Tókst ekki að breyta aðaleign í aukaeign"},
                   {3, "Aðaleign er upptekin í breytingu"},
                   {7, "Eignin hefur áður verið tengd! Takið það aftur fyrst ef tengja á eignina eitthvað annað"},
                   {99, "Of margir eigendur til að flytja"}};
        if (svar < 0) core::BirtaBodBox(QStringLiteral("Færsla fannst ekki"), 64);
        for (const auto& b : bod)
            if (b.kodi == svar) core::BirtaBodBox(QString::fromUtf8(b.bod), 64);
        // Code 99 is reported but is otherwise treated like 0: the lists are refreshed and the
        // assessment recalculated.
        if (svar == 0 || svar == 99) endurreikna();
        // Only a finished exchange turns the button off: after an early end the user mends the cause
        // (a main unit chosen, a row taken back) and presses it again.
        adapters::setEnabled(cmdFramkvaema, false);
    });
    Q_UNUSED(lokid);
    // takaInnUpprunalod leaves the hourglass on when it succeeds, so it is hidden here on every
    // path.
    core::FelaStundaglas();
}

// Brings the source land and its connected lands into the user's working base, one request 107 for
// each, and clears the connections only after all of them succeeded. Finding connections but
// getting an empty list back counts as a stop; finding none goes on with the source land alone.
bool frmTengjaFasteign::takaInnUpprunalod(const QString& fra) {
    core::ListiSafn tengdar = core::colListi{};
    const bool haetta = false;
    const bool fundust = search::AthugaTengdarLandeignir(fra + u';', tengdar, haetta);
    if (fundust && (!tengdar || tengdar->count() == 0)) return false;
    // The loop below empties tengdar, so the connected lands needed in the last step are kept in a
    // copy.
    const core::colListi seinni = tengdar ? *tengdar : core::colListi{};
    core::SynaStundaglas();
    const auto villa = [] {
        core::FelaStundaglas();
        const QString kodi = core::session().gSvarhaus.Skilakodi;
        if (vb::Val(kodi) == 0) core::BirtaBodBox(QStringLiteral("Villa: flytja í vinnugrunn"));
        else core::BirtaBodBox(QStringLiteral("Villa: ") + vb::Trim(kodi) + QStringLiteral(" flytja lóð í vinnugrunn"));
        return false;
    };
    if (core::SendaBeidni(107, core::RequestText{core::raw(notandi()), core::raw(fra)}, 0) != 0) return villa();
    // The first refusal ends the loop; lands already sent are not taken back, and no connection is
    // cleared.
    while (tengdar && tengdar->count() > 0) {
        const core::clsListi naest = tengdar->Item(1);
        tengdar->Remove(naest.key);
        if (core::SendaBeidni(107, core::RequestText{core::raw(notandi()), core::raw(naest.Gildi)}, 0) != 0) return villa();
    }
    for (const core::clsListi& t : seinni) search::TakaTengdaLandeign(fra, t.Gildi, notandi());
    return true;
}

// Runs after the links are made. The right list has to be refilled first, because the text of
// request 728 is built from its rows.
void frmTengjaFasteign::endurreikna() {
    FjoldiOframkvaemdra = 0;
    FyllaTilLista();
    SaekjaFasteignir();
    cmbheiti_Click();
    cmdhaetta->setCaption(kTilBaka);
    adapters::setEnabled(m_cmdAdur, true);
    core::showProgress(QStringLiteral("Endurreikna matið"));
    // one field of the unit and the listed rows' keys, joined by ','
    QString einingar = matseining;
    ListItems& til = m_lstvTIL->listItems();
    for (int i = 1; i <= til.Count(); ++i) {
        const ListItem* x = til.Item(i);
        if (x->ForeColor() == kGratt) continue;
        // Each row adds its own number and, when tag field 1 is filled, its property. For unit
        // 1234, a row 2001 tagged 1234 and a row 2002 with an empty field give
        // "1234,2001,1234,2002".
        einingar += u',' + x->Text();
        if (!svid(x, 1).isEmpty()) einingar += u',' + svid(x, 1);
    }
    const int svar = core::SendaBeidni(728, core::RequestText{core::raw(einingar), core::raw(notandi())}, 0);
    // A failed recalculation is only reported; nothing here undoes the links.
    if (svar < 0) {
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki. mat ekki reiknað."), 64);
    } else if (svar > 0) {
        core::SynaSkilabod(105);
        core::BirtaBodBox(QStringLiteral("Mat ekki reiknað."), 64);
    }
    opnaHopHnapp();
}

// Can only turn the button on: a false answer leaves it as it was.
void frmTengjaFasteign::opnaHopHnapp() {
    const bool haetta = false;
    if (search::FaHop(Landnr + QStringLiteral(";1;"), false, haetta)) adapters::setEnabled(m_cmdAdur, true);
}

void frmTengjaFasteign::cmdhaetta_Click() {
    if (cmdhaetta->Caption() == kTilBaka) {
        Unload();
        return;
    }
    // Dropping pending links sends no request of its own. The lists are filled again, and the
    // caption and the count go back to their starting state so that the next press closes the
    // window.
    FyllaTilLista();
    adapters::setEnabled(cmdFramkvaema, false);
    cmbheiti_Click();
    cmdhaetta->setCaption(kTilBaka);
    FjoldiOframkvaemdra = 0;
}

void frmTengjaFasteign::cmdAdur_Click() {
    // Cleared before the group window opens, so that Breytt() afterwards tells whether something
    // changed in between; without a change the lists are left alone.
    setBreytt(false);
    if (!iBreytingarham()) return;
    search::hopGluggi().setHamur(2);
    const bool haetta = false;
    search::FaHop(Landnr + QStringLiteral(";1;"), true, haetta);
    if (!Breytt()) return;
    if (cmbheiti->Text() == kOllHeiti) {
        HeitiUpplLand(lstvFRA, m_tilLandnr->Tag());
    } else {
        // The names are first looked up by matseining, and by the name chosen in the box only when
        // that finds nothing.
        bool tokst = false;
        SaekjaEiningarHeitis(lstvFRA, matseining, tokst);
        if (!tokst) SaekjaEiningarHeitis(lstvFRA, QString::number(cmbheiti->ItemData(cmbheiti->ListIndex())), tokst);
    }
    SaekjaFasteignir();
    FyllaTilLista();
    opnaHopHnapp();
}

bool frmTengjaFasteign::FramkvaemaSameiningu(const core::RequestText& texti) {
    if (core::SendaBeidni(199, texti, 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að sameina eignir"));
        return false;
    }
    EndurnyjaEftirSameiningu();
    return false;
}

// The follow-up to a successful merge: the properties are fetched before the chosen one is shown,
// so that it is shown from the new rows.
void frmTengjaFasteign::EndurnyjaEftirSameiningu() {
    SaekjaFasteignir();
    BirtaValdaFasteign();
    cmbheiti_Click();
    opnaHopHnapp();
}

// Works in two presses: the first turns on choosing many rows, the second checks the choice, sends
// one request 296 for each pair and leaves the mode.
void frmTengjaFasteign::cmdTengjaMarga_Click() {
    if (!iBreytingarham()) return;
    // SynileikiHnappa holds one entry for each button, matched by position, so the order here must
    // stay the same for saving and restoring, and the array may not be longer than this list.
    VbButton* falin[] = {m_cmdAdur, cmdFramkvaema, cmdBreyta, cmdvottord,
                         cmdNyFasteign, cmdNyAnUppruna, cmdSameina, cmdFinnaLandnr};
    if (!TengjaMargaHamur) {
        core::BirtaBodBox(QStringLiteral("Veldu þær fasteignir og matseiningar sem þú villt tengja saman og ýttu "
                                         "síðan aftur á þennan takka"));
        TengjaMargaHamur = true;
        lstvFRA->setMultiSelect(true);
        adapters::setVisible(cmdBaetaVid, false);
        adapters::setVisible(cmdTakaAf, false);
        for (size_t i = 0; i < SynileikiHnappa.size(); ++i) {
            // The visibility is read before the button is hidden; the other way round, every
            // button would come back hidden.
            SynileikiHnappa[i] = adapters::Visible(falin[i]);
            adapters::setVisible(falin[i], false);
        }
        adapters::setVisible(lblvaldarfasteignir, true);
        adapters::setVisible(lbvaldarmatseiningar, true);
        return;
    }
    // Units and properties are paired one to one, so the counts must agree. The mode stays on,
    // letting the user correct the choice and press again.
    if (FjoldiValdraEininga != FjoldiValdraFasteigna) {
        core::BirtaBodBox(QStringLiteral("Ekki sami fjöldi"));
        return;
    }
    // every chosen unit is checked before anything is linked
    core::colListi einingar;
    bool hafnad = false;
    ListItems& fra = lstvFRA->listItems();
    for (int i = 1; i <= fra.Count(); ++i) {
        const ListItem* x = fra.Item(i);
        if (!x->Selected()) continue;
        // A main unit of an existing property may not be linked this way. The loop goes on after a
        // refusal so that each such unit is named before the stop.
        if (vb::Val(svid(x, 1)) != 0 && svid(x, 2) == u"1") {
            core::BirtaBodBox(QStringLiteral("Ekki hægt að tengja matseiningu ") + x->Key() + QStringLiteral("   ") +
                              svid(x, 1));
            hafnad = true;
            continue;
        }
        einingar.Add(core::clsListi{core::FjarlaegjaForstaf(x->Key()), x->Key(), false, {}}, x->Key());
    }
    if (hafnad) return;
    ListItems& eignir = lstvFasteignir->listItems();
    // Pairs follow list order, not the order of clicking: the first selected property gets the
    // first unit not yet marked Stadfest. With properties A and B and units 1 and 2, the requests
    // are A with 1, then B with 2.
    for (int i = 1; i <= eignir.Count(); ++i) {
        const ListItem* y = eignir.Item(i);
        if (!y->Selected()) continue;
        core::clsListi* par = nullptr;
        for (core::clsListi& e : einingar)
            if (!e.Stadfest) {
                par = &e;
                break;
            }
        if (!par) continue;
        if (core::SendaBeidni(296,
                              core::RequestText{core::raw(notandi()), core::raw(core::FjarlaegjaForstaf(y->Key())),
                                                core::raw(par->Gildi)},
                              0) != 0) {
            core::BirtaBodBox(QStringLiteral("Villa"));
            // the pairs before it are linked: the lists show them
            FyllaTilLista();
            SaekjaFasteignir();
            cmbheiti_Click();
            return;
        }
        // Marks the unit as used, so the next property takes the following one.
        par->Stadfest = true;
    }
    TengjaMargaHamur = false;
    lstvFRA->setMultiSelect(false);
    adapters::setVisible(cmdBaetaVid, true);
    adapters::setVisible(cmdTakaAf, true);
    // Puts back the visibility saved on the first press, so a button hidden before the mode stays
    // hidden.
    for (size_t i = 0; i < SynileikiHnappa.size(); ++i) adapters::setVisible(falin[i], SynileikiHnappa[i]);
    adapters::setVisible(lblvaldarfasteignir, false);
    adapters::setVisible(lbvaldarmatseiningar, false);
    for (int i = 1; i <= fra.Count(); ++i) fra.Item(i)->setSelected(false);
    FyllaTilLista();
    SaekjaFasteignir();
    cmbheiti_Click();
    opnaHopHnapp();
}

}  // namespace properties
