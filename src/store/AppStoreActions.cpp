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
    // The command's effect reaches the app through the state, so poll at once when it is done
    // rather than waiting for the next half-second poll.
    QPointer<AppStore> self(this);
    Link::send(command, m_state.missionId, m_settings, [self] {
        if (self && !self->m_pollInFlight)
            self->poll();
    });
}

void AppStore::setArmed(bool armed)
{
    if (m_settings.linkMode)
        return;
    m_sim.state().armed = armed;
    m_sim.log(armed ? Notice::make(u"System armed"_s, Notice::Level::good, now())
                    : Notice::make(u"System disarmed \u2014 detections will be logged only"_s,
                                   Notice::Level::caution, now()));
    setState(m_sim.state());
}

void AppStore::simulate(Scenario scenario)
{
    if (m_settings.linkMode)
        return;
    m_sim.trigger(scenario, now());
    setState(m_sim.state());
}

void AppStore::phaseChanged(Phase from, Phase to)
{
    if (to == Phase::awaitingApproval) {
        notifyDetection();
        Q_EMIT attentionRequested();
    }
    if (from == Phase::awaitingApproval) {
        m_remindedAlert.reset();
        if (m_notifications)
            m_notifications->closeAll(DesktopNotifications::Kind::alert);
    }
    if (to == Phase::launching)
        setSection(Section::live);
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
