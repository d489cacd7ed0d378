/*
 * Builds the window that lists one parcel's structures and turns clicks on it into work on the
 * chosen row or the whole parcel. The constructor makes and wires the controls; Form_Load then
 * resets the session flags and sets the first button states. Handlers take the row from the grid
 * and the parcel key from the Tag of txtPLandnr, and hand them to hooks through which other
 * modules open their windows. Those modules share the session with this one: gGrunnur is 1 while
 * the work database is connected and decides what Form_Unload does, and gBreytingarhamur 0 makes
 * opened forms read-only.
 */
#include "frmVMhl.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVilla.h"
#include "innskra.h"
#include "landeignalisti.h"
#include "lodastada.h"
#include "matshlutalisti.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "samrunaskil.h"
#include "session.h"
#include "shellhooks.h"
#include "spreadgrid.h"
#include "structurelisthooks.h"
#include "uppflettingar.h"
#include "valmyndir.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace structurelist {

using namespace adapters;

namespace {

// One grid column as data, so that formatGrid can set up the whole grid in one loop.
struct ColumnDesign {
    const char* heading;
    // A negative width matches neither width branch in formatGrid, so the column keeps the width
    // the grid gave it.
    double width;       // character units; 0 hidden, -1 the default
    SpreadCellType type;
    int decimals = 0;
};
// The order is binding: entry n describes grid column n + 1, and the handlers address columns by
// bare number, such as 1 for the structure number, 7 for the parcel or unit number, 8 for Heinum.
// and 12 for the method. A column put in the middle would shift them all. Hidden columns still
// carry values that the handlers read.
const ColumnDesign kColumns[] = {
    {"Mhlnr", 4.5, SpreadCellType::Edit},
    {"Notkun/heiti", 18.87, SpreadCellType::Edit},
    {"Efj", 4.5, SpreadCellType::Edit},
    {"Uh.", 0, SpreadCellType::Edit},
    {"T", 3.62, SpreadCellType::Edit},
    {"Dags.", 8.75, SpreadCellType::Edit},
    {"Landnr.", 0, SpreadCellType::Integer},
    {"Heinum.", 0, SpreadCellType::Integer},
    {"Br.m³", -1, SpreadCellType::Float, 1},
    {"Skiptitala", -1, SpreadCellType::Float, 0},
    {"% í landeign", -1, SpreadCellType::Float, 4},
    {"Aðf.", 3.25, SpreadCellType::Edit},
};

// The parent passed in decides which frame the button sits in. Name, caption and tip go through
// fromUtf8 because they hold Icelandic letters, which a Latin-1 conversion would garble.
VbButton* button(QWidget* on, const char* name, const char* caption, const char* tip) {
    auto* b = named(new VbButton(QString::fromUtf8(caption), on), QString::fromUtf8(name));
    setToolTipText(b, QString::fromUtf8(tip));
    return b;
}

}  // namespace

frmVMhl* frmVMhl::instance() { return globalForm<frmVMhl>().get(); }
frmVMhl* frmVMhl::ifLoaded() { return globalForm<frmVMhl>().ifLoaded(); }

frmVMhl::frmVMhl(QWidget* parent) : VbForm(QStringLiteral("frmVMhl"), parent) {
    setMdiChild(true);
    setTag(QStringLiteral("vg"));
    setCaption(QStringLiteral("Matshlutar"));
    build();
}

// The order matters: a frame has to exist before the buttons made on it, the controls before the
// layouts that take them, and everything before the wiring, which dereferences the pointers.
void frmVMhl::build() {
    txtPStadgr = named(new FpMask(this, QStringLiteral("&&&&-&& &&&&&&&&")), QStringLiteral("txtPStadgr"));
    setToolTipText(txtPStadgr, QStringLiteral("Staðgreinir lóðar"));
    // The shown number may begin with a digit or a letter, so its first place takes either.
    txtPLandnr = named(new FpMask(this, QStringLiteral("&999999")), QStringLiteral("txtPLandnr"));
    setToolTipText(txtPLandnr, QStringLiteral("Landnúmer lóðar"));
    txtPLodNafn = named(new VbLabel(this), QStringLiteral("txtPLodNafn"));
    setToolTipText(txtPLodNafn, QStringLiteral("Heiti lóðar"));
    imFjoleign = named(new VbImage(this), QStringLiteral("imFjoleign"));
    imFjoleign->setPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24),
                           QStringLiteral("fjoleign"));
    setToolTipText(imFjoleign, QStringLiteral("Ath jörð með  mörg fastanúmer"));

    sprVMhl = named(new SpreadGrid(this), QStringLiteral("sprVMhl"));
    setToolTipText(sprVMhl, QStringLiteral("Matshlutar á landeign"));
    sprVMhl->setMinimumWidth(600);
    formatGrid();

    fraMatshluti = named(new VbFrame(QStringLiteral("Matshluti"), this), QStringLiteral("fraMatshluti"));
    butBreyta = button(fraMatshluti, "butBreyta", "S&tofn", "Stofnfærsla matshluta");
    butMUppgj = button(fraMatshluti, "butMUppgj", "U&ppgjör", "Uppgjör matshluta");
    butVelja = button(fraMatshluti, "butVelja", "Sk&oða", "Skoða uppgjörsfærslur");
    butSkra = button(fraMatshluti, "butSkra", "&Skráning", "Stærðir og notaeiningar í matshluta");
    // Nothing can be done to a structure until a later step allows it; Form_Load and
    // synaUtanVinnugrunns enable these again for their own states.
    for (VbButton* b : {butBreyta, butMUppgj, butVelja, butSkra}) b->setEnabled(false);

    framLod = named(new VbFrame(QStringLiteral("Landeign"), this), QStringLiteral("framLod"));
    butStofnhl = button(framLod, "butStofnhl", "Stofn&uppl.", "Skráning og breytingar innan landeignar");
    Command1 = button(framLod, "Command1", "Sko&ða", "Skoða uppgjör landeignar");
    butEtengi = button(framLod, "butEtengi", "&Uppgjör", "Uppgjör landeignar");
    butEtengi->setEnabled(false);
    // Both options carry the name optTeg and are told apart by the index they get in the control
    // array: 0 divides the parcel by gross volume, 1 by the division number.
    auto* opt0 = named(new VbOption(QStringLiteral("Brúttórúm."), framLod), QStringLiteral("optTeg"));
    setToolTipText(opt0, QStringLiteral("Skipta lóð eftir brúttórúmmáli matshluta"));
    auto* opt1 = named(new VbOption(QStringLiteral("Skiptitala"), framLod), QStringLiteral("optTeg"));
    setToolTipText(opt1, QStringLiteral("Skipta lóð eftir skiptitölu"));
    optTeg.add(opt0, 0);
    optTeg.add(opt1, 1);

    butSMat = button(this, "butSMat", "S&kráning", "Skráning og breytingar innan landeignar");

    fraAdgerdir = named(new VbFrame(QStringLiteral("Aðgerðir"), this), QStringLiteral("fraAdgerdir"));
    // The index, not the order of creation, carries the meaning: 1 is the handover and 0 is
    // sending on to a named user. butSenda_Click passes it on unchanged, so swapping the two would
    // send the work the wrong way.
    auto* senda1 = button(fraAdgerdir, "butSenda", "&Afhenda", "Afhenda Grenmark skráningu");
    auto* senda0 = button(fraAdgerdir, "butSenda", "Senda á&fram", "Senda skráningu í vinnugrunn ákveðins notanda");
    butSenda.add(senda0, 0);
    butSenda.add(senda1, 1);
    butVinnug = button(fraAdgerdir, "butVinnug", "&Vinnugrunnur", "Vinna með skráningu í vinnugrunni");
    butVinnug->setEnabled(false);
    butTilbaka = button(fraAdgerdir, "butTilbaka", "Til &baka", "Loka glugga og vinnugrunni");
    butTilbaka->setCancel(true);

    butHenda = button(this, "butHenda", "&Hætta við skráningu",
                      "Hætta við skráningu og eyða gögnum um landeignina sem eru í þínum vinnugrunni");
    butSaman = button(this, "butSaman", "Sa&meina/flytja",
                      "Flytja matshluta innan eða milli landeigna & sameina mhl innan sömu landeignar");
    cmdFravisa = button(this, "cmdFravisa", "Frávísa", "Frávísa til upprunaaðila");
    lblthinglyst = named(new VbLabel(QStringLiteral("Landeign er ekki staðfest í þinglýsingarbók"), this),
                         QStringLiteral("lblthinglyst"));
    lblthinglyst->setStyleSheet(QStringLiteral("color: red"));
    // The casts give the braced list a single element type; buttons and a label together would not
    // let the compiler deduce one. These controls start hidden, and code that puts the window in a
    // working state has to show them.
    for (QWidget* w : {static_cast<QWidget*>(senda0), static_cast<QWidget*>(senda1),
                       static_cast<QWidget*>(butHenda), static_cast<QWidget*>(butSaman),
                       static_cast<QWidget*>(cmdFravisa), static_cast<QWidget*>(lblthinglyst)})
        w->setVisible(false);

    // Layout: the header over the grid, the button frames beside it, the work actions below.
    auto* head = new QHBoxLayout;
    head->addWidget(new VbLabel(QStringLiteral("Staðgr."), this));
    head->addWidget(txtPStadgr);
    head->addWidget(new VbLabel(QStringLiteral("Landnr."), this));
    head->addWidget(txtPLandnr);
    head->addWidget(txtPLodNafn, 1);
    head->addWidget(imFjoleign);
    auto* ml = new QVBoxLayout(fraMatshluti);
    for (VbButton* b : {butBreyta, butSkra, butMUppgj, butVelja}) ml->addWidget(b);
    auto* ll = new QGridLayout(framLod);
    ll->addWidget(butStofnhl, 0, 0);
    ll->addWidget(Command1, 0, 1);
    ll->addWidget(butEtengi, 1, 0);
    ll->addWidget(opt0, 2, 0);
    ll->addWidget(opt1, 2, 1);
    auto* al = new QVBoxLayout(fraAdgerdir);
    for (VbButton* b : {senda1, senda0, butVinnug, butTilbaka}) al->addWidget(b);
    auto* side = new QVBoxLayout;
    side->addWidget(fraMatshluti);
    side->addWidget(framLod);
    side->addWidget(butSMat);
    side->addWidget(fraAdgerdir);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(sprVMhl, 1);
    middle->addLayout(side);
    auto* foot = new QHBoxLayout;
    foot->addWidget(butHenda);
    foot->addWidget(butSaman);
    foot->addWidget(cmdFravisa);
    foot->addWidget(lblthinglyst, 1);
    // Giving this layout the window as parent installs it. The inner layouts are made without a
    // parent and are taken over when they are added, so nothing here needs deleting by hand.
    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addLayout(middle, 1);
    top->addLayout(foot);
    resize(860, 500);   // room for every button once the work actions show below

    // Ties a button to a member function. Every such click runs inside vb::handler, and with the
    // window as context object the connection ends when the window is destroyed.
    auto wire = [this](VbButton* b, void (frmVMhl::*h)()) {
        connect(b, &VbButton::Click, this, [this, h] { vb::handler([this, h] { (this->*h)(); }); });
    };
    wire(butTilbaka, &frmVMhl::butTilbaka_Click);
    wire(butBreyta, &frmVMhl::butBreyta_Click);
    wire(butSkra, &frmVMhl::butSkra_Click);
    wire(butSMat, &frmVMhl::butSMat_Click);
    wire(butStofnhl, &frmVMhl::butStofnhl_Click);
    wire(cmdFravisa, &frmVMhl::cmdFravisa_Click);
    wire(butSaman, &frmVMhl::butSaman_Click);
    wire(butVelja, &frmVMhl::butVelja_Click);
    wire(Command1, &frmVMhl::Command1_Click);
    wire(butVinnug, &frmVMhl::butVinnug_Click);
    // The hook is looked up at the moment of the click, not here, so a module may fill it in after
    // this window has been built.
    connect(butHenda, &VbButton::Click, this,
            [] { vb::handler([] { callHook(structureListHooks().butHenda_Click, "butHenda_Click"); }); });
    connect(butEtengi, &VbButton::Click, this,
            [] { vb::handler([] { callHook(structureListHooks().butEtengi_Click, "butEtengi_Click"); }); });
    connect(butMUppgj, &VbButton::Click, this,
            [] { vb::handler([] { callHook(structureListHooks().butMUppgj_Click, "butMUppgj_Click"); }); });
    // The index is captured by value for each button, as one shared handler serves the whole
    // array.
    butSenda.wire([this](VbButton* b, int index) {
        connect(b, &VbButton::Click, this, [this, index] { vb::handler([this, index] { butSenda_Click(index); }); });
    });
    connect(imFjoleign, &VbImage::Click, this, [this] { vb::handler([this] { imFjoleign_Click(); }); });
    sprVMhl->onDblClick = [this](int c, int r) { vb::handler([&] { sprVMhl_DblClick(c, r); }); };
    // the press asks the clerk's rights before its popup: a command of the window, as a click is
    sprVMhl->onRightClick = [this](int, int, int r, int, int) { adapters::raiseAsCommand(sprVMhl, [&] { sprVMhl_RightClick(r); }); };
    // While gIFyllingu is set the list is being filled by code, and those cell changes must not be
    // reported as edits by the clerk.
    sprVMhl->onChange = [](int c, int r) {
        if (!core::session().gIFyllingu) callHook(structureListHooks().sprVMhl_Change, "sprVMhl_Change", c, r);
    };
    // cancel is passed on by reference, so the hook's answer gets back to the grid and can keep
    // the cursor in the cell.
    sprVMhl->onLeaveCell = [](int c, int r, int nc, int nr, bool& cancel) {
        if (!core::session().gIFyllingu)
            callHook(structureListHooks().sprVMhl_LeaveCell, "sprVMhl_LeaveCell", c, r, nc, nr, cancel);
    };
}

// Applies kColumns to the grid. Row 0 holds the headings and data rows start at 1; column 0, the
// row headings, gets no width.
void frmVMhl::formatGrid() {
    SpreadGrid& g = *sprVMhl;
    g.setMaxCols(12);
    g.setMaxRows(100);
    g.setColWidth(0, 0);
    // For c = 9 this reads kColumns[8], the volume: width -1 leaves the width alone, and Float
    // gives one decimal and a range of plus or minus 99999999. For c = 7 the width 0 hides the
    // column and Integer limits it to 0 through 99999999.
    for (int c = 1; c <= 12; ++c) {
        const ColumnDesign& d = kColumns[c - 1];
        g.SetText(c, 0, QString::fromUtf8(d.heading));
        if (d.width == 0) g.setColHidden(c, true);
        else if (d.width > 0) g.setColWidth(c, d.width);
        // Row -1 stands for the whole column, so the cell type holds for rows that are still
        // empty.
        g.setRow(-1);
        g.setCol(c);
        g.setCellType(static_cast<int>(d.type));
        if (d.type == SpreadCellType::Float) {
            g.setTypeFloatDecimalPlaces(d.decimals);
            g.setTypeFloatMin(-99999999);
            g.setTypeFloatMax(99999999);
        } else if (d.type == SpreadCellType::Integer) {
            g.setTypeIntegerMin(0);
            g.setTypeIntegerMax(99999999);
        }
    }
}

// Puts the session and the window in their starting state, with the valuation database as the
// current one. gRettarSvar has to hold the answer of a rights check before the window loads,
// because two buttons are set by it here.
void frmVMhl::Form_Load() {
    core::Session& s = core::session();
    Stadfest = false;
    s.gFaerslaBreytt = 0;
    s.gGrunnur = 0;
    core::MidjaForm(this);
    SpreadGrid& g = *sprVMhl;
    g.setShadowColor(s.gSkuggalitur);
    g.setRow(-1);
    g.setCol(-1);
    g.setBackColor(vbcolor::Window);
    g.setForeColor(vbcolor::WindowText);
    // Columns 9, 10 and 11 get 1, 0 and 4 decimals, the same figures as in kColumns. A change to
    // one place must be made in the other too, as this one runs later and wins.
    const int decimals[] = {1, 0, 4};
    for (int i = 0; i < 3; ++i) {
        g.setCol(9 + i);
        g.setCol2(9 + i);
        g.setRow(1);
        g.setRow2(g.MaxRows());
        // In block mode a setting goes to every cell from Col, Row to Col2, Row2. It is switched
        // off again after each column so that later settings reach single cells.
        g.setBlockMode(true);
        g.setTypeFloatSepChar(QStringLiteral("."));
        g.setTypeFloatDecimalChar(QStringLiteral(","));
        g.setTypeFloatDecimalPlaces(decimals[i]);
        g.setBlockMode(false);
    }
    const bool rett = s.gRettarSvar == 1;
    butSkra->setEnabled(rett);
    butVinnug->setEnabled(rett);
    butVinnug->setVisible(true);
    framLod->setVisible(false);
}

void frmVMhl::Form_Activate() { core::SynaForm(this); }

// Leaves the work database if it is still connected. On success gGrunnur drops to 0; on refusal it
// stays 1, the main window is closed, and butTilbaka_Click recognises the failure by that value.
// Edit mode is switched back on along both paths, so a read-only visit does not carry over to the
// next window.
void frmVMhl::Form_Unload(int&) {
    core::Session& s = core::session();
    s.gMalsnumer = 0;
    if (s.gGrunnur == 1) {
        const int svar = core::SendaBeidni(109, core::RequestText::bare({core::number(0)}), 0);
        if (svar == 0) {
            core::SynaGrunn(QStringLiteral("Matsgrunnur"));
            s.gGrunnur = 0;
        } else {
            s.gBreytingarhamur = 1;
            core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(svar) +
                              QStringLiteral(" loka vinnugrunni, loka forriti"));
            core::closeMainWindow();
            return;
        }
    }
    s.gBreytingarhamur = 1;
}

void frmVMhl::butTilbaka_Click() {
    // Copied before Unload, since the control it comes from belongs to the window being closed.
    QString landnr = txtPLandnr->Tag();
    Unload();
    if (core::session().gGrunnur == 1) return;   // the switch back was refused: the program ends
    search::UppfaeraLandeignalista(landnr);
    core::session().gMalsnumer = 0;
}

// Has a side effect: the grid's current row is moved to the active row, and callers that go on to
// set a column rely on it.
int frmVMhl::currentRow() {
    sprVMhl->setRow(sprVMhl->ActiveRow());
    return sprVMhl->Row();
}

QString frmVMhl::cell(int col, int row) const { return sprVMhl->GetText(col, row); }

// The mask puts a hyphen at position 4 of the location code, and the lookup wants the code without
// it: "1234-56 ..." gives "1234" and "56", joined to "123456".
QString frmVMhl::sveitarfelag() const {
    const QString stadgr = txtPStadgr->Text();
    return core::FaHeitiSveitarfelags(stadgr.left(4) + stadgr.mid(5, 2), QStringLiteral("S"));
}

// Opens the master record of the chosen structure. The row numbered "00" stands for the parcel
// itself and has no such record, so it is passed to butSkra_Click instead.
void frmVMhl::butBreyta_Click() {
    core::ScopedHourglass hourglass(this);
    core::Session& s = core::session();
    const int row = currentRow();
    const QString landnr = txtPLandnr->Tag();
    if (vb::Trim(landnr).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Engin lína valin"));
        return;
    }
    s.gValidLandnr = landnr;
    s.gHeinum = cell(8, row);
    const QString mhl = cell(1, row);
    // The right is asked for only in edit mode. In read-only mode the answer is set to 0 without a
    // request, so a positive answer from an earlier check cannot linger in the session.
    s.gRettarSvar = s.gBreytingarhamur != 0
                        ? core::AthugaRettindi(s.gNotandaNr, QStringLiteral("BREYTA_MANNVIRKI"), 114, landnr)
                        : 0;
    if (mhl != u"00") {
        core::callHook(structures::structureHooks().FaMatshluta, "FaMatshluta", landnr, mhl, true);
        // The hook returns no window, so the opened form is looked up by name and locked. If it
        // did not open, findForm gives null and nothing is locked.
        if (s.gBreytingarhamur == 0)
            if (VbForm* f = findForm(QStringLiteral("frmSMhl"))) core::LaesaFormi(f);
    } else {
        butSkra_Click();
    }
}

// Opens the registration for the chosen row. An ordinary structure goes to FaFaerslu with the
// row's own parcel number; row "00" opens an existing unit on the parcel or a blank form for a new
// one.
void frmVMhl::butSkra_Click() {
    core::Session& s = core::session();
    s.gFaerslaBreytt = 0;
    core::ScopedHourglass hourglass(this);
    const int row = currentRow();
    const QString mhl = vb::Trim(cell(1, row));
    if (mhl.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Veldu matshluta"));
        return;
    }
    QString landnr = cell(7, row);
    s.gHeinum = cell(8, row);
    const QString adferd = cell(12, row);
    const QString teg = cell(5, row);
    if (mhl != u"00") {
        callHook(structureListHooks().FaFaerslu, "FaFaerslu", teg, landnr, mhl, 0, adferd);
        return;
    }
    // For row "00" column 7 holds a unit number, not a parcel number, so the parcel is taken from
    // the header instead.
    landnr = txtPLandnr->Tag();
    const QString eining = cell(7, row);
    // This compares text, not numbers. An empty cell sorts before "0" and "0" equals it, so both
    // fall through to a new unit, while a number such as "2001234" sorts after it and opens that
    // unit.
    if (QString::compare(eining, QStringLiteral("0")) > 0) {
        core::callHook(structures::structureHooks().SaekjaMatseiningu, "SaekjaMatseiningu", landnr,
                             QStringLiteral("00"), QString(), QString(), 0, true, eining, QStringLiteral("Matshlutar"));
        if (VbForm* f = findForm(QStringLiteral("FastMynd"))) core::LaesaFormi(f);
        return;
    }
    // The new unit starts from what the row already shows. The parcel goes along twice:
    // LandnrCaption is the number as displayed, LandnrTag the key used in requests.
    structures::NyMatseining p;
    p.NotKodi = cell(4, row);
    p.NotTexti = cell(2, row);
    p.txtPEpilog = cell(1, row);
    p.fpMMhl = cell(1, row);
    p.labHeinum = s.gHeinum;
    p.HeTexti = core::SaekjaLysingu(s.gHeinum);
    p.LandnrCaption = s.gBirtLandnr;
    p.LandnrTag = landnr;
    p.sveit = core::FaHeitiSveitarfelags(landnr, QStringLiteral("L"));
    p.HeimTexti = QString::number(s.gNotandaNr);
    p.tag = QStringLiteral("Matshlutar");
    core::callHook(structures::structureHooks().FastMynd, "FastMynd", p);
    if (s.gBreytingarhamur == 0)
        if (VbForm* f = findForm(QStringLiteral("FastMynd"))) core::LaesaFormi(f);
}

void frmVMhl::sprVMhl_DblClick(int, int Row) {
    // Double-clicks count only while the work database is connected, and row 0 is the heading.
    if (core::session().gGrunnur != 1 || Row < 1) return;
    sprVMhl->setRow(Row);
    sprVMhl->setCol(1);
    // The clicked cell is made active first, because butSkra_Click finds its row through the
    // active row and not through a parameter.
    sprVMhl->setAction(0);
    butSkra_Click();
}

// Shows the popup menu, but only to a clerk with the SKJOL right. A click on a row selects it
// first, so the menu acts on the row under the pointer; a click on the heading leaves the
// selection alone.
void frmVMhl::sprVMhl_RightClick(int Row) {
    core::Session& s = core::session();
    if (core::AthugaRettindi(s.gNotandaNr, QStringLiteral("SKJOL"), 114, QStringLiteral("0")) == 0) return;
    if (Row >= 1) {
        sprVMhl->setRow(Row);
        sprVMhl->setCol(1);
        sprVMhl->setAction(0);
    }
    s.gValmyndarkall = 2;
    // This entry has to be set before the popup appears. For a clerk who may confirm structures it
    // is visible only while the work database is connected.
    if (core::AthugaRettindi(s.gNotandaNr, QStringLiteral("STADFESTA_MANNVIRKI"), 114, QStringLiteral("0")) != 0)
        core::syna(QStringLiteral("mnuskraesk"), s.gGrunnur == 1);
    core::synaSprettivalmynd(QStringLiteral("mnuVidhengi"));
}

void frmVMhl::butSMat_Click() {
    if (vb::Trim(txtPLandnr->Tag()).isEmpty()) return;
    core::ScopedHourglass hourglass(this);
    // The parcel travels as its name, its key and its displayed number; the key is in Tag because
    // Text may carry a prefix.
    callHook(structureListHooks().FyllaTengifaerslur, "FyllaTengifaerslur", txtPLodNafn->Caption(),
             txtPLandnr->Tag(), txtPLandnr->Text());
}

void frmVMhl::butStofnhl_Click() {
    core::Session& s = core::session();
    if (s.gLodarkall == 665) s.gLodarkall = 0;
    core::callHook(structures::structureHooks().BreytaLandeign, "BreytaLandeign", txtPLandnr->Tag(),
                         txtPLodNafn->Caption());
    // The form is fetched after BreytaLandeign has run. An unset hook gives null, which is
    // reported below instead of being called.
    VbForm* stofn = parcels::samrunaHooks().frmStofn2 ? parcels::samrunaHooks().frmStofn2() : nullptr;
    if (stofn) {
        core::SynaGjaldtoku(*stofn, core::RequestText{core::raw(txtPLandnr->Tag()), core::raw(QStringLiteral("00"))});
        // The cast guards the flag: a form that is not a Samrunaform is left without it.
        if (auto* form = dynamic_cast<parcels::Samrunaform*>(stofn)) form->setBuidAdVista(true);
    } else {
        core::ekkiTengt("frmStofn2");
    }
    s.gFaerslaBreytt = 0;
}

void frmVMhl::butSenda_Click(int Index) {
    const QString stadgr = txtPStadgr->Text();
    callHook(structureListHooks().StillaSendaMynd, "StillaSendaMynd", stadgr.left(4), stadgr.mid(5, 2),
             txtPLandnr->Tag(), txtPLodNafn->Caption(), Index, txtPLandnr->Text());
}

void frmVMhl::cmdFravisa_Click() {
    core::Session& s = core::session();
    const QString landnr = txtPLandnr->Tag();
    const std::optional<int> hafi = core::AthugaLodStodu(landnr, false);
    // No answer about who holds the parcel means no dismissal; this differs from the answer 0.
    if (!hafi) return;
    // In the message box 4 asks for Yes and No, and 7 is the answer No. The question comes up only
    // when the clerk would be dismissing the case to himself.
    if (*hafi == s.gNotandaNr &&
        core::BirtaBodBox(QStringLiteral("Þú ert upprunaaðli ætlar þú samt að frávísa?"), 4) == 7)
        return;
    // Cleared first, so that a value left by an earlier dismissal is not taken for this one; the
    // test below sees only what the handover window sets.
    s.gFravisad = false;
    if (core::StillaAfhendaMyndHook())
        core::StillaAfhendaMyndHook()(landnr, txtPLodNafn->Caption(), sveitarfelag(), 4, txtPLandnr->Text());
    else
        core::ekkiTengt("StillaAfhendaMynd");
    if (s.gFravisad) {
        QString lykill = landnr;
        search::UppfaeraLandeignalista(lykill);
        // Forces Form_Unload to send its request to switch back, whatever state the flag was in
        // before the dismissal.
        s.gGrunnur = 1;
        Unload();
    }
}

// Opens the move and merge window, then lists the parcel again, because structures may have left
// it or been merged.
void frmVMhl::butSaman_Click() {
    core::Session& s = core::session();
    // This is a reference into shared lookup state, not a copy. The value is kept in geymt,
    // replaced by a search pattern such as "123456*" while the window is open, and put back
    // afterwards.
    QString& sveit = core::lookupState().gSveitarfelag;
    const QString geymt = sveit;
    sprVMhl->setRow(sprVMhl->ActiveRow());
    sprVMhl->setCol(1);
    {
        core::ScopedHourglass hourglass(this);
        VbForm* flutt = structureListHooks().frmfluttmats ? structureListHooks().frmfluttmats(txtPLandnr->Tag()) : nullptr;
        if (!flutt) {
            core::ekkiTengt("frmfluttmats");
        } else {
            core::workWindows().gVinnugluggi.set(flutt);
            const QString stadgr = txtPStadgr->Text();
            sveit = stadgr.left(4) + stadgr.mid(5, 2) + u'*';
            core::MidjaForm(flutt);
            // Modal: the lines below run only after the window has closed, which is why the work
            // window entry can be cleared there.
            flutt->Show(1);
        }
    }
    sveit = geymt;
    core::workWindows().gVinnugluggi.clear();
    s.gFjoldiMatshluta = 0;
    int flagg = 0;
    FaMatshlutalista(s.gLandnr, 1, flagg);
}

void frmVMhl::butVelja_Click() {
    const int row = currentRow();
    sprVMhl->setCol(1);
    core::ScopedHourglass hourglass(this);
    if (vb::Trim(cell(1, row)).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Engin lína valin"));
        return;
    }
    callHook(core::propertyHooks().SynaUppgjor, "SynaUppgjor", cell(7, row), cell(1, row),
             core::SaekjaLysingu(cell(8, row)), sveitarfelag());
}

void frmVMhl::Command1_Click() {
    core::ScopedHourglass hourglass(this);
    // "%" takes the place of the structure number that butVelja_Click passes, so the same hook
    // shows the settlement of the whole parcel.
    callHook(core::propertyHooks().SynaUppgjor, "SynaUppgjor", txtPLandnr->Tag(), QStringLiteral("%"),
             txtPLodNafn->Caption(), sveitarfelag());
}

// Sets the buttons for looking at a parcel outside the work database: editing and sending are
// closed, viewing settlements stays open, and butVinnug is offered as the way in.
void frmVMhl::synaUtanVinnugrunns() {
    for (VbButton* b : {butSkra, butBreyta, butEtengi}) b->setEnabled(false);
    for (VbButton* b : {butHenda, butSaman, cmdFravisa, butSenda(0), butSenda(1)}) b->setVisible(false);
    for (VbButton* b : {butVelja, butMUppgj, butVinnug}) b->setEnabled(true);
    butVinnug->setVisible(true);
}

void frmVMhl::setLodarnafn(const QString& heiti) { txtPLodNafn->setCaption(heiti); }

void frmVMhl::imFjoleign_Click() { core::BirtaBodBox(QStringLiteral("Ath jörð með mörg fastanúmer."), 48); }

}  // namespace structurelist
