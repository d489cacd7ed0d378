/*
 * Wraps each menu item around a QAction and raises Click when the action is triggered, when a
 * drop-down is about to show, or when code calls click(). A chosen item runs as a command of one
 * widget: the bar its topmost menu hangs under or, for a popup, whatever the popup opened over,
 * which popupMenu therefore notes before showing it. Drop-downs are built on demand, with the
 * window list kept below the ordinary items. Menu arrays hold weak pointers by index and pass new
 * items to their wiring.
 */
#include "vbmenu.h"

#include "inputgate.h"
#include "vbevents.h"
#include "vbform.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace adapters {
namespace {

const VbMenu* topOf(const VbMenu* item) {
    while (item->parentMenu()) item = item->parentMenu();
    return item;
}

// The bar a menu item hangs under: its window's commands are the item's too. Null for a menu of no bar.
QWidget* barOf(const VbMenu* item) {
    // addMenu makes the bar object the QObject parent of a top-level menu; that link is what leads
    // from a nested item to its window.
    auto* bar = qobject_cast<VbMenuBar*>(topOf(item)->parent());
    return bar ? bar->bar() : nullptr;
}

// Where a popup opens: over the control with the focus, else over the active window.
QWidget* placeOfPopup() {
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == QApplication::activeWindow())
        return focus;
    return QApplication::activeWindow();
}

PopupMenuHook& popupHook() {
    static PopupMenuHook hook;
    return hook;
}

}  // namespace

VbMenu::VbMenu(const QString& name, const QString& caption, VbMenu* parentMenu)
    : QObject(parentMenu), m_parent(parentMenu) {
    setObjectName(name);
    registerControl(this, ControlKind::Menu);
    m_action = new QAction(this);
    m_action->setObjectName(name);
    connect(m_action, &QAction::triggered, this, [this] {
        // A chosen item keeps its check: only code sets Checked, as the Click handler decides.
        if (m_action->isCheckable()) m_action->setChecked(!m_action->isChecked());
        // An item with a drop-down stays silent here, since its Click comes from the drop-down's
        // aboutToShow.
        if (!m_menu)
            runCommand(commandPlace(), [this] {
                MenuChoice chosen;
                emit Click();
            });
    });
    setCaption(caption);
}

VbMenu::~VbMenu() {
    if (m_menu) {
        // The drop-down was created without a parent, so it has to be deleted here, after the
        // action has let go of it. The items and their actions are QObject children and go later,
        // in the base destructor.
        m_action->setMenu(static_cast<QMenu*>(nullptr));
        delete m_menu;
    }
}

// The first call turns a plain command into a title with a drop-down, which also moves its Click
// from the action to aboutToShow.
QMenu* VbMenu::menu() {
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setTitle(m_caption);
        m_action->setMenu(m_menu);
        connect(m_menu, &QMenu::aboutToShow, this, [this] {
            // The window list is rebuilt before Click, so a handler preparing the menu finds it
            // current. A popup of this menu raises no Click for the title, but a submenu opened
            // inside it has its own flag and still does.
            if (m_windows) rebuildWindowList();
            if (!m_popping) fire([this] { emit Click(); });
        });
    }
    return m_menu;
}

void VbMenu::setCaption(const QString& caption) {
    m_caption = caption;
    // m_caption keeps the "-" although the action's text is emptied; isSeparator() reads it from
    // there.
    const bool separator = caption == QLatin1String("-");
    m_action->setSeparator(separator);
    m_action->setText(separator ? QString() : caption);
    if (m_menu) m_menu->setTitle(caption);
}

void VbMenu::setVisible(bool visible) {
    m_visible = visible;
    applyVisible();
}

void VbMenu::applyVisible() { m_action->setVisible(m_visible); }

void VbMenu::setEnabled(bool enabled) {
    m_enabled = enabled;
    m_action->setEnabled(enabled);
}

void VbMenu::setChecked(bool checked) {
    // The first check makes the action checkable and it stays so; clearing an item that was never
    // checked leaves it a plain one.
    m_action->setCheckable(checked || m_action->isCheckable());
    m_action->setChecked(checked);
}

bool VbMenu::Checked() const { return m_action->isChecked(); }

QKeySequence VbMenu::Shortcut() const { return m_action->shortcut(); }
void VbMenu::setShortcut(const QKeySequence& shortcut) { m_action->setShortcut(shortcut); }

VbMenu* VbMenu::addItem(const QString& name, const QString& caption) {
    return insertItemAfter(m_items.isEmpty() ? nullptr : m_items.last(), name, caption);
}

VbMenu* VbMenu::insertItemAfter(VbMenu* after, const QString& name, const QString& caption) {
    auto* child = new VbMenu(name, caption, this);
    QMenu* m = menu();
    // With items A, B, C and `after` = A, `at` is 1 and the new action goes before B's. A null
    // `after` means the end.
    const qsizetype at = after ? m_items.indexOf(after) + 1 : m_items.size();
    QAction* before = at < m_items.size() ? m_items[at]->m_action : nullptr;
    // At the end of the items the window list's first action is the anchor, so the list stays
    // last; with no list, a null anchor appends.
    if (!before && !m_windowActions.isEmpty()) before = m_windowActions.first();
    m->insertAction(before, child->m_action);
    m_items.insert(at, child);
    return child;
}

QList<VbMenu*> VbMenu::items() const { return m_items; }

VbMenu* VbMenu::item(const QString& name) const {
    for (VbMenu* c : m_items) {
        if (c->objectName() == name) return c;
        // Depth first: an item's whole subtree is searched before its next sibling. Items made by
        // Load share one name, so a name finds the first of them.
        if (VbMenu* below = c->item(name)) return below;
    }
    return nullptr;
}

// A bar's item is a command of the bar's window, a popup's item one of the window it popped up over.
QWidget* VbMenu::commandPlace() const {
    if (QWidget* bar = barOf(this)) return bar;
    return topOf(this)->m_poppedOver.data();
}

void VbMenu::click() {
    // Looks at this item's own flags, not those of the menus above it. Click is raised without
    // runCommand, so a caller that wants it run as a command wraps the call, as popupMenu does.
    if (!m_visible || !m_enabled) return;
    fire([this] { emit Click(); });
}

void VbMenu::setWindowList(std::function<QList<QWidget*>()> windows, std::function<void(QWidget*)> activate,
                           std::function<QWidget*()> active) {
    m_windows = std::move(windows);
    m_activate = std::move(activate);
    m_activeWindow = std::move(active);
    // The drop-down must exist even without items, because its aboutToShow is what fills the list.
    menu();
}

void VbMenu::rebuildWindowList() {
    for (QAction* a : m_windowActions) {
        m_menu->removeAction(a);
        a->deleteLater();
    }
    m_windowActions.clear();
    const QList<QWidget*> windows = m_windows();
    if (windows.isEmpty()) return;
    // The separator is stored with the window actions, so it is removed with them on the next
    // rebuild and new items are inserted above it.
    if (!m_items.isEmpty()) m_windowActions.append(m_menu->addSeparator());
    QWidget* active = m_activeWindow ? m_activeWindow() : nullptr;
    int n = 0;
    for (QWidget* w : windows) {
        ++n;
        // the caption as written: an "&" in it is no access key
        QString title = w->windowTitle();
        // A third window titled "A&B" becomes "&3 A&&B"; the tenth starts "&10", so its access key
        // is 1 again.
        title.replace(u'&', QStringLiteral("&&"));
        QAction* a = m_menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(title));
        // only the active window carries a mark: a checkable item draws an empty box otherwise
        a->setCheckable(w == active);
        a->setChecked(w == active);
        // The window may be gone by the time its entry is chosen; the entry then does nothing.
        QPointer<QWidget> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target && m_activate) m_activate(target);
        });
        m_windowActions.append(a);
    }
}

// ---- VbMenuBar

VbMenuBar::VbMenuBar(QMenuBar* bar) : QObject(bar), m_bar(bar) {}

VbMenu* VbMenuBar::addMenu(const QString& name, const QString& caption) {
    auto* top = new VbMenu(name, caption);
    // Set as the QObject parent only: parentMenu() stays null, which is where the walk up from an
    // item ends, and the bar object now owns the menu.
    top->setParent(this);
    // its drop-down comes with its first item: a title without items is a command of the bar itself,
    // for an empty drop-down would stay open and take the next click on the bar
    m_bar->addAction(top->action());
    m_menus.append(top);
    return top;
}

VbMenu* VbMenuBar::menu(const QString& name) const {
    for (VbMenu* m : m_menus) {
        if (m->objectName() == name) return m;
        if (VbMenu* below = m->item(name)) return below;
    }
    return nullptr;
}

// ---- MenuArray

void MenuArray::add(VbMenu* item, int index) {
    // An index stays taken here even if its item has been destroyed, whereas Load asks find() and
    // can fill such a slot again.
    if (m_items.count(index)) raiseControlError(360);
    setIndexOf(item, index);
    m_items[index] = {item, true};
    if (m_wiring) m_wiring(item, index);
}

void MenuArray::wire(Wiring wiring) {
    // Items already present are wired now, later ones as they are added or loaded. A second call
    // wires the present items again and undoes nothing of the first.
    m_wiring = std::move(wiring);
    for (auto& [index, e] : m_items)
        if (e.item) m_wiring(e.item, index);
}

VbMenu* MenuArray::find(int index) const {
    const auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second.item.data();
}

VbMenu* MenuArray::operator()(int index) const {
    VbMenu* m = find(index);
    if (!m) raiseControlError(340);
    return m;
}

VbMenu* MenuArray::Load(int index) {
    if (find(index)) raiseControlError(360);
    VbMenu* lowest = nullptr;
    VbMenu* highest = nullptr;
    // The map is ordered by index, so the first live element is the lowest and the last the
    // highest. With 0, 1 and 4 present, Load(2) copies item 0 and places the new one after item 4.
    for (auto& [i, e] : m_items)
        if (e.item) {
            if (!lowest) lowest = e.item;
            highest = e.item;
        }
    // An empty array has nothing to copy, and a top-level menu has no parent menu to insert into.
    if (!lowest || !lowest->parentMenu()) raiseControlError(340);
    VbMenu* item = lowest->parentMenu()->insertItemAfter(highest, lowest->objectName(), lowest->Caption());
    item->setEnabled(lowest->Enabled());
    item->setVisible(lowest->Visible());
    item->setChecked(lowest->Checked());
    item->setHelpContextID(lowest->HelpContextID());
    setIndexOf(item, index);
    m_items[index] = {item, false};
    // Wiring comes last, so it gets an item whose flags and index are already set.
    if (m_wiring) m_wiring(item, index);
    return item;
}

void MenuArray::Unload(int index) {
    const auto it = m_items.find(index);
    if (it == m_items.end() || !it->second.item) raiseControlError(340);
    if (it->second.designed) raiseControlError(362);
    VbMenu* item = it->second.item;
    if (VbMenu* parent = item->parentMenu()) {
        parent->m_items.removeAll(item);
        if (parent->m_menu) parent->m_menu->removeAction(item->action());
    }
    // The item leaves the menu at once but is deleted later, so an item unloaded from its own
    // Click handler outlives that handler's return.
    item->deleteLater();
    m_items.erase(it);
}

// ---- popups

namespace {
VbMenu* choose(VbMenu* menu, const QPoint& globalPos, VbMenu* defaultItem, bool& popping) {
    QMenu* m = menu->menu();
    // the title's own flags do not matter to a popup, only its items'
    m->setEnabled(true);
    // Set on each popup, also to null, so a default from an earlier one does not linger.
    m->setDefaultAction(defaultItem ? defaultItem->action() : nullptr);
    popping = true;
    QAction* chosen = nullptr;
    {
        CommandWait waitedOn(m);
        chosen = m->exec(globalPos);
    }
    popping = false;
    if (!chosen) return nullptr;
    // The search covers nested items, as the choice may come from a submenu. A window list entry
    // belongs to no VbMenu and yields null.
    for (VbMenu* item : menu->findChildren<VbMenu*>())
        if (item->action() == chosen) return item;
    return nullptr;
}
}  // namespace

VbMenu* popupMenu(VbMenu* menu, const QPoint& globalPos, VbMenu* defaultItem) {
    if (!menu) return nullptr;
    QPointer<VbMenu> self(menu);
    const QPointer<QWidget> before = menu->m_poppedOver;
    menu->m_poppedOver = placeOfPopup();
    VbMenu* chosen = nullptr;
    if (popupHook()) {
        chosen = popupHook()(menu);
        // No action is triggered when a hook answers, so Click is raised by hand; a hidden or
        // disabled item is still returned but raises nothing. In a real popup the action's own
        // trigger does this.
        if (chosen) runCommand(chosen->commandPlace(), [chosen] { chosen->click(); });
    } else {
        chosen = choose(menu, globalPos, defaultItem, menu->m_popping);
    }
    // The earlier place is put back, as the same menu may be popped up again from within its own
    // popup.
    if (self) menu->m_poppedOver = before;
    return chosen;
}

// An empty hook brings the real popups back.
void setPopupMenuHook(PopupMenuHook hook) { popupHook() = std::move(hook); }

}  // namespace adapters
