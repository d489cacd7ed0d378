/*
 * Runs the owner loading against a scripted peer and checks the grid it leaves behind, first after
 * a three-owner answer and then, on the same filled grid, after a refusal.
 */
#include "eigendur.h"

#include "session.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "vbform.h"

namespace {

class EigendurTest : public ClientTest {};

TEST_F(EigendurTest, OwnersFillTheGridWithOneEmptyRowBelow) {
    adapters::VbForm window(QStringLiteral("frmLand"));
    // FaEigendur is handed only the window, so the grid has to be its child and carry this name.
    auto* grid = adapters::named(new adapters::SpreadGrid(&window), QStringLiteral("sprEigendur"));
    grid->setMaxCols(11);
    grid->setMaxRows(500);
    // Set beforehand so that the check for false after the call shows that the load resets it.
    core::session().gIFyllingu = true;
    // The number is passed with blanks around it below, yet the request must carry it trimmed.
    peer().expect(163, "123456;", 40).list({"001;0101012345;Jón;12.5;0.3333;H;T1;01.01.2000;02.02.2000;03.03.2000;K;",
                                            "002;0202022345;Anna;50;1;;;;;;;", "003;0303032345;Gunnar;37.5;1;;;;;;;"});
    int beidni = 163;
    owners::FaEigendur(QStringLiteral(" 123456 "), beidni, window);
    EXPECT_EQ(grid->MaxRows(), 4);
    // Three owners give locked rows 1 to 3; row 4 is the empty one and stays open.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->isLocked(1, r), r <= 3) << r;
    // The decimal point of the answer, 12.5, becomes a comma in the cell.
    EXPECT_EQ(grid->GetText(4, 1), "12,5");
    EXPECT_EQ(grid->GetText(7, 1), "0,3333");   // field 5
    EXPECT_EQ(grid->GetText(5, 1), "H");        // field 6
    EXPECT_EQ(grid->GetText(6, 1), "T1");       // field 7
    // Columns do not follow field order: fields 8, 9 and 10 land in columns 9, 11 and 10.
    EXPECT_EQ(grid->GetText(9, 1), "01.01.2000");    // field 8
    EXPECT_EQ(grid->GetText(11, 1), "02.02.2000");   // field 9
    EXPECT_EQ(grid->GetText(10, 1), "03.03.2000");   // field 10
    EXPECT_EQ(grid->GetText(8, 1), "K");             // field 11
    EXPECT_EQ(grid->GetText(3, 4), "");
    EXPECT_FALSE(core::session().gIFyllingu);

    // A refused request leaves the grid cleared with one row.
    peer().expect(286, "123456;", 40).replyCode(100);
    beidni = 286;
    owners::FaEigendur(QStringLiteral("123456"), beidni, window);
    EXPECT_EQ(grid->MaxRows(), 1);
    EXPECT_EQ(grid->GetText(3, 1), "");
}

}  // namespace
