/*
 * Measures when and where the map repaints, by watching the paint and timer events that reach it
 * while real time passes. show() puts a map in a window and lets its first paints go by; a Watcher
 * attached afterwards then counts only what the test itself sets off. Expected areas come from the
 * fixture's scale of 4 points per metre. The last tests turn to input: which presses count as a
 * click and when the cursor announces one.
 */
#include "SiteMapFixture.h"
#include "design/SBFont.h"
#include "screens/sitemap/SiteMap.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace SiteMapFixture;

namespace {

// QRegion::contains() only asks for an overlap.
bool covers(const QRegion &region, const QRect &rect)
{
    // Takes the region away from the rectangle; nothing is left only if each pixel was covered. A
    // region over just the left half leaves the right half, so the answer is false where
    // contains() would say true.
    return (QRegion(rect) - region).isEmpty();
}

// Counts what reaches one widget: paint events (and what they covered) and timer events.
class Watcher : public QObject {
public:
    explicit Watcher(QWidget *watched)
        : m_watched(watched)
    {
        // The filter sees events before the widget does, and counting begins here. Paints from
        // before the Watcher was made are not included.
        watched->installEventFilter(this);
    }

    int paints() const { return int(m_regions.size()); }
    int timers() const { return m_timers; }
    const QList<QRegion> &regions() const { return m_regions; }
    // Paints that covered the whole map, as a change does (animation frames cover less).
    int fullPaints(const QRect &map) const
    {
        return int(std::count_if(m_regions.cbegin(), m_regions.cend(),
                                 [&](const QRegion &r) { return covers(r, map); }));
    }
    // Starts the counts afresh in the middle of a test, so that what follows is judged apart from
    // what came before.
    void reset()
    {
        m_regions.clear();
        m_timers = 0;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The region is copied because the paint event exists only while it is being delivered.
        if (object == m_watched && event->type() == QEvent::Paint)
            m_regions.append(static_cast<QPaintEvent *>(event)->region());
        // Sees timers that deliver to the widget itself, as startTimer() or QBasicTimer do. A
        // QTimer object receives its own events and would go uncounted, so the map's clock has to
        // be of the first kind for timers() to mean anything.
        if (object == m_watched && event->type() == QEvent::Timer)
            ++m_timers;
        // Lets the event through; returning true would keep the widget from painting or animating
        // at all.
        return false;
    }

private:
    QWidget *m_watched;
    QList<QRegion> m_regions;
    int m_timers = 0;
};

using Change = std::function<void(LiveState &, Settings &)>;

// What a change of state should paint again.
enum class Repaint { nothing, wholeMap, aroundTheDrone };

// A flight without a visitor, so the turning rotors are the only reason for the map to animate.
LiveState flying()
{
    LiveState state = plainState();
    state.phase = Phase::following;
    state.drone.altitude = 15;
    return state;
}

} // namespace

class SiteMapFramesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aMapAnimatesOnlyWhileSomethingOnItMoves_data();
    void aMapAnimatesOnlyWhileSomethingOnItMoves();
    void aFlyingDroneRepaintsAtMostThirtyTimesASecondWhileStatesArriveFaster();
    void aStateThatChangesNothingDrawnRepaintsNothing_data();
    void aStateThatChangesNothingDrawnRepaintsNothing();
    void aHiddenMapStopsItsClockAndResumesWhenShown_data();
    void aHiddenMapStopsItsClockAndResumesWhenShown();
    void animationFramesRepaintAroundTheMovingPartsOnly();
    void aDroneThatMovesLeavesNothingWhereItWas();
    void aSingleLeftClickOnTheMapEmitsClicked_data();
    void aSingleLeftClickOnTheMapEmitsClicked();
    void theCursorIsAPointingHandOnlyWhileSomeoneListensForClicks();

private:
    // A shown map of 600 × 400 (or `size`) in its own window, settled after its first paint.
    SiteMap *show(const LiveState &state, QSize size = mapSize);

    std::unique_ptr<QWidget> m_window;
};

void SiteMapFramesTest::initTestCase()
{
    SBFont::registerBundled();
}

void SiteMapFramesTest::init()
{
    m_window = std::make_unique<QWidget>();
}

void SiteMapFramesTest::cleanup()
{
    m_window.reset();
}

// Returns null if the window does not get exposed, so callers check the result before using it.
// The map belongs to the window and goes with it in cleanup().
SiteMap *SiteMapFramesTest::show(const LiveState &state, QSize size)
{
    auto *map = new SiteMap(m_window.get());
    map->setState(state, Settings());
    m_window->resize(size);
    map->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    // Gives the paints that come with showing a window time to pass, so they are not mistaken for
    // an effect of the test.
    QTest::qWait(100);
    return map;
}

// The last row has a flying drone and a visitor, either of which would animate the live map. It
// stays still because the replay is drawn in its place.
void SiteMapFramesTest::aMapAnimatesOnlyWhileSomethingOnItMoves_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("visitor");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<bool>("animates");
    QTest::newRow("docked, nobody on the grounds") << Phase::docked << false << false << false;
    QTest::newRow("docked, a visitor pulsing") << Phase::docked << true << false << true;
    QTest::newRow("awaiting approval, a visitor")
        << Phase::awaitingApproval << true << false << true;
    QTest::newRow("flying, rotors turning") << Phase::returning << false << false << true;
    QTest::newRow("replay over a live flight") << Phase::following << true << true << false;
}

void SiteMapFramesTest::aMapAnimatesOnlyWhileSomethingOnItMoves()
{
    QFETCH(Phase, phase);
    QFETCH(bool, visitor);
    QFETCH(bool, replay);
    QFETCH(bool, animates);
    LiveState state = plainState();
    state.phase = phase;
    if (visitor)
        state.visitor = visitorAt(P{75, 25}, u"east"_s);
    SiteMap *map = show(state);
    QVERIFY(map);
    if (replay) {
        MissionRecord record;
        record.visitorPath = {P{20, 85}, P{60, 85}};
        map->setReplay(record);
        // Setting the replay causes a repaint of its own, which has to be over before counting
        // starts.
        QTest::qWait(100);
    }
    Watcher watcher(map);
    QTest::qWait(300);
    if (animates) {
        QVERIFY(watcher.paints() > 0);
    } else {
        QCOMPARE(watcher.paints(), 0);
        // Nothing scheduled on a clock either.
        QCOMPARE(watcher.timers(), 0);
    }
}

void SiteMapFramesTest::aFlyingDroneRepaintsAtMostThirtyTimesASecondWhileStatesArriveFaster()
{
    LiveState state = flying();
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    SiteMap *map = show(state);
    QVERIFY(map);
    // A new state every 10 ms, each moving the drone: far more often than frames may come.
    QTimer feed;
    int step = 0;
    connect(&feed, &QTimer::timeout, map, [&] {
        // Moves x in steps of 0.2 m from 80 up to 99.8 and then back to 80, so two successive
        // states never have the drone in the same place and none can be skipped as unchanged.
        state.drone.pos.x = 80 + (++step % 100) * 0.2;
        map->setState(state, Settings());
    });
    feed.start(10);
    Watcher watcher(map);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1000);
    // Uses the measured time, since qWait(1000) may take longer. The limit allows one frame more
    // than the rate, as a frame can fall on both ends of the span: 31 paints in exactly one
    // second.
    const double seconds = clock.elapsed() / 1000.0;
    feed.stop();
    QVERIFY2(watcher.paints() <= 30 * seconds + 1,
             qPrintable(u"%1 paints in %2 s"_s.arg(watcher.paints()).arg(seconds)));
    // The lower bound catches the opposite failure, where a steady stream of states keeps putting
    // the next frame off.
    QVERIFY2(watcher.paints() >= 5, qPrintable(QString::number(watcher.paints())));
}

void SiteMapFramesTest::aStateThatChangesNothingDrawnRepaintsNothing_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Repaint>("repaint");
    const auto row = [](const char *name, Repaint repaint, Change change) {
        QTest::newRow(name) << change << repaint;
    };
    // The rows marked with it change values that the map does not draw, or does not draw while the
    // drone is docked, as with altitude and follow distance.
    constexpr Repaint nothing = Repaint::nothing;
    row("wind", nothing, [](LiveState &s, Settings &) { s.windKmh += 3; });
    row("gust", nothing, [](LiveState &s, Settings &) { s.gustKmh = 30; });
    row("battery and signal", nothing, [](LiveState &s, Settings &) {
        s.drone.battery -= 1;
        s.drone.signal -= 0.1;
    });
    row("a notice", nothing, [](LiveState &s, Settings &) { s.notices.prepend(Notice{}); });
    row("mission id and armed", nothing, [](LiveState &s, Settings &) {
        s.missionId = u"M-9"_s;
        s.armed = !s.armed;
    });
    row("camera snapshot and site name", nothing, [](LiveState &s, Settings &) {
        s.site.cameras[0].snapshot = u"snapshot-garden"_s;
        s.site.name = u"Cottage"_s;
    });
    row("altitude while docked", nothing, [](LiveState &s, Settings &) { s.drone.altitude = 3; });
    row("follow distance while docked", nothing,
        [](LiveState &, Settings &t) { t.followDistance = 25; });
    row("wind limit", nothing, [](LiveState &, Settings &t) { t.maxWindKmh = 12; });
    row("camera goes offline", Repaint::wholeMap,
        [](LiveState &s, Settings &) { s.site.cameras[1].online = false; });
    // A turn changes only the drone's own picture, so a small area is enough, while a longer trail
    // or a new buffer alters lines across the plan.
    row("drone turns", Repaint::aroundTheDrone,
        [](LiveState &s, Settings &) { s.drone.heading += 10; });
    row("drone trail grows", Repaint::wholeMap, [](LiveState &s, Settings &) {
        s.drone.trail = {P{20, 20}, P{30, 20}};
    });
    row("buffer", Repaint::wholeMap, [](LiveState &, Settings &t) { t.boundaryBuffer = 8; });
}

void SiteMapFramesTest::aStateThatChangesNothingDrawnRepaintsNothing()
{
    QFETCH(Change, change);
    QFETCH(Repaint, repaint);
    LiveState state = plainState();
    Settings settings;
    SiteMap *map = show(state);
    QVERIFY(map);
    Watcher watcher(map);
    // Changes the test's own copy after the map has been shown with the old one, so the next
    // setState() has exactly one difference to find.
    change(state, settings);
    map->setState(state, settings);
    QTest::qWait(150);
    switch (repaint) {
    case Repaint::nothing: QCOMPARE(watcher.paints(), 0); break;
    case Repaint::wholeMap: QVERIFY(watcher.fullPaints(map->rect()) >= 1); break;
    case Repaint::aroundTheDrone: {
        QVERIFY(watcher.paints() >= 1);
        QCOMPARE(watcher.fullPaints(map->rect()), 0);
        QRegion painted;
        // The area may be spread over several paints, so their regions are joined before asking
        // whether the drone was covered.
        for (const QRegion &region : watcher.regions())
            painted += region;
        // The drone's halo round (440, 120).
        QVERIFY(covers(painted, QRect(440 - 16, 120 - 16, 32, 32)));
        break;
    }
    }
}

void SiteMapFramesTest::aDroneThatMovesLeavesNothingWhereItWas()
{
    LiveState state = plainState();
    SiteMap *map = show(state);
    QVERIFY(map);
    Watcher watcher(map);
    // Takes the drone from (440, 120) to (160, 280) on the map, far enough apart that the old
    // place and the new one do not overlap.
    state.drone.pos = P{40, 70};
    state.drone.heading = 135;
    map->setState(state, Settings());
    QTest::qWait(150);
    // Makes sure that only parts were painted. After a full paint the two pictures would match in
    // any case and prove nothing.
    QCOMPARE(watcher.fullPaints(map->rect()), 0);
    // What the window shows after painting only where the drone was and is, against the map
    // painted whole.
    QScreen *screen = m_window->screen();
    // Reads what the window really shows. QWidget::grab() would paint the map anew and so wipe out
    // the very leftovers this test looks for.
    const QImage moved = screen->grabWindow(m_window->winId()).toImage();
    map->repaint();
    const QImage whole = screen->grabWindow(m_window->winId()).toImage();
    // Two null images compare equal, so a failed grab must not reach the comparison.
    QVERIFY(!moved.isNull());
    QCOMPARE(moved, whole);
}

void SiteMapFramesTest::aHiddenMapStopsItsClockAndResumesWhenShown_data()
{
    QTest::addColumn<bool>("hideWindow");
    QTest::newRow("the map hidden") << false;
    QTest::newRow("its window hidden") << true;
}

void SiteMapFramesTest::aHiddenMapStopsItsClockAndResumesWhenShown()
{
    QFETCH(bool, hideWindow);
    SiteMap *map = show(flying());
    QVERIFY(map);
    QWidget *hidden = hideWindow ? static_cast<QWidget *>(m_window.get()) : map;
    Watcher watcher(map);
    QTest::qWait(150);
    // The clock has to be seen running first; otherwise the silence after hiding would say
    // nothing.
    QVERIFY(watcher.timers() > 0);

    hidden->hide();
    watcher.reset();
    QTest::qWait(300);
    QCOMPARE(watcher.timers(), 0);
    QCOMPARE(watcher.paints(), 0);

    hidden->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::qWait(300);
    QVERIFY(watcher.timers() > 0);
    // Showing the map again costs one paint by itself, so more than one is needed to tell that the
    // animation has resumed.
    QVERIFY(watcher.paints() > 1);
}

void SiteMapFramesTest::animationFramesRepaintAroundTheMovingPartsOnly()
{
    // 900 wide: the map is drawn in the middle 600, from x = 150.
    LiveState state = flying();
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    SiteMap *map = show(state, QSize(900, 400));
    QVERIFY(map);
    // The 600 wide map is centred in 900, which leaves (900 - 600) / 2 = 150 on either side. The
    // rectangles below add this offset to the map's own coordinates.
    QCOMPARE(map->mapRect(), QRect(150, 0, 600, 400));
    Watcher watcher(map);
    QTest::qWait(300);
    QVERIFY(watcher.paints() > 0);
    // The drone's halo round (440, 120) and the visitor's widest pulse round (300, 100).
    const QRect drone(150 + 440 - 16, 120 - 16, 32, 32);
    const QRect pulse(150 + 300 - 21, 100 - 21, 42, 42);
    // Drone and visitor must move in the same frame: each single paint has to cover both, unlike a
    // union taken over several paints.
    for (const QRegion &region : watcher.regions()) {
        QVERIFY(covers(region, drone));
        QVERIFY(covers(region, pulse));
        QVERIFY(!covers(region, map->mapRect()));
    }
}

void SiteMapFramesTest::aSingleLeftClickOnTheMapEmitsClicked_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");
    // The map spans x 150 to 750 of a 900-wide widget.
    QTest::newRow("click") << Qt::LeftButton << QPoint(400, 200) << QPoint(400, 200) << 1;
    QTest::newRow("click with a wobble")
        << Qt::LeftButton << QPoint(400, 200) << QPoint(401, 201) << 1;
    QTest::newRow("drag") << Qt::LeftButton << QPoint(400, 200) << QPoint(460, 220) << 0;
    QTest::newRow("right button") << Qt::RightButton << QPoint(400, 200) << QPoint(400, 200) << 0;
    QTest::newRow("beside the map") << Qt::LeftButton << QPoint(80, 200) << QPoint(80, 200) << 0;
    // Press and release are only 4 pixels apart here and in the next row, no more than a wobble.
    // They fail because both ends must lie on the map, whose edges are at 150 and 750.
    QTest::newRow("pressed beside, released on")
        << Qt::LeftButton << QPoint(148, 200) << QPoint(152, 200) << 0;
    QTest::newRow("pressed on, released beside")
        << Qt::LeftButton << QPoint(748, 200) << QPoint(752, 200) << 0;
}

void SiteMapFramesTest::aSingleLeftClickOnTheMapEmitsClicked()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, clicks);
    SiteMap *map = show(plainState(), QSize(900, 400));
    QVERIFY(map);
    QSignalSpy clicked(map, &SiteMap::clicked);
    QTest::mousePress(map, button, {}, press);
    QTest::mouseRelease(map, button, {}, release);
    QCOMPARE(clicked.size(), clicks);
}

void SiteMapFramesTest::theCursorIsAPointingHandOnlyWhileSomeoneListensForClicks()
{
    // Stands on the stack although it has a parent: it is destroyed at the end of this test,
    // before the window, and takes itself off the window's list of children.
    SiteMap map(m_window.get());
    // Sends the enter event directly, with no need for a visible window or a real pointer. It is
    // sent again after each change of listeners, since the cursor is only read after an enter.
    const auto enter = [&] {
        QEnterEvent event(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(&map, &event);
        return map.cursor().shape();
    };
    QCOMPARE(enter(), Qt::ArrowCursor);
    // The empty handler is enough, because what counts is that something is connected to the
    // signal, not what it does.
    const QMetaObject::Connection connection = connect(&map, &SiteMap::clicked, this, [] {});
    QCOMPARE(enter(), Qt::PointingHandCursor);
    disconnect(connection);
    QCOMPARE(enter(), Qt::ArrowCursor);
}

QTEST_MAIN(SiteMapFramesTest)
#include "tst_frames.moc"
