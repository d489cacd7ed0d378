/*
 * Builds and runs one window that shows a building part on six tabbed pages, as either the work
 * table or the registered view. The constructor creates the controls and then connects their
 * events. Choosing a page reads the land key and part number from the header labels, sends a
 * numbered request and lays the reply records into that page's grid or fields, so the labels must
 * be filled before a page is chosen. Session state ties the handlers together: gFaerslaBreytt
 * marks a pending change, and picker state carries a chosen code back to the units grid. Remarks
 * are also stored and deleted from here.
 */
#include "skraningartafla.h"

#include "beidni.h"
#include "clock.h"
#include "dates.h"
#include "einingar.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "propertyhooks.h"
#include "frmNotk.h"
#include "recordwindows.h"
#include "registernumbers.h"
#include "samanburdur.h"
#include "registrationhooks.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "sql611.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "valmyndir.h"
#include "vbtab.h"
#include "velja.h"
#include "vinnsla.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace registration {

using namespace adapters;

namespace {

// One column of a grid as the form is designed.
enum class Kind { Text, Whole, Decimal, Masked, List, Date };
// The helper functions below fill this by position, so a member added or moved here changes what
// their initialisers mean. Members left out take the defaults given here. A cell kind uses only
// part of the fields: n, for instance, is a text length for Text and a number of decimals for
// Decimal.
struct Column {
    const char* header;
    double width = 0;           // 0: the grid's standard width
    Kind kind = Kind::Text;
    int n = 60;                 // text length, or decimal places
    double lo = 0, hi = 0;      // limits of whole and decimal cells
    const char* mask = "";      // mask, or list entries separated by '|'
    int align = -1;             // 0 left, 1 right, 2 centre; -1 as the kind has it
    // applyColumns tests this before the width, so a hidden column never gets its width set.
    bool hidden = false;
};

// A width of 0 leaves the grid's standard width, and align may be left out. For example,
// text("Mstig", 4.0, 1, 2) gives a one-character, centred column of width 4.
Column text(const char* h, double w, int n, int align = -1) { return {h, w, Kind::Text, n, 0, 0, "", align}; }
// The limits travel as doubles and become 64-bit integers in applyColumns. The largest used here,
// 9999999, is exact in a double.
Column whole(const char* h, double w, double lo, double hi, int align = -1) {
    return {h, w, Kind::Whole, 0, lo, hi, "", align};
}
// The upper limit comes before the lower one here, the reverse of the struct, because many columns
// start at 0 and give only the upper. decimal(h, 8.5, 1, 999990) accepts 0 to 999990 with one
// decimal.
Column decimal(const char* h, double w, int places, double hi, double lo = 0) {
    return {h, w, Kind::Decimal, places, lo, hi};
}
// Only the pointer to the mask is kept, so the text must outlive the Column; string literals do.
Column masked(const char* h, double w, const char* mask) { return {h, w, Kind::Masked, 0, 0, 0, mask}; }
// Entries are separated by '|'. A list that ends in "| " offers a blank as its last choice, which
// lets the user empty the cell.
Column list(const char* h, double w, const char* entries) { return {h, w, Kind::List, 0, 0, 0, entries}; }
Column date(const char* h, double w) { return {h, w, Kind::Date}; }
// Works on its own copy and returns it, so it can wrap any of the helpers above inside a column
// list.
Column hidden(Column c) {
    c.hidden = true;
    return c;
}
// The largest whole number with that many digits: nines(3) is 999 and nines(6) is 999999. It
// serves as a cell's upper limit.
double nines(int digits) { return std::pow(10.0, digits) - 1; }

// Gives a grid its columns from a list. Grid columns count from 1, so list entry 0 becomes column
// 1, and row -1 addresses the whole column, so the cell type holds for every row. The heading goes
// to row 0. The column numbers used by the fetches and handlers follow from the order of the list.
void applyColumns(SpreadGrid* grid, const QList<Column>& cols) {
    grid->setMaxCols(int(cols.size()));
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        const int col = i + 1;
        grid->setRow(-1);
        grid->setCol(col);
        switch (c.kind) {
        case Kind::Text:
            grid->setCellType(int(SpreadCellType::Edit));
            grid->setTypeMaxEditLen(c.n);
            break;
        case Kind::Whole:
            grid->setCellType(int(SpreadCellType::Integer));
            grid->setTypeIntegerMin(qint64(c.lo));
            grid->setTypeIntegerMax(qint64(c.hi));
            break;
        case Kind::Decimal:
            grid->setCellType(int(SpreadCellType::Float));
            grid->setTypeFloatDecimalPlaces(c.n);
            grid->setTypeFloatMin(c.lo);
            grid->setTypeFloatMax(c.hi);
            break;
        case Kind::Masked:
            grid->setCellType(int(SpreadCellType::Pic));
            grid->setTypePicMask(QString::fromUtf8(c.mask));
            break;
        case Kind::List:
            grid->setCellType(int(SpreadCellType::ComboBox));
            // The grid expects tabs between list entries, so "m²|ha|%" is handed over with the two
            // bars turned into tabs.
            grid->setTypeComboBoxList(QString::fromUtf8(c.mask).replace(u'|', u'\t'));
            break;
        case Kind::Date:
            grid->setCellType(int(SpreadCellType::Date));
            break;
        }
        // An align of -1 sends nothing, so the cell type keeps its own alignment.
        if (c.align >= 0) grid->setTypeHAlign(c.align);
        grid->SetText(col, 0, QString::fromUtf8(c.header));
        if (c.hidden) grid->setColHidden(col, true);
        else if (c.width > 0) grid->setColWidth(col, c.width);
    }
}

// Addresses a block of cells and leaves block mode on, so the next property set applies to the
// whole block. The caller must switch block mode off afterwards, or later single-cell settings
// would hit the block. A value of -1 stands for all rows or all columns.
void setBlock(SpreadGrid* g, int row, int row2, int col, int col2) {
    g->setBlockMode(true);
    g->setRow(row);
    g->setRow2(row2);
    g->setCol(col);
    g->setCol2(col2);
}

// Block mode goes off first, so that only this one cell is locked or opened even if a block was
// addressed before.
void lockCell(SpreadGrid* g, int col, int row, bool locked) {
    g->setBlockMode(false);
    g->setRow(row);
    g->setCol(col);
    g->setLock(locked);
}

// Locks whole columns, the rows added later included.
void lockColumns(SpreadGrid* g, std::initializer_list<int> cols) {
    g->setBlockMode(false);
    g->setRow(-1);
    for (int col : cols) {
        g->setCol(col);
        g->setLock(true);
    }
}

// Applies to the columns col to col2 in every row, then leaves block mode again.
void upperCase(SpreadGrid* g, int col, int col2) {
    setBlock(g, -1, -1, col, col2);
    g->setTypeEditCharCase(2);
    g->setBlockMode(false);
}

// Also takes back the colour of single cells and rows, which is how the fetches remove the red
// left by earlier edits.
void setWholeGridColor(SpreadGrid* g, long color) {
    setBlock(g, -1, -1, -1, -1);
    g->setForeColor(color);
    g->setBlockMode(false);
}

// vb Val: the leading number of a text, 0 when there is none.
double leadingNumber(const QString& t) {
    // The scan takes a sign only in first place, then digits and points, and stops at anything
    // else. "12ab" gives 12, "-3.5 m" gives -3.5 and "1,5" gives 1. For "abc" or an empty text
    // nothing is taken, the conversion fails and the result is 0.
    const QString s = vb::Trim(t);
    int end = 0;
    while (end < s.size() && (s.at(end).isDigit() || (end == 0 && (s.at(0) == u'-' || s.at(0) == u'+')) ||
                              s.at(end) == u'.'))
        ++end;
    bool ok = false;
    const double v = s.left(end).toDouble(&ok);
    return ok ? v : 0;
}

// Request numbers, the first argument of SendaBeidni. Each belongs to one fetch below, and that
// fetch reads the reply's fields by position, so a number and the parsing in its fetch must change
// together.
constexpr int kRemarks = 250;
constexpr int kDescription = 252;
constexpr int kFloors = 253;
constexpr int kSharedParts = 254;
constexpr int kUnits = 249;
constexpr int kRoomDescriptions = 417;
constexpr int kSizes = 619;
constexpr int kSummary = 513;

// What the work table and the registered view do differently on the events they share.
struct Differences {
    const char* parcelLabel;     // Label4
    const char* parcelTip;       // Label4's and labLandnr's tool tip
    // setPageCaption puts this in front of the land number, so the two kinds of window can be told
    // apart by their titles.
    const char* captionPrefix;
    const char* summaryFlag;     // a field after the key in the summary request, or none
    bool workDatabase;           // the page choices first make the work database current
    bool summaryOnPage;          // choosing the summary page fetches it
    int einStart, byggStart;     // the designed pages of the inner strips
    // resize: a window exactly at a limit stretches too; tabLysing's height below the window's; sprAth and
    // sprSumir follow the rooms grid
    bool atLimit;
    int heightCut;
    bool remarksToo;
};

// Both tables are filled by position in the order of the struct. They are static, so the returned
// reference stays valid for the life of the program and callers may hold it.
const Differences& differences(Variant v) {
    static const Differences work{"Landeignanúmer:", "Landeignanúmer lóðar", "", nullptr, true, false, 2, 1, true, 2000, true};
    static const Differences view{"Landeignanr:", "Landnúmer lóðar", "VQ  ", "0", false, true, 0, 0, false, 1980, false};
    return v == Variant::Work ? work : view;
}

}  // namespace

// Compares the whole code, so "4" matches but "40" does not. The work table asks this when the
// building stage changes, to decide whether the building year is filled in.
bool needsBuildingYear(const QString& code) {
    static const QStringList codes = {"4", "5", "6", "7", "B2", "B3", "B4"};
    return codes.contains(code);
}

// The order matters. The handlers are connected to controls that build() creates, and the inner
// strips are set to their starting pages in build(), before any handler could answer with a fetch.
RegistrationTableForm::RegistrationTableForm(const QString& name, Variant variant, QWidget* parent)
    : VbForm(name, parent), m_variant(variant) {
    setCaption(QStringLiteral("Byggingahluti"));
    build();
    wire();
}

// The key for requests is the label's Tag, while setPageCaption shows its Caption. Whoever opens
// the window has to set both.
QString RegistrationTableForm::landnr() const { return labLandnr->Tag(); }
QString RegistrationTableForm::mhlnr() const { return labMhlnr->Caption(); }

// The header comes first because the layout at the end places its controls. The strips come before
// the grids and the description because those are created on the strips' pages.
void RegistrationTableForm::build() {
    buildHeader();
    tabLysing = named(new VbTab(this), QStringLiteral("tabLysing"));
    const QStringList outer = {QStringLiteral("&Matshluti"), QStringLiteral("&Hæðir"), QStringLiteral("Rými"),
                               QStringLiteral("Same&ign sumra"), QStringLiteral("S&amantekt"),
                               QStringLiteral("&Eignarhlutar")};
    for (const QString& c : outer) tabLysing->addPage(c);
    tabBygg = named(new VbTab(tabLysing->page(0)), QStringLiteral("tabBygg"));
    tabBygg->addPage(QStringLiteral("Mann&virki"));
    tabBygg->addPage(QStringLiteral("&Lýsing"));
    tabEin = named(new VbTab(tabLysing->page(2)), QStringLiteral("tabEin"));
    for (const char* c : {"S&tærðir", "A&thugasemdir", "L&ýsing"}) tabEin->addPage(QString::fromUtf8(c));
    for (int p : {0, 2}) {
        auto* l = new QVBoxLayout(tabLysing->page(p));
        l->addWidget(p == 0 ? tabBygg : tabEin);
    }
    // the work table's inner strips start on their last pages, so the first choice of each is a change
    tabEin->setTab(differences(m_variant).einStart);
    tabBygg->setTab(differences(m_variant).byggStart);
    buildGrids();
    buildDescription();

    auto* top = new QGridLayout;
    top->addWidget(Label4, 0, 0);
    top->addWidget(labLandnr, 0, 1);
    top->addWidget(Label5, 0, 2);
    top->addWidget(labMhlnr, 0, 3);
    top->addWidget(labHeiti, 0, 4);
    top->addWidget(labsveit, 0, 5);
    top->addWidget(Label2, 0, 6);
    top->addWidget(datSkranDags, 0, 7);
    top->setColumnStretch(4, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labHeinum);
    bottom->addWidget(labHeinum2);
    bottom->addStretch(1);
    // the view's resize places its back button, the label beside it and the workbook button by them
    if (!isView()) {
        bottom->addWidget(cmdSkrifaExcel);
        bottom->addWidget(Command2(0));
    } else {
        // In the view these two buttons are in no layout, so nothing else gives them a size.
        // resizeTo later moves them with the width and height they have here.
        Command2(0)->resize(Command2(0)->sizeHint());
        cmdSkrifaExcel->resize(cmdSkrifaExcel->sizeHint());
        if (auto* lb = findChild<VbLabel*>(QStringLiteral("lbVQ"))) lb->adjustSize();
    }
    auto* v = new QVBoxLayout(this);
    // the resize rules give the strips and grids their sizes from the window's; the window itself never
    // grows to what they ask, or each rule's size would widen it again
    v->setSizeConstraint(QLayout::SetNoConstraint);
    v->addLayout(top);
    v->addWidget(tabLysing, 1);
    v->addLayout(bottom);
    v->addWidget(Text14);
    if (isView()) v->addStretch(1);   // the strips keep their place under the header, clear of the back button
}

// Creates the controls above and below the strips. Their placing is left to build(), apart from
// the view's buttons and its label, which resizeTo moves.
void RegistrationTableForm::buildHeader() {
    auto label = [this](const char* name, const char* caption, const char* tip = "") {
        auto* l = named(new VbLabel(QString::fromUtf8(caption), this), QString::fromUtf8(name));
        if (*tip) l->setToolTip(QString::fromUtf8(tip));
        return l;
    };
    const Differences& d = differences(m_variant);
    Label4 = label("Label4", d.parcelLabel, d.parcelTip);
    labLandnr = label("labLandnr", "", d.parcelTip);
    Label5 = label("Label5", "Mhl. númer:", "Númer matshluta");
    labMhlnr = label("labMhlnr", "", "Númer matshluta");
    labHeiti = label("labHeiti", "", "Heiti lóðar");
    labsveit = label("labsveit", "", "Sveitarfélag");
    labHeinum = label("labHeinum", "");
    labHeinum2 = label("labHeinum2", "");
    // These two hidden labels only carry data. labHeinum holds the name number of the land and
    // labHeinum2 the number last described; tabLysing_Click compares them to see whether labHeiti
    // must be looked up again.
    labHeinum->hide();
    labHeinum2->hide();
    Label2 = label("Label2", "Dags. skráningartöflu");
    if (isView()) label("lbVQ", "Vistrel - Matsgrunnur");
    datSkranDags = named(new FpDateTime(this), QStringLiteral("datSkranDags"));
    auto* back = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command2"));
    back->setToolTip(QStringLiteral("Loka skjámynd"));
    back->setCancel(true);
    // The button sits in a control array at index 0, which is how build() and resizeTo reach it.
    Command2.add(back, 0);
    cmdSkrifaExcel = named(new VbButton(QStringLiteral("Skrifa skráningu"), this), QStringLiteral("cmdSkrifaExcel"));
    cmdSkrifaExcel->setToolTip(QStringLiteral("Skrifar skráningartöflu í Excel"));
    Text14 = named(new VbTextBox(this), QStringLiteral("Text14"));
    Text14->hide();   // nothing opens a link on it
}

// Creates the grids with their columns for the variant at hand. The column order is tied to the
// fetches: pasteRow lays a record over columns 1 to MaxCols, hidden ones included, and handlers
// name columns by number. A column inserted in the middle would shift the data and break those
// numbers.
void RegistrationTableForm::buildGrids() {
    const bool work = !isView();
    auto grid = [](const char* name, QWidget* on, const char* tip = "") {
        auto* g = named(new SpreadGrid(on), QString::fromUtf8(name));
        if (*tip) g->setToolTipText(QString::fromUtf8(tip));
        return g;
    };
    // Lays widgets below each other on a page, with grids taking the spare height. A page can have
    // only one layout, so the shared-parts and units pages, which need more than a single column,
    // are laid out by hand at the end of this method.
    auto onPage = [](VbTab* tab, int page, const QList<QWidget*>& widgets) {
        auto* l = new QVBoxLayout(tab->page(page));
        for (QWidget* w : widgets) l->addWidget(w, qobject_cast<SpreadGrid*>(w) ? 1 : 0);
    };

    sprHaed = grid("sprHaed", tabLysing->page(1));
    // Columns 3 and 4 are the numbers. styleGrids addresses them by position to give them the
    // session's decimal and thousands characters.
    applyColumns(sprHaed, {masked("Hæð", 3.75, "X9"), text("Heiti", 11.83, 20),
                           decimal("Botn flötur m2", 8.5, 1, 999990), decimal("Brúttó rúmmál m3", 8.83, 1, 999990)});
    sprHaed->setRowHeight(0, 21);
    if (work) sprHaed->setTag(QStringLiteral(" |haed;texti; ;botnfl;brm3;|"));
    onPage(tabLysing, 1, {sprHaed});

    // rooms and sizes, and the summary: one set of headings, two kinds of cell
    const char* eh[] = {"Lokun", "Rými", "Notkun", "Fl.", "Eign", "Botnflötur", "Milliflötur", "Stigar", "Op",
                        "Brúttóflötur", "Flötur sh<1,8", "Salarh. min", "Salarh. max", "Br. rúmmál", "Nettóflötur",
                        "Birt flatarmál", "Reiknitala skiptarrúmm.", "Skipta- rúmmál"};
    // the number columns as wide as their largest value ("9999990,0", "99900,00") in the design font
    const double ew[] = {5.25, 4.25, 9.5, 4.87, 4.5, 7.0, 7.0, 7.0, 7.0, 7.12, 7.0, 6.25, 6.25, 7.0, 7.0, 7.0, 0, 0};
    auto* e0 = grid("sprEiningar", tabEin->page(0));
    auto* e1 = grid("sprEiningar", tabLysing->page(4), "Samantekt, mynduð í reikningi.");
    sprEiningar.add(e0, 0);
    sprEiningar.add(e1, 1);
    QList<Column> c0, c1;
    // Builds the same 18 headings for two grids: c0 for the rooms, with choice lists, and c1 for
    // the summary, with plain text in the code columns. Column 12, for example, takes two decimals
    // in both, but up to 99900 in the rooms grid and up to 999 in the summary.
    for (int i = 0; i < 18; ++i) {
        const int col = i + 1;
        Column a{eh[i], ew[i]};
        // The view's list has one more entry, "S", than the work table's.
        if (col == 1) a = list(eh[i], ew[i], work ? "A|B|C|E| " : "A|B|C|E|S| ");
        else if (col == 4) a = list(eh[i], ew[i], "N|U|T|B|F|V|S|I|L|H|G| ");
        else if (col == 2 || col == 5) a = text(eh[i], ew[i], 5);
        else if (col == 3) a = text(eh[i], ew[i], 20);
        else if (col == 12 || col == 13 || col == 17) a = decimal(eh[i], ew[i], 2, 99900);
        else if (col == 18) a = decimal(eh[i], ew[i], 3, nines(6));
        else a = decimal(eh[i], ew[i], 1, 9999990);
        // Set after the choice above because each branch replaces the whole Column, alignment
        // included.
        a.align = 2;
        c0.append(a);
        // The summary has its own widths for columns 2, 4 and 10 and shares the rest with the
        // rooms grid. The last two widths are 0, which leaves the standard width.
        Column b{eh[i], col == 2 ? 3.87 : col == 4 ? 2.37 : col == 10 ? 6.75 : ew[i]};
        if (col == 1 || col == 4) b = text(eh[i], b.width, 1);
        else if (col == 2 || col == 5) b = text(eh[i], b.width, 5);
        else if (col == 3) b = text(eh[i], b.width, 256);
        else if (col == 12 || col == 13 || col == 17) b = decimal(eh[i], b.width, 2, nines(3));
        else if (col == 18) b = decimal(eh[i], b.width, 3, nines(6));
        else b = decimal(eh[i], b.width, 1, nines(6));
        if (col <= 5) b.align = 2;
        c1.append(b);
    }
    applyColumns(e0, c0);
    applyColumns(e1, c1);
    e0->setRowHeight(0, 20);
    e1->setRowHeight(0, 20);
    // Overrides the column alignment for the first row only, so it has to come after applyColumns.
    setBlock(e1, 1, 1, 1, e1->MaxCols());
    e1->setTypeHAlign(1);
    e1->setBlockMode(false);
    if (work) {
        e0->setTag(QStringLiteral("brein|lokun;haed;notkun;flokkun;eign;botnfl;millifl;stigafl;opfl;brfl;brlfl;shmin;"
                                  "shmax;brm3;ntfl;ntlfl;hjupfl;veggop;birtfl;shskrum;skrum;|"));
        upperCase(e0, 5, 5);
        upperCase(e1, 4, 5);
        // the summary's first row is the calculation's own
        setBlock(e1, 1, 1, 1, e1->MaxCols());
        e1->setLock(true);
        e1->setBlockMode(false);
    }
    onPage(tabEin, 0, {e0});
    onPage(tabLysing, 4, {e1});

    sprAth = grid("sprAth", tabEin->page(1));
    // The hidden second column holds the remark's line number. fetchRemarks fills it and
    // deleteRemark uses it as part of the key, so it has to stay with its remark's row.
    applyColumns(sprAth, {text("Athugasemdir", 91.87, 255), hidden(whole("", 0, 0, 64000, 1))});
    if (work) lockColumns(sprAth, {2});
    onPage(tabEin, 1, {sprAth});

    sprRlys = grid("sprRlys", tabEin->page(2), "Lýsing á einingum");
    {
        // This list has seven columns, ten counts and a hidden last one. styleGrids addresses
        // columns 4, 5 and 7 by number, to lock the first two and to set up 5 and 7 as dates, so
        // new columns belong after these.
        QList<Column> c = {masked("Rými", 4.5, "XX999"),
                           work ? whole("Íbflm", 3.75, 0, 600) : whole("Notk.", 3.75, 0, 999),
                           text("Texti", 10.58, 60), text("Mstig", 4.0, 1, 2), date("Mstig dags", 8.33),
                           text("Bstig", 3.75, 60), date("Bstig dags", 0)};
        // date() takes no alignment, so it is set afterwards; list entry 4 is grid column 5.
        c[4].align = 2;
        const char* counts[] = {"Stofur", "Herb.", "Eldhús.", "Geymsl.", "Þv.hús.", "Baðhrb..", "Baðkar", "Sturta",
                                "Klósett", "Vaskar"};
        const double cw[] = {4.25, 3.87, 5.0, 5.12, 4.87, 5.0, 5.25, 4.62, 4.87, 5.5};
        for (int i = 0; i < 10; ++i) c.append(whole(counts[i], cw[i], 0, 999));
        c.append(hidden(text("Ubstig", 0, 1)));
        applyColumns(sprRlys, c);
    }
    if (work)
        sprRlys->setTag(QStringLiteral(
            "trlys|haed;notk; ;bstig;bdags;fjstof;fjherb;fjeld;fjgeym;fjthv;fjstig;fjgufa;fjarna;brunas;sprink;loftun;"
            "oryggi; ; ;|"));
    sprRlys->setRowHeight(0, 20);
    onPage(tabEin, 2, {sprRlys});

    sprSumir = grid("sprSumir", tabLysing->page(3), "Eignaraðild á sameign sumra");
    {
        // Column 6 holds the letter of the division rule, which fetchSharedParts reads to set the
        // option buttons. The work table adds columns 8 and 9, and the hidden column 9 decides
        // whether a row is painted red.
        QList<Column> c = {hidden(text("Mhlnr", 0, 2)), text("Rýmisnr. eignar", 6.62, 5), text("Notkun", 13.37, 22),
                           masked("Sam- eign", 6.12, "X9999"), text("Notkun", 11.87, 22),
                           masked("Skipti regla", 4.62, "U"), decimal("Eignar hlutur", 7.5, 4, nines(3))};
        if (work) {
            c.append(text("Fj. hesta", 0, 60));
            c.append(hidden(text("", 0, 60)));
        }
        applyColumns(sprSumir, c);
    }
    if (work) {
        sprSumir->setTag(QStringLiteral("sstengi|haed; ;eign; ;flmpro;|"));
        // Column 9 exists only on the work table, where it is the last one.
        lockColumns(sprSumir, {9});
    }
    sprSumir->setRowHeight(0, 21);

    sprEignir = grid("sprEignir", tabLysing->page(5));
    sprEignir->setTag(QStringLiteral(
        "faste|fnum;mhlnr;haed;heinum; ;notk;texti;epilog;fastnum;sktfl;gjlfl;einflm;eining;brm3;hproc2;|"));
    {
        // Other methods rely on these positions: column 3 is the unit key that mergeUnit matches
        // on, columns 4 and 6 open pickers, column 10 is opened row by row in fetchUnits, and
        // column 4 of the first row goes to labHeinum2.
        QList<Column> c = {whole("Matsnúmer", 7.25, 0, 9999999, 1), masked("Mhl", 3.37, "99"), text("Eign", 4.37, 5),
                           whole("Heitis númer", 6.5, 0, 9999999, 1), text("Heiti", 10.0, 35, 1),
                           whole("Notk.", 3.87, 0, 999), text("Texti", 11.08, 20), text("Epilog", 5.0, 8),
                           text("Fasteigna númer", 7.12, 10), masked("Sfl.", 2.75, "X"), masked("Gfl", 2.5, "9"),
                           decimal("Birt flatarmál m²", 7.87, 1, 99999990), list("Eining", 4.0, "m²|ha|%"),
                           decimal("Brúttó rúmmál m³", 7.87, 1, 99999990),
                           decimal("Skipta hlutfall", 6.25, 4, 1010000)};
        if (work) c.append(hidden(text("radnum", 0, 60)));
        applyColumns(sprEignir, c);
        sprEignir->SetText(13, 1, QStringLiteral("m²"));
    }
    // numbers, names and the property number come from the server and its own steps, never typed
    if (work) lockColumns(sprEignir, {1, 4, 5, 9, 10, 16});
    sprEignir->setRowHeight(0, 21);

    sprMannv = grid("sprMannv", tabBygg->page(0), "Stærðir matshluta");
    {
        // On the work table sizes may be negative, down to -999999. In the view most of them start
        // at 0.
        const double low = work ? -999999 : 0;
        QList<Column> c = {text("------------------------- Texti", 10.25, 21)};
        const char* mh[] = {
            "Botnplata -------------------  Botnplata       m³",
            " ------------------- Botnplata m²",
            "Hjúpfletir      -------------------     Útveggir m²",
            "   ------------------   Gluggar og dyraop m²",
            " ------------------   Þak m²",
            "   ------------------ Þakgluggar og op m²",
            "Plötur á fyllingu m² -------------------  Áætlað       ",
            "                            --------------------  Innslegið                ",
            "Berandi plötur m² -----------------  Áætlað                    ",
            "                          -----------------  Innslegið                 ",
            "Kaldar plötur m² -----------------  Áætlað                   ",
            "                               -----------------  Innslegið                 ",
            "Ummál                  -----------------  Áætlað                  ",
            "                           -----------------  Innslegið                 ",
            "Rúmmál m³           -----------------     Brúttó                           ",
            "                            -----------------  Skipti                 "};
        const double mw[] = {7.87, 7.87, 7.87, 8.0, 7.87, 7.87, 0, 8.75, 7.87, 0, 0, 0, 0, 0, 0, 0};
        // The text column is column 1, so heading i lands in column i + 2. Columns 14 to 16 accept
        // negative values in both variants. Column 17 takes its lower limit from the variant and
        // has one decimal on the work table but three in the view.
        for (int i = 0; i < 16; ++i) {
            const int col = i + 2;
            const double lo = col >= 14 ? -999999 : low;
            if (col == 17) c.append(decimal(mh[i], mw[i], work ? 1 : 3, nines(6), low));
            else c.append(decimal(mh[i], mw[i], 1, nines(6), lo));
        }
        // The limits are 99999.9 either way on the work table and 999999.9 either way in the view.
        c.append(work ? decimal("Hæðarkódi", 0, 1, nines(5) + 0.9, -(nines(5) + 0.9))
                      : decimal("Hæðarkódi", 0, 1, 999999.9, -999999.9));
        for (Column& col : c) col.align = 2;
        applyColumns(sprMannv, c);
    }
    if (work)
        sprMannv->setTag(QStringLiteral(
            "bbygg|texti; ;hjplata;hjveggir;hjveggop;hjthak; ;plfyll;plberandi;plkaldar; ;ruplata;ruthak;|"));
    sprMannv->setRowHeight(0, 40);

    sprYfirlit = grid("sprYfirlit", tabBygg->page(0));
    applyColumns(sprYfirlit, {text("Yfirlit", 11.12, 30),
                              decimal("Innan hæða  A", 9.25, 3, 9999999, -9999999),
                              decimal("Utan hæða A", 9.25, 3, 9999999, -9999999),
                              decimal("                   B", 9.25, 3, 9999999, -9999999),
                              decimal("                   C", 9.25, 3, 9999999, -9999999),
                              decimal("                  Alls", 9.25, 3, 9999999, -9999999)});
    sprYfirlit->setRowHeight(0, 21);
    onPage(tabBygg, 0, {sprMannv, sprYfirlit});

    // Only the work table creates this grid, and hides it at once. The page layout below tests the
    // pointer before adding it.
    if (work) {
        vaSpread1 = grid("vaSpread1", tabLysing->page(5));
        vaSpread1->hide();
    }

    // division rule
    auto option = [this](int index, const char* caption, QWidget* on) {
        auto* o = named(new VbOption(QString::fromUtf8(caption), on), QStringLiteral("optRegla"));
        optRegla.add(o, index);
        return o;
    };
    // the work table keeps its one rule frame with the shared parts, the view beside the units
    QWidget* rulePage = tabLysing->page(work ? 3 : 5);
    SSFrame1 = named(new VbFrame(rulePage), QStringLiteral("SSFrame1"));
    SSFrame1->setCaption(QStringLiteral("Skiptiregla"));
    auto* f1 = new QVBoxLayout(SSFrame1);
    f1->addWidget(option(0, "J = Jöfn skipti", SSFrame1));
    f1->addWidget(option(1, "S = Eftir skiptarúmmáli", SSFrame1));
    f1->addWidget(option(2, "P = Handskipt prósenta", SSFrame1));
    if (work) f1->addWidget(option(3, "H = Hesthús", SSFrame1));
    butSkipta = named(new VbButton(QStringLiteral("&Sk&ipta"), SSFrame1), QStringLiteral("butSkipta"));
    f1->addWidget(butSkipta);
    butSkoda = named(new VbButton(QStringLiteral("Sk&oða"), tabLysing->page(5)), QStringLiteral("butSkoda"));
    butSkoda->setToolTip(QStringLiteral("Skoða prósentur, myndaðar í matshlutauppgjöri"));
    {
        auto* l = new QGridLayout(tabLysing->page(5));
        l->addWidget(sprEignir, 0, 0);
        // The rule frame was created on this page only in the view. On the work table it belongs
        // to the shared-parts page and is added to that page's layout below.
        if (!work) l->addWidget(SSFrame1, 0, 1, Qt::AlignTop);
        l->addWidget(butSkoda, 1, 0, Qt::AlignLeft | Qt::AlignTop);
        if (!work) l->setVerticalSpacing(std::max(0, twipsToPixels(300, this)));   // the view's button 300 below the grid
        if (vaSpread1) l->addWidget(vaSpread1, 2, 0);
        l->setColumnStretch(0, 1);
    }
    auto* l3 = new QHBoxLayout(tabLysing->page(3));
    l3->addWidget(sprSumir, 1);
    if (work) l3->addWidget(SSFrame1, 0, Qt::AlignTop);
    // The view has a rule frame on both pages, so the shared-parts page gets a second one of its
    // own.
    if (!work) {
        SSFrame2 = named(new VbFrame(tabLysing->page(3)), QStringLiteral("SSFrame2"));
        SSFrame2->setCaption(QStringLiteral("Skiptiregla"));
        auto* f2 = new QVBoxLayout(SSFrame2);
        f2->addWidget(option(5, "J = Jöfn skipti", SSFrame2));
        f2->addWidget(option(4, "S = Eftir skiptarúmmáli", SSFrame2));
        f2->addWidget(option(3, "P = Handskipt prósenta", SSFrame2));
        l3->addWidget(SSFrame2, 0, Qt::AlignTop);
    }
}

// Creates the twenty description fields and lays them out, with their labels, in two columns of
// ten.
void RegistrationTableForm::buildDescription() {
    QWidget* page = tabBygg->page(1);
    // Style 2 is Visual Basic's drop-down list, which takes no typed text; style 0 is the combo
    // that also lets the user type.
    auto combo = [page](const char* name, bool fixed) {
        return named(new VbCombo(page, fixed ? 2 : 0), QString::fromUtf8(name));
    };
    auto number = [page](const char* name) {
        auto* f = named(new FpLongInteger(page), QString::fromUtf8(name));
        // The largest signed 32-bit number, so the field itself sets no tighter limit.
        f->setMaxValue(2147483647);
        return f;
    };
    cmbAfst = combo("cmbAfst", true);
    cmbUndir = combo("cmbUndir", true);
    cmbBotn = combo("cmbBotn", true);
    cmbMilli = combo("cmbMilli", true);
    cmbThak = combo("cmbThak", true);
    cmbEfnu = combo("cmbEfnu", false);
    cmbEfnb = combo("cmbEfnb", false);
    cmbUpph_v = combo("cmbUpph_v", true);
    cmbUpph_k = combo("cmbUpph_k", true);
    cmbFrav = combo("cmbFrav", true);
    txtIFjhaed = number("txtIFjhaed");
    txtIFjkjal = number("txtIFjkjal");
    txtIFjser = number("txtIFjser");
    txtIFjib = number("txtIFjib");
    cmbBstig = combo("cmbBstig", false);
    datBdags = named(new FpDateTime(page), QStringLiteral("datBdags"));
    cmbmBstig = combo("cmbmBstig", false);
    datmbdags = named(new FpDateTime(page), QStringLiteral("datmbdags"));
    txtPByggar = named(new FpMask(page), QStringLiteral("txtPByggar"));
    // Room for a four-digit year, which is also what cmbBstig_LostFocus writes here from the end
    // of the stage date.
    txtPByggar->setMask(QStringLiteral("####"));
    txtILyftur = number("txtILyftur");

    // Keeps a label, its field and its tool tip together, so that a field can move without the
    // three lists getting out of step.
    struct Row {
        const char* label;
        QWidget* field;
        const char* tip;
        // A value of -1 means the row's own number. The four given, 19, 18, 16 and 17, are the
        // last four rows' numbers in another order, so no index is used twice.
        int workIndex = -1;   // the label's index on the work table where it is not the row's
    };
    const Row rows[] = {
        {"Afstaða", cmbAfst, "Afstaða húss"},
        {"Undirstöður", cmbUndir, "Undirstöður húss"},
        {"Botnplata", cmbBotn, "Byggingarefni botnplötu"},
        {"Milliplötur", cmbMilli, "Gerð milliplötu"},
        {"Þakvirki", cmbThak, "Byggingarefni þakvirkis"},
        {"Útveggir", cmbEfnu, "Byggingarefni útveggja"},
        {"Burðargrind", cmbEfnb, "Byggingarefni burðargrindar"},
        {"Upph.veita", cmbUpph_v, "Gerð upphitunarveitu"},
        {"Upph.kerfi", cmbUpph_k, "Gerð upphitunarkerfis"},
        {"Fráveita", cmbFrav, "Gerð fráveitu"},
        {"Hæðir", txtIFjhaed, "Fjöldi hæða í matshluta"},
        {"Kjallarahæðir", txtIFjkjal, "Fjöldi hæða í kjallara matshluta"},
        {"Fj.séreigna", txtIFjser, "Fjöldi séreigna í matshluta"},
        {"Fj.íbúða", txtIFjib, "Fjöldi íbúða í matshluta"},
        {"Byggingarstig", cmbBstig, "Núgildandi byggingarstig matshluta"},
        {"Dags.  byggingarstigs", datBdags, "Samþykktardagsetning núgildandi byggingarstigs"},
        {"Matsstig", cmbmBstig, "Núgildandi byggingarstig matshluta", 19},
        {"Dags. matsstigs", datmbdags, "Samþykktardagsetning núgildandi byggingarstigs", 18},
        {"Byggingarár", txtPByggar, "Fokheldisár matshluta", 16},
        {"Lyftur", txtILyftur, "Fjöldi lyfta í matshluta", 17},
    };
    auto* l = new QGridLayout(page);
    for (int i = 0; i < 20; ++i) {
        auto* lab = named(new VbLabel(QString::fromUtf8(rows[i].label), page), QStringLiteral("Label1"));
        // the view numbers its labels down the columns; the work table keeps its own numbers for the last four
        Label1.add(lab, !isView() && rows[i].workIndex >= 0 ? rows[i].workIndex : i);
        rows[i].field->setToolTip(QString::fromUtf8(rows[i].tip));
        const int column = i < 10 ? 0 : 2;
        l->addWidget(lab, i % 10, column);
        l->addWidget(rows[i].field, i % 10, column + 1);
    }
    l->setColumnStretch(1, 1);
    l->setColumnStretch(3, 1);
    // The empty line below the ten rows takes the spare height, which keeps the fields together at
    // the top.
    l->setRowStretch(10, 1);
}

// The fields in the order Enter walks through them. wire() connects the key handler from this same
// list, so a field left out neither reacts to Enter nor is reached by it; cmbmBstig and datmbdags
// are such fields.
QList<QWidget*> RegistrationTableForm::enterRing() const {
    return {cmbAfst,    cmbUndir,   cmbBotn,  cmbMilli, cmbThak,  cmbEfnu,    cmbEfnb,  cmbUpph_v, cmbUpph_k,
            cmbFrav,    txtIFjhaed, txtIFjkjal, txtIFjser, txtIFjib, cmbBstig, datBdags, txtPByggar, txtILyftur};
}

// Connects the controls to their handlers. It must run once, after build(): a second run would
// connect the signals twice.
void RegistrationTableForm::wire() {
    connect(tabLysing, &VbTab::Click, this, &RegistrationTableForm::tabLysing_Click);
    connect(tabEin, &VbTab::Click, this, &RegistrationTableForm::tabEin_Click);
    connect(tabBygg, &VbTab::Click, this, &RegistrationTableForm::tabBygg_Click);
    Command2.wire([this](VbButton* b, int index) {
        connect(b, &VbButton::Click, this, [this, index] { Command2_Click(index); });
    });
    // These signals mark a pending change and cannot tell the user's hand from a program step. A
    // signal raised while fetchDescription fills the fields counts too, which is why tabBygg_Click
    // clears the mark after that fetch.
    for (VbCombo* c : {cmbAfst, cmbUndir, cmbBotn, cmbMilli, cmbThak, cmbEfnu, cmbEfnb, cmbUpph_v, cmbUpph_k, cmbFrav})
        connect(c, &VbCombo::Click, this, &RegistrationTableForm::descriptionChanged);
    connect(cmbBstig, &VbCombo::Change, this, &RegistrationTableForm::descriptionChanged);
    for (EditBase* e : std::initializer_list<EditBase*>{txtIFjhaed, txtIFjkjal, txtIFjser, txtIFjib, txtILyftur,
                                                        txtPByggar})
        connect(e, &EditBase::Change, this, &RegistrationTableForm::descriptionChanged);
    // Combos and edit fields have separate KeyPress signals, so the type is looked up for each
    // field. The widget is captured to tell descriptionKeyPress where to move on from.
    for (QWidget* w : enterRing()) {
        if (auto* c = qobject_cast<VbCombo*>(w))
            connect(c, &VbCombo::KeyPress, this, [this, w](int& k) { descriptionKeyPress(w, k); });
        else if (auto* e = qobject_cast<EditBase*>(w))
            connect(e, &EditBase::KeyPress, this, [this, w](int& k) { descriptionKeyPress(w, k); });
    }
    // The two handlers work as a pair: the first remembers the stage code on entry, the second
    // compares it on leaving.
    connect(cmbBstig, &VbCombo::GotFocus, this, &RegistrationTableForm::cmbBstig_GotFocus);
    connect(cmbBstig, &VbCombo::LostFocus, this, &RegistrationTableForm::cmbBstig_LostFocus);
    Label1.wire([this](VbLabel* l, int index) {
        connect(l, &VbLabel::MouseUp, this,
                [this, index](int b, int s, int x, int y) { Label1_MouseUp(index, b, s, float(x), float(y)); });
    });
    // The grids report through assignable callbacks, not signals, so assigning another function
    // later replaces the one set here.
    sprAth->onChange = [this](int c, int r) { sprAth_Change(c, r); };
    sprAth->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { sprAth_LeaveCell(c, r, nc, nr, cancel); };
    sprAth->onAdvance = [this](bool next) { sprAth_Advance(next); };
    sprAth->onKeyDown = [this](int& k, int s) { sprAth_KeyDown(k, s); };
    sprEignir->onKeyPress = [this](int& k) { sprEignir_KeyPress(k); };
    sprEignir->onDblClick = [this](int c, int r) { sprEignir_DblClick(c, r); };
    sprEignir->onGotFocus = [this] { sprEignir_GotFocus(); };
}

// Puts the title together from the header labels. Land "123", part "01", page "Hæðir" and name
// "Gata" give "123-01 Hæðir,Gata" on the work table, and the same after "VQ  " in the view.
void RegistrationTableForm::setPageCaption(const QString& page) {
    setCaption(QString::fromUtf8(differences(m_variant).captionPrefix) + labLandnr->Caption() + u'-' +
               labMhlnr->Caption() + u' ' + page + u',' + labHeiti->Caption());
}

// Brings the chosen main page up to date: first the database and the name, then the page's fetch
// and focus, and the title last, because it shows labHeiti as refreshed here.
void RegistrationTableForm::tabLysing_Click(int PreviousTab) {
    (void)PreviousTab;
    const Differences& d = differences(m_variant);
    // This has to happen before any request below, so that they are answered from the work
    // database.
    if (d.workDatabase && core::session().gGrunnur != 1) core::SkiptaUmGrunn(1);
    // The name is looked up only when the number has changed since the last lookup. fetchUnits
    // writes the first unit's number into labHeinum2, so a different number there brings a new
    // lookup at the next page choice.
    if (labHeinum2->Caption() != labHeinum->Caption()) {
        labHeiti->setCaption(core::SaekjaLysingu(labHeinum->Caption()));
        labHeinum2->setCaption(labHeinum->Caption());
    }
    const QString key = landnr(), mhl = mhlnr();
    const int page = tabLysing->Tab();
    // The page number indexes the six texts below, so anything outside 0 to 5, such as no page
    // chosen, ends here.
    if (page < 0 || page > 5) return;
    mainPageChosen(page);
    switch (page) {
    case 0:
        fetchSizes(key, mhl);
        core::FyllaYfirlit(this, key, mhl);
        tabBygg->setTab(0);
        structures::gefaFokus(sprMannv);
        break;
    case 1:
        fetchFloors(key, mhl);
        structures::gefaFokus(sprHaed);
        break;
    case 2:
        // The rooms page has no fetch in this switch. Moving the inner strip to its first page
        // lets tabEin_Click fetch the rooms.
        tabEin->setTab(0);
        break;
    case 3:
        fetchSharedParts(key, mhl);
        structures::gefaFokus(sprSumir);
        break;
    case 4:
        if (d.summaryOnPage) fetchSummary();
        structures::gefaFokus(sprEiningar(1));
        break;
    default:
        // With false the grid is cleared and filled anew; true would merge the reply into the rows
        // already shown.
        fetchUnits(key, mhl, false);
        structures::gefaFokus(sprEignir);
        break;
    }
    const char* texts[] = {"Matshluti - mannvirki", "Hæðir", "Rými - stærðir", "Sameign sumra", "Samantekt",
                           "Eignarhlutar"};
    setPageCaption(QString::fromUtf8(texts[page]));
}

// Does for the three room pages what tabLysing_Click does for the main ones. Each case sets the
// title itself, since this runs both for the user's own choice and for a change made by
// tabLysing_Click.
void RegistrationTableForm::tabEin_Click(int PreviousTab) {
    (void)PreviousTab;
    if (differences(m_variant).workDatabase && core::session().gGrunnur != 1) core::SkiptaUmGrunn(1);
    const QString key = landnr(), mhl = mhlnr();
    switch (tabEin->Tab()) {
    case 0:
        // This fetch takes the form itself and finds the rooms grid on it, unlike the member
        // fetches beside it.
        FyllaEiningar(this, key, mhl);
        structures::gefaFokus(sprEiningar(0));
        setPageCaption(QStringLiteral("Rými - stærðir"));
        break;
    case 1:
        fetchRemarks(key, mhl);
        structures::gefaFokus(sprAth);
        setPageCaption(QStringLiteral("Rými - athugasemdir"));
        break;
    case 2:
        fetchRoomDescriptions(key, mhl);
        structures::gefaFokus(sprRlys);
        setPageCaption(QStringLiteral("Rými - lýsing"));
        break;
    default:
        break;
    }
}

// Serves the two pages about the building part. With gFaerslaBreytt at 0 the page is fetched
// afresh; with any other value the shown data stays and only focus and title are set.
void RegistrationTableForm::tabBygg_Click(int PreviousTab) {
    (void)PreviousTab;
    core::Session& s = core::session();
    const QString key = landnr(), mhl = mhlnr();
    // a pending change is never overwritten by a fetch of these two pages
    if (tabBygg->Tab() == 0) {
        if (s.gFaerslaBreytt == 0) {
            fetchSizes(key, mhl);
            structures::gefaFokus(sprMannv);
        } else {
            structures::gefaFokus(sprYfirlit);
        }
        setPageCaption(QStringLiteral("Matshluti - mannvirki"));
    } else if (tabBygg->Tab() == 1) {
        if (s.gFaerslaBreytt == 0) {
            fetchDescription(key, mhl);
            // Filling the fields can raise their change signals, which set the mark through
            // descriptionChanged. Without this line a freshly fetched page could count as edited,
            // and the next visit would then skip its fetch.
            s.gFaerslaBreytt = 0;
        }
        // The first field gets the focus only in edit mode; otherwise the focus stays where it is.
        if (s.gBreytingarhamur != 0) structures::gefaFokus(cmbAfst);
        setPageCaption(QStringLiteral("Matshluti - lýsing"));
        update();
    }
}

void RegistrationTableForm::Command2_Click(int Index) {
    (void)Index;
    Unload();
}

// Hands the land key and the current database number to the FaMatshlutalista hook while the window
// closes. Cancel is left as it came, so this handler never stops the closing.
void RegistrationTableForm::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::callHook(structures::structureHooks().FaMatshlutalista, "FaMatshlutalista", landnr(),
                         core::session().gGrunnur);
}

// Measures the outer window with its frame and converts to twips, because the limits and margins
// in resizeTo are written in twips.
void RegistrationTableForm::Form_Resize() {
    const QWidget* outer = outerWindow();
    resizeTo(pixelsToTwips(outer->frameGeometry().width(), this), pixelsToTwips(outer->frameGeometry().height(), this));
}

// Sizes the strips and grids from the window's width W and height H, both in twips. Each step
// reads back the size just set on its container, so the containers must come before what they
// hold. Below the limits the sizes stay as they were.
void RegistrationTableForm::resizeTo(int W, int H) {
    const Differences& rule = differences(m_variant);
    auto px = [this](int twips) { return std::max(0, twipsToPixels(twips, this)); };
    auto h = [this](QWidget* w) { return pixelsToTwips(w->height(), this); };
    auto wd = [this](QWidget* w) { return pixelsToTwips(w->width(), this); };
    auto setH = [&](QWidget* w, int twips) { w->setFixedHeight(px(twips)); };
    auto setW = [&](QWidget* w, int twips) { w->setFixedWidth(px(twips)); };
    // With H at 10000 the work table gives tabLysing 8000, the inner strips 7400, the rooms grid
    // 6800 and the units grid 6600, apart from rounding to pixels. At exactly 4000 the work table
    // still stretches and the view does not.
    if (rule.atLimit ? H >= 4000 : H > 4000) {
        setH(tabLysing, H - rule.heightCut);
        setH(tabEin, h(tabLysing) - 600);
        setH(tabBygg, h(tabLysing) - 600);
        setH(sprEiningar(0), h(tabEin) - 600);
        setH(sprRlys, h(tabEin) - 600);
        if (rule.remarksToo) {
            setH(sprAth, h(tabEin) - 600);
            setH(sprSumir, h(sprEiningar(0)));
        }
        setH(sprEiningar(1), h(tabLysing) - 1400);
        setH(sprEignir, h(tabLysing) - 1400);
    }
    // With W at 12000 tabLysing becomes 11780, the inner strips 11560 and the rooms grid 11340,
    // again apart from rounding.
    if (rule.atLimit ? W >= 700 : W > 700) {
        setW(tabLysing, W - 220);
        setW(tabEin, wd(tabLysing) - 220);
        setW(tabBygg, wd(tabLysing) - 220);
        setW(sprMannv, wd(tabBygg) - 220);
        setW(sprEiningar(0), wd(tabEin) - 220);
        setW(sprRlys, wd(tabEin) - 220);
        if (rule.remarksToo) setW(sprAth, wd(tabEin) - 220);
        setW(sprEiningar(1), wd(tabLysing) - 220);
        // where the rule frame stands beside the shares the page's layout gives the grid what the frame leaves
        if (SSFrame1->parentWidget() == sprEignir->parentWidget()) {
            // Opening the width from 0 to Qt's maximum leaves the layout free to choose it, where
            // a fixed width would push against the rule frame.
            sprEignir->setMinimumWidth(0);
            sprEignir->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            setW(sprEignir, wd(tabLysing) - 220);
        }
    }
    // Only the view creates this label, so on the work table the lookup gives null and the block
    // below is skipped.
    auto* lbVQ = findChild<VbLabel*>(QStringLiteral("lbVQ"));
    VbButton* back = Command2(0);
    // The back button goes to the lower right corner, and only when the window is wide enough. The
    // label and the workbook button are then placed from its new position, so it must move first.
    // With W at 12000 and a button 1200 wide its left edge is at 10570 and the label's at 6160.
    if (lbVQ && W > 2 * adapters::Width(back) - 150) {
        adapters::Move(back, W - adapters::Width(back) - 230, H - adapters::Height(back) - 520, adapters::Width(back),
                       adapters::Height(back));
        adapters::Move(lbVQ, adapters::Left(back) - 4410, adapters::Top(back), adapters::Width(lbVQ), adapters::Height(lbVQ));
        adapters::Move(cmdSkrifaExcel, adapters::Left(back) - adapters::Width(cmdSkrifaExcel) - 120, adapters::Top(back),
                       adapters::Width(cmdSkrifaExcel), adapters::Height(cmdSkrifaExcel));
    }
}

// ---------------------------------------------------------------------------------------------
// Look and lists

void RegistrationTableForm::fillFixedLists() {
    struct Fixed {
        VbCombo* combo;
        QStringList items;
    };
    // Each entry begins with its code and a colon. fetchDescription selects an entry by the code
    // in the record, so the codes must stay as the register has them, while the words after the
    // colon are for the user. The stage and wall-material combos are not filled here.
    const QList<Fixed> lists = {
        {cmbUpph_v, {"1: Hitaveita", "2: Olíukynding", "3: Rafmagnskynding", "4: Fjarhitun"}},
        {cmbUndir, {"1: Steyptir sökklar", "2: Steyptar súlur", "3: Staurar", "4: Annað", "5: Engar "}},
        {cmbBotn,
         {"1: Steypt á fyllingu", "2: Steypt berandi", "3: Timbur", "4: Malbik", "5: Hellur", "6: Annað", "7: Engin"}},
        {cmbThak,
         {"1: Steypt plata", "2: Forspennt plata", "3: Steyptir bitar", "4: Stálbitar", "5: Límtrébitar",
          "6: Kraftsperrur - timbur", "7: Kraftsperrur - stál", "8: Annað", "9: Ekkert"}},
        {cmbMilli, {"1: Steypt", "2: Forspennt", "3: Timbur", "4: Annað"}},
        {cmbUpph_k, {"1: Miðstöð", "2: Lofthitun", "3: Geislahitun", "4: Þilofnar"}},
        {cmbAfst, {"1: Sérstætt/Einb.", "2: Miðja/Parh.", "3: Endi/Raðhús"}},
        {cmbFrav,
         {"1: Almenn fráveita", "2: Söfnunartankur", "3: Rotþró", "4: Einka fráveita", "5: Einkaútrás", "6: Annað",
          "7: Engin"}},
    };
    for (const Fixed& f : lists) {
        // Emptying the list first keeps a second call from doubling the entries.
        f.combo->Clear();
        for (const QString& item : f.items) f.combo->AddItem(item);
        // These combos take no typed text, so the blank entry is the user's way to clear a field.
        f.combo->AddItem(QStringLiteral(" "));
    }
}

// Gives the grids their colours, the session's number and date characters, and their fixed locks.
// It addresses columns by number and so relies on the order set in buildGrids.
void RegistrationTableForm::styleGrids() {
    const core::Session& s = core::session();
    QList<SpreadGrid*> all = {sprEiningar(0), sprEiningar(1), sprHaed, sprSumir, sprRlys,
                              sprEignir,      sprAth,         sprMannv, sprYfirlit};
    for (SpreadGrid* g : all) {
        g->setShadowColor(s.gSkuggalitur);
        // sprYfirlit is left out of both black settings and keeps its own text colours.
        if (g != sprYfirlit) g->setShadowText(kBlack);
        if (g != sprYfirlit) setWholeGridColor(g, kBlack);
    }
    if (isView()) {
        // The view gives locked cells the same colours as open ones, so locking does not show.
        sprEignir->setLockBackColor(sprEignir->BackColor());
        sprEignir->setLockForeColor(sprEignir->ForeColor());
    } else {
        // the work table shows its locked unit cells apart, in the tool-tip colours
        setBlock(sprEignir, -1, -1, -1, -1);
        sprEignir->setBackColor(vbcolor::Window);
        sprEignir->setBlockMode(false);
        sprEignir->setLockBackColor(vbcolor::InfoBackground);
        sprEignir->setLockForeColor(vbcolor::InfoText);
    }
    // Row 0 is the heading, which is aligned left here, over the remark text.
    sprAth->setRow(0);
    sprAth->setCol(1);
    sprAth->setTypeHAlign(0);
    // The settings may hold longer texts, but only the first character of each is used.
    const QString tuga = s.gTugamerki.left(1), skil = s.gTugaskil.left(1), dags = s.gDagsSkil.left(1);
    // the work table's two number columns; the view's load names columns 4 and 5
    const int first = isView() ? 4 : 3;
    // The work table styles columns 3 and 4. The view asks for 4 and 5, and as the floors grid has
    // four columns, 5 is skipped by the check below.
    for (int col : {first, first + 1}) {
        if (col > sprHaed->MaxCols()) continue;
        sprHaed->setRow(-1);
        sprHaed->setCol(col);
        sprHaed->setTypeFloatDecimalChar(tuga);
        sprHaed->setTypeFloatSepChar(skil);
    }
    for (int col : {5, 7}) {
        sprRlys->setRow(-1);
        sprRlys->setCol(col);
        sprRlys->setCellType(int(SpreadCellType::Date));
        sprRlys->setTypeDateFormat(1);
        sprRlys->setTypeDateCentury(true);
        sprRlys->setTypeDateSeparator(dags);
        sprRlys->setTypeDateMin(QStringLiteral("17700101"));
        sprRlys->setTypeDateMax(QStringLiteral("21001231"));
    }
    // The two columns are locked in every row, also those a later fetch adds.
    setBlock(sprRlys, -1, -1, 4, 5);
    sprRlys->setLock(true);
    sprRlys->setBlockMode(false);
    // With "." as the separator this gives "dd.mm.yyyy". The year has to stay last with four
    // digits, because cmbBstig_LostFocus takes the building year from the last four characters of
    // the date text.
    const QString format = QStringLiteral("dd") + dags + QStringLiteral("mm") + dags + QStringLiteral("yyyy");
    const char* days[] = {"Sun", "Mán", "Þri", "Mið", "Fim", "Fös", "Lau"};
    const char* months[] = {"Janúar", "Febrúar", "Mars", "Apríl",   "Maí",      "Júní",
                            "Júlí",   "Ágúst",   "September", "Október", "Nóvember", "Desember"};
    for (FpDateTime* d : {datBdags, datSkranDags}) {
        d->setDateTimeFormat(5);
        d->setUserDefinedFormat(format);
        // The fields count days and months from 1, and the week starts with Sunday as day 1.
        for (int i = 0; i < 7; ++i) d->setShortDayName(i + 1, QString::fromUtf8(days[i]));
        for (int i = 0; i < 12; ++i) d->setLongMonthName(i + 1, QString::fromUtf8(months[i]));
    }
    datSkranDags->setDateValue(adapters::today());
    // Two rows, as fetchSizes keeps them on the work table. The locks cover row 1 from column 2 on
    // and the whole of row 2, so only the text cell of row 1 is left out.
    sprMannv->setMaxRows(2);
    setBlock(sprMannv, 1, 1, 2, sprMannv->MaxCols());
    sprMannv->setTypeFloatDecimalChar(tuga);
    sprMannv->setTypeFloatSepChar(skil);
    sprMannv->setLock(true);
    setBlock(sprMannv, 2, 2, 1, sprMannv->MaxCols());
    sprMannv->setLock(true);
    sprMannv->setBlockMode(false);
}

// ---------------------------------------------------------------------------------------------
// Fetches

void RegistrationTableForm::pasteRow(SpreadGrid* grid, int row, const QString& block) {
    // The grid grows when the row lies beyond its end, but never shrinks here. The fetches set the
    // final number of rows once they know how many records came.
    if (grid->MaxRows() < row) grid->setMaxRows(row);
    grid->setBlockMode(false);
    core::pasteRegisterRow(*grid, row, 1, grid->MaxCols(), block);
}

// Colours the whole row, hidden columns included. The fetches use it to flag a record's state.
void RegistrationTableForm::paintRow(SpreadGrid* grid, int row, long color) {
    setBlock(grid, row, row, 1, grid->MaxCols());
    grid->setForeColor(color);
    grid->setBlockMode(false);
}

// Land number first, then part number. Every request in this class begins with this pair, so the
// order is fixed by the server side.
core::RequestText keyText(const QString& lnr, const QString& mnr) { return {core::raw(lnr), core::raw(mnr)}; }

// The grid is emptied before the request, so a failed request leaves it empty and not showing
// another part's remarks. The result is 0 either way, so a caller cannot tell failure from an
// empty list.
int RegistrationTableForm::fetchRemarks(const QString& lnr, const QString& mnr) {
    core::HreinsaToflu(sprAth);
    if (isView()) {
        // The view resets only the first cell; the work table resets the whole grid, since
        // sprAth_LeaveCell paints edited remarks red.
        sprAth->setRow(1);
        sprAth->setCol(1);
        sprAth->setForeColor(kBlack);
    } else {
        setWholeGridColor(sprAth, kBlack);
    }
    if (core::SendaBeidni(kRemarks, keyText(lnr, mnr), core::session().gBeidniFlagg) != 0) return 0;
    QString rec;
    int n = 0;
    while (core::getRec(rec, 300) == 0) {
        ++n;
        if (sprAth->MaxRows() < n) sprAth->setMaxRows(n);
        sprAth->SetText(1, n, core::SaekjaSvid(rec, 1));
        // Field 2 is the line number, kept in the hidden column for deleteRemark.
        sprAth->SetText(2, n, core::SaekjaSvid(rec, 2));
    }
    // Leaves one open row below the remarks for a new one: three remarks give four rows and none
    // gives one.
    sprAth->setMaxRows(n + 1);
    return 0;
}

// Reads a single record by field position. When the request fails or no record comes, the fields
// keep what they showed before.
int RegistrationTableForm::fetchDescription(const QString& lnr, const QString& mnr) {
    if (core::SendaBeidni(kDescription, keyText(lnr, mnr), 1) != 0) return 0;
    QString rec;
    if (core::getRec(rec, 200) != 0) return 0;
    // The order is that of record fields 1 to 7, not of the screen: the wall and frame materials
    // come before the roof. Changing it would put codes into the wrong combos.
    const QList<VbCombo*> combos = {cmbAfst, cmbUndir, cmbBotn, cmbMilli, cmbEfnu, cmbEfnb, cmbThak};
    for (int i = 0; i < combos.size(); ++i) core::VeljaKodaILista(combos[i], core::SaekjaSvidOhreinsad(rec, i + 1));
    core::showRegisterNumber(*txtIFjhaed, core::SaekjaSvid(rec, 8));
    core::showRegisterNumber(*txtIFjkjal, core::SaekjaSvid(rec, 9));
    core::showRegisterNumber(*txtIFjser, core::SaekjaSvid(rec, 10));
    core::showRegisterNumber(*txtIFjib, core::SaekjaSvid(rec, 11));
    core::VeljaKodaILista(cmbUpph_v, core::SaekjaSvidOhreinsad(rec, 12));
    core::VeljaKodaILista(cmbUpph_k, core::SaekjaSvidOhreinsad(rec, 13));
    core::VeljaKodaILista(cmbFrav, core::SaekjaSvidOhreinsad(rec, 14));
    core::VeljaKodaILista(cmbBstig, core::SaekjaSvidOhreinsad(rec, 15));
    datBdags->setText(core::SaekjaSvid(rec, 16));
    txtPByggar->setText(core::SaekjaSvid(rec, 17));
    core::showRegisterNumber(*txtILyftur, core::SaekjaSvid(rec, 18));
    // Fields 19 to 24 are passed over; the assessment stage and its date are fields 25 and 26.
    core::VeljaKodaILista(cmbmBstig, core::SaekjaSvidOhreinsad(rec, 25));
    datmbdags->setText(core::SaekjaSvidOhreinsad(rec, 26));
    return 0;
}

// Redrawing is switched off only after the request has succeeded, so the early return never leaves
// the grid frozen.
int RegistrationTableForm::fetchFloors(const QString& lnr, const QString& mnr) {
    core::HreinsaToflu(sprHaed);
    if (core::SendaBeidni(kFloors, keyText(lnr, mnr), core::session().gBeidniFlagg) != 0) return 0;
    sprHaed->setRedraw(false);
    QString rec;
    int n = 0;
    while (core::getRec(rec, 80) == 0) {
        ++n;
        pasteRow(sprHaed, n, vb::Trim(rec));
        // The floor code of a fetched row is its key, so it is locked. The extra row added below
        // gets no lock here.
        lockCell(sprHaed, 1, n, true);
    }
    sprHaed->setMaxRows(n + 1);
    sprHaed->setRedraw(true);
    return 0;
}

// Clears and refills the sizes, and takes back the text colours before the request is sent.
int RegistrationTableForm::fetchSizes(const QString& lnr, const QString& mnr) {
    core::HreinsaToflu(sprMannv);
    setWholeGridColor(sprMannv, kBlack);
    if (core::SendaBeidni(kSizes, keyText(lnr, mnr), core::session().gBeidniFlagg) != 0) return 0;
    sprMannv->setRedraw(false);
    QString rec;
    int n = 0;
    while (core::getRec(rec, 300) == 0) pasteRow(sprMannv, ++n, rec);
    // the work table's sizes are two rows, each stored as its own 618; no open row below them
    sprMannv->setMaxRows(isView() ? n + 1 : 2);
    sprMannv->setRedraw(true);
    return 0;
}

// The row a merged unit record lands in: the row of its room, else a new one at its place in floor and
// room order (or the first empty row), in red.
int RegistrationTableForm::mergeUnit(SpreadGrid* g, const QString& rec) {
    QString merged = rec;
    const qsizetype cr = merged.indexOf(u'\r');
    // The record's first carriage return separates cells as a tab does, so it is turned into one
    // before splitting. cells counts from 0, so cells.value(2) is grid column 3, and a missing
    // cell reads as empty text.
    if (cr >= 0) merged[cr] = u'\t';
    const QStringList cells = merged.split(u'\t');
    const QString key = vb::Trim(cells.value(2));
    // The loop needs no end condition: it returns on a matching room, on an empty row, at the
    // place where the room belongs, or past the last row, where a new one is added.
    for (int row = 1;; ++row) {
        if (row > g->MaxRows()) {
            g->setMaxRows(row);
            pasteRow(g, row, rec);
            paintRow(g, row, kRed);
            return row;
        }
        const QString rowKey = vb::Trim(g->GetText(3, row));
        if (rowKey == key) {
            // Only these columns are refreshed in a row that already exists. Columns 12, 14 and 15
            // keep what the grid holds, and so does 16 in the view's branch. No colour is set, so
            // only new rows turn red.
            QList<int> cols = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
            if (!isView()) cols.append(16);
            for (int c : cols)
                if (c <= g->MaxCols()) core::showRegisterCell(*g, c, row, cells.value(c - 1));
            return row;
        }
        // The first two characters of the key are the floor and the last two the room. For key
        // "0102" the row "0101" is passed, and "0103" has the higher room, so the new row goes in
        // before it. A row on a higher floor stops the search in the same way.
        const bool before = (rowKey.left(2) == key.left(2) && rowKey.right(2) > key.right(2)) ||
                            rowKey.left(2) > key.left(2);
        if (before && !rowKey.isEmpty()) g->InsertRows(row, 1);
        // An empty row is filled as it stands; an occupied one was moved down just above. In both
        // cases the record goes into this row.
        if ((before && !rowKey.isEmpty()) || rowKey.isEmpty()) {
            pasteRow(g, row, rec);
            paintRow(g, row, kRed);
            return row;
        }
    }
}

// Fetches the assessment units. Without beraSaman the grid is emptied and filled in the order of
// the reply; with it each record is merged by mergeUnit and rows the reply does not mention stay.
// Either way the mark of a pending change is dropped first.
int RegistrationTableForm::fetchUnits(const QString& lnr, const QString& mnr, bool beraSaman) {
    core::session().gFaerslaBreytt = 0;
    SpreadGrid* g = sprEignir;
    if (!beraSaman) {
        core::HreinsaToflu(g);
        setWholeGridColor(g, kBlack);
    }
    if (core::SendaBeidni(kUnits, keyText(lnr, mnr), core::session().gBeidniFlagg) != 0) return 0;
    g->setRedraw(false);
    QString rec;
    int n = 0;
    while (core::getRec(rec, 350) == 0) {
        // the work table takes the cell block alone; the fields after it flag the row
        const QString whole = rec;
        // On the work table field 1 holds all the cells and field 2 a flag. In the view the whole
        // record is the row.
        if (!isView()) rec = core::SaekjaSvidOhreinsad(whole, 1);
        const int row = beraSaman ? mergeUnit(g, rec) : ++n;
        if (!beraSaman) pasteRow(g, row, rec);
        // a unit flagged "0" opens its class cell; from then on column 10 keeps the locks the fetches give
        if (!isView() && core::SaekjaSvid(whole, 2) == QStringLiteral("0")) {
            lockCell(g, 10, row, false);
            athugaSfl = false;
        }
    }
    // No open row is added here, unlike the other fetches. After a merge the row count is left as
    // mergeUnit made it.
    if (!beraSaman) g->setMaxRows(n);
    // Notes the name number of the first unit. When it differs from labHeinum, the next main page
    // choice looks the name up again.
    labHeinum2->setCaption(g->GetText(4, 1));
    g->setActiveCell(1, 1);
    g->setRow(1);
    g->setCol(1);
    g->setRedraw(true);
    return 0;
}

// The second field gives a line's state. On the work table "n" is painted green and "v" red; in
// the view "n" lines are left out and "v" is red. The dates pass through LagaDagsetningu before
// the row is pasted.
int RegistrationTableForm::fetchRoomDescriptions(const QString& lnr, const QString& mnr) {
    core::HreinsaToflu(sprRlys);
    int n = 0;
    if (core::SendaBeidni(kRoomDescriptions, keyText(lnr, mnr), core::session().gBeidniFlagg) == 0) {
        sprRlys->setRedraw(false);
        QString rec;
        while (core::getRec(rec, 220) == 0) {
            const QString state = core::SaekjaSvid(rec, 2);
            if (isView()) {
                // the registered table leaves out the lines marked as new
                if (state == QStringLiteral("n")) continue;
                // The counter rises only here, after the skip, so left-out lines leave no empty
                // rows.
                pasteRow(sprRlys, ++n, core::LagaDagsetningu(rec));
                if (state == QStringLiteral("v")) paintRow(sprRlys, n, kRed);
                continue;
            }
            pasteRow(sprRlys, ++n, core::LagaDagsetningu(core::SaekjaSvid(rec, 1)));
            if (state == QStringLiteral("n")) paintRow(sprRlys, n, kGreen);
            else if (state == QStringLiteral("v")) paintRow(sprRlys, n, kRed);
        }
    }
    // Runs after a failed request too, so the emptied grid still gets one open row.
    sprRlys->setMaxRows(n + 1);
    sprRlys->setRedraw(true);
    return 0;
}

// Fetches the shared parts and, from the first record, the division rule that applies to them.
int RegistrationTableForm::fetchSharedParts(const QString& lnr, const QString& mnr) {
    core::HreinsaToflu(sprSumir);
    if (core::SendaBeidni(kSharedParts, keyText(lnr, mnr), core::session().gBeidniFlagg) != 0) return 0;
    sprSumir->setRedraw(false);
    QString rec;
    int n = 0;
    while (core::getRec(rec, 180) == 0) {
        ++n;
        if (n == 1) {
            const QString rule = core::SaekjaSvid(rec, 6, QStringLiteral("\t"));
            const QString letters = isView() ? QStringLiteral("JSP") : QStringLiteral("JSPH");
            // The letter's place in the string is its option index: "S" gives 1 and "H", on the
            // work table only, gives 3. The length is checked first because searching for an empty
            // text finds it at 0, which would choose the first rule when none is given.
            const qsizetype index = rule.size() == 1 ? letters.indexOf(rule) : -1;
            if (index >= 0 && optRegla.exists(int(index))) optRegla(int(index))->setValue(true);
        }
        pasteRow(sprSumir, n, vb::Trim(rec));
        lockCell(sprSumir, 2, n, true);
        // Column 9 is a number kept as text. Empty or 0 paints the row red, anything else black;
        // setting black as well clears a red left from an earlier fetch.
        if (!isView() && sprSumir->MaxCols() >= 9)
            paintRow(sprSumir, n, leadingNumber(sprSumir->GetText(9, n)) == 0 ? kRed : kBlack);
    }
    sprSumir->setMaxRows(n + 1);
    sprSumir->setRedraw(true);
    return 0;
}

// Unlike the other fetches this one returns the request's own result, so a caller can see a
// failure. The grid has already been emptied by then.
int RegistrationTableForm::fetchSummary() {
    core::RequestText texti = keyText(landnr(), mhlnr());
    // Only the view sends this extra field, and it must follow the land and part number.
    if (const char* flag = differences(m_variant).summaryFlag) texti << core::raw(QString::fromUtf8(flag));
    core::showProgress(QStringLiteral("Hreinsa til."));
    SpreadGrid* g = sprEiningar(1);
    core::HreinsaToflu(g);
    const int result = core::SendaBeidni(kSummary, texti, core::session().gBeidniFlagg);
    if (result != 0) return result;
    QString rec;
    int k = 0;
    while (core::getRec(rec, 255) == 0) {
        ++k;
        // every summary line gets its row, below the empty first one
        pasteRow(g, k + 1, rec);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Description fields

void RegistrationTableForm::descriptionChanged() { core::session().gFaerslaBreytt = -1; }

// Enter moves the focus to the next field of the ring, and the remainder closes the circle: from
// txtILyftur, number 17 of 18 counted from 0, it goes to 18 % 18 = 0, which is cmbAfst. Other keys
// pass through untouched.
void RegistrationTableForm::descriptionKeyPress(QWidget* field, int& KeyAscii) {
    if (KeyAscii != 13) return;
    const QList<QWidget*> ring = enterRing();
    const qsizetype i = ring.indexOf(field);
    if (i < 0) return;
    structures::gefaFokus(ring[(i + 1) % ring.size()]);
}

// Remembers the stage code as it was on entry, for cmbBstig_LostFocus to compare with.
void RegistrationTableForm::cmbBstig_GotFocus() {
    registrationState().gFyrraBstig = core::kodiFaerslu(cmbBstig->Text());
}

// When the stage code has really changed, its date becomes today and the building year may follow.
// Passing through the field without a change leaves both alone.
void RegistrationTableForm::cmbBstig_LostFocus() {
    const QString text = cmbBstig->Text();
    const QString code = core::kodiFaerslu(text);
    m_bstig = code;
    if (code == registrationState().gFyrraBstig) return;
    datBdags->setDateValue(adapters::today());
    const QString year = vb::Trim(txtPByggar->Text());
    bool follows = false;
    if (isView()) {
        // The view fills only an empty year, for stage texts beginning with 4 and for B2. The work
        // table uses the longer list in needsBuildingYear and treats a year of "0" as empty too.
        follows = (text.startsWith(u'4') || code == QStringLiteral("B2")) && year.isEmpty();
    } else {
        follows = needsBuildingYear(code) && (year.isEmpty() || year == QStringLiteral("0"));
    }
    // The date was set just above, so its last four characters are this year: "31.12.2020" would
    // give "2020".
    if (follows) txtPByggar->setText(vb::Right(datBdags->Text(), 4));
}

// A right click on any description label opens the same menu, since Index is not used. The session
// gets the land key and part number before the menu opens, with two blanks for gMhlHaed and
// gMhlEining, as the click names neither.
void RegistrationTableForm::Label1_MouseUp(int Index, int Button, int Shift, float X, float Y) {
    (void)Index, (void)Shift, (void)X, (void)Y;
    if (Button != 2) return;
    core::Session& s = core::session();
    s.gMhlLandnr = landnr();
    s.gMhlNumer = mhlnr();
    s.gMhlHaed = QStringLiteral("  ");
    s.gMhlEining = QStringLiteral("  ");
    core::synaSprettivalmynd(QStringLiteral("mnuTalvorn"));
}

// ---------------------------------------------------------------------------------------------
// Remarks

bool RegistrationTableForm::mayEdit() const { return core::session().gBreytingarhamur != 0; }

// Keeps the number of the changed column, where descriptionChanged sets -1. sprAth_LeaveCell
// compares it with the cell being left; elsewhere it is enough that it is not 0.
void RegistrationTableForm::sprAth_Change(int Col, int Row) {
    (void)Row;
    core::session().gFaerslaBreytt = Col;
}

// Paints the changed cell red and stores the remark. The mark is cleared only after storing, so a
// row whose text is blank stores nothing and stays marked.
void RegistrationTableForm::sprAth_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol, (void)NewRow, (void)Cancel;
    core::Session& s = core::session();
    if (s.gFaerslaBreytt != 0 && s.gFaerslaBreytt == Col) {
        sprAth->setBlockMode(false);
        sprAth->setRow(Row);
        sprAth->setCol(Col);
        sprAth->setForeColor(kRed);
    }
    if (s.gFaerslaBreytt != 0 && !vb::Trim(sprAth->GetText(1, Row)).isEmpty()) {
        storeRemark(Row);
        s.gFaerslaBreytt = 0;
    }
}

// Acts only when the user steps forward from the last row with a change pending. With nothing
// changed no row is added, so repeated steps do not pile up empty rows.
void RegistrationTableForm::sprAth_Advance(bool AdvanceNext) {
    if (!AdvanceNext || sprAth->ActiveRow() != sprAth->MaxRows() || core::session().gFaerslaBreytt == 0) return;
    // the remark is stored before a new row is added: a command of the window, as a cell left is
    adapters::raiseAsCommand(sprAth, [this] {
        bool cancel = false;
        sprAth_LeaveCell(sprAth->ActiveCol(), sprAth->ActiveRow(), sprAth->ActiveCol(), sprAth->ActiveRow(), cancel);
        // The new row has to exist before the cursor can be put in it, and by now sprAth_LeaveCell
        // has dealt with the pending remark.
        sprAth->setMaxRows(sprAth->MaxRows() + 1);
        sprAth->setActiveCell(1, sprAth->MaxRows());
    });
}

// Key code 68 is D and shift value 4 is Alt, as Visual Basic numbers them, so Alt+D deletes the
// active remark, in edit mode only.
void RegistrationTableForm::sprAth_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == 68 && Shift == 4 && mayEdit()) adapters::raiseAsCommand(sprAth, [this] { deleteRemark(); });
}

// Deletes the active remark from the database first and from the grid only when that succeeded, so
// the two stay in step. The heading row and rows without text are passed over.
void RegistrationTableForm::deleteRemark() {
    const int row = sprAth->ActiveRow();
    if (row <= 0 || vb::Trim(sprAth->GetText(1, row)).isEmpty()) return;
    // The key is the land number, the part number and the line number from hidden column 2. The
    // values are bound to the placeholders and not written into the statement.
    const int result = core::SendaSql(
        core::SqlShape("delete from einath where landnr = ? and mhlnr = ? and lina = ?"),
        {core::SqlValue::number(vb::Trim(landnr())), core::SqlValue::text(mhlnr()),
         core::SqlValue::number(vb::Trim(sprAth->GetText(2, row)))});
    if (result != 0) {
        core::SetjaStodu(QStringLiteral("Villa : ") + QString::number(result) + QStringLiteral(" eyða færslu"));
        return;
    }
    core::SynaSkilabod(111);
    sprAth->DeleteRows(row, 1);
    sprAth->setMaxRows(sprAth->MaxRows() - 1);
}

// ---------------------------------------------------------------------------------------------
// Assessment units

void RegistrationTableForm::openEignirPicker() {
    // The active cell decides which picker opens: column 4 the names of the land, column 6 the
    // list of uses. Both note this grid as the target and clear the change mark;
    // sprEignir_GotFocus sets the mark again when a choice was made.
    SpreadGrid* g = sprEignir;
    const int row = g->ActiveRow(), col = g->ActiveCol();
    core::PickerState& p = core::pickers();
    if (col == 4) {
        // the cell the grid's handlers addressed last, not the name number: a unit without one gets it here
        g->setBlockMode(false);
        if (vb::Trim(g->Text()).isEmpty()) return;
        g->setRow(row);
        g->setCol(4);
        p.gMarkreitur = g;
        core::session().gFaerslaBreytt = 0;
        core::callHook(core::propertyHooks().FyllaHeitiLandeignar, "FyllaHeitiLandeignar", landnr());
    } else if (col == 6) {
        const QString cell = vb::Trim(g->GetText(6, row));
        // The list of uses starts from the number in the cell, so "510" opens it at 510; an empty
        // cell opens it at 200.
        const int start = cell.isEmpty() ? 200 : int(leadingNumber(cell));
        g->setRow(row);
        g->setCol(6);
        // The active cell must stay on column 6, because sprEignir_GotFocus takes the changed
        // column from it when the picker is done.
        g->setActiveCell(6, row);
        p.gMarkreitur = g;
        core::session().gFaerslaBreytt = 0;
        core::FaNotkunarlista(*core::frmNotk::instance()->lstNotk, start, 999, 0);
    }
}

// A question mark opens the picker for the active cell, in edit mode only.
void RegistrationTableForm::sprEignir_KeyPress(int& KeyAscii) {
    if (KeyAscii == '?' && mayEdit()) adapters::raiseAsCommand(sprEignir, [this] { openEignirPicker(); });
}

// The clicked column decides whether a picker may open; openEignirPicker then reads row and column
// from the active cell.
void RegistrationTableForm::sprEignir_DblClick(int Col, int Row) {
    (void)Row;
    // the view's name column answers a double click in any mode; the work table's pickers need edit mode
    if ((Col == 4 && (isView() || mayEdit())) || (Col == 6 && mayEdit())) openEignirPicker();
}

// Focus coming back with a nonzero gValinnKodi means that a picker closed with a choice. The
// active column is then marked as changed, as if it had been typed, and the picker state is
// cleared so that the next focus does not count the same choice again.
void RegistrationTableForm::sprEignir_GotFocus() {
    core::PickerState& p = core::pickers();
    if (p.gValinnKodi == 0) return;
    core::session().gFaerslaBreytt = sprEignir->ActiveCol();
    p.gValinnKodi = 0;
    p.gValinnTexti.clear();
    p.gMarkreitur = nullptr;
}

}  // namespace registration
