/*
 * Exercises choosing a value in a modal list and handing it to a control elsewhere. A `Markreitur`
 * wraps that control, which may be a grid cell, a text box or a combo. The `frmVelja` tests fill
 * the list, point the shared `gMarkreitur` at a text box and act from a dialog handler while
 * `Show(1)` blocks. The caption decides whether row text, joined tags, the key or a sub-item is
 * passed on. `frmMStilla` works differently: its choice stays in the window, which is hidden on
 * confirm and unloaded on cancel.
 */
#include "velja.h"

#include "codesfixture.h"
#include "fpedit.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbevents.h"

namespace {

TEST(Markreitur, AGridTakesTheChoiceInItsActiveCell) {
    adapters::SpreadGrid grid;
    grid.setMaxCols(4);
    grid.setMaxRows(5);
    grid.setActiveCell(3, 2);
    // `Col` and `Row` are moved off the active cell, to (1, 1). A write that followed them instead
    // of the active cell would land there and fail the last check.
    grid.setCol(1);
    grid.setRow(1);
    core::Markreitur target(&grid);
    ASSERT_TRUE(target.isGrid());
    target.writeChoice(QStringLiteral("21"));
    grid.setCol(3);
    grid.setRow(2);
    EXPECT_EQ(grid.Text(), QStringLiteral("21"));
    grid.setCol(1);
    grid.setRow(1);
    EXPECT_EQ(grid.Text(), QString());
}

TEST(Markreitur, TextControlsAndNothing) {
    adapters::VbTextBox box;
    adapters::VbCombo combo;
    core::Markreitur a(&box);
    core::Markreitur b(&combo);
    a.writeChoice(QStringLiteral("x"));
    b.writeChoice(QStringLiteral("y"));
    EXPECT_EQ(box.Text(), QStringLiteral("x"));
    EXPECT_EQ(combo.Text(), QStringLiteral("y"));
    a.setTag(QStringLiteral("t"));
    EXPECT_EQ(box.Tag(), QStringLiteral("t"));

    core::Markreitur nothing;
    // Writing without a control raises the object-not-set error; it is not silently ignored.
    EXPECT_EQ(adapters::errorNumberOf([&] { nothing.writeChoice(QStringLiteral("x")); }), vb::ObjectNotSet);
    // The wrapper notices that its control has been destroyed, so a target deleted while a picker
    // is open reads as nothing and not as a dangling pointer.
    auto* gone = new adapters::VbTextBox;
    core::Markreitur late(gone);
    delete gone;
    EXPECT_TRUE(late.isNothing());
}

// frmVelja with three rows "a", "b", "c" keyed "K-2", "K0", "K7", tagged t1..t3.
class FrmVeljaTest : public CodesWindowTest {
protected:
    // Fills the shared instance, so the previous window must be gone before a second call in the
    // same test. `choose` sees to that: it ends by either a completed choice or the cancel button.
    core::frmVelja* fill(const QString& caption, bool multi = false) {
        core::frmVelja* f = core::frmVelja::instance();
        f->setCaption(caption);
        f->lstListi->columnHeaders().Add(QStringLiteral("Fastnúmer"));
        f->lstListi->columnHeaders().Add(QStringLiteral("Mhl"));
        f->lstListi->columnHeaders().Add(QStringLiteral("Eining"));
        f->lstListi->setMultiSelect(multi);
        const char* keys[] = {"K-2", "K0", "K7"};
        for (int i = 0; i < 3; ++i) {
            // Index 0 appends, so the rows keep their order: `Item(1)` is "a" and `Item(3)` is
            // "c".
            adapters::ListItem* row =
                f->lstListi->listItems().Add(0, QString::fromLatin1(keys[i]), QString(QChar(u'a' + i)));
            row->setTag(QStringLiteral("t%1").arg(i + 1));
            row->setSubItems(1, QStringLiteral("0%1").arg(i + 1));
            row->setSubItems(2, QStringLiteral("01-010%1").arg(i + 1));
        }
        core::pickers().gMarkreitur = &target;
        return f;
    }
    // Shows the window modally and presses Velja with the given rows chosen; true when it stayed open.
    bool choose(core::frmVelja* f, std::initializer_list<int> rows) {
        bool stayed = false;
        // The handler must be registered before `Show(1)`, which returns only once the dialog has
        // ended. The selection and the button press therefore happen inside it.
        boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog&) {
            for (int r : rows) f->lstListi->listItems().Item(r)->setSelected(true);
            pointer::clickButton(f->cmdVelja);
            stayed = f->isLoaded() && f->isVisible();
            // A refused choice leaves the window up, and without this cancel the modal `Show`
            // would not return.
            if (stayed) pointer::clickButton(f->cmdhaetta);
        });
        f->Show(1);
        return stayed;
    }
    adapters::VbTextBox target;
};

TEST_F(FrmVeljaTest, PlainCaptionWritesTheRowTextAndLeavesTheTargetSet) {
    core::frmVelja* f = fill(QStringLiteral("Veldu eignaskiptayfirlýsingu"));
    EXPECT_FALSE(choose(f, {2}));
    EXPECT_EQ(target.Text(), QStringLiteral("b"));
    EXPECT_EQ(core::frmVelja::ifLoaded(), nullptr);
    // The shared target outlives the window, so the caller can go on using it after the choice.
    EXPECT_EQ(core::pickers().gMarkreitur.control(), &target);
}

TEST_F(FrmVeljaTest, NoRowChosenDoesNothing) {
    core::frmVelja* f = fill(QStringLiteral("Veldu mhl"));
    target.setText(QStringLiteral("áður"));
    EXPECT_TRUE(choose(f, {}));
    EXPECT_EQ(target.Text(), QStringLiteral("áður"));
}

TEST_F(FrmVeljaTest, MergeJoinsTheChosenRowsInListOrder) {
    core::frmVelja* f = fill(QStringLiteral("Veldu þá fasteign sem á að standa eftir"), true);
    // Row 3 is selected before row 1, yet the result runs in list order. Each value is followed by
    // its own semicolon, the last one included: tags give "t1;t3;" and texts "a;c;".
    EXPECT_FALSE(choose(f, {3, 1}));
    EXPECT_EQ(target.Tag(), QStringLiteral("t1;t3;"));
    EXPECT_EQ(target.Text(), QStringLiteral("a;c;"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmVeljaTest, MergeRefusesEveryRow) {
    core::frmVelja* f = fill(QStringLiteral("Veldu þá fasteign sem á að standa eftir"), true);
    // Three chosen out of three leaves no row over, so the merge is refused, the window stays open
    // and no tags are written.
    EXPECT_TRUE(choose(f, {1, 2, 3}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Veldu hvaða fasteignir eiga standa eftir, ekki hægt að velja allar."));
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    EXPECT_EQ(target.Tag(), QString());
}

TEST_F(FrmVeljaTest, MergeOfAOneRowList) {
    // Built by hand because `fill` gives three rows. Choosing the only row counts as choosing all
    // of them, so the window refuses just as for a full multiple choice. The text has no trailing
    // semicolon here, as the list is not multi-select.
    core::frmVelja* f = core::frmVelja::instance();
    f->setCaption(QStringLiteral("Veldu þá fasteign sem á að standa eftir"));
    f->lstListi->columnHeaders().Add(QStringLiteral("Fastnúmer"));
    f->lstListi->listItems().Add(0, QStringLiteral("K1"), QStringLiteral("2001234"));
    core::pickers().gMarkreitur = &target;
    EXPECT_TRUE(choose(f, {1}));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(target.Text(), QStringLiteral("2001234"));   // written before the rows were counted
}

TEST_F(FrmVeljaTest, DeliveryStateWritesTheKeyWithoutItsMark) {
    struct Case { int row; const char* expected; };
    // Only the leading letter of the key is dropped: "K-2" gives "-2" with its sign, and "K0"
    // gives "0". The row text "a" or "b" is not used.
    for (const Case c : {Case{1, "-2"}, Case{2, "0"}}) {
        SCOPED_TRACE(c.expected);
        core::frmVelja* f = fill(QStringLiteral("Veldu afhendingarstöðu"));
        choose(f, {c.row});
        EXPECT_EQ(target.Text(), QString::fromLatin1(c.expected));
    }
}

TEST_F(FrmVeljaTest, UnitGoesToTheAttachmentForm) {
    QString unit;
    // The hook gets the second sub-item of the chosen row, "01-0103" for row 3, while the target
    // still gets the row text "c".
    core::pickerHooks().setjaMatseiningu = [&](const QString& u) { unit = u; };
    core::frmVelja* f = fill(QStringLiteral("Veldu matseiningu"));
    choose(f, {3});
    EXPECT_EQ(unit, QStringLiteral("01-0103"));
    EXPECT_EQ(target.Text(), QStringLiteral("c"));
}

TEST_F(FrmVeljaTest, ClosingDiscardsTheRows) {
    core::frmVelja* f = fill(QStringLiteral("Veldu mhl"));
    boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog& d) { d.close(); });
    f->Show(1);
    EXPECT_EQ(core::frmVelja::ifLoaded(), nullptr);
    unloadCodeWindows();
    // `instance()` now makes a fresh window. A count of 0 shows that the three rows from before
    // did not carry over.
    EXPECT_EQ(core::frmVelja::instance()->lstListi->listItems().Count(), 0);
    EXPECT_EQ(target.Text(), QString());
}

class FrmMStillaTest : public CodesWindowTest {
protected:
    core::frmMStilla* fill(long gerd) {
        core::frmMStilla* f = core::frmMStilla::instance();
        f->setMStillaGerd(gerd);
        // These entries hold Icelandic letters, so they are decoded as UTF-8; the plain ASCII keys
        // of the other fixture can go through Latin-1.
        for (const char* e : {"1: Fokhelt", "2: Tilbúið undir tréverk", "7: Fullgert"})
            f->lstListi->AddItem(QString::fromUtf8(e));
        return f;
    }
};

TEST_F(FrmMStillaTest, HeadingFollowsTheKind) {
    struct Case { long gerd; const char* heading; };
    // 1 and 2 have headings of their own, and 0 shows the one for other kinds. The heading is read
    // while the dialog is open, because the cancel that follows unloads the window.
    for (const Case c : {Case{1, "Byggingarstig"}, Case{2, "Eitthvað"}, Case{0, "Annað"}}) {
        SCOPED_TRACE(c.heading);
        core::frmMStilla* f = fill(c.gerd);
        QString heading;
        boxes.onDialog(QStringLiteral("frmMStilla"), [&](QDialog&) {
            heading = f->lblfyrirsogn->Caption();
            pointer::clickButton(f->cmdHaettavid);
        });
        f->Show(1);
        EXPECT_EQ(heading, QString::fromUtf8(c.heading));
        unloadCodeWindows();
    }
}

TEST_F(FrmMStillaTest, ConfirmKeepsTheWholeEntryAndTheWindow) {
    core::frmMStilla* f = fill(1);
    boxes.onDialog(QStringLiteral("frmMStilla"), [&](QDialog&) {
        pointer::clickButton(f->cmdStadfesta);   // nothing chosen yet
        // The first press only raised a box and left the window open, which lets the same handler
        // choose and press again. List indexes start at 0, so 1 is the second entry.
        f->lstListi->setListIndex(1);
        pointer::clickButton(f->cmdStadfesta);
    });
    f->Show(1);
    EXPECT_EQ(boxes.texts(), QStringList({"Ekkert valið"}));
    EXPECT_EQ(boxes.boxes()[0].style, 0);
    // Confirming hides the window without unloading it, so the caller can still read `MStillaVal`
    // from it and must unload it afterwards.
    ASSERT_TRUE(f->isLoaded());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->MStillaVal, QStringLiteral("2: Tilbúið undir tréverk"));
}

TEST_F(FrmMStillaTest, CancelLeavesNothing) {
    core::frmMStilla* f = fill(1);
    // An old value is planted to show that cancelling clears it, even with a row selected.
    f->MStillaVal = QStringLiteral("gamalt");
    QString value;
    boxes.onDialog(QStringLiteral("frmMStilla"), [&](QDialog&) {
        f->lstListi->setListIndex(0);
        pointer::clickButton(f->cmdHaettavid);
        // Must be read inside the handler: once `Show` returns, the window is unloaded and `f` may
        // no longer be used.
        value = f->MStillaVal;
    });
    f->Show(1);
    EXPECT_EQ(value, QString());
    EXPECT_EQ(core::frmMStilla::ifLoaded(), nullptr);
}

}  // namespace
