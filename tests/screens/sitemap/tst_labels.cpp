/*
 * Checks where the site map puts its labels and path marks: inside the map, clear of what is drawn
 * there and clear of each other. The first tests hand bare rectangles and points to
 * SiteMapPlacement, whose answers can be worked out by hand. The larger ones turn a live state or
 * a mission record into a SiteMapScene, and faultIn lays that out and returns the first fault as
 * text, with an empty string for a pass. Their data functions cross each scene with the sizes in
 * mapSizes. The last tests pin down exact positions, the direction of a mark and the pixels that
 * the widget paints.
 */
#include "SiteMapFixture.h"
#include "design/SBFont.h"
#include "model/EnumCases.h"
#include "model/Geometry.h"
#include "screens/sitemap/SiteMap.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "screens/sitemap/SiteMapPlacement.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapTransform.h"
#include "simulator/Simulator.h"
#include "store/DemoHistory.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The map sizes the screens show: the history's replay beside its snapshot, the overview's and
// the live page's maps.
const QList<QSize> mapSizes{QSize(300, 200), QSize(480, 320), QSize(660, 440), QSize(960, 640)};

// What the map draws in a box that no label may cover, named for the failure message. Worked
// out here from the design's sizes, not taken from the layout's own obstacles.
struct Thing {
    QString name;
    QRectF box;
};

// A square with `centre` in the middle and sides of twice `reach`. Round shapes are tested by this
// square, corners included, so a label near a circle's diagonal can count as a hit without
// touching the circle itself.
QRectF around(QPointF centre, qreal reach)
{
    return {centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach};
}

// The four sides of `rect` stroked `width` wide.
QList<QRectF> sides(const QRectF &rect, qreal width)
{
    // A stroke lies half on each side of the line, so the outer edge moves out by half the width:
    // a left side at x = 10 stroked 1.4 wide covers 9.3 to 10.7. Four thin strips are returned and
    // not one box, because labels may sit inside the outline and only the line itself is
    // forbidden.
    const QRectF o = rect.adjusted(-width / 2, -width / 2, width / 2, width / 2);
    return {QRectF(o.left(), o.top(), o.width(), width),
            QRectF(o.left(), o.bottom() - width, o.width(), width),
            QRectF(o.left(), o.top(), width, o.height()),
            QRectF(o.right() - width, o.top(), width, o.height())};
}

// All boxes here are in map points, while the scene holds site metres, so each position and length
// goes through `transform` first.
QList<Thing> fixedThings(const SiteMapScene &scene, const SiteMapTransform &transform)
{
    QList<Thing> things;
    // The halo, 30 across, with half its 1.2 ring.
    things.append({u"the drone glyph"_s, around(transform.map(scene.drone.pos), 15.6)});
    // A scene without a boundary has no buffer line either, as the buffer is measured inwards from
    // the boundary.
    if (scene.backdrop.boundary) {
        const QRectF boundary = transform.map(*scene.backdrop.boundary);
        const qreal inset = std::min(scene.backdrop.buffer * transform.scale(),
                                     std::min(boundary.width(), boundary.height()) / 2);
        for (const QRectF &side : sides(boundary, 1.4))
            things.append({u"the boundary line"_s, side});
        for (const QRectF &side : sides(boundary.adjusted(inset, inset, -inset, -inset), 0.8))
            things.append({u"the buffer line"_s, side});
    }
    return things;
}

// Gathers the label boxes of a layout under readable names. A new kind of label has to be added
// here as well, or faultIn will not look at it. Labels of several cameras share one name and are
// told apart by their boxes in the message.
QList<Thing> labelsOf(const SiteMapLabelLayout &layout)
{
    QList<Thing> labels{{u"YOUR BOUNDARY"_s, layout.backdrop.boundary},
                        {u"the buffer label"_s, layout.backdrop.buffer},
                        {u"PAD"_s, layout.backdrop.pad},
                        {u"the visitor's label"_s, layout.live.visitor},
                        {u"the altitude"_s, layout.live.altitude}};
    for (const QRectF &camera : layout.backdrop.cameras)
        labels.append({u"a camera's label"_s, camera});
    if (layout.marks.arrived)
        labels.append({u"ARRIVED"_s, layout.marks.arrived->label});
    if (layout.marks.last)
        labels.append({u"the last point's label"_s, layout.marks.last->label});
    // A label that got no place has an empty box. It must go, because QRectF::contains answers
    // false for a null rectangle and faultIn would report the label as leaving the map.
    labels.removeIf([](const Thing &label) { return label.box.isEmpty(); });
    return labels;
}

QString describe(const QRectF &box)
{
    return u"(%1, %2 %3 × %4)"_s.arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// The first fault in the scene's label layout on a map of `size`, or nothing.
QString faultIn(const SiteMapScene &scene, QSize size)
{
    // Marks are checked before labels, since a label must also keep off the marks. Each call
    // measures with a cache of its own, so no row depends on what an earlier one laid out.
    SiteMapLabelCache measure;
    const SiteMapTransform transform(scene.backdrop.siteSize, QSizeF(size));
    const SiteMapLabelLayout layout = SiteMapLabelLayout::make(scene, transform, measure);
    const QRectF map{QPointF(), QSizeF(size)};
    QList<Thing> things = fixedThings(scene, transform);
    for (const std::optional<SiteMapMark> &mark : {layout.marks.arrived, layout.marks.last}) {
        if (!mark)
            continue;
        // A mark counts as 8 × 8 points and has to lie wholly on the map. It is not compared with
        // the fixed things, so a mark on the boundary line is no fault.
        const QRectF dot = around(mark->centre, 4);
        if (!map.contains(dot))
            return u"a mark at %1 leaves the map"_s.arg(describe(dot));
        things.append({u"a mark"_s, dot});
    }
    const QList<Thing> labels = labelsOf(layout);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const Thing &label = labels[i];
        // QRectF::contains accepts a box flush with the edge, and QRectF::intersects is false for
        // boxes that merely share a side. Touching is therefore allowed in all of these checks.
        if (!map.contains(label.box))
            return u"%1 at %2 leaves the map"_s.arg(label.name, describe(label.box));
        for (const Thing &thing : things) {
            if (label.box.intersects(thing.box)) {
                return u"%1 at %2 covers %3 at %4"_s.arg(label.name, describe(label.box),
                                                         thing.name, describe(thing.box));
            }
        }
        // Starting at i + 1 tests each pair once and keeps a label from being compared with
        // itself.
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            if (label.box.intersects(labels[j].box)) {
                return u"%1 at %2 overlaps %3 at %4"_s.arg(label.name, describe(label.box),
                                                           labels[j].name, describe(labels[j].box));
            }
        }
    }
    return {};
}

// The live map's states over a whole demo flight: approved after two seconds, one state a
// second until the drone is down on its pad again.
QList<LiveState> flight(Scenario scenario)
{
    Simulator simulator(LiveState::initial(), Settings());
    // The fixed seed, like the fixed start time below, is there to make a failing second come up
    // again on the next run.
    simulator.seed(7);
    const QDateTime start(QDate(2024, 6, 10), QTime(22, 47), QTimeZone::utc());
    simulator.trigger(scenario, start);
    QList<LiveState> states;
    bool flew = false;
    // 9000 ticks of 0.1 s cap the flight at 900 s, so a scenario whose drone never returns to its
    // pad still ends the loop.
    for (int tick = 1; tick <= 9000; ++tick) {
        const QDateTime at = start.addMSecs(tick * 100);
        if (tick == 20)
            simulator.send(Command::approve, at);
        simulator.step(0.1, at);
        const LiveState &state = simulator.state();
        // `flew` stays true once the drone has been in the air. Without it the loop could stop in
        // the first tick, when the drone is still docked and waiting for approval.
        flew = flew || airborne(state.phase);
        // Every tenth tick is a whole second, so states[0] is the state at 1 s and states[n] the
        // one at n + 1 s. The list holds copies, as `state` refers to the simulator's own, which
        // the next step changes.
        if (tick % 10 == 0)
            states.append(state);
        if (flew && state.phase == Phase::docked)
            break;
    }
    return states;
}

// A drone in the air at 15 m with a visitor in sight, both at the given points in site metres.
// Everything else stays as in LiveState::initial().
LiveState following(P drone, P visitor)
{
    LiveState state = LiveState::initial();
    state.phase = Phase::following;
    state.drone.pos = drone;
    state.drone.altitude = 15;
    state.visitor = Visitor{visitor, u"Unknown person"_s, 0.9, u"front"_s, true, {}};
    return state;
}

MissionRecord walkedOff(P arrived, P left)
{
    MissionRecord record;
    record.id = u"M-1"_s;
    record.outcome = Outcome::visitorLeft;
    // The path always passes (75, 50) on its way out, so the direction of the last leg depends on
    // `left` alone. Either end may lie off the grounds.
    record.visitorPath = {arrived, P{75, 50}, left};
    record.dronePath = {P{74, 70.7}, P{75, 55}, P{74, 70.7}};
    return record;
}

// The history's replay: the live state under it cleared to a docked drone.
SiteMapScene replayOf(const MissionRecord &record)
{
    LiveState state = LiveState::initial();
    state.visitor.reset();
    state.drone.trail.clear();
    return SiteMapScene::make(state, Settings(), record, true);
}

} // namespace

// These types travel through QTest::addColumn and QFETCH, which work on Qt's meta types. The
// macros specialise a Qt template and so have to stand at global scope, outside the namespace
// above.
Q_DECLARE_METATYPE(P)
Q_DECLARE_METATYPE(MissionRecord)
Q_DECLARE_METATYPE(SiteMapScene)
Q_DECLARE_METATYPE(Scenario)

class SiteMapLabelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // Qt Test pairs a slot with its data function by name: the one ending in `_data` fills the
    // table, then the test runs once per row. Renaming one without the other breaks the pair.
    void eachLabelTakesItsFirstFreeCandidate_data();
    void eachLabelTakesItsFirstFreeCandidate();
    void aLabelWithNoFreePlaceTakesTheLeastCoveredOne();
    void aBoxBeyondTheEdgeIsMovedJustInside_data();
    void aBoxBeyondTheEdgeIsMovedJustInside();
    void aPointOutsideIsPinnedToTheNearestPlaceOnTheEdge_data();
    void aPointOutsideIsPinnedToTheNearestPlaceOnTheEdge();

    void noLabelCollidesOrLeavesTheMapInADemoFlight_data();
    void noLabelCollidesOrLeavesTheMapInADemoFlight();
    void noLabelCollidesOrLeavesTheMapInADemoReplay_data();
    void noLabelCollidesOrLeavesTheMapInADemoReplay();
    void noLabelCollidesOrLeavesTheMapAtTheEdges_data();
    void noLabelCollidesOrLeavesTheMapAtTheEdges();
    void aMarkBeyondTheEdgePointsTheWayTheVisitorWent_data();
    void aMarkBeyondTheEdgePointsTheWayTheVisitorWent();
    void aFreeLabelKeepsItsPlaceByDesign();
    void aMarkBeyondTheEdgeIsDrawnInsideTheMap();
};

void SiteMapLabelsTest::initTestCase()
{
    // Qt Test calls this once before the first test, so the fonts are registered before any label
    // is measured or painted.
    SBFont::registerBundled();
}

void SiteMapLabelsTest::eachLabelTakesItsFirstFreeCandidate_data()
{
    // Three boxes in a row with gaps of 10: x from 10 to 30, 40 to 60 and 70 to 90, all at y from
    // 10 to 20. The thin line at y 14.6 to 15.4 crosses them all, which is why its row offers a
    // place further down. The earlier label reaches from x = 20 to 50 and so hits the first two
    // but not the third.
    const QRectF first(10, 10, 20, 10);
    const QRectF second(40, 10, 20, 10);
    const QRectF third(70, 10, 20, 10);
    QTest::addColumn<QList<QRectF>>("obstacles");
    QTest::addColumn<QList<QRectF>>("earlier");
    QTest::addColumn<QList<QRectF>>("candidates");
    QTest::addColumn<QRectF>("chosen");
    QTest::newRow("nothing in the way")
        << QList<QRectF>() << QList<QRectF>() << QList<QRectF>{first, second} << first;
    QTest::newRow("an obstacle on the first")
        << QList<QRectF>{QRectF(25, 15, 2, 2)} << QList<QRectF>() << QList<QRectF>{first, second}
        << second;
    QTest::newRow("a thin line through the first two")
        << QList<QRectF>{QRectF(0, 14.6, 200, 0.8)} << QList<QRectF>()
        << QList<QRectF>{first, second, QRectF(10, 30, 20, 10)} << QRectF(10, 30, 20, 10);
    QTest::newRow("an earlier label on the first two")
        << QList<QRectF>() << QList<QRectF>{QRectF(20, 12, 30, 4)}
        << QList<QRectF>{first, second, third} << third;
    QTest::newRow("an obstacle that only touches")
        << QList<QRectF>{QRectF(30, 10, 5, 10)} << QList<QRectF>() << QList<QRectF>{first, second}
        << first;
}

void SiteMapLabelsTest::eachLabelTakesItsFirstFreeCandidate()
{
    QFETCH(QList<QRectF>, obstacles);
    QFETCH(QList<QRectF>, earlier);
    QFETCH(QList<QRectF>, candidates);
    QFETCH(QRectF, chosen);
    QList<QList<QRectF>> labels;
    // An earlier label gets a single candidate and so stays where the row puts it. Order matters:
    // labels are placed from first to last, and the one under test comes at the end to find the
    // others already in place.
    for (const QRectF &box : earlier)
        labels.append({box});
    labels.append(candidates);
    const QList<QRectF> placed = SiteMapPlacement::place(labels, obstacles, QRectF(0, 0, 200, 100));
    QCOMPARE(placed.size(), labels.size());
    QCOMPARE(placed.last(), chosen);
}

void SiteMapLabelsTest::aLabelWithNoFreePlaceTakesTheLeastCoveredOne()
{
    // Each candidate is 20 × 10. The first lies wholly under the upper obstacle and has 200
    // covered, the second loses a strip of 20 × 2, or 40, and the third 20 × 5, or 100. The second
    // wins although it is neither first nor last in the list.
    const QList<QRectF> obstacles{QRectF(0, 0, 100, 20), QRectF(0, 25, 100, 2)};
    const QList<QList<QRectF>> labels{
        {QRectF(10, 5, 20, 10), QRectF(10, 22, 20, 10), QRectF(10, 15, 20, 10)}, {}};
    const QList<QRectF> placed = SiteMapPlacement::place(labels, obstacles, QRectF(0, 0, 100, 100));
    QCOMPARE(placed[0], QRectF(10, 22, 20, 10));
    // A label without candidates still takes a slot in the result, as a null box, so results can
    // be matched to labels by index.
    QVERIFY(placed[1].isNull());
}

void SiteMapLabelsTest::aBoxBeyondTheEdgeIsMovedJustInside_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("inside");
    QTest::newRow("inside already") << QRectF(10, 10, 20, 10) << QRectF(10, 10, 20, 10);
    QTest::newRow("over the left") << QRectF(-5, 10, 20, 10) << QRectF(4, 10, 20, 10);
    QTest::newRow("over the right") << QRectF(190, 10, 20, 10) << QRectF(176, 10, 20, 10);
    QTest::newRow("over the top") << QRectF(10, -50, 20, 10) << QRectF(10, 4, 20, 10);
    QTest::newRow("past the bottom right") << QRectF(300, 300, 20, 10) << QRectF(176, 86, 20, 10);
}

void SiteMapLabelsTest::aBoxBeyondTheEdgeIsMovedJustInside()
{
    QFETCH(QRectF, box);
    QFETCH(QRectF, inside);
    // The area ends at x = 196 and y = 96. A box 20 × 10 is moved and never resized, so its top
    // left corner can go no further than (176, 86). The second check shows that `place` moves its
    // candidates inside in the same way.
    const QRectF area(4, 4, 192, 92);
    QCOMPARE(SiteMapPlacement::inside(box, area), inside);
    QCOMPARE(SiteMapPlacement::place({{box}}, {}, area).first(), inside);
}

void SiteMapLabelsTest::aPointOutsideIsPinnedToTheNearestPlaceOnTheEdge_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("pinned");
    QTest::newRow("inside") << QPointF(50, 50) << QPointF(50, 50);
    QTest::newRow("left") << QPointF(-30, 40) << QPointF(10, 40);
    QTest::newRow("right") << QPointF(400, 40) << QPointF(190, 40);
    QTest::newRow("above") << QPointF(80, -1) << QPointF(80, 10);
    QTest::newRow("below") << QPointF(80, 120) << QPointF(80, 90);
    QTest::newRow("beyond a corner") << QPointF(500, -500) << QPointF(190, 10);
}

void SiteMapLabelsTest::aPointOutsideIsPinnedToTheNearestPlaceOnTheEdge()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, pinned);
    // The rectangle spans x 10 to 190 and y 10 to 90, and each axis is limited separately: (80,
    // -1) keeps its x and becomes (80, 10), while (500, -500) ends in the corner (190, 10).
    QCOMPARE(SiteMapPlacement::pin(point, QRectF(10, 10, 180, 80)), pinned);
}

void SiteMapLabelsTest::noLabelCollidesOrLeavesTheMapInADemoFlight_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QSize>("size");
    for (const Scenario scenario : allCases<Scenario>()) {
        for (const QSize &size : mapSizes) {
            const QString name = u"%1 at %2 × %3"_s.arg(rawValue(scenario).toString())
                                     .arg(size.width())
                                     .arg(size.height());
            QTest::newRow(qPrintable(name)) << scenario << size;
        }
    }
}

void SiteMapLabelsTest::noLabelCollidesOrLeavesTheMapInADemoFlight()
{
    QFETCH(Scenario, scenario);
    QFETCH(QSize, size);
    const QList<LiveState> states = flight(scenario);
    // Makes sure the drone really took off. A flight that stayed on the ground, or an empty list,
    // would pass the loop below without testing much.
    QVERIFY(std::any_of(states.cbegin(), states.cend(),
                        [](const LiveState &state) { return airborne(state.phase); }));
    for (qsizetype second = 0; second < states.size(); ++second) {
        const SiteMapScene scene =
            SiteMapScene::make(states[second], Settings(), std::nullopt, true);
        const QString fault = faultIn(scene, size);
        QVERIFY2(fault.isEmpty(), qPrintable(u"%1 s in: %2"_s.arg(second + 1).arg(fault)));
    }
}

void SiteMapLabelsTest::noLabelCollidesOrLeavesTheMapInADemoReplay_data()
{
    QTest::addColumn<MissionRecord>("record");
    QTest::addColumn<QSize>("size");
    const QList<MissionRecord> records =
        DemoHistory::make(Settings(), QDateTime(QDate(2024, 6, 10), QTime(12, 0), QTimeZone::utc()),
                          QTimeZone::utc());
    // Without records the loop would add no rows and the replay would go untested.
    QVERIFY(!records.isEmpty());
    for (const MissionRecord &record : records) {
        for (const QSize &size : mapSizes) {
            const QString name = u"%1, %2 at %3 × %4"_s.arg(record.cameraName)
                                     .arg(rawValue(record.outcome).toString())
                                     .arg(size.width())
                                     .arg(size.height());
            QTest::newRow(qPrintable(name)) << record << size;
        }
    }
}

void SiteMapLabelsTest::noLabelCollidesOrLeavesTheMapInADemoReplay()
{
    QFETCH(MissionRecord, record);
    QFETCH(QSize, size);
    const QString fault = faultIn(replayOf(record), size);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void SiteMapLabelsTest::noLabelCollidesOrLeavesTheMapAtTheEdges_data()
{
    QTest::addColumn<SiteMapScene>("scene");
    QTest::addColumn<QSize>("size");
    const P pad = Site::demo().pad;
    const auto live = [](const LiveState &state) {
        return SiteMapScene::make(state, Settings(), std::nullopt, true);
    };
    QList<std::pair<QString, SiteMapScene>> rows;

    LiveState takeOff = LiveState::initial();
    takeOff.phase = Phase::launching;
    takeOff.drone.altitude = 2;
    rows.append({u"drone right over the pad at take-off"_s, live(takeOff)});
    // Copied from `takeOff`, so the altitude of 2 m carries over. The drone is then 2 m across and
    // 1.5 m up from the pad's centre, a distance of 2.5 m, which crowds the pad's label and the
    // altitude into the same spot.
    LiveState landing = takeOff;
    landing.phase = Phase::landing;
    landing.drone.pos = P{pad.x + 2, pad.y - 1.5};
    rows.append({u"drone just beside the pad, landing"_s, live(landing)});
    rows.append({u"drone docked on the pad"_s, live(LiveState::initial())});
    // Leaving through the boundary, the drone 10 m behind on the grounds.
    rows.append(
        {u"visitor leaving through the left side"_s, live(following({17.4, 50}, {7.4, 50}))});
    rows.append(
        {u"visitor leaving through the right side"_s, live(following({132.6, 50}, {142.6, 50}))});
    rows.append({u"visitor leaving through the top"_s, live(following({75, 16.6}, {75, 6.6}))});
    rows.append({u"visitor leaving through the bottom"_s, live(following({75, 80.6}, {75, 90.6}))});
    rows.append(
        {u"visitor off the grounds past the right edge"_s, live(following({140, 80}, {152, 86}))});
    rows.append({u"drone over the boundary's label"_s, live(following({12, 9}, {40, 30}))});
    rows.append({u"drone over the buffer's label"_s, live(following({137, 88}, {120, 80}))});
    rows.append({u"drone on a camera"_s, live(following({77, 45}, {90, 40}))});
    rows.append({u"visitor on a camera"_s, live(following({60, 40}, {40, 47}))});

    // Past the top and the right at once, so the mark has to go to a corner, where its label has
    // the least room. The four rows after it cross one edge each.
    rows.append({u"left far outside"_s, replayOf(walkedOff({20, 60}, {400, -200}))});
    rows.append({u"left off the left edge"_s, replayOf(walkedOff({20, 60}, {-30, 50}))});
    rows.append({u"left off the right edge"_s, replayOf(walkedOff({20, 60}, {180, 50}))});
    rows.append({u"left off the top"_s, replayOf(walkedOff({20, 60}, {75, -30}))});
    rows.append({u"left off the bottom"_s, replayOf(walkedOff({20, 60}, {75, 130}))});
    // Both ends of the path share one point here and in the next row, so labels for arriving and
    // leaving compete for the same surroundings.
    rows.append({u"arrived and left on the pad"_s, replayOf(walkedOff(pad, pad))});
    rows.append({u"arrived where it left"_s, replayOf(walkedOff({140, 80}, {140, 80}))});

    for (const auto &[name, scene] : rows) {
        for (const QSize &size : mapSizes) {
            const QString row = u"%1 at %2 × %3"_s.arg(name).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(row)) << scene << size;
        }
    }
}

void SiteMapLabelsTest::noLabelCollidesOrLeavesTheMapAtTheEdges()
{
    QFETCH(SiteMapScene, scene);
    QFETCH(QSize, size);
    const QString fault = faultIn(scene, size);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void SiteMapLabelsTest::aMarkBeyondTheEdgePointsTheWayTheVisitorWent_data()
{
    QTest::addColumn<P>("left");
    QTest::addColumn<QPointF>("outward");
    // Each way out runs straight from (75, 50), the path's middle point, which gives a unit vector
    // along one axis: (180, 50) is (105, 0) further on, hence (1, 0). Measured from the path's
    // start at (20, 60) the direction would slant. Up is negative, as y grows downwards.
    QTest::newRow("right") << P{180, 50} << QPointF(1, 0);
    QTest::newRow("left") << P{-30, 50} << QPointF(-1, 0);
    QTest::newRow("above") << P{75, -30} << QPointF(0, -1);
    QTest::newRow("below") << P{75, 130} << QPointF(0, 1);
}

void SiteMapLabelsTest::aMarkBeyondTheEdgePointsTheWayTheVisitorWent()
{
    QFETCH(P, left);
    QFETCH(QPointF, outward);
    const QSize size(600, 400);
    SiteMapLabelCache measure;
    const SiteMapScene scene = replayOf(walkedOff({20, 60}, left));
    const SiteMapTransform transform(scene.backdrop.siteSize, QSizeF(size));
    const SiteMapLabelLayout layout = SiteMapLabelLayout::make(scene, transform, measure);
    QVERIFY(layout.marks.arrived);
    // The visitor arrived at (20, 60), on the map, so that mark needs no direction. Only a mark
    // pinned to the edge carries one.
    QVERIFY(!layout.marks.arrived->outward);
    QVERIFY(layout.marks.last);
    const SiteMapMark &last = *layout.marks.last;
    QVERIFY(last.outward);
    // A plain difference is used because QCOMPARE's fuzzy comparison is relative and gives no
    // tolerance against an expected 0.
    QVERIFY(std::abs(last.outward->x() - outward.x()) < 1e-9);
    QVERIFY(std::abs(last.outward->y() - outward.y()) < 1e-9);
    // Pinned where the way out crosses the edge, just inside it.
    const QPointF point = transform.map(left);
    const QRectF map{QPointF(), QSizeF(size)};
    QVERIFY(map.contains(around(last.centre, 5)));
    // Together the two checks put the centre between 5 and 12 points from an edge. In the "right"
    // row (180, 50) maps to (720, 200) and is pinned at (591, 200), 9 points inside the edge at
    // 600.
    QVERIFY(!map.adjusted(12, 12, -12, -12).contains(last.centre));
    if (outward.x() == 0)
        QCOMPARE(last.centre.x(), point.x());
    else
        QCOMPARE(last.centre.y(), point.y());
}

void SiteMapLabelsTest::aFreeLabelKeepsItsPlaceByDesign()
{
    // The visitor mid-lawn and the drone beside it, clear of everything: each label sits where
    // the design anchors it.
    const SiteMapScene scene =
        SiteMapScene::make(following({100, 40}, {60, 30}), Settings(), std::nullopt, true);
    const QSize size(960, 640);
    SiteMapLabelCache measure;
    const SiteMapTransform transform(scene.backdrop.siteSize, QSizeF(size));
    const SiteMapLabelLayout layout = SiteMapLabelLayout::make(scene, transform, measure);
    const QPointF pad = transform.map(scene.backdrop.pad);
    const QPointF drone = transform.map(scene.drone.pos);
    const QPointF visitor = transform.map(scene.visitor->pos);
    const QRectF boundary = transform.map(*scene.backdrop.boundary);
    // The pad's size is in metres and grows with the map, while the gap of 4 is in points. At 6.4
    // points to the metre the label starts 2.6 × 6.4 + 4 = 20.64 points below the pad's centre.
    QCOMPARE(layout.backdrop.pad.top(), pad.y() + 2.6 * transform.scale() + 4);
    QCOMPARE(layout.backdrop.pad.center().x(), pad.x());
    // The drone's halo and ring reach 15.6 points from its centre, so 16 leaves the label only 0.4
    // clear. A larger halo needs a larger offset here and in the layout.
    QCOMPARE(layout.live.altitude.top(), drone.y() + 16);
    QCOMPARE(layout.live.altitude.center().x(), drone.x());
    QCOMPARE(layout.live.visitor.left(), visitor.x() + 10);
    QCOMPARE(layout.live.visitor.center().y(), visitor.y());
    QCOMPARE(layout.backdrop.boundary.topLeft(), boundary.topLeft() + QPointF(8, 7));
    QCOMPARE(layout.backdrop.buffer.bottomRight(), boundary.bottomRight() - QPointF(8, 7));
    // Camera labels come in the order of the scene's cameras, so one index serves for both lists.
    for (qsizetype i = 0; i < scene.backdrop.cameras.size(); ++i) {
        const QPointF camera = transform.map(scene.backdrop.cameras[i].pos);
        QCOMPARE(layout.backdrop.cameras[i].bottom(), camera.y() - 9);
        QCOMPARE(layout.backdrop.cameras[i].center().x(), camera.x());
    }
}

void SiteMapLabelsTest::aMarkBeyondTheEdgeIsDrawnInsideTheMap()
{
    // Walked off from (100, 20) m to (200, 50) m: on the canvas from (400, 80) to (800, 200),
    // past the map's right edge at 600, where the path is some 60 points higher. The mark is
    // pinned 4 + 5 points inside the edge at the nearest place, (591, 200).
    LiveState state = SiteMapFixture::plainState();
    MissionRecord record = walkedOff({100, 20}, {200, 50});
    // Drops the middle point that walkedOff adds, leaving one straight leg. It crosses x = 600 at
    // y = 140, well away from the nearest place at y = 200, so the picture shows which of the two
    // was used.
    record.visitorPath = {P{100, 20}, P{200, 50}};
    QWidget host;
    // The host owns the map and deletes it when the test returns. Neither widget is shown, as
    // `grab` renders without a window on screen.
    auto *map = new SiteMap(&host);
    map->resize(SiteMapFixture::mapSize);
    map->setState(state, Settings());
    map->setReplay(record);
    const QImage image = map->grab().toImage();
    // Counts samples half a point apart, so an area of 13 × 12 gives 26 × 24 = 624 of them. Green
    // has to be more than 30 below blue, which rules out white and greys however bright they are.
    const auto lilacIn = [&](const QRectF &area) {
        int count = 0;
        for (qreal y = area.top(); y < area.bottom(); y += 0.5) {
            for (qreal x = area.left(); x < area.right(); x += 0.5) {
                const QColor c = SiteMapFixture::at(image, QPointF(x, y));
                count += c.red() > 110 && c.blue() > 150 && c.green() < c.blue() - 30 ? 1 : 0;
            }
        }
        return count;
    };
    QVERIFY(lilacIn(QRectF(584, 194, 13, 12)) > 20);
    // Clear of the edge.
    QCOMPARE(lilacIn(QRectF(597, 190, 3, 8)), 0);
    QCOMPARE(lilacIn(QRectF(597, 202, 3, 8)), 0);
}

// The test creates widgets and uses fonts, so it needs the application object that this macro sets
// up before running the slots. The moc file is included because a class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(SiteMapLabelsTest)
#include "tst_labels.moc"
