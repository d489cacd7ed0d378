/*
 * Shows a parcel's land record in a window with three tabs: base data, valuation and owners. The
 * constructor builds the controls and their order, and Form_Load fills the code lists and formats;
 * the owners are fetched when their tab is chosen. m_order is shared by build, which numbers the
 * tab order from it, and Form_KeyDown, which moves the focus along it on Return. The parcel key is
 * read from the Tag of txtPLandnr, so that must be set before the owners tab is opened.
 */
#include "frmLand.h"

#include "bodbox.h"
#include "eigendur.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "mathead.h"
#include "recordwindows.h"
#include "session.h"
#include "spreadgrid.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnugluggar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace structures {

using namespace adapters;

frmLand* frmLand::instance() { return globalForm<frmLand>().get(); }
frmLand* frmLand::ifLoaded() { return globalForm<frmLand>().ifLoaded(); }

frmLand::frmLand(QWidget* parent) : VbForm(QStringLiteral("frmLand"), parent) {
    setMdiChild(true);
    // Key preview lets the form see a key before the control with the focus does; Form_KeyDown
    // depends on it to catch Return.
    setKeyPreview(true);
    setTag(QStringLiteral("g"));
    build();
}

void frmLand::build() {
    // Both helpers give the control its object name as it is made and take the window as its first
    // parent; the controls are moved to their tab pages further down.
    auto lng = [this](const char* n) { return named(new FpLongInteger(this), QString::fromUtf8(n)); };
    auto cmb = [this](const char* n) { return named(new VbCombo(this, 2), QString::fromUtf8(n)); };
    txtPStadgr = named(new FpMask(this, QStringLiteral("####-## &&&&&&&&")), QStringLiteral("txtPStadgr"));
    txtPHeiti = named(new VbPanel(this), QStringLiteral("txtPHeiti"));
    txtPBreytt = named(new FpText(this), QStringLiteral("txtPBreytt"));
    datSdags = named(new FpDateTime(this), QStringLiteral("datSdags"));
    Command5 = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command5"));
    setToolTipText(Command5, QStringLiteral("Loka mynd"));
    // As the cancel button it also answers to Esc.
    Command5->setCancel(true);
    tabLand = named(new VbTab(this), QStringLiteral("tabLand"));
    QWidget* p0 = tabLand->addPage(QStringLiteral("S&tofn"));
    QWidget* p1 = tabLand->addPage(QStringLiteral("&Mat"));
    QWidget* p2 = tabLand->addPage(QStringLiteral("Ei&gendur"));

    txtPLandnr = named(new FpMask(this, QStringLiteral("&999999")), QStringLiteral("txtPLandnr"));
    txtPHeinum = lng("txtPHeinum");
    txtPGata = named(new VbPanel(this), QStringLiteral("txtPGata"));
    setToolTipText(txtPGata, QStringLiteral("Götuheiti"));
    txtINotk = lng("txtINotk");
    txtHTexti = named(new FpText(this), QStringLiteral("txtHTexti"));
    setToolTipText(txtHTexti, QStringLiteral("Notkunartexti"));
    txtIFlk1 = lng("txtIFlk1");
    txtIFlk2 = lng("txtIFlk2");
    cmbGerd = cmb("cmbGerd");
    cmbLmork = cmb("cmbLmork");
    // These four labels are members and not made by the lab helper below, so they can be reached
    // after the window is built; they go into the page's rows together with their combo boxes.
    labEigul = new VbLabel(QStringLiteral("Landeigandi"), this);
    labEigul2 = new VbLabel(QStringLiteral("Umráðandi"), this);
    labEiguj = new VbLabel(QStringLiteral("Eignaréttur"), this);
    labEiguj2 = new VbLabel(QStringLiteral("Nýtt af"), this);
    labEigul->setObjectName(QStringLiteral("labEigul"));
    labEigul2->setObjectName(QStringLiteral("labEigul2"));
    labEiguj->setObjectName(QStringLiteral("labEiguj"));
    labEiguj2->setObjectName(QStringLiteral("labEiguj2"));
    cmbEigul = cmb("cmbEigul");
    cmbEigul2 = cmb("cmbEigul2");
    cmbEiguj = cmb("cmbEiguj");
    cmbEiguj2 = cmb("cmbEiguj2");
    txtFFlmal = named(new FpCurrency(this), QStringLiteral("txtFFlmal"));
    optHa = named(new VbOption(QStringLiteral("Hektarar"), this), QStringLiteral("optHa"));
    optM2 = named(new VbOption(QStringLiteral("Fermetrar"), this), QStringLiteral("optM2"));
    txtIHeimild = lng("txtIHeimild");
    txtISkjal = lng("txtISkjal");
    datMdags = named(new FpMask(this), QStringLiteral("datMdags"));
    cmbTegmat = cmb("cmbTegmat");
    txtIMheim = lng("txtIMheim");
    // Limits the field to four digits, as for txtIMmadur below.
    txtIMheim->setMaxValue(9999);
    txtIMmadur = lng("txtIMmadur");
    txtIMmadur->setMaxValue(9999);
    txtFLmat = lng("txtFLmat");
    txtFLproc = named(new FpDoubleSingle(this), QStringLiteral("txtFLproc"));
    sprEigendur = named(new SpreadGrid(p2), QStringLiteral("sprEigendur"));
    setToolTipText(sprEigendur, QStringLiteral("Eigendur lóðar eða jarðar"));
    sprEigendur->setMaxCols(11);
    sprEigendur->setMaxRows(1);
    // The headers go into row 0, while owners start at row 1. The list counts from 0 and the grid
    // columns from 1, hence c - 1: column 3 gets headers[2], "Nafn".
    const QStringList headers = {"Eignr.", "Kennitala", "Nafn", "Eignahlf.", "Heim", "Tilv.", "Skattahlf", "Heim.",
                                 "Kaupdags.", "Flutn.dags.", "Skrán.dags."};
    for (int c = 1; c <= 11; ++c) sprEigendur->SetText(c, 0, headers[c - 1]);
    // Columns 1 to 4 remain visible. The hidden ones keep their numbers, so code that fills the
    // grid can address all eleven.
    for (int c : {5, 6, 7, 8, 9, 10, 11}) sprEigendur->setColHidden(c, true);

    // The position in this list is used as a number elsewhere: Form_KeyDown jumps to index 1,
    // txtPLandnr, from the end of the first page. A control inserted before it would move that
    // target, and the fields of a page must stand together in the order they are to be visited.
    m_order = {txtPStadgr, txtPLandnr, txtPHeinum, txtINotk, txtHTexti, txtIFlk1, txtIFlk2, cmbGerd, cmbLmork,
               txtFFlmal, optM2, optHa, cmbEigul, cmbEigul2, cmbEiguj, cmbEiguj2, txtIHeimild, txtISkjal,
               datMdags, cmbTegmat, txtIMheim, txtIMmadur, txtFLmat, txtFLproc, Command5, tabLand};
    for (int i = 0; i < m_order.size(); ++i) setTabIndex(m_order[i], i);
    // The list above takes 0 to 25, so 55 puts the owners grid after all of them. It is not in
    // m_order, and Return is not handled on its page.
    setTabIndex(sprEigendur, 55);

    // Lays out one page as rows of label and control. A row without a label leaves the first
    // column blank, and the empty last row takes the spare height so that the fields stay at the
    // top.
    auto pairs = [](QWidget* on, const QList<QPair<QWidget*, QWidget*>>& rows) {
        auto* g = new QGridLayout(on);
        int r = 0;
        for (const auto& [l, w] : rows) {
            if (l) g->addWidget(l, r, 0);
            g->addWidget(w, r, 1);
            ++r;
        }
        g->setRowStretch(r, 1);
    };
    auto lab = [](const char* t, QWidget* on) { return new VbLabel(QString::fromUtf8(t), on); };
    // A row in pairs holds one control, so the area and its two unit options are first gathered in
    // a widget of their own. The same is done below for the two classes, the use and its text, and
    // the number and street name.
    auto* units = new QWidget(p0);
    auto* ul = new QHBoxLayout(units);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->addWidget(txtFFlmal);
    ul->addWidget(optHa);
    ul->addWidget(optM2);
    auto* flk = new QWidget(p0);
    auto* fl = new QHBoxLayout(flk);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(txtIFlk1);
    fl->addWidget(txtIFlk2);
    auto* notk = new QWidget(p0);
    auto* nl = new QHBoxLayout(notk);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(txtINotk);
    nl->addWidget(txtHTexti, 1);
    auto* heinum = new QWidget(p0);
    auto* hl = new QHBoxLayout(heinum);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(txtPHeinum);
    hl->addWidget(txtPGata, 1);
    // Controls that stand directly in a row are moved from the window to the page. Those inside
    // the gathered widgets are missing from this list because their own layouts already give them
    // a parent.
    for (QWidget* w : {static_cast<QWidget*>(txtPLandnr), static_cast<QWidget*>(cmbGerd),
                       static_cast<QWidget*>(cmbLmork), static_cast<QWidget*>(cmbEigul),
                       static_cast<QWidget*>(cmbEigul2), static_cast<QWidget*>(cmbEiguj),
                       static_cast<QWidget*>(cmbEiguj2), static_cast<QWidget*>(txtIHeimild),
                       static_cast<QWidget*>(txtISkjal), static_cast<QWidget*>(labEigul),
                       static_cast<QWidget*>(labEigul2), static_cast<QWidget*>(labEiguj),
                       static_cast<QWidget*>(labEiguj2)})
        w->setParent(p0);
    pairs(p0, {{lab("Landeignanúmer", p0), txtPLandnr}, {lab("Nr.heitis", p0), heinum}, {lab("Notkun", p0), notk},
               {lab("Flokkur 1-2", p0), flk}, {lab("Gerð lóðar", p0), cmbGerd}, {lab("Landmörk", p0), cmbLmork},
               {lab("Flatarmál", p0), units}, {labEigul, cmbEigul}, {labEigul2, cmbEigul2}, {labEiguj, cmbEiguj},
               {labEiguj2, cmbEiguj2}, {lab("Skráningaraðili", p0), txtIHeimild},
               {lab("Stofnskjalsnúmer", p0), txtISkjal}});
    for (QWidget* w : {static_cast<QWidget*>(datMdags), static_cast<QWidget*>(cmbTegmat),
                       static_cast<QWidget*>(txtIMheim), static_cast<QWidget*>(txtIMmadur),
                       static_cast<QWidget*>(txtFLmat), static_cast<QWidget*>(txtFLproc)})
        w->setParent(p1);
    pairs(p1, {{lab("Dagsetning", p1), datMdags}, {lab("Matsskipting", p1), cmbTegmat}, {lab("Heimild", p1), txtIMheim},
               {lab("Matsmaður", p1), txtIMmadur}, {lab("Landmat", p1), txtFLmat}, {lab("Lproc", p1), txtFLproc}});
    (new QVBoxLayout(p2))->addWidget(sprEigendur);
    // Made without a parent; it gets one when it is added to the window's main layout below.
    auto* top = new QGridLayout;
    top->addWidget(new VbLabel(QStringLiteral("Greinitala"), this), 0, 0);
    top->addWidget(txtPStadgr, 0, 1);
    top->addWidget(new VbLabel(QStringLiteral("Heiti"), this), 0, 2);
    top->addWidget(txtPHeiti, 0, 3);
    top->addWidget(new VbLabel(QStringLiteral("Breytt"), this), 1, 0);
    top->addWidget(txtPBreytt, 1, 1);
    top->addWidget(new VbLabel(QStringLiteral("Skráð"), this), 1, 2);
    top->addWidget(datSdags, 1, 3);
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(top);
    rows->addWidget(tabLand, 1);
    rows->addWidget(Command5, 0, Qt::AlignRight);
    resize(640, 520);

    // Connected at the end, so no tab click raised while the pages are being added reaches the
    // handler before its controls exist.
    connect(tabLand, &VbTab::Click, this, &frmLand::tabLand_Click);
    connect(Command5, &VbButton::Click, this, &frmLand::Command5_Click);
}

void frmLand::Form_Load() {
    core::Session& s = core::session();
    // The structure list keeps its changed column in this same session field; loading this window
    // sets it to 0.
    s.gFaerslaBreytt = 0;
    core::MidjaForm(this);
    // A code list that cannot be fetched gives a message, but the load goes on and the window
    // opens.
    if (!core::FyllaKodalista(*cmbTegmat, QStringLiteral("TEGLANDMAT"), 2, false))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja gerð mats"), 16);
    if (!core::FyllaKodalista(*cmbGerd, QStringLiteral("GERDLODAR"), 0, false))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja gerð landeignar"), 16);
    auto add = [](VbCombo* c, const QStringList& items) {
        for (const QString& i : items) c->AddItem(i);
    };
    // Each entry begins with its code and a colon. The code is not the list position: position 0
    // holds code 1, and in cmbEiguj the last entry, at position 9, has code 0.
    add(cmbLmork, {"1: Óumdeild", "2: Óviss", "3: Ósamræmd", "4: Umdeild", "5: Í athugun", "6: Ómæld", "7: Áætlað"});
    add(cmbEigul, {"1: Einstaklingur", "2: Félög,sjóðir,stofnanir", "3: Sveitarfélög", "4: Stofn.sveitarf",
                   "5: Ríkissjóður", "6: Ríkisstofnanir", "7: Ýmsir eigendur", "8: Óviss eignarréttur"});
    add(cmbEigul2, {"1: Leigjandi einstakl.", "2: Leigjandi fél.,sj.,st", "3: Leigjandi sveitarfél.",
                    "4: Leigjandi st.sveitarf.", "5: Leigjandi ríkissjóður", "6: Leigjandi ríkiststofn.",
                    "7: Leigjandi ýmsir umráðendur", "8: Leigjandi umdeildur,óviss", "9: Eigandi"});
    add(cmbEiguj, {"1: Óðalsjörð", "2: Í einkaeign", "3: Þjóðarjörð", "4: Jarðeignasj.ríkisins", "5: Landnámssjóður",
                   "6: Landgræðsla ríkisins", "7: Kirkjujörð", "8: Eign sýslu/sveitarf", "9: Eign stofana/sjóða",
                   "0: Önnur eignarheimild"});
    add(cmbEiguj2, {"1: Eiganda", "2: Eiganda ofl.", "3: Erfðaábúð", "4: Öðrum innan hrepps", "5: Öðrum utan hrepps",
                    "6: Bæði 5 og 6"});
    txtPStadgr->setControlType(1);
    setTabStop(txtPStadgr, false);
    // Read from the current land record, which therefore has to be filled before the window loads.
    // A unit other than "ha" or "m²" leaves both options as they are.
    const QString unit = records().lod.flmeining;
    if (unit == QLatin1String("ha")) optHa->setValue(true);
    else if (unit == QStringLiteral("m²")) optM2->setValue(true);
    setjaDagsnid(datSdags);
    // The user's date separator is built into the mask: with "." it becomes "##.##.####".
    datMdags->setMask(QStringLiteral("##") + s.gDagsSkil + QStringLiteral("##") + s.gDagsSkil + QStringLiteral("####"));
    sprEigendur->setBackColor(0x80000005L);
    sprEigendur->setForeColor(0x80000008L);
    // The setting is stored as text. The default applies when it is missing; text that is not a
    // number gives 0.
    sprEigendur->setShadowColor(GetSetting(QStringLiteral("Litir"), QStringLiteral("Shadow"), QStringLiteral("8421440")).toLong());
    // Row and column are set first because the date settings that follow act on the current
    // selection of the grid.
    sprEigendur->setRow(-1);
    sprEigendur->setCol(-1);
    sprEigendur->setTypeDateFormat(1);
    sprEigendur->setTypeDateCentury(true);
    sprEigendur->setTypeDateSeparator(QStringLiteral("/"));
}

void frmLand::Form_Activate() {
    core::SynaForm(this);
    core::LokaVinnugluggum(*this);
}

void frmLand::tabLand_Click(int) {
    const QString heiti = core::session().gLodarheiti;
    switch (tabLand->Tab()) {
    case 0:
        setCaption(QStringLiteral("Landeign - stofn - ") + heiti);
        // The focus moves only to a field that is a tab stop, so a field taken out of the tab
        // order is left alone.
        if (TabStop(txtPHeinum)) gefaFokus(txtPHeinum);
        break;
    case 1:
        setCaption(QStringLiteral("Landeign - mat - ") + heiti);
        if (TabStop(datMdags)) gefaFokus(datMdags);
        break;
    default: {
        setCaption(QStringLiteral("Landeign - eigendur - ") + heiti);
        int beidni = 163;
        // The owners are requested each time this tab is clicked, not once per window, so the grid
        // follows the parcel key now in the Tag.
        owners::FaEigendur(txtPLandnr->Tag(), beidni, *this);
        // With gLodarkall at -1 the focus goes to the back button and not into the grid.
        gefaFokus(core::session().gLodarkall == -1 ? static_cast<QWidget*>(Command5) : sprEigendur);
        break;
    }
    }
}

// Makes Return move to the next field on the first two pages. KeyCode is a reference: setting it
// to 0 uses up the key, while an early return passes it on unchanged.
void frmLand::Form_KeyDown(int& KeyCode, int) {
    const int page = tabLand->Tab();
    if (KeyCode != vbkey::Return || page == 2) return;
    // From the tab itself Return enters the page at its first field to fill in.
    if (hefurFokus(tabLand)) {
        gefaFokus(page == 0 ? static_cast<QWidget*>(txtPHeinum) : datMdags);
        return;   // the key goes on
    }
    int from = -1;
    for (int i = 0; i < m_order.size(); ++i)
        if (hefurFokus(m_order[i])) from = i;
    // The focus is on a control outside m_order, so there is no next field to work out and the key
    // is left to that control.
    if (from < 0) return;
    // Return in txtPHeinum, at index 2, starts the search at 3, txtINotk.
    int target = from + 1;
    // The last field of the page goes round to its beginning: from txtISkjal, index 17, to index
    // 1. Without this the search would start at 18, pass over the fields of the second page and
    // reach the back button.
    if (page == 0 && (m_order[from] == txtISkjal || from == m_order.size() - 1)) target = 1;
    if (page == 1 && (m_order[from] == txtFLproc || from == m_order.size() - 1)) target = m_order.indexOf(datMdags);
    // Controls of the other pages are not shown, so the search passes over them.
    QList<QWidget*> shown;
    for (int i = 0; i < m_order.size(); ++i) {
        const int p = tabLand->pageOf(m_order[i]);
        // Controls of another page become null entries and are not left out, so the positions
        // still agree with m_order and target points to the right place. A negative page means the
        // control lies outside the tabs and is kept on both pages.
        shown << ((p < 0 || p == page) ? m_order[i] : nullptr);
    }
    // When no usable control is found the focus stays where it is, but the key is still used up.
    if (QWidget* found = fyrstiNothaefi(shown, target)) gefaFokus(found);
    KeyCode = 0;
}

void frmLand::Command5_Click() { Unload(); }

}  // namespace structures
