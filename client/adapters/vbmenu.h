#pragma once
// Menus: a bar of top-level menus, items with captions ("&" marks the access key, "-" makes a
// separator), Visible, Enabled, Checked, a shortcut and a help context; control arrays of items grown
// at run time; and popup menus. popupMenu() shows any menu, also one that is hidden on the bar or
// disabled there, at the pointer and returns when it has closed, after the chosen item's Click ran.
// A menu title raises Click when it opens from the bar, so code can prepare its items.
#include "vbcontrol.h"

#include <QCursor>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace adapters {

class VbMenu : public QObject {
    Q_OBJECT
public:
    VbMenu(const QString& name, const QString& caption, VbMenu* parentMenu = nullptr);
    ~VbMenu() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Checked() const;
    void setChecked(bool checked);
    QKeySequence Shortcut() const;
    void setShortcut(const QKeySequence& shortcut);
    int HelpContextID() const { return m_help; }
    void setHelpContextID(int id) { m_help = id; }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    int Index() const { return indexOf(this); }
    bool isSeparator() const { return m_caption == QLatin1String("-"); }

    VbMenu* parentMenu() const { return m_parent; }
    VbMenu* addItem(const QString& name, const QString& caption);   // appended
    QList<VbMenu*> items() const;
    VbMenu* item(const QString& name) const;                          // by name anywhere below, or null
    bool hasItems() const { return !m_items.isEmpty(); }

    QAction* action() const { return m_action; }
    QMenu* menu();                                                    // the drop-down of this menu's items

    void click();                                                     // as if chosen, when usable

    // Items the window list adds under this menu: one per child window of the frame.
    void setWindowList(std::function<QList<QWidget*>()> windows, std::function<void(QWidget*)> activate,
                       std::function<QWidget*()> active);

signals:
    void Click();

private:
    friend class MenuArray;
    friend VbMenu* popupMenu(VbMenu*, const QPoint&, VbMenu*);
    VbMenu* insertItemAfter(VbMenu* after, const QString& name, const QString& caption);
    void applyVisible();
    void rebuildWindowList();
    QWidget* commandPlace() const;   // the control whose window the item's command belongs to

    QString m_caption;
    VbMenu* m_parent = nullptr;
    QList<VbMenu*> m_items;
    QAction* m_action = nullptr;
    QMenu* m_menu = nullptr;
    bool m_visible = true;
    bool m_enabled = true;
    int m_help = 0;
    bool m_popping = false;
    QPointer<QWidget> m_poppedOver;   // of a popup while it is up: the control it opened over
    std::function<QList<QWidget*>()> m_windows;
    std::function<void(QWidget*)> m_activate;
    std::function<QWidget*()> m_activeWindow;
    QList<QAction*> m_windowActions;
};

// The bar of a window; its top-level menus.
class VbMenuBar : public QObject {
    Q_OBJECT
public:
    explicit VbMenuBar(QMenuBar* bar);
    VbMenu* addMenu(const QString& name, const QString& caption);
    VbMenu* menu(const QString& name) const;   // a top-level menu or an item below one, or null
    QList<VbMenu*> menus() const { return m_menus; }
    QMenuBar* bar() const { return m_bar; }

private:
    QMenuBar* m_bar;
    QList<VbMenu*> m_menus;
};

// An array of menu items; Load(i) puts the new item after the highest one, copying the caption and
// the flags of the lowest.
class MenuArray {
public:
    using Wiring = std::function<void(VbMenu* item, int index)>;
    void add(VbMenu* item, int index);
    void wire(Wiring wiring);
    VbMenu* operator()(int index) const;       // 340 when missing
    VbMenu* find(int index) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    int UBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }
    VbMenu* Load(int index);                   // 360 when there
    void Unload(int index);                    // 362 for a designed item

private:
    struct Element {
        QPointer<VbMenu> item;
        bool designed = false;
    };
    std::map<int, Element> m_items;
    Wiring m_wiring;
};

VbMenu* popupMenu(VbMenu* menu, const QPoint& globalPos = QCursor::pos(), VbMenu* defaultItem = nullptr);

// Tests answer popups: the hook gets the menu and returns the item to choose, or null for none.
using PopupMenuHook = std::function<VbMenu*(VbMenu* menu)>;
void setPopupMenuHook(PopupMenuHook hook);

}  // namespace adapters
