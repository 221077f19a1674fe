#pragma once

#include <QObject>

class AppStore;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The app's menus: File (close and quit; nothing opens a second window), Demo (the three
// scenarios and the welcome) and Drone (launch, ignore, hold, return), with their shortcuts.
// Enablement follows the store.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    MenuCommands(AppStore &store, QMenuBar *menuBar, QWidget *window);

private:
    void addFileMenu(QMenuBar *menuBar, QWidget *window);
    void addDemoMenu(QMenuBar *menuBar);
    void addDroneMenu(QMenuBar *menuBar);
    void updateEnablement();

    AppStore &m_store;
    QList<QAction *> m_scenarioActions;
    QAction *m_approve = nullptr;
    QAction *m_ignore = nullptr;
};
