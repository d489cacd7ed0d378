/*
 * Builds a property card, fills it from the reply to one request and opens the windows reached
 * from it. Both card forms run the same code in Fasteignarspjald; the Spjaldgerd each one passes
 * in decides the unit grid's columns, some captions and what is hidden. opnaFasteignarspjald
 * writes fasteignnr before it calls saekjaGognin, which hands the reply record by record to
 * lesaFaersla. The room grid receives the rooms of every assessment unit at once, and synaRymi
 * shows those of the unit row the user moves to. After the change dialog closes, the card is
 * fetched again through the same path.
 */
#include "FrmFasteign.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "frmFasteignSaga.h"
#include "frmNyFasteign.h"
#include "properties.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "session.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcompat.h"
#include "fpedit.h"
#include "vbcontrols.h"
#include "vbscreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {

const QStringList kEigendaDalkar = {QStringLiteral("Kennitala"), QStringLiteral("Nafn"), QStringLiteral("Eignarhluti"),
                                    QStringLiteral("Heimild"), QStringLiteral("Kaupdagur"), QStringLiteral("Afhent dags")};

// Sets up a list grid: the column count comes from the headings, and a column without a width in
// the list gets 10. Grid columns count from 1 and the lists from 0, hence c + 1.
void dalkar(SpreadGrid* g, const QStringList& heads, const QList<int>& widths) {
    g->setMaxCols(int(heads.size()));
    for (int c = 0; c < heads.size(); ++c) core::SnidaReit(g, heads[c], qint16(c + 1), qint16(widths.value(c, 10)));
    core::SnidaListatoflu(*g);
    g->setOperationMode(2);
}

// Row -1 addresses the whole column, so the two-decimal number format also covers rows that a
// later load adds.
void tveirAukastafir(SpreadGrid* g, int col) {
    g->setCol(col);
    g->setRow(-1);
    g->setCellType(int(SpreadCellType::Float));
    g->setTypeFloatDecimalPlaces(2);
    g->setTypeHAlign(1);
}

// The next row of a loading grid: the record goes into the last row, then a spare row follows.
int naestaRod(SpreadGrid* g) {
    // Relies on the grid having at least one row, which saekjaGognin ensures by setting MaxRows to
    // 1 first. From there, two records go into rows 1 and 2 and leave MaxRows at 3; the load takes
    // the spare row off at the end.
    const int r = g->MaxRows();
    g->setMaxRows(r + 1);
    return r;
}

// Writes one cell and leaves it as the grid's current cell. Numbers pass through SetjaPunkt and
// setValue, because the columns prepared by tveirAukastafir hold numeric cells rather than text.
void setja(SpreadGrid* g, int col, int row, const QString& text, bool bold = false, bool number = false) {
    g->setCol(col);
    g->setRow(row);
    if (number) g->setValue(core::SetjaPunkt(text));
    else g->setText(text);
    g->setFontBold(bold);
}

double talaFremst(const QString& s) {
    // A field that does not begin with a number counts as 0.
    return vb::Val(s);
}

}  // namespace

// The zero test comes after rounding, so 0.4 also gives an empty string, while 0.5 rounds away
// from zero to 1. The session's separators may be empty strings; the fallbacks keep at(0) from
// reading a character that is not there.
QString fasteignamatssnid(double value) {
    const double rounded = std::round(value);
    if (rounded == 0) return QString();
    const core::Session& s = core::session();
    return vb::Format(rounded, QStringLiteral("#,###,###"), s.gTugamerki.isEmpty() ? QChar(u',') : s.gTugamerki.at(0), s.gTugaskil.isEmpty() ? QChar(u'.') : s.gTugaskil.at(0));
}

FrmFasteign* FrmFasteign::instance() { return globalForm<FrmFasteign>().get(); }
FrmFasteign* FrmFasteign::ifLoaded() { return globalForm<FrmFasteign>().ifLoaded(); }
FrmFasteigno* FrmFasteigno::instance() { return globalForm<FrmFasteigno>().get(); }
FrmFasteigno* FrmFasteigno::ifLoaded() { return globalForm<FrmFasteigno>().ifLoaded(); }

namespace {
// The cards keep a reference to these records, not a copy, so they must live as long as the
// program does. The two flags are opposite here: the usage-unit card never hides its class and
// change button, and the other card never shows "N" rows.
const Spjaldgerd kFasteign{"FrmFasteign", true, false, "Notkunareiningar", "Skoða sögu", "Landnúmer:"};
const Spjaldgerd kFasteigno{"FrmFasteigno", false, true, "Sundurliðun matseininga", "Sjá sögu", "Landeignanúmer:"};
}  // namespace

FrmFasteign::FrmFasteign(QWidget* parent) : Fasteignarspjald(kFasteign, parent) {}
FrmFasteigno::FrmFasteigno(QWidget* parent) : Fasteignarspjald(kFasteigno, parent) {}

// build reads m_gerd for its captions and columns, so the reference has to be bound before the
// body runs. The form's own name comes from the same record.
Fasteignarspjald::Fasteignarspjald(const Spjaldgerd& gerd, QWidget* parent)
    : VbForm(QString::fromLatin1(gerd.nafn), parent), m_gerd(gerd) {
    setCaption(QStringLiteral("Fasteign"));
    build();
}

void Fasteignarspjald::build() {
    auto lbl = [this](const char* n, QWidget* on = nullptr) {
        return named(new VbLabel(QString(), on ? on : this), QString::fromUtf8(n));
    };
    // Must come first: the header labels placed in the rows further down are not created in this
    // method, and the layout needs their pointers.
    smidaHaus(this);
    Label6 = named(new VbLabel(QStringLiteral("Flokkun:"), this), QStringLiteral("Label6"));

    fraLod = named(new VbFrame(QStringLiteral("Lóð"), this), QStringLiteral("fraLod"));
    lbllandnumer = lbl("lbllandnumer", fraLod);
    lbltegund = lbl("lbltegund", fraLod);
    lbllodarstaerd = lbl("lbllodarstaerd", fraLod);
    lblLandgerd = lbl("lblLandgerd", fraLod);
    auto* landeigRammi = new VbFrame(QStringLiteral("Landeigendur"), fraLod);
    vaLandeig = named(new SpreadGrid(landeigRammi), QStringLiteral("vaLandeig"));
    (new QVBoxLayout(landeigRammi))->addWidget(vaLandeig);
    auto* lod = new QGridLayout(fraLod);
    lod->addWidget(new VbLabel(QString::fromUtf8(m_gerd.landnumer), fraLod), 0, 0);
    lod->addWidget(lbllandnumer, 0, 1);
    lod->addWidget(lbltegund, 0, 2);
    lod->addWidget(new VbLabel(QStringLiteral("Stærð:"), fraLod), 1, 0);
    lod->addWidget(lbllodarstaerd, 1, 1);
    lod->addWidget(new VbLabel(QStringLiteral("Gerð:"), fraLod), 1, 2);
    lod->addWidget(lblLandgerd, 1, 3);
    lod->addWidget(landeigRammi, 2, 0, 1, 4);

    auto* eigRammi = new VbFrame(QStringLiteral("Eigendur"), this);
    vaEigandi = named(new SpreadGrid(eigRammi), QStringLiteral("vaEigandi"));
    (new QVBoxLayout(eigRammi))->addWidget(vaEigandi);
    // the title column holds the register's longest deed name, "Lóðarleigusamningur", whole
    for (SpreadGrid* g : {vaEigandi, vaLandeig}) dalkar(g, kEigendaDalkar, {11, 20, 9, 14, 10, 10});

    fraEiningar = named(new VbFrame(QString::fromUtf8(m_gerd.einingarammi), this),
                        QStringLiteral("fraEiningar"));
    vaSpread2 = named(new SpreadGrid(fraEiningar), QStringLiteral("vaSpread2"));
    (new QVBoxLayout(fraEiningar))->addWidget(vaSpread2);
    // The two layouts put the same data in different columns: the area is column 9 with usage
    // units and column 7 without. Column 1 is the assessment unit's number in both, which
    // vaSpread2_LeaveCell depends on. A change of order here must be matched in lesaFaersla.
    if (m_gerd.notkunareiningar) {
        dalkar(vaSpread2,
               {QStringLiteral("Matseining"), QStringLiteral("Notnum"), QStringLiteral("Staðfang"), QStringLiteral("Merking"),
                QStringLiteral("Notkun"), QStringLiteral("Lýsing"), QStringLiteral("Byggár"), QStringLiteral("Bstig"),
                QStringLiteral("Flatarmál"), QStringLiteral("Ein."), QStringLiteral("Mstig")},
               {9, 7, 18, 8, 8, 18, 6, 5, 9, 5, 5});
        // Hidden from the user but still filled, since the room filter reads the assessment unit's
        // number from it.
        vaSpread2->setColHidden(1, true);
        tveirAukastafir(vaSpread2, 9);
    } else {
        dalkar(vaSpread2,
               {QStringLiteral("Matseining"), QStringLiteral("Merking"), QStringLiteral("Notkun"), QStringLiteral("Lýsing"),
                QStringLiteral("Byggár"), QStringLiteral("Bstig"), QStringLiteral("Flatarmál"), QStringLiteral("Ein."),
                QStringLiteral("Mstig"), QStringLiteral("Staðfang")},
               {9, 8, 8, 18, 6, 5, 9, 5, 5, 18});
        tveirAukastafir(vaSpread2, 7);
    }
    auto* rymiRammi = new VbFrame(QStringLiteral("Rými"), this);
    vaSpread3 = named(new SpreadGrid(rymiRammi), QStringLiteral("vaSpread3"));
    (new QVBoxLayout(rymiRammi))->addWidget(vaSpread3);
    dalkar(vaSpread3,
           {QStringLiteral("Auðkenni"), QStringLiteral("Notkun"), QStringLiteral("Flatarmál"), QStringLiteral("Rúmmál"),
            QStringLiteral("Eign%"), QString()},
           {10, 20, 9, 9, 7, 4});
    // The untitled sixth column carries the number of the assessment unit a room belongs to.
    // synaRymi compares against it, so it is hidden rather than left out.
    vaSpread3->setColHidden(6, true);
    tveirAukastafir(vaSpread3, 3);
    tveirAukastafir(vaSpread3, 4);

    cmdBreyta = named(new VbButton(QStringLiteral("Breyta &fasteign"), this), QStringLiteral("cmdBreyta"));
    cmdskonnud = named(new VbButton(QStringLiteral("Þinglýst skjöl"), this), QStringLiteral("cmdskonnud"));
    // The two buttons share one name and one handler. Their index, 0 for the origin and 1 for the
    // separated properties, is the only thing that tells cmduppruni_Click which was pressed.
    auto* uppruni = cmduppruni.add(named(new VbButton(QStringLiteral("Uppruni"), this), QStringLiteral("cmduppruni")), 0);
    setToolTipText(uppruni, QStringLiteral("Sjá uppruna fasteignar"));
    auto* urtekid = cmduppruni.add(named(new VbButton(QStringLiteral("Úrtekið"), this), QStringLiteral("cmduppruni")), 1);
    setToolTipText(urtekid, QStringLiteral("Sjá úrteknar fasteignir"));
    Command1 = named(new VbButton(QString::fromUtf8(m_gerd.saga), this),
                     QStringLiteral("Command1"));
    cmdTilBaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);

    auto* haus = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("Fasteignanúmer:"), lblFasteignarnumer}, {QStringLiteral("Merking:"), lblmerking},
        {QString(), lblheiti(0)},                                {QString(), lblsveit},
        {QStringLiteral("Fasteignamat:"), lblfasteignamat},     {QStringLiteral("Brunabótamat:"), lblBrunabotamat},
        {QStringLiteral("Birt flatarmál:"), lblStaerd},          {QStringLiteral("Þar af lóðarhlutamat:"), lbllodarmat}};
    radaHaus(*haus, this, rows);
    haus->addWidget(Label6, 4, 0);
    haus->addWidget(lblflokkuntexti, 4, 1);
    haus->addWidget(lblthinglyst, 4, 2, 1, 2);
    auto* efri = new QHBoxLayout;
    // the parcel block takes the room its owners' six columns need side by side
    efri->addLayout(haus, 1);
    efri->addWidget(fraLod, 2);
    auto* buttons = new QHBoxLayout;
    for (VbButton* b : {cmdBreyta, cmdskonnud, cmduppruni(0), cmduppruni(1), Command1, cmdTilBaka}) buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(efri);
    v->addWidget(eigRammi, 1);
    v->addWidget(fraEiningar, 2);
    v->addWidget(rymiRammi, 1);
    v->addLayout(buttons);
    resize(1040, 720);

    connect(cmdBreyta, &VbButton::Click, this, &Fasteignarspjald::cmdBreyta_Click);
    connect(cmdskonnud, &VbButton::Click, this, &Fasteignarspjald::cmdskonnud_Click);
    cmduppruni.wire([this](VbButton* b, int i) { connect(b, &VbButton::Click, this, [this, i] { cmduppruni_Click(i); }); });
    connect(Command1, &VbButton::Click, this, &Fasteignarspjald::Command1_Click);
    connect(cmdTilBaka, &VbButton::Click, this, &Fasteignarspjald::cmdTilBaka_Click);
    // Moving between unit rows is what drives the room grid; saekjaGognin itself makes the first
    // choice of visible rooms.
    vaSpread2->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { vaSpread2_LeaveCell(c, r, nc, nr, cancel); };
}

// Applies only to the card whose record sets felurFlokkun, and only in building-officials mode.
// The casts give the three widgets one common type for the list.
void Fasteignarspjald::Form_Load() {
    if (m_gerd.felurFlokkun && core::session().gByggingarfulltrui) {
        for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(lblflokkuntexti),
                           static_cast<QWidget*>(cmdBreyta)})
            adapters::setVisible(w, false);
    }
}

// Can run more than once on the same card, as cmdBreyta_Click calls it again. It therefore resets
// rows and heading before sending, and returns false after telling the user if the request or the
// reply fails. The caller decides whether the card is then shown or unloaded.
bool Fasteignarspjald::saekjaGognin() {
    // The window loads at the first touch after the opener wrote the number; the card names it then.
    if (m_gerd.notkunareiningar && !m_captionSet) {
        setCaption(Caption() + QStringLiteral("  F") + fasteignnr);
        // Without this flag a second load would append the number to the caption again, as in
        // "Fasteign  F123  F123".
        m_captionSet = true;
    }
    const core::RequestText texti{core::raw(fasteignnr)};   // a list row's key
    if (m_gerd.notkunareiningar)
        for (SpreadGrid* g : {vaEigandi, vaSpread2, vaSpread3}) core::HreinsaToflu(g);
    // One empty row per grid is the starting state naestaRod needs.
    for (SpreadGrid* g : {vaEigandi, vaSpread2, vaSpread3, vaLandeig}) g->setMaxRows(1);
    lblheiti(0)->setCaption(QString());
    if (core::SendaBeidni(535, texti, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja gögn"), 16);
        return false;
    }
    bool result = true;
    // Holds the number of the first "M" record across the calls to lesaFaersla, so that "R"
    // records after it can be shown or hidden as they arrive.
    QString fyrsta;
    QString r;
    while (core::getRec(r, 1024) == 0) {
        // A "V" record reports an error in place of data. The rest of the reply is drained before
        // leaving the loop, so that no unread records stay behind for a later request.
        if (SaekjaSvid(r, 1) == u"V") {
            core::BirtaBodBox(QStringLiteral("Villa ") + SaekjaSvid(r, 2) + QStringLiteral(" við að sækja gögn"), 16);
            core::drainReply(1024);
            result = false;
            break;
        }
        lesaFaersla(r, fyrsta);
    }
    // Takes off the spare row that follows the last record. A grid that received nothing goes from
    // 1 to 0 rows and is empty.
    for (SpreadGrid* g : {vaEigandi, vaSpread2, vaSpread3, vaLandeig}) g->setMaxRows(g->MaxRows() - 1);
    if (!result) return false;
    // Reached only after a complete load, and again after each reload, when the session is not in
    // change mode.
    if (core::session().gBreytingarhamur == 0) core::LaesaFormi(this);
    return true;
}

// Routes one record by the tag in its first field; a tag without a branch is ignored, and so are
// "N" records on the card without usage units. Order matters for rooms: an "R" record is compared
// with the first "M" number seen so far, so the units must come before them.
void Fasteignarspjald::lesaFaersla(const QString& r, QString& fyrstaMatseining) {
    const QString tag = SaekjaSvid(r, 1);
    auto f = [&r](int n) { return SaekjaSvid(r, n); };
    if (tag == u"F") {
        // The key is taken over from the reply and is what later requests and windows receive. The
        // number the user sees is field 16, set at the end of this branch, and the two need not be
        // alike.
        fasteignnr = f(2);
        synaHaus(r);
        lblBrunabotamat->setCaption(fasteignamatssnid(talaFremst(f(5))));
        // The total is the sum of fields 7 and 8, and field 8 is also shown alone as the parcel's
        // share. With 30000000 and 5000000 the card shows a total of 35000000, of which 5000000 is
        // the parcel. An empty field adds 0.
        lblfasteignamat->setCaption(fasteignamatssnid(talaFremst(f(7)) + talaFremst(f(8))));
        lbllodarmat->setCaption(fasteignamatssnid(talaFremst(f(8))));
        // Class, address key and state have no label of their own to be read back from, so they
        // are kept for cmdBreyta_Click to pass on.
        m_flokkur = f(10);
        m_flokkurTexti = f(11);
        m_heinum = f(14);
        // An empty or unreadable state counts as 0, unconfirmed.
        bool ok = false;
        const int stada = f(15).toInt(&ok);
        m_stada = ok ? qint16(stada) : 0;
        lblFasteignarnumer->setCaption(f(16));
    } else if (tag == u"L") {
        lbllandnumer->setCaption(f(6));
        // The caption shows field 6, while the tag keeps the key from field 2, which the change
        // dialog needs.
        lbllandnumer->setTag(f(2));
        lbltegund->setCaption(f(3));
        lbllodarstaerd->setCaption(f(4));
        lblLandgerd->setCaption(f(5));
    } else if (tag == u"E" || tag == u"LE") {
        SpreadGrid* g = tag == u"E" ? vaEigandi : vaLandeig;
        const int row = naestaRod(g);
        // Puts a hyphen between the first six and last four characters, so 1234567890 becomes
        // 123456-7890.
        setja(g, 1, row, vb::Left(f(2), 6) + u'-' + vb::Right(f(2), 4));
        for (int c = 2; c <= 6; ++c) setja(g, c, row, f(c + 1));
    } else if (tag == u"N" && m_gerd.notkunareiningar) {
        const int row = naestaRod(vaSpread2);
        // A usage unit has no assessment number, so column 1 stays empty. Moving to such a row
        // makes synaRymi look for an empty number, and rooms that belong to an assessment unit are
        // hidden.
        setja(vaSpread2, 1, row, QString());
        setja(vaSpread2, 2, row, QStringLiteral("N") + f(2), true);
        setja(vaSpread2, 3, row, f(4));
        setja(vaSpread2, 4, row, f(8));
        setja(vaSpread2, 5, row, f(5));
        setja(vaSpread2, 6, row, f(6));
        for (int c : {7, 8, 10, 11}) setja(vaSpread2, c, row, QString());
        setja(vaSpread2, 9, row, f(3), true, true);
    } else if (tag == u"M") {
        if (fyrstaMatseining.isEmpty()) fyrstaMatseining = f(2);
        const int row = naestaRod(vaSpread2);
        if (m_gerd.notkunareiningar) {
            setja(vaSpread2, 1, row, f(2));
            setja(vaSpread2, 2, row, QString());
            setja(vaSpread2, 3, row, f(13));
            // Columns are one ahead of the fields here: column 4 takes field 3, and so on to
            // column 8 with field 7. The address from field 13 has already taken column 3.
            for (int c = 4; c <= 8; ++c) setja(vaSpread2, c, row, f(c - 1));
            setja(vaSpread2, 9, row, f(8), false, true);
            setja(vaSpread2, 10, row, f(9));
            setja(vaSpread2, 11, row, f(10));
        } else {
            // Column 1 takes field 2 and column 9 takes field 10. Only column 7, the area, is
            // written as a number.
            for (int c = 1; c <= 9; ++c) setja(vaSpread2, c, row, f(c + 1), false, c == 7);
            setja(vaSpread2, 10, row, f(13));
        }
    } else if (tag == u"R") {
        const int row = naestaRod(vaSpread3);
        setja(vaSpread3, 1, row, f(2));
        setja(vaSpread3, 2, row, f(3));
        setja(vaSpread3, 3, row, f(5), false, true);
        setja(vaSpread3, 4, row, f(6), false, true);
        setja(vaSpread3, 5, row, f(4));
        setja(vaSpread3, 6, row, f(7));
        // At first only the rooms of the first assessment unit are visible, without waiting for a
        // row change in the unit grid.
        vaSpread3->setRowHidden(row, f(7) != fyrstaMatseining);
    }
}

// Only hides and unhides rows; nothing is fetched, because the load already brought the rooms of
// all units.
void Fasteignarspjald::synaRymi(const QString& matseining) {
    for (int r = 1; r <= vaSpread3->MaxRows(); ++r) vaSpread3->setRowHidden(r, vaSpread3->GetText(6, r) != matseining);
}

void Fasteignarspjald::vaSpread2_LeaveCell(int, int row, int, int newRow, bool&) {
    // A new row of 0 or less is not a unit row, and a move within the same row leaves the filter
    // as it is.
    if (newRow > 0 && newRow != row) synaRymi(vaSpread2->GetText(1, newRow));
}

void Fasteignarspjald::cmdBreyta_Click() {
    // These are static members, written before instance() is called, since that call may create
    // the dialog. The remaining values go into the dialog's own controls and need it to exist.
    frmNyFasteign::FasteignBreyta = true;
    frmNyFasteign::Fasteignist120 = m_flokkur + QStringLiteral(": ") + m_flokkurTexti;
    frmNyFasteign* d = frmNyFasteign::instance();
    d->setCaption(QStringLiteral("Breyta fasteign"));
    d->OKButton->setCaption(QStringLiteral("Staðfesta"));
    d->lbluppruni->setCaption(lblFasteignarnumer->Caption());
    // The caption shows the display number; the tag carries the key.
    d->lbluppruni->setTag(fasteignnr);
    d->lblheiti->setCaption(lblheiti(0)->Caption());
    d->txtflokkun->setText(m_flokkurTexti);
    d->lblsveit->setCaption(lblsveit->Caption());
    d->setFasteignHeinum(m_heinum);
    d->FasteignLandnr = lbllandnumer->Tag();
    d->txtmerking->setText(lblmerking->Caption());
    d->FasteignStada = m_stada;
    // Modal: the lines below wait until the dialog is closed. The card is then fetched again
    // whether or not anything was changed, after pending events have been handled.
    d->Show(1, this);
    for (int i = 0; i < 100; ++i) adapters::doEvents();
    saekjaGognin();
}

void Fasteignarspjald::cmdskonnud_Click() {
    core::callHook(core::propertyHooks().saekjaskjol, "frmskjalalisti.saekjaskjol", fasteignnr, QStringLiteral("F"),
                         static_cast<QWidget*>(this));
}

void Fasteignarspjald::cmduppruni_Click(int Index) {
    core::PrentaUpprunaFasteignar(fasteignnr, lblFasteignarnumer->Caption(), Index);
}

void Fasteignarspjald::Command1_Click() {
    opnaSogu(fasteignnr, lblFasteignarnumer->Caption());
}

void Fasteignarspjald::cmdTilBaka_Click() { Unload(); }

bool opnaFasteignarspjald(const QString& numer) {
    // The two calls return different classes, so both are cast to the shared base to give the
    // conditional one type. The number must be written before the fetch, which sends it.
    Fasteignarspjald* card = rofiF() ? static_cast<Fasteignarspjald*>(FrmFasteign::instance())
                                     : static_cast<Fasteignarspjald*>(FrmFasteigno::instance());
    card->fasteignnr = numer;
    if (!card->saekjaGognin()) {
        card->Unload();
        return false;
    }
    // Returns when the user has closed the card, so true means that it was shown, not that it is
    // still open.
    card->Show(1);
    return true;
}

}  // namespace properties
