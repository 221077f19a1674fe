/*
 * Builds the menu bar's three menus and turns their entries into calls on the store, the window or
 * the application. The entries hold no state: a click goes to the store, and the store's change
 * signals come back to updateEnablement, which greys out what the current phase or settings rule
 * out. The object is a child of the menu bar and goes with it.
 */
#include "shell/MenuCommands.h"

#include "store/AppStore.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

MenuCommands::MenuCommands(AppStore &store, QMenuBar *menuBar, QWidget *window)
    : QObject(menuBar)
    , m_store(store)
{
    // The menus come before the first updateEnablement, which uses m_approve and m_ignore without
    // a null check. That call is needed because the signals only report later changes.
    addFileMenu(menuBar, window);
    addDemoMenu(menuBar);
    addDroneMenu(menuBar);
    connect(&m_store, &AppStore::stateChanged, this, &MenuCommands::updateEnablement);
    connect(&m_store, &AppStore::settingsChanged, this, &MenuCommands::updateEnablement);
    updateEnablement();
}

void MenuCommands::addFileMenu(QMenuBar *menuBar, QWidget *window)
{
    QMenu *file = menuBar->addMenu(u"&File"_s);
    QAction *close = file->addAction(u"Close Window"_s, window, &QWidget::close);
    close->setShortcut(QKeySequence::Close);
    // Quit needs its own entry: CorvaneApp::prepare turns off quitting with the last window, so
    // Close Window leaves the process running.
    QAction *quit = file->addAction(u"Quit"_s, qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
}

void MenuCommands::addDemoMenu(QMenuBar *menuBar)
{
    QMenu *demo = menuBar->addMenu(u"&Demo"_s);
    // The lambda copies scenario, since the loop variable is gone by the time the entry is
    // clicked.
    for (const Scenario scenario : allCases<Scenario>()) {
        m_scenarioActions.append(demo->addAction(title(scenario).toString(), this,
                                                 [this, scenario] { m_store.simulate(scenario); }));
    }
    demo->addSeparator();
    demo->addAction(u"Show welcome"_s, this, [this] { m_store.setShowWelcome(true); });
}

void MenuCommands::addDroneMenu(QMenuBar *menuBar)
{
    QMenu *drone = menuBar->addMenu(u"D&rone"_s);
    m_approve =
        drone->addAction(u"Launch (approve)"_s, this, [this] { m_store.send(Command::approve); });
    m_approve->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_ignore = drone->addAction(u"Ignore alert"_s, this, [this] { m_store.send(Command::ignore); });
    m_ignore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape));
    drone->addSeparator();
    // Never greyed out: in a phase where they do not apply they change nothing.
    QAction *hold =
        drone->addAction(u"Hold position"_s, this, [this] { m_store.send(Command::hold); });
    hold->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_H));
    QAction *home =
        drone->addAction(u"Return home"_s, this, [this] { m_store.send(Command::returnHome); });
    home->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
}

void MenuCommands::updateEnablement()
{
    // Both conditions must hold: a docked drone with linkMode on still leaves the scenarios greyed
    // out, and so does any other phase with linkMode off.
    const bool scenariosPossible =
        !m_store.settings().linkMode && m_store.state().phase == Phase::docked;
    for (QAction *action : std::as_const(m_scenarioActions))
        action->setEnabled(scenariosPossible);
    const bool alertPending = m_store.state().phase == Phase::awaitingApproval;
    m_approve->setEnabled(alertPending);
    m_ignore->setEnabled(alertPending);
}
