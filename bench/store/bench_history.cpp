// Measures saving and loading a full history file of 200 missions, through the store's data
// folder, its background writer and the file form, each beside its target.

#include "Median.h"
#include "RecordedHistory.h"
#include "model/JsonCoding.h"
#include "store/DataFolder.h"
#include "store/FileWriter.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype recordCount = 200;
constexpr int rounds = 21;

// The median of `rounds` single runs.
template <typename Work>
double milliseconds(Work &&work)
{
    return medianTime<std::milli>(rounds, 1, work);
}

} // namespace

int main()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QList<MissionRecord> records = recordedHistory(recordCount);
    qsizetype points = 0;
    qsizetype notices = 0;
    for (const MissionRecord &r : records) {
        points += r.dronePath.size() + r.visitorPath.size();
        notices += r.notices.size();
    }

    // The save as the store makes it: the main thread hands a copy of the list to the writer,
    // whose thread then encodes it and replaces the file, ending in an fdatasync whose cost is
    // the disk's. Each step is timed alone as well.
    bool ok = true;
    QByteArray encoded;
    const double encode = milliseconds([&] { encoded = Json::encode(records); });
    const double write = milliseconds(
        [&] { ok &= DataFolder::replace(DataFolder::filePath(u"history.json"_s), encoded); });
    FileWriter writer;
    std::vector<double> handOvers;
    const double background = milliseconds([&] {
        const auto begin = Clock::now();
        // The store hands over its newest 200 records, a list of its own.
        writer.save(u"history.json"_s,
                    [copy = records.first(recordCount)] { return Json::encode(copy); });
        const std::chrono::duration<double, std::milli> spent = Clock::now() - begin;
        handOvers.push_back(spent.count());
        writer.wait();
    });
    const double save = median(handOvers);
    std::optional<QByteArray> file;
    const double read = milliseconds([&] { file = DataFolder::read(u"history.json"_s); });
    const double decode = milliseconds([&] {
        const Decoded<QList<MissionRecord>> history = Json::decodeHistory(file.value_or(""));
        ok &= history && history.value().size() == recordCount;
    });
    const double load = milliseconds([&] {
        const std::optional<QByteArray> bytes = DataFolder::read(u"history.json"_s);
        const Decoded<QList<MissionRecord>> history = Json::decodeHistory(bytes.value_or(""));
        ok &= history && history.value().size() == recordCount;
    });
    if (!ok || !file || *file != encoded) {
        std::fprintf(stderr, "the history did not save and load whole\n");
        return 1;
    }
    std::printf("history of %lld missions (%lld points, %lld notices, %lld KiB): save %.3f ms "
                "on the main thread (target ≤ 10 ms)\n",
                qlonglong(records.size()), qlonglong(points), qlonglong(notices),
                qlonglong(encoded.size() / 1024), save);
    std::printf("  then on the writer's thread %.2f ms: encode %.2f ms, the atomic write with its "
                "fdatasync %.2f ms\n",
                background, encode, write);
    std::printf("history of %lld missions: load %.2f ms (target ≤ 10 ms)\n",
                qlonglong(records.size()), load);
    // Large histories are read in parts on up to four threads.
    std::printf("  read %.2f ms, then decode %.2f ms (this machine has %u cores)\n", read, decode,
                std::thread::hardware_concurrency());
    return 0;
}
