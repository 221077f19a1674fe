#include "SimulationPlayer.h"

#include "model/SafetyRules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int tickMs = 50;
// The simulator's physics stay stable only in small steps.
constexpr double maxSliceSeconds = 0.05;
// A stalled or suspended process picks up where it was instead of replaying the whole gap.
constexpr double maxGapSeconds = 5.0;
// Left over from cutting a gap into slices: too little to be worth a step.
constexpr double negligibleSeconds = 1e-9;

} // namespace

namespace {

LiveState startingState(const KeptSettings &kept)
{
    LiveState state = LiveState::initial();
    state.armed = kept.armed;
    return state;
}

Settings enforcing(const SafetySettings &safety)
{
    Settings settings;
    static_cast<SafetySettings &>(settings) = safety;
    return settings;
}

} // namespace

SimulationPlayer::SimulationPlayer(double speed, KeptFile file, QObject *parent)
    : QObject(parent)
    , m_clock(speed)
    , m_file(std::move(file))
    , m_kept(m_file.load(LiveState::initial().site.cameras))
    , m_simulator(startingState(m_kept), enforcing(m_kept.settings))
{
    m_simulator.setOnFinish([this](const MissionRecord &mission) { record(mission); });
    // Snoozes and the arming schedule keep to the wall clock, whatever the speed.
    m_simulator.setWallClock(
        [this](const QDateTime &simulated) { return m_clock.wallTime(simulated); });
    m_simulator.keepSchedule(now(), m_kept.armedAt);
    keepIfChanged();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &SimulationPlayer::tick);
}

void SimulationPlayer::schedule(Scenario scenario, std::optional<double> everySeconds)
{
    m_schedule.emplace(scenario, everySeconds);
    trigger(scenario);
}

void SimulationPlayer::start()
{
    m_realTime.start();
    m_lastTickNs = 0;
    m_timer.start();
}

LiveState SimulationPlayer::state() const
{
    LiveState state = m_simulator.state();
    state.settingsRevision = m_kept.settingsRevision;
    if (state.missionStart)
        state.missionStart = m_clock.wallTime(*state.missionStart);
    if (state.approvalDeadline)
        state.approvalDeadline = m_clock.wallTime(*state.approvalDeadline);
    for (Notice &notice : state.notices)
        notice = onWallClock(notice);
    // What the dates above are measured against, so that a client whose clock is off still
    // counts the time left right.
    state.now = m_clock.wallTime(now());
    return state;
}

void SimulationPlayer::trigger(Scenario scenario)
{
    m_simulator.trigger(scenario, now());
}

void SimulationPlayer::send(Command command, const QString &by)
{
    m_simulator.send(command, now(), by);
    keepIfChanged();
}

void SimulationPlayer::setArmed(bool armed, const QString &by)
{
    send(armed ? Command::arm : Command::disarm, by);
}

bool SimulationPlayer::setCameraOnline(QStringView id, bool online)
{
    return m_simulator.setCameraOnline(id, online);
}

void SimulationPlayer::setWind(double kmh)
{
    m_simulator.state().windKmh = kmh;
}

void SimulationPlayer::setBattery(double percent)
{
    m_simulator.state().drone.battery = percent;
}

std::optional<DecodeError> SimulationPlayer::setSettings(const SafetySettings &settings)
{
    if (std::optional<DecodeError> problem =
            SafetyRules::problem(settings, m_simulator.state().site.cameras))
        return problem;
    if (settings == m_kept.settings)
        return std::nullopt;
    Settings changed = m_simulator.settings();
    static_cast<SafetySettings &>(changed) = settings;
    m_simulator.setSettings(changed);
    ++m_kept.settingsRevision;
    keep();
    return std::nullopt;
}

void SimulationPlayer::keep()
{
    m_kept.settings = m_simulator.settings();
    m_kept.armed = m_simulator.state().armed;
    m_kept.armedAt = m_simulator.armedAt();
    m_file.save(m_kept);
}

void SimulationPlayer::keepIfChanged()
{
    if (m_simulator.state().armed != m_kept.armed || m_simulator.armedAt() != m_kept.armedAt)
        keep();
}

void SimulationPlayer::tick()
{
    const qint64 nowNs = m_realTime.nsecsElapsed();
    const double wholeGap = double(nowNs - m_lastTickNs) / 1e9;
    const double realGap = std::min(wholeGap, maxGapSeconds);
    m_lastTickNs = nowNs;
    m_clock.skip(wholeGap - realGap);
    double left = realGap * m_clock.speed();
    while (left > negligibleSeconds) {
        const double slice = std::min(left, maxSliceSeconds);
        left -= slice;
        m_clock.advance(slice);
        m_simulator.step(slice, now());
        if (m_schedule && m_schedule->advance(slice))
            m_simulator.trigger(m_schedule->scenario(), now());
    }
    // An edge of the arming schedule arms or disarms the system from inside a step.
    keepIfChanged();
}

// A record is put on the wall clock as it is kept, when all its dates are in the past.
void SimulationPlayer::record(MissionRecord mission)
{
    mission.start = m_clock.wallTime(mission.start);
    mission.end = m_clock.wallTime(mission.end);
    for (Notice &notice : mission.notices)
        notice = onWallClock(notice);
    m_history.prepend(std::move(mission));
    if (m_history.size() > historyLength)
        m_history.resize(historyLength);
}

Notice SimulationPlayer::onWallClock(Notice notice) const
{
    notice.time = m_clock.wallTime(notice.time);
    return notice;
}
