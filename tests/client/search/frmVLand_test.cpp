/*
 * Works the parcel list through its rows, buttons, headings, popup and period box, and checks what
 * it asks the peer, what it leaves in the session and which windows it would open. Hooks take the
 * place of those windows and record the arguments they get. Most tests list records through
 * workList(), others load the list alone or run a real search. As elsewhere in these tests, the
 * requests an action sends must be scripted before the action.
 */
#include "searchfixture.h"

#include "fpedit.h"
#include "mdiframe.h"
#include "pointer.h"
#include "frmVLand2.h"
#include "skyrslur.h"
#include "settingsfiles.h"
#include "beidni.h"
#include "beidnitexti.h"
#include "vbcombo.h"
#include "vbcolor.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QFile>
#include <QTest>

struct FrmVLandTest : SearchTest {
    // The user's work list with the given records, listed by the search window's "&Vinnugögn"; in a shown
    // frame the list is active at once and asks its first row.
    search::frmVLand* workList(const std::vector<std::string>& records, const std::string& firstKey, bool active = false) {
        return clickListButton(0, records, firstKey, "12", active);
    }
};

TEST_F(FrmVLandTest, RowChangeAsksRightsStateAttachmentsDocumentsAndDescription) {
    search::frmVLand* w = workList({listRecord("100001"), listRecord("100002")}, "100001");
    // The hook sends request 351 itself, so its place among the row's requests is checked too. A
    // state of 99 counts as yes and makes the drawing button visible.
    search::searchHooks().EruTeiknEsk = [](const QString& key) {
        core::SendaBeidni(351, key, 0);
        return core::session().gSvarhaus.Stada.toInt() == 99;
    };
    expectRight("BREYTA_STOFNHLUTA", "100002", true);
    // The state is one record: the next request follows it at once.
    peer().expect(311, "100002;", 40).replyOk().record("W;SAL;");
    peer().expect(346, "0;100002;%;2;", 0).reply({"99"});
    expectRight("TEIKN", "0", false);
    peer().expect(351, "100002", 0).reply({"99"});
    peer().expect(751, "100002;", 40).list({"Afhent;1.2.2004;Sent", "Skráð;2;3"});
    w->Show();
    pointer::clickCell(*w->sprLand, 1, 1);
    // Only the move to row 2 has requests scripted; the click on row 1 before it must send none.
    QTest::keyClick(w->sprLand, Qt::Key_Down);

    EXPECT_EQ(w->sprLand->ActiveRow(), 2);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(core::session().gRettarSvar, 0);
    EXPECT_FALSE(adapters::Enabled(w->butStofnhl));
    EXPECT_FALSE(menu("mnuBreytaLod")->Enabled());
    EXPECT_TRUE(adapters::Visible(mat->PicVidhengi));
    EXPECT_TRUE(adapters::Visible(w->cmdTeikning));
    // Fields are joined by ", " and then " : ", and each record ends in ". ", so "Skráð;2;3"
    // becomes "Skráð, 2 : 3. ".
    EXPECT_EQ(w->sprLand->ToolTipText(), "Afhent, 1.2.2004 : Sent. Skráð, 2 : 3. ");

    QTest::keyClick(w->sprLand, Qt::Key_Right);   // another column of the same row sends nothing
}

TEST_F(FrmVLandTest, YellowRowOpensTheStructureListLockedWithoutAsking) {
    search::frmVLand* w = workList({listRecord("100001", "1", "14")}, "100001");
    QString opened;
    // Starts as false, so the true checked below can only have come through the hook's argument.
    bool lock = false;
    search::searchHooks().FaMatshlutalista = [&](const QString& key, int db, bool& laest) {
        opened = key + u'/' + QString::number(db);
        lock = laest;
    };
    w->Show();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(opened, "100001/0");
    EXPECT_TRUE(lock);
    EXPECT_EQ(core::session().gLandnr, "100001");
    EXPECT_EQ(core::session().gBirtLandnr, "100-001");
    EXPECT_EQ(core::session().gSvaedisnr, "000000");
}

// Any row not yellow asks the parcel's state; a parcel in locked work ("W" of a split or a merge) opens
// the structure list locked.
TEST_F(FrmVLandTest, OtherRowAsksTheStateFirst) {
    search::frmVLand* w = workList({listRecord("100001")}, "100001");
    struct Case { const char* state; bool locked; };
    // Both fields count: "W" locks with SAL or EYL but not with NYS, and EYL does not lock with
    // "X".
    const Case cases[] = {{"V;SAL;", false}, {"W;SAL;", true}, {"W;EYL;", true}, {"W;NYS;", false}, {"X;EYL;", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        int opened = 0;
        // Starts as the opposite of the expected value, so a hook that is not called cannot pass
        // for a right answer.
        bool lock = !c.locked;
        search::searchHooks().FaMatshlutalista = [&](const QString&, int, bool& laest) {
            ++opened;
            lock = laest;
        };
        peer().expect(311, "100001;", 40).replyOk().record(c.state);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(lock, c.locked);
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmVLandTest, LandRecordOnAnEmptyRowSaysNoRowIsChosen) {
    // Without records there is no first row to ask about, hence the empty key.
    search::frmVLand* w = workList({}, "");
    w->Show();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Engin röð valin")});
}

TEST_F(FrmVLandTest, RightClickOnAHeadingSortsAscendingThenDescending) {
    showFrame();   // the headings are drawn in the shown list
    search::frmVLand* w = workList({listRecord("100001", "1", "0", "0", "09.03.2004", "A", "15", "Bgata"),
                                    listRecord("100002", "1", "0", "0", "09.03.2004", "A", "15", "Agata"),
                                    listRecord("100003", "1", "0", "0", "09.03.2004", "A", "15", "Cgata")},
                                   "100001", true);
    // Each click turns the order round, so the third is ascending again. The rows arrive as Bgata,
    // Agata, Cgata, in neither order.
    const QStringList expected[] = {{"Agata 1", "Bgata 1", "Cgata 1"},
                                    {"Cgata 1", "Bgata 1", "Agata 1"},
                                    {"Agata 1", "Bgata 1", "Cgata 1"}};
    peer().sync();
    for (const auto& order : expected) {
        // Every right click on a heading asks before it sorts, so each round needs its own yes.
        boxes.answer(6);
        pointer::clickCell(*w->sprLand, 5, 0, Qt::RightButton);
        QStringList got;
        for (int r = 1; r <= 3; ++r) got << w->sprLand->GetText(5, r);
        EXPECT_EQ(got, order);
    }
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().first(), "Viltu raða eftir dálk Heiti?");
}

TEST_F(FrmVLandTest, PopupOnARowSetsTheItemsAndShowsTheParcelMenu) {
    search::frmVLand* w = workList({listRecord("100001")}, "100001");
    core::session().gRettStadfestaMannvirki = true;
    adapters::VbMenu* shown = nullptr;
    // The hook notes the menu and returns null, so the test goes on without a menu open on the
    // screen.
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) { shown = m; return nullptr; });
    w->Show();
    expectRight("SKJOL", "0", false);
    expectRight("TEIKN", "0", true);
    pointer::clickCell(*w->sprLand, 5, 1, Qt::RightButton);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "mnuAfhendingar");
    EXPECT_EQ(core::session().gValmyndarkall, 1);
    // Hidden after the "SKJOL" right scripted as false above.
    EXPECT_FALSE(menu("mnuVidhengi")->Visible());
    EXPECT_TRUE(menu("mnuFravisa")->Visible());
    EXPECT_TRUE(menu("mnutekklisti")->Visible());
    // Reads back the row that was right clicked, the way the popup's commands get their parcel:
    // the key is "100001" and the shown form "100-001".
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    EXPECT_TRUE(v.fannst);
    EXPECT_EQ(v.landnr, "100001");
    EXPECT_EQ(v.birtLandnr, "100-001");
    EXPECT_EQ(v.heiti, "Laugavegur 1");
    EXPECT_EQ(v.sveitarfelag, "Reykjavík");
    EXPECT_EQ(v.svfnb, "0000-00");
}

TEST_F(FrmVLandTest, PeriodPositionIsReadAndClosingWithNoneStoresZero) {
    struct PeriodCase { const char* stored; int expected; };
    // Position 1 is used as stored; 9 lies beyond the list and "x" is no number, so both fall back
    // to 3, as does a missing value. The missing one has to come first, because the later rounds
    // store a value that stays.
    const PeriodCase cases[] = {{nullptr, 3}, {"1", 1}, {"9", 3}, {"x", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored) core::skrifaKorvall(QStringLiteral("TALVORN"), QStringLiteral("AFHENT_TIMABIL"), QString::fromLatin1(c.stored));
        search::frmVLand* w = loadList();
        EXPECT_EQ(w->CmbTimabil->ListIndex(), c.expected);
        EXPECT_EQ(w->CmbTimabil->List(0), "1 mánuður");
        w->Unload();
    }
    expectClasses();
    // An empty list of periods leaves nothing to select, which gives the message and, on closing,
    // the stored "0".
    peer().expect(315, "TIMABIL;", 40).list({});
    search::frmVLand* w = search::frmVLand::instance();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Gat ekki stillt tímabil")));
    w->Unload();
    EXPECT_EQ(core::lesaKorvall(QStringLiteral("TALVORN"), QStringLiteral("AFHENT_TIMABIL")), "0");
}

TEST_F(FrmVLandTest, NewParcelWithoutOriginAsksFirst) {
    // the button is there for a row the user may change
    search::frmVLand* w = workList({listRecord("100001")}, "100001");
    w->Show();
    ASSERT_TRUE(w->butStofnhl->isEnabled());
    int opened = 0;
    // Replaces the window the button would open. The count runs over both clicks: still 0 after
    // no, 1 after yes.
    search::searchHooks().frmStofn2 = [&] { ++opened; };
    boxes.answer(7);
    QTest::mouseClick(w->butStofnhl, Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    boxes.answer(6);
    QTest::mouseClick(w->butStofnhl, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(core::session().gUppflettingVirk);
    EXPECT_EQ(core::session().gBreytingarhamur, 1);
}

// Looking at another window, as at a parcel's structure list, leaves "more" as the search set it: the
// list, left for another window in the frame and active again when that one closes, asks its row again.
TEST_F(FrmVLandTest, AnotherWindowOpenedAndClosedLeavesMoreEnabled) {
    showFrame();

    search::frmLeit* leit = search::frmLeit::instance();
    QTest::mouseClick(leit->txtPStadgr->editor(), Qt::LeftButton);
    QTest::keyClicks(leit->txtPStadgr->editor(), QStringLiteral("1234-56"));
    // Stops here if the typing went wrong, as the search request below depends on it.
    ASSERT_EQ(leit->txtPStadgr->Text(), "1234-56");
    peer().expect(109, "0", 0).replyOk();
    expectPeriods();
    // The number goes out without its dash and with "*" added, the same as lower and upper bound:
    // "1234-56" becomes "123456*;123456*;".
    peer().expect(645, "123456*;123456*;", 40).list({searchRecord("1234", "56", "100001", "Aðalland")});
    expectRight("BREYTA_STOFNHLUTA", "100001", false);
    expectRight("NYLODTAKKI", "0", false);
    expectRow("100001");   // the list shown and active
    QTest::mouseClick(leit->butLeita, Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(adapters::activeForm(), w);
    ASSERT_TRUE(adapters::Enabled(w->butMeira));

    auto* other = new adapters::VbForm(QStringLiteral("frmAnnar"));
    other->setMdiChild(true);
    other->Show();
    // Without the other window active, the check on the next line would prove nothing.
    ASSERT_EQ(adapters::activeForm(), other);
    EXPECT_TRUE(adapters::Enabled(w->butMeira));

    // Scripted before the other window closes, because the list asks its row as soon as it is
    // active again.
    expectRow("100001");   // the list active again
    other->Unload();
    // Lets the activation that follows the closing take place before the list is checked.
    QApplication::processEvents();
    EXPECT_EQ(adapters::activeForm(), w);
    EXPECT_TRUE(adapters::Enabled(w->butMeira));
    peer().sync();
}

// A right click on a row of either list opens the parcel popup for that row; its commands read the list
// that opened it, whichever other list is open.
TEST_F(FrmVLandTest, ThePopupsCommandsReadTheListThatOpenedIt) {
    search::frmVLand* w = workList({listRecord("100001")}, "100001");
    search::frmVLand2* picker = search::frmVLand2::instance();
    adapters::SpreadGrid& other = *picker->sprLand;
    other.setMaxRows(1);
    // Written straight into the picker's grid, with a key unlike the list's, so that the results
    // show which grid was read.
    other.SetText(18, 1, QStringLiteral("200002"));
    other.SetText(4, 1, QStringLiteral("200-002"));
    w->Show();
    picker->Show();
    QStringList printed;
    // The report hooks are shared, so they are kept here and put back at the end of the test.
    core::ReportHooks saved = core::reportHooks();
    core::reportHooks().PrentaUppruna = [&](const QString& k, const QString& n) { printed << k + "/" + n; };
    adapters::setPopupMenuHook([](adapters::VbMenu*) -> adapters::VbMenu* { return nullptr; });
    auto rightClick = [](adapters::SpreadGrid& g) { pointer::clickCell(g, 5, 1, Qt::RightButton); };

    // Scripted for the click in the parcel list only; the right click in the picker sends no such
    // requests.
    expectRight("SKJOL", "0", false);
    expectRight("TEIKN", "0", true);
    rightClick(*w->sprLand);
    peer().sync();
    EXPECT_EQ(search::lesaLandeignarlinu().landnr, "100001");
    menu("mnuuppruni")->click();

    rightClick(other);
    // Both lists are still open; the one right clicked last decides the row.
    EXPECT_EQ(search::lesaLandeignarlinu().landnr, "200002");
    menu("mnuuppruni")->click();
    EXPECT_EQ(printed, (QStringList{"100001/100-001", "200002/200-002"}));

    picker->Unload();   // the picker gone: the parcel list's row again
    EXPECT_EQ(search::lesaLandeignarlinu().landnr, "100001");
    core::reportHooks() = saved;
}

// "&Skoða" shares its access key with the main window's "&Skrár" menu: in the list it is the button's.
TEST_F(FrmVLandTest, AltSInTheListPressesSkodaThoughAMenuSharesTheKey) {
    // With no rows the button answers with a message box, which shows that it was pressed and
    // sends no request.
    search::frmVLand* w = workList({}, "");
    mat->show();
    mat->activateWindow();
    // Access keys work only in the active window, and becoming active can take a while, so the
    // test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
    w->Show();
    w->sprLand->setFocus();
    QTest::keyClick(w->sprLand, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Engin röð valin")});
    // The button, not the menu, took the key: the focus has moved from the grid to it.
    EXPECT_EQ(QApplication::focusWidget(), w->Command3);
}
