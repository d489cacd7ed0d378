/*
 * Runs a tree control whose nodes are reached by key or by the order in which they were added.
 * QTreeWidget owns the nodes, while TreeNodes keeps raw pointers to them in m_order and m_byKey,
 * so adding, removing and clearing must change both registers along with the tree. Code that
 * selects, expands or checks holds a CodeWrite guard on m_writing, and the signal handlers set up
 * in the constructor test that flag before they raise an event. The mouse and focus handlers let
 * Qt act on the event first and raise their own events afterwards.
 */
#include "keyedtreeview.h"

#include "vbevents.h"
#include "vbform.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace adapters {
namespace {

// Holds the last check state the control took note of, next to Qt's own. The itemChanged handler
// compares the two to tell a real tick from any other change to the row.
constexpr int kCheckedRole = Qt::UserRole + 1;

// A comma counts as a decimal point, so "1,5" is refused as well as "1.5", " 7 " and "1e3", while
// "12a" passes as a key.
bool readsAsNumber(const QString& key) {
    bool ok = false;
    QString(key).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

}  // namespace

// ---- TreeNode

KeyedTreeView* TreeNode::view() const { return static_cast<KeyedTreeView*>(treeWidget()); }

// m_fore keeps the long as given; the brush gets what paintColor makes of it.
void TreeNode::setForeColor(long vbColor) {
    m_fore = vbColor;
    setForeground(0, QBrush(paintColor(vbColor, view())));
}

void TreeNode::setBackColor(long vbColor) {
    m_back = vbColor;
    setBackground(0, QBrush(paintColor(vbColor, view())));
}

// Changes a copy of the node's present font, so its size and family stay as they were.
void TreeNode::setBold(bool bold) {
    QFont f = font(0);
    f.setBold(bold);
    setFont(0, f);
}

// The itemChanged handler still runs during these writes and brings kCheckedRole in line with the
// box; the guard is what keeps NodeCheck from being raised. A node outside a view has no flag to
// set, so dummy stands in.
void TreeNode::setChecked(bool checked) {
    KeyedTreeView* v = view();
    bool dummy = false;
    CodeWrite guard(v ? v->m_writing : dummy);
    setData(0, kCheckedRole, checked);
    setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TreeNode::setExpanded(bool expanded) {
    KeyedTreeView* v = view();
    bool dummy = false;
    CodeWrite guard(v ? v->m_writing : dummy);
    QTreeWidgetItem::setExpanded(expanded);
}

void TreeNode::setSelected(bool selected) {
    KeyedTreeView* v = view();
    bool dummy = false;
    CodeWrite guard(v ? v->m_writing : dummy);
    // Selecting also moves the current item, because SelectedItem() looks there first. Deselecting
    // leaves the current item where it is.
    if (selected && v) v->setCurrentItem(this);
    QTreeWidgetItem::setSelected(selected);
}

void TreeNode::EnsureVisible() {
    if (KeyedTreeView* v = view()) {
        CodeWrite guard(v->m_writing);
        // Opens the ancestors but not the node itself. The guard keeps Expand from being raised
        // for them.
        for (QTreeWidgetItem* p = parent(); p; p = p->parent()) p->setExpanded(true);
        v->scrollToItem(this);
    }
}

// Steps among nodes of the same parent, or among the top-level nodes. Returns null past either end
// and for a node that is in no tree.
TreeNode* TreeNode::sibling(int offset) const {
    if (QTreeWidgetItem* p = parent()) {
        const int i = p->indexOfChild(const_cast<TreeNode*>(this)) + offset;
        return i >= 0 && i < p->childCount() ? static_cast<TreeNode*>(p->child(i)) : nullptr;
    }
    if (QTreeWidget* t = treeWidget()) {
        const int i = t->indexOfTopLevelItem(const_cast<TreeNode*>(this)) + offset;
        return i >= 0 && i < t->topLevelItemCount() ? static_cast<TreeNode*>(t->topLevelItem(i)) : nullptr;
    }
    return nullptr;
}

TreeNode* TreeNode::Next() const { return sibling(1); }
TreeNode* TreeNode::Previous() const { return sibling(-1); }

// At least the node itself is in the list that is searched, so the result is not null; a node in
// no tree is its own first and last sibling.
TreeNode* TreeNode::FirstSibling() const {
    if (QTreeWidgetItem* p = parent()) return static_cast<TreeNode*>(p->child(0));
    return treeWidget() ? static_cast<TreeNode*>(treeWidget()->topLevelItem(0)) : const_cast<TreeNode*>(this);
}

TreeNode* TreeNode::LastSibling() const {
    if (QTreeWidgetItem* p = parent()) return static_cast<TreeNode*>(p->child(p->childCount() - 1));
    QTreeWidget* t = treeWidget();
    return t ? static_cast<TreeNode*>(t->topLevelItem(t->topLevelItemCount() - 1)) : const_cast<TreeNode*>(this);
}

TreeNode* TreeNode::Root() const {
    const QTreeWidgetItem* n = this;
    while (n->parent()) n = n->parent();
    return static_cast<TreeNode*>(const_cast<QTreeWidgetItem*>(n));
}

// 1-based place in the order of adding, not on the screen, found by a linear search; 0 when the
// node is not in a view. Removing an earlier node lowers it: after node 2 of 5 goes, without
// children, node 3 becomes 2.
int TreeNode::Index() const {
    const KeyedTreeView* v = view();
    if (!v) return 0;
    const auto& order = v->m_nodes.m_order;
    const auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

QString TreeNode::FullPath() const {
    const KeyedTreeView* v = view();
    const QString sep = v ? v->m_separator : QStringLiteral("\\");
    QString path = text(0);
    // Builds the path from the node upwards, so each ancestor goes in front: C under B under A
    // gives A\B\C with the backslash separator.
    for (QTreeWidgetItem* p = parent(); p; p = p->parent()) path = p->text(0) + sep + path;
    return path;
}

// ---- TreeNodes

TreeNode* TreeNodes::make(const QString& key, const QString& text) {
    // Both checks come before the node is allocated, so a refused key leaves nothing to free. An
    // empty key skips them, and any number of nodes may have one.
    if (!key.isEmpty()) {
        if (readsAsNumber(key)) raiseControlError(35603);
        if (m_byKey.contains(key)) raiseControlError(35602);
    }
    auto* node = new TreeNode(key);
    node->QTreeWidgetItem::setText(0, text);
    if (m_view->m_checkboxes) {
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setData(0, kCheckedRole, false);
        node->setCheckState(0, Qt::Unchecked);
    }
    return node;
}

TreeNode* TreeNodes::Add(const QString& key, const QString& text) {
    TreeNode* node = make(key, text);
    CodeWrite guard(m_view->m_writing);
    m_view->addTopLevelItem(node);
    m_order.push_back(node);
    // A node without a key stays out of the map and is found by position.
    if (!key.isEmpty()) m_byKey.insert(key, node);
    return node;
}

TreeNode* TreeNodes::Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                         const QString& text) {
    // An empty relative key means a top-level node at the end; a key that is given but not found
    // is an error.
    if (relativeKey.isEmpty()) return Add(key, text);
    TreeNode* relative = m_byKey.value(relativeKey);
    if (!relative) raiseControlError(35601);
    return Add(relative, relationship, key, text);
}

TreeNode* TreeNodes::Add(TreeNode* relative, TreeRelationship relationship, const QString& key, const QString& text) {
    if (!relative) return Add(key, text);
    if (relative->treeWidget() != m_view) raiseControlError(35601);
    TreeNode* node = make(key, text);
    CodeWrite guard(m_view->m_writing);
    QTreeWidgetItem* parent = relative->parent();
    auto insertAt = [&](int i) {
        if (parent) parent->insertChild(i, node);
        else m_view->insertTopLevelItem(i, node);
    };
    // Both numbers are taken before the insertion. With the relative at 2, tvwNext inserts at 3,
    // and tvwPrevious inserts at 2 and pushes the relative to 3.
    const int at = parent ? parent->indexOfChild(relative) : m_view->indexOfTopLevelItem(relative);
    const int siblings = parent ? parent->childCount() : m_view->topLevelItemCount();
    switch (relationship) {
    case tvwChild: relative->addChild(node); break;
    case tvwFirst: insertAt(0); break;
    case tvwLast: insertAt(siblings); break;
    case tvwNext: insertAt(at + 1); break;
    case tvwPrevious: insertAt(at); break;
    default:
        // The node is in neither the tree nor the registers yet, so nothing else would free it.
        delete node;
        raiseControlError(380);
    }
    // Goes to the end wherever the node sits in the tree, so the newest node has the highest
    // index.
    m_order.push_back(node);
    if (!key.isEmpty()) m_byKey.insert(key, node);
    return node;
}

void TreeNodes::Clear() {
    CodeWrite guard(m_view->m_writing);
    // The registers are emptied before the view deletes the nodes, so they hold no dangling
    // pointers while it does.
    m_order.clear();
    m_byKey.clear();
    m_view->clear();
}

TreeNode* TreeNodes::Item(const QString& key) const {
    TreeNode* node = m_byKey.value(key);
    if (!node) raiseControlError(35601);
    return node;
}

TreeNode* TreeNodes::Item(int index) const {
    if (index < 1 || index > Count()) raiseControlError(35600);
    return m_order[static_cast<size_t>(index - 1)];
}

// Takes the node and its whole subtree out of both registers but leaves the tree alone, so the
// child indexes hold still during the loop. It must run before the delete, which destroys the
// children too.
void TreeNodes::removeNode(TreeNode* node) {
    for (int i = 0; i < node->childCount(); ++i) removeNode(static_cast<TreeNode*>(node->child(i)));
    m_order.erase(std::remove(m_order.begin(), m_order.end(), node), m_order.end());
    if (!node->m_key.isEmpty()) m_byKey.remove(node->m_key);
}

void TreeNodes::Remove(const QString& key) {
    TreeNode* node = Item(key);
    removeNode(node);
    CodeWrite guard(m_view->m_writing);
    delete node;
}

void TreeNodes::Remove(int index) {
    TreeNode* node = Item(index);
    removeNode(node);
    CodeWrite guard(m_view->m_writing);
    delete node;
}

// Lists each parent before its children, from top to bottom, closed branches included. This can
// differ from m_order: adding A, B and then A1 under A gives A, A1, B here.
std::vector<TreeNode*> TreeNodes::preorder() const {
    std::vector<TreeNode*> out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        out.push_back(static_cast<TreeNode*>(n));
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) walk(m_view->topLevelItem(i));
    return out;
}

// ---- KeyedTreeView

KeyedTreeView::KeyedTreeView(QWidget* parent) : QTreeWidget(parent), m_nodes(this) {
    registerControl(this, ControlKind::TreeView);
    setProperty("vbCommand", true);   // its rows' clicks are commands of the window
    ensureKeyRouter();
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, Qt reports mouse moves just while a button is held.
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) {
        if (!m_writing) fire([&] { emit Expand(static_cast<TreeNode*>(n)); });
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) {
        if (!m_writing) fire([&] { emit Collapse(static_cast<TreeNode*>(n)); });
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        // Keyboard moves arrive here too, so they also raise NodeClick.
        if (!now || m_writing) return;
        m_clickRaised = true;
        fire([&] { emit NodeClick(static_cast<TreeNode*>(now)); });
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* changed, int column) {
        // Qt sends this signal for text, font and colour changes as well, without saying which;
        // the comparison below drops those that left the check state alone.
        if (column != 0 || !m_checkboxes) return;
        auto* node = static_cast<TreeNode*>(changed);
        const bool now = node->checkState(0) == Qt::Checked;
        if (node->data(0, kCheckedRole).toBool() == now) return;
        {
            // The guard has its own block so that it ends before m_writing is tested below;
            // otherwise a user's tick would look like a write from code.
            CodeWrite guard(m_writing);
            node->setData(0, kCheckedRole, now);
        }
        if (!m_writing) fire([&] { emit NodeCheck(node); });
    });
}

// Signals that arrive from here on, while the nodes are torn down, raise no events.
KeyedTreeView::~KeyedTreeView() { m_writing = true; }

TreeNode* KeyedTreeView::SelectedItem() const {
    auto* current = static_cast<TreeNode*>(currentItem());
    // The current item need not be selected, for instance after setSelected(false) on it.
    if (current && current->isSelected()) return current;
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? nullptr : static_cast<TreeNode*>(chosen.first());
}

void KeyedTreeView::setSelectedItem(TreeNode* node) {
    CodeWrite guard(m_writing);
    if (!node) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(node);
    node->QTreeWidgetItem::setSelected(true);
}

void KeyedTreeView::setCheckboxes(bool on) {
    m_checkboxes = on;
    CodeWrite guard(m_writing);
    for (TreeNode* n : m_nodes.m_order) {
        if (on) {
            n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
            n->setCheckState(0, n->data(0, kCheckedRole).toBool() ? Qt::Checked : Qt::Unchecked);
        } else {
            n->setFlags(n->flags() & ~Qt::ItemIsUserCheckable);
            // An empty value removes the box altogether, where Qt::Unchecked would leave an
            // unticked one.
            n->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void KeyedTreeView::expandAll() {
    CodeWrite guard(m_writing);
    QTreeWidget::expandAll();
}

void KeyedTreeView::collapseAll() {
    CodeWrite guard(m_writing);
    QTreeWidget::collapseAll();
}

TreeNode* KeyedTreeView::HitTest(int x, int y) const { return static_cast<TreeNode*>(itemAt(x, y)); }

void KeyedTreeView::mousePressEvent(QMouseEvent* e) {
    // Must be cleared before the base call, which may change the current item and so raise
    // NodeClick and set the flag again.
    m_clickRaised = false;
    m_doubled = false;   // a double click's release that went elsewhere holds back no later click
    QTreeWidget::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    const int b = vbMouseButton(e->button()), s = vbShiftState(e->modifiers());
    fire([&] { emit MouseDown(b, s, p.x(), p.y()); });
}

void KeyedTreeView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    const int b = vbMouseButton(e->button()), s = vbShiftState(e->modifiers());
    // the release that ends a double click is no second click
    if (e->button() == Qt::LeftButton && !std::exchange(m_doubled, false)) {
        // a click on the node that was already chosen still counts as a node click
        runCommand(this, [&] {
            // A click that moved the current item has raised NodeClick during the press; this
            // covers a click on the node that was current already, and skips empty space.
            if (auto* n = HitTest(p.x(), p.y()); n && !m_clickRaised && n == currentItem()) emit NodeClick(n);
            emit Click();
        });
    }
    m_clickRaised = false;
    fire([&] { emit MouseUp(b, s, p.x(), p.y()); });
}

void KeyedTreeView::mouseMoveEvent(QMouseEvent* e) {
    QTreeWidget::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    // Uses buttons(), the set held down, because a move event has no single button of its own.
    const int b = vbMouseButton(e->buttons()), s = vbShiftState(e->modifiers());
    fire([&] { emit MouseMove(b, s, p.x(), p.y()); });
}

void KeyedTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // Set after the base call, since Qt can pass a double click on to mousePressEvent, which
    // clears the flag.
    m_doubled = true;
    runCommand(this, [&] { emit DblClick(); });
}

void KeyedTreeView::focusInEvent(QFocusEvent* e) {
    QTreeWidget::focusInEvent(e);
    // Qt handles the focus event in any case; countsAsFocusMove decides just whether GotFocus
    // follows.
    if (countsAsFocusMove(e)) fire([this] { emit GotFocus(); });
}

void KeyedTreeView::focusOutEvent(QFocusEvent* e) {
    QTreeWidget::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

}  // namespace adapters
