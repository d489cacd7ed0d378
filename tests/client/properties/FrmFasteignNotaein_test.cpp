/*
 * Works the usage-unit window of a property against a scripted peer: a test queues the request it
 * expects together with its reply, loads the grid, acts on it with mouse and key events, and
 * checks cells, message boxes and sent records. N and M build the reply records, load feeds them
 * to the form, and the drag, click and popup helpers act on the rows that result. Expectations,
 * box answers and dialog handlers have to be queued before the action that needs them, because the
 * form runs the whole exchange inside that click. The forms are shared instances, so whatever is
 * still open is unloaded in TearDown.
 */
#include "propertiesfixture.h"

#include "FrmFasteignNotaein.h"
#include "frmAllarFasteignir.h"
#include "fpedit.h"
#include "frmNotkunareining.h"
#include "pointer.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

using properties::FrmFasteignNotaein;
using properties::frmNotkunareining;
using G = FrmFasteignNotaein;

// The parts 15000000 and 5000000 add up to the 20.000.000 checked in the assessment label, the 1
// after them keeps lblthinglyst hidden, and the closing 77 comes back as HeinumFasteignar.
// Changing one of these fields means changing the checks of NoUnitsLoadsAnEmptyGrid too.
const std::string kF = "F;2001234;Aðalgata 1;Reykjavík;20000000;120,5;15000000;5000000;1;1110;Einbýli;0101;x;77;";
// usage unit: number, area, address, usage, description, address number, designation
std::string N(const char* nr, const char* flat) {
    // The fixed fields turn up again in the expected 542 records: a change to N2 sends 77, code
    // 12, Íbúð and 01 wherever the test has not typed something else.
    return std::string("N;") + nr + ";" + flat + ";Aðalgata 1;12;Íbúð;77;01;";
}
// assessment unit: number, designation, usage, description, year, stage, area, ein, stage, .., .., address, usage unit, address number
std::string M(const char* nr, const char* merking, const char* flat, const char* notein) {
    // notein is what ties the unit to its usage unit and has to match the nr of an N record; the
    // fixed Hæð shows up in the move question and as the description offered for a new usage unit.
    return std::string("M;") + nr + ";" + merking + ";12;Hæð;1990;4;" + flat + ";1;7;x;x;Aðalgata 1;" + notein + ";77;";
}

class FrmFasteignNotaeinTest : public PropertiesTest {
protected:
    // The popup hook goes first because tests hand it lambdas that capture their own locals by
    // reference, and those are gone by now. ifLoaded gives null for a window that is not open, so
    // a test may end with any of the three already closed.
    void TearDown() override {
        adapters::setPopupMenuHook({});
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(frmNotkunareining::ifLoaded()),
                                    static_cast<adapters::VbForm*>(FrmFasteignNotaein::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::frmAllarFasteignir::ifLoaded())})
            if (f) f->Unload();
        PropertiesTest::TearDown();
    }
    // Pass false when the records hold an error record; the result of the fetch is checked here,
    // so the tests need not repeat it. The property number must be set before saekjaGognin, since
    // the 535 request carries it.
    FrmFasteignNotaein* load(const std::vector<std::string>& records, bool expected = true) {
        FrmFasteignNotaein* f = FrmFasteignNotaein::instance();
        f->fasteignnr = QStringLiteral("2001234");
        peer().expect(535, "2001234;", 40).list(records);
        EXPECT_EQ(f->saekjaGognin(), expected);
        // on screen, so that the pointer's positions fall on cells
        f->resize(1200, 800);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    // two usage units: N1 with two units of 12,50 and 30, N2 with one of 40
    FrmFasteignNotaein* twoUnits() {
        // Gives five rows that the tests address by number: 1 is N1, 2 and 3 its units, 4 is N2
        // and 5 its unit. The sums agree with the units, 12,50 + 30 = 42,5, so a moved unit can be
        // followed in both totals.
        return load({kF, N("1", "42,5"), M("2001240", "010101", "12,50", "1"), M("2001241", "010102", "30", "1"),
                     N("2", "40"), M("2001242", "010201", "40", "2")});
    }
    static QString cell(FrmFasteignNotaein* f, int col, int row) { return f->vaSpread2->GetText(col, row); }
    // Italics on the number mark a folded usage unit. The grid answers font questions for its
    // current cell, so row and column are set first and stay there afterwards.
    static bool italic(FrmFasteignNotaein* f, int row) {
        f->vaSpread2->setRow(row);
        f->vaSpread2->setCol(G::kNotnum);
        return f->vaSpread2->FontItalic();
    }
    static bool bold(FrmFasteignNotaein* f, int col, int row) {
        f->vaSpread2->setRow(row);
        f->vaSpread2->setCol(col);
        return f->vaSpread2->FontBold();
    }
    // A right-button press on one cell, the pointer moved to another and the button let go there.
    static void drag(FrmFasteignNotaein* f, int fromRow, int toRow, int col = G::kNotnum) {
        pointer::dragCell(*f->vaSpread2, Qt::RightButton, col, fromRow, col, toRow);
        // Checked for refused drops as well: letting the button go has to end the drag whatever
        // the drop did.
        EXPECT_FALSE(f->vaSpread2->isDragging());
    }
    // A right click on a cell: pressed and let go without moving.
    static void rightClick(FrmFasteignNotaein* f, int col, int row) {
        pointer::clickCell(*f->vaSpread2, col, row, Qt::RightButton);
    }
    // The popup of a usage unit's row, opened with a right click on its description, and the item chosen.
    static void fromPopup(FrmFasteignNotaein* f, int row, adapters::VbMenu* item) {
        // Stays false both when another menu opens and when none does, so the check at the end
        // catches either. A dialog that the item opens runs inside the right click, which is why
        // its handler has to be queued before this helper is called.
        bool shown = false;
        adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
            shown = m == f->mnunotaval;
            return item;
        });
        rightClick(f, G::kLysing, row);
        // The lambda refers to shown, which dies with this call, so it must not stay installed.
        adapters::setPopupMenuHook({});
        EXPECT_TRUE(shown);
    }
    static void doubleClick(FrmFasteignNotaein* f, int col, int row) { pointer::doubleClickCell(*f->vaSpread2, col, row); }
    // The dialog asks for this list as it opens, so this has to be queued before a create or
    // change. Code 12 is the one the N records carry; 20 is the other choice the tests switch to.
    void expectNotkun() { peer().expect(315, "NOTKUN;", 40).list({"12;Íbúð;", "20;Verslun;"}); }
};

TEST_F(FrmFasteignNotaeinTest, NoUnitsLoadsAnEmptyGrid) {
    FrmFasteignNotaein* f = load({kF});
    // The F record fills only the labels; rows come from N and M records.
    EXPECT_EQ(f->vaSpread2->MaxRows(), 0);
    EXPECT_EQ(f->lblFasteignarnumer->Caption(), "F2001234");
    EXPECT_EQ(f->lblfasteignamat->Caption(), "20.000.000") << "the two parts added as numbers";
    EXPECT_EQ(f->lblflokkuntexti->Caption(), "1110  Einbýli");
    EXPECT_FALSE(f->lblthinglyst->isVisibleTo(f));
    EXPECT_EQ(f->HeinumFasteignar, "77");
    EXPECT_EQ(f->Caption(), "Fasteign / Notkunareiningar  F2001234");
}

TEST_F(FrmFasteignNotaeinTest, UsageUnitsAreFollowedByTheirUnits) {
    FrmFasteignNotaein* f = twoUnits();
    // Two usage units and three assessment units make five rows, in the order the records arrived.
    ASSERT_EQ(f->vaSpread2->MaxRows(), 5);
    EXPECT_EQ(cell(f, G::kNotnum, 1), "N1");
    EXPECT_TRUE(bold(f, G::kNotnum, 1));
    EXPECT_TRUE(bold(f, G::kFlatarmal, 1));
    EXPECT_EQ(cell(f, G::kMatseining, 2), "2001240");
    // The link to the usage unit is kept in the row itself; a move has to rewrite it, as the move
    // test checks.
    EXPECT_EQ(cell(f, G::kNoteinnr, 2), "1");
    EXPECT_EQ(cell(f, G::kFlatarmal, 2), "12,50");
    EXPECT_FALSE(bold(f, G::kFlatarmal, 2));
    EXPECT_EQ(cell(f, G::kNotnum, 4), "N2");
}

TEST_F(FrmFasteignNotaeinTest, AnErrorRecordKeepsTheRowsReadBeforeIt) {
    // False because of the V record, whose 77 is the number shown in the message box. One N record
    // was read before it, so one filled row and one spare row make the two counted below.
    FrmFasteignNotaein* f = load({kF, N("1", "10"), "V;77;", M("2001240", "010101", "10", "1")}, false);
    EXPECT_EQ(boxes.texts(), QStringList{"Villa 77 við að sækja gögn"});
    EXPECT_EQ(f->vaSpread2->MaxRows(), 2) << "the spare row stays";
    // A load that breaks off must still switch drawing back on, or the grid would stay frozen on
    // screen.
    EXPECT_TRUE(f->vaSpread2->Redraw());
}

TEST_F(FrmFasteignNotaeinTest, ARefusedFetchReportsAndFails) {
    FrmFasteignNotaein* f = FrmFasteignNotaein::instance();
    f->fasteignnr = QStringLiteral("2001234");
    // The request is answered with a code instead of a list, so load, which queues records, cannot
    // be used here.
    peer().expect(535, "2001234;", 40).replyCode(12);
    EXPECT_FALSE(f->saekjaGognin());
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að sækja gögn");
}

TEST_F(FrmFasteignNotaeinTest, DoubleClicksFoldUnitsInAndOut) {
    FrmFasteignNotaein* f = twoUnits();
    // Row 0 is the heading row. Rows 2, 3 and 5 are the units and get hidden, while the usage
    // units in rows 1 and 4 stay and turn italic; a second double click takes both back.
    doubleClick(f, 1, 0);   // the heading folds them all
    for (int r : {2, 3, 5}) EXPECT_TRUE(f->vaSpread2->RowHidden(r)) << r;
    EXPECT_TRUE(italic(f, 1));
    EXPECT_TRUE(italic(f, 4));
    doubleClick(f, 1, 0);
    for (int r : {2, 3, 5}) EXPECT_FALSE(f->vaSpread2->RowHidden(r)) << r;
    EXPECT_FALSE(italic(f, 1));
    // On a usage unit's own row only its units fold: rows 2 and 3 go, and row 5 under N2 stays in
    // sight.
    doubleClick(f, 2, 1);
    EXPECT_TRUE(f->vaSpread2->RowHidden(2));
    EXPECT_TRUE(f->vaSpread2->RowHidden(3));
    EXPECT_FALSE(f->vaSpread2->RowHidden(5));
    EXPECT_TRUE(italic(f, 1));
    EXPECT_FALSE(italic(f, 4));
    doubleClick(f, 3, 2);   // a unit row does nothing
    EXPECT_TRUE(f->vaSpread2->RowHidden(2));
}

TEST_F(FrmFasteignNotaeinTest, AUsageUnitWithoutUnitsStaysUpright) {
    FrmFasteignNotaein* f = load({kF, N("1", "0")});
    // With no rows below it there is nothing to fold, so the mark for a folded unit must not
    // appear.
    doubleClick(f, 2, 1);
    EXPECT_FALSE(italic(f, 1));
}

TEST_F(FrmFasteignNotaeinTest, CreatingFromAUnitRowFillsTheDialogAndAddsRowOne) {
    FrmFasteignNotaein* f = twoUnits();
    // Makes row 3 the active row. The dialog is then filled from that unit, which is where the
    // marking 010102 and the description Hæð checked below come from.
    pointer::clickCell(*f->vaSpread2, 3, 3);
    expectNotkun();
    // Copied out while the dialog is open, because its window is unloaded before the checks after
    // the click run.
    QString marking, heinum, address, usage, description, caption;
    boxes.onDialog(QStringLiteral("frmNotkunareining"), [&](QDialog& d) {
        auto& n = static_cast<frmNotkunareining&>(d);
        caption = n.Caption();
        marking = n.txtmerking->Text();
        heinum = n.lblheinum->Caption();
        address = n.lblheiti->Caption();
        usage = n.cobnotk->Text();
        description = n.txtflokkun->Text();
        // The box keeps the semicolon as typed; only the sent text is cleaned. The semicolon
        // becomes a blank and the blank after it stays, so "Íbúð; efri" goes out with two blanks
        // between the words.
        typing::retype(n.txtflokkun->editor(), QStringLiteral("Íbúð; efri"));
        ASSERT_EQ(n.txtflokkun->Text(), "Íbúð; efri");
        // one record, no end record: the window unloads as soon as it is read
        peer().expect(542, "0;2001234;77;12;Íbúð  efri;010102;", 0).replyOk().record("7;");
        // The save runs to its end inside this click, so the window is already unloaded on the
        // next line and n must not be used after it.
        QTest::mouseClick(n.OKButton, Qt::LeftButton);
        EXPECT_EQ(frmNotkunareining::ifLoaded(), nullptr);
    });
    QTest::mouseClick(f->cmdStofna, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(caption, "N0");
    EXPECT_EQ(marking, "010102");
    EXPECT_EQ(heinum, "77");
    EXPECT_EQ(address, "Aðalgata 1");
    EXPECT_EQ(usage, "12: Íbúð");
    EXPECT_EQ(description, "Hæð");
    // The new unit takes row 1 and pushes the five old rows down, so N1 is now in row 2. Its
    // number 7 comes from the reply record, and having no units yet it starts with the area 0,00.
    ASSERT_EQ(f->vaSpread2->MaxRows(), 6);
    EXPECT_EQ(cell(f, G::kNotnum, 1), "N7");
    EXPECT_EQ(cell(f, G::kFlatarmal, 1), "0,00");
    EXPECT_EQ(cell(f, G::kNoteinnr, 1), "7");
    EXPECT_EQ(cell(f, G::kNotnum, 2), "N1");
    EXPECT_EQ(f->vaSpread2->ActiveRow(), 1);
    EXPECT_EQ(f->cNotkunarEining.Notnum, "7");
}

TEST_F(FrmFasteignNotaeinTest, CreatingWithoutAUnitRowStartsFromTheProperty) {
    FrmFasteignNotaein* f = load({kF});
    // The grid has no rows, so the address and the 77 can only come from the F record. Usage,
    // description and marking have no source and go out as three empty fields.
    expectNotkun();
    QString heinum, address, marking;
    boxes.onDialog(QStringLiteral("frmNotkunareining"), [&](QDialog& d) {
        auto& n = static_cast<frmNotkunareining&>(d);
        heinum = n.lblheinum->Caption();
        address = n.lblheiti->Caption();
        marking = n.txtmerking->Text();
        peer().expect(542, "0;2001234;77;;;;", 0).replyCode(5);
        QTest::mouseClick(n.OKButton, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdStofna, Qt::LeftButton);
    EXPECT_EQ(heinum, "77");
    EXPECT_EQ(address, "Aðalgata 1");
    EXPECT_EQ(marking, "");
    // The code is right-aligned: 5 stands after eight blanks, the two-digit 12 of the delete
    // message after seven.
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að búa til notkunareiningu        5");
    EXPECT_EQ(f->vaSpread2->MaxRows(), 0);
    EXPECT_EQ(frmNotkunareining::ifLoaded(), nullptr) << "closed after a failed save too";
}

TEST_F(FrmFasteignNotaeinTest, WithoutTheUsageCodesTheProgramEnds) {
    FrmFasteignNotaein* f = load({kF});
    peer().expect(315, "NOTKUN;", 40).replyCode(100);
    // The end of the program counts whether endsProgram catches it or the boxes have recorded it.
    EXPECT_TRUE(endsProgram([&] { f->cmdStofna->click(); }) || boxes.programEnded());
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að setja inn notkun, hætti í kerfi");
}

TEST_F(FrmFasteignNotaeinTest, ChangingAUsageUnitWritesTheRowBack) {
    FrmFasteignNotaein* f = twoUnits();
    expectNotkun();
    boxes.onDialog(QStringLiteral("frmNotkunareining"), [&](QDialog& d) {
        auto& n = static_cast<frmNotkunareining&>(d);
        EXPECT_EQ(n.Caption(), "N2");
        // another usage chosen with the arrow key and the box left for the description
        QApplication::setActiveWindow(&n);
        n.cobnotk->setFocus();
        // The keys go to whatever holds the focus at that moment rather than to cobnotk, since the
        // usage list can drop down when its box is entered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Makes sure the keys really reached the entry for code 20 before its text is checked.
        ASSERT_EQ(n.cobnotk->ListIndex(), 2);
        // Moving on to the description leaves the usage box; the text that belongs to the new code
        // has to be there by then.
        QTest::mouseClick(n.txtflokkun->editor(), Qt::LeftButton);
        EXPECT_EQ(n.txtflokkun->Text(), "Verslun") << "another usage brings its text";
        // The leading 2 is the number of the existing unit, where a new one sends 0. The 77 and 01
        // are unchanged from the N record, and the new code and its text take the place of 12 and
        // Íbúð.
        peer().expect(542, "2;2001234;77;20;Verslun;01;", 0).replyOk().record("2;");
        QTest::mouseClick(n.OKButton, Qt::LeftButton);
    });
    // Row 4 is N2. The dialog handler above runs inside this call, so the grid already holds the
    // new values when it returns.
    fromPopup(f, 4, f->mnubreytanotkunareiningu);
    EXPECT_EQ(cell(f, G::kNotkun, 4), "20");
    EXPECT_EQ(cell(f, G::kLysing, 4), "Verslun");
    EXPECT_EQ(f->cNotkunarEining.Notnum, "2") << "a change keeps the number";
}

// "a;b" typed into each box of the usage dialog that takes typing, the usage combo too: the store carries
// its six fields, the separator cleaned.
TEST_F(FrmFasteignNotaeinTest, ASeparatorTypedAnywhereNeverShiftsAField) {
    // box is an index into the widget array built inside the dialog handler, so the order of the
    // two has to stay the same. In the first case the description is empty too, because "a b" is
    // no code of the list.
    const struct {
        const char* name;
        int box;
        const char* sent;
    } cases[] = {
        {"the usage code, which no usage text answers", 0, "2;2001234;77;a b;;01;"},
        {"the class", 1, "2;2001234;77;12;a b;01;"},
        {"the marking", 2, "2;2001234;77;12;Íbúð;a b;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrmFasteignNotaein* f = twoUnits();
        expectNotkun();
        boxes.onDialog(QStringLiteral("frmNotkunareining"), [&](QDialog& d) {
            auto& n = static_cast<frmNotkunareining&>(d);
            QApplication::setActiveWindow(&n);
            QWidget* box[] = {n.cobnotk->lineEdit(), n.txtflokkun->editor(), n.txtmerking->editor()};
            box[c.box]->setFocus();
            // the usage list drops down as its box is entered: Esc closes it
            if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
            // Select all and delete empties the box first, so that the typed text replaces the old
            // value instead of joining it.
            QTest::keyClick(box[c.box], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box[c.box], Qt::Key_Delete);
            typing::typeText(box[c.box], QStringLiteral("a;b"));
            peer().expect(542, c.sent, 0).replyOk().record("2;");
            QTest::mouseClick(n.OKButton, Qt::LeftButton);
        });
        fromPopup(f, 4, f->mnubreytanotkunareiningu);
        // A request that differs from the queued one shows up here, so this is the check on the
        // sent text.
        EXPECT_EQ(link.problems(), "");
        // Six fields, each closed by a semicolon, make six. One let through from the typed "a;b"
        // would make seven and push the fields after it one place along.
        for (const auto& fr : peer().transcript())
            if (fr.nr == 542) EXPECT_EQ(std::count(fr.text.begin(), fr.text.end(), ';'), 6) << fr.text;
        // Both windows are closed so that the next case starts from a newly loaded grid and a
        // dialog of its own.
        if (auto* n = frmNotkunareining::ifLoaded()) n->Unload();
        f->Unload();
    }
}

// A usage code typed into the usage box and left with Tab: a code of the list brings its text as a pick
// does, the box shows what is sent; the code the unit has keeps the description; a code no usage has brings none.
TEST_F(FrmFasteignNotaeinTest, ATypedUsageCodeTakesThatUsagesText) {
    // N2 starts with code 12 and Íbúð. The blanks around 20 are cut before the lookup and before
    // sending, and 99 is sent although no usage has it, with the old description cleared.
    const struct {
        const char* typed;
        const char* shown;
        const char* sent;
    } cases[] = {
        {"20", "Verslun", "2;2001234;77;20;Verslun;01;"},
        {" 20 ", "Verslun", "2;2001234;77;20;Verslun;01;"},
        {"12", "Íbúð", "2;2001234;77;12;Íbúð;01;"},
        {"99", "", "2;2001234;77;99;;01;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FrmFasteignNotaein* f = twoUnits();
        expectNotkun();
        QString shown;
        boxes.onDialog(QStringLiteral("frmNotkunareining"), [&](QDialog& d) {
            auto& n = static_cast<frmNotkunareining&>(d);
            QApplication::setActiveWindow(&n);
            QWidget* box = n.cobnotk->lineEdit();
            box->setFocus();
            if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            typing::typeText(box, QString::fromUtf8(c.typed));
            // Leaving the box is what starts the lookup; typing alone does not bring the text.
            QTest::keyClick(box, Qt::Key_Tab);
            // Read before OK is clicked, since a successful save unloads the dialog.
            shown = n.txtflokkun->Text();
            peer().expect(542, c.sent, 0).replyOk().record("2;");
            QTest::mouseClick(n.OKButton, Qt::LeftButton);
        });
        fromPopup(f, 4, f->mnubreytanotkunareiningu);
        EXPECT_EQ(link.problems(), "");
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        if (auto* n = frmNotkunareining::ifLoaded()) n->Unload();
        f->Unload();
    }
}

TEST_F(FrmFasteignNotaeinTest, DeletingAUsageUnit) {
    // The answers are the Visual Basic box results, 6 for Yes and 7 for No. Code 99 has a message
    // of its own about units still tied to the usage unit; another refusal gives the general text
    // with its code.
    const struct {
        const char* name;
        int answer;
        long code;         // -1: nothing sent
        const char* box;   // after the question
        int rows;
    } cases[] = {
        {"no", 7, -1, nullptr, 5},
        {"deleted", 6, 0, nullptr, 4},
        {"units under it", 6, 99, "Ekki hægt að eyða notkunareiningu þar sem matseiningar tengjast henni", 5},
        {"refused", 6, 12, "Tókst ekki að eyða notkunareiningu       12", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrmFasteignNotaein* f = twoUnits();
        // Texts from the case before would otherwise come first, and the question is looked up as
        // the first text.
        boxes.clear();
        boxes.answer(c.answer);
        // After No nothing is queued, so a request sent anyway would show up in link.problems().
        if (c.code == 0) peer().expect(545, "2;", 0).replyOk();
        else if (c.code > 0) peer().expect(545, "2;", 0).replyCode(c.code);
        fromPopup(f, 4, f->mnueydanot);
        EXPECT_EQ(boxes.texts().first(), "Ertu viss um að þú viljir eyða notkunareiningu 2?");
        if (c.box) EXPECT_EQ(boxes.texts().last(), QString::fromUtf8(c.box));
        else EXPECT_EQ(boxes.texts().size(), 1);
        // A successful delete takes only the row of N2 itself, five rows becoming four; the
        // refused and declined cases leave the grid as it was.
        EXPECT_EQ(f->vaSpread2->MaxRows(), c.rows);
        EXPECT_EQ(link.problems(), "");
    }
}

TEST_F(FrmFasteignNotaeinTest, MovingAUnitUnderAnotherUsageUnit) {
    FrmFasteignNotaein* f = twoUnits();
    // Folded first to see that a unit dropped there is hidden like the others under N2.
    doubleClick(f, 2, 4);   // N2 folded
    boxes.answer(6);
    // The unit's number goes first and that of the usage unit receiving it second.
    peer().expect(543, "2001240;2;", 40).replyOk();
    drag(f, 2, 4);
    EXPECT_EQ(boxes.texts(), QStringList{"setja matseiningu 2001240-010101-Hæð undir N2"});
    ASSERT_EQ(f->vaSpread2->MaxRows(), 5);
    // Taking the unit out of row 2 moves the rows below it up by one: 2001241 to row 2 and N2 from
    // 4 to 3. The unit then goes in right below N2, at row 4, though it was dropped on row 4 as N2
    // stood there.
    EXPECT_EQ(cell(f, G::kMatseining, 2), "2001241");
    EXPECT_EQ(cell(f, G::kNotnum, 3), "N2");
    EXPECT_EQ(cell(f, G::kMatseining, 4), "2001240") << "directly under N2";
    EXPECT_EQ(cell(f, G::kNoteinnr, 4), "2");
    EXPECT_TRUE(f->vaSpread2->RowHidden(4)) << "N2 is folded";
    EXPECT_EQ(cell(f, G::kStadfang, 4), "") << "the same address as N2";
    // N1 loses the 12,50 of the moved unit, 42,5 - 12,5 = 30, and N2 gains it, 40 + 12,5 = 52,5.
    EXPECT_DOUBLE_EQ(f->flatarmal(1), 30.0);
    EXPECT_DOUBLE_EQ(f->flatarmal(3), 52.5);
}

TEST_F(FrmFasteignNotaeinTest, MovingAUnitUpwardsCorrectsBothSums) {
    FrmFasteignNotaein* f = twoUnits();
    boxes.answer(6);
    peer().expect(543, "2001242;1;", 40).replyOk();
    // Here the unit lands above the place it left: it goes in at row 2, and N2 is pushed from row
    // 4 to row 5.
    drag(f, 5, 1);
    EXPECT_EQ(cell(f, G::kMatseining, 2), "2001242");
    EXPECT_FALSE(f->vaSpread2->RowHidden(2));
    EXPECT_EQ(cell(f, G::kNotnum, 5), "N2");
    // 42,5 + 40 = 82,5 for N1, while N2 gives up its only unit and falls to 0.
    EXPECT_DOUBLE_EQ(f->flatarmal(1), 82.5);
    EXPECT_DOUBLE_EQ(f->flatarmal(5), 0.0);
}

TEST_F(FrmFasteignNotaeinTest, DropsThatDoNothing) {
    FrmFasteignNotaein* f = twoUnits();
    drag(f, 2, 1);   // onto its own usage unit
    drag(f, 2, 5);   // onto a unit row
    // One box after three drags shows that only this one came as far as the question; the first
    // two are dropped without asking.
    boxes.answer(7);
    drag(f, 2, 4);   // answered No
    EXPECT_EQ(boxes.texts().size(), 1);
    peer().expect(543, "2001240;2;", 40).replyCode(3);
    boxes.answer(6);
    drag(f, 2, 4);
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að tengja matseiningu við notkunareiningu        3");
    EXPECT_EQ(cell(f, G::kMatseining, 2), "2001240") << "a refused move changes nothing";
    // The sum is corrected only after the peer has accepted the move, so N1 keeps its 42,5.
    EXPECT_DOUBLE_EQ(f->flatarmal(1), 42.5);
}

// A click made while a drop's move is stored acts on nothing afterwards: a click on another row leaves
// the row the drop chose, a right click on a usage unit opens no popup.
TEST_F(FrmFasteignNotaeinTest, AClickWhileADropIsStoredActsOnNothing) {
    const struct {
        const char* name;
        Qt::MouseButton button;   // NoButton: no click
        int row;
    } cases[] = {{"no click", Qt::NoButton, 0}, {"a click on another row", Qt::LeftButton, 3},
                 {"a right click on a usage unit", Qt::RightButton, 1}};
    // Set by the first case, the one without a click, and compared with in the other two; that
    // case has to stay first in the list.
    int droppedOn = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrmFasteignNotaein* f = twoUnits();
        adapters::SpreadGrid& g = *f->vaSpread2;
        int popups = 0;
        adapters::setPopupMenuHook([&](adapters::VbMenu*) -> adapters::VbMenu* {
            ++popups;
            return nullptr;
        });
        boxes.answer(6);
        // The delay keeps the move's request open long enough for the click queued below to arrive
        // while the form is waiting.
        peer().expect(543, "2001242;1;", 40).replyOk().delayMs(100);
        // made while the program works: read during the move's request
        if (c.button != Qt::NoButton) pointer::clickLaterAt(g.viewport(), pointer::cellPoint(g, G::kLysing, c.row), c.button);
        drag(f, 5, 1);
        // Gives a click that was held back the chance to act now, before the active row and the
        // popups are checked.
        QApplication::processEvents();
        QApplication::processEvents();
        adapters::setPopupMenuHook({});
        EXPECT_EQ(cell(f, G::kMatseining, 2), "2001242") << "the drop moved the unit";
        if (c.button == Qt::NoButton) droppedOn = g.ActiveRow();
        EXPECT_EQ(g.ActiveRow(), droppedOn);
        EXPECT_EQ(popups, 0);
        EXPECT_EQ(link.problems(), "");
        f->Unload();
    }
}

TEST_F(FrmFasteignNotaeinTest, MergingUsageUnitsReloadsEvenWhenRefused) {
    FrmFasteignNotaein* f = twoUnits();
    boxes.answer(6);
    peer().expect(544, "1;2;", 40).replyCode(8);
    // The second fetch is queued although the merge is refused with 8. Its single usage unit,
    // where the grid had five rows, shows that the list was read again.
    peer().expect(535, "2001234;", 40).list({kF, N("2", "82,5")});
    // Both ends of this drag are usage units, which makes it a merge; from a unit row the same
    // drop would be a move.
    drag(f, 1, 4);
    EXPECT_EQ(boxes.texts().first(), "Sameina notkunareiningu N1 við N2");
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að sameina notkunareiningu 1 við 2         8");
    EXPECT_EQ(f->vaSpread2->MaxRows(), 1);
}

TEST_F(FrmFasteignNotaeinTest, AStillRightClickOnAUsageUnitOpensThePopup) {
    FrmFasteignNotaein* f = twoUnits();
    QStringList shown;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
        // Writes down the menu's name together with the grid's current row, so that the check
        // covers both. Returning null chooses nothing from the menu.
        shown << m->objectName() + QString::number(f->vaSpread2->Row());
        return nullptr;
    });
    rightClick(f, G::kNotnum, 1);   // on the number: through the drop
    rightClick(f, G::kLysing, 4);   // elsewhere on the row: through the release
    rightClick(f, G::kLysing, 2);   // a unit row has no popup
    EXPECT_EQ(shown, (QStringList{"mnunotaval1", "mnunotaval4"})) << "the popup works on the row it opened on";
    // leaving the row and coming back drops nothing and opens nothing
    adapters::SpreadGrid& g = *f->vaSpread2;
    const QPoint a = pointer::cellPoint(g, G::kNotnum, 1), b = pointer::cellPoint(g, G::kNotnum, 2);
    QTest::mousePress(g.viewport(), Qt::RightButton, {}, a);
    QTest::mouseMove(g.viewport(), b);
    QTest::mouseMove(g.viewport(), a);
    QTest::mouseRelease(g.viewport(), Qt::RightButton, {}, a);
    EXPECT_FALSE(g.isDragging());
    // Still the two entries from before: a drag that ends where it began after leaving the row
    // does not count as a still click.
    EXPECT_EQ(shown.size(), 2);
}

}  // namespace
