/*
 * Exercises the floors and units editor against a scripted server: layout and locks, loading,
 * floor sums, the machine valuation with its polling, size checks, storing, renaming, new rows and
 * closing. The usual path is to script the replies, open the editor with opened() or editor(),
 * bring it up with active(), press a button and compare grids, message boxes and status line.
 * Session rights, hooks and unitsState() are shared, so the tests that loop over editor cases call
 * closeAll() between them. Replies, box answers and dialog handlers must be in place before the
 * press, since the press itself runs the exchange.
 */
#include "unitsfixture.h"

#include "frmSamanburdurVQVEignir.h"
#include "keyedlistview.h"
#include "spreadcells.h"
#include "spreadmodel.h"
#include "typing.h"
#include "vbtab.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

namespace {

using units::frmBRein;

// True when the column's cell style would turn the typed value down. Row 1 stands for the whole
// column.
bool refuses(adapters::SpreadGrid* g, int col, const QString& value) {
    return !adapters::userValueAllowed(g->spreadModel().styleAt(col, 1), value);
}

class FrmBReinTest : public UnitsTest {};

TEST_F(FrmBReinTest, LayoutFollowsTheValuationKind) {
    // The defaults describe kind E, and the other rows name what differs from it: H hides the
    // inspection grid and shows column 20 of sprBMat, B changes the heading of column 6.
    struct Case {
        const char* name;
        QString kind;
        QString kindText = {};
        bool inspection = true;
        bool inspectionDateShown = false;
        QString column6 = QStringLiteral("Dagsetning\nskoðunar");
    };
    const Case cases[] = {
        {"kind H", "H", {}, false, true},
        {"kind B", "B", {}, true, false, QStringLiteral("Bygg\ninga\nár")},
        {"kind E", "E"},
        {"a lower-case h is not kind H", "E", QStringLiteral("handmat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = editor(c.kind, c.kindText);
        EXPECT_EQ(f->Caption(), "Notaeiningar");
        EXPECT_EQ(f->tabRein->TabCaption(0), "&Stærðir");
        EXPECT_EQ(f->tabRein->TabCaption(1), "&Lýsing");
        EXPECT_EQ(f->tabRein->TabCaption(2), "S&koðun");
        EXPECT_EQ(f->tabRein->TabCaption(3), "&Aðgerðir");
        EXPECT_EQ(f->sprVNot->MaxCols(), 18);
        EXPECT_EQ(f->sprVNot->GetText(1, 0), "Rými\nhæð\nröð");
        EXPECT_EQ(f->sprVNot->GetText(18, 0), "Skipti.ein");
        EXPECT_TRUE(f->sprVNot->ColHidden(7));
        EXPECT_EQ(f->sprBMat->MaxCols(), 25);
        EXPECT_EQ(f->sprBMat->ColHidden(20), !c.inspectionDateShown);
        EXPECT_EQ(adapters::Visible(f->sprBSkod), c.inspection);
        // The column count and heading are compared just where the grid is visible.
        if (c.inspection) {
            EXPECT_EQ(f->sprBSkod->MaxCols(), 17);
            EXPECT_EQ(f->sprBSkod->GetText(6, 0), c.column6);
        }
        EXPECT_EQ(f->sprHaed->GetText(3, 0), "Rúmmál");
        // Closed so that the next case builds its editor for its own kind.
        closeAll();
    }
}

TEST_F(FrmBReinTest, ViewModeLocksEveryCellAndTheActions) {
    struct Case {
        const char* name;
        int rights, database;
    };
    // Each case takes away one of the two conditions and leaves the other, so either alone must be
    // enough to lock the editor.
    for (const Case& c : {Case{"no right", 0, 1}, Case{"valuation database", 1, 0}}) {
        SCOPED_TRACE(c.name);
        core::session().gRettarSvar = c.rights;
        core::session().gGrunnur = c.database;
        frmBRein* f = editor();
        for (adapters::SpreadGrid* g : {f->sprVNot, f->sprBMat, f->sprBSkod, f->sprHaed})
            for (int col = 1; col <= g->MaxCols(); ++col) EXPECT_TRUE(g->isLocked(col, 1)) << col;
        EXPECT_EQ(f->sprVNot->OperationMode(), 1);
        EXPECT_FALSE(f->sprVNot->AutoClipboard());
        for (QWidget* w : {static_cast<QWidget*>(f->butNylina), static_cast<QWidget*>(f->butNyhaed),
                           static_cast<QWidget*>(f->butAdg(0)), static_cast<QWidget*>(f->butAdg(1)),
                           static_cast<QWidget*>(f->butAdg(2))})
            EXPECT_FALSE(adapters::Enabled(w));
        // The fourth button is the way out and must work in view mode too.
        EXPECT_TRUE(adapters::Enabled(f->butAdg(3)));
        // The right goes before the close, because a close in edit mode sends requests.
        core::session().gRettarSvar = 0;
        closeAll();
    }
}

TEST_F(FrmBReinTest, EditModeLocksOnlyTheComputedAndCopiedColumns) {
    frmBRein* f = editor();
    // Collects the numbers of the locked columns, read from row 1. Comparing whole lists catches a
    // column locked by mistake as well as one left open.
    auto locked = [](adapters::SpreadGrid* g) {
        QList<int> cols;
        for (int c = 1; c <= g->MaxCols(); ++c)
            if (g->isLocked(c, 1)) cols << c;
        return cols;
    };
    EXPECT_EQ(locked(f->sprVNot), (QList<int>{17, 18}));
    EXPECT_EQ(locked(f->sprBMat), (QList<int>{1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(locked(f->sprBSkod), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(locked(f->sprHaed), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(f->sprVNot->AutoClipboard());
    EXPECT_FALSE(units::unitsState().gVelmatKeyrt);

    struct Limit {
        int col;
        const char* refused;
        const char* taken;
    };
    // Each pair straddles a limit by one step of the last digit: column 9 takes 99.9 and refuses
    // 100.0, column 6 takes 600 and refuses 601.
    const Limit limits[] = {{9, "100.0", "99.9"}, {14, "10.00", "9.99"}, {15, "10.00", "9.99"},
                            {16, "10.0000", "9.9999"}, {2, "4", "3"}, {6, "601", "600"}};
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.col);
        EXPECT_TRUE(refuses(f->sprVNot, l.col, QString::fromUtf8(l.refused)));
        EXPECT_FALSE(refuses(f->sprVNot, l.col, QString::fromUtf8(l.taken)));
    }
    // "9XU": a digit, any character, a letter shown in upper case.
    const adapters::CellStyle& grade = f->sprBSkod->spreadModel().styleAt(9, 1);
    EXPECT_EQ(grade.mask, "9XU");
    EXPECT_EQ(adapters::maskValueFromTyped(grade.mask, QStringLiteral("2+b")), "2+B");
    // Column 14 has the same mask with one more digit in front.
    EXPECT_EQ(f->sprBSkod->spreadModel().styleAt(14, 1).mask, "99XU");
}

TEST_F(FrmBReinTest, LoadFillsTheUnitsLocksTheirKeysAndStampsTheParcel) {
    frmBRein* f = editor();
    // Another parcel in the session shows that the tag and landnr() follow the loader's argument
    // and not the session.
    core::session().gLandnr = QStringLiteral("999999");
    // The request key is parcel and structure joined, 123456 and 01.
    peer().expect(342, "12345601", 40).list({unit("01", "01", "12.5"), unit("01", "02", "20"), unit("02", "01", "7.5")});
    units::FaBReinHaedir(QStringLiteral("123456"), QStringLiteral("01"));
    // Three units and one empty row for a new one. The key column is locked in the filled rows and
    // open in the empty one, where a key has yet to be typed.
    EXPECT_EQ(f->sprVNot->MaxRows(), 4);
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(f->sprVNot->isLocked(1, r)) << r;
    EXPECT_FALSE(f->sprVNot->isLocked(1, 4));
    EXPECT_EQ(f->sprVNot->GetText(1, 4), "");
    // The cell keeps 0102 and shows 01-02: value() reads the stored text, GetText() the formatted
    // one.
    EXPECT_EQ(value(f->sprVNot, 1, 2), "0102");
    EXPECT_EQ(f->sprVNot->GetText(1, 2), "01-02");
    EXPECT_EQ(f->sprVNot->GetText(8, 1), "12,5");
    EXPECT_EQ(f->sprVNot->ActiveCol(), 1);
    EXPECT_EQ(f->sprVNot->ActiveRow(), 1);
    EXPECT_EQ(f->sprHaed->Tag(), "Hæðir   Landnúmer: 123456");
    EXPECT_EQ(f->landnr(), "123456");
    EXPECT_EQ(core::session().gBreytt, 0);

    // A failed refill leaves none of the other structure's rows.
    peer().expect(342, "12345602", 40).replyCode(100);
    units::FaBReinHaedir(QStringLiteral("123456"), QStringLiteral("02"));
    EXPECT_EQ(boxes.texts().last(), "Færsla fannst ekki");
    // Back to the single empty row. Its key cell must be open again, although the load before had
    // locked row 1.
    EXPECT_EQ(f->sprVNot->MaxRows(), 1);
    EXPECT_EQ(value(f->sprVNot, 1, 1), "");
    EXPECT_FALSE(f->sprVNot->isLocked(1, 1));
    EXPECT_EQ(f->sprHaed->GetText(1, 1).trimmed(), "");
}

TEST_F(FrmBReinTest, HeaderBoxesCopyTheOpenerCutToTwentyCharacters) {
    // The three characters of "E: ", the eleven of "Einbýlishús" and the six of " með l" make up
    // the twenty that are kept.
    structures::frmSBygg* sb = opener(QStringLiteral("E"), QStringLiteral("E: Einbýlishús með langri lýsingu"));
    // The area is set in the loaded record and the year in the opener's box, as the editor takes
    // them from these two places.
    structures::records().mhlmat.brm2 = QStringLiteral("182.4");
    sb->txtPByggar->setText(QStringLiteral("1998"));
    peer().expect(342, "12345601", 40).list({});
    units::FaBReinHaedir(QStringLiteral("123456"), QStringLiteral("01"));
    frmBRein* f = frmBRein::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtPTegmat->Text(), "E: Einbýlishús með l");
    EXPECT_EQ(f->txtPByggar->Text(), "1998");
    EXPECT_EQ(f->txtFBrm2->Text(), "182,4");
    // An empty reply still gives one blank row for typing.
    EXPECT_EQ(f->sprVNot->MaxRows(), 1);
}

// Units are summed in the order they come, and a floor's row ends when the next unit has another
// floor. In the second case the order 01, 02, 01 gives three rows, 1.5, 2 and 3, and the total
// 6.5.
TEST_F(FrmBReinTest, FloorSumsOneRowPerRunOfAFloorThenTheTotals) {
    struct Case {
        const char* name;
        std::vector<std::string> units;
        QStringList floors;   // column 1 and 2 of each floor row, then the totals row
    };
    const Case cases[] = {
        {"two floors",
         {unit("01", "01", "10.5"), unit("01", "02", "20"), unit("02", "01", "7.5")},
         {"01 30,5", "02 7,5", " = 38,0"}},
        {"a floor that comes back",
         {unit("01", "01", "1.5"), unit("02", "01", "2"), unit("01", "02", "3")},
         {"01 1,5", "02 2,0", "01 3,0", " = 6,5"}},
        {"no units", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = active(opened(c.units));
        ASSERT_NE(f, nullptr);
        QStringList rows;
        // The grid may hold more rows than were filled, so the first blank code ends the reading.
        // The totals row has "=" as its code and is therefore read too.
        for (int r = 1; r <= f->sprHaed->MaxRows(); ++r) {
            const QString code = f->sprHaed->GetText(1, r);
            if (code.trimmed().isEmpty()) break;
            rows << code + u' ' + f->sprHaed->GetText(2, r);
        }
        EXPECT_EQ(rows, c.floors);
        // The totals are plain values: a changed unit leaves them until the floors are summed again.
        if (!c.floors.isEmpty()) {
            // Typing on the clicked cell replaces its value with 100, and Return ends the edit.
            pointer::clickCell(*f->sprVNot, 8, 1);
            for (const char* k = "100"; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();   // the editor's text goes to the cell after the key
            ASSERT_EQ(f->sprVNot->GetText(8, 1), "100,0");
            // The totals row comes last, so its row number is the size of the list. mid(3) cuts
            // off the " = " in front, which leaves 38,0 in the first case.
            EXPECT_EQ(f->sprHaed->GetText(2, int(c.floors.size())), c.floors.last().mid(3));
        }
        closeAll();
    }
}

// FaraINaestaReit gets the cell being left and the cell being entered, column before row, and
// moves on from locked cells. The steps below build on each other's locks, so their order counts.
TEST_F(FrmBReinTest, NextOpenCellRule) {
    adapters::SpreadGrid g;
    g.setMaxCols(5);
    g.setMaxRows(3);
    // Column and row are set first, because setLock acts on the cell they point to.
    auto lock = [&](int col, int row, bool on = true) {
        g.setCol(col);
        g.setRow(row);
        g.setLock(on);
    };
    lock(3, 2);
    lock(4, 2);
    // Columns 3 and 4 of row 2 are locked, so the move from column 2 ends at 5.
    units::FaraINaestaReit(&g, 2, 2, 3, 2);
    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(5, 2));

    lock(5, 2);
    units::FaraINaestaReit(&g, 4, 2, 5, 2);   // wraps to column 2 of the next row
    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(2, 3));

    lock(5, 3);
    units::FaraINaestaReit(&g, 4, 3, 5, 3);   // on the last row, to row 1
    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(2, 1));

    // Column 4 is locked, yet the move to the left below searches for nothing and leaves the
    // active cell where this line put it.
    g.setActiveCell(2, 2);
    units::FaraINaestaReit(&g, 5, 2, 4, 2);   // backward: as the grid put it
    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(2, 2));

    // No open cell anywhere: the search ends and the active cell stays.
    g.setRow(-1);
    // Row and column at -1 address the whole grid, so the lock below covers each cell.
    g.setCol(-1);
    g.setLock(true);
    g.setActiveCell(1, 1);
    units::FaraINaestaReit(&g, 2, 1, 3, 1);
    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(1, 1));
}

// The run goes like this: 584 prepares, 504 starts, 509 is asked again as long as the reply
// carries "01", and 508 fetches the result, whose first line is the word left standing. Here three
// polls say wait and the fourth ends the run.
TEST_F(FrmBReinTest, MachineValuationRunsPollsAndClosesBothWindows) {
    frmBRein* f = active(opened({unit("01", "01", "10")}));
    ASSERT_NE(f, nullptr);
    toPage(f, 3);
    QStringList reloads;
    structures::structureHooks().FaByggingarmatshluta = [&](const QString& l, const QString&, int) { reloads << l; };
    // 6 is the answer Yes to the question whether to run; 7 would be No.
    boxes.answer(6);
    peer().expect(584, "123456;01;", 0).replyOk();
    peer().expect(504, "123456;01;", 0).replyOk();
    peer().expect(509, "123456", 0).replyCode(0, "01");
    peer().expect(509, "123456", 0).replyCode(0, "01");
    peer().expect(509, "123456", 0).replyCode(0, "01");
    peer().expect(509, "123456", 0).replyOk();
    peer().expect(508, "123456;01;", 1).list({"Vélmat 12.500.000", "seinni lína"});
    // the valuation record's close refills the structure list: a parcel whose list the register refuses
    structureListRefill();
    // The run closes both windows before the press returns, so f must not be used after this line.
    press(f->butAdg(2));
    EXPECT_EQ(boxes.texts().last(), "Reikna nýtt vélmat fyrir 123456;01;");
    EXPECT_EQ(frmBRein::ifLoaded(), nullptr);
    EXPECT_EQ(structures::frmSBygg::ifLoaded(), nullptr);
    EXPECT_TRUE(reloads.isEmpty());   // no preparation on the way out after a run
    EXPECT_EQ(core::session().gLandnr, "123456");
    // Stands after a completed run; a stopped or refused run leaves it false.
    EXPECT_TRUE(units::unitsState().gVelmatKeyrt);
    expectTheWordStands(QStringLiteral("Vélmat 12.500.000"));
}

// The poll has no bound: the editor's way out ends it, and the editor closes once the run is over. What
// else the clerk does meanwhile acts nowhere: the owner's "&Eyða færslu" deletes nothing, Ctrl+Tab
// switches no page.
TEST_F(FrmBReinTest, TheWayOutStopsTheMachineValuationsPoll) {
    frmBRein* f = active(opened({unit("01", "01", "10")}));
    ASSERT_NE(f, nullptr);
    toPage(f, 3);
    structures::frmSBygg* owner = structures::frmSBygg::ifLoaded();
    ASSERT_NE(owner, nullptr);
    boxes.answer(6);
    // Runs while the question is on screen and merely queues its clicks and the key, so they
    // arrive after the answer, when the run is under way. postEvent takes ownership of the key
    // event, which is why it is made with new.
    boxes.whileShown([&](const MessageSinkRecorder::Box&) {
        pointer::clickLater(owner->findChild<QAbstractButton*>(QStringLiteral("butEyda")));
        QCoreApplication::postEvent(f->tabRein->tabBar(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier));
        pointer::clickLater(f->butAdg(3));
    });
    QStringList reloads;
    structures::structureHooks().FaByggingarmatshluta = [&](const QString& l, const QString&, int) { reloads << l; };
    // No reply is scripted for 509: with the way out already queued, the run stops before it
    // polls.
    peer().expect(584, "123456;01;", 0).replyOk();
    peer().expect(504, "123456;01;", 0).replyOk();
    // no valuation was made: the way out prepares the record again, as any close without one
    peer().expect(584, "123456;01;", 0).replyOk();
    press(f->butAdg(2));
    // The callback holds f, which is closed by now, so it must not run for a later box.
    boxes.whileShown({});
    // Whatever is still queued gets its chance to act before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"Reikna nýtt vélmat fyrir 123456;01;"});
    expectTheWordStands(QStringLiteral("Vélmat stöðvað"));
    EXPECT_EQ(frmBRein::ifLoaded(), nullptr) << "closed by its way out once the run was over";
    EXPECT_NE(structures::frmSBygg::ifLoaded(), nullptr) << "the owner's Eyða færslu did nothing";
    EXPECT_EQ(reloads, QStringList{"123456"});
    EXPECT_FALSE(units::unitsState().gVelmatKeyrt);
}

TEST_F(FrmBReinTest, MachineValuationRefusals) {
    // `script` adds the replies a case needs. `status` is compared where it is given, `boxes` in
    // every case, so an empty list there means that no box may come up.
    struct Case {
        const char* name;
        QString kind;
        int answer = 6;
        std::function<void(UnitsTest&)> script = {};
        QString status = {};
        QStringList boxes = {};
    };
    auto* self = this;
    // Kinds H and M are turned away before the question is asked, with a line in the status bar
    // and no request. The others get as far as the question.
    const Case cases[] = {
        {"hand valuation", "H", 6, {}, "Vélmat ekki reiknað fyrir handmatshús"},
        {"market method", "M", 6, {}, "Vélmat ekki reiknað fyrir handmatshús"},
        {"answered No", "E", 7, {}, "", {"Reikna nýtt vélmat fyrir 123456;01;"}},
        {"start refused", "E", 6,
         [self](UnitsTest&) {
             // The preparation succeeds and the start is refused, which brings up a second box
             // with the code.
             self->peer().expect(584, "123456;01;", 0).replyOk();
             self->peer().expect(504, "123456;01;", 0).replyCode(9999);
         },
         "", {"Reikna nýtt vélmat fyrir 123456;01;", "Tókst ekki að skrá færslu. SQL-villa:=    9999"}},
        {"poll refused", "E", 6,
         [self](UnitsTest&) {
             // One poll says the run is still on and the next is refused. The run then ends with
             // no box beyond the question, and the editor stays open.
             self->peer().expect(584, "123456;01;", 0).replyOk();
             self->peer().expect(504, "123456;01;", 0).replyOk();
             self->peer().expect(509, "123456", 0).replyCode(0, "01");
             self->peer().expect(509, "123456", 0).replyCode(9998);
         },
         "", {"Reikna nýtt vélmat fyrir 123456;01;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmBRein* f = active(opened({unit("01", "01", "10")}, c.kind));
        ASSERT_NE(f, nullptr);
        toPage(f, 3);
        // Boxes that came up while the editor was opened must not count towards the case.
        boxes.clear();
        boxes.answer(c.answer);
        if (c.script) c.script(*this);
        // a page heading clicked while the run works (or before it is over) switches no page and fetches
        // nothing (no 342)
        QTabBar* headings = f->tabRein->tabBar();
        // Queued before the press, so that the click is waiting when the run starts to handle
        // events.
        pointer::clickLaterAt(headings, headings->tabRect(1).center());
        press(f->butAdg(2));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->tabRein->currentIndex(), 3);
        if (!c.status.isEmpty()) { EXPECT_EQ(status.message(), c.status); }
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_NE(frmBRein::ifLoaded(), nullptr);
        EXPECT_FALSE(units::unitsState().gVelmatKeyrt);
        closeAll();
    }
}

// The areas add up to 20 and match the gross area. The volumes add up to 300.9, which passes
// against 300 but not against 299.
TEST_F(FrmBReinTest, UnitSizesAgainstTheGrossValues) {
    frmBRein* f = opened({unit("01", "01", "10", "100.4"), unit("01", "02", "10", "200.5")});
    structures::frmSBygg* sb = structures::frmSBygg::ifLoaded();
    sb->txtFBrm2->setText(QStringLiteral("20"));
    sb->txtFUtvm2->setText(QStringLiteral("0"));
    sb->txtFBrm3->setText(QStringLiteral("300"));
    ASSERT_NE(active(f), nullptr);
    toPage(f, 3);
    press(f->butAdg(1));
    EXPECT_EQ(boxes.texts(), QStringList{"Einingasummur í lagi"});
    EXPECT_FALSE(core::villulistiLoaded());

    sb->txtFBrm3->setText(QStringLiteral("299"));
    // Each call adds its finding without clearing the list, so two calls leave the entries V1 and
    // V2 with the same finding.
    EXPECT_EQ(units::AthugaEiningastaerdir(), 1);
    EXPECT_EQ(units::AthugaEiningastaerdir(), 1);
    adapters::ListItems& items = core::villulisti()->Lstvilla->listItems();
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Item(1)->Key(), "V1");
    EXPECT_EQ(items.Item(2)->Key(), "V2");
    EXPECT_EQ(items.Item(1)->Text(), "Einingarúmmál 300,9 stærra en brúttórúmmál 299");
    EXPECT_EQ(items.Item(1)->ForeColor(), 255);
}

TEST_F(FrmBReinTest, TheSizeCheckWindowComparesTheEditedParcel) {
    frmBRein* f = opened({unit("01", "01", "10", "100.4")});
    structures::frmSBygg* sb = structures::frmSBygg::ifLoaded();
    sb->txtFBrm2->setText(QStringLiteral("20"));
    sb->txtFUtvm2->setText(QStringLiteral("0"));
    // The unit's volume of 100.4 against 99 makes the check fail, which brings up the list window
    // whose button is clicked below.
    sb->txtFBrm3->setText(QStringLiteral("99"));
    ASSERT_NE(active(f), nullptr);
    toPage(f, 3);
    press(f->butAdg(1));
    ASSERT_TRUE(core::villulistiLoaded());
    core::frmVilla* v = core::villulisti();
    ASSERT_EQ(v->Lstvilla->listItems().Count(), 1);
    // the register's line of a property and the work database's, which has grown
    peer().expect(641, "123456;", 40).list({"L;2001234;2001234;01-0101;x;Íbúð á 1. hæð;",
                                            "V;2001234;2001234;01-0101;x;Íbúð á 1. hæð;",
                                            "V;010101;2001234;01-0101;x;Stofa 42,5 m²;",
                                            "3;Flatarmál breytt úr 40,2 í 42,5;"});
    QTest::mouseClick(v->butBod(4), Qt::LeftButton);
    // Waits for the peer, so that the request is in the transcript when it is read.
    peer().sync();
    EXPECT_EQ(peer().transcript().back().nr, 641);
    EXPECT_EQ(peer().transcript().back().text, "123456;");
    core::frmSamanburdurVQVEignir* c = core::samanburdurEigna();
    ASSERT_TRUE(c->Visible());
    EXPECT_EQ(c->sprVQ->GetText(1, 1), "2001234");
    EXPECT_EQ(c->sprVinnugr->GetText(1, 1), "2001234");
    EXPECT_EQ(c->sprVinnugr->GetText(3, 2), "Stofa 42,5 m²");
    EXPECT_EQ(c->sprVinnugr->GetText(5, 2), "1") << "the change under its line";
}

TEST_F(FrmBReinTest, RowStoresAndTheirFailures) {
    frmBRein* f = opened({});
    (void)f;
    // The first two stores send the key and then the row's text; SkraBReinLinu puts its own first
    // argument, "1", in front of them. The result is 0 when the row was stored and -1 when it was
    // refused.
    peer().expect(587, "123456;01;R;105;", 0).replyOk();
    const core::RequestText r{core::raw(QStringLiteral("R"))};
    EXPECT_EQ(units::SkraSkodun(r, QStringLiteral("123456"), QStringLiteral("01")), 0);
    EXPECT_EQ(status.message(), "Færsla uppfærð");
    peer().expect(590, "123456;01;R;105;", 0).replyOk();
    EXPECT_EQ(units::SkraSkodunBilskurs(r, QStringLiteral("123456"), QStringLiteral("01")), 0);
    // Code 239 says that the key exists already. The bare number goes to a box, the explanation to
    // the status line.
    peer().expect(421, "1;123456;01;R;105;", 0).replyCode(239);
    EXPECT_EQ(units::SkraBReinLinu(r, QStringLiteral("1"), QStringLiteral("123456"), QStringLiteral("01")),
              -1);
    EXPECT_EQ(boxes.texts().last(), "sqlvilla 239");
    // The status line shows the reply's code field as it came, blanks and all.
    EXPECT_EQ(status.message(), "Færsla til með sama lykil, sqlvilla:      239");
}

// The checks return true when the text is refused, not when it is good. An empty grade and a blank
// one-or-zero pass, D is taken by AthugaAstandAtilD but not by AthugaAstand, and a lower-case a is
// refused by both.
TEST(UnitCodeChecks, RefuseWhatIsNotACode) {
    struct Case {
        const char* name;
        bool (*check)(const QString&);
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"grade +", units::AthugaGaedi, "+", false},     {"grade 4", units::AthugaGaedi, "4", true},
        {"grade empty", units::AthugaGaedi, "", false},  {"condition D", units::AthugaAstand, "D", true},
        {"condition A-D D", units::AthugaAstandAtilD, "D", false},
        {"condition a", units::AthugaAstand, "a", true}, {"condition A-D a", units::AthugaAstandAtilD, "a", true},
        {"one or zero blank", units::AthugaEinnEdaNull, " ", false},
        {"one or zero 2", units::AthugaEinnEdaNull, "2", true}, {"one or zero 1", units::AthugaEinnEdaNull, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)), c.refused);
    }
}

TEST_F(FrmBReinTest, ClosingPreparesAndReloadsTheStructureInTheWorkDatabase) {
    frmBRein* f = active(opened({unit("01", "01", "10")}));
    ASSERT_NE(f, nullptr);
    QStringList reloads;
    // The hook replaces the real reload and notes its three arguments, so the length of the list
    // tells how many reloads were made.
    structures::structureHooks().FaByggingarmatshluta = [&](const QString& l, const QString& m, int v) {
        reloads << l + u'/' + m + u'/' + QString::number(v);
    };
    toPage(f, 3);
    // Closing sends 584 first and reloads the structure once that has succeeded.
    peer().expect(584, "123456;01;", 0).replyOk();
    press(f->butAdg(3));
    EXPECT_EQ(reloads, QStringList{"123456/01/422"});
    EXPECT_EQ(frmBRein::ifLoaded(), nullptr);

    f = opened({});
    // A refused 584 brings up a box and no reload follows, so the count stays at 1.
    peer().expect(584, "123456;01;", 0).replyCode(9999);
    f->Unload();
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að uppfæra flatarmál. SQL-villa:=    9999");
    EXPECT_EQ(reloads.size(), 1);

    core::session().gGrunnur = 0;
    f = opened({});
    f->Unload();   // the valuation database: nothing sent
    EXPECT_EQ(reloads.size(), 1);
}

TEST_F(FrmBReinTest, HeaderBoxesPassTheFocusOn) {
    frmBRein* f = active(opened({}, QStringLiteral("H")));
    ASSERT_NE(f, nullptr);
    toPage(f, 2);   // hand valuation: the page shows no grid
    QTest::mouseClick(f->txtPTegmat->editor(), Qt::LeftButton);
    // The box hands the focus on after the click, so the events are run before the focus is read.
    QCoreApplication::processEvents();
    // With no grid on the page, the first action button takes the focus.
    EXPECT_EQ(QApplication::focusWidget(), f->butAdg(0));
    toPage(f, 0);
    QTest::mouseClick(f->txtPAfst->editor(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The focus may be on the grid or on a child widget of it, so both are accepted.
    EXPECT_TRUE(f->sprVNot->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f->sprVNot);
}

TEST_F(FrmBReinTest, RenameAUnitThroughTheDialog) {
    frmBRein* f = active(opened({unit("01", "01"), unit("01", "02")}));
    ASSERT_NE(f, nullptr);
    // The active row picks the unit for the dialog: row 2 is 01-02, whichever column is clicked.
    pointer::clickCell(*f->sprVNot, 3, 2);
    boxes.answer(6);
    QStringList seen;
    // The handler runs while the dialog is open, as the press that opens it does not return before
    // it closes. The dialog's own requests are therefore scripted in here.
    boxes.onDialog(QStringLiteral("frmNyhaed"), [&](QDialog&) {
        units::frmNyhaed* d = units::frmNyhaed::ifLoaded();
        seen << d->Frame1->Caption() << d->txtPMhl->Text() << d->txtPHaedein->Text();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        typing::retype(d->txtPNyhaedein->editor(), QStringLiteral("02105"));
        // "02105" goes out as floor 02 and number 10, with the fifth digit left out.
        peer().expect(190, "123456;01;01;02;02;10;", 0).replyCode(9999);
        press(d->butBreyta);   // refused: the dialog stays
        seen << (units::frmNyhaed::ifLoaded() ? "open" : "closed");
        // Split two and two, this gives floor 02 and number 05. The stored rename closes the
        // dialog and loads the units again, which takes the 342 reply scripted below.
        typing::retype(d->txtPNyhaedein->editor(), QStringLiteral("0205"));
        peer().expect(190, "123456;01;01;02;02;05;", 0).replyOk();
        peer().expect(342, "12345601", 40).list({unit("01", "01"), unit("02", "05")});
        press(d->butBreyta);
    });
    press(f->butNyhaed);
    EXPECT_EQ(boxes.texts().first(), "Breyta hæðar og raðnúmeri 01-02");
    EXPECT_EQ(seen, (QStringList{"Landeignanúmer 123456", "01", "01-02", "open"}));
    EXPECT_EQ(units::frmNyhaed::ifLoaded(), nullptr);
    EXPECT_EQ(f->sprVNot->GetText(1, 2), "02-05");
    EXPECT_TRUE(status.history().contains("Færsla uppfærð"));   // the reload's request clears it again
}

TEST_F(FrmBReinTest, RenameWithoutTheRightSendsNothing) {
    frmBRein* f = active(opened({unit("01", "01")}));
    ASSERT_NE(f, nullptr);
    // Changed after the editor was opened, so the dialog still comes up and the refusal happens
    // inside it. No reply is scripted, and the dialog stays open until butTilbaka is pressed.
    core::session().gRettarSvar = 2;
    boxes.answer(6);
    boxes.onDialog(QStringLiteral("frmNyhaed"), [&](QDialog&) {
        units::frmNyhaed* d = units::frmNyhaed::ifLoaded();
        press(d->butBreyta);
        EXPECT_NE(units::frmNyhaed::ifLoaded(), nullptr);
        press(d->butTilbaka);
    });
    press(f->butNyhaed);
    EXPECT_EQ(units::frmNyhaed::ifLoaded(), nullptr);
}

TEST_F(FrmBReinTest, NewRowGoesBeforeTheActiveRow) {
    frmBRein* f = active(opened({unit("01", "01"), unit("01", "02"), unit("01", "03"), unit("01", "04")}));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->sprVNot->MaxRows(), 5);
    // The new row takes number 3 with an open, empty key, and 01-03 moves down to row 4.
    pointer::clickCell(*f->sprVNot, 1, 3);
    boxes.answer(6);
    press(f->butNylina);
    EXPECT_EQ(boxes.texts(), QStringList{"Búa til nýja línu á undan 01-03"});
    EXPECT_EQ(f->sprVNot->MaxRows(), 6);
    EXPECT_EQ(value(f->sprVNot, 1, 3), "");
    EXPECT_FALSE(f->sprVNot->isLocked(1, 3));
    EXPECT_EQ(value(f->sprVNot, 1, 4), "0103");

    // The editor was opened with the right, so the button can still be pressed; the right is
    // looked at again at the press.
    core::session().gRettarSvar = 0;   // without the right: no question
    boxes.clear();
    press(f->butNylina);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(f->sprVNot->MaxRows(), 6);
}

}  // namespace
