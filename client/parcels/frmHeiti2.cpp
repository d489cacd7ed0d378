/*
 * Lets the user pick a place identifier, house number, letter and description for one clsHeiti
 * record and writes them back on confirm. opna() fetches the record of row radnumerHeitis from the
 * shared gHeiti collection, so that row and heitisveit must be set before it runs. Choosing an
 * identifier runs cboGotur_Click, which adapts the other fields to its kind; text typed instead of
 * chosen goes through leitaAdGotu. Confirm collects the fields in a copy and assigns it to the
 * record after the checks pass. Cancel changes the record only when it was new.
 */
#include "frmHeiti2.h"
#include "requesttext.h"

#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmGotur.h"
#include "gotur.h"
#include "oracle.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace parcels {

using namespace adapters;

namespace {
constexpr int kStyleCritical = 16;
// These two states share the lysing field with the user's description. opna() recognises a new
// record by the first and shows an empty description for it; cmdhaetta_Click writes the second.
const QString kNytt = QStringLiteral("NÝ");
const QString kHaett = QStringLiteral("Hætt");
}  // namespace

frmHeiti2* frmHeiti2::instance() { return globalForm<frmHeiti2>().get(); }
frmHeiti2* frmHeiti2::ifLoaded() { return globalForm<frmHeiti2>().ifLoaded(); }

frmHeiti2::frmHeiti2(QWidget* parent) : VbForm(QStringLiteral("frmHeiti2"), parent) {
    setCaption(QStringLiteral("Heiti landeignar"));
    cboGotur = named(new VbCombo(this, 0), QStringLiteral("cboGotur"));
    lblstjarna = named(new VbLabel(QStringLiteral("*"), this), QStringLiteral("lblstjarna"));
    cmdGotur = named(new VbButton(QStringLiteral("Breyta staðvísum"), this), QStringLiteral("cmdGotur"));
    setToolTipText(cmdGotur, QStringLiteral("Breyta/ stofna götur"));
    txtIHnum = named(new FpMask(this, QStringLiteral("####")), QStringLiteral("txtIHnum"));
    setToolTipText(txtIHnum, QStringLiteral("Húsnúmer"));
    txtPAukaHnum = named(new FpText(this), QStringLiteral("txtPAukaHnum"));
    txtPAukaHnum->setMaxLength(1);
    setToolTipText(txtPAukaHnum, QStringLiteral("Aukanúmer s.s A,B,C...."));
    txtRomv = named(new VbTextBox(this), QStringLiteral("txtRomv"));
    // Hidden and outside the layout, like txtHeita and cmbNumok below, yet still part of the data
    // path: opna() fills the three from the record and cmdStadfesta_Click reads them back.
    txtRomv->hide();
    txtLysing = named(new FpText(this), QStringLiteral("txtLysing"));
    txtLysing->setMaxLength(20);
    txtHeita = named(new FpText(this), QStringLiteral("txtHeita"));
    setToolTipText(txtHeita, QStringLiteral("Götuheiti"));
    txtHeita->hide();
    cmbNumok = named(new VbCombo(this, 2), QStringLiteral("cmbNumok"));
    setToolTipText(cmbNumok, QStringLiteral("Gerð húsnúmers"));
    cmbNumok->hide();
    Label1 = named(new VbLabel(QStringLiteral("Ath. að ef landeign á að hafa marga staðvísa (mörg númer)  byrjið þá á að "
                                              "setja inn lægsta hér"), this),
                   QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label3 = named(new VbLabel(QStringLiteral("Svið merkt með * verður að fylla út"), this), QStringLiteral("Label3"));
    cmdStadfesta = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    cmdhaetta = named(new VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("cmdhaetta"));
    adapters::markWayOut(cmdhaetta);

    auto* g = new QGridLayout(this);
    g->addWidget(new VbLabel(QStringLiteral("Staðvísir"), this), 0, 0);
    g->addWidget(cboGotur, 0, 1, 1, 3);
    g->addWidget(lblstjarna, 0, 4);
    g->addWidget(cmdGotur, 0, 5);
    g->addWidget(new VbLabel(QStringLiteral("Staðgreinir"), this), 1, 0);
    g->addWidget(txtIHnum, 1, 1);
    g->addWidget(txtPAukaHnum, 1, 2);
    g->addWidget(new VbLabel(QStringLiteral("Lýsing/viðskeyti"), this), 2, 0);
    g->addWidget(txtLysing, 2, 1, 1, 3);
    g->addWidget(Label1, 3, 0, 1, 6);
    g->addWidget(Label3, 4, 0, 1, 6);
    auto* takkar = new QHBoxLayout;
    takkar->addStretch(1);
    takkar->addWidget(cmdStadfesta);
    takkar->addWidget(cmdhaetta);
    g->addLayout(takkar, 5, 0, 1, 6);
    resize(560, 220);

    connect(cboGotur, &VbCombo::Click, this, &frmHeiti2::cboGotur_Click);
    connect(cmdGotur, &VbButton::Click, this, &frmHeiti2::cmdGotur_Click);
    connect(cmdStadfesta, &VbButton::Click, this, &frmHeiti2::cmdStadfesta_Click);
    connect(cmdhaetta, &VbButton::Click, this, &frmHeiti2::cmdhaetta_Click);
    connect(txtPAukaHnum, &EditBase::Change, this, [this] {
        const QString t = txtPAukaHnum->Text();
        // The comparison with the upper-case text ends the cycle if setText raises Change again:
        // "b" becomes "B", and "B" is left alone.
        if (!t.isEmpty() && t != t.toUpper()) txtPAukaHnum->setText(t.toUpper());
    });
    connect(txtLysing, &EditBase::LostFocus, this, [this] { core::AthugaVidskeyti(txtLysing); });
}

// the grid's area code, refused with a ';' before this dialog opens
core::RequestText frmHeiti2::lykillGatna() const {
    // Taking four characters from the left and two from the right skips the separator: "1234-56"
    // gives "1234" and "56".
    return core::RequestText{core::refused(vb::Left(heitisveit, 4)), core::refused(vb::Right(heitisveit, 2))};
}

void frmHeiti2::Form_Load() {
    core::MidjaForm(this);
    cmbNumok->Clear();
    // The digit in front of each entry equals its list index. cboGotur_Click selects by index and
    // cmdStadfesta_Click stores the digit as numok, so the order and the digits must change
    // together.
    for (const char* t : {"0: Óskilgreint", "1: Götuheiti", "2: Bæjarheiti", "3: Staðarheiti"})
        cmbNumok->AddItem(QString::fromUtf8(t));
    cmbNumok->setListIndex(1);
}

void frmHeiti2::opna() {
    const auto& safn = nyskraning().gHeiti;
    m_heiti = safn ? safn->Item(rodarlykill(radnumerHeitis)) : nullptr;
    // With no record the fields stay as they are, and a later confirm only closes the window.
    if (!m_heiti) return;
    m_nytt = m_heiti->lysing == kNytt;
    txtHeita->setText(m_heiti->Heiti);
    txtIHnum->setText(m_heiti->Husnumer);
    txtPAukaHnum->setText(m_heiti->aukanumer);
    cmbNumok->setListIndex(-1);
    core::VeljaKodaILista(cmbNumok, m_heiti->numok);
    txtLysing->setText(m_nytt ? QString() : m_heiti->lysing);
    txtRomv->setText(m_heiti->Romv);
    // The Tag tells FyllaGotulista which identifier to select, so it is set before the list is
    // filled.
    cboGotur->setTag(m_heiti->Gata);
    core::FyllaGotulista(*this, lykillGatna());
    // Applies the rules for the selected identifier to the fields just loaded. This replaces
    // txtHeita with the list text and, for an identifier found with a kind other than 1, empties
    // the house number.
    cboGotur_Click();
}

// The name follows the list text even when no entry is chosen; the rest needs a chosen entry that
// is also in the gGotur cache. Kind 1 shows the house number, its letter and the advice on several
// numbers. Another kind clears the house number and hides the advice: kind 2 selects "2:
// Bæjarheiti", while a kind outside the list leaves cmbNumok as it was.
void frmHeiti2::cboGotur_Click() {
    txtHeita->setText(cboGotur->Text());
    const int i = cboGotur->ListIndex();
    if (i < 0) return;
    const QString lykill = core::gotuLykill(QString::number(cboGotur->ItemData(i)));
    const core::colGotur& gotur = core::gotuState().gGotur;
    if (!gotur.contains(lykill)) return;
    const int tegund = gotur.Item(lykill).tegund;
    if (tegund == 1) {
        adapters::setVisible(txtIHnum, true);
        adapters::setVisible(txtPAukaHnum, true);
        adapters::setVisible(txtRomv, false);
        cmbNumok->setListIndex(1);
        adapters::setVisible(Label1, true);
    } else {
        txtIHnum->setText(QString());
        if (tegund >= 0 && tegund < cmbNumok->ListCount()) cmbNumok->setListIndex(tegund);
        adapters::setVisible(Label1, false);
    }
}

QString frmHeiti2::leitaAdGotu() {
    // Kept before the loop, because selecting entries changes the text of the combo.
    const QString slegid = cboGotur->Text();
    if (slegid.isEmpty()) return {};
    for (int i = 0; i < cboGotur->ListCount(); ++i) {
        cboGotur->setListIndex(i);
        cboGotur_Click();
        // The match is exact, including case, and the first equal entry wins. It stays selected,
        // with its rules already applied by the call above.
        if (cboGotur->List(i) == slegid) return QString::number(cboGotur->ItemData(i));
    }
    // The selection is dropped first and the typed text set last, so that the typed text is what
    // remains.
    cboGotur->setListIndex(-1);
    cboGotur->setText(slegid);
    return {};
}

void frmHeiti2::cmdGotur_Click() {
    frmGotur* g = frmGotur::instance();
    const int i = cboGotur->ListIndex();
    if (i >= 0) {
        g->Gata = QString::number(cboGotur->ItemData(i));
    } else if (const QString gata = leitaAdGotu(); !gata.isEmpty()) {
        // When neither a choice nor the typed text gives a number, Gata keeps the value the
        // register form already had.
        g->Gata = gata;
    }
    g->KalladFra = QStringLiteral("frmHeiti2");
    g->sveit = vb::Left(heitisveit, 4);
    g->Byggd = vb::Right(heitisveit, 2);
    g->txtsveitarfelag->setText(core::FaHeitiSveitarfelags(heitisveit, QStringLiteral("S")));
    g->txtHverfi->setText(FaHverfisnumer(vb::Left(heitisveit, 4) + vb::Right(heitisveit, 2)));
    // the register hands back its current identifier: the refill below selects it
    g->skilaGotu = [this](const QString& gata) {
        cboGotur->setListIndex(-1);
        cboGotur->setTag(gata);
    };
    // The identifier, municipality and settlement must be in place by now, because opna() loads
    // the list and finds the row from them.
    g->opna();
    g->Show(1, this);
    // Show is modal, so this runs after the register has closed and skilaGotu has had its chance
    // to set the Tag. The refill also brings in identifiers created, renamed or deleted there.
    core::FyllaGotulista(*this, lykillGatna());
}

void frmHeiti2::cmdStadfesta_Click() {
    if (!m_heiti) {
        Unload();
        return;
    }
    // a confirm that a check stops writes nothing into the record
    clsHeiti h = *m_heiti;
    // The fields are read before leitaAdGotu is called below, because its trials run
    // cboGotur_Click and can change the name, house number and kind on screen. The copy keeps the
    // values as they stood at the click.
    h.Heiti = txtHeita->Text();
    h.Husnumer = txtIHnum->Text();
    h.aukanumer = txtPAukaHnum->Text();
    // Keeps only the leading digit: "1: Götuheiti" is stored as "1".
    h.numok = vb::Left(cmbNumok->Text(), 1);
    h.lysing = txtLysing->Text();
    h.Romv = txtRomv->Text();
    const int i = cboGotur->ListIndex();
    h.Gata = i >= 0 ? QString::number(cboGotur->ItemData(i)) : leitaAdGotu();
    // Kind 0 takes its name from the list text and the description: "Hof" with "efri" becomes "Hof
    // efri". With both empty only the space is left, which the trimmed test below still treats as
    // a missing name.
    if (vb::Val(h.numok) == 0) h.Heiti = cboGotur->Text() + u' ' + h.lysing;
    if (vb::Trim(h.Heiti).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar heiti!!!"), kStyleCritical);
        txtHeita->setFocus();
        return;
    }
    // Empty here means that no entry was chosen and the typed text matched none.
    if (h.Gata.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Ekki búið að velja götu eða gata ekki til"), kStyleCritical);
        cboGotur->setFocus();
        return;
    }
    *m_heiti = h;
    // Only this form's share of the record is released; the caller reads the result from the
    // record itself.
    m_heiti.reset();
    Unload();
}

void frmHeiti2::cmdhaetta_Click() {
    // m_nytt was noted when the record was loaded. An existing record needs no restoring, since
    // the fields are not written to it before a confirm.
    if (m_heiti && m_nytt) m_heiti->lysing = kHaett;
    m_heiti.reset();
    Unload();
}

}  // namespace parcels
