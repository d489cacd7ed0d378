/*
 * Offers a from-to range of municipalities for the parcel list. Loading centres the form, fills
 * both lists from one answer and selects the stored ends, each of these as a separate step so that
 * one failure does not stop the rest. Confirming marks the column heading when the range is
 * narrower than the full list, refreshes the filter status, stores the two chosen texts and writes
 * them into the list's label. What is stored is the whole entry text, not just its code.
 */
#include "frmSiaSvfn.h"

#include "beidni.h"
#include "requesttext.h"
#include "formroutines.h"
#include "session.h"
#include "siur.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbcontrol.h"
#include "vbcontrols.h"

#include <QGridLayout>

namespace search {
namespace {
constexpr int kSaekjaSveitarfelog = 686;
constexpr int kMunicipalityColumn = 2;
}  // namespace

frmSiaSvfn* frmSiaSvfn::instance() { return adapters::globalForm<frmSiaSvfn>().get(); }
frmSiaSvfn* frmSiaSvfn::ifLoaded() { return adapters::globalForm<frmSiaSvfn>().ifLoaded(); }

frmSiaSvfn::frmSiaSvfn(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSiaSvfn"), parent) {
    setCaption(QStringLiteral("Sveitarfélög sem eiga að birtast í afhentum gögnum"));
    Label2 = adapters::named(new adapters::VbLabel(
                                 QStringLiteral("Hér er hægt að velja þau sveitarfélög sem notandi vill að birtist í "
                                                "afhentum gögnum.  Aðeins er hægt að velja úr þau sveitarfélög sem "
                                                "notandi hefur réttindi í."),
                                 this),
                             QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label1 = adapters::named(new adapters::VbLabel(QStringLiteral("Frá sveitarfélagi"), this), QStringLiteral("Label1"));
    Label3 = adapters::named(new adapters::VbLabel(QStringLiteral("Til sveitarfélags"), this), QStringLiteral("Label3"));
    cmbFsvfn = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cmbFsvfn"));
    cmbTsvfn = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cmbTsvfn"));
    cmdAfram = adapters::named(new adapters::VbButton(QStringLiteral("Á&fram"), this), QStringLiteral("cmdAfram"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(cmbFsvfn, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(cmbTsvfn, 2, 1);
    grid->addWidget(cmdAfram, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    resize(460, 190);

    connect(cmdAfram, &adapters::VbButton::Click, this, &frmSiaSvfn::cmdAfram_Click);
}

void frmSiaSvfn::Form_Load() {
    core::MidjaForm(this);
    FyllaSvfnLista();
}

void frmSiaSvfn::FyllaSvfnLista() {
    vb::Steps steps(vb::report);
    steps.run([&] {
        cmbFsvfn->Clear();
        cmbTsvfn->Clear();
    });
    steps.run([&] {
        const core::RequestText texti{core::number(core::session().gNotandaNr), core::raw(QStringLiteral("TALVORN"))};
        // Leaves this step only: the selection steps below still run, then on lists that were just
        // cleared.
        if (core::SendaBeidni(kSaekjaSveitarfelog, texti, core::session().gBeidniFlagg) != 0) return;
        QString record;
        while (core::getRec(record, 80) == 0) {
            // Three fields make one entry, in the form "8999-99: name"; the part before the colon
            // is the code.
            const QString item = core::SaekjaSvid(record, 1) + u'-' + core::SaekjaSvid(record, 2) + QStringLiteral(": ") +
                                 core::SaekjaSvid(record, 3);
            cmbFsvfn->AddItem(item);
            cmbTsvfn->AddItem(item);
        }
    });
    // Read only after the lists are filled, as there is nothing to select in them before that.
    const QString fra = lesaSiu(kFraSvfn);
    const QString til = lesaSiu(kTilSvfn);
    steps.run([&] { core::VeljaKodaILista(cmbFsvfn, fra); });
    steps.run([&] { core::VeljaKodaILista(cmbTsvfn, til); });
    // The server lists two entries after the test municipality; a short list has no third from the end.
    steps.run([&] {
        // Runs after the general selection and overrides it. With ten entries a stored end
        // beginning with 8999 selects index 7; the count test keeps the index from going negative.
        if (vb::Left(til, 4) == u"8999" && cmbTsvfn->ListCount() >= 3) cmbTsvfn->setListIndex(cmbTsvfn->ListCount() - 3);
    });
}

void frmSiaSvfn::cmdAfram_Click() {
    const Landeignalisti listi = finnaLandeignalista();
    vb::Steps steps(vb::passOver);
    const bool done = steps.run([&] {
        // The full range means the first entry in one list and the last in the other. The count
        // test matters because an empty list would have -1 as its last index.
        const bool allar = cmbFsvfn->ListIndex() == 0 && cmbTsvfn->ListCount() > 0 &&
                           cmbTsvfn->ListIndex() == cmbTsvfn->ListCount() - 1;
        // The plain heading stands for the full range, the one with an asterisk for a narrowed
        // one.
        setjaFyrirsogn(listi, kMunicipalityColumn,
                       allar ? QStringLiteral("Sveitarfélag") : QStringLiteral("Sveitarfélag*"));
        SynaSiustodu();
        vistaSiu(kFraSvfn, cmbFsvfn->Text());
        vistaSiu(kTilSvfn, cmbTsvfn->Text());
        // The label is built from the values as read back after storing. An empty end is shown as
        // the outer limit, so two empty ones read "0000-00 til og með 8999-99".
        const QString fra = lesaSiu(kFraSvfn);
        const QString til = lesaSiu(kTilSvfn);
        if (listi.labSvfn)
            listi.labSvfn->setCaption((fra.isEmpty() ? QStringLiteral("0000-00 ") : fra) + QStringLiteral(" til og með ") +
                                      (til.isEmpty() ? QStringLiteral("8999-99") : til));
        Hide();
    });
    // If the step broke off before Hide, the form stays up and the list's redraw is turned on
    // again.
    if (!done && listi.sprLand) listi.sprLand->setRedraw(true);
}

}  // namespace search
