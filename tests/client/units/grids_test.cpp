#include "unitsfixture.h"

#include "fixedclock.h"
#include "frmBstig.h"
#include "frmNotk.h"
#include "gridfit.h"
#include "pointer.h"
#include "typing.h"
#include "typingon.h"
#include "velja.h"
#include "vbtab.h"
#include "waysout.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

using units::frmBRein;

class GridsTest : public UnitsTest {
protected:
    static void click(adapters::SpreadGrid* g, int col, int row) { pointer::clickCell(*g, col, row); }
    // Keys go where the focus is, as typed: the first opens the cell's editor, the rest reach it.
    static void type(const QString& text) {
        for (const QChar c : text) typing::typeText(QApplication::focusWidget(), QString(c));
    }
    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    // Typed into a cell and committed with Enter: the cell stays the active one, its change pending. No
    // text: a digit typed and taken back, the cell left empty.
    static void typeIn(adapters::SpreadGrid* g, int col, int row, const QString& text) {
        click(g, col, row);
        if (text.isEmpty()) {
            type(QStringLiteral("1"));
            key(Qt::Key_Backspace);
        }
        type(text);
        key(Qt::Key_Return);
    }
    static std::pair<int, int> at(adapters::SpreadGrid* g) { return {g->ActiveCol(), g->ActiveRow()}; }
    // One row of the inspection page's request for a kind (343, or 344 for B), with its date or without.
    static std::string inspectionRecord(const QString& kind, bool dated = true) {
        if (kind == "B")
            return std::string("0101;1;;310;Íbúð;1998;;;;;;") + (dated ? "02/03/2023" : "") + ";7;1;101;1;1;1;2;2+;2-;A;";
        return std::string("0101;1;;310;Ibud;;;;;;") + (dated ? "01/02/2023" : "") + ";7;1A;2+B;3B;1;1A;1;12+A;12-B;1+A;1;";
    }
    // A record of request 342 with the unit's key only: every other cell of its rows empty.
    static std::string bare(const std::string& floor, const std::string& nr) {
        std::string out = ";;" + floor + ";" + nr + ";";
        for (int i = 5; i <= 45; ++i) out += ";";
        return out;
    }
    // The active unit dragged with the right button onto the bin, the window moved so that the bin is on
    // the screen.
    static void dropOnBin(frmBRein* f, int row) {
        adapters::SpreadGrid* g = f->sprVNot;
        const QRect screen = f->screen()->geometry();
        const QPoint binOnScreen = f->Image1->mapToGlobal(f->Image1->rect().center());
        if (!screen.contains(binOnScreen)) f->move(f->pos() + screen.center() - binOnScreen);
        ASSERT_EQ(QApplication::widgetAt(f->Image1->mapToGlobal(f->Image1->rect().center())), f->Image1);
        const QPoint from = pointer::cellPoint(*g, 1, row);
        const QPoint bin = g->viewport()->mapFromGlobal(f->Image1->mapToGlobal(f->Image1->rect().center()));
        QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(bin), g->viewport()->mapToGlobal(QPointF(bin)), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &move);
        QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, bin);
        QApplication::processEvents();
    }
    // A picker's entry chosen as the user does, by a double click on it.
    static void choose(adapters::VbList* list, int index) {
        const QPoint at = list->visualItemRect(list->item(index)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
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
    pointer::clickTab(*f->tabRein, 1);
    QApplication::processEvents();
    cuts << gridTextCuts(f->sprBMat, "sprBMat");
    peer().expect(343, "12345601", 40).list({"0101;1;;310;Íbúð;;;;;;01/02/2023;7;1A;2+B;3B;1;1A;1;12+A;12-B;1+A;1;"});
    pointer::clickTab(*f->tabRein, 2);
    QApplication::processEvents();
    cuts << gridTextCuts(f->sprBSkod, "sprBSkod") << textsOutOfSight(f->sprBSkod, {"Íbúð", "12+A"}, "sprBSkod");
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
}

// A new row typed cell by cell is stored as it is left for another row, with its computed area.
TEST_F(GridsTest, LeavingAChangedUnitRowStoresItAndLocksItsKey) {
    frmBRein* f = active(opened({unit("01", "01", "10")}));
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprVNot;
    ASSERT_EQ(g->MaxRows(), 2);
    typeIn(g, 1, 2, QStringLiteral("0102"));
    typeIn(g, 2, 2, QStringLiteral("1"));
    typeIn(g, 8, 2, QStringLiteral("100,0"));
    typeIn(g, 14, 2, QStringLiteral("1,00"));
    typeIn(g, 15, 2, QStringLiteral("0,80"));
    typeIn(g, 16, 2, QStringLiteral("1,0000"));
    EXPECT_EQ(at(g), std::make_pair(16, 2));
    peer().expect(421, "0;123456;01;0102;1;;;;;;100.0;;;;;;1.00;0.80;1.0000;0;80.0;;105;", 0).replyOk();
    key(Qt::Key_Up);   // the new row is the last: up leaves it
    peer().sync();
    EXPECT_EQ(at(g), std::make_pair(16, 1));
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
        int row = 4;
    };
    // typed into the new row below the three units (or the last unit's), then left up to the row above, or
    // on along the row
    const Case cases[] = {
        {"key already on the floor", 1, "0101", true, "Raðnúmer þegar til á hæð"},
        {"key of three characters", 1, "011", true, "Hæð og raðnúmer ekki í lagi"},
        {"key of three characters, same row", 1, "011", true, "Hæð og raðnúmer ekki í lagi", 4},
        {"property digit emptied", 2, "", true, "", 3, "E", 3},   // the cell itself takes no digit above 3
        {"area class 8", 6, "8", true, "Ógild flokkun flatarmáls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = active(opened({unit("01", "02"), unit("02", "01"), unit("01", "01")}, c.kind));
        ASSERT_NE(f, nullptr);
        adapters::SpreadGrid* g = f->sprVNot;
        ASSERT_EQ(g->MaxRows(), 4);
        typeIn(g, c.col, c.row, c.value);
        key(c.newRow == c.row ? Qt::Key_Tab : Qt::Key_Up);
        EXPECT_EQ(at(g) == std::make_pair(c.col, c.row), c.cancelled);
        EXPECT_EQ(status.message(), c.status);
        EXPECT_EQ(core::session().gBreytt, 1);
        closeAll();
    }
}

TEST_F(GridsTest, UnitColumnDefaultsAndUsageText) {
    frmBRein* f = active(opened({unit("01", "01")}));
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprVNot;
    // A blank key left for another row drops the new row silently.
    typeIn(g, 5, 2, QStringLiteral("Geymsla"));
    ASSERT_EQ(core::session().gBreytt, 1);
    click(g, 1, 2);
    key(Qt::Key_Up);
    EXPECT_EQ(at(g), std::make_pair(1, 1));
    EXPECT_EQ(core::session().gBreytt, 0);
    EXPECT_EQ(status.message(), "");

    // the cells of the unit's row changed one by one, each left along the row: nothing stored yet
    typeIn(g, 6, 1, QStringLiteral("7"));
    typeIn(g, 2, 1, QStringLiteral("0"));
    EXPECT_EQ(at(g), std::make_pair(2, 1));
    typeIn(g, 14, 1, QStringLiteral("2,50"));
    key(Qt::Key_Tab);
    EXPECT_EQ(at(g), std::make_pair(15, 1));
    EXPECT_EQ(g->GetText(14, 1), "0,00");
    for (int col : {15, 16}) {   // empty cells left
        typeIn(g, col, 1, QStringLiteral("1"));
        key(Qt::Key_F2);
        key(Qt::Key_Backspace);
        key(Qt::Key_Tab);
        EXPECT_EQ(at(g), std::make_pair(col + 1, 1));
    }
    EXPECT_EQ(g->GetText(15, 1), "1,00");
    EXPECT_EQ(g->GetText(16, 1), "1,0000");
    typeIn(g, 4, 1, QStringLiteral("10"));
    peer().expect(171, "10;1;", 1).reply().record("Íbúðarhúsalóð");
    key(Qt::Key_Tab);
    peer().sync();
    EXPECT_EQ(at(g), std::make_pair(5, 1));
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
    frmBRein* f = active(opened({unit("01", "01")}));
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprVNot;
    // a click on the scroll bar's right arrow shows column 11 first
    QTest::mouseClick(f->HScroll1, Qt::LeftButton, {}, QPoint(f->HScroll1->width() - 3, f->HScroll1->height() / 2));
    ASSERT_EQ(f->HScroll1->Value(), 1);
    click(g, 11, 2);
    key(Qt::Key_Down);   // past the last row
    EXPECT_EQ(f->HScroll1->Value(), 0);
}

TEST_F(GridsTest, DroppingAUnitOnTheBinDeletesIt) {
    core::session().gBreytingarhamur = 1;
    // the first unit is linked to a property
    frmBRein* f = active(opened({unit("01", "01", "1", "", "", "1"), unit("01", "02", "2"), unit("02", "01", "4")}));
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprVNot;
    boxes.answer(6);
    peer().expect(579, "123456010102", 0).replyOk();
    dropOnBin(f, 2);
    peer().sync();
    EXPECT_EQ(boxes.texts(), QStringList{"Henda færslu ? 01-02"});
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(g->MaxRows(), 3);
    EXPECT_EQ(value(g, 1, 2), "0201");
    EXPECT_EQ(f->sprHaed->GetText(2, 1), "1,0");

    // Linked to a property: asked first; No keeps it.
    boxes.clear();
    boxes.answer(7);
    dropOnBin(f, 1);
    EXPECT_EQ(boxes.texts(), QStringList{"Eining tengd fasteign, henda samt ?"});
    EXPECT_EQ(status.message(), "Færslu ekki hent");
    EXPECT_EQ(g->MaxRows(), 3);

    core::session().gGrunnur = 0;
    boxes.clear();
    dropOnBin(f, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(g->MaxRows(), 3);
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

    // dragged with the right button onto the bin
    boxes.answer(6);
    peer().expect(579, "12345601 101", 0).replyOk();
    dropOnBin(f, 2);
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
        ASSERT_NE(active(f), nullptr);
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
            toPage(f, 1);
            toPage(f, 0);
        }
        EXPECT_EQ(f->HelpContextID(), 55);
        peer().expect(342, "12345601", 40).list({rec});
        toPage(f, 1);
        EXPECT_EQ(f->HelpContextID(), 56);
        EXPECT_EQ(f->sprBMat->GetText(8, 1), "24.12.2001");
        EXPECT_EQ(f->sprBMat->GetText(9, 1), "B4");
        EXPECT_EQ(f->sprBMat->GetText(1, 1), "01-01");
        EXPECT_EQ(f->sprBMat->MaxRows(), 2);
        EXPECT_EQ(f->sprBMat->isLocked(22, 1), c.locked);
        EXPECT_EQ(f->sprBMat->isLocked(23, 1), c.locked);
        // a refused fetch on the next visit leaves none of the rows
        toPage(f, 0);
        peer().expect(342, "12345601", 40).replyCode(100);
        toPage(f, 1);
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
        pointer::clickTab(*f->tabRein, 2);
        EXPECT_EQ(f->HelpContextID(), c.help);
        EXPECT_EQ(f->sprBSkod->GetText(6, 1), c.col6);
        EXPECT_EQ(f->sprBSkod->GetText(2, 1), "1");
        EXPECT_EQ(f->sprBSkod->ActiveCol(), 6);
        EXPECT_EQ(f->sprBSkod->MaxRows(), 2);
        closeAll();
    }
}

TEST_F(GridsTest, InspectionPageForHandValuationSendsNothing) {
    frmBRein* f = active(opened({}, QStringLiteral("H")));
    ASSERT_NE(f, nullptr);
    toPage(f, 2);
    EXPECT_EQ(boxes.texts().last(), "Engin vélmatsgögn fyrir matsaðferð = H: Handmat");
    EXPECT_FALSE(adapters::Visible(f->sprBSkod));
    // Enter on the headings goes into the page's grid; here there is none, and the key does nothing more
    const qsizetype shown = boxes.texts().size();
    QTest::keyClick(f->tabRein->tabBar(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), f->sprBSkod);
    EXPECT_EQ(boxes.texts().size(), shown);
    EXPECT_EQ(f->tabRein->Tab(), 2);
    toPage(f, 0);
    QTest::keyClick(f->tabRein->tabBar(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->sprVNot);
}

// "?" on the valuation row's stage opens the stage picker; the stage chosen there is a change of the row,
// stored with it when the row is left.
TEST_F(GridsTest, AStageChosenInThePickerIsStoredWhenTheRowIsLeft) {
    frmBRein* f = opened({unit("01", "01")});
    peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("01", "02")});
    pointer::clickTab(*f->tabRein, 1);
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
    pointer::clickTab(*f->tabRein, 1);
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
        pointer::clickTab(*f->tabRein, 1);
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
        pointer::clickTab(*f->tabRein, 1);
        ASSERT_EQ(f->sprBMat->MaxRows(), 2);
        for (int col : {22, 23}) EXPECT_EQ(f->sprBMat->isLocked(col, 1), kind == "E") << col;

        pointer::clickTab(*f->tabRein, 0);
        peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("01", "02"), unit("01", "03")});
        pointer::clickTab(*f->tabRein, 1);
        ASSERT_EQ(f->sprBMat->MaxRows(), 4);
        for (int row = 1; row <= 3; ++row)
            for (int col : {22, 23}) EXPECT_EQ(f->sprBMat->isLocked(col, row), kind == "E") << col << "," << row;
        closeAll();
    }
}

TEST_F(GridsTest, ValuationRowStoreAndItsQuestions) {
    frmBRein* f = active(opened({bare("01", "02")}));
    ASSERT_NE(f, nullptr);
    peer().expect(342, "12345601", 40).list({bare("01", "02")});
    toPage(f, 1);
    adapters::SpreadGrid* g = f->sprBMat;
    ASSERT_EQ(g->MaxRows(), 2);
    click(g, 9, 1);
    peer().expect(315, "BSTIG2;", 40).list({"4;Fokhelt;"});   // the stage key checked as it is typed
    type(QStringLiteral("4"));
    typeIn(g, 10, 1, QStringLiteral("05.03."));   // completed with the clock's year when left
    peer().expect(421, "1;123456;01;0102;;;;4;05.03.2024;;;;;;;;;;;;;;;;E;105;", 0).replyOk();
    key(Qt::Key_Down);
    peer().sync();
    EXPECT_EQ(at(g).second, 2);
    const std::string sent = peer().transcript().back().utf8();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ';'), 3 + 1 + 20 + 1 + 1) << sent;   // the key, 20 cells, kind, user

    // the stage emptied: asked, and No keeps the cursor in the row
    click(g, 9, 1);
    key(Qt::Key_F2);
    key(Qt::Key_Backspace);
    boxes.answer(7);
    key(Qt::Key_Down);
    ASSERT_EQ(g->GetText(9, 1), "");
    EXPECT_EQ(boxes.boxes().last().text, "Er ætlunin að hafa ekkert byggingarstig?");
    EXPECT_EQ(boxes.boxes().last().title, "Byggingarstig");
    EXPECT_EQ(at(g), std::make_pair(9, 1));

    typeIn(g, 6, 1, QStringLiteral("2"));
    key(Qt::Key_Tab);
    EXPECT_EQ(at(g), std::make_pair(6, 1));
    EXPECT_EQ(status.message(), "Aðeins 1 eða 0 leyfilegt");
}

TEST_F(GridsTest, SettingTheStageOfAllRows) {
    frmBRein* f = active(opened({unit("01", "01")}));
    ASSERT_NE(f, nullptr);
    peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("02", "01")});
    toPage(f, 1);
    adapters::SpreadGrid* g = f->sprBMat;
    ASSERT_EQ(g->MaxRows(), 3);
    peer().expect(315, "BSTIG2;", 40).list({"1;Byrjað;", "4;Fokhelt;"});
    boxes.onDialog(QStringLiteral("frmMStilla"), [](QDialog&) {
        core::frmMStilla* m = core::frmMStilla::ifLoaded();
        EXPECT_EQ(m->Caption(), "Stilla byggingarstig fyrir allar línur");
        pointer::clickRow(*m->lstListi, m->lstListi->item(2));
        QTest::mouseClick(m->cmdStadfesta, Qt::LeftButton);
    });
    peer().expectMatch(421, "1;123456;01;0101;.*", 0).replyOk();
    peer().expectMatch(421, "1;123456;01;0201;.*", 0).replyOk();
    pointer::clickCell(*g, 9, 0, Qt::RightButton);   // on the stage column's heading
    peer().sync();
    EXPECT_EQ(g->GetText(9, 1), "4");
    EXPECT_EQ(g->GetText(9, 2), "4");
    EXPECT_EQ(g->GetText(9, 3), "");   // the empty last row
    EXPECT_EQ(core::frmMStilla::ifLoaded(), nullptr);
}

TEST_F(GridsTest, RightClickOnARowSetsTheHistoryKey) {
    frmBRein* f = active(opened({unit("01", "01")}));
    ASSERT_NE(f, nullptr);
    peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("02", "01"), unit("01", "02")});
    toPage(f, 1);
    adapters::SpreadGrid* g = f->sprBMat;
    ASSERT_EQ(g->MaxRows(), 4);
    pointer::clickCell(*g, 3, 3, Qt::RightButton);   // the row under the pointer, not the active one
    EXPECT_EQ(at(g).second, 1);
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
        frmBRein* f = active(opened({}, c.kind));
        ASSERT_NE(f, nullptr);
        peer().expect(c.kind == "B" ? 344 : 343, "12345601", 40).list({inspectionRecord(c.kind)});
        toPage(f, 2);
        adapters::SpreadGrid* g = f->sprBSkod;
        ASSERT_EQ(g->MaxRows(), 2);
        typeIn(g, c.col, 1, c.value);
        ASSERT_EQ(g->GetText(c.col, 1), c.value);
        key(Qt::Key_Backtab);   // along the row: checked, not stored
        EXPECT_EQ(at(g) == std::make_pair(c.col, 1), !c.status.isEmpty());
        EXPECT_EQ(status.message(), c.status);
        closeAll();
    }
}

TEST_F(GridsTest, InspectionRowStoreWithTheDefaultDate) {
    for (const QString& kind : {QStringLiteral("B"), QStringLiteral("E")}) {
        SCOPED_TRACE(kind.toStdString());
        frmBRein* f = active(opened({}, kind));
        ASSERT_NE(f, nullptr);
        // the row has no inspection date yet
        peer().expect(kind == "B" ? 344 : 343, "12345601", 40).list({inspectionRecord(kind, false)});
        toPage(f, 2);
        adapters::SpreadGrid* g = f->sprBSkod;
        ASSERT_EQ(g->MaxRows(), 2);
        const int dags = kind == "B" ? 7 : 6;
        ASSERT_EQ(g->GetText(dags, 1), "");
        typeIn(g, 8, 1, kind == "B" ? QStringLiteral("5") : QStringLiteral("2A"));
        peer().expectMatch(kind == "B" ? 590 : 587, "123456;01;0101;.*01/01/1970;.*105;", 0).replyOk();
        key(Qt::Key_Down);
        peer().sync();
        EXPECT_EQ(at(g), std::make_pair(8, 2));
        EXPECT_EQ(g->GetText(dags, 1), "01/01/1970");
        key(Qt::Key_Down);   // past the last row: back to the first cell
        EXPECT_EQ(at(g), std::make_pair(1, 1));
        closeAll();
    }
}

TEST_F(GridsTest, AFailedInspectionStoreShowsItsMessageAgainAndKeepsTheCell) {
    frmBRein* f = opened({unit("01", "01")}, QStringLiteral("E"));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    peer().expect(343, "12345601", 40).list({"0101;1;;310;Ibud;;;;;;01/02/2023;7;1A;2+B;3B;1;1A;1;12+A;12-B;1+A;1;"});
    pointer::clickTab(*f->tabRein, 2);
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

// The clerk types on while the register stores each row: "310" Down "1234" Down "5678" Down, the keys
// after each Down read while that row's store waits for the register, store each number in its own row,
// in order, the register quick or slow.
TEST_F(GridsTest, NumbersTypedOnWhileTheRowsAreStoredReachTheirOwnRows) {
    for (const int slowMs : {120, 400}) {
        SCOPED_TRACE(slowMs);
        frmBRein* f = active(opened({unit("01", "01", "10"), unit("01", "02", "10"), unit("01", "03", "10"),
                                     unit("01", "04", "10")}));
        ASSERT_NE(f, nullptr);
        adapters::SpreadGrid* g = f->sprVNot;
        for (const char* row : {"0101;.*;310\\.0", "0102;.*;1234\\.0", "0103;.*;5678\\.0"})
            peer().expectMatch(421, std::string("0;123456;01;") + row + ";.*", 0).replyOk().delayMs(slowMs);
        // typed on while the first and the second row's stores wait
        TypingOn typist(peer(), 421, g, {QStringLiteral("1234"), QStringLiteral("5678")});
        click(g, 8, 1);
        type(QStringLiteral("310"));
        key(Qt::Key_Down);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        typist.stop();
        peer().sync();
        EXPECT_EQ(link.problems(), "") << "a store of each row, in order";
        EXPECT_EQ(at(g), std::make_pair(8, 4));
        EXPECT_EQ(g->GetText(8, 2), "1234,0");
        closeAll();
    }
}

namespace {

// "77" typed over unit 0101's area and left by Tab, the row not yet stored: every way out stores it, then
// closes as the editor's close does. "Til &baka" stands on the page "&Aðgerðir": its access key and a click
// on it are taken there, and the click on that page's heading leaves the units grid, storing the row.
TEST_F(GridsTest, EveryWayOutStoresTheUnitRowFirst) {
    for (const waysout::Road road : waysout::kRoads) {
        SCOPED_TRACE("left by " + waysout::nameOf(road));
        frmBRein* f = active(opened({unit("01", "01", "10")}));
        ASSERT_NE(f, nullptr);
        QStringList reloads;
        structures::structureHooks().FaByggingarmatshluta = [&](const QString& l, const QString& m, int v) {
            reloads << l + u'/' + m + u'/' + QString::number(v);
        };
        adapters::SpreadGrid* g = f->sprVNot;
        click(g, 8, 1);
        type(QStringLiteral("77"));
        key(Qt::Key_Tab);
        ASSERT_FALSE(g->EditMode());
        ASSERT_EQ(at(g), std::make_pair(9, 1));
        peer().sync();
        peer().expect(421, "0;123456;01;0101;1;;310;Íbúð;;;77.0;;;;;;;;;0;0.0;;105;", 0).replyOk();
        peer().expect(584, "123456;01;", 0).replyOk();
        if (road == waysout::Road::AltB || road == waysout::Road::Click) toPage(f, 3);
        waysout::take(road, f, f->butAdg(3));
        peer().sync();
        EXPECT_EQ(reloads, QStringList{"123456/01/422"});
        EXPECT_EQ(frmBRein::ifLoaded(), nullptr);
        closeAll();
    }
}

// A unit row the way out's leave refuses stays with the refusal's word; Esc or the close box taken again
// leaves with nothing stored, only the close's own request sent.
TEST_F(GridsTest, AUnitRowTheWayOutsLeaveRefusesKeepsTheEditorUntilTheWayOutIsTakenAgain) {
    struct Case {
        const char* name;
        int row;          // typed into: 2 is the empty row below the unit, without a key
        int storeReply;   // the 421 sent for it, -1 none
        const char* status;
    };
    const Case cases[] = {
        {"a new row without its key", 2, -1, "Hæð og raðnúmer ekki í lagi"},
        {"a store the server refuses", 1, 239, "Færsla til með sama lykil, sqlvilla:      239"},
    };
    for (const Case& c : cases)
        for (const waysout::Road road : {waysout::Road::Esc, waysout::Road::CloseBox}) {
            SCOPED_TRACE(std::string(c.name) + ", left by " + waysout::nameOf(road));
            frmBRein* f = active(opened({unit("01", "01", "10")}));
            ASSERT_NE(f, nullptr);
            adapters::SpreadGrid* g = f->sprVNot;
            click(g, 8, c.row);
            type(QStringLiteral("77"));
            key(Qt::Key_Tab);
            ASSERT_FALSE(g->EditMode());
            peer().sync();
            if (c.storeReply >= 0) peer().expectMatch(421, "0;123456;01;0101;.*", 0).replyCode(c.storeReply);
            waysout::take(road, f, f->butAdg(3));
            peer().sync();
            EXPECT_EQ(status.message(), c.status);
            ASSERT_EQ(frmBRein::ifLoaded(), f);
            EXPECT_EQ(at(g), std::make_pair(9, c.row));
            peer().expect(584, "123456;01;", 0).replyOk();
            waysout::take(road, f, f->butAdg(3));
            peer().sync();   // no 421
            EXPECT_EQ(frmBRein::ifLoaded(), nullptr);
            closeAll();
        }
}

}  // namespace
