/*
 * Lists the place names registered for one area and lets the user search, add, change and delete
 * them through numbered server requests. The opener sets sveit, Byggd and Gata before opna, which
 * fills the list and shows the row matching Gata. synaRod copies a row into the edit fields and
 * then asks the server for its address count and explanation. The fields hold state that saving
 * and deleting depend on: "0" in txtgotunumer means a new name, and the address count decides on
 * rename warnings and deletion. Command1 hands Gata back to the caller and only hides the window.
 */
#include "frmGotur.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "gotur.h"
#include "korvall.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vinnsla.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace parcels {

using namespace adapters;

namespace {

// The first five are request numbers; 268 and 100 are reply codes. 100 means that nothing was
// found and is not reported as an error when a row is shown.
constexpr int kSaekjaGotulista = 852;
constexpr int kSkraStadvisi = 833;
constexpr int kEydaStadvisi = 838;
constexpr int kSkraSkyringu = 900;
constexpr int kSaekjaSkyringu = 901;
constexpr int kTilIByggd = 268;
constexpr int kEkkiTil = 100;

constexpr int kStyleExclamation = 48;
constexpr int kStyleInformation = 64;
constexpr int kStyleCritical = 16;
constexpr int kYes = 6, kNo = 7, kCancel = 2;

// list column -> reply field
constexpr int kSvid[] = {2, 4, 5, 6, 7, 8, 9, 10, 3, 11};

constexpr int kKeyBack = 8, kKeyShift = 16, kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyRight = 39;

}  // namespace

frmGotur* frmGotur::instance() { return globalForm<frmGotur>().get(); }
frmGotur* frmGotur::ifLoaded() { return globalForm<frmGotur>().ifLoaded(); }

frmGotur::frmGotur(QWidget* parent) : VbForm(QStringLiteral("frmGotur"), parent) {
    setCaption(QStringLiteral("Skráning staðvísis"));
    // Length 0 leaves the box without a limit of its own.
    auto box = [this](const char* name, int len = 0) {
        auto* t = named(new VbTextBox(this), QString::fromUtf8(name));
        if (len) t->setMaxLength(len);
        return t;
    };
    sprgotur = named(new SpreadGrid(this), QStringLiteral("sprgotur"));
    sprgotur->setMaxCols(10);
    sprgotur->setMaxRows(0);
    const char* heads[] = {"Auðkenni", "Heiti", "rómv", "viðskeyti", "Stf", "Þolfall", "Þágufall", "Eignafall",
                           "Tegund", "Styttheiti"};
    for (int c = 1; c <= 10; ++c) sprgotur->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    sprgotur->setColWidth(2, 24);
    // Row and column -1 stand for the whole sheet, so the lock makes the list read-only; changes
    // are made in the fields beside it.
    sprgotur->setRow(-1);
    sprgotur->setCol(-1);
    sprgotur->setLock(true);
    txtgotunumer = box("txtgotunumer");
    // Locked because saving and deleting take the entry's number from this text.
    txtgotunumer->setLocked(true);
    cboTegund = named(new VbCombo(this, 2), QStringLiteral("cboTegund"));
    txtHeitinf = box("txtHeitinf", 100);
    txtheititf = box("txtheititf", 100);
    txtheitigf = box("txtheitigf", 100);
    txtheitief = box("txtheitief", 100);
    txtromvnr = box("txtromvnr", 100);
    lblromvnr = named(new VbLabel(QStringLiteral("Rómv.númer"), this), QStringLiteral("lblromvnr"));
    txtVidskeyti = box("txtVidskeyti", 25);
    txtStyttheiti = box("txtStyttheiti", 20);
    txtFjoldistadfanga = box("txtFjoldistadfanga");
    // Locked because the count guards deletion and triggers the rename warning.
    txtFjoldistadfanga->setLocked(true);
    fplysing = named(new FpText(this, true), QStringLiteral("fplysing"));
    fplysing->setMaxLength(4000);
    txtsveitarfelag = box("txtsveitarfelag");
    txtsveitarfelag->setLocked(true);
    txtHverfi = box("txtHverfi");
    txtHverfi->setLocked(true);
    Text1 = box("Text1");
    setToolTipText(Text1, QStringLiteral("Sláðu inn texta til að staðsetja þig í lista yfir staðvísa"));
    cmdnygata = named(new VbButton(QStringLiteral("Skrá nýjan"), this), QStringLiteral("cmdnygata"));
    setToolTipText(cmdnygata, QStringLiteral("Hreinsar svið fyrir skráningu á nýjum staðvísir"));
    cmdStadfesta = named(new VbButton(QStringLiteral("Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    cmdEyda = named(new VbButton(QStringLiteral("Eyða"), this), QStringLiteral("cmdEyda"));
    Command1 = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("Command1"));
    // Escape works as a press of this button.
    Command1->setCancel(true);

    auto* hverfi = new VbFrame(QStringLiteral("Hverfi"), this);
    {
        auto* g = new QGridLayout(hverfi);
        g->addWidget(new VbLabel(QStringLiteral("Sveitarfélag"), hverfi), 0, 0);
        g->addWidget(txtsveitarfelag, 0, 1);
        g->addWidget(new VbLabel(QStringLiteral("Hverfi"), hverfi), 1, 0);
        g->addWidget(txtHverfi, 1, 1);
    }
    auto* stadvisir = new VbFrame(QStringLiteral("Staðvísir"), this);
    {
        auto* g = new QGridLayout(stadvisir);
        int r = 0;
        // Fills the next grid row and moves r on; the rows added by hand further down continue
        // from the same counter.
        auto put = [&](QWidget* label, QWidget* w) {
            g->addWidget(label, r, 0);
            g->addWidget(w, r++, 1);
        };
        auto lab = [&](const char* t) { return new VbLabel(QString::fromUtf8(t), stadvisir); };
        put(lab("Auðkenni"), txtgotunumer);
        put(lab("Tegund"), cboTegund);
        put(lab("Nefnifall"), txtHeitinf);
        put(lab("Þolfall"), txtheititf);
        put(lab("Þágufall"), txtheitigf);
        put(lab("Eignarfall"), txtheitief);
        put(lblromvnr, txtromvnr);
        put(lab("Viðskeyti"), txtVidskeyti);
        put(lab("Stytt heiti (nf) "), txtStyttheiti);
        put(lab("Fjöldi skráðra staðfanga"), txtFjoldistadfanga);
        g->addWidget(lab("Skýring"), r++, 0);
        g->addWidget(fplysing, r++, 0, 1, 2);
        auto* takkar = new QHBoxLayout;
        takkar->addWidget(cmdStadfesta);
        takkar->addWidget(cmdEyda);
        g->addLayout(takkar, r, 0, 1, 2);
    }
    auto* left = new QVBoxLayout;
    auto* leit = new QHBoxLayout;
    leit->addWidget(new VbLabel(QStringLiteral("Leit"), this));
    leit->addWidget(Text1, 1);
    leit->addWidget(cmdnygata);
    left->addLayout(leit);
    auto* heading = new VbLabel(QStringLiteral("Staðvísar"), this);
    left->addWidget(heading);
    left->addWidget(sprgotur, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(hverfi);
    right->addWidget(stadvisir, 1);
    right->addWidget(Command1, 0, Qt::AlignRight);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 2);
    resize(1100, 640);

    // The handlers are attached last, so the set-up above runs none of them. A click and a move to
    // another row both end in synaRod.
    sprgotur->onClick = [this](int c, int r) { sprgotur_Click(c, r); };
    sprgotur->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprgotur_LeaveCell(c, r, nc, nr, x); };
    connect(Text1, &EditBase::KeyUp, this, &frmGotur::Text1_KeyUp);
    connect(cboTegund, &VbCombo::Click, this, &frmGotur::cboTegund_Click);
    connect(txtHeitinf, &EditBase::Change, this, &frmGotur::txtHeitinf_Change);
    connect(txtromvnr, &EditBase::KeyUp, this, &frmGotur::txtromvnr_KeyUp);
    connect(cmdnygata, &VbButton::Click, this, &frmGotur::cmdnygata_Click);
    connect(cmdStadfesta, &VbButton::Click, this, &frmGotur::cmdStadfesta_Click);
    connect(cmdEyda, &VbButton::Click, this, &frmGotur::cmdEyda_Click);
    connect(Command1, &VbButton::Click, this, &frmGotur::Command1_Click);
}

// The code is the part before the colon: "1: Götuheiti" gives "1".
QString frmGotur::kodiTegundar() const { return core::SaekjaSvid(cboTegund->Text(), 1, QStringLiteral(":")); }

void frmGotur::Form_Load() {
    // The order is part of the logic: synaRod uses the type code as the list index, so entry n
    // must begin with code n.
    for (const char* t : {"0: óskilgreint", "1: Götuheiti", "2: Bæjarheiti", "3: Staðarheiti"})
        cboTegund->AddItem(QString::fromUtf8(t));
}

void frmGotur::opna() {
    const int row = FyllaStadvisatoflu();
    if (sprgotur->MaxRows() > 1) {
        // A result of 0 means that Gata is not in the list, and the first row is taken instead.
        veljaRod(row > 0 ? row : 1);
        synaRod(row > 0 ? row : 1);
    }
}

// the area code as the address-name dialog gives it: refused with a ';' where it was typed
core::RequestText frmGotur::svaedi() const { return core::RequestText{core::refused(sveit), core::refused(Byggd)}; }

namespace {

// An area code that a ';' makes none is told as such, not as a failed exchange; true when it was.
bool svaediSynjad(const core::RequestText& texti) {
    if (!texti.isRefused()) return false;
    core::BirtaBodBox(core::rangtSvaediTexti(), 0);
    return true;
}

}  // namespace

// Returns the row whose number equals Gata, or 0. The list is emptied before the request, so a
// refusal or an error leaves it empty and not out of date.
int frmGotur::FyllaStadvisatoflu() {
    core::Session& s = core::session();
    core::HreinsaToflu(sprgotur);
    sprgotur->setMaxRows(0);
    int valin = 0;
    // The 0 after the area asks for the whole list; synaRod sends 1 and a number to ask for a
    // single entry.
    const core::RequestText texti = svaedi().add(core::number(0));
    if (svaediSynjad(texti)) return 0;
    if (core::SendaBeidni(kSaekjaGotulista, texti, s.gBeidniFlagg) != 0) {
        core::bodFR(s.gBodTexti);
        core::BirtaBodBox(s.gBodTexti, kStyleInformation);
        return 0;
    }
    QString r;
    int lesid = core::getRec(r, 600);
    if (lesid == 0) txtHverfi->setText(core::SaekjaSvid(r, 1));
    int row = 1;
    // Reading ends either when getRec has no more or at a record starting with "&&&", which is not
    // data.
    while (lesid == 0 && !r.startsWith(QStringLiteral("&&&"))) {
        sprgotur->setMaxRows(row);
        // Columns and reply fields differ in order: column 2 shows field 4 and column 9 field 3.
        // Field 1 is the area name that went into txtHverfi.
        for (int c = 1; c <= 10; ++c) sprgotur->SetText(c, row, core::SaekjaSvid(r, kSvid[c - 1]));
        if (core::SaekjaSvid(r, 2) == Gata) valin = row;
        lesid = core::getRec(r, 600);
        ++row;
    }
    // lesid is still 0 only when the loop stopped at the "&&&" record; the rest of that reply is
    // then read off before another request is sent.
    if (lesid == 0) core::drainReply(600);
    return valin;
}

// Moves only the list's own position; filling the fields is left to synaRod.
void frmGotur::veljaRod(int row) {
    sprgotur->setActiveCell(1, row);
    sprgotur->ShowCell(1, row);
}

void frmGotur::synaRod(int row) {
    // Keeps out the header row and row numbers left over from a longer list.
    if (row <= 0 || row > sprgotur->MaxRows()) return;
    core::Session& s = core::session();
    // Remembered so that cmdStadfesta_Click can compare the edited name with the one in this row.
    m_synd = row;
    auto t = [&](int c) { return sprgotur->GetText(c, row); };
    txtgotunumer->setText(t(1));
    txtHeitinf->setText(t(2));
    txtromvnr->setText(t(3));
    txtVidskeyti->setText(t(4));
    txtFjoldistadfanga->setText(t(5));
    txtheititf->setText(t(6));
    txtheitigf->setText(t(7));
    txtheitief->setText(t(8));
    const int tegund = int(vb::Val(t(9)));
    // An unknown type code leaves the previous choice standing.
    if (tegund >= 0 && tegund < cboTegund->ListCount()) cboTegund->setListIndex(tegund);
    // Called directly so that the numeral field is set right even if the list index did not
    // change.
    cboTegund_Click();
    // Must come after the name: txtHeitinf_Change writes a derived short name into this box, and
    // the stored one has to win.
    txtStyttheiti->setText(t(10));

    const QString nr = t(1);
    const core::RequestText texti = svaedi().add(core::number(1)).add(core::raw(nr));
    if (svaediSynjad(texti)) return;
    int rc = core::SendaBeidni(kSaekjaGotulista, texti, s.gBeidniFlagg);
    QString r;
    if (rc == 0) {
        bool fyrsta = true;
        // Field 7 of the reply replaces the count copied from the list; with several records the
        // last one stands. When nothing is found the list's count remains.
        while (core::getRec(r, 600) == 0) {
            if (fyrsta) core::SkrifaLogg(QStringLiteral("sækja úr buffer ") + r);
            fyrsta = false;
            core::SkrifaLogg(QStringLiteral("fjöldi staðfanga ") + core::SaekjaSvid(r, 1));
            txtFjoldistadfanga->setText(core::SaekjaSvid(r, 7));
        }
    } else if (rc != kEkkiTil) {
        core::SetjaStodu(QStringLiteral("Villa ") + QString::number(rc) + QStringLiteral(", sækja staðvísir"));
    }
    // Only an entry with no addresses can be deleted; cmdEyda_Click tests the count again.
    adapters::setEnabled(cmdEyda, vb::Val(txtFjoldistadfanga->Text()) == 0);
    // Emptied before the request, so an entry without an explanation does not show that of the
    // previous one.
    fplysing->setText(QString());
    rc = core::SendaBeidni(kSaekjaSkyringu, core::RequestText{core::raw(nr)}, s.gBeidniFlagg);
    core::SkrifaLogg(QStringLiteral("sækja skýringu"));
    if (rc == 0) {
        QString skyring;
        // A long explanation arrives in several records, and field 1 of each is appended in order.
        // Records starting with "&&&" are skipped.
        while (core::getRec(r, 400) == 0)
            if (!r.startsWith(QStringLiteral("&&&"))) skyring += core::SaekjaSvid(r, 1);
        fplysing->setText(skyring);
    } else if (rc != kEkkiTil) {
        core::SetjaStodu(QStringLiteral("Villa ") + QString::number(rc) + QStringLiteral(", sækja skýringu fyrir staðvísir"));
    }
}

void frmGotur::sprgotur_Click(int col, int row) {
    Q_UNUSED(col);
    if (row > 0) synaRod(row);
}

void frmGotur::sprgotur_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel) {
    Q_UNUSED(col);
    Q_UNUSED(newCol);
    Q_UNUSED(cancel);
    // Moves within a row would only repeat the same requests, and a hidden window need not follow
    // the cell.
    if (isVisible() && newRow > 0 && newRow != row) synaRod(newRow);
}

void frmGotur::Text1_KeyUp(int& KeyCode, int Shift) {
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    const QString leit = Text1->Text();
    // Every string starts with the empty string, so without this test clearing the box would jump
    // to the first row.
    if (leit.isEmpty()) return;
    for (int r = 1; r <= sprgotur->MaxRows(); ++r) {
        // The match is on the start of the name and case-sensitive; the first hit in list order is
        // shown.
        if (sprgotur->GetText(2, r).startsWith(leit, Qt::CaseSensitive)) {
            // the street found is read from the register: a command of the window
            adapters::raiseAsCommand(Text1, [&] {
                veljaRod(r);
                synaRod(r);
            });
            return;
        }
    }
}

// Types 1 and 3 take no Roman numeral, so its field is disabled; 0 and 2 allow one. A numeral
// already there is not cleared.
void frmGotur::cboTegund_Click() {
    const QString k = kodiTegundar();
    const bool virkt = !(k == u"1" || k == u"3");
    adapters::setEnabled(txtromvnr, virkt);
    adapters::setEnabled(lblromvnr, virkt);
}

// Suggests the short name while the name is typed. A name of up to 20 characters is copied, and
// below 20 the numeral is added: "Hlíð" with "II" gives "Hlíð II". A longer name empties the box,
// and since saving demands a short name the user must then type one.
void frmGotur::txtHeitinf_Change() {
    const QString nf = txtHeitinf->Text();
    if (nf.size() <= 20) {
        QString stytt = nf;
        if (nf.size() < 20 && !vb::Trim(txtromvnr->Text()).isEmpty()) stytt += u' ' + txtromvnr->Text();
        txtStyttheiti->setText(stytt);
    } else {
        txtStyttheiti->setText(QString());
    }
}

// Filters the numeral after each key is released instead of blocking the key. Home, End, Shift and
// Shift with an arrow return early, because rewriting the text would disturb the caret or a
// selection being made.
void frmGotur::txtromvnr_KeyUp(int& KeyCode, int Shift) {
    const bool shift = (Shift & 1) != 0;
    if (KeyCode == kKeyHome || KeyCode == kKeyEnd || KeyCode == kKeyShift ||
        (shift && (KeyCode == kKeyLeft || KeyCode == kKeyRight)))
        return;
    int stada = txtromvnr->SelStart();
    QString t = txtromvnr->Text().toUpper();
    const QChar c = QChar(KeyCode).toUpper();
    // Codes from 64 up must be one of the letters C, D, I, L, M, X, V; below that only Backspace,
    // Left and Right pass. So V (86) stays, while A (65) and the digit 5 (53) are taken out.
    const bool rangt = KeyCode >= 64 ? !QStringLiteral("CDILMXV").contains(c)
                                     : !(KeyCode == kKeyBack || KeyCode == kKeyLeft || KeyCode == kKeyRight);
    if (rangt) {
        const int fyrir = t.size();
        // Removes every occurrence of the character, not just the last one typed. "XAV" with the
        // caret at 2 becomes "XV" with the caret at 1.
        t.remove(QChar(KeyCode), Qt::CaseInsensitive);
        if (t.size() != fyrir && stada > 1) --stada;
    }
    txtromvnr->setText(t);
    // Setting the text loses the caret, so the saved position is put back, limited to the new
    // length.
    txtromvnr->setSelStart(std::min<int>(stada, t.size()));
    if (txtHeitinf->Text().size() < 20)
        txtStyttheiti->setText(vb::RTrim(txtHeitinf->Text() + u' ' + txtromvnr->Text()));
}

void frmGotur::hreinsa() {
    // "0" marks the fields as a new entry. The type list is left alone, so the next name starts
    // with the type last chosen.
    txtgotunumer->setText(QStringLiteral("0"));
    txtFjoldistadfanga->setText(QStringLiteral("0"));
    for (EditBase* e : std::initializer_list<EditBase*>{txtHeitinf, txtheititf, txtheitigf, txtheitief, txtStyttheiti,
                                                        txtVidskeyti, txtromvnr, fplysing})
        e->setText(QString());
}

void frmGotur::cmdnygata_Click() {
    hreinsa();
    txtHeitinf->setFocus();
}

void frmGotur::cmdStadfesta_Click() {
    core::Session& s = core::session();
    if (vb::Trim(txtStyttheiti->Text()).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Fyllið út í stytt heiti"), kStyleExclamation);
        txtStyttheiti->setFocus();
        return;
    }
    const QString kodi = kodiTegundar();
    // The narrower case has to be tested first: a new entry of type 0 gets its own message, an
    // existing one the general request for a type.
    if (kodi == u"0" && txtgotunumer->Text() == u"0") {
        core::BirtaBodBox(QStringLiteral("Ekki leyfilegt að stofna staðvísir sem óskilgreindann"), kStyleExclamation);
        cboTegund->setFocus();
        return;
    }
    if (kodi == u"0") {
        core::BirtaBodBox(QStringLiteral("Vinsamlegast tilgreinið tegund staðvísis."), kStyleExclamation,
                          QStringLiteral("Tegund óskilgreind"));
        cboTegund->setFocus();
        return;
    }
    const int fjoldi = int(vb::Val(txtFjoldistadfanga->Text()));
    // The list still holds the stored name, so a difference means a rename that affects the
    // addresses using it. The other case forms are not compared.
    if (fjoldi > 0 && m_synd > 0 && txtHeitinf->Text() != sprgotur->GetText(2, m_synd)) {
        const int svar = core::BirtaBodBox(
            QString::number(fjoldi) +
                QStringLiteral(" heinum tengd viðkomandi staðvísi munu breyta um heiti, Lögheimili þeirra einstaklinga "
                               "sem þar eru skráðir breytast einnig í kjölfarið. Viltu vista breytingar á þessum "
                               "staðvísi"),
            515, QStringLiteral("Athugið"), QString(), QStringLiteral("Nei, skrá nýjan"));
        // Cancel keeps the edits on screen, No clears the fields for a new entry; neither sends
        // anything.
        if (svar == kCancel) return;
        if (svar == kNo) {
            hreinsa();
            return;
        }
    }
    const QString nr = txtgotunumer->Text();
    using core::typed;
    // The server reads these fields by position, and their order is not that of the list columns.
    // Values typed by the user go through typed(), so that text cannot break the ';'-separated
    // request.
    const core::RequestText texti =
        core::RequestText{core::raw(nr),           typed(txtHeitinf->Text()),    typed(txtheititf->Text()),
                          typed(txtheitigf->Text()), typed(txtheitief->Text()),  typed(txtStyttheiti->Text()),
                          typed(txtVidskeyti->Text()), typed(txtromvnr->Text()), core::raw(kodi),
                          typed(txtHverfi->Text()), core::refused(sveit)}
            .empty();
    if (svaediSynjad(texti)) return;
    const int rc = core::SendaBeidni(kSkraStadvisi, texti, s.gBeidniFlagg);
    // The name already exists in the area. Returning before the refill keeps what was typed so
    // that it can be corrected; an area "123456" is shown as 1234-56.
    if (rc == kTilIByggd) {
        const QString svf = txtsveitarfelag->Text();
        core::BirtaBodBox(QStringLiteral("Villa staðvísir þegar til í byggð ") + vb::Left(svf, 4) + u'-' + vb::Right(svf, 2) +
                              QStringLiteral(", ekki er leyfilegt að tvískrá sama staðvísir innan byggðar."),
                          kStyleExclamation, QStringLiteral("Villa"));
        return;
    }
    if (rc != 0) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(rc) +
                              (nr == u"0" ? QStringLiteral("stofna") : QStringLiteral("uppfæra")) +
                              QStringLiteral(" staðvísir"),
                          0);
    } else {
        QString r;
        if (core::getRec(r, 40) == 0) {
            // The number from the reply replaces "0", so saving again changes this entry instead
            // of creating another. Through Gata the refilled list finds its row.
            txtgotunumer->setText(core::SaekjaSvid(r, 1));
            Gata = txtgotunumer->Text();
            // Comes after the main save because the explanation is stored under the number just
            // received. The text is handed over first, then request 900 attaches it to Gata.
            if (!vb::Trim(fplysing->Text()).isEmpty()) {
                const core::Field skyring = core::typed(fplysing->Text());
                // Puts the converted text back, so the box shows what is handed over.
                fplysing->setText(skyring.text());
                // a refused hand-over leaves no explanation for 900 to store
                if (!core::skrifalangan(core::RequestText::bare({skyring})))
                    core::BirtaBodBox(s.gSvarhaus.Skilakodi + QStringLiteral(" villa "), kStyleCritical,
                                      QStringLiteral("Villuskilaboð"));
                else if (core::SendaBeidni(kSkraSkyringu, core::RequestText{core::raw(Gata), core::number(s.gNotandaNr)},
                                           s.gBeidniFlagg) != 0)
                    core::BirtaBodBox(QStringLiteral("Ekki tókst að skrá skýringu með staðvísi"), kStyleExclamation);
            }
        }
    }
    // The list is read again after an error as well; the row is chosen only if Gata is found in
    // it.
    const int row = FyllaStadvisatoflu();
    if (row > 0) veljaRod(row);
}

void frmGotur::cmdEyda_Click() {
    // Any answer but Yes ends here.
    if (core::BirtaBodBox(QStringLiteral("Ertu viss um að þú viljir eyða ") + txtHeitinf->Text(), 260,
                          QStringLiteral("Eyða götu")) != kYes)
        return;
    const int fjoldi = int(vb::Val(txtFjoldistadfanga->Text()));
    if (fjoldi > 0) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að eyða.  Þessi staðvísir er notaður af ") + QString::number(fjoldi) +
                              QStringLiteral(" staðföngum"),
                          0);
        return;
    }
    const QString nr = txtgotunumer->Text();
    const int rc = core::SendaBeidni(kEydaStadvisi, core::RequestText{core::raw(nr)}, core::session().gBeidniFlagg);
    if (rc != 0) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(rc) + QStringLiteral(" eyða götu"), 0);
        return;
    }
    for (int r = 1; r <= sprgotur->MaxRows(); ++r) {
        // Rows are matched by number, not by the row last shown, as the list may have been
        // refilled since.
        if (sprgotur->GetText(1, r) != nr) continue;
        sprgotur->DeleteRows(r, 1);
        sprgotur->setMaxRows(sprgotur->MaxRows() - 1);
        hreinsa();
        // Row r now holds the entry that followed: deleting row 3 of 5 shows the former row 4,
        // while deleting row 5 leaves the fields cleared.
        if (r <= sprgotur->MaxRows()) synaRod(r);
        // The rows have shifted and the match is done, so the loop must not go on.
        break;
    }
}

void frmGotur::Command1_Click() {
    // Browsing the list does not change Gata, a save does; the caller therefore gets the number
    // set at opening or the last one saved. An empty number or "0" is not handed back.
    if (KalladFra == u"frmHeiti2" && !Gata.isEmpty() && Gata != u"0" && skilaGotu) skilaGotu(Gata);
    // Hidden, not unloaded, so the window keeps its contents.
    Hide();
}

}  // namespace parcels
