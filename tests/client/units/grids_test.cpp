#include "unitsfixture.h"

#include "fixedclock.h"
#include "frmBstig.h"
#include "frmNotk.h"
#include "gridfit.h"
#include "velja.h"
#include "vbtab.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

using units::frmBRein;

class GridsTest : public UnitsTest {
protected:
    static void put(adapters::SpreadGrid* g, int col, int row, const QString& text) { g->SetText(col, row, text); }
    static void click(adapters::SpreadGrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(col, row).center()));
    }
    // A picker's entry chosen as the user does, by a double click on it.
    static void choose(adapters::VbList* list, int index) {
        const QPoint at = list->visualItemRect(list->item(index)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Leaves (col, row) for another cell after a change, as the grid does; true when it was cancelled.
    static bool leave(frmBRein* f, adapters::SpreadGrid* g, int col, int row, int newCol, int newRow) {
        core::session().gBreytt = 1;
        bool cancel = false;
        if (g == f->sprVNot) f->sprVNot_LeaveCell(col, row, newCol, newRow, cancel);
        else if (g == f->sprBMat) f->sprBMat_LeaveCell(col, row, newCol, newRow, cancel);
        else f->sprBSkod_LeaveCell(col, row, newCol, newRow, cancel);
        return cancel;
    }
    FixedClock clock{QDate(2024, 6, 10)};
};

// The editor's three pages loaded from the server and shown at the design size: the units with their
// floors, the valuation rows and the inspection grades, every heading (the four-line ones too) and
// one-line cell whole in the grids' own letters.
TEST_F(GridsTest, EveryPageShowsItsLoadedTextsWhole) {
    frmBRein* f = opened({unit("01", "01", "85,5", "221", "40,2"), unit("01", "02", "6,2", "15")});
    f->show();
    QApplication::processEvents();
    QStringList cuts;
    cuts << gridTextCuts(f->sprVNot, "sprVNot") << textsOutOfSight(f->sprVNot, {"Íbúð", "310"}, "sprVNot");
    cuts << gridTextCuts(f->sprHaed, "sprHaed");
    peer().expect(342, "12345601", 40).list({unit("01", "01", "85,5", "221", "40,2")});
    f->tabRein->setTab(1);
    QApplication::processEvents();
    cuts << gridTextCuts(f->sprBMat, "sprBMat");
    peer().expect(343, "12345601", 40).list({"0101;1;;310;Íbúð;;;;;;01/02/2023;7;1A;2+B;3B;1;1A;1;12+A;12-B;1+A;1;"});
    f->tabRein->setTab(2);
    QApplication::processEvents();
    cuts << gridTextCuts(f->sprBSkod, "sprBSkod") << textsOutOfSight(f->sprBSkod, {"Íbúð", "12+A"}, "sprBSkod");
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
}

TEST_F(GridsTest, LeavingAChangedUnitRowStoresItAndLocksItsKey) {
    frmBRein* f = opened({unit("01", "01", "10")});
    adapters::SpreadGrid* g = f->sprVNot;
    put(g, 1, 2, QStringLiteral("0102"));
    put(g, 8, 2, QStringLiteral("100,0"));
    put(g, 14, 2, QStringLiteral("1,00"));
    put(g, 15, 2, QStringLiteral("0,80"));
    put(g, 16, 2, QStringLiteral("1,0000"));
    peer().expect(421, "0;123456;01;0102;;;;;;;100.0;;;;;;1.00;0.80;1.0000;0;80.0;;105;", 0).replyOk();
    EXPECT_FALSE(leave(f, g, 16, 2, 1, 3));
    EXPECT_EQ(g->GetText(18, 2), "80,0");
    EXPECT_EQ(g->GetText(17, 2), "0");
    EXPECT_TRUE(g->isLocked(1, 2));
    EXPECT_EQ(f->sprHaed->GetText(2, 1), "110,0");   // the floor sums rebuilt
    EXPECT_EQ(core::session().gBreytt, 0);
}

TEST_F(GridsTest, UnitColumnChecks) {
    struct Case {
        const char* name;
        int col;
        QString value;
        bool cancelled;
        QString status = {};
        int newRow = 3;
        QString kind = QStringLiteral("E");
    };
    const Case cases[] = {
        {"key already on the floor", 1, "0101", true, "Raðnúmer þegar til á hæð"},
        {"key of three characters", 1, "011", true, "Hæð og raðnúmer ekki í lagi"},
        {"key of three characters, same row", 1, "011", true, "Hæð og raðnúmer ekki í lagi", 2},
        {"property digit of two", 2, "12", true, ""},
        {"area class 8", 6, "8", true, "Ógild flokkun flatarmáls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = opened({unit("01", "02"), unit("02", "01"), unit("01", "01")}, c.kind);
        adapters::SpreadGrid* g = f->sprVNot;
        g->setMaxRows(5);
        put(g, c.col, 4, c.value);
        EXPECT_EQ(leave(f, g, c.col, 4, c.col, c.newRow == 2 ? 4 : c.newRow), c.cancelled);
        EXPECT_EQ(status.message(), c.status);
        EXPECT_EQ(core::session().gBreytt, 1);
        closeAll();
    }
}

TEST_F(GridsTest, UnitColumnDefaultsAndUsageText) {
    frmBRein* f = opened({unit("01", "01")});
    adapters::SpreadGrid* g = f->sprVNot;
    // A blank key left for another row drops the new row silently.
    EXPECT_FALSE(leave(f, g, 1, 2, 1, 3));
    EXPECT_EQ(core::session().gBreytt, 0);
    EXPECT_EQ(status.message(), "");

    put(g, 6, 1, QStringLiteral("7"));
    EXPECT_FALSE(leave(f, g, 6, 1, 7, 1));
    put(g, 2, 1, QStringLiteral("0"));
    put(g, 14, 1, QStringLiteral("2,50"));
    EXPECT_FALSE(leave(f, g, 14, 1, 15, 1));
    EXPECT_EQ(g->GetText(14, 1), "0,00");
    for (int col : {15, 16}) {
        put(g, col, 1, QString());
        EXPECT_FALSE(leave(f, g, col, 1, col + 1, 1));
    }
    EXPECT_EQ(g->GetText(15, 1), "1,00");
    EXPECT_EQ(g->GetText(16, 1), "1,0000");
    put(g, 4, 1, QStringLiteral("10"));
    peer().expect(171, "10;1;", 1).reply().record("Íbúðarhúsalóð");
    EXPECT_FALSE(leave(f, g, 4, 1, 5, 1));
    EXPECT_EQ(g->GetText(5, 1), "Íbúðarhúsalóð");
}

// "?" on the usage code opens the picker; the code chosen there by a double click counts as a change once
// the grid has the focus back, so leaving the row looks up its text and stores the row with it.
TEST_F(GridsTest, AUsageCodeChosenInThePickerIsStoredWhenTheRowIsLeft) {
    frmBRein* f = opened({unit("01", "01", "10"), unit("01", "02", "20")});
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    core::session().gBreytingarhamur = 1;
    adapters::SpreadGrid* g = f->sprVNot;
    click(g, 4, 1);
    peer().expect(170, "310;999;", 40).list({"311Fjölbýli", "312Raðhús"});
    boxes.onDialog(QStringLiteral("frmNotk"), [](QDialog& d) { choose(static_cast<core::frmNotk&>(d).lstNotk, 1); });
    QTest::keyClick(QApplication::focusWidget(), '?');
    QApplication::processEvents();
    EXPECT_EQ(boxes.dialogsShown(), QStringList{"frmNotk"});
    EXPECT_EQ(g->GetText(4, 1), "312");
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
    EXPECT_EQ(core::session().gBreytt, 1);

    peer().expect(171, "312;1;", 1).reply().record("Raðhús");
    peer().expectMatch(421, "0;123456;01;0101;[^;]*;[^;]*;312;Raðhús;.*", 0).replyOk();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    peer().sync();
    EXPECT_EQ(g->GetText(5, 1), "Raðhús");
    EXPECT_EQ(g->ActiveRow(), 2);
    EXPECT_EQ(core::session().gBreytt, 0);
}

// The scroll bar shows columns 1 or 11 first; an advance past the edge returns to column 1.
TEST_F(GridsTest, AnAdvancePastTheEdgeScrollsBackToTheFirstColumn) {
    frmBRein* f = opened({unit("01", "01")});
    f->HScroll1->setValue(1);
    f->sprVNot_Advance(true);
    EXPECT_EQ(f->HScroll1->Value(), 0);
}

TEST_F(GridsTest, DroppingAUnitOnTheBinDeletesIt) {
    frmBRein* f = opened({unit("01", "01", "1"), unit("01", "02", "2"), unit("02", "01", "4")});
    adapters::SpreadGrid* g = f->sprVNot;
    g->setActiveCell(1, 2);
    boxes.answer(6);
    peer().expect(579, "123456010102", 0).replyOk();
    f->Image1_DragDrop();
    EXPECT_EQ(boxes.texts(), QStringList{"Henda færslu ? 01-02"});
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(g->MaxRows(), 3);
    EXPECT_EQ(value(g, 1, 2), "0201");
    EXPECT_EQ(f->sprHaed->GetText(2, 1), "1,0");

    // Linked to a property: asked first; No keeps it.
    put(g, 17, 1, QStringLiteral("1"));
    g->setActiveCell(1, 1);
    boxes.clear();
    boxes.answer(7);
    f->Image1_DragDrop();
    EXPECT_EQ(boxes.texts(), QStringList{"Eining tengd fasteign, henda samt ?"});
    EXPECT_EQ(status.message(), "Færslu ekki hent");

    core::session().gGrunnur = 0;
    boxes.clear();
    f->Image1_DragDrop();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// The key's mask takes any character as the floor code: a ";" typed there is stored cleaned, and the
// dropped row's deletion key carries it the same way, twelve characters.
TEST_F(GridsTest, ASeparatorTypedAsTheFloorCodeStaysInTheKey) {
    core::session().gBreytingarhamur = 1;
    frmBRein* f = opened({unit("01", "01", "10")});
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    adapters::SpreadGrid* g = f->sprVNot;
    ASSERT_EQ(g->MaxRows(), 2);
    const auto onViewport = [g](int col, int row) { return g->viewport()->mapFrom(g, g->cellRect(col, row).center()); };
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, onViewport(1, 2));
    for (const char k : std::string(";101")) QTest::keyClick(QApplication::focusWidget(), k);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // the key cleaned, then the other 17 cells, the building year and the user: 22 fields
    peer().expectMatch(421, "0;123456;01; 101;([^;]*;){17}[^;]*;105;", 0).replyOk();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);   // the new row is the last: up leaves it
    QApplication::processEvents();
    peer().sync();
    ASSERT_TRUE(g->isLocked(1, 2)) << "the row was stored";

    // dragged with the right button onto the bin, the window moved so that the bin is on the screen
    const QRect screen = f->screen()->geometry();
    const QPoint binOnScreen = f->Image1->mapToGlobal(f->Image1->rect().center());
    if (!screen.contains(binOnScreen)) f->move(f->pos() + screen.center() - binOnScreen);
    ASSERT_EQ(QApplication::widgetAt(f->Image1->mapToGlobal(f->Image1->rect().center())), f->Image1);
    boxes.answer(6);
    peer().expect(579, "12345601 101", 0).replyOk();
    const QPoint bin = g->viewport()->mapFromGlobal(f->Image1->mapToGlobal(f->Image1->rect().center()));
    QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, onViewport(1, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(bin), g->viewport()->mapToGlobal(QPointF(bin)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
    QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, bin);
    peer().sync();
    EXPECT_EQ(boxes.texts(), QStringList{"Henda færslu ? ;1-01"});
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(g->MaxRows(), 1);
}

TEST_F(GridsTest, ValuationPageFetchesAndLocksByKind) {
    struct Case {
        const char* name;
        QString kind;
        bool locked;
    };
    for (const Case& c : {Case{"kind M", "M", false}, Case{"kind E", "E", true}}) {
        SCOPED_TRACE(c.name);
        frmBRein* f = opened({unit("01", "01")}, c.kind);
        std::string rec = unit("01", "01");
        // fields 15 and 44: the stage date and the assessment-stage date
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t p; (p = rec.find(';', start)) != std::string::npos; start = p + 1) fields.push_back(rec.substr(start, p - start));
        fields[14] = "01.05.1998";
        fields[15] = "B4";
        fields[43] = "24.12.2001";
        rec.clear();
        for (const auto& x : fields) rec += x + ";";
        for (int i = 0; i < 2; ++i) {   // every visit fetches again
            peer().expect(342, "12345601", 40).list({rec});
            f->tabRein->setTab(1);
            f->tabRein->setTab(0);
        }
        EXPECT_EQ(f->HelpContextID(), 55);
        peer().expect(342, "12345601", 40).list({rec});
        f->tabRein->setTab(1);
        EXPECT_EQ(f->HelpContextID(), 56);
        EXPECT_EQ(f->sprBMat->GetText(8, 1), "24.12.2001");
        EXPECT_EQ(f->sprBMat->GetText(9, 1), "B4");
        EXPECT_EQ(f->sprBMat->GetText(1, 1), "01-01");
        EXPECT_EQ(f->sprBMat->MaxRows(), 2);
        EXPECT_EQ(f->sprBMat->isLocked(22, 1), c.locked);
        EXPECT_EQ(f->sprBMat->isLocked(23, 1), c.locked);
        peer().expect(342, "12345601", 40).replyCode(100);
        f->tabRein_Click(1);
        EXPECT_EQ(boxes.texts().last(), "Færsla fannst ekki. SQL-villa:=     100");
        EXPECT_EQ(f->sprBMat->MaxRows(), 1);
        closeAll();
    }
}

TEST_F(GridsTest, InspectionPageByKind) {
    struct Case {
        const char* name;
        QString kind;
        int nr = 0;
        int help = 0;
        std::string record = {};
        QString col6 = {};
    };
    std::string grades = "01;1;;310;Ibud;;;;;;01/02/2023;7;1A;2+B;3B;1;1A;1;12+A;12-B;1+A;1;";
    std::string none = grades;
    none.replace(34, 2, "&&");
    const Case cases[] = {
        {"kind E", "E", 343, 57, grades, "01/02/2023"},
        {"kind E without grades", "E", 343, 57, none, ""},
        {"kind B", "B", 344, 58, "0101;1;;310;Íbúð;1998;;;;;;02/03/2023;7;1;101;1;1;1;2;2+;2-;A;", "1998"},
        {"kind B without grades", "B", 344, 58, "0101;1;;310;Íbúð;&&;", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = opened({}, c.kind);
        peer().expect(c.nr, "12345601", 40).list({c.record});
        f->tabRein->setTab(2);
        EXPECT_EQ(f->HelpContextID(), c.help);
        EXPECT_EQ(f->sprBSkod->GetText(6, 1), c.col6);
        EXPECT_EQ(f->sprBSkod->GetText(2, 1), "1");
        EXPECT_EQ(f->sprBSkod->ActiveCol(), 6);
        EXPECT_EQ(f->sprBSkod->MaxRows(), 2);
        closeAll();
    }
}

TEST_F(GridsTest, InspectionPageForHandValuationSendsNothing) {
    frmBRein* f = opened({}, QStringLiteral("H"));
    f->tabRein->setTab(2);
    EXPECT_EQ(boxes.texts().last(), "Engin vélmatsgögn fyrir matsaðferð = H: Handmat");
    EXPECT_FALSE(adapters::Visible(f->sprBSkod));
    int key = 13;
    f->tabRein_KeyPress(key);
    EXPECT_EQ(key, 0);
}

// "?" on the valuation row's stage opens the stage picker; the stage chosen there is a change of the row,
// stored with it when the row is left.
TEST_F(GridsTest, AStageChosenInThePickerIsStoredWhenTheRowIsLeft) {
    frmBRein* f = opened({unit("01", "01")});
    peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("01", "02")});
    f->tabRein->setTab(1);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    adapters::SpreadGrid* g = f->sprBMat;
    click(g, 9, 1);
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "4;Fullgert;"});
    boxes.onDialog(QStringLiteral("frmBstig"), [](QDialog& d) { choose(static_cast<core::frmBstig&>(d).lstBstig, 2); });
    QTest::keyClick(QApplication::focusWidget(), '?');
    QApplication::processEvents();
    EXPECT_EQ(g->GetText(9, 1), "4");
    peer().expectMatch(421, "1;123456;01;0101;.*;4;.*", 0).replyOk();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    peer().sync();
    EXPECT_EQ(g->ActiveRow(), 2);
    EXPECT_EQ(core::session().gBreytt, 0);
}

// A double click opens the stage picker on column 9 only.
TEST_F(GridsTest, StagePickerOnColumnNineOnly) {
    frmBRein* f = opened({unit("01", "01")});
    peer().expect(342, "12345601", 40).list({unit("01", "01")});
    f->tabRein->setTab(1);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    adapters::SpreadGrid* g = f->sprBMat;
    const auto doubleClick = [g](int col) {
        const QPoint at = g->viewport()->mapFrom(g, g->cellRect(col, 1).center());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    boxes.onDialog(QStringLiteral("frmBstig"),
                   [](QDialog& d) { QTest::mouseClick(static_cast<core::frmBstig&>(d).cmdTilBaka, Qt::LeftButton); });
    doubleClick(8);   // nothing on column 8
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
    peer().expect(315, "BSTIG2;", 40).list({"4;Fokhelt;"});
    doubleClick(9);
    EXPECT_EQ(boxes.dialogsShown(), QStringList{"frmBstig"});
}

// Keys typed into column 9 through the cell editor: each is checked as the editor's text and the key, one
// request 315 per key.
TEST_F(GridsTest, StageKeysAreCheckedAsTheTextBeingTyped) {
    const std::vector<std::string> some = {"1;Byrjað;", "4;Fokhelt;", "4A;Fokhelt, lagnir;"};
    struct Case {
        std::vector<std::string> codes;
        const char* keys;
        QString typed;   // what the editor holds then
    };
    const Case cases[] = {
        {{"1;Byrjað;", "41;Fokhelt að hluta;"}, "41", "41"},
        {{"1;Byrjað;", "4;Fokhelt;"}, "44", "4"},   // 44 is no code
        {some, "4A", "4A"},
        {some, "5", ""},
        {some, "10", "1"},   // 10 begins no code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        frmBRein* f = opened({unit("01", "01")});
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        peer().expect(342, "12345601", 40).list({unit("01", "01")});
        f->tabRein->setTab(1);
        adapters::SpreadGrid* g = f->sprBMat;
        g->setFocus();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(9, 1).center()));
        ASSERT_EQ(g->ActiveCol(), 9);
        for (const char* k = c.keys; *k; ++k) {
            peer().expect(315, "BSTIG2;", 40).list(c.codes);
            QTest::keyClick(QApplication::focusWidget(), *k);
        }
        EXPECT_EQ(g->EditText(), c.typed);
        closeAll();
    }
}

// Each visit of the tab locks the correction columns by the kind on every row it loads, also on rows
// a later visit brings beyond those of the first.
TEST_F(GridsTest, TheFirstVisitLocksTheCorrectionColumnsOfEveryLoadedRow) {
    for (const QString& kind : {QStringLiteral("E"), QStringLiteral("M")}) {
        SCOPED_TRACE(kind.toStdString());
        frmBRein* f = opened({unit("01", "01")}, kind);
        peer().expect(342, "12345601", 40).list({unit("01", "01")});
        f->tabRein->setTab(1);
        ASSERT_EQ(f->sprBMat->MaxRows(), 2);
        for (int col : {22, 23}) EXPECT_EQ(f->sprBMat->isLocked(col, 1), kind == "E") << col;

        f->tabRein->setTab(0);
        peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("01", "02"), unit("01", "03")});
        f->tabRein->setTab(1);
        ASSERT_EQ(f->sprBMat->MaxRows(), 4);
        for (int row = 1; row <= 3; ++row)
            for (int col : {22, 23}) EXPECT_EQ(f->sprBMat->isLocked(col, row), kind == "E") << col << "," << row;
        closeAll();
    }
}

TEST_F(GridsTest, ValuationRowStoreAndItsQuestions) {
    frmBRein* f = opened({unit("01", "01")});
    adapters::SpreadGrid* g = f->sprBMat;
    g->setMaxRows(2);
    put(g, 1, 1, QStringLiteral("0102"));
    put(g, 9, 1, QStringLiteral("4"));
    put(g, 10, 1, QStringLiteral("05.03."));   // completed with the clock's year when left
    peer().expect(421, "1;123456;01;0102;;;;4;05.03.2024;;;;;;;;;;;;;;;;E;105;", 0).replyOk();
    EXPECT_FALSE(leave(f, g, 10, 1, 10, 2));
    const std::string sent = peer().transcript().back().utf8();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ';'), 3 + 1 + 20 + 1 + 1) << sent;   // the key, 20 cells, kind, user

    put(g, 9, 1, QString());
    boxes.answer(7);
    EXPECT_TRUE(leave(f, g, 11, 1, 11, 2));
    EXPECT_EQ(boxes.boxes().last().text, "Er ætlunin að hafa ekkert byggingarstig?");
    EXPECT_EQ(boxes.boxes().last().title, "Byggingarstig");

    put(g, 6, 1, QStringLiteral("2"));
    EXPECT_TRUE(leave(f, g, 6, 1, 7, 1));
    EXPECT_EQ(status.message(), "Aðeins 1 eða 0 leyfilegt");
}

TEST_F(GridsTest, SettingTheStageOfAllRows) {
    frmBRein* f = opened({unit("01", "01")});
    peer().expect(342, "12345601", 40).list({});
    f->tabRein->setTab(1);
    QCoreApplication::processEvents();
    adapters::SpreadGrid* g = f->sprBMat;
    g->setMaxRows(3);
    put(g, 1, 1, QStringLiteral("0101"));
    put(g, 1, 3, QStringLiteral("0201"));
    peer().expect(315, "BSTIG2;", 40).list({"1;Byrjað;", "4;Fokhelt;"});
    boxes.onDialog(QStringLiteral("frmMStilla"), [](QDialog&) {
        core::frmMStilla* m = core::frmMStilla::ifLoaded();
        EXPECT_EQ(m->Caption(), "Stilla byggingarstig fyrir allar línur");
        m->lstListi->setListIndex(2);
        m->cmdStadfesta_Click();
    });
    peer().expectMatch(421, "1;123456;01;0101;.*", 0).replyOk();
    peer().expectMatch(421, "1;123456;01;0201;.*", 0).replyOk();
    g->onMouseDown(adapters::vbkey::RightButton, 0, g->cellRect(9, 0).center().x(), g->cellRect(9, 0).center().y());
    EXPECT_EQ(g->GetText(9, 1), "4");
    EXPECT_EQ(g->GetText(9, 2), "");
    EXPECT_EQ(core::frmMStilla::ifLoaded(), nullptr);
}

TEST_F(GridsTest, RightClickOnARowSetsTheHistoryKey) {
    frmBRein* f = opened({unit("01", "01")});
    peer().expect(342, "12345601", 40).list({});
    f->tabRein->setTab(1);
    QCoreApplication::processEvents();
    adapters::SpreadGrid* g = f->sprBMat;
    g->setMaxRows(4);
    put(g, 1, 3, QStringLiteral("0102"));
    const QPoint p = g->cellRect(1, 3).center();
    g->onMouseUp(adapters::vbkey::RightButton, 0, p.x(), p.y());
    const core::Session& s = core::session();
    EXPECT_EQ(s.gMhlLandnr, "123456");
    EXPECT_EQ(s.gMhlNumer, "01");
    EXPECT_EQ(s.gMhlHaed, "01");
    EXPECT_EQ(s.gMhlEining, "02");
}

TEST_F(GridsTest, InspectionGradeChecks) {
    struct Case {
        const char* name;
        QString kind;
        int col;
        QString value;
        QString status;
    };
    const Case cases[] = {
        {"B pipes 101", "B", 10, "101", ""},
        {"B pipes 121", "B", 10, "121", "Aðeins 1 eða 0 leyfilegt"},
        {"B condition D", "B", 17, "D", ""},
        {"B condition E", "B", 17, "E", "Ástand ekki rétt"},
        {"outer doors 2+B", "E", 9, "2+B", ""},
        {"windows 4A", "E", 8, "4A", "Gæði ekki rétt"},
        {"fittings 123D", "E", 14, "123D", "Ástand ekki rétt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = opened({}, c.kind);
        adapters::SpreadGrid* g = f->sprBSkod;
        g->setMaxRows(2);
        put(g, 1, 1, QStringLiteral("0101"));
        put(g, c.col, 1, c.value);
        EXPECT_EQ(leave(f, g, c.col, 1, c.col + 1, 1), !c.status.isEmpty());
        EXPECT_EQ(status.message(), c.status);
        closeAll();
    }
}

TEST_F(GridsTest, InspectionRowStoreWithTheDefaultDate) {
    for (const QString& kind : {QStringLiteral("B"), QStringLiteral("E")}) {
        SCOPED_TRACE(kind.toStdString());
        frmBRein* f = opened({}, kind);
        adapters::SpreadGrid* g = f->sprBSkod;
        g->setMaxRows(2);
        put(g, 1, 1, QStringLiteral("0101"));
        const int dags = kind == "B" ? 7 : 6;
        peer().expectMatch(kind == "B" ? 590 : 587, "123456;01;0101;.*01/01/1970;.*105;", 0).replyOk();
        EXPECT_FALSE(leave(f, g, 8, 1, 8, 2));
        EXPECT_EQ(g->GetText(dags, 1), "01/01/1970");
        g->setActiveCell(17, 2);
        f->sprBSkod_Advance(true);
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1, 1));
        closeAll();
    }
}

TEST_F(GridsTest, AFailedInspectionStoreShowsItsMessageAgainAndKeepsTheCell) {
    frmBRein* f = opened({unit("01", "01")}, QStringLiteral("E"));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    peer().expect(343, "12345601", 40).list({"0101;1;;310;Ibud;;;;;;01/02/2023;7;1A;2+B;3B;1;1A;1;12+A;12-B;1+A;1;"});
    f->tabRein->setTab(2);
    adapters::SpreadGrid* g = f->sprBSkod;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(7, 1).center()));
    QTest::keyClick(QApplication::focusWidget(), '2');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    peer().expectMatch(587, "123456;01;.*", 0).replyCode(12);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    const QString shown = QStringLiteral("Tókst ekki að uppfæra færslu, sqlvilla:       12");
    EXPECT_EQ(status.history().count(shown), 2) << status.history().join(u'|').toStdString();
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(7, 1));
    EXPECT_EQ(core::session().gBreytt, 0);
}

}  // namespace
