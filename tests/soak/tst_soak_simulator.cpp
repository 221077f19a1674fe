// Hours of simulated missions with random scenarios, commands, arming and settings, checking
// after every 0.05 s step that each value stays in its range and that every mission ends in
// exactly one record of its own.
//
// CORVANE_SOAK_HOURS sets the simulated span (default 24); CORVANE_SOAK_SEED replays a run.

#include "SoakEnvironment.h"
#include "model/DateCoding.h"
#include "simulator/Simulator.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <optional>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same step in two units: the simulator gets the seconds, the clock the milliseconds. Change
// both together, or the missions drift from their timestamps.
constexpr double stepSeconds = 0.05;
constexpr qint64 stepMs = 50;
constexpr qsizetype liveLogLength = 40;
constexpr qsizetype trailLength = 160;

bool isFinite(double v)
{
    return std::isfinite(v);
}

bool isFinite(P p)
{
    return isFinite(p.x) && isFinite(p.y);
}

// Both ends count as inside. NaN fails both comparisons, so it is out of every range.
bool within(double v, double low, double high)
{
    return v >= low && v <= high;
}

QString missionIdFor(const QDateTime &start)
{
    const qint64 seconds = start.toSecsSinceEpoch();
    // The second remainder keeps the number from going negative for dates before 1970: -1 gives
    // 999999. The test's clock starts at 1'700'000'000, which gives 0, so a mission started 20 s
    // later is M-20, without padding. Numbers repeat after 1'000'000 s, about 11.6 days.
    return u"M-"_s + QString::number((seconds % 1'000'000 + 1'000'000) % 1'000'000);
}

// The random user: picks the scenarios, the moments and the settings.
class Player {
public:
    // All draws come from one generator in call order, so an added or moved draw changes
    // everything after it for a given seed.
    explicit Player(quint64 seed)
        : m_random(seed)
    {}

    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // Whole steps of the settings screen's sliders, anywhere in their ranges.
    Settings settings()
    {
        Settings s;
        // Each value is drawn on its own, so a flight height of 10 can meet a minimum height of
        // 20.
        s.flightHeight = whole(10, 30);
        s.minimumHeight = whole(8, 20);
        s.followDistance = whole(8, 30);
        s.boundaryBuffer = whole(2, 15);
        s.returnBattery = whole(20, 50);
        s.maxWindKmh = whole(15, 38);
        s.approvalSeconds = whole(30, 120);
        s.tracking = chance(0.5) ? TrackingMode::own : TrackingMode::native;
        return s;
    }

    template <typename E>
    E pick()
    {
        const auto &cases = allCases<E>();
        return cases[size_t(whole(0, int(cases.size()) - 1))];
    }

private:
    std::mt19937_64 m_random;
};

} // namespace

// Keeps its own account of the mission beside the simulator's. The test sets m_openMission and
// m_openedAt when it triggers an alert, the finish callback fills m_finished, and
// bookkeepingProblem matches the two and closes the mission. problemWith only reads the
// simulator's state.
class SoakSimulatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hoursOfRandomMissionsKeepEveryValueInRange();

private:
    // Why the simulator's picture breaks an invariant, or empty.
    QString problemWith(const Simulator &sim) const;
    // Not const: it uses up m_finished and closes m_openMission, so it has to run after each
    // action and each step.
    QString bookkeepingProblem(const Simulator &sim);

    std::optional<QString> m_openMission;
    QDateTime m_openedAt;
    QList<MissionRecord> m_finished;
    int m_missions = 0;
    QMap<Outcome, int> m_outcomes;
};

QString SoakSimulatorTest::problemWith(const Simulator &sim) const
{
    const LiveState &s = sim.state();
    const DroneState &d = s.drone;
    const Settings &settings = sim.settings();

    if (!isFinite(d.pos) || !isFinite(d.altitude) || !isFinite(d.heading) || !isFinite(d.speed)
        || !isFinite(d.battery) || !isFinite(d.signal) || !isFinite(s.windKmh)
        || !isFinite(s.gustKmh))
        return u"a value that is not finite"_s;
    if (!within(d.battery, 0, 100))
        return u"battery %1"_s.arg(d.battery);
    if (!within(d.altitude, 0, settings.cruiseHeight()))
        return u"altitude %1 with cruise height %2"_s.arg(d.altitude).arg(settings.cruiseHeight());
    // Settings change only between missions here, so once up the drone keeps the height.
    const bool cruising =
        airborne(s.phase) && s.phase != Phase::launching && s.phase != Phase::landing;
    if (cruising && d.altitude < settings.minimumHeight)
        return u"altitude %1 below the minimum %2"_s.arg(d.altitude).arg(settings.minimumHeight);
    if (!within(d.signal, 0.55, 1))
        return u"signal %1"_s.arg(d.signal);
    if (!within(s.windKmh, 3, 26))
        return u"wind %1"_s.arg(s.windKmh);
    if (s.gustKmh < 0)
        return u"gust %1"_s.arg(s.gustKmh);
    if (d.speed < 0)
        return u"speed %1"_s.arg(d.speed);

    if (airborne(s.phase)) {
        const Simulator::Bounds box = sim.bounds();
        const double buffer = settings.boundaryBuffer;
        if (!within(d.pos.x, box.minX + buffer, box.maxX - buffer)
            || !within(d.pos.y, box.minY + buffer, box.maxY - buffer))
            return u"drone at (%1, %2) outside the flight box"_s.arg(d.pos.x).arg(d.pos.y);
    }

    if (s.notices.size() > liveLogLength)
        return u"%1 notices in the live log"_s.arg(s.notices.size());
    if (d.trail.size() > trailLength)
        return u"%1 points in the drone's trail"_s.arg(d.trail.size());
    // Trails only grow at their end, so the newest point is the only one not yet seen.
    if (!d.trail.isEmpty() && !isFinite(d.trail.last()))
        return u"a trail point that is not finite"_s;
    if (s.visitor) {
        const Visitor &v = *s.visitor;
        if (!isFinite(v.pos) || !within(v.confidence, 0, 1))
            return u"visitor at (%1, %2), confidence %3"_s.arg(v.pos.x).arg(v.pos.y).arg(
                v.confidence);
        if (v.trail.size() > trailLength)
            return u"%1 points in the visitor's trail"_s.arg(v.trail.size());
        if (!v.trail.isEmpty() && !isFinite(v.trail.last()))
            return u"a visitor trail point that is not finite"_s;
    }
    return {};
}

// A mission is open exactly while the live state carries its id, and its one record arrives in
// the call that closes it.
QString SoakSimulatorTest::bookkeepingProblem(const Simulator &sim)
{
    for (const MissionRecord &r : std::as_const(m_finished)) {
        if (!m_openMission)
            return u"a record for %1 with no mission open"_s.arg(r.id);
        if (r.id != *m_openMission)
            return u"a record for %1 while %2 was open"_s.arg(r.id, *m_openMission);
        // A record keeps its dates in whole seconds, as the history file does.
        if (r.start != wholeSecond(m_openedAt) || r.end < r.start)
            return u"record %1 runs from %2 to %3"_s.arg(r.id, r.start.toString(Qt::ISODate),
                                                         r.end.toString(Qt::ISODate));
        if (r.notices.isEmpty()
            || !r.notices.first().text.endsWith(u" camera: someone you don't know"_s))
            return u"record %1 does not begin with its camera's notice"_s.arg(r.id);
        if (!isFinite(r.batteryUsed) || r.batteryUsed < 0 || !isFinite(r.maxDistanceFromPad)
            || r.maxDistanceFromPad < 0)
            return u"record %1 used %2 % and went %3 m"_s.arg(r.id)
                .arg(r.batteryUsed)
                .arg(r.maxDistanceFromPad);
        m_openMission.reset();
        ++m_outcomes[r.outcome];
    }
    m_finished.clear();
    if (sim.state().missionId != m_openMission)
        return u"the live mission is %1 but %2 is open"_s.arg(
            sim.state().missionId.value_or(u"none"_s), m_openMission.value_or(u"none"_s));
    return {};
}

void SoakSimulatorTest::hoursOfRandomMissionsKeepEveryValueInRange()
{
    const double hours = Soak::number("CORVANE_SOAK_HOURS", 24);
    const quint64 seed = Soak::seed();
    Player player(seed);

    // The player's first draws go into these settings, and the simulator then gets the same seed,
    // so one number replays both.
    Simulator sim(LiveState::initial(), player.settings());
    sim.seed(seed);
    sim.setOnFinish([this](const MissionRecord &record) { m_finished.append(record); });
    // A fixed start, not the present time, gives a replayed run the same ids and timestamps.
    QDateTime clock = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

    // Per mission: when the user answers the alert, and how busy they are with commands.
    double idleLeft = player.uniform(0, 30);
    double commandRate = 0;
    const qint64 steps = qint64(hours * 3600 / stepSeconds);
    QString lastAction = u"start"_s;

    for (qint64 i = 0; i < steps; ++i) {
        clock = clock.addMSecs(stepMs);
        const Phase phase = sim.state().phase;

        if (phase == Phase::docked) {
            idleLeft -= stepSeconds;
            if (idleLeft <= 0) {
                // Between missions the user may change any setting and flip the arming switch.
                if (player.chance(0.5))
                    sim.setSettings(player.settings());
                sim.state().armed = !player.chance(0.1);
                const Scenario scenario = player.pick<Scenario>();
                // Set before trigger, so a record that arrives during that call finds its mission
                // open. A mission is expected whether or not armed is set.
                m_openMission = missionIdFor(clock);
                m_openedAt = clock;
                ++m_missions;
                lastAction = u"trigger %1"_s.arg(rawValue(scenario));
                sim.trigger(scenario, clock);
                idleLeft = player.uniform(0, 60);
                // Commands per second: none, one in 30 s or one in 5 s. At 1/5, each step has a
                // chance of 0.2 * 0.05 = 0.01.
                const double rates[] = {0, 1.0 / 30, 1.0 / 5};
                commandRate = rates[player.whole(0, 2)];
            }
        } else if (phase == Phase::awaitingApproval && commandRate == 0) {
            // A quiet user approves most alerts at some moment of the wait; some run out.
            if (player.chance(stepSeconds / (sim.settings().approvalSeconds * 0.6))) {
                // With approvalSeconds at 60 the mean delay is 36 s, so if the wait lasts the full
                // 60 s, about 19 in 100 such alerts run out.
                lastAction = u"approve"_s;
                sim.send(Command::approve, clock);
            }
        } else if (player.chance(commandRate * stepSeconds)) {
            const Command command = player.pick<Command>();
            lastAction = u"send %1"_s.arg(rawValue(command));
            sim.send(command, clock);
        } else if (player.chance(stepSeconds / 300)) {
            // An alert for another camera arrives during the mission and must change nothing.
            lastAction = u"trigger during a mission"_s;
            // m_openMission stays as it is, so the check below fails if this alert replaces the
            // mission's id.
            sim.trigger(player.pick<Scenario>(), clock);
        }
        // Checked before the step too, so that a mission closed by the action itself is matched
        // first. A problem found here skips the step and keeps its message.
        QString problem = bookkeepingProblem(sim);

        if (problem.isEmpty()) {
            sim.step(stepSeconds, clock);
            problem = bookkeepingProblem(sim);
        }
        if (problem.isEmpty())
            problem = problemWith(sim);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(u"%1 after %2 s (seed %3, phase %4, mission %5, last action %6)"_s.arg(
                     problem, QString::number(double(i + 1) * stepSeconds), QString::number(seed),
                     rawValue(sim.state().phase), QString::number(m_missions), lastAction)));
    }
    QStringList outcomes;
    for (auto it = m_outcomes.constBegin(); it != m_outcomes.constEnd(); ++it)
        outcomes << u"%1 \u00d7 \"%2\""_s.arg(it.value()).arg(rawValue(it.key()));
    qInfo("%d missions in %g simulated hours (seed %llu): %s", m_missions, hours,
          static_cast<unsigned long long>(seed), qPrintable(outcomes.join(u", "_s)));
    // A very short span can end before the first idle wait of up to 30 s does, and then fails
    // here.
    QVERIFY(m_missions > 0);
}

QTEST_APPLESS_MAIN(SoakSimulatorTest)
#include "tst_soak_simulator.moc"
