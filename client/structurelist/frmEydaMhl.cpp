/*
 * Deletes a structure from a parcel in two stages, its units first and then the structure itself.
 * Opening the window lists the units, and cmdEyda passes the selected ones to a deletion dialog
 * reached through a property hook, after which the list is fetched again. While units are listed,
 * cmdAfram stays disabled. The four parcel and structure fields must be set before the window is
 * shown, because the list, the caption and the requests are built from them.
 */
#include "frmEydaMhl.h"

#include "beidni.h"
#include "bodbox.h"
#include "keyedlistview.h"
#include "krokar.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "session.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace structurelist {

using namespace adapters;

namespace {

constexpr int kMatseiningar = 387;
constexpr int kEydaMatshluta = 388;

// The list's columns after the unit's property number.
enum Dalkur { kMatseining = 1, kEpilog = 2, kFepilog = 3, kTexti = 4 };

QString svid(const QString& r, int n) { return vb::Trim(core::SaekjaSvid(r, n)); }

}  // namespace

frmEydaMhl::frmEydaMhl(QWidget* parent) : VbForm(QStringLiteral("frmEydaMhl"), parent) {
    lstEignir = named(new KeyedListView(this), QStringLiteral("lstEignir"));
    // cmdEyda_Click relies on this: one selected row and several rows fill the dialog differently.
    lstEignir->setMultiSelect(true);
    // The order must match Dalkur. The first header belongs to the row's own text, Matseining is
    // sub-item 1, and Texti, added below, is sub-item 4.
    for (const char* h : {"Fasteignanr", "Matseining", "Epilog", "Fepilog"})
        lstEignir->columnHeaders().Add(QString::fromUtf8(h), 1764);
    lstEignir->columnHeaders().Add(QStringLiteral("Texti"), 4410);
    cmdEyda = named(new VbButton(QStringLiteral("&Eyða matseiningu"), this), QStringLiteral("cmdEyda"));
    cmdAfram = named(new VbButton(QStringLiteral("Eyða &mhl"), this), QStringLiteral("cmdAfram"));
    Command1 = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("Command1"));
    Label1 = named(new VbLabel(QStringLiteral("Áður en matshluta er eytt þarf að eyða öllum matseiningum í viðkomandi "
                                              "matshluta fyrst.  Velja þarf hverja matseiningu fyrir sig og gefa "
                                              "skýringu á afhverju verið er að eyða henni.  Ath. að aftengja eða eyða "
                                              "undireignum fyrst."),
                               this),
                   QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdEyda);
    buttons->addWidget(cmdAfram);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(lstEignir, 1);
    v->addLayout(buttons);
    resize(760, 360);

    connect(cmdEyda, &VbButton::Click, this, [this] { vb::handler([this] { cmdEyda_Click(); }); });
    connect(cmdAfram, &VbButton::Click, this, [this] { vb::handler([this] { cmdAfram_Click(); }); });
    connect(Command1, &VbButton::Click, this, [this] { vb::handler([this] { Command1_Click(); }); });
}

void frmEydaMhl::Form_Load() {
    FyllaMatseiningar(Landnr, Mhlnr);
    setCaption(QStringLiteral("Eyða matshluta (") + Mhlnr + QStringLiteral(") ") + Heiti);
}

void frmEydaMhl::FyllaMatseiningar(const QString& landnr, const QString& mhlnr) {
    lstEignir->listItems().Clear();
    if (core::SendaBeidni(kMatseiningar, core::RequestText{core::raw(mhlnr), core::raw(landnr)}, core::session().gBeidniFlagg) == 0) {
        QString r;
        while (core::getRec(r, 250) == 0) {
            // The letter keeps the key from being a bare number, which a VB ListView rejects. A
            // unit 12345 gets the key k12345, while the visible text comes from field 9.
            ListItem* item = lstEignir->listItems().Add(0, u'k' + svid(r, 1), svid(r, 9));
            item->setSubItems(kMatseining, svid(r, 1));
            item->setSubItems(kEpilog, svid(r, 3));
            item->setSubItems(kFepilog, svid(r, 4));
            item->setSubItems(kTexti, svid(r, 5));
            // Not shown in a column; cmdEyda_Click passes it to the dialog as txtPHeiti.
            item->setTag(svid(r, 7) + u' ' + svid(r, 8));
            // Compared as a number, so both "1" and "1.0" make the row bold.
            item->setBold(svid(r, 6).toDouble() == 1);
        }
    }
    if (lstEignir->listItems().Count() > 0) {
        adapters::setEnabled(cmdAfram, false);
    } else {
        adapters::setEnabled(cmdEyda, false);
        adapters::setEnabled(cmdAfram, true);
    }
}

void frmEydaMhl::cmdEyda_Click() {
    core::Session& s = core::session();
    s.gFaerslaBreytt = -1;
    const int valdar = lstEignir->selectedCount();
    if (valdar == 0) return;
    core::EydaFastUppsetning u;
    // A single unit fills the dialog's own fields, with the displayed parcel number as text and
    // the key in txtMLandnrTag. Several units go as lines of three values under the mode
    // EydaMorgum, and the parcel then travels through the session instead.
    if (valdar == 1) {
        const ListItem* item = lstEignir->SelectedItem();
        u.txtPFnum = item->SubItems(kMatseining);
        u.txtPEpilog = item->SubItems(kEpilog);
        u.txtPHeiti = item->Tag();
        u.txtMNotTexti = item->SubItems(kTexti);
        u.txtMLandnr = BirtLandnr;
        u.txtMLandnrTag = Landnr;
        u.txtMSveitarf = core::FaHeitiSveitarfelags(Landnr, QStringLiteral("L"));
    } else {
        u.hamur = core::EydaFastUppsetning::Hamur::EydaMorgum;
        for (int i = 1; i <= lstEignir->listItems().Count(); ++i) {
            const ListItem* item = lstEignir->listItems().Item(i);
            if (item->Selected())
                u.linur.append({item->SubItems(kMatseining), item->SubItems(kEpilog), item->SubItems(kTexti)});
        }
        s.gValidLandnr = Landnr;
        // The dialog's several-units deletion sends the parcel it finds here.
        s.gLandeignarlykill = Landnr;
    }
    // The dialog has to be modal, because the list is fetched again right after the call and
    // should show what the user deleted there.
    u.modal = true;
    core::callHook(core::propertyHooks().frmEydaFast, "frmEydaFast", u);
    FyllaMatseiningar(Landnr, Mhlnr);
}

// Reports the outcome to the user itself and sets tokst on both paths, so the caller need only
// decide whether to close.
void frmEydaMhl::EydaMatshluta(const QString& mhlnr, const QString& landnr, bool& tokst) {
    core::Session& s = core::session();
    if (core::SendaBeidni(kEydaMatshluta, core::RequestText{core::raw(mhlnr), core::raw(landnr)}, s.gBeidniFlagg) == 0) {
        core::BirtaBodBox(QStringLiteral("Mhl ") + mhlnr + QStringLiteral(" eytt"));
        tokst = true;
    } else {
        core::BirtaBodBox(QStringLiteral("mistókst ") + s.gSvarhaus.Skilakodi);
        tokst = false;
    }
}

void frmEydaMhl::cmdAfram_Click() {
    bool tokst = false;
    EydaMatshluta(Mhlnr, Landnr, tokst);
    // After a failure the window stays open with its list, and the user can try again or go back.
    if (tokst) Unload();
}

void frmEydaMhl::Command1_Click() { Unload(); }

void opnaEydaMhl(const structures::EydaMhlArgs& args) {
    // The pointer turns null if the window is destroyed while it is shown, so it is tested after
    // Show before anything else is asked of it.
    QPointer<frmEydaMhl> f = new frmEydaMhl;
    f->Landnr = args.Landnr;
    f->BirtLandnr = args.BirtLandnr;
    f->Mhlnr = args.Mhlnr;
    f->Heiti = args.Heiti;
    f->Show(1);
    // Both buttons that close the window unload it themselves; this covers a window that is still
    // loaded when Show returns.
    if (f && f->isLoaded()) f->Unload();
}

}  // namespace structurelist
