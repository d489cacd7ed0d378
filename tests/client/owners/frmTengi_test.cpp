/*
 * Drives the frmTengi window against a scripted peer and checks what the window sends and shows. A
 * test queues the requests it expects with their replies, then opens the window, clicks in it or
 * calls an owners or properties procedure, and last reads grids, captions, status texts and
 * message boxes. The queueing has to come first, because the action itself sends the request and
 * needs the reply waiting. Rights, modes and some results pass through the shared core::session(),
 * so tests set those values before the action that depends on them.
 */
#include "ownersfixture.h"

#include "frmLHeiti.h"
#include "beidni.h"
#include "gridfit.h"
#include "matseiningar.h"
#include "mdiframe.h"
#include "pointer.h"
#include "searchhooks.h"
#include "requesttext.h"
#include "tengifaerslur.h"
#include "twips.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vbtab.h"
#include "yfirlit.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

namespace {

using owners::frmTengi;

class FrmTengiTest : public OwnersTest {
protected:
    // A unit of request 328 with its 26 fields.
    static std::string unit(const std::string& numer, const std::string& stadur, const std::string& heinum,
                            const std::string& efni = "", const std::string& landeign = "") {
        // Fields are given as number and text, and the closing 26 is the record's full field
        // count, so numbers left out, such as 11 to 15, need no entry. The blank in " m2" is
        // deliberate: the units tab test checks that it is trimmed. Fields 20 and 23 are empty by
        // default, which exercises the fallback entries of the code lists.
        return record({{1, numer}, {2, stadur}, {3, "01"}, {4, "Íbúð"}, {5, "Íbúð"}, {6, "120"}, {7, " m2"},
                       {8, "7"}, {9, "1998"}, {10, "1000"}, {16, "30000"}, {17, heinum}, {18, "7"}, {19, "2001"},
                       {20, efni}, {21, "1"}, {22, "A"}, {23, landeign}, {24, "60,0"}, {25, "12,5"}, {26, "5"}},
                      26);
    }
    // Call this before the switch to tab 1, or before an action that reloads the grid; one call
    // covers one fetch.
    void expectUnits(const std::vector<std::string>& units) { peer().expect(328, "123456", 40).list(units); }
    static void tab(frmTengi* f, int page) { pointer::clickTab(*f->tabLod, page); }
    static void click(adapters::SpreadGrid& g, int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        pointer::clickCell(g, col, row, button);
    }
    // The units of the number column from one row to another, chosen by a drag of the pointer.
    static void chooseUnits(adapters::SpreadGrid& g, int fromRow, int toRow, int fromCol = 1, int toCol = 1) {
        // The rows come first in this helper but the columns come first in dragCell, so
        // chooseUnits(g, 1, 2, 2, 3) drags from column 2, row 1 to column 3, row 2.
        pointer::dragCell(g, Qt::LeftButton, fromCol, fromRow, toCol, toRow);
    }
};

TEST_F(FrmTengiTest, LinkRecordsFillTheHeaderTheGridsAndShowTheWindow) {
    frmTengi* f = openOverview();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Caption(), "Yfirlit - tengifærslur,Sandholt");
    EXPECT_EQ(f->labLandnr->Caption(), "L123456");
    EXPECT_EQ(f->labLandnr->Tag(), "123456");
    EXPECT_EQ(f->labHeinum->Caption(), "1012345");
    EXPECT_EQ(f->labsveit->Caption(), "Kópavogur");
    EXPECT_EQ(f->prLandnr, "L123456");
    EXPECT_EQ(f->prHeinum, "1012345");
    EXPECT_EQ(f->prHeiti, "Sandholt");
    EXPECT_EQ(f->tabLod->Tab(), 0);
    // three links and one empty row, every cell locked
    EXPECT_EQ(f->sprStengi->MaxRows(), 4);
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(f->sprStengi->isLocked(1, r)) << r;
    // GetText takes the column before the row: this is column 3 of the second link.
    EXPECT_EQ(f->sprStengi->GetText(3, 2), "Bílskúr");
    EXPECT_EQ(f->sprStengi->GetText(6, 1), "2001234");
    EXPECT_EQ(f->sprStengi->GetText(1, 4), "");
    // the first link's units
    EXPECT_EQ(f->sprBrein->MaxRows(), 2);
    EXPECT_EQ(f->sprBrein->GetText(5, 1), "Einbýlishús");
    EXPECT_TRUE(adapters::Visible(f->butStadfesting));

    // each switch to tab 1 fetches the units, tab 0 nothing
    expectUnits({});
    tab(f, 1);
    EXPECT_EQ(f->Caption(), "Yfirlit - matseiningar, Sandholt, L123456");
    tab(f, 0);
    // The caption set on loading ends with the name; the one set by coming back to tab 0 also
    // carries the parcel number, so the two texts differ on purpose.
    EXPECT_EQ(f->Caption(), "Yfirlit - tengifærslur,Sandholt, L123456");
    expectUnits({});
    tab(f, 1);
    // The grid keeps one empty row after the units, so no units give 1 row and three units give 4.
    EXPECT_EQ(f->sprFaste->MaxRows(), 1);
}

TEST_F(FrmTengiTest, AParcelWithoutLinksKeepsOneEmptyRowAndStillShows) {
    // Has to be set before callFylla, since the window is made read-only while it is being filled.
    core::session().gBreytingarhamur = 0;
    // The reply is not empty: it has a header record and a tab-separated one. Neither counts as a
    // link, so the header can be filled while the link grid stays at its one empty row.
    peer().expect(516, "123456;", 40).list({"Sandholt;1012345;Kópavogur;1;", "01-0101\tM\tx\t1\t\t1"});
    // The right is answered with false here, and butStadfesting is expected to be hidden below.
    expectRight("STADFESTA_MANNVIRKI", "123456", false);
    callFylla();
    frmTengi* f = frmTengi::ifLoaded();
    ASSERT_NE(f, nullptr);
    // The history is searched instead of the current message, so the check holds even if a later
    // step of the load writes another status text.
    EXPECT_TRUE(status.history().contains("Fann engin tengi"));
    EXPECT_EQ(f->sprStengi->MaxRows(), 1);
    EXPECT_EQ(f->sprStengi->GetText(1, 1), "");
    EXPECT_FALSE(adapters::Visible(f->butStadfesting));
    EXPECT_TRUE(f->isVisible());
    // view only: the window is read-only but for its back button
    EXPECT_FALSE(f->butSum->isEnabled());
    EXPECT_TRUE(f->Command1->isEnabled());
}

TEST_F(FrmTengiTest, ARefusedLinkRequestShowsTheKeyAndTheWindow) {
    peer().expect(516, "123456;", 40).replyCode(100);
    expectRight("STADFESTA_MANNVIRKI", "123456", true);
    callFylla();
    frmTengi* f = frmTengi::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(status.history().contains("Fann ekki lóð"));
    // With no header data the label shows the bare key that was asked for; a successful load shows
    // it with an L in front, as L123456.
    EXPECT_EQ(f->labLandnr->Caption(), "123456");
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FrmTengiTest, LinkedUnitsOfAnotherRow) {
    frmTengi* f = openOverview();
    peer().expect(519, "2001235;123456;02;", 40).replyCode(100);
    // The three arguments are joined in this order, each closed by a semicolon, to make the
    // request text "2001235;123456;02;".
    owners::FyllaTengdarEiningar(QStringLiteral("2001235"), QStringLiteral("123456"), QStringLiteral("02"));
    EXPECT_EQ(f->sprBrein->GetText(5, 1), "");   // cleared, and nothing said
    // isEmpty() must be tested first, because last() may not be called on an empty list. A box is
    // tolerated as long as the last one does not mention the code 100.
    EXPECT_TRUE(boxes.boxes().isEmpty() || boxes.boxes().last().text.contains(u"100") == false);
}

TEST_F(FrmTengiTest, UnitsTabShowsTheUnitsOfTheParcel) {
    frmTengi* f = openOverviewShown();
    // The three units cover the three outcomes of the code list in column 16: an empty field 20
    // gives the first entry, "5" finds "5: Timbur", and "x" matches nothing and leaves the cell
    // empty.
    expectUnits({unit("2001234", "010101", "1012345"), unit("2001235", "020101", "", "5", "L"),
                 unit("2001236", "030101", "", "x")});
    tab(f, 1);
    adapters::SpreadGrid& g = *f->sprFaste;
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.GetText(1, 1), "2001234");
    // Field 2 is split after its first two digits: "010101" is shown as "01 0101".
    EXPECT_EQ(g.GetText(2, 1), "01 0101");
    EXPECT_EQ(g.GetText(3, 1), "01 Íbúð");
    EXPECT_EQ(g.GetText(5, 1), "120m2");        // the blank of field 7 is trimmed away
    EXPECT_EQ(g.GetText(16, 1), "1: Steypa");   // an empty code takes the first entry
    EXPECT_EQ(g.GetText(19, 1), " ");           // an empty kind of land the blank one
    EXPECT_EQ(g.GetText(16, 2), "5: Timbur");
    EXPECT_EQ(g.GetText(19, 2), "L: Lóð");
    EXPECT_EQ(g.GetText(16, 3), "");            // a code no entry begins with
    EXPECT_EQ(g.GetText(22, 1), "1012345");
    // A column may be hidden by its flag or by a width of zero, and either is accepted.
    EXPECT_TRUE(g.ColHidden(8) || g.ColWidth(8) == 0);
    EXPECT_TRUE(g.isLocked(3, 2));
    EXPECT_TRUE(f->butSum->isEnabled());

    // a double click without the right to change structure parts opens nothing
    pointer::doubleClickCell(g, 1, 1);
    // No reply is queued for the double click, so a request sent by it would have nothing to
    // answer it.
    EXPECT_EQ(link.problems(), "");
}

TEST_F(FrmTengiTest, DoubleClickOnAUnitOpensItForChange) {
    frmTengi* f = openOverviewShown();
    expectUnits({unit("2001234", "010101", "1012345")});
    tab(f, 1);
    // Set after the grid is loaded but before the double click, which is the moment the right
    // matters.
    core::session().gRettBreytaStofnhluta = true;
    // The third part, 01, is field 3 of the unit. The parts that are not narrowed down are sent as
    // "* ", and the unit number closes the key.
    peer().expect(661, "F;123456;01;* ;* ;2001234;", 1).replyCode(100);
    pointer::doubleClickCell(*f->sprFaste, 1, 1);
    EXPECT_EQ(status.message(), "Villa: (100) lesa faste");
    // One unit leaves row 2 empty. Request 661 was queued once and is used up, so this click must
    // not send another.
    pointer::doubleClickCell(*f->sprFaste, 1, 2);   // the empty row
}

// "Breyta staðfangi" of the popup a right click on a chosen unit number opens: the parcel's names listed
// in the name picker, one chosen there by a double click, the question answered.
TEST_F(FrmTengiTest, SetAddressOnTheChosenUnits) {
    MainMenus menus;
    const QString item = QStringLiteral("mnubreytastadfangi");
    search::installHooks();   // the real name picker
    frmTengi* f = openOverviewShown();
    expectUnits({unit("2001234", "010101", "1012345"), unit("2001235", "020101", ""), unit("2001236", "030101", "")});
    tab(f, 1);
    adapters::SpreadGrid& g = *f->sprFaste;
    // the picker lists the parcel's names; the entry is double-clicked, or the picker left by "Til baka"
    auto names = [&](int entry) {
        peer().expect(648, "123456;1;", 40).list({"Sandholt 1;1012345;", "Sandholt 2;8001;"});
        // The entry is captured by value because the handler runs later, when names() has already
        // returned.
        boxes.onDialog(QStringLiteral("frmLHeiti"), [entry](QDialog& d) {
            auto& picker = static_cast<search::frmLHeiti&>(d);
            if (entry < 0) QTest::mouseClick(picker.Command1, Qt::LeftButton);
            else pointer::doubleClickRow(*picker.lstHeiti, picker.lstHeiti->item(entry));
        });
    };
    chooseUnits(g, 1, 2);
    names(1);
    boxes.answer(6);
    // The second part is the length of the list that follows: "2001234#2001235#" is two numbers of
    // 7 digits with a # after each, 2 * 8 = 16. With one unit, as further down, it is 8.
    peer().expect(787, "1;16;2001234#2001235#;", 0).replyOk();
    // 8001 belongs to entry 1, the second name in the picker's list. This request follows 787, and
    // the units are fetched again only after both have been accepted.
    peer().expect(889, "8001;", 0).replyOk();
    expectUnits({unit("2001234", "010101", "8001")});
    menus.choose(item, [&] { click(g, 1, 1, Qt::RightButton); });
    peer().sync();
    // The popup and the item chosen in it have different names: mnubreytastafang is the menu,
    // mnubreytastadfangi the entry.
    EXPECT_EQ(menus.popups, QStringList{"mnubreytastafang"});
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The question names the picked address and then lists the chosen units, one to a line ended
    // by \r, with the number, the split field 2 and the kind set apart by two blanks.
    EXPECT_EQ(boxes.boxes()[0].text,
              "Setja staðfang Sandholt 2 á eftirfarandi matseiningar:\r2001234  01 0101  Íbúð\r2001235  02 0101  Íbúð\r");
    EXPECT_EQ(boxes.boxes()[0].style, 4);
    // The new value comes from the reloaded unit record, so this also shows that the reload took
    // place.
    EXPECT_EQ(g.GetText(22, 1), "8001");
    // The picker's result is shared state; it has to be back at 0 so that this choice is not taken
    // for the next one.
    EXPECT_EQ(core::pickers().gValinnKodi, 0);

    // refused
    boxes.clear();
    // A plain click reduces the selection from two units to the first, which is why the next 787
    // carries a single number.
    click(g, 1, 1);
    names(1);
    boxes.answer(6);
    peer().expect(787, "1;8;2001234#;", 0).replyOk();
    // The first request is accepted and the second refused. No units are queued, as a refusal must
    // not lead to a reload.
    peer().expect(889, "8001;", 0).replyCode(7);
    menus.choose(item, [&] { click(g, 1, 1, Qt::RightButton); });
    peer().sync();
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að breyta staðfangi ");

    // No, or nothing picked: nothing sent
    boxes.clear();
    names(1);
    boxes.answer(7);
    menus.choose(item, [&] { click(g, 1, 1, Qt::RightButton); });
    // Leaving the picker without a name must end the action before the question, so no answer is
    // queued. The two runs together therefore show one box, the one answered with No.
    names(-1);
    menus.choose(item, [&] { click(g, 1, 1, Qt::RightButton); });
    peer().sync();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(adapters::globalForm<search::frmLHeiti>().isLoaded());
}

TEST_F(FrmTengiTest, RightClickOnAChosenUnitNumberShowsTheAddressMenu) {
    MainMenus menus;
    // A reference, so that the check inside the lambda below sees the popups recorded up to that
    // moment.
    const QStringList& shown = menus.popups;
    frmTengi* f = openOverviewShown();
    expectUnits({unit("2001234", "010101", "1012345"), unit("2001235", "020101", "")});
    tab(f, 1);
    adapters::SpreadGrid& g = *f->sprFaste;
    // Rows 1 and 2 of columns 2 and 3 are chosen, leaving column 1 out. The first right click
    // below must then open nothing, although it lands on a unit number.
    chooseUnits(g, 1, 2, 2, 3);
    // every popup dismissed
    menus.choose(QString(), [&] {
        click(g, 1, 1, Qt::RightButton);   // only other columns chosen
        click(g, 1, 1);                    // not the right button
        // Leaves the number in row 2 as the chosen one, so the last right click, on row 1, shows
        // that the press need not be on the chosen row.
        click(g, 1, 2);
        click(g, 3, 1, Qt::RightButton);   // not column 1
        EXPECT_TRUE(shown.isEmpty());
        click(g, 1, 1, Qt::RightButton);   // a chosen number in the column, whichever row the press is on
    });
    EXPECT_EQ(shown, QStringList{"mnubreytastafang"});
    // The right press has made its own row the current one, though the chosen number was in row 2.
    EXPECT_EQ(g.Row(), 1);
}

TEST_F(FrmTengiTest, RecomputeSumsAsksAndReloadsTheUnits) {
    frmTengi* f = openOverviewShown();
    // Starting from an empty list makes the reload visible: the grid goes from 1 row to 2.
    expectUnits({});
    tab(f, 1);
    boxes.answer(6);
    // The sums are recomputed first and the units fetched after that; the same key, semicolon
    // included, appears in the question.
    peer().expect(505, "123456;", 0).replyOk();
    expectUnits({unit("2001234", "010101", "")});
    pointer::clickButton(f->butSum);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes()[0].text, "Endurreikna summur á fasteignir 123456;");
    EXPECT_EQ(boxes.boxes()[0].style, 36);
    EXPECT_EQ(f->sprFaste->MaxRows(), 2);

    // refused: the code explained, no reload
    boxes.clear();
    boxes.answer(6);
    // No units are queued after this refusal, so the two rows of the earlier fetch have to stay.
    peer().expect(505, "123456;", 0).replyCode(7);
    pointer::clickButton(f->butSum);
    EXPECT_EQ(f->sprFaste->MaxRows(), 2);
    // No: nothing sent
    boxes.answer(7);
    pointer::clickButton(f->butSum);
}

TEST_F(FrmTengiTest, ConfirmationNeedsTheRightAndTheWorkDatabase) {
    frmTengi* f = openOverview();
    QStringList run;
    // Stands in for the validation run and records its two arguments. It refers to the local list,
    // so it may be called only while this test is running.
    core::deliveryHooks().Villuleit = [&](const QString& l, const QString& b) { run << l + u'|' + b; };
    struct Case { const char* name; bool right; int grunnur; bool runs; };
    // The first two cases each lack one condition and the last has both, so a check that dropped
    // either condition would fail here.
    const Case cases[] = {{"no right", false, 1, false}, {"register", true, 0, false}, {"work database", true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        run.clear();
        core::session().gRettStadfestaMannvirki = c.right;
        core::session().gGrunnur = c.grunnur;
        QTest::mouseClick(f->butStadfesting, Qt::LeftButton);
        if (c.runs) {
            EXPECT_EQ(run, QStringList{"123456|L123456"});
            // The municipality shown in the header is handed to the validation run through the
            // session, not as an argument.
            EXPECT_EQ(core::session().gHeitiSveitarfelags, "Kópavogur");
            EXPECT_TRUE(boxes.boxes().isEmpty());
        } else {
            EXPECT_TRUE(run.isEmpty());
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].text, "Ekki næg réttindi");
            EXPECT_EQ(boxes.boxes()[0].style, 0);
        }
    }
    // The session outlives this test body, so the database choice is put back to 0.
    core::session().gGrunnur = 0;
}

// A double click on "&Staðfesta" runs the validation once, the register slow or quick.
TEST_F(FrmTengiTest, ADoubleClickOnConfirmationRunsItOnce) {
    frmTengi* f = openOverview();
    core::session().gRettStadfestaMannvirki = true;
    core::session().gGrunnur = 1;
    int runs = 0;
    core::deliveryHooks().Villuleit = [&](const QString& l, const QString&) {
        ++runs;
        // the validation run's first request, the explanations of the parcel's errors
        core::SendaBeidni(292, core::RequestText{core::number(7), core::raw(l)}, 40);
        QString record;
        // Reads until there are no more records or one begins with &&&, so the reply is used up
        // before the handler returns.
        while (core::getRec(record, 350) == 0 && !record.startsWith(QLatin1String("&&&"))) {}
    };
    for (const bool slow : {true, false}) {
        SCOPED_TRACE(slow ? "slow" : "quick");
        runs = 0;
        // The slow pass holds the reply for 150 ms, so the first click is still waiting for it
        // when the second can arrive; the quick pass tests a second click after the run is over.
        // The request is queued once for each pass, so a second run would also find no reply.
        peer().expect(292, "7;123456;", 40).list({}).delayMs(slow ? 150 : 0);
        pointer::doubleClickLater(f->butStadfesting, 80, slow ? std::function<void()>() : [] { QApplication::processEvents(); });
        // Gives a late second click the chance to be handled before the runs are counted.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(link.problems(), "");
    }
    core::session().gGrunnur = 0;
}

TEST_F(FrmTengiTest, DocumentsReportOfTheUnitElseOfTheParcel) {
    frmTengi* f = openOverviewShown();
    QStringList printed;
    core::reportHooks().PrentaSkjolAEign = [&](const QString& k) { printed << k; };
    expectUnits({unit("2001234", "010101", "")});
    tab(f, 1);
    click(*f->sprFaste, 1, 1);
    QTest::mouseClick(f->cmdSkodaSkjol, Qt::LeftButton);
    // Row 2 is the empty row after the single unit. With no unit number there, the report is asked
    // for the parcel instead.
    click(*f->sprFaste, 1, 2);
    QTest::mouseClick(f->cmdSkodaSkjol, Qt::LeftButton);
    EXPECT_EQ(printed, (QStringList{"2001234", "123456"}));
}

TEST_F(FrmTengiTest, TheWindowKeepsItsLeastSizeAndLaysOutByTheTab) {
    frmTengi* f = openOverview();
    // Smaller than the window allows in both directions, so the least size has to take effect.
    f->resize(400, 300);
    QCoreApplication::processEvents();
    // The limits are in twips, at 15 to a pixel: 16290 twips are 1086 pixels and 7185 are 479. The
    // 15 taken off allows for one pixel of rounding. The outer window is measured, because the
    // limit includes the frame.
    EXPECT_GE(adapters::pixelsToTwips(f->outerWindow()->width(), f), 16290 - 15);
    EXPECT_GT(adapters::pixelsToTwips(f->outerWindow()->height(), f), 7185 - 15);
    const int tabH = adapters::Height(f->tabLod);
    // Button and grid follow the tab's height by fixed distances, while Command1 keeps 100 twips
    // between its lower edge and the bottom of the form.
    EXPECT_NEAR(adapters::Top(f->butTengja), tabH - 795, 15);
    EXPECT_NEAR(adapters::Height(f->sprFaste), tabH - 1200, 15);
    EXPECT_NEAR(adapters::Top(f->Command1), f->ScaleHeight() - (adapters::Height(f->Command1) + 100), 15);
}

// "Til baka", and Esc which presses it, close an open link panel first and the window next; the close box
// leaves the window at once, panel and all.
TEST_F(FrmTengiTest, BackClosesTheLinkPanelFirstTheCloseBoxTheWindow) {
    enum class By { TilBaka, Esc, CloseBox };
    for (const By by : {By::TilBaka, By::Esc, By::CloseBox}) {
        SCOPED_TRACE(by == By::TilBaka ? "Til baka" : by == By::Esc ? "Esc" : "the close box");
        // the link panel opened for the unit without a number on the third link row
        frmTengi* f = openOverviewShown();
        // The third link has no unit number, and it is sent as 0.
        peer().expect(519, "0;123456;03;", 40).list({});
        click(*f->sprStengi, 1, 3);
        peer().expect(352, "123456;030101;", 40).list({});
        QTest::mouseClick(f->butTengja, Qt::LeftButton);
        ASSERT_TRUE(adapters::Visible(f->panTengi));
        const auto leave = [&] {
            // The key goes to the widget that has the focus, as it would for a user, and to the
            // window itself when none has it.
            if (by == By::TilBaka) pointer::clickButton(f->Command1);
            else if (by == By::Esc) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape);
            else f->close();
            // A deferred delete normally waits for the event loop, which this test body never
            // returns to. Without sending it here the closed window could still count as loaded.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        leave();
        // For the button and Esc the first leave closes only the panel, so a second one is needed
        // for the window. The close box needs just one.
        if (by != By::CloseBox) {
            EXPECT_FALSE(adapters::Visible(f->panTengi));
            ASSERT_NE(frmTengi::ifLoaded(), nullptr);
            leave();
        }
        // The window may be deleted by now, so the question goes to ifLoaded() and f is not
        // touched again.
        EXPECT_EQ(frmTengi::ifLoaded(), nullptr);
    }
}

// The overview loaded from the server and shown at its design size: the links and their units (both grids
// of the first tab), then the properties and owners, every heading and one-line cell whole in the grids'
// own letters and the longest texts in sight unscrolled.
TEST_F(FrmTengiTest, BothTabsShowTheirLoadedTextsWhole) {
    frmTengi* f = openOverview();
    ASSERT_NE(f, nullptr);
    // The qualified name calls the show of QWidget itself, whatever the form declares under the
    // same name.
    f->QWidget::show();
    QApplication::processEvents();
    QStringList cuts;
    // The helpers return one text for each finding. They are collected across the grids so that a
    // failure lists them together.
    cuts << gridTextCuts(f->sprStengi, "sprStengi") << textsOutOfSight(f->sprStengi, {"01-0101", "Einbýlishús", "2001234"}, "sprStengi");
    cuts << gridTextCuts(f->sprBrein, "sprBrein") << textsOutOfSight(f->sprBrein, {"L", "01-0101", "Einbýlishús", "512"}, "sprBrein");

    const std::string eign = record({{1, "F0"}, {2, "2001234"}, {3, "010101"}, {4, "Íbúð"}, {5, "1012345"},
                                     {6, "120.5"}, {7, "30000000"}, {8, "45000000"}, {9, "1110"}, {10, "x"},
                                     {11, "Sandholt 1"}},
                                    11);
    const std::string owner = record({{1, "E"}, {2, "001"}, {3, "0101302989"}, {4, "Húsfélagið Aðalgötu 1"}, {5, "12.5"},
                                      {9, "15.03.2020"}, {11, "15.03.2020"}, {13, "2001234"}},
                                     13);
    peer().expect(539, "1012345", 40).list({eign, owner});
    peer().expect(684, "2001234;", 1).replyOk().record("Sandholt 1, íbúð");
    tab(f, 2);
    QApplication::processEvents();
    cuts << gridTextCuts(f->FastSpread, "FastSpread")
         << textsOutOfSight(f->FastSpread, {"F2001234", "010130-2989", "Húsfélagið Aðalgötu 1", "15.03.2020"}, "FastSpread");
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));

    for (adapters::SpreadGrid* g : {f->sprStengi, f->sprBrein, f->FastSpread})
        cuts << cellsNotKeepingWhatFits(g, g->objectName());
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));

    // the totals under the grid: each value on its caption's line, the two side by side
    ASSERT_TRUE(f->frmSummur->isVisible());
    // Finds where the text itself begins, since labels of different height or alignment can share
    // a line. In a content area 21 high with a font 13 high the offset is 4 when centred, 8 at the
    // bottom and 0 at the top. The result is mapped to the window so that labels can be compared.
    const auto textTop = [](QLabel* l) {
        const QRect r = l->contentsRect();
        const int high = l->fontMetrics().height();
        const int inside = l->alignment() & Qt::AlignVCenter ? (r.height() - high) / 2 : l->alignment() & Qt::AlignBottom ? r.height() - high : 0;
        return l->mapTo(l->window(), r.topLeft()).y() + inside;
    };
    for (QLabel* value : {static_cast<QLabel*>(f->labSBruni), static_cast<QLabel*>(f->FjFastTxt),
                          static_cast<QLabel*>(f->fSumTxt2), static_cast<QLabel*>(f->fSumTxt1)}) {
        SCOPED_TRACE(value->objectName().toStdString());
        QLabel* caption = nullptr;
        for (QLabel* l : f->frmSummur->findChildren<QLabel*>())
            if (l->objectName().isEmpty() && l->geometry().right() + 1 == value->geometry().left()) caption = l;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(textTop(value), textTop(caption));
        EXPECT_FALSE(caption->geometry().intersects(value->geometry()));
    }
}

TEST_F(FrmTengiTest, OwnersTabListsThePropertiesUnitsAndOwners) {
    frmTengi* f = openOverviewShown();
    const std::string eign = record({{1, "F0"}, {2, "2001234"}, {3, "010101"}, {4, "Íbúð"}, {5, "1012345"},
                                     {6, "120.5"}, {7, "30000000"}, {8, "45000000"}, {9, "1110"}, {10, "x"},
                                     {11, "Sandholt 1"}},
                                    11);
    // This unit has 1 in field 24 and is listed as kind A; the one below has 0 there and is listed
    // as U.
    const std::string adal = record({{1, "F"}, {2, "2001234"}, {3, "123456"}, {4, "01"}, {7, "010101"}, {8, "Íbúð"},
                                     {11, "120.5"}, {12, "m2"}, {17, "30000000"}, {18, "20000000"}, {19, "5000000"},
                                     {21, "2001234"}, {22, "1012345"}, {24, "1"}, {25, "01 0101"}},
                                    25);
    const std::string land = record({{1, "F"}, {2, "2001240"}, {3, "123457"}, {4, "02"}, {7, "020101"}, {11, "12.5"},
                                     {12, "ha"}, {17, "1000"}, {18, "1000.4"}, {19, "0"}, {21, "2001240"}, {24, "0"}},
                                    25);
    auto owner = [&](const char* nr) {
        return record({{1, "E"}, {2, nr}, {3, "0101302989"}, {4, "Jón"}, {5, "50"}, {9, "01.01.2000"},
                       {11, "02.02.2000"}, {13, "2001234"}},
                      13);
    };
    // The owners differ only in their number, which shows in column 16: 001 gives E, 305 gives G
    // and 905 leaves it empty.
    peer().expect(539, "1012345", 40).list({eign, adal, land, owner("001"), owner("305"), owner("905")});
    peer().expect(684, "2001234;", 1).replyOk().record("Sandholt 1, íbúð");
    tab(f, 2);
    adapters::SpreadGrid& g = *f->FastSpread;
    // Six records and the one empty row at the end.
    EXPECT_EQ(g.MaxRows(), 7);
    EXPECT_EQ(f->Caption(), "Yfirlit - eignir og eigendur, Sandholt, L123456");
    QStringList kinds;
    for (int r = 1; r <= 7; ++r) kinds << g.GetText(15, r);
    EXPECT_EQ(kinds, (QStringList{"F", "A", "U", "E", "E", "E", ""}));
    EXPECT_EQ(g.GetText(1, 1), "F2001234");
    EXPECT_EQ(g.GetText(4, 1), "1110 Íbúð");
    EXPECT_EQ(g.GetText(5, 1), "120,5");
    EXPECT_EQ(g.GetText(6, 1), "m²");
    EXPECT_EQ(g.GetText(3, 2), "01-0101");
    EXPECT_EQ(g.GetText(6, 3), "ha");
    EXPECT_EQ(g.GetText(1, 4), "010130-2989");
    EXPECT_EQ(g.GetText(16, 4), "E");
    EXPECT_EQ(g.GetText(16, 5), "G");
    EXPECT_EQ(g.GetText(16, 6), "");
    EXPECT_EQ(g.GetText(14, 4), "2001234");
    // Font and colours are read from the current cell, so row and column are set first. The later
    // checks move only the row and stay in column 2.
    g.setRow(1);
    g.setCol(2);
    EXPECT_TRUE(g.FontBold());
    EXPECT_EQ(g.ForeColor(), adapters::RGB(128, 0, 0));
    EXPECT_EQ(g.BackColor(), adapters::vbcolor::White);
    g.setRow(2);
    EXPECT_FALSE(g.FontBold());
    g.setRow(4);
    EXPECT_EQ(g.ForeColor(), adapters::RGB(0, 0, 128));
    EXPECT_EQ(f->FjFastTxt->Caption(), "1");
    EXPECT_EQ(f->fSumTxt2->Caption(), " 12,5");
    // Fields 18 and 19 of both units are added: 20,000,000 + 5,000,000 + 1,000.4 + 0 =
    // 25,001,000.4, shown without decimals.
    EXPECT_EQ(f->fSumTxt1->Caption(), "25.001.000");
    // Field 17 of both units: 30,000,000 + 1,000.
    EXPECT_EQ(f->labSBruni->Caption(), "30.001.000");
    EXPECT_EQ(f->labHeiti->Caption(), "Sandholt 1, íbúð");
    EXPECT_EQ(f->frmSummur->Caption(), "Sandholt");
    EXPECT_TRUE(adapters::Visible(f->frmSummur));
    EXPECT_FALSE(f->butEEyda->isEnabled());
    EXPECT_FALSE(adapters::Visible(f->cmdEndursaekja));
    EXPECT_EQ(core::session().gLandeignarlykill, "123456");
    // The last filled row: six here, and two in the next test, which lists two records.
    EXPECT_EQ(core::session().gEigandaRod, 6);
}

TEST_F(FrmTengiTest, AValueThatIsNoNumberShowsTheErrorBoxAndTheFillGoesOn) {
    frmTengi* f = openOverview();
    const std::string eign = record({{1, "F0"}, {2, "2001234"}, {3, "010101"}, {5, "1012345"}, {6, ""},
                                     {7, "30000000"}, {8, "45000000"}, {11, "Sandholt 1"}},
                                    11);
    // The empty field 18 is the second value that is no number; the first is the empty size, field
    // 6, of the record above. Each causes one box.
    const std::string adal = record({{1, "F"}, {2, "2001234"}, {3, "123456"}, {4, "01"}, {7, "010101"}, {8, "Íbúð"},
                                     {17, "30000000"}, {18, ""}, {19, "5000000"}, {21, "2001234"}, {24, "1"}},
                                    25);
    peer().expect(539, "1012345", 40).list({eign, adal});
    peer().expect(684, "2001234;", 1).replyOk().record("Sandholt 1");
    owners::Leit_Faste(QStringLiteral("1012345"), *f);
    adapters::SpreadGrid& g = *f->FastSpread;
    EXPECT_EQ(boxes.texts().filter(QRegularExpression(QStringLiteral("^Villa: 13 "))).size(), 2)
        << boxes.texts().join("|").toStdString();
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(g.GetText(5, 1), "") << "no size";
    // Columns 7 and 8 take fields 8 and 7, in that order, and both are still filled after the size
    // has failed.
    EXPECT_EQ(g.GetText(7, 1), "45.000.000");
    EXPECT_EQ(g.GetText(8, 1), "30.000.000");
    EXPECT_EQ(g.GetText(8, 2), "30.000.000");
    EXPECT_EQ(g.GetText(15, 2), "A");
    EXPECT_EQ(f->labSBruni->Caption(), "30.000.000");
    // The unreadable field 18 adds nothing, but field 19 of the same record is still added, which
    // leaves 5,000,000.
    EXPECT_EQ(f->fSumTxt1->Caption(), "5.000.000");
    EXPECT_EQ(f->FjFastTxt->Caption(), "1");
    EXPECT_EQ(core::session().gEigandaRod, 2);
}

TEST_F(FrmTengiTest, APropertyOfNameNumberTwoIsYellow) {
    frmTengi* f = openOverview();
    struct Case { const char* heinum; long back; };
    // "20" begins with the same digit but stays white, so the whole number has to match.
    for (const Case& c : {Case{"2", adapters::vbcolor::Yellow}, Case{"20", adapters::vbcolor::White}}) {
        SCOPED_TRACE(c.heinum);
        peer().expect(539, "1012345", 40).list({record({{1, "F0"}, {2, "2001234"}, {5, c.heinum}, {6, "0"},
                                                        {7, "0"}, {8, "0"}}, 11)});
        peer().expect(684, "2001234;", 1).replyOk().record("x");
        owners::Leit_Faste(QStringLiteral("1012345"), *f);
        f->FastSpread->setRow(1);
        f->FastSpread->setCol(3);
        EXPECT_EQ(f->FastSpread->BackColor(), c.back);
        EXPECT_EQ(f->FastSpread->GetText(5, 1), "");   // no size
    }
    // refused: the grid cleared
    peer().expect(539, "1012345", 40).replyCode(100);
    owners::Leit_Faste(QStringLiteral("1012345"), *f);
    EXPECT_EQ(status.message(), "Færsla fannst ekki");
    EXPECT_EQ(f->FastSpread->GetText(1, 1), "");
}

TEST_F(FrmTengiTest, AUnitsOwnNameNumberListsItsPropertiesUnderItsName) {
    frmTengi* f = openOverviewShown();
    expectUnits({unit("2001234", "010101", "8001")});
    tab(f, 1);
    // The unit has to be current before the switch to tab 2, because its name number, 8001, then
    // replaces the parcel's 1012345 in the request.
    click(*f->sprFaste, 1, 1);
    // The name of 8001 is looked up before its properties are listed, and it becomes the heading
    // of the totals.
    peer().expect(684, "8001;", 1).replyOk().record("Sandholt 2");
    peer().expect(539, "8001", 40).list({});
    tab(f, 2);
    EXPECT_EQ(f->labHeinum->Caption(), "8001");
    EXPECT_EQ(f->frmSummur->Caption(), "Sandholt 2");
}

// The unit requests the overview sends through the unit procedures.
TEST_F(FrmTengiTest, UnitFetchAndCreate) {
    peer().expect(661, "F;123456;*;* ;* ;2001234;", 1).replyCode(100);
    // The three empty strings go out as "*", "* " and "* ", so the unit is found by parcel and
    // unit number alone.
    properties::SaekjaMatseiningu(QStringLiteral("123456"), QString(), QString(), QString(), 0, true,
                                  QStringLiteral("2001234"), QStringLiteral("Yfirlit"));
    EXPECT_EQ(status.message(), "Villa: (100) lesa faste");

    OwnersIdleTimer timer;
    peer().expect(570, "2001234;123456;01", 0).replyOk();
    // The blanks at the end are cut off before sending, so the peer sees "2001234;123456;01".
    EXPECT_TRUE(properties::StofnaMatseiningu(core::RequestText::bare({core::joined(QStringLiteral("2001234;123456;01   "))})));
    // The idle timer is switched off for the length of the request and on again afterwards.
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));

    // With the link closed the call has to fail with false and one box.
    link.close();
    core::session().gTengi = 0;
    boxes.clear();
    EXPECT_FALSE(properties::StofnaMatseiningu(core::RequestText::bare({core::joined(QStringLiteral("2001234;"))})));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(boxes.boxes()[0].text.isEmpty());
    // The timer has to be running again after the failure too.
    EXPECT_EQ(timer.switches.last(), true);
}

}  // namespace
