#include "registrationfixture.h"

#include "einingar.h"
#include "frmBstig.h"
#include "frmLHeiti.h"
#include "searchhooks.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "gridfit.h"
#include "pointer.h"
#include "typing.h"
#include "velja.h"
#include "vbcontrols.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbtab.h"
#include "waysout.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using registration::frmNyRein;

class FrmNyReinTest : public RegistrationTest {
protected:
    static void click(adapters::SpreadGrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(col, row).center()));
    }
    // keys go where the focus is, as typed; letters outside ASCII as a keyboard layout sends them
    static void typeText(const QString& text) {
        for (const QChar c : text) typing::typeText(QApplication::focusWidget(), QString(c));
    }
    static void type(const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    }
    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    static void doubleClick(adapters::SpreadGrid* g, int col, int row) {
        const QPoint at = g->viewport()->mapFrom(g, g->cellRect(col, row).center());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // A picker's entry chosen as the user does, by a double click on it.
    static void choose(adapters::VbList* list, int index) {
        QListWidgetItem* item = list->item(index);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The table's date field retyped: clicked into, all of it chosen and deleted, the date typed.
    static void typeDate(frmNyRein* f, const char* text) {
        f->datSkranDags->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // The request text of the last exchange of a number.
    std::string lastSent(int nr) {
        const auto frames = peer().transcript();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (it->nr == nr) return it->utf8();
        return {};
    }
};

// The sandbox register's own unit record: sixteen cells, then the row's flag.
const char* const kSandboxUnit =
    "2001234\t01\t0101\t55\tLaugavegur 12\t310\tÍbúð\t\t2001234\tA\t1\t85,5\tm²\t221\t100\t1;1;";

TEST_F(FrmNyReinTest, OpeningLoadsTheRoomsPageAndNamesTheWindow) {
    frmNyRein* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "L123456-01 Rými - stærðir,Laugavegur 12a");
    EXPECT_EQ(f->labHeiti->Caption(), "Laugavegur 12a");
    EXPECT_EQ(f->tabEin->Tab(), 0);
    EXPECT_EQ(f->sprEiningar(0)->GetText(2, 1), "0101");
    EXPECT_TRUE(f->cmdAnddyri->isVisibleTo(f));
    // the work table names the parcel in full; the registered view keeps its own short label
    EXPECT_EQ(f->Label4->Caption(), "Landeignanúmer:");
    EXPECT_EQ(f->labLandnr->toolTip(), "Landeignanúmer lóðar");
    EXPECT_EQ(f->buttVott->Caption(), "Fasteignir");
    EXPECT_EQ(f->buttVott->toolTip(), "Stofna /skoða fasteignanúmer");
}

// The description's labels carry the work table's own numbers and tips; the last four are not numbered
// down the column as on the registered view.
TEST_F(FrmNyReinTest, TheDescriptionsLabelsHaveTheirNumbersAndTips) {
    frmNyRein* f = open();
    ASSERT_NE(f, nullptr);
    struct Case { int index; const char* caption; const char* tip; };
    const Case cases[] = {
        {10, "Heildarfjöldi hæða", ""},
        {11, "Þar af fjöldi kjallarahæða", ""},
        {14, "Byggingarstig", "Núverandi byggingarstig matshluta"},
        {15, "Dags.  byggingarstigs", ""},
        {16, "Byggingarár", "Fokheldisár"},
        {17, "Lyftur", ""},
        {18, "Dags. matsstigs", ""},
        {19, "Matsstig", "Núverandi byggingarstig matshluta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(f->Label1(c.index)->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Label1(c.index)->toolTip(), QString::fromUtf8(c.tip));
    }
}

// Each page loaded from the server with the longest texts its rows hold, shown at the design size: every
// heading and one-line cell whole in the grid's own letters, the unit's name and share in sight.
TEST_F(FrmNyReinTest, EveryPageShowsItsLoadedTextsWhole) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    f->resize(f->size());   // the design size the load gave it
    QStringList cuts;
    const auto sweep = [&](adapters::SpreadGrid* g, const QString& name, const QStringList& inSight = {}) {
        QApplication::processEvents();
        EXPECT_TRUE(g->isVisible()) << qPrintable(name);
        cuts << gridTextCuts(g, name) << textsOutOfSight(g, inSight, name);
    };
    sweep(f->sprEiningar(0), "sprEiningar(0)", {"0101", "Íbúð", "85,5"});

    peer().expect(619, "123456;01;", 40).list({"Matshluti\t23\t92\t180\t30\t92\t4\t92\t92\t0\t0\t0\t0\t40\t40\t236\t236\t1"});
    peer().expect(274, "123456;01;", 40).list({"Matshluti\t85,5\t6,2\t4,0\t0\t95,7"});
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t23\t92\t180\t30\t92\t4\t92\t92\t0\t0\t0\t0\t40\t40\t236\t236\t1"});
    pointer::clickTab(*f->tabLysing, 0);
    sweep(f->sprMannv, "sprMannv", {"Matshluti"});
    sweep(f->sprYfirlit, "sprYfirlit", {"Matshluti"});

    peer().expect(253, "123456;01;", 40).list({"01\tKjallari og 1. hæð\t92,0\t236"});
    pointer::clickTab(*f->tabLysing, 1);
    sweep(f->sprHaed, "sprHaed", {"Kjallari og 1. hæð"});

    pointer::clickTab(*f->tabLysing, 2);   // on the sizes still: nothing fetched
    peer().expect(250, "123456;01;", 40).list({"Svalir snúa í suður;1;"});
    pointer::clickTab(*f->tabEin, 1);
    sweep(f->sprAth, "sprAth", {"Svalir snúa í suður"});
    peer().expect(417, "123456;01;", 40)
        .list({"0101\t310\tGeymsla\t1\t01/02/2024\tB2\t01/02/2024\t1\t2\t1\t1\t1\t1\t1\t0\t1\t2\t;v;"});
    pointer::clickTab(*f->tabEin, 2);
    sweep(f->sprRlys, "sprRlys", {"0101", "Geymsla", "01.02.2024"});

    peer().expect(254, "123456;01;", 40).list({"01\t0101\tÍbúð\t0103\tSvalir\tJ\t1\t0\t1"});
    pointer::clickTab(*f->tabLysing, 3);
    sweep(f->sprSumir, "sprSumir", {"0101", "0103", "1,0000"});

    pointer::clickTab(*f->tabLysing, 4);
    sweep(f->sprEiningar(1), "sprEiningar(1)");

    peer().expect(249, "123456;01;", 40).list({kSandboxUnit});
    pointer::clickTab(*f->tabLysing, 5);
    sweep(f->sprEignir, "sprEignir", {"2001234", "Laugavegur 12", "100,0000", "85,5"});
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
}

TEST_F(FrmNyReinTest, AFailedStageListEndsTheProgramAFailedMaterialListDoesNot) {
    peer().expect(315, "BYGGEFNI;", 40).list({});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;"});
    ASSERT_NE(frmNyRein::instance(), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að setja inn byggingarefni"});
    frmNyRein::instance()->Unload();
    boxes.clear();

    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;"});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
    peer().expect(315, "BSTIG2;", 40).list({});
    endsProgram([] { frmNyRein::instance(); });
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að setja inn byggingarstig, hætti í kerfi"));
}

TEST_F(FrmNyReinTest, PagesFetchTheirSectionAndSetTheCaption) {
    frmNyRein* f = open();
    ASSERT_NE(f, nullptr);
    pointer::clickTab(*f->tabLysing, 4);   // the summary stays as the last calculation left it
    EXPECT_EQ(f->Caption(), "L123456-01 Samantekt,Laugavegur 12a");

    peer().expect(249, "123456;01;", 40).list({});
    pointer::clickTab(*f->tabLysing, 5);
    for (adapters::VbButton* b : {f->buttVott, f->butSkoda, f->butUppgj, f->butMatsnr})
        EXPECT_TRUE(b->isVisibleTo(f)) << b->objectName().toStdString();
    EXPECT_FALSE(f->butMatsnr->isEnabled());

    // the units' first name number differs now, so the name is looked up again first
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12a");
    peer().expect(253, "123456;01;", 40).list({"01\t1. hæð\t92\t236"});
    pointer::clickTab(*f->tabLysing, 1);
    EXPECT_EQ(f->Caption(), "L123456-01 Hæðir,Laugavegur 12a");
    EXPECT_FALSE(f->butSkoda->isVisibleTo(f));
    EXPECT_TRUE(f->sprHaed->isLocked(1, 1));
}

TEST_F(FrmNyReinTest, AChangedDescriptionIsAskedAboutOnLeaving) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    // the user clicks into the field, out of the rooms grid, and types the number
    typing::retype(f->txtIFjhaed->editor(), QStringLiteral("4"));
    QApplication::processEvents();
    ASSERT_EQ(f->txtIFjhaed->Text(), "4");
    EXPECT_EQ(core::session().gFaerslaBreytt, -1);
    // a click on "Mann&virki": no fetch over the pending change, the focus to the overview, and the strip
    // left so asks, back on the description; No leaves the typed value
    boxes.answer(7);
    QTabBar* bar = f->tabBygg->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"Færslu breytt, geyma breytingar ?"});
    EXPECT_EQ(f->tabBygg->Tab(), 1);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    EXPECT_EQ(f->txtIFjhaed->Text(), "4");
}

// The table date typed into its field and left with Tab: a date that is no day, or a day to come, keeps the
// focus there.
TEST_F(FrmNyReinTest, TheTableDateMustBeADayNotInTheFuture) {
    FixedClock clock(QDate(2026, 3, 4));
    core::session().gRettSkrSkraningartoflu = true;   // the user may change the table's date
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    for (const char* text : {"31.02.2024", "05.03.2026"}) {
        SCOPED_TRACE(text);
        boxes.clear();
        typeDate(f, text);
        key(Qt::Key_Tab);
        EXPECT_EQ(boxes.texts(), QStringList{"Villa í dagsetningu"});
        EXPECT_TRUE(f->datSkranDags->isAncestorOf(QApplication::focusWidget())) << "the focus stays";
    }
    boxes.clear();
    typeDate(f, "04.03.2026");
    peer().expectMatch(618, "123456;01;.*;04\\.03\\.2026;105;", 0).replyOk();   // the size row goes with it
    key(Qt::Key_Tab);
    peer().sync();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(f->datSkranDags->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(FrmNyReinTest, LeavingTheTableDateStoresTheStructureRowWithIt) {
    core::session().gRettSkrSkraningartoflu = true;
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    // the structure's size row, its text blank
    peer().expect(619, "123456;01;", 40).list({"\t12,5"});
    peer().expect(274, "123456;01;", 40).list({});
    peer().expect(619, "123456;01;", 40).list({"\t12,5"});
    pointer::clickTab(*f->tabLysing, 0);
    QApplication::processEvents();
    adapters::SpreadGrid* m = f->sprMannv;
    ASSERT_EQ(m->GetText(2, 1), "12,5");
    typeDate(f, "01.02.2024");
    EXPECT_EQ(core::session().gFaerslaBreytt, -1);
    peer().expectMatch(618, "123456;01;Matshluti;12,5;.*;01\\.02\\.2024;105;", 0).replyOk();
    key(Qt::Key_Tab);
    peer().sync();
    EXPECT_EQ(m->GetText(1, 1), "Matshluti") << "the structure row's blank text is filled in";
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);

    // nothing pending: in and out again sends nothing
    f->datSkranDags->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    peer().sync();
    f->Unload();

    // a date the user may not change: typed keys change nothing, and nothing is sent
    core::session().gRettSkrSkraningartoflu = false;
    f = openActive();
    ASSERT_NE(f, nullptr);
    const QString date = f->datSkranDags->Text();
    typeDate(f, "03.02.2024");
    EXPECT_EQ(f->datSkranDags->Text(), date);
    key(Qt::Key_Tab);
    peer().sync();
}

// Floor rows typed on the floors page, which has none yet: each is checked as a cell is left and stored as
// its row is left; Down on the last row stores it and opens a new one.
TEST_F(FrmNyReinTest, FloorRowsAreCheckedAndStoredAsTheyAreLeft) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(253, "123456;01;", 40).list({});
    pointer::clickTab(*f->tabLysing, 1);
    QApplication::processEvents();
    adapters::SpreadGrid* g = f->sprHaed;
    ASSERT_EQ(g->MaxRows(), 1);

    // the first line is the structure's: a floor number there is refused
    click(g, 1, 1);
    type("01");
    key(Qt::Key_Tab);
    EXPECT_EQ(status.message(), "Matshluti í fyrstu línu");
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1, 1));
    key(Qt::Key_F2);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    peer().expect(613, "123456;01;;;;;105;", 0).replyOk();
    key(Qt::Key_Down);
    ASSERT_EQ(g->MaxRows(), 2);

    // a floor without its number: told, the change still pending
    click(g, 2, 2);
    type("Kjallari");
    key(Qt::Key_Down);
    EXPECT_EQ(status.message(), "Vantar hæðarnúmer");
    EXPECT_EQ(core::session().gFaerslaBreytt, 2);
    ASSERT_EQ(g->MaxRows(), 3);
    key(Qt::Key_Up);   // the new row's missing number is told first
    key(Qt::Key_Up);
    ASSERT_EQ(g->ActiveRow(), 2);

    // the number and the sizes typed: stored with the separator cleaned, its key locked
    click(g, 1, 2);
    type("02");
    click(g, 2, 2);
    type("Kjall;ari");
    click(g, 3, 2);
    type("85,5");
    click(g, 4, 2);
    type("212,5");
    peer().expect(613, "123456;01;02;Kjall ari;85,5;212,5;105;", 0).replyOk();
    key(Qt::Key_Down);
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    EXPECT_TRUE(g->isLocked(1, 2));
    EXPECT_EQ(colorOf(g, 2, 2), 0);

    click(g, 1, 3);
    type("03");
    peer().expect(613, "123456;01;03;;;;105;", 0).replyCode(-1);
    key(Qt::Key_Down);
    EXPECT_EQ(status.message(), "Villa: (-1) skrá færslu");
    EXPECT_TRUE(g->isLocked(1, 3));
}

// A remark typed on a new line and a shared part typed on the page that has none, each stored as its row
// is left.
TEST_F(FrmNyReinTest, RemarksAndSharedPartsStoreAsTheyAreLeft) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(250, "123456;01;", 40).list({"Fyrri lína;1;"});
    pointer::clickTab(*f->tabEin, 1);
    QApplication::processEvents();
    ASSERT_EQ(f->sprAth->MaxRows(), 2);
    click(f->sprAth, 1, 2);
    type("texti");
    peer().expect(617, "123456;01;2;texti;;105;", 0).replyOk();
    key(Qt::Key_Up);
    peer().sync();
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);

    peer().expect(254, "123456;01;", 40).list({});
    pointer::clickTab(*f->tabLysing, 3);
    QApplication::processEvents();
    adapters::SpreadGrid* g = f->sprSumir;
    ASSERT_EQ(g->MaxRows(), 1);
    click(g, 2, 1);
    type("0101");
    click(g, 4, 1);
    type("0001");
    // advancing past the end stores the row and appends one, even when the store is refused
    peer().expectMatch(615, "123456;01;01;0101;.*;105;1;", 0).replyCode(99);
    key(Qt::Key_Down);
    peer().sync();
    EXPECT_EQ(colorOf(g, 2, 1), registration::kRed);
    EXPECT_TRUE(g->isLocked(2, 1));
    ASSERT_EQ(g->MaxRows(), 2);

    // only with a change pending
    click(g, 4, 2);
    key(Qt::Key_Down);
    EXPECT_EQ(g->MaxRows(), 2);
    click(g, 3, 2);
    type("x");
    key(Qt::Key_Down);
    EXPECT_EQ(status.message(), "Vantar hæð og einingu");
    EXPECT_EQ(g->MaxRows(), 3);
}

// A unit row typed on the rooms page of a table with no units yet, and a change of the sizes' second row,
// each stored as Down leaves the last row.
TEST_F(FrmNyReinTest, UnitRowsLoseTheBlanksOfTheirOwnershipPartAndTheSizesGetNoNewRow) {
    frmNyRein* f = openActive({});
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEiningar(0);
    ASSERT_EQ(g->MaxRows(), 1);
    const QStringList cells = {"A", "0101", "Íbúð", "N", "01 01"};   // the cell takes five characters
    for (int c = 1; c <= 5; ++c) {
        click(g, c, 1);
        typeText(cells[c - 1]);
    }
    peer().expectMatch(614, "123456;01;A;0101;Íbúð;N;0101;.*;105;", 0).replyOk();
    key(Qt::Key_Down);
    peer().sync();
    EXPECT_EQ(g->GetText(5, 1), "0101");
    EXPECT_EQ(g->MaxRows(), 2);

    // the sizes grid has its two rows, the second locked, and only stores: a change of the first row goes
    // as it is left, and Down on the last row adds none
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t12,5"});
    peer().expect(274, "123456;01;", 40).list({});
    peer().expect(619, "123456;01;", 40).list({"Matshluti\t12,5"});
    pointer::clickTab(*f->tabLysing, 0);
    QApplication::processEvents();
    adapters::SpreadGrid* m = f->sprMannv;
    ASSERT_EQ(m->MaxRows(), 2);
    click(m, 2, 1);
    type("14,5");
    peer().expectMatch(618, "123456;01;Matshluti;14,5;.*;105;", 0).replyOk();
    key(Qt::Key_Down);
    peer().sync();
    EXPECT_EQ(m->ActiveRow(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(m->MaxRows(), 2);
}

// Typed on the description page the table opens on, then left for the next field.
TEST_F(FrmNyReinTest, AStageDateTypedWithoutItsYearIsCompletedWhileAChangeIsPending) {
    FixedClock clock(QDate(2026, 3, 4));
    core::session().gDagsSkil = QStringLiteral(".");
    frmNyRein* f = loadWork();
    peer().expect(109, "1", 0).replyOk();   // it becomes the active window
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_TRUE(f->datBdags->isVisible());
    const auto typeDate = [&] {
        f->datBdags->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), "05.02");
    };
    // nothing pending: another window taken and the table back clears the change, and the date left
    // without its year gives way to the one it held
    const QString before = f->datBdags->Text();
    typeDate();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    peer().expect(109, "1", 0).replyOk();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_EQ(core::session().gFaerslaBreytt, 0);
    f->txtPByggar->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->datBdags->Text(), before) << "no year put in, and no half date kept";
    // a number of floors typed first: the description's change pending, the year is put in
    f->txtIFjhaed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), '3');
    typeDate();
    ASSERT_EQ(core::session().gFaerslaBreytt, -1);
    f->txtPByggar->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->datBdags->Text(), "05.02.2026");
}

// A room description row is checked as it is left: a bad classification keeps the cursor, a row without a
// stage asks first; the stage comes from the picker and a date typed as day and month gets the year.
TEST_F(FrmNyReinTest, RoomDescriptionRowsAskForAStageAndCompleteTheirDates) {
    FixedClock clock(QDate(2026, 3, 4));
    core::session().gDagsSkil = QStringLiteral(".");
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(417, "123456;01;", 40).list({"0101\t\tÍbúð\t\t\t\t;N;"});
    pointer::clickTab(*f->tabEin, 2);
    adapters::SpreadGrid* g = f->sprRlys;
    ASSERT_EQ(g->GetText(3, 1), "Íbúð");

    click(g, 2, 1);
    type("9");
    key(Qt::Key_Tab);
    EXPECT_EQ(status.message(), "Ógild flokkun flatarmáls");
    EXPECT_EQ(g->ActiveCol(), 2);

    // no stage: asked, and No keeps the row unstored with the marker cleared
    key(Qt::Key_Backspace);
    type("1");
    boxes.answer(7);
    key(Qt::Key_Down);
    EXPECT_EQ(boxes.texts(), QStringList{"Er ætlunin að hafa ekkert byggingarstig?"});
    EXPECT_EQ(g->ActiveRow(), 1);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);

    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "4;Fullgert;"});
    boxes.onDialog("frmBstig", [](QDialog& d) { choose(static_cast<core::frmBstig&>(d).lstBstig, 1); });
    peer().expect(109, "1", 0).replyOk();   // the table active again after the picker
    click(g, 6, 1);
    type("?");
    QApplication::processEvents();
    EXPECT_EQ(g->GetText(6, 1), "B2");
    click(g, 7, 1);
    type("05.02");
    key(Qt::Key_Return);
    peer().expectMatch(419, "123456;01;01;01;0101;1;Íbúð;;;B2;05\\.02\\.2026;.*;105;", 0).replyOk();
    key(Qt::Key_Down);
    EXPECT_FALSE(lastSent(419).empty());
    EXPECT_EQ(g->GetText(7, 1), "05.02.2026");
    EXPECT_EQ(colorOf(g, 7, 1), registration::kBlack);
}

// Typed through the cell editors and the description's combos, a ";" (and "a;b;c") stays inside its field:
// every row request has the fields it has without one, the typed text cleaned. The cases run in order on
// one window, each from the page it opens.
TEST_F(FrmNyReinTest, SeparatorsTypedIntoTheRowsStayInTheirFields) {
    FixedClock clock(QDate(2026, 3, 4));
    core::session().gDagsSkil = QStringLiteral(".");
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    const auto tab = [](adapters::VbTab* t, int i) {
        QTabBar* bar = t->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
    };
    // typed into a cell's editor and committed; the row is still the active one
    const auto typeIn = [](adapters::SpreadGrid* g, int col, int row, const char* keys) {
        click(g, col, row);
        type(keys);
        key(Qt::Key_Return);
    };
    const auto typeInto = [](adapters::VbCombo* c, const char* text) {
        QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(c->lineEdit(), QString::fromUtf8(text));
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;   // the page opened and the cells typed
        std::function<void()> send;      // the key or button that sends the row
        int nr;
        std::string sent;                // the text the peer receives
        std::function<int()> fields;     // separators in it: as without a typed one
        std::function<void()> then = {};   // what the window asks after it
        const char* status = "Færsla uppfærð";
    };
    const Case cases[] = {
        {"614: the room's text",
         [&] { typeIn(f->sprEiningar(0), 3, 1, "a;b;c"); },
         [&] { key(Qt::Key_Down); },
         614, "123456;01;A;0101;a b,c;N;0101;.*;105;", [&] { return 3 + f->sprEiningar(0)->MaxCols(); }},
        {"617: a remark",
         [&] {
             peer().expect(250, "123456;01;", 40).list({"fyrri;1;"});
             tab(f->tabEin, 1);
             typeIn(f->sprAth, 1, 2, "a;b;c");
         },
         [&] { key(Qt::Key_Up); },
         617, "123456;01;2;a b,c;;105;", [] { return 6; }},
        {"419: the room description's text, its stage let be",
         [&] {
             peer().expect(417, "123456;01;", 40).list({"0101\t\tÍbúð\t\t\t\t;N;"});
             tab(f->tabEin, 2);
             typeIn(f->sprRlys, 3, 1, "a;b;c");
             boxes.answer(6);   // no stage, as meant
         },
         [&] { key(Qt::Key_Down); },
         419, "123456;01;01;01;0101;[^;]*;a b,c;.*;105;", [&] { return 5 + f->sprRlys->MaxCols(); }},
        {"613: the floor's name",
         [&] {
             peer().expect(253, "123456;01;", 40).list({});
             tab(f->tabLysing, 1);
             typeIn(f->sprHaed, 2, 1, "a;b;c");
         },
         [&] { key(Qt::Key_Down); },
         613, "123456;01;[^;]*;a b,c;[^;]*;[^;]*;105;", [] { return 7; }},
        {"615: the shared part's text and its mask's first character",
         [&] {
             peer().expect(254, "123456;01;", 40).list({});
             tab(f->tabLysing, 3);
             typeIn(f->sprSumir, 2, 1, "0101");
             typeIn(f->sprSumir, 3, 1, "a;b;c");
             typeIn(f->sprSumir, 4, 1, ";0101");
         },
         [&] { key(Qt::Key_Down); },
         615, "123456;01;01;0101;a b,c; 0101;.*;105;1;", [&] { return 4 + f->sprSumir->MaxCols(); }},
        {"630: the division of that shared part",
         [&] { click(f->sprSumir, 4, 1); },
         [&] { QTest::mouseClick(f->butSkipta, Qt::LeftButton); },
         630, "123456;01; 0101;;", [] { return 4; }, [&] { peer().expect(254, "123456;01;", 40).list({}); }, nullptr},
        {"616: a unit's text",
         [&] {
             peer().expect(249, "123456;01;", 40).list({kSandboxUnit});
             tab(f->tabLysing, 5);
             typeIn(f->sprEignir, 7, 1, "a;b;c");
         },
         [&] { key(Qt::Key_Down); },   // past the last row
         616, "123456;01;2001234;01;0101;55;Laugavegur 12;310;a b,c;;2001234;.*;105;", [] { return 20; }},
        {"618: the sizes' text, and a number cell that takes no ';'",
         [&] {
             peer().expect(619, "123456;01;", 40).list({});
             peer().expect(274, "123456;01;", 40).list({});
             peer().expect(619, "123456;01;", 40).list({});   // again, as the sizes' strip is chosen
             tab(f->tabLysing, 0);
             typeIn(f->sprMannv, 1, 1, "a;b;c");
             typeIn(f->sprMannv, 2, 1, "1;2");
         },
         [&] { key(Qt::Key_Down); },
         618, "123456;01;a b,c;12[^;]*;.*;105;", [&] { return 4 + f->sprMannv->MaxCols(); }},
        {"418: the description's four combos that take typing",
         [&] {
             peer().expect(252, "123456;01;", 1).reply().record(std::string(26, ';'));
             tab(f->tabBygg, 1);
             typeInto(f->cmbEfnu, ";x");
             typeInto(f->cmbEfnb, ";x");
             typeInto(f->cmbmBstig, "a;b;c");
             typeInto(f->cmbBstig, "4;9");
         },
         [&] { QTest::mouseClick(f->butMannv, Qt::LeftButton); },
         418, "123456;01;;;;;; ; ;;;;[^;]*;[^;]*;[^;]*;[^;]*;a b,c;[^;]*;[^;]*;[^;]*;xxxx;x;4 9;[^;]*;105;",
         [] { return 25; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        peer().expectMatch(c.nr, c.sent, 0).replyOk();
        if (c.then) c.then();
        c.send();
        peer().sync();
        const std::string sent = lastSent(c.nr);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(int(std::count(sent.begin(), sent.end(), ';')), c.fields()) << sent;
        if (c.status) { EXPECT_EQ(status.message(), c.status); }
    }
}

TEST_F(FrmNyReinTest, AUnitRowGoesBackWithItsOwnCellsAndTheDesignedLocksHold) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(249, "123456;01;", 40).list({kSandboxUnit});
    pointer::clickTab(*f->tabLysing, 5);
    adapters::SpreadGrid* g = f->sprEignir;
    // the number, the name number and its name, and the property number are never typed here
    for (int col : {9, 5, 4, 1}) {
        SCOPED_TRACE(col);
        const QString before = g->GetText(col, 1);
        click(g, col, 1);
        type("7");
        EXPECT_EQ(g->EditText(), before);
        EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    }
    EXPECT_TRUE(g->isLocked(16, 1));
    // the class opens only when the server answers 88 for the unit
    peer().expect(269, "2001234;", 40).replyCode(0);
    click(g, 10, 1);
    type("b");
    EXPECT_EQ(g->EditText(), "A");
    click(g, 11, 1);
    peer().expect(269, "2001234;", 40).replyCode(88);
    click(g, 10, 1);
    type("b");
    key(Qt::Key_Return);
    peer().expectMatch(616, "123456;01;2001234;01;0101;55;.*", 0).replyOk();
    key(Qt::Key_Down);   // past the last row
    const std::string sent = lastSent(616);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ';'), 20) << sent;
    EXPECT_EQ(QString::fromStdString(sent).split(u';').value(19), "105") << "the user number is field 20";
    EXPECT_EQ(QString::fromStdString(sent).split(u';').value(11), "B") << sent;
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1, 2)) << "on the row appended";
}

TEST_F(FrmNyReinTest, TheFloorsNumbersTakeTheUsersDecimalMark) {
    core::session().gTugamerki = QStringLiteral(".");
    core::session().gTugaskil = QStringLiteral(",");
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(253, "123456;01;", 40).list({});
    pointer::clickTab(*f->tabLysing, 1);
    adapters::SpreadGrid* g = f->sprHaed;
    click(g, 3, 1);
    type("85.5");
    key(Qt::Key_Return);
    peer().expectMatch(613, "123456;01;[^;]*;[^;]*;85\\.5;[^;]*;105;", 0).replyOk();
    key(Qt::Key_Down);
    EXPECT_EQ(g->GetText(3, 1), "85.5");
    EXPECT_NE(lastSent(613), "");
}

TEST_F(FrmNyReinTest, TheOwnershipPartOfARoomIsStoredInUpperCase) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEiningar(0);
    click(g, 5, 1);
    type("01a");
    key(Qt::Key_Return);
    peer().expectMatch(614, "123456;01;A;0101;Íbúð;N;01A;.*;105;", 0).replyOk();
    key(Qt::Key_Down);
    EXPECT_EQ(g->GetText(5, 1), "01A");
}

// A name or usage code chosen in its picker counts as a change of the cell: leaving the row looks up its
// text and stores the row, whether the picker came by "?" or by a double click.
TEST_F(FrmNyReinTest, APickersChoiceInTheUnitsIsStoredWhenTheRowIsLeft) {
    search::installHooks();
    struct Road {
        const char* name;
        int col;
        bool doubleClick;
    };
    const Road roads[] = {{"\"?\" on the name number", 4, false}, {"a double click on the name number", 4, true},
                          {"\"?\" on the usage code", 6, false}, {"a double click on the usage code", 6, true}};
    // one unit for each road, its own number and room
    const auto unit = [](int i) {
        const std::string n = std::to_string(i);
        return "200123" + n + "\t01\t010" + n + "\t55\tLaugavegur 12\t310\tÍbúð\t\t200123" + n +
               "\tA\t1\t85,5\tm²\t221\t100\t" + n + ";1;";
    };
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(249, "123456;01;", 40).list({unit(1), unit(2), unit(3), unit(4)});
    pointer::clickTab(*f->tabLysing, 5);
    adapters::SpreadGrid* g = f->sprEignir;
    ASSERT_EQ(g->GetText(1, 4), "2001234");
    int row = 0;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        ++row;
        const std::string unitKey = "200123" + std::to_string(row) + ";01;010" + std::to_string(row) + ";";
        if (r.col == 4) {
            peer().expect(648, "123456;1;", 40).list({"Laugavegur 1;1234;", "Laugavegur 3;1236;"});
            boxes.onDialog("frmLHeiti", [](QDialog& d) { choose(static_cast<search::frmLHeiti&>(d).lstHeiti, 1); });
        } else {
            peer().expect(170, "310;999;", 40).list({"310Íbúð", "311Sumarhús"});
            boxes.onDialog("frmNotk", [](QDialog& d) { choose(static_cast<core::frmNotk&>(d).lstNotk, 1); });
        }
        peer().expect(109, "1", 0).replyOk();   // the table active again after the picker
        if (r.doubleClick) {
            doubleClick(g, r.col, row);
        } else {
            click(g, r.col, row);
            type("?");
        }
        QApplication::processEvents();
        EXPECT_EQ(g->GetText(r.col, row), r.col == 4 ? "1236" : "311");
        if (r.col == 4) {
            peer().expect(684, "1236;", 1).reply().record("Laugavegur 3");
            peer().expectMatch(616, "123456;01;" + unitKey + "1236;Laugavegur 3;310;Íbúð;.*", 0).replyOk();
        } else {
            peer().expect(171, "311;3;", 1).reply().record("Sumarhús");
            peer().expectMatch(616, "123456;01;" + unitKey + "55;Laugavegur 12;311;Sumarhús;.*", 0).replyOk();
        }
        key(Qt::Key_Down);
        peer().sync();
        EXPECT_EQ(lastSent(616).rfind("123456;01;" + unitKey, 0), 0u) << lastSent(616);
        EXPECT_EQ(g->GetText(r.col + 1, row), r.col == 4 ? "Laugavegur 3" : "Sumarhús");
        EXPECT_EQ(core::pickers().gValinnKodi, 0);
        EXPECT_TRUE(core::pickers().gMarkreitur.isNothing());
        EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    }
}

// The room description's stage chosen in the stage picker, opened by "?" or by a double click on the stage,
// is stored with the row when the row is left.
TEST_F(FrmNyReinTest, AStageChosenInThePickerIsStoredWhenTheRowIsLeft) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(417, "123456;01;", 40)
        .list({"0101\t1\tÍbúð\t\t\tB2\t05.02.2026;N;", "0102\t1\tGeymsla\t\t\tB2\t05.02.2026;N;",
               "0103\t1\tSvalir\t\t\tB2\t05.02.2026;N;"});
    pointer::clickTab(*f->tabEin, 2);
    adapters::SpreadGrid* g = f->sprRlys;
    ASSERT_EQ(g->GetText(6, 2), "B2");
    struct Road {
        const char* name;
        bool doubleClick;
        const char* sent;
    };
    const Road roads[] = {{"\"?\" on the stage", false, "123456;01;01;01;0101;1;Íbúð;;;4;.*;105;"},
                          {"a double click on the stage", true, "123456;01;01;02;0102;1;Geymsla;;;4;.*;105;"}};
    int row = 0;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        ++row;
        peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "4;Fullgert;"});
        boxes.onDialog("frmBstig", [](QDialog& d) { choose(static_cast<core::frmBstig&>(d).lstBstig, 2); });
        peer().expect(109, "1", 0).replyOk();   // the table active again after the picker
        if (r.doubleClick) {
            doubleClick(g, 6, row);
        } else {
            click(g, 6, row);
            type("?");
        }
        QApplication::processEvents();
        EXPECT_EQ(g->GetText(6, row), "4");
        peer().expectMatch(419, r.sent, 0).replyOk();
        key(Qt::Key_Down);
        peer().sync();
        EXPECT_EQ(g->ActiveRow(), row + 1);
        EXPECT_EQ(core::pickers().gValinnKodi, 0);
        EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    }
}

// A unit the calculation merges in with the flag "0" may have its class typed at once: the server is not
// asked for that cell, nor for any other after it.
TEST_F(FrmNyReinTest, AUnitTheCalculationMergesInFlaggedZeroOpensItsClass) {
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    peer().expect(249, "123456;01;", 40).list({});   // the ownership page as it is chosen
    peer().expect(512, "123456;01;", 0).replyOk();
    peer().expect(513, "123456;01;", 40).list({"A\t0101\tÍbúð"});
    peer().expect(514, "123456;01;", 40).list({"\t01\t0101\t55"});
    peer().expect(249, "123456;01;", 40)
        .list({"2001234\t01\t0101\t55\tLaugavegur 12\t310\tÍbúð\t\t2001234\tA\t1\t85,5\tm²\t221\t100\t1;0;"});
    peer().expectMatch(616, "123456;01;2001234;01;0101;.*", 0).replyOk();
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    QApplication::processEvents();
    adapters::SpreadGrid* g = f->sprEignir;
    ASSERT_EQ(g->GetText(1, 1), "2001234");
    EXPECT_FALSE(g->isLocked(10, 1));
    click(g, 10, 1);   // no 269 is asked
    type("b");
    EXPECT_EQ(g->EditText(), "b");
}

TEST_F(FrmNyReinTest, AnErrorInTheSetUpIsToldAndTheTableStaysClosed) {
    core::session().gTugamerki.clear();   // no number cell takes an empty decimal mark
    peer().expect(612, "123456;01;", 40).reply().record("55;Laugavegur;12;Reykjavík;01.02.2024;");
    registration::FaEiningar(QStringLiteral("123456"), QStringLiteral("01"));
    EXPECT_EQ(frmNyRein::ifLoaded(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, "Villa við upphafsstillingu myndar");
    EXPECT_EQ(boxes.boxes().first().style, 16);
    EXPECT_EQ(boxes.boxes().first().title, "Villa");
}

// The stage chosen in the description's combo, by typing there and moving on, fills the building year
// only for the stages that need one.
TEST_F(FrmNyReinTest, OnlyTheStagesThatNeedAYearFillIt) {
    FixedClock clock(QDate(2026, 3, 4));
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;"});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
    peer().expect(315, "BSTIG2;", 40).list({"3;Fokhelt;", "4A;Lagnir;", "B3;Tilbúið;"});
    frmNyRein* f = frmNyRein::instance();
    keyed(f);
    peer().expect(109, "1", 0).replyOk();   // it becomes the active window
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_TRUE(f->cmbBstig->isVisible());   // the description is the page the table opens on
    struct Case {
        const char* typed;
        const char* code;
        const char* year;
    };
    for (const Case& c : {Case{"3", "3", ""}, Case{"4A", "4A", ""}, Case{"B3", "B3", "2026"}}) {
        SCOPED_TRACE(c.typed);
        f->txtPByggar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        f->cmbBstig->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_TRUE(f->cmbBstig->Text().startsWith(QString::fromUtf8(c.code))) << qPrintable(f->cmbBstig->Text());
        f->txtPByggar->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(vb::Trim(f->txtPByggar->Text()), c.year);
    }
}

// The handlers that ask the register as the clerk leaves a field, types a key, presses the heading or moves
// past the last row each run as a command of the window: a click on another page made while their request
// is answered opens no page and sends nothing afterwards.
TEST_F(FrmNyReinTest, AClickWhileAFieldKeyOrPressIsAnsweredActsOnNothing) {
    core::session().gRettSkrSkraningartoflu = true;   // the table date may be changed
    const auto roomsPage = [this](frmNyRein* f) {
        peer().expect(417, "123456;01;", 40)
            .list({"0101\t310\tGeymsla\t1\t\tB2\t;v;", "0102\t310\tGeymsla\t1\t\tB2\t;v;"});
        pointer::clickTab(*f->tabEin, 2);
        QApplication::processEvents();
    };
    const auto slowStages = [this] {
        peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "4;Fullgert;"}).delayMs(100);
    };
    const struct {
        const char* name;
        std::function<void(frmNyRein*)> prepare;
        std::function<void(frmNyRein*)> act;   // with its request slowed
        std::function<void(frmNyRein*)> check;
    } cases[] = {
        {"the table date left",
         [this](frmNyRein* f) {
             peer().expect(619, "123456;01;", 40).list({"\t12,5"});
             peer().expect(274, "123456;01;", 40).list({});
             peer().expect(619, "123456;01;", 40).list({"\t12,5"});
             pointer::clickTab(*f->tabLysing, 0);
             QApplication::processEvents();
             typeDate(f, "01.02.2024");
         },
         [this](frmNyRein*) {
             peer().expectMatch(618, "123456;01;Matshluti;12,5;.*;01\\.02\\.2024;105;", 0).replyOk().delayMs(100);
             key(Qt::Key_Tab);
         },
         [](frmNyRein* f) { EXPECT_EQ(f->sprMannv->GetText(1, 1), "Matshluti"); }},
        {"\"?\" on a room's stage",
         [&](frmNyRein* f) {
             roomsPage(f);
             click(f->sprRlys, 6, 1);
         },
         [&, this](frmNyRein*) {
             slowStages();
             boxes.onDialog("frmBstig", [](QDialog& d) { choose(static_cast<core::frmBstig&>(d).lstBstig, 2); });
             peer().expect(109, "1", 0).replyOk();   // the table active again after the picker
             type("?");
         },
         [](frmNyRein* f) { EXPECT_EQ(f->sprRlys->GetText(6, 1), "4"); }},
        {"a right press on the stage heading",
         roomsPage,
         [&, this](frmNyRein* f) {
             slowStages();
             boxes.onDialog("frmMStilla", [](QDialog& d) { d.reject(); });
             peer().expect(109, "1", 0).replyOk();
             pointer::clickCell(*f->sprRlys, 6, 0, Qt::RightButton);
         },
         [](frmNyRein*) { EXPECT_EQ(core::frmMStilla::ifLoaded(), nullptr); }},
        {"Down past the last room",
         [&](frmNyRein* f) {
             roomsPage(f);
             click(f->sprRlys, 1, 3);
             typeText("0103");
             click(f->sprRlys, 3, 3);
             typeText("Svalir");
         },
         [this](frmNyRein*) {
             boxes.answer(6);   // no stage: stored so
             peer().expectMatch(419, "123456;01;01;03;0103;;Svalir;.*", 0).replyOk().delayMs(100);
             key(Qt::Key_Down);
         },
         [](frmNyRein* f) {
             EXPECT_EQ(f->sprRlys->MaxRows(), 4) << "a new row after the stored one";
             EXPECT_EQ(f->sprRlys->ActiveRow(), 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmNyRein* f = openActive();
        ASSERT_NE(f, nullptr);
        c.prepare(f);
        peer().sync();
        const int page = f->tabLysing->Tab();
        QTabBar* strip = f->tabLysing->tabBar();
        pointer::clickLaterAt(strip, strip->tabRect(page == 0 ? 1 : 0).center());
        c.act(f);
        QApplication::processEvents();
        peer().sync();
        c.check(f);
        EXPECT_EQ(f->tabLysing->Tab(), page) << "no other page";
        EXPECT_EQ(link.problems(), "") << "nothing more sent";
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

// A row typed in a grid that stores its rows as they are left, the cell left by Tab within the row, and
// the table left by each way out: every road stores the row first, as a click on "Til baka" does.
TEST_F(FrmNyReinTest, EveryWayOutStoresTheRowTypedFirst) {
    struct Grid {
        const char* name;
        std::function<adapters::SpreadGrid*(frmNyRein*)> show;   // its page, its rows typed
        int store;
        std::string stored;
    };
    const Grid grids[] = {
        {"the units (Rými, Stærðir)",
         [](frmNyRein* f) {
             click(f->sprEiningar(0), 6, 1);
             type("77");
             return f->sprEiningar(0);
         },
         614, "123456;01;A;0101;Íbúð;N;0101;77,0;.*;105;"},
        {"the floors",
         [this](frmNyRein* f) {
             peer().expect(253, "123456;01;", 40).list({});
             pointer::clickTab(*f->tabLysing, 1);
             QApplication::processEvents();
             click(f->sprHaed, 3, 1);
             type("85,5");
             return f->sprHaed;
         },
         613, "123456;01;;;85,5;;105;"},
        {"the structure's sizes",
         [this](frmNyRein* f) {
             peer().expect(619, "123456;01;", 40).list({"Matshluti\t12,5"});
             peer().expect(274, "123456;01;", 40).list({});
             peer().expect(619, "123456;01;", 40).list({"Matshluti\t12,5"});
             pointer::clickTab(*f->tabLysing, 0);
             QApplication::processEvents();
             click(f->sprMannv, 2, 1);
             type("14,5");
             return f->sprMannv;
         },
         618, "123456;01;Matshluti;14,5;.*;105;"},
        {"the shared parts",
         [this](frmNyRein* f) {
             peer().expect(254, "123456;01;", 40).list({});
             pointer::clickTab(*f->tabLysing, 3);
             QApplication::processEvents();
             click(f->sprSumir, 2, 1);
             type("0101");
             click(f->sprSumir, 4, 1);
             type("0001");
             return f->sprSumir;
         },
         615, "123456;01;01;0101;.*;105;1;"},
        {"the ownership parts",
         [this](frmNyRein* f) {
             peer().expect(249, "123456;01;", 40).list({kSandboxUnit});
             pointer::clickTab(*f->tabLysing, 5);
             QApplication::processEvents();
             click(f->sprEignir, 12, 1);
             type("90,5");
             return f->sprEignir;
         },
         616, "123456;01;2001234;01;0101;55;.*;90,5;.*"},
    };
    for (const Grid& grid : grids)
        for (const waysout::Road road : waysout::kRoads) {
            SCOPED_TRACE(std::string(grid.name) + ", left by " + waysout::nameOf(road));
            frmNyRein* f = openActive();
            ASSERT_NE(f, nullptr);
            adapters::SpreadGrid* g = grid.show(f);
            key(Qt::Key_Tab);
            ASSERT_FALSE(g->EditMode());
            peer().sync();
            peer().expectMatch(grid.store, grid.stored, 0).replyOk();
            waysout::take(road, f, f->Command2(0));
            peer().sync();
            EXPECT_EQ(frmNyRein::ifLoaded(), nullptr);
            if (frmNyRein* left = frmNyRein::ifLoaded()) left->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A unit row whose floor number was cleared: the way out's leave refuses it, the table stays with the
// check's word, and the same way out taken again leaves it with nothing stored. A click on "Til baka" is
// no press the grid's refusal can hold back: it leaves at once, storing nothing either.
TEST_F(FrmNyReinTest, ARowTheWayOutsLeaveRefusesKeepsTheTableUntilTheWayOutIsTakenAgain) {
    for (const waysout::Road road : waysout::kRoads) {
        SCOPED_TRACE("left by " + waysout::nameOf(road));
        frmNyRein* f = openActive();
        ASSERT_NE(f, nullptr);
        adapters::SpreadGrid* g = f->sprEiningar(0);
        click(g, 2, 1);
        key(Qt::Key_F2);
        key(Qt::Key_End);
        for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
        key(Qt::Key_Tab);
        ASSERT_TRUE(vb::Trim(g->GetText(2, 1)).isEmpty());
        waysout::take(road, f, f->Command2(0));
        peer().sync();
        EXPECT_EQ(status.message(), "Vantar hæðarnúmer");
        if (road == waysout::Road::Click) {
            EXPECT_EQ(frmNyRein::ifLoaded(), nullptr);
            continue;
        }
        ASSERT_EQ(frmNyRein::ifLoaded(), f);
        waysout::take(road, f, f->Command2(0));
        peer().sync();   // no 614
        EXPECT_EQ(frmNyRein::ifLoaded(), nullptr);
        if (frmNyRein* left = frmNyRein::ifLoaded()) left->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
