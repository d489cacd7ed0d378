// Changing the parcel's existing properties: merging chosen properties into one or several that stay,
// merging every property of an estate into its own one marked "00", deactivating a property, changing it
// in the property dialog, and making a unit the chosen property's main unit.
#include "frmTengjaFasteign.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clsfasteignsameinad.h"
#include "fpedit.h"
#include "frmNyFasteign.h"
#include "keyedlistview.h"
#include "requesttext.h"
#include "session.h"
#include "textroutines.h"
#include "vbcontrols.h"
#include "velja.h"
#include "vinnsla.h"

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {

// The answer to the merge question on which both merges return before anything has been written or
// sent.
constexpr int kHaettVid = 2;

// Each command in this file tests this first, directly or through the handler it forwards to;
// outside change mode a click ends there without a message.
bool breytingarhamur() { return core::session().gBreytingarhamur == 1; }

// These texts are compared character for character with the column kfStada, so a new wording in
// the list must be followed here and in the status test of mnuBreytaFast_Click.
const QString kOstadfest = QStringLiteral("Óstaðfest/Ný");
const QString kOvirk = QStringLiteral("Óvirk");
const QString kJardarmerking = QStringLiteral("00");   // the estate's own property

// True when a chosen row is inactive, unless it is the only chosen row.
bool ErOvirkValin(KeyedListView* listi) {
    // One inactive row chosen alone gives false, and mnuSameina_Click then answers with its
    // "choose two or more" message; an inactive row chosen beside an active one gives true.
    int valdar = 0;
    bool ovirk = false;
    for (int i = 1; i <= listi->listItems().Count(); ++i) {
        const ListItem* lina = listi->listItems().Item(i);
        if (!lina->Selected()) continue;
        ++valdar;
        if (lina->SubItems(frmTengjaFasteign::kfStada) == kOvirk) ovirk = true;
    }
    return ovirk && valdar != 1;
}

// Builds the fields of request 199: a first value that differs between the two merges, then the
// number of the user.
core::RequestText medNotanda(const QString& fyrsta) {
    return {core::raw(fyrsta), core::number(core::session().gNotandaNr)};
}

// Empties the survivor picker on every way out, so the next use starts without columns and rows.
struct VeljaLokad {
    // Runs at each return of mnuSameina_Click, since the object is declared before the picker is
    // filled. ifLoaded is asked so that cleaning up does not work through instance(), and clearing
    // gMarkreitur keeps a pointer to this window's txtSameign from outliving the command.
    ~VeljaLokad() {
        if (core::frmVelja* v = core::frmVelja::ifLoaded()) v->Unload();
        core::pickers().gMarkreitur = nullptr;
    }
};

}  // namespace

void frmTengjaFasteign::cmdSameina_Click() { mnuSameina_Click(); }

// Fills the picker with the chosen rows while counting them, then settles what stays: the estate's
// own property if the list has one, otherwise what the user picks. Both ways meet again at the
// test of the unconfirmed property, and nothing is written or sent before that test has passed.
void frmTengjaFasteign::mnuSameina_Click() {
    if (!breytingarhamur()) return;
    VeljaLokad lokad;
    core::frmVelja* velja = core::frmVelja::instance();
    KeyedListView* val = velja->lstListi;
    val->columnHeaders().Add(QStringLiteral("Fasteign"), 2000);
    val->columnHeaders().Add(QStringLiteral("Lýsing"), 6000);
    if (ErOvirkValin(lstvFasteignir)) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að sameina óvirkar fasteignir"), 48);
        return;
    }

    // Holds the properties that stay. It decides which chosen rows are named as merged away and
    // which get the flag 1 in the text that is sent.
    Sameiningarsafn safn;
    QString jordText, jordTag;    // the estate's own property, when the list has one
    bool jord = false;
    int valdar = 0, ostadfestar = 0;
    QString ostadfestText, birt;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
        const ListItem* lina = lstvFasteignir->listItems().Item(i);
        // Tested before Selected, so the estate's own property is found even when the user did not
        // choose it.
        if (lina->SubItems(kfMerking) == kJardarmerking) {
            jord = true;
            jordText = lina->Text();
            jordTag = lina->Tag();
            safn.Add({jordTag, true});
        }
        if (!lina->Selected()) continue;
        ++valdar;
        // The count is taken before the row is added, so the keys run K0, K1, K2 and stay unique
        // within the picker.
        ListItem* kostur = val->listItems().Add(0, QStringLiteral("K") + QString::number(val->listItems().Count()),
                                                lina->Text());
        // The tag carries the property's key through the picker; it is read back from the tag of
        // txtSameign.
        kostur->setTag(lina->Tag());
        kostur->setSubItems(1, lina->SubItems(kfMerking) + u' ' + lina->SubItems(kfStadfang));
        if (lina->SubItems(kfStada) == kOstadfest) {
            ++ostadfestar;
            ostadfestText = lina->Text();
        }
        // The estate's own property is left out because the question names it separately, after
        // "Við".
        if (lina->Text() != jordText) birt += lina->Text() + u'\n';
    }
    // Nothing chosen is no merge either: without this an estate would be merged with nothing.
    if (valdar <= 1) {
        core::BirtaBodBox(QStringLiteral("Veljið tvær eða fleiri fasteignir til að sameina. Haldið niðri ctrl eða shift "
                                         "meðan smellt er á fasteignir til að velja fleiri en eina"),
                          48, QStringLiteral("Aðeins ein fasteign valin ekki hægt að sameina"));
        return;
    }
    // A single unconfirmed property passes here, but must still prove to be the one that stays
    // further down.
    if (ostadfestar >= 2) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að sameina óstaðfestar fasteignir"), 48);
        return;
    }

    QString eftirText, eftirTag;   // the first property that stays
    if (jord) {
        // With an estate the survivor is already given, so the picker is dropped without being
        // shown.
        velja->Unload();
        if (core::BirtaBodBox(QStringLiteral("Sameina fasteignir ") + birt + QStringLiteral(" Við ") + jordText, 1,
                              QStringLiteral("Sameining")) == kHaettVid)
            return;
        eftirText = jordText;
        eftirTag = jordTag;
    } else {
        velja->setCaption(QStringLiteral("Veldu þá fasteign sem á að standa eftir"));
        setToolTipText(val, QStringLiteral("Veldu þá fasteign sem stendur eftir sem sameinuð fasteign."));
        // Of two chosen properties just one can stay, so the picker takes a single row. From three
        // upwards several may stay.
        val->setMultiSelect(valdar > 2);
        // Text and tag are emptied before the picker is shown, so an empty tag afterwards means
        // that nothing was picked and the merge is given up.
        txtSameign->setText(QString());
        setTagOf(txtSameign, QString());
        core::pickers().gMarkreitur = txtSameign;
        velja->Show(1);
        const QString tags = tagOf(txtSameign);
        const QString texts = txtSameign->Text();
        if (tags.isEmpty()) return;
        // The split serves to count the picks: "5;8;" gives two, as empty parts are skipped. The
        // fields themselves are read by SaekjaSvid, which counts from 1, hence the loop from 1.
        const QStringList valin = tags.split(u';', Qt::SkipEmptyParts);
        for (int i = 1; i <= valin.size(); ++i) {
            safn.Add({core::FjarlaegjaForstaf(SaekjaSvid(texts, i)), true});
            // With several survivors the first one picked is the one the window returns to, and
            // the one an unconfirmed property is compared with.
            if (i == 1) {
                eftirText = SaekjaSvid(texts, 1);
                eftirTag = SaekjaSvid(tags, 1);
            }
        }
        // The first pass listed the chosen rows, survivors included. The list is built again with
        // just those that are merged away.
        birt.clear();
        for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
            const ListItem* lina = lstvFasteignir->listItems().Item(i);
            if (!lina->Selected() || ErISafni(QStringLiteral("K") + lina->Tag(), safn)) continue;
            birt += lina->Text() + u'\n';
            // A property that is merged away must have no units left. One that has stops the merge
            // before the question is put, and the user has to move its units first.
            if (HefurMatseiningar(lina->Tag())) {
                core::BirtaBodBox(QStringLiteral("Fasteign ") + lina->Text() +
                                      QStringLiteral(" er ennþá með matseiningar, ráðstafið áður en sameining er framkvæmd"),
                                  48);
                return;
            }
        }
        QStringList eftir;
        for (const clsfasteignsameinad& e : safn.items()) eftir << QStringLiteral("F") + e.fasteignanumer;
        if (core::BirtaBodBox(QStringLiteral("Sameina fasteignir ") + birt + QStringLiteral(" Við ") +
                                  eftir.join(QStringLiteral(" og ")),
                              1, QStringLiteral("Sameining")) == kHaettVid)
            return;
    }
    // An unconfirmed property may only be merged as the one that stays.
    if (ostadfestar > 0 && ostadfestText != eftirText) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að sameina óstaðfesta nýja fasteign (") + ostadfestText +
                              QStringLiteral(") við aðra"),
                          48);
        return;
    }

    // One entry for each chosen row, its key and a flag for staying. With 101, 102 and 103 chosen
    // and 101 staying the text is "101,1#102,0#103,0#".
    QString langur;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
        const ListItem* lina = lstvFasteignir->listItems().Item(i);
        if (lina->Selected())
            langur += lina->Tag() + (StendurEftir(lina->Tag(), safn) ? QStringLiteral(",1#") : QStringLiteral(",0#"));
    }
    // The long text has to be in place before request 199, which works on it; if it cannot be
    // written, the request is not sent.
    if (!core::skrifalangan(core::RequestText::bare({core::raw(langur)}))) return;
    // "99" stands where cmdSameinaJ_Click sends the survivor's key, because here the flags in the
    // long text tell which properties stay. It is unrelated to the result 99 tested below.
    const int r = core::SendaBeidni(199, medNotanda(QStringLiteral("99")), 0);
    if (r != 0) {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að sameina eignir") +
                              (r == 99 ? QStringLiteral(" of margir eigendur") : QString()),
                          0);
        return;
    }
    // Set before the refresh, because the unit list is loaded for the property whose key stands
    // here.
    matseining = eftirTag;
    EndurnyjaEftirSameiningu();
}

// Works on the whole list and ignores what is chosen in it. The survivor is the one row marked
// "00"; all other rows are merged into it.
void frmTengjaFasteign::cmdSameinaJ_Click() {
    if (!breytingarhamur()) return;
    QString eftirText, eftirTag, birt;
    bool fundin = false;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
        const ListItem* lina = lstvFasteignir->listItems().Item(i);
        if (lina->SubItems(kfMerking) != kJardarmerking) {
            birt += lina->Text() + u'\n';
            continue;
        }
        // A second row marked "00" leaves the survivor undecided, so the command stops before
        // asking or sending.
        if (fundin) {
            core::BirtaBodBox(QStringLiteral("Athugið að ekki er hægt að nota þessa aðferð ef fleiri en ein fasteign er "
                                             "merkt með 00.  Breytið merkingu á þeirri sem er ekki jarðarfærsla þessarar "
                                             "jarðar."),
                              64);
            return;
        }
        fundin = true;
        eftirText = lina->Text();
        eftirTag = lina->Tag();
    }
    // Without the estate's own property there is nothing to merge into.
    if (!fundin) return;
    if (core::BirtaBodBox(QStringLiteral("Sameina fasteign ") + birt + QStringLiteral(" Við ") + eftirText, 1,
                          QStringLiteral("Sameining")) == kHaettVid)
        return;
    // The keys carry no flag here, since the survivor travels in the request itself. With 11
    // marked "00" beside 12 and 13, the text is "12#13#" and request 199 carries 11.
    QString langur;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
        const ListItem* lina = lstvFasteignir->listItems().Item(i);
        if (lina->Tag() != eftirTag) langur += lina->Tag() + u'#';
    }
    if (!core::skrifalangan(core::RequestText::bare({core::raw(langur)}))) return;
    if (core::SendaBeidni(199, medNotanda(eftirTag), 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að sameina eignir"), 0);
        return;
    }
    matseining = eftirTag;
    ValinFasteign = eftirText;
    EndurnyjaEftirSameiningu();
}

void frmTengjaFasteign::mnuovirkja_Click() {
    if (!breytingarhamur()) return;
    // The list shows the units of the chosen property, links not yet executed among them, so
    // either kind blocks the deactivation.
    if (lstvTIL()->listItems().Count() > 0) {
        core::BirtaBodBox(QStringLiteral("Það verður fyrst að aftengja/flytja þær matseiningar sem eru á þessari fasteign"),
                          16);
        return;
    }
    const ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) return;
    // An empty marking is sent as one blank, like the other blank fields of the record.
    const QString merking = valin->SubItems(kfMerking).isEmpty() ? QStringLiteral(" ") : valin->SubItems(kfMerking);
    // the chosen row is a server record
    const core::RequestText faersla{core::raw(core::FjarlaegjaForstaf(valin->Text())),
                                    core::raw(Landnr),
                                    core::raw(valin->SubItems(kfHeinum)),
                                    core::raw(QStringLiteral(" ")),
                                    core::raw(merking),
                                    core::raw(valin->SubItems(kfIst120)),
                                    core::raw(valin->SubItems(kfFlokkun)),
                                    core::number(2),
                                    core::raw(QStringLiteral(" "))};
    // The 2 in the record is the same status code that mnuBreytaFast_Click gives an inactive
    // property. On failure the lists are left as they were.
    if (core::SendaBeidni(541, faersla, 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að óvirkja fasteign ") + core::session().gSvarhaus.Skilakodi, 0);
        return;
    }
    // The order matters: the first call chooses the property, the second loads the units for the
    // key in matseining.
    SaekjaFasteignir();
    FyllaTilLista();
}

void frmTengjaFasteign::cmdBreyta_Click() { mnuBreytaFast_Click(); }

void frmTengjaFasteign::mnuBreytaFast_Click() {
    if (!breytingarhamur()) return;
    ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) return;
    // The row's key has one character in front of the property's key: "K123" gives "123".
    matseining = valin->Key().mid(1);
    ValinFasteign = valin->Text();
    valin->setSelected(true);

    // This and Fasteignist120 belong to the class, not to the dialog object, so they can be set
    // before instance() is called. The second joins code and class as "code: class".
    frmNyFasteign::FasteignBreyta = true;
    frmNyFasteign::Fasteignist120 = valin->SubItems(kfIst120) + QStringLiteral(": ") + valin->SubItems(kfFlokkun);
    frmNyFasteign* d = frmNyFasteign::instance();
    d->setCaption(QStringLiteral("Breyta fasteign"));
    d->OKButton->setCaption(QStringLiteral("Staðfesta"));
    d->lbluppruni->setTag(valin->Tag());
    d->lbluppruni->setCaption(valin->Text());
    d->lblheiti->setCaption(valin->SubItems(kfStadfang));
    d->txtflokkun->setText(valin->SubItems(kfFlokkun));
    d->lblsveit->setCaption(Label_FraSvfn->Caption());
    d->setFasteignHeinum(valin->SubItems(kfHeinum));
    d->FasteignLandnr = valin->SubItems(kfLandnr);
    d->txtmerking->setText(valin->SubItems(kfMerking));
    const QString stada = valin->SubItems(kfStada);
    // Confirmed is 1, inactive 2, and any other text, the unconfirmed one included, becomes 0.
    d->FasteignStada = stada == u"Staðfest" ? 1 : stada == kOvirk ? 2 : 0;
    d->Show(1, this);

    // The list is loaded again however the dialog was closed. The chosen row is therefore fetched
    // anew instead of using valin from before the reload.
    SaekjaFasteignir();
    if (lstvFasteignir->listItems().Count() > 0)
        if (ListItem* l = lstvFasteignir->SelectedItem()) l->EnsureVisible();
}

// Bold marks the main unit in the list. Depending on how many rows are pending links, the change
// stays in the list, is refused or goes to the server.
void frmTengjaFasteign::mnuBreyaIadal_Click() {
    if (!breytingarhamur()) return;
    ListItem* valin = lstvTIL()->SelectedItem();
    // A unit that is already the main one is left alone. This also keeps it out of fyrri, so
    // undoing a failed change cannot mark it again.
    if (!valin || valin->Bold()) return;
    ListItems& linur = lstvTIL()->listItems();
    // Counts the rows whose tag names another property than the chosen one, which are links not
    // executed yet. Of three rows, three pending change the marking locally, one or two are
    // refused, and none leads to request 540.
    int oframkvaemdar = 0;
    for (int i = 1; i <= linur.Count(); ++i)
        if (SaekjaSvid(linur.Item(i)->Tag(), 1) != matseining) ++oframkvaemdar;

    // The former main units, to be marked again when the server does not know the unit.
    QList<ListItem*> fyrri;
    // Moves the bold mark to one row and remembers the rows that had it, so the list shows one
    // main unit afterwards.
    const auto adalein = [&](ListItem* nyr) {
        for (int i = 1; i <= linur.Count(); ++i) {
            ListItem* l = linur.Item(i);
            if (l->Bold()) fyrri << l;
            l->setBold(false);
        }
        nyr->setBold(true);
    };
    if (oframkvaemdar == linur.Count()) {
        // All are links not executed yet: the main unit travels with them.
        adalein(valin);
        return;
    }
    if (oframkvaemdar > 0) {
        core::BirtaBodBox(QStringLiteral("Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"), 0);
        return;
    }
    // The mark is moved before the server is asked; a negative result moves it back.
    adalein(valin);
    const QString fnum = valin->Text();
    const int r = core::SendaBeidni(540, core::RequestText{core::raw(fnum)}, 0);
    if (r < 0) {
        valin->setBold(false);
        for (ListItem* l : fyrri) l->setBold(true);
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki"), 64);
        return;
    }
    // Any result that is not negative comes here, 81 too: the window is refreshed first, and the
    // message that an estate's main unit cannot be changed follows.
    SaekjaFasteignir();
    BirtaValdaFasteign();
    cmbheiti_Click();
    if (r == 81) core::BirtaBodBox(QStringLiteral("Ekki hægt að breyta aðaleign á jörðum"), 64);
}

}  // namespace properties
