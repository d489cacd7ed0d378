/*
 * Fills a checkable list from the reply to request 888 and lets the user change the ticks in a
 * modal window. synaFyrir reads the list before the window shows, and both buttons only hide it,
 * so the ticks can still be read through merktar once Show returns. Landnr and Fasteign must be
 * set first, because they make up the request. Fasteign is also the result: cancelling overwrites
 * it with "0".
 */
#include "frmVeljaUppruna.h"

#include "beidni.h"
#include "frmFasteignir.h"
#include "keyedlistview.h"
#include "requesttext.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

frmVeljaUppruna* frmVeljaUppruna::instance() { return globalForm<frmVeljaUppruna>().get(); }
frmVeljaUppruna* frmVeljaUppruna::ifLoaded() { return globalForm<frmVeljaUppruna>().ifLoaded(); }

frmVeljaUppruna::frmVeljaUppruna(QWidget* parent) : VbForm(QStringLiteral("frmVeljaUppruna"), parent) {
    setCaption(QStringLiteral("Velja uppruna fyrir"));
    Label1 = named(new VbLabel(QStringLiteral("Hakaðu við þær fasteignir sem eiga að vera upprunaeignir"), this),
                   QStringLiteral("Label1"));
    lstvFasteignir = named(new KeyedListView(this), QStringLiteral("lstvFasteignir"));
    lstvFasteignir->setCheckboxes(true);
    for (const char* h : {"Fasteign", "Merking", "Heiti", "Landnr", "ist120", "flokkun", "landnr"})
        lstvFasteignir->columnHeaders().Add(QString::fromUtf8(h), 1200);
    chksaekjaeigendur = named(new VbCheck(QStringLiteral("Sækja eigendur af upprunaeignum"), this),
                              QStringLiteral("chksaekjaeigendur"));
    cmdAfram = named(new VbButton(QStringLiteral("Halda áfram"), this), QStringLiteral("cmdAfram"));
    cmdTilBaka = named(new VbButton(QStringLiteral("Hætta við"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(lstvFasteignir, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(chksaekjaeigendur);
    row->addStretch(1);
    row->addWidget(cmdAfram);
    row->addWidget(cmdTilBaka);
    v->addLayout(row);
    resize(760, 360);
    connect(cmdAfram, &VbButton::Click, this, &frmVeljaUppruna::cmdAfram_Click);
    connect(cmdTilBaka, &VbButton::Click, this, &frmVeljaUppruna::cmdTilBaka_Click);
}

void frmVeljaUppruna::synaFyrir() {
    loadList();
    setCaption(QStringLiteral("Velja uppruna fyrir F") + Fasteign);
    Show(1);
}

void frmVeljaUppruna::loadList() {
    lstvFasteignir->listItems().Clear();
    vb::Steps steps(villaILestri);
    steps.run([&] {
        // A non-zero result leaves the list as cleared above, so an earlier property's rows never
        // linger.
        if (core::SendaBeidni(888, core::RequestText{core::raw(Fasteign), core::raw(Landnr)}, 0) != 0) return;
        QString r;
        int rc = core::getRec(r, 200);
        // The loop ends at a record whose first field is "&&&&" or at a non-zero result from
        // getRec.
        for (; rc == 0 && vb::Trim(SaekjaSvid(r, 1)) != u"&&&&"; rc = core::getRec(r, 200)) {
            // Field 2 is both the row key, with "K" in front, and the bare Tag that merktar hands
            // out.
            ListItem* lina = lstvFasteignir->listItems().Add(0, QStringLiteral("K") + SaekjaSvid(r, 2), SaekjaSvid(r, 10));
            lina->setTag(SaekjaSvid(r, 2));
            // Reply field for each sub item in column order: sub item 1 takes field 3, sub item 3
            // takes field 9, sub item 6 takes field 8.
            const int svid[] = {3, 4, 9, 5, 6, 8};
            for (int d = 1; d <= 6; ++d) lina->setSubItems(d, SaekjaSvid(r, svid[d - 1]));
            lina->setChecked(vb::Val(SaekjaSvid(r, 7)) != 0);
        }
        // rc is still 0 only when the end mark was met; after a failed read nothing more is
        // fetched.
        if (rc == 0) core::drainReply(200);
        if (lstvFasteignir->listItems().Count() > 0) lstvFasteignir->listItems().Item(1)->EnsureVisible();
    });
}

QStringList frmVeljaUppruna::merktar() const {
    QStringList tags;
    for (int i = 1; i <= lstvFasteignir->listItems().Count(); ++i)
        if (lstvFasteignir->listItems().Item(i)->Checked()) tags << lstvFasteignir->listItems().Item(i)->Tag();
    return tags;
}

void frmVeljaUppruna::cmdAfram_Click() { Hide(); }

void frmVeljaUppruna::cmdTilBaka_Click() {
    // The ticks stay as they are on cancel, so Fasteign must be tested before merktar is used.
    Fasteign = QStringLiteral("0");
    Hide();
}

}  // namespace properties
