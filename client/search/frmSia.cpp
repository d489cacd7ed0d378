/*
 * Lets the user tick which land classes the parcel list shows. Loading asks the server for the
 * classes and stacks one box per record under the hidden template, restoring the stored ticks on
 * the way. Confirming walks the same boxes to build the caption, the heading mark and the stored
 * string, then refreshes the filter status and hides the form. The stored string goes by position,
 * so the writer and the reader must number the boxes alike.
 */
#include "frmSia.h"

#include "beidni.h"
#include "requesttext.h"
#include "session.h"
#include "siur.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "twips.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"

#include <algorithm>

namespace search {
namespace {
constexpr int kSaekjaAfhendingarflokka = 746;
constexpr int kClassColumn = 16;
}  // namespace

frmSia* frmSia::instance() { return adapters::globalForm<frmSia>().get(); }
frmSia* frmSia::ifLoaded() { return adapters::globalForm<frmSia>().ifLoaded(); }

frmSia::frmSia(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSia"), parent) {
    setCaption(QStringLiteral("Flokkar sem eiga að birtast"));
    resize(adapters::twipsToPixels(kDesignWidth, this), adapters::twipsToPixels(kDesignHeight, this));

    auto* mot = adapters::named(new adapters::VbCheck(QStringLiteral("Flokkur"), this), QStringLiteral("ChkFlokkur"));
    // Copied to each loaded box, and counted by cmdAfram_Click too: at 0 the template alone would
    // make the list look filtered.
    mot->setValue(1);
    adapters::Move(mot, 195, -45, 1215, 255);
    adapters::setVisible(mot, false);
    ChkFlokkur.add(mot, 0);

    cmdAfram = adapters::named(new adapters::VbButton(QStringLiteral("Á&fram"), this), QStringLiteral("cmdAfram"));
    adapters::Move(cmdAfram, (kDesignWidth - 1215) / 2, kDesignHeight - 375 - 200, 1215, 375);
    connect(cmdAfram, &adapters::VbButton::Click, this, &frmSia::cmdAfram_Click);
}

void frmSia::Form_Load() { BuaTilFlokkareiti(); }

void frmSia::BuaTilFlokkareiti() {
    vb::Steps steps(vb::report);
    QStringList flogg;
    // The stored form is "|1|0|1": the bar in front leaves part 0 empty for the template, so part
    // i belongs to box i.
    steps.run([&] { flogg = lesaSiu(kSiur).split(u'|'); });
    if (core::SendaBeidni(kSaekjaAfhendingarflokka, core::RequestText{}, core::session().gBeidniFlagg) != 0) return;
    QString record;
    while (core::getRec(record, 256) == 0) {
        steps.run([&] {
            const int i = ChkFlokkur.Count();
            adapters::VbCheck* prev = ChkFlokkur(ChkFlokkur.UBound());
            adapters::VbCheck* box = ChkFlokkur.Load(i);
            box->setValue(ChkFlokkur(0)->Value());   // checked, as the template is
            const QString code = core::SaekjaSvid(record, 1);
            box->setCaption(code + QStringLiteral(": ") + core::SaekjaSvid(record, 2));
            box->setTag(code);
            adapters::setVisible(box, true);
            // With a text height of 195 the step is 245, which puts the first box at -45 + 245 =
            // 200 and the second at 445.
            const int step = adapters::textHeightTwips(font(), box->Caption()) + 50;
            adapters::setTop(box, adapters::Top(prev) + step);
            // one line apart: a box as high as the template would lie over the next one
            adapters::setHeight(box, std::min(adapters::Height(ChkFlokkur(0)), step));
            adapters::setWidth(box, adapters::textWidthTwips(font(), box->Caption()) + 500);
            const int right = adapters::Left(box) + adapters::Width(box);
            // The form widens to the longest caption: a box ending at 4000 gives 4100, cut to the
            // screen width less 300 if it goes beyond the screen.
            if (right > adapters::Width(this)) {
                adapters::setWidth(this, right + 100);
                if (adapters::Width(this) > adapters::screenWidthTwips())
                    adapters::setWidth(this, adapters::screenWidthTwips() - 300);
            }
            // An empty stored string splits into one part and changes nothing; a class beyond the
            // stored parts stays checked.
            if (flogg.size() > 1 && flogg.size() > i) box->setValue(flaggGildi(flogg[i], box->Value()));
        });
    }
    steps.run([&] {
        adapters::VbCheck* last = ChkFlokkur(ChkFlokkur.UBound());
        adapters::setTop(cmdAfram, adapters::Top(last) + adapters::textHeightTwips(font()) + 100);
        adapters::setLeft(cmdAfram, (adapters::Width(this) - adapters::Width(cmdAfram)) / 2);
        adapters::setHeight(this, adapters::Top(cmdAfram) + adapters::Height(cmdAfram) + 500);
    });
}

void frmSia::cmdAfram_Click() {
    const Landeignalisti listi = finnaLandeignalista();
    vb::Steps steps(vb::passOver);
    const bool done = steps.run([&] {
        QString valdir = QStringLiteral("Valdir flokkar : ");
        bool einhverAfhakad = false;
        bool baett = false;
        QString gildi;
        for (adapters::VbCheck* box : ChkFlokkur.elements()) {
            if (box->Value() == 0) einhverAfhakad = true;
            // The template has no tag and must add no value, or the stored positions would all
            // move by one.
            if (box->Tag().isEmpty()) continue;
            if (box->Value() == 1) {
                valdir += box->Tag() + QStringLiteral(", ");
                baett = true;
            }
            gildi += u'|' + QString::number(box->Value());
        }
        if (einhverAfhakad) {
            setjaFyrirsogn(listi, kClassColumn, QStringLiteral("Fl*"));
            // Takes off the last ", ", as in "Valdir flokkar : B, C"; with no class added there is
            // none to take.
            if (baett) valdir.chop(2);
        } else {
            setjaFyrirsogn(listi, kClassColumn, QStringLiteral("Fl."));
            valdir = QStringLiteral("Valdir flokkar : Allir");
        }
        if (listi.lblFlokkar) listi.lblFlokkar->setCaption(valdir);
        vistaSiu(kSiur, gildi);
        SynaSiustodu();
        Hide();
    });
    // Hide is the last act of the step, so a failure leaves the window open; the list then gets
    // its redraw switched on again.
    if (!done && listi.sprLand) listi.sprLand->setRedraw(true);
}

}  // namespace search
