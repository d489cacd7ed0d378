/*
 * Shows and edits the position, kind and remark of one address point, held in a shared clsHnit
 * record. Form_Load finds the record by radnumerHnita, which must be set first, and the button
 * handlers rely on the record it leaves in m_hnit. The map window returns a point through
 * takaKortapunkt, which changes the fields and the shared gSjalfgefidHnit flag but not the record.
 * cmdStadfesta_Click then uses that flag to decide whether the fields replace the record's
 * coordinates.
 */
#include "frmHnit.h"

#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmBrowser.h"
#include "heitihnit.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QPalette>

namespace parcels {
namespace {

constexpr int kJaNei = 4;
constexpr int kJa = 6;

QString medKommu(const QString& s) { return s.contains(u',') ? s : s + QStringLiteral(",0"); }

// Makes a field that code can fill but the user cannot type in or reach by keyboard, coloured like
// a button to show it.
adapters::VbTextBox* birtingarsvid(QWidget* parent, const char* name) {
    auto* t = adapters::named(new adapters::VbTextBox(parent), QString::fromLatin1(name));
    t->setLocked(true);
    t->setFocusPolicy(Qt::NoFocus);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    t->setPalette(p);
    t->setAutoFillBackground(true);
    // Child widgets get the palette as well, so that an inner editor does not keep the normal
    // input colour.
    for (QWidget* w : t->findChildren<QWidget*>()) w->setPalette(p);
    return t;
}

}  // namespace

// The comparison is on text, not on numeric value: "400000" equals "400000,0", but "400000,5"
// differs from "400000,50".
bool samaHnit(const QString& a, const QString& b) { return medKommu(a) == medKommu(b); }

// A form that exists but is not loaded counts as absent; the cast also turns a missing form into
// null.
frmHnit* frmHnit::ifLoaded() {
    auto* f = qobject_cast<frmHnit*>(adapters::findForm(QStringLiteral("frmHnit")));
    return f && f->isLoaded() ? f : nullptr;
}

frmHnit::frmHnit(QWidget* parent) : adapters::VbForm(QStringLiteral("frmHnit"), parent) {
    setCaption(QStringLiteral("Skráning staðfanga "));
    lblHnit = adapters::named(new adapters::VbLabel(QStringLiteral("Hnit staðfangs"), this), QStringLiteral("lblHnit"));
    lblXhnit = adapters::named(new adapters::VbLabel(QStringLiteral("Austur (X)"), this), QStringLiteral("lblXhnit"));
    lblYhnit = adapters::named(new adapters::VbLabel(QStringLiteral("Norður (Y)"), this), QStringLiteral("lblYhnit"));
    lblteg = adapters::named(new adapters::VbLabel(QStringLiteral("Tegund staðfangs"), this), QStringLiteral("lblteg"));
    lblAth = adapters::named(new adapters::VbLabel(QStringLiteral("Athugasemd"), this), QStringLiteral("lblAth"));
    txtXhnit = birtingarsvid(this, "txtXhnit");
    txtYhnit = birtingarsvid(this, "txtYhnit");
    txtGerd = birtingarsvid(this, "txtGerd");
    txtAth = adapters::named(new adapters::VbTextBox(this), QStringLiteral("txtAth"));
    txtAth->setMaxLength(249);
    lstteg = adapters::named(new adapters::VbList(this), QStringLiteral("lstteg"));
    // The position in this list is the kind code, since veljaTegund uses the code as an index.
    for (const QString& t : tegundirHnita()) lstteg->AddItem(t);
    CmdKortasja = adapters::named(new adapters::VbButton(QStringLiteral("Opna kortaglugga"), this), QStringLiteral("CmdKortasja"));
    cmdStadfesta = adapters::named(new adapters::VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    cmdHaettavid = adapters::named(new adapters::VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("cmdHaettavid"));
    adapters::markWayOut(cmdHaettavid);
    lblAth->setVisible(false);
    txtAth->setVisible(false);

    // The right edges meet at 7200 (4200 + 3000, 1500 + 5700, 5800 + 1400), inside the form width
    // of 7560 set below.
    adapters::Move(lblHnit, 120, 120, 3000, 255);
    adapters::Move(lblXhnit, 240, 480, 1200, 255);
    adapters::Move(txtXhnit, 1500, 450, 1800, 315);
    adapters::Move(lblYhnit, 240, 870, 1200, 255);
    adapters::Move(txtYhnit, 1500, 840, 1800, 315);
    adapters::Move(lblteg, 3600, 120, 2400, 255);
    adapters::Move(txtGerd, 3600, 450, 495, 315);
    adapters::Move(lstteg, 4200, 450, 3000, 1500);
    adapters::Move(lblAth, 240, 2100, 1200, 255);
    adapters::Move(txtAth, 1500, 2070, 5700, 315);
    adapters::Move(CmdKortasja, 240, 2640, 1900, 375);
    adapters::Move(cmdStadfesta, 4200, 2640, 1400, 375);
    adapters::Move(cmdHaettavid, 5800, 2640, 1400, 375);
    adapters::setWidth(this, 7560);
    adapters::setHeight(this, 3600);

    connect(CmdKortasja, &adapters::VbButton::Click, this, [this] { vb::handler([&] { CmdKortasja_Click(); }); });
    connect(cmdStadfesta, &adapters::VbButton::Click, this, [this] { vb::handler([&] { cmdStadfesta_Click(); }); });
    connect(cmdHaettavid, &adapters::VbButton::Click, this, [this] { vb::handler([&] { cmdHaettavid_Click(); }); });
}

// The list only displays the kind; the code that gets stored is read from txtGerd. A negative code
// selects the first entry, so -1 gives 0 and 2 gives 2.
void frmHnit::veljaTegund(int tegund) {
    // a code past the six kinds selects nothing; it is stored as given
    lstteg->setListIndex(tegund < 0 ? 0 : (tegund < lstteg->ListCount() ? tegund : -1));
}

void frmHnit::Form_Load() {
    const auto& safn = nyskraning().gHnit;
    m_hnit = safn ? safn->Item(rodarlykill(radnumerHnita)) : nullptr;
    if (!m_hnit) m_hnit = baetaVidHnit(radnumerHnita);   // the opener makes it; an absent one starts empty
    // A default point leaves the fields empty. CmdKortasja_Click then takes the position from the
    // record, and a confirm with txtGerd still empty leaves the kind unchanged.
    if (!m_hnit->sjalfgefid) {
        txtXhnit->setText(m_hnit->xHnit);
        txtYhnit->setText(m_hnit->yHnit);
        txtAth->setText(m_hnit->athugasemd);
        txtGerd->setText(QString::number(m_hnit->TegundHnits));
    }
    // Done for a default point too, so the list shows its kind although txtGerd is empty.
    veljaTegund(m_hnit->TegundHnits);
}

void frmHnit::CmdKortasja_Click() {
    QString hnit;
    // A position in the fields goes first, then the record's default one; with neither, the map is
    // opened with an empty position.
    if (!txtXhnit->Text().isEmpty()) {
        hnit = hnitahluti(txtXhnit->Text(), txtYhnit->Text());
    } else if (m_hnit->sjalfgefid) {
        hnit = hnitahluti(m_hnit->xHnit, m_hnit->yHnit);
        // Filled in before the map address is built below, which reads the kind from this field.
        if (txtGerd->Text().isEmpty()) txtGerd->setText(QString::number(m_hnit->TegundHnits));
    }
    opnaKortaglugga(3, kortaslod(sveit, hnit, txtGerd->Text(), landnumer, heitinr), Heiti);
}

void frmHnit::takaKortapunkt(const Kortastada& punktur) {
    // A point from the map is no longer the default one. Without this, confirm would keep the old
    // coordinates and ignore the new fields.
    nyskraning().gSjalfgefidHnit = 0;
    txtXhnit->setText(punktur.gKortX);
    txtYhnit->setText(punktur.gKortY);
    txtGerd->setText(punktur.gKortTegund);
    // Text that is not a number selects the first entry here, while txtGerd keeps it as received
    // and confirm skips it.
    veljaTegund(static_cast<int>(vb::Val(punktur.gKortTegund)));
}

void frmHnit::cmdStadfesta_Click() {
    clsHnit& h = *m_hnit;
    const int sjalfgefid = nyskraning().gSjalfgefidHnit;
    // Asks only when a default point was replaced by a chosen one with the same coordinates, such
    // as "400000" and "400000,0". Any answer but yes leaves the form open and the record
    // untouched.
    if (h.sjalfgefid && !sjalfgefid && samaHnit(h.xHnit, txtXhnit->Text()) && samaHnit(h.yHnit, txtYhnit->Text())) {
        if (core::BirtaBodBox(QStringLiteral("Staðfang sama og það sjálfgefna ertu viss um að þú viljir nota það?"), kJaNei) !=
            kJa)
            return;
    }
    h.sjalfgefid = sjalfgefid;
    // While the default stands, the record keeps its own coordinates and remark, because the
    // fields may be empty.
    if (!h.sjalfgefid) {
        h.xHnit = txtXhnit->Text();
        h.yHnit = txtYhnit->Text();
        h.athugasemd = txtAth->Text();
    }
    // The kind is stored for default and chosen points alike; an empty or non-numeric text leaves
    // the earlier kind.
    if (vb::IsNumeric(txtGerd->Text())) h.TegundHnits = vb::CInt(vb::CDbl(txtGerd->Text()));
    Unload();
}

// The edits live in the fields, so closing drops them. A record that Form_Load had to add stays in
// place.
void frmHnit::cmdHaettavid_Click() { Unload(); }

}  // namespace parcels
