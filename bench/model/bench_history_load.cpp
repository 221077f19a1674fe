// Measures reading a full history file of 200 missions from its bytes, as the store does at
// every start, on one core, beside its target.

#include "Median.h"
#include "OneCore.h"
#include "model/JsonCoding.h"
#include "simulator/Simulator.h"

#include <cstdio>

namespace {

constexpr qsizetype recordCount = 200;
constexpr int rounds = 31;

// Missions as the simulator records them: flights approved after a few seconds and sent home
// or left to follow the visitor off the grounds, and alerts that ran out, one every few hours.
QList<MissionRecord> history()
{
    const QDateTime newest = QDateTime::fromSecsSinceEpoch(1'718'000'000, Qt::UTC);
    const Settings settings;
    QList<MissionRecord> out;
    for (qsizetype i = 0; out.size() < recordCount; ++i) {
        const Scenario scenario = allCases<Scenario>()[size_t(i % 3)];
        const std::optional<double> approve =
            i % 4 == 3 ? std::nullopt : std::optional<double>(3.0 + double(i % 7));
        const std::optional<double> home =
            i % 2 ? std::optional<double>(25.0 + double(i % 50)) : std::nullopt;
        if (auto r =
                Simulator::rehearse(scenario, approve, home, newest.addSecs(-i * 9000), settings)) {
            r->demo = false;
            out.append(*r);
        }
    }
    return out;
}

} // namespace

int main()
{
    if (!pinToOneCore()) {
        std::fprintf(stderr, "could not keep to one core\n");
        return 1;
    }
    const QList<MissionRecord> records = history();
    // As the store reads it from its folder: with room behind the bytes for the parser.
    const QByteArray encoded = Json::encode(records);
    QByteArray file;
    file.reserve(encoded.size() + Json::readPadding);
    file.append(encoded);
    const Decoded<QList<MissionRecord>> check = Json::decodeHistory(file);
    // The file keeps whole seconds, so it is the bytes that must come back.
    if (!check || Json::encode(check.value()) != file) {
        std::fprintf(stderr, "the history does not read back\n");
        return 1;
    }
    qsizetype points = 0;
    for (const MissionRecord &r : records)
        points += r.dronePath.size() + r.visitorPath.size();

    qsizetype sink = 0;
    const double load = medianTime<std::milli>(
        rounds, 1, [&] { sink += Json::decodeHistory(file).value().size(); });
    const double save =
        medianTime<std::milli>(rounds, 1, [&] { sink += Json::encode(records).size(); });
    std::printf("history of %lld missions (%lld points, %lld KiB) on one core: load %.2f ms "
                "(target ≤ 6 ms), encode %.2f ms\n",
                qlonglong(records.size()), qlonglong(points), qlonglong(file.size() / 1024), load,
                save);
    return sink > 0 ? 0 : 1;
}
