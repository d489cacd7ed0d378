#include "registrationfixture.h"

#include "fixedclock.h"
#include "formroutines.h"
#include "frmLHeiti.h"
#include "mainframe.h"
#include "mdiframe.h"
#include "pointer.h"
#include "searchhooks.h"
#include "fpedit.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vbtab.h"

#include <QApplication>
#include <QTest>

namespace {

using registration::frmNyRein;
using registration::frmNyRein2;
using registration::kRed;

// The work table's "Skoða í Vistrel" opens the view of the same structure in the valuation database.
TEST_F(RegistrationTest, OpeningTheViewFetchesTheRoomsFromTheValuationDatabase) {
    frmNyRein* work = openActive();
    ASSERT_NE(work, nullptr);
    peer().expect(109, "0", 0).replyOk();
    expectViewLists();
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12a");
    peer().expect(250, "123456;01;", 40).list({"Athugasemd;1;"});
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    peer().expect(109, "0", 0).replyOk();            // shown: it becomes the active window
    QTest::mouseClick(work->skraningIVQ, Qt::LeftButton);
    QApplication::processEvents();
    peer().sync();
    frmNyRein2* v = frmNyRein2::ifLoaded();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Caption(), "VQ  L123456-01 Rými - stærðir,Laugavegur 12a");
    EXPECT_EQ(v->Label4->Caption(), "Landeignanr:");
    EXPECT_EQ(v->labLandnr->toolTip(), "Landnúmer lóðar");
    EXPECT_EQ(v->sprEiningar(0)->GetText(2, 1), "0101");
    EXPECT_EQ(v->sprAth->GetText(1, 1), "Athugasemd");
    EXPECT_EQ(v->datSkranDags->Text(), "01.02.2024");
    EXPECT_EQ(core::session().gGrunnur, 0);

    // another window of the program takes the activation, then the view has it back
    peer().expect(109, "1", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    adapters::VbForm other(QStringLiteral("frmAnnad"));
    other.Show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(core::session().gGrunnur, 1);
    v->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(core::session().gGrunnur, 0);
    other.Unload();

    // closing it refreshes the structure list from the database current then
    QStringList refreshed;
    structures::structureHooks().FaMatshlutalista = [&](const QString& l, int g) {
        refreshed << l + u' ' + QString::number(g);
    };
    QTest::mouseClick(v->Command2(0), Qt::LeftButton);
    EXPECT_EQ(frmNyRein2::ifLoaded(), nullptr);
    structures::structureHooks().FaMatshlutalista = {};   // the work table closes after the test
    ASSERT_EQ(refreshed.size(), 1);
    EXPECT_TRUE(refreshed[0].startsWith("123456 "));
}

// The view's pages as it fetches them when they are chosen.
TEST_F(RegistrationTest, ViewFetchesDifferFromTheWorkTables) {
    frmNyRein2* v = shownView(QStringLiteral("55"));
    ASSERT_NE(v, nullptr);
    // the room descriptions: the new rows left out, the changed ones red
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12");   // its name, at the first page chosen
    pointer::clickTab(*v->tabLysing, 2);
    peer().expect(417, "123456;01;", 40)
        .list({"0101\t12\tNý;n;", "0102\t12\tBreytt;v;", "0103\t12\tÓbreytt;;"});
    pointer::clickTab(*v->tabEin, 2);
    peer().sync();
    EXPECT_EQ(v->sprRlys->MaxRows(), 3);
    EXPECT_EQ(v->sprRlys->GetText(1, 1), "0102");
    EXPECT_EQ(colorOf(v->sprRlys, 1, 1), kRed);
    EXPECT_EQ(v->sprRlys->GetText(1, 2), "0103");
    EXPECT_NE(colorOf(v->sprRlys, 1, 2), kRed);

    peer().expect(254, "123456;01;", 40).list({"01\t0101\tÍbúð\t0001\tStigi\tH\t25"});
    pointer::clickTab(*v->tabLysing, 3);
    peer().sync();
    for (adapters::VbOption* o : v->optRegla.elements()) EXPECT_FALSE(o->Value());

    // a unit whose class the work table would open ("0")
    peer().expect(249, "123456;01;", 40)
        .list({"1\t01\t0101\t55\tHeiti\t310\tÍbúð\t\t2001234\tA\t1\t85,5\tm²\t250\t50;0;"});
    pointer::clickTab(*v->tabLysing, 5);
    peer().sync();
    EXPECT_TRUE(v->sprEignir->isLocked(10, 1));   // the view never opens the class
    EXPECT_EQ(v->labHeinum2->Caption(), "55");

    peer().expect(513, "123456;01;0;", 40).list({"a\tb", "c\td", "e\tf"});
    pointer::clickTab(*v->tabLysing, 4);
    peer().sync();
    adapters::SpreadGrid* s = v->sprEiningar(1);
    EXPECT_TRUE(s->GetText(1, 1).isEmpty());
    EXPECT_EQ(s->GetText(1, 2), "a");
    EXPECT_EQ(s->GetText(2, 4), "f");
}

TEST_F(RegistrationTest, AltDDeletesTheActiveRemarkLine) {
    frmNyRein2* v = shownView(QStringLiteral("55"));
    ASSERT_NE(v, nullptr);
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12");   // its name, at the first page chosen
    pointer::clickTab(*v->tabLysing, 2);
    std::vector<std::string> lines;
    for (int r = 1; r <= 5; ++r) lines.push_back("Lína " + std::to_string(r) + ";" + std::to_string(r) + ";");
    peer().expect(250, "123456;01;", 40).list(lines);
    pointer::clickTab(*v->tabEin, 1);
    peer().sync();
    adapters::SpreadGrid* g = v->sprAth;
    const int rows = g->MaxRows();
    ASSERT_EQ(g->GetText(1, 5), "Lína 5");
    const auto altD = [&](int row, Qt::KeyboardModifiers more = {}) {
        pointer::clickCell(*g, 1, row);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier | more);
        QApplication::processEvents();
    };
    struct Press {
        const char* name;
        Qt::KeyboardModifiers more;
        int mode;
    };
    for (const Press& p : {Press{"alt and shift", Qt::ShiftModifier, 1}, Press{"edit mode off", {}, 0},
                           Press{"ctrl and alt", Qt::ControlModifier, 1}}) {
        SCOPED_TRACE(p.name);
        core::session().gBreytingarhamur = p.mode;
        altD(3, p.more);
        EXPECT_EQ(g->MaxRows(), rows);
    }
    core::session().gBreytingarhamur = 1;
    peer().expect(611, "delete from einath where landnr = 123456 and mhlnr = '01' and lina = 3", 0).replyCode(54);
    altD(3);
    peer().sync();
    EXPECT_EQ(status.message(), "Villa : 54 eyða færslu");
    EXPECT_EQ(g->MaxRows(), rows);
    boxes.clear();

    peer().expect(611, "delete from einath where landnr = 123456 and mhlnr = '01' and lina = 3", 0).replyOk();
    altD(3);
    peer().sync();
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(g->MaxRows(), rows - 1);
    EXPECT_EQ(g->GetText(1, 3), "Lína 4");

    if (g->MaxRows() > 4) altD(g->MaxRows());   // the empty last row sends nothing
}

// The view's remarks are locked: text typed into a line changes nothing, so nothing is marked or stored,
// and leaving the last line adds none.
TEST_F(RegistrationTest, RemarkEditsAreMarkedAndNotStoredOnTheView) {
    frmNyRein2* v = shownView(QStringLiteral("55"));
    ASSERT_NE(v, nullptr);
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12");   // its name, at the first page chosen
    pointer::clickTab(*v->tabLysing, 2);
    peer().expect(250, "123456;01;", 40).list({"Fyrri lína;1;"});
    pointer::clickTab(*v->tabEin, 1);
    peer().sync();
    adapters::SpreadGrid* g = v->sprAth;
    const int rows = g->MaxRows();
    pointer::clickCell(*g, 1, 1);
    QTest::keyClicks(QApplication::focusWidget(), "Breytt");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(g->GetText(1, 1), "Fyrri lína");
    EXPECT_NE(colorOf(g, 1, 1), kRed);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    pointer::clickCell(*g, 1, g->MaxRows());
    QTest::keyClicks(QApplication::focusWidget(), "Nytt");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);   // past the last line
    QApplication::processEvents();
    EXPECT_EQ(g->MaxRows(), rows);
    peer().sync();   // nothing was sent
}

// The view's pickers: the name list opens by a double click on the name number, the usage codes by "?" in
// edit mode only; a choice shows in its cell and, once the view has the focus back, counts as a change of
// that column (the view stores nothing). Each picker takes the activation, and the view's database with it.
TEST_F(RegistrationTest, UnitPickersOfTheView) {
    search::installHooks();
    frmNyRein2* v = shownView();
    ASSERT_NE(v, nullptr);
    peer().expect(249, "123456;01;", 40).list({"2001234\t01\t0101\t\t\t310\tÍbúð;1;"});
    pointer::clickTab(*v->tabLysing, 5);
    adapters::SpreadGrid* g = v->sprEignir;
    const auto at = [&](int col, int row) { return g->viewport()->mapFrom(g, g->cellRect(col, row).center()); };
    const auto choose = [](adapters::VbList* list, int index) {
        const QPoint p = list->visualItemRect(list->item(index)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    };

    // the unit has no name number: the current cell is its number, so the list opens
    peer().expect(648, "123456;1;", 40).list({"Laugavegur 1;1234;", "Laugavegur 3;1236;"});
    peer().expect(109, "1", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    boxes.onDialog("frmLHeiti", [&](QDialog& d) { choose(static_cast<search::frmLHeiti&>(d).lstHeiti, 1); });
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at(4, 1));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at(4, 1));
    QApplication::processEvents();
    EXPECT_EQ(g->GetText(4, 1), "1236");
    EXPECT_EQ(core::session().gFaerslaBreytt, 4);
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
    EXPECT_TRUE(core::pickers().gMarkreitur.isNothing());

    // with the edit mode off "?" opens nothing; on, the usage codes from the cell's code
    core::session().gBreytingarhamur = 0;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at(6, 1));
    QTest::keyClick(QApplication::focusWidget(), '?');
    QApplication::processEvents();
    EXPECT_FALSE(boxes.dialogsShown().contains("frmNotk"));
    core::session().gBreytingarhamur = 1;
    peer().expect(170, "310;999;", 40).list({"310Íbúð", "311Sumarhús"});
    peer().expect(109, "1", 0).replyOk();
    peer().expect(109, "0", 0).replyOk();
    boxes.onDialog("frmNotk", [&](QDialog& d) { choose(static_cast<core::frmNotk&>(d).lstNotk, 1); });
    QTest::keyClick(QApplication::focusWidget(), '?');
    QApplication::processEvents();
    EXPECT_EQ(g->GetText(6, 1), "311");
    EXPECT_EQ(core::session().gFaerslaBreytt, 6);
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
    // leaving the row stores nothing from the view
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    peer().sync();
}

TEST_F(RegistrationTest, TheViewLoadsLockedWithItsLists) {
    core::session().gRettSkrSkraningartoflu = false;
    expectViewLists({});
    frmNyRein2* v = frmNyRein2::instance();
    keyed(v);
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að sækja byggingarstig"));
    EXPECT_TRUE(v->cmbAfst->Locked());
    EXPECT_EQ(v->txtIFjhaed->ControlType(), 1);
    EXPECT_EQ(v->datSkranDags->ControlType(), 1);
    EXPECT_TRUE(v->cmdSkrifaExcel->isHidden());
    EXPECT_EQ(v->cmbUndir->ListCount(), 6);
    EXPECT_EQ(v->cmbUndir->List(4), "5: Engar ");
    EXPECT_EQ(v->cmbUndir->List(5), " ");
    // every row the pages load is locked, every cell of it
    peer().expect(249, "123456;01;", 40)
        .list({"2001234\t01\t0101\t55\tHeiti\t310\tÍbúð;1;", "2001235\t01\t0102\t55\tHeiti\t310\tGeymsla;1;"});
    pointer::clickTab(*v->tabLysing, 5);
    ASSERT_EQ(v->sprEignir->MaxRows(), 2);
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= v->sprEignir->MaxCols(); ++col)
            EXPECT_TRUE(v->sprEignir->isLocked(col, row)) << col << "," << row;
}

// Whatever rows the view's pages fetch, a second fetch with more of them included, are locked, and typing
// into them changes nothing.
TEST_F(RegistrationTest, TheViewStaysReadOnlyWhateverRowsItsFetchesAdd) {
    frmNyRein2* v = shownView(QStringLiteral("55"));
    ASSERT_NE(v, nullptr);
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12");   // its name, at the first page chosen
    peer().expect(249, "123456;01;", 40).list({"2001234\t01\t0101\t55\tHeiti\t310\tÍbúð;1;"});
    pointer::clickTab(*v->tabLysing, 5);
    pointer::clickTab(*v->tabLysing, 2);   // its rooms page shows what it fetched before
    peer().expect(249, "123456;01;", 40)
        .list({"2001234\t01\t0101\t55\tHeiti\t310\tÍbúð;1;", "2001235\t01\t0201\t55\tHeiti\t310\tGeymsla;1;",
               "2001236\t01\t0301\t55\tHeiti\t310\tGeymsla;1;"});
    pointer::clickTab(*v->tabLysing, 5);
    adapters::SpreadGrid* g = v->sprEignir;
    ASSERT_EQ(g->MaxRows(), 3);
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= g->MaxCols(); ++col) EXPECT_TRUE(g->isLocked(col, row)) << col << "," << row;
    const QString before = g->GetText(7, 3);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(7, 3).center()));
    QTest::keyClicks(QApplication::focusWidget(), "xy");
    EXPECT_EQ(g->GetText(7, 3), before);
    EXPECT_EQ(g->EditText(), before);

    pointer::clickTab(*v->tabLysing, 2);   // its rooms page shows what it fetched before
    peer().expect(250, "123456;01;", 40).list({"Íbúð á 1. hæð;1;", "Geymsla í kjallara;2;"});
    pointer::clickTab(*v->tabEin, 1);
    for (int row = 1; row <= v->sprAth->MaxRows(); ++row) EXPECT_TRUE(v->sprAth->isLocked(1, row)) << row;
    EXPECT_GE(v->sprAth->MaxRows(), 2);
}

TEST_F(RegistrationTest, TheViewsStageFollowUpAndItsResizeLimits) {
    FixedClock clock(QDate(2026, 3, 4));
    core::session().gRettSkrSkraningartoflu = true;
    frmNyRein2* v = loadView();
    EXPECT_FALSE(v->cmdSkrifaExcel->isHidden());
    EXPECT_EQ(v->datSkranDags->ControlType(), 0);
    peer().expect(109, "0", 0).replyOk();   // shown: it becomes the active window
    v->Show();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    // on the structure's description, the registered one missing
    peer().expect(252, "123456;01;", 1).replyCode(100);
    pointer::clickTab(*v->tabBygg, 1);
    peer().sync();
    // the stage box is locked: keys in it choose no stage, so no stage date or year follows
    ASSERT_TRUE(v->cmbBstig->isVisible());
    const QString stage = v->cmbBstig->Text(), date = v->datBdags->Text(), year = v->txtPByggar->Text();
    for (const char* typed : {"4", "B"}) {
        SCOPED_TRACE(typed);
        v->cmbBstig->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        v->txtPByggar->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(v->cmbBstig->Text(), stage);
        EXPECT_EQ(v->datBdags->Text(), date);
        EXPECT_EQ(v->txtPByggar->Text(), year);
    }
    EXPECT_NE(date, "04.03.2026");

    const int h = v->tabLysing->height(), w = v->tabLysing->width();
    v->resizeTo(700, 4000);
    EXPECT_EQ(v->tabLysing->height(), h);
    EXPECT_EQ(v->tabLysing->width(), w);
    v->resizeTo(9000, 6000);
    EXPECT_EQ(adapters::pixelsToTwips(v->tabLysing->height(), v), adapters::pixelsToTwips(adapters::twipsToPixels(4020, v), v));
    EXPECT_EQ(adapters::pixelsToTwips(v->tabLysing->width(), v), adapters::pixelsToTwips(adapters::twipsToPixels(8780, v), v));
}

// At its design size the ownership page holds its grid, the rule frame beside it and "Skoða" 300 twips
// below it, none over another; the resize puts the back button and its label.
TEST_F(RegistrationTest, TheOwnershipPageAndTheBackButtonLieAsTheResizePutsThem) {
    frmNyRein2* v = shownView();
    ASSERT_NE(v, nullptr);
    peer().expect(249, "123456;01;", 40).list({"2001234\t01\t0101\t55\tLaugavegur 12\t310\tÍbúð;1;"});
    pointer::clickTab(*v->tabLysing, 5);
    peer().sync();
    QApplication::processEvents();
    const auto onForm = [v](QWidget* w) { return QRect(w->mapTo(v, QPoint(0, 0)), w->size()); };
    const QWidget* frame = v->findChild<QWidget*>(QStringLiteral("SSFrame1"));
    ASSERT_NE(frame, nullptr);
    const QRect grid = onForm(v->sprEignir), rule = onForm(const_cast<QWidget*>(frame)),
                skoda = onForm(v->findChild<QWidget*>(QStringLiteral("butSkoda")));
    const QRect page = onForm(v->tabLysing->page(5));
    EXPECT_FALSE(grid.intersects(rule)) << "grid " << grid.right() << " frame " << rule.left();
    EXPECT_TRUE(page.contains(grid) && page.contains(rule) && page.contains(skoda));
    EXPECT_NEAR(skoda.top() - (grid.bottom() + 1), adapters::twipsToPixels(300, v), 1);

    // the back button at the bottom right, the label 4410 twips to its left on its line, the workbook
    // button between them; none over the strips or another
    auto* lbVQ = v->findChild<QWidget*>(QStringLiteral("lbVQ"));
    ASSERT_NE(lbVQ, nullptr);
    const QWidget* outer = v->outerWindow();
    const int W = adapters::pixelsToTwips(outer->frameGeometry().width(), v);
    const int H = adapters::pixelsToTwips(outer->frameGeometry().height(), v);
    QWidget* back = v->Command2(0);
    EXPECT_NEAR(adapters::Left(back), W - adapters::Width(back) - 230, 15);
    EXPECT_NEAR(adapters::Top(back), H - adapters::Height(back) - 520, 15);
    EXPECT_EQ(adapters::Top(lbVQ), adapters::Top(back));
    EXPECT_NEAR(adapters::Left(lbVQ), adapters::Left(back) - 4410, 15);
    const QList<QWidget*> row = {back, lbVQ, v->cmdSkrifaExcel};
    for (QWidget* a : row) {
        EXPECT_TRUE(v->rect().contains(onForm(a))) << a->objectName().toStdString();
        EXPECT_FALSE(onForm(a).intersects(onForm(v->tabLysing))) << a->objectName().toStdString();
        for (QWidget* b : row)
            if (a != b) EXPECT_FALSE(onForm(a).intersects(onForm(b))) << a->objectName().toStdString() << " " << b->objectName().toStdString();
    }
}

TEST_F(RegistrationTest, DescriptionLabelsOfferTheHistoryOfTheWholeStructure) {
    frmNyRein2* v = shownView();
    ASSERT_NE(v, nullptr);
    // a main frame holding only the menu the labels pop up
    adapters::MdiFrame frame(QStringLiteral("Mat"));
    frame.menus()->addMenu(QStringLiteral("mnuTalvorn"), QStringLiteral("Talvorn"));
    core::setMainFrame(&frame);
    QStringList shown;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
        shown << m->objectName();
        return nullptr;
    });
    peer().expect(252, "123456;01;", 1).replyCode(100);   // the description's page, none registered
    pointer::clickTab(*v->tabBygg, 1);
    peer().sync();
    ASSERT_TRUE(v->Label1(12)->isVisible());
    QTest::mouseClick(v->Label1(3), Qt::LeftButton);
    EXPECT_TRUE(shown.isEmpty());
    QTest::mouseClick(v->Label1(12), Qt::RightButton);
    adapters::setPopupMenuHook({});
    core::setMainFrame(&main.window);
    EXPECT_EQ(shown, QStringList{"mnuTalvorn"});
    const core::Session& s = core::session();
    EXPECT_EQ(s.gMhlLandnr, "123456");
    EXPECT_EQ(s.gMhlNumer, "01");
    EXPECT_EQ(s.gMhlHaed, "  ");
    EXPECT_EQ(s.gMhlEining, "  ");
}

}  // namespace
