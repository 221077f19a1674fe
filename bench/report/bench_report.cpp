// Times `corvane --report` from the command line, start to exit, for a 3-minute mission: the
// PDF beside its target, and the CSV of the same mission for comparison.

#include "Median.h"
#include "model/JsonCoding.h"
#include "simulator/Simulator.h"
#include "store/DataFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rounds = 11;
constexpr double missionSeconds = 180;
constexpr double sampleSeconds = 0.5;

// `path` walked again at an even pace in `count` points, from its first point to its last.
QList<P> resampled(const QList<P> &path, qsizetype count)
{
    QList<P> out;
    for (qsizetype i = 0; i < count; ++i) {
        const double at = double(i) * double(path.size() - 1) / double(count - 1);
        const qsizetype before = std::min(qsizetype(at), path.size() - 2);
        const double k = at - double(before);
        const P a = path[before];
        const P b = path[before + 1];
        out.append(P{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
    }
    return out;
}

// A flight that follows the visitor off the driveway, drawn out to three minutes with a sample
// every half second, as a mission that long records them.
MissionRecord threeMinuteMission()
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'718'000'000, Qt::UTC);
    MissionRecord record = *Simulator::rehearse(Scenario::driveway, 9.0, std::nullopt, start, {});
    const double stretch = missionSeconds / (record.start.msecsTo(record.end) / 1000.0);
    record.end = record.start.addSecs(qint64(missionSeconds));
    for (Notice &notice : record.notices)
        notice.time = record.start.addMSecs(qint64(record.start.msecsTo(notice.time) * stretch));
    const auto samples = [](double seconds) { return qsizetype(seconds / sampleSeconds); };
    record.visitorPath = resampled(record.visitorPath, samples(missionSeconds - 20));
    record.dronePath = resampled(record.dronePath, samples(missionSeconds - 12));
    return record;
}

// Milliseconds from starting the program to its exit.
double run(const QString &output)
{
    QElapsedTimer clock;
    clock.start();
    QProcess corvane;
    corvane.start(QStringLiteral(CORVANE_PROGRAM),
                  {u"--report"_s, u"latest"_s, u"--output"_s, output});
    if (!corvane.waitForFinished(30000) || corvane.exitCode() != 0) {
        std::fprintf(stderr, "the report was not written: %s\n",
                     corvane.readAllStandardError().constData());
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double medianRun(const QString &output)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(run(output));
    return median(times);
}

} // namespace

int main()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const MissionRecord record = threeMinuteMission();
    DataFolder::replace(DataFolder::filePath(u"history.json"_s), Json::encode({record}));

    const double pdf = medianRun(home.filePath(u"report.pdf"_s));
    const double csv = medianRun(home.filePath(u"samples.csv"_s));
    std::printf("report of a 3-minute mission (%lld + %lld points, %lld notices), from the "
                "command line to exit: PDF %.1f ms (target ≤ 300 ms)\n",
                qlonglong(record.visitorPath.size()), qlonglong(record.dronePath.size()),
                qlonglong(record.notices.size()), pdf);
    std::printf("  the same as CSV %.1f ms (for information)\n", csv);
    return 0;
}
