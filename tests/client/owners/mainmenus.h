#pragma once
// The main window's menus for the tests of the windows whose popups and commands they hold.
#include "mainframe.h"
#include "matmenus.h"
#include "mdiframe.h"
#include "vbmenu.h"

#include <QString>
#include <QStringList>

// The main window's menus as the shell builds them, on a frame that stands for the main window while it
// lives (the windows opened on it close before it goes).
class MainMenus {
public:
    MainMenus() : m_previous(core::mainFrame()), frame(QStringLiteral("Mat")) {
        menus = shell::MatMenus::install(frame);
        core::setMainFrame(&frame);
    }
    ~MainMenus() { core::setMainFrame(m_previous); }
    MainMenus(const MainMenus&) = delete;
    MainMenus& operator=(const MainMenus&) = delete;

    // Runs `open`, the user's click that opens a popup, and answers the popup with the user's choice of
    // its item `item` (empty: the popup is dismissed); the names of the popups shown are kept in `popups`.
    template <class F>
    void choose(const QString& item, F&& open) {
        adapters::setPopupMenuHook([this, item](adapters::VbMenu* popup) -> adapters::VbMenu* {
            popups << popup->objectName();
            return item.isEmpty() ? nullptr : popup->item(item);
        });
        open();
        adapters::setPopupMenuHook({});
    }

private:
    QWidget* m_previous;

public:
    adapters::MdiFrame frame;
    shell::MatMenus* menus = nullptr;
    QStringList popups;
};
