#pragma once

#include <QObject>

#include <functional>

class AppStore;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The menu of the app's icon in the desktop's tray: the state at a glance, the alert's two
// choices, return home, arming, the window and quitting. One menu for the life of the icon,
// its lines changed in place (some tray hosts break when the menu is replaced), so it stays
// current even while it is open. Without a tray on the desktop the app simply has none.
class TrayMenu : public QObject {
    Q_OBJECT

public:
    TrayMenu(AppStore &store, std::function<void()> openWindow, QObject *parent = nullptr);
    ~TrayMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    // Null where the desktop has no tray.
    QSystemTrayIcon *icon() const { return m_icon; }

private:
    void update();

    AppStore &m_store;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    QAction *m_status = nullptr;
    QAction *m_armedLine = nullptr;
    QAction *m_launch = nullptr;
    QAction *m_ignore = nullptr;
    QAction *m_alertSeparator = nullptr;
    QAction *m_returnHome = nullptr;
    QAction *m_flightSeparator = nullptr;
    QAction *m_arming = nullptr;
};
