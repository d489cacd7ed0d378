/*
 * Asks for a user name and password and either logs in at start-up or hands the running session to
 * another user. prepare chooses which buttons the mode offers, and butAdg_Click sends them on to
 * logIn or takeOverUser. Both let core::Innskra check the input and then read the user number it
 * left in the shared session. A refusal keeps the dialog open for another try; success updates
 * session and status line and unloads it.
 */
#include "frmadg.h"

#include "mat.h"
#include "modalend.h"
#include "pictures.h"

#include "bodbox.h"
#include "fpedit.h"
#include "formroutines.h"
#include "innskra.h"
#include "session.h"
#include "settingsfiles.h"
#include "statusline.h"
#include "twips.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString kRefused = QStringLiteral("Rangt notandanafn eða leyniorð");
const QString kNoName = QStringLiteral("Vantar notandanafn");

// A message box with no title text and no extra buttons or icon asked for.
void plainBox(const QString& text) { adapters::messages().msgBox(text, 0, QString()); }

// The log-in fields of the session, kept so that a refused switch leaves them as they were.
struct LogInFields {
    QString gInnskrNafn;
    int gInnskrNr = 0;
    int gInnskrSvid3 = 0;
    QString gInnskrSvid4;
    QString gInnskrSvid5;

    // The values are matched to the members by position, so their order must follow the
    // declarations above. Swapping the two last strings would still compile and would restore them
    // crosswise.
    static LogInFields of(const core::Session& s) {
        return {s.gInnskrNafn, s.gInnskrNr, s.gInnskrSvid3, s.gInnskrSvid4, s.gInnskrSvid5};
    }
    // Covers only the gInnskr fields. takeOverUser writes the session's gNotandi and gNotandaNr
    // after acceptance, so those need no way back.
    void restore(core::Session& s) const {
        s.gInnskrNafn = gInnskrNafn;
        s.gInnskrNr = gInnskrNr;
        s.gInnskrSvid3 = gInnskrSvid3;
        s.gInnskrSvid4 = gInnskrSvid4;
        s.gInnskrSvid5 = gInnskrSvid5;
    }
};

// The group text must match exactly, capitals included.
bool isBuildingOfficial(int userNumber) { return core::Fanothop(QString::number(userNumber)) == u"Byggfulltr"; }

}  // namespace

frmAdg::frmAdg(QWidget* parent) : adapters::VbForm(QStringLiteral("frmAdg"), parent) {
    setCaption(QStringLiteral("Aðgangur"));
    // A title bar with a close button but no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Frame1 = adapters::named(new adapters::VbFrame(this), QStringLiteral("Frame1"));
    imgMerki = adapters::named(new adapters::VbImage(Frame1), QStringLiteral("imgMerki"));
    const int logoSize = adapters::twipsToPixels(1095, this);
    imgMerki->setPicture(pictures::logo(logoSize), QStringLiteral("logo"));
    imgMerki->setFixedSize(logoSize, logoSize);
    lblStofnun = adapters::named(new adapters::VbLabel(QStringLiteral("Falkrast"), Frame1), QStringLiteral("lblStofnun"));
    QFont agency = lblStofnun->font();
    agency.setBold(true);
    agency.setPointSize(agency.pointSize() + 4);
    lblStofnun->setFont(agency);

    lblNotandi = adapters::named(new adapters::VbLabel(QStringLiteral("Notandi"), Frame1), QStringLiteral("lblNotandi"));
    lblNotandi->setToolTip(QStringLiteral("Notandanafn, skráð hjá QVR"));
    txtNotandi = adapters::named(new adapters::VbTextBox(Frame1), QStringLiteral("txtNotandi"));
    txtNotandi->setToolTip(QStringLiteral("Notandanafn"));
    lblAdgangsord =
        adapters::named(new adapters::VbLabel(QStringLiteral("Aðgangsorð"), Frame1), QStringLiteral("lblAdgangsord"));
    lblAdgangsord->setToolTip(QStringLiteral("Aðgangsorð notanda"));
    txtPasswd = adapters::named(new adapters::VbTextBox(Frame1), QStringLiteral("txtPasswd"));
    txtPasswd->setToolTip(QStringLiteral("Aðgangsorð notanda"));
    txtPasswd->setPasswordChar(QStringLiteral("*"));
    for (adapters::VbTextBox* box : {txtNotandi, txtPasswd}) {
        box->setMinimumWidth(adapters::twipsToPixels(2535, this));
        adapters::setTabStop(box, true);
    }
    adapters::setTabIndex(txtNotandi, 0);
    adapters::setTabIndex(txtPasswd, 1);

    auto* fields = new QGridLayout(Frame1);
    fields->setHorizontalSpacing(adapters::twipsToPixels(180, this));
    fields->addWidget(imgMerki, 0, 0, 3, 1, Qt::AlignTop);
    fields->addWidget(lblStofnun, 0, 1, 1, 2);
    fields->addWidget(lblNotandi, 1, 1);
    fields->addWidget(txtNotandi, 1, 2);
    fields->addWidget(lblAdgangsord, 2, 1);
    fields->addWidget(txtPasswd, 2, 2);
    fields->setColumnStretch(2, 1);

    // The position is the Button value: 0 butSkipta, 1 butUppsetning, 2 butHaetta, 3 butAfram. The
    // first caption is replaced by "&Skipta" when prepare sets up a switch.
    const QString captions[4] = {QStringLiteral("Á&fram"), QStringLiteral("&Uppsetning"), QStringLiteral("&Hætta"),
                                 QStringLiteral("Á&fram")};
    for (int i = 0; i < 4; ++i) {
        butAdg[i] = adapters::named(new adapters::VbButton(captions[i], this), QStringLiteral("butAdg"));
        adapters::setIndexOf(butAdg[i], i);
        butAdg[i]->setFixedSize(adapters::twipsToPixels(1215, this), adapters::twipsToPixels(375, this));
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives.
        connect(butAdg[i], &adapters::VbButton::Click, this, [this, i] {
            runInModal([this, i] { butAdg_Click(i); }, [this] { Unload(); });
        });
    }
    butAdg[butAfram]->setToolTip(QStringLiteral("Senda notanda, aðgangsorð og tengjast QVR"));
    butAdg[butAfram]->setDefault(true);
    butAdg[butHaetta]->setToolTip(QStringLiteral("Hætta við tengingu"));
    // The two text fields hold tab positions 0 and 1, so the buttons go on from 2. They are
    // numbered in the order they are laid out below, which is not their array order.
    int tab = 2;
    for (int i : {butAfram, butSkipta, butUppsetning, butHaetta}) adapters::setTabIndex(butAdg[i], tab++);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i : {butAfram, butSkipta, butUppsetning, butHaetta}) buttons->addWidget(butAdg[i]);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Frame1);
    rows->addLayout(buttons);

    connect(txtNotandi, &adapters::VbTextBox::LostFocus, this, &frmAdg::txtNotandi_LostFocus);
}

void frmAdg::Form_Load() {
    move(adapters::twipsToPixels(2265, this), adapters::twipsToPixels(3165, this));
    core::SkrifaLogg(QStringLiteral("load frmAdg"));
}

void frmAdg::Form_Unload(int&) { core::SkrifaLogg(QStringLiteral("unload frmAdg")); }

// Must run before the modal Show. For a log-in the constructor's choice stands and Enter presses
// butAfram; for a switch butSkipta is captioned, shown and made the default instead.
void frmAdg::prepare(Mode mode) {
    m_mode = mode;
    butAdg[butUppsetning]->hide();
    if (mode == Mode::LogIn) {
        butAdg[butSkipta]->hide();
        return;
    }
    butAdg[butSkipta]->setCaption(QStringLiteral("&Skipta"));
    butAdg[butSkipta]->show();
    // Enter switches: a log-in from this dialog would leave the name panel and the caption as they were
    butAdg[butSkipta]->setDefault(true);
}

void frmAdg::switchUser() {
    // Each opening starts from the design state.
    auto* dialog = new frmAdg;
    // Load, then prepare, then the modal Show, which returns when the dialog has closed;
    // rethrowKeptEnd has its turn only after that.
    dialog->Load();
    dialog->prepare(Mode::Switch);
    dialog->Show(1);
    rethrowKeptEnd();
}

void frmAdg::butAdg_Click(int index) {
    switch (index) {
    case butAfram: logIn(); break;
    case butSkipta: takeOverUser(); break;
    case butHaetta: Unload(); break;
    default: break;
    }
}

void frmAdg::txtNotandi_LostFocus() {
    // A switch changes the session's name only once the server has accepted the new user.
    if (m_mode != Mode::LogIn) return;
    const QString name = txtNotandi->Text().trimmed();
    // The trimmed name goes into the session as soon as the field is left, before any log-in. An
    // empty field leaves the earlier name alone.
    if (!name.isEmpty()) core::session().gNotandi = name;
}

// Selects the whole password so that the next typing replaces it. The callers show the message
// themselves, after this.
void frmAdg::refused() {
    txtPasswd->SetFocus();
    txtPasswd->selectAll();
    adapters::messages().beep();
}

// The steps build on each other: the name is checked, the server accepts the log-in, the rights
// are fetched, and only then is the user number taken over. Missing rights end the program,
// whereas a missing name or a refused log-in returns with the dialog still open.
void frmAdg::logIn() {
    core::Session& s = core::session();
    const QString typed = txtNotandi->Text();
    if (typed.trimmed().isEmpty()) {
        plainBox(kNoName);
        return;
    }
    if (!core::Innskra(typed, txtPasswd->Text())) {
        refused();
        // In the switch dialog a refused log-in leaves the session's user as it was.
        if (m_mode == Mode::LogIn) s.gNotandi.clear();
        plainBox(kRefused);
        return;
    }
    s.gNotandi = typed.trimmed();
    if (!core::SaekjaRettindi()) {
        core::BirtaBodBox(QStringLiteral("Ekki var hægt að sækja leyfi notanda"), 16, QStringLiteral("HALT"));
        core::endProgram();
    }
    s.gByggingarfulltrui = isBuildingOfficial(s.gInnskrNr);
    s.gNotandaNr = s.gInnskrNr;
    // An accepted log-in can still carry user number 0, which is treated as no user and refused
    // with the same text.
    if (s.gNotandaNr == 0) {
        plainBox(kRefused);
        return;
    }
    s.gNotandi = typed;
    core::statusLine().setPanelText(core::StatusPanel::panVer, QString::number(s.gNotandaNr));
    core::bodBoxState().gSvar = 6;
    Unload();
}

void frmAdg::takeOverUser() {
    core::Session& s = core::session();
    const QString typed = txtNotandi->Text();
    if (typed.trimmed().isEmpty()) {
        plainBox(kNoName);
        return;
    }
    // Taken before Innskra, which may overwrite these fields. Without the copy, a refused attempt
    // could leave the old user's session with another user's log-in data.
    const LogInFields before = LogInFields::of(s);
    // The number is looked at only after Innskra has accepted; 0 counts as a refusal here too.
    if (!core::Innskra(typed, txtPasswd->Text()) || s.gInnskrNr == 0) {
        before.restore(s);
        refused();
        plainBox(kRefused);
        return;
    }
    // From here the switch is decided. Number and name change together, and the panels, rights and
    // building-official flag follow, so that nothing of the former user remains on show.
    s.gNotandaNr = s.gInnskrNr;
    s.gNotandi = typed.trimmed();
    core::statusLine().setPanelText(core::StatusPanel::panVer, QString::number(s.gNotandaNr));
    core::statusLine().setPanelText(core::StatusPanel::panNot, core::FaNotanda(core::number(s.gNotandaNr)));
    core::FaRettindi();
    s.gByggingarfulltrui = isBuildingOfficial(s.gNotandaNr);
    // The caption is rebuilt from the window's Tag and not from the present caption. Repeated
    // switches therefore never pile up the suffix, and switching to a user outside the group
    // removes it.
    if (Mat* mat = Mat::instance())
        mat->setCaption(mat->Tag() + (s.gByggingarfulltrui ? QStringLiteral(" - Byggingarfulltrúar") : QString()));
    Unload();
}

}  // namespace shell
