#include "shell/TrayMenu.h"

#include "shell/TrayIcons.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

TrayMenu::TrayMenu(AppStore &store, std::function<void()> openWindow, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_menu(std::make_unique<QMenu>())
{
    m_status = m_menu->addAction(QString());
    m_status->setEnabled(false);
    m_armedLine = m_menu->addAction(QString());
    m_armedLine->setEnabled(false);
    m_menu->addSeparator();
    m_launch =
        m_menu->addAction(u"Launch drone"_s, this, [this] { m_store.send(Command::approve); });
    m_ignore = m_menu->addAction(u"Ignore"_s, this, [this] { m_store.send(Command::ignore); });
    m_alertSeparator = m_menu->addSeparator();
    m_returnHome =
        m_menu->addAction(u"Return home"_s, this, [this] { m_store.send(Command::returnHome); });
    m_flightSeparator = m_menu->addSeparator();
    m_arming =
        m_menu->addAction(QString(), this, [this] { m_store.setArmed(!m_store.state().armed); });
    m_menu->addAction(u"Open Corvane"_s, this, std::move(openWindow));
    m_menu->addSeparator();
    m_menu->addAction(u"Quit Corvane"_s, qApp, &QApplication::quit);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon = new QSystemTrayIcon(this);
        m_icon->setToolTip(u"Corvane"_s);
        m_icon->setContextMenu(m_menu.get());
    }
    connect(&m_store, &AppStore::stateChanged, this, &TrayMenu::update);
    update();
    if (m_icon)
        m_icon->show();
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::update()
{
    const LiveState &state = m_store.state();
    m_status->setText(u"Corvane \u2014 "_s + label(state.phase).toString());
    m_armedLine->setText(state.armed ? u"Armed"_s : u"Disarmed"_s);
    const bool alert = state.phase == Phase::awaitingApproval;
    m_launch->setVisible(alert);
    m_ignore->setVisible(alert);
    m_alertSeparator->setVisible(alert);
    m_returnHome->setVisible(airborne(state.phase));
    m_flightSeparator->setVisible(airborne(state.phase));
    m_arming->setText(state.armed ? u"Disarm"_s : u"Arm"_s);
    if (m_icon)
        m_icon->setIcon(TrayIcons::forPhase(state.phase));
}
