// Measures one frame of a replay while it plays, at 1000 × 667 device pixels: a record of two
// 2,000-point paths over the real plan artwork, 16 times as fast as the mission, each frame a
// thirtieth of a second on from the last. The paths up to the moment are drawn on by what the
// frame adds to them; for scale it also prints the frame just after a seek backwards, which
// draws them again from the start.

#include "MapStage.h"
#include "Median.h"
#include "WanderingPath.h"

#include <cmath>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pathLength = 2000;
// The simulator's half-second samples: 2,000 of them span 1,000 s.
constexpr double sampleSeconds = 0.5;
constexpr double speed = 16;
constexpr double frameSeconds = speed / 30;
constexpr int frames = 400;
constexpr int seekFrames = 40;

MissionRecord wandering()
{
    const QDateTime start(QDate(2024, 6, 10), QTime(22, 0), Qt::UTC);
    MissionRecord record;
    record.id = u"M-1"_s;
    record.start = start;
    record.end = start.addMSecs(qint64(pathLength * sampleSeconds * 1000));
    record.outcome = Outcome::visitorLeft;
    for (int i = 0; i < pathLength; ++i) {
        const double f = double(i) / pathLength;
        record.visitorPath.append(wander(f, 0));
        record.dronePath.append(wander(f, 0.05));
    }
    record.notices = {Notice::make(u"You approved the launch"_s, Notice::Level::info, start)};
    return record;
}

} // namespace

int main(int argc, char **argv)
{
    MapStage stage(argc, argv);
    SiteMap &map = stage.map();
    map.setState(LiveState::initial(), Settings());
    map.setReplay(wandering());
    const auto frame = [&] { stage.frame(); };

    const double playing = medianPreparedMilliseconds(
        frames, [&](int i) { map.setReplayTime(i * frameSeconds); }, frame);
    const double seekBack = medianPreparedMilliseconds(
        seekFrames, [&](int i) { map.setReplayTime(i % 2 ? 900 : 600); }, frame);

    std::printf("SiteMap replay frame while playing at 16×: %.2f ms (target ≤ 1.5 ms)\n", playing);
    std::printf("SiteMap replay frame after a seek backwards: %.2f ms (for information)\n",
                seekBack);
    return 0;
}
