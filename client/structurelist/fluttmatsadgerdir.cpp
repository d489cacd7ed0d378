// The move and merge window's staging, undoing and carrying out of its rows.
#include "frmfluttmats.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "fpedit.h"
#include "innskra.h"
#include "keyedlistview.h"
#include "korvall.h"
#include "lodastada.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "session.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

namespace structurelist {

using namespace adapters;

namespace {

constexpr int kGjaldtaka = 390;
constexpr int kEkkertSkrad = 100;
constexpr int kSameiningarbreytingar = 725;
constexpr int kTakaIVinnugrunn = 107;
constexpr int kFlytja = 707;
constexpr int kSameina = 629;
constexpr int kStopp = 16;
constexpr int kUpplysingar = 64;

// Sub-item columns of the rows; the structure number itself is the row's text. While a row is
// staged, kVarMhl keeps its former number, which both the undo and the final request read.
enum Dalkur { kNotkun = 1, kVarMhl = 2, kSkjalnr = 3, kAdferd = 4 };

const QString kNl = QStringLiteral("\r\n");
const QString kTvoBil = QStringLiteral("  ");

QString svid(const QString& r, int n) { return vb::Trim(core::SaekjaSvid(r, n)); }
QString notandi() { return QString::number(core::session().gNotandaNr); }

// The text colour is the row's state, not decoration. A staged row has one of these two colours,
// and setting it to kSvartur takes it out of both undoing and sending.
bool merkt(const ListItem& item) { return item.ForeColor() == kGraennFlutningur || item.ForeColor() == kGrarSameining; }

}  // namespace

// The document combo's text without its last five characters; a text of five characters or fewer
// gives no number. A move always sends something.
QString frmfluttmats::skjalanumer(bool flutningur) const {
    // For example, "1234/2004" has nine characters and gives "1234". An empty combo gives two
    // blanks in both modes, while a short text such as "2004" gives an empty string for a merge
    // and two blanks for a move.
    const QString t = cobSkjol->Text();
    QString n = t.size() > 5 ? t.left(t.size() - 5) : QString();
    if (t.isEmpty()) n = kTvoBil;
    if (flutningur && n.isEmpty()) n = kTvoBil;
    return n;
}

// Writes the two blanks back into the text box, so the comment stored in a staged row's Tag, and
// later sent, is not empty.
QString frmfluttmats::athugasemd() {
    if (txtAthugasemd->Text().isEmpty()) txtAthugasemd->setText(kTvoBil);
    return txtAthugasemd->Text();
}

// Hands input over from the list panel to the confirmation panel. The order matters: a Qt widget
// that is disabled does not accept focus, so pnlFlytja is enabled before setFocus.
void frmfluttmats::skiptaSpjoldum() {
    adapters::setEnabled(pnlFlutningur, false);
    adapters::setTop(pnlFlytja, 3000);
    adapters::setVisible(pnlFlytja, true);
    adapters::setEnabled(pnlFlytja, true);
    pnlFlytja->raise();
    pnlFlytja->setFocus();
}

void frmfluttmats::lokaStadfestingu() {
    adapters::setEnabled(pnlFlutningur, true);
    adapters::setEnabled(pnlFlytja, false);
    pnlFlutningur->setFocus();
}

// Opens the confirmation for the selected rows without changing either list. The chosen keys go
// into m_fraKey and m_tilKey, and cmdStadfesta_Click looks the rows up again from them when the
// user confirms.
void frmfluttmats::cmdBaetaVid_Click() {
    ListItem* f = fra();
    if (!f) return;
    ListItem* t = til();
    if (Sameining) {
        // A merge needs a target that differs from the source in both key and number, otherwise
        // the click does nothing.
        if (!t || t->Key() == f->Key() || t->Text() == f->Text()) return;
        // This is only a notice: the merge goes on after it.
        if (f->SubItems(kAdferd) != t->SubItems(kAdferd))
            core::BirtaBodBox(QStringLiteral("Athugið að þar sem skráningaraðferð er ekki sú sama á mhl ") + f->Text() +
                                  QStringLiteral(" og mhl ") + t->Text() +
                                  QStringLiteral(" verða einungis matseiningar sameinaðar"),
                              kUpplysingar, QStringLiteral("Athugasemd"));
    }
    if (f->Ghosted()) {
        core::BirtaBodBox(f->Tag() + kNl + QStringLiteral("Verður að taka aftur eða klára síðasta flutning fyrst!"), 0,
                          QStringLiteral("Athugasemd"));
        return;
    }
    if (t && t->Ghosted()) {
        core::BirtaBodBox(t->Tag() + kNl + QStringLiteral("Verður að taka aftur eða klára síðustu aðgerð fyrst!"), 0,
                          QStringLiteral("Athugasemd"));
        return;
    }
    m_fraKey = f->Key();
    m_tilKey = t ? t->Key() : QString();
    // Holds when the source's key is also found in the target list. In a move, the number field
    // and the caption set here are replaced further down.
    if (t && ErLykillILista(f->Key(), *m_lstvTIL)) {
        adapters::setVisible(lblmhltil, false);
        adapters::setVisible(txtMhl, false);
        txtMhl->setText(t->Text());
        lblMhlfra->setCaption(QStringLiteral("Sameina matshluta ") + f->Text() + QStringLiteral(" við matshluta ") + t->Text());
        skiptaSpjoldum();
        lblSameinad->setCaption(QStringLiteral("Sameina matshluta ") + f->Text() + QStringLiteral(" og ") + t->Text() + kNl +
                                QStringLiteral("í matshluta ") + t->Text());
    }
    if (Sameining) {
        adapters::setVisible(frGjaldtaka, false);
        adapters::setVisible(chkRod, true);
        adapters::setVisible(lbinfo, true);
        adapters::setTop(chkRod, adapters::Top(txtMhl));
        adapters::setTop(lbinfo, adapters::Top(chkRod) + 100 + adapters::Height(chkRod));
        // A merge starts with button 1 alone. Pressing it fetches the resulting changes and brings
        // up button 0, so the user is taken through that request before the merge can be carried
        // out.
        adapters::setVisible(cmdStadfesta[1], true);
        cmdStadfesta[0]->setCaption(QStringLiteral("Framkvæma"));
        setToolTipText(cmdStadfesta[0], QStringLiteral("Framkvæma sameiningu"));
        adapters::setVisible(cmdStadfesta[0], false);
    } else {
        adapters::setVisible(lblmhltil, true);
        adapters::setVisible(txtMhl, true);
        adapters::setVisible(chkRod, false);
        adapters::setVisible(lbinfo, false);
        adapters::setVisible(cmdStadfesta[0], true);
        cmdStadfesta[0]->setCaption(QStringLiteral("Áfram"));
        setToolTipText(cmdStadfesta[0], QString());
        adapters::setVisible(cmdStadfesta[1], false);
        // Proposes the number after the highest one in the target list: "01", "02" and "07" give
        // "08", and an empty list gives "01". The comparison is of text, so it relies on numbers
        // of equal width, padded with zeros.
        QString mest = QStringLiteral("00");
        for (int i = 1; i <= m_lstvTIL->listItems().Count(); ++i)
            mest = std::max(mest, m_lstvTIL->listItems().Item(i)->Text());
        txtMhl->setText(QStringLiteral("%1").arg(mest.toInt() + 1, 2, 10, QLatin1Char('0')));
        lblMhlfra->setCaption(QStringLiteral("Matshlutanúmer var: ") + f->Text());
        frGjaldtaka->setCaption(QString());
        // Clears the answer given for an earlier row, since cmdStadfesta_Click accepts either
        // option as the user's decision. The request below may then preset one from the reply.
        opGjald[0]->setValue(false);
        opGjald[1]->setValue(false);
        skiptaSpjoldum();
        SynaGjaldtokuFlutnings(core::RequestText{core::raw(intLandnr->Tag()), core::raw(f->Text())});   // a row of the list
        pnlFlytja->repaint();
        repaint();
    }
    adapters::setVisible(lblAth, Sameining);
}

// Sets the charge options from the reply. Field 1 presets J or N, and N in field 2 opens the frame
// for a decision. With fields 1, 2 and 4 being J, N and 42, option 0 is chosen, the caption names
// user 42 and the frame is shown enabled, which makes cmdStadfesta_Click insist on an answer.
void frmfluttmats::SynaGjaldtokuFlutnings(const core::RequestText& lykill) {
    const int svar = core::SendaBeidni(kGjaldtaka, lykill, 0);
    if (svar == 0) {
        QString r;
        core::getRec(r, 280);
        adapters::setVisible(lblgjald, true);
        const QString akv = svid(r, 1);
        if (akv == u"J") opGjald[0]->setValue(true);
        else if (akv == u"N") opGjald[1]->setValue(true);
        if (svid(r, 2) == u"N") {
            adapters::setVisible(lblgjald, false);
            if (svid(r, 4).toLong() > 0)
                frGjaldtaka->setCaption(QStringLiteral("Gjaldtaka skráð af notanda (") + svid(r, 4) + u')');
            adapters::setVisible(frGjaldtaka, true);
            adapters::setEnabled(frGjaldtaka, true);
        }
    } else if (svar == kEkkertSkrad) {
        adapters::setEnabled(frGjaldtaka, true);
        adapters::setVisible(lblgjald, false);
    }
}

// Button 1 only fetches the changes a merge would bring. Button 0 stages the row: a merge
// renumbers the source's row in the target list, a move adds a new row there, and both then remove
// the source row. A merge is carried out at once, while a move waits for cmdFramkvaema.
void frmfluttmats::cmdStadfesta_Click(int Index) {
    ListItem* f = lstvFRA->listItems().find(m_fraKey);
    ListItem* t = m_lstvTIL->listItems().find(m_tilKey);
    if (!f) return;
    if (Index == 1) {
        adapters::setVisible(cmdStadfesta[1], false);
        adapters::setVisible(cmdStadfesta[0], true);
        SaekjaSameiningarbreytingar(intLandnr->Tag(), f->Text(), t ? t->Text() : QString(), chkRod->Value());
        return;
    }
    adapters::setEnabled(cmdFramkvaema, true);
    // Copied because f's row is removed below, while the number is still needed after that for
    // AthugaMedflutning.
    const QString fraTexti = f->Text();
    if (Sameining) {
        adapters::setVisible(pnlListi, false);
        // The source's own row in the target list is renumbered. Merging 03 into 01 leaves it with
        // the text 01 and 03 in kVarMhl, which cmdFramkvaema_Click sends as the new and the former
        // number.
        if (ListItem* rod = m_lstvTIL->listItems().find(m_fraKey)) {
            rod->setText(t ? t->Text() : txtMhl->Text());
            rod->setForeColor(kGrarSameining);
            rod->setSubItems(kVarMhl, fraTexti);
            rod->setSubItems(kSkjalnr, skjalanumer(false));
            rod->setTag(athugasemd());
        }
    } else {
        // The decision is demanded only when the frame is both visible and enabled. Returning here
        // keeps the confirmation panel open with nothing staged.
        if (adapters::Visible(frGjaldtaka) && adapters::Enabled(frGjaldtaka)) {
            if (!opGjald[0]->Value() && !opGjald[1]->Value()) {
                core::BirtaBodBox(QStringLiteral("Það á eftir að taka afstöðu til gjaldtöku"));
                return;
            }
            // the structure number is a list row's, filled from the server
            core::SkraGjaldtoku(core::RequestText{core::raw(intLandnr->Tag()), core::raw(fraTexti),
                                                  core::raw(opGjald[0]->Value() ? QStringLiteral("J") : QStringLiteral("N")),
                                                  core::raw(notandi()), core::raw(QStringLiteral(" "))});
        }
        // The new number must not be in the target list yet. When both lists show the same parcel,
        // the source's own row is still there at this point, so its present number is refused too.
        for (int i = 1; i <= m_lstvTIL->listItems().Count(); ++i)
            if (m_lstvTIL->listItems().Item(i)->Text() == txtMhl->Text()) {
                core::BirtaBodBox(QStringLiteral("Mhl númer ") + txtMhl->Text() + QStringLiteral(" er til fyrir á landeign nr:") +
                                      tilLandnrBox->Text() + QStringLiteral(" vinsamlegast leiðréttið"),
                                  0, QStringLiteral("Villa"));
                txtMhl->SetFocus();
                return;
            }
        // The new row reuses the source's key, so on the same parcel the old row with that key has
        // to go first.
        if (tilLandnrBox->Text() == intLandnr->Text() && ErLykillILista(m_fraKey, *m_lstvTIL))
            m_lstvTIL->listItems().Remove(m_fraKey);
        // Keeping the source's key lets cmdTakaAf_Click put the row back under the key it had.
        ListItem* ny = m_lstvTIL->listItems().Add(0, m_fraKey, txtMhl->Text());
        ny->setForeColor(kGraennFlutningur);
        ny->setSubItems(kNotkun, f->SubItems(kNotkun));
        ny->setSubItems(kVarMhl, fraTexti);
        ny->setSubItems(kSkjalnr, skjalanumer(true));
        ny->EnsureVisible();
        ny->setTag(athugasemd());
    }
    // From here on f must not be used, as its row is gone.
    lstvFRA->listItems().Remove(m_fraKey);
    if (ListItem* valin = lstvFRA->SelectedItem()) lstvFRA->setSelectedItem(valin);
    if (lstvFRA->listItems().Count() == 0) adapters::setEnabled(cmdBaetaVid, false);
    lokaStadfestingu();
    if (Sameining) {
        // Carrying out a merge can unload the window, so nothing after this call may depend on it
        // still being open.
        cmdFramkvaema_Click();
    } else if (chkfasteign->Value() == 1 && lstvFRA->listItems().Count() > 0) {
        bool stopp = false;
        // The value of stopp is not read here. Between different parcels cmdFramkvaema_Click
        // repeats the check for the staged rows and obeys it.
        AthugaMedflutning(intLandnr->Tag(), fraTexti, stopp);
    }
}

void frmfluttmats::SaekjaSameiningarbreytingar(const QString& landnr, const QString& fra, const QString& til, int rod) {
    lstvEiningar->listItems().Clear();
    const int svar = core::SendaBeidni(
        kSameiningarbreytingar, core::RequestText{core::raw(landnr), core::raw(fra), core::raw(til), core::number(rod)}, 0);
    if (svar != 0) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(svar) + QStringLiteral(", sækja breytingar"));
        return;
    }
    QString r;
    while (core::getRec(r, 200) == 0) {
        ListItem* item = lstvEiningar->listItems().Add(0, QString(), svid(r, 1));
        // The row's text took field 1, so the sub-items are one behind the fields: sub-item 1 gets
        // field 2 and sub-item 4 gets field 5.
        for (int i = 1; i <= 4; ++i) item->setSubItems(i, svid(r, i + 1));
    }
    adapters::setVisible(pnlListi, true);
    adapters::setTop(pnlListi, adapters::Top(pnlFlytja) - 800);
    pnlListi->raise();
    pnlListi->setFocus();
}

// Leaves the confirmation without staging, so the rows of both lists stay as they were.
void frmfluttmats::Command2_Click() { lokaStadfestingu(); }

// Undoes one staged row. A row moved from 03 to 08 returns to the source list as 03 under the same
// key. On another parcel the target row is removed; on the same parcel, or in a merge, it stays
// and gets its old number back.
void frmfluttmats::cmdTakaAf_Click() {
    ListItem* t = til();
    if (!t) return;
    // A row that is not staged has nothing to undo, so the button is switched off instead.
    if (!merkt(*t)) {
        adapters::setEnabled(cmdTakaAf, false);
        return;
    }
    const QString key = t->Key();
    ListItem* aftur = lstvFRA->listItems().Add(0, key, t->SubItems(kVarMhl));
    aftur->setSubItems(kNotkun, t->SubItems(kNotkun));
    aftur->EnsureVisible();
    adapters::setEnabled(cmdBaetaVid, true);
    if (Sameining || tilLandnrBox->Text() == intLandnr->Text()) {
        t->setForeColor(kSvartur);
        // Must come before the next line, which clears the former number being read here.
        t->setText(t->SubItems(kVarMhl));
        t->setSubItems(kVarMhl, QString());
    } else {
        m_lstvTIL->listItems().Remove(key);
    }
    if (ListItem* valin = m_lstvTIL->SelectedItem()) m_lstvTIL->setSelectedItem(valin);
}

// The target into the user's work database with its linked parcels; false when nothing may be sent.
bool frmfluttmats::takaInnTil() {
    core::Session& s = core::session();
    const QString til = vb::Trim(tilLandnrBox->Tag());
    // Four outcomes: no value stops without a message, the user's own number needs no further
    // work, another user's number stops with a message naming the holder, and 0 means the parcel
    // can be taken in below.
    const std::optional<int> haldari = core::AthugaLodStodu(til, false);
    if (!haldari) return false;
    const int hafi = *haldari;
    if (hafi == s.gNotandaNr) return true;
    if (hafi != 0) {
        core::BirtaBodBox(QStringLiteral("Vinsamlegast athugið að landeign er þegar í vinnugrunni.") + u'\n' +
                          core::FaNotanda(core::number(hafi)) + u'(' + QString::number(hafi) +
                          QStringLiteral(") hefur landeignina í vinnugrunni.") +
                          (Sameining ? QStringLiteral(" Sameining verður ekki framkvæmd")
                                     : QStringLiteral(" Flutningur verður ekki framkvæmdur")));
        return false;
    }
    core::ListiSafn tengdar = core::colListi();
    bool haettVid = false;
    search::AthugaTengdarLandeignir(til + u';', tengdar, false, &haettVid);
    // Giving up here comes before the first parcel is taken, so the work database has not been
    // asked for anything yet.
    if (haettVid) return false;
    // The target goes first, so the linking loop at the end can start from index 1 and reach just
    // the linked parcels.
    QStringList lodir{til};
    if (tengdar)
        for (const core::clsListi& item : *tengdar) lodir << item.Gildi;
    for (const QString& lod : lodir) {
        const int r = core::SendaBeidni(kTakaIVinnugrunn, core::RequestText{core::raw(notandi()), core::raw(lod)}, 0);
        if (r < 0) {
            core::bodFR(s.gBodTexti);
            core::BirtaBodBox(s.gBodTexti, kStopp);
            continue;
        }
        // Success needs both a zero reply and a zero return code in the session's reply header. A
        // zero reply with another code falls through to the message below and ends the whole
        // operation.
        if (r == 0 && core::returnCode(s.gSvarhaus) == 0) continue;
        if (core::returnCode(s.gSvarhaus) != 0)
            core::BirtaBodBox(QStringLiteral("Villa: ") + s.gSvarhaus.Skilakodi + QStringLiteral(" flytja landeign í vinnugrunn"));
        else
            core::BirtaBodBox(QStringLiteral("Villa: flytja í vinnugrunn"));
        return false;
    }
    for (int i = 1; i < lodir.size(); ++i) search::TakaTengdaLandeign(til, lodir[i], notandi());
    return true;
}

// Sends one request for each staged row, in list order, and stops at the first error. The target
// must be in the user's work database first, which takaInnTil sees to. Once the hourglass is
// shown, every way out has to hide it again.
void frmfluttmats::cmdFramkvaema_Click() {
    if (!takaInnTil()) return;
    core::SynaStundaglas(this);
    const QString fraLod = vb::Trim(intLandnr->Tag()), tilLod = vb::Trim(tilLandnrBox->Tag());
    KeyedListView& listi = *m_lstvTIL;
    for (int i = 1; i <= listi.listItems().Count(); ++i) {
        ListItem& rod = *listi.listItems().Item(i);
        if (!merkt(rod)) continue;
        // the former number is the list's; the new number, the document number and the comment were typed
        core::RequestText texti{core::raw(fraLod),        core::raw(tilLod),
                                core::raw(vb::Trim(rod.SubItems(kVarMhl))), core::typed(vb::Trim(rod.Text())),
                                core::raw(notandi()),     core::typed(rod.SubItems(kSkjalnr)),
                                core::typed(rod.Tag())};
        int svar = 0;
        if (Sameining) {
            svar = core::SendaBeidni(kSameina, texti, 0);
        } else {
            if (tilLandnrBox->Text() != intLandnr->Text() && chkfasteign->Value() == 1) {
                bool stopp = false;
                // Before a move that takes properties to another parcel, all rows still staged are
                // checked by their former numbers, and one stop ends the run before this row is
                // sent. Rows sent earlier in the loop are no longer green and are not checked
                // again.
                for (int j = 1; j <= listi.listItems().Count() && !stopp; ++j) {
                    const ListItem& g = *listi.listItems().Item(j);
                    if (g.ForeColor() == kGraennFlutningur) AthugaMedflutning(intLandnr->Tag(), g.SubItems(kVarMhl), stopp);
                }
                if (stopp) {
                    core::FelaStundaglas(this);
                    return;
                }
            }
            // These two fields belong to the move request alone and must follow the seven it
            // shares with the merge.
            texti << core::number(chkHeiti->Value()) << core::number(chkfasteign->Value());
            svar = core::SendaBeidni(kFlytja, texti, 0);
        }
        QString r;
        // Read on success and failure alike, as the record is used as the status text in one case
        // and as the error text in the other.
        core::getRec(r, 80);
        if (svar != 0) {
            const QString bod = QStringLiteral("Villa: ") + r;
            core::SetjaStodu(bod);
            core::BirtaBodBox(bod);
            core::FelaStundaglas(this);
            return;
        }
        // Marks the row as done. If a later row fails, the window stays open, and another attempt
        // skips this one instead of sending it twice.
        rod.setForeColor(kSvartur);
        core::SetjaStodu(r);
    }
    core::FelaStundaglas(this);
    Unload();
}

}  // namespace structurelist
