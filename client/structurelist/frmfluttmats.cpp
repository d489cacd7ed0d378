/*
 * Lets the clerk pick structures to move from one parcel to another, or to merge within one, in
 * two lists side by side: source left, target right. A new target number is first checked for its
 * holder by checkTypedTarget and then read by readTarget, which refills both lists and colours the
 * rows already moved or merged. Those colours are the state that later handlers go by when they
 * enable buttons or allow renumbering. IHledslu keeps text written by code from being taken for
 * typing, and Sameining tells which of the two modes is on. Landnr must be set before the window
 * loads.
 */
#include "frmfluttmats.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmHopur.h"
#include "frmLeit.h"
#include "innskra.h"
#include "keyedlistview.h"
#include "lodastada.h"
#include "messageservice.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnsla.h"

namespace structurelist {

using namespace adapters;

namespace {

// The first four are request numbers for SendaBeidni; kSkilabodSvars is a message number for
// SynaSkilabod, used when the structure list cannot be fetched.
constexpr int kMatshlutar = 660;
constexpr int kHeitiLandeignar = 706;
constexpr int kSamaSveitarfelag = 882;
constexpr int kMedflutningur = 884;
constexpr int kSkilabodSvars = 105;

// The columns after the structure number.
enum Dalkur { kNotkun = 1, kVarMhl = 2, kSkjalnr = 3, kAdferd = 4 };

// Field n of a record, trimmed, so that it can be compared directly with short marks such as "1"
// or "&&&".
QString svid(const QString& r, int n) { return vb::Trim(core::SaekjaSvid(r, n)); }

template <class T>
T* stjorn(T* c, const char* nafn, QWidget* foreldri, int left, int top, int width, int height) {
    // The parent comes first: Qt moves a widget to 0, 0 when its parent changes, so a position set
    // earlier would be lost. The coordinates count from the parent's corner.
    c->setParent(foreldri);
    named(c, QString::fromLatin1(nafn));
    Move(c, left, top, width, height);
    return c;
}

}  // namespace

frmfluttmats::frmfluttmats(QWidget* parent) : VbForm(QStringLiteral("frmfluttmats"), parent) { build(); }

// Creates three panels stacked downwards: staging, confirmation and merge preview. The window is
// 5895 high, so the preview at 8160 starts below its edge, and the confirmation panel at 5625 is
// hidden and disabled as well.
void frmfluttmats::build() {
    setCaption(QStringLiteral("Flutningur/Sameining á matshlutum"));
    setTag(QString::fromLatin1(core::kWorkWindowTag));
    pnlFlutningur = stjorn(new VbPanel, "pnlFlutningur", this, 0, 0, 9465, 5415);
    pnlFlytja = stjorn(new VbPanel, "pnlFlytja", this, 375, 5625, 8400, 2340);
    pnlListi = stjorn(new VbPanel, "pnlListi", this, 360, 8160, 8415, 2595);
    adapters::setVisible(pnlFlytja, false);
    adapters::setEnabled(pnlFlytja, false);

    // ---- the staging panel
    QWidget* p = pnlFlutningur;
    Label1[0] = stjorn(new VbLabel(QStringLiteral("Frá landeign")), "Label1", p, 120, 120, 1200, 255);
    Label1[1] = stjorn(new VbLabel(QStringLiteral("Til landeign")), "Label1", p, 4800, 120, 1200, 255);
    // Source and target share one mask, whose first place takes a letter or a digit. Their texts
    // are compared with each other to see whether both are the same parcel, so the two masks must
    // stay alike.
    intLandnr = stjorn(new FpMask(nullptr, QStringLiteral("&999999")), "intLandnr", p, 1320, 90, 1100, 315);
    adapters::setEnabled(intLandnr, false);
    tilLandnrBox = stjorn(new FpMask(nullptr, QStringLiteral("&999999")), "tilLandnr", p, 6000, 90, 1100, 315);
    cmdFinnaLandnr = stjorn(new VbButton(QStringLiteral("..")), "cmdFinnaLandnr", p, 7140, 90, 375, 315);
    setToolTipText(cmdFinnaLandnr, QStringLiteral("Leita að landeignanúmer, eftir heiti eða númeri"));
    Label_FraHeiti = stjorn(new VbLabel(QStringLiteral("Heiti")), "Label_FraHeiti", p, 120, 480, 3900, 255);
    Label_FraSvfn = stjorn(new VbLabel(QStringLiteral("sveitarfélag")), "Label_FraSvfn", p, 120, 750, 3900, 255);
    Label_Heiti = stjorn(new VbLabel(QStringLiteral("Heiti")), "Label_Heiti", p, 4800, 480, 4500, 255);
    Label_Svfn = stjorn(new VbLabel(QStringLiteral("sveitarfélag")), "Label_Svfn", p, 4800, 750, 4500, 255);

    // The columns after the first must follow the Dalkur values, since SubItems counts from the
    // one after the structure number. Columns of width 0 hold values the clerk does not see, such
    // as the method in subitem 4.
    lstvFRA = stjorn(new KeyedListView, "lstvFRA", p, 120, 1080, 3900, 2500);
    lstvFRA->columnHeaders().Add(QStringLiteral("Mhl"), 600);
    lstvFRA->columnHeaders().Add(QStringLiteral("Notkun"), 2600);
    lstvFRA->columnHeaders().Add(QStringLiteral("auka"), 0);
    lstvFRA->columnHeaders().Add(QStringLiteral("auka2"), 0);
    lstvFRA->columnHeaders().Add(QStringLiteral("Aðferð"), 0);
    m_lstvTIL = stjorn(new KeyedListView, "lstvTIL", p, 4800, 1080, 4500, 2500);
    m_lstvTIL->columnHeaders().Add(QStringLiteral("Mhl"), 600);
    m_lstvTIL->columnHeaders().Add(QStringLiteral("Notkun"), 2300);
    m_lstvTIL->columnHeaders().Add(QStringLiteral("Var mhl"), 1000);
    m_lstvTIL->columnHeaders().Add(QStringLiteral("Skjalnr"), 0);
    m_lstvTIL->columnHeaders().Add(QStringLiteral("Aðferð"), 0);
    // Allows editing of the structure number in the list itself; lstvTIL_BeforeLabelEdit then
    // turns away the rows that may not be renumbered.
    m_lstvTIL->setLabelEdit(0);

    cmdBaetaVid = stjorn(new VbButton(QStringLiteral(">>")), "cmdBaetaVid", p, 4140, 1700, 540, 375);
    setToolTipText(cmdBaetaVid, QStringLiteral("Flytur mhl yfir á til landnúmer"));
    cmdTakaAf = stjorn(new VbButton(QStringLiteral("<<")), "cmdTakaAf", p, 4140, 2200, 540, 375);
    setToolTipText(cmdTakaAf, QStringLiteral("Tekur áður fluttan mhl af og setur í fyrra horf"));

    chkfasteign = stjorn(new VbCheck(QStringLiteral("Flytja fasteignir")), "chkfasteign", p, 120, 3660, 2000, 255);
    setToolTipText(chkfasteign, QStringLiteral("Setjið hak hér ef það á að flytja fasteignir með"));
    chkHeiti = stjorn(new VbCheck(QStringLiteral("Flytja heiti einnig")), "chkHeiti", p, 2200, 3660, 2000, 255);
    setToolTipText(chkHeiti, QStringLiteral("Setjið hak hér ef það á að flytja heiti mhl með"));
    chkSameina = stjorn(new VbCheck(QStringLiteral("Sameina mhl")), "chkSameina", p, 4800, 3660, 2000, 255);
    setToolTipText(chkSameina, QStringLiteral("Setjið hak hér ef það á að sameina mhl"));
    lblInfo = stjorn(new VbLabel(QStringLiteral("Flytja matshluta milli eða innan landeigna.  Matshlutar sem hafa verið "
                                                "fluttir eru sýndir í grænum lit.")),
                     "lblInfo", p, 120, 3960, 9200, 450);
    lblInfo->setWordWrap(true);
    Label2 = stjorn(new VbLabel(QStringLiteral("Ath. að gögnum er ekki breytt fyrr en búið er að smella á \"Framkvæma\" "
                                               "hnappinn.")),
                    "Label2", p, 120, 4440, 9200, 255);
    m_cmdAdur = stjorn(new VbButton(QStringLiteral("Áður fra&mkvæmt")), "cmdAdur", p, 120, 4860, 1800, 375);
    setToolTipText(m_cmdAdur, QStringLiteral("Áður framkvæmt í þessari hópvinnslu"));
    // Stays off until Form_Load finds earlier batch work for this parcel.
    adapters::setEnabled(m_cmdAdur, false);
    cmdFramkvaema = stjorn(new VbButton(QStringLiteral("&Framkvæma")), "cmdFramkvaema", p, 5700, 4860, 1700, 375);
    setToolTipText(cmdFramkvaema, QStringLiteral("Framkvæma flutning/sameiningu í vinnugrunni"));
    adapters::setEnabled(cmdFramkvaema, false);
    Command4 = stjorn(new VbButton(QStringLiteral("&Hætta við")), "Command4", p, 7560, 4860, 1700, 375);
    adapters::markWayOut(Command4);

    // ---- the confirmation panel
    QWidget* c = pnlFlytja;
    lblMhlfra = stjorn(new VbLabel(QStringLiteral("Flytja Mhl:")), "lblMhlfra", c, 120, 120, 8100, 255);
    lblmhltil = stjorn(new VbLabel(QStringLiteral("Nýtt matshlutanúmer")), "lblmhltil", c, 120, 480, 2100, 255);
    txtMhl = stjorn(new VbTextBox, "txtMhl", c, 2280, 450, 600, 315);
    // Lies over lblmhltil and txtMhl: it spans 120 to 3120 across at the same height. Whoever
    // shows the panel has to choose between the new number and the order of units.
    chkRod = stjorn(new VbCheck(QStringLiteral("Öfug röð eignarhaldsnúmera")), "chkRod", c, 120, 450, 3000, 255);
    setToolTipText(chkRod, QStringLiteral("Öfug röð þýðir að einingar teljast frá hæsta matshluta."));
    lbinfo = stjorn(new VbLabel(QStringLiteral("Öfug röð þýðir að eignarhaldsnúmer teljast frá hæsta matshluta")),
                    "lbinfo", c, 120, 805, 4500, 255);
    frGjaldtaka = stjorn(new VbFrame, "frGjaldtaka", c, 3000, 360, 5200, 1000);
    adapters::setEnabled(frGjaldtaka, false);
    Label19 = stjorn(new VbLabel(QStringLiteral("Á matshluti að koma til gjaldtöku?")), "Label19", frGjaldtaka, 120, 300,
                     3300, 255);
    // Index 0 is yes and 1 is no. Both options have the same name, so the index is what tells them
    // apart.
    opGjald[0] = stjorn(new VbOption(QStringLiteral("Já")), "opGjald", frGjaldtaka, 3500, 280, 750, 255);
    opGjald[1] = stjorn(new VbOption(QStringLiteral("Nei")), "opGjald", frGjaldtaka, 4300, 280, 800, 255);
    setIndexOf(opGjald[0], 0);
    setIndexOf(opGjald[1], 1);
    lblgjald = stjorn(new VbLabel(QStringLiteral("Gjaldtaka þegar framkv.")), "lblgjald", frGjaldtaka, 120, 640, 3000, 255);
    lblAth = stjorn(new VbLabel(QStringLiteral("Ath við sameiningu á matshlutum með skráningartöflu þarf að lesa inn nýja "
                                               "töflu eftir sameininguna.")),
                    "lblAth", c, 120, 1400, 8100, 400);
    lblAth->setWordWrap(true);
    // Both buttons occupy the same spot, so one must be hidden whenever the panel is shown. Index
    // 0 confirms at once, 1 goes on to the preview of the changes.
    cmdStadfesta[0] = stjorn(new VbButton(QStringLiteral("&Staðfesta")), "cmdStadfesta", c, 4700, 1860, 1600, 375);
    cmdStadfesta[1] = stjorn(new VbButton(QStringLiteral("&Áfram")), "cmdStadfesta", c, 4700, 1860, 1600, 375);
    setIndexOf(cmdStadfesta[0], 0);
    setIndexOf(cmdStadfesta[1], 1);
    setToolTipText(cmdStadfesta[1], QStringLiteral("Smellið á áfram til að fá yfirlit breytinga"));
    Command2 = stjorn(new VbButton(QStringLiteral("&Hætta við")), "Command2", c, 6500, 1860, 1600, 375);
    adapters::markWayOut(Command2);

    // ---- the merge preview
    QWidget* l = pnlListi;
    stjorn(new VbLabel(QStringLiteral("Yfirlit breytinga")), "Label3", l, 120, 60, 3000, 255);
    stjorn(new VbLabel(QStringLiteral("Fyrir breytingar")), "Label4", l, 1300, 330, 1900, 255);
    stjorn(new VbLabel(QStringLiteral("Eftir breytingar")), "Label5", l, 3200, 330, 1900, 255);
    lblSameinad = stjorn(new VbLabel(QStringLiteral("Sameinað í matshluta")), "lblSameinad", l, 5300, 600, 3000, 800);
    lblSameinad->setWordWrap(true);
    // The columns line up with the headings above. The first takes 1100, then 1200 + 700 = 1900
    // belongs to the state before and the next 1900 to the state after, the width of Label4 and
    // Label5.
    lstvEiningar = stjorn(new KeyedListView, "lstvEiningar", l, 120, 600, 5000, 1900);
    lstvEiningar->columnHeaders().Add(QStringLiteral("Matsnúmer"), 1100);
    lstvEiningar->columnHeaders().Add(QStringLiteral("mhl hæð ein"), 1200);
    lstvEiningar->columnHeaders().Add(QStringLiteral("Eign"), 700);
    lstvEiningar->columnHeaders().Add(QStringLiteral("mhl hæð ein"), 1200);
    lstvEiningar->columnHeaders().Add(QStringLiteral("Eign"), 700);

    // ---- read by the staging, never seen
    stjorn(new VbLabel(QStringLiteral("Athugasemd / Lýsing")), "Label6", this, 120, 11400, 2000, 255);
    stjorn(new VbLabel(QStringLiteral("Skjal sem lýsir flutningnum")), "Label7", this, 120, 11800, 2500, 255);
    // Kept out of sight by position alone: the controls lie below 11300 in a window 5895 high, yet
    // their contents can be read as usual.
    cobSkjol = stjorn(new VbCombo, "cobSkjol", this, 2700, 11760, 3000, 315);
    cobSkjol->setText(QStringLiteral("Skjöl"));
    txtAthugasemd = stjorn(new VbTextBox, "txtAthugasemd", this, 2700, 11360, 6000, 315);

    adapters::setWidth(this, 9585);
    adapters::setHeight(this, 5895);

    auto wire = [this](VbButton* b, void (frmfluttmats::*h)()) {
        connect(b, &VbButton::Click, this, [this, h] { vb::handler([this, h] { (this->*h)(); }); });
    };
    wire(cmdFinnaLandnr, &frmfluttmats::cmdFinnaLandnr_Click);
    wire(m_cmdAdur, &frmfluttmats::cmdAdur_Click);
    wire(Command4, &frmfluttmats::Command4_Click);
    wire(cmdBaetaVid, &frmfluttmats::cmdBaetaVid_Click);
    wire(Command2, &frmfluttmats::Command2_Click);
    wire(cmdTakaAf, &frmfluttmats::cmdTakaAf_Click);
    wire(cmdFramkvaema, &frmfluttmats::cmdFramkvaema_Click);
    // i is captured by value; captured by reference it would be gone by the time of a click.
    for (int i = 0; i < 2; ++i)
        connect(cmdStadfesta[i], &VbButton::Click, this, [this, i] { vb::handler([this, i] { cmdStadfesta_Click(i); }); });
    connect(chkSameina, &VbCheck::Click, this, [this] { vb::handler([this] { chkSameina_Click(); }); });
    connect(chkfasteign, &VbCheck::Click, this, [this] { vb::handler([this] { chkfasteign_Click(); }); });
    connect(tilLandnrBox, &EditBase::Change, this, [this] { vb::handler([this] { tilLandnr_Change(); }); });
    connect(tilLandnrBox, &EditBase::LostFocus, this, [this] { vb::handler([this] { tilLandnr_LostFocus(); }); });
    connect(lstvFRA, &KeyedListView::Click, this, [this] { vb::handler([this] { lstvFRA_Click(); }); });
    connect(m_lstvTIL, &KeyedListView::Click, this, [this] { vb::handler([this] { lstvTIL_Click(); }); });
    // Keyboard use of the list gets the same check as a click, so the undo button follows the row
    // either way.
    connect(m_lstvTIL, &KeyedListView::KeyDown, this, [this](int&, int) { vb::handler([this] { lstvTIL_Click(); }); });
    connect(m_lstvTIL, &KeyedListView::BeforeLabelEdit, this,
            [this](int& cancel) { vb::handler([&] { lstvTIL_BeforeLabelEdit(cancel); }); });
    connect(m_lstvTIL, &KeyedListView::AfterLabelEdit, this,
            [this](int& cancel, QString& text) { vb::handler([&] { lstvTIL_AfterLabelEdit(cancel, text); }); });
}

EditBase* frmfluttmats::tilLandnr() { return tilLandnrBox; }

// Both give null when no row is selected, so callers test before use.
ListItem* frmfluttmats::fra() const { return lstvFRA->SelectedItem(); }
ListItem* frmfluttmats::til() const { return m_lstvTIL->SelectedItem(); }

// Opens with the target equal to the source, which suits merging and moves within the parcel. The
// lists are filled through tilLandnr_LostFocus, the same path as when the clerk leaves the target
// field.
void frmfluttmats::Form_Load() {
    core::Session& s = core::session();
    adapters::setHeight(this, 5895);
    core::SynaForm(this);
    intLandnr->setTag(Landnr);
    intLandnr->setText(Landnr);
    IHledslu = true;   // the target starts as the source: nothing to check yet
    tilLandnrBox->setTag(Landnr);
    tilLandnrBox->setText(Landnr);
    IHledslu = false;
    // If the type cannot be fetched it becomes an empty text, which matches none of the types that
    // may take properties along.
    GerdLandeignar = core::FaGerdLandeignar(Landnr).value_or(QString());
    adapters::setVisible(chkfasteign, false);
    chkfasteign->setValue(0);
    lesaHeiti(vb::Trim(intLandnr->Tag()), Label_FraHeiti, Label_FraSvfn, false);
    // These two lines can only switch a button off: one that is disabled already stays so, and
    // read-only mode disables the rest.
    if (adapters::Enabled(cmdBaetaVid)) adapters::setEnabled(cmdBaetaVid, s.gBreytingarhamur != 0);
    if (adapters::Enabled(cmdTakaAf)) adapters::setEnabled(cmdTakaAf, s.gBreytingarhamur != 0);
    tilLandnr_LostFocus();
    const bool haetta = false;
    // With false FaHop merely tells whether there is earlier batch work; cmdAdur_Click makes the
    // same call with true.
    if (search::FaHop(Landnr + QStringLiteral(";1;"), false, haetta)) adapters::setEnabled(m_cmdAdur, true);
    // Without the right to move between parcels the target stays fixed on the source, and only
    // work within the parcel is left.
    adapters::setEnabled(tilLandnrBox, s.gRettFlytjaMilliLoda);
    adapters::setEnabled(cmdFinnaLandnr, s.gRettFlytjaMilliLoda);
}

void frmfluttmats::Form_Unload(int&) { core::SkrifaLogg(QStringLiteral("eitthvað klikkaði")); }

// A parcel's name line and municipality (request 706); on failure the labels are emptied or kept.
void frmfluttmats::lesaHeiti(const QString& landnr, VbLabel* heiti, VbLabel* svfn, bool tomtEfVilla) {
    // Success needs both a request status of 0 and a record that can be read; either failure
    // leaves tokst false. The read status is also stored in the shared lookup state.
    QString r;
    bool tokst = false;
    if (core::SendaBeidni(kHeitiLandeignar, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg) == 0) {
        const int lesid = core::getRec(r, 256);
        core::lookupState().gLesStada = lesid;
        tokst = lesid == 0;
    }
    if (tokst) {
        heiti->setCaption(svid(r, 1) + u' ' + svid(r, 2));
        const QString sv = svid(r, 3), stadur = svid(r, 4);
        // The place is added only when it differs from the municipality: "A" and "A" show as "A",
        // while "A" and "B" show as "A (B)".
        svfn->setCaption(sv == stadur ? sv : sv + QStringLiteral(" (") + stadur + u')');
    } else if (tomtEfVilla) {
        heiti->setCaption(QString());
        svfn->setCaption(QString());
    }
}

// Refills one list with the structures of a parcel. grunnur selects the database asked: callers
// try 1 first and, for an empty target, then 0.
void frmfluttmats::FyllaMhlLista(KeyedListView& listi, int grunnur, const QString& landnr) {
    const int svar = core::SendaBeidni(kMatshlutar, core::RequestText{core::number(grunnur), core::raw(landnr)},
                                       core::session().gBeidniFlagg);
    // Cleared before the status is tested, so a failed request leaves an empty list and not the
    // rows of another parcel.
    listi.listItems().Clear();
    if (svar != 0) {
        core::SynaSkilabod(kSkilabodSvars);
        adapters::messages().beep();
        return;
    }
    QString r;
    // The first record is read ahead of the loop because it also carries the parcel's displayed
    // number, in field 18. With no record at all, list and number field stay as they are. Writing
    // the target's text raises its Change event, which readTarget mutes through IHledslu.
    if (core::getRec(r, 220) != 0) return;
    (&listi == lstvFRA ? intLandnr : tilLandnrBox)->setText(svid(r, 18));
    do {
        // The key joins a letter, the parcel and the structure: parcel 123456 with structure 01
        // becomes "K12345601". The parcel keeps equal structure numbers from two parcels apart,
        // and the letter keeps the key from being a plain number, which a VB collection does not
        // accept.
        ListItem* item = listi.listItems().Add(0, u'K' + landnr + svid(r, 1), svid(r, 1));
        item->setSubItems(kNotkun, svid(r, 5));
        item->setSubItems(kAdferd, svid(r, 14));
    } while (core::getRec(r, 220) == 0);
}

void frmfluttmats::SamaSveitarfelag(const QString& fra, const QString& til, bool& sama) {
    // Set first, so a failed request or an empty answer counts as not the same, and the caller
    // then warns the clerk.
    sama = false;
    if (core::SendaBeidni(kSamaSveitarfelag, core::RequestText{core::raw(fra), core::raw(til)}, 0) != 0) return;
    QString r;
    if (core::getRec(r, 256) == 0) sama = svid(r, 1) == u"1";
}

// Turns a refused target back into the source. Tag is set after the text, because the text change
// can run tilLandnr_Change, which writes Tag too.
void frmfluttmats::aftur() {
    tilLandnrBox->setText(intLandnr->Text());
    tilLandnrBox->setTag(Landnr);
}

void frmfluttmats::tilLandnr_Change() {
    // Text written by Form_Load or readTarget is not typing and must not start a new check.
    if (IHledslu) return;
    const QString lykill = core::FjarlaegjaForstaf(tilLandnrBox->Text());
    tilLandnrBox->setTag(lykill);
    // Tag follows every keystroke, but the register is asked only once the key without its prefix
    // has six characters.
    if (lykill.size() != 6) return;
    // a whole parcel number typed is checked with the register: a command of the window
    adapters::raiseAsCommand(tilLandnrBox, [&] { checkTypedTarget(lykill); });
}

// Accepts a target only after asking who holds it. For clerk 12 the answer 12 goes on, 30 is
// refused with that holder's name, and 0 is refused because the parcel is in no work database. A
// target equal to the source needs no such check.
void frmfluttmats::checkTypedTarget(const QString& lykill) {
    core::Session& s = core::session();
    if (lykill != Landnr) {
        const std::optional<int> haldari = core::AthugaLodStodu(lykill, false);
        if (!haldari) {
            // the request layer has said why; an unknown holder is no answer to move by
            aftur();
            return;
        }
        const int hafi = *haldari;
        if (hafi > 0 && hafi != s.gNotandaNr) {
            core::BirtaBodBox(QStringLiteral("Notandi ") + core::FaNotanda(core::number(hafi)) +
                                  QStringLiteral(" er með eignina í vinnugrunn"),
                              16, QStringLiteral("Í vinnugrunni"));
            aftur();
            return;
        }
        if (hafi == 0) {
            core::BirtaBodBox(QStringLiteral("Landeign ") + tilLandnrBox->Text() + QStringLiteral(" er ekki í vinnugrunni."), 64);
            aftur();
            return;
        }
        core::SkiptaUmGrunn(1);
        bool sama = false;
        SamaSveitarfelag(Landnr, lykill, sama);
        // A different municipality brings a warning only; the move may go on.
        if (!sama)
            core::BirtaBodBox(QStringLiteral("Ath. landeign ") + tilLandnrBox->Text() + QStringLiteral(" og ") +
                                  intLandnr->Text() + QStringLiteral(" ekki í sama sveitarfélagi og byggð"),
                              64);
        // Taking properties along makes sense only between two parcels, and here it is offered for
        // the types Þ and L. The tick is removed so that a choice made for an earlier target does
        // not carry over.
        adapters::setVisible(chkfasteign, GerdLandeignar == u"Þ" || GerdLandeignar == u"L");
        chkfasteign->setValue(0);
    } else {
        adapters::setVisible(chkfasteign, false);
        chkfasteign->setValue(0);
    }
    // The direct call reads the lists now. It also records the text in SidastaTil, so actually
    // leaving the field afterwards does not read them again.
    tilLandnr_LostFocus();
}

// Gives the shared buttons and texts their merge meaning. flutningshamur must undo each setting
// made here, as the same controls serve both modes.
void frmfluttmats::sameiningarhamur() {
    lblInfo->setCaption(QStringLiteral("Hér er hægt að sameina matshluta innan sömu landeignar og eru mhl sem hafa verið "
                                       "sameinaðir sýndir í gráum lit."));
    cmdBaetaVid->setCaption(QStringLiteral("="));
    setToolTipText(cmdBaetaVid, QStringLiteral("Sameinar valda matshluta"));
    cmdTakaAf->setCaption(QStringLiteral("<>"));
    setToolTipText(cmdTakaAf, QStringLiteral("Afturkallar sameiningu mhl"));
    // Headers are counted from 1 with the structure number included, so Item(3) is the column that
    // SubItems reaches as kVarMhl, 2.
    m_lstvTIL->columnHeaders().Item(3)->setText(QStringLiteral("+ Mhl"));
    Sameining = true;
}

void frmfluttmats::flutningshamur() {
    lblInfo->setCaption(QStringLiteral("Hér er hægt að flytja matshluta af einni landeign yfir á aðra og eru mhl sem hafa "
                                       "verið fluttir sýndir í grænum lit."));
    cmdBaetaVid->setCaption(QStringLiteral(">>"));
    setToolTipText(cmdBaetaVid, QStringLiteral("Flytur mhl yfir á til landeignanúmer"));
    cmdTakaAf->setCaption(QStringLiteral("<<"));
    setToolTipText(cmdTakaAf, QStringLiteral("Tekur áður fluttan mhl af og setur í fyrra horf"));
    m_lstvTIL->columnHeaders().Item(3)->setText(QStringLiteral("Var mhl"));
    Sameining = false;
}

void frmfluttmats::tilLandnr_LostFocus() {
    // Leaving the field without a change costs no requests. cmdFinnaLandnr_Click and
    // checkTypedTarget depend on this test as well.
    if (tilLandnrBox->Text() == SidastaTil) return;
    // the target's structures and heading are read: the field left is a command of the window
    adapters::raiseAsCommand(tilLandnrBox, [this] { readTarget(); });
}

// Reads everything that depends on the target: both lists, the heading, the mode and the colours.
void frmfluttmats::readTarget() {
    // The destructor puts back the pointer and the flag on every way out, an exception included.
    // With IHledslu left on, typing in the target field would be ignored from then on.
    struct Lok {
        frmfluttmats& f;
        ~Lok() {
            core::FelaStundaglas(&f);
            f.IHledslu = false;
        }
    } lok{*this};
    IHledslu = true;
    core::SynaStundaglas(this);
    vb::Steps steps([](const vb::Error& e) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(e.number) + u' ' + e.description);
    });
    steps.run([&] {
        FyllaMhlLista(*lstvFRA, 1, intLandnr->Tag());
        FyllaMhlLista(*m_lstvTIL, 1, tilLandnrBox->Tag());
        // A target with no rows in database 1 is looked up in 0 instead.
        if (m_lstvTIL->listItems().Count() == 0) FyllaMhlLista(*m_lstvTIL, 0, tilLandnrBox->Tag());
        lesaHeiti(vb::Trim(tilLandnrBox->Tag()), Label_Heiti, Label_Svfn, true);
        // Stored after the lists are filled, because FyllaMhlLista may rewrite the text in the
        // register's own form; an earlier copy would not match the field and cause another read.
        SidastaTil = tilLandnrBox->Text();
        const QString a = vb::Trim(intLandnr->Tag()), b = vb::Trim(tilLandnrBox->Tag());
        // Merge mode needs both the tick and equal parcels. It then dims the merged rows in both
        // lists; move mode dims the moved ones at the source and marks them at the target.
        if (chkSameina->Value() == 1 && tilLandnrBox->Text() == intLandnr->Text()) {
            sameiningarhamur();
            search::DeyfaFluttaMatshluta(b, b, *lstvFRA);
            search::DeyfaFluttaMatshluta(b, b, *m_lstvTIL);
        } else {
            flutningshamur();
            search::DeyfaFluttaMatshluta(a, a, *lstvFRA);
            search::SynaFluttaMatshluta(a, b, *m_lstvTIL);
        }
        // With an empty target both buttons go off; a click on a source row turns cmdBaetaVid on
        // again.
        if (m_lstvTIL->listItems().Count() == 0) {
            adapters::setEnabled(cmdBaetaVid, false);
            adapters::setEnabled(cmdTakaAf, false);
        }
    });
}

void frmfluttmats::cmdFinnaLandnr_Click() {
    // The search window is modal, so the target is looked at only after it has closed. If its text
    // is unchanged, nothing is read.
    search::frmLeit2::instance()->Show(1);
    core::SkiptaUmGrunn(1);
    tilLandnr_LostFocus();
}

// Switches between merging and moving. Fees, names and properties concern a move only, so their
// controls are hidden during a merge.
void frmfluttmats::chkSameina_Click() {
    core::Session& s = core::session();
    if (chkSameina->Value() == 1) {
        adapters::setVisible(frGjaldtaka, false);
        adapters::setVisible(chkHeiti, false);
        adapters::setVisible(chkfasteign, false);
        if (tilLandnrBox->Text() != intLandnr->Text()) {
            core::BirtaBodBox(QStringLiteral("Aðeins er hægt að sameina matshluta innan sömu landeignar"), 64);
            chkSameina->setValue(0);   // runs the unticked branch
            // Setting the value has already run the other branch in full, so going on would put
            // merge mode back over it.
            return;
        }
        sameiningarhamur();
        // The target is locked while merging, since changing it would break the condition just
        // tested.
        adapters::setEnabled(cmdFinnaLandnr, false);
        adapters::setEnabled(tilLandnrBox, false);
    } else {
        adapters::setVisible(frGjaldtaka, true);
        adapters::setVisible(chkHeiti, true);
        adapters::setVisible(chkfasteign, GerdLandeignar == u"L");
        chkfasteign->setValue(0);
        flutningshamur();
        adapters::setEnabled(cmdFinnaLandnr, s.gRettFlytjaMilliLoda);
        adapters::setEnabled(tilLandnrBox, s.gRettFlytjaMilliLoda);
    }
}

// Without properties no other structure has to go along, so the move may be carried out. With them
// the structures already staged are checked first.
void frmfluttmats::chkfasteign_Click() {
    if (chkfasteign->Value() == 0) adapters::setEnabled(cmdFramkvaema, true);
    else AthugaFyrstaFlutning();
}

// Checks the first moved row of the target and stops there. If no row is marked as moved, the
// execute button keeps its state.
void frmfluttmats::AthugaFyrstaFlutning() {
    for (int i = 1; i <= m_lstvTIL->listItems().Count(); ++i) {
        const ListItem* item = m_lstvTIL->listItems().Item(i);
        if (item->ForeColor() != kGraennFlutningur) continue;
        // An empty source cannot have anything left behind, so the request is skipped.
        if (lstvFRA->listItems().Count() > 0) {
            bool stopp = false;
            // The old number is used, not the row's text: the structure may have been renumbered
            // at the target, and the source knows it by its former number.
            AthugaMedflutning(intLandnr->Tag(), item->SubItems(kVarMhl), stopp);
        }
        return;
    }
}

// Finds structures that have to follow mhlnr when its properties move, and blocks the execute
// button while one of them is still at the source. stopp is only ever set to true here, so the
// caller must start it as false.
void frmfluttmats::AthugaMedflutning(const QString& landnr, const QString& mhlnr, bool& stopp) {
    QStringList numer;
    if (core::SendaBeidni(kMedflutningur, core::RequestText{core::raw(landnr), core::raw(mhlnr)}, 0) == 0) {
        QString r;
        while (core::getRec(r, 256) == 0) {
            const QString n = svid(r, 1);
            // This mark ends the list of numbers and is not one itself.
            if (n == u"&&&") break;
            numer << n;
        }
    }
    QString bod;
    // Numbers no longer in the source list have been moved already and are passed over. If the
    // answer is 01, 02 and 03 and the source still shows 02, the message names 02 alone and the
    // button is disabled.
    for (const QString& n : numer) {
        for (int i = 1; i <= lstvFRA->listItems().Count(); ++i)
            if (lstvFRA->listItems().Item(i)->Text() == n) {
                bod += n + QStringLiteral("\r\n");
                break;
            }
    }
    if (!bod.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Flytja verður einnig mhl ") + bod, 48, QStringLiteral("Flytja fasteign"));
        adapters::setEnabled(cmdFramkvaema, false);
        stopp = true;
    } else {
        adapters::setEnabled(cmdFramkvaema, true);
    }
}

// Expects the full key as FyllaMhlLista builds it, with letter and parcel, not the bare structure
// number.
bool frmfluttmats::ErLykillILista(const QString& lykill, KeyedListView& listi) { return listi.listItems().contains(lykill); }

void frmfluttmats::lstvFRA_Click() {
    if (fra()) adapters::setEnabled(cmdBaetaVid, true);
}

void frmfluttmats::lstvTIL_Click() {
    const ListItem* t = til();
    if (!t) return;
    // A moved row can be taken back only in move mode, a merged row in either. Rows without a mark
    // belong to the target already, so there is nothing to undo.
    const bool merkt = (t->ForeColor() == kGraennFlutningur && !Sameining) || t->ForeColor() == kGrarSameining;
    adapters::setEnabled(cmdTakaAf, merkt && core::session().gBreytingarhamur != 0);
}

void frmfluttmats::lstvTIL_BeforeLabelEdit(int& Cancel) {
    const ListItem* t = til();
    // Only a structure staged for a move can get a new number; those already at the target keep
    // theirs.
    if (!t || t->ForeColor() != kGraennFlutningur) Cancel = 1;
}

// Refuses a number that is taken on the target parcel. Setting Cancel keeps the old label.
void frmfluttmats::lstvTIL_AfterLabelEdit(int& Cancel, QString& NewString) {
    for (int i = 1; i <= m_lstvTIL->listItems().Count(); ++i)
        if (m_lstvTIL->listItems().Item(i)->Text() == NewString) {
            core::BirtaBodBox(QStringLiteral("Mhl númer ") + NewString + QStringLiteral(" er til fyrir á landeign nr:") +
                                  tilLandnrBox->Text() + QStringLiteral(" vinsamlegast leiðréttið"),
                              0, QStringLiteral("Villa"));
            Cancel = 1;
            return;
        }
}

void frmfluttmats::cmdAdur_Click() {
    // The flag is lowered before the batch window opens, so its value afterwards tells whether
    // something was changed there. If not, the lists are left as they are and no requests are
    // sent.
    setBreytt(false);
    search::hopGluggi().setHamur(1);
    const bool haetta = false;
    search::FaHop(Landnr + QStringLiteral(";1;"), true, haetta);
    if (!Breytt()) return;
    FyllaMhlLista(*lstvFRA, 1, intLandnr->Tag());
    FyllaMhlLista(*m_lstvTIL, 1, tilLandnrBox->Tag());
    if (m_lstvTIL->listItems().Count() == 0) FyllaMhlLista(*m_lstvTIL, 0, tilLandnrBox->Tag());
}

void frmfluttmats::Command4_Click() { Unload(); }

// Creates a window ready to be shown. Landnr is set before Load because Form_Load reads it at
// once. The window has no parent, so the caller is the one holding the pointer.
frmfluttmats* nyrFlutningsgluggi(const QString& landnr) {
    auto* f = new frmfluttmats;
    f->Landnr = landnr;
    f->Load();
    return f;
}

}  // namespace structurelist
