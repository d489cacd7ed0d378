/*
 * Holds the choice of four land types and carries it over to the parcel list. Loading sets the
 * boxes from a stored string of flags, and confirming rewrites the list's caption and the heading
 * of the use column, refreshes the filter status and stores the flags again. Both directions
 * depend on one fixed box order: residential, commercial, summer house, farm.
 */
#include "frmSiaLod.h"

#include "siur.h"
#include "spreadgrid.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QVBoxLayout>

namespace search {
namespace {
constexpr int kUseColumn = 12;
}  // namespace

frmSiaLod* frmSiaLod::instance() { return adapters::globalForm<frmSiaLod>().get(); }
frmSiaLod* frmSiaLod::ifLoaded() { return adapters::globalForm<frmSiaLod>().ifLoaded(); }

frmSiaLod::frmSiaLod(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSiaLod"), parent) {
    setCaption(QStringLiteral("Tegund landeigna"));
    ChkIbudir = adapters::named(new adapters::VbCheck(QStringLiteral("Íbúðarlóðir"), this), QStringLiteral("ChkIbudir"));
    ChkIdnadur = adapters::named(new adapters::VbCheck(QStringLiteral("Atvinnulóðir"), this), QStringLiteral("ChkIdnadur"));
    chksumar = adapters::named(new adapters::VbCheck(QStringLiteral("Sumarhúsalóðir"), this), QStringLiteral("chksumar"));
    chkjardir = adapters::named(new adapters::VbCheck(QStringLiteral("Jarðir"), this), QStringLiteral("chkjardir"));
    cmdAfram = adapters::named(new adapters::VbButton(QStringLiteral("Áfram"), this), QStringLiteral("cmdAfram"));

    auto* rows = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(ChkIbudir), static_cast<QWidget*>(ChkIdnadur),
                       static_cast<QWidget*>(chksumar), static_cast<QWidget*>(chkjardir)})
        rows->addWidget(w);
    rows->addWidget(cmdAfram, 0, Qt::AlignHCenter);
    resize(240, 170);

    connect(cmdAfram, &adapters::VbButton::Click, this, &frmSiaLod::cmdAfram_Click);
}

void frmSiaLod::Form_Load() {
    const QStringList flogg = lesaSiu(kLodir, QStringLiteral("1|1|1|1")).split(u'|');
    ChkIbudir->setValue(flaggGildi(flogg.value(0), 1));
    ChkIdnadur->setValue(flaggGildi(flogg.value(1), 1));
    // A stored value of two parts speaks only for the first two boxes: "0|1" unchecks the first,
    // checks the second and leaves the last two checked.
    if (flogg.size() == 2) {
        chksumar->setValue(1);
        chkjardir->setValue(1);
    } else {
        chksumar->setValue(flaggGildi(flogg.value(2), 1));
        chkjardir->setValue(flaggGildi(flogg.value(3), 1));
    }
}

void frmSiaLod::cmdAfram_Click() {
    const Landeignalisti listi = finnaLandeignalista();
    vb::Steps steps(vb::passOver);
    // The whole confirmation is one step, so an error anywhere in it skips what follows, including
    // the storing and the Hide.
    const bool done = steps.run([&] {
        // Decides between the two captions; the asterisk on the heading is the sign that a filter
        // is on.
        const bool virk = lodartegundVirk();
        if (virk) {
            QString valdar = QStringLiteral("Valdar landeignir : ");
            bool baett = false;
            // With the first and last box checked the caption becomes "Valdar landeignir :
            // Íbúðarlóðir, Jarðir", the trailing ", " being chopped off.
            for (adapters::VbCheck* box : {ChkIbudir, ChkIdnadur, chksumar, chkjardir})
                if (box->Value() == 1) {
                    valdar += box->Caption() + QStringLiteral(", ");
                    baett = true;
                }
            if (baett) valdar.chop(2);
            if (listi.lblLodir) listi.lblLodir->setCaption(valdar);
            setjaFyrirsogn(listi, kUseColumn, QStringLiteral("Notkun*"));
        } else {
            // All four checked and all four unchecked alike: no land-type filter.
            if (listi.lblLodir) listi.lblLodir->setCaption(QStringLiteral("Valdar landeignir : Allar"));
            setjaFyrirsogn(listi, kUseColumn, QStringLiteral("Notkun"));
        }
        SynaSiustodu();
        QStringList states;
        // Same order as Form_Load reads; that example is stored as "1|0|0|1". Reordering one side
        // alone would give the flags to the wrong boxes.
        for (adapters::VbCheck* box : {ChkIbudir, ChkIdnadur, chksumar, chkjardir}) states << QString::number(box->Value());
        vistaSiu(kLodir, states.join(u'|'));
        Hide();
    });
    // Reached with done false only when the step broke off; the list must not be left with its
    // redraw off.
    if (!done && listi.sprLand) listi.sprLand->setRedraw(true);
}

}  // namespace search
