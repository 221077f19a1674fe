// Measures the wire form of a full live state, as every poll decodes it and the server encodes
// it: two 160-point trails and a full log of 40 notices, on one core, each beside its target.

#include "Median.h"
#include "OneCore.h"
#include "model/JsonCoding.h"

#include <QDateTime>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int runsPerRound = 2000;
constexpr int rounds = 15;

// The busiest picture a poll brings: a mission long under way, both trails at their limit and
// the live log full.
LiveState fullState()
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'718'000'000, Qt::UTC);
    LiveState s = LiveState::initial();
    s.phase = Phase::following;
    s.missionId = u"M-000123"_s;
    s.missionStart = start;
    s.drone.pos = P{61.25, 38.5};
    s.drone.altitude = 15;
    s.drone.heading = -131.8;
    s.drone.speed = 2.61;
    s.drone.battery = 71.4;
    s.drone.signal = 0.912;
    Visitor v{P{52.1, 27.9}, u"Unknown person"_s, 0.8731, u"driveway"_s, true, {}};
    for (int i = 0; i < 160; ++i) {
        s.drone.trail.append(P{40.0 + i * 0.137, 60.0 - i * 0.141});
        v.trail.append(P{30.0 + i * 0.131, 20.0 + i * 0.049});
    }
    s.visitor = v;
    s.windKmh = 12.37;
    s.gustKmh = 4.2;
    s.trackingMode = u"own"_s;
    const QString texts[] = {u"Gust of 31 km/h — recovered and back on station"_s,
                             u"Following at 15 m"_s,
                             u"At your boundary — holding inside the 5 m buffer"_s,
                             u"Visitor has crossed your boundary"_s};
    for (int i = 0; i < 40; ++i) {
        s.notices.append(Notice::make(texts[i % 4], Notice::Level(i % 4),
                                      start.addMSecs(qint64(40 - i) * 2350)));
    }
    return s;
}

} // namespace

int main()
{
    if (!pinToOneCore()) {
        std::fprintf(stderr, "could not keep to one core\n");
        return 1;
    }
    const LiveState state = fullState();
    const QByteArray wire = Json::encode(state, JsonForm::wire);
    const Decoded<LiveState> check = Json::decodeLiveState(wire, JsonForm::wire);
    if (!check || check.value() != state) {
        std::fprintf(stderr, "the full state does not read back\n");
        return 1;
    }

    qsizetype sink = 0;
    const double encode = medianTime<std::micro>(
        rounds, runsPerRound, [&] { sink += Json::encode(state, JsonForm::wire).size(); });
    const double decode = medianTime<std::micro>(rounds, runsPerRound, [&] {
        sink += Json::decodeLiveState(wire, JsonForm::wire).value().notices.size();
    });
    std::printf("wire encode of a full state (%lld bytes): %.1f µs (target ≤ 50 µs)\n",
                qlonglong(wire.size()), encode);
    std::printf("wire decode of a full state (%lld bytes): %.1f µs (target ≤ 40 µs)\n",
                qlonglong(wire.size()), decode);
    return sink > 0 ? 0 : 1;
}
