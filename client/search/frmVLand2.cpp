/*
 * Builds the parcel picker and carries out the choice made in it. Other code fills the grid
 * through the shared list routines; a right click hands that grid to the popup menu, and the more
 * button appends to the rows already there. A choice runs through velja, which either writes the
 * number into the open work window or goes through takaInn, the work-database-only test and
 * setjaISamruna, in that order. A false from velja stops the run and keeps the picker open;
 * otherwise the picker unloads.
 */
#include "frmVLand2.h"

#include "krokar.h"

#include "toflur.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clsListi.h"
#include "fpedit.h"
#include "formroutines.h"
#include "innskra.h"
#include "landeignalisti.h"
#include "lodastada.h"
#include "modHopvinnsla.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "valmyndir.h"
#include "vbcontrols.h"
#include "vinnsla.h"
#include "vinnugluggar.h"
#include "villulog.h"

namespace search {
namespace {

constexpr int kTakaIVinnugrunn = 107;
constexpr int kAnswerYes = 6;
// Column numbers of the grid laid out by SnidaLandeignatoflu. Column 4 shows the number the user
// reads, while hidden column 18 holds the key that requests and comparisons use, so the two are
// not interchangeable.
constexpr int kColBirt = 4, kColHeiti = 5, kColStaerd = 8, kColEining = 9, kColLykill = 18;

// Entries hidden before the popup opens over the picker. They are read as UTF-8 when used, since
// one name has letters outside ASCII.
const char* const kFaldirLidir[] = {"mnuNyLod", "mnuBreytaLod", "mnuAfhendingarlisti", "mnuFravisa", "mnusamþykkt",
                                    "mnuRaunbreyting", "mnuVidhengi", "mnuSkraTeiknESK", "mnuLoftmynd",
                                    "mnuSaekjaTeikn", "mnuBstig", "mnuMstig"};

const QString kIListanum = QStringLiteral("þetta landeignanúmer er þegar í komið í listann");

}  // namespace

frmVLand2* frmVLand2::instance() { return adapters::globalForm<frmVLand2>().get(); }

frmVLand2::frmVLand2(QWidget* parent) : adapters::VbForm(QStringLiteral("frmVLand2"), parent) {
    setCaption(QStringLiteral("Landeignir"));
    sprLand = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprLand"));
    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("&Velja"), this), QStringLiteral("Command1"));
    adapters::setToolTipText(Command1, QStringLiteral("Velur þá landeign sem valin í listanum"));
    Command4 = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command4"));
    adapters::setToolTipText(Command4, QStringLiteral("Loka glugga"));
    butMeira = adapters::named(new adapters::VbButton(QStringLiteral("M&eira"), this), QStringLiteral("butMeira"));
    adapters::setToolTipText(butMeira, QStringLiteral("Sækja fleiri fæslur"));
    labSvfn = adapters::named(new adapters::VbLabel(this), QStringLiteral("labSvfn"));
    labAfhent = adapters::named(new adapters::VbLabel(QStringLiteral("Afhent gögn úr sveitarfélögum "), this),
                                QStringLiteral("labAfhent"));
    // The true argument asks for the picker's headings: column 4 reads "Landeign", and columns 17
    // and 18 get none.
    SnidaLandeignatoflu(*sprLand, true);
    adapters::Move(labAfhent, 120, 60, 3000, 255);
    adapters::Move(labSvfn, 3240, 60, 7000, 255);
    adapters::Move(sprLand, 120, 360, 12600, 5400);
    adapters::Move(Command1, 8700, 5880, 1215, 375);
    adapters::Move(butMeira, 10050, 5880, 1215, 375);
    adapters::Move(Command4, 11400, 5880, 1215, 375);
    adapters::setWidth(this, 12960);
    adapters::setHeight(this, 6800);
    // The cell arguments are dropped: a double click chooses what Command1_Click finds, the
    // selected block or the active row.
    sprLand->onDblClick = [this](int, int) { Command1_Click(); };
    sprLand->onMouseUp = [this](int b, int s, int x, int y) { sprLand_MouseUp(b, s, x, y); };
    connect(Command1, &adapters::VbButton::Click, this, &frmVLand2::Command1_Click);
    connect(Command4, &adapters::VbButton::Click, this, &frmVLand2::Command4_Click);
    connect(butMeira, &adapters::VbButton::Click, this, &frmVLand2::butMeira_Click);
}

void frmVLand2::Form_Load() {
    core::SkrifaLogg(QStringLiteral("opna frmVLand2"));
    core::MidjaForm(this);
    core::SnidaListatoflu(*sprLand);
    adapters::SpreadGrid& g = *sprLand;
    // Row -1 addresses the whole column, so the separators are set for the column and not for a
    // single cell.
    g.setRow(-1);
    g.setCol(kColStaerd);
    g.setTypeFloatDecimalChar(QStringLiteral(","));
    g.setTypeFloatSepChar(QStringLiteral("."));
    g.setActiveCell(1, 1);
}

void frmVLand2::Form_Activate() {
    sprLand->setRedraw(true);
    core::SynaForm(this);
}

void frmVLand2::Command4_Click() { Unload(); }

void frmVLand2::butMeira_Click() {
    sprLand->setActiveCell(1, 1);
    if (sprLand->GetText(1, 1).trimmed().isEmpty()) return;
    // The leading ampersands make FyllaLandeignatoflu send column 1 of the last row as the point
    // to go on from. The count of filled rows stays as it was, so the reply is appended below the
    // present rows.
    FyllaLandeignatoflu(*sprLand, core::raw(QStringLiteral("&&&&&&")), nullptr, 645);
}

void frmVLand2::sprLand_MouseUp(int Button, int, int X, int Y) {
    if (Button != 2) return;
    const auto [col, row] = sprLand->cellAt(QPoint(X, Y));
    if (row < 1 || col < 1) return;
    // lesaLandeignarlinu reads the active row, so the clicked row has to become active before a
    // menu entry runs.
    sprLand->setActiveCell(col, row);
    for (const char* name : kFaldirLidir) core::syna(QString::fromUtf8(name), false);
    core::virkja(QStringLiteral("mnuSiur"), false);
    setjaValmyndarlista(*sprLand);
    core::synaSprettivalmynd(QStringLiteral("mnuAfhendingar"));
    core::virkja(QStringLiteral("mnuSiur"), true);
}

void frmVLand2::Command1_Click() {
    core::SynaStundaglas(this);
    adapters::SpreadGrid& g = *sprLand;
    // A block counts as a multiple choice when it spans at least two rows: rows 3 to 5 give velja
    // for 3, 4 and 5 with blokk set. A one-row block, or one whose first row is below 1, falls
    // back to the active row.
    const int fyrsta = g.IsBlockSelected() ? g.SelBlockRow() : g.ActiveRow();
    const int sidasta = g.IsBlockSelected() ? g.SelBlockRow2() : g.ActiveRow();
    if (fyrsta >= 1 && sidasta > fyrsta) {
        for (int r = fyrsta; r <= sidasta; ++r) {
            core::SkrifaLogg(QStringLiteral("ath röð ") + QString::number(r) + QStringLiteral("landnúmer ") +
                             g.GetText(kColLykill, r));
            if (g.GetText(kColLykill, r).trimmed().isEmpty()) continue;
            // The first refusal ends the run. Rows handled before it are not undone.
            if (!velja(r, true)) {
                core::FelaStundaglas(this);
                return;
            }
        }
    } else {
        const int r = g.ActiveRow();
        if (!g.GetText(kColLykill, r).trimmed().isEmpty() && !velja(r, false)) {
            core::FelaStundaglas(this);
            return;
        }
    }
    core::FelaStundaglas(this);
    Unload();
}

bool frmVLand2::velja(int row, bool blokk) {
    const QString birt = sprLand->GetText(kColBirt, row);
    // The prefix is stripped once here; the tag, the requests and column 7 of the merge grid all
    // work with the bare key.
    const QString lykill = core::FjarlaegjaForstaf(sprLand->GetText(kColLykill, row));
    if (core::Vinnugluggi* vg = core::vinnugluggi()) {
        if (adapters::EditBase* til = vg->tilLandnr()) {
            til->setTag(lykill);
            til->setText(birt);
        }
        return true;
    }
    if (!takaInn(lykill, birt)) return false;
    const std::optional<bool> adeins = core::AthugaAdeinsIVinnugrunni(core::RequestText{core::raw(lykill)});
    // An empty answer means the question was not settled, so the choice stops instead of being
    // read as a no.
    if (!adeins) return false;
    if (*adeins) {
        core::BirtaBodBox(QStringLiteral("Landnúmer ") + sprLand->GetText(kColLykill, row) +
                              QStringLiteral(" er aðeins til í vinnugrunni"), 48);
        return false;
    }
    return setjaISamruna(row, lykill, blokk);
}

// Who holds the parcel decides: another user stops the choice, the user himself or a delivered parcel
// goes on without a take-in, a free parcel is taken in when the user agrees.
bool frmVLand2::takaInn(const QString& landnr, const QString& birt) {
    const core::Session& s = core::session();
    std::optional<int> hafi = core::AthugaLodStodu(landnr, false);
    if (!hafi) return false;
    // The holder is a user number, or 0 for a free parcel. With user 12 signed in, 7 stops the
    // choice, 12 goes on without a take-in, and 0 leads to the question and the take-in.
    if (*hafi > 0 && *hafi != s.gNotandaNr) {
        core::BirtaBodBox(QStringLiteral("Notandi ") + core::FaNotanda(core::number(*hafi)) +
                              QStringLiteral(" er með eignina í vinnugrunn"),
                          16, QStringLiteral("Í vinnugrunni"));
        return false;
    }
    if (*hafi != 0) return true;
    return TakaLandeignIVinnugrunn(landnr, birt);
}

bool TakaLandeignIVinnugrunn(const QString& landnr, const QString& birt) {
    core::Session& s = core::session();
    if (core::BirtaBodBox(QStringLiteral("Landeign ") + birt +
                              QStringLiteral(" er ekki í vinnugrunni. Taka lóð í vinnugrunn?"),
                          4) != kAnswerYes)
        return false;
    core::ListiSafn tengdar{core::colListi{}};
    core::colListi allarTengdar;   // the first list empties as the parcels come in
    bool erTengdar = false;
    // True means the parcel has linked parcels. If the list is then missing or empty, the call
    // ends before anything has been taken in.
    if (AthugaTengdarLandeignir(landnr + u';', tengdar, false)) {
        if (!tengdar || tengdar->count() == 0) return false;
        allarTengdar = *tengdar;
        erTengdar = true;
    }
    const QString notandi = QString::number(s.gNotandaNr);
    QString nuna = landnr;
    // One parcel is taken in per pass, the chosen one first. For parcel 100 with links 200 and 300
    // the requests go out for 100, 200 and 300, and the third pass finds the list empty and enters
    // the links.
    while (true) {
        const int rc = core::SendaBeidni(kTakaIVinnugrunn, core::RequestText{core::raw(notandi), core::raw(nuna)}, 0);
        if (rc != 0 && rc != 100) {
            core::SaekjaVillulog(nuna, QStringLiteral("%"), kTakaIVinnugrunn);
            break;
        }
        if (rc != 0 || core::returnCode(s.gSvarhaus) != 0) break;
        HreinsaAdgerd(nuna + QStringLiteral(";*;"), 305);
        SkraAdgerd(nuna + QStringLiteral(";*;"), 304);
        s.gGrunnur = 1;
        if (!tengdar || tengdar->count() == 0) {
            // The working list is empty by now, so the links are made from the copy, after the
            // linked parcels themselves are in.
            if (erTengdar)
                for (const core::clsListi& item : allarTengdar) TakaTengdaLandeign(landnr, item.Gildi, notandi);
            break;
        }
        // Item counts from 1. The parcel leaves the list before its own request is sent, which is
        // what brings the loop to an end.
        nuna = tengdar->Item(1).Gildi;
        tengdar->Remove(core::listaLykill(nuna));
    }
    // Every way out of the loop passes here, so the switch back is also made after a failed
    // request.
    core::SkiptaUmGrunn(0);
    return true;
}

// The merge window's grid takes the parcel in its active row, or in a new row when that row holds
// another parcel (a single choice asks first).
bool frmVLand2::setjaISamruna(int row, const QString& landnr, bool blokk) {
    adapters::VbForm* samruni = adapters::findForm(QStringLiteral("frmSamruni"));
    adapters::SpreadGrid* m = samruni ? samruni->findChild<adapters::SpreadGrid*>(QStringLiteral("sprSamruni")) : nullptr;
    if (!m) {
        core::ekkiTengt("frmSamruni");
        return true;
    }
    // Starts at the active row and ends at a row that may be written. With row 2 of 3 active and
    // holding another parcel, a block choice adds row 4, and the second pass finds its column 7
    // empty and stops.
    int mark = m->ActiveRow();
    while (true) {
        // A one-row grid needs no scan: the comparison with the marked row below finds the
        // duplicate there.
        if (m->MaxRows() > 1)
            for (int r = 1; r <= m->MaxRows(); ++r)
                if (m->GetText(7, r) == landnr) {
                    core::BirtaBodBox(kIListanum, 0);
                    return false;
                }
        const QString adur = m->GetText(7, mark);
        if (adur.isEmpty()) break;
        if (adur == landnr) {
            core::BirtaBodBox(kIListanum, 0);
            return false;
        }
        if (!blokk && core::BirtaBodBox(QStringLiteral("Á að skrifa yfir núverandi færslu (") + adur + u')', 4) ==
                          kAnswerYes)
            break;
        m->setMaxRows(m->MaxRows() + 1);
        mark = m->MaxRows();
    }
    m->SetText(2, mark, sprLand->GetText(kColBirt, row));
    m->SetText(7, mark, landnr);
    m->SetText(3, mark, sprLand->GetText(kColHeiti, row));
    m->SetText(4, mark, sprLand->GetText(kColStaerd, row));
    m->SetText(5, mark, sprLand->GetText(kColEining, row));
    // The two counts come in one text parted by a bar: "3|2" puts 3 in column 6 and 2 in column 8.
    // When the counts cannot be had, both columns show 0.
    const QString fjoldi = core::FaFjoldaEigna(landnr).value_or(QStringLiteral("0|0"));
    if (blokk) core::SkrifaLogg(QStringLiteral("fjoldi eigna ") + fjoldi);
    m->SetText(6, mark, core::SaekjaSvid(fjoldi, 1, QStringLiteral("|")));
    m->SetText(8, mark, core::SaekjaSvid(fjoldi, 2, QStringLiteral("|")));
    return true;
}

}  // namespace search
