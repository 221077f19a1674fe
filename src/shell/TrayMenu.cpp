#include "shell/TrayMenu.h"

#include "shell/TrayIcons.h"
#include "shell/TrayTexts.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimerEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt settles on StatusNotifierItem or the X11 tray once per process, at the first tray icon.
// Without a StatusNotifierItem host then, only X11 can still bring a tray: Qt's X11 tray
// watches for one to appear. Elsewhere (Wayland, offscreen) an icon would never be seen.
bool trayCanAppear()
{
    return QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == u"xcb"_s;
}

} // namespace

TrayMenu::TrayMenu(AppStore &store, std::function<void()> openWindow, QObject *parent, Clock clock)
    : QObject(parent)
    , m_store(store)
    , m_openWindow(std::move(openWindow))
    , m_clock(clock ? std::move(clock) : Clock([&store] { return store.stateClock(); }))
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
    m_menu->addAction(u"Open Corvane"_s, this, [this] { m_openWindow(); });
    m_menu->addSeparator();
    m_menu->addAction(u"Quit Corvane"_s, this, &TrayMenu::quitRequested);

    if (trayCanAppear()) {
        m_icon = new QSystemTrayIcon(this);
        m_icon->setContextMenu(m_menu.get());
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        m_openWindow();
                });
    }
    connect(&m_store, &AppStore::stateChanged, this, &TrayMenu::update);
    connect(&m_store, &AppStore::pictureChanged, this, &TrayMenu::update);
    connect(&m_store, &AppStore::settingsChanged, this, &TrayMenu::showTimeLeft);
    update();
    if (m_icon)
        m_icon->show();
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::update()
{
    const LiveState &state = m_store.state();
    // Before the first state from the server, the store's picture is not the grounds'.
    const bool known = m_store.picture().kind() != LivePicture::Kind::none;
    m_armedLine->setText(state.armed ? u"Armed"_s : u"Disarmed"_s);
    m_armedLine->setVisible(known);
    const bool alert = known && state.phase == Phase::awaitingApproval;
    const bool flying = known && airborne(state.phase);
    m_launch->setVisible(alert);
    m_ignore->setVisible(alert);
    m_alertSeparator->setVisible(alert);
    m_returnHome->setVisible(flying);
    m_flightSeparator->setVisible(flying);
    m_arming->setText(state.armed ? u"Disarm"_s : u"Arm"_s);
    // The state changes with every tick of a flight; a tray host hears of a new icon only
    // when the look really changes.
    const QIcon icon = TrayIcons::forPhase(state.phase);
    if (m_icon && m_icon->icon().cacheKey() != icon.cacheKey())
        m_icon->setIcon(icon);
    if (alert && !m_timeLeftTimer.isActive())
        m_timeLeftTimer.start(timeLeftIntervalMs, this);
    else if (!alert)
        m_timeLeftTimer.stop();
    showTimeLeft();
}

void TrayMenu::showTimeLeft()
{
    const LiveState &state = m_store.state();
    const QDateTime now = m_clock();
    const bool known = m_store.picture().kind() != LivePicture::Kind::none;
    m_status->setText(known ? TrayTexts::statusLine(state, now, m_store.launchVerdict())
                            : TrayTexts::notConnectedLine());
    const QString toolTip = known ? TrayTexts::toolTip(state, now) : TrayTexts::notConnectedLine();
    if (m_icon && m_icon->toolTip() != toolTip)
        m_icon->setToolTip(toolTip);
}

void TrayMenu::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timeLeftTimer.timerId())
        return QObject::timerEvent(event);
    showTimeLeft();
}
