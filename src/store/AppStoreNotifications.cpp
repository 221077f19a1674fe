/*
 * Turns a detection into a desktop alert and the user's choice on it back into commands.
 * m_notifications is set only when setup succeeds, so callers test it before they reach postAlert.
 * The key from alertKey ties together the alert, the camera remembered for it in m_alertCameras
 * and a later snooze.
 */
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
    connect(m_notifications, &DesktopNotifications::snoozeChosen, this,
            &AppStore::notificationSnooze);
}

void AppStore::notifyDetection()
{
    if (!m_settings.notifyMac || !m_notifications)
        return;
    postAlert(alertBody(u"Launch the drone to keep an eye on them?"_s));
}

QString AppStore::alertBody(const QString &question) const
{
    const LaunchVerdict verdict = launchVerdict();
    if (verdict.level() == LaunchVerdict::Level::ready)
        return question;
    // Anything short of ready is told along with the question, so the user knows it before
    // choosing to launch.
    return question + u" \u00b7 "_s + verdict.text();
}

void AppStore::postAlert(const QString &body)
{
    const QString key = alertKey();
    const DesktopNotifications::Content content{alertTitle(), body,
                                                DesktopNotifications::Kind::alert, 0};
    // The camera that saw the visitor: the one nearest them may change while the alert waits.
    if (!m_alertCameras.contains(key)) {
        const CameraInfo *camera =
            m_state.visitor ? m_state.camera(m_state.visitor->cameraId) : nullptr;
        if (camera)
            m_alertCameras.insert(key, camera->id);
    }
    // Snooze is offered only with a known camera, since notificationSnooze finds it by this key.
    if (m_alertCameras.contains(key))
        m_notifications->post(key, content, u"Snooze camera 1 h"_s);
    else
        m_notifications->post(key, content);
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

// The alert is answered too, as Ignore would: the user has said they need not be asked.
void AppStore::notificationSnooze(const QString &key)
{
    // An unknown key gives an empty string, so a snooze arriving after phaseChanged has cleared
    // the map does nothing.
    const QString camera = m_alertCameras.value(key);
    if (camera.isEmpty())
        return;
    snoozeCamera(camera, SnoozeLength::hour);
    // The key must still match, or the snooze of an old alert would ignore a newer one.
    if (m_state.phase == Phase::awaitingApproval && alertKey() == key)
        send(Command::ignore);
}

void AppStore::notificationAction(const QString &action, const QByteArray &activationToken)
{
    // Other action names are dropped without effect.
    if (action == u"LAUNCH")
        send(Command::approve);
    else if (action == u"IGNORE")
        send(Command::ignore);
    else if (action == u"default")
        Q_EMIT raiseRequested(activationToken);
}
