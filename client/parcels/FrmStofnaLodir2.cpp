/*
 * Runs the window in which new parcels are created out of an origin parcel, one grid row for each.
 * A row gets a name record through one dialog and, once its name number exists, coordinates
 * through another; both records live in the shared nyskraning() collections under the row's key.
 * Confirming checks the rows from byrjairod on, has the server allocate the numbers, prints the
 * summary and hands the remaining size to the origin window. Leaving through lokaskref sends
 * coordinates and a notification and drops the records. Vistad tells whether that has been done.
 */
#include "FrmStofnaLodir2.h"

#include "krokar.h"

#include "beidni.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "eigendur.h"
#include "formroutines.h"
#include "frmHeiti2.h"
#include "fpedit.h"
#include "frmHnit.h"
#include "frmNotk.h"
#include "gotur.h"
#include "heitihnit.h"
#include "vbcombo.h"
#include "velja.h"
#include "korvall.h"
#include "modHopvinnsla.h"
#include "reportdocument.h"
#include "samrunaskil.h"
#include "session.h"
#include "settingsfiles.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "stadfong.h"
#include "requesttext.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "lodayfirlit.h"

#include <QRegularExpression>

namespace parcels {
namespace {

constexpr int kUthlutaLandnumeri = 637;
constexpr int kUthlutaHeitisnumeri = 638;
constexpr int kAthugaLandeignanumer = 860;
constexpr int kSkraHnitLandeignar = 413;
constexpr int kSkraTilkynningu = 733;
constexpr int kEigendurNyrrar = 286;
constexpr int kBidandiNyLandeign = 304;

// The order matches the header list in the constructor. kColLandnr holds the parcel key that goes
// into the requests, while kColLnr holds the number used in the report and the notification. A new
// column needs its number here, its header there and a higher setMaxCols.
constexpr int kColLnr = 1, kColHeinum = 2, kColSvfn = 3, kColHeiti = 4, kColNotkun = 5, kColGerd = 6,
              kColStaerd = 7, kColEining = 8, kColLodnr = 9, kColNyting = 10, kColHnit = 11, kColGjald = 12,
              kColSkyring = 13, kColLandnr = 14;

constexpr int kStyleExclamation = 48;
constexpr int kStyleInformation = 64;
// Limit in characters for the list of created parcels in lokaskref, applied before the byte limit
// of the request.
constexpr int kMaxTilkynning = 500;
constexpr int kStyleYesNo = 4;
constexpr int kYes = 6;
constexpr int kAlt = 4;
constexpr int kKeyD = 68;
constexpr long kLjosgraent = 0x80FF80;

const QString kHeitiYfirlits = QStringLiteral("Yfirlit yfir stofnaðar landeignir");
const QString kStofnadar = QStringLiteral("Stofnaðar landeignir");

QString heiltala(qlonglong n) { return QString::number(n); }

// A number as the user typed it, with a decimal comma or point; 0 when it is none.
double lesaTolu(const QString& t) { return vb::Val(core::SetjaPunkt(vb::Trim(t))); }

}  // namespace

FrmStofnaLodir2& stofnaLodir() { return *adapters::globalForm<FrmStofnaLodir2>().get(); }

// Builds the controls in code, sets up the grid column by column and ties the events to the
// methods below. The grid's cell setters work on the current row and column, so each setCol has to
// stand before the settings meant for that column.
FrmStofnaLodir2::FrmStofnaLodir2(QWidget* parent) : adapters::VbForm(QStringLiteral("FrmStofnaLodir2"), parent) {
    setCaption(QStringLiteral("Stofna landeignir"));
    auto label = [this](const char* name, const QString& caption) {
        return adapters::named(new adapters::VbLabel(caption, this), QString::fromUtf8(name));
    };
    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = adapters::named(new adapters::VbButton(caption, this), QString::fromUtf8(name));
        adapters::setToolTipText(b, tip);
        return b;
    };
    Label5 = label("Label5", QStringLiteral("Til að fá nýja línu ýtið á píla niður eða tab út línuna."));
    Label2 = label("Label2", QStringLiteral("Sveitarfélag og byggð"));
    lbSveitarfelag = label("lbSveitarfelag", QStringLiteral("0000-00"));
    lblSveitarfelagHeiti = label("lblSveitarfelagHeiti", QString());
    Label4 = label("Label4", QStringLiteral("Málsnúmer:"));
    lblMalsnumer = label("lblMalsnumer", QString());
    Label3 = label("Label3", QStringLiteral("Stærð upprunalandeignar eftir úrtöku:"));
    lblStaerd = label("lblStaerd", QString());
    lblnotkun = label("lblnotkun", QStringLiteral("Ýtið á ? til að fá lista yfir notkunarkóða"));
    // Hidden until the user reaches a column that has a list behind the ? key.
    adapters::setVisible(lblnotkun, false);
    sprLodir = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprLodir"));
    cmdStadfesta = button("cmdStadfesta", QStringLiteral("&Staðfesta"),
                          QStringLiteral("Stofnar landeignir og heiti (eða breytingar)"));
    cmdPrenta = button("cmdPrenta", QStringLiteral("&Yfirlit"), QStringLiteral("Prentar yfirlit yfir stofnaðar landeignir"));
    // Form_Activate shows the button once the grid holds a created parcel.
    adapters::setVisible(cmdPrenta, false);
    cmdTilBaka = button("cmdTilBaka", QStringLiteral("Til baka"),
                        QStringLiteral("Ef það hefur ekki verið staðfest þá tapast þær upplýsingar sem hafa verið "
                                       "skráðar."));

    adapters::SpreadGrid& g = *sprLodir;
    g.setMaxCols(14);
    g.setMaxRows(1);
    g.setColWidth(0, 3);
    const char* headers[] = {"Lnr",       "Heinum",     "Svfn",           "Heiti ",          "Notkun",
                             "Gerð",      "Flatarmál",  "Eining",         "Lóðarnúmer",      "Nýtingarhlutf.",
                             "Hnit staðfangs ", "Gjaldtaka", "Skýring", "Lnr"};
    // Row 0 is the header row; c - 1 maps column 1 to the first entry of the list.
    g.setRow(0);
    for (int c = 1; c <= 14; ++c) {
        g.setCol(c);
        g.setText(QString::fromUtf8(headers[c - 1]));
    }
    // Row -1 makes the settings below hold for whole columns, so that rows added later by
    // setMaxRows get the same cell types and limits.
    g.setRow(-1);
    g.setCol(kColLnr);
    g.setTypeMaxEditLen(12);
    g.setColWidth(kColLnr, 7.25);
    g.setColWidth(kColHeinum, 7.75);
    g.setCol(kColSvfn);
    g.setTypeMaxEditLen(7);
    g.setCol(kColHeiti);
    g.setCellType(int(adapters::SpreadCellType::Button));
    g.setTypeButtonText(QStringLiteral("Heiti landeignar"));
    g.setColWidth(kColHeiti, 15.5);
    g.setCol(kColNotkun);
    // The cell accepts far more than a valid code; the range 0 to 99 is enforced in Athugalod.
    g.setCellType(int(adapters::SpreadCellType::Integer));
    g.setTypeIntegerMin(-99999999);
    g.setTypeIntegerMax(99999999);
    g.setColWidth(kColNotkun, 8);
    g.setCol(kColGerd);
    g.setCellType(int(adapters::SpreadCellType::ComboBox));
    g.setCol(kColStaerd);
    g.setCellType(int(adapters::SpreadCellType::Float));
    g.setTypeFloatDecimalPlaces(2);
    g.setTypeFloatMin(-99999999.99);
    g.setTypeFloatMax(99999999.99);
    g.setColWidth(kColStaerd, 7.75);
    g.setCol(kColEining);
    g.setCellType(int(adapters::SpreadCellType::ComboBox));
    // A TAB parts the entries. staerd compares the chosen text with "ha", so a new spelling here
    // has to be followed there.
    g.setTypeComboBoxList(QStringLiteral("m²\tha"));
    g.setCol(kColLodnr);
    g.setTypeMaxEditLen(8);
    g.setColWidth(kColLodnr, 9);
    g.setCol(kColNyting);
    g.setCellType(int(adapters::SpreadCellType::Float));
    g.setTypeFloatDecimalPlaces(4);
    g.setTypeFloatMin(-99.9999);
    g.setTypeFloatMax(99.9999);
    g.setColWidth(kColNyting, 9);
    g.setCol(kColHnit);
    g.setCellType(int(adapters::SpreadCellType::Button));
    g.setTypeButtonText(QStringLiteral("Hnit staðfangs"));
    g.setColWidth(kColHnit, 12.37);
    g.setCol(kColGjald);
    g.setCellType(int(adapters::SpreadCellType::ComboBox));
    // Only the first letter of the choice, J or N, goes to the server with the fee.
    g.setTypeComboBoxList(QStringLiteral("Já\tNei"));
    g.setCol(kColSkyring);
    g.setTypeMaxEditLen(60);
    g.setColWidth(kColSkyring, 13);
    g.setColHidden(kColLandnr, true);

    adapters::Move(Label2, 120, 120, 2300, 255);
    adapters::Move(lbSveitarfelag, 2500, 120, 900, 255);
    adapters::Move(lblSveitarfelagHeiti, 3500, 120, 3000, 255);
    adapters::Move(Label4, 9000, 120, 1100, 255);
    adapters::Move(lblMalsnumer, 10150, 120, 1200, 255);
    adapters::Move(Label5, 120, 480, 6000, 255);
    adapters::Move(lblnotkun, 6300, 480, 5000, 255);
    adapters::Move(sprLodir, 120, 780, 14400, 3600);
    adapters::Move(Label3, 120, 4500, 3900, 255);
    adapters::Move(lblStaerd, 4100, 4500, 2000, 255);
    adapters::Move(cmdStadfesta, 9900, 4440, 1400, 375);
    adapters::Move(cmdPrenta, 11450, 4440, 1400, 375);
    adapters::Move(cmdTilBaka, 13000, 4440, 1400, 375);
    adapters::setWidth(this, 14760);
    adapters::setHeight(this, 5400);

    connect(cmdStadfesta, &adapters::VbButton::Click, this, &FrmStofnaLodir2::cmdStadfesta_Click);
    connect(cmdPrenta, &adapters::VbButton::Click, this, &FrmStofnaLodir2::cmdPrenta_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &FrmStofnaLodir2::cmdTilBaka_Click);
    // The grid reports through function members and not through Qt signals. The reference
    // arguments let a handler swallow a key or cancel a move.
    g.onAdvance = [this](bool n) { sprLodir_Advance(n); };
    g.onButtonClicked = [this](int c, int r, int d) { sprLodir_ButtonClicked(c, r, d); };
    g.onChange = [this](int c, int r) { sprLodir_Change(c, r); };
    g.onKeyDown = [this](int& k, int sh) { sprLodir_KeyDown(k, sh); };
    g.onKeyPress = [this](int& k) { sprLodir_KeyPress(k); };
    g.onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprLodir_LeaveCell(c, r, nc, nr, x); };
}

// Starts a fresh entry: name records of an earlier use are dropped, and the serial number is
// emptied so that the next allocation fetches a new one. Vistad starts true because nothing has
// been entered that would need storing.
void FrmStofnaLodir2::Form_Load() {
    sprLodir->setColHidden(kColLnr, true);
    sprLodir->setColHidden(kColHeinum, true);
    nyskraning().gHeiti.reset();
    Vistad = true;
    m_radnumer.clear();
    lblMalsnumer->setCaption(heiltala(core::session().gMalsnumer));
}

void FrmStofnaLodir2::Form_Activate() {
    // Row 1 does not count as a created parcel, so a number in row 2 or a start row beyond 2 means
    // that there is something to print.
    const bool synilegt = byrjairod > 2 || (sprLodir->MaxRows() >= 2 && !texti(kColLnr, 2).isEmpty());
    adapters::setVisible(cmdPrenta, synilegt);
}

// Vistad keeps the closing work from being done twice: lokaskref sets it, and cmdTilBaka_Click
// runs lokaskref before it unloads.
void FrmStofnaLodir2::Form_QueryUnload(int&, int UnloadMode) {
    // the close box stores what was entered as "Til baka" does
    if (UnloadMode == adapters::vbFormControlMenu && !Vistad) lokaskref();
}

QString FrmStofnaLodir2::texti(int col, int row) const { return sprLodir->GetText(col, row); }

// An empty cell gives an empty text and not 0. Although const, this moves the grid's current cell,
// so a caller that goes on with cell settings has to set row and column again.
QString FrmStofnaLodir2::staerdSemSlegin(int row) const {
    // the cell pads its decimals; the summary shows the number as the user gave it
    sprLodir->setRow(row);
    sprLodir->setCol(kColStaerd);
    const QString v = sprLodir->Value();
    return v.isEmpty() ? QString() : talaSemTexti(vb::Val(v));
}

// Size of a row in square metres whatever its unit: 1.5 with ha gives 15000, and 800 with m² stays
// 800. An empty cell counts as 0, so sums can run over unfilled rows. It moves the grid's current
// cell.
double FrmStofnaLodir2::staerd(int row) const {
    sprLodir->setRow(row);
    sprLodir->setCol(kColStaerd);
    double v = vb::Val(sprLodir->Value());
    if (texti(kColEining, row) == u"ha") v *= 10000;
    return v;
}

// Checks one row and stops at the first failure with one message, the cursor on the cell concerned
// where there is one. The area code is tested before the request about the parcel number, because
// that request cuts the code into two fields and relies on its form.
bool FrmStofnaLodir2::Athugalod(long row) {
    adapters::SpreadGrid& g = *sprLodir;
    const int r = int(row);
    g.setActiveCell(kColLnr, r);
    QString landnr = texti(kColLandnr, r);
    const QString heinum = texti(kColHeinum, r);
    // Column 0 shows the message without moving the cursor, for a failure that belongs to no
    // single cell.
    auto villa = [&](const QString& bod, int col) {
        core::BirtaBodBox(bod, 0);
        if (col > 0) g.setActiveCell(col, r);
        return false;
    };
    // A blank use becomes code 0, which then has to pass the same range and name checks as a typed
    // one.
    if (vb::Trim(texti(kColNotkun, r)).isEmpty()) g.SetText(kColNotkun, r, QStringLiteral("0"));
    const QString notkun = texti(kColNotkun, r);
    const double n = vb::Val(notkun);
    if (n < 0 || n > 99) return villa(QStringLiteral("Notkunarkódi ekki réttur"), kColNotkun);
    // A code within the range may still be unknown; an empty name from the lookup means that it
    // is.
    if (vb::Trim(core::FaHeitiKoda(notkun, 1)).isEmpty()) return villa(QStringLiteral("Notkunarkódi ekki til"), kColNotkun);
    if (vb::Trim(texti(kColGerd, r)).isEmpty()) return villa(QStringLiteral("Vantar gerð landeignar"), kColGerd);
    // the area code goes into the server's requests as two fields: only "####-##" is taken
    static const QRegularExpression svaedisnumer(QStringLiteral("^\\d{4}-\\d{2}$"));
    if (!svaedisnumer.match(texti(kColSvfn, r)).hasMatch())
        return villa(core::rangtSvaediTexti(), kColSvfn);
    // Measured on the untrimmed cell: an empty one passes, one to four characters are refused, and
    // the cell's own limit is 8.
    const int lengd = int(texti(kColLodnr, r).size());
    if (lengd >= 1 && lengd <= 4) return villa(QStringLiteral("Lóðarnúmer ekki ílagi!!!"), kColLodnr);
    QString lodnr = vb::Trim(texti(kColLodnr, r));
    const QString svfn = texti(kColSvfn, r);
    // True means that the number is refused and that the user has already been told, so no second
    // message follows.
    if (!lodnr.isEmpty() && AthugaNyttLandnumer(r, svfn, lodnr, landnr)) return false;
    g.setRow(r);
    g.setCol(kColNyting);
    // Value gives the number and not the shown text; 99 passes and 99.5 does not.
    if (!vb::Trim(texti(kColNyting, r)).isEmpty() && vb::Val(g.Value()) > 99)
        return villa(QStringLiteral("Nýtingarhlutfall of hátt!!"), kColNyting);
    // The hyphen is dropped: "1234-05" becomes "123405".
    const QString svaedi = vb::Left(svfn, 4) + vb::Right(svfn, 2);
    // A parcel or name number that does not exist yet goes as 0, and the name parts stay empty;
    // AthugaHeiti repeats the call with them later. A non-empty answer is the message to show.
    const QString svar = KannaHeiti(landnr.isEmpty() ? QStringLiteral("0") : landnr,
                                    heinum.isEmpty() ? QStringLiteral("0") : heinum, svaedi, {}, {}, {}, {}, {}, lodnr);
    if (!svar.isEmpty()) return villa(svar, 0);
    return true;
}

// Returns true when the number must be refused, the opposite sense of Athugalod. The grid is
// searched first, so a number used twice in the window is caught without a request; after that
// request 860 asks the server.
bool FrmStofnaLodir2::AthugaNyttLandnumer(int row, const QString& svfn, QString& lodnr, QString& landnr) {
    adapters::SpreadGrid& g = *sprLodir;
    // A row after the first is compared with the whole grid except itself, row 1 included.
    if (row > 1) {
        for (int i = 1; i <= g.MaxRows(); ++i) {
            if (i == row || texti(kColLodnr, i) != lodnr) continue;
            g.setActiveCell(kColLodnr, row);
            core::BirtaBodBox(QStringLiteral("Þú ert þegar búinn að nota þetta númer í línu ") + heiltala(i),
                              kStyleInformation, QStringLiteral("Ath landeignanúmer"));
            g.setFocus();
            return true;
        }
    }
    // the area code has passed the row check's "####-##"; the parcel key is the program's own
    const QString s = vb::Trim(svfn);
    const core::RequestText t{core::raw(vb::Left(s, 4)), core::raw(vb::Right(s, 2)), core::typed(lodnr),
                              core::raw(landnr.isEmpty() ? QStringLiteral("0") : landnr)};
    const int rc = core::SendaBeidni(kAthugaLandeignanumer, t, 1);
    if (rc <= 0) return false;
    const QString k = heiltala(rc);
    if (rc == 239 || rc == 268)
        core::BirtaBodBox(QStringLiteral("Villa: ") + k + QStringLiteral(" staðgreinir ") + svfn + u'-' + lodnr +
                              (rc == 239 ? QStringLiteral(" þegar til í vinnugrunni") : QStringLiteral(" þegar til í Tarnvel")),
                          0);
    else
        core::BirtaBodBox(QStringLiteral("Villa: ") + k + QStringLiteral(" úthluta landeignanúmeri"), 0);
    return true;
}

// Checks the name record of a row. With full false it looks only at the record in memory, which
// lets cmdStadfesta_Click test the rows before the first allocation. With full true it also puts
// the complete name to KannaHeiti, together with the parcel key the row has by then.
bool FrmStofnaLodir2::AthugaHeiti(long row, bool full) {
    const int r = int(row);
    // gHeiti is empty until the first name is entered, so it is tested before the lookup. A row
    // without a record ends in the message below.
    const auto h = nyskraning().gHeiti ? nyskraning().gHeiti->Item(rodarlykill(r)) : nullptr;
    if (!h) {
        core::BirtaBodBox(QStringLiteral("Villa í heiti eða heiti hefur ekki verið skráð"), kStyleExclamation,
                          QStringLiteral("Villa í heiti"));
        return false;
    }
    if (vb::Trim(h->Heiti).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar heiti!!!"), 0);
        return false;
    }
    if (h->numok.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar að velja skýringu með húsnúmeri"), 0);
        return false;
    }
    if (h->Gata.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Ekki búið að velja götu"), 0, h->Heiti + u' ' + h->Husnumer);
        return false;
    }
    if (!full) return true;
    const QString svfn = texti(kColSvfn, r);
    const QString svar = KannaHeiti(texti(kColLandnr, r), texti(kColHeinum, r), vb::Left(svfn, 4) + vb::Right(svfn, 2),
                                    h->Heiti, h->Husnumer, h->aukanumer, h->lysing, h->Gata, texti(kColLodnr, r));
    if (svar.isEmpty()) return true;
    core::BirtaBodBox(svar, 0);
    return false;
}

// Works in two passes: the first checks the rows and stops at a bad one before anything is
// allocated, the second allocates row by row and stops after a failure. Numbers already received
// stay in the grid, so a second press asks for a parcel number only where one is still missing.
void FrmStofnaLodir2::cmdStadfesta_Click() {
    core::Session& s = core::session();
    adapters::SpreadGrid& g = *sprLodir;
    g.setRedraw(false);
    // Turns drawing on again at whichever return ends the method; without it an early return would
    // leave the grid frozen.
    struct Redraw {
        adapters::SpreadGrid& g;
        ~Redraw() { g.setRedraw(true); }
    } redraw{g};
    const int sidasta = g.MaxRows();
    for (int r = byrjairod; r <= sidasta; ++r) {
        g.setActiveCell(kColLnr, r);
        if (!Athugalod(r)) {
            g.setFocus();
            return;
        }
        if (!AthugaHeiti(r, false)) return;
    }
    lblMalsnumer->setCaption(heiltala(s.gMalsnumer));

    const QString notandi = heiltala(s.gNotandaNr);
    bool villa = false;
    bool skrad = false;
    long hopnr = 0;
    // The group number returned for one parcel is passed in with the next, starting from 0. The
    // result is true only if both the action and the group entry succeeded.
    auto skraIHop = [&](const QString& lnr) {
        const bool adgerd = search::SkraAdgerd(lnr + QStringLiteral(";*;"), kBidandiNyLandeign);
        hopnr = search::SkraIHop(Upprunaland, lnr, notandi, QStringLiteral(" "), hopnr);
        return adgerd && hopnr > 0;
    };
    // The continue statements below lead back to this condition, where villa ends the pass after
    // the row that failed.
    for (int r = byrjairod; r <= sidasta && !villa; ++r) {
        const QString svfn = texti(kColSvfn, r);
        const QString sveit = vb::Left(svfn, 4), byggd = vb::Right(svfn, 2);
        // every row has passed its check: the area code is "####-##"
        const QString lodnr = texti(kColLodnr, r);
        // A filled number comes from an earlier allocation, so request 637 is skipped and the row
        // goes straight on to its name.
        if (texti(kColLnr, r).isEmpty()) {
            // One serial number serves all allocations of the window: it is fetched for the first
            // and kept in m_radnumer until the next Form_Load. If none can be had, the confirm
            // ends here.
            if (m_radnumer.isEmpty() && !core::FaRadnumer(m_radnumer)) return;
            const core::RequestText t{core::raw(sveit),
                                      core::raw(byggd),
                                      core::typed(lodnr.isEmpty() ? QStringLiteral(" ") : lodnr),
                                      core::number(s.gNotandaNr),
                                      core::raw(Upprunaland),
                                      core::raw(m_radnumer),
                                      core::number(s.gMalsnumer)};
            const int rc = core::SendaBeidni(kUthlutaLandnumeri, t, 1);
            if (rc == 0) {
                QString rec;
                core::getRec(rec, 40);
                // Field 2 of the reply is the number for report and notification, field 1 the key
                // that the following requests send.
                g.SetText(kColLnr, r, core::SaekjaSvid(rec, 2));
                g.SetText(kColLandnr, r, core::SaekjaSvid(rec, 1));
                g.setColHidden(kColLandnr, false);
                skrad = skraIHop(texti(kColLandnr, r));
            } else {
                villa = true;
                const QString k = heiltala(rc);
                QString bod;
                if (rc == 239 || rc == 268)
                    bod = QStringLiteral("Villa: ") + k + QStringLiteral(" úthluta landeignanúmeri, staðgreinir ") + svfn +
                          u'-' + texti(kColLodnr, r) +
                          (rc == 239 ? QStringLiteral(" þegar til í vinnugrunni") : QStringLiteral(" þegar til í Tarnvel"));
                else if (rc == 99)
                    bod = QStringLiteral("Villa: 99 landeign ") + BirtUpprunaland +
                          QStringLiteral(" er hluti af samrunavinnslu, ekki hægt að stofna nýja landeign samhliða samruna.");
                else
                    bod = QStringLiteral("Villa: ") + k + QStringLiteral(" úthluta landeignanúmeri");
                core::BirtaBodBox(bod, 0);
            }
        }
        const QString lnr = texti(kColLandnr, r);
        // Without a key, as after a failed request 637, there is no parcel to attach a name to.
        if (lnr.isEmpty()) continue;
        if (!skrad) skraIHop(lnr);
        if (!AthugaHeiti(r, true)) {
            villa = true;
            continue;
        }
        // The record is sure to exist here, because AthugaHeiti returns false without one and the
        // row has then been left.
        const clsHeiti& h = *nyskraning().gHeiti->Item(rodarlykill(r));
        // the name dialog's texts are typed; the grid's number cells and drop-down lists cannot hold a ';'
        core::RequestText svid638{core::raw(lnr),
                                  core::raw(sveit),
                                  core::raw(byggd),
                                  core::typed(lodnr),
                                  core::raw(texti(kColNotkun, r)),
                                  core::raw(core::FaHeitiKoda(texti(kColNotkun, r), 1)),
                                  core::raw(vb::Left(texti(kColGerd, r), 1)),
                                  core::raw(QStringLiteral("1")),
                                  core::raw(texti(kColStaerd, r)),
                                  core::raw(texti(kColEining, r)),
                                  core::raw(m_radnumer),
                                  core::raw(notandi),
                                  core::typed(h.Heiti),
                                  core::typed(h.Husnumer),
                                  core::typed(h.aukanumer),
                                  core::typed(h.numok),
                                  core::typed(h.GrNr),
                                  core::typed(texti(kColHeinum, r))};
        // The server reads the fields by position, so their order must stay as it is. The name
        // goes in twice, once in the first part and once here.
        svid638.empty(4) << core::raw(texti(kColNyting, r)) << core::typed(h.Gata) << core::typed(h.lysing)
                         << core::typed(h.Heiti) << core::typed(h.Romv);
        const int rc = core::SendaBeidni(kUthlutaHeitisnumeri, svid638, 1);
        if (rc == 0) {
            QString rec;
            core::getRec(rec, 512);
            // A name number from an earlier confirm is kept. A new one passes through Val, which
            // drops leading zeros: 000123 is stored as 123.
            if (texti(kColHeinum, r).isEmpty()) {
                const QString numer = heiltala(qlonglong(vb::Val(core::SaekjaSvid(rec, 1))));
                g.SetText(kColHeinum, r, numer);
                core::SetjaStodu(QStringLiteral("Úthlutað heitisnúmeri ") + numer);
                g.setColHidden(kColHeinum, false);
            }
            // Runs only after request 638 has succeeded. A fee cell left untouched sends an empty
            // choice.
            core::SkraGjaldtoku(core::RequestText{core::raw(lnr), core::raw(QStringLiteral("00")),
                                                  core::raw(vb::Left(texti(kColGjald, r), 1)), core::raw(notandi),
                                                  core::typed(texti(kColSkyring, r))});
        } else {
            villa = true;
            core::BirtaBodBox(QStringLiteral("Villa: ") + heiltala(rc) + QStringLiteral(" úthluta heitisnúmeri"), 0);
        }
        if (villa) continue;
        // The name number is read from the cell at this point because it may have been filled in
        // just above.
        SkraStadgreini(core::RequestText{core::typed(h.lysing), core::typed(h.aukanumer), core::typed(texti(kColHeinum, r)),
                                         core::raw(lnr), core::typed(h.Gata), core::typed(h.Husnumer)}
                           .empty(6));
    }
    // Drawing goes on before the report and the follow-up work, which would otherwise run with a
    // frozen grid until the destructor.
    g.setRedraw(true);
    // After a failure neither the report nor the remaining size follows; the message has already
    // been shown.
    if (villa) return;

    PrentaStofnadarLandeignir();

    m_heildStaerd = 0;
    // Summed in square metres, as staerd converts each row from its own unit.
    for (int r = byrjairod; r <= sidasta; ++r) m_heildStaerd += staerd(r);
    const double upphafleg = lesaTolu(gStaerdLodar);
    if (m_heildStaerd <= 0 || upphafleg <= 0) return;
    double heild = m_heildStaerd;
    // Brought to the origin parcel's unit before subtracting: 25000 m² become 2.5, and 4 ha less
    // 2.5 leaves 1.5. A negative rest is handed over as 0.
    if (gLodarEining == u"ha") heild /= 10000;
    Samrunaform* form = nullptr;
    // The origin window comes through a hook that may not be set. The dynamic_cast also gives null
    // for a window of another type, and then no size is written.
    if (samrunaHooks().frmStofn2) form = dynamic_cast<Samrunaform*>(samrunaHooks().frmStofn2());
    else core::ekkiTengt("frmStofn2");
    if (form) form->setTxtFFlmal(upphafleg - heild > 0 ? upphafleg - heild : 0);
}

// ---------------------------------------------------------------- the grid

void FrmStofnaLodir2::sprLodir_Advance(bool) {
    adapters::SpreadGrid& g = *sprLodir;
    const int a = g.ActiveRow();
    // Only moving on from the last row adds a new one.
    if (a != g.MaxRows()) return;
    // Row 1 needs no name. On later rows the question comes only when the name is empty, and an
    // answer other than yes adds no row.
    if (a != 1 && texti(kColHeiti, a).isEmpty() &&
        core::BirtaBodBox(QStringLiteral("Heiti landeignar hefur ekki verið stillt. Fara samt í næstu línu?"), kStyleYesNo,
                          QStringLiteral("Athugsemd")) != kYes)
        return;
    // These five columns are carried over to the new row as starting values; the others are not
    // copied.
    const int dalkar[] = {kColSvfn, kColNotkun, kColGerd, kColEining, kColGjald};
    QStringList geymt;
    for (int c : dalkar) geymt << texti(c, a);
    g.setMaxRows(a + 1);
    for (int i = 0; i < 5; ++i) g.SetText(dalkar[i], a + 1, geymt[i]);
    // The cursor has to land on a visible column: with kColLnr hidden, as Form_Load leaves it,
    // entry starts at the area code.
    g.setActiveCell(g.ColHidden(kColLnr) ? kColSvfn : kColLnr, a + 1);
}

void FrmStofnaLodir2::sprLodir_ButtonClicked(int col, int row, int) {
    if (row < 1) return;
    if (col == kColHeiti) heitiLinu(row);
    else if (col == kColHnit) hnitLinu(row);
}

// Opens the name dialog on the row's record, creating and prefilling one if there is none, and
// afterwards copies the result into the grid. The record is held by shared_ptr, so changes made to
// it while the dialog is open are seen here through h.
void FrmStofnaLodir2::heitiLinu(int r) {
    // A press while the dialog still waits for its answer would move it onto another record and
    // write this row's cell from a record nobody confirmed: the open dialog keeps its row.
    if (const frmHeiti2* opid = frmHeiti2::ifLoaded(); opid && opid->isShownModally()) return;
    adapters::SpreadGrid& g = *sprLodir;
    g.setRow(r);
    g.setCol(kColHeiti);
    const QString svfn = texti(kColSvfn, r);
    // the dialog's lookups send the area code as two fields; a cleaned one would name another municipality
    if (core::holdsSeparator(svfn)) {
        rangtSvaedi(r);
        return;
    }
    Nyskraning& n = nyskraning();
    std::shared_ptr<clsHeiti> h = n.gHeiti ? n.gHeiti->Item(rodarlykill(r)) : nullptr;
    if (!h) {
        h = std::make_shared<clsHeiti>();
        if (!n.gHeiti) {
            // the first record of the window starts from the origin parcel's address
            h->Heiti = HeitiLodar;
            adapters::VbForm* stofn = samrunaHooks().frmStofn2 ? samrunaHooks().frmStofn2() : nullptr;
            auto* cbo = stofn ? stofn->findChild<adapters::VbCombo*>(QStringLiteral("cboGotur")) : nullptr;
            // The street is taken over only when the row has the origin parcel's area code and a
            // street is chosen in the origin window.
            if (svfn == lbSveitarfelag->Caption() && cbo && cbo->ListIndex() >= 0) {
                h->Gata = heiltala(cbo->ItemData(cbo->ListIndex()));
                // The streets of this area are loaded before the lookup below, and contains is
                // asked first because the key may not be among them.
                core::SaekjaGotur(core::RequestText{core::refused(vb::Left(svfn, 4)), core::refused(vb::Right(svfn, 2))});
                const core::colGotur& gotur = core::gotuState().gGotur;
                const QString lykill = core::gotuLykill(h->Gata);
                if (gotur.contains(lykill)) h->Romv = gotur.Item(lykill).romversk;
            }
            h->numok = QStringLiteral("1");
            h->lysing = QStringLiteral("NÝ");
        } else if (r != 1) {
            if (const auto fyrri = n.gHeiti->Item(rodarlykill(r - 1))) {
                h->Heiti = fyrri->Heiti;
                const QString hus = vb::Trim(fyrri->Husnumer);
                // Steps by two, so odd stays odd and even stays even: 7 is followed by 9, and 12
                // by 14. A number such as 7a is not numeric and gives an empty one.
                h->Husnumer = !hus.isEmpty() && vb::IsNumeric(hus) ? heiltala(qlonglong(vb::Val(hus)) + 2) : QString();
                h->Gata = fyrri->Gata;
                h->numok = fyrri->numok;
                h->Romv = fyrri->Romv;
                h->lysing = QStringLiteral("NÝ");
            }
        }
        // The dialog is given the row number and not the record, so the record is put into the
        // collection before it opens. Vistad false makes the close box run lokaskref from now on.
        baetaVidHeiti(r, h);
        Vistad = false;
    }
    frmHeiti2* d = frmHeiti2::instance();
    d->radnumerHeitis = r;
    d->heitisveit = svfn;
    d->opna();
    // Shown modally, so the lines below run once the dialog has closed.
    d->Show(1, this);
    // The description Hætt means that the name is not to be kept. The record goes, and with the
    // last one the collection too, so that the next name counts as the first again and starts from
    // the origin parcel's address.
    if (h->lysing == u"Hætt") {
        n.gHeiti->Remove(rodarlykill(r));
        if (n.gHeiti->count() == 0) n.gHeiti.reset();
        return;
    }
    // The parts Hlíð, 4, b and NÝ give "Hlíð 4b NÝ"; with R in numok the house number is left out.
    const QString nafn = h->Heiti + u' ' + (h->numok == u"R" ? QString() : h->Husnumer) + h->aukanumer + u' ' + h->lysing;
    // Set again because the grid's current cell may have moved while the dialog was open.
    g.setRow(r);
    g.setCol(kColHeiti);
    g.setTypeButtonText(nafn);
    // The text goes into the cell as well as onto the button, because texti reads the cell:
    // sprLodir_Advance tests it and hnitLinu puts it into the dialog's caption.
    g.SetText(kColHeiti, r, nafn);
    // A plot number already in the row wins over the one from the name record.
    if (texti(kColLodnr, r).isEmpty()) g.SetText(kColLodnr, r, h->GrNr);
    g.setActiveCell(kColNotkun, r);
    adapters::setVisible(lblnotkun, true);
}

// Opens the coordinate dialog for a row. The name number must exist first, because lokaskref later
// sends the coordinates under it; a new row gets that number from the confirm.
void FrmStofnaLodir2::hnitLinu(int r) {
    adapters::SpreadGrid& g = *sprLodir;
    g.setRow(r);
    g.setCol(kColHnit);
    if (texti(kColHeinum, r).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Ekki er hægt að skrá staðfang fyrr en heitinúmer hefur verið stofnað"),
                          kStyleInformation);
        return;
    }
    Nyskraning& n = nyskraning();
    std::shared_ptr<clsHnit> h = n.gHnit ? n.gHnit->Item(rodarlykill(r)) : nullptr;
    if (!h) {
        h = std::make_shared<clsHnit>();
        h->Stadfest = 0;
        // A new record is prefilled from the origin window for the first new parcel and from the
        // row above for later ones. If there is no point to copy, the coordinates stay empty.
        if (r <= byrjairod) {
            // the first new parcel starts from the origin parcel's first point
            adapters::VbForm* stofn = samrunaHooks().frmStofn2 ? samrunaHooks().frmStofn2() : nullptr;
            auto* hnit = stofn ? stofn->findChild<adapters::SpreadGrid*>(QStringLiteral("sprHnit")) : nullptr;
            if (hnit && !vb::Trim(hnit->GetText(2, 1)).isEmpty()) {
                h->stadsetnr = QStringLiteral("0");
                // the coordinates as numbers, not as shown
                hnit->setRow(1);
                hnit->setCol(2);
                h->xHnit = hnit->Value();
                hnit->setCol(3);
                h->yHnit = hnit->Value();
                hnit->setCol(4);
                // A list without a selection gives -1, which is raised to 0.
                h->TegundHnits = std::max(0, hnit->TypeComboBoxCurSel());
                h->athugasemd = hnit->GetText(6, 1);
            }
        } else if (const auto fyrri = n.gHnit ? n.gHnit->Item(rodarlykill(r - 1)) : nullptr) {
            h->stadsetnr = QStringLiteral("0");
            h->TegundHnits = fyrri->TegundHnits;
            h->xHnit = fyrri->xHnit;
            h->yHnit = fyrri->yHnit;
            h->athugasemd = fyrri->athugasemd;
        }
        // Marks prefilled coordinates as a suggestion: while sjalfgefid stands, the button is not
        // coloured and SkraHnitNyrrarLodar does not send them.
        if (!h->xHnit.isEmpty()) h->sjalfgefid = -1;
        baetaVidHnit(r, h);
    }
    n.gSjalfgefidHnit = h->sjalfgefid;
    auto* d = new frmHnit;
    // The row's keys are in place before Load, and the caption is extended after it, so the added
    // text follows whatever caption the loaded dialog has.
    d->radnumerHnita = r;
    d->landnumer = texti(kColLnr, r);
    d->heitinr = texti(kColHeinum, r);
    d->sveit = lbSveitarfelag->Caption();
    d->Heiti = texti(kColHeiti, r);
    d->Load();
    d->setCaption(d->Caption() + QStringLiteral(" fyrir (") + texti(kColHeiti, r) + u')');
    adapters::setVisible(d->lblAth, true);
    adapters::setVisible(d->txtAth, true);
    d->Show(1, this);
    Vistad = false;
    // The green button tells that the row has coordinates which are no longer just the prefilled
    // ones.
    if (!h->xHnit.isEmpty() && !h->sjalfgefid) {
        g.setRow(r);
        g.setCol(kColHnit);
        g.setTypeButtonColor(kLjosgraent);
    }
}

// In square metres, so a caller has to convert before comparing with an origin size in ha.
double FrmStofnaLodir2::nyjarStaerdir() const {
    double heild = 0;
    for (int r = byrjairod; r <= sprLodir->MaxRows(); ++r) heild += staerd(r);
    return heild;
}

// Shows what is left of the origin parcel in its own unit: 2 ha less new rows of 15000 m² gives
// 0.5 ha, and a negative rest shows as 0. With no new sizes the label is left alone, which is why
// sprLodir_KeyDown resets it itself. With vara false the label changes without a warning, as after
// a deletion.
void FrmStofnaLodir2::synaEftirstaerd(bool vara) {
    double heild = nyjarStaerdir();
    if (heild <= 0) return;
    if (gLodarEining == u"ha") heild /= 10000;
    const double upphafleg = lesaTolu(gStaerdLodar);
    const double eftir = upphafleg - heild;
    lblStaerd->setCaption(eftir < 0 ? QStringLiteral("0") : talaSemTexti(eftir) + u' ' + gLodarEining);
    if (vara && upphafleg > 0 && heild >= upphafleg)
        core::BirtaBodBox(QStringLiteral("Stærð nýrra landeigna er umfram stærð upprunalandeignar"), kStyleExclamation,
                          QStringLiteral("Athugasemd"));
}

void FrmStofnaLodir2::sprLodir_Change(int col, int row) {
    if ((col != kColStaerd && col != kColEining) || texti(col, row).isEmpty()) return;
    synaEftirstaerd(true);
}

// Alt+D deletes the active row after a question. Row 1 and rows that already have a parcel number
// are left alone, since that number has been allocated on the server.
void FrmStofnaLodir2::sprLodir_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode != kKeyD || Shift != kAlt) return;
    adapters::SpreadGrid& g = *sprLodir;
    const int r = g.ActiveRow();
    if (r <= 1 || !texti(kColLnr, r).isEmpty()) return;
    if (core::BirtaBodBox(QStringLiteral("Viltu eyða þessari línu"), kStyleYesNo) != kYes) return;
    // Taken before the deletion, because eydaRodarskrum needs the old last row: the name and
    // coordinate records are keyed by row number and have to follow the rows.
    const int sidasta = g.MaxRows();
    g.DeleteRows(r, 1);
    eydaRodarskrum(r, sidasta);
    // The row count is lowered separately from the deletion, and never below one row.
    if (g.MaxRows() >= 2) g.setMaxRows(g.MaxRows() - 1);
    if (nyjarStaerdir() <= 0) lblStaerd->setCaption(gStaerdLodar + u' ' + gLodarEining);
    else synaEftirstaerd(false);
}

void FrmStofnaLodir2::sprLodir_KeyPress(int& KeyAscii) {
    if (KeyAscii != '?') return;
    adapters::SpreadGrid& g = *sprLodir;
    const int col = g.ActiveCol(), row = g.ActiveRow();
    if (row <= 1 || (col != kColNotkun && col != kColSvfn)) return;
    // Swallows the key, so that no ? is typed into the cell.
    KeyAscii = 0;
    // the picker's list is read from the register: a command of the window
    adapters::raiseAsCommand(sprLodir, [&] {
        // The cell is made active and the grid stored as the target before the list is filled; the
        // target travels through the shared picker state and not as an argument.
        g.setActiveCell(col, row);
        core::pickers().gMarkreitur = sprLodir;
        if (col == kColNotkun) core::FaNotkunarlista(*core::frmNotk::instance()->lstNotk, 0, 99, 0);
        else core::FaByggdalista(*core::frmNotk::instance()->lstNotk, QString());
    });
}

void FrmStofnaLodir2::rangtSvaedi(int row) {
    core::BirtaBodBox(core::rangtSvaediTexti(), 0);
    sprLodir->setActiveCell(kColSvfn, row);
}

void FrmStofnaLodir2::sprLodir_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel) {
    // an area code with a ';' is refused where it is typed, before a lookup of the row can send it; the
    // focus leaving the grid is no move to another cell, and the confirm refuses the code itself
    if (col == kColSvfn && row > 1 && newCol >= 1 && core::holdsSeparator(texti(kColSvfn, row))) {
        // Keeps the cursor in the cell. The return also leaves the hint text as it was.
        cancel = true;
        rangtSvaedi(row);
        return;
    }
    // A move to row 1, or out of the grid's rows, does not touch the hint; the ? key does nothing
    // in row 1 either.
    if (newRow <= 1) return;
    if (newCol == kColNotkun) {
        lblnotkun->setCaption(QStringLiteral("Ýtið á ? til að fá lista yfir notkunarkóða"));
        adapters::setVisible(lblnotkun, true);
    } else if (newCol == kColSvfn) {
        lblnotkun->setCaption(QStringLiteral("Ýtið á ? til að fá lista yfir byggðir og sveitarfélög"));
        adapters::setVisible(lblnotkun, true);
    } else {
        adapters::setVisible(lblnotkun, false);
    }
}

void FrmStofnaLodir2::cmdPrenta_Click() { PrentaStofnadarLandeignir(); }

// Sends the coordinates of one row. It returns true also when there is nothing to send:
// gThrounarvel is set, there is no record or x value, or the coordinates are still the prefilled
// ones. Only a failed request gives false, after a message.
bool FrmStofnaLodir2::SkraHnitNyrrarLodar(int row, const QString& birt, const QString& lykill) {
    if (core::session().gThrounarvel) return true;
    const auto h = nyskraning().gHnit ? nyskraning().gHnit->Item(rodarlykill(row)) : nullptr;
    if (!h || h->xHnit.isEmpty() || h->sjalfgefid) return true;
    // the coordinates come from number cells; the key is the row's name number, a cell the user may edit
    const core::RequestText t = core::RequestText{core::raw(h->stadsetnr), core::typed(lykill),
                                                  core::raw(core::SetjaPunkt(h->xHnit)),
                                                  core::raw(core::SetjaPunkt(h->yHnit)), core::number(h->TegundHnits),
                                                  core::typed(h->athugasemd)}
                                    .empty();
    const int rc = core::SendaBeidni(kSkraHnitLandeignar, t, 1);
    if (rc == 0) {
        // Marks the record as stored; hnitLinu creates it with 0.
        h->Stadfest = -1;
        return true;
    }
    core::BirtaBodBox(QStringLiteral("Villa ") + heiltala(rc) + QStringLiteral(" ekki tókst að skrá hnit fyrir landeign nr ") +
                          birt,
                      0);
    return false;
}

// Closes the entry in an order that matters: the coordinates are sent while their records still
// exist, then both collections are dropped, and the notification goes out last. It reads the grid
// and so needs the window still loaded.
void FrmStofnaLodir2::lokaskref() {
    QString tilkynning;
    for (int r = byrjairod; r <= sprLodir->MaxRows(); ++r) {
        const QString lnr = texti(kColLnr, r);
        if (!lnr.isEmpty())
            tilkynning += (tilkynning.isEmpty() ? QStringLiteral("Eftirfarandi landeignir voru stofnaðar: ") : QStringLiteral(","))
                          + lnr;
        const QString heinum = texti(kColHeinum, r);
        // The name number is passed twice, once for the error text and once as the key of the
        // request.
        if (!heinum.isEmpty() && ErHnitSkrad(r)) SkraHnitNyrrarLodar(r, heinum, heinum);
    }
    nyskraning().gHeiti.reset();
    nyskraning().gHnit.reset();
    // A list of more than 500 characters keeps its first 499; one of exactly 500 is left whole.
    if (tilkynning.size() > kMaxTilkynning) tilkynning = tilkynning.left(kMaxTilkynning - 1);
    // With no parcel number in the rows there is nothing to announce, and no request is sent.
    if (!tilkynning.isEmpty()) {
        const core::Session& s = core::session();
        core::RequestText texti{core::raw(Upprunaland), core::number(s.gNotandaNr)};
        texti.empty().add(core::number(s.gNotandaNr)).add(core::number(638)).add(core::raw(QStringLiteral("BSL")));
        const core::RequestText eftir{core::raw(QStringLiteral("RAU")), core::number(s.gMalsnumer)};
        // The link takes no longer request: a long list is cut to what fits rather than refused whole.
        const int rum = core::kMaxRequestBytes - core::boundaryLength(texti.text() + u';' + eftir.text());
        // rum is what the fixed fields leave free, less one semicolon between the parts. The list
        // is measured and cut in its boundary form, because the limit counts bytes and not
        // characters.
        if (core::boundaryLength(tilkynning) > rum) tilkynning = core::boundaryText(tilkynning).left(rum);
        // the list holds the new parcels' numbers, filled by the program
        core::SendaBeidni(kSkraTilkynningu, texti.add(core::raw(tilkynning)).add(eftir), 0);
    }
    Vistad = true;
}

// lokaskref reads the grid and therefore has to run before the window is unloaded.
void FrmStofnaLodir2::cmdTilBaka_Click() {
    lokaskref();
    Unload();
}

// Writes the summary as three tables: the created parcels, their total size and the owners. It
// runs after a confirm without errors and again from the print button, taking its rows from the
// grid and the names from the records. Without a report window nothing is printed.
void FrmStofnaLodir2::PrentaStofnadarLandeignir() {
    core::ReportWindow* w = core::frmskyrslur();
    if (!w) return;
    adapters::ReportDocument& d = w->VSskyrsla();
    adapters::SpreadGrid& g = *sprLodir;
    // Row 1 is not a parcel of the report, so a grid of two rows means one parcel and takes the
    // singular texts.
    const int fjoldi = g.MaxRows();

    byrjaYfirlit(*w, kHeitiYfirlits);
    d.Paragraph(lbSveitarfelag->Caption() + QStringLiteral("  ") + lblSveitarfelagHeiti->Caption());
    w->vidbskra = m_radnumer;
    d.Paragraph((fjoldi == 2 ? QStringLiteral("Eftirfarandi landeign var stofnuð úr: ")
                             : QStringLiteral("Eftirfarandi landeignir voru stofnaðar úr: ")) +
                BirtUpprunaland + QStringLiteral("  ") + vb::Trim(HeitiLodar) + u' ' + vb::Trim(Husnumer));
    d.setFontSize(8);

    const QString snid = QStringLiteral("4700|1240|>1500;");
    const QString haus = QStringLiteral("Heiti landareignar|Landeigna númer|Stærð landeignar");
    // Heading and column format are left with the report window as well, and are replaced before
    // each following table so that they match the table being written.
    w->sHeader = haus;
    w->sFormat = snid;
    w->sHaus = kStofnadar;
    w->sNewPageTable = true;
    double heild = 0;
    bool hausPrentadur = false;
    for (int r = 2; r <= fjoldi; ++r) {
        const QString lnr = texti(kColLnr, r);
        if (lnr.isEmpty()) continue;
        QString heiti = texti(kColHeiti, r);
        // Rows from byrjairod on take the name from their record; earlier rows, or rows without a
        // record, keep the text of the cell.
        if (r >= byrjairod) {
            if (const auto h = nyskraning().gHeiti ? nyskraning().gHeiti->Item(rodarlykill(r)) : nullptr) {
                const QString hus = h->numok == u"R" ? QString() : h->Husnumer;
                // The nested Trim avoids double blanks where parts are missing: Hlíð with only the
                // description NÝ gives "Hlíð NÝ".
                heiti = h->Heiti + u' ' + vb::Trim(hus + u' ' + vb::Trim(h->aukanumer + u' ' + h->lysing));
            }
        }
        const QString lina = heiti + u'|' + lnr + u'|' + staerdSemSlegin(r) + u' ' + texti(kColEining, r) + u'|';
        // heild adds square metres, while the line above shows the size in the row's own unit.
        heild += staerd(r);
        // The heading is written with the first numbered row, so a grid without one prints no
        // heading. sHaus is emptied after its use, so it is not printed here twice.
        if (!hausPrentadur) {
            d.setFontSize(12);
            d.setFontBold(true);
            if (!w->sHaus.isEmpty()) d.Paragraph(w->sHaus);
            w->sHaus.clear();
            d.setFontBold(true);
            yfirlitsFyrirsogn(d, snid, haus);
            hausPrentadur = true;
        }
        d.AddTable(snid, QStringLiteral(" ;"), lina, Qt::white, Qt::white, true);
    }
    d.Paragraph({});

    const QString snidHeild = QStringLiteral("7000;");
    w->sFormat = snidHeild;
    w->sHeader.clear();
    yfirlitsFyrirsogn(d, snidHeild, QString());
    d.AddTable(snidHeild, QStringLiteral(" ;"),
               (fjoldi == 2 ? QStringLiteral("Stærð landeignar er ") : QStringLiteral("Stærð landeigna er ")) +
                   talaSemTexti(heild) + QStringLiteral(" fm"),
               Qt::white, Qt::white, true);
    d.Paragraph({});

    VbForm* stofn = samrunaHooks().frmStofn2 ? samrunaHooks().frmStofn2() : nullptr;
    if (!stofn) core::ekkiTengt("frmStofn2");
    auto* eigendur = stofn ? stofn->findChild<adapters::SpreadGrid*>(QStringLiteral("sprEigendur")) : nullptr;
    // The owners are read from the origin window's grid. They are fetched with request 286 only
    // when its first cell is empty or the grid is not found.
    if (stofn && (!eigendur || eigendur->GetText(1, 1).isEmpty())) {
        int beidni = kEigendurNyrrar;
        owners::FaEigendur(vb::Trim(Upprunaland), beidni, *stofn);
    }
    const QString snidEig = QStringLiteral("4700|1240;");
    const QString hausEig = QStringLiteral("Landeigandi|Kennitala");
    w->sFormat = snidEig;
    w->sHeader = hausEig;
    d.setFontBold(false);
    yfirlitsFyrirsogn(d, snidEig, hausEig);
    // Column 3 goes under Landeigandi and column 2 under Kennitala; rows with an empty column 3
    // are left out.
    if (eigendur)
        for (int r = 1; r <= eigendur->MaxRows(); ++r)
            if (!eigendur->GetText(3, r).isEmpty())
                d.AddTable(snidEig, QStringLiteral(" ;"), eigendur->GetText(3, r) + u'|' + eigendur->GetText(2, r),
                           Qt::white, Qt::white, true);
    d.Paragraph({});
    ljukaYfirliti(*w, kHeitiYfirlits);
}

}  // namespace parcels
