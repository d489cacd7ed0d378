// The ownership parts, the calculation, the building description's store and the property-number change
// of the registration table, with the main window's menus.
#include "registrationfixture.h"

#include "fixedclock.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmBrFnum.h"
#include "frmLHeiti.h"
#include "pointer.h"
#include "typing.h"
#include "mat.h"
#include "matmenus.h"
#include "properties.h"
#include "searchhooks.h"
#include "shellstate.h"
#include "statusline.h"
#include "vbcombo.h"
#include "vbmenu.h"
#include "vbtab.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTest>

namespace {

using registration::frmNyRein;
using registration::kBlack;
using registration::kRed;

class HlutarodirTest : public RegistrationTest {
protected:
    void TearDown() override {
        if (auto* f = properties::frmBrFnum::ifLoaded()) f->Unload();
        adapters::setPopupMenuHook({});
        RegistrationTest::TearDown();
    }
    // One unit as the server's 249 reply gives it: columns 1 to 16 of its row, then the row's flag.
    static std::string unitRecord(const std::string& fnum, const std::string& fastnum = "2001234",
                                  const std::string& radnum = "1", const std::string& eign = "0101",
                                  const std::string& flag = "1") {
        return fnum + "\t01\t" + eign + "\t55\tLaugavegur 12\t310\tÍbúð\t\t" + fastnum + "\tA\t1\t85,5\t\t221\t100\t" +
               radnum + ";" + flag + ";";
    }
    // The ownership page left and chosen again: its own fetch fills it anew.
    void reloadUnits(frmNyRein& f, const std::vector<std::string>& records) {
        chooseTab(f.tabLysing, 4);   // the summary: nothing fetched
        peer().expect(249, "123456;01;", 40).list(records);
        chooseTab(f.tabLysing, 5);
    }
    static frmNyRein* work(frmNyRein& f) {
        keyed(&f);
        f.labHeinum->setCaption(QStringLiteral("55"));
        return &f;
    }
    // The table loaded as the structure list loads it, shown and active, so that clicks and keys reach it
    // as the user's do. A loaded table tells the server it is the active one.
    frmNyRein* shown() {
        frmNyRein* f = loadWork();
        work(*f);
        peer().expect(109, "1", 0).replyOk();
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        return f;
    }
    // The shown table on its ownership page, which its own fetch fills; the structure's name is looked up
    // as a page is chosen.
    frmNyRein* onUnitsPage(const std::vector<std::string>& records) {
        frmNyRein* f = shown();
        if (!f) return nullptr;
        peer().expect(684, "55;", 1).reply().record("Laugavegur 12");
        peer().expect(249, "123456;01;", 40).list(records);
        chooseTab(f->tabLysing, 5);
        return f->sprEignir->isVisible() ? f : nullptr;
    }
    static void chooseTab(adapters::VbTab* t, int i) {
        QTabBar* bar = t->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
    }
    // Keys go where the focus is, as typed: the first opens the cell's editor, the rest reach it.
    static void type(const QString& text) {
        for (const QChar c : text) typing::typeText(QApplication::focusWidget(), QString(c));
    }
    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
};

TEST_F(HlutarodirTest, AUnitRowIsStoredWhenItsNumberIsAValidUnitNumber) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234")});
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;
    struct Case {
        const char* fnum;
        bool stored;
    } cases[] = {{"1999999", false}, {"", false}, {"20x0000", false}, {"2000000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fnum);
        status.setPanelText(core::StatusPanel::panBod, {});
        reloadUnits(*f, {unitRecord(c.fnum), unitRecord("2001299", "2001299", "1", "0102")});
        // the usage's text typed, and Down leaves the row
        pointer::clickCell(*g, 7, 1);
        type(QStringLiteral("Geymsla"));
        if (c.stored)
            peer().expect(616, "123456;01;2000000;01;0101;55;Laugavegur 12;310;Geymsla;;2001234;A;1;85,5;m²;221,0;100,0000;55;1;105;", 0)
                .replyOk();
        key(Qt::Key_Down);
        peer().sync();
        EXPECT_EQ(g->ActiveRow(), 2);
        EXPECT_EQ(status.message(), c.stored ? "Færsla uppfærð" : "Ólöglegt matsnúmer");
        EXPECT_EQ(core::session().gFaerslaBreytt, 0);
        if (c.stored) { EXPECT_EQ(g->GetText(13, 1), "m²"); }   // an empty unit of measure goes as m²
        if (c.stored) { EXPECT_EQ(colorOf(g, 7, 1), kBlack); }
        else EXPECT_EQ(colorOf(g, 7, 1), kRed);
    }
}

// Leaving a cell looks up what it names: a name number chosen from the parcel's name list gives its name,
// and Tab goes on past it to the usage code; an unknown usage code keeps the cursor in its cell, one lookup
// for each key that tries to leave it, and nothing is stored; a class letter the server lets the user type
// goes in upper case.
TEST_F(HlutarodirTest, LeavingACellLooksUpItsTextsAndKeepsTheLetterCodeInUpperCase) {
    search::installHooks();   // the parcel's name list
    frmNyRein* f = onUnitsPage({unitRecord("2001234"), unitRecord("2001299", "2001299", "1", "0102")});
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;

    peer().expect(648, "123456;1;", 40).list({"Laugavegur 12;55;", "Laugavegur 14;56;"});
    boxes.onDialog("frmLHeiti", [](QDialog& d) {
        auto& list = *static_cast<search::frmLHeiti&>(d).lstHeiti;
        pointer::doubleClickRow(list, list.item(1));
    });
    peer().expect(109, "1", 0).replyOk();   // the table active again after the list
    pointer::clickCell(*g, 4, 1);
    type(QStringLiteral("?"));
    QApplication::processEvents();
    ASSERT_EQ(g->GetText(4, 1), "56");
    peer().expect(684, "56;", 1).reply().record("Laugavegur 14");
    key(Qt::Key_Tab);
    EXPECT_EQ(g->GetText(5, 1), "Laugavegur 14");
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(6, 1));

    type(QStringLiteral("123"));
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Right}) {   // the editor's, then the grid's own
        SCOPED_TRACE(k);
        status.setPanelText(core::StatusPanel::panBod, {});
        peer().expect(171, "123;3;", 1).replyCode(100);
        key(k);
        peer().sync();
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(6, 1));
        EXPECT_EQ(status.message(), "Notkunarkódi 123 ekki til");
    }
    type(QStringLiteral("310"));
    peer().expect(171, "310;3;", 1).reply().record("Íbúð");
    key(Qt::Key_Tab);
    EXPECT_EQ(g->GetText(7, 1), "Íbúð");

    // the class cell opens when the server answers 88 for the unit
    peer().expect(269, "2001234;", 40).replyCode(88);
    pointer::clickCell(*g, 10, 1);
    type(QStringLiteral("b"));
    key(Qt::Key_Tab);
    EXPECT_EQ(g->GetText(10, 1), "B");
    peer().expectMatch(616, "123456;01;2001234;01;0101;56;Laugavegur 14;310;Íbúð;;2001234;B;.*", 0).replyOk();
    key(Qt::Key_Down);
    peer().sync();
    EXPECT_EQ(status.message(), "Færsla uppfærð");
}

TEST_F(HlutarodirTest, ARefusedRenameOfASubUnitReloadsTheUnits) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234"), unitRecord("2001299", "2001299", "1", "0102")});
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;
    pointer::clickCell(*g, 7, 1);
    type(QStringLiteral("Geymsla"));
    peer().expectMatch(616, "123456;01;2001234;.*;Geymsla;.*", 0).replyCode(1);
    peer().expect(249, "123456;01;", 40).list({});
    key(Qt::Key_Down);
    peer().sync();
    EXPECT_TRUE(boxes.texts().contains("Ekki leyfilegt að breyta heiti á undireignum!"));
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

TEST_F(HlutarodirTest, TheNewNumberButtonFollowsTheRowEnteredAndTheRight) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234"), unitRecord("0", "0", "1", "0102"), unitRecord("", "0", "1", "")});
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;
    struct Case {
        int row;
        bool right, enabled;
    } cases[] = {{1, true, false}, {2, true, true}, {2, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        core::session().gRettUthlMatsnr = c.right;
        pointer::clickCell(*g, 2, c.row);
        EXPECT_EQ(f->butMatsnr->isEnabled(), c.enabled);
    }
}

TEST_F(HlutarodirTest, AFailedUnitsStepSendsNothingMoreAndTheDatabasePanelReturns) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    status.setPanelText(core::StatusPanel::panBas, QStringLiteral("Vinnugrunnur"));
    peer().expect(249, "123456;01;", 40).list({});   // the ownership page as it is chosen
    peer().expect(512, "123456;01;", 0).replyCode(-1);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(status.message(), "Tókst ekki að reikna einingar");
    EXPECT_EQ(status.panelText(core::StatusPanel::panBas), "Vinnugrunnur");
}

// The properties the server forms from more units than the units page holds: the grid grows to them and
// ends with one empty row.
TEST_F(HlutarodirTest, TheOwnershipPartsGetOneEmptyRowAfterTheComputedOnes) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->sprEiningar(0)->MaxRows(), 2);
    peer().expect(249, "123456;01;", 40).list({});   // the ownership page as it is chosen
    peer().expect(512, "123456;01;", 0).replyOk();
    peer().expect(513, "123456;01;", 40).list({"A\t0101\tÍbúð"});
    peer().expect(514, "123456;01;", 40).list({"\t01\t0101", "\t01\t0102", "\t01\t0103"});
    peer().expect(249, "123456;01;", 40).list({});
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(status.message(), "Reikningi lokið");
    EXPECT_EQ(f->sprEignir->MaxRows(), 4);
    EXPECT_EQ(f->sprEignir->GetText(3, 3), "0103");
    EXPECT_TRUE(f->sprEignir->GetText(3, 4).isEmpty());
}

TEST_F(HlutarodirTest, CalculatingFillsThePagesAndSetsTheButtonsByTheRight) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        core::session().gRettUthlMatsnr = right;
        frmNyRein* f = openActive();
        ASSERT_NE(f, nullptr);
        peer().expect(249, "123456;01;", 40).list({});   // the ownership page as it is chosen
        peer().expect(512, "123456;01;", 0).replyOk();
        peer().expect(513, "123456;01;", 40).list({"A\t0101\tÍbúð"});
        peer().expect(514, "123456;01;", 40).list({"\t01\t0101\t55"});
        peer().expect(249, "123456;01;", 40).list({});
        peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(status.message(), "Reikningi lokið");
        EXPECT_EQ(f->tabLysing->Tab(), 5);
        EXPECT_EQ(f->sprEiningar(1)->GetText(2, 2), "0101");
        EXPECT_EQ(f->butMatsnr->isEnabled(), right);
        EXPECT_EQ(f->butSkoda->isEnabled(), right);
        EXPECT_EQ(f->butUppgj->isEnabled(), right);
        f->Unload();
    }
}

// The floors as their page fetches them against the summary a calculation left: a floor's area and volume
// are marked by whether they match.
TEST_F(HlutarodirTest, FloorSizesAreComparedWithTheSummary) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(253, "123456;01;", 40).list({"01\t1. hæð\t92,0\t236,0"});
    chooseTab(f->tabLysing, 1);
    ASSERT_EQ(f->sprHaed->MaxRows(), 2);
    peer().expect(249, "123456;01;", 40).list({});
    peer().expect(512, "123456;01;", 0).replyOk();
    peer().expect(513, "123456;01;", 40).list({"A\t0101\tÍbúð\t\t\t92,0\t\t\t\t\t\t\t\t230,0"});
    peer().expect(514, "123456;01;", 40).list({});
    peer().expect(249, "123456;01;", 40).list({});
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    peer().sync();
    ASSERT_EQ(f->sprEiningar(1)->GetText(14, 2), "230,0");
    EXPECT_TRUE(f->Villutekk(1, 2));
    EXPECT_EQ(colorOf(f->sprHaed, 3, 1), kBlack);
    EXPECT_EQ(colorOf(f->sprHaed, 4, 1), kRed);
    EXPECT_FALSE(f->Villutekk(2, 2));   // empty floor cells are no mismatch
}

class DescriptionStoreTest : public HlutarodirTest {
protected:
    void SetUp() override {
        HlutarodirTest::SetUp();
        clock = std::make_unique<FixedClock>(QDate(2026, 3, 4));
    }
    // The shown table on the building description, the page a loaded table opens on; its stages include one
    // that needs no year.
    frmNyRein* onDescription() {
        frmNyRein* f = loadWork({"B2;Fokhelt;", "4;Fullgert;", "3;Undirstöður;"});
        work(*f);
        peer().expect(109, "1", 0).replyOk();
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        if (!f->butMannv->isVisible()) return nullptr;
        return f;
    }
    // Each field reached as by Tab, its text chosen whole and typed over.
    static void typeOver(QWidget* field, const QString& text) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        typing::typeText(QApplication::focusWidget(), text);
    }
    // The stage first: leaving it may put in today's date and the year, typed over after it.
    void fill(frmNyRein& f, const QString& stage, const QString& year) {
        typeOver(f.cmbBstig, stage);
        f.cmbAfst->setFocus(Qt::TabFocusReason);   // a list to choose from: a key chooses its item
        QTest::keyClick(QApplication::focusWidget(), '2');
        typeOver(f.txtIFjhaed, QStringLiteral("3"));
        typeOver(f.txtPByggar, year);
        typeOver(f.datBdags, QStringLiteral("01.02.2024"));
        QApplication::processEvents();
    }
    std::unique_ptr<FixedClock> clock;
};

TEST_F(DescriptionStoreTest, AFutureBuildingYearIsRefusedAndStoresNothing) {
    frmNyRein* f = onDescription();
    ASSERT_NE(f, nullptr);
    fill(*f, QStringLiteral("3"), QStringLiteral("2027"));
    QTest::mouseClick(f->butMannv, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarár getur ekki verið fram í tímann!"});
}

TEST_F(DescriptionStoreTest, AStageThatNeedsAYearIsToldButStored) {
    frmNyRein* f = onDescription();
    ASSERT_NE(f, nullptr);
    fill(*f, QStringLiteral("B2"), QStringLiteral("0"));
    EXPECT_EQ(core::session().gFaerslaBreytt, -1);   // the description changed
    peer().expect(418, "123456;01;2;;;;;;;;;;3;;;;;;0;;xxxx;x;B2;01.02.2024;105;", 0).replyOk();
    QTest::mouseClick(f->butMannv, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarár verður að vera sett ef byggingarstig orðið >=4 (B2)"});
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);

    // no stage: asked, and No stores nothing; this year is no future year
    boxes.clear();
    fill(*f, QStringLiteral(" "), QStringLiteral("2026"));
    boxes.answer(7);
    QTest::mouseClick(f->butMannv, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Er ætlunin að hafa ekkert byggingarstig?"});
}

TEST_F(DescriptionStoreTest, ARefusedStoreIsShownOnTheStatusLine) {
    frmNyRein* f = onDescription();
    ASSERT_NE(f, nullptr);
    fill(*f, QStringLiteral("3"), QStringLiteral(""));
    peer().expectMatch(418, "123456;01;.*;xxxx;x;3;01.02.2024;105;", 0).replyCode(-1);
    QTest::mouseClick(f->butMannv, Qt::LeftButton);
    EXPECT_EQ(status.message(), "Villa: skrá lýsingu");
}

// The property-number change, reached from the ownership page's right click and the main window's menu.
class NumberChangeTest : public HlutarodirTest {
protected:
    void SetUp() override {
        HlutarodirTest::SetUp();
        shell::shellState() = {};
        mat = new shell::Mat;
        menus = shell::MatMenus::of(*mat);
        registration::installHooks();
        properties::installHooks([] { return false; });
    }
    void TearDown() override {
        HlutarodirTest::TearDown();
        delete mat.data();
    }
    void expectRight(bool allowed) {
        auto& step = peer().expect(114, "105;TALVORN;BREYTAFASTNUM;L;0;", 0);
        if (allowed) step.reply({"01"});
        else step.replyOk();
    }
    // The units page's popup opened by a right click on the unit number of a row, with the right held,
    // and "Skipta út fastanúmeri" chosen there.
    // opened: what the window asks as it opens, after the right
    void chooseTheChange(frmNyRein* f, int row, const std::function<void()>& opened = {}) {
        expectRight(true);
        if (opened) opened();
        adapters::setPopupMenuHook([](adapters::VbMenu* m) { return m->item(QStringLiteral("mnuBreytaFnum")); });
        pointer::clickCell(*f->sprEignir, 1, row, Qt::RightButton);
        adapters::setPopupMenuHook({});
    }
    // A reason of the window's list chosen by a click on it.
    static void reason(properties::frmBrFnum& w, int i) {
        pointer::clickRow(*w.lstAstaeda, w.lstAstaeda->item(i));
        ASSERT_EQ(w.lstAstaeda->ListIndex(), i);
    }
    QPointer<shell::Mat> mat;
    shell::MatMenus* menus = nullptr;
};

TEST_F(NumberChangeTest, TheMenuNeedsTheRightAndARowThatIsNoSubUnit) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234", "2001234", "0")});
    ASSERT_NE(f, nullptr);
    properties::frmBrFnum::bLandnr().clear();
    QStringList popups;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
        popups << m->objectName();
        return nullptr;
    });
    expectRight(false);
    pointer::clickCell(*f->sprEignir, 1, 1, Qt::RightButton);
    peer().sync();
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_EQ(properties::frmBrFnum::bLandnr(), "123456");   // set all the same

    expectRight(true);
    pointer::clickCell(*f->sprEignir, 1, 1, Qt::RightButton);
    peer().sync();
    EXPECT_EQ(popups, QStringList{"mnuBrFnum"});

    chooseTheChange(f, 1);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að breyta fastanúmeri á undireign!"});
    EXPECT_EQ(properties::frmBrFnum::ifLoaded(), nullptr);
}

TEST_F(NumberChangeTest, TheChangeChecksTheNumbersExplainsRefusalsAndReloadsTheUnits) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234", "0", "0")});
    ASSERT_NE(f, nullptr);
    boxes.onDialog(QStringLiteral("frmBrFnum"), [&](QDialog& d) {
        auto& w = static_cast<properties::frmBrFnum&>(d);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        peer().sync();
        EXPECT_EQ(w.txtGfnum->Text(), "2001234");
        EXPECT_EQ(w.lstAstaeda->ListIndex(), 0);   // the recorded reason
        typing::retype(w.txtNfnum->editor(), QStringLiteral("2001234"));
        QTest::mouseClick(w.butStadfesta, Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().contains("Fastanúmer það sama"));
        typing::retype(w.txtNfnum->editor(), QStringLiteral("2001299"));
        peer().expect(391, "123456;2001234;2001299;00;Nýbygging;", 40).replyCode(78);
        QTest::mouseClick(w.butStadfesta, Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().contains("Fastanúmer 2001299 er þegar til!"));
        reason(w, 5);
        typing::retype(w.txtSkyring->editor(), QStringLiteral("   "));
        QTest::mouseClick(w.butStadfesta, Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().contains("Það vantar nánari ástæðu!"));
        reason(w, 0);
        peer().expect(391, "123456;2001234;2001299;00;Nýbygging;", 40).replyOk();
        peer().expect(249, "123456;01;", 40).list({});
        QTest::mouseClick(w.butStadfesta, Qt::LeftButton);
    });
    chooseTheChange(f, 1, [&] { peer().expect(392, "2001234;", 40).reply().record("0;;"); });   // the recorded reason, looked up by the activation
  // the accepted change reloads the units (249) and closes the window
    EXPECT_EQ(properties::frmBrFnum::ifLoaded(), nullptr);
    EXPECT_EQ(link.problems(), "");
}

// The window opened for a unit whose number has a recorded reason with an explanation: its activation
// looks the reason up.
TEST_F(NumberChangeTest, ARecordedExplainedReasonFillsTheExplanation) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234", "0", "0")});
    ASSERT_NE(f, nullptr);
    int index = -1;
    QString skyring;
    boxes.onDialog(QStringLiteral("frmBrFnum"), [&](QDialog& d) {
        auto& w = static_cast<properties::frmBrFnum&>(d);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        peer().sync();
        index = w.lstAstaeda->ListIndex();
        skyring = w.txtSkyring->Text();
        QTest::mouseClick(w.butTilbaka, Qt::LeftButton);
    });
    chooseTheChange(f, 1, [&] { peer().expect(392, "2001234;", 40).reply().record("4;Frá lóð 100100;"); });   // the recorded reason, looked up by the activation
    EXPECT_EQ(index, 4);
    EXPECT_EQ(skyring, "Frá lóð 100100");
}

// The recorded reason is looked up at each activation of the window; a typed number with a ";" is no
// number, so nothing is looked up for it.
TEST_F(NumberChangeTest, AnActivationLooksUpNoNumberWithASeparator) {
    properties::frmBrFnum* w = properties::frmBrFnum::instance();
    QWidget other;
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    };
    peer().expect(392, ";", 40).replyCode(100);
    w->Show();
    ASSERT_TRUE(activate(w));
    peer().sync();
    struct Case {
        const char* typed;
        std::string sent;   // "" when nothing is
    };
    for (const Case& c : {Case{"2001;234", ""}, Case{";", ""}, Case{"2001234", "2001234;"}}) {
        SCOPED_TRACE(c.typed);
        typing::retype(w->txtGfnum->editor(), QString::fromUtf8(c.typed));
        other.show();
        ASSERT_TRUE(activate(&other));
        if (!c.sent.empty()) peer().expect(392, c.sent, 40).reply().record("1;;");
        ASSERT_TRUE(activate(w));
        peer().sync();
        EXPECT_EQ(link.problems(), "");
    }
    EXPECT_EQ(w->lstAstaeda->ListIndex(), 1);
    w->Unload();
}

// A ";" typed into either number is refused as a wrong number: 391 never sees it.
TEST_F(NumberChangeTest, ASeparatorInANumberIsRefusedAsAWrongNumber) {
    frmNyRein* f = onUnitsPage({unitRecord("2001234", "0", "0")});
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* var;
        const char* verdur;
        const char* bod;
    };
    boxes.onDialog(QStringLiteral("frmBrFnum"), [&](QDialog& d) {
        auto& w = static_cast<properties::frmBrFnum&>(d);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        peer().sync();
        for (const Case c : {Case{"2001;234", "2001299", "Fastanúmer var vantar eða er rangt"},
                             Case{"2001234", "200;1299", "Fastanúmer vantar eða er rangt"},
                             Case{"2001234", "2001299;", "Fastanúmer vantar eða er rangt"}}) {
            SCOPED_TRACE(c.verdur);
            boxes.clear();
            for (adapters::VbTextBox* box : {w.txtGfnum, w.txtNfnum})
                typing::retype(box->editor(), QString::fromUtf8(box == w.txtGfnum ? c.var : c.verdur));
            reason(w, 0);
            QTest::mouseClick(w.butStadfesta, Qt::LeftButton);
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.bod)});
            EXPECT_EQ(link.problems(), "");
        }
        QTest::mouseClick(w.butTilbaka, Qt::LeftButton);
    });
    chooseTheChange(f, 1, [&] { peer().expect(392, "2001234;", 40).reply().record("0;;"); });   // the recorded reason, looked up by the activation
}

}  // namespace
