/*
 * Lets the user choose a from-to range of offices for the notice list. Loading fills both lists
 * with the same "number:name" entries and selects the stored pair. Confirming refuses a reversed
 * range, stores the two numbers as one string, hides the form and runs the notice filter. The text
 * before the colon is the key throughout, both for finding a stored office and for comparing the
 * ends.
 */
#include "frmSiaEmnr.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "session.h"
#include "siur.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrol.h"
#include "vbcontrols.h"

#include <QGridLayout>

namespace search {
namespace {
constexpr int kSaekjaEmbaetti = 396;

QString beforeColon(const QString& item) { return vb::Trim(core::SaekjaSvid(item, 1, QStringLiteral(":"))); }

// From the second entry on, the first whose office is the stored one; else the second entry.
void veljaEmbaetti(adapters::VbCombo& list, const QString& embaetti) {
    for (int i = 1; i < list.ListCount(); ++i)
        if (beforeColon(list.List(i)) == embaetti) {
            list.setListIndex(i);
            return;
        }
    // With a single entry there is no index 1 to choose, so the selection is left alone.
    if (list.ListCount() > 1) list.setListIndex(1);
}
}  // namespace

// "411:Sýslumaður" gives 411; a text with no leading number gives 0, as Val does.
int embaettisnumer(const QString& item) { return int(vb::Val(beforeColon(item))); }

frmSiaEmnr* frmSiaEmnr::instance() { return adapters::globalForm<frmSiaEmnr>().get(); }
frmSiaEmnr* frmSiaEmnr::ifLoaded() { return adapters::globalForm<frmSiaEmnr>().ifLoaded(); }

frmSiaEmnr::frmSiaEmnr(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSiaEmnr"), parent) {
    setCaption(QStringLiteral("Sýslumannsembætti"));
    Label1 = adapters::named(new adapters::VbLabel(QStringLiteral("Veldu þau embætti sem á að birta"), this),
                             QStringLiteral("Label1"));
    Label2 = adapters::named(new adapters::VbLabel(QStringLiteral("Frá"), this), QStringLiteral("Label2"));
    Label3 = adapters::named(new adapters::VbLabel(QStringLiteral("Til"), this), QStringLiteral("Label3"));
    cbfra = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cbfra"));
    cbtil = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cbtil"));
    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("Á&fram"), this), QStringLiteral("Command1"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cbfra, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(cbtil, 2, 1);
    grid->addWidget(Command1, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    resize(400, 150);

    connect(Command1, &adapters::VbButton::Click, this, &frmSiaEmnr::Command1_Click);
}

void frmSiaEmnr::Form_Load() {
    cbfra->Clear();
    cbtil->Clear();
    if (core::SendaBeidni(kSaekjaEmbaetti, core::RequestText{}, core::session().gBeidniFlagg) == 0) {
        QString record;
        while (core::getRec(record, 256) == 0) {
            const QString item = core::SaekjaSvid(record, 1) + u':' + core::SaekjaSvid(record, 2);
            cbfra->AddItem(item);
            cbtil->AddItem(item);
        }
    }
    // A refused request and an answer without records end here alike, before a selection is tried
    // on empty lists.
    if (cbfra->ListCount() == 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja embætti fyrir síur"), 16);
        return;
    }
    // The part before the bar is the lower end and the part after it the upper, the order in which
    // Command1_Click writes them. value() gives an empty string for a missing part, which
    // veljaEmbaetti then treats as not found.
    const QStringList embaetti = lesaSiu(kEmbaetti, QStringLiteral("411|449")).split(u'|');
    veljaEmbaetti(*cbfra, embaetti.value(0));
    veljaEmbaetti(*cbtil, embaetti.value(1));
}

void frmSiaEmnr::Command1_Click() {
    // Compared as numbers, not as list positions. The same office at both ends is accepted; a
    // reversed range such as 449 to 411 is refused with the window left open and nothing stored.
    if (embaettisnumer(cbtil->Text()) < embaettisnumer(cbfra->Text())) {
        core::BirtaBodBox(QStringLiteral("Embætti frá má ekki hafa hærra númer en embætti til"), 0,
                          QStringLiteral("Röng skilyrði"));
        return;
    }
    // The range is stored before SiaTilkynningar runs, since the call hands it no values.
    vistaSiu(kEmbaetti, beforeColon(cbfra->Text()) + u'|' + beforeColon(cbtil->Text()));
    Hide();
    SiaTilkynningar();
}

}  // namespace search
