/*
 * Builds and runs a window of three tabs for one parcel: the links between units of its
 * structures, its assessment units, and its properties with their owners. The constructor creates
 * and wires the controls, Form_Load sets up the grids and buttons, Form_Resize lays them out, and
 * tabLod_Click fetches what tabs 1 and 2 show. A link starts in butTengja_Click, gathers units by
 * double clicks and is registered by Command3_Click. The parcel number for requests is the Tag of
 * labLandnr, and the session's rights and change mode decide which actions are open.
 */
#include "frmTengi.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "korvall.h"
#include "krokar.h"
#include "matseiningar.h"
#include "messageservice.h"
#include "afhendingarkrokar.h"
#include "ownershooks.h"
#include "requesttext.h"
#include "skyrslur.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "tengifaerslur.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "uppflettingar.h"
#include "valmyndir.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "yfirlit.h"

#include <QStyle>

#include <algorithm>

namespace owners {

using namespace adapters;

namespace {

// The smallest outer size of the window, in twips. The window starts from these figures, and
// Form_Resize pushes a smaller one back to them.
constexpr int kMinWidth = 16290;
constexpr int kMinHeight = 7185;
// Request numbers, which must agree with the server. kLongTextPiece goes ahead of kRegisterLink,
// since the link request itself carries no list of units.
constexpr int kRecomputeSums = 505;
constexpr int kLinkSums = 352;
constexpr int kLongTextPiece = 787;
constexpr int kRegisterLink = 522;
// Characters of the link list per request. A unit "01-0203" with a seven-digit number takes 31
// characters in the list, so eight units (248) fit in one piece and nine (279) go as two, of 250
// and 29.
constexpr int kPieceLength = 250;

// The three helpers from here on take UTF-8 literals, because the captions hold Icelandic letters,
// and they set a tool tip just when one is given.
VbButton* button(QWidget* on, const char* name, const char* caption, const char* tip = nullptr) {
    auto* b = named(new VbButton(QString::fromUtf8(caption), on), QString::fromUtf8(name));
    if (tip) setToolTipText(b, QString::fromUtf8(tip));
    return b;
}

VbLabel* label(QWidget* on, const char* name, const char* caption, const char* tip = nullptr) {
    auto* l = named(new VbLabel(QString::fromUtf8(caption), on), QString::fromUtf8(name));
    if (tip) setToolTipText(l, QString::fromUtf8(tip));
    return l;
}

SpreadGrid* grid(QWidget* on, const char* name, const char* tip = nullptr) {
    auto* g = named(new SpreadGrid(on), QString::fromUtf8(name));
    if (tip) setToolTipText(g, QString::fromUtf8(tip));
    return g;
}

// One grid column as designColumns reads it. Of the later fields, intMax counts for Integer cells,
// combo for ComboBox cells, and decimals and floatMax for Float cells; maxLen is applied whatever
// the type, when it is above 0.
struct Column {
    const char* heading;
    double width;           // character units; 0 hidden, -1 the grid's default
    SpreadCellType type = SpreadCellType::Edit;
    int maxLen = 0;         // text length, 0 the default
    qint64 intMax = 0;      // integer cells: 0 to this
    const char* combo = nullptr;   // combo cells: entries joined by TAB
    int decimals = -1;      // float cells
    double floatMax = 0;
};

// Gives the grid as many columns as there are entries, in their order. Other methods address
// columns by number or as MaxCols(), so moving, adding or removing an entry means checking those
// places too.
void designColumns(SpreadGrid& g, std::initializer_list<Column> columns, int rows) {
    g.setMaxCols(static_cast<int>(columns.size()));
    g.setMaxRows(rows);
    int c = 1;
    for (const Column& d : columns) {
        g.SetText(c, 0, QString::fromUtf8(d.heading));
        // A negative width falls through both tests, which leaves the grid's default width.
        if (d.width == 0) g.setColWidth(c, 0);
        else if (d.width > 0) g.setColWidth(c, d.width);
        // Row -1 stands for the whole column, so the cell type and its limits hold for each row
        // and not just for one cell. The type is set first, as the limits below belong to it.
        g.setRow(-1);
        g.setCol(c);
        g.setCellType(static_cast<int>(d.type));
        if (d.maxLen > 0) g.setTypeMaxEditLen(d.maxLen);
        if (d.type == SpreadCellType::Integer) {
            // An Integer column without intMax would accept nothing but 0, so a new one has to
            // state its upper limit.
            g.setTypeIntegerMin(0);
            g.setTypeIntegerMax(d.intMax);
        } else if (d.type == SpreadCellType::Float) {
            g.setTypeFloatDecimalPlaces(d.decimals);
            g.setTypeFloatMin(0);
            g.setTypeFloatMax(d.floatMax);
        } else if (d.type == SpreadCellType::ComboBox) {
            g.setTypeComboBoxList(QString::fromUtf8(d.combo));
        }
        ++c;
    }
}

// Each entry is a one-character code, a colon and its text. The lists that end in a TAB and a
// blank also offer an empty choice; kSkattfl has none.
const char* const kEfni = "1: Steypa\t2: Holsteinn\t3: Múrsteinn\t4: Forsteypt\t5: Timbur\t6: Stál\t7: Steypt+timbur\t"
                          "8: Steypt+hlaðið\t9: Steypt+málmur\t0: Annað\t ";
const char* const kGerd = "0: Útihús/annað\t1: Einbýlishús\t2: Sérbýlishús\t3: Sambýlishús\t4: Bílskúr/skúr\t"
                          "5: Sumarhús\t6: Versl/skrifst.hús\t7: Iðnaðarhús\t8: Vörugeymsla\t9: Sérh.eign\t ";
const char* const kSkattfl = "A: Íbúðarhús\tB: Ríkiseign\tC: Atvinnuhús\t0: Undanþegið";
const char* const kLandeign = "J: Jörð\tL: Lóð\tS: Skiki\t ";


// The float cells of columns take the user's decimal sign and thousands separator.
void floatSigns(SpreadGrid& g, int from, int to) {
    // Just the first character of each setting is used, as a cell takes a single sign.
    const core::Session& s = core::session();
    for (int c = from; c <= to; ++c) {
        g.setRow(-1);
        g.setCol(c);
        g.setTypeFloatDecimalChar(vb::Left(s.gTugamerki, 1));
        g.setTypeFloatSepChar(vb::Left(s.gTugaskil, 1));
    }
}

}  // namespace

frmTengi* frmTengi::instance() { return globalForm<frmTengi>().get(); }
frmTengi* frmTengi::ifLoaded() { return globalForm<frmTengi>().ifLoaded(); }

frmTengi::frmTengi(QWidget* parent) : VbForm(QStringLiteral("frmTengi"), parent) {
    setCaption(QStringLiteral("Yfirlit"));
    build();
}

// The label's Caption is the number the user sees, and its Tag is the one sent in requests. Both
// must be filled before a tab is fetched or a link is registered, since some calls take the two
// side by side.
QString frmTengi::landnr() const { return labLandnr->Tag(); }

// Creates the controls, gives them a starting place in twips and connects their events. It runs
// once, from the constructor, so everything exists before Form_Load and Form_Resize touch it; the
// latter replaces many of the places given here.
void frmTengi::build() {
    Frame2 = named(new VbFrame(this), QStringLiteral("Frame2"));
    Label4 = label(Frame2, "Label4", "Landeignanúmer:");
    labLandnr = label(Frame2, "labLandnr", "", "Landeignanúmer lóðar");
    Label3 = label(Frame2, "Label3", "Heitinúmer");
    labHeinum = label(Frame2, "labHeinum", "", "Númer heitis");
    labHeiti = label(Frame2, "labHeiti", "Fannst ekki", "Heiti lóðar");
    labsveit = label(Frame2, "labsveit", "");
    Move(Frame2, 120, 0, 15900, 600);
    Move(Label4, 120, 240, 1700, 285);
    Move(labLandnr, 1860, 240, 1200, 285);
    Move(Label3, 3120, 240, 1100, 285);
    Move(labHeinum, 4260, 240, 1200, 285);
    Move(labHeiti, 5600, 240, 5500, 285);
    Move(labsveit, 11300, 240, 4400, 285);

    tabLod = named(new VbTab(this), QStringLiteral("tabLod"));
    // The order of the pages fixes the tab numbers 0, 1 and 2 that tabLod_Click switches on.
    QWidget* p0 = tabLod->addPage(QStringLiteral("&Tengifærslur"));
    QWidget* p1 = tabLod->addPage(QStringLiteral("&Matseiningar"));
    QWidget* p2 = tabLod->addPage(QStringLiteral("&Eigendur"));
    Move(tabLod, 100, 660, 16000, 5900);

    // tab 0: the link grids and the link panel
    sprStengi = grid(p0, "sprStengi");
    sprBrein = grid(p0, "sprBrein");
    butTengja = button(p0, "butTengja", "Teng&ja", "Tengja einingu milli matshluta");
    Move(sprStengi, 120, 120, 8400, 2800);
    Move(sprBrein, 120, 3100, 8400, 2000);
    Move(butTengja, 120, 5100, 1300, 375);
    panTengi = named(new VbPanel(QStringLiteral("Tengja milli matshluta"), p0), QStringLiteral("panTengi"));
    panTengi->setAlignment(0);
    Label1 = label(panTengi, "Label1", "Eignarhluti");
    txtSameign = named(new VbTextBox(panTengi), QStringLiteral("txtSameign"));
    // Locked because butTengja_Click and Command3_Click cut this text by position; a typed change
    // would send wrong structure, floor or unit numbers.
    txtSameign->setLocked(true);
    setToolTipText(txtSameign, QStringLiteral("Matshluti, hæðar og einingarnúmer einingar sem tengja á"));
    sprSaman = grid(panTengi, "sprSaman", "Eignir sem eiga í einingu");
    frmUppgjor = named(new VbFrame(QStringLiteral("Skipti aðferð"), panTengi), QStringLiteral("frmUppgjor"));
    // The two options share one name and are told apart by their index in optAdferd:
    // Command3_Click sends "J" for index 0, equal shares, and "L" for index 1, shares by
    // percentage of the parcel.
    auto* jofn = named(new VbOption(QStringLiteral("Jöfn skipti"), frmUppgjor), QStringLiteral("optAdferd"));
    setToolTipText(jofn, QStringLiteral("Jöfn eignahluteild í einingu"));
    auto* lod = named(new VbOption(QStringLiteral("Skipt eftir % í lóð"), frmUppgjor), QStringLiteral("optAdferd"));
    setToolTipText(lod, QStringLiteral("Einarhluteild skipt eftir stærð eigna"));
    optAdferd.add(jofn, 0);
    optAdferd.add(lod, 1);
    Command3 = button(panTengi, "Command3", "Stað&festa", "Staðfesta tengingu milli matshluta");
    Command2 = button(panTengi, "Command2", "&Loka", "Loka tengingarglugga");
    Move(panTengi, 8700, 120, 7000, 5000);
    Move(Label1, 120, 420, 1100, 285);
    Move(txtSameign, 1260, 380, 1400, 315);
    Move(sprSaman, 120, 840, 6700, 2400);
    Move(frmUppgjor, 120, 3485, 6700, 900);
    Move(jofn, 200, 360, 2500, 300);
    Move(lod, 3000, 360, 3000, 300);
    Move(Command3, 120, 4505, 1300, 375);
    Move(Command2, 1560, 4505, 1300, 375);
    // The panel's visibility also serves as state: while it shows, a double click in sprStengi
    // adds a unit to the link, and Command1 closes the panel instead of the window.
    adapters::setVisible(panTengi, false);

    // tab 1: the assessment units
    sprFaste = grid(p1, "sprFaste");
    butBreyta = button(p1, "butBreyta", "B&reyta", "Breyta matseiningu");
    butSum = button(p1, "butSum", "S&ummur", "Flytja summutölur yfir á matseiningar");
    cmdSkodaSkjol = button(p1, "cmdSkodaSkjol", "Skjöl");
    cmdFasteign = button(p1, "cmdFasteign", "Fasteignir");
    Move(sprFaste, 100, 120, 15700, 4700);
    int left = 100;
    for (VbButton* b : {butBreyta, butSum, cmdSkodaSkjol, cmdFasteign}) {
        Move(b, left, 4985, 1300, 375);
        left += 1400;
    }

    // tab 2: the properties and their owners
    FastSpread = grid(p2, "FastSpread");
    cmdthinglyst = button(p2, "cmdthinglyst", "Þinglýst skjöl", "Skoða þinglýst skjöl");
    cmdEndursaekja = button(p2, "cmdEndursaekja", "Endursækja",
                            "Sækja eigendur fyrir eign upp á nýtt.  Við það er núverandi eigendum eytt og nýjir "
                            "sóttir samkvæmt m.a. þinglýsingu.");
    butEBreyta = button(p2, "butEBreyta", "Bre&yta", "Breyta skráningu á eiganda");
    butEEyda = button(p2, "butEEyda", "Ey&ða", "Eyða eiganda");
    butESkra = button(p2, "butESkra", "S&krá", "Skrá nýjan eiganda");
    CmdTengjaFasteignir = button(p2, "CmdTengjaFasteignir", "Teng&ja",
                                 "Tengja aukaeign við aðaleign. Stofna og sameina fasteignir.");
    left = 200;
    // Six buttons 1200 wide at steps of 1250 start at 200 and end at 7650, just short of the 7800
    // where placeSummary puts the sums. Another button or a wider one would run under that frame.
    for (VbButton* b : {CmdTengjaFasteignir, butESkra, butEBreyta, butEEyda, cmdEndursaekja, cmdthinglyst}) {
        Move(b, left, 5045, 1200, 375);
        left += 1250;
    }

    // the form's own controls
    Command1 = button(this, "Command1", "Til &baka", "Loka glugga");
    Command1->setCancel(true);
    // Esc is "Til baka", which closes an open link panel first; the close box leaves the whole window
    setCloseBoxUnloads(true);
    // under the tab control's left edge, clear of the window's
    Move(Command1, 120, 0, 1300, 375);
    butStadfesting = button(this, "butStadfesting", "&Staðfesta", "Staðfesta skráningu yfir í matsgrunn");
    butStadfesting->setPicture(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    frmSummur = named(new VbFrame(this), QStringLiteral("frmSummur"));
    const char* captions[] = {"Br.mat.", "Fj.eigna", "Fermetrar", "Fasteignamat"};
    // These are the addresses of the member pointers, so that the loop can store each new label in
    // its member. The arrays of captions, members and names must keep the same order.
    VbLabel** values[] = {&labSBruni, &FjFastTxt, &fSumTxt2, &fSumTxt1};
    const char* names[] = {"labSBruni", "FjFastTxt", "fSumTxt2", "fSumTxt1"};
    // each caption as wide as its text, its value beside it
    left = 120;
    // With a caption 700 wide at 120, its value stands at 820 and the next caption at 1940: 700
    // for the caption, 1000 for the value and a gap of 120.
    for (int i = 0; i < 4; ++i) {
        auto* caption = new VbLabel(QString::fromUtf8(captions[i]), frmSummur);
        caption->setAutoSize(true);
        caption->setAlignment(0);   // from the top, as its value: the two on one line
        Move(caption, left, 270, Width(caption), 255);
        *values[i] = label(frmSummur, names[i], "");
        (*values[i])->setAlignment(1);
        Move(*values[i], left + Width(caption), 270, 1000, 255);
        left += Width(caption) + 1000 + 120;
    }
    // After the loop, left is the end of the last value plus the gap, which gives the frame its
    // right margin. placeSummary keeps this width.
    setWidth(frmSummur, left);
    adapters::setVisible(frmSummur, false);
    txtist120 = named(new VbTextBox(this), QStringLiteral("txtist120"));
    adapters::setVisible(txtist120, false);

    designGrids();

    // Ties a button's Click to a method of this form, run inside vb::handler like the grid events
    // below.
    auto wire = [this](VbButton* b, void (frmTengi::*h)()) {
        connect(b, &VbButton::Click, this, [this, h] { vb::handler([this, h] { (this->*h)(); }); });
    };
    wire(Command1, &frmTengi::Command1_Click);
    wire(Command2, &frmTengi::Command2_Click);
    wire(Command3, &frmTengi::Command3_Click);
    wire(butTengja, &frmTengi::butTengja_Click);
    sprStengi->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) {
        vb::handler([&] { sprStengi_LeaveCell(c, r, nc, nr, cancel); });
    };
    sprStengi->onDblClick = [this](int c, int r) { vb::handler([&] { sprStengi_DblClick(c, r); }); };
    sprSaman->onDblClick = [this](int c, int r) { vb::handler([&] { sprSaman_DblClick(c, r); }); };
    wire(butStadfesting, &frmTengi::butStadfesting_Click);
    wire(butSum, &frmTengi::butSum_Click);
    wire(cmdSkodaSkjol, &frmTengi::cmdSkodaSkjol_Click);
    // Connected without vb::handler, unlike the others; tabLod_Click runs its fetches in vb::Steps
    // of its own.
    connect(tabLod, &VbTab::Click, this, [this](int previous) { tabLod_Click(previous); });
    sprFaste->onDblClick = [this](int c, int r) { vb::handler([&] { sprFaste_DblClick(c, r); }); };
    sprFaste->onMouseDown = [this](int b, int s, int x, int y) {
        vb::handler([&] { sprFaste_MouseDown(b, s, x, y); });
    };
    wire(butESkra, &frmTengi::butESkra_Click);
    wire(butEBreyta, &frmTengi::butEBreyta_Click);
    wire(butEEyda, &frmTengi::butEEyda_Click);
    wire(cmdEndursaekja, &frmTengi::cmdEndursaekja_Click);
    wire(butBreyta, &frmTengi::butBreyta_Click);
    wire(cmdFasteign, &frmTengi::cmdFasteign_Click);
    wire(cmdthinglyst, &frmTengi::cmdthinglyst_Click);
    wire(CmdTengjaFasteignir, &frmTengi::CmdTengjaFasteignir_Click);
    FastSpread->onDblClick = [this](int c, int r) { vb::handler([&] { FastSpread_DblClick(c, r); }); };
    FastSpread->onMouseDown = [this](int b, int s, int x, int y) {
        vb::handler([&] { FastSpread_MouseDown(b, s, x, y); });
    };
    FastSpread->onMouseUp = [this](int b, int s, int x, int y) { vb::handler([&] { FastSpread_MouseUp(b, s, x, y); }); };
    FastSpread->onDragDrop = [this](QWidget* source, int x, int y) {
        // A drag that started in another widget is ignored, as the handler gets just a position
        // and takes it that the rows come from this same grid.
        if (source == FastSpread) vb::handler([&] { FastSpread_DragDrop(x, y); });
    };
    FastSpread->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) {
        vb::handler([&] { FastSpread_LeaveCell(c, r, nc, nr, cancel); });
    };
    FastSpread->onKeyDown = [this](int& k, int s) { vb::handler([&] { FastSpread_KeyDown(k, s); }); };
    resize(twipsToPixels(kMinWidth, this), twipsToPixels(kMinHeight, this));
}

void frmTengi::designGrids() {
    using T = SpreadCellType;
    // The last column holds the assessment unit number. It is read as MaxCols() by the double
    // click, the row change and butTengja_Click, so a column added after it would break all three.
    designColumns(*sprStengi, {{"Mhl-eign.", 9.13, T::Edit, 8}, {"Teg.", 3.87}, {"Notkun", 18.5, T::Edit, 25},
                               {"Birt m²", 10.62, T::Float, 0, 0, nullptr, 1, 999999},
                               {"Flmpro", -1}, {"Matseininganr.", 9.62, T::Integer, 0, 9999999}},
                  500);
    designColumns(*sprBrein, {{"Lok.", 2.62, T::Edit, 1}, {"Mhl.- ein.", 7.37, T::Pic}, {"Eignarh.", 5.37, T::Edit, 6},
                              {"Notk.", 3.87, T::Integer, 0, 999}, {"Texti", 14.25, T::Edit, 25}, {"Birt m²", 8.62},
                              {"Br.m²", 8.75}, {"Br.m³", 8.5}},
                  500);
    // The mask goes on after designColumns, which has by then made the column a Pic cell; the same
    // holds for sprSaman below.
    sprBrein->setRow(-1);
    sprBrein->setCol(2);
    sprBrein->setTypePicMask(QStringLiteral("XX-XXXXX"));
    // Starts with one empty row, which the first unit added by a double click fills. Its last
    // column is the number that tengilisti puts at the end of each entry.
    designColumns(*sprSaman, {{"Mhl-eign.", 9, T::Pic}, {"Notkun", 18}, {"Fnum", 9}}, 1);
    sprSaman->setRow(-1);
    sprSaman->setCol(1);
    sprSaman->setTypePicMask(QStringLiteral("XX-XXXXX"));
    // Columns 8 to 13 have width 0 and stay hidden, but they still count in the numbering. The
    // last column, the name number, decides which properties tab 2 lists.
    designColumns(*sprFaste,
                  {{"Matseininganr.", 9.37, T::Integer, 0, 9999999}, {"Staðsetn.", 6.25, T::Edit, 8},
                   {"Heiti", 17.75, T::Edit, 110}, {"Notkun", 9.62, T::Edit, 20}, {"Stærð", 8, T::Edit, 60},
                   {"Mstig", 4.25, T::Edit, 1}, {"Bygg.ár", 6.37, T::Edit, 4}, {"Brunab.mat", 0}, {"Est", 0},
                   {"Aest", 0}, {"Álagn.st.", 0}, {"Húsmat", 0}, {"Lóðarmat", 0}, {"Bstig", 4.62, T::Edit, 2},
                   {"B.ár2", 5.75, T::Edit, 4}, {"Efni útvegg.", 10, T::ComboBox, 0, 0, kEfni},
                   {"Gerð.", 10, T::ComboBox, 0, 0, kGerd}, {"Skattfl.", 9, T::ComboBox, 0, 0, kSkattfl},
                   {"Gerð landeignar", 7.12, T::ComboBox, 0, 0, kLandeign}, {"% í matshl", 7.5, T::Edit, 60},
                   {"% í landeign", 7, T::Edit, 60}, {"Heitinúmer", 7.75, T::Integer, 0, 9999999}},
                  500);
    // Eight visible columns and ten hidden ones. Form_Load repeats the eight widths and hides
    // columns 9 to 18 by number, so a change here must be made there as well.
    designColumns(*FastSpread,
                  {{"Fasteignanúmer / Kennitala", 11}, {"Staðfang / Nafn", 21}, {"Merking / Eignr", 8},
                   {"Lýsing", 20}, {"Stærð / Eig%", 10}, {"Eining", 5}, {"Fasteignamat / Kaupdagur", 10},
                   {"Brunabótamat / Afhent dags", 10}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
                   {"", 0}, {"", 0}, {"", 0}, {"", 0}},
                  500);
}

// Brings the grids and the session's change flag to their starting state on top of what build
// made. It fetches no rows itself.
void frmTengi::Form_Load() {
    core::Session& s = core::session();
    adapters::setVisible(cmdFasteign, true);
    FjoldiMerktra = 0;
    core::SynaForm(this);

    core::KerfislitirToflu(*sprStengi, true);
    floatSigns(*sprStengi, 4, 5);
    core::KerfislitirToflu(*sprBrein, false);
    floatSigns(*sprBrein, 6, 8);
    core::KerfislitirToflu(*sprSaman, false);
    core::KerfislitirToflu(*sprFaste, true);
    core::LaesaToflu(sprFaste, true);

    // The eight visible columns become StaticText, so the user can't type in them; changes go
    // through the buttons under the grid. Columns 5, 7 and 8, which hold figures and dates, get an
    // alignment of their own.
    SpreadGrid& f = *FastSpread;
    setTop(&f, 120);
    setHeight(&f, 4155);
    setWidth(&f, 11750);
    const double widths[] = {11, 21, 8, 20, 10, 5, 10, 10};
    for (int c = 1; c <= 8; ++c) {
        f.setColWidth(c, widths[c - 1]);
        f.setRow(-1);
        f.setCol(c);
        f.setCellType(static_cast<int>(SpreadCellType::StaticText));
        if (c == 5 || c == 7 || c == 8) f.setTypeHAlign(1);
    }
    f.setRowHeight(0, 20);
    for (int c = 9; c <= 18; ++c) f.setColHidden(c, true);

    s.gFaerslaBreytt = 0;
    // The session's right decides whether the link button shows, and its change mode whether it
    // can be pressed. tabLod_Click sets the same pair again, so the two places must agree.
    butTengja->setEnabled(s.gBreytingarhamur != 0);
    adapters::setVisible(butTengja, s.gRettTengingEigna);
}

// Lays the window out from the bottom up: first the button row, then the tab control above it,
// then what stands on the pages, measured from the tab control's new height. A step moved ahead of
// the one it measures from would use the old size.
void frmTengi::Form_Resize() {
    // State 1 is a minimised window, whose size says nothing about the layout.
    if (WindowState() == 1) return;
    QWidget* outer = outerWindow();
    const int W = pixelsToTwips(outer->width(), this);
    const int H = pixelsToTwips(outer->height(), this);
    // a window too small snaps back; the controls are laid out for the size it is given
    const int dW = std::max(0, kMinWidth - W);
    // The shortfall in height, 0 from the minimum up, just as for the width: at 7000 twips it is
    // 185.
    const int dH = H <= kMinHeight ? kMinHeight - H : 0;
    int innerW = ScaleWidth();
    int innerH = ScaleHeight();
    if (dW > 0 || dH > 0) {
        // If the window does not take the new size, no further resize event will do the layout.
        // This call then goes on itself, with the shortfall added to the inner size, so the
        // controls are placed as for the minimum.
        const QSize before = size();
        resize(width() + twipsToPixels(dW, this), height() + twipsToPixels(dH, this));
        if (size() != before) return;   // the resize this caused has laid the window out
        innerW += dW;
        innerH += dH;
    }
    // With an inner height of 6700 and a button 375 high, the button's top is 6225. The tab
    // control, whose top is 660, then gets 6225 - 710 = 5515 and so ends 50 above the button.
    setTop(Command1, innerH - (Height(Command1) + 100));
    Move(butStadfesting, Left(Command1) + Width(Command1) + 200, Top(Command1), 1500, Height(Command1));
    setHeight(tabLod, Top(Command1) - (Top(tabLod) + 50));
    setWidth(tabLod, innerW - 200);
    const int tabH = Height(tabLod);
    setTop(CmdTengjaFasteignir, tabH - 855);
    for (QWidget* b : {static_cast<QWidget*>(butEEyda), static_cast<QWidget*>(butESkra),
                       static_cast<QWidget*>(butEBreyta), static_cast<QWidget*>(cmdEndursaekja),
                       static_cast<QWidget*>(cmdthinglyst)})
        setTop(b, Top(CmdTengjaFasteignir));
    setTop(butBreyta, tabH - 915);
    for (QWidget* b : {static_cast<QWidget*>(butSum), static_cast<QWidget*>(cmdSkodaSkjol),
                       static_cast<QWidget*>(cmdFasteign)})
        setTop(b, Top(butBreyta));
    setHeight(sprFaste, tabH - 1200);
    setWidth(sprFaste, Width(tabLod) - 200);
    setTop(butTengja, tabH - 795);
    setHeight(FastSpread, tabH - 1140);
    setWidth(FastSpread, Width(tabLod) - 400);
    // For a tab height of 5515 the link grid gets 2702 and the lower grid asks for 1952. The lower
    // grid starts at 120 + 2702 + 180 = 3002 and the link button at 4720, so the limit below cuts
    // it to 1658.
    setHeight(sprStengi, static_cast<int>(tabH * 0.49));
    const int brein = static_cast<int>(tabH * 0.354);
    setTop(sprBrein, Top(sprStengi) + Height(sprStengi) + 180);
    // at the smaller heights the shares' grid would reach under the link button: it ends above it
    setHeight(sprBrein, std::max(0, std::min(brein, Top(butTengja) - 60 - Top(sprBrein))));
    // Uses the uncut share, so the panel can reach lower than the grid beside it; the link button
    // is not under the panel. With the figures above it is 4834 high, and its own controls are
    // then placed up from its bottom edge.
    setHeight(panTengi, Height(sprStengi) + brein + 180);
    setTop(Command3, Height(panTengi) - 495);
    setTop(Command2, Top(Command3));
    setTop(frmUppgjor, Height(panTengi) - 1515);
    setHeight(sprSaman, Top(frmUppgjor) - (Top(sprSaman) + 100));
    // Comes last because the frame's place is worked out from the tab control's final position and
    // height.
    placeSummary();
}

// The frame is a child of the form and not of the third page, so it doesn't move or hide with the
// tab. It has to be placed again after each resize, raised over the tab control, and hidden by
// tabLod_Click on the other tabs.
void frmTengi::placeSummary() {
    // beside the owner buttons, under the grid
    Move(frmSummur, Left(tabLod) + 7800, Top(tabLod) + Height(tabLod) - 720, Width(frmSummur), 620);
    frmSummur->raise();
}

// Refills the tab now in front. The argument, the previous tab, is ignored and the current one is
// read from tabLod, so butSum_Click can call this to fetch its own tab again.
void frmTengi::tabLod_Click(int) {
    core::Session& s = core::session();
    vb::Steps steps(vb::passOver);
    const QString fyrir = QStringLiteral(", ") + prHeiti + QStringLiteral(", ") + prLandnr;
    // Puts the parcel's own name and name number back in the header, since tab 2 may have replaced
    // them with those of a single unit. The comparison in case 2 relies on this.
    steps.run([&] {
        butTengja->setEnabled(s.gBreytingarhamur != 0);
        labHeinum->setCaption(prHeinum);
        labHeiti->setCaption(prHeiti);
    });
    switch (tabLod->Tab()) {
    case 0:
        setCaption(QStringLiteral("Yfirlit - tengifærslur,") + prHeiti + QStringLiteral(", ") + prLandnr);
        adapters::setVisible(frmSummur, false);
        break;
    case 1:
        // The units are fetched again each time the tab is shown, so changes stored elsewhere
        // appear on return.
        steps.run([&] { fasteYfirlit(landnr()); });
        butSum->setEnabled(s.gBreytingarhamur != 0);
        butBreyta->setEnabled(true);
        adapters::setVisible(frmSummur, false);
        sprFaste->setFocus();
        setCaption(QStringLiteral("Yfirlit - matseiningar") + fyrir);
        break;
    case 2: {
        core::SkrifaLogg(QStringLiteral("Eigendur sækja í tab"));
        butEEyda->setCaption(QStringLiteral("Ey&ða"));
        FjoldiMerktra = 0;
        setCaption(QStringLiteral("Yfirlit - eignir og eigendur") + fyrir);
        // A unit chosen on tab 1 with a name number of its own lists that number's properties, under its name.
        QString heinum = vb::Trim(sprFaste->GetText(sprFaste->MaxCols(), sprFaste->ActiveRow()));
        QString heiti;
        if (!heinum.isEmpty() && heinum != labHeinum->Caption()) {
            labHeinum->setCaption(heinum);
            steps.run([&] { heiti = core::SaekjaLysingu(heinum); });
            labHeiti->setCaption(heiti);
        } else {
            // Reached when the active row has no name number or has the parcel's own; the header,
            // reset above, then already holds the right values.
            heinum = labHeinum->Caption();
            heiti = labHeiti->Caption();
        }
        core::SkrifaLogg(QStringLiteral("frmTengi.tablod eigendur leit_faste "));
        // The search comes before the cell and the buttons are set, because these belong to the
        // newly filled list.
        steps.run([&] { Leit_Faste(heinum, *this); });
        // Keeps the active row, but never above row 1, as row 0 is the heading.
        FastSpread->setActiveCell(4, std::max(1, FastSpread->ActiveRow()));
        // Changing and deleting start switched off after each fill, whereas adding an owner
        // depends just on the change mode.
        butEEyda->setEnabled(false);
        butEBreyta->setEnabled(false);
        butESkra->setEnabled(s.gBreytingarhamur != 0);
        adapters::setVisible(cmdEndursaekja, false);
        frmSummur->setCaption(heiti);
        adapters::setVisible(frmSummur, true);
        placeSummary();
        FastSpread->setFocus();
        CmdTengjaFasteignir->setEnabled(true);
        break;
    }
    default:
        break;
    }
    adapters::setVisible(butTengja, s.gRettTengingEigna);
}

void frmTengi::Command1_Click() {
    if (adapters::Visible(panTengi)) Command2_Click();
    else Unload();
}

// Only hides the panel. The units gathered in it stay until butTengja_Click clears them at the
// next opening.
void frmTengi::Command2_Click() { adapters::setVisible(panTengi, false); }

// Hands the parcel to the hook with both of its numbers, after storing the label's text in the
// session. The message about rights also appears when the right is there but gGrunnur is not 1.
void frmTengi::butStadfesting_Click() {
    core::Session& s = core::session();
    if (s.gRettStadfestaMannvirki && s.gGrunnur == 1) {
        s.gHeitiSveitarfelags = labsveit->Caption();
        core::callHook(core::deliveryHooks().Villuleit, "Villuleit", landnr(), labLandnr->Caption());
        return;
    }
    core::BirtaBodBox(QStringLiteral("Ekki næg réttindi"), 0);
}

// Asks first, and any answer but 6, which is Yes in VB's message boxes, ends here without a
// request. When the server returns 0 the tab is fetched again to show the new sums; otherwise a
// message is shown and the grid stays as it was.
void frmTengi::butSum_Click() {
    core::ScopedHourglass hourglass(this);
    const core::RequestText k{core::raw(landnr())};
    if (core::BirtaBodBox(QStringLiteral("Endurreikna summur á fasteignir ") + k.text(), 36) != 6) return;
    if (core::SendaBeidni(kRecomputeSums, k, 0) == 0) tabLod_Click(1);
    else core::SynaSkilabod(105);
}

// Shows the documents of the unit on the active row, or those of the parcel when that row has no
// unit number.
void frmTengi::cmdSkodaSkjol_Click() {
    const QString numer = sprFaste->GetText(1, sprFaste->ActiveRow());
    core::PrentaSkjolAEign(vb::Trim(numer).isEmpty() ? landnr() : numer);
}

// Opens the unit on the row for a user with the right to change it. The heading, rows without a
// unit number and users without that right are passed over silently.
void frmTengi::sprFaste_DblClick(int, int Row) {
    if (Row < 1) return;
    sprFaste->setRow(Row);
    const QString numer = sprFaste->GetText(1, Row);
    if (vb::Trim(numer).isEmpty()) return;
    const QString mhl = vb::Left(sprFaste->GetText(3, Row), 2);
    if (!core::session().gRettBreytaStofnhluta || vb::Trim(mhl).isEmpty()) return;
    core::ScopedHourglass hourglass(this);
    properties::SaekjaMatseiningu(landnr(), mhl, QString(), QString(), 0, true, numer, QStringLiteral("Yfirlit"));
}

// The right button opens the menu when the pointer is on column 1 and some cell of that column is
// selected. The selected cell need not be the one under the pointer, as the loop looks through all
// rows.
void frmTengi::sprFaste_MouseDown(int Button, int, int X, int Y) {
    if (Button != 2) return;
    int col = -1, row = -1;
    if (!sprFaste->GetCellFromScreenCoord(col, row, X, Y)) return;
    sprFaste->setRow(row);
    if (col != 1) return;
    for (int r = 1; r <= sprFaste->MaxRows(); ++r) {
        if (sprFaste->IsCellSelected(1, r)) {
            core::synaSprettivalmynd(QStringLiteral("mnubreytastafang"));
            return;
        }
    }
}

// ---- the links of tab 0

void frmTengi::sprStengi_LeaveCell(int, int Row, int, int NewRow, bool&) {
    // Leaving for the heading or out of the grid gives a NewRow below 1, and a move within the row
    // keeps it the same; neither needs a new fetch of the linked units.
    if (NewRow < 1 || NewRow == Row) return;
    const QString numer = sprStengi->GetText(sprStengi->MaxCols(), NewRow);
    if (vb::Trim(numer).isEmpty()) return;
    FyllaTengdarEiningar(numer, landnr(), vb::Left(sprStengi->GetText(1, NewRow), 2));
}

// Sorts the links by col and marks that column's heading with a star. Ties are settled by columns
// 5 and 4, in the opposite order to the first key.
void frmTengi::sortLinks(int col) {
    SpreadGrid& g = *sprStengi;
    const int last = g.MaxCols();
    // Just these two columns can be sorted by, so a star left by an earlier sort can be on no
    // other. Without this step the headings would gather stars.
    for (int c : {1, last}) {
        QString h = g.GetText(c, 0);
        if (h.endsWith(u'*')) h.chop(1);
        g.SetText(c, 0, h);
    }
    g.SetText(col, 0, g.GetText(col, 0) + u'*');
    // the empty row under the links stays under them
    int rows = g.MaxRows();
    if (rows > 1 && vb::Trim(g.GetText(1, rows)).isEmpty()) --rows;
    g.setRow(1);
    g.setCol(1);
    g.setRow2(rows);
    g.setCol2(last);
    // In block mode the settings apply to the cells from Row and Col to Row2 and Col2. It must be
    // switched off after the sort, or later settings would hit the whole block and not a single
    // cell.
    g.setBlockMode(true);
    g.setSortBy(0);
    g.setSortKey(1, col);
    g.setSortKeyOrder(1, 1);
    g.setSortKey(2, last - 1);
    g.setSortKeyOrder(2, 2);
    g.setSortKey(3, last - 2);
    g.setSortKeyOrder(3, 2);
    g.Sort();
    g.setBlockMode(false);
}

// On the heading it sorts; on a row it adds that unit to the link, but just while the panel is
// open.
void frmTengi::sprStengi_DblClick(int Col, int Row) {
    SpreadGrid& g = *sprStengi;
    if (Row == 0) {
        if (Col == 1 || Col == g.MaxCols()) sortLinks(Col);
        return;
    }
    if (!adapters::Visible(panTengi) || Row < 1) return;
    SpreadGrid& s = *sprSaman;
    const QString c = g.GetText(1, Row);
    // Builds the form used to look for duplicates: the first two characters, a dash and the last
    // four, so "01-0203" stays "01-0203". A unit already in the list is not added twice.
    const QString eining = vb::Left(c, 2) + u'-' + vb::Right(c, 4);
    bool baeta = vb::Trim(c) != txtSameign->Text();   // the unit being linked is not linked to itself
    for (int r = 1; r <= s.MaxRows() && baeta; ++r)
        if (s.GetText(1, r) == eining) baeta = false;
    if (baeta) {
        // The last row is used if it is empty, else a row is added. Afterwards one empty row is
        // left at the end, which tengilisti takes as the end of the list.
        int last = s.MaxRows();
        if (!vb::Trim(s.GetText(1, last)).isEmpty()) s.setMaxRows(++last);
        s.SetText(1, last, c);
        s.SetText(2, last, g.GetText(3, Row));
        s.SetText(3, last, g.GetText(g.MaxCols(), Row));
        s.setMaxRows(last + 1);
    }
    core::LaesaToflu(&s, true);
}

// Takes a unit out of the link. A double click on an empty cell does nothing, which keeps the
// empty last row in place.
void frmTengi::sprSaman_DblClick(int Col, int Row) {
    SpreadGrid& s = *sprSaman;
    if (Row < 1 || Col < 1 || vb::Trim(s.GetText(Col, Row)).isEmpty()) return;
    s.DeleteRows(Row, 1);
    // Deleting moves the later rows up but leaves the row count, so it is lowered here.
    s.setMaxRows(s.MaxRows() - 1);
}

// Opens the link panel for the active row. Just a row whose last column reads "0" may be linked;
// an empty one is refused along with any other number.
void frmTengi::butTengja_Click() {
    SpreadGrid& g = *sprStengi;
    const int row = g.ActiveRow();
    if (vb::Trim(g.GetText(g.MaxCols(), row)) != u"0") {
        core::SetjaStodu(QStringLiteral("Ekki leyfileg tenging"));
        return;
    }
    txtSameign->setText(vb::Trim(g.GetText(1, row)));
    // Cleared before the fetch, because FyllaTengisummur leaves the grid alone when the request
    // fails, and units from the previous link would then be registered with this one. The panel
    // opens in that case too, with an empty list.
    core::HreinsaToflu(sprSaman);
    sprSaman->setMaxRows(1);
    const QString u = txtSameign->Text();
    // the shared part was written from the row's locked cell
    vb::Steps(vb::passOver).run([&] {
        // Positions count from 1, and the third character, the dash, is skipped: "01-0203" is sent
        // as "010203".
        FyllaTengisummur(core::RequestText{core::raw(landnr()), core::raw(vb::Left(u, 2) + vb::Mid(u, 4))});
    });
    adapters::setVisible(panTengi, true);
}

// Fills the panel with the units the server returns for the shared part, one record to a row and
// three fields to its three columns. With no records the grid keeps the one empty row it was
// given.
void frmTengi::FyllaTengisummur(const core::RequestText& texti) {
    if (core::SendaBeidni(kLinkSums, texti, core::session().gBeidniFlagg) != 0) return;
    QString rec;
    for (int n = 1; core::getRec(rec, 80) == 0; ++n) {
        sprSaman->setMaxRows(n);
        for (int c = 1; c <= 3; ++c) sprSaman->SetText(c, n, core::SaekjaSvid(rec, c));
    }
    core::LaesaToflu(sprSaman, true);
}

QString frmTengi::tengilisti(bool& leyfileg) const {
    // The server builds a statement of these values: a quote, a separator or a ';' in one would change it.
    static const QString kBannad = QStringLiteral("'#;");
    QString listi;
    // The flag just reports a forbidden character; the list is still built to the end, so the
    // caller must look at the flag before using it.
    leyfileg = true;
    const SpreadGrid& s = *sprSaman;
    for (int r = 1; r <= s.MaxRows(); ++r) {
        const QString t = s.GetText(1, r);
        if (vb::Trim(t).isEmpty()) break;
        const QString f = s.GetText(s.MaxCols(), r);
        for (const QChar ch : t + f)
            if (kBannad.contains(ch)) leyfileg = false;
        // A unit "01-0203" with the number 1234567 becomes '01','02','03','0.0','1234567'# in the
        // list. The closing # separates the entries, which is why it is among the forbidden
        // characters.
        listi += u'\'' + vb::Left(t, 2) + QStringLiteral("','") + vb::Mid(t, 4, 2) + QStringLiteral("','") +
                 vb::Right(t, 2) + QStringLiteral("','0.0','") + f + QStringLiteral("'#");
    }
    return listi;
}

// Registers the link in two stages: the list of units in pieces, then the request that names the
// shared part and the method. All checks come before the first piece, so a refused or empty list
// sends nothing.
void frmTengi::Command3_Click() {
    core::Session& s = core::session();
    QString adferd;
    if (optAdferd(0)->Value()) adferd = QStringLiteral("J");
    else if (optAdferd(1)->Value()) adferd = QStringLiteral("L");
    else {
        core::SetjaStodu(QStringLiteral("Verður að velja aðferð!!"));
        return;
    }
    bool leyfileg = true;
    const QString listi = tengilisti(leyfileg);
    if (!leyfileg) {
        core::SetjaStodu(QStringLiteral("Ekki leyfileg tenging"));
        return;
    }
    if (listi.isEmpty()) return;
    // the list goes ahead as a long text in pieces, which the server keeps for the link request
    const bool fleiri = listi.size() > kPieceLength;
    for (qsizetype at = 0; at < listi.size(); at += kPieceLength) {
        const QString piece = listi.mid(at, kPieceLength);
        // Each piece starts with 1 if it is the first and 0 if not, then its length. A list of 279
        // characters goes as "1;250;..." and "0;29;...".
        const QString texti = (at == 0 ? QStringLiteral("1;") : QStringLiteral("0;")) +
                              QString::number(piece.size()) + u';' + piece;
        int sent = 0;
        {
            // The pause lasts for the sending alone; the block ends it before a message box can
            // open.
            core::IdleTimerPause pause;
            sent = core::beidniFR(s.gTengi, kLongTextPiece, texti, 0, s.gSvarhaus);
        }
        if (sent < 1) {
            // Nothing was sent, and the program ends after the message. An error code in the
            // reply, checked further down, just stops the link and leaves the panel open.
            core::BirtaBodBox((fleiri ? QStringLiteral(" villa ") : QStringLiteral("VILLA")) + s.gSvarhaus.Skilakodi, 16,
                              QStringLiteral("Villuskilaboð"));
            core::endProgram();
        }
        if (core::returnCode(s.gSvarhaus) != 0) return;
    }
    const QString u = txtSameign->Text();
    // Cuts the shared part by position into structure, floor and unit: "01-0203" gives "01", "02"
    // and "03".
    const core::RequestText texti{core::raw(landnr()), core::raw(vb::Left(u, 2)), core::raw(vb::Mid(u, 4, 2)),
                                  core::raw(vb::Mid(u, 6)), core::raw(adferd)};
    const int svar = core::SendaBeidni(kRegisterLink, texti, 0);
    if (svar == 0) {
        // The link grid is fetched again before the panel closes, so that it shows the new link.
        // On failure the panel and its list stay, and the user can try again.
        FyllaTengifaerslur(labHeiti->Caption(), landnr(), labLandnr->Caption());
        Command2_Click();
        return;
    }
    adapters::messages().beep();
    core::SetjaStodu(QStringLiteral("Tenging mistókst!!!(") + QString::number(svar) + u')');
}

}  // namespace owners
