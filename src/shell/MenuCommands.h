#pragma once

#include <QObject>

class AppStore;
class MainWindow;
class QAction;
class QMenu;
class QMenuBar;

// The app's menus: File (close and quit; nothing opens a second window), Demo (the three
// scenarios and the welcome), Drone (launch, ignore, hold, resume, return, land) and Help
// (about), with their shortcuts. Each item is enabled only while what it does can act: the
// Drone menu's commands in the phases where the server's command table lets them act, and
// none before the first state from a server.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    MenuCommands(AppStore &store, QMenuBar *menuBar, MainWindow *window);

    // The desktops' own keys leave these free; Ctrl+Escape, which some take for their menu or
    // a task manager, is not among them.
    static constexpr int launchKeys = int(Qt::CTRL) | int(Qt::Key_Return);
    static constexpr int ignoreKeys = int(Qt::CTRL) | int(Qt::SHIFT) | int(Qt::Key_I);

private:
    void addFileMenu(QMenuBar *menuBar, MainWindow *window);
    void addDemoMenu(QMenuBar *menuBar);
    void addDroneMenu(QMenuBar *menuBar, MainWindow *window);
    void addHelpMenu(QMenuBar *menuBar, MainWindow *window);
    void updateEnablement();

    AppStore &m_store;
    QList<QAction *> m_scenarioActions;
    QAction *m_approve = nullptr;
    QAction *m_ignore = nullptr;
    QAction *m_hold = nullptr;
    QAction *m_resume = nullptr;
    QAction *m_returnHome = nullptr;
    QAction *m_land = nullptr;
};
