/*
 * Shows the documents registered on one parcel and lets a permitted user add, change or delete
 * them. Tab 0 holds the list, tab 1 the entry fields; choosing a row copies it into those fields,
 * so saving and deleting work from the fields alone. Three values tie the methods together: the
 * parcel key in txtLandnr's Tag, the serial number in txtSerial, where "0" stands for a new
 * document, and m_lykill, the key of the row to select again. Arriving at tab 0 reloads the list
 * from the server, so saving and deleting finish by going there.
 */
#include "frmByggSkjol.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "keyedlistview.h"
#include "kodalistar.h"
#include "korvall.h"
#include "messageservice.h"
#include "session.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace web {
namespace {

// Request numbers for the server: list, save and delete.
constexpr int kSkjalalisti = 348;
constexpr int kSkraSkjal = 347;
constexpr int kEydaSkjali = 349;
// Message numbers for SynaSkilabod, not server requests.
constexpr int kFaerslaUppfaerd = 106;
constexpr int kFaerslaEydd = 111;
constexpr int kSkyringSidustuBeidni = 105;
constexpr int kYes = 6;

// Sunday comes first, January likewise in the next table: Form_Load maps day 1 and month 1 to
// index 0. The bytes are UTF-8 and are decoded there.
const char* const kDagar[] = {"Sun", "Mán", "Þri", "Mið", "Fim", "Fös", "Lau"};
const char* const kManudir[] = {"Janúar", "Febrúar", "Mars",      "Apríl",   "Maí",      "Júní",
                                "Júlí",   "Ágúst",   "September", "Október", "Nóvember", "Desember"};

}  // namespace

frmByggSkjol* frmByggSkjol::instance() { return adapters::globalForm<frmByggSkjol>().get(); }
frmByggSkjol* frmByggSkjol::ifLoaded() { return adapters::globalForm<frmByggSkjol>().ifLoaded(); }

frmByggSkjol::frmByggSkjol(QWidget* parent) : adapters::VbForm(QStringLiteral("frmByggSkjol"), parent) {
    using adapters::named;
    // Ends in a comma and a blank because opna appends the parcel's heading.
    setCaption(QStringLiteral("Skjöl á landeign, "));
    tabSkraning = named(new adapters::VbTab(this), QStringLiteral("tabSkraning"));
    QWidget* listi = tabSkraning->addPage(QStringLiteral("&Listi"));
    QWidget* skraning = tabSkraning->addPage(QStringLiteral("&Skráning"));

    LstListi = named(new adapters::KeyedListView(listi), QStringLiteral("LstListi"));
    LstListi->columnHeaders().Add(QStringLiteral("Dagsetning"), 1440);
    LstListi->columnHeaders().Add(QStringLiteral("Tegund"), 800);
    LstListi->columnHeaders().Add(QStringLiteral("Skrán.aðili"), 1000);
    LstListi->columnHeaders().Add(QStringLiteral("Skýring"), 6100);
    (new QVBoxLayout(listi))->addWidget(LstListi);

    txtSerial = named(new adapters::VbTextBox(skraning), QStringLiteral("txtSerial"));
    // Locked, since the number comes from a list row or is reset to "0"; it is never typed.
    txtSerial->setText(QStringLiteral("0"));
    txtSerial->setLocked(true);
    DatDag = named(new adapters::FpDateTime(skraning), QStringLiteral("DatDag"));
    DatDag->setUserDefinedFormat(QStringLiteral("dd/mm/yyyy"));
    DatDag->setButtonStyle(2);
    txtLandnr = named(new adapters::VbTextBox(skraning), QStringLiteral("txtLandnr"));
    txtLandnr->setLocked(true);
    lstTegund = named(new adapters::VbCombo(skraning, 2), QStringLiteral("lstTegund"));
    txtSkraningarAdili = named(new adapters::VbTextBox(skraning), QStringLiteral("txtSkraningarAdili"));
    txtSkraningarAdili->setLocked(true);
    txtSkyring = named(new adapters::VbTextBox(skraning, true), QStringLiteral("txtSkyring"));
    auto* fields = new QFormLayout(skraning);
    fields->addRow(QStringLiteral("Raðnúmer"), txtSerial);
    fields->addRow(QStringLiteral("Dagsetning"), DatDag);
    fields->addRow(QStringLiteral("Landeignanúmer"), txtLandnr);
    fields->addRow(QStringLiteral("Tegund"), lstTegund);
    fields->addRow(QStringLiteral("Skráningaraðili"), txtSkraningarAdili);
    fields->addRow(QStringLiteral("Skýring"), txtSkyring);

    cmdTabbi = named(new adapters::VbButton(QStringLiteral("S&kráning"), this), QStringLiteral("cmdTabbi"));
    cmdStadfesta = named(new adapters::VbButton(QStringLiteral("Stað&festa"), this), QStringLiteral("cmdStadfesta"));
    cmdHreinsa = named(new adapters::VbButton(QStringLiteral("&Hreinsa"), this), QStringLiteral("cmdHreinsa"));
    cmdEyda = named(new adapters::VbButton(QStringLiteral("&Eyða"), this), QStringLiteral("cmdEyda"));
    cmdTilBaka = named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdTilBaka"));
    auto* buttons = new QHBoxLayout;
    for (adapters::VbButton* b : {cmdTabbi, cmdStadfesta, cmdHreinsa, cmdEyda}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdTilBaka);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(tabSkraning);
    rows->addLayout(buttons);
    resize(720, 420);

    // Connected only after all controls exist: txtSerial_Change uses cmdEyda, which had not been
    // created when the serial field was given its "0".
    connect(tabSkraning, &adapters::VbTab::Click, this, &frmByggSkjol::tabSkraning_Click);
    connect(LstListi, &adapters::KeyedListView::Click, this, &frmByggSkjol::LstListi_Click);
    connect(LstListi, &adapters::KeyedListView::DblClick, this, &frmByggSkjol::LstListi_DblClick);
    connect(txtSerial, &adapters::VbTextBox::Change, this, &frmByggSkjol::txtSerial_Change);
    connect(cmdTabbi, &adapters::VbButton::Click, this, &frmByggSkjol::cmdTabbi_Click);
    connect(cmdStadfesta, &adapters::VbButton::Click, this, &frmByggSkjol::cmdStadfesta_Click);
    connect(cmdHreinsa, &adapters::VbButton::Click, this, &frmByggSkjol::cmdHreinsa_Click);
    connect(cmdEyda, &adapters::VbButton::Click, this, &frmByggSkjol::cmdEyda_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmByggSkjol::cmdTilBaka_Click);
}

void frmByggSkjol::opna(const QString& birtLandnr, const QString& landnr, const QString& fyrirsogn, bool rettTeikn) {
    frmByggSkjol* f = instance();
    f->txtLandnr->setText(birtLandnr);
    // The text is the parcel number as shown to the user, the Tag the key sent in requests. Both
    // must be set before the tabs are switched, because filling the list reads the Tag.
    f->txtLandnr->setTag(landnr);
    f->setCaption(f->Caption() + fyrirsogn);
    // Going to tab 1 and back makes the arrival at tab 0 a real change, so that tabSkraning_Click
    // runs and loads the list.
    f->tabSkraning->setTab(1);
    f->tabSkraning->setTab(0);
    if (rettTeikn) {
        f->cmdEyda->setEnabled(false);
    } else {
        f->tabSkraning->setTabEnabled(1, false);
        // Hidden rather than just disabled: tabSkraning_Click and Form_Activate set the enabled
        // state of these buttons again, which would undo a plain disabling. What remains is the
        // list and the way back.
        for (adapters::VbButton* b : {f->cmdEyda, f->cmdHreinsa, f->cmdStadfesta, f->cmdTabbi}) adapters::setVisible(b, false);
    }
    f->Show(1);
}

void frmByggSkjol::Form_Load() {
    core::SynaForm(this);
    for (int d = 1; d <= 7; ++d) DatDag->setShortDayName(d, QString::fromUtf8(kDagar[d - 1]));
    for (int m = 1; m <= 12; ++m) DatDag->setLongMonthName(m, QString::fromUtf8(kManudir[m - 1]));
    txtSkraningarAdili->setText(QString::number(core::session().gNotandaNr));
    // The second entry is the preselected kind, here and in cmdHreinsa_Click; a list of one entry
    // gets no preselection.
    if (!core::FyllaKodalista(*lstTegund, QStringLiteral("TEGBYGGSKJOL"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja skjalategundir"), 16);
    else if (lstTegund->ListCount() > 1)
        lstTegund->setListIndex(1);
}

void frmByggSkjol::Form_Activate() {
    cmdEyda->setEnabled(LstListi->SelectedItem() != nullptr);
    // Forgets the row remembered earlier; LstListi_Click and cmdStadfesta_Click store a new key.
    m_lykill.clear();
}

void frmByggSkjol::tabSkraning_Click(int) {
    if (tabSkraning->Tab() == 0) {
        fyllaLista(core::RequestText{core::raw(txtLandnr->Tag())});
        // Selecting a row, copying it into the fields and taking the focus make sense only while
        // the list's page is the one on display.
        const bool synilegur = tabSkraning->currentWidget() == LstListi->parentWidget();
        if (synilegur && !m_lykill.isEmpty()) LstListi->setSelectedItem(LstListi->listItems().find(m_lykill));
        // Runs after the selection is restored, so the entry fields follow the selected row. With
        // no row selected they keep their contents.
        if (synilegur) LstListi_Click();
        cmdStadfesta->setEnabled(false);
        cmdHreinsa->setEnabled(false);
        cmdEyda->setEnabled(LstListi->SelectedItem() != nullptr);
        cmdTabbi->setCaption(QStringLiteral("S&kráning"));
        if (synilegur && isVisible()) LstListi->setFocus();
    } else {
        cmdStadfesta->setEnabled(true);
        cmdHreinsa->setEnabled(true);
        // On this tab deletion depends on the serial number in the field, not on the list's
        // selection: a new document with serial "0" cannot be deleted.
        cmdEyda->setEnabled(raðnumerYfirNulli());
        cmdTabbi->setCaption(QStringLiteral("L&isti"));
        // opna switches the tabs before the form is shown, when there is nothing to focus yet.
        if (isVisible()) DatDag->SetFocus();
    }
}

void frmByggSkjol::cmdTabbi_Click() {
    if (tabSkraning->Tab() != 1) {
        tabSkraning->setTab(1);
        // The caption names the tab the button leads to, not the one on display.
        cmdTabbi->setCaption(QStringLiteral("L&isti"));
    } else {
        tabSkraning->setTab(0);
        cmdTabbi->setCaption(QStringLiteral("S&kráning"));
    }
}

void frmByggSkjol::fyllaLista(const core::RequestText& texti) {
    // Emptied before the request, so a failed request leaves an empty list and not the rows of an
    // earlier load.
    LstListi->listItems().Clear();
    const int result = core::SendaBeidni(kSkjalalisti, texti, 0);
    if (result != 0) {
        core::SynaSkilabod(result);
        return;
    }
    QString record;
    while (core::getRec(record, 320) == 0) {
        using core::SaekjaSvid;
        // The row key is "K" and the serial number, such as "K57"; LstListi_Click cuts the first
        // character off to get "57" back.
        const QString lykill = QStringLiteral("K") + SaekjaSvid(record, 1);
        // A serial number that comes twice keeps its first row.
        if (LstListi->listItems().contains(lykill)) continue;
        // The date, field 4, is the row's own text; the kind, registrar and explanation come from
        // fields 3, 5 and 6 as sub-items 1 to 3.
        adapters::ListItem* row = LstListi->listItems().Add(0, lykill, SaekjaSvid(record, 4));
        row->setSubItems(1, SaekjaSvid(record, 3));
        row->setSubItems(2, SaekjaSvid(record, 5));
        row->setSubItems(3, SaekjaSvid(record, 6));
    }
}

void frmByggSkjol::LstListi_Click() {
    adapters::ListItem* row = LstListi->SelectedItem();
    if (!row) return;
    txtSkyring->setText(row->SubItems(3));
    // Changing the serial also runs txtSerial_Change, which enables deletion for a number above
    // zero.
    txtSerial->setText(row->Key().mid(1));
    DatDag->setText(row->Text());
    // For display only: cmdStadfesta_Click sends the number of the session's user, not this field.
    txtSkraningarAdili->setText(row->SubItems(2));
    int valid = -1;
    // Kinds are matched on their first three characters, the same part that is sent when saving.
    // The first match wins; with none, the index -1 leaves no kind chosen.
    for (int i = 0; i < lstTegund->ListCount(); ++i)
        if (lstTegund->List(i).left(3) == row->SubItems(1).left(3) && valid < 0) valid = i;
    lstTegund->setListIndex(valid);
    m_lykill = row->Key();
}

void frmByggSkjol::LstListi_DblClick() {
    if (adapters::ListItem* row = LstListi->SelectedItem())
        core::BirtaBodBox(row->SubItems(3), 0, QStringLiteral("Skýring"));
}

void frmByggSkjol::cmdHreinsa_Click() {
    // "0" turns the next save into a new document. The parcel number and its key stay, as the form
    // serves one parcel.
    txtSerial->setText(QStringLiteral("0"));
    txtSkyring->setText(QString());
    DatDag->setToday();
    if (lstTegund->ListCount() > 1) lstTegund->setListIndex(1);
    cmdEyda->setEnabled(false);
    if (isVisible()) DatDag->SetFocus();
}

// An empty or non-numeric text counts as no serial number.
bool frmByggSkjol::raðnumerYfirNulli() const {
    bool ok = false;
    const double n = vb::Trim(txtSerial->Text()).toDouble(&ok);
    return ok && n > 0;
}

void frmByggSkjol::txtSerial_Change() { cmdEyda->setEnabled(raðnumerYfirNulli()); }

void frmByggSkjol::cmdStadfesta_Click() {
    const QString tegund = vb::Trim(lstTegund->Text());
    if (vb::Trim(txtSkyring->Text()).isEmpty() || tegund.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("það verður að skrá skýringu og velja tegund"), 0);
        return;
    }
    // Kept in a local because cmdHreinsa_Click below resets the field to "0" before the list is
    // loaded again.
    const QString serial = txtSerial->Text();
    // The explanation goes as typed: a ";" in it would split the record, so the server's separator is
    // taken out of it.
    const core::RequestText texti{core::raw(serial),
                                  core::raw(txtLandnr->Tag()),
                                  core::raw(tegund.left(3)),
                                  core::raw(DatDag->Text()),
                                  core::number(core::session().gNotandaNr),
                                  core::typed(txtSkyring->Text())};
    const int result = core::SendaBeidni(kSkraSkjal, texti, 0);
    // A result of 0 carries no message of its own, so the one for a saved record is shown instead.
    core::SynaSkilabod(result == 0 ? kFaerslaUppfaerd : result);
    // Tells the reload which row to select: serial "12" gives "K12". A new document's number is
    // not known here, so no row is remembered. Must be set before the switch to tab 0, which reads
    // it.
    m_lykill = serial != u"0" ? QStringLiteral("K") + serial : QString();
    cmdHreinsa_Click();
    tabSkraning->setTab(0);
}

void frmByggSkjol::cmdEyda_Click() {
    if (core::BirtaBodBox(QStringLiteral("Ertu viss um að þú viljir eyða þessari færslu?"), 4) != kYes) return;
    // the document's serial number and parcel key, both the server's; the key ends the text
    const core::RequestText texti =
        core::RequestText{core::raw(txtSerial->Text())}.add(core::RequestText::bare({core::raw(txtLandnr->Tag())}));
    // This request goes straight to beidniFR, so permission is asked here first; a refusal ends
    // the method with nothing sent.
    if (!core::mayGo(kEydaSkjali, texti)) return;
    core::Session& s = core::session();
    int sent = 0;
    {
        // The block limits the pause to the request itself; it ends before a message box can wait
        // for the user.
        core::IdleTimerPause pause;
        sent = core::beidniFR(s.gTengi, kEydaSkjali, texti.text(), 0, s.gSvarhaus);
    }
    // Below 1 the request did not get through, and the text is fetched from the connection layer;
    // a non-zero return code further down is the server's own answer.
    if (sent < 1) {
        core::bodFR(s.gBodTexti);
        adapters::messages().beep();
        core::BirtaBodBox(s.gBodTexti, 16);
        return;
    }
    if (core::returnCode(s.gSvarhaus) != 0) {
        core::SynaSkilabod(kSkyringSidustuBeidni);
        return;
    }
    core::SynaSkilabod(kFaerslaEydd);
    cmdHreinsa_Click();
    // The deleted row no longer exists, so there is nothing to select after the reload.
    m_lykill.clear();
    // Deletion can be started from tab 0, where setting tab 0 again would change nothing; the
    // detour through tab 1 makes the list reload.
    tabSkraning->setTab(1);
    tabSkraning->setTab(0);
}

void frmByggSkjol::cmdTilBaka_Click() { Unload(); }

}  // namespace web
