#pragma once
// The tree view with keyed nodes. A node is added top-level or relative to another node (by key or
// node); a relative that is not there raises 35601, a key given twice 35602, a key that reads as a
// number 35603. Nodes enumerate in the order they were added; preorder() walks the tree. Expand,
// Collapse, NodeCheck and NodeClick come from the user only (NodeClick for a click or a keyboard move).
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QHash>
#include <QTreeWidget>
#include <vector>

namespace adapters {

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class KeyedTreeView;

class TreeNode : public QTreeWidgetItem {
public:
    QString Key() const { return m_key; }
    QString Text() const { return text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    long ForeColor() const { return m_fore; }
    void setForeColor(long vbColor);
    long BackColor() const { return m_back; }
    void setBackColor(long vbColor);
    bool Bold() const { return font(0).bold(); }
    void setBold(bool bold);
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool checked);
    bool Expanded() const { return isExpanded(); }
    void setExpanded(bool expanded);              // raises no Expand
    bool Selected() const { return isSelected(); }
    void setSelected(bool selected);
    void EnsureVisible();

    TreeNode* Parent() const { return static_cast<TreeNode*>(parent()); }
    int Children() const { return childCount(); }
    TreeNode* Child() const { return childCount() ? static_cast<TreeNode*>(child(0)) : nullptr; }
    TreeNode* Next() const;
    TreeNode* Previous() const;
    TreeNode* FirstSibling() const;
    TreeNode* LastSibling() const;
    TreeNode* Root() const;
    int Index() const;                            // 1-based place in the order added
    QString FullPath() const;

private:
    friend class TreeNodes;
    friend class KeyedTreeView;
    explicit TreeNode(const QString& key) : m_key(key) {}
    KeyedTreeView* view() const;
    TreeNode* sibling(int offset) const;

    QString m_key;
    QString m_tag;
    long m_fore = 0x80000008L;
    long m_back = 0x80000005L;
};

class TreeNodes {
public:
    TreeNode* Add(const QString& key, const QString& text);   // top level, last
    TreeNode* Add(const QString& relativeKey, TreeRelationship relationship, const QString& key, const QString& text);
    TreeNode* Add(TreeNode* relative, TreeRelationship relationship, const QString& key, const QString& text);
    void Clear();
    int Count() const { return static_cast<int>(m_order.size()); }
    TreeNode* Item(const QString& key) const;     // 35601 when missing
    TreeNode* Item(int index) const;              // 1-based, order added; 35600 when out of range
    TreeNode* operator()(const QString& key) const { return Item(key); }
    TreeNode* operator()(int index) const { return Item(index); }
    void Remove(const QString& key);              // with its descendants
    void Remove(int index);
    bool contains(const QString& key) const { return m_byKey.contains(key); }
    TreeNode* find(const QString& key) const { return m_byKey.value(key); }
    const std::vector<TreeNode*>& inOrderAdded() const { return m_order; }
    std::vector<TreeNode*> preorder() const;

private:
    friend class KeyedTreeView;
    friend class TreeNode;
    explicit TreeNodes(KeyedTreeView* view) : m_view(view) {}
    TreeNode* make(const QString& key, const QString& text);
    void removeNode(TreeNode* node);

    KeyedTreeView* m_view;
    std::vector<TreeNode*> m_order;
    QHash<QString, TreeNode*> m_byKey;
};

class KeyedTreeView : public QTreeWidget, public KeyEventSource<KeyedTreeView> {
    Q_OBJECT
public:
    explicit KeyedTreeView(QWidget* parent = nullptr);
    ~KeyedTreeView() override;

    TreeNodes& nodes() { return m_nodes; }

    TreeNode* SelectedItem() const;
    void setSelectedItem(TreeNode* node);         // null: nothing selected; raises no NodeClick
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    TreeNode* HitTest(int x, int y) const;        // pixels in the view
    void expandAll();                             // from code: raise no Expand or Collapse
    void collapseAll();
    QString PathSeparator() const { return m_separator; }
    void setPathSeparator(const QString& s) { m_separator = s; }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }

signals:
    void NodeClick(adapters::TreeNode* Node);
    void NodeCheck(adapters::TreeNode* Node);
    void Expand(adapters::TreeNode* Node);
    void Collapse(adapters::TreeNode* Node);
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void GotFocus();
    void LostFocus();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class TreeNode;
    friend class TreeNodes;

    TreeNodes m_nodes;
    bool m_checkboxes = false;
    bool m_writing = false;
    bool m_clickRaised = false;
    bool m_doubled = false;   // the left button's press was a double click's: its release raises no Click
    QString m_separator = QStringLiteral("\\");
};

}  // namespace adapters
