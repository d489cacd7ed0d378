/*
 * Checks the tree of classes and the window where a parcel's class is chosen. A fill sends two
 * requests, 311 for the parcel's present class and 752 for the list of classes, so both must be
 * scripted before the tree is filled or the window opened. Groups get keys beginning with K and
 * the classes under them keys beginning with F. With Hamur 0 the window stores the choice through
 * request 611, and with 1 it sends nothing and leaves the selection for its caller to read.
 */
#include "flokkar.h"

#include "codesfixture.h"
#include "keyedtreeview.h"
#include "pointer.h"
#include "vbcontrols.h"

namespace {

// The fields are code, text, group code and kind. Kind -1 makes a group node, 1 a class, 2 a class
// shown only with allir, and 0 one that is never shown.
const std::vector<std::string> kFlokkar = {
    "20;Nýbygging;20;-1;",
    "21;Ný bygging;20;1;",
    "22;Viðbygging;23;1;",    // group code 23 goes under K20
    "10;Sérmerkt;20;1;",      // shown only with allir
    "30;Breyting;30;-1;",
    "31;Leiðrétting;30;2;",   // restricted
    "32;Aldrei;30;0;",        // never shown
};

// Answers the two requests of one fill: the parcel's state (one record, no end record) and the classes.
void scriptFill(talvpeer::ScriptedPeer& peer, const std::string& current = "22",
                const std::vector<std::string>& classes = kFlokkar) {
    // The second field is the parcel's present class, the one the fill tries to select.
    peer.expect(311, "1234;", 40).replyOk().record("1234;" + current + ";V;");
    peer.expect(752, "", 40).list(classes);
}

QStringList keysUnder(adapters::KeyedTreeView& tree, const QString& group) {
    QStringList out;
    // Nodes come in the order they were added, so comparing the list checks order too: F10 stands
    // last under K20 because its record comes after 22. Top nodes have no parent and are passed
    // over.
    for (adapters::TreeNode* n : tree.nodes().inOrderAdded())
        if (n->Parent() && n->Parent()->Key() == group) out << n->Key();
    return out;
}

class FyllaFlokkatreTest : public CodesPeerTest {};

// Each case gets a new tree and its own pair of scripted requests. A group node shows its bare
// text, while a class has its code in front, as in 22:Viðbygging.
TEST_F(FyllaFlokkatreTest, RestrictedClassesOnlyForAll) {
    struct Case { const char* name; bool allir; QStringList under20; QStringList under30; };
    const Case cases[] = {
        {"ordinary", false, {"F21", "F22"}, {}},
        {"all", true, {"F21", "F22", "F10"}, {"F31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adapters::KeyedTreeView tree;
        scriptFill(peer());
        EXPECT_TRUE(core::FyllaFlokkatre(tree, QStringLiteral("1234"), c.allir));
        EXPECT_EQ(keysUnder(tree, QStringLiteral("K20")), c.under20);
        EXPECT_EQ(keysUnder(tree, QStringLiteral("K30")), c.under30);
        EXPECT_EQ(tree.nodes().Item(QStringLiteral("K20"))->Text(), QStringLiteral("Nýbygging"));
        EXPECT_EQ(tree.nodes().Item(QStringLiteral("F22"))->Text(), QStringLiteral("22:Viðbygging"));
        EXPECT_FALSE(tree.nodes().contains(QStringLiteral("F32")));
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// 22 is found as F22. 20 exists as the group K20 but not as a class, and 31 is left out without
// allir, so neither selects anything; nor does an empty code.
TEST_F(FyllaFlokkatreTest, OnlyAClassIsPreselected) {
    struct Case { const char* current; const char* selected; };
    for (const Case c : {Case{"22", "F22"}, Case{"20", ""}, Case{"", ""}, Case{"31", ""}}) {
        SCOPED_TRACE(c.current);
        adapters::KeyedTreeView tree;
        scriptFill(peer(), c.current);
        core::FyllaFlokkatre(tree, QStringLiteral("1234"), false);
        adapters::TreeNode* node = tree.SelectedItem();
        EXPECT_EQ(node ? node->Key() : QString(), QString::fromLatin1(c.selected));
    }
}

// The result tells whether the classes arrived, so it is true here although the parcel's state
// failed.
TEST_F(FyllaFlokkatreTest, AFailedStateLeavesNoClassToPreselect) {
    adapters::KeyedTreeView tree;
    peer().expect(311, "1234;", 40).replyCode(9999);
    peer().expect(752, "", 40).list(kFlokkar);
    EXPECT_TRUE(core::FyllaFlokkatre(tree, QStringLiteral("1234"), false));
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

// The old node must go even when no new ones come, or the tree would show classes from an earlier
// fill.
TEST_F(FyllaFlokkatreTest, AFailedClassListLeavesTheTreeEmpty) {
    adapters::KeyedTreeView tree;
    tree.nodes().Add(QStringLiteral("Kgamalt"), QStringLiteral("gamalt"));
    peer().expect(311, "1234;", 40).replyOk().record("1234;22;");
    peer().expect(752, "", 40).replyCode(9999);
    EXPECT_FALSE(core::FyllaFlokkatre(tree, QStringLiteral("1234"), true));
    EXPECT_EQ(tree.nodes().Count(), 0);
}

// Group 40 is not in the list, so 41 has no node to hang under. The fill reports it and goes on:
// class 21, which comes after it, is still added and makes two nodes with K20.
TEST_F(FyllaFlokkatreTest, AClassWithoutItsGroupIsReportedAndLeftOut) {
    adapters::KeyedTreeView tree;
    scriptFill(peer(), "41", {"20;Nýbygging;20;-1;", "41;Týndur;40;1;", "21;Ný bygging;20;1;"});
    EXPECT_TRUE(core::FyllaFlokkatre(tree, QStringLiteral("1234"), false));
    EXPECT_EQ(tree.nodes().Count(), 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Villa: 35601 ")));
}

// A key that isn't there gives false and leaves the selection alone. Selecting F21 also opens its
// group, so the node can be seen.
TEST_F(FyllaFlokkatreTest, VeljaHnutSaysWhetherTheKeyIsThere) {
    adapters::KeyedTreeView tree;
    scriptFill(peer(), "");
    core::FyllaFlokkatre(tree, QStringLiteral("1234"), false);
    EXPECT_FALSE(core::VeljaHnut(tree, core::flokkurKey(QStringLiteral("99"))));
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    EXPECT_TRUE(core::VeljaHnut(tree, core::flokkurKey(QStringLiteral("21"))));
    EXPECT_EQ(tree.SelectedItem()->Key(), QStringLiteral("F21"));
    EXPECT_TRUE(tree.nodes().Item(QStringLiteral("K20"))->Expanded());
}

// frmFlokkar on parcel 1234.
class FrmFlokkarTest : public CodesPeerTest {
protected:
    // The parcel and allir are set before SaekjaFlokka, which uses them for its requests. If the
    // classes fail, the window has unloaded itself by the time the pointer is returned, so ask
    // isLoaded() before using it further.
    core::frmFlokkar* open(long hamur, const QString& landnr = QStringLiteral("1234")) {
        core::frmFlokkar* f = core::frmFlokkar::instance();
        f->Hamur = hamur;
        f->gstLandnr = landnr;
        f->allir = false;
        f->SaekjaFlokka();
        return f;
    }
    // Shows the window, chooses the node of that key with the button or a double-click, and closes it if open.
    bool choose(core::frmFlokkar* f, const QString& key, bool button = true) {
        // Show(1) returns once the window is closed, so the choice is made in the handler, which
        // must be in place before that call. The value is true when the choice left the window
        // open.
        bool stayed = false;
        boxes.onDialog(QStringLiteral("frmFlokkar"), [&](QDialog&) {
            core::VeljaHnut(*f->Flokkview, key);
            if (button)
                pointer::clickButton(f->OKButton);
            else
                emit f->Flokkview->DblClick();
            stayed = f->isVisible();
        });
        f->Show(1);
        return stayed;
    }
};

// The double-click takes the same path as the button. The class goes out in quotes and the parcel
// number without them.
TEST_F(FrmFlokkarTest, StoresTheChosenClassAsAQuotedValue) {
    scriptFill(peer());
    core::frmFlokkar* f = open(0);
    peer().expect(611, "update mat:tlog set bflokkun = '21' where landnr = 1234", 0).replyOk();
    EXPECT_FALSE(choose(f, core::flokkurKey(QStringLiteral("21")), false));
    EXPECT_TRUE(f->isLoaded());   // hidden only
    EXPECT_EQ(status.message(), QString());
}

TEST_F(FrmFlokkarTest, AFailedStoreIsToldOnTheStatusLine) {
    scriptFill(peer());
    core::frmFlokkar* f = open(0);
    peer().expect(611, "update mat:tlog set bflokkun = '22' where landnr = 1234", 0).replyCode(9999);
    choose(f, core::flokkurKey(QStringLiteral("22")));
    EXPECT_EQ(status.message(), QStringLiteral("Tókst ekki að uppfæra færslu, sql-villa 9999"));
}

// The parcel's state is still asked for, but no 611 is queued: a number that goes unquoted into
// the statement must be whole. The user gets the same text as for a failed store, and the code at
// its end is left open here.
TEST_F(FrmFlokkarTest, AParcelNumberThatIsNoWholeNumberIsNotSent) {
    peer().expect(311, "L1234;", 40).replyOk().record("L1234;22;");
    peer().expect(752, "", 40).list(kFlokkar);
    core::frmFlokkar* f = open(0, QStringLiteral("L1234"));
    choose(f, core::flokkurKey(QStringLiteral("21")));
    EXPECT_TRUE(status.message().startsWith(QStringLiteral("Tókst ekki að uppfæra færslu, sql-villa ")));
}

// The window is hidden and not unloaded, so the selected node can still be read afterwards.
TEST_F(FrmFlokkarTest, ChooseOnlySendsNothing) {
    scriptFill(peer());
    core::frmFlokkar* f = open(1);
    EXPECT_FALSE(choose(f, core::flokkurKey(QStringLiteral("21"))));
    ASSERT_TRUE(f->isLoaded());
    EXPECT_EQ(f->Flokkview->SelectedItem()->Text(), QStringLiteral("21:Ný bygging"));
}

// The second case has K20 without any class under it: a group is refused for being a group, not
// for having children.
TEST_F(FrmFlokkarTest, AGroupIsRefused) {
    struct Case { const char* name; std::vector<std::string> classes; const char* key; };
    const Case cases[] = {
        {"a group with classes", kFlokkar, "K20"},
        {"a group without classes", {"20;Nýbygging;20;-1;", "30;Breyting;30;-1;", "31;L;30;1;"}, "K20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        scriptFill(peer(), "", c.classes);
        core::frmFlokkar* f = open(0);
        EXPECT_TRUE(choose(f, QString::fromLatin1(c.key), false));
        EXPECT_EQ(boxes.texts(), QStringList({"Það verður að velja undirflokk"}));
        EXPECT_EQ(boxes.boxes()[0].style, 0);
        // The window is shared, so without this the next case would get the one already filled.
        unloadCodeWindows();
    }
}

// With no classes there is nothing to choose, so the window unloads itself during the fill and is
// never shown.
TEST_F(FrmFlokkarTest, AnEmptyTreeClosesTheWindow) {
    peer().expect(311, "1234;", 40).replyOk().record("1234;22;");
    peer().expect(752, "", 40).replyCode(9999);
    core::frmFlokkar* f = open(0);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(core::frmFlokkar::ifLoaded(), nullptr);
}

// choose() always selects a node, so the handler is written out here. It clears the selection
// while the window is open and then presses the button: no box, no request, and the window stays.
TEST_F(FrmFlokkarTest, NothingSelectedDoesNothing) {
    scriptFill(peer(), "");
    core::frmFlokkar* f = open(0);
    bool stayed = false;
    boxes.onDialog(QStringLiteral("frmFlokkar"), [&](QDialog&) {
        f->Flokkview->setSelectedItem(nullptr);
        pointer::clickButton(f->OKButton);
        stayed = f->isVisible();
    });
    f->Show(1);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
