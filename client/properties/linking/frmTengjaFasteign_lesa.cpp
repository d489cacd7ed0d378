// The loaders of the unit-linking window: its three lists, the name box and the one-request checks.
#include "frmTengjaFasteign.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "keyedlistview.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {

constexpr long kGratt = 0x80000011L;   // grey text: a sub unit

bool iBreytingarham() { return core::session().gBreytingarhamur != 0; }
bool byggingarfulltrui() { return core::session().gByggingarfulltrui; }

// Two things end a reply: a nonzero code from getRec, or a record whose first character is '&'. An
// empty record with code 0 is not an end and is handed on.
bool endir(int rc, const QString& r) { return rc != 0 || r.startsWith(u'&'); }

// Reads every record of the reply so that none is left for the next request.
template <class F>
void lesaOll(int lengd, F&& hverFaersla) {
    // r goes to endir by reference, so the test sees the text getRec has just stored, whichever
    // argument is evaluated first.
    QString r;
    int rc;
    while (!endir(rc = core::getRec(r, lengd), r)) hverFaersla(r);
}

// Equal names are shown once. Fields 3 and 4 holding "A" and "B" give "A (B)", while "A" and "A"
// give "A".
QString sveitarfelagHauss(const QString& r) {
    const QString a = SaekjaSvid(r, 3), b = SaekjaSvid(r, 4);
    return a == b ? a : a + QStringLiteral(" (") + b + u')';
}

// A parcel of the window: its own, or the one typed into tilLandnr, whose mask "&999999" leaves digits once
// its leading letter is taken off.
core::RequestText parcelText(const QString& landnr) { return {core::raw(vb::Trim(landnr))}; }

void syndVilluILestri(const vb::Error& e) {
    core::BirtaBodBox(QStringLiteral("Villa við að sækja lista yfir fasteignir ") + e.description, 48);
}

}  // namespace

// False means the request was refused, and then both output strings are left untouched. True means
// it was accepted; how the read itself went is left in gLesStada of the shared lookup state.
bool frmTengjaFasteign::Landeignarhaus(const QString& landnr, QString& heiti, QString& sveitarfelag) {
    if (core::SendaBeidni(706, parcelText(landnr), core::session().gBeidniFlagg) != 0) return false;
    QString r;
    const int rc = core::getRec(r, 256);
    core::lookupState().gLesStada = rc;
    heiti = SaekjaSvid(r, 1) + u' ' + SaekjaSvid(r, 2);
    sveitarfelag = sveitarfelagHauss(r);
    return true;
}

// Refills the property list and settles from it which buttons show. It tries to keep the property
// in matseining chosen; when no row counts as found it moves matseining, ValinFasteign and the
// caption to a row it picks itself. Callers that also want the units reloaded call
// BirtaValdaFasteign or FyllaTilLista afterwards, since both work from matseining.
void frmTengjaFasteign::SaekjaFasteignir() {
    vb::Steps steps(syndVilluILestri);
    steps.run([&] {
        const bool e = iBreytingarham(), j = GerdLandeignar == u"J";
        int radir = 0, nyjar = 0, ovirkar = 0, valinn = 0;
        bool fannst = false, allarEigin = true;
        // Hidden at first; the loop shows it again once it meets an inactive property on this
        // parcel.
        adapters::setVisible(chkSynaOvirkar, false);
        lstvFasteignir->listItems().Clear();
        if (core::SendaBeidni(537, core::RequestText{core::raw(Landnr), core::number(0), core::raw(Landnr)}, 0) != 0) return;
        QString r;
        int rc;
        // The marker is sought in field 1, and rc is kept apart from it because the draining after
        // the loop depends on which of the two ended the reading.
        while ((rc = core::getRec(r, 200)) == 0 && vb::Trim(SaekjaSvid(r, 1)) != u"&&&&") {
            const QString stada = SaekjaSvid(r, 1);
            // Counted before the filter below, so the number in the check box caption includes
            // rows that are not listed. Inactive properties on other parcels are left out of the
            // count.
            if (stada == u"2" && SaekjaSvid(r, 8) == Landnr) {
                if (!byggingarfulltrui()) adapters::setVisible(chkSynaOvirkar, true);
                ++ovirkar;
            }
            // Skipped rows do not reach radir, so inactive properties count towards the two rows
            // needed for merging only while they are shown.
            if (stada == u"2" && chkSynaOvirkar->Value() != 1) continue;
            // The key is "K" followed by the property number; the menu handlers get the number
            // back with Key().mid(1).
            ListItem* lina =
                lstvFasteignir->listItems().Add(0, QStringLiteral("K") + SaekjaSvid(r, 2), SaekjaSvid(r, 10));
            ++radir;
            if (stada == u"0") ++nyjar;
            lina->setTag(SaekjaSvid(r, 2));
            // Record fields do not come in column order: column d takes svid[d - 1], so column 3
            // takes field 9. The columns from kfMerking to kfHeinum must stay within 1 to 6, or
            // the index leaves the array; a new column in that range needs its entry here.
            const int svid[] = {3, 4, 9, 5, 6, 7};
            for (int d = kfMerking; d <= kfHeinum; ++d) lina->setSubItems(d, SaekjaSvid(r, svid[d - 1]));
            lina->setSubItems(kfStada, stoduTextiFasteignar(stada));
            lina->setSubItems(kfLandnr, SaekjaSvid(r, 8));
            // Carries the earlier choice over a reload, since Clear has thrown the old rows away.
            if (SaekjaSvid(r, 2) == matseining) {
                ValinFasteign = lina->Text();
                lina->setSelected(true);
                valinn = lina->Index();
                fannst = true;
            }
            // A row on another parcel is selected and counts as found, so the fallback choice
            // below is not made. valinn is not set here; it follows matseining alone.
            if (SaekjaSvid(r, 8) != Landnr) {
                lina->setSelected(true);
                fannst = true;
                allarEigin = false;
                adapters::setVisible(cmdNyFasteign, e);
            }
        }
        // rc is still 0 only if the marker record stopped the loop. What follows the marker is
        // then read off, so that it does not meet the next request.
        if (rc == 0) core::drainReply(200);

        if (j && allarEigin) adapters::setVisible(cmdNyFasteign, false);
        // Visibility is first set from the counts. The block on the selected row further down
        // overrides cmdSameina and, for a row on another parcel, cmdvottord as well.
        adapters::setVisible(cmdSameinaJ, e && j && radir >= 2 && allarEigin);
        adapters::setVisible(cmdSameina, e && radir >= 2);
        adapters::setVisible(cmdvottord, allarEigin);
        // Touched only when the condition holds; otherwise the button keeps the visibility it had.
        if (!j && allarEigin && nyjar >= 2) adapters::setVisible(cmdTengjaMarga, e);

        ListItems& listi = lstvFasteignir->listItems();
        // Nothing matched, for instance because the property is now filtered out. The first row
        // with the window's name number is taken, or row 1 if there is none, and matseining
        // follows it.
        if (!fannst && listi.Count() > 0) {
            ListItem* lina = nullptr;
            for (int i = 1; i <= listi.Count() && !lina; ++i)
                if (listi.Item(i)->SubItems(kfHeinum) == Heinum) lina = listi.Item(i);
            if (!lina) lina = listi.Item(1);
            lina->setSelected(true);
            // NoUpdate moves the current row without altering which rows are selected.
            lstvFasteignir->setCurrentItem(lina, 0, QItemSelectionModel::NoUpdate);
            matseining = lina->Tag();
            ValinFasteign = lina->Text();
            valinn = lina->Index();
            lbmatseining->setCaption(QStringLiteral("Fasteign :") + lina->Text() + QStringLiteral("  ") +
                                     lina->SubItems(1) + QStringLiteral("  ") + lina->SubItems(2) +
                                     QStringLiteral("  ") + lina->SubItems(3));
        } else if (valinn > 0) {
            lstvFasteignir->setCurrentItem(listi.Item(valinn), 0, QItemSelectionModel::NoUpdate);
        }
        if (listi.Count() > 0) {
            if (ListItem* valin = lstvFasteignir->SelectedItem()) {
                valin->EnsureVisible();
                // Changing, merging and the document button are withdrawn while the selected row
                // belongs to another parcel.
                if (valin->SubItems(kfLandnr) != Landnr) {
                    for (VbButton* b : {cmdBreyta, cmdSameina, cmdvottord}) adapters::setVisible(b, false);
                } else {
                    adapters::setVisible(cmdBreyta, e && !byggingarfulltrui());
                    adapters::setVisible(cmdSameina, e && listi.Count() > 1);
                    // Rows selected along the way are cleared again, leaving at most the one at
                    // valinn.
                    for (int i = 1; i <= listi.Count(); ++i)
                        if (i != valinn && listi.Item(i)->Selected()) listi.Item(i)->setSelected(false);
                }
            }
        }
        // Without inactive properties the box stays hidden, so a tick left in it could not be seen
        // but would still steer the filter at the next load.
        if (ovirkar == 0) chkSynaOvirkar->setValue(0);
        chkSynaOvirkar->setCaption(QStringLiteral("Sýna óvirkar(") + QString::number(ovirkar) + u')');
        adapters::setEnabled(cmdBreyta, e && listi.Count() >= 1);
    });
}

// Fills the list with the units of the property in matseining. Clearing is a step of its own ahead
// of the request, so a refused request leaves the list empty instead of showing another property's
// units.
void frmTengjaFasteign::FyllaTilLista() {
    vb::Steps steps(vb::passOver);
    steps.run([&] { m_lstvTIL->listItems().Clear(); });
    steps.run([&] {
        if (core::SendaBeidni(538, core::RequestText{core::raw(vb::Trim(matseining))}, core::session().gBeidniFlagg) != 0) return;
        lesaOll(220, [&](const QString& r) {
            vb::Steps(vb::passOver).run([&] {
                ListItem* lina = m_lstvTIL->listItems().Add(0, QStringLiteral("K") + SaekjaSvid(r, 1), SaekjaSvid(r, 1));
                // Property number and field 6 joined by a semicolon: property 1234 with field 6
                // equal to 1 gives "1234;1".
                lina->setTag(matseining + u';' + SaekjaSvid(r, 6));
                lina->setSubItems(keStadsetning, SaekjaSvid(r, 2));
                lina->setSubItems(keStadfang, vb::Trim(SaekjaSvid(r, 4)));
                lina->setSubItems(keNotkun, SaekjaSvid(r, 3));
                lina->setSubItems(keLandnr, SaekjaSvid(r, 5));
                lina->setSubItems(keRadnr, SaekjaSvid(r, 6));
                lina->setSubItems(keFastnum, SaekjaSvid(r, 7));
                // Number 1 marks the main unit, in bold; other numbers are greyed. erOframkvaemd
                // takes a row with neither mark for a link not yet executed, so each loaded row
                // must get one of them.
                if (SaekjaSvid(r, 6) == u"1") lina->setBold(true);
                else lina->setForeColor(kGratt);
            });
        });
    });
    // A return inside a step leaves only that lambda, so this is reached after a refused request
    // too.
    core::FelaStundaglas();
}

// Asks the same request as FyllaTilLista but only notes whether a record came. It reads on after
// the first one so that the reply is used up; a refused request also gives false.
bool frmTengjaFasteign::HefurMatseiningar(const QString& lykill) {
    if (core::SendaBeidni(538, core::RequestText{core::raw(lykill)}, core::session().gBeidniFlagg) != 0) return false;
    bool er = false;
    lesaOll(220, [&](const QString&) { er = true; });
    return er;
}

namespace {

// A row of lstvFRA from a 726 or 729 record; the bold mark as both loaders decide it.
ListItem* einingarlina(KeyedListView* lista, const QString& r, const QString& texti) {
    ListItem* lina = lista->listItems().Add(0, QStringLiteral("K") + SaekjaSvid(r, 1), texti);
    const QString merki = SaekjaSvid(r, 8);
    // Mark "0" is bold whatever field 2 holds. Mark "1" is bold with field 2 equal to "17" but not
    // with "0".
    lina->setBold(merki == u"0" || (merki == u"1" && SaekjaSvid(r, 2) != u"0"));
    // Field 2 comes first and the mark second, as in "17;1".
    lina->setTag(SaekjaSvid(r, 2) + u';' + merki);
    lina->setSubItems(frmTengjaFasteign::kuStadsetning, SaekjaSvid(r, 3));
    lina->setSubItems(frmTengjaFasteign::kuStadfang, vb::Trim(SaekjaSvid(r, 6)) + u' ' + vb::Trim(SaekjaSvid(r, 7)));
    lina->setSubItems(frmTengjaFasteign::kuNotkun, SaekjaSvid(r, 5));
    lina->setSubItems(frmTengjaFasteign::kuHeinum, SaekjaSvid(r, 9));
    return lina;
}

long bakgrunnur(const KeyedListView* lista) { return adapters::BackColor(lista); }

}  // namespace

// tokst tells whether the request was accepted, not whether units came: an accepted request with
// no records gives true and an empty list.
void frmTengjaFasteign::SaekjaEiningarHeitis(KeyedListView* lista, const QString& heinum, bool& tokst) {
    vb::Steps steps(vb::passOver);
    tokst = false;
    steps.run([&] { lista->listItems().Clear(); });
    steps.run([&] {
        if (core::SendaBeidni(726, core::RequestText{core::raw(vb::Trim(heinum))}, core::session().gBeidniFlagg) != 0) return;
        tokst = true;
        lesaOll(220, [&](const QString& r) {
            vb::Steps(vb::passOver).run([&] {
                const QString merki = SaekjaSvid(r, 8);
                // Leaves this record only; the reading goes on with the next.
                if (merki == u"0" && byggingarfulltrui()) return;
                ListItem* lina = einingarlina(lista, r, SaekjaSvid(r, 1));
                if (merki == u"1" && SaekjaSvid(r, 2) == matseining) {
                    veljaLinu(lista, lina);
                    lina->EnsureVisible();
                }
                lina->setSubItems(kuLandnr, m_tilLandnr->Tag());
                // Text in the list's background colour blends into it, yet the row stays in the
                // list and is still counted and found by its key.
                if (merki != u"1" && merki != u"0") lina->setForeColor(bakgrunnur(lista));
            });
        });
    });
    core::FelaStundaglas();
}

// Fills the same kind of rows as SaekjaEiningarHeitis, but for a whole parcel and with field 10 as
// the row text instead of field 1.
void frmTengjaFasteign::HeitiUpplLand(KeyedListView* lista, const QString& landnr) {
    vb::Steps steps(vb::passOver);
    steps.run([&] { lista->listItems().Clear(); });
    core::SkrifaLogg(QStringLiteral("HeitiUpplLand fyrir ") + landnr);
    steps.run([&] {
        if (core::SendaBeidni(729, parcelText(landnr), core::session().gBeidniFlagg) != 0) {
            core::SkrifaLogg(QStringLiteral("fann ekki heiti (öll)"));
            QString r;
            core::getRec(r, 250);
            return;
        }
        core::SkrifaLogg(QStringLiteral("sækja buf "));
        QString r;
        // The first record is read ahead of the loop so that it is logged even when it is the end
        // marker; the loop tests it before use, so an empty reply adds no row.
        int rc = core::getRec(r, 250);
        core::SkrifaLogg(QStringLiteral("buf =") + r);
        for (; !endir(rc, r); rc = core::getRec(r, 250)) {
            core::SkrifaLogg(QStringLiteral("2buf = ") + r);
            vb::Steps(vb::passOver).run([&] {
                const QString merki = SaekjaSvid(r, 8);
                if (merki == u"0" && byggingarfulltrui()) return;
                ListItem* lina = einingarlina(lista, r, SaekjaSvid(r, 10));
                // Wider than the test in SaekjaEiningarHeitis: a row with mark "1" and field 2
                // equal to "0" is not bold and so takes the background colour here, but keeps its
                // text colour there.
                if (lina->Bold()) {
                    if (SaekjaSvid(r, 2) == matseining) {
                        veljaLinu(lista, lina);
                        lina->EnsureVisible();
                    }
                } else {
                    lina->setForeColor(bakgrunnur(lista));
                }
            });
        }
    });
    core::FelaStundaglas();
}

// Entry 0 stands for all names and stays chosen unless a record's number matches Heinum.
void frmTengjaFasteign::SaekjaHeiti(const QString& landnr) {
    vb::Steps steps(vb::passOver);
    int index = 0;
    steps.run([&] {
        cmbheiti->Clear();
        cmbheiti->AddItem(QStringLiteral("Öll heiti"));
    });
    steps.run([&] {
        core::SkrifaLogg(QStringLiteral("SækjaHeiti fyrir landnr ") + landnr);
        if (core::SendaBeidni(730, core::RequestText::bare({core::raw(vb::Trim(landnr))}), core::session().gBeidniFlagg) != 0) {
            core::SkrifaLogg(QStringLiteral("Fann ekki heiti fyrir landnr ") + landnr);
            return;
        }
        lesaOll(200, [&](const QString& r) {
            vb::Steps(vb::passOver).run([&] {
                cmbheiti->AddItem(vb::Trim(SaekjaSvid(r, 1)) + u' ' + vb::Trim(SaekjaSvid(r, 2)));
                // NewIndex refers to the entry just added, so this must follow AddItem directly.
                // Text that is not a number is stored as 0.
                cmbheiti->setItemData(cmbheiti->NewIndex(), SaekjaSvid(r, 3).toLong());
                // Compared as text, not as a number: "07" does not match "7". If several records
                // match, the last one is chosen.
                if (vb::Trim(SaekjaSvid(r, 3)) == Heinum) index = cmbheiti->NewIndex();
            });
        });
    });
    // Chosen only after the filling, when the entry at index exists.
    steps.run([&] { cmbheiti->setListIndex(index); });
    core::FelaStundaglas();
}

// True only if the first record's field 1 reads as the number 1. A refused request, an empty
// reply, "2" or text that is not a number all give false.
bool frmTengjaFasteign::AthugaSomuByggd(const QString& landnr, const QString& annad) {
    if (core::SendaBeidni(882, core::RequestText{core::raw(landnr), core::raw(annad)}, 0) != 0) return false;
    QString r;
    const int rc = core::getRec(r, 256);
    if (endir(rc, r)) return false;
    bool tala = false;
    const int gildi = SaekjaSvid(r, 1).toInt(&tala);
    return tala && gildi == 1;
}

// The caption comes from the selected row but the units from matseining, so the two must agree;
// SaekjaFasteignir is called first for that reason. An empty matseining gives 0, and then neither
// caption nor units change.
void frmTengjaFasteign::BirtaValdaFasteign() {
    const double gildi = vb::Val(matseining);
    if (lstvFasteignir->listItems().Count() > 0 && gildi != 0) {
        if (const ListItem* valin = lstvFasteignir->SelectedItem())
            lbmatseining->setCaption(QStringLiteral("Fasteign: ") + valin->Text() + QStringLiteral("  ") +
                                     valin->SubItems(1) + QStringLiteral("  ") + valin->SubItems(2));
    }
    if (gildi > 0) FyllaTilLista();
}

}  // namespace properties
