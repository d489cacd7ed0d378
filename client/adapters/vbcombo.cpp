/*
 * Puts a combo box and a list box with one-based-on-Qt widgets behind calls that take row numbers,
 * raise numbered control errors and emit Click, Change and focus events. Qt's change signals are
 * the source of Click; they stay quiet while m_writing is held by a CodeWrite guard, as when
 * entries are added or removed. Choosing a row through setListIndex holds no such guard on the way
 * to a row, so it raises Click as a user's choice does. Entries carry a number under a role of
 * their own, and texts with TABs are drawn by a shared delegate.
 */
#include "vbcombo.h"

#include "vbevents.h"
#include "vbform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextLayout>

namespace adapters {
namespace {

// Roles of their own keep the entry's number and the last known tick apart from the data Qt uses
// for display.
constexpr int kDataRole = Qt::UserRole + 7;
constexpr int kCheckedRole = Qt::UserRole + 8;

int defaultTabStop(const QWidget* w) { return w->fontMetrics().averageCharWidth() * 8; }

// Draws entries holding TAB characters with their parts at tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    // The stop width is asked for at each paint, so a delegate can follow a width that changes
    // later.
    TabStopDelegate(QObject* parent, std::function<int()> stop) : QStyledItemDelegate(parent), m_stop(std::move(stop)) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.contains(QLatin1Char('\t'))) return QStyledItemDelegate::paint(p, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With its text emptied the style draws just the background, selection and tick box; the
        // text follows below with tab stops, and would otherwise be painted twice.
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        to.setTabStopDistance(m_stop());
        to.setWrapMode(QTextOption::NoWrap);
        p->save();
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(opt.font);
        p->drawText(QRectF(r.adjusted(2, 0, 0, 0)), text, to);
        p->restore();
    }

private:
    std::function<int()> m_stop;
};

// Gives the place after entries that compare equal, ignoring case: "bee" into "ant", "Bee", "cat"
// gives 2. The texts must be in that order already.
int sortedPlace(const QStringList& texts, const QString& text) {
    int i = 0;
    while (i < texts.size() && QString::compare(texts[i], text, Qt::CaseInsensitive) <= 0) ++i;
    return i;
}

}  // namespace

// ---- VbCombo

VbCombo::VbCombo(QWidget* parent, int style) : QComboBox(parent), m_style(style) {
    registerControl(this, ControlKind::ComboBox);
    ensureKeyRouter();
    // Style 2 has no edit line, so lineEdit() is null there; the methods below tell the two kinds
    // of box apart by it.
    setEditable(style != 2);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setFocusPolicy(Qt::StrongFocus);   // a wheel turn over it gives it no focus
    if (QLineEdit* edit = lineEdit()) {
        // Qt's own completer would add to what is typed.
        setCompleter(nullptr);
        // textEdited comes from typing and not from QLineEdit::setText, so setText below raises
        // its own Change.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            // text typed over the chosen entry leaves no entry chosen: ListIndex is -1 until one is chosen
            if (currentIndex() >= 0) {
                CodeWrite guard(m_writing);
                const QString typed = edit->text();
                const int at = edit->cursorPosition();
                // Choosing no entry also empties the edit line, so the typed text and the cursor
                // are read before and put back after.
                setCurrentIndex(-1);
                edit->setText(typed);
                edit->setCursorPosition(at);
            }
            fire([this] { emit Change(); });
        });
    }
    view()->setItemDelegate(new TabStopDelegate(this, [this] { return m_tabStop > 0 ? m_tabStop : defaultTabStop(this); }));
    // Done before the signal is connected, so building the box raises no Click.
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_writing) raiseAsCommand(this, [this] { emit Click(); });
    });
}

// Puts back the choice and text held before the entries changed. The index goes first because
// setting it overwrites the edit line.
void VbCombo::keepChoice(int index, const QString& text) {
    if (currentIndex() != index) setCurrentIndex(index);
    if (QLineEdit* edit = lineEdit(); edit && edit->text() != text) edit->setText(text);
}

void VbCombo::checkIndex(int index) const {
    // Callers use the index unchecked after this and so rely on the error leaving the method.
    if (index < 0 || index >= count()) raiseControlError(380);
}

void VbCombo::Clear() {
    // The guard keeps Click quiet, and clearing the edit line by code raises no Change.
    CodeWrite guard(m_writing);
    clear();
    if (QLineEdit* edit = lineEdit()) edit->clear();
    m_newIndex = -1;
}

void VbCombo::AddItem(const QString& text, int index) {
    // An index equal to count() is allowed and appends; a negative one leaves the place to the
    // sorting or the end.
    if (index > count()) raiseControlError(5);
    CodeWrite guard(m_writing);
    // Qt chooses the first entry put into an empty box by itself, so the choice and the shown text
    // are noted here and restored after the insertion.
    const int chosen = currentIndex();
    const QString shown = lineEdit() ? lineEdit()->text() : QString();
    int at = index;
    if (at < 0) {
        // Sorting decides only when no index was given.
        if (m_sorted) {
            QStringList texts;
            for (int i = 0; i < count(); ++i) texts << itemText(i);
            at = sortedPlace(texts, text);
        } else {
            at = count();
        }
    }
    insertItem(at, text);
    setItemData(at, 0);
    // An entry put at or before the chosen one moves it down: with row 1 chosen, inserting at 1
    // makes it 2, inserting at 2 leaves it 1.
    keepChoice(chosen >= at && chosen >= 0 ? chosen + 1 : chosen, shown);
    m_newIndex = at;
}

void VbCombo::RemoveItem(int index) {
    if (index < 0 || index >= count()) raiseControlError(5);
    CodeWrite guard(m_writing);
    const int chosen = currentIndex();
    const QString shown = lineEdit() ? lineEdit()->text() : QString();
    removeItem(index);
    // Qt would pass the choice on to a neighbour; here removing the chosen entry leaves none
    // chosen, while typed or shown text stays in an editable box. With row 3 chosen, removing row
    // 1 makes it 2.
    if (chosen == index) keepChoice(-1, m_style == 2 ? QString() : shown);
    else keepChoice(chosen > index ? chosen - 1 : chosen, shown);
}

long VbCombo::ItemData(int index) const {
    checkIndex(index);
    return itemData(index, kDataRole).value<long>();
}

void VbCombo::setItemData(int index, long value) {
    checkIndex(index);
    QComboBox::setItemData(index, QVariant::fromValue(value), kDataRole);
}

// Unlike ItemData, an index out of range raises no error and gives an empty text.
QString VbCombo::List(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }

void VbCombo::setList(int index, const QString& text) {
    checkIndex(index);
    setItemText(index, text);
}

void VbCombo::setListIndex(int index) {
    if (index < -1 || index >= count()) raiseControlError(380);
    // Setting the row that is already chosen raises no Click.
    if (index == currentIndex()) return;
    setCurrentIndex(index);
}

QString VbCombo::Text() const {
    // In an editable box this may be a text that no entry has.
    if (lineEdit()) return lineEdit()->text();
    return currentIndex() >= 0 ? currentText() : QString();
}

void VbCombo::setText(const QString& text) {
    if (QLineEdit* edit = lineEdit()) {
        // Setting the same text again raises no Change.
        if (edit->text() == text) return;
        edit->setText(text);
        fire([this] { emit Change(); });
        return;
    }
    // Without an edit line the text has to name an entry: the first match, ignoring case, is
    // chosen and raises Click if it is a new choice. No match raises error 383.
    for (int i = 0; i < count(); ++i)
        if (QString::compare(itemText(i), text, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return;
        }
    raiseControlError(383);
}

int VbCombo::findPrefix(const QString& prefix, int from, Qt::CaseSensitivity cs) const {
    // A negative start searches from the first entry.
    for (int i = qMax(0, from); i < count(); ++i)
        if (itemText(i).startsWith(prefix, cs)) return i;
    return -1;
}

int VbCombo::SelStart() const {
    QLineEdit* e = lineEdit();
    if (!e) return 0;
    // Without a selection the start is the cursor position.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int VbCombo::SelLength() const {
    QLineEdit* e = lineEdit();
    return e && e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
}

void VbCombo::setSelStart(int start) {
    if (QLineEdit* e = lineEdit()) e->setCursorPosition(start);
}

void VbCombo::setSelLength(int length) {
    // The selection begins at the present SelStart, so the start must be set before the length:
    // start 2 and length 3 select characters 2 to 4.
    if (QLineEdit* e = lineEdit()) e->setSelection(SelStart(), length);
}

void VbCombo::setTabStopWidth(int pixels) {
    // The delegate reads m_tabStop as it paints, so it need not be replaced; 0 or less brings back
    // the default of eight average characters.
    m_tabStop = pixels;
    update();
}

void VbCombo::copyDesignFrom(const VbCombo& other) {
    copyBaseDesign(this, &other);
    m_sorted = other.m_sorted;
    m_locked = other.m_locked;
}

void VbCombo::showPopup() {
    if (m_locked) return;
    // Raised before the list opens, so entries that a handler adds here are shown in it.
    fire([this] { emit DropDown(); });
    QComboBox::showPopup();
}

void VbCombo::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (!countsAsFocusMove(e)) return;
    fire([this] { emit GotFocus(); });
    // Focus by mouse is left out, as the press itself acts on the box.
    if (m_dropOnFocus && e->reason() != Qt::MouseFocusReason) showPopup();
}

void VbCombo::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

void VbCombo::keyPressEvent(QKeyEvent* e) {
    if (m_locked) {
        // a locked box keeps its choice; Tab and Enter still move on
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) QComboBox::keyPressEvent(e);
        else e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void VbCombo::wheelEvent(QWheelEvent* e) {
    // Accepting the event ends it here; ignoring it, as below, lets a parent scroll instead.
    if (m_locked) return e->accept();
    if (!hasFocus()) return e->ignore();   // a wheel turned over it in passing chooses nothing
    QComboBox::wheelEvent(e);
}

void VbCombo::paintEvent(QPaintEvent* e) {
    if (isEditable() || !currentText().contains(QLatin1Char('\t'))) return QComboBox::paintEvent(e);
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Only the painted copy gets four spaces for each TAB; the entry keeps its text.
    opt.currentText.replace(QLatin1Char('\t'), QLatin1String("    "));
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

// ---- VbList

VbList::VbList(QWidget* parent) : QListWidget(parent) {
    registerControl(this, ControlKind::ListBox);
    ensureKeyRouter();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TabStopDelegate(this, [this] { return defaultTabStop(this); }));
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_writing) raiseAsCommand(this, [this] { emit Click(); });
    });
    // itemChanged also comes for changes of text or data, so the tick is compared with the one
    // last stored to find real changes.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_style != 1) return;
        const bool now = item->checkState() == Qt::Checked;
        if (item->data(kCheckedRole).toBool() == now) return;
        {
            // Storing the tick raises itemChanged again; that nested call finds both values equal
            // and returns.
            CodeWrite guard(m_writing);
            item->setData(kCheckedRole, now);
        }
        // The guard above has ended, so m_writing tells here whether code set the tick; then no
        // ItemCheck is raised.
        if (!m_writing) {
            const int at = row(item);
            fire([&] { emit ItemCheck(at); });
        }
    });
}

void VbList::checkIndex(int index) const {
    if (index < 0 || index >= count()) raiseControlError(380);
}

void VbList::Clear() {
    CodeWrite guard(m_writing);
    clear();
    m_newIndex = -1;
}

void VbList::AddItem(const QString& text, int index) {
    if (index > count()) raiseControlError(5);
    CodeWrite guard(m_writing);
    int at = index;
    if (at < 0) {
        if (m_sorted) {
            QStringList texts;
            for (int i = 0; i < count(); ++i) texts << item(i)->text();
            at = sortedPlace(texts, text);
        } else {
            at = count();
        }
    }
    const int chosen = currentRow();
    auto* entry = new QListWidgetItem(text);
    // The entry is filled before it joins the list, so these writes raise no itemChanged.
    entry->setData(kDataRole, QVariant::fromValue(0L));
    if (m_style == 1) {
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
        entry->setData(kCheckedRole, false);
    }
    insertItem(at, entry);
    // The view's current item moves along with its row, so a chosen row needs no shift as in
    // VbCombo; only "none" is put back.
    if (chosen < 0) setCurrentRow(-1);
    m_newIndex = at;
}

void VbList::RemoveItem(int index) {
    if (index < 0 || index >= count()) raiseControlError(5);
    CodeWrite guard(m_writing);
    const int chosen = currentRow();
    // takeItem hands the entry over to the caller, which must delete it.
    delete takeItem(index);
    // Qt makes a neighbour current when the current row goes; this leaves none chosen.
    if (chosen == index) setCurrentRow(-1);
}

long VbList::ItemData(int index) const {
    checkIndex(index);
    return item(index)->data(kDataRole).value<long>();
}

void VbList::setItemData(int index, long value) {
    checkIndex(index);
    item(index)->setData(kDataRole, QVariant::fromValue(value));
}

QString VbList::List(int index) const { return index >= 0 && index < count() ? item(index)->text() : QString(); }

void VbList::setList(int index, const QString& text) {
    checkIndex(index);
    item(index)->setText(text);
}

void VbList::setListIndex(int index) {
    if (index < -1 || index >= count()) raiseControlError(380);
    if (index == currentRow()) return;
    if (index < 0) {
        // Qt raises no change for "none"; the handlers still expect their click
        {
            // The guard ends with this inner block, before Click is raised, so changes made by a
            // handler raise their own events.
            CodeWrite guard(m_writing);
            clearSelection();
            setCurrentRow(-1);
        }
        fire([this] { emit Click(); });
        return;
    }
    // No guard here: currentRowChanged raises the Click.
    setCurrentRow(index);
}

QString VbList::Text() const { return currentRow() >= 0 ? currentItem()->text() : QString(); }

bool VbList::Selected(int index) const {
    checkIndex(index);
    // With style 1 the tick counts, not the highlighted row.
    if (m_style == 1) return item(index)->checkState() == Qt::Checked;
    return item(index)->isSelected();
}

void VbList::setSelected(int index, bool selected) {
    checkIndex(index);
    if (m_style == 1) {
        // The guard keeps ItemCheck quiet for a tick set by code.
        CodeWrite guard(m_writing);
        item(index)->setData(kCheckedRole, selected);
        item(index)->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        return;
    }
    if (m_multi == 0) {
        // With single selection this is a choice of the row, Click included; passing false leaves
        // the choice as it is.
        if (selected) setListIndex(index);
        return;
    }
    // Changes the selection but not the current row, so no Click follows.
    item(index)->setSelected(selected);
}

int VbList::SelCount() const {
    if (m_style == 1) {
        int n = 0;
        for (int i = 0; i < count(); ++i) n += item(i)->checkState() == Qt::Checked ? 1 : 0;
        return n;
    }
    return static_cast<int>(selectedItems().size());
}

void VbList::setMultiSelect(int mode) {
    m_multi = mode;
    setSelectionMode(mode == 1 ? QAbstractItemView::MultiSelection
                     : mode == 2 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

void VbList::setStyle(int style) {
    // Set before the loop because the itemChanged handler reads it and leaves at once for styles
    // other than 1.
    m_style = style;
    CodeWrite guard(m_writing);
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* entry = item(i);
        if (style == 1) {
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(entry->data(kCheckedRole).toBool() ? Qt::Checked : Qt::Unchecked);
        } else {
            entry->setFlags(entry->flags() & ~Qt::ItemIsUserCheckable);
            // An empty value removes the tick box; Unchecked would still draw an empty one.
            entry->setData(Qt::CheckStateRole, QVariant());
        }
    }
}

int VbList::TopIndex() const {
    // The row under the top left corner is the first one in view; an empty list gives 0.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void VbList::setTopIndex(int index) {
    checkIndex(index);
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

int VbList::findPrefix(const QString& prefix, int from, Qt::CaseSensitivity cs) const {
    for (int i = qMax(0, from); i < count(); ++i)
        if (item(i)->text().startsWith(prefix, cs)) return i;
    return -1;
}

void VbList::setTabStopWidth(int pixels) {
    // The width is held by the new delegate itself, which takes the place of the one with the
    // default stop.
    setItemDelegate(new TabStopDelegate(this, [pixels] { return pixels; }));
}

void VbList::focusInEvent(QFocusEvent* e) {
    // A list without a chosen row keeps none when the focus comes: Qt's view would make its first row
    // current, and Text would read it as chosen.
    if (currentRow() < 0) setCurrentIndex(QModelIndex());
    QListWidget::focusInEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit GotFocus(); });
}

void VbList::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

void VbList::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt handles the event first. A double click on the empty space below the rows raises no
    // DblClick.
    QListWidget::mouseDoubleClickEvent(e);
    // a row's double click is a command of the window
    if (itemAt(e->position().toPoint())) runCommand(this, [this] { emit DblClick(); });
}

}  // namespace adapters
