// Measures one demo-mode tick of the store while the drone follows a visitor: the simulator's
// step, the copy of its state and the check for a change, beside its target.

#include "Median.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 tickMs = 50;
constexpr int ticksPerBatch = 20;
constexpr int batches = 2000;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'718'000'000, Qt::UTC);
    StoreClocks::Monotonic monotonic;
    AppStore store(StoreClocks{[&now] { return now; }, [&monotonic] { return monotonic; }});
    // A battery that never calls the drone home, so every mission follows until the visitor
    // has gone.
    Settings settings = store.settings();
    settings.returnBattery = 0;
    store.setSettings(settings);
    const auto tick = [&] {
        now = now.addMSecs(tickMs);
        monotonic += std::chrono::milliseconds(tickMs);
        store.tick();
    };

    // Batches of ticks timed only while the drone follows; a mission that ends makes way for
    // the next.
    std::vector<double> perTick;
    while (perTick.size() < batches) {
        if (store.state().phase == Phase::docked) {
            store.simulate(Scenario::driveway);
            store.send(Command::approve);
        }
        while (store.state().phase != Phase::following && store.state().phase != Phase::docked)
            tick();
        const auto begin = Clock::now();
        for (int i = 0; i < ticksPerBatch; ++i)
            tick();
        const std::chrono::duration<double, std::micro> spent = Clock::now() - begin;
        if (store.state().phase == Phase::following)
            perTick.push_back(spent.count() / ticksPerBatch);
    }
    std::printf("demo-mode store tick while following: %.2f µs (target ≤ 5 µs)\n", median(perTick));
    return 0;
}
