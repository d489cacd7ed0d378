/*
 * Lets the user tick which of five notice types the notice list shows, keeps the ticks as a string
 * of flags and reruns the notice filter on confirmation.
 */
#include "frmSiaTeg.h"

#include "siur.h"
#include "vbcontrol.h"
#include "vbcontrols.h"

#include <QVBoxLayout>

namespace search {

frmSiaTeg* frmSiaTeg::instance() { return adapters::globalForm<frmSiaTeg>().get(); }
frmSiaTeg* frmSiaTeg::ifLoaded() { return adapters::globalForm<frmSiaTeg>().ifLoaded(); }

frmSiaTeg::frmSiaTeg(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSiaTeg"), parent) {
    setCaption(QStringLiteral("Tegundir tilkynninga"));
    Label1 = adapters::named(new adapters::VbLabel(QStringLiteral("Veldu þær tilkynningar sem eiga sjást"), this),
                             QStringLiteral("Label1"));
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Label1);
    const char* captions[] = {"Eignaskiptayfirlýsingar", "Eyðing lóðar", "Breytt byggingarstig",
                              "Beiðni um breytt matsstig", "Breytt stærð lóðar"};
    // The index in Check1 is also the place in the stored string, so the order of the captions is
    // part of the stored format. The boxes share one name and differ only by index.
    for (int i = 0; i < 5; ++i) {
        auto* box = adapters::named(new adapters::VbCheck(QString::fromUtf8(captions[i]), this), QStringLiteral("Check1"));
        Check1.add(box, i);
        rows->addWidget(box);
    }
    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("Á&fram"), this), QStringLiteral("Command1"));
    rows->addWidget(Command1, 0, Qt::AlignHCenter);
    resize(280, 210);

    connect(Command1, &adapters::VbButton::Click, this, &frmSiaTeg::Command1_Click);
}

void frmSiaTeg::Form_Load() {
    const QStringList flogg = lesaSiu(kTegundTilkynningar, QStringLiteral("1|1|1|1|1")).split(u'|');
    // A stored string with fewer than five parts leaves the remaining boxes as they are.
    for (int i = 0; i < 5; ++i)
        if (i < flogg.size()) Check1(i)->setValue(flaggGildi(flogg[i], Check1(i)->Value()));
}

void frmSiaTeg::Command1_Click() {
    QStringList states;
    // With only the third type unchecked this gives "1|1|0|1|1".
    for (int i = 0; i < 5; ++i) states << QString::number(Check1(i)->Value());
    vistaSiu(kTegundTilkynningar, states.join(u'|'));
    Hide();
    // Run last, once the new flags are stored and the form is out of the way.
    SiaTilkynningar();
}

}  // namespace search
