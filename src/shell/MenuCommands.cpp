/*
 * Fills the menu bar and keeps its items enabled or greyed to suit the store. Demo and Drone
 * commands become calls on the store, while closing, quitting, landing and the about box go to the
 * window. Three store signals lead to updateEnablement, which works everything out afresh from the
 * settings, state and picture, so it does not matter which of them changed first. A disabled
 * action ignores its shortcut too, so the same step also holds the keys back.
 */
#include "shell/MenuCommands.h"

#include "shell/AboutBox.h"
#include "shell/MainWindow.h"
#include "store/AppStore.h"

#include <QMenu>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

MenuCommands::MenuCommands(AppStore &store, QMenuBar *menuBar, MainWindow *window)
    : QObject(menuBar)
    , m_store(store)
{
    addFileMenu(menuBar, window);
    addDemoMenu(menuBar);
    addDroneMenu(menuBar, window);
    addHelpMenu(menuBar, window);
    connect(&m_store, &AppStore::stateChanged, this, &MenuCommands::updateEnablement);
    connect(&m_store, &AppStore::settingsChanged, this, &MenuCommands::updateEnablement);
    connect(&m_store, &AppStore::pictureChanged, this, &MenuCommands::updateEnablement);
    // The signals report only later changes, so the starting state is applied here. It has to
    // follow the four menus, as the Drone actions are null until they are built.
    updateEnablement();
}

void MenuCommands::addFileMenu(QMenuBar *menuBar, MainWindow *window)
{
    QMenu *file = menuBar->addMenu(u"&File"_s);
    // close() ends in MainWindow::closeEvent and does not ask the quit guard; Quit below does.
    QAction *close = file->addAction(u"Close Window"_s, window, &QWidget::close);
    close->setShortcut(QKeySequence::Close);
    QAction *quit = file->addAction(u"Quit"_s, window, &MainWindow::requestQuit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
}

void MenuCommands::addDemoMenu(QMenuBar *menuBar)
{
    QMenu *demo = menuBar->addMenu(u"&Demo"_s);
    // The scenario is captured by value because the action runs long after its turn of the loop.
    // The actions are gathered so that they can be enabled together.
    for (const Scenario scenario : allCases<Scenario>()) {
        m_scenarioActions.append(demo->addAction(title(scenario).toString(), this,
                                                 [this, scenario] { m_store.simulate(scenario); }));
    }
    demo->addSeparator();
    demo->addAction(u"Show welcome"_s, this, [this] { m_store.setShowWelcome(true); });
}

void MenuCommands::addDroneMenu(QMenuBar *menuBar, MainWindow *window)
{
    QMenu *drone = menuBar->addMenu(u"D&rone"_s);
    // The command is sent without a look at the phase; updateEnablement decides when the item can
    // be chosen.
    m_approve =
        drone->addAction(u"Launch (approve)"_s, this, [this] { m_store.send(Command::approve); });
    m_approve->setShortcut(QKeySequence(launchKeys));
    m_ignore = drone->addAction(u"Ignore alert"_s, this, [this] { m_store.send(Command::ignore); });
    m_ignore->setShortcut(QKeySequence(ignoreKeys));
    drone->addSeparator();
    m_hold = drone->addAction(u"Hold position"_s, this, [this] { m_store.send(Command::hold); });
    m_hold->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_H));
    m_resume =
        drone->addAction(u"Resume following"_s, this, [this] { m_store.send(Command::resume); });
    m_resume->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F));
    m_returnHome =
        drone->addAction(u"Return home"_s, this, [this] { m_store.send(Command::returnHome); });
    m_returnHome->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
    // No key of its own: it lands where the drone is, so it is only ever chosen and confirmed.
    m_land = drone->addAction(u"Land now\u2026"_s, window, &MainWindow::askToLand);
}

void MenuCommands::addHelpMenu(QMenuBar *menuBar, MainWindow *window)
{
    QMenu *help = menuBar->addMenu(u"&Help"_s);
    QAction *about =
        help->addAction(u"About Corvane"_s, window, [window] { AboutBox::show(window); });
    about->setMenuRole(QAction::AboutRole);
}

void MenuCommands::updateEnablement()
{
    // Linked mode rules the scenarios out even when the drone is docked; in demo mode they wait
    // until it is docked again.
    const bool scenariosPossible =
        !m_store.settings().linkMode && m_store.state().phase == Phase::docked;
    for (QAction *action : std::as_const(m_scenarioActions))
        action->setEnabled(scenariosPossible);
    // Before the first state from a server, the phase the store holds is not the drone's.
    const bool known = m_store.picture().kind() != LivePicture::Kind::none;
    const Phase phase = m_store.state().phase;
    const bool flying = known && airborne(phase);
    // In holding, for example, resume is on while approve, ignore and hold are off; in following,
    // hold is on and resume is off.
    m_approve->setEnabled(known && phase == Phase::awaitingApproval);
    m_ignore->setEnabled(known && phase == Phase::awaitingApproval);
    m_hold->setEnabled(known && (phase == Phase::enRoute || phase == Phase::following));
    m_resume->setEnabled(known && phase == Phase::holding);
    // airborne() sets the outer limit for this item and for landing. Returning rules out a second
    // return but not landing; landing rules out both.
    m_returnHome->setEnabled(flying && phase != Phase::returning && phase != Phase::landing);
    // As the live page's "Land now…": once landing, there is nothing left to confirm.
    m_land->setEnabled(flying && phase != Phase::landing);
}
