#include "store/AppStore.h"
#include "store/DesktopNotifications.h"

using namespace Qt::Literals::StringLiterals;

void AppStore::setupNotifications()
{
    auto *notifications = new DesktopNotifications(this);
    if (!notifications->setUp()) {
        delete notifications;
        return;
    }
    m_notifications = notifications;
    connect(m_notifications, &DesktopNotifications::actionInvoked, this,
            &AppStore::notificationAction);
}

void AppStore::notifyDetection()
{
    if (!m_settings.notifyMac || !m_notifications)
        return;
    m_notifications->post(alertKey(), alertTitle(),
                          alertBody(u"Launch the drone to keep an eye on them?"_s));
}

QString AppStore::alertBody(const QString &question) const
{
    const LaunchVerdict verdict = launchVerdict();
    if (verdict.level() == LaunchVerdict::Level::ready)
        return question;
    return question + u" \u00b7 "_s + verdict.text();
}

QString AppStore::alertKey() const
{
    return m_state.missionId.value_or(u"det"_s);
}

QString AppStore::alertTitle() const
{
    const CameraInfo *camera =
        m_state.visitor ? m_state.camera(m_state.visitor->cameraId) : nullptr;
    return camera ? u"Someone you don't know is at the "_s + camera->name.toLower()
                  : u"Someone you don't know was seen by a camera"_s;
}

void AppStore::notificationAction(const QString &action, const QByteArray &activationToken)
{
    if (action == u"LAUNCH")
        send(Command::approve);
    else if (action == u"IGNORE")
        send(Command::ignore);
    else if (action == u"default")
        Q_EMIT raiseRequested(activationToken);
}
