/*
 * Drives the parcel list form and its search and name forms against a scripted peer, checking the
 * requests sent and what the grid then shows. A test queues the expected requests with their
 * replies first, then triggers the fill by a click, a key or a direct call, because the fill sends
 * its requests while that action runs. After the records come the requests for rights, whose
 * answers decide which buttons are enabled or visible. Row 0 of the grid holds headings, data rows
 * start at 1, and hidden column 18 holds the parcel key by which a row is found again. The forms,
 * the session and the stored settings are shared state, so the order of steps within a test
 * matters.
 */
#include "searchfixture.h"

#include "fpedit.h"
#include "frmVHeiti.h"
#include "frmVMhl.h"
#include "pointer.h"
#include "structurelisthooks.h"
#include "vbcolor.h"
#include "vbcombo.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using adapters::QBColor;
using search::FaLandeignalista;

// Adds to the search fixture the steps from a parcel row to its structure list, which the two
// refresh tests of the work list and the delivered list share.
struct LandeignalistiTest : SearchTest {
    // The row clicked and its parcel opened with "Skoða": the state, the right to change its structures
    // and its structure list are asked; the structure list it shows.
    structurelist::frmVMhl* openStructureListOfRow(search::frmVLand& w, int row, const std::string& key) {
        // Queued before the click, because choosing the row is what sends the requests it stands
        // for.
        expectRow(key);
        pointer::clickCell(*w.sprLand, 2, row);
        peer().sync();
        EXPECT_EQ(w.sprLand->ActiveRow(), row);
        // The refused 311 does not stop the form from opening: the right (114) and the structure
        // list (660) are still asked for the same key. All three must be queued before "Skoða" is
        // clicked.
        peer().expect(311, key + ";", 40).replyCode(100);
        peer().expect(114, "105;TALVORN;BREYTA_MANNVIRKI;L;" + key + ";", 0).reply({"01"});
        peer().expect(660, "0;" + key + ";", 40).list({"00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;"});
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        // Null when the form did not open, so callers assert the pointer before they use it.
        return structurelist::frmVMhl::ifLoaded();
    }
};

// The same layout function serves two grids: its second argument turns the list into a picker,
// which names column 4 "Landeign" and leaves the headings of columns 17 and 18 blank.
TEST_F(LandeignalistiTest, LayoutHasEighteenColumnsAndThePickerHeadings) {
    adapters::SpreadGrid list, picker;
    search::SnidaLandeignatoflu(list);
    search::SnidaLandeignatoflu(picker, true);
    EXPECT_EQ(list.MaxCols(), 18);
    EXPECT_EQ(list.GetText(1, 0), "Svfnb");
    EXPECT_EQ(list.GetText(15, 0), "Metið");
    EXPECT_TRUE(list.ColHidden(18));
    EXPECT_DOUBLE_EQ(list.ColWidth(5), 14.12);
    EXPECT_EQ(picker.GetText(4, 0), "Landeign");
    EXPECT_EQ(picker.GetText(17, 0), "");
    EXPECT_EQ(picker.GetText(18, 0), "");
}

// A search by the place identifier fills the list's columns and colours and names each municipality
// where its run of rows begins.
TEST_F(LandeignalistiTest, SearchFillColumnsColoursAndMunicipalityRuns) {
    // The dash is dropped and an asterisk added before sending, so "1234-56" goes out as "123456*"
    // in both fields of request 645.
    typeIntoSearch(search::frmLeit::instance()->txtPStadgr, QStringLiteral("1234-56"));
    expectSearchStart();
    peer().expect(645, "123456*;123456*;", 40)
        .list({searchRecord("0000", " 12 ", "102030", "Laugavegur", "12", "0"),
               searchRecord("0000", "13", "102031", "Laugavegur", "x"),
               searchRecord("1000", "14", "102032", "Hverfisgata", "2", "14")});
    // This right is asked for the parcel of the first row, 102030, while the next one carries "0"
    // in place of a parcel.
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("NYLODTAKKI", "0", false);
    search::frmVLand* w = runSearch();
    ASSERT_NE(w, nullptr);
    adapters::SpreadGrid& grid = *w->sprLand;

    EXPECT_EQ(grid.MaxRows(), 3);
    // Column 1 joins the number to the municipality code with one blank and does not trim it: the
    // record's " 12 " gives two blanks before 12 and one after. Column 13 holds the same field
    // trimmed.
    EXPECT_EQ(grid.GetText(1, 1), "0000-00  12 ");
    EXPECT_EQ(grid.GetText(13, 1), "12");
    EXPECT_EQ(grid.GetText(5, 1), "Laugavegur 12");
    EXPECT_EQ(grid.GetText(2, 1), "Sveit 0000");
    EXPECT_EQ(grid.GetText(2, 2), "Sveit 0000");
    EXPECT_EQ(grid.GetText(2, 3), "Sveit 1000");
    // Column 4 shows the key with a dash after three digits, while hidden column 18 keeps it bare,
    // in the form that requests use.
    EXPECT_EQ(grid.GetText(4, 1), "102-030");
    EXPECT_EQ(grid.GetText(18, 1), "102030");
    EXPECT_TRUE(grid.ColHidden(3));
    // ForeColor and BackColor read the cell chosen by setRow and setCol. Further down only the row
    // changes, so column 5 stays chosen for row 3.
    grid.setRow(1);
    grid.setCol(5);
    EXPECT_EQ(grid.ForeColor(), QBColor(12));
    EXPECT_EQ(grid.BackColor(), adapters::vbcolor::Window);   // field 15 "0" keeps the background
    grid.setRow(3);
    EXPECT_EQ(grid.BackColor(), QBColor(14));
    // Follows the answer for BREYTA_STOFNHLUTA, which was granted, although NYLODTAKKI was asked
    // after it and denied.
    EXPECT_EQ(core::session().gRettarSvar, 1);
    EXPECT_TRUE(adapters::Enabled(w->butStofnhl));
    EXPECT_EQ(search::FjoldiLandeigna(grid), 3);
}

TEST_F(LandeignalistiTest, AReplyLongerThanOnePageKeepsEveryRowAndMoreAppends) {
    std::vector<std::string> records;
    // Keys run from 200000 to 200059 and numbers from 100 to 159, so the last row can be
    // recognised both by its key and by the number that "more" continues from.
    for (int i = 0; i < 60; ++i) records.push_back(searchRecord("0000", std::to_string(100 + i), std::to_string(200000 + i), "Gata"));
    typeIntoSearch(search::frmLeit::instance()->txtPStadgr, QStringLiteral("0000"));
    expectSearchStart();
    peer().expect(645, "0000*;0000*;", 40).list(records);
    expectRight("BREYTA_STOFNHLUTA", "200000", false);
    expectRight("NYLODTAKKI", "0", false);
    search::frmVLand* w = runSearch();
    ASSERT_NE(w, nullptr);
    adapters::SpreadGrid& grid = *w->sprLand;
    EXPECT_EQ(grid.MaxRows(), 60);
    EXPECT_EQ(grid.GetText(18, 60), "200059");
    EXPECT_FALSE(adapters::Enabled(w->butStofnhl));

    // "More" sends a fixed first field and, as the second, the text of column 1 in the last row:
    // 0000-00 and 100 + 59 = 159. A change to how column 1 is composed therefore also changes
    // where the next page starts.
    peer().expect(645, "&&&&&&;0000-00 159;", 40).list({searchRecord("0000", "160", "300000", "Gata")});
    // Asked again after appending, still for the first row's parcel 200000 and not for the new
    // 300000.
    expectRight("BREYTA_STOFNHLUTA", "200000", false);
    expectRight("NYLODTAKKI", "0", false);
    QTest::mouseClick(w->butMeira, Qt::LeftButton);
    EXPECT_EQ(grid.MaxRows(), 61);
    EXPECT_EQ(grid.GetText(18, 1), "200000");
    EXPECT_EQ(grid.GetText(18, 61), "300000");
}

// A number search after a place search of one row: the number goes trimmed with a blank second field,
// and its empty reply grows the list by one page without cutting it back.
namespace {

// A search record with its own state code (text colour), background, remark flag and value.
std::string colouredRecord(int i, const std::string& fore, const std::string& back, const std::string& remark,
                           const std::string& value = "1500000") {
    // Key and number both grow with i: i = 2 gives key 102032, number 12 and the dashed form
    // 102-032.
    const std::string key = std::to_string(102030 + i);
    // Field positions matter here, since the fill reads by position: fore is field 14, back field
    // 15 and remark field 17, and each semicolon closes one field. Adding or dropping one shifts
    // the colours.
    return "0000;00;" + std::to_string(10 + i) + ";" + key + ";Íbúðarlóð;G;512.5;m2;2004;" + value + ";Gata " +
           std::to_string(i) + " ;12;Sveit 0000;" + fore + ";" + back + ";;" + remark + ";" + key.substr(0, 3) + "-" +
           key.substr(3) + ";A;";
}

// Everything a parcel list shows of its rows: each cell's text, value and colours, each row's hiding.
QStringList shownRows(adapters::SpreadGrid& grid) {
    // The row count goes first, so two lists of different length differ even where their common
    // rows agree.
    QStringList out{QString::number(grid.MaxRows())};
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        out << (grid.RowHidden(r) ? QStringLiteral("row %1 hidden").arg(r) : QStringLiteral("row %1").arg(r));
        // Reading goes through the grid's chosen cell, so the call leaves the last row and column
        // chosen. Callers must choose their own cell again afterwards. Row heights are not part of
        // the result.
        grid.setRow(r);
        for (int c = 1; c <= grid.MaxCols(); ++c) {
            grid.setCol(c);
            out << QStringLiteral("%1|%2|%3|%4").arg(grid.Text(), grid.Value()).arg(grid.ForeColor()).arg(grid.BackColor());
        }
    }
    return out;
}

}  // namespace

// A new list written over a longer coloured one ends as the same list filled into an emptied grid: texts,
// pictures, remarks, colours, hidden rows and the row count, for the search fill and the work list alike.
TEST_F(LandeignalistiTest, ANewListOverALongerColouredOneEndsAsAFreshFill) {
    search::frmVLand* w = loadList();
    adapters::SpreadGrid& grid = *w->sprLand;
    // One way of loading the grid: a long and a short set of records, and a function that queues
    // the requests for a set and then runs the fill, so the same checks serve both ways.
    struct Loader {
        const char* name;
        std::vector<std::string> longList, shortList;
        std::function<void(const std::vector<std::string>&)> fill;
    };
    // Eight rows that all carry a text colour, a background and a remark, so whatever the shorter
    // list fails to overwrite shows up as a difference.
    std::vector<std::string> longSearch, longWork;
    for (int i = 0; i < 8; ++i) {
        longSearch.push_back(colouredRecord(i, "12", "14", "1"));
        longWork.push_back(listRecord(std::to_string(102030 + i), "12", "14", "1", "09.03.2004", "B", "65"));
    }
    // The short lists mix records without a usable state ("x"), without background or remark, and
    // with a value or date that cannot be read ("abc", "ekki dags"). These are the cases where a
    // fill might skip a cell and leave the old content standing.
    const Loader loaders[] = {
        {"search 645", longSearch,
         {colouredRecord(0, "x", "0", "0"), colouredRecord(1, "2", "0", "0"), colouredRecord(2, "4", "9", "1", "abc")},
         [&](const std::vector<std::string>& records) {
             peer().expect(645, "0000*;0000*;", 40).list(records);
             expectRight("BREYTA_STOFNHLUTA", "102030", true);
             expectRight("NYLODTAKKI", "0", false);
             // The count of filled parcels is set to 0 so that the fill starts again at row 1;
             // with the old count it would go on after the rows already there, as "M&eira" does.
             search::setFjoldiLandeigna(grid, 0);
             search::FyllaLandeignatoflu(grid, core::typed(QStringLiteral("0000*")), nullptr, 645);
         }},
        {"work list 193", longWork,
         {listRecord("102030", "x"), listRecord("102031", "3", "0", "0", "ekki dags"), listRecord("102032", "1", "0", "1")},
         [&](const std::vector<std::string>& records) {
             peer().expect(193, "105;105;", 40).list(records);
             expectRight("BREYTA_STOFNHLUTA", "102030", true);
             expectRight("TEIKN", "0", false);
             FaLandeignalista(grid, QStringLiteral("105"), 193, 0);
         }},
    };
    for (const Loader& l : loaders) {
        SCOPED_TRACE(l.name);
        l.fill(l.longList);
        ASSERT_EQ(grid.MaxRows(), 8);
        // Rows 2 and 3 are the ones disturbed because both lie within the three rows of the short
        // list, so the fill has to restore them and cannot simply cut them off.
        grid.setRowHidden(2, true);   // as a filter leaves it
        grid.setRowHeight(3, 30);
        l.fill(l.shortList);
        // Taken before the grid is emptied, as the result of writing over the old rows. The fill
        // into zero rows that follows gives the reference to compare with.
        const QStringList over = shownRows(grid);
        grid.setMaxRows(0);
        l.fill(l.shortList);
        EXPECT_EQ(over, shownRows(grid));
        EXPECT_EQ(grid.MaxRows(), 3);
        // Checked apart because shownRows leaves heights out. It is read after the refill of the
        // emptied grid, where the height of 30 must not have come back with the new row 3.
        EXPECT_DOUBLE_EQ(grid.RowHeight(3), grid.RowHeight(1));
    }
    EXPECT_EQ(link.problems(), "");
}

namespace {

// The row stands whole in the grid's view.
bool inView(adapters::SpreadGrid& grid, int row) {
    // Grid rows count from 1 but the Qt view's rows from 0, hence row - 1. The position is
    // relative to the viewport, so a row scrolled off above gives a negative y, and one cut by the
    // lower edge fails the second test.
    const int y = grid.rowViewportPosition(row - 1);
    return y >= 0 && y + grid.rowHeight(row - 1) <= grid.viewport()->height();
}

// The wheel turned down over the grid until its view starts at row 30 or below.
void scrollDown(adapters::SpreadGrid& grid) {
    // The limit of 40 turns keeps the loop from running forever when the grid cannot scroll that
    // far.
    for (int i = 0; i < 40 && grid.TopRow() < 30; ++i) {
        const QPoint at = grid.viewport()->rect().center();
        // An angle of -120 is one notch of an ordinary wheel towards the user, which moves the
        // view down.
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on. The failure is
    // still recorded.
    ASSERT_GE(grid.TopRow(), 30);
}

}  // namespace

// A list loaded again after the clerk scrolled the last one is seen from its first row with its current
// row in view, for a search (645) and the work list (193) alike; "M&eira" leaves the view where it was and
// brings the first new row into it.
TEST_F(LandeignalistiTest, ALoadedListIsSeenFromItsFirstRowAndMoreKeepsTheView) {
    std::vector<std::string> found, work;
    for (int i = 0; i < 60; ++i) {
        found.push_back(searchRecord("0000", std::to_string(100 + i), std::to_string(200000 + i), "Gata"));
        work.push_back(listRecord(std::to_string(100000 + i)));
    }
    // Runs a whole search from the form and returns the list form. It can be called repeatedly,
    // because each call queues its own replies and clears the form before typing.
    const auto leit = [&] {
        search::frmLeit* l = search::frmLeit::instance();
        // Without clearing, the text typed by an earlier call would still stand in the field and
        // the request would no longer be "0000*".
        QTest::mouseClick(l->butHreinsa, Qt::LeftButton);
        typeIntoSearch(l->txtPStadgr, QStringLiteral("0000"));
        expectSearchStart();
        peer().expect(645, "0000*;0000*;", 40).list(found);
        expectRight("BREYTA_STOFNHLUTA", "200000", false);
        expectRight("NYLODTAKKI", "0", false);
        return runSearch();
    };
    search::frmVLand* w = leit();
    ASSERT_NE(w, nullptr);
    adapters::SpreadGrid& grid = *w->sprLand;
    // Pending layout has to be done before any position is measured. A viewport without height
    // would make the checks of what is in view meaningless.
    QApplication::processEvents();
    ASSERT_GT(grid.viewport()->height(), 0);
    // The trace names the load being checked, since the same three expectations run after
    // different loads.
    const auto fromTheTop = [&](const char* what) {
        SCOPED_TRACE(what);
        QApplication::processEvents();
        EXPECT_EQ(grid.TopRow(), 1);
        EXPECT_EQ(grid.ActiveRow(), 1);
        EXPECT_TRUE(inView(grid, grid.ActiveRow()));
    };

    scrollDown(grid);
    leit();
    fromTheTop("a new search");

    scrollDown(grid);
    clickListButton(0, work, "100000");
    ASSERT_EQ(grid.MaxRows(), 60);
    fromTheTop("the work list");

    // "more" of a search: the clerk at its last rows
    leit();
    // Stands for a clerk who has read to the end: row 60 is in view and the first visible row is
    // remembered as the position that "more" may not go back from.
    grid.ShowCell(1, 60);
    QApplication::processEvents();
    const int top = grid.TopRow();
    ASSERT_GT(top, 1);
    ASSERT_TRUE(inView(grid, 60));
    std::vector<std::string> more;
    // Thirty records after sixty make 90 rows, so the first new one is row 61. The view may move
    // down to show it, which is why the top row is compared with "at least" and not "equal".
    for (int i = 0; i < 30; ++i) more.push_back(searchRecord("0000", std::to_string(300 + i), std::to_string(300000 + i), "Gata"));
    peer().expect(645, "&&&&&&;0000-00 159;", 40).list(more);
    expectRight("BREYTA_STOFNHLUTA", "200000", false);
    expectRight("NYLODTAKKI", "0", false);
    QTest::mouseClick(w->butMeira, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(grid.MaxRows(), 90);
    EXPECT_GE(grid.TopRow(), top) << "the view does not go back";
    EXPECT_TRUE(inView(grid, 61)) << "the first new row";
    EXPECT_TRUE(inView(grid, 60)) << "the last row seen before";
    EXPECT_EQ(link.problems(), "");
}

// A search that finds nothing after a coloured list with hidden rows leaves no colour or hidden row of
// it: each row looks as the rows the empty reply grows the list by, as a fresh fill leaves them.
TEST_F(LandeignalistiTest, AnEmptySearchAfterAColouredListLeavesNothingOfItsLooks) {
    search::frmVLand* w = loadList();
    adapters::SpreadGrid& grid = *w->sprLand;
    std::vector<std::string> coloured;
    // Colours alternate by row: i = 0, 2, 4 fill rows 1, 3, 5 with 12 on 11, and i = 1, 3 fill
    // rows 2 and 4 with 9 on 14. Rows 2 and 4 are also the ones hidden below, so both kinds of
    // leftovers are covered.
    for (int i = 0; i < 5; ++i) coloured.push_back(colouredRecord(i, i % 2 ? "9" : "12", i % 2 ? "14" : "11", "1"));
    peer().expect(645, "0000*;0000*;", 40).list(coloured);
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("NYLODTAKKI", "0", false);
    search::setFjoldiLandeigna(grid, 0);
    search::FyllaLandeignatoflu(grid, core::typed(QStringLiteral("0000*")), nullptr, 645);
    ASSERT_EQ(grid.MaxRows(), 5);
    for (int r : {2, 4}) grid.setRowHidden(r, true);   // as a filter leaves them

    peer().expect(645, "9999*;9999*;", 40).list({});
    // With no record in the reply there is no first parcel, so BREYTA_STOFNHLUTA is not asked and
    // only this right is.
    expectRight("NYLODTAKKI", "0", false);
    search::setFjoldiLandeigna(grid, 0);
    search::FyllaLandeignatoflu(grid, core::typed(QStringLiteral("9999*")), nullptr, 645);
    ASSERT_EQ(grid.MaxRows(), 5 + 41);
    // Puts a row's hiding, texts and colours into one list, so that whole rows can be compared at
    // once.
    const auto looks = [&grid](int r) {
        QStringList out{grid.RowHidden(r) ? QStringLiteral("hidden") : QStringLiteral("shown")};
        grid.setRow(r);
        for (int c = 1; c <= grid.MaxCols(); ++c) {
            grid.setCol(c);
            out << QStringLiteral("%1|%2|%3").arg(grid.Text()).arg(grid.ForeColor()).arg(grid.BackColor());
        }
        return out;
    };
    // The last row, 46, was added by the empty reply and never held a coloured record, so it
    // serves as the pattern for rows 1 to 5.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(looks(r), looks(grid.MaxRows())) << "row " << r;
    EXPECT_EQ(link.problems(), "");
}

TEST_F(LandeignalistiTest, NumberSearchSendsTheTrimmedNumberAndABlankField) {
    search::frmLeit* leit = search::frmLeit::instance();
    typeIntoSearch(leit->txtPStadgr, QStringLiteral("1234-56"));
    expectSearchStart();
    peer().expect(645, "123456*;123456*;", 40).list({searchRecord("1234", "56", "102030", "Laugavegur")});
    expectRight("BREYTA_STOFNHLUTA", "102030", false);
    expectRight("NYLODTAKKI", "0", false);
    search::frmVLand* w = runSearch();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->sprLand->MaxRows(), 1);

    typeIntoSearch(leit->txtPLandnr, QStringLiteral("F2001234"));   // the number wins over the place
    expectSearchStart();
    // The number goes out as typed, without the asterisk of a place search, and the second field
    // is a single blank rather than a repeat of the first.
    peer().expect(646, "F2001234; ;", 40).list({});
    expectRight("NYLODTAKKI", "0", true);
    runSearch();
    EXPECT_EQ(w->sprLand->MaxRows(), 1 + 41);   // an empty reply: grown by one page, not cut
    EXPECT_TRUE(adapters::Visible(w->butStofnhl));
    // NYLODTAKKI was granted just before, yet the answer stays 0: it belongs to BREYTA_STOFNHLUTA,
    // which was denied in the first search and not asked in this one.
    EXPECT_EQ(core::session().gRettarSvar, 0);
}

TEST_F(LandeignalistiTest, DeliveredListWithAnEmptyStoreStoresTheRangeAndPaintsRows) {
    search::frmVLand* w = loadList();
    adapters::SpreadGrid& grid = *w->sprLand;
    // With nothing stored, the range defaults to 0000-00 through 8999-99 and the filter field to a
    // single blank. The last field, 12, is the period handed to FaLandeignalista.
    peer().expect(273, "0;105;0000-00;8999-99; ;12;", 40)
        .list({listRecord("102030", "3"), listRecord("102031", "12"), listRecord("102032", "1", "14", "1"),
               listRecord("102033", "1", "0", "1", "ekki dags"), listRecord("102034", "x", "-1", "0", "01.02.2003")});
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("TEIKN", "0", false);
    FaLandeignalista(grid, QStringLiteral("0"), 273, 12);

    // The load writes the range it used back to the settings as code, colon and municipality name.
    // When such a setting is read again, only the code before the colon goes into the request.
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Síur"), QStringLiteral("Frá svfn")), "0000-00: Reykjavík");
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Síur"), QStringLiteral("Til svfn")), "8999-99: Tilraunasveit");
    EXPECT_EQ(grid.MaxRows(), 5);
    EXPECT_EQ(grid.GetText(15, 0), "Afhent");
    EXPECT_EQ(grid.GetText(16, 0), "Fl.");
    EXPECT_EQ(w->lblFlokkar->Caption(), "Valdir flokkar : Allir");
    EXPECT_EQ(w->lblLodir->Caption(), "Valdar landeignir : Allar");
    EXPECT_FALSE(grid.ColHidden(3));
    EXPECT_TRUE(adapters::Visible(w->frstodur));
    // Visible only when TEIKN is granted, and it was denied here.
    EXPECT_FALSE(adapters::Visible(w->cmdTeikning));

    struct RowCase { const char* name; int row; QString picture; long fore; long back; QString date; };
    // State, background and remark are varied one by one. A background of 14 is used even when the
    // remark flag is set; with background 0 the flag gives its own light colour. A state that is
    // no number leaves the picture empty and the text in the window's colour. Dates arrive day
    // first and are shown year first, so 01.02.2003 becomes 2003/02/01, and an unreadable date
    // gives an empty cell.
    const RowCase cases[] = {
        {"state 3", 1, "qvr", adapters::RGB(0, 128, 128), adapters::vbcolor::Window, "2004/03/09"},
        {"state 12", 2, "sysl", QBColor(12), adapters::vbcolor::Window, "2004/03/09"},
        {"F16 wins over F23", 3, "Talv", QBColor(1), QBColor(14), "2004/03/09"},
        {"F23 alone, no date", 4, "Talv", QBColor(1), adapters::RGB(206, 254, 255), ""},
        {"no state, F16 -1", 5, "", adapters::vbcolor::WindowText, adapters::vbcolor::Window, "2003/02/01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.setRow(c.row);
        grid.setCol(3);
        EXPECT_EQ(grid.PictureKey(), c.picture);
        grid.setCol(5);
        EXPECT_EQ(grid.ForeColor(), c.fore);
        EXPECT_EQ(grid.BackColor(), c.back);
        EXPECT_EQ(grid.GetText(15, c.row), c.date);
        EXPECT_FALSE(grid.RowHidden(c.row));
    }
}

TEST_F(LandeignalistiTest, DeliveredListFiltersHideRowsAndHeadingsTellIt) {
    search::frmVLand* w = loadList();
    adapters::SpreadGrid& grid = *w->sprLand;
    // Only "1000-00" of this text reaches the request; the name after the colon stays behind.
    adapters::SaveSetting(QStringLiteral("Síur"), QStringLiteral("Frá svfn"), QStringLiteral("1000-00: Kópavogur"));
    adapters::SaveSetting(QStringLiteral("Síur"), QStringLiteral("Til svfn"), QStringLiteral("2000-00: Hafnarfjörður"));
    adapters::SaveSetting(QStringLiteral("Síur"), QStringLiteral("Síur"), QStringLiteral("|1|0|1"));
    // The hook supplies the filter choices that the load reads, so the test sets them without
    // opening a filter form.
    search::searchHooks().lesaSiur = [] {
        search::LandeignaSiur s;
        s.ChkFlokkur = {{QString(), true}, {QStringLiteral("A"), true}, {QStringLiteral("B"), false},
                        {QStringLiteral("ANN"), false}};
        s.ChkIbudir = false;
        return s;
    };
    w->chkstodur(3)->setValue(0);
    w->chkstodur(4)->setValue(0);
    // Each hidden record breaks one filter and passes the others, so each filter is seen working
    // alone. Rows 2 and 3 have use 70, which is allowed, and fail on class. Row 4 has class A and
    // state 1 and fails on use 19. Rows 5 and 6 have class A and the allowed use 20 and fail on
    // their state box.
    peer().expect(273, "0;105;1000-00;2000-00;|1|0|1;3;", 40)
        .list({listRecord("100001", "1", "0", "0", "09.03.2004", "A", "70"),   // shown
               listRecord("100002", "1", "0", "0", "09.03.2004", "B", "70"),   // class B
               listRecord("100003", "1", "0", "0", "09.03.2004", "", "70"),    // no class: "ANN"
               listRecord("100004", "1", "0", "0", "09.03.2004", "A", "19"),   // a dwelling plot
               listRecord("100005", "4", "0", "0", "09.03.2004", "A", "20"),   // colour 4, box 4 off
               listRecord("100006", "2", "0", "0", "09.03.2004", "A", "20")}); // colour 2 and "qvr", box 3 off
    expectRight("BREYTA_STOFNHLUTA", "100001", false);
    expectRight("TEIKN", "0", true);
    FaLandeignalista(grid, QStringLiteral("0"), 273, 3);
    // Filtered rows are hidden, not removed: all six stay in the grid and keep their numbers.
    const bool hidden[] = {false, true, true, true, true, true};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid.RowHidden(r), hidden[r - 1]) << "row " << r;
    // An asterisk in the heading tells that a filter is at work on that column; without a class
    // filter the same heading reads "Fl.".
    EXPECT_EQ(grid.GetText(16, 0), "Fl*");
    EXPECT_EQ(w->lblFlokkar->Caption(), "Valdir flokkar : A");
    EXPECT_EQ(grid.GetText(12, 0), "Notkun*");
    EXPECT_EQ(w->lblLodir->Caption(), "Valdar landeignir : Atvinnulóðir, Sumarhúsalóðir, Jarðir");
    EXPECT_TRUE(adapters::Visible(w->cmdTeikning));
}

TEST_F(LandeignalistiTest, LandUseNumbersFallToTheirBox) {
    struct UseCase { int use; const char* box; };
    // The values sit on both sides of each limit: 10 to 19 belong to ibudir, 20 to 59 to idnadur,
    // 60 to 69 to sumar, and both 9 and 70 fall to jardir.
    const UseCase cases[] = {{9, "jardir"}, {10, "ibudir"}, {19, "ibudir"}, {20, "idnadur"},
                             {59, "idnadur"}, {60, "sumar"}, {69, "sumar"}, {70, "jardir"}};
    search::frmVLand* w = loadList();
    for (const auto& c : cases) {
        // Every use number is loaded four times with a different box off each time, which shows
        // both that its own box hides it and that the other three do not.
        for (const char* off : {"ibudir", "idnadur", "sumar", "jardir"}) {
            SCOPED_TRACE(std::to_string(c.use) + " with " + off + " off");
            search::searchHooks().lesaSiur = [off] {
                search::LandeignaSiur s;
                // Compared as std::string because comparing the char pointers would compare
                // addresses, not text.
                s.ChkIbudir = std::string(off) != "ibudir";
                s.ChkIdnadur = std::string(off) != "idnadur";
                s.chksumar = std::string(off) != "sumar";
                s.chkjardir = std::string(off) != "jardir";
                return s;
            };
            peer().expect(273, "0;105;0000-00;8999-99; ;0;", 40)
                .list({listRecord("100001", "1", "0", "0", "09.03.2004", "A", std::to_string(c.use))});
            expectRight("BREYTA_STOFNHLUTA", "100001", false);
            expectRight("TEIKN", "0", true);
            FaLandeignalista(*w->sprLand, QStringLiteral("0"), 273, 0);
            // Hidden exactly when the box turned off is the one this use number belongs to. Use 19
            // is hidden with ibudir off and shown in the other three runs.
            EXPECT_EQ(w->sprLand->RowHidden(1), std::string(off) == c.box);
        }
    }
}

TEST_F(LandeignalistiTest, AllLandTypesUncheckedFilterNothing) {
    search::frmVLand* w = loadList();
    search::searchHooks().lesaSiur = [] {
        search::LandeignaSiur s;
        s.ChkIbudir = s.ChkIdnadur = s.chksumar = s.chkjardir = false;
        return s;
    };
    // Use 15 falls to ibudir, which is off here, so the row would be hidden if four empty boxes
    // were taken literally. They count as no choice at all, and the caption says "Allar".
    peer().expect(273, "0;105;0000-00;8999-99; ;0;", 40).list({listRecord("100001", "1", "0", "0", "09.03.2004", "A", "15")});
    expectRight("BREYTA_STOFNHLUTA", "100001", false);
    expectRight("TEIKN", "0", true);
    FaLandeignalista(*w->sprLand, QStringLiteral("0"), 273, 0);
    EXPECT_FALSE(w->sprLand->RowHidden(1));
    EXPECT_EQ(w->lblLodir->Caption(), "Valdar landeignir : Allar");
}

TEST_F(LandeignalistiTest, RefusedListLeavesOneEmptyRow) {
    search::frmVLand* w = loadList();
    peer().expect(193, "105;105;", 40).replyCode(100);
    // A refused list gives no parcel to ask BREYTA_STOFNHLUTA for, so TEIKN is the only right
    // requested.
    expectRight("TEIKN", "0", true);
    FaLandeignalista(*w->sprLand, QStringLiteral("105"), 193, 0);
    EXPECT_EQ(w->sprLand->MaxRows(), 1);
    bool found = false;
    // Looks through all the message boxes shown, since the order among them is not what is being
    // tested.
    for (const auto& b : boxes.boxes())
        if (b.text == u"Ekki tókst að sækja færslur samkvæmt uppsettum skilyrðum" && b.title == u"Villa") found = true;
    EXPECT_TRUE(found) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(adapters::Visible(w->frstodur));
}

TEST_F(LandeignalistiTest, SkraLandeignalinuIsTrueForStatus99Only) {
    // The same request is sent twice and only the reply differs: status 99 gives true, while an
    // ordinary success gives false. Callers must not read false as a failed request.
    peer().expect(346, "0;7;%;2;", 0).reply({"99", 5});
    EXPECT_TRUE(search::SkraLandeignalinu(core::RequestText{core::number(0), core::raw(QStringLiteral("7")), core::raw(QStringLiteral("%")), core::number(2)}));
    peer().expect(346, "0;7;%;2;", 0).replyOk();
    EXPECT_FALSE(search::SkraLandeignalinu(core::RequestText{core::number(0), core::raw(QStringLiteral("7")), core::raw(QStringLiteral("%")), core::number(2)}));
}

// The work list's second parcel opened in its structure list and left with "Til baka": the list is
// loaded again and the parcel's row, wherever it now stands, becomes the current one.
TEST_F(LandeignalistiTest, RefreshFindsTheParcelAgain) {
    structurelist::installHooks();
    showSearch();
    search::frmVLand* w = clickListButton(0, {listRecord("100001"), listRecord("100002")}, "100001");
    ASSERT_NE(w, nullptr);
    structurelist::frmVMhl* listi = openStructureListOfRow(*w, 2, "100002");
    ASSERT_NE(listi, nullptr);

    // The parcel 100002 moves from row 2 to row 1 in the reloaded list, so an active row of 1
    // proves that it is found by its key and not by its old row number.
    peer().expect(193, "105;105;", 40).list({listRecord("100002"), listRecord("100003"), listRecord("100004")});
    expectRight("BREYTA_STOFNHLUTA", "100002", false);
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(listi->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(w->sprLand->MaxRows(), 3);
    EXPECT_EQ(w->sprLand->ActiveRow(), 1);
    EXPECT_EQ(w->sprLand->ActiveCol(), 2);
    EXPECT_EQ(link.problems(), "");
}

// Three parcels of a place search, the second's structure list opened and left with "Til baka": the
// parcel's own search replaces the list when it comes. A refused one leaves the three rows and their
// count, so "M&eira" goes on after the last of them.
TEST_F(LandeignalistiTest, RefreshOfASearchResultReplacesTheList) {
    structurelist::installHooks();
    // Both outcomes run in the same windows, so the second pass starts with the list form loaded
    // and the earlier result still in it.
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "the refill comes" : "the refill is refused");
        mat->show();
        mat->activateWindow();
        // The keys below go to whichever widget has the focus, and there is none until the window
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
        search::frmLeit* leit = search::frmLeit::instance();
        leit->Show();
        QTest::mouseClick(leit->butHreinsa, Qt::LeftButton);   // the search before
        leit->txtPStadgr->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234-56"));
        peer().expect(109, "0", 0).replyOk();
        // The periods are requested when the list form is first created. On the second pass it
        // already exists, and an expectation queued for them would stay unanswered.
        if (!search::frmVLand::ifLoaded()) expectPeriods();
        peer().expect(645, "123456*;123456*;", 40)
            .list({searchRecord("0000", "12", "102030", "Laugavegur"), searchRecord("0000", "13", "102031", "Laugavegur"),
                   searchRecord("0000", "14", "102032", "Laugavegur")});
        expectRight("BREYTA_STOFNHLUTA", "102030", true);
        expectRight("NYLODTAKKI", "0", false);
        QTest::mouseClick(leit->butLeita, Qt::LeftButton);
        search::frmVLand* w = search::frmVLand::ifLoaded();
        ASSERT_NE(w, nullptr);
        adapters::SpreadGrid& grid = *w->sprLand;
        ASSERT_EQ(grid.MaxRows(), 3);

        expectRow("102031");   // the second row chosen
        pointer::clickCell(grid, 2, 2);
        peer().sync();
        ASSERT_EQ(grid.ActiveRow(), 2);
        peer().expect(311, "102031;", 40).replyCode(100);
        peer().expect(114, "105;TALVORN;BREYTA_MANNVIRKI;L;102031;", 0).reply({"01"});
        peer().expect(660, "0;102031;", 40).list({"00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;"});
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        structurelist::frmVMhl* listi = structurelist::frmVMhl::ifLoaded();
        ASSERT_NE(listi, nullptr);

        if (accepted) {
            // The refill searches for the parcel's own key, without the asterisk, in both fields.
            // That is why the three rows shrink to one.
            peer().expect(645, "102031;102031;", 40).list({searchRecord("0000", "13", "102031", "Laugavegur")});
            expectRight("BREYTA_STOFNHLUTA", "102031", true);
            expectRight("NYLODTAKKI", "0", false);
        } else {
            // No rights are queued here, because a refused search does not go on to ask for them.
            peer().expect(645, "102031;102031;", 40).replyCode(-201);
        }
        QTest::mouseClick(listi->butTilbaka, Qt::LeftButton);
        if (accepted) {
            EXPECT_EQ(grid.MaxRows(), 1);
            EXPECT_EQ(search::FjoldiLandeigna(grid), 1);
            EXPECT_EQ(grid.GetText(18, 1), "102031");
            // The key that stood in row 2 must be gone, not merely left beyond the row count.
            EXPECT_EQ(grid.GetText(18, 2), "");
            EXPECT_EQ(grid.ActiveRow(), 1);
            EXPECT_EQ(grid.ActiveCol(), 2);
        } else {
            EXPECT_EQ(boxes.texts().last(), "sqlvilla -201");
            // The second field is column 1 of the third row, number 14, which shows that the
            // refused refill left both the rows and their count as they were.
            peer().expect(645, "&&&&&&;0000-00 14;", 40).list({searchRecord("0000", "15", "102033", "Laugavegur")});
            expectRight("BREYTA_STOFNHLUTA", "102030", true);
            expectRight("NYLODTAKKI", "0", false);
            QTest::mouseClick(w->butMeira, Qt::LeftButton);
            ASSERT_EQ(grid.MaxRows(), 4);
            // Keys run on without a gap: row 1 holds 102030, and the appended row 4 holds 102029 +
            // 4 = 102033.
            for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid.GetText(18, r), QString::number(102029 + r)) << r;
        }
        EXPECT_EQ(link.problems(), "");
    }
}

// The delivered list is reloaded with the period the user chose in the list; when the parcel is no
// longer in it, the last row is the current one.
TEST_F(LandeignalistiTest, RefreshOfTheDeliveredListAsksItsChosenPeriod) {
    structurelist::installHooks();
    showSearch();
    search::frmVLand* w = clickListButton(1, {listRecord("100001"), listRecord("100002")}, "100001");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CmbTimabil->ListIndex(), 3);
    // "6 mánuðir" chosen in the list: loaded for it at once
    peer().expect(273, "0;105;0000-00;8999-99; ;6;", 40).list({listRecord("100001"), listRecord("100002")});
    expectRight("BREYTA_STOFNHLUTA", "100001", false);
    expectRight("TEIKN", "0", true);
    QTest::keyClick(w->CmbTimabil, Qt::Key_Up);
    ASSERT_EQ(w->CmbTimabil->ListIndex(), 2);
    peer().sync();
    structurelist::frmVMhl* listi = openStructureListOfRow(*w, 2, "100002");
    ASSERT_NE(listi, nullptr);

    // The reload must again carry 6, the period chosen in the list, and not the one it was opened
    // with. The opened parcel 100002 is missing from the reply, which forces the fallback to the
    // last row, 3.
    peer().expect(273, "0;105;0000-00;8999-99; ;6;", 40)
        .list({listRecord("100001"), listRecord("100003"), listRecord("100004")});
    expectRight("BREYTA_STOFNHLUTA", "100001", false);
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(listi->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(w->sprLand->MaxRows(), 3);
    EXPECT_EQ(w->sprLand->ActiveRow(), 3);
    EXPECT_EQ(w->sprLand->GetText(18, 1), "100001");
    EXPECT_EQ(link.problems(), "");
}

// F5 in either name list puts the focus on the main window's municipality list.
TEST_F(LandeignalistiTest, F5InTheNameListsGoesToTheMunicipalityList) {
    search::frmVHeiti* lists[] = {search::frmVHeiti::instance(), search::frmVHeiti2::instance()};
    // Focus starts on a button, so that finding it on the municipality list afterwards can only
    // come from F5.
    mat->Command3D1[0]->setFocus();
    for (search::frmVHeiti* names : lists) {
        SCOPED_TRACE(names->Name().toStdString());
        QWidget* sveit = mat->cmbSveit;
        ASSERT_NE(mat->focusWidget(), sveit);
        QTest::keyClick(static_cast<QWidget*>(names->txtHeiti), Qt::Key_F5);
        // Asks the main window for its own focus widget, which Qt keeps even while another window
        // is the active one.
        EXPECT_EQ(mat->focusWidget(), sveit);
        // Moved away again for the next pass, whose first check would otherwise fail with the
        // focus still on the municipality list.
        mat->Command3D1[0]->setFocus();
    }
}

namespace {

// A chosen address name lists its parcels by the row's hidden number; closing the names shows the search.
TEST_F(LandeignalistiTest, ANameChoiceSearchesItsHiddenNumberAndClosingShowsTheSearch) {
    search::frmVLand* list = loadList();
    search::frmVHeiti* names = search::frmVHeiti::instance();
    adapters::SpreadGrid& grid = *names->sprHeiti;
    grid.setMaxRows(1);
    grid.SetText(1, 1, QStringLiteral("Laugavegur 12"));
    // The visible name in column 1 is not what is searched for: the number here in column 5 goes
    // out as the first field of request 646, with a blank second field as in a number search.
    grid.SetText(5, 1, QStringLiteral("2001234"));
    pointer::clickCell(grid, 1, 1);
    peer().expect(646, "2001234; ;", 40).list({searchRecord("0000", "12", "102030", "Laugavegur", "12")});
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("NYLODTAKKI", "0", false);
    QTest::mouseClick(names->VeljaCMD, Qt::LeftButton);
    EXPECT_EQ(list->sprLand->GetText(18, 1), "102030");
    EXPECT_EQ(list->ListaHamur, 3);

    QTest::mouseClick(names->TilBakaCMD, Qt::LeftButton);
    // The form is looked up anew and checked for null before its visibility is read.
    ASSERT_NE(search::frmLeit::ifLoaded(), nullptr);
    EXPECT_TRUE(search::frmLeit::ifLoaded()->Visible());
}

}  // namespace
