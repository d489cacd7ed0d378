/*
 * Lists the operations done in a parcel group and undoes a selected move or link. Selecting a row
 * runs veljaRegla, which decides whether the undo button is enabled. The button sends the row to
 * takaAfturFlutning or takaAfturTengingu, which ask the user, send the request and end in
 * endurnyja to fill the list again. The refill reads the form's Tag and m_hamur, so both must be
 * set before an undo. The opener learns through hopState().gHopAfturkalladur whether the
 * cancelling may go on.
 */
#include "frmHopur.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "keyedlistview.h"
#include "modHopvinnsla.h"
#include "prentalista.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

namespace search {
namespace {

constexpr int kFlytjaMatshluta = 707;
constexpr int kSaekjaTengdarEiningarMhl = 808;
constexpr int kAftengjaMatseiningu = 727;

constexpr long kGreenMove = 65280;          // an executed but unconfirmed move in the work window
constexpr long kGreyText = 0x80000011L;     // the system colour of greyed text
constexpr int kKeyP = 80;
constexpr int kCtrl = 2;
constexpr int kMinSize = 3000;
constexpr int kAnswerYes = 6;

const QString kNl = QStringLiteral("\r\n");
const QString kDesignCaption = QStringLiteral("Hópvinnsla nr:");

struct Dalkur {
    const char* heiti;
    int breidd;   // twips
};
// The order must match HopurDalkur, since cells are read and written by those numbers and not by
// heading.
const Dalkur kDalkar[] = {
    {"Landeignanr. frá", 1300}, {"Mhl frá", 700}, {"Notkun", 1600}, {"Landeignanr Til", 1300}, {"Mhl til", 700},
    {"Notandi", 800}, {"Aðgerð", 1200}, {"RaðnrFrá", 900}, {"RaðnrTil", 1500}, {"Matseining", 1000},
    {"fastnumfra", 1000}, {"fastnumtil", 1000}, {"HeitinrFra", 1000}, {"HeitinrTil", 1000},
};

// The first column is the row's own text and the others are sub-items counted from 1, so kMhlTil,
// column 5, is SubItems(4).
QString dalkur(const adapters::ListItem& lina, int d) { return d == kLnrFra ? lina.Text() : lina.SubItems(d - 1); }
// These are the words tegundAdgerdar gives for kinds 1 and 3. A change of wording there must be
// made here and in cmdTakaAftur_Click too, or undo stops working for such rows.
bool afturkallanleg(const QString& adgerd) { return adgerd == u"Flutningur" || adgerd == u"Tenging"; }

}  // namespace

frmHopur& hopGluggi() { return *adapters::globalForm<frmHopur>().get(); }
frmHopur* hopGluggiEfOpinn() { return adapters::globalForm<frmHopur>().ifLoaded(); }

QString tegundAdgerdar(const QString& tegund) {
    if (tegund == u"1") return QStringLiteral("Flutningur");
    if (tegund == u"2") return QStringLiteral("Sameining");
    if (tegund == u"3") return QStringLiteral("Tenging");
    if (tegund == u"4") return QStringLiteral("Tengd landeign");
    if (tegund == u"5") return QStringLiteral("Ný landeign");
    return QStringLiteral("Óþekkt");
}

// Fields are counted from 1 and read by direct index, so the list needs at least 16 entries, with
// entry 0 unused. Two records that agree in these six fields become one row.
QString linulykill(const QStringList& f) { return QStringLiteral("K") + f[1] + f[3] + f[2] + f[4] + f[13] + f[15]; }
// The undo methods split this again and go by position: parts 0 and 1 (fields 1 and 3) serve a
// move, part 2 (field 14) a link.
QString linutag(const QStringList& f) { return QStringList{f[1], f[3], f[14], f[15]}.join(u';'); }

frmHopur::frmHopur(QWidget* parent) : adapters::VbForm(QStringLiteral("frmHopur"), parent) {
    setCaption(kDesignCaption);
    lstvHopur = adapters::named(new adapters::KeyedListView(this), QStringLiteral("lstvHopur"));
    // The headings hold Icelandic letters in plain char strings, hence the explicit UTF-8
    // conversion.
    for (const Dalkur& d : kDalkar) lstvHopur->columnHeaders().Add(QString::fromUtf8(d.heiti), d.breidd);
    cmdTakaAftur = adapters::named(new adapters::VbButton(QStringLiteral("Taka &aftur"), this),
                                   QStringLiteral("cmdTakaAftur"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    Label1 = adapters::named(new adapters::VbLabel(QStringLiteral("Ath. að ekki er hægt að taka aftur sameiningar nema "
                                                                  "með því að eyða úr vinnugrunni."),
                                                   this),
                             QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    adapters::setWidth(this, 11000);
    adapters::setHeight(this, 6000);
    // Places the controls for the first time. It works from the form's width and height, so it
    // comes after both are set.
    Form_Resize();
    connect(cmdTakaAftur, &adapters::VbButton::Click, this, &frmHopur::cmdTakaAftur_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmHopur::cmdTilBaka_Click);
    connect(lstvHopur, &adapters::KeyedListView::Click, this, &frmHopur::lstvHopur_Click);
    connect(lstvHopur, &adapters::KeyedListView::DblClick, this, &frmHopur::lstvHopur_DblClick);
    connect(lstvHopur, &adapters::KeyedListView::KeyDown, this, &frmHopur::lstvHopur_KeyDown);
    connect(lstvHopur, &adapters::KeyedListView::KeyUp, this, &frmHopur::lstvHopur_KeyUp);
}

bool frmHopur::baetaVidLinu(const QStringList& dalkar, const QString& lykill, const QString& tag) {
    // a second record of the same operation is one row
    if (lstvHopur->listItems().contains(lykill)) return false;
    adapters::ListItem* lina = lstvHopur->listItems().Add(0, lykill, dalkar.value(0));
    // dalkar counts from 0 and holds the row text first, so column 5 takes dalkar[4] as sub-item
    // 4. A list that is too short leaves the remaining cells empty.
    for (int d = kMhlFra; d <= kHeitinrTil; ++d) lina->setSubItems(d - 1, dalkar.value(d - 1));
    lina->setTag(tag);
    return true;
}

void frmHopur::virkjaEftirVali() {
    adapters::ListItem* lina = lstvHopur->SelectedItem();
    // Compares the two parcel numbers, while veljaRegla goes by the kind of operation. Activation,
    // a click or a key release runs veljaRegla and replaces this result: a merge between two
    // parcels is enabled here and disabled there.
    adapters::setEnabled(cmdTakaAftur, lina && lina->Text() != lina->SubItems(kLnrTil - 1));
}

void frmHopur::veljaRegla() {
    adapters::ListItem* lina = lstvHopur->SelectedItem();
    adapters::setEnabled(cmdTakaAftur, lina && afturkallanleg(lina->SubItems(kAdgerd - 1)));
}

void frmHopur::Form_Activate() { veljaRegla(); }
void frmHopur::lstvHopur_Click() { veljaRegla(); }
// Runs on key release, when an arrow key has already moved the selection.
void frmHopur::lstvHopur_KeyUp(int&, int) { veljaRegla(); }

void frmHopur::lstvHopur_DblClick() {
    if (adapters::ListItem* lina = lstvHopur->SelectedItem())
        core::BirtaBodBox(lina->SubItems(kRadnrTil - 1), 0, QStringLiteral("Athugasemd"));
}

void frmHopur::lstvHopur_KeyDown(int& KeyCode, int Shift) {
    // Shift is tested as a bit mask, so Ctrl+P also works while another modifier key is held down.
    if (KeyCode == kKeyP && (Shift & kCtrl))
        core::PrentaLista(lstvHopur, QStringLiteral("Áður framkvæmdar aðgerðir : ") + Caption());
}

void frmHopur::Form_Resize() {
    if (WindowState() == 1) return;
    // The minimum size is applied before anything is placed. At a height of 3000 the list is 830
    // high; below 2170 its height would be negative.
    if (adapters::Width(this) < kMinSize) adapters::setWidth(this, kMinSize);
    if (adapters::Height(this) < kMinSize) adapters::setHeight(this, kMinSize);
    const int w = adapters::Width(this);
    const int h = adapters::Height(this);
    adapters::Move(lstvHopur, 120, 120, w - 390, h - 2170);
    adapters::Move(Label1, 120, h - 1950, w - 390, 600);
    adapters::Move(cmdTakaAftur, w - 3060, h - 1090, 1335, 375);
    adapters::Move(cmdTilBaka, w - 1515, h - 1090, 1215, 375);
}

// The result is set only when the window was opened as part of cancelling; otherwise the shared
// flag is left alone. A move or link whose two mhl numbers differ blocks the cancelling: a move
// from 01 to 02 gives false, while a list with nothing but merges gives true. For m_hamur 3 the
// test is stricter and a single row of whatever kind gives false.
void frmHopur::cmdTilBaka_Click() {
    if (hopurEydaUrVinnugrunni) {
        bool eftir = false;
        for (int i = 1; i <= lstvHopur->listItems().Count(); ++i) {
            const adapters::ListItem& lina = *lstvHopur->listItems().Item(i);
            if (afturkallanleg(lina.SubItems(kAdgerd - 1)) && lina.SubItems(kMhlFra - 1) != lina.SubItems(kMhlTil - 1))
                eftir = true;
        }
        hopState().gHopAfturkalladur = !eftir;
        if (m_hamur == 3 && lstvHopur->listItems().Count() > 0) hopState().gHopAfturkalladur = false;
    }
    Unload();
}

void frmHopur::cmdTakaAftur_Click() {
    adapters::ListItem* lina = lstvHopur->SelectedItem();
    if (!lina) return;
    if (lina->SubItems(kAdgerd - 1) == u"Flutningur") takaAfturFlutning(*lina);
    else takaAfturTengingu(*lina);
}

bool frmHopur::spyrjaUmOstadfest(bool tengingar) {
    core::Vinnugluggi* opnari = core::vinnugluggi();
    if (!opnari) return true;
    // Set before the question is asked. It stays set on the later returns of true and is taken
    // back when the user declines.
    opnari->setBreytt(true);
    bool vara = false;
    adapters::KeyedListView* til = opnari->lstvTIL();
    for (int i = 1; til && i <= til->listItems().Count(); ++i) {
        const adapters::ListItem& item = *til->listItems().Item(i);
        if (!tengingar) {
            // One green row is enough to ask about moves. For links, greyed rows are passed over
            // and each other row overwrites the answer: bold then plain asks, plain then bold does
            // not.
            if (item.ForeColor() == kGreenMove) vara = true;
        } else if (item.ForeColor() != kGreyText) {
            vara = !item.Bold();   // the last such item decides
        }
    }
    if (!vara) return true;
    const QString upphaf = tengingar ? QStringLiteral("Það eru óstaðfestar tengingar í fyrri skjámynd")
                                     : QStringLiteral("Það eru óstaðfestir (framkvæmdir) flutningar í fyrri skjámynd");
    const QString texti = upphaf + kNl +
                          QStringLiteral("ef þú heldur áfram þá mun það detta út. Þ.e.a.s fara aftur í fyrra horf.") +
                          kNl + QStringLiteral("Halda áfram?");
    if (core::BirtaBodBox(texti, 4) == kAnswerYes) return true;
    opnari->setBreytt(false);
    return false;
}

void frmHopur::takaAfturFlutning(adapters::ListItem& lina) {
    core::Session& s = core::session();
    const QString lnrFra = lina.Text();
    const QString lnrTil = dalkur(lina, kLnrTil);
    const QString mhlFra = dalkur(lina, kMhlFra);
    const QString mhlTil = dalkur(lina, kMhlTil);
    // The right is needed just for a move between two parcels. Undoing a move within one parcel
    // passes without it.
    if (lnrFra != lnrTil && !s.gRettFlytjaMilliLoda) {
        core::BirtaBodBox(QStringLiteral("Þú hefur ekki réttindi til að framkvæma flutning á milli landeigna"), 0);
        return;
    }
    if (core::BirtaBodBox(QStringLiteral("Taka mhl ") + mhlTil + QStringLiteral(" af landeign ") + lnrTil +
                              QStringLiteral(" og setja aftur í mhl ") + mhlFra + QStringLiteral(" á landeign ") + lnrFra,
                          4) != kAnswerYes) {
        endurnyja();
        return;
    }
    if (m_hamur == 1 && !spyrjaUmOstadfest(false)) return;
    // A move back to another parcel may affect units linked to the structure, so they are fetched
    // and shown first. Within one parcel, or while cancelling, this is skipped. If the request
    // fails or finds none, linur stays empty and the undo goes on without the question.
    if (lnrFra != lnrTil && !hopurEydaUrVinnugrunni) {
        QString linur;
        if (core::SendaBeidni(kSaekjaTengdarEiningarMhl, core::RequestText{core::raw(lnrTil), core::raw(vb::Trim(mhlTil))}, 0) == 0) {
            QString record;
            while (core::getRec(record, 100) == 0 && core::SaekjaSvid(record, 1) != u"&&&&")
                linur += core::SaekjaSvid(record, 1) + QStringLiteral(" tengist mhl ") + core::SaekjaSvid(record, 2) + kNl;
        }
        if (!linur.isEmpty() &&
            core::BirtaBodBox(linur + QStringLiteral("Er ætlunin að flytja þessa mhl einnig?"), 260,
                              QStringLiteral("Matseiningar tengjast í annan mhl!")) != kAnswerYes) {
            core::FelaStundaglas();
            return;
        }
    }
    // the group list's rows, all from the server
    const QStringList tag = lina.Tag().split(u';');
    // The row's move is sent backwards: Mhl til comes before Mhl frá, so a row from 01 to 02 sends
    // 02 and then 01. The tag parts follow the same pattern, field 3 before field 1.
    core::RequestText texti{core::raw(tag.value(1)),          core::raw(tag.value(0)),
                            core::raw(vb::Trim(mhlTil)),       core::raw(vb::Trim(mhlFra)),
                            core::number(s.gNotandaNr),        core::raw(QStringLiteral(" ")),
                            core::raw(QStringLiteral("Afturkallað")), core::raw(dalkur(lina, kHeitinrFra)),
                            core::raw(dalkur(lina, kHeitinrTil))};
    if (hopurEydaUrVinnugrunni) texti << core::number(1);
    core::SkrifaLogg(QStringLiteral("sent í flytjamhl ") + texti.text());
    const int rc = core::SendaBeidni(kFlytjaMatshluta, texti, 0);
    QString record;
    if (rc != 0) {
        // After a failure the reply's record is the error text, shown with the code in brackets.
        // After a success one record is read as well, and its content is not used.
        core::getRec(record, 80);
        const QString villa = QStringLiteral("Villa: ") + record + QStringLiteral(" (") + QString::number(rc) + u')';
        core::SetjaStodu(villa);
        core::BirtaBodBox(villa, 0);
    } else {
        lina.setSelected(false);
        core::getRec(record, 80);
    }
    endurnyja();
}

void frmHopur::takaAfturTengingu(adapters::ListItem& lina) {
    const QString kodi = dalkur(lina, kRadnrFra);
    const QString eining = dalkur(lina, kMatseining);
    const QString fra = dalkur(lina, kFastnumFra);
    const QString til = dalkur(lina, kFastnumTil);
    QString spurning;
    if (kodi == u"5" && fra != til)
        spurning = QStringLiteral("Aftengja matseiningu ") + eining + QStringLiteral(" frá ") + til +
                   QStringLiteral(" og tengja aftur við ") + fra;
    else if (kodi == u"1")
        spurning = QStringLiteral("Aftengja matseiningu ") + eining + QStringLiteral(" frá ") + til +
                   QStringLiteral(" og gera aftur að aðaleiningu á ") + fra;
    else
        spurning = QStringLiteral("HA hvað nú");
    if (core::BirtaBodBox(spurning, 4) != kAnswerYes) {
        endurnyja();
        return;
    }
    // The opener decides which unconfirmed rows count: moves for m_hamur 1, links for 2. The other
    // values go on without asking.
    if ((m_hamur == 1 || m_hamur == 2) && !spyrjaUmOstadfest(m_hamur == 2)) return;
    // The place of the unit number depends on the code in RaðnrFrá. For unit 77, code 1 ends the
    // request with 77, 1, while code 5 ends it with 0, 5, 77.
    core::RequestText texti{core::number(core::session().gNotandaNr), core::raw(lina.Tag().split(u';').value(2)),
                            core::raw(kodi == u"1" ? vb::Trim(eining) : QStringLiteral("0")), core::raw(vb::Trim(kodi))};
    if (kodi == u"5") texti << core::raw(eining);
    const int rc = core::SendaBeidni(kAftengjaMatseiningu, texti, 0);
    QString bod;
    // Codes without a text here, 0 among them, show no message. The list is filled again in either
    // case.
    if (rc < 0 || rc == 100) bod = QStringLiteral("Færsla fannst ekki");
    else if (rc == 1) bod = QStringLiteral("Fasteign ekki til");
    else if (rc == 2) bod = QStringLiteral("Tókst ekki að breyta aðaleign í aukaeign");
    else if (rc == 3) bod = QStringLiteral("Aðaleign er upptekin í breytingu");
    if (!bod.isEmpty()) core::BirtaBodBox(bod, 64);
    endurnyja();
}

void frmHopur::endurnyja() {
    // Clearing must come first, because baetaVidLinu passes over keys already listed and old rows
    // would stay. The undo methods' lina refers to one of these rows, so it must not be used after
    // this call.
    lstvHopur->listItems().Clear();
    const QString lnr = Tag();
    // The filler gets the parcel number and a flag as one string: Tag 123 gives "123;0;" for
    // m_hamur 3 and "123;1;" for the others.
    if (m_hamur == 3) SynaFlutningaHops(lnr + QStringLiteral(";0;"));
    else FaHop(lnr + QStringLiteral(";1;"), true, false);
    // With no rows left there is no more to undo, so the cancelling may go on, the move window's
    // cmdAdur button is disabled and the window closes.
    if (lstvHopur->listItems().Count() == 0) {
        adapters::setEnabled(cmdTakaAftur, false);
        if (hopurEydaUrVinnugrunni) hopState().gHopAfturkalladur = true;
        if (m_hamur == 1)
            if (core::Vinnugluggi* opnari = core::vinnugluggi())
                if (opnari->cmdAdur()) adapters::setEnabled(opnari->cmdAdur(), false);
        Unload();
        return;
    }
    // The rows are new, so the button must be decided again from the present selection.
    veljaRegla();
}

}  // namespace search
