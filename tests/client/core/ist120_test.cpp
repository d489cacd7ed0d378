/*
 * Checks the fetch of the class list into core::ist120State() and the picker frmist120, which
 * shows that list as a tree. The list must be loaded before the picker is shown, so the picker's
 * fixture calls load() in its SetUp. A choice goes to the control held in pickers().gMarkreitur,
 * and gValinnKodi tells whether one was made. Since the picker is modal, show() runs a test's
 * steps from a dialog handler while it is open and closes it afterwards if they have not.
 */
#include "ist120.h"

#include "codesfixture.h"
#include "fpedit.h"
#include "keyedtreeview.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QTest>

namespace {

// The fields are code, name, description, display name and a flag that says whether the class may
// be chosen. The codes 1000 and 2000 are main groups with the others below them. The flag is 0 for
// 1000 and 1200, which the tree treats differently: the group stays, since 1100 hangs under it,
// while 1200 is left out.
const std::vector<std::string> kClasses = {
    "1000;Íbúðarhúsnæði;Hús til búsetu;Íbúðir;0;",
    "1100;Einbýlishús;Eitt heimili;;1;",
    "1200;Raðhús;Hús í röð;Raðhús og parhús;0;",
    "2000;Atvinnuhúsnæði;Hús til atvinnu;;1;",
    "2100;Skrifstofur;Skrifstofurými;Skrifstofa;1;",
};

// The reply is queued first because SaekjaIst120 sends its request at once.
void load(talvpeer::ScriptedPeer& peer, const std::vector<std::string>& rows = kClasses) {
    peer.expect(472, "", 0).list(rows);
    core::SaekjaIst120();
}

class SaekjaIst120Test : public CodesPeerTest {};

TEST_F(SaekjaIst120Test, KeepsTheClassesInTheServersOrder) {
    load(peer());
    const core::Ist120Safn& safn = core::ist120State().gIst120;
    // Positions count from 1 in the order of the reply; the key is "K" followed by the code.
    ASSERT_EQ(safn.Count(), 5);
    EXPECT_EQ(safn.Item(1)->ist120, QStringLiteral("1000"));
    EXPECT_EQ(safn.Item(5)->ist120, QStringLiteral("2100"));
    const auto einbyli = safn.Item(QStringLiteral("K1100"));
    EXPECT_EQ(einbyli->Heiti, QStringLiteral("Einbýlishús"));
    EXPECT_EQ(einbyli->lysing, QStringLiteral("Eitt heimili"));
    EXPECT_EQ(einbyli->birtheiti, QStringLiteral("Einbýlishús"));   // none given: the name
    EXPECT_EQ(einbyli->leyfd, 1);
    EXPECT_EQ(safn.Item(QStringLiteral("K1200"))->birtheiti, QStringLiteral("Raðhús og parhús"));
    EXPECT_EQ(safn.Item(QStringLiteral("K1000"))->leyfd, 0);
}

TEST_F(SaekjaIst120Test, AFailedRequestLeavesItEmpty) {
    // A full list is loaded first, so that the count of 0 shows the old classes were dropped by
    // the failed fetch.
    load(peer());
    peer().expect(472, "", 0).replyCode(9999);
    core::SaekjaIst120();
    EXPECT_EQ(core::ist120State().gIst120.Count(), 0);
}

TEST_F(SaekjaIst120Test, ABadRecordGoesToTheCaller) {
    // The "x" stands in the flag's field, which must be a number.
    peer().expect(472, "", 0).list({"1000;A;B;;x;", "1001;C;D;;1;"});
    try {
        core::SaekjaIst120();
        // Without this line a call that returns normally would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, vb::TypeMismatch);
    }
}

// frmist120 over a loaded class list.
class Frmist120Test : public CodesPeerTest {
protected:
    void SetUp() override {
        CodesPeerTest::SetUp();
        load(peer());
        // The target must be set again before each choice, because a completed choice sets it to
        // nothing.
        core::pickers().gMarkreitur = &target;
        core::pickers().gValinnKodi = 0;
    }
    // Shows the picker for a current code; `inside` runs while it is open, then it is closed if still open.
    void show(const QString& valid, const std::function<void(core::frmist120&)>& inside) {
        core::frmist120* f = core::frmist120::instance();
        // The current code has to be in place before Show, since the preselection is made from it.
        f->setValidIst120(valid);
        // Show(1) does not return until the picker is closed, so the handler must be registered
        // before it.
        boxes.onDialog(QStringLiteral("frmist120"), [&](QDialog&) {
            // the window's activation runs its own steps first, as on the desktop
            f->activateWindow();
            (void)QTest::qWaitForWindowActive(f, 1000);
            QCoreApplication::processEvents();
            inside(*f);
            // A choice closes the picker by itself; the button is clicked only when it is still
            // open, as after a refusal, so that Show can return.
            if (f->isLoaded() && f->isVisible()) pointer::clickButton(f->cmdTilBaka);
        });
        f->Show(1);
    }
    // DblClick carries no node, so the form acts on the selected one; the selection has to come
    // first.
    void doubleClick(core::frmist120& f, const QString& key) {
        f.viewIst120->setSelectedItem(f.viewIst120->nodes().Item(key));
        emit f.viewIst120->DblClick();
    }
    adapters::VbTextBox target;
};

TEST_F(Frmist120Test, TreeHoldsGroupsAndChoosableClasses) {
    show({}, [](core::frmist120& f) {
        adapters::TreeNodes& nodes = f.viewIst120->nodes();
        // Five classes give four nodes: K1, K1100, K2 and K2100. A group's key has just the first
        // digit of its code, which is how 1100 finds its parent K1.
        EXPECT_EQ(nodes.Count(), 4);
        ASSERT_TRUE(nodes.contains(QStringLiteral("K1")));
        ASSERT_TRUE(nodes.contains(QStringLiteral("K2")));
        EXPECT_FALSE(nodes.contains(QStringLiteral("K1200")));   // a class that may not be chosen
        // The colour 255 marks a group that may not be chosen: 1000 has the flag 0, 2000 has 1.
        EXPECT_EQ(nodes.Item(QStringLiteral("K1"))->ForeColor(), 255);
        EXPECT_NE(nodes.Item(QStringLiteral("K2"))->ForeColor(), 255);
        EXPECT_EQ(nodes.Item(QStringLiteral("K1100"))->Parent(), nodes.Item(QStringLiteral("K1")));
        EXPECT_EQ(nodes.Item(QStringLiteral("K2100"))->Text(), QStringLiteral("2100:Skrifstofur"));
        EXPECT_EQ(nodes.Item(QStringLiteral("K2100"))->Tag(), QStringLiteral("Skrifstofurými"));
    });
}

TEST_F(Frmist120Test, AMainGroupThatMayNotBeChosenIsRefused) {
    target.setText(QStringLiteral("áður"));
    bool stayed = false;
    show({}, [&](core::frmist120& f) {
        doubleClick(f, QStringLiteral("K1"));
        // Noted while the picker is open, because show() closes it before the checks below run.
        stayed = f.isLoaded() && f.isVisible();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Ekki hægt að velja þennan yfirflokk"));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Ath"));
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    EXPECT_EQ(target.Text(), QStringLiteral("áður"));
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
}

TEST_F(Frmist120Test, ChoosingWritesTheCodeAndTheName) {
    struct Case { const char* key; const char* code; const char* name; };
    // A group's key is short but its full code is written: K2 gives "2000", not "2".
    for (const Case c : {Case{"K2", "2000", "Atvinnuhúsnæði"}, Case{"K1100", "1100", "Einbýlishús"}}) {
        SCOPED_TRACE(c.key);
        core::pickers().gMarkreitur = &target;
        core::pickers().gValinnKodi = 0;
        show({}, [&](core::frmist120& f) { doubleClick(f, QString::fromLatin1(c.key)); });
        EXPECT_EQ(target.Text(), QString::fromUtf8(c.code));
        EXPECT_EQ(core::pickers().gValinnTexti, QString::fromUtf8(c.name));
        EXPECT_EQ(core::pickers().gValinnKodi, 1);
        EXPECT_TRUE(core::pickers().gMarkreitur.isNothing());
        EXPECT_EQ(core::frmist120::ifLoaded(), nullptr);
        unloadCodeWindows();
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// With a grid as target the code goes to the active cell, here column 2 of row 2, and gValinnTexti
// is not touched, unlike with a text box.
TEST_F(Frmist120Test, AGridTargetKeepsTheNameUnchanged) {
    adapters::SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(3);
    grid.setActiveCell(2, 2);
    core::pickers().gMarkreitur = &grid;
    core::pickers().gValinnTexti = QStringLiteral("óbreytt");
    show({}, [&](core::frmist120& f) { doubleClick(f, QStringLiteral("K2100")); });
    // Text() reads the cell that Col and Row point at, so both are set before the check.
    grid.setCol(2);
    grid.setRow(2);
    EXPECT_EQ(grid.Text(), QStringLiteral("2100"));
    EXPECT_EQ(core::pickers().gValinnTexti, QStringLiteral("óbreytt"));
}

TEST_F(Frmist120Test, TheCurrentClassIsPreselectedWithoutDetails) {
    show(QStringLiteral("2100"), [](core::frmist120& f) {
        ASSERT_NE(f.viewIst120->SelectedItem(), nullptr);
        EXPECT_EQ(f.viewIst120->SelectedItem()->Key(), QStringLiteral("K2100"));
        // Preselecting a class leaves both text boxes empty; it takes a NodeClick to fill them.
        EXPECT_EQ(f.txtLysing->Text(), QString());
        EXPECT_EQ(f.txtbirt->Text(), QString());
        // a click shows them
        emit f.viewIst120->NodeClick(f.viewIst120->SelectedItem());
        EXPECT_EQ(f.txtLysing->Text(), QStringLiteral("Skrifstofurými"));
        EXPECT_EQ(f.txtbirt->Text(), QStringLiteral("Skrifstofa"));
    });
}

// No node has the key K2000, because groups are keyed by one digit. The selection goes to the
// first node instead, K1, and here the text boxes are filled from class 1000.
TEST_F(Frmist120Test, AMainGroupCodeSelectsTheFirstNodeWithItsDetails) {
    show(QStringLiteral("2000"), [](core::frmist120& f) {
        ASSERT_NE(f.viewIst120->SelectedItem(), nullptr);
        EXPECT_EQ(f.viewIst120->SelectedItem()->Key(), QStringLiteral("K1"));
        EXPECT_EQ(f.txtLysing->Text(), QStringLiteral("Hús til búsetu"));
        EXPECT_EQ(f.txtbirt->Text(), QStringLiteral("Íbúðir"));
    });
}

TEST_F(Frmist120Test, AClassWithoutItsMainGroupIsLeftOut) {
    // Nothing in this list is a main group for 3100, so it has no parent to hang under. It is
    // passed over without a message, which leaves K2 and K2100.
    load(peer(), {"3100;Geymsla;Án yfirflokks;;1;", "2000;Atvinnuhúsnæði;Hús;;1;", "2100;Skrifstofur;Rými;;1;"});
    show({}, [](core::frmist120& f) {
        EXPECT_EQ(f.viewIst120->nodes().Count(), 2);
        EXPECT_FALSE(f.viewIst120->nodes().contains(QStringLiteral("K3100")));
    });
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Frmist120Test, BackWritesNothing) {
    target.setText(QStringLiteral("1100"));
    show(QStringLiteral("1100"), [](core::frmist120& f) { pointer::clickButton(f.cmdTilBaka); });
    EXPECT_EQ(target.Text(), QStringLiteral("1100"));
    EXPECT_EQ(core::pickers().gValinnKodi, 0);
    // Unlike a choice, going back keeps the target in place.
    EXPECT_EQ(core::pickers().gMarkreitur.control(), &target);
}

}  // namespace
