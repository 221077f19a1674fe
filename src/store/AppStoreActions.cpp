#include "store/AppStore.h"
#include "store/DesktopNotifications.h"

#include <QLocale>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

void AppStore::send(Command command)
{
    if (!m_settings.linkMode) {
        m_sim.send(command, now());
        showSimulator();
        return;
    }
    sendToServer(command, m_state.missionId);
}

void AppStore::setArmed(bool armed)
{
    const Command command = armed ? Command::arm : Command::disarm;
    if (!m_settings.linkMode) {
        m_sim.send(command, now());
        showSimulator();
        return;
    }
    // Arming belongs to no mission: sent for none, it cannot miss one that has just ended.
    sendToServer(command, std::nullopt);
}

void AppStore::sendToServer(Command command, const std::optional<QString> &mission)
{
    // The command's effect reaches the app through the state, so poll at once when it is done
    // rather than waiting for the next half-second poll.
    if (!m_pairing)
        return;
    QPointer<AppStore> self(this);
    Link::send(command, mission, m_settings, *m_pairing, [self] {
        if (self && !self->m_pollInFlight && self->m_pairing)
            self->poll();
    });
}

void AppStore::simulate(Scenario scenario)
{
    if (m_settings.linkMode)
        return;
    m_sim.trigger(scenario, now());
    showSimulator();
}

namespace {

using Kind = DesktopNotifications::Kind;

// Whether the log, newest first, says the alert that began at `start` ran out: the sentence of
// the one outcome or the other, whichever it gives first. None when it says neither.
std::optional<bool> loggedAsExpired(const QList<Notice> &notices, const QDateTime &start)
{
    for (const Notice &notice : notices) {
        if (notice.time < start)
            break;
        if (notice.text == rawValue(Outcome::expired))
            return true;
        if (notice.text == rawValue(Outcome::ignored))
            return false;
    }
    return std::nullopt;
}

} // namespace

void AppStore::snoozeCamera(const QString &cameraId, SnoozeLength length)
{
    SafetySettings limits = limitsShown();
    limits.snoozedUntil.insert(cameraId, snoozeEnd(length, now(), QTimeZone::systemTimeZone()));
    editLimits(limits, CorvaneLimits::Pace::atOnce);
}

void AppStore::resumeCamera(const QString &cameraId)
{
    SafetySettings limits = limitsShown();
    limits.snoozedUntil.remove(cameraId);
    editLimits(limits, CorvaneLimits::Pace::atOnce);
}

void AppStore::phaseChanged(Phase from, Phase to)
{
    if (to == Phase::awaitingApproval) {
        const CameraInfo *camera =
            m_state.visitor ? m_state.camera(m_state.visitor->cameraId) : nullptr;
        m_waitingAlert =
            WaitingAlert{alertKey(), camera ? camera->name.toLower() : QString(),
                         m_state.missionStart.value_or(now()), m_state.approvalDeadline};
        notifyDetection();
        Q_EMIT attentionRequested();
    }
    if (from == Phase::awaitingApproval) {
        m_remindedAlert.reset();
        m_alertCameras.clear();
        if (m_notifications)
            m_notifications->closeAll(DesktopNotifications::Kind::alert);
        alertEnded(to);
    }
    if (to == Phase::launching)
        setSection(Section::live);
}

void AppStore::alertEnded(Phase to)
{
    const std::optional<WaitingAlert> alert = std::exchange(m_waitingAlert, std::nullopt);
    if (!alert || to != Phase::docked)
        return;
    // The log says which way it went, in either mode; a server that logs neither is taken at
    // its deadline.
    const bool expired = loggedAsExpired(m_state.notices, alert->start)
                             .value_or(alert->deadline && now() >= *alert->deadline);
    if (!expired || !m_settings.notifyMac || !m_notifications)
        return;
    const QString title = alert->place.isEmpty() ? u"You missed an alert"_s
                                                 : u"You missed an alert at the "_s + alert->place;
    const QString time =
        QLocale::system().toString(alert->start.toLocalTime().time(), QLocale::ShortFormat);
    m_notifications->post(
        u"missed:"_s + alert->key,
        {title, rawValue(Outcome::expired).toString() + u" \u00b7 "_s + time, Kind::status, 0});
}

void AppStore::prepareToQuit(int waitMs)
{
    if (!m_settings.linkMode) {
        m_sim.endOnQuit(now());
        setState(m_sim.state());
    }
    // Nothing more is to be said after this.
    if (m_timer)
        m_timer->stop();
    if (m_notifications)
        m_notifications->closeAllBeforeExit(waitMs);
}

void AppStore::windowClosed(bool fromTray)
{
    if (!missionUnderWay() || m_toldStillWatching)
        return;
    m_toldStillWatching = true;
    if (!m_settings.notifyMac || !m_notifications)
        return;
    const QString body =
        airborne(m_state.phase)
            ? u"The drone is still in the air. Open Corvane again to follow the flight."_s
            : u"An alert is waiting: answer it here or open Corvane again."_s;
    m_notifications->post(u"still-watching"_s, {fromTray ? u"Corvane keeps watching from the tray"_s
                                                         : u"Corvane keeps watching"_s,
                                                body, Kind::status, 0});
}

void AppStore::record(const MissionRecord &mission)
{
    MissionRecord kept = mission;
    keepFlightNotes(kept);
    QList<MissionRecord> history = m_history;
    history.prepend(kept);
    setHistory(history);
    saveHistory();
}
