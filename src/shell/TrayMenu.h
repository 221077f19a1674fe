#pragma once

#include <QBasicTimer>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class AppStore;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The app's icon in the desktop's tray and its menu: the state at a glance, the alert's two
// choices, return home, arming, the window and quitting. A left click opens the window, the
// right button the menu. One menu for the life of the icon, its lines changed in place (some
// tray hosts break when the menu is replaced), so it stays current even while it is open.
// While an alert waits, the status line and the tooltip count down the time left to answer.
//
// The icon is shown whether or not a tray is there at start: on X11 Qt docks a shown icon
// into a tray that appears later (a panel that starts late or is restarted) and takes it out
// when the tray goes; a StatusNotifierItem host that restarts is told of the icon again by Qt.
class TrayMenu : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // How often the time left is shown anew while an alert waits.
    static constexpr int timeLeftIntervalMs = 1000;

    // The time left counts down against `clock`; an empty one reads the store's state clock.
    TrayMenu(AppStore &store, std::function<void()> openWindow, QObject *parent = nullptr,
             Clock clock = {});
    ~TrayMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    // Null where no tray can appear for this process: Qt chose the tray protocol at start,
    // found no StatusNotifierItem host, and there is no X11 display to watch for a tray.
    QSystemTrayIcon *icon() const { return m_icon; }

Q_SIGNALS:
    // "Quit Corvane" was chosen: the window asks first when a mission is under way.
    void quitRequested();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void update();
    void showTimeLeft();

    AppStore &m_store;
    const std::function<void()> m_openWindow;
    const Clock m_clock;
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
    QBasicTimer m_timeLeftTimer;
};
