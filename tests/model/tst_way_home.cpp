#include "model/BatteryDrain.h"
#include "model/WayHome.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A drone in the air over the demo site, 15 m up, hovering `fromPad` metres east of the pad.
LiveState hovering(double fromPad, Phase phase = Phase::following)
{
    LiveState state = LiveState::initial();
    state.phase = phase;
    state.drone.pos = {state.site.pad.x + fromPad, state.site.pad.y};
    state.drone.altitude = 15;
    state.drone.battery = 62;
    return state;
}

// Feeds `seconds` of a battery draining at `perSecond`, `every` seconds, from `start`.
void drain(BatteryDrain &drain, double start, double seconds, double from, double perSecond,
           double every = 0.05)
{
    for (double t = 0; t <= seconds + 1e-9; t += every)
        drain.add(start + t, from - perSecond * t);
}

} // namespace

// How long until the drone must come home: the drain observed and the way home worked out.
class WayHomeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSteadyDrainReadsBackOnlyFromTheLastTwentySeconds();
    void wholePercentStepsStillGiveASteadyDrain();
    void theDrainIsNotKnownTooSoonOrWhileTheBatteryHolds_data();
    void theDrainIsNotKnownTooSoonOrWhileTheBatteryHolds();
    void aSampleFromBeforeTheLastStartsAfresh();
    void theWayHomeCountsFlightClimbAndLanding_data();
    void theWayHomeCountsFlightClimbAndLanding();
    void aDroneMovingAwayMustFirstStop();
    void theBatteryLastsToTheReserveAndTheWayHomeNeedsItsShare();
    void aFlightWithThirtySecondsToSpareIsTight_data();
    void aFlightWithThirtySecondsToSpareIsTight();
    void thereIsNoWayHomeOnTheGroundOrWithoutNumbers_data();
    void thereIsNoWayHomeOnTheGroundOrWithoutNumbers();
};

void WayHomeTest::aSteadyDrainReadsBackOnlyFromTheLastTwentySeconds()
{
    BatteryDrain observed;
    drain(observed, 100, 30, 90, 0.09);
    QVERIFY(observed.percentPerSecond());
    QCOMPARE(qRound(*observed.percentPerSecond() * 1e6), 90'000);
    // Twenty seconds of a faster drain later, the slower one is forgotten.
    drain(observed, 130.05, 20, 90 - 0.09 * 30, 0.2);
    QCOMPARE(qRound(*observed.percentPerSecond() * 1e6), 200'000);
}

void WayHomeTest::wholePercentStepsStillGiveASteadyDrain()
{
    // A drone that reports whole percents, twice a second, as a server passes it on.
    BatteryDrain observed;
    double worst = 0;
    for (double t = 0; t <= 120; t += 0.5) {
        observed.add(t, std::round(92 - 0.09 * t));
        if (t >= BatteryDrain::windowSeconds)
            worst = std::max(worst, std::abs(*observed.percentPerSecond() / 0.09 - 1));
    }
    QVERIFY2(worst < 0.25, qPrintable(QString::number(worst)));
}

void WayHomeTest::theDrainIsNotKnownTooSoonOrWhileTheBatteryHolds_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("perSecond");
    QTest::newRow("just under five seconds") << 4.9 << 0.09;
    QTest::newRow("holding") << 10.0 << 0.0;
    QTest::newRow("charging") << 10.0 << -0.04;
}

void WayHomeTest::theDrainIsNotKnownTooSoonOrWhileTheBatteryHolds()
{
    QFETCH(double, seconds);
    QFETCH(double, perSecond);
    BatteryDrain observed;
    QVERIFY(!observed.percentPerSecond());
    drain(observed, 0, seconds, 80, perSecond);
    QVERIFY(!observed.percentPerSecond());
}

void WayHomeTest::aSampleFromBeforeTheLastStartsAfresh()
{
    BatteryDrain observed;
    drain(observed, 50, 10, 80, 0.09);
    QVERIFY(observed.percentPerSecond());
    observed.add(40, 70);
    QVERIFY(!observed.percentPerSecond());
    drain(observed, 40, 6, 70, 0.5);
    QCOMPARE(qRound(*observed.percentPerSecond() * 1e6), 500'000);
}

void WayHomeTest::theWayHomeCountsFlightClimbAndLanding_data()
{
    QTest::addColumn<LiveState>("state");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("tolerance");

    // 15 m down at 1.6 m/s.
    const double landing = 15 / 1.6;
    QTest::newRow("over the pad") << hovering(0) << landing << 1e-9;
    QTest::newRow("landing where it is") << hovering(40, Phase::landing) << landing << 1e-9;
    LiveState low = hovering(0, Phase::launching);
    low.drone.altitude = 6;
    QTest::newRow("taking off over the pad") << low << 6 / 1.6 << 1e-9;
    // The way is flown at 9 m/s, with a couple of seconds for speeding up and easing in.
    QTest::newRow("far out") << hovering(900) << 900 / 9.0 + landing + 2 << 1.0;
    QTest::newRow("near") << hovering(20) << 20 / 9.0 + landing + 2 << 1.0;
    // Below the height it may travel at, it climbs first (3 m/s) and lands from there.
    LiveState below = hovering(900);
    below.drone.altitude = 4;
    QTest::newRow("low and far") << below << (10 - 4) / 3.0 + 900 / 9.0 + 10 / 1.6 + 2 << 1.0;
}

void WayHomeTest::theWayHomeCountsFlightClimbAndLanding()
{
    QFETCH(LiveState, state);
    QFETCH(double, seconds);
    QFETCH(double, tolerance);
    const double home = WayHome::secondsToComeHome(state, SafetySettings());
    QVERIFY2(std::abs(home - seconds) <= tolerance,
             qPrintable(u"%1 s, not %2 s"_s.arg(home).arg(seconds)));
}

void WayHomeTest::aDroneMovingAwayMustFirstStop()
{
    const SafetySettings limits;
    const LiveState still = hovering(40);
    LiveState away = still;
    away.drone.speed = 9;
    away.drone.heading = 0; // east, away from the pad
    LiveState toward = still;
    toward.drone.speed = 9;
    toward.drone.heading = 180;
    const double stillSeconds = WayHome::secondsToComeHome(still, limits);
    // Stopping from 9 m/s takes 2.25 s and as long again to make up the ground.
    QVERIFY(WayHome::secondsToComeHome(away, limits) > stillSeconds + 3);
    QVERIFY(WayHome::secondsToComeHome(toward, limits) < stillSeconds - 0.5);
}

void WayHomeTest::theBatteryLastsToTheReserveAndTheWayHomeNeedsItsShare()
{
    const LiveState state = hovering(0);
    const std::optional<WayHome> way = WayHome::of(state, SafetySettings(), 0.08);
    QVERIFY(way);
    // (62 − 30) / 0.08 s in the air; 15 m down takes 9.375 s and 0.75 points of battery.
    QCOMPARE(*way->secondsInAir, 400.0);
    QCOMPARE(way->secondsHome, 9.375);
    QCOMPARE(*way->batteryNeeded, 30.75);
    QCOMPARE(*way->spareSeconds(), 400 - 9.375);
    QVERIFY(!way->isTight());

    const std::optional<WayHome> unknown = WayHome::of(state, SafetySettings(), std::nullopt);
    QVERIFY(unknown);
    QCOMPARE(unknown->secondsHome, 9.375);
    QVERIFY(!unknown->secondsInAir && !unknown->batteryNeeded && !unknown->spareSeconds());
    QVERIFY(!unknown->isTight());
}

void WayHomeTest::aFlightWithThirtySecondsToSpareIsTight_data()
{
    QTest::addColumn<double>("battery");
    QTest::addColumn<bool>("tight");
    // An eighth of a percent a second and 9.375 s home: the battery must hold
    // 30 + (30 + 9.375) / 8 points to have 30 s to spare.
    QTest::newRow("more") << 35.5 << false;
    QTest::newRow("exactly thirty") << 34.921875 << true;
    QTest::newRow("less") << 33.0 << true;
    QTest::newRow("under the reserve") << 29.0 << true;
}

void WayHomeTest::aFlightWithThirtySecondsToSpareIsTight()
{
    QFETCH(double, battery);
    QFETCH(bool, tight);
    LiveState state = hovering(0);
    state.drone.battery = battery;
    QCOMPARE(WayHome::of(state, SafetySettings(), 0.125)->isTight(), tight);
}

void WayHomeTest::thereIsNoWayHomeOnTheGroundOrWithoutNumbers_data()
{
    QTest::addColumn<LiveState>("state");
    QTest::newRow("docked") << LiveState::initial();
    LiveState waiting = LiveState::initial();
    waiting.phase = Phase::awaitingApproval;
    QTest::newRow("waiting for you") << waiting;
    LiveState lost = hovering(30);
    lost.drone.pos.x = std::nan("");
    QTest::newRow("no position") << lost;
    LiveState infinite = hovering(30);
    infinite.drone.altitude = std::numeric_limits<double>::infinity();
    QTest::newRow("no height") << infinite;
}

void WayHomeTest::thereIsNoWayHomeOnTheGroundOrWithoutNumbers()
{
    QFETCH(LiveState, state);
    QVERIFY(!WayHome::of(state, SafetySettings(), 0.09));
}

QTEST_GUILESS_MAIN(WayHomeTest)
#include "tst_way_home.moc"
