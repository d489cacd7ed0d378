/*
 * Collects the parcels to be merged in a grid, checks them, registers the merge on the server and
 * passes the combined area to the parcel form. A parcel counts as kept when its number cell is
 * red; merkja writes that colour and erHaldid reads it. SaekjaSamruna can fill the grid and
 * gsamrunicol from a merge stored earlier, and the confirmation compares the two to clear stored
 * rows that have left the grid. cmdStadfesta_Click ends in afhenda, which hides this window
 * instead of closing it, so that the parcel form can still read the grid.
 */
#include "frmSamruni.h"

#include "krokar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "frmLeit.h"
#include "searchhooks.h"
#include "samrunaskil.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vinnsla.h"
#include "vinnugluggar.h"

#include <QCursor>

namespace parcels {
namespace {

constexpr int kSaekjaVistadanSamruna = 894;
constexpr int kSkraSamrunaGogn = 893;
constexpr int kSkraSamruna = 788;
constexpr int kSkraAthugasemd = 655;
constexpr int kFaLodSamruni = 565;

constexpr long kRed = adapters::RGB(255, 0, 0);
constexpr long kBlack = 0;
constexpr int kAnswerYes = 6;
constexpr int kKeyD = 68;
constexpr int kKeyH = 72;
constexpr int kCtrl = 2;
// Column 2 is the number shown to the user, column 7 the key that goes to the server. Columns 6 to
// 8 get zero width in the constructor and serve only the code.
constexpr int kColKept = 1, kColLnr = 2, kColHeiti = 3, kColStaerd = 4, kColEining = 5, kColEignir = 6,
              kColLandnr = 7, kColFasteignir = 8;

}  // namespace

// A function-local static, built on first use and shared by all callers. installHooks puts the
// parcel form's opener in it, so this code needs no include of that form.
SamrunaHooks& samrunaHooks() {
    static SamrunaHooks hooks;
    return hooks;
}

frmSamruni& samruni() { return *adapters::globalForm<frmSamruni>().get(); }

frmSamruni::frmSamruni(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSamruni"), parent) {
    setCaption(QStringLiteral("Samruni landeigna"));
    Label1 = adapters::named(new adapters::VbLabel(QStringLiteral("Veljið þær landeignir sem sameina á"), this),
                             QStringLiteral("Label1"));
    lbinfo = adapters::named(new adapters::VbLabel(this), QStringLiteral("lbinfo"));
    lbinfo->setWordWrap(true);
    lbinfo->setCaption(QStringLiteral("Þær landeignir sem ekki á að halda verða merktar til eyðingar. Ath að eignir sem "
                                      "eru á lóðum sem á að eyða þurfa að flytjast eða eyðast áður en þessi aðgerð er "
                                      "framkvæmd.  Til að fá nýja línu ýtið á píla niður eða tab út línuna."));
    sprSamruni = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprSamruni"));
    ChkSameinafasteignir = adapters::named(new adapters::VbCheck(this), QStringLiteral("ChkSameinafasteignir"));
    ChkSameinafasteignir->setText(QStringLiteral("Allar fasteignir munu sameinast"));
    adapters::setToolTipText(ChkSameinafasteignir, QStringLiteral("Hakaðu við hér ef allar fasteignirnar eiga að sameinast"));
    adapters::setEnabled(ChkSameinafasteignir, false);
    cmdBaetaVid = adapters::named(new adapters::VbButton(QStringLiteral("Velja fleiri"), this), QStringLiteral("cmdBaetaVid"));
    adapters::setToolTipText(cmdBaetaVid, QStringLiteral("Velja þær lóðir sem á að sameigna"));
    cmdStadfesta = adapters::named(new adapters::VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    adapters::setToolTipText(cmdStadfesta, QStringLiteral("Stofnar lóðir og heiti"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    mnuHalda = new adapters::VbMenu(QStringLiteral("mnuHalda"), QStringLiteral("Halda land"));
    mnuHaldanumeri = mnuHalda->addItem(QStringLiteral("mnuHaldanumeri"), QStringLiteral("Halda landnúmeri"));

    adapters::SpreadGrid& g = *sprSamruni;
    g.setMaxCols(8);
    g.setMaxRows(1);
    g.setColWidth(0, 0);
    g.setRowHeight(0, 23.1);
    const char* headers[] = {"Stendur eftir", "Lnr", "Heiti", "Stærð", "Eining", "", "lnr", ""};
    for (int c = 1; c <= 8; ++c) {
        g.setRow(0);
        g.setCol(c);
        g.setText(QString::fromUtf8(headers[c - 1]));
    }
    // Row -1 addresses the whole column, so the cell types below also hold for rows added later.
    g.setRow(-1);
    g.setCol(kColKept);
    g.setCellType(int(adapters::SpreadCellType::CheckBox));
    g.setColWidth(kColKept, 6.5);
    g.setCol(kColLnr);
    g.setTypeMaxEditLen(7);
    g.setCol(kColHeiti);
    g.setColWidth(kColHeiti, 31.37);
    g.setCol(kColStaerd);
    g.setCellType(int(adapters::SpreadCellType::Float));
    g.setTypeFloatDecimalPlaces(2);
    g.setTypeFloatMin(-99999999.99);
    g.setTypeFloatMax(99999999.99);
    g.setColWidth(kColStaerd, 8.62);
    g.setCol(kColEining);
    g.setCellType(int(adapters::SpreadCellType::ComboBox));
    g.setTypeComboBoxList(QStringLiteral("m²\tha"));
    g.setColWidth(kColEining, 8);
    for (int c : {kColEignir, kColLandnr, kColFasteignir}) g.setColWidth(c, 0);
    // Only the first row gets a unit here. A row whose unit stays empty is summed as square
    // metres, because afhenda scales nothing but ha.
    g.SetText(kColEining, 1, QStringLiteral("m²"));

    adapters::Move(Label1, 120, 120, 6000, 255);
    adapters::Move(sprSamruni, 120, 420, 8800, 2800);
    adapters::Move(lbinfo, 120, 3300, 8800, 650);
    adapters::Move(ChkSameinafasteignir, 120, 4020, 4000, 300);
    adapters::Move(cmdBaetaVid, 4560, 4020, 1335, 375);
    adapters::Move(cmdStadfesta, 6060, 4020, 1335, 375);
    adapters::Move(cmdTilBaka, 7560, 4020, 1335, 375);
    adapters::setWidth(this, 9240);
    adapters::setHeight(this, 5000);

    // The handlers are attached after the grid is set up, so the writes above do not reach them.
    g.onButtonClicked = [this](int c, int r, int d) { sprSamruni_ButtonClicked(c, r, d); };
    g.onKeyDown = [this](int& k, int s) { sprSamruni_KeyDown(k, s); };
    g.onMouseUp = [this](int b, int s, int x, int y) { sprSamruni_MouseUp(b, s, x, y); };
    g.onAdvance = [this](bool next) { sprSamruni_Advance(next); };
    connect(mnuHaldanumeri, &adapters::VbMenu::Click, this, &frmSamruni::mnuHaldanumeri_Click);
    connect(cmdStadfesta, &adapters::VbButton::Click, this, &frmSamruni::cmdStadfesta_Click);
    connect(cmdBaetaVid, &adapters::VbButton::Click, this, &frmSamruni::cmdBaetaVid_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmSamruni::cmdTilBaka_Click);
}

// mnuHalda is created without a parent, so no Qt parent deletes it and the form has to.
frmSamruni::~frmSamruni() { delete mnuHalda; }

void frmSamruni::Form_Load() {
    if (!core::session().gByggingarfulltrui) return;
    setCaption(QStringLiteral("Beiðni um samruna landeigna"));
    adapters::setEnabled(ChkSameinafasteignir, true);
    lbinfo->setCaption(QStringLiteral("Þær landeignir sem ekki á að halda verða merktar til eyðingar. Taka verður afstöðu "
                                      "til þess hvort fasteignirnar á hinni sameinuðu lóð eigi að sameinast eða ekki.  "
                                      "Til að fá nýja línu ýtið á píla niður eða tab út línuna."));
}

QString frmSamruni::texti(int col, int row) const { return sprSamruni->GetText(col, row); }

// Moves the grid's current Row and Col, which const allows because the grid is reached through a
// pointer. Code that relies on that position must set it again after the call.
bool frmSamruni::erHaldid(int row) const {
    sprSamruni->setRow(row);
    sprSamruni->setCol(kColLnr);
    return sprSamruni->ForeColor() == kRed;
}

// Colour and tick are written together: erHaldid reads the colour, while the user sees and clicks
// the tick.
void frmSamruni::merkja(int row, bool halda) {
    sprSamruni->setRow(row);
    sprSamruni->setCol(kColLnr);
    sprSamruni->setForeColor(halda ? kRed : kBlack);
    sprSamruni->SetText(kColKept, row, halda ? QStringLiteral("1") : QStringLiteral("0"));
}

// Adds one grid row per record until a read fails or a record is empty or begins with &&&. Fields
// 2 to 8 go to the columns of the same number, and field 9 sets the check box, so the last record
// decides it. A reply without parcels gives false just as an error does; the caller then fills row
// 1 itself.
bool frmSamruni::SaekjaSamruna(const QString& landnr) {
    core::Session& s = core::session();
    core::SkrifaLogg(QStringLiteral("sækja samruna"));
    // Dropped before the request, so that after a failed fetch the confirmation has no older merge
    // to compare with.
    gsamrunicol.reset();
    bool nidurstada = false;
    const int rc = core::SendaBeidni(kSaekjaVistadanSamruna, core::RequestText{core::raw(landnr)}, s.gBeidniFlagg);
    if (rc == 0) {
        int row = 1;
        QString r;
        while (core::getRec(r, 256) == 0 && !r.isEmpty() && r.left(3) != u"&&&") {
            const QString lnr = core::SaekjaSvid(r, 7);
            // a parcel sent twice is one row of the merge
            if (ErISamrunasafni(core::listaLykill(lnr), gsamrunicol)) continue;
            nidurstada = true;
            if (row > sprSamruni->MaxRows()) sprSamruni->setMaxRows(row);
            for (int c = 2; c <= 8; ++c) sprSamruni->SetText(c, row, core::SaekjaSvid(r, c));
            sprSamruni->setActiveCell(kColKept, row);
            // a keep field that is no number keeps nothing
            if (vb::Val(core::SaekjaSvid(r, 1)) > 0) sprSamruni->SetText(kColKept, row, QStringLiteral("1"));
            core::clsListi item;
            item.key = lnr;
            // cmdStadfesta_Click sets this to true for keys still in the grid; entries left false
            // are the ones it clears on the server.
            item.Stadfest = false;
            if (!gsamrunicol) gsamrunicol.emplace();
            gsamrunicol->Add(item, core::listaLykill(lnr));
            ChkSameinafasteignir->setValue(core::SaekjaSvid(r, 9) == u"1" ? 1 : 0);
            // Reached only for a parcel that took a row. Keys A, A, B therefore fill rows 1 and 2,
            // with no gap for the repeated A.
            ++row;
        }
        return nidurstada;
    }
    core::FelaStundaglas();
    // Code 100 stays without a message: it is taken as nothing stored, not as an error.
    if (rc != 100) core::BirtaBodBox(QStringLiteral("Gat ekki sótt gögn!"), 0, QStringLiteral("Villa"));
    QString discard;
    core::getRec(discard, 256);
    return false;
}

// Also false when no earlier merge was fetched, so callers need no test of their own for that.
bool frmSamruni::ErISamrunasafni(const QString& lykill, const core::ListiSafn& safn) const {
    return safn && safn->contains(lykill);
}

// Sends one request per row that has a key. The last field is 1 for grid row 1 and 0 for the
// others. haldid may be empty, which means that no parcel is kept. The first refusal ends the
// loop, and the confirmation then stops before the hand-over.
bool frmSamruni::VistaSamrunaGogn(const QString& haldid) {
    for (int r = 1; r <= sprSamruni->MaxRows(); ++r) {
        const QString lnr = texti(kColLandnr, r);
        if (lnr.isEmpty()) continue;
        const core::RequestText t = core::RequestText{core::raw(haldid), core::raw(lnr),
                                                      core::number(ChkSameinafasteignir->Value())}
                                        .add(core::RequestText::bare({core::number(r == 1 ? 1 : 0)}));
        if (core::SendaBeidni(kSkraSamrunaGogn, t, 1) != 0) {
            core::BirtaBodBox(QStringLiteral("Tókst ekki að skrá samruna"), 16);
            return false;
        }
    }
    return true;
}

// The same request number as in VistaSamrunaGogn; the last field, 2 in place of 1 or 0, makes it a
// clearing.
bool frmSamruni::HreinsaSamrunaGogn(const QString& landnr, const QString& gildi) {
    if (core::SendaBeidni(kSkraSamrunaGogn, core::RequestText{core::raw(landnr), core::raw(gildi), core::number(0), core::number(2)}, 1) == 0) return true;
    core::BirtaBodBox(QStringLiteral("Tókst ekki að taka til í samruna"), 16);
    return false;
}

// Toggles the keep mark of the active row and holds to one red row. With row 2 red and row 4
// active, a yes turns 2 black and 4 red, while a no leaves 2 red. With no red row the active one
// is marked without a question.
void frmSamruni::mnuHaldanumeri_Click() {
    // A call that arrives while a question is still open is ignored; the guard below resets the
    // flag on every way out.
    if (m_haldaVirk) return;
    m_haldaVirk = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{m_haldaVirk};
    const int a = sprSamruni->ActiveRow();
    int k = 0;
    for (int r = 1; r <= sprSamruni->MaxRows() && k == 0; ++r)
        if (erHaldid(r)) k = r;
    if (k == a) {
        if (core::BirtaBodBox(QStringLiteral("Hætta við að halda landeignanúmeri ") + texti(kColLnr, k), 4) == kAnswerYes)
            merkja(a, false);
    } else if (k > 0) {
        if (core::BirtaBodBox(QStringLiteral("Hætta við að halda landeignanúmeri ") + texti(kColLnr, k) +
                                  QStringLiteral(" og setja ") + texti(kColLnr, a) + QStringLiteral(" í staðinn"),
                              4) == kAnswerYes) {
            merkja(k, false);
            merkja(a, true);
        } else if (texti(kColKept, a) == u"1") {
            // The click had already ticked this row; since the old row stays kept, the tick is
            // taken back.
            sprSamruni->SetText(kColKept, a, QStringLiteral("0"));
        }
    } else {
        merkja(a, true);
    }
}

// The keep action works on the active row, so the clicked cell is made active first. m_hakVirk
// drops clicks that arrive while this one is handled, such as from the ticks merkja writes.
void frmSamruni::sprSamruni_ButtonClicked(int col, int row, int) {
    if (row < 1 || col != kColKept || m_hakVirk) return;
    m_hakVirk = true;
    sprSamruni->setActiveCell(col, row);
    mnuHaldanumeri_Click();
    m_hakVirk = false;
}

// Only the right button opens the menu. The row under the pointer becomes active before that,
// because the menu command acts on the active row.
void frmSamruni::sprSamruni_MouseUp(int Button, int, int X, int Y) {
    if (Button != 2) return;
    const auto [col, row] = sprSamruni->cellAt(QPoint(X, Y));
    if (row < 1 || col < 1) return;
    sprSamruni->setActiveCell(kColLnr, row);
    mnuHaldanumeri->setCaption(QStringLiteral("Halda landeignanúmeri ") + texti(kColLnr, row));
    adapters::popupMenu(mnuHalda, QCursor::pos(), nullptr);
}

// Ctrl+D deletes the active row after a question, Ctrl+H toggles its keep mark. The key is copied
// into the command, as KeyCode is a reference that belongs to the event.
void frmSamruni::sprSamruni_KeyDown(int& KeyCode, int Shift) {
    if (Shift != kCtrl || (KeyCode != kKeyD && KeyCode != kKeyH)) return;
    // the row's keys are commands of the window, as its menu's items are
    adapters::runCommand(sprSamruni, [this, key = KeyCode] {
        const int a = sprSamruni->ActiveRow();
        if (key == kKeyD) {
            if (core::BirtaBodBox(QStringLiteral("Viltu eyða þessari línu (lnr ") + texti(kColLnr, a) + u')', 4) != kAnswerYes)
                return;
            sprSamruni->DeleteRows(a);
            // Deleting moves the rows below up, and the spare last row is cut off here. The grid
            // keeps at least one row, so deleting the only row just empties it.
            if (sprSamruni->MaxRows() > 1) sprSamruni->setMaxRows(sprSamruni->MaxRows() - 1);
        } else {
            const bool heiti = sprSamruni->ActiveCol() == kColHeiti;
            // The name is read before the toggle and written back after it, so the shortcut leaves
            // the text in the name cell as it was.
            const QString adur = texti(kColHeiti, a);
            mnuHaldanumeri_Click();
            if (heiti) sprSamruni->SetText(kColHeiti, a, adur);
        }
    });
}

// A row is added only from the last row and only when that row has a number, so blank rows do not
// pile up.
void frmSamruni::sprSamruni_Advance(bool) {
    const int a = sprSamruni->ActiveRow();
    if (texti(kColLnr, a).isEmpty() || a != sprSamruni->MaxRows()) return;
    sprSamruni->setMaxRows(a + 1);
    sprSamruni->setActiveCell(kColLnr, a + 1);
}

void frmSamruni::cmdBaetaVid_Click() {
    search::frmLeit2::instance()->Show(1);
}

void frmSamruni::cmdTilBaka_Click() { Unload(); }

// The order matters: the rows are checked before any request goes out, then stored rows that left
// the grid are cleared, the merge is sent, the rows are stored in building-officials mode, and the
// parcel form takes over.
void frmSamruni::cmdStadfesta_Click() {
    core::Session& s = core::session();
    const bool bf = s.gByggingarfulltrui;
    // m gathers all keys in the form 12#15#, d those that give way in the form L12,L15, and its
    // last comma is chopped off before use.
    QString m, d;
    int fjoldi = 0;
    for (int r = 1; r <= sprSamruni->MaxRows(); ++r) {
        const QString lnr = texti(kColLandnr, r);
        if (lnr.isEmpty()) continue;
        ++fjoldi;
        m += lnr + u'#';
        const bool haldid = erHaldid(r);
        if (!haldid) d += QStringLiteral("L") + lnr + u',';
        const QString fasteignir = texti(kColFasteignir, r);
        if (fasteignir != u"0") core::SkrifaLogg(QStringLiteral("gildi í dálk 8 ") + fasteignir);
        // The two checks below apply only to parcels that will disappear; in building-officials
        // mode this is just a request, and they are skipped.
        if (bf || haldid) continue;
        if (texti(kColEignir, r) != u"0") {
            core::BirtaBodBox(QStringLiteral("Eignir verður að flytja af landeign ") + texti(kColLnr, r) +
                                  QStringLiteral(" sem á að eyða áður en þessi aðgerð er keyrð"), 16);
            return;
        }
        if (fasteignir != u"0") {
            core::BirtaBodBox(QStringLiteral("Fasteignir verður að sameina/eyða af landeign ") + texti(kColLnr, r) +
                                  QStringLiteral(" sem á að eyða áður en þessi aðgerð er keyrð"), 16);
            return;
        }
    }
    // Counts rows with a key, not grid rows: one parcel and a blank trailing row give MaxRows 2
    // but fjoldi 1, and that is no merge.
    if (sprSamruni->MaxRows() == 1 || fjoldi < 2) {
        core::BirtaBodBox(QStringLiteral("Aðeins ein lóð. Samruni ekki framkvæmdur"), 64);
        return;
    }
    QString haldid;
    for (int r = 1; r <= sprSamruni->MaxRows() && haldid.isEmpty(); ++r)
        if (erHaldid(r)) haldid = texti(kColLandnr, r);

    // With A, B and C stored and A and B in the grid, C stays unconfirmed and is the only one
    // cleared. A failed clearing stops the confirmation.
    if (gsamrunicol) {
        bool allirIGrind = true;
        for (int r = 1; r <= sprSamruni->MaxRows(); ++r) {
            const QString lykill = core::listaLykill(texti(kColLandnr, r));
            if (ErISamrunasafni(lykill, gsamrunicol)) gsamrunicol->Item(lykill).Stadfest = true;
            else allirIGrind = false;
        }
        bool allirStadfestir = true;
        for (const core::clsListi& item : *gsamrunicol) allirStadfestir = allirStadfestir && item.Stadfest;
        if (!(allirIGrind && allirStadfestir)) {
            for (const core::clsListi& item : *gsamrunicol)
                if (!item.Stadfest && !HreinsaSamrunaGogn(item.key, QStringLiteral("0"))) return;
        }
    }
    // The key list goes ahead as a long text. The merge request after it carries no fields, so it
    // depends on this call having succeeded.
    if (!core::skrifalangan(core::RequestText::bare({core::raw(m)}))) return;
    const int rc = core::SendaBeidni(kSkraSamruna, core::RequestText{}, 0);
    core::SkrifaLogg(QStringLiteral("staðfesta athsamruna b=") + QString::number(rc));
    if (rc != 0) {
        QString r;
        core::getRec(r, 256);
        if (s.gIVinnslu) core::AfturkallaVinnslu();
        const QString villa = QStringLiteral("Villa: ") + r + QStringLiteral(" (") + QString::number(rc) + u')';
        core::SetjaStodu(villa);
        core::BirtaBodBox(villa, 0);
        if (rc == 99) {
            core::FelaStundaglas();
            return;
        }
    }
    if (bf) {
        if (!VistaSamrunaGogn(haldid)) return;
        if (!haldid.isEmpty() && ChkSameinafasteignir->Value() == 1) {
            d.chop(1);
            core::SendaBeidni(kSkraAthugasemd,
                              core::RequestText{core::raw(haldid), core::number(s.gNotandaNr),
                                                core::raw(QStringLiteral("Fasteignir af ") + d + QStringLiteral(" sameinast á L") + haldid),
                                                core::number(0)},
                              1);
        }
    }
    afhenda(haldid);
}

// The hand-over to the parcel form: the kept parcel opened for change, or a new parcel started, with the
// merged area, the municipality and the merge flags.
void frmSamruni::afhenda(const QString& haldid) {
    core::Session& s = core::session();
    const bool bf = s.gByggingarfulltrui;
    // Must be set before the form loads, since Form_Load reads it to enter the registering user.
    s.gUppflettingVirk = true;
    Hide();
    adapters::FormVariable& kallandi = core::workWindows().gKallandiForm;
    if (samrunaHooks().frmStofn2) kallandi.set(samrunaHooks().frmStofn2());
    else core::ekkiTengt("frmStofn2");
    // Null when there is no window or it is not a Samrunaform, hence the tests before each use
    // below.
    Samrunaform* form = kallandi.as<Samrunaform>();
    if (!haldid.isEmpty()) {
        s.gLandnr = haldid;
        // the land record's seam takes no "called from the parcel form" flag; gfrmKalladi stays for it
        search::kallaFaLod(haldid, kFaLodSamruni, 0);
        if (form) form->falaSamrunahnappa();
    } else {
        if (kallandi.get()) kallandi.get()->Show(0);
        if (form) form->byrjaNyjaLandeign();
    }
    // every parcel of the merge counts, also below a row without a shown number
    double heild = 0;
    for (int r = 1; r <= sprSamruni->MaxRows(); ++r) {
        if (texti(kColLandnr, r).isEmpty()) continue;
        sprSamruni->setRow(r);
        sprSamruni->setCol(kColStaerd);
        double staerd = vb::Val(sprSamruni->Value());
        // Summing is done in square metres: 1.5 ha and 500 m² give 15500, which becomes 1.55 below
        // if the form is set to hectares.
        if (texti(kColEining, r) == u"ha") staerd *= 10000;
        heild += staerd;
    }
    if (form && form->optHa()) heild /= 10000;
    if (!bf) {
        if (form) form->setTxtFFlmal(heild);
    } else {
        // Fifteen significant digits, because the default of six would write 1234567.5 as
        // 1.23457e+06. PrentaSamrunayfirlit reads this text back.
        gStaerdLodar = core::SetjaKommu(QString::number(heild, 'g', 15));
    }
    // Halda and Samruni true with BuidAdVista false is the combination on which the form's
    // Form_Activate confirms by itself. Without a kept parcel Halda stays false, and the user
    // first has a number assigned.
    if (form) {
        form->setTxtSvfnb(sveitarfelag);
        form->setHalda(false);
        form->setBuidAdVista(false);
        form->setSamruni(true);
        if (!haldid.isEmpty()) form->setHalda(true);
    }
    s.gBreytingarhamur = 1;
    gsamrunicol.reset();
}

}  // namespace parcels
