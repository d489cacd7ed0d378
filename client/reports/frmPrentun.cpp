/*
 * Shows report text in a single shared window that can have the report printed or hand the text to
 * the mail program. The window has two views: the report view, and a mail view in which a
 * recipient panel pushes the text box down and the send buttons appear. Entering the mail view
 * opens a mail session, which the recipient and send handlers share and reopen when needed;
 * leaving the view or closing the window signs it off. There is no separate mode flag: the hidden
 * state of the send button decides which view is active, so layout and sign-off depend on it.
 */
#include "frmPrentun.h"

#include "bodbox.h"
#include "controlfactory.h"
#include "fpedit.h"
#include "krokar.h"
#include "mailsender.h"
#include "vinnugluggar.h"
#include "propertyhooks.h"
#include "twips.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnugluggar.h"

#include <QFont>
#include <QPointer>

#include <algorithm>

namespace reports {

namespace {

const QString kAddressBook = QStringLiteral("Póstföng viðtakenda");
constexpr int kPanel = 1230;   // what the mail panel takes from the top of the text box

// QPointer turns null when the form is deleted, so a closed window leaves no dangling pointer for
// ifLoaded to test.
QPointer<frmPrentun>& one() {
    static QPointer<frmPrentun> w;
    return w;
}

// A failed hand-over is explained by its description alone; other errors get their number in
// front.
void showFailure(const vb::Error& e) {
    if (e.number == vb::MailNotHandedOver) {
        core::BirtaBodBox(e.description, 48);
        return;
    }
    core::BirtaBodBox(QString::number(e.number) + QLatin1Char(' ') + e.description, 0);
}

// Only the hand-over is known here: the mail program sends the message, or not, after it.
const QString kHandedOver = QStringLiteral("Pósturinn hefur verið afhentur póstforritinu");

}  // namespace

// Positions and sizes are in twips. The mail controls start hidden, which makes mailMode false
// from the start.
frmPrentun::frmPrentun(QWidget* parent) : adapters::VbForm(QStringLiteral("frmPrentun"), parent) {
    using adapters::Move;
    using adapters::named;
    setCaption(QStringLiteral("Prentun matshluta"));
    RTBox = named(new adapters::VbTextBox(this, true), QStringLiteral("RTBox"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setPointSizeF(9.75);
    RTBox->setFont(fixed);
    Move(RTBox, 90, 60, 7665, 4635);
    FraPostur = named(new adapters::VbFrame(QStringLiteral("Senda póst til:"), this), QStringLiteral("FraPostur"));
    Move(FraPostur, 135, 45, 7665, 1215);
    CmdVidtakandi = named(new adapters::VbButton(QStringLiteral("&Viðtakandi"), FraPostur), QStringLiteral("CmdVidtakandi"));
    Move(CmdVidtakandi, 270, 285, 1020, 360);
    txtvidtakandi = named(new adapters::VbTextBox(FraPostur), QStringLiteral("txtvidtakandi"));
    Move(txtvidtakandi, 1365, 300, 4005, 375);
    Label2 = named(new adapters::VbLabel(QStringLiteral("Fyrirsögn:"), FraPostur), QStringLiteral("Label2"));
    Move(Label2, 540, 795, 765, 255);
    txtsub = named(new adapters::VbTextBox(FraPostur), QStringLiteral("txtsub"));
    txtsub->setText(QStringLiteral("Úthlutun matsnúmera"));
    Move(txtsub, 1365, 765, 5175, 360);
    FraPostur->setVisible(false);
    FraPostur->setEnabled(false);
    cmdMail = named(new adapters::VbButton(QStringLiteral("Póstu&r"), this), QStringLiteral("cmdMail"));
    Move(cmdMail, 2250, 4815, 930, 480);
    cmdPrenta = named(new adapters::VbButton(QStringLiteral("&Prenta"), this), QStringLiteral("cmdPrenta"));
    Move(cmdPrenta, 3217, 4815, 930, 480);
    cmdTilBaka = named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdTilBaka"));
    Move(cmdTilBaka, 4170, 4815, 930, 480);
    cmdSenda = named(new adapters::VbButton(QStringLiteral("&Senda"), this), QStringLiteral("cmdSenda"));
    Move(cmdSenda, 1230, 4815, 930, 480);
    cmdSenda->setVisible(false);
    cmdSenda->setEnabled(false);
    Command1 = named(new adapters::VbButton(QStringLiteral("&Outlook"), this), QStringLiteral("Command1"));
    adapters::setToolTipText(Command1, QStringLiteral("Senda með outlook"));
    Move(Command1, 240, 4800, 930, 480);
    Command1->setVisible(false);
    setTabOrder(cmdMail, cmdPrenta);
    setTabOrder(cmdPrenta, cmdTilBaka);
    setTabOrder(cmdTilBaka, cmdSenda);
    setTabOrder(cmdSenda, RTBox);
    resize(adapters::twipsToPixels(7830, this), adapters::twipsToPixels(5475, this));
    connect(cmdMail, &adapters::VbButton::Click, this, &frmPrentun::cmdMail_Click);
    connect(CmdVidtakandi, &adapters::VbButton::Click, this, &frmPrentun::CmdVidtakandi_Click);
    connect(cmdSenda, &adapters::VbButton::Click, this, &frmPrentun::cmdSenda_Click);
    connect(Command1, &adapters::VbButton::Click, this, &frmPrentun::Command1_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmPrentun::cmdTilBaka_Click);
    connect(cmdPrenta, &adapters::VbButton::Click, this, &frmPrentun::cmdPrenta_Click);
}

// Reuses the loaded window, otherwise builds a new one. Load belongs to the creation, because
// ifLoaded goes by the form's loaded state and not by its mere existence.
frmPrentun* frmPrentun::instance() {
    if (!ifLoaded()) {
        one() = new frmPrentun;
        one()->Load();
    }
    return one();
}

frmPrentun* frmPrentun::ifLoaded() { return one() && one()->isLoaded() ? one().data() : nullptr; }

// isHidden tells whether the button itself was hidden, whereas isVisible would also be false in
// mail mode whenever the whole window is not shown.
bool frmPrentun::mailMode() const { return !cmdSenda->isHidden(); }

void frmPrentun::Form_Load() { resize(adapters::twipsToPixels(14000, this), adapters::twipsToPixels(10000, this)); }

// Sets the height of the text box but not its top; only the mail mode switch moves that. With a
// form height of 10000 the box is 8820 high from top 60, or 7590 from top 1290 in mail mode, so it
// ends at 8880 either way.
void frmPrentun::Form_Resize() {
    if (isMinimized()) return;
    const int w = adapters::pixelsToTwips(width(), this);
    const int h = adapters::pixelsToTwips(height(), this);
    // A size of 3000 by 5000, for example, becomes 4000 by 5000: only the side that is too small
    // is raised.
    if (w < 4000 || h < 4000) {
        resize(adapters::twipsToPixels(std::max(w, 4000), this), adapters::twipsToPixels(std::max(h, 4000), this));
        return;   // the resize comes back here with the new size
    }
    adapters::setWidth(RTBox, w - 285);
    adapters::setWidth(FraPostur, adapters::Width(RTBox));
    // in mail mode the box starts below the panel and still ends above the buttons
    adapters::setHeight(RTBox, h - 1180 - (mailMode() ? kPanel : 0));
    const int top = ScaleHeight() - (adapters::Height(cmdMail) + 100);
    for (QWidget* b : {static_cast<QWidget*>(cmdMail), static_cast<QWidget*>(cmdPrenta), static_cast<QWidget*>(cmdTilBaka),
                       static_cast<QWidget*>(cmdSenda), static_cast<QWidget*>(Command1)})
        adapters::setTop(b, top);
    // The print button is centred and its neighbours are placed from it, so it must be moved
    // first. At width 14000 and button width 930 it lands at 6535, with the mail button at 5582
    // and the back button at 7488.
    adapters::setLeft(cmdPrenta, w / 2 - adapters::Width(cmdPrenta) / 2);
    adapters::setLeft(cmdMail, adapters::Left(cmdPrenta) - 953);
    adapters::setLeft(cmdTilBaka, adapters::Left(cmdPrenta) + 953);
    adapters::setLeft(cmdSenda, adapters::Left(cmdMail));
}

void frmPrentun::Form_Unload(int&) {
    if (mailMode()) signOff();   // the close box leaves no log-on open
}

// Does nothing without a session, so it can be called again after a sign-off. The recipient name
// is cleared first because the handlers take an empty name to mean that nobody was chosen.
void frmPrentun::signOff() {
    adapters::MailSender& m = adapters::mailSender();
    if (m.SessionID() != 0) {
        m.setRecipDisplayName(QString());
        m.SignOff();
    }
}

// The session is opened before any control changes, so a failure has no layout to undo.
void frmPrentun::cmdMail_Click() {
    adapters::MailSender& m = adapters::mailSender();
    try {
        m.SignOn();
        m.Compose();
    } catch (const vb::Error& e) {
        showFailure(e);   // no mail program: the report view stays
        return;
    }
    cmdMail->setVisible(false);
    adapters::setLeft(cmdSenda, adapters::Left(cmdMail));
    cmdSenda->setVisible(true);
    cmdSenda->setEnabled(true);
    cmdPrenta->setVisible(false);
    setCaption(QStringLiteral("Senda póst"));
    // The panel ends at 45 + 1215 = 1260 and the box moves from 60 to 1290, just below it.
    // leaveMailMode must reverse both steps by the same amount.
    adapters::setHeight(RTBox, adapters::Height(RTBox) - kPanel);
    adapters::setTop(RTBox, adapters::Top(RTBox) + kPanel);
    FraPostur->setVisible(true);
    FraPostur->setEnabled(true);
    CmdVidtakandi->setFocus();
    Command1->setVisible(true);
}

// Puts the chosen recipient's address in the field. The first failure other than a cancel may come
// from the session, so it is renewed and the address book shown once more; a second failure is
// reported. Cancelling or choosing nobody leaves the field as it was.
void frmPrentun::CmdVidtakandi_Click() {
    adapters::MailSender& m = adapters::mailSender();
    for (int attempt = 0;; ++attempt) {
        try {
            m.showAddressBook(kAddressBook);
            if (m.RecipDisplayName().isEmpty()) return;
            m.ResolveName();
            txtvidtakandi->setText(m.RecipAddress());
            return;
        } catch (const vb::Error& e) {
            if (e.number == vb::MailCancelled) return;
            if (attempt > 0) return showFailure(e);   // signed on anew once already
            signOff();
            try {
                m.SignOn();
                m.Compose();
            } catch (const vb::Error& again) {
                return showFailure(again);
            }
        }
    }
}

// Sends through the session, signing on first if there is none. The loop repeats only when the
// user answers OK after a cancelled choice of recipient; success, Cancel and other errors all
// return.
void frmPrentun::cmdSenda_Click() {
    adapters::MailSender& m = adapters::mailSender();
    for (;;) {
        try {
            if (m.SessionID() == 0) {
                m.SignOn();
                m.Compose();
            }
            // Text in the field, typed or put there by CmdVidtakandi_Click, takes precedence; the
            // address book opens only when the field is empty.
            if (!txtvidtakandi->Text().isEmpty()) {
                m.setRecipDisplayName(txtvidtakandi->Text());
                m.ResolveName();
            } else {
                m.showAddressBook(kAddressBook);
                // Choosing nobody is raised as a cancel, so both cases reach the same question in
                // the handler below.
                if (m.RecipDisplayName().isEmpty()) vb::raise(vb::MailCancelled);
                m.ResolveName();
            }
            m.setMsgSubject(txtsub->Text());
            m.setMsgNoteText(RTBox->Text());
            m.Send();
            m.setRecipDisplayName(QString());
            m.SignOff();
            txtvidtakandi->setText(QString());
            core::BirtaBodBox(kHandedOver, 0);
            leaveMailMode();
            return;
        } catch (const vb::Error& e) {
            if (e.number == vb::MailCancelled) {
                const int answer = core::BirtaBodBox(
                    QStringLiteral("Vinsamlegast veljið viðtakanda. Ef ekki á að senda póst, ýtið þá á hætta"), 1);
                // Signing off before the retry makes the top of the loop sign on and compose a new
                // message. After Cancel, the next click on send does the same.
                m.SignOff();
                if (answer == 1) continue;   // OK: the whole send again, signed on anew
                return;                      // Cancel: mail mode stays
            }
            showFailure(e);
            signOff();
            leaveMailMode();
            return;
        }
    }
}

// Hands recipient, subject and text over in one call, without using the session opened by
// cmdMail_Click. Mail mode and the fields stay as they are afterwards, whether it succeeds or
// fails.
void frmPrentun::Command1_Click() {
    if (txtvidtakandi->Text().isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Það vantar viðtakanda"), 0);
        return;
    }
    try {
        adapters::mailSender().sendDirect(txtvidtakandi->Text(), txtsub->Text(), RTBox->Text());
        core::BirtaBodBox(kHandedOver, 0);
    } catch (const vb::Error& e) {
        showFailure(e);
    }
}

// Reverses cmdMail_Click and also ends the session and clears the recipient; the subject is kept
// for the next message. It must run only in mail mode, since each call moves the text box up by
// the panel height.
void frmPrentun::leaveMailMode() {
    signOff();
    txtvidtakandi->setText(QString());
    cmdSenda->setVisible(false);
    cmdSenda->setEnabled(false);
    Command1->setVisible(false);
    FraPostur->setEnabled(false);
    FraPostur->setVisible(false);
    adapters::setTop(RTBox, adapters::Top(RTBox) - kPanel);
    adapters::setHeight(RTBox, adapters::Height(RTBox) + kPanel);
    cmdPrenta->setVisible(true);
    cmdMail->setVisible(true);
    setCaption(QStringLiteral("Prentun fasteignanúmera"));
}

// Steps back one level: from mail mode to the report, and from the report out of the window.
void frmPrentun::cmdTilBaka_Click() {
    if (mailMode())
        leaveMailMode();
    else
        Unload();
}

// The text in the box is not what gets passed on: the hook receives the parcel and structure shown
// in the current work window. If that window is not of the expected kind, nothing is printed, but
// this form still closes.
void frmPrentun::cmdPrenta_Click() {
    const adapters::VbForm* form = core::workWindows().gVinnugluggi.get();
    // The form name is read only inside this branch, once a work window is known to exist. A
    // missing structure is passed as an empty string.
    if (auto* g = core::workWindows().gVinnugluggi.as<core::Uthlutunargluggi>()) {
        // frmTengjaFasteign has no structure filter
        const QString mhl = form->Name() == QStringLiteral("frmTengjaFasteign") ? QString() : g->structure().value_or(QString());
        core::callHook(core::propertyHooks().PrentaUthlutun, "PrentaUthlutun", g->parcelShown(), mhl, 1, BaraNy);
    }
    Unload();
}

}  // namespace reports
