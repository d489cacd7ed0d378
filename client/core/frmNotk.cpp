/*
 * Offers usage codes, settlements or a caller's code table in one list and hands the chosen code
 * to the field named in the shared picker state. The two filler functions fetch the records, set
 * the form's Tag and show the window modally. On a choice, choose() reads the Tag and the layout
 * of the entry's text to split code from name, so the text built by the fillers and the parsing
 * there must change together.
 */
#include "frmNotk.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "korvall.h"
#include "session.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "velja.h"
#include "vinnugluggar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace core {
namespace {

constexpr int kByggdir = 167;
constexpr int kNotkun = 170;
const QString kByggdirTag = QStringLiteral("Byggdir");

// The connector's own account of a failed request.
void showConnectorStatus() {
    // A reference, so whatever bodFR writes stays in the session's gBodTexti after the box is
    // closed.
    QString& text = session().gBodTexti;
    bodFR(text);
    BirtaBodBox(text, 64);
}

void showNotk() {
    frmNotk* form = frmNotk::instance();
    // butMeira refills the list from inside the open window; without this test that would start a
    // second modal show of the same form.
    if (!form->isVisible()) form->Show(1);
}

}  // namespace

frmNotk* frmNotk::instance() { return adapters::globalForm<frmNotk>().get(); }

frmNotk* frmNotk::ifLoaded() { return adapters::globalForm<frmNotk>().ifLoaded(); }

frmNotk::frmNotk(QWidget* parent) : adapters::VbForm(QStringLiteral("frmNotk"), parent) {
    setCaption(QStringLiteral("Listi yfir notkun"));
    setTag(QString::fromLatin1(kWorkWindowTag));
    Frame1 = adapters::named(new adapters::VbFrame(this), QStringLiteral("Frame1"));
    lstNotk = adapters::named(new adapters::VbList(Frame1), QStringLiteral("lstNotk"));
    // Usage entries have a TAB between code and text; this sets where the text column begins.
    lstNotk->setTabStopWidth(40);
    butMeira = adapters::named(new adapters::VbButton(QStringLiteral("Meira"), this), QStringLiteral("butMeira"));
    adapters::setToolTipText(butMeira, QStringLiteral("Sækja fleiri notkunartexta"));
    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command1"));
    adapters::setToolTipText(Command1, QStringLiteral("Loka mynd"));

    auto* inFrame = new QVBoxLayout(Frame1);
    inFrame->addWidget(lstNotk);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(butMeira);
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Frame1);
    rows->addLayout(buttons);
    resize(420, 360);

    connect(lstNotk, &adapters::VbList::DblClick, this, &frmNotk::lstNotk_DblClick);
    connect(lstNotk, &adapters::VbList::KeyPress, this, &frmNotk::lstNotk_KeyPress);
    connect(butMeira, &adapters::VbButton::Click, this, &frmNotk::butMeira_Click);
    connect(Command1, &adapters::VbButton::Click, this, &frmNotk::Command1_Click);
}

void frmNotk::Form_Load() { MidjaForm(this); }

void frmNotk::Form_Activate() { SynaForm(this); }

void frmNotk::lstNotk_DblClick() {
    choose(true);
    // Must follow choose(), which writes through this target.
    pickers().gMarkreitur = nullptr;
    Unload();
}

void frmNotk::lstNotk_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    choose(false);
    Unload();
}

// Without a filter all settlements are fetched. This also turns a code-table window into the
// settlement mode, because FaByggdalista sets the Tag.
void frmNotk::butMeira_Click() { FaByggdalista(*lstNotk, QString()); }

void frmNotk::Command1_Click() { Unload(); }

void frmNotk::choose(bool activeCellFirst) {
    PickerState& p = pickers();
    const QString s = lstNotk->Text();
    const bool byggdir = Tag() == kByggdirTag;
    // The colon alone tells the two layouts apart, so a usage text must not contain one.
    if (!s.contains(u':')) {
        // Usage entries: the code, a TAB and a text of 22 characters.
        p.gValinnKodi = vb::CLng(vb::Val(vb::Left(s, 3)));
        p.gValinnTexti = vb::Trim(vb::Right(s, 22));
    } else {
        const QString code = SaekjaSvid(s, 1, QStringLiteral(":"));
        // A settlement code such as "1000-05" is kept as text, since Val would stop at the hyphen
        // and give 1000.
        if (byggdir)
            p.gValinnKodiTexti = code;
        else
            p.gValinnKodi = vb::CLng(vb::Val(code));
        p.gValinnTexti = SaekjaSvid(s, 2, QStringLiteral(":"));
    }
    const QString written = byggdir ? p.gValinnKodiTexti : QString::number(p.gValinnKodi);
    if (activeCellFirst)
        p.gMarkreitur.writeChoice(written);
    else
        p.gMarkreitur.setText(written);
}

void FaByggdalista(adapters::VbList& list, const QString& filter) {
    // Errors in single steps are passed over, so one bad record does not end the fill.
    vb::Steps steps(vb::passOver);
    int result = -1;
    steps.run([&] { result = SendaBeidni(kByggdir, RequestText{}, session().gBeidniFlagg); });
    // For the filter "1000-05" this is "1000": the whole municipality is listed, and the one
    // settlement is marked below.
    const QString prefix = vb::Left(filter, 4);
    steps.run([&] { list.Clear(); });
    int marked = -1;
    // On failure the list is already empty, and neither the Tag nor the window is touched.
    if (result != 0) {
        steps.run(showConnectorStatus);
        return;
    }
    QString record;
    while (getRec(record, 256) == 0) {
        steps.run([&] {
            const QString kommuna = SaekjaSvid(record, 1);
            if (!prefix.isEmpty() && kommuna != prefix) return;
            const QString code = kommuna + u'-' + SaekjaSvid(record, 2);
            // The colon added here is what sends the entry to the second branch of choose().
            list.AddItem(code + QStringLiteral(" :") + SaekjaSvid(record, 3));
            // NewIndex refers to the entry just added, so it is read before the next AddItem.
            if (!filter.isEmpty() && code == filter) marked = list.NewIndex();
        });
    }
    // Without a match marked is still -1, which selects nothing.
    steps.run([&] { list.setListIndex(marked); });
    // The mode is set before the window is shown, because a modal show does not return until the
    // user is done and choose() needs the Tag by then.
    steps.run([] {
        frmNotk* form = frmNotk::instance();
        form->setTag(kByggdirTag);
        form->setCaption(QStringLiteral("Listi yfir sveitarfélög/byggðir"));
        form->butMeira->setCaption(QStringLiteral("Sækja allt"));
    });
    steps.run(showNotk);
}

void FaNotkunarlista(adapters::VbList& list, int first, int last, int firstPosition) {
    vb::Steps steps(vb::passOver);
    int result = -1;
    steps.run([&] {
        result = SendaBeidni(kNotkun, RequestText{number(first), number(last)},
                             session().gBeidniFlagg);
    });
    if (result != 0) {
        steps.run(showConnectorStatus);
        return;
    }
    QString record;
    // The list is not cleared, so entries before firstPosition stay. Characters 1-3 are the code
    // and 4-25 the text; choose() takes the last 22 characters back, so the record must be padded
    // to its full 25.
    for (int position = firstPosition; getRec(record, 80) == 0; ++position)
        steps.run([&] { list.AddItem(vb::Mid(record, 1, 3) + u'\t' + vb::Mid(record, 4, 22), position); });
    steps.run([] {
        frmNotk* form = frmNotk::instance();
        form->setTag(QStringLiteral("Notkun"));
        // Disabled so that the settlement list cannot replace the usage codes in this mode.
        adapters::setEnabled(form->butMeira, false);
    });
    steps.run(showNotk);
}

}  // namespace core
