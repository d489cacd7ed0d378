/*
 * Runs the window in which a parcel is handed over, confirmed or sent back. StillaAfhendaMynd
 * takes the parcel and a mode, checks the parcel on the server, fills grid, note and class, brings
 * the mode's button to the front and shows the window modally; StillaSendaMynd leads there or to
 * the separate send window. Command1_Click then dispatches on the button's index. The session's
 * gIVinnslu tells whether a transaction is open, and leaving by the back button or the close box
 * first offers to roll it back.
 */
#include "frmAfhenda.h"

#include "afhendingarlistar.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "flokkar.h"
#include "formroutines.h"
#include "fpedit.h"
#include "fpmask.h"
#include "frmSenda.h"
#include "frmEydaStofnhl.h"
#include "frmVMhl.h"
#include "innskra.h"
#include "keyedtreeview.h"
#include "lodastada.h"
#include "matshlutalistaskil.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "statusline.h"
#include "structurelisthooks.h"
#include "textroutines.h"
#include "toflur.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"
#include "vinnsla.h"

#include <QHeaderView>
#include <QStyle>

#include <optional>

namespace delivery {
namespace {

constexpr int kStadaIVinnugrunni = 256;
constexpr int kStadaLodar = 311;
constexpr int kEkkiFundin = 100;
constexpr int kJa = 6;
constexpr int kNei = 7;
constexpr int kJaNei = 4;

// One row of the button table. The constructor turns each row into a member of the Command1 array
// under its index, and that index is what Command1_Click switches on.
struct Hnappur {
    int index;
    const char* caption;
    const char* tip;
    bool enabled;
    bool visible;
};
// Buttons 1 to 4 share one place; the mode's set-up brings its own to the front.
constexpr Hnappur kHnappar[] = {
    {0, "Til &baka", "", true, true},
    {1, "&Afhenda gögn", "Afhenda til Vistrels Íslands", false, true},
    {2, "&Afhenda sýslumanni.", "", false, true},
    {3, "&Staðfesta í Vistrel", "", false, false},
    {4, "&Frávísa", "", false, false},
};

const char* const kDalkar[] = {"Lnr", "Heiti eignar", "Tegund", "Mhlnr.", "B.stig", "Gjaldtaka", "Skýring"};

QString hamtexti(int hamur) {
    switch (hamur) {
    case kTilSyslumanns: return QStringLiteral("Afhenda landeign til sýslumanns");
    case kTilStofnunar: return QStringLiteral("Afhenda landeign til Falkrast");
    case kStadfestaIVistrel: return QStringLiteral("Staðfesta í Vistrel");
    case kFravisa: return QStringLiteral("Frávísa til upprunaaðila");
    default: return {};
    }
}

// Field 2 of the parcel's state record with the user number: the class stored for it; "" when none.
QString geymdurFlokkur(const QString& lykill) {
    // The user number goes along here, unlike in the fallback of StillaAfhendaMynd, which sends
    // the same request with the parcel alone.
    core::Session& s = core::session();
    if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(lykill), core::number(s.gNotandaNr)}, s.gBeidniFlagg) != 0)
        return {};
    QString faersla;
    return core::getRec(faersla, 256) == 0 ? core::SaekjaSvid(faersla, 2) : QString();
}

// Fills the class tree for the parcel and gives the class text the delivery window shows.
QString flokkstexti(const QString& lykill, bool allir) {
    core::frmFlokkar* f = core::frmFlokkar::instance();
    // Parcel and scope must be set before SaekjaFlokka, which runs without arguments.
    f->gstLandnr = lykill;
    f->allir = allir;
    f->SaekjaFlokka();
    const QString geymdur = geymdurFlokkur(lykill);
    // The form is looked up again after the server calls instead of trusting the first pointer; if
    // it is no longer loaded there is no tree to read, and the class is empty.
    core::frmFlokkar* opinn = core::frmFlokkar::ifLoaded();
    if (!opinn) return {};
    adapters::KeyedTreeView& tre = *opinn->Flokkview;
    adapters::TreeNode* valinn = tre.SelectedItem();
    const QString texti = valinn ? valinn->Text() : QString();
    // Without a stored class the tree must not keep a selection, since Command2_Click copies
    // whatever node is selected into the window.
    if (geymdur.isEmpty()) {
        if (valinn) valinn->setSelected(false);
        tre.setSelectedItem(nullptr);
        return {};
    }
    // The code is the part before the colon: a node "A1: Text" matches a stored "A1" and is used
    // as it stands. Otherwise the node with the stored code's key is selected and its text is
    // returned.
    if (geymdur == core::SaekjaSvid(texti, 1, QStringLiteral(":"))) return texti;
    if (!core::VeljaHnut(tre, core::flokkurKey(geymdur))) return {};
    return tre.SelectedItem() ? tre.SelectedItem()->Text() : QString();
}

// False when the building official's group holds a parcel with error lines.
bool hopurAnVillna(const QString& lykill) {
    core::ListiSafn safn = core::colListi();
    bool spyrja = false;
    // No group to go through counts as free of errors, so the caller leaves the hand-over button
    // as it is.
    if (!search::SpyrjaUmHaettVidHop(lykill + QStringLiteral(";1;"), safn, spyrja) || !safn) return true;
    for (const core::clsListi& l : *safn) {
        QString listi = QStringLiteral("999");
        // The first parcel that gets False ends the walk: in a group of three where the second has
        // error lines, the third is not asked about.
        if (!FaVillulista(l.Gildi, listi)) return false;
    }
    return true;
}

}  // namespace

frmAfhenda* frmAfhenda::instance() { return adapters::globalForm<frmAfhenda>().get(); }
frmAfhenda* frmAfhenda::ifLoaded() { return adapters::globalForm<frmAfhenda>().ifLoaded(); }

frmAfhenda::frmAfhenda(QWidget* parent) : adapters::VbForm(QStringLiteral("frmAfhenda"), parent) {
    using namespace adapters;
    setCaption(QStringLiteral("Afhending gagna"));
    auto label = [this](const QString& text, const char* name) { return named(new VbLabel(text, this), QString::fromLatin1(name)); };
    txtPLandnr = named(new FpText(this), QStringLiteral("txtPLandnr"));
    txtPLandnr->setToolTip(QStringLiteral("Landeignanúmer lóðar"));
    txtPHeiti = named(new FpText(this), QStringLiteral("txtPHeiti"));
    labSveit = label(QString(), "labSveit");
    labSveit->setToolTip(QStringLiteral("Sveitarfélag lóðar"));
    txtINotId = named(new FpLongInteger(this), QStringLiteral("txtINotId"));
    txtINotId->setToolTip(QStringLiteral("Notandanúmer sendanda"));
    txtPNafnNot = named(new FpText(this), QStringLiteral("txtPNafnNot"));
    txtPNafnNot->setToolTip(QStringLiteral("Notandanafn sendanda"));
    // The sender and the class come from the session and the class tree, never from typing.
    for (FpEdit* e : std::initializer_list<FpEdit*>{txtPLandnr, txtPHeiti, txtINotId, txtPNafnNot}) e->setControlType(1);

    sprVinnugr = named(new SpreadGrid(this), QStringLiteral("sprVinnugr"));
    sprVinnugr->setToolTip(QStringLiteral("Eignir á lóðinni"));
    sprVinnugr->setMaxCols(7);
    sprVinnugr->setMaxRows(20);
    sprVinnugr->setColHidden(0, true);
    const double breiddir[] = {8, 22, 9, 7, 7, 9, 24};
    // Grid columns count from 1 and row 0 is the heading, while both arrays count from 0. The
    // seven headings, the seven widths, MaxCols and this loop's bound must change together.
    for (int c = 1; c <= 7; ++c) {
        sprVinnugr->SetText(c, 0, QString::fromUtf8(kDalkar[c - 1]));
        sprVinnugr->setColWidth(c, breiddir[c - 1]);
    }

    Label2 = label(QStringLiteral("Flokkun"), "Label2");
    fpFlokkur = named(new FpText(this), QStringLiteral("fpFlokkur"));
    fpFlokkur->setControlType(1);
    Command2 = named(new VbButton(QStringLiteral("..."), this), QStringLiteral("Command2"));
    QFont feitt = Command2->font();
    feitt.setBold(true);
    Command2->setFont(feitt);
    Label1 = label(QStringLiteral("Skýringar / Athugasemdir"), "Label1");
    fpAth = named(new VbTextBox(this, true), QStringLiteral("fpAth"));
    fpAth->setMaxLength(499);
    labSkyring = label(QString(), "labSkyring");
    labSkyring->setFont(feitt);
    // All five buttons carry the same object name and differ only by index. At first only button 0
    // is enabled; StillaAfhendaMynd opens the others according to mode and rights.
    for (const Hnappur& h : kHnappar) {
        auto* b = named(new VbButton(QString::fromUtf8(h.caption), this), QStringLiteral("Command1"));
        if (*h.tip) b->setToolTip(QString::fromUtf8(h.tip));
        adapters::setEnabled(b, h.enabled);
        adapters::setVisible(b, h.visible);
        Command1.add(b, h.index);
    }
    txtvalid = named(new VbTextBox(this), QStringLiteral("txtvalid"));
    adapters::setEnabled(txtvalid, false);
    adapters::setVisible(txtvalid, false);

    Move(txtPLandnr, 120, 120, 1500, 315);
    Move(txtPHeiti, 1740, 120, 4200, 315);
    Move(labSveit, 6060, 150, 2400, 255);
    Move(txtINotId, 120, 540, 1000, 315);
    Move(txtPNafnNot, 1240, 540, 4700, 315);
    Move(sprVinnugr, 120, 960, 8340, 2400);
    {
        // the last column, "Skýring", takes the room the others leave beside the scroll bar, so that
        // its heading shows whole without scrolling
        QHeaderView* h = sprVinnugr->horizontalHeader();
        // The header view counts from 0, so sections 0 to 5 are grid columns 1 to 6, and section 6
        // is column 7. The grid must already have its final size from Move, as the room is worked
        // out from its width.
        int used = 0;
        for (int c = 0; c < 6; ++c) used += h->sectionSize(c);
        const int room = sprVinnugr->width() - 2 * sprVinnugr->frameWidth() -
                         sprVinnugr->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - used - 1;
        const int last = h->sectionSize(6);
        // Scales the column's width by the share of pixels that is free: with 240 pixels taken and
        // 200 free, 24 becomes 20. The tests prevent a division by zero and a width of zero or
        // less, and a column that already fits is not stretched.
        if (last > 0 && room > 0 && room < last) sprVinnugr->setColWidth(7, breiddir[6] * room / last);
    }
    Move(Label2, 120, 3510, 1000, 255);
    Move(fpFlokkur, 1240, 3480, 6700, 315);
    Move(Command2, 8040, 3480, 420, 315);
    Move(Label1, 120, 3900, 3000, 255);
    Move(fpAth, 120, 4170, 8340, 1200);
    Move(labSkyring, 120, 5520, 4500, 255);
    for (int i = 1; i <= 4; ++i) Move(Command1(i), 4800, 5820, 2200, 375);
    Move(Command1(0), 7140, 5820, 1320, 375);
    adapters::setWidth(this, 8700);
    adapters::setHeight(this, 6700);

    // One routine serves the whole array. The index is captured by value because it is a parameter
    // that is gone by the time the button is clicked.
    Command1.wire([this](VbButton* b, int index) {
        connect(b, &VbButton::Click, this, [this, index] { vb::handler([&] { Command1_Click(index); }); });
    });
    connect(Command2, &VbButton::Click, this, [this] { vb::handler([&] { Command2_Click(); }); });
}

void frmAfhenda::Form_Load() {
    core::SynaForm(this);
    adapters::SpreadGrid& g = *sprVinnugr;
    g.setBackColor(adapters::vbcolor::Window);
    g.setForeColor(adapters::vbcolor::WindowText);
    g.setShadowColor(core::session().gSkuggalitur);
    // Column -1 with row -1 addresses the whole sheet, so the single setLock below covers every
    // cell. Both must be set before it.
    g.setCol(-1);
    g.setRow(-1);
    g.setLock(true);
}

QString frmAfhenda::fpAthText() const { return fpAth->Text(); }
QString frmAfhenda::txtPLandnrText() const { return txtPLandnr->Text(); }
QString frmAfhenda::txtPHeitiText() const { return txtPHeiti->Text(); }
QString frmAfhenda::labSveitCaption() const { return labSveit->Caption(); }

// Cuts the class code out of the shown text, "A1: Text" giving "A1". With no class shown the
// result is one space, so callers do not get an empty string and must not test for one.
QString frmAfhenda::flokkskodi() const {
    const QString kodi = core::SaekjaSvid(fpFlokkur->Text(), 1, QStringLiteral(":"));
    return kodi.isEmpty() ? QStringLiteral(" ") : kodi;
}

void frmAfhenda::Command2_Click() {
    core::frmFlokkar* f = core::frmFlokkar::instance();
    // Modal, so the next lines run once the user is done with the tree. If the form was unloaded
    // or no node is selected, the class shown stays as it was.
    f->Show(1);
    if (core::frmFlokkar* opinn = core::frmFlokkar::ifLoaded())
        if (adapters::TreeNode* n = opinn->Flokkview->SelectedItem()) fpFlokkur->setText(n->Text());
}

void frmAfhenda::Command1_Click(int Index) {
    // the note is cleaned in its box, as every request takes it from there
    fpAth->setText(core::typed(fpAth->Text()).text());
    // The trimmed note is taken before doEvents lets waiting events run, so the action works with
    // the text as it stood at the click.
    m_skyring = vb::Trim(fpAth->Text());
    adapters::doEvents();
    switch (Index) {
    case 0: tilBaka(); break;
    case 1:
    case 2: afhenda(Index); break;
    case 3: stadfesta(); break;
    case 4: fravisa(); break;
    default: break;
    }
}

void frmAfhenda::tilBaka() {
    // Only a deletion window that already exists is touched; findForm gives nothing to cast
    // otherwise.
    if (auto* eyda = qobject_cast<parcels::frmEydaStofnhl*>(adapters::findForm(QStringLiteral("frmEydaStofnhl"))))
        eyda->VerdurAdStadfesta = false;
    // The transaction is settled before anything is unloaded, so a user who answers No keeps both
    // this window and the class tree.
    if (!sleppaVinnslu()) return;
    search::afhladaGlugga(QStringLiteral("frmFlokkar"));
    Unload();
}

// True when the window may go: either no transaction is open, or the user agreed to drop it and it
// has been rolled back. On False the transaction is still open and the caller must stay.
bool frmAfhenda::sleppaVinnslu() {
    if (!core::session().gIVinnslu) return true;
    if (core::BirtaBodBox(QStringLiteral("Hætta við staðfestingu/afhendingu?"), kJaNei) == kNei) return false;
    core::AfturkallaVinnslu();
    return true;
}

// Only the close box asks here. An Unload from code, as in tilBaka, passes without a question, so
// such code has to settle the transaction itself first. A nonzero Cancel keeps the window.
void frmAfhenda::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // A group's hand-over leaves the window open inside the transaction: the close box must not leave it
    // open on the server, for the next begin would then send nothing and commit its records with it.
    if (UnloadMode == adapters::vbFormControlMenu && !sleppaVinnslu()) Cancel = 1;
}

// Rolls back without asking, unlike sleppaVinnslu, and does nothing when no transaction is open.
void afturkallaOpna() {
    if (core::session().gIVinnslu) core::AfturkallaVinnslu();
}

void StillaAfhendaMynd(const QString& lykill, const QString& heiti, const QString& sveitarfelag, int hamur,
                       const QString& birtLandnr) {
    core::Session& s = core::session();
    // Each step is a lambda of its own, so a return inside one ends that step alone and the set-up
    // goes on with the next.
    vb::Steps steps(vb::passOver);
    bool landupplysingar = false;
    bool engarRadir = false;
    // Starts as not found, so a request step that ends before assigning it is treated like a
    // parcel the server does not know.
    int svar = kEkkiFundin;
    steps.run([&] {
        svar = core::SendaBeidni(kStadaIVinnugrunni, core::RequestText{core::raw(lykill), core::number(s.gNotandaNr)},
                                 s.gBeidniFlagg);
    });
    // A parcel missing from the work database may still be opened by a user with the
    // land-information right, if its state record has W in field 1 and EYL or SAL in field 2. Any
    // other nonzero answer goes straight to the status line message.
    if (svar == kEkkiFundin && s.gRettLandupplysingar) {
        landupplysingar = true;
        steps.run([&] {
            if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(lykill)}, s.gBeidniFlagg) != 0) return;
            QString faersla;
            if (core::getRec(faersla, 256) != 0) return;
            const QString tegund = core::SaekjaSvid(faersla, 2);
            if (core::SaekjaSvid(faersla, 1) == u"W" && (tegund == u"EYL" || tegund == u"SAL")) {
                svar = 0;
                // The reply now waiting belongs to the state request, not to the list of
                // properties, so the grid must not be filled from it.
                engarRadir = true;
            }
        });
    }
    if (svar != 0) {
        core::SetjaStodu(QStringLiteral("Landeign fannst ekki vinnugrunni"));
        return;
    }
    core::SkrifaLogg(QStringLiteral("Stilla afhenda mynd fyrir landeign ") + birtLandnr);
    frmAfhenda* f = frmAfhenda::instance();
    steps.run([&] {
        f->txtPLandnr->setText(birtLandnr);
        // The Tag holds the key used in requests, while the Text holds the number shown to the
        // user. The check and the note below read the Tag.
        f->txtPLandnr->setTag(lykill);
        f->txtPHeiti->setText(heiti);
        f->txtINotId->setText(vb::Trim(core::statusLine().panelText(core::StatusPanel::panVer)));
        f->txtPNafnNot->setText(core::statusLine().panelText(core::StatusPanel::panNot));
        f->labSveit->setCaption(sveitarfelag);
    });
    // A group's next parcel comes into the window that is still open: no row of the parcel before it
    // may stay under the new one (nor reach its receipt list).
    steps.run([&] { core::HreinsaToflu(f->sprVinnugr); });
    if (!engarRadir) {
        adapters::SpreadGrid& g = *f->sprVinnugr;
        QString faersla;
        // These records are still the reply to the first request, so no other request may be sent
        // between that one and this loop. The grid starts with 20 rows, and a 21st record makes it
        // grow to 21. The block spans one row over all columns, so one record fills one line.
        for (int n = 1; core::getRec(faersla, 380) == 0; ++n)
            steps.run([&] {
                if (n > g.MaxRows()) g.setMaxRows(n);
                g.setBlockMode(true);
                g.setRow(n);
                g.setRow2(n);
                g.setCol(1);
                g.setCol2(g.MaxCols());
                g.setClip(faersla);
                g.setBlockMode(false);
            });
    }
    // A parcel found only in the work database cannot go the confirming way and is switched to the
    // hand-over to the magistrate. This must come before the caption, the buttons and the class
    // scope, which all follow hamur. No answer counts as no and keeps the mode.
    if (hamur == kStadfestaIVistrel && core::AthugaAdeinsIVinnugrunni(core::RequestText::bare({core::raw(lykill)})).value_or(false)) hamur = kTilSyslumanns;

    const QString texti = hamtexti(hamur);
    f->labSkyring->setCaption(texti);
    // An empty optional leaves that property untouched. The window may be reused for a group's
    // next parcel, so what a mode does not set stays as the mode before it left it.
    auto stilla = [&](int i, std::optional<bool> synilegur, std::optional<bool> virkur) {
        if (synilegur) adapters::setVisible(f->Command1(i), *synilegur);
        if (virkur) adapters::setEnabled(f->Command1(i), *virkur);
    };
    switch (hamur) {
    case kTilSyslumanns:
        // The right for this mode is copied to gRettarSvar and decides the button: zero hides and
        // disables it.
        s.gRettarSvar = s.gRettAfhendaSyslara;
        f->setCaption(texti);
        stilla(1, false, false);
        stilla(2, s.gRettarSvar != 0, s.gRettarSvar != 0);
        stilla(3, false, std::nullopt);
        f->Command1(2)->raise();
        break;
    case kTilStofnunar:
        s.gRettarSvar = s.gRettAfhendaQvr;
        stilla(1, s.gRettarSvar != 0, s.gRettarSvar != 0);
        stilla(2, false, false);
        stilla(3, false, std::nullopt);
        f->Command1(1)->raise();
        break;
    case kStadfestaIVistrel:
        // Button 1 is only disabled and may still be visible in the same place, which is why
        // button 3 has to be raised above it.
        f->setCaption(texti);
        stilla(1, std::nullopt, false);
        stilla(2, false, false);
        stilla(3, true, true);
        f->Command1(3)->raise();
        break;
    case kFravisa:
        f->setCaption(texti);
        stilla(1, std::nullopt, false);
        stilla(2, false, false);
        stilla(3, false, std::nullopt);
        stilla(4, true, true);
        f->Command1(4)->raise();
        break;
    default: break;
    }

    if (hamur == kTilStofnunar) {
        QString listi = QStringLiteral("999");
        const bool anVillna = FaVillulista(f->txtPLandnr->Tag(), listi);
        // A failed check blocks the hand-over only for a building official, and not when the
        // parcel came in through the land-information fallback. For other users the lines are
        // shown and the button stays as their right set it.
        if (!anVillna && s.gByggingarfulltrui && !landupplysingar) adapters::setEnabled(f->Command1(1), false);
        if (s.gByggingarfulltrui && !hopurAnVillna(lykill)) {
            adapters::setEnabled(f->Command1(1), false);
            // Leaves before the note and the class are fetched and before Show is reached.
            return;
        }
    }
    steps.run([&] { f->fpAth->setText(FaAthugasemdLandeignar(f->txtPLandnr->Tag())); });
    QString flokkur;
    steps.run([&] { flokkur = flokkstexti(lykill, hamur == kTilSyslumanns || hamur == kStadfestaIVistrel); });
    // The text is set outside the step, so if fetching the class ends early the box is emptied
    // instead of keeping the class of the parcel before.
    f->fpFlokkur->setText(flokkur);
    // The confirmation hands a group parcel over in the window that is already open.
    if (!f->isShownModally()) f->Show(1);
    core::FelaStundaglas();
}

// Chooses between two windows: any nonzero hamur leads to the hand-over window, with the mode
// fixed to kTilStofnunar whatever the number was, and zero opens the send window.
void StillaSendaMynd(const QString& svfn, const QString& hluti, const QString& lykill, const QString& heiti, int hamur,
                     const QString& birtLandnr) {
    vb::Steps steps(vb::passOver);
    if (hamur != 0) {
        QString sveit;
        // The municipality is looked up by svfn and hluti joined into one key. If the step fails,
        // the name stays empty and the window still opens.
        steps.run([&] { sveit = core::FaHeitiSveitarfelags(svfn + hluti, QStringLiteral("S")); });
        StillaAfhendaMynd(lykill, heiti, sveit, kTilStofnunar, birtLandnr);
        return;
    }
    search::frmSenda* f = search::frmSenda::instance();
    steps.run([&] {
        f->txtPLandnr->setText(birtLandnr);
        f->txtPLandnr->setTag(lykill);
        f->txtPHeiti->setText(heiti);
    });
    steps.run([&] {
        structurelist::frmVMhl* listi = structurelist::frmVMhl::ifLoaded();
        // The sender is the user number in the Tag of the structure list's first send button, with
        // the name looked up for it. If that list is not loaded or the Tag is empty, the status
        // line's own user is taken instead.
        const QString fra = listi ? listi->butSenda(0)->Tag() : QString();
        if (fra.isEmpty()) {
            f->txtINotId->setText(vb::Trim(core::statusLine().panelText(core::StatusPanel::panVer)));
            f->txtPNafnNot->setCaption(core::statusLine().panelText(core::StatusPanel::panNot));
        } else {
            f->txtINotId->setText(fra);
            f->txtPNafnNot->setCaption(core::FaNotanda(core::raw(fra)));
        }
    });
    steps.run([&] { f->fpAth->setText(FaAthugasemdLandeignar(lykill)); });
    steps.run([&] {
        // Shown without the modal argument, so this function returns while the window is still
        // open.
        f->Show();
        f->txtINyrNot->setFocus();
    });
}

}  // namespace delivery
