// The share of one core the whole app takes while it idles on the overview (docked, demo mode)
// and while the live page follows a visitor, each over ten seconds of wall time, offscreen.
// The app is made as it starts for real, on a fresh data folder, with the welcome dismissed.
//
//   bench_cpu [overview|live]     (both, in that order, without an argument)
#include "shell/CorvaneApp.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int settleMs = 3000;
constexpr int measureMs = 10000;
constexpr int phaseTimeoutMs = 60000;
constexpr double overviewTargetPercent = 1;
constexpr double liveTargetPercent = 6;

// Seconds of CPU the process (every thread) has used so far.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `ms`.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds; false when it did not within the time-out.
bool runUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(phaseTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        runFor(50);
    }
    return true;
}

// The share of one core used while the event loop runs for the measuring window.
double measurePercent()
{
    // For a profiler attached from outside: what follows is the part measured.
    std::fprintf(stderr, "bench_cpu: measuring\n");
    QElapsedTimer wall;
    const double before = cpuSeconds();
    wall.start();
    runFor(measureMs);
    const double used = cpuSeconds() - before;
    return 100.0 * used / (wall.nsecsElapsed() / 1e9);
}

void report(const char *what, double percent, double target)
{
    std::printf("%s: %.2f %% of one core (target \u2264 %g %%)\n", what, percent, target);
    std::fflush(stdout);
}

bool measureOverview(AppStore &store)
{
    store.setSection(Section::overview);
    runFor(settleMs);
    if (store.state().phase != Phase::docked) {
        std::fprintf(stderr, "bench_cpu: the drone is not docked\n");
        return false;
    }
    report("Overview, docked, demo", measurePercent(), overviewTargetPercent);
    return true;
}

bool measureLive(AppStore &store)
{
    store.simulate(Scenario::driveway);
    if (!runUntil([&] { return store.state().phase == Phase::awaitingApproval; })) {
        std::fprintf(stderr, "bench_cpu: no alert came\n");
        return false;
    }
    store.send(Command::approve);
    if (!runUntil([&] { return store.state().phase == Phase::following; })) {
        std::fprintf(stderr, "bench_cpu: the drone never started following\n");
        return false;
    }
    const double percent = measurePercent();
    if (store.section() != Section::live || store.state().phase != Phase::following) {
        std::fprintf(stderr, "bench_cpu: the flight left the live page or stopped following "
                             "while measured\n");
        return false;
    }
    report("Live page, following, demo", percent, liveTargetPercent);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (!mode.isEmpty() && mode != "overview" && mode != "live") {
        std::fprintf(stderr, "usage: bench_cpu [overview|live]\n");
        return 2;
    }
    // A first start on a data folder of its own, on no real display.
    QTemporaryDir data;
    QTemporaryDir runtime;
    if (!data.isValid() || !runtime.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    CorvaneApp::prepare(app);

    CorvaneApp corvane;
    if (!corvane.claimDataFolder())
        return 1;
    corvane.start();
    AppStore &store = corvane.store();
    // As "Explore in demo mode" leaves it.
    Settings onboarded = store.settings();
    onboarded.onboarded = true;
    store.setSettings(onboarded);
    store.setShowWelcome(false);

    const bool ok =
        (mode == "live" || measureOverview(store)) && (mode == "overview" || measureLive(store));
    return ok ? 0 : 1;
}
