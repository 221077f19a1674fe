#include "store/AppStore.h"
#include "store/DesktopNotifications.h"

using namespace Qt::Literals::StringLiterals;

void AppStore::send(Command command)
{
    if (!m_settings.linkMode) {
        m_sim.send(command, now());
        setState(m_sim.state());
        return;
    }
    sendToServer(command, m_state.missionId);
}

void AppStore::setArmed(bool armed)
{
    const Command command = armed ? Command::arm : Command::disarm;
    if (!m_settings.linkMode) {
        m_sim.send(command, now());
        setState(m_sim.state());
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
    setState(m_sim.state());
}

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
        notifyDetection();
        Q_EMIT attentionRequested();
    }
    if (from == Phase::awaitingApproval) {
        m_remindedAlert.reset();
        m_alertCameras.clear();
        if (m_notifications)
            m_notifications->closeAll(DesktopNotifications::Kind::alert);
    }
    if (to == Phase::launching)
        setSection(Section::live);
}

void AppStore::record(const MissionRecord &mission)
{
    QList<MissionRecord> history = m_history;
    history.prepend(mission);
    setHistory(history);
    saveHistory();
}
