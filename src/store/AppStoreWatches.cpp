/*
 * Raises and withdraws messages about lost contact, offline cameras and an approval that is
 * running out. watch makes the checks and contactRestored reports a good state; both hand contact
 * alarms to showContact. Link and cameras have keys of their own, so a later message can replace
 * or close the earlier one, and endLinkAlarms closes them together.
 */
#include "store/AppStore.h"
#include "store/DesktopNotifications.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = DesktopNotifications::Kind;

// One key for everything said about the link, so each message replaces the last in place.
const QString contactKey = u"contact"_s;
// Long enough to be read, short enough not to linger once all is well again.
constexpr int backInContactShownMs = 8000;

QString cameraKey(const QString &cameraId)
{
    return u"camera:"_s + cameraId;
}

} // namespace

void AppStore::watch()
{
    const StoreClocks::Monotonic current = monotonicNow();
    // Only a mismatch starts or stops the watch, so calling this again in the same mode does not
    // restart it.
    if (m_settings.linkMode != m_contact.watching()) {
        if (m_settings.linkMode)
            m_contact.start(current);
        else
            m_contact.stop();
    }
    if (const std::optional<ContactWatch::Alarm> alarm = m_contact.check(current))
        showContact(*alarm);
    for (const CameraWatch::Change &change : m_cameraWatch.check(current, m_state))
        showCamera(change);
    remindApproval();
}

void AppStore::contactRestored()
{
    // The good state is dated by m_stateClockReadAt rather than by the moment of this call.
    if (const std::optional<ContactWatch::Alarm> alarm =
            m_contact.goodState(m_stateClockReadAt, m_state.phase, m_state.armed))
        showContact(*alarm);
}

void AppStore::showContact(ContactWatch::Alarm alarm)
{
    // Sent before the notification checks, so listeners hear of the change with notifications off
    // too.
    Q_EMIT contactChanged();
    if (!m_notifications)
        return;
    using Alarm = ContactWatch::Alarm;
    // Closing here also takes down a message posted before the setting was turned off.
    if (alarm == Alarm::none || !m_settings.notifyMac) {
        m_notifications->close(contactKey);
        return;
    }
    switch (alarm) {
    case Alarm::lost:
        m_notifications->post(
            contactKey,
            {u"Lost contact with corvane"_s,
             u"The drone keeps to its safety rules on its own. Corvane keeps trying to reach it."_s,
             Kind::warning, 0});
        break;
    case Alarm::back:
        m_notifications->post(contactKey,
                              {u"Back in contact with corvane"_s, label(m_state.phase).toString(),
                               Kind::status, backInContactShownMs});
        break;
    case Alarm::unreachable:
        m_notifications->post(contactKey,
                              {u"Can't reach corvane"_s,
                               u"Alerts can't reach this computer until the link is back."_s,
                               Kind::status, 0});
        break;
    case Alarm::none: break;
    }
}

void AppStore::showCamera(const CameraWatch::Change &change)
{
    if (!m_notifications)
        return;
    if (!change.offline || !m_settings.notifyMac) {
        m_notifications->close(cameraKey(change.cameraId));
        return;
    }
    m_notifications->post(cameraKey(change.cameraId),
                          {u"%1 camera is offline"_s.arg(change.name),
                           u"It can't spot anyone until it is back online."_s, Kind::status, 0});
}

void AppStore::remindApproval()
{
    if (m_state.phase != Phase::awaitingApproval || !m_state.approvalDeadline)
        return;
    const QString key = alertKey();
    if (m_remindedAlert == key)
        return;
    const double secondsLeft = stateClock().msecsTo(*m_state.approvalDeadline) / 1000.0;
    // The reminder waits for the second half of the time allowed: with 60 seconds to decide, it
    // comes at 30 or fewer.
    if (secondsLeft <= 0 || secondsLeft > limitsInForce().approvalSeconds / 2)
        return;
    // Marked before the checks below, so an alert uses up its one reminder even when nothing is
    // posted.
    m_remindedAlert = key;
    if (!m_settings.notifyMac || !m_notifications)
        return;
    // Desktops show a notification again when it is replaced, which is the point: the first
    // banner may have gone by unseen.
    const int wholeSecondsLeft = static_cast<int>(std::ceil(secondsLeft));
    // The seconds are rounded up, so 29.2 reads as 30 and the last fraction never as 0.
    postAlert(alertBody(
        u"Launch the drone to keep an eye on them? %1 s left to decide."_s.arg(wholeSecondsLeft)));
}

void AppStore::endLinkAlarms()
{
    // Read before the watch is stopped, so contactChanged goes out only if contact counted as
    // lost.
    const bool wasLost = m_contact.lost();
    m_contact.stop();
    const QList<QString> cameras = m_cameraWatch.reset();
    if (wasLost)
        Q_EMIT contactChanged();
    if (!m_notifications)
        return;
    m_notifications->close(contactKey);
    for (const QString &cameraId : cameras)
        m_notifications->close(cameraKey(cameraId));
}
