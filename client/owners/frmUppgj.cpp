/*
 * Shows in a grid how the server divided a parcel, or one structure of it, among assessment units.
 * SynaUppgjor unloads a window left from before, has FyllaUppgjorslinur head the extra columns,
 * and then turns the settlement records into rows and a total. The columns have to come first,
 * because FinnaUppgjorslinu finds the place of a numbered code by its heading. Once the window is
 * up, the user can fetch the area overview on the second tab or delete a link row with Alt+D. The
 * handlers that may put something over the window hold m_opened above 0 meanwhile, since
 * Form_Deactivate otherwise closes it.
 */
#include "frmUppgj.h"

#include "LodUppgjor.h"
#include "beidni.h"
#include "formroutines.h"
#include "openedwindow.h"
#include "requesttext.h"
#include "samanburdur.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "sql611.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbtab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace owners {

using namespace adapters;

namespace {

constexpr int kSettlement = 271;
constexpr int kSettlementColumns = 790;
constexpr int kRecordLength = 180;
// Columns 1 to 6 of sprSkoda are fixed; the columns headed by a code start here.
constexpr int kFirstExtra = 7;
// A record holds code and value pairs from field 3 on: codes in 3, 5, ... 27, each value in the
// field after, so 13 pairs with the last value in field 28.
constexpr int kLastCodeField = 27;
constexpr int kAlt = 4;
constexpr int kKeyD = 68;

// Row 0 is the heading and row -1 stands for the whole column. The column stays selected on
// return, so type settings made right after the call, such as the integer limits of column 1,
// apply to it.
void column(SpreadGrid& g, int c, const char* heading, SpreadCellType type, double width) {
    g.SetText(c, 0, QString::fromUtf8(heading));
    g.setColWidth(c, width);
    g.setRow(-1);
    g.setCol(c);
    g.setCellType(static_cast<int>(type));
}

// An empty separator leaves the grid's own thousands separator setting untouched.
void decimalColumn(SpreadGrid& g, int c, int places, double min, double max, const QString& decimal,
                   const QString& separator) {
    g.setRow(-1);
    g.setCol(c);
    g.setCellType(static_cast<int>(SpreadCellType::Float));
    g.setTypeFloatDecimalPlaces(places);
    g.setTypeFloatMin(min);
    g.setTypeFloatMax(max);
    g.setTypeFloatDecimalChar(decimal);
    if (!separator.isEmpty()) g.setTypeFloatSepChar(separator);
}

void designSkoda(SpreadGrid& g) {
    g.setMaxCols(16);
    g.setMaxRows(1);
    column(g, 1, "Matsnr.", SpreadCellType::Integer, 8);
    g.setTypeIntegerMin(0);
    g.setTypeIntegerMax(9999999);
    column(g, 2, "M.hæð-ein", SpreadCellType::Edit, 9);
    g.setTypeMaxEditLen(8);
    const char* headings[] = {"Skipta m³", "Séreigna%", "Matshl%", "Lóðar%"};
    for (int c = 3; c <= 6; ++c) {
        g.SetText(c, 0, QString::fromUtf8(headings[c - 3]));
        g.setColWidth(c, 9);
        if (c == 3) decimalColumn(g, c, 3, -999999, 999999, QStringLiteral(","), QStringLiteral("."));
        else decimalColumn(g, c, 4, 0, 999, QStringLiteral(","), QStringLiteral("."));
    }
    // Column 7 becomes Y0 and column 16 becomes Y9. FyllaUppgjorslinur later cuts the grid back to
    // column 7 and heads the columns from the server's codes.
    for (int c = kFirstExtra; c <= 16; ++c) {
        g.SetText(c, 0, QStringLiteral("Y") + QString::number(c - kFirstExtra));
        g.setColWidth(c, 8);
    }
}

void designYfirlit(SpreadGrid& g) {
    g.setMaxCols(6);
    g.setMaxRows(1);
    column(g, 1, "Yfirlit", SpreadCellType::Edit, 22);
    g.setTypeMaxEditLen(30);
    const QString headings[] = {QStringLiteral("Innan hæða  A"), QStringLiteral("Utan hæða A"),
                                QString(19, u' ') + u'B', QString(19, u' ') + u'C',
                                QString(18, u' ') + QStringLiteral("Alls")};
    for (int c = 2; c <= 6; ++c) {
        g.SetText(c, 0, headings[c - 2]);
        g.setColWidth(c, 11);
        decimalColumn(g, c, 3, -9999999, 9999999, QStringLiteral(","), QString());
    }
}


// True for ASCII letters and digits only, with min and max included in the allowed length. The
// pattern also matches an empty text, so it is min that refuses one.
bool erStafir(const QString& t, int min, int max) {
    static const QRegularExpression alnum(QStringLiteral("^[0-9A-Za-z]*$"));
    return t.size() >= min && t.size() <= max && alnum.match(t).hasMatch();
}

}  // namespace

frmUppgj* frmUppgj::instance() { return globalForm<frmUppgj>().get(); }
frmUppgj* frmUppgj::ifLoaded() { return globalForm<frmUppgj>().ifLoaded(); }

frmUppgj::frmUppgj(QWidget* parent) : VbForm(QStringLiteral("frmUppgj"), parent) {
    setCaption(QStringLiteral("Uppgjör"));
    Label4 = named(new VbLabel(QStringLiteral("Landeignanúmer:"), this), QStringLiteral("Label4"));
    labLandnr = named(new VbLabel(this), QStringLiteral("labLandnr"));
    Label5 = named(new VbLabel(QStringLiteral("Mhl. númer:"), this), QStringLiteral("Label5"));
    labMhlnr = named(new VbLabel(this), QStringLiteral("labMhlnr"));
    labHeiti = named(new VbLabel(this), QStringLiteral("labHeiti"));
    labsveit = named(new VbLabel(this), QStringLiteral("labsveit"));
    tabTengi = named(new VbTab(this), QStringLiteral("tabTengi"));
    QWidget* p0 = tabTengi->addPage(QStringLiteral("&Tengi"));
    QWidget* p1 = tabTengi->addPage(QStringLiteral("&Yfirlit"));
    sprSkoda = named(new SpreadGrid(p0), QStringLiteral("sprSkoda"));
    sprYfirlit = named(new SpreadGrid(p1), QStringLiteral("sprYfirlit"));
    (new QVBoxLayout(p0))->addWidget(sprSkoda);
    (new QVBoxLayout(p1))->addWidget(sprYfirlit);
    designSkoda(*sprSkoda);
    designYfirlit(*sprYfirlit);
    Frame2 = named(new VbFrame(this), QStringLiteral("Frame2"));
    lblSamt = named(new VbLabel(QStringLiteral("Samt. lóðarprós.:"), Frame2), QStringLiteral("lblSamt"));
    lblSamtala = named(new VbLabel(Frame2), QStringLiteral("lblSamtala"));
    auto* samt = new QHBoxLayout(Frame2);
    samt->addWidget(lblSamt);
    samt->addWidget(lblSamtala, 1);
    Command1 = named(new VbButton(QStringLiteral("Old Style"), this), QStringLiteral("Command1"));
    butTilbaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);

    auto* head = new QGridLayout;
    head->addWidget(Label4, 0, 0);
    head->addWidget(labLandnr, 0, 1);
    head->addWidget(labHeiti, 0, 2);
    head->addWidget(Label5, 1, 0);
    head->addWidget(labMhlnr, 1, 1);
    head->addWidget(labsveit, 1, 2);
    head->setColumnStretch(2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame2);
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(butTilbaka);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(tabTengi, 1);
    v->addLayout(bottom);
    resize(twipsToPixels(11000, this), twipsToPixels(6600, this));

    connect(Command1, &VbButton::Click, this, &frmUppgj::Command1_Click);
    connect(butTilbaka, &VbButton::Click, this, &frmUppgj::butTilbaka_Click);
    connect(tabTengi, &VbTab::Click, this, [this](int previous) { vb::handler([&] { tabTengi_Click(previous); }); });
    sprSkoda->onKeyDown = [this](int& k, int s) { vb::handler([&] { sprSkoda_KeyDown(k, s); }); };
}

void frmUppgj::Form_Load() {
    core::SynaForm(this);
    core::KerfislitirToflu(*sprSkoda, true);
    core::KerfislitirToflu(*sprYfirlit, false);
    sprSkoda->setTypeFloatDecimalChar(QStringLiteral(","));
}

// Both session flags must hold for the button to show; they are read again at each activation.
void frmUppgj::Form_Activate() {
    const core::Session& s = core::session();
    adapters::setVisible(Command1, s.gSkiptiadferdTil && s.gRettStadfestaMannvirki);
}

// A handler that opens a window or a message over this view must hold an OpenedWindow for as long
// as it is up, or the view unloads beneath it.
void frmUppgj::Form_Deactivate() {
    if (m_opened == 0) Unload();
}

void frmUppgj::Command1_Click() {
    OpenedWindow opened(m_opened);
    SynaLodUppgjor(core::session().gLandnr, labHeiti->Caption(), labsveit->Caption());
}

void frmUppgj::butTilbaka_Click() { Unload(); }

// The overview is fetched anew each time tab 1 is chosen. For a whole parcel labMhlnr is empty,
// and that empty text is what FyllaYfirlit gets.
void frmUppgj::tabTengi_Click(int) {
    if (tabTengi->Tab() != 1) return;
    OpenedWindow opened(m_opened);
    core::FyllaYfirlit(this, core::session().gLandnr, labMhlnr->Caption());
}

void frmUppgj::sprSkoda_KeyDown(int& KeyCode, int Shift) {
    // Alt must be the only modifier, so Shift+Alt+D does nothing, and gBreytingarhamur must not be
    // 0.
    if (Shift != kAlt || KeyCode != kKeyD || core::session().gBreytingarhamur == 0) return;
    OpenedWindow opened(m_opened);
    adapters::raiseAsCommand(sprSkoda, [this] { eydaTengilinu(); });   // the row deleted in the register
}

// Deletes the link of the active row on the server first and takes the row out of the grid only
// when that succeeded, so the grid keeps showing a link that is still stored.
void frmUppgj::eydaTengilinu() {
    SpreadGrid& g = *sprSkoda;
    const int row = g.ActiveRow();
    g.setRow(row);
    const QString fnum = vb::Trim(g.GetText(1, row));
    // SynaUppgjor leaves a blank row at the foot of the grid; it has no unit number and ends here.
    if (fnum.isEmpty()) return;
    const QString stadur = g.GetText(2, row);
    // Mid counts from 1 and the third character is skipped: "01-0203" gives structure "01", floor
    // "02" and unit "03".
    const QString mhl = vb::Mid(stadur, 1, 2), haed = vb::Mid(stadur, 4, 2), ein = vb::Mid(stadur, 6);
    // a location that is not structure, floor and unit names no row
    if (!erStafir(mhl, 2, 2) || !erStafir(haed, 2, 2) || !erStafir(ein, 1, 3)) return;
    // All five values together pick the link. The parcel comes from the session, not from
    // labLandnr, which carries the number in its displayed form.
    const int svar = core::SendaSql(
        core::SqlShape("delete from tmat:tengi where landnr = ? and fnum = ? and mhlnr = ? and haed = ? and ein = ?"),
        {core::SqlValue::number(vb::Trim(core::session().gLandnr)), core::SqlValue::number(fnum),
         core::SqlValue::text(mhl), core::SqlValue::text(haed), core::SqlValue::text(ein)});
    if (svar == core::kNotSent) return;
    if (svar != 0) {
        core::SetjaStodu(QStringLiteral("Villa, ") + QString::number(svar) + QStringLiteral(", eyða færslu"));
        return;
    }
    core::SynaSkilabod(111);
    // Action 5 works on the current row, so the row is set again after the message. Lowering
    // MaxRows then takes off the row left over at the foot.
    g.setRow(row);
    g.setAction(5);
    g.setMaxRows(g.MaxRows() - 1);
}

// Reads the headings in row 0 and leaves the grid's current row there, so a caller has to set its
// own row again before writing. Code "3" looks for the heading "Y3".
int FinnaUppgjorslinu(const QString& kodi) {
    frmUppgj* f = frmUppgj::instance();
    SpreadGrid& g = *f->sprSkoda;
    g.setRow(0);
    const QString heading = QStringLiteral("Y") + kodi;
    for (int c = kFirstExtra; c <= g.MaxCols(); ++c) {
        g.setCol(c);
        if (g.GetText(c, 0) == heading) return c;
    }
    return 0;
}

void FyllaUppgjorslinur(const core::RequestText& texti) {
    const core::Session& s = core::session();
    SpreadGrid& g = *frmUppgj::instance()->sprSkoda;
    const int svar = core::SendaBeidni(kSettlementColumns, texti, s.gBeidniFlagg);
    // Cut back before the answer is checked, so a failed request leaves a single extra column.
    g.setMaxCols(kFirstExtra);
    if (svar != 0) return;
    int col = kFirstExtra;
    QString rec;
    while (core::getRec(rec, 256) == 0) {
        const QString kodi = core::SaekjaSvid(rec, 1);
        if (kodi == u"&&&&") break;
        // The first code takes over column 7, which is already there; the second widens the grid
        // to 8, and so on.
        if (g.MaxCols() < col) g.setMaxCols(col);
        decimalColumn(g, col, 4, -99999999, 99999999, vb::Left(s.gTugamerki, 1), QString());
        g.SetText(col, 0, QStringLiteral("Y") + kodi);
        g.setColWidth(col, 8);
        ++col;
    }
}

void SynaUppgjor(const QString& landnr, const QString& mhl, const QString& heiti, const QString& sveit) {
    const core::Session& s = core::session();
    vb::Steps quiet(vb::passOver);
    // "%" asks for the whole parcel and sends "L" as the third field, a single structure sends
    // "M". The same three fields go with both requests.
    const bool heildin = vb::Trim(mhl) == u"%";
    const core::RequestText texti{core::raw(vb::Trim(landnr)), core::raw(heildin ? QStringLiteral("%") : vb::Trim(mhl)),
                                  core::raw(heildin ? QStringLiteral("L") : QStringLiteral("M"))};
    // A fresh window is needed because some settings are made one way only: lblSamt, for one, gets
    // its structure caption below but is never set back.
    if (frmUppgj* old = frmUppgj::ifLoaded()) old->Unload();
    frmUppgj* f = frmUppgj::instance();
    FyllaUppgjorslinur(texti);
    if (core::SendaBeidni(kSettlement, texti, s.gBeidniFlagg) != 0) {
        f->Unload();
        return;
    }
    QString caption = QStringLiteral("Uppgjör ") + heiti + u' ' + s.gBirtLandnr;
    if (!heildin) {
        caption += QStringLiteral(", matshluti ") + mhl;
        f->lblSamt->setCaption(QStringLiteral("Samt. Mhlprós.:"));
    }
    f->setCaption(caption);
    f->labHeiti->setCaption(heiti);
    f->labsveit->setCaption(sveit);
    f->labLandnr->setCaption(s.gBirtLandnr);
    f->labMhlnr->setCaption(heildin ? QString() : mhl);
    f->labMhlnr->setEnabled(!heildin);
    adapters::setVisible(f->Label5, !heildin);

    SpreadGrid& g = *f->sprSkoda;
    g.setRedraw(false);
    QString rec;
    int lest = core::getRec(rec, kRecordLength);
    int row = 1;
    int valinn = 0;   // the column a Q value goes to: the one chosen last
    double samtals = 0;
    bool summad = false;   // without a unit the total stays blank
    while (lest == 0) {
        g.SetText(1, row, core::SaekjaSvid(rec, 1));
        g.SetText(2, row, core::SaekjaSvid(rec, 2));
        // A V pair writes nothing and its value is ignored. It marks the record, and the row is
        // struck through when a later pair of the same record is handled.
        bool yfirstrikad = false;
        // Assigned, not added up: if a record has several share codes, the last one that converts
        // counts.
        double hlutur = 0;
        for (int i = 3; i <= kLastCodeField; i += 2) {
            const QString kodi = core::SaekjaSvid(rec, i);
            const QString gildi = core::SaekjaSvid(rec, i + 1);
            bool hlutar = false;
            if (kodi == u"V") {
                yfirstrikad = true;
                continue;
            }
            // The code picks the column: Z 3, R and S 4, X, M, P and O 5, L 6, and a number the
            // column headed with it. Q keeps the column already chosen, and an unknown or blank
            // code ends the record. The total takes column 6 shares for a whole parcel and column
            // 5 shares for a structure: the pair L, 25 in a whole parcel writes 25 to column 6 and
            // adds 25.
            if (kodi == u"Z") valinn = 3;
            else if (kodi == u"R" || kodi == u"S") valinn = 4;
            else if (kodi == u"X" || kodi == u"M" || kodi == u"P" || kodi == u"O") {
                valinn = 5;
                hlutar = !heildin;
            } else if (kodi == u"L") {
                valinn = 6;
                hlutar = heildin;
            } else if (kodi >= QLatin1String("0") && kodi <= QLatin1String("9")) valinn = FinnaUppgjorslinu(kodi);
            else if (kodi != u"Q") break;
            // a code without a column of its own writes nothing
            if (valinn > 0) quiet.run([&] {
                g.setRow(row);
                g.setCol(valinn);
                g.setText(gildi);
            });
            if (yfirstrikad) {
                g.setRow(row);
                g.setCol(-1);
                g.setFontStrikethru(true);
            }
            // Run as a step of its own, so a value that is not a number still stands in the grid
            // and leaves hlutur as it was.
            if (hlutar) quiet.run([&] { hlutur = vb::CDbl(gildi); });
        }
        samtals += hlutur;
        summad = true;
        lest = core::getRec(rec, kRecordLength);
        ++row;
        // The grid is kept one row ahead of the records, so the next one has a row to go to and a
        // blank row remains at the end.
        g.setMaxRows(row);
    }
    g.setMaxRows(row);
    // Locks the filled rows, without the blank one at the foot. The corners are set before
    // BlockMode goes on, and it is switched off again so that later settings do not hit the whole
    // block. With no records there is nothing to lock.
    if (row > 1) {
        g.setRow(1);
        g.setCol(1);
        g.setRow2(row - 1);
        g.setCol2(g.MaxCols());
        g.setBlockMode(true);
        g.setLock(true);
        g.setBlockMode(false);
    }
    // Fifteen significant digits drop the tail of binary addition: 0.1 + 0.2 shows as 0.3. Without
    // records only the percent sign is shown.
    f->lblSamtala->setCaption((summad ? core::SetjaKommu(QString::number(samtals, 'g', 15)) : QString()) + u'%');
    g.setRedraw(true);
    f->tabTengi->setTab(0);
    // Modal, so the call returns when the view is done with; f should not be used after it.
    f->Show(1);
}

}  // namespace owners
