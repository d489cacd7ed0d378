/*
 * Shows the properties of one parcel and creates new ones out of the rows chosen there.
 * opnaFasteignir writes the parcel and the structure into a new window before it calls loadList,
 * which depends on both, and only then shows it modally. The filled rows are the data the other
 * steps work from: the Tag of a row is the property's key, and its state is recognised by the text
 * in the state column. cmdNyFasteign_Click collects the chosen rows, StofnaUrUppruna sends them to
 * the server, and a successful creation loads the list again. m_hlednur keeps a fill from starting
 * another one through the check box.
 */
#include "frmFasteignir.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "frmfjoldi.h"
#include "keyedlistview.h"
#include "krokar.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "session.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnsla.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {

// The list's columns after the item text, by the number SubItems reads them with.
enum Dalkur { kMerking = 1, kHeiti = 2, kBirtLandnr = 3, kIst120 = 4, kFlokkun = 5, kHeinum = 6, kStada = 7, kLandnr = 8 };

// An unknown code gives an empty text, so such a row is still listed, with a blank state. In this
// window "2" does not reach the list, because loadList skips those records.
QString stoduTexti(const QString& kodi) {
    if (kodi == u"0") return QStringLiteral("Óstaðfest/Ný");
    if (kodi == u"1") return QStringLiteral("Staðfest");
    if (kodi == u"2") return QStringLiteral("Óvirk");
    return {};
}

// Has to stay equal to the text stoduTexti gives for "0": ErOstadfestValin finds unconfirmed rows
// by comparing the state column with it, so changing one text alone would let them through as
// origins.
const QString kOstadfest = QStringLiteral("Óstaðfest/Ný");

}  // namespace

void villaILestri(const vb::Error& e) {
    core::BirtaBodBox(QStringLiteral("Villa við að sækja lista yfir fasteignir ") + e.description, 48);
}

namespace {

}  // namespace

frmFasteignir::frmFasteignir(QWidget* parent) : VbForm(QStringLiteral("frmFasteignir"), parent) {
    setCaption(QStringLiteral("Fasteignir"));
    setTag(QString::fromLatin1(core::kWorkWindowTag));
    lstvFasteignir = named(new KeyedListView(this), QStringLiteral("lstvFasteignir"));
    lstvFasteignir->setMultiSelect(true);
    lstvFasteignir->setWhatsThis(QStringLiteral("Ef stofna á nýja.  Veldu þá þær sem á að stofna uppúr.  Haldið niðri "
                                                "ctrl (ef ekki samliggjandi) eða shift (ef samliggjandi) ef velja á "
                                                "fleiri en eina."));
    // The first header belongs to the item text and the rest follow the order of Dalkur, so
    // "Staða" is column 7 and "landnr" column 8. Moving a header means renumbering the enum and
    // the field table in loadList.
    const struct {
        const char* heiti;
        int breidd;
    } dalkar[] = {{"Fasteign", 1100}, {"Merking", 1000}, {"Heiti", 2400}, {"Landnr", 1000}, {"ist120", 700},
                  {"flokkun", 1800}, {"heinum", 900},   {"Staða", 1500},  {"landnr", 900}};
    for (const auto& d : dalkar) lstvFasteignir->columnHeaders().Add(QString::fromUtf8(d.heiti), d.breidd);
    chksjaadramhl = named(new VbCheck(QStringLiteral("Sjá allar fasteignir á landeign"), this),
                          QStringLiteral("chksjaadramhl"));
    cmdNyFasteign = named(new VbButton(QStringLiteral("Stofna nýja fasteign"), this), QStringLiteral("cmdNyFasteign"));
    setToolTipText(cmdNyFasteign,
                   QStringLiteral("Stofna nýja fasteign (veldu þá eða þær fasteignir sem á að stofna uppúr)"));
    cmdvottord = named(new VbButton(QStringLiteral("Afhending fasteignanúmera"), this), QStringLiteral("cmdvottord"));
    setToolTipText(cmdvottord, QStringLiteral("Listi yfir úthlutuð fasteignanúmer"));
    cmdTilBaka = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    CmdanUppruna = named(new VbButton(QStringLiteral("Stofna fasteign án uppruna"), this), QStringLiteral("CmdanUppruna"));
    adapters::setVisible(CmdanUppruna, false);   // part of the design, never offered
    // The caption is also where the municipality's name is kept: opnaFasteignir writes it and
    // municipality() hands it to the printout.
    Label_FraSvfn = named(new VbLabel(QStringLiteral("sveitarfélag"), this), QStringLiteral("Label_FraSvfn"));

    auto* top = new QHBoxLayout;
    top->addWidget(Label_FraSvfn);
    top->addStretch(1);
    top->addWidget(chksjaadramhl);
    auto* buttons = new QHBoxLayout;
    for (VbButton* b : {cmdNyFasteign, CmdanUppruna, cmdvottord}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdTilBaka);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(lstvFasteignir, 1);
    v->addLayout(buttons);
    resize(880, 420);

    connect(chksjaadramhl, &VbCheck::Click, this, &frmFasteignir::chksjaadramhl_Click);
    connect(cmdNyFasteign, &VbButton::Click, this, &frmFasteignir::cmdNyFasteign_Click);
    connect(CmdanUppruna, &VbButton::Click, this, &frmFasteignir::CmdanUppruna_Click);
    connect(cmdvottord, &VbButton::Click, this, &frmFasteignir::cmdvottord_Click);
    connect(cmdTilBaka, &VbButton::Click, this, &frmFasteignir::cmdTilBaka_Click);
}

QString frmFasteignir::municipality() const { return Label_FraSvfn->Caption(); }

void frmFasteignir::Form_Load() {
    // The opener sets the parcel after the window exists; the list follows when it is shown.
}

// Sends request 537 and turns each record into a row, leaving out inactive properties and, with
// the box unticked, those of other structures. Afterwards it settles which rows start out chosen.
// The old rows are cleared first, so a refused request leaves the list empty.
void frmFasteignir::loadList() {
    m_hlednur = true;
    // The destructor lowers the flag however the function is left. If it stayed raised, clicks on
    // the check box would no longer reload the list.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_hlednur};
    lstvFasteignir->listItems().Clear();
    vb::Steps steps(villaILestri);
    steps.run([&] {
        // The parcel key is sent twice, in the first field and the third, around the number 2.
        if (core::SendaBeidni(537, core::RequestText{core::raw(Landnr), core::number(2), core::raw(Landnr)}, 0) != 0) return;
        QString r;
        // One record is read ahead of the loop because its parcel decides whether the structure
        // filter applies at all.
        int rc = core::getRec(r, 200);
        // Field 8 is the parcel key of the record. When it is another parcel's, the box is ticked,
        // which turns the structure filter below off; m_hlednur keeps the resulting Click from
        // loading again.
        if (SaekjaSvid(r, 8) != Landnr) chksjaadramhl->setValue(1);
        // Ends on a read that fails or on the end record, whose first field is "&&&&". The next
        // record is read in the loop header, so the continue statements below still move on.
        for (; rc == 0 && vb::Trim(SaekjaSvid(r, 1)) != u"&&&&"; rc = core::getRec(r, 200)) {
            const QString stada = SaekjaSvid(r, 1);
            if (stada == u"2") continue;
            // The first two characters of field 3 name the structure: with cmhl "01" a marking
            // "010101" is kept and "020101" is skipped. Ticking the box lets every structure
            // through.
            if (chksjaadramhl->Value() == 0 && vb::Left(SaekjaSvid(r, 3), 2) != cmhl) continue;
            // The key gets a "K" in front of the property's key, while the Tag keeps it bare; the
            // Tag is what is later sent as origin.
            ListItem* lina = lstvFasteignir->listItems().Add(0, QStringLiteral("K") + SaekjaSvid(r, 2), SaekjaSvid(r, 10));
            lina->setTag(SaekjaSvid(r, 2));
            // The record's fields are not in column order. Column d takes svid[d - 1], so column 3
            // (kBirtLandnr) is filled from field 9 and column 4 (kIst120) from field 5.
            const int svid[] = {3, 4, 9, 5, 6, 7};
            for (int d = kMerking; d <= kHeinum; ++d) lina->setSubItems(d, SaekjaSvid(r, svid[d - 1]));
            lina->setSubItems(kStada, stoduTexti(stada));
            lina->setSubItems(kLandnr, SaekjaSvid(r, 8));
            // Properties of another parcel are chosen from the start, as they are the origins the
            // new property is to be made from.
            if (SaekjaSvid(r, 8) != Landnr) lina->setSelected(true);
        }
        // rc is 0 here only when the loop stopped at the end record; after a failed read there is
        // nothing more to fetch.
        if (rc == 0) core::drainReply(200);
        if (lstvFasteignir->listItems().Count() == 0) return;
        ListItem* fyrsta = lstvFasteignir->listItems().Item(1);
        // the current row moves without touching the other chosen rows
        lstvFasteignir->setCurrentItem(fyrsta, 0, QItemSelectionModel::NoUpdate);
        fyrsta->setSelected(true);
        fyrsta->EnsureVisible();
        // With the parcel's own properties only the first row stays chosen. Otherwise the first
        // row's foreign parcel means that the choice made during the fill is kept, and the box is
        // hidden so that a click cannot reload and undo it.
        if (fyrsta->SubItems(kLandnr) == Landnr) {
            for (int i = 2; i <= lstvFasteignir->listItems().Count(); ++i)
                lstvFasteignir->listItems().Item(i)->setSelected(false);
        } else {
            // the other parcel's properties stay chosen as the origins of a new one
            adapters::setVisible(chksjaadramhl, false);
            chksjaadramhl->setValue(1);
        }
    });
}

void frmFasteignir::chksjaadramhl_Click() {
    // loadList itself sets the box; without this test that would start a second fill, and a second
    // request, in the middle of the first.
    if (!m_hlednur) loadList();
}

// Goes through all rows and does not stop at the first hit, so one call removes every unconfirmed
// row from the choice. The confirmed rows stay chosen, and the user can try again with what is
// left.
bool ErOstadfestValin(KeyedListView* listi) {
    bool ostadfest = false;
    for (int i = 1; i <= listi->listItems().Count(); ++i) {
        ListItem* lina = listi->listItems().Item(i);
        if (lina->Selected() && lina->SubItems(kStada) == kOstadfest) {
            lina->setSelected(false);
            ostadfest = true;
        }
    }
    return ostadfest;
}

bool frmFasteignir::AthugaUppruna() { return ErOstadfestValin(lstvFasteignir); }

// Each key is closed by "#", the last one too: the keys 11 and 12 become "11#12#", and an empty
// list becomes an empty text.
bool skrifaUppruna(const QStringList& uppruni) {
    QString texti;
    for (const QString& u : uppruni) texti += u + u'#';
    return core::skrifalangan(core::RequestText::bare({core::raw(texti)}));
}

QString einnUppruni(const QStringList& uppruni) {
    return uppruni.size() == 1 ? uppruni.first() : QStringLiteral("0");
}

// eina is the result of einnUppruni, so with several origins this text carries only "0" and the
// keys themselves travel ahead through skrifaUppruna. "NYF" is the same mark that nyfTexti sends.
core::RequestText stofntextiUrUppruna(const QString& landnr, const QString& heinum, const QString& eina,
                                      const QString& cmhl, const QString& ist120, const QString& flokkun, int fjoldi) {
    // the template row's fields are a server record's
    return {core::number(0),  core::raw(landnr),          core::raw(heinum),               core::raw(eina),
            core::raw(cmhl),  core::raw(ist120),          core::raw(flokkun),              core::number(0),
            core::raw(QStringLiteral(" ")), core::raw(QStringLiteral("NYF")), core::number(fjoldi)};
}

core::RequestText nyfTexti(const QString& fasteign) { return {core::raw(fasteign), core::raw(QStringLiteral("NYF"))}; }

// The order matters: request 886 relies on the origins having been written just before. When they
// are refused, nothing is created and no message is shown from here; a refusal of 886 is shown
// with the server's code.
bool frmFasteignir::StofnaUrUppruna(const QStringList& uppruni, const QString& heinum, const QString& ist120,
                                    const QString& flokkun, int fjoldi) {
    if (!skrifaUppruna(uppruni)) return false;
    if (core::SendaBeidni(886, stofntextiUrUppruna(Landnr, heinum, einnUppruni(uppruni), cmhl, ist120, flokkun, fjoldi), 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að breyta/búa til fasteign ") + core::session().gSvarhaus.Skilakodi);
        return false;
    }
    return true;
}

// The row valin is the template: its class, and on the same parcel its heinum, go to the new
// properties, while the origins are all the chosen rows.
void frmFasteignir::cmdNyFasteign_Click() {
    ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) {
        core::BirtaBodBox(QStringLiteral("Veldu eina eða fleiri fasteignir sem uppruna fyrir nýju fasteignina"));
        return;
    }
    // The refused rows are already deselected when the message appears, so the next click works
    // with the remaining choice.
    if (AthugaUppruna()) {
        core::BirtaBodBox(QStringLiteral("Ath ekki hægt að stofna nýja fasteign upp úr óstaðfestri fasteign."), 48);
        return;
    }
    QStringList uppruni, linur;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i) {
        const ListItem* lina = lstvFasteignir->listItems().Item(i);
        // A key that is already collected is passed over, so no origin is sent or shown twice.
        // uppruni holds the keys for the server and linur the texts for the question.
        if (!lina->Selected() || uppruni.contains(lina->Tag())) continue;
        uppruni << lina->Tag();
        linur << lina->Text();
    }
    const int svar = core::BirtaBodBox(QStringLiteral("Stofna fasteign uppúr eftirfarandi fasteignum ") +
                                           linur.join(QStringLiteral("\r\n")),
                                       3, QStringLiteral("Stofna nýja fasteign"), QString(),
                                       QStringLiteral("Stofna fleiri en eina"));
    // Answer 6 (yes) makes one property, 7 (no) asks how many, and any other answer leaves 0,
    // which ends the method without a request.
    int fjoldi = 0;
    if (svar == 6) fjoldi = 1;
    else if (svar == 7) fjoldi = FaFjoldann(1, this);
    if (fjoldi <= 0) return;
    // The heinum belongs to a parcel, so it is taken over only from a template row on this one;
    // for a row from another parcel two blanks are sent instead.
    const QString heinum =
        valin->SubItems(kLandnr) == Landnr ? valin->SubItems(kHeinum) : QStringLiteral("  ");
    if (StofnaUrUppruna(uppruni, heinum, valin->SubItems(kIst120), valin->SubItems(kFlokkun), fjoldi)) loadList();
}

// Creates properties with "0" as origin, for the current parcel and structure. The count is asked
// for first, and zero or less ends it quietly.
void frmFasteignir::CmdanUppruna_Click() {
    const int fjoldi = FaFjoldann(1, this);
    if (fjoldi <= 0) return;
    if (!core::StofnaFasteign(QStringLiteral("0"), Landnr, cmhl, fjoldi))
        core::BirtaBodBox(QStringLiteral("Ekki tókst að mynda fasteign"));
    else
        loadList();
}

void frmFasteignir::cmdvottord_Click() {
    // Style 4 is a yes/no box and 6 is yes; any other answer prints with adeinsNyjar false.
    const bool adeinsNyjar = core::BirtaBodBox(QStringLiteral("Bara birta nýjar fasteignir "), 4) == 6;
    core::callHook(core::propertyHooks().PrentaUthlutun, "PrentaUthlutun", BirtLandnr, cmhl, 2, adeinsNyjar);
}

void frmFasteignir::cmdTilBaka_Click() { Unload(); }

// Landnr and cmhl have to be in place before loadList, which sends the one and filters by the
// other. Show(1) returns when the window has closed, and only then may gVinnugluggi be emptied,
// since the printout can read the window while it is open.
void opnaFasteignir(const QString& landnr, const QString& birtLandnr, const QString& cmhl, const QString& sveitarfelag) {
    adapters::FormVariable& vg = core::workWindows().gVinnugluggi;
    auto* f = vg.setNew<frmFasteignir>();
    f->Landnr = landnr;
    f->BirtLandnr = birtLandnr;
    f->cmhl = cmhl;
    f->Label_FraSvfn->setCaption(sveitarfelag);
    f->loadList();
    f->setCaption(f->Caption() + QStringLiteral(" fyrir mhl ") + cmhl);
    core::MidjaForm(f);
    f->Show(1);
    vg.clear();
}

}  // namespace properties
