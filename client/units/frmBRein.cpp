/*
 * Shows and edits the units of one structure: a header and a locked floors grid stand above tabs
 * with the size, valuation and inspection grids and the command buttons. Form_Load takes the
 * session's rights and the valuation method's first letter and lays the grids out to match. The
 * session's gBreytt flag ties the editing together: a cell change sets it, and the leave-cell
 * handlers check the cell, then store the row once the cursor goes to another row. Closing in edit
 * mode prepares a valuation run and reloads the structure, unless a run was completed here.
 */
#include "frmBRein.h"

#include "beidni.h"
#include "requesttext.h"
#include "dates.h"
#include "frmBstig.h"
#include "frmNotk.h"
#include "inputgate.h"
#include "kodalistar.h"
#include "messageservice.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "valmyndir.h"
#include "vbscreen.h"
#include "velja.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmNyhaed.h"
#include "frmSBygg.h"
#include "modBRein.h"
#include "recordwindows.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "toflur.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace units {

using namespace adapters;

namespace {

constexpr long kDarkBlue = 0x800000;        // red 0, green 0, blue 128
// The high byte 80 marks a Windows system colour index, so these two follow the user's colour
// scheme instead of holding an RGB value.
constexpr long kTooltipBack = 0x80000018;
constexpr long kTooltipText = 0x80000017;

// Decides which of a Column's optional fields setUpColumns reads; a new kind needs its own case
// there, or the column keeps the grid's default cell type.
enum class Kind { Pic, Float, Whole, Text, Date };

// One column of a grid as the form defines it. Header lines are joined by a line feed.
struct Column {
    const char* header;
    int width;
    Kind kind;
    const char* mask = "";      // Pic
    double min = 0, max = 0;    // Float and Whole; Date: the earliest year in min
    int decimals = 0;           // Float
    int align = -1;             // Text and Whole: 0 left, 1 right, 2 centre; -1 the kind's own
    bool courier = false;       // the grade columns' fixed-pitch font
    int charSet = 0;            // Text: 2 letters and digits
    const char* dateSep = nullptr;  // Date: nullptr the user's separator
};

// The mask also fixes where the later checks look: with "9XU" the quality letter is character 2
// and the condition letter the last.
Column pic(const char* h, int w, const char* mask, bool courier = false) {
    Column c{h, w, Kind::Pic};
    c.mask = mask;
    c.courier = courier;
    return c;
}
// A max of 0 means no range: setUpColumns then leaves the grid's own limits in place.
Column flt(const char* h, int w, int decimals, double max) {
    Column c{h, w, Kind::Float};
    c.decimals = decimals;
    c.max = max;
    return c;
}
// The allowed range runs from 0 to max and is set even when max is 0, unlike in flt.
Column whole(const char* h, int w, double max, int align = -1) {
    Column c{h, w, Kind::Whole};
    c.max = max;
    c.align = align;
    return c;
}
// The alignment has no default here because setUpColumns passes it on unconditionally for Text; -1
// would reach the grid as it is.
Column text(const char* h, int w, int align, int charSet = 0) {
    Column c{h, w, Kind::Text};
    c.align = align;
    c.charSet = charSet;
    return c;
}
// The year is kept in min and becomes 1 January of that year in setUpColumns: 1900 gives
// "19000101".
Column date(const char* h, int w, int fromYear, const char* sep = nullptr) {
    Column c{h, w, Kind::Date};
    c.min = fromYear;
    c.dateSep = sep;
    return c;
}

// Columns that several grids share. The lists below copy them on their first call, after these
// constants have been built.
const Column kRymi = pic("Rými\nhæð\nröð", 5, "X9-99");
const Column kEignTeng = pic("Eign/\nteng.", 5, "X9-99");
const Column kNotkunTexti = text("Notkun\ntexti", 15, 0);

// Columns of the floors grid, which layoutGrids locks as a whole; the zero maxima leave its
// figures without a range.
const QList<Column>& haedColumns() {
    static const QList<Column> cols = {pic("H", 3, "XX"), flt("Flatarmál", 9, 1, 0), flt("Rúmmál", 9, 1, 0),
                                       flt("Útv.flatarmál", 9, 1, 0)};
    return cols;
}

// The place in this list, counted from 1, is the column number the handlers use: 1 the unit key, 4
// and 5 the usage code and its text, 8 the area, 14 to 16 the factors, 17 and 18 the locked cells.
// Inserting or moving a column means changing sprVNot_LeaveCell, sprVNot_KeyPress, layoutGrids and
// the stored record with it.
const QList<Column>& vnotColumns() {
    static const QList<Column> cols = {
        kRymi,
        whole("Ei\ngn", 2, 3, 2),
        kEignTeng,
        whole("Not\nkun", 4, 999),
        text("Notkun\ntexti", 18, 0),
        whole("Ib\nfla\ntar\nmál", 3, 600),
        text("B\no\ntn\nfl.", 2, 2),
        flt("Flatarmál\nm2", 6, 1, 999999.9),
        flt("M.s.h\nm", 5, 1, 99.9),
        flt("Rúmmál\nm3", 6, 1, 99999.9),
        text("Aths", 10, 0),
        flt("Flatarmál\nútveggja", 6, 1, 999999.9),
        flt("Svala ferm", 4, 1, 999.9),
        flt("V\næ\ng\ni", 5, 2, 9.99),
        flt("Jarð\nvegs\nstuð.", 5, 2, 9.99),
        flt("Hæðar\nstuð.", 7, 4, 9.9999),
        whole("E\nfj", 3, 999),
        flt("Skipti.ein", 6, 1, 999999.9),
    };
    return cols;
}

// FyllaBMat builds its rows in exactly this order of 25 columns, and the handlers use fixed
// numbers: 9 the building stage, 8, 10 and 20 the dates, 22 and 23 the pair that is locked by
// valuation method.
const QList<Column>& bmatColumns() {
    static const QList<Column> cols = {
        kRymi,
        whole("Ei\ngn", 2, 9),
        kEignTeng,
        whole("Not\nkun", 3, 999),
        kNotkunTexti,
        text("S\na\nm\nþ", 2, 1),
        text("M\ns\nt\ni", 2, 0, 2),
        date("Dag\nsetning\nmstigs", 10, 1900),
        text("B\ns\nt\ni", 2, 0, 2),
        date("Dag\nsetning\nbstigs", 10, 1900),
        whole("B\nS\na\ng", 2, 9),
        whole("Fj\nh\næ\nð", 3, 99),
        whole("S\nt\no\nf.", 2, 9),
        whole("H\ne\nr\nb", 3, 99),
        whole("E\nl\nd\nh", 2, 9),
        whole("G\ne\ny\nm", 2, 9),
        whole("Þ\nv\no\ntt", 2, 9),
        whole("S\né\nr\nst", 2, 9),
        whole("G\nu\nf.\nb", 2, 9),
        date("Dag\nsetning\nskoðunnar", 10, 1900),
        text("A\nf\ns\nk", 2, 1),
        pic("Afsk\nár", 5, "9999"),
        flt("Mats\nleið\nrétt\ning", 7, 4, 9.9999),
        whole("EST", 8, 99999999),
        whole("AEST", 8, 99999999),
    };
    return cols;
}

// Used for method letter B. The building year in column 6 puts the inspection date in column 7,
// and the masks of columns 9 to 17 match the character positions tested in sprBSkod_LeaveCell.
const QList<Column>& bskodColumnsB() {
    static const QList<Column> cols = {
        kRymi,
        whole("E\ni\ng\nn", 2, 9),
        kEignTeng,
        whole("Not\nkun", 3, 999),
        kNotkunTexti,
        pic("Bygg\ninga\nár", 5, "9999", true),
        date("Dagsetn-\ning\nskoðunnar", 10, 1900, "/"),
        whole("Flo\nkk\nur", 4, 999),
        pic("V\ne\ng\ng", 2, "9", true),
        pic("V\neit\nur\nHRV", 4, "999", true),
        pic("O\np\nn\na", 2, "9", true),
        pic("G\nl\nu\ngg", 2, "9", true),
        pic("I\nn\nv\nF", 2, "9", true),
        pic("G\no\nlf\nG", 2, "X", true),
        pic("Bíl\nhur\nðir\nFG", 3, "9X", true),
        pic("Úti\nhur\nðir\nFG", 3, "9X", true),
        pic("E\ni\nn\nA", 2, "U", true),
    };
    return cols;
}

// Used for the methods other than B and H. The date stands in column 6, so skodDagsDalkur has to
// tell the two layouts apart.
const QList<Column>& bskodColumnsOther() {
    static const QList<Column> cols = {
        kRymi,
        whole("Ei\ngn", 2, 999),
        kEignTeng,
        text("Not\nkun", 3, 1),
        kNotkunTexti,
        date("Dagsetning\nskoðunar", 10, 1700, "/"),
        whole("Flk\nnr", 3, 999),
        pic("Glu\ngg\nar\nGÁ", 3, "XU", true),
        pic("Úti\nhurð\nir\nFGÁ", 4, "9XU", true),
        pic("Bíl\nskú.\nhurð\nFGÁ", 4, "9XU", true),
        pic("Ve\ng\ng\nG", 2, "X", true),
        pic("Fr.\ngó\nlf\nGÁ", 3, "XU", true),
        pic("L\no\nft\nG", 2, "X", true),
        pic("Fastar\ninn\nrétt\nLmGÁ", 5, "99XU", true),
        pic("Inni\nhurð\nir\nFjGÁ", 5, "99XU", true),
        pic("Hrein\nlætis\ntæki\nBSKGÁ", 6, "999XU", true),
        pic("R\na\nf\nG", 2, "X", true),
    };
    return cols;
}

// Cell kinds, headers and widths of every column, the grid's text colour and header shading.
void setUpColumns(SpreadGrid* grid, const QList<Column>& cols, double headerHeight) {
    // The loop first addresses a whole column, then applies the settings of its kind; the caller
    // sets row counts, locks and operation mode afterwards.
    const core::Session& s = core::session();
    grid->setShadowColor(s.gSkuggalitur);
    grid->setMaxCols(int(cols.size()));
    grid->setBlockMode(false);
    // Row -1 with column -1 addresses the whole grid, so the text colour is set once; with a
    // column number, row -1 means that whole column.
    grid->setRow(-1);
    grid->setCol(-1);
    grid->setForeColor(kDarkBlue);
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        grid->setCol(i + 1);
        grid->setRow(-1);
        switch (c.kind) {
        case Kind::Pic:
            grid->setCellType(int(SpreadCellType::Pic));
            grid->setTypePicMask(QString::fromUtf8(c.mask));
            // The two-character mask starts out as two spaces, the same length as a filled-in
            // code; other masks start empty.
            grid->setTypePicDefaultText(QString::fromUtf8(c.mask) == QLatin1String("XX") ? QStringLiteral("  ")
                                                                                          : QString());
            break;
        case Kind::Float:
            grid->setCellType(int(SpreadCellType::Float));
            grid->setTypeFloatDecimalPlaces(c.decimals);
            // The number signs come from the session as text, and the cell takes one character,
            // hence the first of each.
            grid->setTypeFloatDecimalChar(vb::Left(s.gTugamerki, 1));
            grid->setTypeFloatSepChar(vb::Left(s.gTugaskil, 1));
            if (c.max > 0) {
                grid->setTypeFloatMin(c.min);
                grid->setTypeFloatMax(c.max);
            }
            break;
        case Kind::Whole:
            grid->setCellType(int(SpreadCellType::Integer));
            // whole() leaves min at 0, so the lower limit is 0 and negative numbers are kept out.
            grid->setTypeIntegerMin(qint64(c.min));
            grid->setTypeIntegerMax(qint64(c.max));
            if (c.align >= 0) grid->setTypeHAlign(c.align);
            break;
        case Kind::Text:
            grid->setCellType(int(SpreadCellType::Edit));
            grid->setTypeHAlign(c.align);
            if (c.charSet) grid->setTypeEditCharSet(c.charSet);
            break;
        case Kind::Date:
            grid->setCellType(int(SpreadCellType::Date));
            grid->setTypeDateFormat(1);
            grid->setTypeDateCentury(true);
            // The inspection grids' dates give a fixed slash; the valuation grid's dates pass no
            // separator and follow the session's.
            grid->setTypeDateSeparator(c.dateSep ? QString::fromUtf8(c.dateSep) : vb::Left(s.gDagsSkil, 1));
            grid->setTypeDateMin(QString::number(int(c.min)) + QStringLiteral("0101"));
            grid->setTypeDateMax(QStringLiteral("21001231"));
            break;
        }
        if (c.courier) {
            grid->setFontName(QStringLiteral("Courier"));
            grid->setFontSize(8.25);
        }
    }
    grid->setRowHeight(0, headerHeight);
    for (int i = 0; i < cols.size(); ++i)
        core::SnidaReit(grid, QString::fromUtf8(cols[i].header), qint16(i + 1), qint16(cols[i].width));
    // Row 0 is the header row. Its font is set after the loops, so it holds also above columns
    // that were given Courier.
    grid->setRow(0);
    grid->setCol(-1);
    grid->setFontName(QStringLiteral("MS Sans Serif"));
    grid->setFontSize(8.25);
}

// Locks the columns from..to over all rows. It only adds locks, and turns block mode off again,
// since the cell helpers further down address one cell at a time.
void lockColumns(SpreadGrid* grid, int from, int to) {
    grid->setBlockMode(true);
    grid->setCol(from);
    grid->setCol2(to);
    grid->setRow(-1);
    grid->setRow2(-1);
    grid->setLock(true);
    grid->setBlockMode(false);
}

// The waste bin that units are dragged onto to delete them.
QPixmap wasteBin() {
    // Drawn in code, so no image file is needed; the same picture serves as Image1 and as the drag
    // icon.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 60), 2));
    g.setBrush(QColor(170, 170, 170));
    g.drawRect(8, 9, 16, 20);
    g.drawLine(5, 7, 27, 7);
    g.drawRect(13, 3, 6, 4);
    for (int x : {12, 16, 20}) g.drawLine(x, 12, x, 26);
    return p;
}

}  // namespace

frmBRein* frmBRein::instance() { return globalForm<frmBRein>().get(); }
frmBRein* frmBRein::ifLoaded() { return globalForm<frmBRein>().ifLoaded(); }

// build comes first because wireHandlers connects the widgets it creates. The grids get their
// columns in Form_Load, when rights and valuation method can be read.
frmBRein::frmBRein(QWidget* parent) : VbForm(QStringLiteral("frmBRein"), parent) {
    setCaption(QStringLiteral("Notaeiningar"));
    build();
    wireHandlers();
}

void frmBRein::build() {
    // These boxes and the number fields below begin as children of the window; the header loop
    // further down moves them into Frame4.
    auto box = [this](const char* n) {
        auto* t = named(new VbTextBox(this), QString::fromUtf8(n));
        return t;
    };
    auto number = [this](const char* n) {
        auto* f = named(new FpDoubleSingle(this), QString::fromUtf8(n));
        f->setMinValue(-9000000000.0);
        f->setMaxValue(9000000000.0);
        return f;
    };
    Panel3D1 = named(new VbPanel(this), QStringLiteral("Panel3D1"));
    txtHeiti = named(new VbLabel(Panel3D1), QStringLiteral("txtHeiti"));
    txtPStadgr = named(new FpMask(Panel3D1), QStringLiteral("txtPStadgr"));
    // mhlnr takes the last two characters of this field, so the mask has to end with the structure
    // number.
    txtPStadgr->setMask(QStringLiteral("&&&&-&& &&&&&&&&-&&"));
    txtPStadgr->setControlType(1);
    Frame4 = named(new VbFrame(this), QStringLiteral("Frame4"));
    txtPByggar = named(new FpMask(Frame4, QStringLiteral("####")), QStringLiteral("txtPByggar"));
    txtPFjHaed = named(new FpMask(Frame4, QStringLiteral("##")), QStringLiteral("txtPFjHaed"));
    txtFBrm2 = number("txtFBrm2");
    txtFBrm3 = number("txtFBrm3");
    txtFEst = number("txtFEst");
    txtFAest = number("txtFAest");
    txtPAfst = box("txtPAfst");
    txtPEfnu = box("txtPEfnu");
    txtPBstig = box("txtPBstig");
    txtPTegmat = box("txtPTegmat");
    Frame5 = named(new VbFrame(QStringLiteral("Hæðir"), this), QStringLiteral("Frame5"));
    sprHaed = named(new SpreadGrid(Frame5), QStringLiteral("sprHaed"));

    tabRein = named(new VbTab(this), QStringLiteral("tabRein"));
    // The page order gives the tab indexes 0 to 3 that tabRein_Click, tabRein_KeyPress and
    // focusShownPage switch on.
    QWidget* p0 = tabRein->addPage(QStringLiteral("&Stærðir"));
    QWidget* p1 = tabRein->addPage(QStringLiteral("&Lýsing"));
    QWidget* p2 = tabRein->addPage(QStringLiteral("S&koðun"));
    QWidget* p3 = tabRein->addPage(QStringLiteral("&Aðgerðir"));
    sprVNot = named(new SpreadGrid(p0), QStringLiteral("sprVNot"));
    butNylina = named(new VbButton(QStringLiteral("Ný lína"), p0), QStringLiteral("butNylina"));
    butNyhaed = named(new VbButton(QStringLiteral("Ný nr"), p0), QStringLiteral("butNyhaed"));
    Image1 = named(new VbImage(p0), QStringLiteral("Image1"));
    Image1->setPicture(wasteBin());
    Image1->setFixedSize(36, 36);
    HScroll1 = named(new VbHScroll(p0), QStringLiteral("HScroll1"));
    // Just two positions: 0 shows the grid from column 1 and 1 shows it from column 11, see
    // HScroll1_Change.
    HScroll1->setMin(0);
    HScroll1->setMax(1);
    sprBMat = named(new SpreadGrid(p1), QStringLiteral("sprBMat"));
    sprBSkod = named(new SpreadGrid(p2), QStringLiteral("sprBSkod"));
    Frame6 = named(new VbFrame(p3), QStringLiteral("Frame6"));
    // The place of a caption is the button's index, which butAdg_Click switches on and Form_Load
    // uses to enable the first three.
    const char* captions[] = {"&Reikna hæðir", "V&illuleit", "&Vélmat", "Til &baka"};
    for (int i = 0; i < 4; ++i)
        butAdg.add(named(new VbButton(QString::fromUtf8(captions[i]), Frame6), QStringLiteral("butAdg")), i);
    // As the cancel button it also answers the Escape key.
    butAdg(3)->setCancel(true);

    // ---- layout
    auto* top = new QHBoxLayout(Panel3D1);
    top->addWidget(txtHeiti, 1);
    top->addWidget(txtPStadgr);
    auto* head = new QGridLayout(Frame4);
    const QList<QPair<const char*, QWidget*>> rows = {
        {"Byggingaár", txtPByggar}, {"Hæðir", txtPFjHaed},  {"Fermetrar", txtFBrm2},   {"Rúmmetrar", txtFBrm3},
        {"EST", txtFEst},           {"AEST", txtFAest},     {"Afstaða", txtPAfst},     {"Útveggir", txtPEfnu},
        {"Byggingastig", txtPBstig}, {"Matsaðferð", txtPTegmat}};
    for (int i = 0; i < rows.size(); ++i) {
        // Five pairs go down, then the next five start two columns to the right: entry 7 lands in
        // row 7 % 5 = 2, its label in column 7 / 5 * 2 = 2 and its field in column 3.
        const int r = i % 5, c = (i / 5) * 2;
        head->addWidget(new VbLabel(QString::fromUtf8(rows[i].first), Frame4), r, c);
        rows[i].second->setParent(Frame4);
        head->addWidget(rows[i].second, r, c + 1);
    }
    auto* floors = new QVBoxLayout(Frame5);
    floors->addWidget(sprHaed);
    sprHaed->setMinimumWidth(260);
    auto* upper = new QHBoxLayout;
    upper->addWidget(Frame4, 3);
    upper->addWidget(Frame5, 2);

    auto* g0 = new QGridLayout(p0);
    g0->addWidget(sprVNot, 0, 0, 1, 4);
    g0->addWidget(HScroll1, 1, 0, 1, 4);
    g0->addWidget(butNylina, 2, 0);
    g0->addWidget(butNyhaed, 2, 1);
    // The empty column 2 takes the spare width and pushes the bin to the right edge, away from the
    // two buttons.
    g0->setColumnStretch(2, 1);
    g0->addWidget(Image1, 2, 3);
    (new QVBoxLayout(p1))->addWidget(sprBMat);
    auto* l2 = new QHBoxLayout(p2);
    l2->addWidget(sprBSkod);
    auto* l3 = new QVBoxLayout(p3);
    l3->addWidget(Frame6);
    l3->addStretch(1);
    auto* b = new QHBoxLayout(Frame6);
    for (int i = 0; i < 4; ++i) b->addWidget(butAdg(i));
    b->addStretch(1);

    auto* all = new QVBoxLayout(this);
    all->addWidget(Panel3D1);
    all->addLayout(upper);
    all->addWidget(tabRein, 1);
    resize(900, 640);
}

// Qt widgets are connected by signal, while SpreadGrid offers callback members; those that pass
// cancel by reference let the handler keep the cursor in the cell.
void frmBRein::wireHandlers() {
    butAdg.wire([this](VbButton* b, int i) { connect(b, &VbButton::Click, this, [this, i] { butAdg_Click(i); }); });
    connect(butNylina, &VbButton::Click, this, &frmBRein::butNylina_Click);
    connect(butNyhaed, &VbButton::Click, this, &frmBRein::butNyhaed_Click);
    // Focus reaching one of these boxes is sent on to the shown page, so they serve for display
    // and not for typing.
    for (VbTextBox* t : {txtPAfst, txtPBstig, txtPEfnu, txtPTegmat})
        connect(t, &EditBase::GotFocus, this, &frmBRein::header_GotFocus);
    // A changed cell marks the row for its store; leaving a valuation or inspection grid abandons it.
    for (SpreadGrid* g : {sprVNot, sprBMat, sprBSkod}) g->onChange = [](int, int) { core::session().gBreytt = 1; };
    // sprVNot is left out here: its mark outlives a loss of focus and is cleared by its leave-cell
    // handler or before the usage picker opens.
    for (SpreadGrid* g : {sprBMat, sprBSkod}) g->onLostFocus = [] { core::session().gBreytt = 0; };
    sprVNot->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { sprVNot_LeaveCell(c, r, nc, nr, cancel); };
    sprVNot->onKeyPress = [this](int& k) { sprVNot_KeyPress(k); };
    sprVNot->onGotFocus = [this] { sprVNot_GotFocus(); };
    sprVNot->onAdvance = [this](bool next) { sprVNot_Advance(next); };
    sprVNot->onMouseDown = [this](int b, int sh, int x, int y) { sprVNot_MouseDown(b, sh, x, y); };
    sprVNot->onMouseUp = [this](int b, int sh, int x, int y) { sprVNot_MouseUp(b, sh, x, y); };
    sprVNot->setDragIcon(wasteBin());
    sprVNot->onDragOverOther = [this](QWidget* target, int, int, int state) {
        if (target == Image1) Image1_DragOver(state);
    };
    // A drop has an effect on the bin alone; a row let go over another widget is left as it is.
    sprVNot->onDragDropOther = [this](QWidget* target, int, int) {
        if (target == Image1) Image1_DragDrop();
    };
    connect(HScroll1, &VbHScroll::Change, this, &frmBRein::HScroll1_Change);
    connect(tabRein, &VbTab::Click, this, &frmBRein::tabRein_Click);
    connect(tabRein, &VbTab::KeyPress, this, &frmBRein::tabRein_KeyPress);
    sprBMat->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { sprBMat_LeaveCell(c, r, nc, nr, cancel); };
    sprBMat->onKeyPress = [this](int& k) { sprBMat_KeyPress(k); };
    sprBMat->onDblClick = [this](int c, int r) { sprBMat_DblClick(c, r); };
    sprBMat->onEditMode = [this](int c, int r, int mode, bool changed) { sprBMat_EditMode(c, r, mode, changed); };
    sprBMat->onMouseDown = [this](int b, int sh, int x, int y) { sprBMat_MouseDown(b, sh, x, y); };
    sprBMat->onMouseUp = [this](int b, int sh, int x, int y) { sprBMat_MouseUp(b, sh, x, y); };
    sprBSkod->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { sprBSkod_LeaveCell(c, r, nc, nr, cancel); };
    sprBSkod->onEditMode = [this](int c, int r, int mode, bool changed) { sprBSkod_EditMode(c, r, mode, changed); };
    sprBSkod->onAdvance = [this](bool next) { sprBSkod_Advance(next); };
}

// The first letter of the method text steers the checks, the store calls and the tab loads, so the
// text must begin with it.
QString frmBRein::tegund() const { return vb::Left(txtPTegmat->Text(), 1); }
// The parcel number comes off the floors grid rather than from a header field, so requests depend
// on that grid having been stamped first.
QString frmBRein::landnr() const { return stampedParcel(sprHaed); }
QString frmBRein::mhlnr() const { return vb::Right(txtPStadgr->Text(), 2); }
// the tabs' key, parcel and structure joined: both filled by the program
core::RequestText frmBRein::parcelKey() const { return core::RequestText::bare({core::raw(landnr()), core::raw(mhlnr())}); }

void frmBRein::Form_Load() {
    const core::Session& s = core::session();
    core::MidjaForm(this);
    // Form_Unload reads this flag; it has to start false, or closing would skip the preparation
    // because of an earlier window's run.
    unitsState().gVelmatKeyrt = false;
    setBackColor(txtPStadgr, s.gSkuggalitur);
    setBackColor(txtHeiti, s.gSkuggalitur);
    setBackColor(Panel3D1, s.gSkuggalitur);

    // The layout is chosen from the structure window's combo, while later code asks tegund(), the
    // header's own text. The two first letters must agree, or rows of one inspection layout would
    // be written into the other's columns.
    const QString kind = vb::Left(structures::frmSBygg::instance()->cmbTegmat->Text(), 1);
    // Set before layoutGrids, since setGridMode reads it. Any nonzero value counts here; several
    // writing commands, such as butNylina_Click, test for exactly 1.
    m_editMode = s.gRettarSvar != 0 && s.gGrunnur != 0;
    layoutGrids(kind);

    // The fourth button, which closes the window, stays usable without edit rights.
    for (VbButton* btn : {butAdg(0), butAdg(1), butAdg(2)}) adapters::setEnabled(btn, m_editMode);
    if (!m_editMode) {
        adapters::setEnabled(butNylina, false);
        adapters::setEnabled(butNyhaed, false);
    }
    tabRein->setTab(0);
}

void frmBRein::layoutGrids(const QString& kind) {
    setUpColumns(sprHaed, haedColumns(), 10);
    sprHaed->setMaxRows(20);
    sprHaed->setRow(-1);
    sprHaed->setCol(-1);
    sprHaed->setLock(true);

    setUpColumns(sprVNot, vnotColumns(), 40);
    // Hidden rather than dropped: the cell is still part of the record that sprVNot_LeaveCell
    // stores, and the columns after it keep their numbers.
    sprVNot->setColHidden(7, true);
    sprVNot->setMaxRows(1);
    // Column 18 is worked out by sprVNot_LeaveCell and 17 is filled with 0 when blank, so neither
    // is open for typing.
    setGridMode(sprVNot, {17, 18});
    // The colours tell locked cells from open ones, which matters when the two stand side by side;
    // in read mode the whole grid is locked.
    if (m_editMode) {
        sprVNot->setLockBackColor(kTooltipBack);
        sprVNot->setLockForeColor(kTooltipText);
    }
    sprVNot->setActiveCell(1, 1);

    setUpColumns(sprBMat, bmatColumns(), 40);
    setGridMode(sprBMat, {1, 2, 3, 4, 5, 7, 8});
    // Column 20 is shown for method H alone. Hiding it leaves the column numbers used by FyllaBMat
    // untouched.
    if (kind != QLatin1String("H")) sprBMat->setColHidden(20, true);

    // Method H gets no inspection page, so sprBSkod is left without columns. FyllaBSkod turns H
    // away before it writes a cell.
    if (kind == QLatin1String("H")) {
        adapters::setVisible(sprBSkod, false);
        return;
    }
    // The kind "B" grid is narrower and stands further in.
    sprBSkod->setMaximumWidth(kind == QLatin1String("B") ? twipsToPixels(9030) : twipsToPixels(10010));
    // The margins are given in twips, 1440 to the inch: at 96 dots per inch 420 twips make 28
    // pixels.
    sprBSkod->parentWidget()->layout()->setContentsMargins(
        kind == QLatin1String("B") ? twipsToPixels(1330) : twipsToPixels(420), 6, 6, 6);
    setUpColumns(sprBSkod, kind == QLatin1String("B") ? bskodColumnsB() : bskodColumnsOther(), 40);
    sprBSkod->setMaxRows(1);
    setGridMode(sprBSkod, {1, 2, 3, 4, 5, 6});
}

void frmBRein::setGridMode(SpreadGrid* grid, const QList<int>& lockedCols) {
    // In read mode the column list does not matter: the whole grid is locked and its own clipboard
    // keys are off as well.
    if (!m_editMode) {
        grid->setRow(-1);
        grid->setCol(-1);
        grid->setLock(true);
        grid->setOperationMode(1);
        grid->setAutoClipboard(false);
        return;
    }
    grid->setOperationMode(0);
    grid->setAutoClipboard(true);
    // The listed columns are locked and no lock is taken off here, so this expects a grid whose
    // columns have just been set up.
    for (int c : lockedCols) lockColumns(grid, c, c);
}

void frmBRein::Form_Activate() { core::SynaForm(this); }

// Finds the place to type on the page that is shown; without a visible inspection grid the focus
// goes to the first command button.
void frmBRein::focusShownPage() {
    switch (tabRein->Tab()) {
    case 0: sprVNot->setFocus(); break;
    case 1: sprBMat->setFocus(); break;
    case 2:
        if (adapters::Visible(sprBSkod)) {
            sprBSkod->setFocus();
            break;
        }
        [[fallthrough]];
    default: butAdg(0)->setFocus(); break;
    }
}

void frmBRein::header_GotFocus() { focusShownPage(); }

// sprVNot_LeaveCell also calls this with 0 after storing a row, so case 0 must work without a
// click.
void frmBRein::butAdg_Click(int Index) {
    switch (Index) {
    case 0: SetjaSummuformulur(); break;
    case 1:
        // The box saying that the sums agree is shown for a zero answer; otherwise this method
        // adds no message of its own.
        if (AthugaEiningastaerdir() == 0) core::BirtaBodBox(QStringLiteral("Einingasummur í lagi"), 0);
        break;
    case 2: Velmat(); break;
    case 3: Unload(); break;
    default: break;
    }
}

// svar comes back as 0 when the server took the request and -1 otherwise, whatever the code was.
// Velmat goes on at 0, and Form_Unload reloads the structure from 0 up.
void frmBRein::UndirbuaVelmatskeyrslu(const QString& landnr, const QString& mhlnr, int& svar) {
    const int r = core::SendaBeidni(584, core::RequestText{core::raw(landnr), core::raw(mhlnr)}, 0);
    svar = r == 0 ? 0 : -1;
    // the run goes on from a prepared one: what it comes to is the word
    if (r == 0) core::showProgressMessage(106);
    else core::SynaSkilabod(105);
}

// Runs in order: ask, prepare with 584, start with 504, poll with 509 until the answer is 0, then
// fetch the result with 508. Leaving at an earlier step keeps gVelmatKeyrt false, so closing the
// window still prepares and reloads.
void frmBRein::Velmat() {
    const QString k = tegund();
    if (k == QLatin1String("M") || k == QLatin1String("H")) {
        core::SynaSkilabod(123);
        return;
    }
    // Copied once at the start: the poll lets events run, and the later steps must go on with the
    // same key whatever happens to the controls meanwhile.
    const QString parcel = landnr();
    const QString structure = mhlnr();
    const core::RequestText key{core::raw(parcel), core::raw(structure)};
    // 4 + 32 asks a yes/no question with the question icon, and 6 is the Yes answer.
    if (core::BirtaBodBox(QStringLiteral("Reikna nýtt vélmat fyrir ") + key.text(), 4 + 32) != 6) return;
    core::Session& s = core::session();
    if (s.gRettarSvar != 1 || s.gGrunnur != 1) return;
    int svar = 0;
    UndirbuaVelmatskeyrslu(parcel, structure, svar);
    if (svar != 0) return;
    if (core::SendaBeidni(504, key, 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að skrá færslu. SQL-villa:=") + s.gSvarhaus.Skilakodi, 16);
        core::SynaSkilabod(105);
        return;
    }
    {
        // Tied to this block, so the hourglass goes when the block ends or one of the returns
        // inside it is taken.
        core::ScopedHourglass hourglass;
        for (;;) {
            adapters::doEvents();
            // doEvents can let the program's windows close; with none left the polling stops.
            if (adapters::formsCount() == 0) break;
            // no bound is set on the poll: the clerk's way out or the main window's close box ends it
            if (adapters::stopAsked()) {
                core::SetjaStodu(QStringLiteral("Vélmat stöðvað"));
                return;
            }
            const int r = core::SendaBeidni(509, core::RequestText::bare({core::raw(parcel)}), 0);
            // Two answers are read from one request: a nonzero return code means refusal and ends
            // the run, while a nonzero r with a zero return code means the run is still going and
            // the loop asks again.
            if (core::returnCode(s.gSvarhaus) != 0) {
                // A refused poll would be refused again at once: the run ends here.
                core::SynaSkilabod(105);
                return;
            }
            if (r == 0) break;
        }
        if (core::SendaBeidni(508, key, 1) != 0) {
            core::FelaStundaglas();
            core::SynaSkilabod(105);
            return;
        }
    }
    QString faersla;
    const int lesid = core::getRec(faersla, 255);
    // The first record of the reply goes to the status line as the result; without one the line is
    // blanked.
    core::SetjaStodu(lesid == 0 ? faersla : QString());
    // The key is put in the session before the windows close, as the controls it came from go with
    // them.
    s.gLandnr = parcel;
    s.gMhlNumer = structure;
    // Set before Unload, because Form_Unload would otherwise prepare a new run and reload the
    // structure.
    unitsState().gVelmatKeyrt = true;
    // A record was read, so the reply may hold more, and the rest is read off here. After a failed
    // first read there is nothing to take.
    if (lesid == 0) core::drainReply(255);
    if (structures::frmSBygg* f = structures::frmSBygg::ifLoaded()) f->Unload();
    Unload();
}

void frmBRein::Form_Unload(int&) {
    const core::Session& s = core::session();
    // Nothing is prepared in read mode or after a run completed by Velmat.
    if (s.gRettarSvar != 1 || s.gGrunnur != 1 || unitsState().gVelmatKeyrt) return;
    const QString parcel = landnr();
    const QString structure = mhlnr();
    int svar = 0;
    UndirbuaVelmatskeyrslu(parcel, structure, svar);
    if (svar >= 0) {
        // Goes through the hook that installHooks fills, so this form does not call the structure
        // loader directly.
        core::callHook(structures::structureHooks().FaByggingarmatshluta, "FaByggingarmatshluta", parcel,
                             structure, 422);
    } else {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að uppfæra flatarmál. SQL-villa:=") + s.gSvarhaus.Skilakodi, 16);
    }
}

void frmBRein::butNylina_Click() {
    const core::Session& s = core::session();
    if (s.gRettarSvar == 1 && s.gGrunnur == 1) {
        // The new line goes in above the active row and pushes that row down by one; the question
        // shows its key.
        const int row = sprVNot->ActiveRow();
        const QString id = sprVNot->GetText(1, row);
        if (core::BirtaBodBox(QStringLiteral("Búa til nýja línu á undan ") + id, 4 + 32) == 6) {
            // The inserted row takes the column formats; its key stays open until it is stored.
            sprVNot->InsertRows(row, 1);
            sprVNot->setBlockMode(false);
            sprVNot->setCol(1);
            sprVNot->setRow(row);
            // Stored rows have their key cell locked by sprVNot_LeaveCell, and an inserted row
            // must not share that lock.
            sprVNot->setLock(false);
        }
    }
    sprVNot->setFocus();
}

void frmBRein::butNyhaed_Click() {
    const int row = sprVNot->ActiveRow();
    sprVNot->setCol(1);
    sprVNot->setRow(row);
    const QString id = sprVNot->Text();
    if (core::BirtaBodBox(QStringLiteral("Breyta hæðar og raðnúmeri ") + id, 4 + 32) != 6) return;
    frmNyhaed* d = frmNyhaed::instance();
    d->Frame1->setCaption(d->Frame1->Caption() + QLatin1Char(' ') + landnr());
    d->txtPMhl->setText(mhlnr());
    // The old key fills both fields, so the clerk starts from it and changes just the part that
    // differs.
    d->txtPHaedein->setText(id);
    d->txtPNyhaedein->setText(id);
    // Shown modally: this method waits here until the dialog is closed.
    d->Show(1);
}

}  // namespace units

// ---- units grid (tab 0)

namespace units {

namespace {

// Returns the bare value, without the mask's literals: a key shown as "A1-01" reads "A101". Like
// the two writers below it switches block mode off and moves the grid's current Col and Row, so
// code that set them before must set them again.
QString valueOf(SpreadGrid* g, int col, int row) {
    g->setBlockMode(false);
    g->setCol(col);
    g->setRow(row);
    return g->Value();
}

void setCellValue(SpreadGrid* g, int col, int row, const QString& v) {
    g->setBlockMode(false);
    g->setCol(col);
    g->setRow(row);
    g->setValue(v);
}

// Writes the text in its displayed form, such as "1,0", where setCellValue takes the bare value.
void setCellText(SpreadGrid* g, int col, int row, const QString& t) {
    g->setBlockMode(false);
    g->setCol(col);
    g->setRow(row);
    g->setText(t);
}

// An empty text counts as no number, so a check built on this refuses a blank cell too.
bool digitsOnly(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

// A row's cells, one typed field each (a cell takes any character).
core::RequestText rowRecord(SpreadGrid* g, int row, int from, int to, bool values) {
    core::RequestText record;
    // values picks bare values or displayed text: the units grid sends values, keyedRow sends
    // text.
    for (int c = from; c <= to; ++c) record << core::typedCell(values ? valueOf(g, c, row) : g->GetText(c, row));
    return record;
}

// The row as the valuation and inspection stores send it: the unit key, then columns 6 to the last.
core::RequestText keyedRow(SpreadGrid* g, int row) {
    // Columns 2 to 5 are left out; they are locked in both grids, so typing cannot have changed
    // them.
    return core::RequestText{core::typed(valueOf(g, 1, row))}.add(rowRecord(g, row, 6, g->MaxCols(), false));
}

// A refused check: its status message, and the cell stays.
bool refuse(bool refused, int message, bool& Cancel) {
    // Cancel is only raised here and not lowered, so several checks in a row can share it and one
    // failure is enough.
    if (!refused) return false;
    core::SynaSkilabod(message);
    Cancel = true;
    return true;
}

// A date as mmddyyyy (the reply's and SmidaDagsetningu's order) into a date cell, which holds yyyyMMdd.
QString dateCellValue(const QString& mmddyyyy) {
    // "03152004" becomes "2004" + "03" + "15" = "20040315". A blank stays blank, which empties the
    // cell.
    if (vb::Trim(mmddyyyy).isEmpty()) return {};
    return vb::Right(mmddyyyy, 4) + vb::Left(mmddyyyy, 2) + vb::Mid(mmddyyyy, 3, 2);
}

// "dd.mm.yyyy" of a reply as mmddyyyy.
QString monthDayYear(const QString& field) {
    // "15.03.2004" gives month "03", day "15" and year "2004", joined to "03152004"; dateCellValue
    // then turns that round for the cell.
    if (vb::Trim(field).isEmpty()) return {};
    return vb::Mid(field, 4, 2) + vb::Left(field, 2) + vb::Right(field, 4);
}

// A typed date completed from today: day, month and year at their places in the cell's text.
void completeDate(SpreadGrid* g, int col, int row) {
    // With "15/03/2004" the parts are characters 1-2, 4-5 and 7-10, so any one-character separator
    // will do. A blank cell is left blank, so sprBSkod_LeaveCell can still give it a default date.
    const QString t = g->GetText(col, row);
    if (vb::Trim(t).isEmpty()) return;
    setCellValue(g, col, row,
                 dateCellValue(core::SmidaDagsetningu(vb::Mid(t, 1, 2), vb::Mid(t, 4, 2), vb::Mid(t, 7, 4))));
}

}  // namespace

// Works in two stages. A changed cell is checked or completed by its column; then, if the cursor
// goes to another row, the row is worked out and stored. Cancel set in either stage keeps the
// cursor in place.
void frmBRein::sprVNot_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    core::Session& s = core::session();
    core::SetjaStodu(QString());
    SpreadGrid* g = sprVNot;
    if (s.gBreytt) {
        switch (Col) {
        case 1: {
            const QString v = valueOf(g, 1, Row);
            // A key is four characters with digits in the last three: "A101" passes, while "A1B1"
            // and "A10" do not. The first character is free.
            if (vb::Trim(v).size() != 4 || !digitsOnly(vb::Mid(v, 2, 3))) {
                if (vb::Trim(v).isEmpty() && NewRow != Row) {
                    s.gBreytt = 0;   // a new row left without a key is dropped
                    return;
                }
                core::SynaSkilabod(125);
                Cancel = true;
                break;
            }
            for (int r = 1; r <= g->MaxRows(); ++r) {
                const QString other = valueOf(g, 1, r);
                // The first blank key is taken as the end of the filled rows, so the search for a
                // duplicate stops there.
                if (vb::Trim(other).isEmpty()) break;
                if (r != Row && other == v) {
                    core::SynaSkilabod(126);
                    Cancel = true;
                    return;
                }
            }
            break;
        }
        case 2: {
            const QString t = vb::Trim(valueOf(g, 2, Row));
            if (t.size() != 1 || !digitsOnly(t)) Cancel = true;
            break;
        }
        // The usage text follows the code, so column 5 is looked up again on leaving column 4 of a
        // changed row.
        case 4: setCellValue(g, 5, Row, core::FaHeitiKoda(valueOf(g, 4, Row), 1)); break;
        case 6: {
            const QString t = vb::Trim(valueOf(g, 6, Row));
            // Classes 0 to 7 are accepted; a blank fails digitsOnly and is refused too.
            if (!digitsOnly(t) || t.toInt() > 7) {
                Cancel = true;
                core::SetjaStodu(QStringLiteral("Ógild flokkun flatarmáls"));
            }
            break;
        }
        case 14: {
            const QString k = tegund();
            // For methods E and F a zero in column 2 forces the factor to 0, which makes column 18
            // come out as 0; otherwise a blank factor becomes 1.
            if (k == QLatin1String("E") || k == QLatin1String("F")) {
                if (vb::Val(valueOf(g, 2, Row)) == 0) setCellText(g, 14, Row, QStringLiteral("0,0"));
                else if (vb::Trim(valueOf(g, 14, Row)).isEmpty()) setCellText(g, 14, Row, QStringLiteral("1,0"));
            }
            break;
        }
        case 15:
        case 16:
            // A blank factor becomes 1, which leaves the product in column 18 unchanged.
            if (vb::Trim(valueOf(g, Col, Row)).isEmpty()) setCellText(g, Col, Row, QStringLiteral("1,0"));
            break;
        default: break;
        }
    }
    // gBreytt is still set here, so the same cell is checked again at the next attempt to leave
    // it.
    if (Cancel) return;
    // Moving within the row stores nothing; the mark stays until the row itself is left.
    if (!s.gBreytt || NewRow == Row) return;
    if (vb::Trim(valueOf(g, 1, Row)).isEmpty()) {
        core::SynaSkilabod(125);
        Cancel = true;
    } else {
        // Area times the three factors: 80 with 1, 1.10 and 0.95 gives 88 * 0.95 = 83.6 in column
        // 18. This is done before the record is built, as the record takes in columns 17 and 18.
        double area = commaValue(core::LagaKommu(valueOf(g, 8, Row)));
        for (int c : {14, 15, 16}) area *= commaValue(core::LagaKommu(valueOf(g, c, Row)));
        if (vb::Trim(valueOf(g, 17, Row)).isEmpty()) setCellValue(g, 17, Row, QStringLiteral("0"));
        setCellValue(g, 18, Row, QString::number(area, 'f', 1));
        // the building year is the header's, a number box
        const core::RequestText faersla = core::RequestText(rowRecord(g, Row, 1, g->MaxCols(), true))
                                          << core::raw(txtPByggar->Text());
        // "0" goes with rows of this grid; sprBMat_LeaveCell calls the same store with "1". A
        // nonzero answer keeps the cursor on the row.
        if (SkraBReinLinu(faersla, QStringLiteral("0"), landnr(), mhlnr()) != 0) {
            Cancel = true;
        } else {
            g->setBlockMode(false);
            g->setCol(1);
            g->setRow(Row);
            // Once the row is stored its key is closed to typing; a change of key goes through
            // butNyhaed_Click.
            g->setLock(true);
            // The stored row changes the totals, so the sums are set again.
            butAdg_Click(0);
        }
    }
    s.gBreytt = 0;
}

void frmBRein::sprVNot_KeyPress(int& KeyAscii) {
    if (KeyAscii != '?' || core::session().gBreytingarhamur == 0 || sprVNot->ActiveCol() != 4) return;
    // The question mark is a command here and must not end up in the cell.
    KeyAscii = 0;
    // the usage list is read from the register: a command of the window
    adapters::raiseAsCommand(sprVNot, [this] {
        const int r = sprVNot->ActiveRow();
        const QString t = vb::Trim(sprVNot->GetText(4, r));
        // A blank cell asks for the list with 200 instead of a code of its own.
        const int kodi = t.isEmpty() ? 200 : int(vb::Val(t));
        sprVNot->setActiveCell(4, r);
        core::pickers().gMarkreitur = sprVNot;
        // Cleared while the picker is up, so moving the cursor does not store a half-entered row;
        // a chosen code sets it again in sprVNot_GotFocus.
        core::session().gBreytt = 0;
        core::FaNotkunarlista(*core::frmNotk::instance()->lstNotk, kodi, 999, 0);
        sprVNot->setActiveCell(4, r);
    });
    // the grid's focus coming back after the picker marks the row changed (sprVNot_GotFocus)
}

void frmBRein::sprVNot_GotFocus() {
    core::PickerState& p = core::pickers();
    // 0 means nothing was picked, and then the focus changes nothing. After a pick the picker
    // state is emptied, so the next focus is not taken for another one.
    if (p.gValinnKodi == 0) return;
    core::session().gBreytt = 1;
    p.gValinnKodi = 0;
    p.gValinnTexti.clear();
    p.gMarkreitur = nullptr;
}

// Value 0 brings column 1 back into view through HScroll1_Change.
void frmBRein::sprVNot_Advance(bool) { HScroll1->setValue(0); }

void frmBRein::sprVNot_MouseDown(int Button, int, int X, int Y) {
    const core::Session& s = core::session();
    if (Button != vbkey::RightButton || s.gBreytingarhamur == 0 || s.gRettarSvar == 0 || s.gGrunnur != 1) return;
    int col = 0, row = 0;
    // The drag carries no row of its own: Image1_DragDrop deletes the active row, so the row under
    // the pointer has to become active before the drag starts.
    if (sprVNot->GetCellFromScreenCoord(col, row, X, Y) && col > 0 && row > 0) sprVNot->setActiveCell(col, row);
    sprVNot->Drag(1);
}

void frmBRein::sprVNot_MouseUp(int Button, int, int X, int Y) {
    if (Button != vbkey::RightButton || core::session().gBreytingarhamur == 0) return;
    // the grid reports the button coming up before it drops: over the bin the drop must still come
    if (sprVNot->isDragging() && Image1->rect().contains(Image1->mapFromGlobal(sprVNot->mapToGlobal(QPoint(X, Y))))) return;
    // Drag(0) calls the drag off without a drop.
    sprVNot->Drag(0);
}

void frmBRein::HScroll1_Change() { sprVNot->setLeftCol(HScroll1->Value() == 0 ? 1 : 11); }

void frmBRein::Image1_DragOver(int State) {
    if (State == 0) Image1->setPicture(wasteBin());
}

void frmBRein::Image1_DragDrop() {
    SpreadGrid* g = sprVNot;
    const int row = g->ActiveRow();
    const core::Session& s = core::session();
    if (s.gRettarSvar != 1 || s.gGrunnur != 1) return;
    const QString efj = vb::Trim(g->GetText(17, row));
    // The cell holds a whole number without a sign, so the text comparison with "0" is true for 1
    // to 999.
    if (!efj.isEmpty() && efj > QLatin1String("0") &&
        core::BirtaBodBox(QStringLiteral("Eining tengd fasteign, henda samt ?"), 4 + 32) != 6) {
        core::SetjaStodu(QStringLiteral("Færslu ekki hent"));
        return;
    }
    // The bare key "A101" is shown in the question as "A1-01".
    const QString v = valueOf(g, 1, row);
    // the key's mask takes any character as the floor code: it was stored cleaned, and is looked up so
    const core::RequestText key = core::RequestText::bare({core::raw(landnr()), core::raw(mhlnr()), core::typed(v)});
    if (core::BirtaBodBox(QStringLiteral("Henda færslu ? ") + vb::Mid(v, 1, 2) + QLatin1Char('-') + vb::Mid(v, 3, 2),
                          4 + 32) != 6)
        return;
    // The server goes first: the row leaves the grid after the request has succeeded, so a refusal
    // leaves the grid as it was.
    if (core::SendaBeidni(579, key, 0) != 0) {
        core::SynaSkilabod(105);
        return;
    }
    g->DeleteRows(row, 1);
    core::SynaSkilabod(111);
    SetjaSummuformulur();
    // DeleteRows moves the rows below up and leaves an empty one at the end, which is cut off
    // here.
    g->setMaxRows(g->MaxRows() - 1);
}

// ---- pages

int frmBRein::skodDagsDalkur() const { return tegund() == QLatin1String("B") ? 7 : 6; }

void frmBRein::tabRein_Click(int) {
    switch (tabRein->Tab()) {
    case 0:
        adapters::setVisible(sprBSkod, false);
        setHelpContextID(55);
        sprVNot->Refresh();
        break;
    // This tab and the next are read from the server whenever they are clicked, so the load
    // replaces what the grid held, including cells that were not stored.
    case 1: FyllaBMat(); break;
    case 2: FyllaBSkod(); break;
    case 3: setHelpContextID(59); break;
    default: break;
    }
}

namespace {

// A tab's rows from its request, each made from its record by `row`; a refused request shows the box.
QList<QStringList> fetchRows(int nr, const core::RequestText& key, int length, int boxStyle,
                             const std::function<QStringList(const QString& rec)>& row) {
    const core::Session& s = core::session();
    QList<QStringList> rows;
    // A refused request and an empty reply both come back as an empty list; the callers then show
    // one blank row.
    if (core::SendaBeidni(nr, key, s.gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki. SQL-villa:=") + s.gSvarhaus.Skilakodi, boxStyle);
        return rows;
    }
    QString rec;
    while (core::getRec(rec, length) == 0) rows << row(rec);
    return rows;
}

}  // namespace

void frmBRein::FyllaBMat() {
    setHelpContextID(56);
    SpreadGrid* g = sprBMat;
    core::HreinsaToflu(g);
    const QList<QStringList> rows = fetchRows(342, parcelKey(), 255, 64, [](const QString& rec) {
        auto f = [&rec](int n) { return core::SaekjaSvid(rec, n); };
        // Fields 3 and 4 are the two halves of the key, joined as "A1" + "01" = "A101" to match
        // the mask's bare value. The order of this list is the column order.
        QStringList row = {f(3) + f(4), f(6), f(8), f(9), f(10), f(28), f(45),
                           dateCellValue(monthDayYear(f(44))), f(16), dateCellValue(monthDayYear(f(15))), f(17)};
        for (int n = 29; n <= 36; ++n) row << f(n);
        // The fields do not follow the columns here: 43 goes to column 22, then 40, 41 and 42 to
        // columns 23 to 25.
        row << f(37) << f(38) << f(43) << f(40) << f(41) << f(42);
        return row;
    });
    const int n = int(rows.size());
    if (n > 0) {
        g->setRedraw(false);
        // Methods M and H leave columns 22 and 23 open for typing; with the others they are
        // locked.
        const QString k = tegund();
        const bool open = k == QLatin1String("M") || k == QLatin1String("H");
        // grown first, so the lock reaches every row this load writes, also more than a visit before it
        g->setMaxRows(std::max(g->MaxRows(), n));
        g->setBlockMode(true);
        g->setCol(22);
        g->setCol2(23);
        g->setRow(1);
        g->setRow2(g->MaxRows());
        g->setLock(!open);
        g->setBlockMode(false);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < rows[r].size(); ++c) setCellValue(g, c + 1, r + 1, rows[r][c]);
        g->setActiveCell(1, 1);
        g->setRedraw(true);
    }
    // One row more than the data, so a blank one stands at the end; with no data it is the only
    // one. This also cuts off rows left from a longer list.
    g->setMaxRows(n + 1);
    g->Refresh();
}

void frmBRein::FyllaBSkod() {
    const QString k = tegund();
    // These two methods have no inspection data, so nothing is asked of the server.
    if (k == QLatin1String("M") || k == QLatin1String("H")) {
        adapters::setVisible(sprBSkod, false);
        adapters::messages().msgBox(QStringLiteral("Engin vélmatsgögn fyrir matsaðferð = ") + txtPTegmat->Text(), 0, {});
        return;
    }
    const bool b = k == QLatin1String("B");
    SpreadGrid* g = sprBSkod;
    // tabRein_Click hides the grid when the first tab is clicked, so it has to be shown again
    // here.
    adapters::setVisible(g, true);
    setHelpContextID(b ? 58 : 57);
    g->setRedraw(false);
    core::HreinsaToflu(g);
    const QList<QStringList> rows = fetchRows(b ? 344 : 343, parcelKey(), 220, b ? 0 : 64, [b](const QString& rec) {
        auto f = [&rec](int n) { return core::SaekjaSvid(rec, n); };
        QStringList row = {f(1), f(2), f(3), f(4), f(5)};
        // The server marks a unit without grades with "&&".
        const bool none = b ? f(6).startsWith(QStringLiteral("&&")) : vb::Mid(rec, 35, 2) == QLatin1String("&&");
        // Such a row keeps its five leading cells; the grade cells stay blank, as the grid was
        // cleared before the load.
        if (none) return row;
        if (b) {
            // Layout B takes fields 6, 12 and 13 for columns 6 to 8, and 14 to 22 for columns 9 to
            // 17.
            row << f(6) << f(12) << f(13);
            for (int n = 14; n <= 22; ++n) row << f(n);
        } else {
            // Here fields 11 to 22 fill columns 6 to 17 in order.
            row << f(11) << f(12);
            for (int n = 13; n <= 22; ++n) row << f(n);
        }
        return row;
    });
    const int n = int(rows.size());
    if (n > 0) {
        // Grown before the writing, so no row falls outside the grid; it is cut to size
        // afterwards.
        g->setMaxRows(std::max(g->MaxRows(), n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < rows[r].size(); ++c) setCellText(g, c + 1, r + 1, rows[r][c]);
        g->setActiveCell(6, 1);
    }
    g->setMaxRows(n + 1);
    g->setRedraw(true);
}

void frmBRein::tabRein_KeyPress(int& KeyAscii) {
    // Enter goes from the tab strip into the page and is then swallowed; other keys are left to
    // the tab.
    if (KeyAscii != 13) return;
    switch (tabRein->Tab()) {
    case 0: sprVNot->setFocus(); break;
    case 1: sprBMat->setFocus(); break;
    case 2:
        if (adapters::Visible(sprBSkod)) sprBSkod->setFocus();
        break;
    case 3: butAdg(1)->setFocus(); break;
    default: break;
    }
    KeyAscii = 0;
}

// ---- valuation grid (tab 1)

void frmBRein::AthugaByggingarstig(const QString& kodi, bool& svar) {
    // A code passes when a list entry begins with it, which suits a code being typed: with "B1" as
    // the one entry "B" passes and "B2" does not. A refused request leaves the answer false.
    svar = false;
    if (core::SendaBeidni(315, core::RequestText{core::raw(QStringLiteral("BSTIG2"))}, core::session().gBeidniFlagg) != 0)
        return;
    QString rec;
    // The whole reply is read even after a match: what is left unread would start the next reply.
    while (core::getRec(rec, 255) == 0)
        if (vb::Left(core::SaekjaSvid(rec, 1), int(kodi.size())) == kodi) svar = true;
}

void frmBRein::stigPicker() {
    const int col = sprBMat->ActiveCol(), row = sprBMat->ActiveRow();
    sprBMat->setActiveCell(col, row);
    core::pickers().gMarkreitur = sprBMat;
    core::frmBstig* picker = core::frmBstig::instance();
    if (!core::FyllaKodalista(*picker->lstBstig, QStringLiteral("BSTIG2"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja byggingarstig"), 48);
    // The cell's text before and after the dialog tells whether a code was picked. Opening it can
    // take the focus from the grid, and that clears gBreytt, so the mark is set again afterwards.
    const QString before = sprBMat->GetText(col, row);
    picker->Show(1);
    if (sprBMat->GetText(col, row) != before) core::session().gBreytt = 1;
}

void frmBRein::sprBMat_KeyPress(int& KeyAscii) {
    // The building stage in column 9 is the one column filtered here; the others take their keys
    // as they come.
    if (sprBMat->ActiveCol() != 9) return;
    if (KeyAscii == '?') {
        KeyAscii = 0;
        adapters::raiseAsCommand(sprBMat, [this] { stigPicker(); });
        return;
    }
    // Backspace has to pass, as its character code added to the text would match no entry.
    if (KeyAscii == 8) return;
    // the text being typed, not the cell's stored one: a two-character code is checked as it grows, with
    // the register's list, each key a command of the window
    const QString candidate = sprBMat->EditText() + QChar(KeyAscii);
    // The lambda writes to known through a reference and the test after it reads it, so the
    // command has to have run before raiseAsCommand returns. An unknown code swallows the key.
    bool known = false;
    adapters::raiseAsCommand(sprBMat, [&] { AthugaByggingarstig(candidate, known); });
    if (!known) KeyAscii = 0;
}

void frmBRein::sprBMat_DblClick(int Col, int) {
    if (Col == 9) stigPicker();
}

void frmBRein::sprBMat_EditMode(int Col, int Row, int Mode, bool) {
    // Opening a date for editing empties it, so the typed date starts at the first position, where
    // completeDate expects the day. Column 8 is a date too, but it is locked.
    if (Mode == 1 && (Col == 10 || Col == 20)) setCellText(sprBMat, Col, Row, QString());
}

void frmBRein::sprBMat_MouseDown(int Button, int, int X, int Y) {
    if (Button != vbkey::RightButton) return;
    int col = 0, row = 0;
    // Row 0 is the header: a right click there on column 9 offers one building stage for the whole
    // grid.
    if (sprBMat->GetCellFromScreenCoord(col, row, X, Y) && col == 9 && row == 0)
        adapters::raiseAsCommand(sprBMat, [this] { stillaAllarLinur(); });
}

void frmBRein::stillaAllarLinur() {
    core::frmMStilla* m = core::frmMStilla::instance();
    m->setMStillaGerd(1);
    if (core::FyllaKodalista(*m->lstListi, QStringLiteral("BSTIG2"), 2, true)) {
        m->setCaption(QStringLiteral("Stilla byggingarstig fyrir allar línur"));
        m->Show(1);
        if (!m->MStillaVal.isEmpty()) {
            // The part of the choice before the colon is the code that goes into the cells.
            const QString kodi = core::SaekjaSvid(m->MStillaVal, 1, QStringLiteral(":"));
            for (int r = 1; r <= sprBMat->MaxRows(); ++r) {
                // Rows without a key, such as the blank one at the end, have nothing to be stored
                // under.
                if (sprBMat->GetText(1, r).isEmpty()) continue;
                setCellText(sprBMat, 9, r, kodi);
                // Any nonzero value marks the row as changed; the leave handler clears it, so it
                // is set again for each row.
                core::session().gBreytt = r;
                bool cancel = false;
                // Passing r + 1 as the new row makes the handler treat the row as left, so it is
                // stored as if typed by hand. cancel is local, so the loop goes on after a refused
                // row.
                sprBMat_LeaveCell(9, r, 9, r + 1, cancel);
            }
        }
    }
    // Asked for again through ifLoaded, as the dialog may already have been unloaded when Show
    // returned.
    if (core::frmMStilla* open = core::frmMStilla::ifLoaded()) open->Unload();
}

void frmBRein::sprBMat_MouseUp(int Button, int, int X, int Y) {
    if (Button != vbkey::RightButton) return;
    int col = 0, row = 0;
    if (!sprBMat->GetCellFromScreenCoord(col, row, X, Y) || row < 1) return;
    core::Session& s = core::session();
    // The displayed key "A1-01" gives "A1" and "01" for the session, which is filled before the
    // menu opens. An empty key gives two empty parts and no menu.
    const QString id = sprBMat->GetText(1, row);
    s.gMhlLandnr = landnr();
    s.gMhlNumer = mhlnr();
    s.gMhlHaed = vb::Left(id, 2);
    s.gMhlEining = vb::Right(id, 2);
    if (!s.gMhlHaed.isEmpty() && !s.gMhlEining.isEmpty()) core::synaSprettivalmynd(QStringLiteral("mnuTalvorn"));
}

void frmBRein::sprBMat_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    core::Session& s = core::session();
    core::SetjaStodu(QString());
    SpreadGrid* g = sprBMat;
    if (s.gBreytt) {
        if (Col == 6) {
            refuse(AthugaEinnEdaNull(vb::Left(valueOf(g, 6, Row), 1)), 104, Cancel);
        } else if (Col == 8 || Col == 10 || Col == 20) {
            completeDate(g, Col, Row);
        }
    }
    // This can move the active cell, so it comes before the test for a change of row, which looks
    // at ActiveRow as well as NewRow.
    if (!Cancel) FaraINaestaReit(g, Col, Row, NewCol, NewRow);
    if (!s.gBreytt || Cancel || (g->ActiveRow() == Row && NewRow == Row)) return;
    const QString stig = g->GetText(9, Row);
    bool store = true;
    if (stig.isEmpty()) {
        int style = 4;
        // 4 is a yes/no question and 7 the No answer: a row without a building stage is stored
        // unless the clerk says No, which keeps the cursor on it.
        if (core::BirtaBodBox(QStringLiteral("Er ætlunin að hafa ekkert byggingarstig?"), style,
                              QStringLiteral("Byggingarstig")) == 7) {
            Cancel = true;
            store = false;
        }
    }
    if (store) {
        // The method letter is added behind the cells as the record's last field.
        const core::RequestText faersla = keyedRow(g, Row) << core::raw(tegund());
        if (SkraBReinLinu(faersla, QStringLiteral("1"), landnr(), mhlnr()) != 0) Cancel = true;
    }
    // Cleared on each path that reaches this point, also after No or a refused store.
    s.gBreytt = 0;
}

// ---- inspection grid (tab 2)

void frmBRein::sprBSkod_EditMode(int Col, int Row, int Mode, bool) {
    if (Mode == 1 && Col == skodDagsDalkur()) setCellText(sprBSkod, Col, Row, QString());
}

void frmBRein::sprBSkod_Advance(bool AdvanceNext) {
    // Going on from the last row wraps round to the first cell.
    if (AdvanceNext && sprBSkod->ActiveRow() == sprBSkod->MaxRows()) sprBSkod->setActiveCell(1, 1);
}

// As in the other grids the cell is checked first and the row stored on a change of row. Here the
// store comes before FaraINaestaReit, so a failed store skips that move.
void frmBRein::sprBSkod_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    core::Session& s = core::session();
    core::SetjaStodu(QString());
    SpreadGrid* g = sprBSkod;
    const bool b = tegund() == QLatin1String("B");
    if (s.gBreytt) {
        const QString v = valueOf(g, Col, Row);
        if (Col == skodDagsDalkur()) {
            completeDate(g, Col, Row);
        } else if (b) {
            switch (Col) {
            case 9: case 11: case 12: case 13: refuse(AthugaEinnEdaNull(vb::Left(v, 1)), 104, Cancel); break;
            case 10:
                // Three digits with one check each; a single refusal is enough to keep the cursor
                // in the cell.
                for (int i = 1; i <= 3; ++i) refuse(AthugaEinnEdaNull(vb::Mid(v, i, 1)), 104, Cancel);
                break;
            case 14: refuse(AthugaGaedi(vb::Left(v, 1)), 102, Cancel); break;
            // The mask is "9X", a digit and then the letter, so the letter is the last character.
            case 15: case 16: refuse(AthugaGaedi(vb::Right(v, 1)), 102, Cancel); break;
            case 17: refuse(AthugaAstandAtilD(vb::Left(v, 1)), 101, Cancel); break;
            default: core::SynaSkilabod(0); break;
            }
        } else {
            // Quality character, then (when it passed) the condition character of each grade column.
            struct Grade {
                // quality is the place of the quality letter, counted from 1. Column 14 has the
                // mask "99XU": in "02BC" character 3 is "B", and the last, "C", is the condition.
                int col, quality;
                bool condition;
            };
            static const Grade grades[] = {{8, 1, true},  {9, 2, true},   {10, 2, true},  {11, 1, false},
                                           {12, 1, true}, {13, 1, false}, {14, 3, true},  {15, 3, true},
                                           {16, 1, false}};
            const Grade* grade = nullptr;
            for (const Grade& gr : grades)
                if (gr.col == Col) grade = &gr;
            if (!grade) core::SynaSkilabod(0);
            else if (!refuse(AthugaGaedi(vb::Mid(v, grade->quality, 1)), 102, Cancel) && grade->condition)
                refuse(AthugaAstand(vb::Right(v, 1)), 101, Cancel);
        }
    }
    if (!Cancel && s.gBreytt && NewRow != Row) {
        const int dags = skodDagsDalkur();
        // An inspection without a date is stored as of 1 January 1970.
        if (vb::Trim(valueOf(g, dags, Row)).isEmpty()) setCellValue(g, dags, Row, QStringLiteral("19700101"));
        const core::RequestText faersla = keyedRow(g, Row);
        // The two layouts go to different stores, since their columns from 6 on differ in content.
        const int r = b ? SkraSkodunBilskurs(faersla, landnr(), mhlnr()) : SkraSkodun(faersla, landnr(), mhlnr());
        s.gBreytt = 0;
        if (r != 0) {
            core::SynaSkilabod(105);
            Cancel = true;
        }
    }
    if (!Cancel) FaraINaestaReit(g, Col, Row, NewCol, NewRow);
}

}  // namespace units
