// Measures the simulator's tick while it follows a visitor (gusts arriving as they fall due)
// and the three rehearsals that seed the demo history, each beside its target.

#include "Median.h"
#include "simulator/Simulator.h"

#include <QDateTime>
#include <QList>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double tickSeconds = 0.05;
constexpr int tickCount = 200'000; // 10,000 simulated seconds: a few hundred gusts
constexpr int rounds = 15;

// A drone on station 15 m behind a visitor who stands still inside the grounds, with a battery
// that never calls it home, so every tick is an ordinary following tick.
Simulator followingSimulator(const QDateTime &start)
{
    LiveState state = LiveState::initial();
    state.phase = Phase::following;
    state.missionId = QStringLiteral("M-1");
    state.missionStart = start;
    state.drone.pos = P{74, 45};
    state.drone.altitude = 15;
    state.visitor = Visitor{
        P{74, 30}, QStringLiteral("Unknown person"), 0.9, QStringLiteral("front"), true, {}};
    Settings settings;
    settings.returnBattery = 0;
    Simulator simulator(state, settings);
    simulator.seed(42);
    return simulator;
}

double stepMicroseconds()
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QList<QDateTime> times;
    times.reserve(tickCount);
    for (int i = 1; i <= tickCount; ++i)
        times.append(start.addMSecs(qint64(i) * 50));

    std::vector<double> perTick;
    for (int round = 0; round < rounds; ++round) {
        Simulator simulator = followingSimulator(start);
        const auto begin = Clock::now();
        for (const QDateTime &at : std::as_const(times))
            simulator.step(tickSeconds, at);
        const std::chrono::duration<double, std::micro> spent = Clock::now() - begin;
        if (simulator.state().phase != Phase::following)
            std::fprintf(stderr, "the drone stopped following\n");
        perTick.push_back(spent.count() / tickCount);
    }
    return median(perTick);
}

double rehearseMilliseconds()
{
    const QDate today = QDate::currentDate();
    const QDateTime driveway(today.addDays(-1), QTime(22, 47), Qt::LocalTime);
    const QDateTime garden(today.addDays(-2), QTime(6, 12), Qt::LocalTime);
    const QDateTime front(today.addDays(-4), QTime(19, 31), Qt::LocalTime);
    const Settings settings;

    std::vector<double> totals;
    for (int round = 0; round < rounds; ++round) {
        const auto begin = Clock::now();
        const auto a =
            Simulator::rehearse(Scenario::driveway, 9.0, std::nullopt, driveway, settings);
        const auto b = Simulator::rehearse(Scenario::garden, 6.0, 70.0, garden, settings);
        const auto c =
            Simulator::rehearse(Scenario::front, std::nullopt, std::nullopt, front, settings);
        const std::chrono::duration<double, std::milli> spent = Clock::now() - begin;
        if (!a || !b || !c)
            std::fprintf(stderr, "a rehearsal did not finish\n");
        totals.push_back(spent.count());
    }
    return median(totals);
}

} // namespace

int main()
{
    std::printf("Simulator::step while following with gusts due: %.3f µs per tick "
                "(target ≤ 0.5 µs)\n",
                stepMicroseconds());
    std::printf("rehearse of the three seed missions: %.2f ms (target ≤ 20 ms)\n",
                rehearseMilliseconds());
    return 0;
}
