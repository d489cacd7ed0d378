/*
 * Lets the user find a name and pick it from a list. A search or FyllaHeitiLandeignar fills the
 * list, and a double click stores the chosen text and number in core::pickers() and closes the
 * window. Form_Load clears the earlier choice, so closing without picking leaves number 0 and
 * empty text for the opener to read.
 */
#include "frmLHeiti.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "session.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "velja.h"

namespace search {
namespace {

constexpr int kSaekjaLista = 648;
constexpr int kUpplysingar = 64;
constexpr int kLesturBrast = -1;

}  // namespace

frmLHeiti* frmLHeiti::instance() { return adapters::globalForm<frmLHeiti>().get(); }

frmLHeiti::frmLHeiti(QWidget* parent) : adapters::VbForm(QStringLiteral("frmLHeiti"), parent) {
    setCaption(QStringLiteral("Leita að heiti"));
    setTag(QStringLiteral("vg"));
    Frame2 = adapters::named(new adapters::VbFrame(QString(), this), QStringLiteral("Frame2"));
    lstHeiti = adapters::named(new adapters::VbList(Frame2), QStringLiteral("lstHeiti"));
    lstHeiti->setTabStopWidth(190);
    Frame1 = adapters::named(new adapters::VbFrame(QStringLiteral("Leita eftir"), this), QStringLiteral("Frame1"));
    txtLeit = adapters::named(new adapters::VbTextBox(Frame1), QStringLiteral("txtLeit"));
    txtLeit->setToolTip(QStringLiteral("Heiti eða hluti heitis sem leyta á eftir"));
    Command2 = adapters::named(new adapters::VbButton(QStringLiteral("&Leita"), Frame1), QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Leita eftir leitarskilyrðum"));
    butMeira = adapters::named(new adapters::VbButton(QStringLiteral("&Meira"), this), QStringLiteral("butMeira"));
    butMeira->setToolTip(QStringLiteral("Einungis ákv. fjöldi raða eru sóttir í einu.  Ef fleiri uppfylla leitarskilyrðin "
                                        "má smella á þenna takka til að sækja þau."));
    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Loka mynd"));

    adapters::Move(Frame1, 120, 60, 8400, 700);
    adapters::Move(txtLeit, 120, 270, 6200, 315);
    adapters::Move(Command2, 6500, 240, 1700, 375);
    adapters::Move(Frame2, 120, 840, 8400, 3960);
    adapters::Move(lstHeiti, 120, 240, 8160, 3600);
    adapters::Move(butMeira, 5400, 4920, 1400, 375);
    adapters::Move(Command1, 7000, 4920, 1500, 375);
    adapters::setWidth(this, 8760);
    adapters::setHeight(this, 5800);

    connect(Command2, &adapters::VbButton::Click, this, [this] { vb::handler([&] { Command2_Click(); }); });
    connect(butMeira, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butMeira_Click(); }); });
    connect(Command1, &adapters::VbButton::Click, this, [this] { vb::handler([&] { Command1_Click(); }); });
    connect(lstHeiti, &adapters::VbList::DblClick, this, [this] { vb::handler([&] { lstHeiti_DblClick(); }); });
}

void frmLHeiti::Form_Load() {
    core::MidjaForm(this);
    core::FelaStundaglas();
    // pickers() is shared state, so without this reset a choice from an earlier picker could be
    // taken for a new one.
    core::pickers().gValinnKodi = 0;
    core::pickers().gValinnTexti.clear();
}

void frmLHeiti::Form_Activate() { core::SynaForm(this); }

void frmLHeiti::Command2_Click() {
    const QString leit = txtLeit->Text().trimmed();
    // Blank or all-space input stops here, before the list is touched.
    if (leit.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar leitarskilyrði"), 0);
        return;
    }
    core::LeitaAdHeiti(*lstHeiti, core::typed(leit), 0);
}

// Sends a fixed marker in place of the search text, and the number of rows already listed where a
// new search gives 0. With 50 rows listed it passes 50.
void frmLHeiti::butMeira_Click() { core::LeitaAdHeiti(*lstHeiti, core::raw(QStringLiteral("&&&&&&")), lstHeiti->ListCount()); }

void frmLHeiti::lstHeiti_DblClick() {
    const int i = lstHeiti->ListIndex();
    // The index is negative when no line is selected.
    if (i < 0) return;
    const QString texti = lstHeiti->List(i);
    // the last seven characters are the name's number; a line without one is no name
    if (vb::Right(texti, 7).trimmed().isEmpty()) return;
    core::PickerState& p = core::pickers();
    p.gValinnTexti = texti;
    p.gValinnKodi = lstHeiti->ItemData(i);
    // The target field is optional. When one is set it receives the number as text, before Unload
    // closes the window.
    if (!p.gMarkreitur.isNothing()) p.gMarkreitur.writeChoice(QString::number(p.gValinnKodi));
    Unload();
}

void frmLHeiti::Command1_Click() { Unload(); }

void FyllaHeitiLandeignar(adapters::VbList& lstHeiti, const QString& lykill) {
    vb::Steps steps(vb::passOver);
    // Starts as a failure: if the send step breaks off with an error, which steps passes over, rc
    // is still 1 and the not-found message is shown.
    int rc = 1;
    steps.run([&] { rc = core::SendaBeidni(kSaekjaLista, core::RequestText{core::raw(lykill.trimmed()), core::number(1)}, core::session().gBeidniFlagg); });
    if (rc != 0) {
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki"), kUpplysingar);
        return;
    }
    QString rec;
    int stada = 0;
    int stadur = 0;
    while ((stada = core::getRec(rec, 100)) == 0) {
        steps.run([&] {
            // Text and number must go in at the same position, since the double click reads both
            // by one index. Field 2 becomes 0 when it is not a number.
            lstHeiti.AddItem(core::SaekjaSvid(rec, 1), stadur);
            lstHeiti.setItemData(stadur, core::SaekjaSvid(rec, 2).toLong());
        });
        ++stadur;
    }
    // A result of -1 is a failed read: the status line says so and the window is not shown, though
    // rows read so far stay in the list. Other nonzero results are the normal end.
    if (stada == kLesturBrast) {
        core::SetjaStodu(QStringLiteral("Villa í lestri "));
        return;
    }
    // Shows the program's shared window, so the user sees these rows only if the caller passed
    // that window's own list.
    steps.run([] { frmLHeiti::instance()->Show(1); });
}

}  // namespace search
