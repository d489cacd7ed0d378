/*
 * Checks the window that compares a property's rows in two grids, and how a click in the grids
 * fills the list of changes or lines the grids up. fill() answers request 641 with prepared lines,
 * where those marked L go to sprVQ and those marked V to sprVinnugr. The tests rely on the row
 * numbers that this reply produces.
 */
#include "propertiesfixture.h"

#include "pointer.h"
#include "samanburdur.h"
#include "vbcontrols.h"

#include <QKeyEvent>
#include <QTest>

namespace {

class ComparisonWindowTest : public PropertiesTest {
protected:
    // Property F200 of two rows in both grids, F201 only in the register, then fillers so the grids scroll.
    core::frmSamanburdurVQVEignir* fill() {
        // Forty fillers come first in either grid, which puts F200 in row 41 of both and its part
        // F200a in row 42 of sprVQ. The lines starting with 3 and 9 are no rows of their own but
        // changes to the row before them, F200a. The fillers behind let row 41 scroll up to the
        // top.
        std::vector<std::string> reply;
        for (int i = 0; i < 40; ++i) reply.push_back("L;F1" + std::to_string(10 + i) + ";F1" + std::to_string(10 + i) + ";x;x;x;");
        for (const char* r : {"L;F200;F200;Íbúð;x;Einbýli;", "L;F200a;F200;Bílskúr;x;Hluti;", "3;breytt stærð;",
                             "9;nýtt heiti;"})
            reply.push_back(r);
        for (int i = 0; i < 40; ++i) reply.push_back("L;F4" + std::to_string(10 + i) + ";F4" + std::to_string(10 + i) + ";x;x;x;");
        for (int i = 0; i < 40; ++i) reply.push_back("V;F3" + std::to_string(10 + i) + ";F3" + std::to_string(10 + i) + ";x;x;x;");
        reply.push_back("V;F200;F200;Íbúð;x;Einbýli;");
        for (int i = 0; i < 40; ++i) reply.push_back("V;F5" + std::to_string(10 + i) + ";F5" + std::to_string(10 + i) + ";x;x;x;");
        peer().expect(641, "2001;", 40).list(reply);
        core::BeraSamanEignir(QStringLiteral("2001"));
        return core::samanburdurEigna();
    }
    // The window shown, both grids in sight.
    static void show(core::frmSamanburdurVQVEignir* f) {
        f->resize(900, 400);
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    // A right click on a row the user has scrolled into sight; the grids' top rows as they stood just
    // before it come back.
    static std::pair<int, int> rightClick(core::frmSamanburdurVQVEignir* f, adapters::SpreadGrid& g, int col, int row) {
        const QPoint at = pointer::cellPoint(g, col, row);
        // Read after cellPoint(), which may itself scroll the row into sight, so that a difference
        // seen later can only come from the click.
        const std::pair<int, int> before{f->sprVQ->TopRow(), f->sprVinnugr->TopRow()};
        QTest::mouseClick(pointer::cellWidget(g, row), Qt::RightButton, {}, at);
        return before;
    }
};

TEST_F(ComparisonWindowTest, ChangesOfTheChosenRowAreListed) {
    core::frmSamanburdurVQVEignir* f = fill();
    EXPECT_EQ(f->sprVQ->MaxCols(), 100);
    EXPECT_EQ(f->chkStadfest->Caption(), "Með því að setja merki hér þá staðfesti ég upplýsingarnar hér að ofan  ");
    const int part = 42;
    ASSERT_EQ(f->sprVQ->GetText(2, part), "Bílskúr");
    // The colour comes from the line "3;breytt stærð;" that follows the part in the reply.
    EXPECT_EQ(foreColor(f->sprVQ, 1, part), 255) << "change code 3";
    show(f);
    pointer::clickCell(*f->sprVQ, 1, part);
    EXPECT_EQ(row(f->sprBreytingar, 1, 3), "F200|Bílskúr|breytt stærð");
    EXPECT_EQ(row(f->sprBreytingar, 2, 3), "F200|Bílskúr|nýtt heiti");
    pointer::clickCell(*f->sprVQ, 1, part - 1);
    EXPECT_EQ(row(f->sprBreytingar, 1, 3), "||") << "a row without changes empties the list";

    // Down moves from row 41 to row 42, which fills the list again without a mouse click.
    QTest::keyClick(f->sprVQ, Qt::Key_Down);
    EXPECT_EQ(row(f->sprBreytingar, 2, 3), "F200|Bílskúr|nýtt heiti") << "entered by arrow key";
}

TEST_F(ComparisonWindowTest, ARightClickOnARegisterRowAlignsBothGrids) {
    core::frmSamanburdurVQVEignir* f = fill();
    show(f);
    f->sprVQ->setTopRow(1);
    f->sprVinnugr->setTopRow(1);
    const auto [vqTop, vinnugrTop] = rightClick(f, *f->sprVinnugr, 1, 41);
    EXPECT_EQ(f->sprVQ->TopRow(), vqTop);
    EXPECT_EQ(f->sprVinnugr->TopRow(), vinnugrTop) << "sprVinnugr scrolls neither";
    // Guards the next step: if row 41 were already on top, the check after the second click would
    // prove nothing.
    ASSERT_NE(f->sprVQ->TopRow(), 41);
    // The click is on row 42, yet row 41 must come to the top, because the part F200a names F200
    // as its property and that property begins one row above.
    rightClick(f, *f->sprVQ, 2, 42);
    EXPECT_EQ(f->sprVQ->TopRow(), 41) << "the first row of the part's property";
    EXPECT_EQ(f->sprVinnugr->TopRow(), 41);
}

}  // namespace
