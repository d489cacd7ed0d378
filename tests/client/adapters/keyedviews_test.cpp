/*
 * Checks a keyed list view and a keyed tree view: lookup by key and position, the error numbers
 * raised, sorting, placement in the tree, and which actions send signals. TEST_F makes a new
 * fixture for each test, so a list test starts with three columns and no rows, and a tree test
 * with five nodes. Failing calls go through errorNumberOf, which gives the number to compare.
 * Signal tests connect lambdas that record what arrives and compare the record afterwards. Tests
 * that click call showActive first, because the click points depend on rows that are laid out.
 */
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "pointer.h"
#include "vberror.h"
#include "vbevents.h"
#include "widgettest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace adapters;

namespace {

// Reads the rows by position, from 1 up to Count, so the result is the order at that moment,
// sorted or not.
QStringList texts(KeyedListView& lv) {
    QStringList out;
    for (int i = 1; i <= lv.listItems().Count(); ++i) out << lv.listItems()(i)->Text();
    return out;
}

QStringList keys(const std::vector<TreeNode*>& nodes) {
    QStringList out;
    for (TreeNode* n : nodes) out << n->Key();
    return out;
}

// A double click as the platform delivers it: a click, then a press, the double click and a release.
template <class View, class Item>
void doubleClickAsThePlatform(View& view, Item* item) {
    // Worked out once, so that the whole series of events hits the same spot. The view has to be
    // shown already, or the row has no place on screen.
    const QPoint at = pointer::rowPoint(view, item);
    QWidget* vp = view.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at);
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
}

// Three columns, and the tests count on them: widths 1500, 800 and 0, where 0 hides the column,
// and alignment 1 on the second. The valid sub-item numbers are therefore 1 and 2.
struct ListViewTest : WidgetTest {
    void SetUp() override {
        lv.columnHeaders().Add(QStringLiteral("Nafn"), 1500);
        lv.columnHeaders().Add(QStringLiteral("Raðnr"), 800, 1);
        lv.columnHeaders().Add(QStringLiteral("Falið"), 0);
    }
    KeyedListView lv;
};

}  // namespace

TEST_F(ListViewTest, DuplicateKeyFailsAndTheListKeepsTheFirstRow) {
    lv.listItems().Add(0, QStringLiteral("K12"), QStringLiteral("fyrsti"));
    EXPECT_EQ(errorNumberOf([&] { lv.listItems().Add(0, QStringLiteral("K12"), QStringLiteral("annar")); }), 35602);
    EXPECT_EQ(lv.listItems().Count(), 1);
    EXPECT_EQ(lv.listItems()(QStringLiteral("K12"))->Text(), QStringLiteral("fyrsti"));
    // the filler's way: skip the row whose key is taken
    vb::Steps steps(vb::passOver);
    // K1 goes in, K12 raises and is passed over, and K2 still goes in. lastError keeps the 35602
    // although the step after it succeeded.
    for (const char* k : {"K1", "K12", "K2"}) steps.run([&] { lv.listItems().Add(0, QString::fromLatin1(k), QString::fromLatin1(k)); });
    EXPECT_EQ(steps.failures(), 1);
    EXPECT_EQ(steps.lastError().number, 35602);
    EXPECT_EQ(texts(lv), (QStringList{"fyrsti", "K1", "K2"}));
}

TEST_F(ListViewTest, KeysAndPositionsThatAreNotThereRaise) {
    lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("a"));
    // The numbers tell the reasons apart: 35600 for a position out of range, 35601 for a key not
    // found, 35603 for a key that is a number, 380 for a sub-item beyond the columns.
    struct { const char* name; std::function<void()> op; int number; } cases[] = {
        {"missing key", [&] { lv.listItems()(QStringLiteral("K9")); }, 35601},
        {"position past the end", [&] { lv.listItems()(2); }, 35600},
        {"position 0", [&] { lv.listItems()(0); }, 35600},
        {"numeric key", [&] { lv.listItems().Add(0, QStringLiteral("12"), QStringLiteral("x")); }, 35603},
        {"insert past the end", [&] { lv.listItems().Add(3, QString(), QStringLiteral("x")); }, 35600},
        {"sub-item beyond the columns", [&] { lv.listItems()(1)->setSubItems(3, QStringLiteral("x")); }, 380},
        {"header past the end", [&] { lv.columnHeaders()(4); }, 35600},
        {"remove missing key", [&] { lv.listItems().Remove(QStringLiteral("K9")); }, 35601},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumberOf(c.op), c.number);
    }
    EXPECT_TRUE(lv.listItems().contains(QStringLiteral("K1")));
    EXPECT_EQ(lv.listItems().find(QStringLiteral("K9")), nullptr);
}

TEST_F(ListViewTest, RowsComeBackInTheOrderAddedUntilSorted) {
    for (const char* t : {"bravó", "Alfa", "charlie", "alfa2"}) lv.listItems().Add(0, QStringLiteral("K") + t, QString::fromUtf8(t));
    lv.listItems().Add(1, QStringLiteral("Kfirst"), QStringLiteral("zulu"));   // inserted at the top
    EXPECT_EQ(texts(lv), (QStringList{"zulu", "bravó", "Alfa", "charlie", "alfa2"}));
    // Taken out before the sort, so the expected orders hold only the four rows added with 0.
    lv.listItems().Remove(QStringLiteral("Kfirst"));
    lv.setSortKey(0);
    lv.setSorted(true);
    EXPECT_EQ(texts(lv), (QStringList{"Alfa", "alfa2", "bravó", "charlie"}));   // case does not count
    lv.setSortOrder(1);
    EXPECT_EQ(texts(lv), (QStringList{"charlie", "bravó", "alfa2", "Alfa"}));
    // Position 0 asks for the end, but the descending sort wins: delta lands above charlie, at
    // position 1.
    lv.listItems().Add(0, QStringLiteral("Kd"), QStringLiteral("delta"));     // a sorted list keeps sorting
    EXPECT_EQ(texts(lv).first(), QStringLiteral("delta"));
    EXPECT_EQ(lv.listItems()(QStringLiteral("Kd"))->Index(), 1);
}

TEST_F(ListViewTest, SortBySubItemAndReadBackState) {
    // The pointers are used again after the sort: rows change place, but the items stay the same
    // objects.
    auto* a = lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("a"));
    auto* b = lv.listItems().Add(0, QStringLiteral("K2"), QStringLiteral("b"));
    a->setSubItems(1, QStringLiteral("2"));
    b->setSubItems(1, QStringLiteral("1"));
    a->setForeColor(65280);
    a->ListSubItems(1).setForeColor(255);
    a->ListSubItems(1).setTag(QStringLiteral("Þ"));
    b->setBold(true);
    b->setGhosted(true);
    b->setTag(QStringLiteral("1;2;3"));
    lv.setSortKey(1);
    lv.setSorted(true);
    // Sub-item 1 holds 2 for a and 1 for b, so sorting on key 1 turns the rows round; on key 0,
    // the row text, they would stay a, b.
    EXPECT_EQ(texts(lv), (QStringList{"b", "a"}));
    EXPECT_EQ(a->ForeColor(), 65280);
    EXPECT_EQ(a->ListSubItems(1).ForeColor(), 255);
    EXPECT_EQ(a->ListSubItems(1).Tag(), QStringLiteral("Þ"));
    // b was given no colour and reads back as this value, not as 0.
    EXPECT_EQ(b->ForeColor(), 0x80000008L);
    EXPECT_TRUE(b->Bold());
    EXPECT_TRUE(b->Ghosted());
    EXPECT_EQ(b->Tag(), QStringLiteral("1;2;3"));
    EXPECT_EQ(a->SubItems(2), QString());
}

TEST_F(ListViewTest, HiddenColumnKeepsItsWidthAndPlace) {
    // Headers count from 1 and isColumnHidden from 0, so 3 here and 2 below are the same column.
    ColumnHeader* hidden = lv.columnHeaders()(3);
    EXPECT_EQ(hidden->Width(), 0);
    EXPECT_TRUE(lv.isColumnHidden(2));
    // 1500 + 800, the widths of the two columns before it.
    EXPECT_EQ(hidden->Left(), 2300);
    EXPECT_EQ(lv.columnHeaders()(2)->Alignment(), 1);
    lv.columnHeaders()(2)->setText(QStringLiteral("Nr."));
    EXPECT_EQ(lv.columnHeaders()(2)->Text(), QStringLiteral("Nr."));
    hidden->setWidth(600);
    EXPECT_FALSE(lv.isColumnHidden(2));
}

TEST_F(ListViewTest, ItemCheckComesOnlyFromTheUser) {
    lv.setCheckboxes(true);
    auto* a = lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("a"));
    QList<ListItem*> checked;
    QObject::connect(&lv, &KeyedListView::ItemCheck, [&](ListItem* i) { checked << i; });
    a->setChecked(true);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(checked.isEmpty());
    auto* b = lv.listItems().Add(0, QStringLiteral("K2"), QStringLiteral("b"));
    showActive(&lv);
    // a click on the box, in either label-edit mode, ticks it
    for (int mode : {1, 0}) {
        lv.setLabelEdit(mode);
        const bool was = a->Checked();
        // The style is asked where it would draw the box, given the row's rectangle and a check
        // indicator; without that feature flag it leaves no room for one.
        QStyleOptionViewItem opt;
        opt.initFrom(lv.viewport());
        opt.rect = lv.visualItemRect(a);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = lv.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, lv.viewport());
        QTest::mouseClick(lv.viewport(), Qt::LeftButton, {}, box.center());
        // A click toggles, so the state is compared with the one before: a starts ticked, mode 1
        // unticks it and mode 0 ticks it again.
        EXPECT_NE(a->Checked(), was) << "label-edit mode " << mode;
    }
    // Two clicks, two signals: unticking is reported as well as ticking.
    EXPECT_EQ(checked, (QList<ListItem*>{a, a}));
    // and so does the space bar on the current row
    lv.setLabelEdit(1);
    // The space key acts on the current row, so b is made current after the clicks on a.
    lv.setCurrentItem(b);
    QTest::keyClick(&lv, Qt::Key_Space);
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(checked, (QList<ListItem*>{a, a, b}));
    a->setText(QStringLiteral("renamed"));       // other changes are no tick
    EXPECT_EQ(checked.size(), 3);
}

TEST_F(ListViewTest, SelectedItemCanBeSetAndCleared) {
    auto* a = lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("a"));
    auto* b = lv.listItems().Add(0, QStringLiteral("K2"), QStringLiteral("b"));
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    lv.setSelectedItem(b);
    EXPECT_EQ(lv.SelectedItem(), b);
    EXPECT_TRUE(b->Selected());
    lv.setMultiSelect(true);
    a->setSelected(true);
    EXPECT_EQ(lv.selectedCount(), 2);
    // Null clears the whole selection, both rows, and not just the one set last.
    lv.setSelectedItem(nullptr);
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    EXPECT_EQ(lv.selectedCount(), 0);
    // Clear has to release the keys too, or the Add of K1 below would raise 35602.
    lv.listItems().Clear();
    EXPECT_FALSE(lv.listItems().contains(QStringLiteral("K1")));
    EXPECT_NO_THROW(lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("again")));
}

// A double click on a row is one row click and its DblClick: the release that ends it is no second click.
TEST_F(ListViewTest, ADoubleClickOnARowIsOneClickAndItsDblClick) {
    auto* row = lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("a"));
    QStringList seen;
    QObject::connect(&lv, &KeyedListView::Click, [&] { seen << QStringLiteral("Click"); });
    QObject::connect(&lv, &KeyedListView::DblClick, [&] { seen << QStringLiteral("DblClick"); });
    showActive(&lv);
    doubleClickAsThePlatform(lv, row);
    pointer::clickRow(lv, row);
    EXPECT_EQ(seen, (QStringList{"Click", "DblClick", "Click"})) << "and the next click counts again";
}

TEST_F(ListViewTest, LabelEditCanBeRefusedAndRewritten) {
    auto* a = lv.listItems().Add(0, QStringLiteral("K1"), QStringLiteral("a"));
    auto* b = lv.listItems().Add(0, QStringLiteral("K2"), QStringLiteral("b"));
    int before = 0;
    // The first call sets cancel to 1, as ++before is then 1; later calls set 0. So the first
    // StartLabelEdit is refused and the two in the loop get an editor.
    QObject::connect(&lv, &KeyedListView::BeforeLabelEdit, [&](int& cancel) { cancel = ++before == 1; });
    QObject::connect(&lv, &KeyedListView::AfterLabelEdit, [&](int& cancel, QString& text) {
        if (text == QStringLiteral("b")) cancel = 1;   // the name another row has
        else text = text.toUpper();
    });
    showActive(&lv);
    lv.setSelectedItem(a);
    lv.StartLabelEdit();                          // refused by BeforeLabelEdit
    EXPECT_EQ(lv.findChild<QLineEdit*>(), nullptr);
    // The typed b is cancelled by AfterLabelEdit, so a keeps its text; ný is accepted and turned
    // into NÝ.
    for (const QString& typed : {QStringLiteral("b"), QStringLiteral("ný")}) {
        lv.StartLabelEdit();
        auto* editor = lv.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt deletes a closed editor later, from the event loop. It has to be gone before the next
        // round, or findChild could return the old one.
        settle();
    }
    EXPECT_EQ(a->Text(), QStringLiteral("NÝ"));
    EXPECT_EQ(b->Text(), QStringLiteral("b"));
}

TEST_F(ListViewTest, ColumnClickGivesTheHeader) {
    ColumnHeader* clicked = nullptr;
    QObject::connect(&lv, &KeyedListView::ColumnClick, [&](ColumnHeader* h) { clicked = h; });
    // The header's own Qt signal is sent directly. Its section 1 counts from 0, while the header
    // handed on counts from 1 and so has Index 2.
    emit lv.header()->sectionClicked(1);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->Index(), 2);
    lv.setFontSize(10);
    lv.setFontSize(0);                            // never down to nothing
    EXPECT_DOUBLE_EQ(lv.FontSize(), 10);
}

// ---- tree

namespace {
// Five nodes on three levels. K12 goes in after K2 though it belongs under K1, so the order added
// and the order in the tree differ: K1, K11, K2, K12, K111 against K1, K11, K111, K12, K2.
struct TreeTest : WidgetTest {
    void SetUp() override {
        t.nodes().Add(QStringLiteral("K1"), QStringLiteral("1: Íbúðir"));
        t.nodes().Add(QStringLiteral("K1"), tvwChild, QStringLiteral("K11"), QStringLiteral("11: Einbýli"));
        t.nodes().Add(QStringLiteral("K2"), QStringLiteral("2: Atvinna"));
        t.nodes().Add(QStringLiteral("K1"), tvwChild, QStringLiteral("K12"), QStringLiteral("12: Fjölbýli"));
        t.nodes().Add(QStringLiteral("K11"), tvwChild, QStringLiteral("K111"), QStringLiteral("111"));
    }
    KeyedTreeView t;
};
}  // namespace

TEST_F(TreeTest, ADoubleClickOnANodeIsOneClickAndItsDblClick) {
    QStringList seen;
    QObject::connect(&t, &KeyedTreeView::Click, [&] { seen << QStringLiteral("Click"); });
    QObject::connect(&t, &KeyedTreeView::DblClick, [&] { seen << QStringLiteral("DblClick"); });
    showActive(&t);
    doubleClickAsThePlatform(t, t.nodes()(QStringLiteral("K2")));
    EXPECT_EQ(seen, (QStringList{"Click", "DblClick"}));
}

TEST_F(TreeTest, NodesAreFoundByKeyAndEnumerateInTheOrderAdded) {
    EXPECT_EQ(t.nodes().Count(), 5);
    TreeNode* n = t.nodes()(QStringLiteral("K12"));
    EXPECT_EQ(n->Text(), QStringLiteral("12: Fjölbýli"));
    EXPECT_EQ(n->Parent()->Key(), QStringLiteral("K1"));
    // Index follows the order added: K12 is the second child of K1 but the fourth node added.
    EXPECT_EQ(n->Index(), 4);
    EXPECT_EQ(t.nodes()(QStringLiteral("K1"))->Children(), 2);
    EXPECT_EQ(t.nodes()(QStringLiteral("K1"))->Child()->Key(), QStringLiteral("K11"));
    // Next is the next sibling; K111, a child of K11, is stepped over.
    EXPECT_EQ(t.nodes()(QStringLiteral("K11"))->Next(), n);
    EXPECT_EQ(n->Root()->Key(), QStringLiteral("K1"));
    EXPECT_EQ(t.nodes()(QStringLiteral("K111"))->FullPath(), QStringLiteral("1: Íbúðir\\11: Einbýli\\111"));
    EXPECT_EQ(keys(t.nodes().inOrderAdded()), (QStringList{"K1", "K11", "K2", "K12", "K111"}));
    EXPECT_EQ(keys(t.nodes().preorder()), (QStringList{"K1", "K11", "K111", "K12", "K2"}));
}

TEST_F(TreeTest, MissingRelativeAndDuplicateKeyRaiseAndAddNothing) {
    struct { const char* name; std::function<void()> op; int number; } cases[] = {
        {"relative missing", [&] { t.nodes().Add(QStringLiteral("K9"), tvwChild, QStringLiteral("K91"), QStringLiteral("x")); }, 35601},
        {"key taken", [&] { t.nodes().Add(QStringLiteral("K2"), tvwChild, QStringLiteral("K11"), QStringLiteral("x")); }, 35602},
        {"key missing", [&] { t.nodes()(QStringLiteral("K9")); }, 35601},
        {"index out", [&] { t.nodes()(6); }, 35600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumberOf(c.op), c.number);
    }
    EXPECT_EQ(t.nodes().Count(), 5);
    EXPECT_FALSE(t.nodes().contains(QStringLiteral("K91")));
}

TEST_F(TreeTest, RelationshipsPlaceTheNode) {
    // Places are counted on the relative's own level. Kp goes right before K12, Kf before the
    // other children of K1 since K11 is one of them, Kn right after K1, and Kl after K2, the last
    // top node.
    t.nodes().Add(QStringLiteral("K12"), tvwPrevious, QStringLiteral("Kp"), QStringLiteral("p"));
    t.nodes().Add(QStringLiteral("K11"), tvwFirst, QStringLiteral("Kf"), QStringLiteral("f"));
    t.nodes().Add(QStringLiteral("K1"), tvwNext, QStringLiteral("Kn"), QStringLiteral("n"));
    t.nodes().Add(QStringLiteral("K1"), tvwLast, QStringLiteral("Kl"), QStringLiteral("l"));
    EXPECT_EQ(keys(t.nodes().preorder()),
              (QStringList{"K1", "Kf", "K11", "K111", "Kp", "K12", "Kn", "K2", "Kl"}));
}

TEST_F(TreeTest, RemoveTakesTheDescendantsAndTheirKeys) {
    t.nodes().Remove(QStringLiteral("K11"));
    EXPECT_EQ(keys(t.nodes().inOrderAdded()), (QStringList{"K1", "K2", "K12"}));
    EXPECT_FALSE(t.nodes().contains(QStringLiteral("K111")));
    // An empty relative with tvwLast adds at the top level. It works only if K111 was released
    // together with its parent.
    EXPECT_NO_THROW(t.nodes().Add(QString(), tvwLast, QStringLiteral("K111"), QStringLiteral("back")));
    t.nodes().Clear();
    EXPECT_EQ(t.nodes().Count(), 0);
}

TEST_F(TreeTest, ExpandCheckAndNodeClickComeOnlyFromTheUser) {
    t.setCheckboxes(true);
    QStringList events;
    QObject::connect(&t, &KeyedTreeView::Expand, [&](TreeNode* n) { events << "expand " + n->Key(); });
    QObject::connect(&t, &KeyedTreeView::NodeCheck, [&](TreeNode* n) { events << "check " + n->Key(); });
    QObject::connect(&t, &KeyedTreeView::NodeClick, [&](TreeNode* n) { events << "click " + n->Key(); });
    TreeNode* k1 = t.nodes()(QStringLiteral("K1"));
    TreeNode* k2 = t.nodes()(QStringLiteral("K2"));
    // From here to expandAll the changes come from code, and none of them may be reported.
    k1->setExpanded(true);
    k1->setChecked(true);
    k1->setBold(true);
    t.setSelectedItem(k2);
    k1->EnsureVisible();
    t.collapseAll();
    t.expandAll();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(k1->Checked());
    EXPECT_TRUE(k1->Bold());
    EXPECT_EQ(t.SelectedItem(), k2);
    // what the user's clicks do
    t.collapseItem(k1);
    // The collapse before this is needed: expandAll left K1 open, and Qt reports nothing for a
    // node already expanded.
    t.expandItem(k1);
    k2->setCheckState(0, Qt::Checked);
    // The current node was K2, so this is a real change and gives the NodeClick.
    t.setCurrentItem(k1);
    EXPECT_EQ(events, (QStringList{"expand K1", "check K2", "click K1"}));
    t.setSelectedItem(nullptr);
    EXPECT_EQ(t.SelectedItem(), nullptr);
    k1->setForeColor(255);
    EXPECT_EQ(k1->ForeColor(), 255);
}
