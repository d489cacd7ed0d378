/*
 * Presents a QTreeWidget as a list of keyed rows, with rows, columns and sub-items numbered from 1
 * and bad arguments answered by numbered control errors. Column objects keep their widths in twips
 * and applyColumns pushes them to the header. Changes that can upset the order only mark the list
 * unsorted; the sort itself waits until a position is asked for, a sort setting changes or the
 * list is painted. Writes from code hold a guard on m_writing, so the tick changes they cause
 * raise no ItemCheck. Mouse clicks run as commands, while most other events are simply fired.
 */
#include "keyedlistview.h"

#include "twips.h"
#include "vbevents.h"
#include "vbform.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace adapters {
namespace {

// a key that reads as a number would be taken for a position
bool readsAsNumber(const QString& key) {
    bool ok = false;
    // The key is copied because trimmed and replace must not touch the caller's text. A comma
    // counts as a decimal point: "12,5" becomes "12.5" and reads as a number, as do " 7 " and
    // "1e3", while "A12" does not.
    QString(key).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

Qt::Alignment alignmentOf(int vb) {
    return (vb == 1 ? Qt::AlignRight : vb == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

// Lets AfterLabelEdit refuse or rewrite the new text before it reaches the row.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    explicit LabelEditDelegate(KeyedListView* view) : QStyledItemDelegate(view), m_view(view) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        auto* item = static_cast<ListItem*>(m_view->itemFromIndex(index));
        // Anything but a line editor on a row's first column takes the delegate's ordinary path,
        // without AfterLabelEdit.
        if (!line || !item || index.column() != 0) return QStyledItemDelegate::setModelData(editor, model, index);
        QString text = line->text();
        // commitLabel takes text by reference, so what is stored is the handler's wording if it
        // changed it. Going through ListItem::setText rather than the model also marks the list
        // unsorted when it is sorted by label.
        if (m_view->commitLabel(item, text)) item->setText(text);
    }

private:
    KeyedListView* m_view;
};

// ---- ColumnHeader

QString ColumnHeader::Text() const { return m_view->headerItem()->text(m_index); }

void ColumnHeader::setText(const QString& text) { m_view->headerItem()->setText(m_index, text); }

void ColumnHeader::setWidth(int twips) {
    // A width of 0 hides the column in applyColumns, and a negative one counts as 0.
    m_width = qMax(0, twips);
    m_view->applyColumns();
}

void ColumnHeader::setAlignment(int alignment) {
    // the first column stays left-aligned, as it always was
    m_alignment = m_index == 0 ? 0 : alignment;
    // Alignment is kept per cell, so the heading and the existing rows are set here; later rows
    // pick it up in ListItems::Add.
    m_view->headerItem()->setTextAlignment(m_index, alignmentOf(m_alignment));
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        m_view->topLevelItem(i)->setTextAlignment(m_index, alignmentOf(m_alignment));
}

int ColumnHeader::Position() const { return m_view->header()->visualIndex(m_index) + 1; }

// Adds up, in twips, the widths of the columns shown before this one, in the order on screen
// rather than of creation. With widths 1000, 500 and 300 and the third column dragged to the
// front, the first column's Left is 300 and the second's is 1300.
int ColumnHeader::Left() const {
    int left = 0;
    const int myPlace = m_view->header()->visualIndex(m_index);
    for (const auto& h : m_view->m_headers.m_headers)
        if (m_view->header()->visualIndex(h->m_index) < myPlace) left += h->m_width;
    return left;
}

// ---- ColumnHeaders

ColumnHeader* ColumnHeaders::Add(const QString& text, int widthTwips, int alignment) {
    // Taken before the push, so it is the new column's place counted from 0.
    const int index = Count();
    m_headers.push_back(std::unique_ptr<ColumnHeader>(new ColumnHeader(m_view, index)));
    ColumnHeader* h = m_headers.back().get();
    h->m_width = qMax(0, widthTwips);
    // The view gets its new column here, before the heading and alignment are written to it.
    m_view->applyColumns();
    h->setText(text);
    h->setAlignment(alignment);
    return h;
}

// The headers are owned here, so every ColumnHeader pointer handed out earlier is dead afterwards.
// The rows stay, and applyColumns leaves one column without a heading to show them.
void ColumnHeaders::Clear() {
    m_headers.clear();
    m_view->applyColumns();
}

ColumnHeader* ColumnHeaders::Item(int index) const {
    if (index < 1 || index > Count()) raiseControlError(35600);
    return m_headers[static_cast<size_t>(index - 1)].get();
}

// ---- ListSubItem

QString ListSubItem::Text() const { return m_item->SubItems(m_column); }
void ListSubItem::setText(const QString& text) { m_item->setSubItems(m_column, text); }
// The colour is read from m_fore, not from the brush, so the caller gets back the very value it
// set; a cell never coloured gives 0x80000008.
long ListSubItem::ForeColor() const { return m_item->m_fore.value(m_column, 0x80000008L); }
void ListSubItem::setForeColor(long vbColor) {
    m_item->m_fore[m_column] = vbColor;
    m_item->paintColumn(m_column);
}
bool ListSubItem::Bold() const { return m_item->font(m_column).bold(); }
void ListSubItem::setBold(bool bold) {
    QFont f = m_item->font(m_column);
    f.setBold(bold);
    m_item->setFont(m_column, f);
}
QString ListSubItem::Tag() const { return m_item->m_subTags.value(m_column); }
void ListSubItem::setTag(const QString& tag) { m_item->m_subTags[m_column] = tag; }

// ---- ListItem

KeyedListView* ListItem::view() const { return static_cast<KeyedListView*>(treeWidget()); }

void ListItem::setText(const QString& text) {
    QTreeWidgetItem::setText(0, text);
    // Only a change in the sorted column can upset the order. A row outside a view has nothing to
    // mark.
    if (view() && view()->m_sortKey == 0) view()->markUnsorted();
}

QString ListItem::SubItems(int index) const {
    const KeyedListView* v = view();
    // Column 0 is the row's own text, so sub-items run from 1 to the header count less one: with
    // three headers, 1 and 2 are valid. A row that is in no view raises 380 too.
    if (index < 1 || !v || index >= v->m_headers.Count()) raiseControlError(380);
    return text(index);
}

void ListItem::setSubItems(int index, const QString& text) {
    KeyedListView* v = view();
    if (index < 1 || !v || index >= v->m_headers.Count()) raiseControlError(380);
    QTreeWidgetItem::setText(index, text);
    // Headers count from 1 and cells from 0, so sub-item 1 belongs to header 2.
    setTextAlignment(index, alignmentOf(v->m_headers.Item(index + 1)->Alignment()));
    if (v->m_sortKey == index) v->markUnsorted();
}

void ListItem::setBold(bool bold) {
    QFont f = font(0);
    f.setBold(bold);
    setFont(0, f);
}

void ListItem::setForeColor(long vbColor) {
    m_fore[0] = vbColor;
    paintColumn(0);
}

void ListItem::setGhosted(bool ghosted) {
    m_ghosted = ghosted;
    paintColumn(0);
}

void ListItem::paintColumn(int column) {
    const KeyedListView* v = view();
    // Ghosting overrides the first column's colour without erasing it from m_fore, so the colour
    // returns when ghosting ends.
    if (column == 0 && m_ghosted) {
        setForeground(0, QBrush(paintColor(0x80000011L, v)));
        return;
    }
    const auto it = m_fore.constFind(column);
    // An empty brush hands the cell back to the palette's own text colour.
    if (it == m_fore.cend()) setForeground(column, QBrush());
    else setForeground(column, QBrush(paintColor(*it, v)));
}

void ListItem::setSelected(bool selected) { QTreeWidgetItem::setSelected(selected); }

void ListItem::setChecked(bool checked) {
    KeyedListView* v = view();
    if (v) {
        CodeWrite guard(v->m_writing);
        setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    } else {
        setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    // Role UserRole + 1 remembers the tick apart from the box drawn. The itemChanged handler
    // updates it only while checkboxes are on, so it is written here as well; setCheckboxes
    // restores the ticks from it.
    setData(0, Qt::UserRole + 1, checked);
}

void ListItem::EnsureVisible() {
    if (KeyedListView* v = view()) v->scrollToItem(this);
}

int ListItem::Index() const {
    KeyedListView* v = view();
    if (!v) return 0;
    // A pending sort would move the row, so it is done before the position is read.
    v->ensureSorted();
    return v->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1;
}

bool ListItem::operator<(const QTreeWidgetItem& other) const {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    // Compares as text without regard to case, so "10" sorts before "9", and "Apple" and "apple"
    // are equal.
    return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
}

// ---- ListItems

ListItem* ListItems::Add(int index, const QString& key, const QString& text) {
    // Both key checks come before the row is made, so a refused key leaves the list as it was.
    if (!key.isEmpty()) {
        if (readsAsNumber(key)) raiseControlError(35603);
        if (m_byKey.contains(key)) raiseControlError(35602);
    }
    // The index means a place in the sorted order, so a pending sort must be done before it is
    // used.
    m_view->ensureSorted();
    const int count = m_view->topLevelItemCount();
    // 0 means at the end. With three rows, 0 and 4 both append, 2 puts the row second, and 5
    // raises 35600.
    if (index < 0 || index > count + 1) raiseControlError(35600);
    auto* item = new ListItem(key);
    {
        CodeWrite guard(m_view->m_writing);
        item->QTreeWidgetItem::setText(0, text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (m_view->m_checkboxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        item->setData(0, Qt::UserRole + 1, false);
        for (int c = 1; c < m_view->m_headers.Count(); ++c)
            item->setTextAlignment(c, alignmentOf(m_view->m_headers.Item(c + 1)->Alignment()));
        if (index == 0 || index == count + 1)
            m_view->addTopLevelItem(item);
        else
            m_view->insertTopLevelItem(index - 1, item);
    }
    if (!key.isEmpty()) m_byKey.insert(key, item);
    // In a sorted list the place asked for lasts only until the next sort.
    m_view->markUnsorted();
    return item;
}

void ListItems::Clear() {
    CodeWrite guard(m_view->m_writing);
    // The keys go before the rows, so the map never points at deleted rows.
    m_byKey.clear();
    m_view->clear();
}

int ListItems::Count() const { return m_view->topLevelItemCount(); }

ListItem* ListItems::Item(int index) const {
    m_view->ensureSorted();
    if (index < 1 || index > Count()) raiseControlError(35600);
    return static_cast<ListItem*>(m_view->topLevelItem(index - 1));
}

ListItem* ListItems::Item(const QString& key) const {
    ListItem* item = m_byKey.value(key);
    if (!item) raiseControlError(35601);
    return item;
}

void ListItems::forget(ListItem* item) {
    // Reads the key from the row, so it must be called before the row is deleted.
    if (!item->m_key.isEmpty()) m_byKey.remove(item->m_key);
}

void ListItems::Remove(int index) {
    ListItem* item = Item(index);
    forget(item);
    CodeWrite guard(m_view->m_writing);
    // A tree item's destructor takes it out of its view, so no separate removal is needed.
    delete item;
}

void ListItems::Remove(const QString& key) {
    ListItem* item = Item(key);
    forget(item);
    CodeWrite guard(m_view->m_writing);
    delete item;
}

// ---- KeyedListView

KeyedListView::KeyedListView(QWidget* parent) : QTreeWidget(parent), m_headers(this), m_items(this) {
    registerControl(this, ControlKind::ListView);
    setProperty("vbCommand", true);   // its rows' clicks are commands of the window
    ensureKeyRouter();
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new LabelEditDelegate(this));
    header()->setSortIndicatorShown(false);
    header()->setSectionsClickable(true);
    // Otherwise the last column would fill the spare room instead of keeping its width.
    header()->setStretchLastSection(false);
    applyColumns();
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // With no headers the view still has one section, which has no ColumnHeader to report.
        if (logical < m_headers.Count()) {
            ColumnHeader* h = m_headers.Item(logical + 1);
            fire([&] { emit ColumnClick(h); });
        }
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* changed, int column) {
        if (column != 0 || !m_checkboxes) return;
        auto* item = static_cast<ListItem*>(changed);
        const bool now = item->checkState(0) == Qt::Checked;
        // itemChanged also comes for a new text, font or colour. Only a box that differs from the
        // remembered tick is a real change: on a user's first tick the box is checked and the
        // memory false, so the code goes on.
        if (item->data(0, Qt::UserRole + 1).toBool() == now) return;
        {
            CodeWrite guard(m_writing);
            item->setData(0, Qt::UserRole + 1, now);
        }
        // The inner block ends the handler's own guard before this test; otherwise its write of
        // the remembered tick would silence the event.
        if (!m_writing) fire([&] { emit ItemCheck(item); });
    });
}

KeyedListView::~KeyedListView() {
    // Tick changes signalled during teardown must not reach ItemCheck handlers.
    m_writing = true;
}

void KeyedListView::applyColumns() {
    const int n = m_headers.Count();
    // At least one column stays, so rows show their text even before a header is added.
    setColumnCount(qMax(1, n));
    header()->setVisible(n > 0);
    for (int i = 0; i < n; ++i) {
        const ColumnHeader* h = m_headers.m_headers[static_cast<size_t>(i)].get();
        setColumnHidden(i, h->m_width == 0);
        if (h->m_width > 0) setColumnWidth(i, twipsToPixels(h->m_width, this));
    }
}

ListItem* KeyedListView::SelectedItem() const {
    auto* current = static_cast<ListItem*>(currentItem());
    // The current row can be unselected under extended selection; then the first selected row is
    // given, or null if there is none.
    if (current && current->isSelected()) return current;
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? nullptr : static_cast<ListItem*>(chosen.first());
}

void KeyedListView::setSelectedItem(ListItem* item) {
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void KeyedListView::setMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int KeyedListView::selectedCount() const { return static_cast<int>(selectedItems().size()); }

void KeyedListView::setSorted(bool sorted) {
    m_sorted = sorted;
    // Turning sorting on always forces a sort; turning it off leaves the rows in the order they
    // have.
    m_needsSort = sorted;
    ensureSorted();
}

void KeyedListView::setSortKey(int key) {
    m_sortKey = qMax(0, key);
    markUnsorted();
    ensureSorted();
}

void KeyedListView::setSortOrder(int order) {
    m_sortOrder = order;
    markUnsorted();
    ensureSorted();
}

void KeyedListView::ensureSorted() const {
    if (!m_needsSort || !m_sorted) return;
    // Cleared before sorting, so a call that comes back here during the sort returns at once.
    m_needsSort = false;
    auto* self = const_cast<KeyedListView*>(this);
    // A sort key past the last column falls back to it: key 5 with three columns sorts by column
    // 2. Only order 1 is descending.
    self->sortItems(qMin(m_sortKey, columnCount() - 1), m_sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void KeyedListView::setCheckboxes(bool on) {
    m_checkboxes = on;
    CodeWrite guard(m_writing);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, item->data(0, Qt::UserRole + 1).toBool() ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // An empty value removes the box, where Unchecked would still draw one. The remembered
            // tick stays for the next time checkboxes are turned on.
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void KeyedListView::StartLabelEdit() {
    // editItem arrives in edit() with AllEditTriggers, which is how code may start an edit that
    // the user may not.
    if (QTreeWidgetItem* item = currentItem()) editItem(item, 0);
}

void KeyedListView::setFontSize(double points) {
    if (points <= 0) return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

bool KeyedListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.column() != 0) return false;
    // StartLabelEdit comes with every trigger; a user's edit only with the ones automatic mode allows
    const bool fromCode = trigger == QAbstractItemView::AllEditTriggers;
    // no label edit may start, but the tick box still takes its click or space bar from the base view,
    // which offers the event to the delegate before it looks at the triggers
    if (!fromCode && (m_labelEdit != 0 || !(editTriggers() & trigger)))
        return !(editTriggers() & trigger) && QTreeWidget::edit(index, trigger, event);
    // Tested before BeforeLabelEdit, so the handler is not asked about a row that cannot be edited
    // or while an editor is already open.
    if (!index.flags().testFlag(Qt::ItemIsEditable) || state() == QAbstractItemView::EditingState) return false;
    int cancel = 0;
    fire([&] { emit BeforeLabelEdit(cancel); });
    if (cancel) return false;
    return QTreeWidget::edit(index, trigger, event);
}

void KeyedListView::setLabelEdit(int mode) {
    // edit() reads the mode as well as the triggers set below. Any mode but 0 leaves
    // StartLabelEdit as the only way into a label edit.
    m_labelEdit = mode;
    setEditTriggers(mode == 0 ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

bool KeyedListView::commitLabel(ListItem* item, QString& text) {
    int cancel = 0;
    fire([&] { emit AfterLabelEdit(cancel, text); });
    return cancel == 0 && item;
}

void KeyedListView::mousePressEvent(QMouseEvent* e) {
    m_doubled = false;   // a double click's release that went elsewhere holds back no later click
    QTreeWidget::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    // Remembers only that a row was pressed. A press on the empty area released over a row gives
    // Click without ItemClick.
    m_pressedOnItem = itemAt(p) != nullptr;
    const int b = vbMouseButton(e->button()), s = vbShiftState(e->modifiers());
    fire([&] { emit MouseDown(b, s, p.x(), p.y()); });
}

void KeyedListView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    const int b = vbMouseButton(e->button()), s = vbShiftState(e->modifiers());
    // the row's click is a command of the window; the release that ends a double click is no second click
    if (e->button() == Qt::LeftButton && !std::exchange(m_doubled, false)) {
        // The row under the release is the one reported, ItemClick before Click, and MouseUp
        // follows once both have run.
        runCommand(this, [&] {
            if (auto* item = static_cast<ListItem*>(itemAt(p)); item && m_pressedOnItem) emit ItemClick(item);
            emit Click();
        });
    }
    fire([&] { emit MouseUp(b, s, p.x(), p.y()); });
}

void KeyedListView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // Set after the base call, because the base view may pass a double click off the rows to
    // mousePressEvent, which clears the flag. The release that follows uses it up.
    m_doubled = true;
    runCommand(this, [&] { emit DblClick(); });
}

void KeyedListView::focusInEvent(QFocusEvent* e) {
    QTreeWidget::focusInEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit GotFocus(); });
}

void KeyedListView::focusOutEvent(QFocusEvent* e) {
    QTreeWidget::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

void KeyedListView::paintEvent(QPaintEvent* e) {
    // Rows changed since the last paint are put in order before they are drawn.
    ensureSorted();
    QTreeWidget::paintEvent(e);
}

}  // namespace adapters
