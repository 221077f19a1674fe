// Measures one live site map frame (a following drone, a visitor, two full 160-point trails and
// the real plan artwork) at 1000 × 667 device pixels: with the still layer already painted, and
// with that layer painted again for every frame, each beside its target. A replay frame strokes
// a record's two 2,000-point paths afresh, as when another record is chosen; a live frame with
// a 100,000-point zig-zag trail strokes that trail afresh, as when it gains a point. For scale it
// also prints what a plain copy of the frame's pixels costs on this machine, and the first frame
// after a resize, which scales the artwork again.

#include "MapStage.h"
#include "Median.h"
#include "WanderingPath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize frameSize = MapStage::frameSize;
constexpr int trailLength = 160;
constexpr int replayPathLength = 2000;
constexpr int longTrailLength = 100000;
constexpr int frames = 400;
constexpr int resizedFrames = 40;
constexpr int longTrailFrames = 40;

// Mid-flight over the demo site: both trails wind across the grounds at their full length.
LiveState following(const QString &seenBy)
{
    LiveState state = LiveState::initial();
    state.phase = Phase::following;
    state.missionId = u"M-1"_s;
    state.drone.pos = P{90, 50};
    state.drone.heading = -150;
    state.drone.altitude = 15;
    state.visitor = Visitor{P{80, 40}, u"Unknown person"_s, 0.9, seenBy, true, {}};
    for (int i = 0; i < trailLength; ++i) {
        const double f = double(i) / trailLength;
        state.drone.trail.append(P{74 + 20 * std::sin(3 * f), 70.7 - 25 * f});
        state.visitor->trail.append(P{20 + 60 * f, 80 - 40 * f + 3 * std::sin(15 * f)});
    }
    return state;
}

// A finished mission whose two paths hold `replayPathLength` samples each; `phase` tells two
// such records apart.
MissionRecord wandering(double phase)
{
    MissionRecord record;
    record.id = u"M-2"_s;
    record.outcome = Outcome::visitorLeft;
    for (int i = 0; i < replayPathLength; ++i) {
        const double f = double(i) / replayPathLength;
        record.visitorPath.append(wander(f, phase));
        record.dronePath.append(wander(f, phase + 0.05));
    }
    return record;
}

// A drone trail of jittery samples: the figure of eight, with every sample thrown 0.4 m to the
// other side of it.
QList<P> zigZag(int length)
{
    QList<P> trail;
    trail.reserve(length);
    for (int i = 0; i < length; ++i) {
        const P centre = wander(double(i) / length, 0);
        trail.append(P{centre.x, centre.y + (i % 2 ? 0.4 : -0.4)});
    }
    return trail;
}

} // namespace

int main(int argc, char **argv)
{
    MapStage stage(argc, argv);
    SiteMap &map = stage.map();
    QImage &image = stage.image();
    const Settings settings;
    const LiveState front = following(u"front"_s);
    // The same flight while the visitor stands in another camera's view: a different cone is
    // bright, so the still layer has to be painted again.
    const LiveState garden = following(u"garden"_s);
    const auto frame = [&] { stage.frame(); };

    map.setState(front, settings);
    const double warm = medianPreparedMilliseconds(
        frames, [](int) {}, frame);
    const double cold = medianPreparedMilliseconds(
        frames, [&](int i) { map.setState(i % 2 ? front : garden, settings); }, frame);
    map.setState(front, settings);
    const double resized = medianPreparedMilliseconds(
        resizedFrames, [&](int i) { map.resize(frameSize.width() - i % 2, frameSize.height()); },
        frame);

    map.setState(LiveState::initial(), settings);
    const std::optional<MissionRecord> replays[] = {wandering(0), wandering(0.01)};
    const double replay = medianPreparedMilliseconds(
        frames, [&](int i) { map.setReplay(replays[i % 2]); }, frame);
    map.setReplay(std::nullopt);

    // Each frame the trail gains a point at its end and loses its oldest, as a trail held to its
    // length does.
    LiveState longTrail = front;
    longTrail.drone.trail = zigZag(longTrailLength + 1);
    const QList<P> fullTrail = longTrail.drone.trail;
    const double longTrailFrame = medianPreparedMilliseconds(
        longTrailFrames,
        [&](int i) {
            longTrail.drone.trail = fullTrail.mid(i % 2, longTrailLength);
            map.setState(longTrail, settings);
        },
        frame, 2);

    QImage copy(frameSize, QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::black);
    const double memoryCopy = medianPreparedMilliseconds(
        frames, [](int) {},
        [&] { std::memcpy(image.bits(), copy.constBits(), size_t(copy.sizeInBytes())); });

    std::printf("SiteMap frame, cache warm: %.2f ms (target ≤ 1 ms)\n", warm);
    std::printf("SiteMap frame, cache cold: %.2f ms (target ≤ 6 ms)\n", cold);
    std::printf("SiteMap replay frame, two 2,000-point paths stroked: %.2f ms (target ≤ 2 ms)\n",
                replay);
    std::printf("SiteMap frame with a 100,000-point trail stroked: %.2f ms (for information)\n",
                longTrailFrame);
    std::printf("SiteMap frame after a resize, artwork scaled again: %.2f ms (no target)\n",
                resized);
    std::printf("plain copy of the frame's pixels on this machine: %.2f ms (for scale)\n",
                memoryCopy);
    return 0;
}
