// Measures reading a full history file of 200 missions from its bytes, as the store does at
// every start, on one core, beside its target.

#include "Median.h"
#include "OneCore.h"
#include "RecordedHistory.h"
#include "model/JsonCoding.h"

#include <cstdio>

namespace {

constexpr qsizetype recordCount = 200;
constexpr int rounds = 31;

} // namespace

int main()
{
    if (!pinToOneCore()) {
        std::fprintf(stderr, "could not keep to one core\n");
        return 1;
    }
    const QList<MissionRecord> records = recordedHistory(recordCount);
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
