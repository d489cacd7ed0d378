#include "propertiesfixture.h"

#include "samanburdur.h"
#include "vbcontrols.h"

#include <QKeyEvent>
#include <QTest>

namespace {

class ComparisonWindowTest : public PropertiesTest {
protected:
    // Property F200 of two rows in both grids, F201 only in the register, then fillers so the grids scroll.
    core::frmSamanburdurVQVEignir* fill() {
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
};

TEST_F(ComparisonWindowTest, ChangesOfTheChosenRowAreListed) {
    core::frmSamanburdurVQVEignir* f = fill();
    EXPECT_EQ(f->sprVQ->MaxCols(), 100);
    EXPECT_EQ(f->chkStadfest->Caption(), "Með því að setja merki hér þá staðfesti ég upplýsingarnar hér að ofan  ");
    const int part = 42;
    ASSERT_EQ(f->sprVQ->GetText(2, part), "Bílskúr");
    EXPECT_EQ(foreColor(f->sprVQ, 1, part), 255) << "change code 3";
    f->sprVQ_Click(1, part);
    EXPECT_EQ(row(f->sprBreytingar, 1, 3), "F200|Bílskúr|breytt stærð");
    EXPECT_EQ(row(f->sprBreytingar, 2, 3), "F200|Bílskúr|nýtt heiti");
    f->sprVQ_Click(1, part - 1);
    EXPECT_EQ(row(f->sprBreytingar, 1, 3), "||") << "a row without changes empties the list";

    f->Show();
    f->sprVQ->setActiveCell(1, part - 1);
    f->sprVQ->setFocus();
    QTest::keyClick(f->sprVQ, Qt::Key_Down);
    EXPECT_EQ(row(f->sprBreytingar, 2, 3), "F200|Bílskúr|nýtt heiti") << "entered by arrow key";
}

TEST_F(ComparisonWindowTest, ARightClickOnARegisterRowAlignsBothGrids) {
    core::frmSamanburdurVQVEignir* f = fill();
    f->resize(900, 400);
    f->Show();
    f->sprVQ->setTopRow(1);
    f->sprVinnugr->setTopRow(1);
    f->sprVinnugr_RightClick(1, 41);
    EXPECT_EQ(f->sprVQ->TopRow(), 1);
    EXPECT_EQ(f->sprVinnugr->TopRow(), 1) << "sprVinnugr scrolls neither";
    f->sprVQ_RightClick(2, 42);
    EXPECT_EQ(f->sprVQ->TopRow(), 41) << "the first row of the part's property";
    EXPECT_EQ(f->sprVinnugr->TopRow(), 41);
}

}  // namespace
