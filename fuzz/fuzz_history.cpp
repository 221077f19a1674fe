// "history.json" as the store reads it at start.

#include "RoundTrip.h"
#include "model/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace Qt::Literals::StringLiterals;

auto decode = [](QByteArrayView json) { return Json::decodeHistory(json); };
auto encode = [](const QList<MissionRecord> &history) { return Json::encode(history); };

// Whole documents rarely mutate into a date at the edge of the calendar, so each input also
// stands for the start of an otherwise ordinary record.
QByteArray recordStartingAt(QByteArrayView text)
{
    static const QJsonObject record = [] {
        MissionRecord r;
        r.start = r.end = QDateTime::fromSecsSinceEpoch(1'718'000'000, Qt::UTC);
        return QJsonDocument::fromJson(Json::encode(QList<MissionRecord>{r}))
            .array()
            .first()
            .toObject();
    }();
    QJsonObject edited = record;
    edited.insert(u"start"_s, QString::fromUtf8(text));
    return QJsonDocument(QJsonArray{edited}).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = fuzzInput(data, size);
    checkReadsLikeQt(input, decode);
    checkRoundTrip(input, decode, encode);
    if (size <= 64)
        checkRoundTrip(QByteArrayView(recordStartingAt(input)), decode, encode);
    return 0;
}
