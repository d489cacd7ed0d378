/*
 * Checks the work table frmNyRein, the functions that open it and its reason dialog against a
 * scripted register. A test queues the requests it expects, with number, key text and reply,
 * before the call or click that sends them, then reads grids, labels, colours and messages. Fetch
 * and store tests mostly call methods on a form of their own, while tests of tabs, buttons and the
 * dialog use a loaded form. Session values such as the edit mode, the date sign and the decimal
 * sign steer the results, so a test sets them before the step that reads them.
 */
#include "registrationfixture.h"

#include "einingar.h"
#include "formroutines.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "pointer.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnufaerslur.h"

#include <QApplication>
#include <QTest>

namespace {

using registration::frmNyRein;
using registration::frmNyRein2;
using registration::kGreen;
using registration::kRed;

// The colour number expected of cells that are neither kGreen nor kRed.
constexpr long kBlack = 0;

// ---------------------------------------------------------------------------------------------
// Fetches of the work table

QString unit(const char* fnum, const char* eign, const char* texti, const char* flag = "1") {
    // columns 1 to 16, then the row's flag
    return QString::fromUtf8("%1\t01\t%2\t55\tHeiti\t310\t%3\t\t2001234\tA\t1\t85,5\tm²\t250\t50\tr;%4;")
        .arg(QString::fromUtf8(fnum), QString::fromUtf8(eign), QString::fromUtf8(texti), QString::fromUtf8(flag));
}

// Each grid is fetched twice with the same key, first with rows and then with none, so that rows
// left over from the first reply would show. An empty reply leaves one open row in the grids that
// take new entries, two in the sizes and none in the units.
TEST_F(RegistrationTest, EachFetchSendsTheKeyAndAnEmptyReplyLeavesOneEmptyRow) {
    frmNyRein f;
    struct Fetch {
        const char* name;
        int nr;
        int flag;
        std::function<void()> run;
        adapters::SpreadGrid* grid;
        int rows;
        std::vector<std::string> filled;   // an earlier fetch's rows, which the empty one clears
    };
    const QString l = QStringLiteral("123456"), m = QStringLiteral("01");
    const Fetch fetches[] = {
        {"remarks", 250, 40, [&] { f.FaAthugasemdir(l, m); }, f.sprAth, 1, {"Svalir;1;", "Lyfta;2;", "Geymsla;3;"}},
        {"floors", 253, 40, [&] { f.faHaedir(l, m); }, f.sprHaed, 1,
         {"01\t1. hæð\t92\t236", "02\t2. hæð\t92\t236", "03\tRis\t40\t90"}},
        {"sizes, two rows always", 619, 40, [&] { f.FaMannvirki(l, m, false); }, f.sprMannv, 2,
         {"Matshluti\t1002;", "Geymsla\t20;"}},
        {"room descriptions", 417, 40, [&] { f.FaRlys(l, m); }, f.sprRlys, 1,
         {"0101\t0\tStofa;N;", "0102\t0\tEldhús;N;", "0103\t0\tGeymsla;N;"}},
        {"shared parts", 254, 40, [&] { f.FaSamSum(l, m); }, f.sprSumir, 1,
         {"01\t0101\tÍbúð\t0001\tStigi\tP\t25\t\t3", "01\t0102\tÍbúð\t0001\tStigi\tP\t75\t\t3"}},
        {"units, loaded", 249, 40, [&] { f.FaMatseiningar(l, m, false); }, f.sprEignir, 0,
         {unit("2001234", "0101", "Íbúð").toStdString(), unit("2001235", "0102", "Geymsla").toStdString()}},
        {"description", 252, 1, [&] { f.FaByggLys(l, m, false); }, nullptr, 0, {}},
    };
    // An entry without a grid, the description, skips the filled round and all grid checks: it
    // only has to send its request and get through an empty reply.
    for (const Fetch& c : fetches) {
        SCOPED_TRACE(c.name);
        if (c.grid) {
            peer().expect(c.nr, "123456;01;", c.flag).list(c.filled);
            c.run();
            // At least as many rows, not exactly as many, because some grids add an open row below
            // the fetched ones.
            ASSERT_GE(c.grid->MaxRows(), int(c.filled.size()));
            // Proves that the cell held text before the empty fetch; without it the later check
            // for an empty cell could pass on a grid that was never filled.
            ASSERT_FALSE(c.grid->GetText(1, 1).isEmpty());
        }
        peer().expect(c.nr, "123456;01;", c.flag).list({});
        c.run();
        if (c.grid) {
            EXPECT_EQ(c.grid->MaxRows(), c.rows);
            EXPECT_TRUE(c.grid->GetText(1, 1).isEmpty());
        }
    }
}

TEST_F(RegistrationTest, TheSizesAreTwoRowsWithNoOpenOneBelow) {
    frmNyRein f;
    peer().expect(619, "123456;01;", 40).list({"Íbúðarhús\t1002;", "Geymsla\t20;"});
    f.FaMannvirki(QStringLiteral("123456"), QStringLiteral("01"), false);
    // Two rows in and two rows out, where the room descriptions below turn three fetched rows into
    // four.
    EXPECT_EQ(f.sprMannv->MaxRows(), 2);
    EXPECT_EQ(f.sprMannv->GetText(1, 2), "Geymsla");
}

TEST_F(RegistrationTest, RoomDescriptionsAreColouredByTheirStateLetter) {
    frmNyRein f;
    // The session's date sign replaces the slashes of the register's date: 01/02/2003 is shown as
    // 01-02-2003. It has to be set before the fetch that fills the cells.
    core::session().gDagsSkil = QStringLiteral("-");
    peer().expect(417, "123456;01;", 40)
        .list({"0101\t12\tStofa\t\t\t01/02/2003;n;", "0102\t0\tEldhús;v;", "0103\t0\tGeymsla;N;"});
    f.FaRlys(QStringLiteral("123456"), QStringLiteral("01"));
    // Three fetched rows and the open one below them.
    EXPECT_EQ(f.sprRlys->MaxRows(), 4);
    EXPECT_EQ(f.sprRlys->GetText(3, 1), "Stofa");
    EXPECT_EQ(f.sprRlys->GetText(6, 1), "01-02-2003");
    // The letter after the cell block decides the colour: "n" gives green and "v" red. Case
    // matters, as the capital "N" of row 3 shows.
    EXPECT_EQ(colorOf(f.sprRlys, 1, 1), kGreen);
    EXPECT_EQ(colorOf(f.sprRlys, 3, 2), kRed);
    EXPECT_NE(colorOf(f.sprRlys, 1, 3), kRed);   // "N" sets no colour
    EXPECT_NE(colorOf(f.sprRlys, 1, 3), kGreen);
}

// The ninth field decides the paint: row 1 ends in 0 and turns red, row 2 ends in 3 and stays
// black, although both carry a number in field 7. A fetched row's second cell is locked, and one
// open row follows the two.
TEST_F(RegistrationTest, SharedPartsSetTheRuleAndPaintRowsWithoutAShare) {
    frmNyRein f;
    peer().expect(254, "123456;01;", 40)
        .list({"01\t0101\tÍbúð\t0001\tStigi\tP\t25\t\t0", "01\t0102\tÍbúð\t0001\tStigi\tP\t75\t\t3"});
    f.FaSamSum(QStringLiteral("123456"), QStringLiteral("01"));
    EXPECT_TRUE(f.optRegla(2)->Value());
    EXPECT_EQ(colorOf(f.sprSumir, 1, 1), kRed);
    EXPECT_EQ(colorOf(f.sprSumir, 1, 2), kBlack);
    EXPECT_TRUE(f.sprSumir->isLocked(2, 1));
    EXPECT_EQ(f.sprSumir->MaxRows(), 3);
}

// The ownership page as its tab loads it, then merged by a calculation into the units the server forms:
// the rows shown keep what the formed units gave them.
TEST_F(RegistrationTest, UnitsMergeTheServersListIntoTheRowsShown) {
    // Rows are matched by column 3. The grid starts with 0101 and 0103; the server's second list
    // has 0101, 0102 and 0201. So 0101 takes the new number 11 and the new text, 0102 and 0201 are
    // added in red, and 0103, which that list lacks, stays as it was.
    frmNyRein* f = openActive();
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;
    peer().expect(249, "123456;01;", 40)
        .list({unit("1", "0101", "Fyrir").toStdString(), unit("3", "0103", "Þriðja", "0").toStdString()});
    pointer::clickTab(*f->tabLysing, 5);
    QApplication::processEvents();
    ASSERT_EQ(g->MaxRows(), 2);
    EXPECT_TRUE(g->isLocked(10, 1));     // as the grid is designed
    EXPECT_FALSE(g->isLocked(10, 2));   // field 2 "0" opens the class
    EXPECT_EQ(g->GetText(16, 1), "r") << "the cell block alone, without the row's flags";

    // One click on Command3 sends this whole chain: 512 and 513, the formed units by 514, the
    // stored units by 249, the rows back by 616 and at last the first page's units again by 622.
    peer().expect(512, "123456;01;", 0).replyOk();
    peer().expect(513, "123456;01;", 40).list({"A\t0101\tÍbúð"});
    // Field 12 is the area: 99,9 here against 85,5 in the stored unit that follows for 0101. The
    // difference lets the check below tell which of the two the merge kept.
    peer().expect(514, "123456;01;", 40)
        .list({"1\t01\t0101\t55\t\t\t\t\t\t\t\t99,9", "3\t01\t0103\t55\t\t\t\t\t\t\t\t40,0"});
    peer().expect(249, "123456;01;", 40)
        .list({unit("11", "0101", "Eftir").toStdString(), unit("2", "0102", "Önnur").toStdString(),
               unit("4", "0201", "Fjórða").toStdString()});
    // the rows with a unit number go back as the row store sends them, all but the last row, which the
    // stored unit added at the end took
    for (const char* nr : {"11", "2", "3"}) peer().expectMatch(616, std::string("123456;01;") + nr + ";.*", 0).replyOk();
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    peer().sync();
    ASSERT_EQ(g->MaxRows(), 4);
    const QStringList keys = {g->GetText(3, 1), g->GetText(3, 2), g->GetText(3, 3), g->GetText(3, 4)};
    // The added units stand in key order among the old rows, not at the end: 0102 comes between
    // 0101 and 0103.
    EXPECT_EQ(keys, (QStringList{"0101", "0102", "0103", "0201"}));
    EXPECT_EQ(g->GetText(1, 1), "11");
    EXPECT_EQ(g->GetText(7, 1), "Eftir");
    EXPECT_EQ(g->GetText(12, 1), "99,9");   // the shown area stays
    EXPECT_EQ(g->GetText(16, 1), "r");
    EXPECT_EQ(g->GetText(16, 2), "r");
    EXPECT_EQ(colorOf(g, 1, 1), kBlack);
    EXPECT_EQ(colorOf(g, 1, 2), kRed);
    EXPECT_EQ(colorOf(g, 1, 3), kBlack);
    EXPECT_EQ(colorOf(g, 1, 4), kRed);
    EXPECT_EQ(f->labHeinum2->Caption(), "55");
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

// Each code picks the list entry that begins with it, so 2 in the first field shows "2:
// Miðja/Parh.". The lists must be filled before the fetch, or there is no entry to pick. An empty
// field leaves its box without a choice (ListIndex -1), and blanks around a number are dropped: "
// 3 " becomes "3".
TEST_F(RegistrationTest, DescriptionChoosesEntriesByCodeAndFillsTheFields) {
    frmNyRein f;
    f.fillFixedLists();
    peer().expect(252, "123456;01;", 1)
        .reply().record("2;1;;;;;9; 3 ; 1;;2;1;4;7;;01.02.2003;2003;1;;;;;;;;;");
    f.FaByggLys(QStringLiteral("123456"), QStringLiteral("01"), false);
    EXPECT_EQ(f.cmbAfst->Text(), "2: Miðja/Parh.");
    EXPECT_EQ(f.cmbUndir->Text(), "1: Steyptir sökklar");
    EXPECT_EQ(f.cmbBotn->ListIndex(), -1);
    EXPECT_EQ(f.cmbThak->Text(), "9: Ekkert");
    EXPECT_EQ(f.txtIFjhaed->Text(), "3");
    EXPECT_EQ(f.cmbUpph_v->Text(), "1: Hitaveita");
    EXPECT_EQ(f.cmbFrav->Text(), "7: Engin");
    EXPECT_EQ(f.txtPByggar->Text(), "2003");
}

// ---------------------------------------------------------------------------------------------
// Opening the table

TEST_F(RegistrationTest, FaEiningarShowsTheHeadingAndTheRooms) {
    // Opening asks for the heading first. Its first field, 55, is then the key of request 684, and
    // the units (622) are fetched twice on the way, so both replies must be queued.
    peer().expect(612, "123456;01;", 40).reply().record("55;Laugavegur;12;Reykjavík;01.02.2024;");
    expectWorkLists();
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5\t0\t0\t0\t85,5;", "B\t0102\tGeymsla\tN\t0101;"});
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12");
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5\t0\t0\t0\t85,5;", "B\t0102\tGeymsla\tN\t0101;"});
    peer().expectMatch(109, "[01]").replyOk();
    registration::FaEiningar(QStringLiteral("123456"), QStringLiteral("01"));
    frmNyRein* f = frmNyRein::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->labHeinum->Caption(), "55");
    EXPECT_EQ(f->labHeiti->Caption(), "Laugavegur 12");
    EXPECT_EQ(f->labsveit->Caption(), "Reykjavík");
    EXPECT_EQ(f->datSkranDags->Text(), "01.02.2024");
    EXPECT_EQ(f->labLandnr->Caption(), "L123456");
    // The caption carries the letter L for the reader, while the tag keeps the bare parcel number.
    EXPECT_EQ(f->labLandnr->Tag(), "123456");
    adapters::SpreadGrid* g = f->sprEiningar(0);
    // Two units and the open row. The second block of a reply row fills the cells from column 6
    // on; the second unit has nothing there, so its column 6 stays empty.
    EXPECT_EQ(g->MaxRows(), 3);
    EXPECT_EQ(g->GetText(2, 1), "0101");
    EXPECT_EQ(g->GetText(5, 1), "0101");
    EXPECT_FALSE(g->GetText(6, 1).isEmpty());
    EXPECT_EQ(g->GetText(2, 2), "0102");
    EXPECT_TRUE(g->GetText(6, 2).isEmpty());
    EXPECT_EQ(f->tabLysing->Tab(), 2);
}

// The four hooks are replaced by recorders, so the list shows which one ran and with what. The
// last number given is passed on when it is not zero, as 561 is; a zero is replaced by one
// belonging to the kind, 422 for "M" and 583 for "P". The lower-case "p" matches no kind and adds
// no call, which is why six calls leave five entries.
TEST_F(RegistrationTest, FaFaersluOpensTheRecordOfTheKind) {
    QStringList calls;
    structures::StructureHooks& h = structures::structureHooks();
    auto rec = [&calls](const char* name) {
        return [&calls, name](const QString& l, const QString& m, int v) {
            calls << QString::fromUtf8(name) + u' ' + l + u' ' + m + u' ' + QString::number(v);
        };
    };
    h.FaByggingarmatshluta = rec("mat");
    h.FaFlot = rec("flot");
    h.FaHlunnindi = rec("hlunn");
    h.FaLandrettindi = rec("rett");
    const QString l = QStringLiteral("123456"), m = QStringLiteral("01");
    registration::FaFaerslu(QStringLiteral("M"), l, m, 0, QStringLiteral("0"));
    registration::FaFaerslu(QStringLiteral("M"), l, m, 561, QStringLiteral("0"));
    registration::FaFaerslu(QStringLiteral("P"), l, m, 0, QStringLiteral("1"));
    registration::FaFaerslu(QStringLiteral("O"), l, m, 0, QStringLiteral("1"));
    registration::FaFaerslu(QStringLiteral("R"), l, m, 0, QStringLiteral("1"));
    registration::FaFaerslu(QStringLiteral("p"), l, m, 0, QStringLiteral("1"));
    EXPECT_EQ(calls, (QStringList{"mat 123456 01 422", "mat 123456 01 561", "flot 123456 01 583",
                                  "hlunn 123456 01 568", "rett 123456 01 756"}));
}

TEST_F(RegistrationTest, FaFaersluInViewOnlyModeOpensTheTableFilledThenReadOnly) {
    // The mode is read while the table opens, so it is set first. Kind "M" with "1" as the last
    // argument opens this table, where "0" in the test above went to the hook.
    core::session().gBreytingarhamur = 0;
    peer().expect(612, "123456;01;", 40).reply().record("55;Laugavegur;12;Reykjavík;01.02.2024;");
    expectWorkLists();
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12");
    peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
    peer().expectMatch(109, "[01]").replyOk();
    registration::FaFaerslu(QStringLiteral("M"), QStringLiteral("123456"), QStringLiteral("01"), 0, QStringLiteral("1"));
    frmNyRein* f = frmNyRein::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sprEiningar(0)->GetText(2, 1), "0101");
    // The cell holds its text and is locked all the same: the fetch has to come before the
    // locking.
    EXPECT_TRUE(f->sprEiningar(0)->isLocked(2, 1));
    EXPECT_FALSE(f->cmbAfst->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Stores

TEST_F(RegistrationTest, StoresSendTheRecordBetweenTheKeyAndTheUser) {
    frmNyRein f;
    const QString l = QStringLiteral("123456"), m = QStringLiteral("01");
    // a record as the grids build it, one field each
    const auto rec = [](const char* text) {
        core::RequestText r;
        const QStringList fields = QString::fromUtf8(text).split(u';');
        // The text ends in a separator, so the split yields an empty last piece, which the loop
        // leaves out: "3;texti;" gives the two fields 3 and texti.
        for (qsizetype i = 0; i + 1 < fields.size(); ++i) r << core::raw(fields[i]);
        return r;
    };
    peer().expect(617, "123456;01;3;texti;;105;", 0).replyOk();
    EXPECT_EQ(f.skraAth(rec("3;texti;"), l, m), 0);
    EXPECT_EQ(status.message(), "Færsla uppfærð");

    // Reply code 1 brings up the box about renaming only for request 616; 614 below gets the same
    // code and must stay without it. The boxes are cleared in between so that the second check
    // sees its own call alone.
    peer().expect(616, "123456;01;a;b;105;", 0).replyCode(1);
    EXPECT_EQ(f.skraEiningar(616, rec("a;b;"), l, m), 1);
    EXPECT_TRUE(boxes.texts().contains("Ekki leyfilegt að breyta heiti á undireignum!"));
    boxes.clear();

    peer().expect(614, "123456;01;a;b;105;", 0).replyCode(1);
    EXPECT_EQ(f.skraEiningar(614, rec("a;b;"), l, m), 1);
    EXPECT_FALSE(boxes.texts().contains("Ekki leyfilegt að breyta heiti á undireignum!"));

    // This request carries one more field after the user, and a reply code other than zero comes
    // back to the caller unchanged.
    peer().expect(615, "123456;01;01;01;0001;105;1;", 0).replyCode(99);
    EXPECT_EQ(f.skraTengi(rec("01;01;0001;"), l, m), 99);
    EXPECT_EQ(status.message(), "Færsla uppfærð");

    peer().expect(613, "123456;01;02;Kjallari;105;", 0).replyCode(-1);
    EXPECT_EQ(f.skraHaed(rec("02;Kjallari;"), l, m), -1);

    // The room key is also sent split, ahead of the record: 0101 goes out as floor 01 and unit 01,
    // then 0101 itself.
    peer().expect(419, "123456;01;01;01;0101;12;105;", 0).replyOk();
    EXPECT_EQ(f.skraRlys(rec("0101;12;"), l, m), 0);
    // Keys that cannot be split into floor and unit: too short, a blank where the unit should be,
    // and empty. The store answers -1 by itself, so no request is queued.
    for (const char* bad : {"0;12;", "01 ;12;", ";12;"}) {
        SCOPED_TRACE(bad);
        // Empties the status line, so the message checked below must come from this call and not
        // from the round before.
        core::SetjaStodu(QString());
        EXPECT_EQ(f.skraRlys(rec(bad), l, m), -1);
        EXPECT_EQ(status.message(), "Vantar rými ekki rétt");
    }
}

// Text that is not a number reads as 0. So does a number with the wrong sign: once the sign is a
// point, "12,5" gives 0 and not 12.
TEST_F(RegistrationTest, TalaPReadsTheSessionsDecimalSign) {
    EXPECT_DOUBLE_EQ(frmNyRein::talaP(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(frmNyRein::talaP(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(frmNyRein::talaP(QStringLiteral("")), 0);
    // the session's sign, whatever the machine's locale reads
    core::session().gTugamerki = QStringLiteral(".");
    EXPECT_DOUBLE_EQ(frmNyRein::talaP(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(frmNyRein::talaP(QStringLiteral("12,5")), 0);
}

// ---------------------------------------------------------------------------------------------
// Deleting work rows

TEST_F(RegistrationTest, EydaVinnufaerslumDeletesExactlyTheKeyedRows) {
    using registration::EydaVinnufaerslum;
    // A key that is not passed leaves its column out of the condition and so widens the delete, up
    // to the whole structure, whereas an empty key still narrows it to rows with an empty value.
    // The third key's column depends on the table: flokkun for tmat:brein, eign for tmat:sstengi.
    struct Case {
        const char* name;
        std::function<int()> run;
        const char* sent;   // nullptr: nothing goes out
    };
    const QString l = QStringLiteral("123456"), m = QStringLiteral("01");
    const Case cases[] = {
        {"units by floor, unit and class",
         [&] { return EydaVinnufaerslum("tmat:brein", l, m, QString("01"), QString("02"), QString("N")); },
         "delete from tmat:brein where landnr = 123456 and mhlnr = '01' and haed = '01' and ein = '02' and flokkun = 'N'"},
        {"shared parts by property",
         [&] { return EydaVinnufaerslum("tmat:sstengi", l, m, QString("01"), QString("01"), QString("0001")); },
         "delete from tmat:sstengi where landnr = 123456 and mhlnr = '01' and haed = '01' and ein = '01' and eign = '0001'"},
        {"no keys: the whole structure", [&] { return EydaVinnufaerslum("tmat:bbygg", l, m); },
         "delete from tmat:bbygg where landnr = 123456 and mhlnr = '01'"},
        {"a blank key is a value", [&] { return EydaVinnufaerslum("tmat:haedir", l, m, QString("")); },
         "delete from tmat:haedir where landnr = 123456 and mhlnr = '01' and haed = ''"},
        {"a quote in a key is doubled", [&] { return EydaVinnufaerslum("tmat:rlys", l, m, QString("0'1")); },
         "delete from tmat:rlys where landnr = 123456 and mhlnr = '01' and haed = '0''1'"},
        {"a parcel number with a letter", [&] { return EydaVinnufaerslum("tmat:bbygg", "12a456", m); }, nullptr},
        {"a table outside the work tables", [&] { return EydaVinnufaerslum("einath", l, m); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement must match to the letter, since a lost condition would delete more rows.
        // The refused calls have no request queued and must return something other than 0.
        if (c.sent) {
            peer().expect(611, c.sent, 0).replyOk();
            EXPECT_EQ(c.run(), 0);
        } else {
            EXPECT_NE(c.run(), 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reason dialog

TEST_F(RegistrationTest, ReasonDialogComposesTheReasonOrAsksForWhatIsMissing) {
    // The dialog writes its result into gSkyring of the work table, so that form is loaded first.
    frmNyRein* f = loadWork();
    struct Case {
        const char* name;
        int option;         // -1 none
        const char* text;
        QString result;     // gSkyring after the click
        QStringList boxTexts;
        int beeps = 0;
    };
    // Reason 3 has a fixed text, while 4 needs an explanation and blanks do not count as one. A
    // typed semicolon would split the field in the request, so "a;b" is kept as "a b".
    const Case cases[] = {
        {"moved with no explanation", 4, "  ", "fyrri;", {"Vantar nánari skýringu"}, 1},
        {"changed division ignores the text", 3, "x", "3;Breytt skipting;", {}},
        {"other with a separator typed", 5, "a;b", "5;a b;", {}},
        {"no reason", -1, "", "fyrri;", {"Vantar ástæðu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A known earlier reason is put in before each case; finding "fyrri;" again after the
        // click shows that a refused entry changed nothing.
        f->gSkyring = core::RequestText{core::raw(QStringLiteral("fyrri"))};
        registration::frmskyring* d = registration::frmskyring::instance();
        d->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        if (c.option >= 0) pointer::clickMark(d->Option2(c.option));
        QTest::mouseClick(d->txtMNanar->editor(), Qt::LeftButton);
        typing::typeText(d->txtMNanar->editor(), QString::fromUtf8(c.text));
        QTest::mouseClick(d->butSkyrr(1), Qt::LeftButton);
        EXPECT_EQ(f->gSkyring.text(), c.result);
        EXPECT_EQ(boxes.texts(), c.boxTexts);
        EXPECT_EQ(boxes.beeps(), c.beeps);
        // An accepted reason closes the dialog, a refused one leaves it open for another try.
        EXPECT_EQ(registration::frmskyring::ifLoaded() != nullptr, c.result == "fyrri;");
        // An accepted dialog is already unloaded, so its pointer is used again only while ifLoaded
        // still finds the window.
        if (registration::frmskyring::ifLoaded()) QTest::mouseClick(d->butSkyrr(0), Qt::LeftButton);
        EXPECT_EQ(f->gSkyring.text(), c.result);   // going back keeps it
    }
}

}  // namespace
