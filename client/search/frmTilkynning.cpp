/*
 * Shows registered notices in a grid and leads from a notice to its parcels. Loading and the
 * refetch button share one routine, which empties the grid, makes sure the filter forms are
 * loaded, reads the records one by one into columns laid out by a table, and finally applies the
 * filters. A click on a heading sorts, a double click on a row opens the parcel list for the
 * number in the hidden last column, and a right click offers the filter menu. The resize rule
 * keeps the grid and buttons fitted to the window.
 */
#include "frmTilkynning.h"
#include "requesttext.h"

#include "bodbox.h"
#include "formroutines.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "frmVHeiti.h"
#include "frmVLand.h"
#include "korvall.h"
#include "landeignalisti.h"
#include "mainframe.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "siur.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "twips.h"
#include "valmyndir.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbkeys.h"
#include "vbmenu.h"

#include <QRegularExpression>

namespace search {

using namespace adapters;

namespace {

constexpr int kTilkynningar = 679;
constexpr int kLeitEftirNumeri = 646;
constexpr int kDalkar = 13;
constexpr int kLeitarnumer = 13;   // the number a double click looks up

struct Dalkur {
    const char* heading;
    double width;   // 0: the grid's default; -1: hidden
    int field;      // of request 679's record
    int maxLength;  // 0: the sheet's default
};
// Entry c - 1 describes grid column c. The columns don't follow the field order: column 3, for
// instance, shows field 14. The hidden last column carries field 3, which the double click reads.
const Dalkur kDalkaskipan[kDalkar] = {
    {"Skráð Dags", 10, 1, 60},   {"Útgáfudagur", 10, 2, 0}, {"Staða", 7.62, 14, 60}, {"Landeign", 7.5, 12, 0},
    {"Sveitafélag", 12.87, 7, 0}, {"Svfn", 0, 10, 4},        {"Emnr", 7.5, 4, 0},     {"Heiti", 15, 6, 0},
    {"Teg", 4.5, 9, 3},           {"Skjalnúmer", 14.5, 5, 0}, {"Notkun", -1, 8, 0},    {"Skýring", 31, 11, 255},
    {"", -1, 3, 0},
};

// Year first with two-digit parts, so that sorting the column as text also sorts it by date. A
// text that is no date raises an error, which hlada confines to the one cell.
QString birtaDagsetningu(const QString& text) {
    const std::optional<QDate> d = dagsetningTilkynningar(text);
    if (!d) vb::raise(vb::TypeMismatch);
    return d->toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace

std::optional<QDate> dagsetningTilkynningar(const QString& text) {
    // The \2 demands the same separator twice: "3.4.2024" and "03/04/2024" pass, both as 3 April,
    // while "3.4/2024" does not.
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([./])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    QDate d;
    if (const auto m = dmy.match(t); m.hasMatch())
        d = QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    else if (const auto m2 = ymd.match(t); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // Catches both a text that fits neither pattern, where d was never set, and an impossible date
    // such as 31.2.2024.
    if (!d.isValid()) return std::nullopt;
    return d;
}

frmTilkynning* frmTilkynning::instance() { return globalForm<frmTilkynning>().get(); }
frmTilkynning* frmTilkynning::ifLoaded() { return globalForm<frmTilkynning>().ifLoaded(); }

frmTilkynning::frmTilkynning(QWidget* parent) : VbForm(QStringLiteral("frmTilkynning"), parent) {
    setMdiChild(true);
    setCaption(QStringLiteral("Tilkynning um ESK,  EYL, BYG, FOK & SAF"));
    Label1 = named(new VbLabel(QStringLiteral("Dagbókarfærðar eignaskiptayfirlýsingar, stofnskjöl, "
                                              "samrunaskjöl,breytt byggingarstig og eyðing lóðar"),
                               this),
                   QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = named(new VbLabel(QStringLiteral("Smelltu á heiti dálka til að raða listanum eftir þeim dálk."), this),
                   QStringLiteral("Label2"));
    imSia = named(new VbImage(this), QStringLiteral("imSia"));
    imSia->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxWarning).scaled(24, 24));
    setToolTipText(imSia, QStringLiteral("Sía er virk"));
    SprTilkynningar = named(new SpreadGrid(this), QStringLiteral("SprTilkynningar"));
    cmd_SaekjaAftur = named(new VbButton(QStringLiteral("Sækja aftur"), this), QStringLiteral("cmd_SaekjaAftur"));
    Command1 = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("Command1"));
    Command1->setCancel(true);   // Esc leaves the list as its way out does
    cmd_velja = named(new VbButton(QStringLiteral("Velja"), this), QStringLiteral("cmd_velja"));
    adapters::setVisible(cmd_velja, false);

    SpreadGrid& g = *SprTilkynningar;
    g.setMaxCols(kDalkar);
    g.setMaxRows(0);
    g.setColWidth(0, 0);
    for (int c = 1; c <= kDalkar; ++c) {
        const Dalkur& d = kDalkaskipan[c - 1];
        g.SetText(c, 0, QString::fromUtf8(d.heading));
        if (d.width > 0) g.setColWidth(c, d.width);
        if (d.width < 0) g.setColHidden(c, true);
        // Row -1 addresses the whole column, so the type also holds for rows added later by hlada.
        g.setRow(-1);
        g.setCol(c);
        if (c == 11) {
            g.setCellType(int(SpreadCellType::Integer));
            g.setTypeIntegerMin(-99999999);
            g.setTypeIntegerMax(99999999);
        } else {
            g.setCellType(int(SpreadCellType::Edit));
            g.setTypeMaxEditLen(d.maxLength > 0 ? d.maxLength : 60);
        }
    }
    g.setRow(-1);
    g.setCol(-1);
    g.setLock(true);
    g.setProtect(true);
    // The grid reports through plain callbacks, each wrapped in vb::handler like the button slots
    // below.
    g.onClick = [this](int c, int r) { vb::handler([&] { SprTilkynningar_Click(c, r); }); };
    g.onDblClick = [this](int c, int r) { vb::handler([&] { SprTilkynningar_DblClick(c, r); }); };
    g.onMouseDown = [this](int b, int s, int x, int y) { vb::handler([&] { SprTilkynningar_MouseDown(b, s, x, y); }); };

    connect(cmd_SaekjaAftur, &VbButton::Click, this, [this] { vb::handler([&] { cmd_SaekjaAftur_Click(); }); });
    connect(Command1, &VbButton::Click, this, [this] { vb::handler([&] { Command1_Click(); }); });

    // Design positions, in twips; the resize rule places the grid's height and the buttons.
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    Label1->setGeometry(px(120), px(120), px(11500), px(285));
    Label2->setGeometry(px(120), px(420), px(8000), px(255));
    imSia->setGeometry(px(12500), px(120), px(480), px(480));
    g.move(px(120), px(720));
    const QSize b(px(1335), px(375));
    for (VbButton* button : {cmd_SaekjaAftur, Command1, cmd_velja}) button->resize(b);
    resize(px(13140), px(6765));
}

void frmTilkynning::Form_Load() { hlada(); }

// Serves the first load and each refetch, so it has to clear what an earlier run left behind.
void frmTilkynning::hlada() {
    core::Session& s = core::session();
    if (s.gByggingarfulltrui) {
        setCaption(QStringLiteral("Tilkynning um ESK"));
        Label1->setCaption(QStringLiteral("Dagbókarfærðar eignaskiptayfirlýsingar"));
    }
    core::MidjaForm(this);
    SpreadGrid& g = *SprTilkynningar;
    g.setEnabled(true);
    // setMaxRows(1) below keeps the first row, so its old text has to be wiped and not just cut
    // off.
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= kDalkar; ++c) g.SetText(c, r, QString());
    core::SkrifaLogg(QStringLiteral("opna tilkynning"));

    // From here a failed step is reported and the next one runs.
    vb::Steps steps(vb::report);
    int fjoldi = 0;
    steps.run([&] {
        g.setMaxRows(1);
        adapters::setVisible(imSia, false);
    });
    steps.run([&] {
        // Calling instance() loads the three filter forms without showing them, before
        // SiaTilkynningar runs at the end; forms already loaded are left as they are.
        frmSiaLod::instance();
        frmSiaTeg::instance();
        frmSiaSvfn::instance();
    });
    steps.run([&] {
        // The exchange bypasses the request layer; the idle timer stays off for all of it.
        core::IdleTimerPause pause;
        if (core::beidniFR(s.gTengi, kTilkynningar, QStringLiteral("1;"), s.gBeidniFlagg, s.gSvarhaus) < 1) {
            core::bodFR(s.gBodTexti);
            core::BirtaBodBox(s.gBodTexti, 16);
            // Leaves only this step. The last step still runs with fjoldi at 0 and so empties the
            // grid.
            return;
        }
        const int kodi = core::returnCode(s.gSvarhaus);
        if (kodi == 0) {
            QString faersla;
            int lesid = core::lesaFR(s.gTengi, faersla, 1000);
            // Reading ends on a nonzero result or on a record that starts with "&&", which is not
            // shown.
            while (lesid == 0 && !faersla.startsWith(QLatin1String("&&"))) {
                ++fjoldi;
                if (g.MaxRows() < fjoldi) g.setMaxRows(fjoldi);
                for (int c = 1; c <= kDalkar; ++c) {
                    // A step for each cell: one unreadable date is reported and leaves its cell
                    // empty, while the rest of the record and the records after it are still read.
                    steps.run([&] {
                        const QString svid = core::SaekjaSvid(faersla, kDalkaskipan[c - 1].field);
                        // Columns 1 and 2 are dates. An empty second one is allowed and stays
                        // empty; an empty first one goes through birtaDagsetningu and is reported.
                        const bool dags = c <= 2 && !(c == 2 && svid.isEmpty());
                        g.SetText(c, fjoldi, dags ? birtaDagsetningu(svid) : svid);
                    });
                }
                faersla.clear();
                lesid = core::lesaFR(s.gTengi, faersla, 1000);
                // Keeps one row ahead of the records: three records leave four rows, cut back to
                // three in the last step.
                if (g.MaxRows() < fjoldi + 1) g.setMaxRows(fjoldi + 1);
            }
        } else if (kodi > 0 && !(kodi == 100 && s.gByggingarfulltrui)) {
            core::BirtaBodBox(QStringLiteral("Villa á samskiptum við gagnagrunn SQLCODE = ") + s.gSvarhaus.Skilakodi, 0);
        }
    });
    steps.run([&] {
        // The spare row has to go before the filters run over the grid.
        g.setMaxRows(fjoldi);
        g.setRedraw(true);
        SiaTilkynningar();
    });
}

void frmTilkynning::cmd_SaekjaAftur_Click() { hlada(); }

void frmTilkynning::Command1_Click() { Unload(); }

void frmTilkynning::SprTilkynningar_Click(int Col, int Row) {
    // Only the heading row sorts, and the row-header column is left out.
    if (Row != 0 || Col < 1) return;
    SpreadGrid& g = *SprTilkynningar;
    g.setRow(1);
    g.setCol(1);
    g.setRow2(g.MaxRows());
    g.setCol2(g.MaxCols());
    // Block mode makes the sort take in the range from cell 1,1 to the last one; it is switched
    // off again below so that later cell settings don't hit the whole block.
    g.setBlockMode(true);
    g.setSortBy(0);
    g.setSortKey(1, Col);
    // A first click on a column gives order 1, a second one on the same column 2, a third 1 again.
    // Another column starts at 1.
    const int order = Col == m_sortCol && m_sortOrder == 1 ? 2 : 1;
    g.setSortKeyOrder(1, order);
    m_sortCol = Col;
    m_sortOrder = order;
    g.Sort();
    g.setBlockMode(false);
    g.setRedraw(true);
    g.Refresh();
}

void frmTilkynning::SprTilkynningar_DblClick(int, int Row) {
    if (Row < 1) return;
    const QString numer = SprTilkynningar->GetText(kLeitarnumer, Row).trimmed();
    core::ScopedHourglass hourglass(this);
    // ifLoaded and findForm are used so that a list that isn't open isn't loaded just to have its
    // count set to 0.
    if (frmVLand* list = frmVLand::ifLoaded()) setFjoldiLandeigna(*list->sprLand, 0);
    if (VbForm* nofn = findForm(QStringLiteral("frmVHeiti")))
        if (auto* grid = nofn->findChild<SpreadGrid*>(QStringLiteral("sprHeiti"))) setFjoldiHeita(*grid, 0);
    core::virkja(QStringLiteral("mnuSiur"), false);
    core::session().gRettarSvar = 0;
    // The counts, the filter menu and gRettarSvar are reset by now, even for a row without a
    // number.
    if (numer.isEmpty()) return;
    // Unloading first makes instance() build a new form, so nothing from an earlier search is
    // carried over.
    if (frmVLand* open = frmVLand::ifLoaded()) open->Unload();
    frmVLand* list = frmVLand::instance();
    list->ListaHamur = 3;
    QWidget* frame = core::mainFrame();
    // Stays null when there is no main window or it has no such box, and is passed on as null.
    VbCombo* sveit = frame ? frame->findChild<VbCombo*>(QStringLiteral("cmbSveit")) : nullptr;
    FyllaLandeignatoflu(*list->sprLand, core::raw(numer), sveit, kLeitEftirNumeri);
    adapters::setEnabled(list->butMeira, true);
    list->Show();
}

void frmTilkynning::SprTilkynningar_MouseDown(int Button, int, int X, int Y) {
    int col = 0, row = 0;
    SprTilkynningar->GetCellFromScreenCoord(col, row, X, Y);
    // the data rows, and the empty part below them, where a list with every kind filtered out still
    // offers the filters back; the heading has no menu
    const QWidget* rowsArea = SprTilkynningar->viewport();
    // X and Y are relative to the grid, so they are mapped to the viewport before the test. Row 0,
    // the heading, fails both this and the test for data rows.
    const bool belowTheRows = row < 0 && rowsArea->rect().contains(rowsArea->mapFrom(SprTilkynningar, QPoint(X, Y)));
    if ((row < 1 && !belowTheRows) || Button != vbkey::RightButton || core::session().gByggingarfulltrui) return;
    if (VbMenu* siur = core::valmynd(QStringLiteral("mnuTilkynningSiur"))) popupMenu(siur, QCursor::pos());
}

void frmTilkynning::Form_Resize() {
    // State 1 is a minimized window, whose size is no use for a layout.
    if (WindowState() == 1) return;
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    auto tw = [this](int pixels) { return pixelsToTwips(pixels, this); };
    const int clientH = ScaleHeight(), clientW = ScaleWidth();
    // cmd_velja is hidden but still sets the line for the other buttons: a client height of 6765
    // and a button of 375 give 6765 - 455 = 6310.
    const int veljaTop = clientH - (tw(cmd_velja->height()) + 80);
    cmd_velja->move(cmd_velja->x(), px(veljaTop));
    const int outerW = tw(outerWindow() ? outerWindow()->frameGeometry().width() : width());
    const int gridTop = tw(SprTilkynningar->y());
    // A window too low for the grid keeps a grid of no height rather than a negative one.
    SprTilkynningar->resize(px(int(0.98 * outerW)), px(std::max(0, veljaTop - (gridTop + 120))));
    // The buttons are placed from the right edge: at a width of 13140 Command1 starts at 13140 -
    // 1435 = 11705 and cmd_SaekjaAftur at 10270.
    const int commandLeft = clientW - (tw(Command1->width()) + 100);
    Command1->move(px(commandLeft), px(veljaTop));
    cmd_SaekjaAftur->move(px(commandLeft - (tw(cmd_SaekjaAftur->width()) + 100)), px(veljaTop));
}

}  // namespace search
