/*
 * Shows a parcel's structures and their assessment units as a tree with check boxes, and files the
 * ticked nodes as a request for a new assessment stage. OpnaMhlEiningar sets the parcel, name and
 * mode, shows the window and then loads the tree from the server. A stage is chosen in a modal
 * picker that hands its answer back through the hidden box txtGeymsla. The tree itself is the
 * working data: a node's number is its key after a leading K, its two stages are in the tag, and a
 * bold structure takes its units along in a construction-stage change.
 */
#include "FrmMhlEiningarVQ.h"

#include "beidni.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmBstig.h"
#include "keyedtreeview.h"
#include "kodalistar.h"
#include "requesttext.h"
#include "session.h"
#include "textroutines.h"
#include "vbcolor.h"
#include "vbcontrols.h"
#include "vbkeys.h"
#include "vbmenu.h"
#include "velja.h"

#include <QCursor>
#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace structurelist {

using namespace adapters;

namespace {

constexpr int kMhlOgEiningar = 423;
constexpr int kSvarYes = 6;
constexpr int kStyleYesNo = 4;

// The text must begin with f2, because the construction-stage change takes the first two
// characters of a structure's text as its number. f3 is padded to 30 characters, not cut, so that
// the stages line up: "01", "Hus", "B2", "7" gives "01 Hus", 27 more spaces, then " bstig=B2
// mstig=7".
QString nodeText(const QString& f2, const QString& f3, const QString& f4, const QString& f5) {
    return f2 + u' ' + f3.leftJustified(30, u' ') + QStringLiteral(" bstig=") + f4 + QStringLiteral(" mstig=") + f5;
}

}  // namespace

// Nothing is returned: gMarkreitur names the box that takes the choice, so it is set before the
// modal Show, and the callers read txtGeymsla afterwards. A table that cannot be read only brings
// up the message villa; the picker opens all the same.
void FrmMhlEiningarVQ::veljaStig(const QString& tafla, const QString& villa, const QString& caption) {
    core::frmBstig* picker = core::frmBstig::instance();
    if (!core::FyllaKodalista(*picker->lstBstig, tafla, 2, true)) core::BirtaBodBox(villa, 48);
    core::pickers().gMarkreitur = txtGeymsla;
    if (!caption.isEmpty()) picker->setCaption(caption);
    picker->Show(1);
}

FrmMhlEiningarVQ* FrmMhlEiningarVQ::instance() { return globalForm<FrmMhlEiningarVQ>().get(); }
FrmMhlEiningarVQ* FrmMhlEiningarVQ::ifLoaded() { return globalForm<FrmMhlEiningarVQ>().ifLoaded(); }

FrmMhlEiningarVQ::FrmMhlEiningarVQ(QWidget* parent) : VbForm(QStringLiteral("FrmMhlEiningarVQ"), parent) {
    setCaption(QStringLiteral("Mhl & einingar"));
    Label1 = named(new VbLabel(QStringLiteral("Label1"), this), QStringLiteral("Label1"));
    trvListi = named(new KeyedTreeView(this), QStringLiteral("trvListi"));
    // A fixed-width font keeps the padded columns of nodeText aligned.
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    trvListi->setFont(courier);
    trvListi->setCheckboxes(true);
    // Kept in a member because setTeg replaces the label's text in request mode and has to put
    // this one back.
    m_skyring = QStringLiteral(
        "Breytingar gerðar á byggingarstigi hér eru framkvæmdar beint á Vistrel. Byggingarstig matshluta og "
        "matseininga fylgjast að upp að fokheldi (byggingarstig B2).  Byggingarstig matshluta getur aldrei verið "
        "lægra en byggingarstig matseiningar.");
    lblSkyring = named(new VbLabel(m_skyring, this), QStringLiteral("lblSkyring"));
    lblSkyring->setWordWrap(true);
    cmdBstig = named(new VbButton(QStringLiteral("Bstig"), this), QStringLiteral("cmdBstig"));
    setToolTipText(cmdBstig, QStringLiteral("Velja byggingarstig"));
    cmdBeidni = named(new VbButton(QStringLiteral("Beiðni"), this), QStringLiteral("cmdBeidni"));
    setToolTipText(cmdBeidni, QStringLiteral("Beiðni um breytt matsstig"));
    adapters::setVisible(cmdBeidni, false);
    cmdTilBaka = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    // Never seen by the user; it only carries the chosen stage code from the picker to the click
    // handlers.
    txtGeymsla = named(new VbTextBox(this), QStringLiteral("txtGeymsla"));
    adapters::setVisible(txtGeymsla, false);

    // The menu is created without a parent, so the destructor has to delete it.
    mnuval = new VbMenu(QStringLiteral("mnuval"), QStringLiteral("Bstig"));
    mnuBreytaBstig = mnuval->addItem(QStringLiteral("mnuBreytaBstig"), QStringLiteral("Breyta byggingarstigi"));
    mnuVeljaAlltImhl = mnuval->addItem(QStringLiteral("mnuVeljaAlltImhl"), QStringLiteral("Velja allt í matshluta"));
    mnuTakaHakidAf = mnuval->addItem(QStringLiteral("mnuTakaHakidAf"), QStringLiteral("Taka hakið af öllu í matshluta"));
    mnuBeidni = mnuval->addItem(QStringLiteral("mnuBeidni"), QStringLiteral("Beiðni um breytt matsstig"));
    // The starting state matches m_teg = 1: request controls hidden, stage controls shown. setTeg
    // switches both pairs.
    mnuBeidni->setVisible(false);
    mnuval->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBstig);
    buttons->addWidget(cmdBeidni);
    buttons->addStretch();
    buttons->addWidget(cmdTilBaka);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Label1);
    rows->addWidget(trvListi, 1);
    rows->addWidget(lblSkyring);
    rows->addLayout(buttons);
    resize(620, 480);

    connect(cmdTilBaka, &VbButton::Click, this, [this] { vb::handler([&] { cmdTilBaka_Click(); }); });
    connect(cmdBstig, &VbButton::Click, this, [this] { vb::handler([&] { cmdBstig_Click(); }); });
    connect(cmdBeidni, &VbButton::Click, this, [this] { vb::handler([&] { cmdBeidni_Click(); }); });
    connect(trvListi, &KeyedTreeView::MouseUp, this,
            [this](int b, int s, int x, int y) { vb::handler([&] { trvListi_MouseUp(b, s, x, y); }); });
    connect(mnuBreytaBstig, &VbMenu::Click, this, [this] { vb::handler([&] { mnuBreytaBstig_Click(); }); });
    connect(mnuVeljaAlltImhl, &VbMenu::Click, this, [this] { vb::handler([&] { mnuVeljaAlltImhl_Click(); }); });
    connect(mnuTakaHakidAf, &VbMenu::Click, this, [this] { vb::handler([&] { mnuTakaHakidAf_Click(); }); });
    connect(mnuBeidni, &VbMenu::Click, this, [this] { vb::handler([&] { mnuBeidni_Click(); }); });
}

FrmMhlEiningarVQ::~FrmMhlEiningarVQ() { delete mnuval; }

// MLandnr is a plain field, so assigning it does not redraw the label; set it before calling
// setMHeiti or setTeg.
void FrmMhlEiningarVQ::showLabel() { Label1->setCaption(MLandnr + u' ' + m_heiti); }

void FrmMhlEiningarVQ::setMHeiti(const QString& heiti) {
    m_heiti = heiti;
    showLabel();
}

// Only 2 selects request mode; any other value gives the construction-stage controls.
void FrmMhlEiningarVQ::setTeg(int teg) {
    m_teg = teg;
    showLabel();
    // An open window asked for in the other mode takes that mode's controls.
    const bool beidni = teg == 2;
    mnuBeidni->setVisible(beidni);
    mnuBreytaBstig->setVisible(!beidni);
    adapters::setVisible(cmdBeidni, beidni);
    adapters::setVisible(cmdBstig, !beidni);
    lblSkyring->setCaption(beidni ? QStringLiteral("Hakaðu við þá mhl eða matseiningar sem þú vilt fá endurmetið")
                                  : m_skyring);
}


// Fills the tree from a record stream in which units follow their structure. Also called after a
// stage change, to show the stages the server now holds; the reload drops ticks and bold marks.
bool FrmMhlEiningarVQ::SaekjMhlogEiningar() {
    if (core::SendaBeidni(kMhlOgEiningar, core::RequestText{core::raw(MLandnr)}, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að sækja upplýsingar um mhl og matseiningar"));
        return false;
    }
    TreeNodes& nodes = trvListi->nodes();
    // Cleared only once the request has been accepted, so a refused reload leaves the old nodes in
    // place.
    nodes.Clear();
    TreeNode* mhl = nullptr;
    QString rec;
    while (core::getRec(rec, 250) == 0) {
        const QString kind = core::SaekjaSvid(rec, 1);
        if (kind != u"M" && kind != u"E") continue;
        const QString f2 = core::SaekjaSvid(rec, 2), f3 = core::SaekjaSvid(rec, 3);
        const QString f4 = core::SaekjaSvid(rec, 4), f5 = core::SaekjaSvid(rec, 5);
        // Structures and units share one key space, and readers strip the K again with mid(1): f2
        // "01" becomes "K01".
        const QString key = u'K' + f2;
        // A repeated structure record adds no node but becomes the current structure again, so the
        // units after it land under the existing node.
        if (kind == u"M" && nodes.contains(key)) {
            mhl = nodes.find(key);
            continue;
        }
        // A unit before any structure, or one already in the tree, has no place to go.
        if (kind == u"E" && (!mhl || nodes.contains(key))) continue;
        TreeNode* node = kind == u"M" ? nodes.Add(key, nodeText(f2, f3, f4, f5))
                                      : nodes.Add(mhl, tvwChild, key, nodeText(f2, f3, f4, f5));
        // The stage change reads these back as fields 1 (construction stage) and 2 (assessment
        // stage) of the tag, so their order must stay.
        node->setTag(f4 + u';' + f5);
        // Yellow marks a node whose two stages differ.
        if (f4 != f5) node->setBackColor(RGB(255, 255, 0));
        if (kind == u"M") mhl = node;
    }
    return true;
}

void FrmMhlEiningarVQ::cmdTilBaka_Click() { Unload(); }

// An empty tree gets no menu, as its commands work on nodes.
void FrmMhlEiningarVQ::trvListi_MouseUp(int Button, int, int, int) {
    if (trvListi->nodes().Count() > 0 && Button == vbkey::RightButton) popupMenu(mnuval, QCursor::pos());
}

void FrmMhlEiningarVQ::mnuVeljaAlltImhl_Click() { HakaVidMatshluta(true); }
void FrmMhlEiningarVQ::mnuTakaHakidAf_Click() { HakaVidMatshluta(false); }

// A null tree counts as not having the key. The const_cast is there to reach nodes(); the lookup
// changes nothing.
bool ErHnuturTil(const QString& key, const KeyedTreeView* tree) {
    return tree && const_cast<KeyedTreeView*>(tree)->nodes().contains(key);
}

// Climbs from the selected node to its top-level ancestor, so a selected unit yields its
// structure. Null when there is no tree or no selection.
TreeNode* FaRotarhnut(const KeyedTreeView* tree) {
    TreeNode* node = tree ? tree->SelectedItem() : nullptr;
    while (node && node->Parent()) node = node->Parent();
    return node;
}

// Works on the structure of the selected node, whether that node is the structure or one of its
// units. Bold is more than looks: the stage change sends a bold structure with mark "1" and then
// skips its units.
void FrmMhlEiningarVQ::HakaVidMatshluta(bool flag) {
    TreeNode* root = FaRotarhnut(trvListi);
    if (!root) return;
    root->setChecked(flag);
    root->setExpanded(true);
    root->setBold(flag);
    for (TreeNode* child = root->Child(); child; child = child->Next()) child->setChecked(flag);
}

void FrmMhlEiningarVQ::mnuBeidni_Click() { cmdBeidni_Click(); }

// Works in three steps: fold fully ticked structures, build the list of numbers, then ask for the
// stage and file the request. The node pointers in order are used to the end, so the tree must not
// be reloaded in between.
void FrmMhlEiningarVQ::cmdBeidni_Click() {
    const std::vector<TreeNode*> order = trvListi->nodes().preorder();
    // A structure all of whose units are ticked stands for them.
    QString last;
    for (TreeNode* node : order) {
        TreeNode* parent = node->Parent();
        if (!node->Checked() || node->Children() > 0 || !parent || parent->Checked()) continue;
        // Preorder keeps a structure's units together, so last makes the count run once, at the
        // first ticked unit. Counting from there is enough: with three units and only the second
        // and third ticked it finds 2, not 3, and the structure stays unticked.
        if (parent->Key() != last) {
            int ticked = 0;
            for (TreeNode* n = node; n; n = n->Next()) ticked += n->Checked() ? 1 : 0;
            if (ticked == parent->Children()) parent->setChecked(true);
        }
        last = parent->Key();
    }
    QString listi, sep;
    for (TreeNode* node : order) {
        if (!node->Checked()) continue;
        TreeNode* parent = node->Parent();
        // A structure goes in by its own number and a single unit as structure-unit, while units
        // under a ticked structure are left out. Ticked K02 and, under an unticked K03, ticked
        // K0301 give "02,03-0301".
        if (!parent) listi += sep + node->Key().mid(1);
        else if (!parent->Checked()) listi += sep + parent->Key().mid(1) + u'-' + node->Key().mid(1);
        else continue;
        sep = QStringLiteral(",");
    }
    if (listi.isEmpty()) return;

    // An earlier request's code stays in txtGeymsla: closing the picker then chooses it again.
    for (;;) {
        veljaStig(QStringLiteral("BSTIG"), QStringLiteral("Tókst ekki að sækja matsstig"),
                QStringLiteral("Veldu það matsstig sem óskað er eftir"));
        if (!txtGeymsla->Text().isEmpty()) {
            // The stage travels as text at the end of the list; there is no separate field for it
            // in the call below.
            listi += QStringLiteral(". Óskað eftir matstigi ") + txtGeymsla->Text();
            break;
        }
        // Yes leaves the loop and files the request without naming a stage; any other answer opens
        // the picker again.
        if (core::BirtaBodBox(QStringLiteral("Ekkert matsstig valið er það rétt? (Ath. tvísmellið á matsstig til að velja)"),
                              kStyleYesNo) == kSvarYes)
            break;
    }
    if (core::OskaEftirMatsstigi(MLandnr, listi, QStringLiteral("MAT"), QString())) {
        // Ticks are cleared only on success, so after a failure the selection is still there for
        // another try.
        for (TreeNode* node : order) node->setChecked(false);
    } else {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að skrá beiðni eða beiðni þegar til á þetta landnúmer"));
    }
}

// May be handed a window that is already open, which is then turned to the new parcel and mode.
void OpnaMhlEiningar(const QString& landnr, const QString& heiti, int teg) {
    FrmMhlEiningarVQ* f = FrmMhlEiningarVQ::instance();
    // Goes first, since both setters below draw it into the label and the load sends it to the
    // server.
    f->MLandnr = landnr;
    f->setMHeiti(heiti);
    f->setTeg(teg);
    f->Show();
    core::MidjaForm(f);
    // f must not be used after this line, as the window may have been unloaded.
    if (!f->SaekjMhlogEiningar()) f->Unload();
}

}  // namespace structurelist
