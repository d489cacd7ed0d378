/*
 * Drives the link panel of the parcel overview with simulated mouse input and checks the requests
 * it sends and what the grids and the status line then show. TengingarTest starts from the three
 * links that OwnersTest scripts for parcel 123456, and openPanel goes on from there to the unit
 * numbered 0. An expectation is queued on the scripted peer before the click that sends the
 * request. Clicking into another link row asks for that row's units, so tests that move between
 * rows queue expectUnits as they go.
 */
#include "ownersfixture.h"

#include "fpedit.h"
#include "pointer.h"
#include "toflur.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QHeaderView>
#include <QTest>

#include <string>
#include <vector>

namespace {

using owners::frmTengi;

class TengingarTest : public OwnersTest {
protected:
    // The overview, shown, as it opens on the first link.
    frmTengi* open() { return openOverviewShown(); }
    static void click(adapters::SpreadGrid* g, int col, int row) { pointer::clickCell(*g, col, row); }
    static void dblClick(adapters::SpreadGrid* g, int col, int row) { pointer::doubleClickCell(*g, col, row); }
    static void dblClickHeading(adapters::SpreadGrid* g, int col) {
        // The heading is a widget of its own, so the centre of the heading cell, row 0 of the
        // grid, is mapped from the grid's coordinates to the heading's viewport.
        QWidget* heading = g->horizontalHeader()->viewport();
        QTest::mouseDClick(heading, Qt::LeftButton, {}, heading->mapFrom(g, g->cellRect(col, 0).center()));
    }
    // The units of another link row, asked when the row is reached.
    void expectUnits(const std::string& row) {
        // Unit 03-0101 has no assessment-unit number and goes out as 0, so row 03 asks with
        // 0;123456;03;. A row outside this table makes at() throw.
        static const std::map<std::string, std::string> keys = {{"01", "2001234"}, {"02", "2001235"}, {"03", "0"}};
        peer().expect(519, keys.at(row) + ";123456;" + row + ";", 40).list({});
    }
    // The overview with its link panel open for the unit 03-0101 (assessment-unit number "0"), the list
    // the server holds for it fetched.
    frmTengi* openPanel(const std::vector<std::string>& list = {}) {
        frmTengi* f = open();
        // The overview opens on row 1, so reaching row 3 costs a units request before the panel's
        // own request 352, where 030101 is 03-0101 without the dash.
        expectUnits("03");
        click(f->sprStengi, 1, 3);
        peer().expect(352, "123456;030101;", 40).list(list);
        QTest::mouseClick(f->butTengja, Qt::LeftButton);
        return f;
    }
    // Request 522 carries the choice as a letter: J for method 0, L for method 1.
    static void choose(frmTengi* f, int method) { pointer::clickMark(f->optAdferd(method)); }
    QStringList linkList(frmTengi* f) {
        QStringList rows;
        for (int r = 1; r <= f->sprSaman->MaxRows(); ++r) rows << f->sprSaman->GetText(1, r);
        return rows;
    }
};

TEST_F(TengingarTest, OnlyAUnitWithoutANumberOpensThePanel) {
    frmTengi* f = open();
    QTest::mouseClick(f->butTengja, Qt::LeftButton);   // on the first link
    EXPECT_EQ(status.message(), "Ekki leyfileg tenging");
    EXPECT_FALSE(adapters::Visible(f->panTengi));

    expectUnits("03");
    click(f->sprStengi, 1, 3);
    peer().expect(352, "123456;030101;", 40).list({"01-0101;Einbýlishús;2001234;"});
    QTest::mouseClick(f->butTengja, Qt::LeftButton);
    EXPECT_TRUE(adapters::Visible(f->panTengi));
    EXPECT_EQ(f->txtSameign->Text(), "03-0101");
    EXPECT_EQ(linkList(f), QStringList{"01-0101"});
    EXPECT_TRUE(f->sprSaman->isLocked(1, 1));
}

TEST_F(TengingarTest, DoubleClicksAddAUnitOnceAndRemoveIt) {
    frmTengi* f = openPanel();
    // Units are asked for when the row changes: the second double click on row 1 stays there and
    // has nothing queued.
    expectUnits("01");
    dblClick(f->sprStengi, 1, 1);
    dblClick(f->sprStengi, 1, 1);   // twice: one row
    expectUnits("03");
    dblClick(f->sprStengi, 1, 3);   // the unit being linked itself
    expectUnits("02");
    dblClick(f->sprStengi, 1, 2);
    EXPECT_EQ(linkList(f), (QStringList{"01-0101", "02-0101", ""}));
    EXPECT_EQ(f->sprSaman->GetText(2, 1), "Einbýlishús");
    EXPECT_EQ(f->sprSaman->GetText(3, 2), "2001235");
    dblClick(f->sprSaman, 1, 3);    // the empty row: nothing
    dblClick(f->sprSaman, 1, 1);
    EXPECT_EQ(linkList(f), (QStringList{"02-0101", ""}));

    // with the panel closed a double click adds nothing
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    expectUnits("01");
    dblClick(f->sprStengi, 1, 1);
    EXPECT_EQ(linkList(f), (QStringList{"02-0101", ""}));
}

TEST_F(TengingarTest, HeaderDoubleClickSortsByTheUnitNumber) {
    frmTengi* f = open();
    dblClickHeading(f->sprStengi, 6);
    EXPECT_EQ(f->sprStengi->GetText(6, 0), "Matseininganr.*");
    // The unit numbered 0 comes first, while the empty last row stays below the three links
    // instead of sorting to the top.
    EXPECT_EQ(f->sprStengi->GetText(6, 1), "0");
    EXPECT_EQ(f->sprStengi->GetText(6, 3), "2001235");
    EXPECT_EQ(f->sprStengi->GetText(1, 4), "");
    dblClickHeading(f->sprStengi, 1);
    EXPECT_EQ(f->sprStengi->GetText(6, 0), "Matseininganr.");
    EXPECT_EQ(f->sprStengi->GetText(1, 0), "Mhl-eign.*");
    EXPECT_EQ(f->sprStengi->GetText(1, 1), "01-0101");
    dblClickHeading(f->sprStengi, 3);   // a middle column does not sort
    EXPECT_EQ(f->sprStengi->GetText(3, 0), "Notkun");
}

TEST_F(TengingarTest, AnotherLinkRowShowsItsUnits) {
    frmTengi* f = open();
    // Queued once for three clicks: another column of the same row and a click into the other grid
    // must not ask again.
    peer().expect(519, "2001235;123456;02;", 40).list({"L\t02-0101\t100\t1\tBílskúr\t30\t30\t80"});
    click(f->sprStengi, 1, 2);
    EXPECT_EQ(f->sprBrein->GetText(5, 1), "Bílskúr");
    click(f->sprStengi, 3, 2);   // the same row
    click(f->sprBrein, 5, 1);    // out of the grid
    EXPECT_EQ(f->sprBrein->GetText(5, 1), "Bílskúr");
}

TEST_F(TengingarTest, SendingTheLink) {
    frmTengi* f = openPanel();
    expectUnits("01");
    dblClick(f->sprStengi, 1, 1);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(status.message(), "Verður að velja aðferð!!");

    choose(f, 0);
    EXPECT_TRUE(f->optAdferd(0)->Value());
    // The 31 is the length of the text after it: three times '01', makes 15, '0.0', makes 6,
    // '2001234' makes 9 and the closing # one. The leading 1 marks the first piece. Request 522,
    // the link itself, follows only once the text has been taken.
    peer().expect(787, "1;31;'01','01','01','0.0','2001234'#", 0).replyOk();
    peer().expect(522, "123456;03;01;01;J;", 0).replyCode(7);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(status.message(), "Tenging mistókst!!!(7)");
    EXPECT_TRUE(adapters::Visible(f->panTengi));

    // a refused piece: no link request, nothing said
    status.setPanelText(core::StatusPanel::panBod, QString());
    peer().expect(787, "1;31;'01','01','01','0.0','2001234'#", 0).replyCode(100);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(status.message(), "");
    EXPECT_TRUE(adapters::Visible(f->panTengi));

    // taken: the links fetched again and the panel closed
    peer().expect(787, "1;31;'01','01','01','0.0','2001234'#", 0).replyOk();
    peer().expect(522, "123456;03;01;01;J;", 0).replyOk();
    peer().expect(516, "123456;", 40).list({"Sandholt;1012345;Kópavogur;0;", "01-0101\tM\tEinbýlishús\t182,4\t\t2001234"});
    peer().expect(519, "2001234;123456;01;", 40).list({});
    expectRight("STADFESTA_MANNVIRKI", "123456", true);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_FALSE(adapters::Visible(f->panTengi));
    EXPECT_EQ(f->sprStengi->MaxRows(), 2);
}

TEST_F(TengingarTest, LongListsGoInPiecesOf250) {
    // the server's list for the unit, of entries of 25 characters and a last one long enough to fill the length
    struct Built { std::vector<std::string> records; std::string text; };
    auto build = [](int length) {
        Built b;
        while (static_cast<int>(b.text.size()) < length) {
            const int rest = length - static_cast<int>(b.text.size());
            // The text around the number takes 24 characters, so a one-digit number makes an entry
            // of 25. Short entries go in while at least 50 characters are left, and the last one
            // takes the rest: ten entries of 25 for 250, but nine of 25 and one of 26 for 251.
            const std::string n(static_cast<size_t>(rest - 24 >= 26 ? 1 : rest - 24), '5');
            b.records.push_back("01-0101;Íbúð;" + n + ";");
            b.text += "'01','01','01','0.0','" + n + "'#";
        }
        return b;
    };
    const Built l250 = build(250);
    ASSERT_EQ(l250.text.size(), 250u);
    frmTengi* f = openPanel(l250.records);
    choose(f, 1);
    peer().expect(787, "1;250;" + l250.text, 0).replyOk();
    // The refusal keeps the panel open and spares the reload requests that a taken link brings.
    peer().expect(522, "123456;03;01;01;L;", 0).replyCode(7);
    QTest::mouseClick(f->Command3, Qt::LeftButton);

    // the panel closed and opened again: the list fetched anew
    const Built l251 = build(251);
    ASSERT_EQ(l251.text.size(), 251u);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    peer().expect(352, "123456;030101;", 40).list(l251.records);
    QTest::mouseClick(f->butTengja, Qt::LeftButton);
    peer().expect(787, "1;250;" + l251.text.substr(0, 250), 0).replyOk();
    // The cut goes by length and not by entry: the 251st character, the # that closes the last
    // entry, travels alone as 0;1;#, where the leading 0 marks a following piece.
    peer().expect(787, "0;1;" + l251.text.substr(250), 0).replyOk();
    peer().expect(522, "123456;03;01;01;L;", 0).replyCode(7);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
}

TEST_F(TengingarTest, AValueThatWouldChangeTheStatementIsNoLink) {
    for (const char* number : {"1')x", "1#2"}) {
        SCOPED_TRACE(number);
        status.setPanelText(core::StatusPanel::panBod, QString());
        frmTengi* f = openPanel({std::string("01-0101;Íbúð;") + number + ";"});
        choose(f, 0);
        // A quote closes a value and a # closes an entry in the sent text, so a number holding
        // either is turned down before sending and no request 787 is queued.
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        EXPECT_EQ(status.message(), "Ekki leyfileg tenging");
        f->Unload();
    }
}

TEST_F(TengingarTest, AFailedPieceEndsTheProgram) {
    frmTengi* f = openPanel();
    choose(f, 0);
    expectUnits("01");
    dblClick(f->sprStengi, 1, 1);
    peer().sync();
    // With the link gone the first piece cannot be sent, so neither 787 nor 522 is queued.
    link.close();
    core::session().gTengi = 0;
    QTest::mouseClick(f->Command3, Qt::LeftButton);   // the click's handler ends quietly once the program has ended
    EXPECT_TRUE(boxes.programEnded());
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().title, "Villuskilaboð");
    EXPECT_TRUE(boxes.boxes().last().text.startsWith(u"VILLA"));
    EXPECT_EQ(boxes.boxes().last().style, 16);
}

}  // namespace
