/*
 * Shows a parcel's settlement in a modal grid and passes the percentages of one row on to
 * tengiPros. SynaLodUppgjor drives it: it gets the parcel's figures through LesaUppgjorsfaerslur,
 * sends the row request, reads the records one by one into a fresh form and shows it once
 * everything is filled. BreytaCMD_Click later reads its keys and percentages back out of the grid
 * text, so the column order and the spacing written in SynaLodUppgjor must match the positions cut
 * there.
 */
#include "LodUppgjor.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVMhl.h"
#include "korvall.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "session.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "tengiPros.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace owners {

using namespace adapters;

namespace {

constexpr int kFigures = 174;
constexpr int kRows = 180;
// The last field cut from a row record ends at position 42; the remaining characters are read but
// not shown.
constexpr int kRowLength = 85;
// The sum of the three fields LesaUppgjorsfaerslur cuts: 8 + 8 + 4 characters.
constexpr int kFigureLength = 20;
// A starting size; SynaLodUppgjor raises the row count when the records need more.
constexpr int kDesignRows = 500;

struct Heading {
    const char* text;
    int width;
    bool centred;
};
// The place in this list is the column number, counted from 1 in Form_Load. The eight entries must
// stay in step with setMaxCols(8) and with the columns SynaLodUppgjor fills.
const Heading kHeadings[] = {
    {"Mhl Hæð Ein", 10, false}, {"Typa  ", 5, false},  {"Mat%   ", 8, true},   {"Skipt  ", 5, false},
    {"Flmál%  ", 8, true},      {"Matsnr ", 8, false}, {"Efjold  ", 5, true}, {"SkptFl  ", 8, true},
};

// A blank field counts as 0 and never reaches CDbl. Callers run this inside a step of their own,
// so a conversion that fails skips the assignment and leaves the target with its earlier value.
double figure(const QString& text) {
    const QString t = vb::Trim(text);
    return t.isEmpty() ? 0.0 : vb::CDbl(t);
}

// Column -1 stands for the whole row. The grid's current cell is left there, so code that goes on
// to another cell has to set the row or column again.
void setRowColour(SpreadGrid& g, int row, long colour) {
    g.setRow(row);
    g.setCol(-1);
    g.setForeColor(colour);
}

}  // namespace

LodUppgjor* LodUppgjor::instance() { return globalForm<LodUppgjor>().get(); }
LodUppgjor* LodUppgjor::ifLoaded() { return globalForm<LodUppgjor>().ifLoaded(); }

LodUppgjor::LodUppgjor(QWidget* parent) : VbForm(QStringLiteral("LodUppgjor"), parent) {
    setCaption(QStringLiteral("Uppgjör landeignar"));
    Frame1 = named(new VbFrame(this), QStringLiteral("Frame1"));
    Label1 = named(new VbLabel(QStringLiteral("Landeignanúmer"), Frame1), QStringLiteral("Label1"));
    LandnrTxt = named(new VbLabel(Frame1), QStringLiteral("LandnrTxt"));
    HeitiTxt = named(new VbLabel(Frame1), QStringLiteral("HeitiTxt"));
    SveitTxt = named(new VbLabel(Frame1), QStringLiteral("SveitTxt"));
    Label2 = named(new VbLabel(QStringLiteral("Skiptitala"), Frame1), QStringLiteral("Label2"));
    Skflm = named(new FpDoubleSingle(Frame1), QStringLiteral("Skflm"));
    Label3 = named(new VbLabel(QStringLiteral("Fj. séreigna"), Frame1), QStringLiteral("Label3"));
    FjSerTxt = named(new FpLongInteger(Frame1), QStringLiteral("FjSerTxt"));
    auto* top = new QGridLayout(Frame1);
    top->addWidget(Label1, 0, 0);
    top->addWidget(LandnrTxt, 0, 1);
    top->addWidget(HeitiTxt, 0, 2);
    top->addWidget(SveitTxt, 0, 3);
    top->addWidget(Label2, 1, 0);
    top->addWidget(Skflm, 1, 1);
    top->addWidget(Label3, 1, 2);
    top->addWidget(FjSerTxt, 1, 3);

    Frame2 = named(new VbFrame(this), QStringLiteral("Frame2"));
    LodSpread = named(new SpreadGrid(Frame2), QStringLiteral("LodSpread"));
    LodSpread->setMaxCols(8);
    LodSpread->setMaxRows(kDesignRows);
    (new QVBoxLayout(Frame2))->addWidget(LodSpread);

    BreytaCMD = named(new VbButton(QStringLiteral("Breyta prósentum"), this), QStringLiteral("BreytaCMD"));
    HaettaCMD = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("HaettaCMD"));
    HaettaCMD->setCancel(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BreytaCMD);
    buttons->addWidget(HaettaCMD);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Frame2, 1);
    v->addLayout(buttons);
    resize(twipsToPixels(8400, this), twipsToPixels(7200, this));

    connect(BreytaCMD, &VbButton::Click, this, &LodUppgjor::BreytaCMD_Click);
    connect(HaettaCMD, &VbButton::Click, this, &LodUppgjor::HaettaCMD_Click);
    LodSpread->onDblClick = [this](int c, int r) { vb::handler([&] { LodSpread_DblClick(c, r); }); };
}

void LodUppgjor::Form_Load() {
    core::MidjaForm(this);
    SpreadGrid& g = *LodSpread;
    // Row -1 with column -1 addresses the whole sheet, so the colour and cell type below apply to
    // every cell. Static text cells take no typing; changes go through tengiPros.
    g.setRow(-1);
    g.setCol(-1);
    g.setBackColor(vbcolor::Window);
    g.setShadowColor(core::session().gSkuggalitur);
    g.setCellType(static_cast<int>(SpreadCellType::StaticText));
    int c = 1;
    for (const Heading& h : kHeadings) {
        // Row -1 with a single column aligns that whole column, data rows included, so the records
        // need no alignment of their own.
        if (h.centred) {
            g.setRow(-1);
            g.setCol(c);
            g.setTypeHAlign(2);
        }
        core::SnidaReit(LodSpread, QString::fromUtf8(h.text), static_cast<qint16>(c), static_cast<qint16>(h.width));
        ++c;
    }
}

void LodUppgjor::Form_Activate() { core::SynaForm(this); }

void LodUppgjor::HaettaCMD_Click() { Unload(); }

// The clicked position is not used: BreytaCMD_Click works on the active row. Hiding the button
// also turns the double click off.
void LodUppgjor::LodSpread_DblClick(int, int) {
    if (adapters::Visible(BreytaCMD)) BreytaCMD_Click();
}

void LodUppgjor::BreytaCMD_Click() {
    SpreadGrid& g = *LodSpread;
    const int row = g.ActiveRow();
    g.setRow(row);
    const QString lykill = g.GetText(1, row);
    // Rows without a key, such as the blank line left after a summary row, end here before the
    // session is touched.
    if (lykill.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Veldu línu fyrst"), 64);
        return;
    }
    core::Session& s = core::session();
    // The key text has blanks at positions 3 and 6: "01 02 03" gives "01", "02" and "03".
    s.gMatshlutanr = vb::Mid(lykill, 1, 2);
    s.gHaedarnr = vb::Mid(lykill, 4, 2);
    s.gEiningarnr = vb::Mid(lykill, 7, 2);
    tengiPros* p = tengiPros::instance();
    p->mheinText->setCaption(vb::Left(lykill, 8));
    // Each percentage has its own step, so one that cannot be converted does not keep the other
    // from being filled.
    vb::Steps quiet(vb::passOver);
    quiet.run([&] { p->Mapros->setText(vb::Format(figure(g.GetText(3, row)), QStringLiteral("##0.0000"))); });
    quiet.run([&] { p->FlPros->setText(vb::Format(figure(g.GetText(5, row)), QStringLiteral("##0.0000"))); });
    s.gEignarlykill = vb::Trim(g.GetText(6, row));
    p->fnumText->setCaption(g.GetText(6, row));
    // The tag and all fields are set before Show, which is modal and returns when the window
    // closes.
    p->setTag(QStringLiteral("LOD"));
    p->Show(1);
}

// The results are written when a record has been read; before that, a non-zero answer sets
// skiptitala to 0 and nothing else. Callers must therefore pass variables that already hold 0, as
// SynaLodUppgjor does.
void LesaUppgjorsfaerslur(const QString& landnr, const QString& hluti, double& skiptitala, double& annad,
                          int& fjoldi) {
    core::Session& s = core::session();
    vb::Steps quiet(vb::passOver);
    core::IdleTimerPause pause;
    const int svar = structures::sendaBeint(
        kFigures, core::RequestText::bare({core::raw(vb::Trim(landnr)), core::raw(vb::Left(hluti, 2))}), false, 64, 1);
    if (svar == structures::kTransportFailed) return;
    if (svar != 0) {
        core::SynaSkilabod(105);
        skiptitala = 0;
        return;
    }
    QString rec;
    if (core::lesaFR(s.gTengi, rec, kFigureLength) < 0) {
        core::bodFR(s.gBodTexti);
        core::BirtaBodBox(s.gBodTexti, 64);
        return;
    }
    // Positions 1-8, 9-16 and 17-20 hold the three figures. The count goes through Val, which
    // takes blanks as 0: "  12" gives 12.
    quiet.run([&] { skiptitala = figure(vb::Mid(rec, 1, 8)); });
    quiet.run([&] { annad = figure(vb::Mid(rec, 9, 8)); });
    quiet.run([&] { fjoldi = static_cast<int>(std::lround(vb::Val(vb::Mid(rec, 17, 4)))); });
    core::SetjaStodu(QString());
}

void SynaLodUppgjor(const QString& landnr, const QString& heiti, const QString& sveit) {
    const core::Session& s = core::session();
    vb::Steps quiet(vb::passOver);
    core::ScopedHourglass hourglass(structurelist::frmVMhl::ifLoaded());
    double skiptitala = 0, annad = 0;
    int fjoldi = 0;
    LesaUppgjorsfaerslur(landnr, QStringLiteral("* "), skiptitala, annad, fjoldi);
    // A refused request returns before any form is touched, so a settlement window already loaded
    // stays as it is.
    if (core::SendaBeidni(kRows, core::RequestText::bare({core::raw(vb::Trim(landnr))}), s.gBeidniFlagg) != 0) return;

    // Unloading first makes instance() build a new form, so no rows or colours of an earlier
    // parcel remain.
    if (LodUppgjor* old = LodUppgjor::ifLoaded()) old->Unload();
    LodUppgjor* f = LodUppgjor::instance();
    f->setCaption(QStringLiteral("Skoða uppgjör"));
    SpreadGrid& g = *f->LodSpread;
    int row = 1;
    g.setRow(row);
    QString rec;
    int lest = core::getRec(rec, kRowLength);
    // Reading stops at a non-zero answer from getRec or at a record starting with "&". The next
    // record is read at the bottom of the loop.
    while (lest == 0 && !rec.startsWith(u'&')) {
        // the grid has rows enough for most parcels; a larger one grows it
        if (row + 1 > g.MaxRows()) g.setMaxRows(row + 1);
        const QString tegund = vb::Mid(rec, 7, 1);
        quiet.run([&] {
            // A record starting "010203R" becomes the key "01 02 03" and type "R".
            g.SetText(1, row, vb::Mid(rec, 1, 2) + u' ' + vb::Mid(rec, 3, 2) + u' ' + vb::Mid(rec, 5, 2));
            g.SetText(2, row, tegund + QStringLiteral("  "));
            g.SetText(3, row, vb::Mid(rec, 8, 8));
            g.SetText(4, row, vb::Mid(rec, 16, 1) + QStringLiteral("  "));
            g.SetText(5, row, vb::Mid(rec, 17, 8));
            g.SetText(6, row, vb::Mid(rec, 25, 7) + QStringLiteral("  "));
        });
        // "R" rows carry two more columns and keep the default colour, "M" rows get the structure
        // colour, and any other type counts as a summary. A summary moves on one extra row:
        // written in row 5, it leaves row 6 blank and the next record goes to row 7.
        if (tegund == u"R") {
            quiet.run([&] {
                g.SetText(7, row, vb::Mid(rec, 32, 3));
                g.SetText(8, row, vb::Trim(vb::Mid(rec, 35, 8)));
            });
        } else if (tegund == u"M") {
            setRowColour(g, row, kUppgjorMhlLitur);
        } else {
            setRowColour(g, row, kUppgjorSummaLitur);
            ++row;
        }
        ++row;
        g.setRow(row);
        lest = core::getRec(rec, kRowLength);
    }
    f->LandnrTxt->setCaption(s.gBirtLandnr);
    f->HeitiTxt->setCaption(heiti);
    f->SveitTxt->setCaption(sveit);
    f->FjSerTxt->setValue(fjoldi);
    f->Skflm->setValue(skiptitala);
    f->Show(1);
}

}  // namespace owners
