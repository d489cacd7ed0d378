// Every window that loads a register record and stores it: opened on a record of the register whose fields
// hold decimals, dates, codes and texts, every field passed by Tab with nothing typed, then stored by the
// window's store button. The store carries each field as the load gave it, in the store's own form, and
// the fields a leave or entry step computes carry what that step makes of the loaded values.
#include "afhendingarkrokar.h"
#include "einingar.h"
#include "fixedclock.h"
#include "frmBRein.h"
#include "FrmFasteign.h"
#include "frmLandRett.h"
#include "frmNyFasteign.h"
#include "frmNyRein.h"
#include "frmSBygg.h"
#include "frmSHlun.h"
#include "frmSMhl.h"
#include "frmSPlan.h"
#include "frmStofn2.h"
#include "frmTengi.h"
#include "gotur.h"
#include "hladarar.h"
#include "InsEig.h"
#include "ist120.h"
#include "mathead.h"
#include "modBRein.h"
#include "oracle.h"
#include "ownershooks.h"
#include "parcelopening.h"
#include "pointer.h"
#include "properties.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "registrationhooks.h"
#include "searchhooks.h"
#include "session.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "stofnskil.h"
#include "structurelisthooks.h"
#include "tengingar.h"
#include "testlink.h"
#include "unitshooks.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbtab.h"
#include "vinnugluggar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A register record: its fields by their place (from 1), the others empty, each followed by ";".
std::string record(int fields, const std::map<int, std::string>& set) {
    std::vector<std::string> f(size_t(fields), "");
    for (const auto& [n, v] : set) f[size_t(n) - 1] = v;
    std::string r;
    for (const std::string& v : f) r += v + ";";
    return r;
}

// A store text from its positions (from 1), each followed by ";".
std::string storeText(int positions, const std::map<int, std::string>& set) { return record(positions, set); }

// What a row's store sent and what the store must carry.
struct Trip {
    std::string sent;
    std::string expected;
};

// One window: opened on its record, passed by Tab, stored.
class RoundTripTest;
struct Row {
    const char* window;
    Trip (RoundTripTest::*run)();
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.window; }

class RoundTripTest : public ClientTest, public ::testing::WithParamInterface<Row> {
public:
    Trip structureValuation();
    Trip area();
    Trip benefits();
    Trip landRights();
    Trip structureBase();
    Trip propertyCard();
    Trip parcel();
    Trip registrationTable();
    Trip ownerChange();
    Trip unitsEditor();

protected:
    void SetUp() override {
        ClientTest::SetUp();
        resetHooks();
        structures::records() = {};
        core::ist120State() = {};
        properties::frmNyFasteign::FasteignBreyta = false;
        properties::frmNyFasteign::Fasteignist120.clear();
        core::Session& s = core::session();
        s.gBeidniFlagg = 40;
        s.gGrunnur = 1;
        s.gRettarSvar = 1;
        s.gBreytingarhamur = 1;
        s.gNotandaNr = 55;
        s.gLandnr = QStringLiteral("100100");
        s.gBirtLandnr = QStringLiteral("L100100");
        s.gSvaedisnr = QStringLiteral("000001");
        s.gStadarnumer = QStringLiteral("12345678");
        s.gLodarheiti = QStringLiteral("Sandvík 1");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<adapters::VbForm*>(w); f && f->isVisible()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetHooks();
        ClientTest::TearDown();
    }
    // Each row ties the parts it drives together as the program does; none of it outlives the row.
    static void resetHooks() {
        structures::structureHooks() = {};
        structurelist::structureListHooks() = {};
        core::propertyHooks() = {};
        core::deliveryHooks() = {};
        core::reportHooks() = {};
        core::lookupHooks() = {};
        search::searchHooks() = {};
        registration::registrationHooks() = {};
    }

    static bool activate(adapters::VbForm* f) {
        if (!f) return false;
        f->Show();
        f->activateWindow();
        return QTest::qWaitForWindowActive(f);
    }

    // Tab pressed where the focus is until the focus comes to a control it has passed already: every field
    // of the window's current page left as the user leaves it. A grid keeps Tab to itself: Tab walks its
    // cells until the last, then the user clicks into the control that follows it. The names of the
    // controls passed.
    std::set<QString> passByTab(QWidget* window) {
        std::set<QString> passed;
        QWidget* at = QApplication::focusWidget();
        if (!at || !window->isAncestorOf(at)) {
            ADD_FAILURE() << "the focus is not on " << window->objectName().toStdString();
            return passed;
        }
        std::set<QWidget*> seen;
        for (int n = 0; n < 400 && at && seen.insert(at).second; ++n) {
            passed.insert(controlName(at));
            if (auto* grid = gridOf(at)) {
                passGrid(*grid);
                if (!clickNextAfter(grid)) break;
            } else {
                QTest::keyClick(at, Qt::Key_Tab);
            }
            at = QApplication::focusWidget();
        }
        return passed;
    }
    static adapters::SpreadGrid* gridOf(QWidget* w) {
        for (; w; w = w->parentWidget())
            if (auto* g = qobject_cast<adapters::SpreadGrid*>(w)) return g;
        return nullptr;
    }
    // Tab from cell to cell until the grid's active cell stays where it is.
    static void passGrid(adapters::SpreadGrid& grid) {
        for (int n = 0; n < 2000; ++n) {
            const int col = grid.ActiveCol(), row = grid.ActiveRow();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (grid.ActiveCol() == col && grid.ActiveRow() == row) return;
        }
    }
    // The control after the grid in the window's tab order clicked into; one that hands the focus back to
    // the grid is passed over for the next.
    static bool clickNextAfter(QWidget* grid) {
        QWidget* w = grid;
        for (int n = 0; n < 500; ++n) {
            w = w->nextInFocusChain();
            if (w == grid) return false;
            if (grid->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (qobject_cast<QAbstractButton*>(w)) w->setFocus(Qt::TabFocusReason);   // a click would press it
            else QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() / 2));
            QWidget* at = QApplication::focusWidget();
            if (at && at != grid && !grid->isAncestorOf(at)) return true;
        }
        return false;
    }
    // The control a focus widget belongs to (an edit field's editor, a combo's line).
    static QString controlName(QWidget* w) {
        for (; w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
        return {};
    }
    // The text of the last request of this number that the peer took.
    std::string sent(int nr) {
        peer().sync();
        std::string text;
        for (const talvpeer::Frame& f : peer().transcript())
            if (f.nr == nr) text = f.utf8();
        return text;
    }
    // Each control that must have been passed, not passed.
    static std::string missed(const std::set<QString>& passed, const QStringList& controls) {
        std::string out;
        for (const QString& c : controls)
            if (!passed.count(c)) out += c.toStdString() + " ";
        return out;
    }

    // The window's fields passed by Tab from where the window's activation put the focus.
    std::set<QString> pass(adapters::VbForm* f) {
        if (!activate(f)) return {};
        return passByTab(f);
    }

    // Structure 01 of parcel 100100 in the structure valuation editor, from its record of the register.
    structures::frmSBygg* openValuation();

    StandInMainWindow main;
};

// ---- the structure valuation editor

structures::frmSBygg* RoundTripTest::openValuation() {
    const std::string loaded = record(
        62, {{1, "100100"},    {2, "01"},      {3, "01.02.2024"}, {5, "01/05/1998"}, {6, "B4"},     {7, "J"},
             {8, "1998"},      {9, "1"},       {10, "0"},         {11, "3"},         {12, "1"},     {13, "8"},
             {14, "2"},        {15, "0"},      {16, "182.4"},     {17, "0"},         {18, "4.5"},   {19, "150"},
             {20, "12.5"},     {21, "0.5"},    {22, "150"},       {23, "1"},         {24, "1"},     {25, "512.3"},
             {26, "450"},      {27, "54"},     {28, "2.6"},       {29, "140"},       {30, "2"},     {31, "02/03/2023"},
             {32, "7"},        {33, "E"},      {34, "1"},         {35, "1"},         {36, "A"},     {37, "1"},
             {38, "1"},        {39, "1"},      {40, "A"},         {41, "0"},         {42, "1"},     {43, "3"},
             {47, "0"},        {48, "01/01/2024"}, {49, "H"},     {50, "2"},         {51, "0"},     {52, "11"},
             {53, "7"},        {54, "1.05"},   {55, "41000.5"},   {56, "39000"},     {57, "Íbúðarhús"},
             {60, "01/01/2024"}, {61, "1"},    {62, "L100100"}});
    peer().expect(290, "100100;01;", 1).replyOk().record(loaded);
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "8;Timbur;"});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "8;Timbur;"});
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "B4;Fullgert;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Matsstig;"});
    peer().expect(594, "100100;01;", 1).replyOk().record("0");
    structures::FaByggingarmatshluta(QStringLiteral("100100"), QStringLiteral("01"), 422);
    structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
    return activate(f) ? f : nullptr;

}

Trip RoundTripTest::structureValuation() {
    structures::frmSBygg* f = openValuation();
    if (!f) return {"window not shown", ""};
    std::set<QString> passed;
    for (int page = 0; page < 3; ++page) {
        pointer::clickTab(*f->tabBygg, page);
        passed.merge(passByTab(f));
    }
    EXPECT_EQ(missed(passed, {"cmbAfst", "cmbEfnu", "cmbEfnb", "cmbTskod", "cmbflk1", "txtIFjhaed", "txtIFjkjal",
                              "txtIFjser", "txtIFjib", "txtPByggar", "cmbBstig", "datBdags", "chkBsaga", "txtFBrm2",
                              "txtFKjalm2", "txtFSvalm2", "txtFSerm2", "txtFSamm2", "txtFSamflm", "txtFSkflm",
                              "txtFBrm3", "txtFSerm3", "txtFUmmal", "txtFMhaed", "datDags", "txtISheimd", "cmbThak_g",
                              "cmbThak_a", "cmbUpph_v", "cmbUpph_k", "cmbUtv_g", "cmbUtv_a", "cmbUtv_f", "txtILyfta",
                              "txtIArinn", "txtIFlokk", "cmbTegmat", "cmbModel", "cmbAfskr", "txtIAfskar",
                              "txtIMmadur", "txtFLeidr", "txtFEst", "txtFAest", "datMdags", "cmbEinkun", "cmbFlk2"}),
              "");

    peer().expectMatch(422, ".*", 0).replyOk();
    pointer::clickButton(f->butBreyta);
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    // Decimals left get their first point turned into a comma, but for the volumes, the EST amount (trimmed)
    // and the shared floor area and AEST amount (as they are); the outer walls are the circumference times
    // the mean height; the depreciation year, 0, takes the building year on entry; the dates carry the
    // user's separator from the load, the assessment stage's date as the register wrote it; the user
    // stands as inspector and assessor.
    return {sent(422), storeText(57, {{1, "100100"},     {2, "01"},      {3, " "},        {4, "01/01/2024"},
                                        {5, "1"},          {6, "01.05.1998"}, {7, "B4"},    {8, "J"},
                                        {9, "1998"},       {10, "1"},      {11, "0"},       {12, "3"},
                                        {13, "1"},         {14, "8"},      {15, "2"},       {16, "0"},
                                        {17, "182,4"},     {18, "0"},      {19, "4,5"},     {20, "150"},
                                        {21, "12,5"},      {22, "0.5"},    {23, "150"},     {24, "1"},
                                        {25, "1"},         {26, "512.3"},  {27, "450"},     {28, "54"},
                                        {29, "2,6"},       {30, "140.4"},  {31, "2"},       {32, "02.03.2023"},
                                        {33, "55"},        {34, "E"},      {35, "1"},       {36, "1"},
                                        {37, "A"},         {38, "1"},      {39, "1"},       {40, "1"},
                                        {41, "A"},         {42, "0"},      {43, "1"},       {44, "3"},
                                        {48, "0"},         {49, "01.01.2024"}, {50, "H"},   {51, "2"},
                                        {52, "1998"},      {53, "11"},     {54, "55"},      {55, "1,05"},
                                        {56, "41000.5"},   {57, "39000"}})};
}

// ---- the area, benefits and land-rights records and the structure base record


Trip RoundTripTest::area() {
    peer().expect(662, "100100;02;", 1).replyOk().record("100100;02;ha;820.5;01/02/2003;E;3;9;7;6000;5000;1200;0;");
    structures::FaFlot(QStringLiteral("100100"), QStringLiteral("02"), 583);
    structures::frmSPlan* f = structures::frmSPlan::ifLoaded();
    if (!f) return {"window not shown", ""};
    EXPECT_EQ(missed(pass(f), {"fplFnum", "txtFFlm", "cmbEining", "cmbTegmat", "txtIAfsk", "txtFGrunnmat", "txtFEst",
                               "txtFAest"}),
              "");
    peer().expectMatch(583, ".*", 0).replyOk();
    pointer::clickButton(f->butSam);
    // The fields as they show them, the area with the decimal comma; the user registers, the assessor stays
    // since no valuation amount changed.
    return {sent(583), "100100;02;ha;820,5;E;3;55;7;6000;5000;1200;"};
}

Trip RoundTripTest::benefits() {
    peer().expect(663, "100100;03;", 1).replyOk().record("100100;03;01/02/2003;H;5000;0.25;9;7;20000;0;");
    structures::FaHlunnindi(QStringLiteral("100100"), QStringLiteral("03"), 568);
    structures::frmSHlun* f = structures::frmSHlun::ifLoaded();
    if (!f) return {"window not shown", ""};
    EXPECT_EQ(missed(pass(f), {"cmbTegmat", "txtFNettot", "txtFAkrafa", "txtIHeimd", "txtIMmadur", "txtFGrunmat"}), "");
    peer().expectMatch(568, ".*", 0).replyOk();
    pointer::clickButton(f->butSam);
    // The yield requirement with its point turned into a comma; leaving the base valuation makes the user
    // its assessor.
    return {sent(568), "100100;03;H;5000;0,25;55;55;20000;"};
}

Trip RoundTripTest::landRights() {
    peer().expect(753, "100100;04;1;", 1).list({"100100;04;01/02/2024;7;01.02.2024 10:11;9;1.5;ha;20000.5;"});
    peer().expect(684, ";", 1).replyOk().record("Túngata 1");
    structures::FaLandrettindi(QStringLiteral("100100"), QStringLiteral("04"), 756);
    structures::frmLandRett* f = structures::frmLandRett::ifLoaded();
    if (!f) return {"window not shown", ""};
    EXPECT_EQ(missed(pass(f), {"txtFFlm", "cmbEining", "txtFEiningaverd"}), "");
    peer().expectMatch(756, ".*", 0).replyOk();
    pointer::clickButton(f->butSam);
    // The registering party kept, the user as the last changer, size and price as the fields show them.
    return {sent(756), "100100;04;7;55;1,5;ha;20000,5;"};
}

Trip RoundTripTest::structureBase() {
    QStringList refreshed;
    structures::structureHooks().FaMatshlutalista = [&](const QString& l, int g) { refreshed << l; };
    peer().expect(160, "10010001;1;", 1)
        .replyOk()
        .record("100100;01;01.02.2024 10:30;1009;1;2;AM;M;3;310;Íbúðarhús;7;12;01/05/1998;Aðalhús;;1;s18;s19;0;");
    peer().expect(390, "100100;01;", 0).replyCode(100);
    structures::FaMatshluta(QStringLiteral("100100"), QStringLiteral("01"), true);
    structures::frmSMhl* f = structures::frmSMhl::ifLoaded();
    if (!f) return {"window not shown", ""};
    EXPECT_EQ(missed(pass(f), {"txtPHeinum", "cmbTegund", "cmbTypa", "txtIGerd", "txtTexti", "cmbAdferd", "txtPSkjal"}),
              "");
    peer().expectMatch(559, ".*", 0).replyOk();
    pointer::clickButton(f->butNyskra);
    // Name number, count, the lists' codes, type and usage as loaded and the text unchanged, since neither code
    // was changed; the user registers.
    EXPECT_EQ(refreshed, QStringList{"100100"});   // the window closed after the store
    return {sent(559), "100100;01;1009;1;2;AM;M;3;310;Íbúðarhús;55;12;1;"};
}

// ---- the property card's change of the property

Trip RoundTripTest::propertyCard() {
    auto klasi = std::make_shared<core::clsist120>();
    klasi->ist120 = QStringLiteral("1110");
    klasi->Heiti = QStringLiteral("Einbýlishús");
    klasi->birtheiti = QStringLiteral("Einbýli");
    klasi->leyfd = 1;
    core::ist120State().gIst120.Add(klasi, QStringLiteral("K1110"));
    const std::vector<std::string> card = {
        "F;2001234;Aðalgata 1;Reykjavík;30000000;120.5;25000000;5000000;1;1110;Einbýlishús;0101;x;77;1;F2001234;",
        "L;123456;Lóð;800.5;Íbúðarlóð;L123456;",
        "E;0101302989;Jón Jónsson;100%;Kaupsamningur;01.01.2020;02.01.2020;",
        "M;A;0101;Íbúð;Íbúð;1960;7;100.5;1;M;;;Aðalgata 1;1;77;",
        "R;0101;Stofa;50;20.5;55;A;",
    };
    properties::installHooks([] { return true; });   // the card with usage units ("/f")
    peer().expect(535, "2001234;", 40).list(card);
    std::set<QString> passed;
    boxes.onDialog("FrmFasteign", [this](QDialog& d) {
        auto& f = static_cast<properties::FrmFasteign&>(d);
        peer().expect(802, "2001234;", 0).replyOk();
        pointer::clickButton(f.cmdBreyta);
        pointer::clickButton(f.cmdTilBaka);
    });
    boxes.onDialog("frmNyFasteign", [&](QDialog& d) {
        auto& n = static_cast<properties::frmNyFasteign&>(d);
        passed = passByTab(&n);
        peer().expect(803, "", 0).replyOk();
        peer().expectMatch(541, ".*", 0).replyOk();
        peer().expect(804, "", 0).replyOk();
        peer().expect(535, "2001234;", 40).list(card);   // the card reads itself again
        pointer::clickButton(n.OKButton);
    });
    EXPECT_TRUE(properties::opnaFasteignarspjald(QStringLiteral("2001234")));
    EXPECT_EQ(missed(passed, {"txtmerking", "txtist120", "txtflokkun", "cobstada"}), "");
    // The property and its parcel, its name number, designation, class and class text as the card gave them,
    // its state as loaded.
    return {sent(541), "2001234;123456;77;2001234;0101;1110;Einbýlishús;1; ;"};
}

// ---- the parcel editor

Trip RoundTripTest::parcel() {
    core::Session& s = core::session();
    s.gNotandaNr = 7;
    s.gNotandi = "anna";
    s.gBirtLandnr = QStringLiteral("L100001");
    core::workWindows() = {};
    core::gotuState() = {};
    parcels::stofnState() = {};
    parcels::hnitState() = {};
    parcels::installHooks();
    // Parcel 100001 of the user's work database opened for change, as the main window's change command opens it.
    std::vector<std::string> f(25, "");
    f[0] = "1000"; f[1] = "01"; f[2] = "12"; f[3] = "100001"; f[5] = "Íbúð"; f[6] = "10"; f[7] = "7"; f[8] = "7";
    f[12] = "L"; f[14] = "m²"; f[15] = "820.5"; f[16] = "1"; f[17] = "9"; f[21] = "01.02.2024 10:11";
    f[22] = "01/02/1990"; f[23] = "0.25"; f[24] = "L100001";
    std::string parcelRecord;
    for (const std::string& v : f) parcelRecord += v + ";";
    parcelopening::expectOpenedForChange(peer(), parcelRecord);
    parcels::BreytaLandeign(QStringLiteral("100001"), QString());
    parcels::frmStofn2* w = parcels::frmStofn2::ifLoaded();
    if (!w) return {"window not shown", ""};
    peer().expect(852, "1000;01;", 40).list({"12;55;1;Aðalgata;;;0;;;;A;"});
    w->resize(1600, 900);
    std::set<QString> passed = pass(w);
    // The store asks for the municipality's name on the name page, which only a click on the name takes there.
    QTest::mouseClick(w->labSveitarfelag, Qt::LeftButton);
    QTest::mouseClick(w->butNext, Qt::LeftButton);
    passed.merge(passByTab(w));
    peer().expect(286, "100001;", 40).list({});
    peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).reply({"01"});
    peer().expect(720, "100001;1;", 0).replyOk();
    peer().expect(288, "100001;7;", 0).replyOk();
    QTest::mouseClick(w->butNext, Qt::LeftButton);
    passed.merge(passByTab(w));
    EXPECT_EQ(missed(passed, {"txtSvfnb", "txtLodnr", "txtINotk", "txtHTexti", "txtFFlmal", "txtFLproc", "cmbGerd",
                              "txtIHeinum", "cboGotur", "txtIHnum", "txtPAukaHnum", "cmbNumok", "txtLysing", "cmbEigul"}),
              "");
    peer().expect(109, "1", 0).replyOk();
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");   // the field check asks for the usage
    peer().expectMatch(293, ".*", 40).list({});
    peer().expectMatch(638, ".*", 1).replyOk().record("321;");
    peer().expect(389, "100001;00;N;7;;", 0).replyOk();   // the fee frame shows, no answer chosen
    peer().expectMatch(836, ".*", 40).replyOk();
    QTest::mouseClick(w->butLandnr(2), Qt::LeftButton);
    EXPECT_EQ(parcels::frmStofn2::ifLoaded(), nullptr) << boxes.texts().join(u'|').toStdString();   // stored and closed
    // The parcel's keys, usage, kind, size and ratio as loaded, the user as its registering user, its name
    // and address as the name record gave them, the plot's owner kinds by their codes (the holder's kind,
    // hidden outside building-officials mode, keeps the loaded one), the farm's none.
    return {sent(638), "100001;1000;01;12;10;Íbúð;L;0;820,5;m²;;7;Aðalgata;5;;1;;321;1;9;;;0,25;55;;Aðalgata;;"};
}

// ---- the registration table's building description

Trip RoundTripTest::registrationTable() {
    registration::registrationState() = {};
    core::Session& s = core::session();
    s.gNotandaNr = 105;
    s.gBirtLandnr = QStringLiteral("L123456");
    const std::vector<std::string> units = {"A\t0101\tÍbúð\tN\t0101;85.5;"};
    // Opened as the structure list opens it, on its rooms page.
    peer().expect(612, "123456;01;", 40).reply().record("55;Laugavegur;12;Reykjavík;01.02.2024;");
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "B4;Fullgert;"});
    peer().expect(622, "123456;01;", 40).list(units);
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12a");
    peer().expect(622, "123456;01;", 40).list(units);
    peer().expect(109, "1", 0).replyOk();
    registration::FaEiningar(QStringLiteral("123456"), QStringLiteral("01"));
    registration::frmNyRein* f = registration::frmNyRein::ifLoaded();
    if (!f || !activate(f)) return {"window not shown", ""};
    // "Matshluti", then its description.
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t23.5\t92\t180\t30\t92\t4\t92\t92\t0\t0\t0\t0\t40\t40\t236\t236\t1"});
    peer().expect(274, "123456;01;", 40).list({"Matshluti\t85.5\t6.2\t4\t0\t95.7"});
    // its page of sizes chosen anew fetches them again
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t23.5\t92\t180\t30\t92\t4\t92\t92\t0\t0\t0\t0\t40\t40\t236\t236\t1"});
    pointer::clickTab(*f->tabLysing, 0);
    peer().expect(252, "123456;01;", 1)
        .replyOk()
        .record("1;2;1;2;1;8;3;2;0;1;1;1;2;1;B4;01.05.1998;1998;0;;;;;;;1;01.02.2024;");
    pointer::clickTab(*f->tabBygg, 1);
    const std::set<QString> passed = passByTab(f);
    EXPECT_EQ(missed(passed, {"cmbAfst", "cmbUndir", "cmbBotn", "cmbMilli", "cmbThak", "cmbEfnu", "cmbEfnb",
                              "cmbUpph_v", "cmbUpph_k", "cmbFrav", "txtIFjhaed", "txtIFjkjal", "txtIFjser", "txtIFjib",
                              "cmbBstig", "datBdags", "txtPByggar", "txtILyftur"}),
              "");
    peer().expectMatch(418, ".*", 0).replyOk();
    pointer::clickButton(f->butMannv);
    // The 22 fields in their store order: the codes, the counts, the assessment stage and its date, the year,
    // the lifts, the two placeholders, the construction stage and its date; then the user.
    return {sent(418), "123456;01;1;2;1;2;3;1;8;1;2;1;2;0;1;1;1;01.02.2024;1998;0;xxxx;x;B4;01.05.1998;105;"};
}

// ---- the owner dialog, changing an owner of the parcel overview's owner grid

Trip RoundTripTest::ownerChange() {
    FixedClock clock(QDate(2024, 3, 15));
    core::Session& s = core::session();
    s.gNotandaNr = 7;
    s.gInnskrNr = 7;
    s.gLandnr = QStringLiteral("123456");
    s.gRettSkraGjaldendur = true;
    s.gRettStadfestaStofnhluta = true;
    s.gDagsSkil = QStringLiteral(".");
    owners::installHooks();
    // The overview of parcel 123456, one link and its unit, the right to confirm held.
    peer().expect(516, "123456;", 40).list({"Sandholt;1012345;Kópavogur;0;", "01-0101\tM\tEinbýlishús\t182.4\t\t2001234"});
    peer().expect(519, "2001234;123456;01;", 40).list({"L\t01-0101\t100\t1\tEinbýlishús\t182.4\t182.4\t512"});
    peer().expect(114, "7;TALVORN;STADFESTA_MANNVIRKI;L;123456;", 0).reply({"01"});
    structurelist::structureListHooks().FyllaTengifaerslur(QStringLiteral("Sandholt"), QStringLiteral("123456"),
                                                           QStringLiteral("L123456"));
    owners::frmTengi* f = owners::frmTengi::ifLoaded();
    if (!f) return {"window not shown", ""};
    f->resize(1400, 900);
    if (!activate(f)) return {"window not shown", ""};
    // Its owners page: the property, its main unit and an owner with a share and a fee share.
    peer().expect(539, "1012345", 40)
        .list({record(11, {{1, "F0"}, {2, "2001234"}, {3, "0101"}, {4, "Íbúð"}, {5, "1012345"}, {6, "120.5"},
                           {7, "30000000"}, {8, "45000000"}, {9, "1110"}, {11, "Sandholt 1"}}),
               record(25, {{1, "F"}, {2, "2001234"}, {3, "123456"}, {4, "01"}, {7, "010101"}, {8, "Íbúð"}, {11, "120.5"},
                           {12, "m2"}, {17, "1000"}, {18, "1000"}, {19, "0"}, {21, "2001234"}, {24, "1"}, {25, "01 0101"}}),
               record(13, {{1, "E"}, {2, "002"}, {3, "0202302989"}, {4, "Anna Jónsdóttir"}, {5, "37.5"}, {6, "3.5"},
                           {7, "22"}, {8, "T-1"}, {9, "01/01/2000"}, {11, "02/02/2000"}, {12, "23"}, {13, "2001234"}})});
    peer().expect(684, "2001234;", 1).replyOk().record("Sandholt 1, íbúð");
    pointer::clickTab(*f->tabLod, 2);
    peer().expect(288, "2001234;7;", 0).replyOk();
    peer().expect(288, "2001234;7;", 0).replyOk();
    pointer::clickCell(*f->FastSpread, 1, 3);
    std::set<QString> passed;
    boxes.onDialog(QStringLiteral("InsEig"), [&](QDialog& dialog) {
        if (!QTest::qWaitForWindowActive(&dialog)) return;
        passed = passByTab(&dialog);
        boxes.answer(6);   // "Staðfesta skráningu"
        peer().expectMatch(553, ".*", 0).replyOk();
        peer().expect(196, "2001234", 1).replyOk().record("0.0;0.0;37.5");
        QTest::mouseClick(owners::InsEig::ifLoaded()->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(f->butEBreyta, Qt::LeftButton);
    EXPECT_EQ(missed(passed, {"PICepros"}), "");
    // Key, owner number, id, name and share as the owner row gave them, the fee share too; both authorities
    // "21", no reference, two blanks, today as both dates, the user.
    return {sent(553), "2001234;002;0202302989;Anna Jónsdóttir;37,5000;21;3,5000;21;;  ;15.03.2024;15.03.2024;7;"};
}

// ---- the floors-and-units editor

Trip RoundTripTest::unitsEditor() {
    units::unitsState() = {};
    structures::installHooks();
    units::installHooks();
    structures::frmSBygg* sb = openValuation();
    if (!sb) return {"window not shown", ""};
    // Two units of the structure as the register lists them: floor, number, usage, sizes with decimals, stages
    // and their dates.
    auto unit = [](const std::string& nr, const std::string& area, const std::string& volume) {
        std::vector<std::string> f(46);
        f[3] = "01"; f[4] = nr; f[6] = "1"; f[9] = "310"; f[10] = "Íbúð"; f[14] = "0"; f[15] = "01/05/1998";
        f[16] = "B4"; f[18] = area; f[20] = "12.5"; f[21] = volume; f[44] = "01/02/2024"; f[45] = "1";
        std::string out;
        for (size_t i = 1; i < f.size(); ++i) out += f[i] + ";";
        return out;
    };
    const std::vector<std::string> units = {unit("01", "85.5", "230.4"), unit("02", "96.9", "282")};
    peer().expect(342, "10010001", 40).list(units);
    pointer::clickButton(sb->butRein);
    units::frmBRein* f = units::frmBRein::ifLoaded();
    if (!f || !activate(f)) return {"window not shown", ""};
    std::set<QString> passed = passByTab(f);
    peer().expect(342, "10010001", 40).list(units);
    pointer::clickTab(*f->tabRein, 1);
    passed.merge(passByTab(f));
    pointer::clickTab(*f->tabRein, 2);
    passed.merge(passByTab(f));
    pointer::clickTab(*f->tabRein, 3);
    passed.merge(passByTab(f));
    EXPECT_EQ(missed(passed, {"sprVNot", "sprBMat"}), "");
    // The way out: the register recomputes the structure from its units, and the structure's record is read
    // into its editor again.
    peer().expect(584, "100100;01;", 0).replyOk();
    peer().expectMatch(290, "100100;01;", 1).replyOk().record(record(62, {{1, "100100"}, {2, "01"}, {33, "E"}}));
    peer().expect(594, "100100;01;", 1).replyOk().record("0");
    pointer::clickButton(f->butAdg(3));
    // No row was changed, so none is stored.
    std::string stored;
    for (const talvpeer::Frame& fr : peer().transcript())
        if (fr.nr == 421 || fr.nr == 587 || fr.nr == 590) stored += std::to_string(fr.nr) + " " + fr.utf8() + "\n";
    return {stored, ""};
}

TEST_P(RoundTripTest, TabbedThroughAndStoredUnchanged) {
    const Trip trip = (this->*GetParam().run)();
    EXPECT_EQ(trip.sent, trip.expected);
}

// Windows that load a register record but take no part:
// - the land record (frmLand) is a view: nothing in it stores;
// - the property card stores nothing itself: its change of the property (frmNyFasteign) is the row;
// - the division method (frmAdferd) loads nothing: its caller hands it the stored method letter;
// - the owner dialog registering a new owner starts empty: only its change of an owner loads one.
// The grids that store a row as it is left store only a changed row and have no store button: the
// floors-and-units editor's row passes all four of its grids and checks that the pass stores none.
INSTANTIATE_TEST_SUITE_P(Windows, RoundTripTest,
                         ::testing::Values(Row{"StructureValuation", &RoundTripTest::structureValuation},
                                           Row{"Area", &RoundTripTest::area},
                                           Row{"Benefits", &RoundTripTest::benefits},
                                           Row{"LandRights", &RoundTripTest::landRights},
                                           Row{"StructureBase", &RoundTripTest::structureBase},
                                           Row{"PropertyCard", &RoundTripTest::propertyCard},
                                           Row{"Parcel", &RoundTripTest::parcel},
                                           Row{"RegistrationTable", &RoundTripTest::registrationTable},
                                           Row{"OwnerChange", &RoundTripTest::ownerChange},
                                           Row{"UnitsEditor", &RoundTripTest::unitsEditor}),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.window); });

}  // namespace
