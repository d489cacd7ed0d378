/*
 * Fills a grid with the properties of one parcel and opens further windows from the row the user
 * stands on. loadList asks the server for the list and writes one row per record, with the
 * property's key and a deletion mark in two hidden columns. The button handlers read those columns
 * back from the grid, so the grid is the only place the list is held. Coming back from the
 * property card runs loadList again. The window's size follows a rule worked out in twips, apart
 * from the layout that places the controls.
 */
#include "frmAllarFasteignir.h"

#include "FrmFasteign.h"
#include "FrmFasteignNotaein.h"
#include "beidni.h"
#include "bodbox.h"
#include "krokar.h"
#include "frmFasteignSaga.h"
#include "frmFasteignir.h"
#include "properties.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {
constexpr long kVerkvisaLitur = 0x80000018;   // the tool-tip background
constexpr int kHonnudRadir = 501;
constexpr int kMinnstaHaed = 3900, kBreidd = 11745, kHnappabil = 960, kGrindarbil = 1110;

// Gives an empty string when the hook is not set, after passing the name of the missing value to
// ekkiTengt. yfirlitBirtLandnr below leaves the same gap unreported.
QString yfirlitLandnr() {
    const auto& h = core::propertyHooks().yfirlitLandnr;
    if (!h) core::ekkiTengt("frmTengi.labLandnr");
    return h ? h() : QString();
}
QString yfirlitBirtLandnr() {
    const auto& h = core::propertyHooks().yfirlitBirtLandnr;
    return h ? h() : QString();
}
}  // namespace

frmAllarFasteignir* frmAllarFasteignir::instance() { return globalForm<frmAllarFasteignir>().get(); }
frmAllarFasteignir* frmAllarFasteignir::ifLoaded() { return globalForm<frmAllarFasteignir>().ifLoaded(); }

frmAllarFasteignir::frmAllarFasteignir(QWidget* parent) : VbForm(QStringLiteral("frmAllarFasteignir"), parent) {
    setTag(QStringLiteral("Fasteignir á landeign"));
    setCaption(Tag());
    sprFasteignir = named(new SpreadGrid(this), QStringLiteral("sprFasteignir"));
    // Headings and widths in the order of the Dalkur enum: entry c becomes column c + 1, so a
    // column moved here must move in the enum too.
    const struct {
        const char* heiti;
        int breidd;
    } dalkar[] = {{"Fasteignr", 10}, {"Merking", 9}, {"Heiti", 26}, {"Flokkun", 8},
                  {"Texti", 24},     {"Staða", 10},  {"", 4},       {"fasteignanumer", 10}};
    sprFasteignir->setMaxCols(8);
    for (int c = 0; c < 8; ++c)
        core::SnidaReit(sprFasteignir, QString::fromUtf8(dalkar[c].heiti), qint16(c + 1), qint16(dalkar[c].breidd));
    core::SnidaListatoflu(*sprFasteignir);
    sprFasteignir->setOperationMode(2);
    // Hidden, but still read: the handlers take the deletion mark and the key from these two
    // columns.
    sprFasteignir->setColHidden(kEytt, true);
    sprFasteignir->setColHidden(kLykill, true);
    sprFasteignir->setMaxRows(kHonnudRadir);
    Command1 = named(new VbButton(QStringLiteral("Skoða"), this), QStringLiteral("Command1"));
    cmdnota = named(new VbButton(QStringLiteral("Notkunareiningar"), this), QStringLiteral("cmdnota"));
    cmdTilBaka = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(sprFasteignir, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(cmdnota);
    buttons->addStretch(1);
    buttons->addWidget(cmdTilBaka);
    v->addLayout(buttons);
    resize(twipsToPixels(kBreidd, this), twipsToPixels(5400, this));
    connect(Command1, &VbButton::Click, this, &frmAllarFasteignir::Command1_Click);
    connect(cmdnota, &VbButton::Click, this, &frmAllarFasteignir::cmdnota_Click);
    connect(cmdTilBaka, &VbButton::Click, this, &frmAllarFasteignir::cmdTilBaka_Click);
    sprFasteignir->onDblClick = [this](int c, int r) { sprFasteignir_DblClick(c, r); };
}

void frmAllarFasteignir::Form_Load() { loadList(); }

void frmAllarFasteignir::loadList() {
    SpreadGrid* g = sprFasteignir;
    vb::Steps steps(villaILestri);
    steps.run([&] {
        core::HreinsaToflu(g);
        // Row and column -1 stand for the whole grid. Resetting the colour here keeps the shading
        // of deleted rows from an earlier load off the rows that now take their place.
        g->setRow(-1);
        g->setCol(-1);
        g->setBackColor(0x80000005);
        const core::RequestText texti{core::raw(yfirlitLandnr()), core::number(1)};
        // Built from the Tag, which holds the bare title, so a reload replaces the parcel number
        // instead of adding another one behind it.
        setCaption(Tag() + u' ' + yfirlitBirtLandnr());
        adapters::setVisible(cmdnota, rofiF());
        if (core::SendaBeidni(537, texti, 0) != 0) return;
        QString r;
        int rc;
        int n = 0;
        // The list ends at the record whose first field is "&&&&" or at the first failed read. The
        // return code is tested first, so a record that did not arrive is not examined.
        while ((rc = core::getRec(r, 256)) == 0 && vb::Trim(SaekjaSvid(r, 1)) != u"&&&&") {
            ++n;
            g->setMaxRows(n);
            g->SetText(kEytt, n, QStringLiteral("V"));
            const QString stada = SaekjaSvid(r, 1);
            // State "2" is a deleted property: the row is shaded and its mark goes from "V" to
            // "E", which sends the handlers to the history instead of the card. Of the other
            // states "0" shows as unconfirmed and the rest as confirmed.
            if (stada == u"2") {
                g->setRow(n);
                g->setCol(-1);
                g->setBackColor(kVerkvisaLitur);
                g->SetText(kStada, n, QStringLiteral("Eytt"));
                g->SetText(kEytt, n, QStringLiteral("E"));
            } else {
                g->SetText(kStada, n, stada == u"0" ? QStringLiteral("Óstaðfest") : QStringLiteral("Staðfest"));
            }
            g->SetText(kFasteignr, n, SaekjaSvid(r, 10));
            g->SetText(kLykill, n, SaekjaSvid(r, 2));
            // Columns 2 to 5 take fields 3 to 6, one further on, because field 2 is the key and
            // goes to its hidden column.
            for (int c = kMerking; c <= kTexti; ++c) g->SetText(c, n, SaekjaSvid(r, c + 1));
        }
        // Zero here means the loop stopped at the end mark, so what remains of the reply is read
        // off. After a failed read this is skipped.
        if (rc == 0) core::drainReply(256);
        g->setColHidden(kFlokkun, core::session().gByggingarfulltrui);
    });
}

// Acts on the active row: a deleted property opens its history and leaves the list as it is, while
// another opens its card and the list is then loaded anew. Rows without a key, such as the blank
// ones before a load, do nothing.
void frmAllarFasteignir::Command1_Click() {
    SpreadGrid* g = sprFasteignir;
    const int row = g->ActiveRow();
    if (row < 1 || row > g->MaxRows()) return;
    const QString lykill = g->GetText(kLykill, row), birt = g->GetText(kFasteignr, row);
    if (lykill.isEmpty()) return;
    if (g->GetText(kEytt, row) == u"E") {
        opnaSogu(lykill, birt);
        return;
    }
    opnaFasteignarspjald(lykill);
    // the card may have changed the property
    loadList();
}

void frmAllarFasteignir::sprFasteignir_DblClick(int, int) { Command1_Click(); }

void frmAllarFasteignir::cmdnota_Click() {
    SpreadGrid* g = sprFasteignir;
    const int row = g->ActiveRow();
    if (row < 1 || row > g->MaxRows()) return;
    // the key, as "Skoða" passes it: the usage units and the history are asked for by key
    const QString lykill = g->GetText(kLykill, row), birt = g->GetText(kFasteignr, row);
    if (lykill.isEmpty()) return;
    if (g->GetText(kEytt, row) == u"E") {
        opnaSogu(lykill, birt);
        return;
    }
    opnaNotkunareiningar(lykill);
}

void frmAllarFasteignir::cmdTilBaka_Click() { Unload(); }

// State 1 (minimised) keeps both measures, state 2 (maximised) keeps the width, and the normal
// state fixes the width. A normal window of 9000 by 3000 becomes 11745 by 3900, with the buttons
// at 2940 and a grid height of 2790.
frmAllarFasteignir::Staerd frmAllarFasteignir::staerdFyrir(int breidd, int haed, int gluggastada) {
    Staerd s{breidd, haed, 0, 0};
    if (gluggastada != 1 && s.haed < kMinnstaHaed) s.haed = kMinnstaHaed;
    if (gluggastada != 2 && gluggastada != 1) s.breidd = kBreidd;
    s.hnappar = s.haed - kHnappabil;
    s.grind = s.haed - kGrindarbil;
    return s;
}

void frmAllarFasteignir::Form_Resize() {
    const int state = WindowState();
    if (state == 1) return;
    const Staerd s = staerdFyrir(pixelsToTwips(width(), this), pixelsToTwips(height(), this), state);
    const QSize nyr(twipsToPixels(s.breidd, this), twipsToPixels(s.haed, this));
    // Resizing raises this event again, so a window already at the size the rule gives is left
    // alone.
    if (state == 0 && nyr != size()) resize(nyr);
}

void synaAllarFasteignir() {
    frmAllarFasteignir* f = frmAllarFasteignir::instance();
    f->Show(1);
}

}  // namespace properties
