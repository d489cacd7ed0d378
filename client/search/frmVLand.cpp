/*
 * Shows a list of parcels and is the starting point for work on the one selected. Other windows or
 * its own buttons fill the grid, and ListaHamur tells what kind of list it holds. Moving to
 * another row runs rowChanged, which asks the server for the clerk's rights and the parcel's state
 * and sets buttons, menus and tooltip to match. The commands copy the active row into the shared
 * session before opening the next window, so the session's current parcel follows the last command
 * and not the cursor. Column 18 holds the key used in requests, column 4 the number shown.
 */
#include "frmVLand.h"

#include "inputgate.h"

#include "toflur.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "frmSia.h"
#include "fpedit.h"
#include "innskra.h"
#include "kodalistar.h"
#include "korvallini.h"
#include "landeignalisti.h"
#include "mainframe.h"
#include "searchhooks.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "valmyndir.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbmenu.h"
#include "vinnugluggar.h"

#include <QMouseEvent>

namespace search {
namespace {

// Section and key of the remembered period. Form_Load reads and Form_Unload writes under the same
// pair, so both must change together.
const QString kTalvorn = QStringLiteral("TALVORN");
const QString kTimabilKey = QStringLiteral("AFHENT_TIMABIL");

struct StateBox {
    const char* caption;
    const char* toolTip;
};
// The order here gives each box its index and place: box i stands at 90 + i * 1110, so the seventh
// starts at 6750 and ends at 7850, just inside the frame's 7900.
const StateBox kStateBoxes[7] = {
    {"Sýslum", "Í biðskrá hjá sýslumönnum"},
    {"Fráv.", "Frávísað"},
    {"Landuppl.", "Í biðskrá hjá landupplýsingadeild"},
    {"Fkr", "Í biðskrá hjá Falkrast"},
    {"Brunam.", "Í biðskrá hjá Falkrast (Brunabótamat)"},
    {"Fmat", "Í biðskrá hjá Falkrast (Fasteignamat)"},
    {"Geymsla", "Í biðskrá hjá Falkrast (sett í geymslu)"},
};

// Returns the control it names and places, so that the constructor can create, place and store it
// in one expression.
template <class T>
T* place(T* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    adapters::Move(control, left, top, width, height);
    return control;
}

adapters::VbButton* button(QWidget* parent, const char* name, const char* caption, const char* tip, int left) {
    auto* b = place(new adapters::VbButton(QString::fromUtf8(caption), parent), name, left, 6000, 1215, 375);
    adapters::setToolTipText(b, QString::fromUtf8(tip));
    return b;
}

// What the answer means depends on the right asked for: callers take a nonzero answer as
// permission for BREYTA_STOFNHLUTA, SETJAIBIDSKRA and SKJOL, while for TEIKN it is 0 that starts
// the extra check for registered documents. The key is a parcel's, or "0" when no parcel is meant.
int rightOf(const char* right, const QString& key) {
    return core::AthugaRettindi(core::session().gNotandaNr, QString::fromLatin1(right), 114, key);
}

// The parcel's state in the work database (request 311): true when it is being deleted or sold ("W" with
// "EYL" or "SAL"), which keeps it from being changed. The server sends the one state record alone.
bool erILaestriVinnslu(const QString& key) {
    // A failed request and a reply without a record both count as not being deleted or sold.
    if (core::SendaBeidni(311, core::RequestText{core::raw(key)}, core::session().gBeidniFlagg) != 0) return false;
    QString rec;
    if (core::getRec(rec, 256) != 0) return false;
    const QString stada = core::SaekjaSvid(rec, 1);
    const QString tegund = core::SaekjaSvid(rec, 2);
    return stada == u"W" && (tegund == u"EYL" || tegund == u"SAL");
}

void setMainWindowPicture(bool visible) {
    if (QWidget* frame = core::mainFrame())
        if (auto* pic = frame->findChild<QWidget*>(QStringLiteral("PicVidhengi"))) adapters::setVisible(pic, visible);
}

// Copies a grid row into the session, where the windows opened next find it. The district code
// loses its fifth character, so "1234-56" becomes "123456". With withShownNumber false,
// gBirtLandnr keeps its earlier value.
void setCurrentParcel(adapters::SpreadGrid& grid, int row, bool withShownNumber) {
    core::Session& s = core::session();
    const QString svfnb = grid.GetText(1, row);
    s.gSvaedisnr = svfnb.mid(0, 4) + svfnb.mid(5, 2);
    s.gStadarnumer = grid.GetText(13, row);
    s.gLodarheiti = grid.GetText(5, row);
    s.gLandnr = grid.GetText(18, row);
    if (withShownNumber) s.gBirtLandnr = grid.GetText(4, row);
}

}  // namespace

frmVLand* frmVLand::instance() { return adapters::globalForm<frmVLand>().get(); }
frmVLand* frmVLand::ifLoaded() { return adapters::globalForm<frmVLand>().ifLoaded(); }

frmVLand::frmVLand(QWidget* parent) : adapters::VbForm(QStringLiteral("frmVLand"), parent) {
    setCaption(QStringLiteral("Landeignir"));
    setTag(QStringLiteral("g"));
    setMdiChild(true);
    // Qt sends move events without a pressed button only to widgets that track the mouse; the
    // label highlight depends on them, here and in the grid.
    setMouseTracking(true);

    labAfhent = place(new adapters::VbLabel(QStringLiteral("Afhent gögn úr sveitarfélögum "), this), "labAfhent",
                      120, 90, 2900, 255);
    labSvfn = place(new adapters::VbLabel(QString(), this), "labSvfn", 3060, 90, 5800, 255);
    CmbTimabil = place(new adapters::VbCombo(this, 2), "CmbTimabil", 9000, 45, 2800, 315);
    adapters::setToolTipText(CmbTimabil,
                             QStringLiteral("Til að velja hversu langt aftur í tímann á að sækja færslur."));
    for (QWidget* w : {static_cast<QWidget*>(labAfhent), static_cast<QWidget*>(labSvfn),
                       static_cast<QWidget*>(CmbTimabil)})
        adapters::setVisible(w, false);
    lblFlokkar = place(new adapters::VbLabel(QStringLiteral("Valdir flokkar"), this), "lblFlokkar", 120, 480, 3600, 255);
    lblLodir = place(new adapters::VbLabel(QStringLiteral("Valdar landeignir"), this), "lblLodir", 3400, 480, 3300,
                     255);
    frstodur = place(new adapters::VbFrame(QStringLiteral("Stöður"), this), "frstodur", 6800, 330, 7900, 480);
    for (int i = 0; i < 7; ++i) {
        auto* box = place(new adapters::VbCheck(QString::fromUtf8(kStateBoxes[i].caption), frstodur), "chkstodur",
                          90 + i * 1110, 180, 1100, 255);
        adapters::setToolTipText(box, QString::fromUtf8(kStateBoxes[i].toolTip));
        // Ticked before Click is connected further down, so building the window does not set off
        // chkstodur_Click.
        box->setValue(1);
        chkstodur.add(box, i);
    }
    adapters::setVisible(frstodur, false);   // only the delivered list's loader shows the state boxes

    sprLand = place(new adapters::SpreadGrid(this), "sprLand", 120, 465, 14500, 5415);
    sprLand->setMouseTracking(true);
    SnidaLandeignatoflu(*sprLand);

    Command1 = button(this, "Command1", "&Matshlutar", "Matshlutar á landeign", 120);
    Command3 = button(this, "Command3", "&Skoða", "Skoða skráningu landeignar", 1440);
    butStofnhl = button(this, "butStofnhl", "Ný &landeign", "Skrá nýja landeign", 2760);
    cmdTeikning = button(this, "cmdTeikning", "S&kjalaskráning", "Skrá skjöl t.d. teikningar og ESK", 4080);
    // Wider than the 1215 that button() gives, to hold the longer caption.
    adapters::setWidth(cmdTeikning, 1500);
    butMeira = button(this, "butMeira", "M&eira", "Sækja fleiri fæslur", 12000);
    Command4 = button(this, "Command4", "Til &baka", "Loka glugga", 13360);

    // Never shown by this window: it holds the text that FaLinulysingu gathers for the grid's
    // tooltip, and its Enabled state switches that tooltip on or off in rowChanged.
    fpmSkyrr = place(new adapters::VbTextBox(this), "fpmSkyrr", 6000, 6000, 1000, 315);
    adapters::setVisible(fpmSkyrr, false);

    imgTakn = new adapters::ImageList(this);
    imgTakn->setObjectName(QStringLiteral("imgTakn"));
    fyllaTaknmyndir(*imgTakn);
    // A key that the image list lacks gives an empty picture, so a cell with an unknown key stays
    // blank.
    sprLand->setImageList([this](const QString& key) {
        return imgTakn->contains(key) ? imgTakn->picture(key) : QPixmap();
    });

    connect(Command1, &adapters::VbButton::Click, this, [this] { vb::handler([this] { Command1_Click(); }); });
    connect(Command3, &adapters::VbButton::Click, this, [this] { vb::handler([this] { Command3_Click(); }); });
    connect(butStofnhl, &adapters::VbButton::Click, this, [this] { vb::handler([this] { butStofnhl_Click(); }); });
    connect(cmdTeikning, &adapters::VbButton::Click, this, [this] { vb::handler([this] { cmdTeikning_Click(); }); });
    connect(butMeira, &adapters::VbButton::Click, this, [this] { vb::handler([this] { butMeira_Click(); }); });
    connect(Command4, &adapters::VbButton::Click, this, &frmVLand::Command4_Click);
    connect(CmbTimabil, &adapters::VbCombo::Click, this, [this] { vb::handler([this] { CmbTimabil_Click(); }); });
    chkstodur.wire([this](adapters::VbCheck* box, int index) {
        connect(box, &adapters::VbCheck::Click, this, [this, index] { chkstodur_Click(index); });
    });
    connect(labAfhent, &adapters::VbLabel::Click, this, &frmVLand::labAfhent_Click);
    connect(lblFlokkar, &adapters::VbLabel::Click, this, &frmVLand::lblFlokkar_Click);
    connect(lblLodir, &adapters::VbLabel::Click, this, &frmVLand::lblLodir_Click);
    for (adapters::VbLabel* label : {labAfhent, lblFlokkar, lblLodir})
        connect(label, &adapters::VbLabel::MouseMove, this, [this, label](int, int, int, int) { hoverLabel(label); });
    sprLand->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { sprLand_LeaveCell(c, r, nc, nr, cancel); };
    sprLand->onDblClick = [this](int c, int r) { sprLand_DblClick(c, r); };
    sprLand->onMouseDown = [this](int b, int sh, int x, int y) { sprLand_MouseDown(b, sh, x, y); };
    // Over the grid the form gets no move events of its own, so the grid must also put the label
    // colours back.
    sprLand->onMouseMove = [this](int, int, int, int) { hoverLabel(nullptr); };
}

// ---- window events

void frmVLand::Form_Load() {
    core::SkrifaLogg(QStringLiteral("opna frmVLand"));
    if (adapters::VbForm* sia = adapters::findForm(QStringLiteral("frmSia"))) sia->Unload();
    const adapters::VbMenu* siur = core::valmynd(QStringLiteral("mnuSiur"));
    // the class filter starts again from the stored choice
    if (siur && siur->Enabled()) frmSia::instance();
    layOutForList();
    adapters::setHeight(this, 7000);

    if (core::FyllaKodalista(*CmbTimabil, QStringLiteral("TIMABIL"), 2, false)) {
        for (int i = 0; i < CmbTimabil->ListCount(); ++i)
            CmbTimabil->setList(i, CmbTimabil->List(i).section(u':', 1).trimmed());
        // A stored position the list lacks (not a number, or past its end) falls back to the default.
        bool ok = false;
        int position = core::lesaKorvall(kTalvorn, kTimabilKey).toInt(&ok);
        if (!ok || position < 0 || position >= CmbTimabil->ListCount()) position = 3;
        // Covers lists too short for the default: with two entries 3 becomes 1, and with none it
        // becomes -1, which is no selection.
        if (position >= CmbTimabil->ListCount()) position = CmbTimabil->ListCount() - 1;
        CmbTimabil->setListIndex(position);
    } else {
        core::BirtaBodBox(QStringLiteral("Gat ekki stillt tímabil"), 16);
    }

    core::MidjaForm(this);
    core::SnidaListatoflu(*sprLand);
    // The type settings that follow act on the column chosen here, giving column 8 one decimal
    // after a comma. The current cell is moved back to row 1, column 1 afterwards.
    sprLand->setCol(8);
    sprLand->setTypeFloatDecimalPlaces(1);
    sprLand->setTypeFloatDecimalChar(QStringLiteral(","));
    sprLand->setTypeFloatCurrencyChar(QStringLiteral("."));
    sprLand->setRow(1);
    sprLand->setCol(1);
    sprLand->setColHidden(17, false);
    core::syna(QStringLiteral("mnuAth"), true);
}

// Two fixed layouts, chosen by whether the class filter's menu is enabled. The narrow one hides
// column 10 and moves both right-hand buttons 2920 to the left, which keeps the gap between them.
void frmVLand::layOutForList() {
    const adapters::VbMenu* siur = core::valmynd(QStringLiteral("mnuSiur"));
    if (siur && siur->Enabled()) {
        adapters::setWidth(this, 14875);
        // before the window is first shown its inner width is not known yet: take the design border
        int inner = ScaleWidth();
        // An inner width under 14000 cannot belong to a window just set to 14875, so 14755 is used
        // instead and the grid becomes 14555 wide.
        if (inner < 14000) inner = 14875 - 120;
        adapters::setWidth(sprLand, inner - 200);
        adapters::setLeft(butMeira, 12000);
        adapters::setLeft(Command4, 13360);
        sprLand->setColHidden(10, false);
    } else {
        adapters::setWidth(this, 11900);
        adapters::setWidth(sprLand, 11500);
        adapters::setLeft(butMeira, 9080);
        adapters::setLeft(Command4, 10440);
        sprLand->setColHidden(10, true);
    }
}

void frmVLand::Form_Activate() {
    sprLand->setRedraw(true);
    core::SynaForm(this);
    core::LokaVinnugluggum(*this);
    // The menus and the picture in the main window are shared with other windows, so they are set
    // again for this row each time the window becomes active.
    rowChanged(sprLand->ActiveRow());
}

// Only the window's own focus counts: moving to another window leaves "more" as the list's filler set it.
void frmVLand::focusOutEvent(QFocusEvent* e) {
    adapters::setEnabled(butMeira, false);
    adapters::VbForm::focusOutEvent(e);
}

void frmVLand::Form_Resize() {
    // 1 is the minimized state, in which the inner height is no use for placing anything.
    if (WindowState() == 1) return;
    const int top = ScaleHeight() - (adapters::Height(Command4) + 200);
    for (QWidget* b : {static_cast<QWidget*>(Command4), static_cast<QWidget*>(butMeira),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(cmdTeikning),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(butStofnhl)})
        adapters::setTop(b, top);
    // The grid ends 200 above the buttons: with an inner height of 6500 and buttons 375 high, they
    // start at 5925 and the grid, from 465, is 5260 high and ends at 5725. In a very low window
    // the height stops at 0 instead of going negative.
    adapters::setHeight(sprLand, std::max(0, ScaleHeight() - (adapters::Top(sprLand) + adapters::Height(Command4) + 400)));
}

void frmVLand::Form_Unload(int&) {
    // No selection is -1 and is stored as 0, so the stored position is never negative.
    const int position = std::max(0, CmbTimabil->ListIndex());
    core::skrifaKorvall(kTalvorn, kTimabilKey, QString::number(position));
    setMainWindowPicture(false);
}

void frmVLand::mouseMoveEvent(QMouseEvent* e) {
    hoverLabel(nullptr);
    adapters::VbForm::mouseMoveEvent(e);
}

// Colours the given label blue and returns the others to the normal text colour. A null label
// matches none of them, which clears the highlight.
void frmVLand::hoverLabel(adapters::VbLabel* label) {
    for (adapters::VbLabel* l : {lblLodir, lblFlokkar, labAfhent})
        adapters::setForeColor(l, l == label ? adapters::RGB(0, 0, 255) : adapters::vbcolor::ButtonText);
}

// ---- buttons

void frmVLand::Command1_Click() {
    core::ScopedHourglass hourglass;
    const int row = sprLand->ActiveRow();
    sprLand->setRow(row);
    if (sprLand->GetText(1, row).trimmed().isEmpty()) return;
    setCurrentParcel(*sprLand, row, true);
    core::Session& s = core::session();
    s.gFjoldiMatshluta = 0;
    // BackColor reads the current cell, so column 1 has to be chosen first; the row was set above.
    // QBColor(14) is light yellow, and a row marked so counts as locked without asking the server.
    // Only other rows cost request 311.
    sprLand->setCol(1);
    bool laest = sprLand->BackColor() == adapters::QBColor(14);
    if (!laest) laest = erILaestriVinnslu(s.gLandnr);
    kallaFaMatshlutalista(s.gLandnr, 0, laest);
}

void frmVLand::Command3_Click() {
    const int row = sprLand->ActiveRow();
    sprLand->setRow(row);
    if (sprLand->GetText(1, row).trimmed().isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Engin röð valin"));
        return;
    }
    core::ScopedHourglass hourglass;
    // Unlike Command1_Click, this leaves the session's shown number alone.
    setCurrentParcel(*sprLand, row, false);
    kallaFaLod(core::session().gLandnr, -1, 0);
}

void frmVLand::butStofnhl_Click() {
    const int answer = core::BirtaBodBox(
        QStringLiteral("Ath að aðeins ætti að nota þessa aðgerð til að stofna óútvísaðar landeignir sem hafa "
                       "ekkert upprunaland. Ertu viss um að þú viljir halda áfram?"),
        4, QStringLiteral("Stofnun landeigna"));
    // The box is of type 4, Yes and No, and 7 is the answer No. The session values are set only
    // after this, so a refusal changes nothing.
    if (answer == 7) return;
    core::Session& s = core::session();
    s.gUppflettingVirk = true;
    s.gMalsnumer = 0;
    kallaFrmStofn2();
    s.gBreytingarhamur = 1;
}

void frmVLand::cmdTeikning_Click() {
    const int row = sprLand->ActiveRow();
    // The active row can lie outside the list, for instance when it is empty, and then there is no
    // parcel to attach documents to.
    if (row < 1 || row > sprLand->MaxRows()) return;
    const QString shown = sprLand->GetText(4, row);
    if (shown.trimmed().isEmpty()) return;
    kallaFrmByggSkjol({shown, sprLand->GetText(18, row), core::session().gRettTeikn});
}

void frmVLand::butMeira_Click() {
    // The caption decides what the button does, so changing this text anywhere also changes the
    // action. With "Afh.gögn" it hides the period controls and loads the list by 279; otherwise it
    // asks for more rows, and only if the first row holds something to continue from.
    if (butMeira->Caption() == u"Afh.gögn") {
        for (QWidget* w : {static_cast<QWidget*>(CmbTimabil), static_cast<QWidget*>(lblLodir),
                           static_cast<QWidget*>(lblFlokkar), static_cast<QWidget*>(labAfhent),
                           static_cast<QWidget*>(labSvfn)})
            adapters::setVisible(w, false);
        FaLandeignalista(*sprLand, QStringLiteral("0"), 279, 0);
    } else if (!sprLand->GetText(1, 1).trimmed().isEmpty()) {
        FyllaLandeignatoflu(*sprLand, core::raw(QStringLiteral("&&&&&&")), nullptr, 645);
    }
}

void frmVLand::Command4_Click() { Unload(); }

void frmVLand::CmbTimabil_Click() {
    // Form_Load sets the list position while the box is hidden; this test keeps such a change from
    // fetching a list nobody asked for.
    if (!adapters::Visible(CmbTimabil)) return;
    {
        // The inner block ends the hourglass before the focus moves to the grid.
        core::ScopedHourglass hourglass;
        const int i = CmbTimabil->ListIndex();
        FaLandeignalista(*sprLand, QStringLiteral("0"), 273, i < 0 ? 0 : int(CmbTimabil->ItemData(i)));
    }
    sprLand->setFocus();
}

void frmVLand::chkstodur_Click(int) { kallaSynaSiustodu(); }
void frmVLand::labAfhent_Click() { kallaFrmSiaSvfn(); }
void frmVLand::lblFlokkar_Click() { kallaFrmSia(); }
void frmVLand::lblLodir_Click() { kallaFrmSiaLod(); }

// ---- the grid

void frmVLand::sprLand_LeaveCell(int, int row, int, int newRow, bool&) {
    // Moving within a row sends no requests, and -1 means there is no new row to read.
    if (newRow == -1 || newRow == row) return;
    vb::handler([this, newRow] { rowChanged(newRow); });
}

// Brings everything that depends on the selected row up to date. A row without a key gets no right
// to change and sends no requests.
void frmVLand::rowChanged(int row) {
    adapters::OfItself rowRead;   // what a row taken asks follows of itself
    core::Session& s = core::session();
    s.gRettarSvar = 1;
    const QString key = sprLand->GetText(18, row).trimmed();
    if (!key.isEmpty()) {
        s.gRettarSvar = rightOf("BREYTA_STOFNHLUTA", key);
        // The state is asked for only when the clerk has the right at all. A parcel being deleted
        // or sold takes the right away again, so gRettarSvar ends as 0 and both the button and the
        // menu item go grey.
        if (s.gRettarSvar != 0 && erILaestriVinnslu(key)) s.gRettarSvar = 0;
    } else {
        s.gRettarSvar = 0;
    }
    adapters::setEnabled(butStofnhl, s.gRettarSvar != 0);
    core::virkja(QStringLiteral("mnuBreytaLod"), s.gRettarSvar != 0);

    if (!key.isEmpty()) {
        setMainWindowPicture(SkraLandeignalinu(
            core::RequestText{core::number(0), core::raw(key), core::raw(QStringLiteral("%")), core::number(2)}));
        // Without the drawing right the button is useful only for looking at existing documents,
        // so it shows just when the parcel has some. With the right its visibility is left alone.
        if (rightOf("TEIKN", QStringLiteral("0")) == 0) adapters::setVisible(cmdTeikning, kallaEruTeiknEsk(key));
    }
    if (adapters::Enabled(fpmSkyrr)) {
        // Cleared first, so that a failed request or a row without a key does not keep the
        // previous row's text.
        sprLand->setToolTipText(QString());
        if (!key.isEmpty() && FaLinulysingu(*fpmSkyrr, key)) sprLand->setToolTipText(fpmSkyrr->Text());
    }
}

// Joins the reply's records into one line, each as "first, second : third. ". False means the
// request failed and the box was not touched; true with an empty text means there were no records.
bool frmVLand::FaLinulysingu(adapters::EditBase& box, const QString& key) {
    if (core::SendaBeidni(751, core::RequestText{core::raw(key)}, core::session().gBeidniFlagg) != 0) {
        core::SetjaStodu(QString());
        return false;
    }
    QString text;
    QString rec;
    while (core::getRec(rec, 1024) == 0)
        text += core::SaekjaSvid(rec, 1) + QStringLiteral(", ") + core::SaekjaSvid(rec, 2) + QStringLiteral(" : ") +
                core::SaekjaSvid(rec, 3) + QStringLiteral(". ");
    box.setText(text);
    return true;
}

void frmVLand::sprLand_DblClick(int, int) { vb::handler([this] { Command1_Click(); }); }

void frmVLand::sprLand_MouseDown(int button, int, int x, int y) {
    // 2 is the right mouse button. The row under the pointer is used, which need not be the active
    // one.
    if (button != 2) return;
    int col = -1, row = -1;
    if (sprLand->GetCellFromScreenCoord(col, row, x, y)) vb::handler([&] { rightClickOn(col, row); });
}

void frmVLand::rightClickOn(int col, int row) {
    sprLand->setRow(row);
    if (row == 0 && col >= 1) {
        sprLand->setCol(col);
        const QString heading = sprLand->GetText(col, 0);
        // 6 is the answer Yes; anything else leaves the order as it was.
        if (core::BirtaBodBox(QStringLiteral("Viltu raða eftir dálk ") + heading + u'?', 4) != 6) return;
        // A second sort on the same column turns it round. For column 5 the first sort is
        // ascending and remembers 5, the second is descending and stores 0, and so the third is
        // ascending again.
        const bool ascending = col != m_sortedColumn;
        sprLand->setSortBy(0);
        sprLand->setSortKey(1, col);
        sprLand->setSortKeyOrder(1, ascending ? 1 : 2);
        sprLand->setSortKey(2, 0);
        sprLand->setSortKey(3, 0);
        // The block runs from row 1, column 1 to the last cell, so whole rows move together and
        // the heading in row 0 stays put. Block mode is switched off after the sort, or later cell
        // settings would apply to the whole block.
        sprLand->setRow(1);
        sprLand->setCol(1);
        sprLand->setRow2(sprLand->MaxRows());
        sprLand->setCol2(sprLand->MaxCols());
        sprLand->setBlockMode(true);
        sprLand->Sort();
        sprLand->setBlockMode(false);
        m_sortedColumn = ascending ? col : 0;
    } else if (row >= 1 && col >= 1) {
        // the popup is set up by the clerk's rights, asked of the register: a command of the window
        adapters::raiseAsCommand(sprLand, [&] { popupForRow(row); });
    }
}

// Shows the common items first and then takes away or greys what the clerk's rights, the kind of
// list or this parcel rule out, since the menu still carries the state left by the row before.
void frmVLand::popupForRow(int row) {
    core::Session& s = core::session();
    for (const char* item : {"mnuAfhendingarlisti", "mnuBreytaLod", "mnuBstig", "mnuMstig", "mnuLoftmynd",
                             "mnuVidhengi", "mnuFravisa", "mnuSkraTeiknESK", "mnuSaekjaTeikn", "mnutekklisti"})
        core::syna(QString::fromLatin1(item), true);
    if (ListaHamur == 3 && rightOf("SETJAIBIDSKRA", QStringLiteral("0")) != 0)
        core::syna(QStringLiteral("mnuBaetaIBidskra"), true);
    const QString key = sprLand->GetText(18, row).trimmed();
    // A row without a key has no parcel to act on, so no menu opens.
    if (key.isEmpty()) return;

    s.gValmyndarkall = 1;
    core::syna(QStringLiteral("mnuVidhengi"), rightOf("SKJOL", QStringLiteral("0")) != 0);
    core::virkja(QStringLiteral("mnuSkraTeiknESK"), true);
    core::syna(QStringLiteral("mnuSaekjaTeikn"), s.gRettStadfestaMannvirki);

    sprLand->setRow(row);
    sprLand->setCol(3);
    bool fravisa = false;
    // Three cases decide mnuFravisa, and each needs gRettStadfestaMannvirki. In list mode 1 that
    // is enough; with column 3 visible the cell must also show the picture "qvrfra"; with it
    // hidden the mode must be 3 and the cell's code not 0, 8 or 9. So in mode 3 code 4 shows the
    // item and code 8 does not.
    if (!sprLand->ColHidden(3) || ListaHamur == 1) {
        if (ListaHamur == 1) fravisa = s.gRettStadfestaMannvirki;
        else fravisa = s.gRettStadfestaMannvirki && sprLand->PictureKey() == u"qvrfra";
    } else {
        const QString code = sprLand->Text();
        fravisa = s.gRettStadfestaMannvirki && ListaHamur == 3 && code != u"0" && code != u"8" && code != u"9";
    }
    core::syna(QStringLiteral("mnuFravisa"), fravisa);

    if (rightOf("TEIKN", QStringLiteral("0")) == 0) {
        if (adapters::VbMenu* m = core::valmynd(QStringLiteral("mnuSkraTeiknESK"))) {
            // Without the drawing right the item becomes a way to look at registered documents,
            // enabled only when the parcel has some.
            m->setCaption(QStringLiteral("Ath. skráð skjöl"));
            m->setEnabled(kallaEruTeiknEsk(key));
        }
    }
    setjaValmyndarlista(*sprLand);
    // Comes last, because the items must have their final state when the menu opens.
    core::synaSprettivalmynd(QStringLiteral("mnuAfhendingar"));
}

}  // namespace search
