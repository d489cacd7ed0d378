#pragma once
// The report-style list view with keyed rows. Rows come back in the order they were added (or the
// display order once the list is sorted); a key may be given once: adding a second row with the same
// key raises 35602, asking for a key or position that is not there raises 35601 / 35600, a key that
// reads as a number raises 35603. contains()/find() ask without raising. Colours are the former
// colour longs and read back as stored; bold and ghosted are state too. ItemCheck and the label-edit
// events come only from the user.
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QHash>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace adapters {

class KeyedListView;
class ListItem;

class ColumnHeader {
public:
    QString Text() const;
    void setText(const QString& text);
    int Width() const { return m_width; }        // twips; 0 = hidden but still addressable
    void setWidth(int twips);
    int Alignment() const { return m_alignment; }   // 0 left, 1 right, 2 centre
    void setAlignment(int alignment);
    int Index() const { return m_index + 1; }    // 1-based
    int Position() const;                        // 1-based place on the screen
    int Left() const;                            // twips from the list's left edge
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

private:
    friend class KeyedListView;
    friend class ColumnHeaders;
    ColumnHeader(KeyedListView* view, int index) : m_view(view), m_index(index) {}
    KeyedListView* m_view;
    int m_index;
    int m_width = 1440;
    int m_alignment = 0;
    QString m_tag;
};

class ColumnHeaders {
public:
    ColumnHeader* Add(const QString& text, int widthTwips = 1440, int alignment = 0);
    void Clear();
    int Count() const { return static_cast<int>(m_headers.size()); }
    ColumnHeader* Item(int index) const;         // 1-based; 35600 when out of range
    ColumnHeader* operator()(int index) const { return Item(index); }

private:
    friend class KeyedListView;
    friend class ColumnHeader;
    explicit ColumnHeaders(KeyedListView* view) : m_view(view) {}
    KeyedListView* m_view;
    std::vector<std::unique_ptr<ColumnHeader>> m_headers;
};

// One column's cell of a row beyond the first.
class ListSubItem {
public:
    ListSubItem(ListItem* item, int column) : m_item(item), m_column(column) {}
    QString Text() const;
    void setText(const QString& text);
    long ForeColor() const;
    void setForeColor(long vbColor);
    bool Bold() const;
    void setBold(bool bold);
    QString Tag() const;
    void setTag(const QString& tag);

private:
    ListItem* m_item;
    int m_column;
};

class ListItem : public QTreeWidgetItem {
public:
    QString Text() const { return text(0); }
    void setText(const QString& text);
    QString Key() const { return m_key; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QString SubItems(int index) const;           // 1-based column after the first
    void setSubItems(int index, const QString& text);   // 380 beyond the columns
    ListSubItem ListSubItems(int index) { return ListSubItem(this, index); }
    bool Bold() const { return font(0).bold(); }
    void setBold(bool bold);
    long ForeColor() const { return m_fore.value(0, 0x80000008L); }
    void setForeColor(long vbColor);
    bool Ghosted() const { return m_ghosted; }
    void setGhosted(bool ghosted);
    bool Selected() const { return isSelected(); }
    void setSelected(bool selected);
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool checked);
    void EnsureVisible();
    int Index() const;                           // 1-based place in the list

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    friend class KeyedListView;
    friend class ListItems;
    friend class ListSubItem;
    explicit ListItem(const QString& key) : m_key(key) {}
    KeyedListView* view() const;
    void paintColumn(int column);

    QString m_key;
    QString m_tag;
    bool m_ghosted = false;
    QHash<int, long> m_fore;
    QHash<int, QString> m_subTags;
};

class ListItems {
public:
    // index: 1-based place to insert at, 0 = at the end.
    ListItem* Add(int index = 0, const QString& key = QString(), const QString& text = QString());
    void Clear();
    int Count() const;
    ListItem* Item(int index) const;             // 35600 when out of range
    ListItem* Item(const QString& key) const;    // 35601 when missing
    ListItem* operator()(int index) const { return Item(index); }
    ListItem* operator()(const QString& key) const { return Item(key); }
    void Remove(int index);
    void Remove(const QString& key);
    bool contains(const QString& key) const { return m_byKey.contains(key); }
    ListItem* find(const QString& key) const { return m_byKey.value(key); }

private:
    friend class KeyedListView;
    friend class ListItem;
    explicit ListItems(KeyedListView* view) : m_view(view) {}
    void forget(ListItem* item);
    KeyedListView* m_view;
    QHash<QString, ListItem*> m_byKey;
};

class KeyedListView : public QTreeWidget, public KeyEventSource<KeyedListView> {
    Q_OBJECT
public:
    explicit KeyedListView(QWidget* parent = nullptr);
    ~KeyedListView() override;

    ColumnHeaders& columnHeaders() { return m_headers; }
    ListItems& listItems() { return m_items; }

    ListItem* SelectedItem() const;
    void setSelectedItem(ListItem* item);        // null: nothing selected
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void setMultiSelect(bool on);
    int selectedCount() const;

    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int SortKey() const { return m_sortKey; }    // column index - 1
    void setSortKey(int key);
    int SortOrder() const { return m_sortOrder; }   // 0 ascending, 1 descending
    void setSortOrder(int order);

    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    int LabelEdit() const { return m_labelEdit; }   // 0 automatic, 1 manual (the default here)
    void setLabelEdit(int mode);
    void StartLabelEdit();

    double FontSize() const { return font().pointSizeF(); }
    void setFontSize(double points);             // a size of 0 or less is refused
    bool FullRowSelect() const { return m_fullRow; }
    void setFullRowSelect(bool on) { m_fullRow = on; }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }

signals:
    void Click();
    void DblClick();
    void ItemClick(adapters::ListItem* Item);
    void ColumnClick(adapters::ColumnHeader* ColumnHeader);
    void ItemCheck(adapters::ListItem* Item);
    void BeforeLabelEdit(int& Cancel);
    void AfterLabelEdit(int& Cancel, QString& NewString);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void GotFocus();
    void LostFocus();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class ColumnHeader;
    friend class ColumnHeaders;
    friend class ListItem;
    friend class ListItems;
    friend class ListSubItem;
    friend class LabelEditDelegate;

    void applyColumns();
    void ensureSorted() const;
    void markUnsorted() { m_needsSort = m_sorted; }
    bool commitLabel(ListItem* item, QString& text);

    ColumnHeaders m_headers;
    ListItems m_items;
    bool m_sorted = false;
    mutable bool m_needsSort = false;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    bool m_checkboxes = false;
    int m_labelEdit = 1;
    bool m_fullRow = true;
    bool m_writing = false;
    bool m_pressedOnItem = false;
    bool m_doubled = false;   // the left button's press was a double click's: its release raises no Click
};

}  // namespace adapters
