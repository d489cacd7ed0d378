/*
 * Shows messages one at a time and lets the user write one back in the same text box. The window
 * has two modes, reading and writing, and the enabled state of butSenda is the only record of
 * which one is on; butHreinsa_Click flips it. While reading, labNr's caption is the paging
 * position: Command1_Click passes it to SaekjaSkilabod, which fetches, fills the window and moves
 * the number on. Sending goes through butSenda_Click, which returns the window to reading once the
 * request has succeeded.
 */
#include "frmSkilabod.h"
#include "requesttext.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "korvall.h"
#include "mainframe.h"
#include "messageservice.h"
#include "session.h"
#include "shellhooks.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"
#include "wholenumber.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace core {
namespace {

constexpr int kFetchMessage = 245;
constexpr int kSendMessage = 248;
constexpr int kNoSuchMessage = 100;
constexpr int kLeftOfCentre = 600;   // twips

}  // namespace

frmSkilabod::frmSkilabod(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSkilabod"), parent) {
    setCaption(QStringLiteral("Skilaboð"));
    using adapters::named;
    Label1 = named(new adapters::VbLabel(QStringLiteral("Vistrel Íslands - skilaboðaskjóða"), this),
                   QStringLiteral("Label1"));
    Label1->setAlignment(2);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    Label1->setFont(heading);

    fpText1 = named(new adapters::FpText(this, true), QStringLiteral("fpText1"));
    // Type 1 together with the disabled butSenda below makes up the reading mode. butHreinsa_Click
    // changes the two together, so the starting values must agree.
    fpText1->setControlType(1);
    Label2 = named(new adapters::VbLabel(QStringLiteral("Gildistími :"), this), QStringLiteral("Label2"));
    labGildir = named(new adapters::VbLabel(QStringLiteral("Engin skilaboð"), this), QStringLiteral("labGildir"));
    labNr = named(new adapters::VbLabel(QStringLiteral("0"), this), QStringLiteral("labNr"));
    labNr->setAlignment(1);

    Command1 = named(new adapters::VbButton(QStringLiteral("&Fletta"), this), QStringLiteral("Command1"));
    butHreinsa = named(new adapters::VbButton(QStringLiteral("&Hreinsa"), this), QStringLiteral("butHreinsa"));
    butSenda = named(new adapters::VbButton(QStringLiteral("&Senda"), this), QStringLiteral("butSenda"));
    butTilbaka = named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    adapters::setEnabled(butSenda, false);
    butTilbaka->setCancel(true);

    auto* validity = new QHBoxLayout;
    validity->addWidget(Label2);
    validity->addWidget(labGildir, 1);
    validity->addWidget(labNr);
    auto* buttons = new QHBoxLayout;
    for (adapters::VbButton* b : {Command1, butHreinsa, butSenda, butTilbaka}) buttons->addWidget(b);
    // Passing the window here makes this its layout, and addLayout hands the two inner rows over
    // to it. The stretch of 1 gives spare height to the text box.
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Label1);
    rows->addWidget(fpText1, 1);
    rows->addLayout(validity);
    rows->addLayout(buttons);
    adapters::setWidth(this, 6600);
    adapters::setHeight(this, 4200);

    // Clicks run inside vb::handler because an error thrown by a handler must not travel out
    // through Qt's signal dispatch. A new button needs the same wrapping.
    connect(Command1, &adapters::VbButton::Click, this, [this] { vb::handler([this] { Command1_Click(); }); });
    connect(butHreinsa, &adapters::VbButton::Click, this, [this] { vb::handler([this] { butHreinsa_Click(); }); });
    connect(butSenda, &adapters::VbButton::Click, this, [this] { vb::handler([this] { butSenda_Click(); }); });
    connect(butTilbaka, &adapters::VbButton::Click, this, [this] { vb::handler([this] { butTilbaka_Click(); }); });
}

void frmSkilabod::Form_Load() {
    labNr->setCaption(QStringLiteral("0"));
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        // Centred in height, but 600 twips left of centre in width: a window 6600 wide on a screen
        // 15360 wide gets left = 4380 - 600 = 3780.
        adapters::setTop(this, (adapters::screenHeightTwips() - adapters::Height(this)) / 2);
        adapters::setLeft(this, (adapters::screenWidthTwips() - adapters::Width(this)) / 2 - kLeftOfCentre);
    });
    if (QWidget* main = mainFrame()) setWindowIcon(main->windowIcon());
}

void frmSkilabod::Command1_Click() {
    SaekjaSkilabod(*this, labNr->Caption());
    // Past the last message the next press starts again from the first.
    if (returnCode(session().gSvarhaus) == kNoSuchMessage) labNr->setCaption(QStringLiteral("0"));
}

void frmSkilabod::butHreinsa_Click() {
    // A disabled send button means the window was reading, so this press starts writing. The text
    // is cleared in both directions, while labNr is left alone, so paging later goes on from the
    // same message.
    const bool writing = !adapters::Enabled(butSenda);
    fpText1->setText(QString());
    fpText1->setControlType(writing ? 0 : 1);
    adapters::setEnabled(butSenda, writing);
    adapters::setEnabled(Command1, !writing);
}

void frmSkilabod::butSenda_Click() {
    Session& s = session();
    const QString texti = skilabodatexti(s.gNotandi, fpText1->Text());
    int r = 0;
    {
        // The pause lasts only for this block. It has ended before an error box can open and wait
        // for the user.
        IdleTimerPause pause;
        r = beidniFR(s.gTengi, kSendMessage, texti, 0, s.gSvarhaus);
    }
    // On failure the function leaves before the mode is flipped, so the typed text stays in the
    // box and can be sent again.
    if (r < 1) {
        bodFR(s.gBodTexti);
        adapters::messages().beep();
        BirtaBodBox(s.gBodTexti, 64);
        return;
    }
    SetjaStodu(QStringLiteral("Póstur sendur"));
    // Works as a return to reading only because butSenda is enabled here; called while reading, it
    // would switch to writing instead.
    butHreinsa_Click();
}

void frmSkilabod::butTilbaka_Click() { Unload(); }

QString skilabodatexti(const QString& notandi, const QString& skilabod) {
    // A name holding "anna" followed by zero characters gives "anna"; when there is no zero
    // character indexOf returns -1 and the whole name is used.
    const qsizetype nul = notandi.indexOf(QChar(0));
    // The message is free text inside a ';'-separated request.
    return RequestText{raw(nul < 0 ? notandi : notandi.left(nul)), typed(vb::Trim(skilabod))}.text();
}

void SaekjaSkilabod(frmSkilabod& form, const QString& nr) {
    Session& s = session();
    // On a failed request no record is read, the window is neither changed nor shown, and labNr
    // keeps its number; Command1_Click then looks at the return code itself.
    if (SendaBeidni(kFetchMessage, RequestText{number(s.gNotandaNr), raw(nr), raw(QStringLiteral("U"))}, 1) != 0) return;
    QString record;
    getRec(record, 300);
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (wholeNumber32(SaekjaSvid(record, 1)) == 0) {
            // The sum is made in 64 bits, so the largest 32-bit number does not overflow. After
            // message 3 is shown the caption is "4", the one the next press asks for.
            form.labNr->setCaption(QString::number(qint64(wholeNumber32(nr)) + 1));
            form.fpText1->setText(vb::Trim(SaekjaSvid(record, 2)));
            form.labGildir->setCaption(SaekjaSvid(record, 3) + QStringLiteral(" - ") + SaekjaSvid(record, 4));
        } else {
            form.labNr->setCaption(QStringLiteral("0"));
            adapters::messages().beep();
            SetjaStodu(QStringLiteral("Ekki fleiri skilaboð"));
            adapters::messages().beep();
        }
    });
    // A step of its own, so the window is still shown when reading the record's fields raised an
    // error.
    steps.run([&] { form.Show(0); });
}

}  // namespace core
