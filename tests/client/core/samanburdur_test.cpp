/*
 * Runs the comparison routines of core against a scripted server peer and checks what they leave
 * in a list view, in the grids of a result window and in an overview grid. A test first queues the
 * request number, argument text and flag it expects, together with the reply, and only then calls
 * the routine. Replies are records with semicolons between the fields, or rows with tabs for the
 * overview grid. The result window stays open from one call to the next, so the fixture unloads it
 * after each test.
 */
#include "samanburdur.h"

#include "frmSamanburdurVQVEignir.h"
#include "keyedlistview.h"
#include "mainframe.h"
#include "pointer.h"
#include "qtprint.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct ComparisonTest : ClientTest {
    void TearDown() override {
        // A window left open would carry its rows and caption into the next test. Tests that never
        // opened it find no form here and skip the step.
        if (auto* f = adapters::findForm(QStringLiteral("frmSamanburdurVQVEignir"))) f->Unload();
        ClientTest::TearDown();
    }
    // "key;text;color;bold" per item
    QStringList items() const {
        QStringList out;
        // List positions start at 1, so the loop runs up to and including Count().
        for (int i = 1; i <= list.listItems().Count(); ++i) {
            adapters::ListItem* it = list.listItems().Item(i);
            out << it->Key() + u';' + it->Text() + u';' + QString::number(it->ForeColor()) + u';' +
                       (it->Bold() ? u'B' : u'-');
        }
        return out;
    }
    StandInMainWindow main;
    // Mutable so that the const items() can go through listItems().
    mutable adapters::KeyedListView list;
};

// The colour an entry or cell reports when no difference has coloured it.
constexpr long kText = 0x80000008L;
const QString kTextColor = QString::number(kText);

TEST_F(ComparisonTest, NothingFoundListsTheHeadingAndNoChange) {
    // Code 100 means nothing found. That is a normal outcome: the heading and a line saying so are
    // listed, and the result is 0.
    peer().expect(640, "2001;", 40).replyCode(100);
    qint16 quiet = 0;
    EXPECT_EQ(core::BeraSamanStofnhluta(&list, QStringLiteral("2001"), quiet), 0);
    EXPECT_EQ(items(), (QStringList{"K1;Stofnhlutabreytingar;" + kTextColor + ";B",
                                    "K2;Engin breyting á stofnhluta;" + kTextColor + ";-"}));
    EXPECT_EQ(status.message(), "Fann ekki færslu");
}

TEST_F(ComparisonTest, ChangesAreIndentedUnderTheirHeadingsAndBlue) {
    // An entry that is already there shows that the routine appends: its own lines get the keys K2
    // to K4, following the position in the list.
    list.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("Villa á undan"));
    // The record starting with 0 becomes a plain line, the one starting with 1 is indented by four
    // blanks and coloured 16711680, which is 255 * 65536, full blue with red in the lowest byte.
    // Listed changes make the result -1.
    peer().expect(640, "2001;", 40).list({"0;01;Matshluti 01;", "1;2;Flatarmál breytt;"});
    qint16 quiet = 0;
    EXPECT_EQ(core::BeraSamanStofnhluta(&list, QStringLiteral("2001"), quiet), -1);
    EXPECT_EQ(items(), (QStringList{"K1;Villa á undan;" + kTextColor + ";-",
                                    "K2;Stofnhlutabreytingar;" + kTextColor + ";B",
                                    "K3;Matshluti 01;" + kTextColor + ";-",
                                    "K4;    Flatarmál breytt;16711680;-"}));
}

TEST_F(ComparisonTest, QuietOrFailedComparisonsListNothing) {
    qint16 quiet = 1;
    peer().expect(640, "2001;", 40).list({"1;2;Breytt;"});
    EXPECT_EQ(core::BeraSamanStofnhluta(&list, QStringLiteral("2001"), quiet), 0) << "quiet, with changes";
    peer().expect(640, "2001;", 40).replyCode(100);
    EXPECT_EQ(core::BeraSamanStofnhluta(&list, QStringLiteral("2001"), quiet), 0) << "quiet, nothing found";
    quiet = 0;
    peer().expect(640, "2001;", 40).replyCode(-201);
    EXPECT_EQ(core::BeraSamanStofnhluta(&list, QStringLiteral("2001"), quiet), 0) << "a database error";
    peer().expect(640, "2001;", 40).list({});
    EXPECT_EQ(core::BeraSamanStofnhluta(&list, QStringLiteral("2001"), quiet), 0) << "no first record";
    // Checked once for the four calls together, so a line added by one of them is enough to fail
    // the test.
    EXPECT_EQ(list.listItems().Count(), 0);
}

struct ColourCase {
    const char* code;
    long back;
    // No value means that the code asks for no colouring.
    std::optional<long> expected;
};
// The background decides for code 3, which gives 255 on the first colour but nothing on kLightRed,
// while 7 gives 255 there too. Code 5 colours and 50 does not, so looking at the first character
// would not be enough.
const ColourCase kColourCases[] = {
    {"3", 0x80000005L, 255},   {"3", core::kLightRed, std::nullopt}, {"7", core::kLightRed, 255},
    {"1", 0, 255},             {"10", 0, 255},                       {"5", 0, 255},
    {"50", 0, std::nullopt},   {"9", 0, 255},                        {"0", 0, std::nullopt},
    {"A", 0, std::nullopt},    {"", 0, std::nullopt},
};

TEST(mismunarlitur, CodesAreComparedAsText) {
    for (const auto& c : kColourCases) {
        SCOPED_TRACE(std::string(c.code) + " on " + std::to_string(c.back));
        EXPECT_EQ(core::mismunarlitur(QString::fromUtf8(c.code), c.back), c.expected);
    }
}

// Empty cells stay visible as neighbouring bars, so a text in the wrong column shows up in the
// comparison.
QString row(adapters::SpreadGrid* g, int r, int lastCol = 7) {
    QStringList cells;
    for (int c = 1; c <= lastCol; ++c) cells << g->GetText(c, r);
    return cells.join(u'|');
}

long foreColor(adapters::SpreadGrid* g, int col, int r) {
    // ForeColor() answers for the grid's current cell, so row and column must be set first. The
    // current cell stays moved afterwards.
    g->setRow(r);
    g->setCol(col);
    return g->ForeColor();
}

TEST_F(ComparisonTest, PropertyLinesAndTheirDifferencesFillBothGrids) {
    // V records fill sprVinnugr and L records fill sprVQ. A record starting with a digit is a
    // difference of the line before it: 3 belongs to Bílskúr, 7 and 8 to the L line.
    peer().expect(641, "2001;", 40).list({
        "V;F200;F200;Íbúð 0101;x;Einbýli;",
        "V;F200;F200;Bílskúr;x;Hluti;",
        "3;breytt stærð;",
        "V;F201;F200;Geymsla;x;;x;x;Nýtt heiti;x;x;x;Ný lýsing;",
        "L;F200;F200;Íbúð 0101;x;Einbýli;",
        "7;eytt;",
        "8;annað;",
    });
    core::BeraSamanEignir(QStringLiteral("2001"));
    core::frmSamanburdurVQVEignir* f = core::samanburdurEigna();
    EXPECT_EQ(f->Caption(), "2001 - Samanburður á eignum í VQ og vinnugrunni");
    EXPECT_TRUE(f->Visible());

    adapters::SpreadGrid* w = f->sprVinnugr;
    ASSERT_EQ(w->MaxRows(), 3);
    // Column 4 repeats the property on every line, column 5 counts the differences, and from
    // column 6 on each difference is kept as its raw record.
    EXPECT_EQ(row(w, 1), "F200|Íbúð 0101|Einbýli|F200|0||");
    EXPECT_EQ(row(w, 2), "|Bílskúr|Hluti|F200|1|3;breytt stærð;|") << "the same property again is a further line";
    // Here the second field, F201, differs from the third, F200. The texts then come from fields 9
    // and 13 instead of 4 and 6, and column 1 stays empty.
    EXPECT_EQ(row(w, 3), "|Nýtt heiti|Ný lýsing|F200|0||") << "a line of another number under the property";
    EXPECT_EQ(foreColor(w, 2, 2), 255);
    EXPECT_EQ(foreColor(w, 2, 1), kText);

    adapters::SpreadGrid* q = f->sprVQ;
    ASSERT_EQ(q->MaxRows(), 1) << "the register's grid starts on its own first row";
    EXPECT_EQ(row(q, 1), "F200|Íbúð 0101|Einbýli|F200|2|7;eytt;|8;annað;");
    EXPECT_EQ(foreColor(q, 1, 1), 255);

    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    pointer::clickCell(*f->sprVQ, 1, 1);
    // The click lists the stored differences of the clicked line, one per row and without the
    // code: 7;eytt; becomes eytt. The third row is empty because the line has two.
    EXPECT_EQ(row(f->sprBreytingar, 1, 3), "F200|Íbúð 0101|eytt");
    EXPECT_EQ(row(f->sprBreytingar, 2, 3), "F200|Íbúð 0101|annað");
    EXPECT_EQ(row(f->sprBreytingar, 3, 3), "||");
}

TEST_F(ComparisonTest, ALineWithMoreDifferencesThanColumnsKeepsThemAll) {
    std::vector<std::string> reply{"V;F300;F300;Íbúð;x;Lýsing;"};
    for (int i = 0; i < 40; ++i) reply.push_back("0;munur " + std::to_string(i) + ";");
    peer().expect(641, "2001;", 40).list(reply);
    core::BeraSamanEignir(QStringLiteral("2001"));
    adapters::SpreadGrid* w = core::samanburdurEigna()->sprVinnugr;
    EXPECT_EQ(w->GetText(5, 1), "40");
    // Differences start in column 6, so number 39, counted from 0, stands in column 45.
    EXPECT_EQ(w->GetText(6 + 39, 1), "0;munur 39;");
    EXPECT_EQ(foreColor(w, 1, 1), kText) << "code 0 colours nothing";
}

TEST_F(ComparisonTest, AFailedComparisonShowsTheWindowAsItWas) {
    // an earlier comparison of parcel 2001 stands in the window
    peer().expect(641, "2001;", 40).list({"L;F200;F200;Íbúð 0101;x;Einbýli;"});
    core::BeraSamanEignir(QStringLiteral("2001"));
    core::frmSamanburdurVQVEignir* f = core::samanburdurEigna();
    const QString caption = f->Caption();
    ASSERT_EQ(f->sprVQ->GetText(1, 1), "F200");
    // The failed request is for 2002, yet caption and rows must still be those of 2001, so neither
    // may be changed before the reply is known to be good.
    peer().expect(641, "2002;", 40).replyCode(-201);
    core::BeraSamanEignir(QStringLiteral("2002"));
    EXPECT_EQ(f->Caption(), caption);
    EXPECT_EQ(f->sprVQ->GetText(1, 1), "F200");
    EXPECT_TRUE(f->Visible());
    // A reply that succeeds but holds no records leaves the old rows standing as well.
    peer().expect(641, "2002;", 40).list({});
    core::BeraSamanEignir(QStringLiteral("2002"));
    EXPECT_EQ(f->sprVQ->GetText(1, 1), "F200");
}

TEST_F(ComparisonTest, SizeOverviewIsPastedRowByRowAndLocked) {
    QWidget form;
    auto* grid = new adapters::SpreadGrid(&form);
    grid->setObjectName(QStringLiteral("sprYfirlit"));
    grid->setMaxCols(3);
    grid->setMaxRows(1);
    // The argument ABC goes out as %, whereas 01 further down is sent as it stands. The two rows
    // of the reply make the grid grow from one row to two.
    peer().expect(274, "2001;%;", 40).list({"0101\t85,2\tÍbúð", "0201\t12\tGeymsla"});
    core::FyllaYfirlit(&form, QStringLiteral("2001"), QStringLiteral("ABC"));
    ASSERT_EQ(grid->MaxRows(), 2);
    EXPECT_EQ(row(grid, 1, 3), "0101|85,2|Íbúð");
    EXPECT_EQ(row(grid, 2, 3), "0201|12|Geymsla");
    // Column comes before row here: this is the last cell of the second row.
    EXPECT_TRUE(grid->isLocked(3, 2));

    peer().expect(274, "2001;01;", 40).replyCode(-201);
    core::FyllaYfirlit(&form, QStringLiteral("2001"), QStringLiteral("01"));
    EXPECT_EQ(grid->MaxRows(), 2) << "a failed request leaves the grid";
}

}  // namespace
