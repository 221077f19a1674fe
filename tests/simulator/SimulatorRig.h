#pragma once

#include "simulator/Simulator.h"

#include <QStringList>
#include <QTest>

#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(P)
Q_DECLARE_METATYPE(TrackingMode)
Q_DECLARE_METATYPE(Notice::Level)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<Outcome>)

inline char *toString(Phase phase)
{
    return qstrdup(rawValue(phase).toUtf8().constData());
}

inline char *toString(Outcome outcome)
{
    return qstrdup(rawValue(outcome).toUtf8().constData());
}

inline char *toString(const P &p)
{
    return qstrdup(QByteArray("(" + QByteArray::number(p.x, 'g', 17) + ", "
                              + QByteArray::number(p.y, 'g', 17) + ")")
                       .constData());
}

inline double distanceBetween(P a, P b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A simulator with repeatable draws, a clock that only the test moves, and every finished
// record kept in order.
class SimulatorRig {
public:
    static QDateTime startTime() { return QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC); }

    explicit SimulatorRig(LiveState state = LiveState::initial(), Settings settings = {},
                          quint64 seed = 7)
        : sim(std::move(state), std::move(settings))
        , clock(startTime())
    {
        sim.seed(seed);
        sim.setOnFinish([this](const MissionRecord &record) { records.append(record); });
    }
    SimulatorRig(const SimulatorRig &) = delete;
    SimulatorRig &operator=(const SimulatorRig &) = delete;

    void trigger(Scenario scenario) { sim.trigger(scenario, clock); }
    void send(Command command) { sim.send(command, clock); }

    void tick(double dt = 0.1)
    {
        clock = clock.addMSecs(std::llround(dt * 1000));
        sim.step(dt, clock);
    }

    void run(double seconds, double dt = 0.1)
    {
        for (long i = std::lround(seconds / dt); i > 0; --i)
            tick(dt);
    }

    // Ticks until done() holds, at most limitSeconds of simulated time; tells whether it held.
    bool runUntil(const std::function<bool()> &done, double limitSeconds = 900, double dt = 0.1)
    {
        for (long i = std::lround(limitSeconds / dt); i > 0; --i) {
            if (done())
                return true;
            tick(dt);
        }
        return done();
    }

    bool runUntilPhase(Phase phase, double limitSeconds = 900)
    {
        return runUntil([&] { return sim.state().phase == phase; }, limitSeconds);
    }

    // The live log's texts, newest first.
    QStringList liveTexts() const { return texts(sim.state().notices); }
    QStringList missionTexts() const { return texts(sim.missionNotices()); }

    static QStringList texts(const QList<Notice> &notices)
    {
        QStringList out;
        for (const Notice &n : notices)
            out << n.text;
        return out;
    }

    Simulator sim;
    QDateTime clock;
    QList<MissionRecord> records;
};

// A mission already under way on the demo site: the drone at `drone` and 15 m up, the visitor
// (when given) standing still at `visitor`, since no route was handed out.
inline LiveState missionUnderWay(Phase phase, P drone, std::optional<P> visitor)
{
    LiveState state = LiveState::initial();
    state.phase = phase;
    state.missionId = QStringLiteral("M-1");
    state.missionStart = SimulatorRig::startTime();
    state.drone.pos = drone;
    state.drone.altitude = airborne(phase) ? 15 : 0;
    if (visitor)
        state.visitor = Visitor{
            *visitor, QStringLiteral("Unknown person"), 0.9, QStringLiteral("front"), true, {}};
    return state;
}
