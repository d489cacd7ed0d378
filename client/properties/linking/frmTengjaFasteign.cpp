/*
 * Runs the window that links units to properties: the units of a source parcel stand on the left,
 * the parcel's properties and the chosen property's units on the right. opnaTengjaFasteign sets
 * the parcel and property before showing, and Form_Load fills both sides from them. A typed parcel
 * number passes from tilLandnr_Change to checkTypedParcel and on to readSourceParcel, which
 * refills lstvFRA. Clicking a property sets matseining and ValinFasteign, and these decide which
 * actions the click handlers allow. FyrstaVirkjun holds back the typed-number check until the
 * first activation is over.
 */
#include "frmTengjaFasteign.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "innskra.h"
#include "keyedlistview.h"
#include "krokar.h"
#include "lodastada.h"
#include "modHopvinnsla.h"
#include "frmLeit.h"
#include "propertyhooks.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbevents.h"
#include "vbmenu.h"
#include "vbscreen.h"
#include "vinnsla.h"


namespace properties {

using namespace adapters;

namespace {

// Colours keep red in the low byte, so 255 is pure red. With the top bit set, the low byte is
// instead a system colour index: 0x11 for grey text, 0x0F for the button face. lstvFRA_Click and
// lstvTIL_Click compare row colours with kRautt and kGratt, so rows must be painted with exactly
// these values for the tests to work.
constexpr long kRautt = 255;                 // a unit that cannot be linked
constexpr long kGratt = 0x80000011L;         // grey text: a sub unit
constexpr long kHnappaflotur = 0x8000000FL;  // button face
constexpr long kGraent = 0x00FF00L;          // link-many ready: as many units as properties chosen

// Compared with the text of cmbheiti to choose between the units of one address name and those of
// the whole parcel, so the entry in the combo must read exactly the same.
const QString kOllHeiti = QStringLiteral("Öll heiti");
// This caption also serves as state: while cmdhaetta shows it, lstvFasteignir_Click takes it that
// links are pending and drops them. Set and test the caption through these constants only.
const QString kHaettaVid = QStringLiteral("&Hætta við");
const QString kTilBaka = QStringLiteral("Til &baka");
// showChangePopup compares the state column with this text. stoduTextiFasteignar returns the same
// words for code "0", so the two must be changed together.
const QString kOstadfest = QStringLiteral("Óstaðfest/Ný");

// The units the ">>" and "<<" buttons and the list take: the number of columns.
struct Dalkur {
    const char* heiti;
    int breidd;
    int jofnun = 0;
};

// Columns are appended in the order given, and that order fixes the SubItems indexes used through
// the kf, ku and ke constants. A column inserted in the middle shifts the ones after it. Width 0
// keeps a column as data that the user does not see, such as heinum.
void dalkar(KeyedListView* lista, std::initializer_list<Dalkur> d) {
    for (const Dalkur& c : d) lista->columnHeaders().Add(QString::fromUtf8(c.heiti), c.breidd, c.jofnun);
}

VbButton* hnappur(QWidget* foreldri, const QString& nafn, const QString& texti, const QString& abending = QString()) {
    auto* b = named(new VbButton(texti, foreldri), nafn);
    if (!abending.isEmpty()) setToolTipText(b, abending);
    return b;
}

VbLabel* merki(QWidget* foreldri, const QString& nafn, const QString& texti) {
    return named(new VbLabel(texti, foreldri), nafn);
}

bool iBreytingarham() { return core::session().gBreytingarhamur != 0; }

int fjoldiValinna(const KeyedListView* lista) { return lista->selectedCount(); }

}  // namespace

// A multi-select list gets the row's own selected flag set, while a single-select list has its
// selected row replaced.
void veljaLinu(KeyedListView* lista, ListItem* lina) {
    if (lista->MultiSelect()) lina->setSelected(true);
    else lista->setSelectedItem(lina);
}

// A code other than "0", "1" or "2" gives an empty text, so an unknown state shows as blank and
// matches no state test.
QString stoduTextiFasteignar(const QString& kodi) {
    if (kodi == u"0") return QStringLiteral("Óstaðfest/Ný");
    if (kodi == u"1") return QStringLiteral("Staðfest");
    if (kodi == u"2") return QStringLiteral("Óvirk");
    return {};
}

frmTengjaFasteign::frmTengjaFasteign(QWidget* parent) : VbForm(QStringLiteral("frmTengjaFasteign"), parent) {
    setCaption(QStringLiteral("Tengja matseiningar og fasteignir"));
    setTag(QString::fromLatin1(core::kWorkWindowTag));

    pnlFlutningur = named(new VbPanel(this), QStringLiteral("pnlFlutningur"));
    txtSameign = named(new VbTextBox(this), QStringLiteral("txtSameign"));
    adapters::setVisible(txtSameign, false);
    QWidget* p = pnlFlutningur;

    lblInfo = merki(p, QStringLiteral("lblInfo"), QString());
    lblInfo->setWordWrap(true);
    Frame2 = named(new VbFrame(p), QStringLiteral("Frame2"));
    Frame1 = named(new VbFrame(p), QStringLiteral("Frame1"));

    // the source side
    QWidget* f2 = Frame2;
    // Label1 is an indexed group with gaps: this label sits at 3 and the one on the property side
    // at 0. Form_Resize fetches the latter as Label1(0), so the indexes must stay as they are.
    auto* l3 = Label1.add(merki(f2, QStringLiteral("Label1"), QStringLiteral("Landeignanúmer til að tengja")), 3);
    setToolTipText(l3, QStringLiteral("Landnúmer lóðar"));
    m_tilLandnr = named(new FpMask(f2, QStringLiteral("&999999")), QStringLiteral("tilLandnr"));
    cmdFinnaLandnr = hnappur(f2, QStringLiteral("cmdFinnaLandnr"), QStringLiteral(".."),
                             QStringLiteral("Leita að landnúmer eftir heiti eða númeri"));
    Label5 = merki(f2, QStringLiteral("Label5"), QStringLiteral("Sýna"));
    cmbheiti = named(new VbCombo(f2, 2), QStringLiteral("cmbheiti"));
    setToolTipText(cmbheiti, QStringLiteral("Öll heiti sem eru á landi"));
    Label_Heiti = merki(f2, QStringLiteral("Label_Heiti"), QStringLiteral("Heiti"));
    Label_Svfn = merki(f2, QStringLiteral("Label_Svfn"), QStringLiteral("sveitarfélag"));
    Label3 = merki(f2, QStringLiteral("Label3"), QString());
    lstvFRA = named(new KeyedListView(f2), QStringLiteral("lstvFRA"));
    dalkar(lstvFRA, {{"Fasteign", 1676}, {"Staðsetn.", 1587}, {"Staðfang", 2999}, {"Notkun", 2999}, {"Landnr", 0},
                     {"heinum", 0}});

    // the property side
    QWidget* f1 = Frame1;
    Label4 = merki(f1, QStringLiteral("Label4"), QStringLiteral("Fasteignir"));
    lstvFasteignir = named(new KeyedListView(f1), QStringLiteral("lstvFasteignir"));
    setToolTipText(lstvFasteignir,
                   QStringLiteral("Ef sameina á fasteignir eða stofna nýja.  Veldu þá þær sem á að sameina eða þá eða "
                                  "þær sem á að stofna uppúr.  Haldið niðri ctrl (ef ekki samliggjandi) eða shift (ef "
                                  "samliggjandi) ef velja á fleiri en eina."));
    lstvFasteignir->setMultiSelect(true);
    dalkar(lstvFasteignir, {{"Fasteign", 1676}, {"Merking", 1588}, {"Staðfang", 4410}, {"Landnr", 1499},
                            {"ist120", 0}, {"flokkun", 0}, {"heinum", 0}, {"Staða", 2540}, {"landnr", 0}});
    auto* l0 = Label1.add(merki(f1, QStringLiteral("Label1"), QStringLiteral("Landeignanúmer fasteignar")), 0);
    setToolTipText(l0, QStringLiteral("Landnúmer lóðar"));
    intLandnr = merki(f1, QStringLiteral("intLandnr"), QString());
    Label_FraHeiti = merki(f1, QStringLiteral("Label_FraHeiti"), QStringLiteral("Heiti"));
    Label_FraSvfn = merki(f1, QStringLiteral("Label_FraSvfn"), QStringLiteral("sveitarfélag"));
    lbmatseining = merki(f1, QStringLiteral("lbmatseining"), QStringLiteral("Fasteign :"));
    QFont feitt = lbmatseining->font();
    feitt.setBold(true);
    lbmatseining->setFont(feitt);
    m_lstvTIL = named(new KeyedListView(f1), QStringLiteral("lstvTIL"));
    m_lstvTIL->setMultiSelect(true);
    dalkar(m_lstvTIL, {{"Matseinnr.", 1676}, {"Staðsetn.", 1587}, {"Staðfang", 2999}, {"Notkun", 2999},
                       {"Landnr", 0}, {"Raðnr", 794, 1}, {"Fastnum", 0}});
    chkSynaOvirkar = named(new VbCheck(QStringLiteral("Sýna óvirkar"), f1), QStringLiteral("chkSynaOvirkar"));
    cmdNyFasteign = hnappur(f1, QStringLiteral("cmdNyFasteign"), QStringLiteral("Ný fasteign"),
                            QStringLiteral("Stofna nýja fasteign (veldu þá eða þær fasteignir sem á að stofna uppúr)"));
    cmdNyAnUppruna = hnappur(f1, QStringLiteral("cmdNyAnUppruna"), QStringLiteral("Ný fasteign án uppruna"),
                             QStringLiteral("Stofna fasteign án uppruna"));
    cmdBreyta = hnappur(f1, QStringLiteral("cmdBreyta"), QStringLiteral("Breyta  fasteign"),
                        QStringLiteral("Breyta fasteign"));
    cmdSameina = hnappur(f1, QStringLiteral("cmdSameina"), QStringLiteral("Sameina fasteignir"),
                         QStringLiteral("Sameinar tvær eða fleiri eignir í eina"));
    cmdSameinaJ = hnappur(f1, QStringLiteral("cmdSameinaJ"), QStringLiteral("Sameina allar"),
                          QStringLiteral("Sameinar allar eignir á jörð í eina."));

    // between the frames and along the bottom
    cmdTengjaMarga = hnappur(p, QStringLiteral("cmdTengjaMarga"), QStringLiteral("++"),
                             QStringLiteral("Tengia saman eignir"));
    cmdBaetaVid = hnappur(p, QStringLiteral("cmdBaetaVid"), QStringLiteral(">>"), QStringLiteral("Tengia saman eignir"));
    cmdTakaAf = hnappur(p, QStringLiteral("cmdTakaAf"), QStringLiteral("<<"),
                        QStringLiteral("Tekur áður tengda matseiningu af og setja í fyrra horf"));
    m_cmdAdur = hnappur(p, QStringLiteral("cmdAdur"), QStringLiteral("Áður fra&mkvæmt"),
                        QStringLiteral("Áður framkvæmt í þessari hópvinnslu"));
    adapters::setEnabled(m_cmdAdur, false);
    cmdFramkvaema = hnappur(p, QStringLiteral("cmdFramkvaema"), QStringLiteral("&Framkvæma"),
                            QStringLiteral("Framkvæma tengingar í vinnugrunni"));
    cmdvottord = hnappur(p, QStringLiteral("cmdvottord"), QStringLiteral("Fasteignanr. listi"),
                         QStringLiteral("Listi yfir úthlutuð fasteignanúmer"));
    cmdhaetta = hnappur(p, QStringLiteral("cmdhaetta"), kTilBaka);
    Label2 = merki(p, QStringLiteral("Label2"),
                   QStringLiteral("Ath. að gögnum er ekki breytt fyrr en búið er að smella á \"Framkvæma\" hnappinn, "
                                  "þegar verið er að tengja undireignir við fasteign."));
    Label2->setWordWrap(true);
    lblvaldarfasteignir = merki(p, QStringLiteral("lblvaldarfasteignir"), QStringLiteral("Valdar fasteignir "));
    lbvaldarmatseiningar = merki(p, QStringLiteral("lbvaldarmatseiningar"), QStringLiteral("Valdar matseiningar "));

    // the popups: their top-level items are never on a bar
    mnuBreyta = new VbMenu(QStringLiteral("mnuBreyta"), QStringLiteral("Breyta"));
    mnuBreytaFast = mnuBreyta->addItem(QStringLiteral("mnuBreytaFast"), QStringLiteral("Breyta fasteign"));
    mnuSameina = mnuBreyta->addItem(QStringLiteral("mnuSameina"), QStringLiteral("Sameina fasteignir"));
    mnuovirkja = mnuBreyta->addItem(QStringLiteral("mnuovirkja"), QStringLiteral("Óvirkja fasteign"));
    mnuuppruni = mnuBreyta->addItem(QStringLiteral("mnuuppruni"), QStringLiteral("Stilla uppruna"));
    mnuskodaskannad = mnuBreyta->addItem(QStringLiteral("mnuskodaskannad"), QStringLiteral("Skoða þinglýst skjöl"));
    mnuskodauppruna = mnuBreyta->addItem(QStringLiteral("mnuskodauppruna"), QStringLiteral("Skoða uppruna"));
    mnuStofna = new VbMenu(QStringLiteral("mnuStofna"), QStringLiteral("Stofna"));
    mnuStofnaFast = mnuStofna->addItem(QStringLiteral("mnuStofnaFast"), QStringLiteral("Stofna fasteign"));
    mnuadaleign = new VbMenu(QStringLiteral("mnuadaleign"), QStringLiteral("Aðaleign"));
    mnuBreyaIadal = mnuadaleign->addItem(QStringLiteral("mnuBreyaIadal"), QStringLiteral("Breyta í aðaleign"));

    // the design geometry, twips; the resize places the rest
    Move(lblInfo, 120, 60, 14600, 500);
    Move(Frame2, 120, 600, 5800, 6600);
    Move(Frame1, 6760, 600, 8000, 6600);
    Move(l3, 120, 240, 2500, 225);
    Move(m_tilLandnr, 120, 480, 1300, 315);
    Move(cmdFinnaLandnr, 1450, 480, 315, 315);
    Move(Label5, 2700, 240, 1000, 225);
    Move(cmbheiti, 2700, 480, 2900, 315);
    Move(Label_Heiti, 120, 870, 5400, 225);
    Move(Label_Svfn, 120, 1110, 5400, 225);
    Move(Label3, 120, 1380, 5400, 225);
    Move(lstvFRA, 100, 1640, 5600, 4800);
    Move(Label4, 120, 200, 2000, 225);
    Move(chkSynaOvirkar, 5200, 160, 2000, 285);
    Move(lstvFasteignir, 100, 440, 7800, 3000);
    Move(l0, 120, 3515, 2500, 225);
    Move(intLandnr, 2650, 3530, 1400, 225);
    Move(Label_FraHeiti, 120, 3770, 4000, 225);
    Move(Label_FraSvfn, 120, 3995, 4000, 225);
    Move(lbmatseining, 120, 4295, 7700, 255);
    Move(m_lstvTIL, 100, 4565, 7800, 1700);
    Move(cmdSameina, 4250, 3515, 1800, 375);
    // The same place as cmdSameina. Form_Resize moves the two apart only on a parcel of kind "J";
    // on other parcels they share the spot, so at most one of them should be visible there.
    Move(cmdSameinaJ, 4250, 3515, 1800, 375);
    Move(cmdNyFasteign, 6100, 3515, 1800, 375);
    Move(cmdNyAnUppruna, 4250, 3910, 1800, 375);
    Move(cmdBreyta, 6100, 3910, 1800, 375);
    Move(cmdTengjaMarga, 6060, 2600, 600, 375);
    Move(cmdBaetaVid, 6060, 3100, 600, 375);
    Move(cmdTakaAf, 6060, 3600, 600, 375);
    // the counters hold the counts written into them ("Valdar matseiningar 123")
    Move(Label2, 120, 7300, 5250, 720);
    Move(lblvaldarfasteignir, 5450, 7300, 1800, 225);
    Move(lbvaldarmatseiningar, 5450, 7575, 1800, 225);
    Move(m_cmdAdur, 7300, 7365, 1700, 450);
    Move(cmdFramkvaema, 9100, 7365, 1700, 450);
    Move(cmdvottord, 10900, 7365, 1700, 450);
    Move(cmdhaetta, 12700, 7365, 1700, 450);
    Move(pnlFlutningur, 0, 0, 15210 - 195, 8115 - 75);
    // The flag makes Form_Resize return at once while the window gets its starting size; the
    // design positions above then stand until a later resize.
    m_iStaerd = true;
    Move(this, 0, 0, 15210 + 105, 8115 + 600);
    m_iStaerd = false;

    connect(m_tilLandnr, &EditBase::Change, this, [this] { vb::handler([this] { tilLandnr_Change(); }); });
    connect(m_tilLandnr, &EditBase::LostFocus, this, [this] { vb::handler([this] { tilLandnr_LostFocus(); }); });
    connect(cmdFinnaLandnr, &VbButton::Click, this, [this] { vb::handler([this] { cmdFinnaLandnr_Click(); }); });
    connect(cmbheiti, &VbCombo::Click, this, [this] { vb::handler([this] { cmbheiti_Click(); }); });
    connect(lstvFasteignir, &KeyedListView::Click, this, [this] { vb::handler([this] { lstvFasteignir_Click(); }); });
    // a key that moved the row runs the row's click as a command of the window, as the pointer's does
    connect(lstvFasteignir, &KeyedListView::KeyUp, this,
            [this](int&, int) { adapters::runCommand(lstvFasteignir, [this] { lstvFasteignir_Click(); }); });
    connect(lstvFasteignir, &KeyedListView::ColumnClick, this,
            [this](ColumnHeader* c) { vb::handler([&] { lstvFasteignir_ColumnClick(c); }); });
    connect(lstvFasteignir, &KeyedListView::MouseDown, this,
            [this](int b, int s, int x, int y) { vb::handler([&] { lstvFasteignir_MouseDown(b, s, x, y); }); });
    connect(lstvFRA, &KeyedListView::Click, this, [this] { vb::handler([this] { lstvFRA_Click(); }); });
    connect(lstvFRA, &KeyedListView::KeyUp, this,
            [this](int&, int) { adapters::runCommand(lstvFRA, [this] { lstvFRA_Click(); }); });
    connect(lstvFRA, &KeyedListView::DblClick, this, [this] { vb::handler([this] { cmdBaetaVid_Click(); }); });
    connect(lstvFRA, &KeyedListView::MouseDown, this,
            [this](int b, int s, int x, int y) { vb::handler([&] { lstvFRA_MouseDown(b, s, x, y); }); });
    connect(m_lstvTIL, &KeyedListView::Click, this, [this] { vb::handler([this] { lstvTIL_Click(); }); });
    connect(m_lstvTIL, &KeyedListView::KeyUp, this,
            [this](int&, int) { adapters::runCommand(m_lstvTIL, [this] { lstvTIL_Click(); }); });
    connect(m_lstvTIL, &KeyedListView::MouseDown, this,
            [this](int b, int s, int x, int y) { vb::handler([&] { lstvTIL_MouseDown(b, s, x, y); }); });
    // One handler serves the three lists. The list pointer is captured by value, because the loop
    // variable is gone by the time a key is pressed.
    for (KeyedListView* l : {lstvFRA, lstvFasteignir, m_lstvTIL})
        connect(l, &KeyedListView::KeyDown, this, [this, l](int& k, int) { vb::handler([&] { lstv_KeyDown(l, k); }); });
    connect(chkSynaOvirkar, &VbCheck::Click, this, [this] { vb::handler([this] { chkSynaOvirkar_Click(); }); });

    const struct {
        VbButton* hnappur;
        void (frmTengjaFasteign::*vid)();
    } hnappar[] = {{cmdBaetaVid, &frmTengjaFasteign::cmdBaetaVid_Click},
                   {cmdTakaAf, &frmTengjaFasteign::cmdTakaAf_Click},
                   {cmdFramkvaema, &frmTengjaFasteign::cmdFramkvaema_Click},
                   {cmdhaetta, &frmTengjaFasteign::cmdhaetta_Click},
                   {m_cmdAdur, &frmTengjaFasteign::cmdAdur_Click},
                   {cmdTengjaMarga, &frmTengjaFasteign::cmdTengjaMarga_Click},
                   {cmdNyAnUppruna, &frmTengjaFasteign::cmdNyAnUppruna_Click},
                   {cmdNyFasteign, &frmTengjaFasteign::cmdNyFasteign_Click},
                   {cmdvottord, &frmTengjaFasteign::cmdvottord_Click},
                   {cmdSameina, &frmTengjaFasteign::cmdSameina_Click},
                   {cmdSameinaJ, &frmTengjaFasteign::cmdSameinaJ_Click},
                   {cmdBreyta, &frmTengjaFasteign::cmdBreyta_Click}};
    // The member pointer is copied into the lambda: the table is local to the constructor, so a
    // reference to h would dangle at the first click. A new button needs only a row in the table.
    for (const auto& h : hnappar)
        connect(h.hnappur, &VbButton::Click, this, [this, vid = h.vid] { vb::handler([&] { (this->*vid)(); }); });
    const struct {
        VbMenu* lidur;
        void (frmTengjaFasteign::*vid)();
    } lidir[] = {{mnuBreytaFast, &frmTengjaFasteign::mnuBreytaFast_Click},
                 {mnuSameina, &frmTengjaFasteign::mnuSameina_Click},
                 {mnuovirkja, &frmTengjaFasteign::mnuovirkja_Click},
                 {mnuuppruni, &frmTengjaFasteign::mnuuppruni_Click},
                 {mnuskodaskannad, &frmTengjaFasteign::mnuskodaskannad_Click},
                 {mnuskodauppruna, &frmTengjaFasteign::mnuskodauppruna_Click},
                 {mnuStofnaFast, &frmTengjaFasteign::mnuStofnaFast_Click},
                 {mnuBreyaIadal, &frmTengjaFasteign::mnuBreyaIadal_Click}};
    for (const auto& l : lidir)
        connect(l.lidur, &VbMenu::Click, this, [this, vid = l.vid] { vb::handler([&] { (this->*vid)(); }); });
}

// The popup menus are created without a parent widget, so no Qt parent frees them and the form
// deletes them itself.
frmTengjaFasteign::~frmTengjaFasteign() {
    delete mnuBreyta;
    delete mnuStofna;
    delete mnuadaleign;
}

// Reads the municipality from the label that Form_Load fills. If Landeignarhaus fails there, this
// is still the placeholder caption given in the constructor.
QString frmTengjaFasteign::municipality() const { return Label_FraSvfn->Caption(); }

// Landnr, BirtLandnr, matseining and Heinum must be set before the window loads. The order of
// steps matters: the parcel kind is read before the buttons that depend on it, and the properties
// are read before their count decides on cmdNyAnUppruna.
void frmTengjaFasteign::Form_Load() {
    TengjaMargaHamur = false;
    adapters::setVisible(cmdTengjaMarga, false);
    for (VbLabel* l : {lblvaldarfasteignir, lbvaldarmatseiningar}) {
        adapters::setVisible(l, false);
        l->setCaption(QString());
    }
    core::SynaForm(this);
    // No answer about the parcel's kind becomes an empty text, which the rest of the form treats
    // as any kind other than "J".
    GerdLandeignar = core::FaGerdLandeignar(Landnr).value_or(QString());
    const bool e = iBreytingarham(), j = GerdLandeignar == u"J";
    const bool byggfulltr = core::session().gByggingarfulltrui;
    adapters::setVisible(cmdNyFasteign, !j);
    adapters::setVisible(cmdBreyta, !byggfulltr);
    lblInfo->setCaption(QStringLiteral(
        "Tengja saman matseiningar. Matseiningar sem hafa feitletrað matseiningarnúmer eru aðaleiningar.  Ef breyta "
        "á undireign í aðaleign er hægrismellt á undireignina í neðri glugganum hægra meginn og valið breyta í "
        "aðaleign."));
    Label3->setCaption(QStringLiteral("Veldu matseiningu til að tengja við fasteign"));
    // Must be set before the parcel number is written into the field below. Otherwise
    // tilLandnr_Change would treat the opening number as one typed by the user and check it with
    // the register.
    FyrstaVirkjun = true;
    intLandnr->setCaption(BirtLandnr);
    m_tilLandnr->setText(BirtLandnr);
    // tilLandnr_Change returns early at this stage and sets no Tag, so the bare parcel number is
    // stored by hand.
    m_tilLandnr->setTag(Landnr);
    // matseining follows the property the user clicks; this copy keeps the one the window was
    // opened with, for Form_Activate to compare with and look up.
    UpphafsMatseining = matseining;
    lbmatseining->setCaption(QStringLiteral("Fasteign :") + matseining);
    QString heiti, sveit;
    if (Landeignarhaus(Landnr, heiti, sveit)) {
        Label_FraHeiti->setCaption(heiti);
        Label_FraSvfn->setCaption(sveit);
    }
    SaekjaFasteignir();
    SaekjaHeiti(Landnr);
    // Called directly to fill the source list, since no focus change has happened yet. It reads
    // only if the text differs from SidastaLandnr.
    tilLandnr_LostFocus();
    const bool haetta = false;
    if (search::FaHop(vb::Trim(Landnr) + QStringLiteral(";1;"), false, haetta)) adapters::setEnabled(m_cmdAdur, true);
    adapters::setEnabled(cmdFramkvaema, false);
    mnuBreytaFast->setEnabled(!byggfulltr && e);
    // Creating a property without origins takes the right, change mode and a parcel whose property
    // list is empty. The count is valid here because SaekjaFasteignir has already run.
    if (core::AthugaRettindi(core::session().gNotandaNr, QStringLiteral("NYLODTAKKI"), 114, QStringLiteral("0")) > 0)
        adapters::setVisible(cmdNyAnUppruna, lstvFasteignir->listItems().Count() == 0 && e);
    else
        adapters::setVisible(cmdNyAnUppruna, false);
    adapters::setEnabled(cmdNyFasteign, e);
}

// On the first activation the unit the window was opened with is selected in the source list, but
// only when the parcel has no properties or matseining has moved away from the opening value. List
// keys carry a "K", so an opening key of 123 is looked up as "K123". Clearing FyrstaVirkjun at the
// end opens the way for typed parcel numbers.
void frmTengjaFasteign::Form_Activate() {
    const bool annar = lstvFasteignir->listItems().Count() == 0 || matseining != UpphafsMatseining;
    if (FyrstaVirkjun && annar && lstvFRA->listItems().Count() > 0) {
        if (ListItem* lina = lstvFRA->listItems().find(QStringLiteral("K") + UpphafsMatseining)) veljaLinu(lstvFRA, lina);
    }
    lstvFasteignir->setMultiSelect(true);
    FyrstaVirkjun = false;
}

// Lays the window out in twips, from the panel inwards: bottom row, frames, the button column
// between them, then the lists and labels. Later steps read positions set by earlier ones, so the
// order cannot be changed freely. Only the normal window state (0) is laid out.
void frmTengjaFasteign::Form_Resize() {
    if (m_iStaerd || WindowState() != 0) return;
    int w = adapters::Width(this), h = adapters::Height(this);
    if (w < kMinnstaBreidd || h < kMinnstaHaed) {
        // Growing a window that is too small raises another resize. The flag stops that nested
        // call, and the size is read again afterwards so that this call finishes the layout with
        // the enlarged measures.
        m_iStaerd = true;
        adapters::Move(this, adapters::Left(this), adapters::Top(this), qMax(w, kMinnstaBreidd), qMax(h, kMinnstaHaed));
        m_iStaerd = false;
        w = adapters::Width(this);
        h = adapters::Height(this);
    }
    using adapters::Height;
    using adapters::Left;
    using adapters::Top;
    using adapters::Width;
    using adapters::setHeight;
    using adapters::setLeft;
    using adapters::setTop;
    using adapters::setWidth;
    QWidget* p = pnlFlutningur;
    // the panel fills the inside: the window's own border and title are outside it already
    setHeight(p, ScaleHeight());
    setWidth(p, ScaleWidth());
    const int ph = Height(p), pw = Width(p);
    setTop(Label2, ph - 735);
    for (QWidget* b : {static_cast<QWidget*>(m_cmdAdur), static_cast<QWidget*>(cmdFramkvaema),
                       static_cast<QWidget*>(cmdhaetta), static_cast<QWidget*>(cmdvottord)})
        setTop(b, ph - 675);
    setHeight(Frame2, ph - 1410);
    setWidth(Frame2, int(pw * 0.392));
    setHeight(Frame1, Height(Frame2));
    setWidth(Frame1, int(pw * 0.536));
    setLeft(Frame1, pw - Width(Frame1) - 150);
    setHeight(lstvFRA, Height(Frame2) - 1740);
    setHeight(lstvFasteignir, int(Height(Frame1) * 0.4673));
    // The column of buttons hangs on the left edge of Frame1. With a panel 15015 wide, Frame1
    // becomes 8048 wide and starts at 15015 - 8048 - 150 = 6817, so buttons 600 wide start at 6817
    // - 700 = 6117, give or take pixel rounding.
    const int midja = Left(Frame1) - (Width(cmdTengjaMarga) + 100);
    for (QWidget* b : {cmdTengjaMarga, cmdBaetaVid, cmdTakaAf}) setLeft(b, midja);
    // The final width of Frame2 comes from the button column and not from a share of the panel:
    // buttons at 6117 give 5917. The width of lstvFRA is taken from it and so must be set
    // afterwards.
    setWidth(Frame2, Left(cmdTengjaMarga) - 200);
    setWidth(lstvFRA, Width(Frame2) - 200);
    setWidth(lstvFasteignir, Width(Frame1) - 200);
    setWidth(m_lstvTIL, Width(lstvFasteignir));
    // The 1125 twips between the two lists hold the labels stacked further down. Their offsets 75,
    // 255, 225 and 300 put lbmatseining at 855, and with its design height of 255 it ends at 1110.
    // Another label or a larger offset needs a wider gap.
    setTop(m_lstvTIL, Top(lstvFasteignir) + Height(lstvFasteignir) + 1125);
    // Height left under the lower list goes to the property list, and the lower list moves down to
    // the frame's edge. With Frame1 6630 high the property list first gets 3098, the lower list
    // starts at 4663 and ends at 6363, and 6630 - 6363 - 90 = 177 is left over: the lists then
    // become 3275 high and start at 4840.
    const int afgangur = Height(Frame1) - (Top(m_lstvTIL) + Height(m_lstvTIL)) - 90;
    if (afgangur > 0) {
        setTop(m_lstvTIL, Top(m_lstvTIL) + afgangur);
        setHeight(lstvFasteignir, Height(lstvFasteignir) + afgangur);
    }
    VbLabel* l0 = Label1(0);
    setTop(l0, Top(lstvFasteignir) + Height(lstvFasteignir) + 75);
    for (QWidget* b : {cmdNyFasteign, cmdSameina, cmdSameinaJ}) setTop(b, Top(l0));
    setTop(cmdBreyta, Top(cmdNyFasteign) + Height(cmdNyFasteign) + 20);
    setTop(cmdNyAnUppruna, Top(cmdBreyta));
    if (GerdLandeignar == u"J") {
        // On a "J" parcel cmdBreyta takes the place of cmdNyFasteign, which Form_Load hides, and
        // cmdSameinaJ stands to its left. cmdSameina drops to the second row through the top of
        // cmdNyAnUppruna, which was copied before cmdBreyta moved up and therefore still marks
        // that row.
        setLeft(cmdBreyta, Left(cmdNyFasteign));
        setLeft(cmdSameinaJ, Left(cmdNyFasteign) - (Width(cmdSameina) + 20));
        setTop(cmdBreyta, Top(cmdNyFasteign));
        setTop(cmdSameina, Top(cmdNyAnUppruna));
        setLeft(cmdSameina, Left(cmdSameinaJ));
    }
    setTop(intLandnr, Top(l0) + 15);
    setTop(Label_FraHeiti, Top(l0) + 255);
    setTop(Label_FraSvfn, Top(Label_FraHeiti) + 225);
    setTop(lbmatseining, Top(Label_FraSvfn) + 300);
    setTop(lblvaldarfasteignir, Top(Label2));
    setTop(lbvaldarmatseiningar, Top(lblvaldarfasteignir) + Height(lbvaldarmatseiningar) + 50);
}

// Keeps the Tag equal to the number without its prefix at each change, since other handlers read
// the parcel from the Tag. Only a stripped number of exactly six characters goes on to the
// register; shorter input just waits for more typing.
void frmTengjaFasteign::tilLandnr_Change() {
    if (FyrstaVirkjun) return;
    EditBase* til = m_tilLandnr;
    const QString lykill = core::FjarlaegjaForstaf(til->Text());
    til->setTag(lykill);
    if (lykill.size() != 6) return;
    // a whole parcel number typed is checked with the register: a command of the window
    adapters::raiseAsCommand(til, [&] { checkTypedParcel(lykill); });
}

// Decides whether the typed parcel may be the source. The window's own parcel is accepted without
// questions; another must lie in the same municipality and settlement and be held in the work base
// by the clerk who is logged in. A refusal puts the window's own parcel back, while acceptance
// loads the address names first and then the units.
void frmTengjaFasteign::checkTypedParcel(const QString& lykill) {
    EditBase* til = m_tilLandnr;
    if (lykill == Landnr) {
        SaekjaHeiti(lykill);
        tilLandnr_LostFocus();
        return;
    }
    // The Tag goes back together with the text, because cmbheiti_Click and cmdFinnaLandnr_Click
    // take the parcel from the Tag.
    const auto tilBaka = [&] {
        til->setTag(Landnr);
        til->setText(BirtLandnr);
    };
    if (!AthugaSomuByggd(Landnr, lykill)) {
        core::BirtaBodBox(QStringLiteral("Landeign ") + til->Text() + QStringLiteral(" og ") + BirtLandnr +
                              QStringLiteral(" ekki í sama sveitarfélagi og byggð"),
                          48);
        tilBaka();
        return;
    }
    // The answer has three outcomes: nothing when the question failed, 0 when nobody holds the
    // parcel, otherwise the holder's user number. The empty case must be dealt with first, since
    // the tests below read the value.
    const std::optional<int> hafi = core::AthugaLodStodu(lykill, false);
    if (!hafi) {
        // no answer: refused as one nobody holds, without the message
        tilBaka();
        return;
    }
    if (*hafi > 0 && *hafi != core::session().gNotandaNr) {
        core::BirtaBodBox(QStringLiteral("Notandi ") + core::FaNotanda(core::number(*hafi)) +
                              QStringLiteral(" er með eignina í vinnugrunn"),
                          16, QStringLiteral("Í vinnugrunni"));
        tilBaka();
    } else if (*hafi == 0) {
        core::BirtaBodBox(QStringLiteral("Landeign ") + til->Text() + QStringLiteral(" er ekki í vinnugrunni."), 64);
        tilBaka();
    } else {
        SaekjaHeiti(lykill);
        tilLandnr_LostFocus();
    }
}

// SidastaLandnr holds the text as it stood at the last read, so leaving the field unchanged costs
// no new request. The comparison uses the text as displayed, prefix included.
void frmTengjaFasteign::tilLandnr_LostFocus() {
    EditBase* til = m_tilLandnr;
    if (til->Text() == SidastaLandnr) return;
    // the parcel's units and heading are read: the field left is a command of the window
    adapters::raiseAsCommand(til, [&] { readSourceParcel(); });
}

void frmTengjaFasteign::readSourceParcel() {
    EditBase* til = m_tilLandnr;
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        const QString lykill = core::FjarlaegjaForstaf(til->Text());
        til->setTag(lykill);
        core::SkrifaLogg(QStringLiteral("Sækja eftir ") + cmbheiti->Text());
        // With one address name chosen, only the units under Heinum are read; with the entry for
        // all names, the units of the whole parcel are. The combo must therefore be filled before
        // this runs, which is why callers run SaekjaHeiti first.
        if (cmbheiti->Text() != kOllHeiti) {
            bool tokst = false;
            SaekjaEiningarHeitis(lstvFRA, Heinum, tokst);
        } else {
            HeitiUpplLand(lstvFRA, lykill);
        }
        core::SynaStundaglas(this);
        core::SkrifaLogg(QStringLiteral("Fá sveitarfélagsheiti"));
        QString heiti, sveit;
        if (Landeignarhaus(lykill, heiti, sveit)) {
            Label_Heiti->setCaption(heiti);
            Label_Svfn->setCaption(sveit);
        } else {
            Label_Svfn->setCaption(QString());
            Label_Heiti->setCaption(QString());
        }
        // Stored in displayed form to match the test in tilLandnr_LostFocus. A stripped number
        // here would never equal a text with a prefix, and each loss of focus would read the
        // parcel again.
        SidastaLandnr = til->Text();
        // With no units under the chosen property, both transfer buttons start disabled; the click
        // handlers of the lists enable them again when a row allows it.
        if (m_lstvTIL->listItems().Count() == 0) {
            adapters::setEnabled(cmdBaetaVid, false);
            adapters::setEnabled(cmdTakaAf, false);
        }
        BirtaValdaFasteign();
    });
    core::FelaStundaglas(this);
}

// The search window is modal, so the lines after it run once it has closed. The address names are
// then read for the parcel in the Tag, while the units are read again only if the field's text has
// changed.
void frmTengjaFasteign::cmdFinnaLandnr_Click() {
    if (!iBreytingarham()) return;
    search::frmLeit2::instance()->Show(1);
    core::SkiptaUmGrunn(1);
    SaekjaHeiti(m_tilLandnr->Tag());
    tilLandnr_LostFocus();
}

void frmTengjaFasteign::cmbheiti_Click() {
    if (cmbheiti->Text() != kOllHeiti) {
        bool tokst = false;
        // The key of the address name is kept as the entry's ItemData, so the shown text serves
        // only to recognise the entry for all names.
        SaekjaEiningarHeitis(lstvFRA, QString::number(cmbheiti->ItemData(cmbheiti->ListIndex())), tokst);
    } else {
        HeitiUpplLand(lstvFRA, m_tilLandnr->Tag());
    }
}

// Makes the clicked property the current one. matseining and ValinFasteign must be set before
// BirtaValdaFasteign and the button tests, which work on the current property. Clicking another
// property while links are pending discards them.
void frmTengjaFasteign::lstvFasteignir_Click() {
    FjoldiValdraFasteigna = 0;
    ListItem* valin = lstvFasteignir->SelectedItem();
    if (!valin) return;
    matseining = valin->Tag();
    ValinFasteign = valin->Text();
    BirtaValdaFasteign();
    if (cmdhaetta->Caption() == kHaettaVid) {
        // the pending rows went with the reload of lstvTIL: their count goes with them
        FjoldiOframkvaemdra = 0;
        adapters::setEnabled(cmdFramkvaema, false);
        // Reads the source list again under the current choice of name, so it no longer reflects
        // the discarded links.
        cmbheiti_Click();
        cmdhaetta->setCaption(kTilBaka);
    }
    ListItem* eining = lstvFRA->SelectedItem();
    if (!eining) return;
    // A unit's first column holds its property number. When it equals ValinFasteign the unit
    // already belongs to the chosen property and there is nothing to link, so the button stays
    // off.
    adapters::setEnabled(cmdBaetaVid, eining->Text() != ValinFasteign && iBreytingarham());
    const int n = fjoldiValinna(lstvFasteignir);
    lblvaldarfasteignir->setCaption(QStringLiteral("Valdar fasteignir ") + QString::number(n));
    FjoldiValdraFasteigna = n;
    adapters::doEvents();
    lstvTIL_Click();
}

void frmTengjaFasteign::lstvFasteignir_ColumnClick(ColumnHeader* ColumnHeader) {
    // Index counts columns from 1 and SortKey from 0, where 0 is the row's own text: a click on
    // the second column gives key 1. The direction flips at each click, also when the column is a
    // new one.
    lstvFasteignir->setSortKey(ColumnHeader->Index() - 1);
    lstvFasteignir->setSortOrder(lstvFasteignir->SortOrder() == 0 ? 1 : 0);
    lstvFasteignir->setSorted(true);
}

void frmTengjaFasteign::lstvFasteignir_MouseDown(int Button, int, int, int) {
    if (Button != adapters::vbkey::RightButton) return;
    ListItem* valin = lstvFasteignir->SelectedItem();
    // The popup is only for properties on the window's own parcel, and not while several are being
    // linked at once.
    if (!valin || valin->SubItems(kfLandnr) != Landnr || TengjaMargaHamur) return;
    // the press may read the clerk's rights: a command of the window, its popup's choice with it
    adapters::raiseAsCommand(lstvFasteignir, [&] { showChangePopup(valin); });
}

// Sets the popup's entries from change mode, the row's parcel and state, and the kind of parcel.
// The displayed parcel number is stripped of its prefix before it is compared with Landnr, which
// has none.
void frmTengjaFasteign::showChangePopup(ListItem* valin) {
    const bool e = iBreytingarham(), j = GerdLandeignar == u"J";
    const QString c = core::FjarlaegjaForstaf(valin->SubItems(kfBirtLandnr));
    const QString s = valin->SubItems(kfStada);
    mnuSameina->setVisible(e && lstvFasteignir->listItems().Count() > 1 && c == Landnr && !j);
    mnuovirkja->setVisible(e && c == Landnr && s == kOstadfest && !j);
    // A second way to the same entry: when the first rule hides it, a property with no units in
    // the lower list still gets it if the clerk has the right. The list is tested first, so the
    // rights are looked up only when it is empty.
    if (!mnuovirkja->Visible())
        mnuovirkja->setVisible(m_lstvTIL->listItems().Count() == 0 &&
                               core::AthugaRettindi(core::session().gNotandaNr, QStringLiteral("NYLODTAKKI"), 114,
                                                    QStringLiteral("0")) > 0);
    mnuuppruni->setVisible(s == kOstadfest && !j && !core::session().gByggingarfulltrui);
    popupMenu(mnuBreyta);
}

// Sets the link button for the clicked unit and refreshes the count of chosen units. A red unit
// can never be linked, whichever property is chosen.
void frmTengjaFasteign::lstvFRA_Click() {
    FjoldiValdraEininga = 0;
    ListItem* valin = lstvFRA->SelectedItem();
    if (!valin) return;
    if (valin->ForeColor() == kRautt) adapters::setEnabled(cmdBaetaVid, false);
    else adapters::setEnabled(cmdBaetaVid, valin->Text() != ValinFasteign && iBreytingarham());
    const int n = fjoldiValinna(lstvFRA);
    lbvaldarmatseiningar->setCaption(QStringLiteral("Valdar matseiningar ") + QString::number(n));
    FjoldiValdraEininga = n;
    // Linking many pairs units with properties, so the button turns green only when the counts
    // agree: 3 units against 3 properties is green, 2 against 3 keeps the button face. The
    // property count is the one lstvFasteignir_Click stored last.
    adapters::setBackColor(cmdTengjaMarga, TengjaMargaHamur && n == FjoldiValdraFasteigna ? kGraent : kHnappaflotur);
}

void frmTengjaFasteign::lstvFRA_MouseDown(int Button, int, int, int) {
    if (Button != adapters::vbkey::RightButton) return;
    ListItem* valin = lstvFRA->SelectedItem();
    // Only a unit whose property number reads "F0" is offered a new property, and only in change
    // mode.
    if (!valin || !iBreytingarham() || valin->Text() != u"F0") return;
    adapters::raiseAsCommand(lstvFRA, [&] { showCreatePopup(valin); });
}

void frmTengjaFasteign::showCreatePopup(ListItem* valin) {
    if (core::AthugaRettindi(core::session().gNotandaNr, QStringLiteral("FASTEIGNURFNUM"), 114, QStringLiteral("0")) <= 0)
        return;
    // mid(1) drops the "K" that starts a list key, so "K123" appears as 123 in the menu text.
    mnuStofnaFast->setCaption(QStringLiteral("Stofna fasteign fyrir (") + valin->Key().mid(1) + QStringLiteral(" - ") +
                              valin->SubItems(kuStadsetning) + QStringLiteral(" - ") + valin->SubItems(kuNotkun) +
                              QStringLiteral(") og breyta í aðaleign"));
    popupMenu(mnuStofna);
}

// Tells through the caption what cmdTakaAf will do to the selected row. "0<" stands for detaching
// and is shown for a grey sub unit or for a bold main unit whose Tag names the current property in
// its first field; other rows get "<<", which puts the unit back where it was.
void frmTengjaFasteign::lstvTIL_Click() {
    adapters::setEnabled(cmdTakaAf, iBreytingarham());
    ListItem* valin = m_lstvTIL->SelectedItem();
    if (!valin) return;
    const bool eigin = core::SaekjaSvid(valin->Tag(), 1) == matseining;
    if ((valin->Bold() && eigin) || valin->ForeColor() == kGratt) {
        cmdTakaAf->setCaption(QStringLiteral("0<"));
        setToolTipText(cmdTakaAf, QStringLiteral("Aftengir matseiningu"));
    } else {
        cmdTakaAf->setCaption(QStringLiteral("<<"));
        setToolTipText(cmdTakaAf, QStringLiteral("Tekur áður tengda matseiningu af og setja í fyrra horf"));
    }
}

void frmTengjaFasteign::lstvTIL_MouseDown(int Button, int, int, int) {
    ListItem* valin = m_lstvTIL->SelectedItem();
    if (!valin || !iBreytingarham() || Button != adapters::vbkey::RightButton) return;
    const bool j = GerdLandeignar == u"J";
    // On a "J" parcel a unit may be made the main one only if its keFastnum column is not "1" and
    // its location is "00"; on other kinds of parcel there is no such limit.
    if (!j || (valin->SubItems(keFastnum) != u"1" && valin->SubItems(keStadsetning) == u"00")) {
        mnuBreyaIadal->setCaption(QStringLiteral("Breyta ") + valin->Text() + QStringLiteral(" í aðaleign"));
        popupMenu(mnuadaleign);
    }
}

// The plus and minus keys change the list's font by 2, and other keys return untouched. A step
// that would reach 0 or less is ignored: from size 2, minus leaves it at 2. KeyCode is not
// cleared, so the key is not swallowed here.
void frmTengjaFasteign::lstv_KeyDown(KeyedListView* lista, int& KeyCode) {
    double nyStaerd = lista->FontSize();
    if (KeyCode == adapters::vbkey::Add) nyStaerd += 2;
    else if (KeyCode == adapters::vbkey::Subtract) nyStaerd -= 2;
    else return;
    if (nyStaerd > 0) lista->setFontSize(nyStaerd);
}

void frmTengjaFasteign::chkSynaOvirkar_Click() { SaekjaFasteignir(); }

// Opens the window and returns when it is closed. The four values must be in place before Show,
// because Form_Load reads them. The form is registered in gVinnugluggi only while it is open;
// clearing the variable afterwards keeps others from finding a closed window there.
void opnaTengjaFasteign(const QString& landnr, const QString& birtLandnr, const QString& matseining,
                        const QString& heinum) {
    FormVariable& vg = core::workWindows().gVinnugluggi;
    auto* f = new frmTengjaFasteign;
    vg.set(f);
    f->Landnr = landnr;
    f->BirtLandnr = birtLandnr;
    f->matseining = matseining;
    f->Heinum = heinum;
    f->Show(1);
    vg.clear();
}

}  // namespace properties
