/*
 * Shows the division percentages of one structure in a grid, lets the user type or copy the
 * entered ones, and stores them row by row under a document number. mnuskraesk_Click sets the
 * structure and shows the form; Form_Load then has Saekjamatseiningar fill the grid, the sums and
 * the document list coESK. An edit sets m_breytt, and leaving the cell sends the row through
 * StadfestaBreyttaLinu. The copy commands store each row and then load again, and the page keys
 * move to the next structure by running Form_Load once more.
 */
#include "frmEignaskipting.h"

#include "beidni.h"
#include "bodbox.h"
#include "checks.h"
#include "clock.h"
#include "documenthooks.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVMhl.h"
#include "frmskjalalisti.h"
#include "keyedlistview.h"
#include "krokar.h"
#include "mainframe.h"
#include "messageservice.h"
#include "registernumbers.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbmenu.h"
#include "velja.h"

#include <QPointer>
#include <QUrl>

namespace owners {

using namespace adapters;

namespace {

constexpr int kPercentages = 849;
constexpr int kStoreRow = 850;
constexpr int kNoMoreRecords = 107;
// Twelve designed columns and a thirteenth that setUpGrid gives zero width; loops over the real
// columns therefore run while c < kCols.
constexpr int kCols = 13;
// Used both for reading records and for draining a reply that was broken off.
constexpr int kRecordBytes = 256;
constexpr int kFormWidth = 12900;
constexpr int kMinFormHeight = 7740;
constexpr int kExclamation = 48;
constexpr int kYesNo = 4;
constexpr int kYes = 6;

// Grid columns.
constexpr int kUnit = 2, kCalcMhl = 5, kCalcLod = 6, kMhl = 7, kLod = 8, kHus = 9, kUser = 10, kDate = 11,
              kDoc = 12;

const QString kNoDocument = QStringLiteral("Skjalnúmer hefur ekki verið skráð");
const QString kNoDocumentFirst = QStringLiteral("Skjalnúmer hefur ekki verið skráð. Skráið það fyrst.");

// The kind decides cell type and lock in setUpGrid: calculated cells take four decimals, entered
// ones two, and only entered cells are open to typing.
enum class Kind { Text, Calculated, Entered, User };
struct ColumnDesign {
    const char* heading;
    Kind kind;
    double width = -1;      // character units; -1 the default
    int maxLength = 0;      // text cells; 0 the default
};
// Entry c - 1 describes grid column c, and the load puts reply field c in that same column. The
// order here, the column constants above and the reply's field order must therefore change
// together.
const ColumnDesign kColumns[kCols - 1] = {
    {"Fasteignanr.", Kind::Text},
    {"Matsein.nr.", Kind::Text, 8},
    {"Epilog", Kind::Text, 9.87},
    {"Fepilog", Kind::Text},
    {"Reiknuð mhl%", Kind::Calculated},
    {"Reiknuð lóðar%", Kind::Calculated},
    {"Innsl. mhl%", Kind::Entered},
    {"Innsl. lóðar%", Kind::Entered},
    {"Innsl. %  heildarhús", Kind::Entered},
    {"Skráð/ staðf. af", Kind::User, 5.62},
    {"Dags", Kind::Text, -1, 11},
    {"Skjalnr", Kind::Text, 12.87, 31},
};

// The QPointer turns null by itself when the form is destroyed, so ifLoaded and instance cannot
// meet a dangling pointer.
QPointer<frmEignaskipting>& theForm() {
    static QPointer<frmEignaskipting> form;
    return form;
}

QString sumText(double sum) { return vb::Format(sum, QStringLiteral("###.00")); }

// A float cell's number; an empty cell counts as 0.
double cellNumber(SpreadGrid& g, int col, int row) {
    // Moves the grid's current column and row, so a caller that has set them must set them again
    // afterwards.
    g.setCol(col);
    g.setRow(row);
    return vb::Val(g.Value());
}

// The reply's scanned flag as the integer the server means; anything else is the load's run-time error.
int wholeField(const QString& field) {
    // The error is raised inside the steps of Saekjamatseiningar, which end there with the error
    // box and then drain the unread records.
    if (!vb::IsNumeric(field)) vb::raise(vb::TypeMismatch);
    return vb::CInt(vb::CDbl(field));
}

VbLabel* label(QWidget* on, const char* name, const char* caption = "") {
    return named(new VbLabel(QString::fromUtf8(caption), on), QString::fromUtf8(name));
}

VbButton* button(QWidget* on, const char* name, const char* caption, const char* tip = nullptr) {
    auto* b = named(new VbButton(QString::fromUtf8(caption), on), QString::fromUtf8(name));
    if (tip) setToolTipText(b, QString::fromUtf8(tip));
    return b;
}

}  // namespace

frmEignaskipting* frmEignaskipting::ifLoaded() {
    frmEignaskipting* f = theForm().data();
    return f && f->isLoaded() ? f : nullptr;
}

// A form that is built but not yet loaded is replaced by a new one. A caller must therefore keep
// the pointer from one call until it has shown the form; values set on it are not found on the
// form a second call returns.
frmEignaskipting* frmEignaskipting::instance() {
    QPointer<frmEignaskipting>& f = theForm();
    if (!f || !f->isLoaded()) {
        if (f) f->deleteLater();   // built but never shown
        f = new frmEignaskipting;
    }
    return f.data();
}

frmEignaskipting::frmEignaskipting(QWidget* parent) : VbForm(QStringLiteral("frmEignaskipting"), parent) {
    setCaption(QStringLiteral("Prósentur eignaskiptingar"));
    // The form must see keys before the focused grid does, or Form_KeyDown could not take the page
    // keys from it.
    setKeyPreview(true);
    Label4 = label(this, "Label4", "Landeignanr.");
    lbllandnr = label(this, "lbllandnr");
    Label1 = label(this, "Label1", "Mhl:");
    lblmhlnr = label(this, "lblmhlnr");
    lblheiti = label(this, "lblheiti");
    Label2 = label(this, "Label2", "Skjalnúmer eignaskiptaryfirlýsingar:");
    txtskjalnr = named(new VbTextBox(this), QStringLiteral("txtskjalnr"));
    sprProsentur = named(new SpreadGrid(this), QStringLiteral("sprProsentur"));
    Label3 = label(this, "Label3", "Samtals:");
    lblsumMhl = label(this, "lblsumMhl");
    lblsumLod = label(this, "lblsumLod");
    lblsumhus = label(this, "lblsumhus");
    cmdskraning = button(this, "cmdskraning", "Sækja frá skráningartöflu", "Sækir % frá skráningartöflu og setur í innslegið");
    cmdskoda = button(this, "cmdskoda", "Skoða", "Skoða skannað skjal");
    cmdsamthykkja = button(this, "cmdsamthykkja", "Samþykkja reiknaðar", "Flytjur reiknaðar % yfir í innsleignar");
    cmdloka = button(this, "cmdloka", "Til baka");
    // The grid's context menu; it stands on no menu bar.
    mnueskadgerdir = new VbMenu(QStringLiteral("mnueskadgerdir"), QStringLiteral("EskAðgerðir"));
    mnuAfritafraLodIhus = mnueskadgerdir->addItem(QStringLiteral("mnuAfritafraLodIhus"),
                                                   QStringLiteral("Afrita allar innsl. lóðar% yfir í innsl. % heildarhús "));
    mnuAfritaFraMhlILod = mnueskadgerdir->addItem(QStringLiteral("mnuAfritaFraMhlILod"),
                                                   QStringLiteral("Afrita allar innsl. mhl% yfir í innsl.  % lóðar"));

    // one line of heading fields over the grid; the grid runs down to the sums
    Move(Label4, 120, 150, 1150, 255);
    Move(lbllandnr, 1380, 150, 950, 255);
    Move(Label1, 2380, 150, 450, 255);
    Move(lblmhlnr, 2850, 150, 450, 255);
    Move(lblheiti, 3380, 150, 2820, 255);
    Move(Label2, 6240, 150, 3440, 255);
    Move(txtskjalnr, 9700, 105, 1800, 315);
    Move(cmdskoda, 11560, 75, 1100, 375);
    Move(sprProsentur, 120, 480, 12540, 5460);
    Move(Label3, 120, 6405, 900, 255);
    for (VbLabel* s : {lblsumMhl, lblsumLod, lblsumhus}) {
        setWidth(s, 1100);
        setHeight(s, 255);
        s->setAlignment(1);
    }
    Move(cmdskraning, 120, 6835, 2800, 375);
    Move(cmdsamthykkja, 3040, 6835, 2400, 375);
    Move(cmdloka, 11280, 6835, 1200, 375);
    setUpGrid();
    resize(twipsToPixels(kFormWidth, this), twipsToPixels(kMinFormHeight, this));

    connect(cmdskraning, &VbButton::Click, this, [this] { vb::handler([&] { cmdskraning_Click(); }); });
    connect(cmdskoda, &VbButton::Click, this, [this] { vb::handler([&] { cmdskoda_Click(); }); });
    connect(cmdsamthykkja, &VbButton::Click, this, [this] { vb::handler([&] { cmdsamthykkja_Click(); }); });
    connect(cmdloka, &VbButton::Click, this, [this] { vb::handler([&] { cmdloka_Click(); }); });
    connect(mnuAfritafraLodIhus, &VbMenu::Click, this, [this] { vb::handler([&] { mnuAfritafraLodIhus_Click(); }); });
    connect(mnuAfritaFraMhlILod, &VbMenu::Click, this, [this] { vb::handler([&] { mnuAfritaFraMhlILod_Click(); }); });
    connect(txtskjalnr, &EditBase::Change, this, [this] { vb::handler([&] { txtskjalnr_Change(); }); });
    sprProsentur->onChange = [this](int c, int r) { sprProsentur_Change(c, r); };
    sprProsentur->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) {
        vb::handler([&] { sprProsentur_LeaveCell(c, r, nc, nr, cancel); });
    };
    sprProsentur->onKeyDown = [this](int& k, int s) { vb::handler([&] { sprProsentur_KeyDown(k, s); }); };
    sprProsentur->onMouseDown = [this](int b, int s, int x, int y) {
        vb::handler([&] { sprProsentur_MouseDown(b, s, x, y); });
    };
}

// The context menu was created without a parent, so the form deletes it itself.
frmEignaskipting::~frmEignaskipting() { delete mnueskadgerdir; }

void frmEignaskipting::setUpGrid() {
    SpreadGrid& g = *sprProsentur;
    g.setMaxCols(kCols);
    g.setMaxRows(500);
    g.setColWidth(0, 0);
    g.setColWidth(kCols, 0);
    g.setRowHeight(0, 2 * g.defaultRowHeight());   // two-line headings
    for (int c = 1; c < kCols; ++c) {
        const ColumnDesign& d = kColumns[c - 1];
        core::SnidaReit(&g, QString::fromUtf8(d.heading), qint16(c), 0);
        g.setColWidth(c, d.width > 0 ? d.width : g.defaultColWidth());
        // Row -1 addresses the whole column, so type, limits and lock are set once for the column
        // and not row by row.
        g.setRow(-1);
        g.setCol(c);
        switch (d.kind) {
        case Kind::Text:
            g.setCellType(int(SpreadCellType::Edit));
            if (d.maxLength > 0) g.setTypeMaxEditLen(d.maxLength);
            break;
        case Kind::Calculated:
        case Kind::Entered: {
            const bool calculated = d.kind == Kind::Calculated;
            g.setCellType(int(SpreadCellType::Float));
            g.setTypeFloatDecimalPlaces(calculated ? 4 : 2);
            g.setTypeFloatMin(calculated ? -9999999.9999 : -9999999.99);
            g.setTypeFloatMax(calculated ? 9999999.9999 : 9999999.99);
            g.setTypeFloatDecimalChar(QStringLiteral(","));
            g.setTypeFloatSepChar(QStringLiteral("."));
            break;
        }
        case Kind::User: g.setCellType(int(SpreadCellType::Integer)); break;
        }
        g.setLock(d.kind != Kind::Entered);
    }
}

// Runs when the window loads and again for each structure the page keys reach, so it must also
// work on a window already filled. vmhlnr, vheinum, vLandnr and vbirtLandnr have to be set before
// it runs.
void frmEignaskipting::Form_Load() {
    SpreadGrid& g = *sprProsentur;
    g.setRow(-1);
    g.setCol(-1);
    g.setBackColor(vbcolor::Window);
    g.setForeColor(vbcolor::WindowText);
    g.setShadowColor(core::session().gSkuggalitur);
    g.setShadowDark(vbcolor::ThreeDLight);
    g.setLockBackColor(vbcolor::InfoBackground);
    g.setLockForeColor(vbcolor::InfoText);

    lblmhlnr->setCaption(vmhlnr);
    lbllandnr->setCaption(vbirtLandnr);
    core::SkrifaLogg(QStringLiteral("Eignaskipti  Sækja heiti"));
    lblheiti->setCaption(core::SaekjaLysingu(vheinum));
    // Cleared before the load, because the load may set it when the user picks no document;
    // Form_Activate then closes the window, which avoids unloading it in the middle of its own
    // load.
    m_lokaVidVirkjun = false;
    core::SkrifaLogg(QStringLiteral("Eignaskipti Sækja matseiningar"));
    Saekjamatseiningar(vLandnr, vmhlnr, false);
    // Clears whatever the fill left in the flag, so that leaving a cell before any edit stores
    // nothing.
    m_breytt = false;
    if (!hasDocumentNumber()) cmdsamthykkja->setEnabled(false);
}

void frmEignaskipting::Form_Activate() {
    if (m_lokaVidVirkjun) Unload();
}

// Holds the width fixed and the height at or above the minimum, then places the lower controls
// from the outer height h. At the minimum of 7740 the sums land at 6405 and the buttons at 6835,
// the same places the constructor gives them.
void frmEignaskipting::Form_Resize() {
    // The resize call below can bring the form back into this handler; the flag ends that inner
    // call at once. State 1 is a minimized window, which has no useful size to lay out.
    if (m_resizing || WindowState() == 1) return;
    m_resizing = true;
    QWidget* outer = outerWindow();
    // The limits apply to the outer window while resize takes the inner size, so the frame's share
    // is measured here and subtracted.
    const int frameW = outer->frameGeometry().width() - width();
    const int frameH = outer->frameGeometry().height() - height();
    int h = pixelsToTwips(outer->frameGeometry().height(), this);
    if (h < kMinFormHeight) h = kMinFormHeight;
    const int wantW = twipsToPixels(kFormWidth, this) - frameW;
    const int wantH = twipsToPixels(h, this) - frameH;
    if (width() != wantW || height() != wantH) resize(wantW, wantH);
    setHeight(sprProsentur, h - 1800);
    setTop(Label3, h - 1335);
    // the sums stand under the columns they add up
    const int gridLeft = Left(sprProsentur);
    const std::pair<VbLabel*, int> sums[] = {{lblsumMhl, kMhl}, {lblsumLod, kLod}, {lblsumhus, kHus}};
    for (const auto& [sum, col] : sums) {
        const QRect cell = sprProsentur->cellRect(col, 0);
        setTop(sum, h - 1335);
        if (cell.isValid()) Move(sum, gridLeft + pixelsToTwips(cell.left(), this), -1, pixelsToTwips(cell.width(), this));
    }
    for (VbButton* b : {cmdloka, cmdsamthykkja, cmdskraning}) setTop(b, h - 905);
    m_resizing = false;
}

void frmEignaskipting::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbkey::PageDown && KeyCode != vbkey::PageUp) return;
    const int step = KeyCode == vbkey::PageDown ? 1 : -1;
    // the page keys step through the structures; the grid that has the focus does not page as well
    KeyCode = 0;
    FlettaMatshlutaEsk(step);
}

QString frmEignaskipting::VarpaRequest(const QString& texti) const { return web::VarpaRequest(texti); }

// Two characters are the least that counts, so the single "0", which the load treats as no
// document chosen, is not a number to store under.
bool frmEignaskipting::hasDocumentNumber() const { return vb::Trim(txtskjalnr->Text()).size() >= 2; }

// Null when no document is current (m_nuverandi is -1). The pointer leads into coESK and is good
// only until the next load clears that list.
const clsSkjolEsk* frmEignaskipting::currentDocument() const {
    return m_nuverandi >= 0 && m_nuverandi < int(coESK.size()) ? &coESK[size_t(m_nuverandi)].second : nullptr;
}

// Adds up the grid as it stands, unsaved typing included. The index kMhl + i relies on the three
// entered columns lying side by side as 7, 8 and 9, so sum[1] is the lóð column and sum[2] the hús
// column.
void frmEignaskipting::showSums() {
    double sum[3] = {0, 0, 0};
    for (int r = 1; r <= sprProsentur->MaxRows(); ++r)
        for (int i = 0; i < 3; ++i) sum[i] += cellNumber(*sprProsentur, kMhl + i, r);
    lblsumMhl->setCaption(sumText(sum[0]));
    lblsumhus->setCaption(sumText(sum[2]));
    lblsumLod->setCaption(sumText(sum[1]));
}

// Looks up a document by its number. When none matches, both m_nuverandi and the view button stay
// as they were, so a caller that must know whether there was a match sets m_nuverandi to -1 first.
void frmEignaskipting::makeCurrent(const QString& skjalnr) {
    for (size_t i = 0; i < coESK.size(); ++i) {
        const clsSkjolEsk& d = coESK[i].second;
        if (d.SkjalNr != skjalnr) continue;
        m_nuverandi = int(i);
        // An electronic document can be viewed with a flag of 0, others need 1 or more; a negative
        // flag hides the button for both.
        cmdskoda->setVisible(d.skannad >= 1 || (d.skannad == 0 && d.rafraent));
        return;
    }
}

// Loads one structure's percentages, or with fromTable those of the registration table. The reply
// is read strictly in order: one record with the document number, then one per grid row, then SKR
// and document records, until an empty record, a record starting with &&& or a failed read. Both
// loops share the record last read, so the one that ends the rows is also the first the second
// loop handles.
void frmEignaskipting::Saekjamatseiningar(const QString& landnr, const QString& mhlnr, bool fromTable) {
    const core::Session& s = core::session();
    // True while records of the reply may still be waiting; it decides at the end whether a load
    // that broke off must be drained.
    bool readerOpen = false;
    vb::Steps steps([](const vb::Error& e) {
        core::FelaStundaglas();
        core::BirtaBodBox(QStringLiteral("Villa sækja prósentur ") + e.description, 0);
    });
    const bool ok = steps.run([&] {
        core::SynaStundaglas();
        // no ';' after the structure number; the table's mark ends without one
        const core::RequestText texti = fromTable ? core::RequestText{core::raw(landnr), core::raw(mhlnr)}.add(
                                                        core::RequestText::bare({core::raw(QStringLiteral("1"))}))
                                                  : core::RequestText{core::raw(landnr)}.add(
                                                        core::RequestText::bare({core::raw(mhlnr)}));
        // Grid, document list and buttons are reset before the request, so a refused request
        // leaves an empty grid and no current document instead of the previous structure's.
        cmdskoda->setVisible(false);
        cmdskraning->setVisible(false);
        SpreadGrid& g = *sprProsentur;
        core::HreinsaToflu(&g);
        g.setMaxRows(0);
        coESK.clear();
        m_nuverandi = -1;
        cmdsamthykkja->setEnabled(false);

        const int svar = core::SendaBeidni(kPercentages, texti, s.gBeidniFlagg);
        core::SkrifaLogg(QStringLiteral("kom úr kalli á SAEKJAEIGNASKIPTINGU ") + QString::number(svar));
        if (svar != 0) {
            core::FelaStundaglas();
            core::BirtaBodBox(QStringLiteral("Gat ekki sótt gögn!"), 0, QStringLiteral("Villa"));
            core::SkrifaLogg(QStringLiteral("Saekjamatseiningar lýkur"));
            return;
        }
        readerOpen = true;
        QString rec;
        bool read = core::getRec(rec, kRecordBytes) == 0;
        core::SkrifaLogg(QStringLiteral("Fyrsta línan ") + rec);
        if (read) txtskjalnr->setText(vb::Trim(rec));
        read = read && core::getRec(rec, kRecordBytes) == 0;
        core::SkrifaLogg(QStringLiteral("önnur línan ") + rec);
        readerOpen = read;
        // A second record is enough to offer the button; Form_Load turns it off again when the
        // document number is too short.
        cmdsamthykkja->setEnabled(read);
        cmdsamthykkja->setCaption(read && fromTable ? QStringLiteral("Samþykkja skráningu")
                                                    : QStringLiteral("Samþykkja reiknaðar"));

        auto more = [&] { return read && !rec.isEmpty() && !rec.startsWith(QLatin1String("&&&")); };
        auto next = [&](const char* log) {
            read = core::getRec(rec, kRecordBytes) == 0;
            readerOpen = read;
            core::SkrifaLogg(QString::fromUtf8(log) + rec);
        };
        int n = 1;
        double sum[3] = {0, 0, 0};
        while (more() && !rec.startsWith(QLatin1String("ESK")) && !rec.startsWith(QLatin1String("SKR"))) {
            // Grows by one row per record, so the grid ends at the last record and loops up to
            // MaxRows meet no blank row at the end.
            g.setMaxRows(n);
            for (int c = 1; c < kCols; ++c) core::showRegisterCell(g, c, n, core::SaekjaSvid(rec, c));
            for (int i = 0; i < 3; ++i) sum[i] += cellNumber(g, kMhl + i, n);
            next("Næsta lína ");
            ++n;
        }
        lblsumMhl->setCaption(sumText(sum[0]));
        lblsumhus->setCaption(sumText(sum[2]));
        lblsumLod->setCaption(sumText(sum[1]));

        int k = 0;
        while (more()) {
            // An SKR record carries no document; its presence alone brings out the button that
            // fetches from the registration table.
            if (rec.startsWith(QLatin1String("SKR"))) {
                cmdskraning->setVisible(true);
            } else {
                clsSkjolEsk d;
                // Fields 411 and 52 become "411-52". makeCurrent compares this text exactly with
                // the text box, so both must keep the same form.
                d.SkjalNr = core::SaekjaSvid(rec, 2) + u'-' + core::SaekjaSvid(rec, 3);
                d.stada = core::SaekjaSvid(rec, 4);
                d.skannad = wholeField(core::SaekjaSvid(rec, 5));
                d.rafraent = core::SaekjaSvid(rec, 6) != QLatin1String("0");
                // Anything other than "0" counts as electronic, an empty field included.
                ++k;
                coESK.emplace_back(QStringLiteral("k") + QString::number(k), d);
                // Each document read takes over as the current one, so without a later choice the
                // last in the reply stays current.
                m_nuverandi = int(coESK.size()) - 1;
            }
            next("Næsta lína 2 ");
        }
        readerOpen = false;
        core::SkrifaLogg(QStringLiteral("coESK ekki tómt"));

        // Four cases follow. With m_breytt set, the number in the box picks the current document
        // and no question is asked; otherwise a single document is taken as it is, none leaves the
        // box alone, and several open the picker.
        if (m_breytt) {
            if (txtskjalnr->Text() != QLatin1String("0")) {
                core::SkrifaLogg(QStringLiteral("skoða coesk"));
                makeCurrent(txtskjalnr->Text());
            }
        } else if (k == 1) {
            txtskjalnr->setText(coESK.front().second.SkjalNr);
            cmdskoda->setVisible(coESK.front().second.skannad >= 1);
            core::FelaStundaglas();
        } else if (k == 0) {
            core::FelaStundaglas();
        } else {
            core::PickerState& p = core::pickers();
            // The picker gets the text box as its target, and the box is read back after the modal
            // Show. The pointer is cleared then, so it does not outlive this use.
            p.gMarkreitur = txtskjalnr;
            core::frmVelja* velja = core::frmVelja::instance();
            velja->setCaption(QStringLiteral("Veldu eignaskiptayfirlýsingu"));
            velja->lstListi->columnHeaders().Add(QStringLiteral("Skjalnúmer"), 2000);
            velja->lstListi->columnHeaders().Add(QStringLiteral("Staða"));
            for (const auto& [key, d] : coESK) {
                ListItem* item = velja->lstListi->listItems().Add(0, QStringLiteral("K") + d.SkjalNr, d.SkjalNr);
                item->setSubItems(1, d.stada);
            }
            // Taken down before the modal picker opens, since the user has to work in it.
            core::FelaStundaglas();
            velja->Show(1, core::mainFrame());
            core::pickers().gMarkreitur = nullptr;
            if (txtskjalnr->Text() != QLatin1String("0")) {
                core::SkrifaLogg(QStringLiteral("skoða coESK"));
                const int before = m_nuverandi;
                // Set to -1 so that a match can be told from no match. If the number is not in
                // coESK, the document that was current before is put back.
                m_nuverandi = -1;
                makeCurrent(txtskjalnr->Text());
                if (m_nuverandi >= 0) return;
                m_nuverandi = before;
            } else {
                // The box still holds "0", so nothing was chosen. A yes only sets the flag; the
                // window itself closes in Form_Activate.
                m_lokaVidVirkjun = core::BirtaBodBox(QStringLiteral("Ekkert skjal valið, viltu hætta við að opna skráningarmynd"),
                                                     kYesNo) == kYes;
            }
        }
        core::FelaStundaglas();
        core::SkrifaLogg(QStringLiteral("Saekjamatseiningar lýkur"));
    });
    // A load that broke off leaves the rest of the reply unread, which the next request would take
    // for its own answer.
    if (!ok && readerOpen) core::drainReply(kRecordBytes);
}

// Stores the whole row, not just the changed cell, and returns false when the document number is
// missing or the server refuses. sprProsentur_LeaveCell uses that to hold the user in the cell;
// copyColumns ignores it and goes on to the next row.
bool frmEignaskipting::StadfestaBreyttaLinu(int row) {
    core::SkrifaLogg(QStringLiteral("Staðfesta breytta línu ") + QString::number(row));
    if (!hasDocumentNumber()) {
        core::BirtaBodBox(kNoDocument, 0);
        return false;
    }
    // Done before the request, so the sums follow the typed values even if storing fails.
    showSums();
    const core::Session& s = core::session();
    const SpreadGrid& g = *sprProsentur;
    // the unit is the locked key cell, the percentages decimal cells; the document number is typed
    const core::RequestText texti{core::raw(g.GetText(kUnit, row)), core::typed(txtskjalnr->Text()),
                                  core::raw(g.GetText(kMhl, row)),  core::raw(g.GetText(kLod, row)),
                                  core::raw(g.GetText(kHus, row)),  core::number(s.gNotandaNr)};
    const int svar = core::SendaBeidni(kStoreRow, texti, s.gBeidniFlagg);
    core::SkrifaLogg(QStringLiteral("skraeignaskiptingu ") + QString::number(svar));
    if (svar != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að vista færslu fyrir ") + g.GetText(kUnit, row), 0);
        return false;
    }
    // After an edit the user, date and document cells are filled in here, sparing a reload. On
    // failure the flag stays set, so the next attempt to leave the cell tries to store again.
    if (m_breytt) {
        sprProsentur->SetText(kUser, row, QString::number(s.gNotandaNr));
        sprProsentur->SetText(kDate, row, vb::Format(adapters::today(), QStringLiteral("dd/mm/yyyy"), QStringLiteral("/")));
        sprProsentur->SetText(kDoc, row, txtskjalnr->Text());
        m_breytt = false;
    }
    return true;
}

// Copies each pair's first column into its second for every row, replacing what stood there, and
// stores the rows one at a time. Rows stored before a failing one stay stored.
void frmEignaskipting::copyColumns(const std::vector<std::pair<int, int>>& fromTo) {
    if (!hasDocumentNumber()) {
        core::BirtaBodBox(kNoDocumentFirst, kExclamation);
        return;
    }
    for (int r = 1; r <= sprProsentur->MaxRows(); ++r) {
        for (const auto& [from, to] : fromTo) sprProsentur->SetText(to, r, sprProsentur->GetText(from, r));
        StadfestaBreyttaLinu(r);   // a failing row says so itself; the others still go
    }
    // Makes the reload keep to the document in the box instead of opening the picker; cleared
    // afterwards, so leaving a cell does not store again.
    m_breytt = true;
    Saekjamatseiningar(vLandnr, vmhlnr, false);
    m_breytt = false;
}

void frmEignaskipting::mnuAfritafraLodIhus_Click() { copyColumns({{kLod, kHus}}); }
void frmEignaskipting::mnuAfritaFraMhlILod_Click() { copyColumns({{kMhl, kLod}}); }
// Columns 5 and 6 overwrite 7 and 8 in every row, values typed by hand included; column 9 is not
// touched.
void frmEignaskipting::cmdsamthykkja_Click() { copyColumns({{kCalcMhl, kMhl}, {kCalcLod, kLod}}); }

// Only loads and sends no store request itself; values go to the server when a row is confirmed,
// by the accept button or after an edit.
void frmEignaskipting::cmdskraning_Click() { Saekjamatseiningar(vLandnr, vmhlnr, true); }

void frmEignaskipting::cmdskoda_Click() {
    const clsSkjolEsk* d = currentDocument();
    // Nothing can be shown without a current document, for instance after a load that brought
    // none.
    CHECK_OR(d != nullptr, return);
    if (d->rafraent) {
        core::BirtaBodBox(QStringLiteral("rafrænt"), 0);
        QString skjalnr = txtskjalnr->Text();
        QString tegund = QStringLiteral("1");
        core::callHook(core::documentHooks().OpenRegisteredDocument, "OpenRegisteredDocument", skjalnr, tegund);
        return;
    }
    openUrlOrSay(QUrl(web::skjalasafnSlod(txtskjalnr->Text()), QUrl::TolerantMode));
}

void frmEignaskipting::cmdloka_Click() { Unload(); }

// Only ever enables the button. Emptying the box again leaves it on, and copyColumns then refuses
// with a message.
void frmEignaskipting::txtskjalnr_Change() {
    if (hasDocumentNumber()) cmdsamthykkja->setEnabled(true);
}

void frmEignaskipting::sprProsentur_Change(int, int) { m_breytt = true; }

// Runs for each cell left after a change, also within the same row. Cancelling keeps the user
// there until the row is stored, so an unsaved value is not passed over silently.
void frmEignaskipting::sprProsentur_LeaveCell(int, int Row, int, int, bool& Cancel) {
    if (m_breytt && !StadfestaBreyttaLinu(Row)) Cancel = true;
}

void frmEignaskipting::sprProsentur_KeyDown(int& KeyCode, int) {
    // Key codes below 41 include Tab, Enter, the page keys and the arrows (37 to 40), so moving
    // about works without a document number; the digits start at 48 and are stopped.
    if (KeyCode < 41 || hasDocumentNumber()) return;
    core::BirtaBodBox(kNoDocumentFirst, kExclamation);
    // the key is spent on the message; the user types the number first
    KeyCode = 0;
    txtskjalnr->SetFocus();
}

void frmEignaskipting::sprProsentur_MouseDown(int Button, int, int X, int Y) {
    if (Button != vbkey::RightButton) return;
    int col = 0, row = 0;
    sprProsentur->GetCellFromScreenCoord(col, row, X, Y);
    // Shown first so that the menu has a visible entry at every point of the switch below,
    // whichever one was hidden last time.
    mnuAfritafraLodIhus->setVisible(true);
    // Only columns 8 and 9 below the heading have a copy command; a click elsewhere opens no menu.
    if (row <= 0 || (col != kLod && col != kHus)) return;
    mnuAfritaFraMhlILod->setVisible(col == kLod);
    mnuAfritafraLodIhus->setVisible(col == kHus);
    popupMenu(mnueskadgerdir);
}

void frmEignaskipting::FlettaMatshlutaEsk(int step) {
    structurelist::frmVMhl* listi = structurelist::frmVMhl::ifLoaded();
    SpreadGrid* g = listi ? listi->sprVMhl : nullptr;
    // A missing list gives 0, which the test below handles like running off either end: from row
    // 1, PageUp also gives 0 and shows message 107. A row with column 7 empty counts as past the
    // last structure.
    const int n = g ? g->ActiveRow() + step : 0;
    if (n <= 0 || n > g->MaxRows() || vb::Trim(g->GetText(7, n)).isEmpty()) {
        core::SynaSkilabod(kNoMoreRecords);
        return;
    }
    vheinum = g->GetText(8, n);
    vmhlnr = g->GetText(1, n);
    // Moves the list's active row along, because the next page key counts from it.
    g->setActiveCell(1, n);
    Form_Load();
}

// Opens the form for the active row of the structure list, and does nothing without a loaded list
// or a valid row. The fields are filled before Show because Form_Load reads them. The box's Tag is
// the parcel key sent in requests, while its Text is only displayed.
void mnuskraesk_Click() {
    structurelist::frmVMhl* listi = structurelist::frmVMhl::ifLoaded();
    if (!listi) return;
    const SpreadGrid& g = *listi->sprVMhl;
    const int row = g.ActiveRow();
    if (row < 1 || row > g.MaxRows()) return;
    frmEignaskipting* f = frmEignaskipting::instance();
    f->vmhlnr = g.GetText(1, row);
    f->vheinum = g.GetText(8, row);
    f->vLandnr = listi->txtPLandnr->Tag();
    f->vbirtLandnr = listi->txtPLandnr->Text();
    f->Show(0, core::mainFrame());
}

}  // namespace owners
