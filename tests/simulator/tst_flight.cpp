/*
 * Flies the simulator through whole missions and single phases and checks height, position,
 * battery, signal, weather, notices and records. SimulatorRig moves the clock and the simulator
 * together in fixed ticks, 0.1 s unless a test asks for less or more, so expected values can be
 * worked out from rates and tick counts. Tests either trigger a scenario and send commands, or
 * start from missionUnderWay with a drone and a visitor already in place. rig.sim.state() gives
 * the live state, which tests also write to between ticks. The live log lists the newest notice
 * first, while a mission's own notices run oldest first.
 */
#include "SimulatorRig.h"
#include "model/WholeNumber.h"

#include <QTest>

#include <limits>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row, where QFETCH reads the columns by name. A column and its QFETCH must agree in name and
// type.
class FlightTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aMissionFliesFromAlertToLandingOnLowBattery();
    void launchClimbsToFlightHeightAtThreeMetresASecond_data();
    void launchClimbsToFlightHeightAtThreeMetresASecond();
    void aHeightChangedInFlightIsFlownFromTheNextTick_data();
    void aHeightChangedInFlightIsFlownFromTheNextTick();
    void reachingTheFollowPointNotesWhoTracks_data();
    void reachingTheFollowPointNotesWhoTracks();
    void aDroneRightAboveTheVisitorFollowsFromThePadsSide();
    void theFollowPointStopsAtTheBoundaryBuffer_data();
    void theFollowPointStopsAtTheBoundaryBuffer();
    void aGustPushesTheDroneOffStationAndFades();
    void noGustsComeWhileTheDroneIsDocked();
    void windDriftsWithinItsLimits_data();
    void windDriftsWithinItsLimits();
    void batteryDrainsInFlightAndRechargesOnThePad_data();
    void batteryDrainsInFlightAndRechargesOnThePad();
    void signalFallsWithDistanceFromThePad_data();
    void signalFallsWithDistanceFromThePad();
    void lowBatteryTurnsTheDroneHomeOnlyOnStation_data();
    void lowBatteryTurnsTheDroneHomeOnlyOnStation();
    void holdBrakesToAHoverFacingTheVisitorAndResumeFollowsAgain();
    void landingAwayFromThePadLeavesTheDroneWhereItTouchedDown_data();
    void landingAwayFromThePadLeavesTheDroneWhereItTouchedDown();
    void theVisitorWalksTheRouteAndLingersAtWaypoints();
    void theNearestCameraSeesTheVisitor_data();
    void theNearestCameraSeesTheVisitor();
    void aVisitorBackInsideWithinSixSecondsIsStillTracked();
    void aVisitorOutsideForMoreThanSixSecondsHasLeft_data();
    void aVisitorOutsideForMoreThanSixSecondsHasLeft();
    void aVisitorWhoLeavesWhileTheAlertWaitsExpiresIt_data();
    void aVisitorWhoLeavesWhileTheAlertWaitsExpiresIt();
    void trailsKeepTheLast160SamplesWhilePathsGrow();
    void rehearsalsPlayWholeMissions_data();
    void rehearsalsPlayWholeMissions();
    void aRehearsalThatNeverLandsGivesNone();
};

namespace {

// A gust is known by the start of its text, so rewording that notice means changing this prefix as
// well.
bool isGust(const Notice &notice)
{
    return notice.text.startsWith(u"Gust of ");
}

qsizetype gustCount(const QList<Notice> &notices)
{
    return std::count_if(notices.begin(), notices.end(), isGust);
}

// Degrees from the x axis, between -180 and 180. The site's y grows away from the top edge, so a
// target straight up, such as from (74, 45) to (74, 30), gives -90.
double angleTo(P from, P to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0 / std::numbers::pi;
}

} // namespace

void FlightTest::aMissionFliesFromAlertToLandingOnLowBattery()
{
    SimulatorRig rig;
    rig.trigger(Scenario::driveway);
    rig.run(2);
    QList<Phase> phases{rig.sim.state().phase};
    rig.send(Command::approve);
    const double batteryAtLaunch = rig.sim.state().drone.battery;
    phases.append(rig.sim.state().phase);
    // Adds a phase just when it differs from the last one, so a phase that lasts many ticks is
    // listed once. It has to run on each tick, or a short phase could be missed; that is why the
    // predicates below call it.
    const auto trackPhase = [&] {
        if (phases.last() != rig.sim.state().phase)
            phases.append(rig.sim.state().phase);
    };
    // Twenty seconds in the air bring the first gust while following.
    QVERIFY(rig.runUntil(
        [&] {
            trackPhase();
            return gustCount(rig.sim.missionNotices()) == 1;
        },
        40));
    QCOMPARE(rig.sim.state().phase, Phase::following);
    // runUntil stops before another tick can weaken the gust, so this still sees its full
    // strength.
    QVERIFY(rig.sim.state().gustKmh >= 24 && rig.sim.state().gustKmh <= 36);

    // One tick in the air costs 0.009 of charge, so 50.004 falls to 49.995, just under the return
    // level of 50, and the drone must turn home on this very tick.
    rig.sim.state().drone.battery = 50.004;
    Settings settings = rig.sim.settings();
    settings.returnBattery = 50;
    rig.sim.setSettings(settings);
    rig.tick();
    trackPhase();
    QCOMPARE(rig.sim.state().phase, Phase::returning);

    QVERIFY(rig.runUntil(
        [&] {
            trackPhase();
            return !rig.records.isEmpty();
        },
        120));
    QCOMPARE(phases,
             (QList<Phase>{Phase::awaitingApproval, Phase::launching, Phase::enRoute,
                           Phase::following, Phase::returning, Phase::landing, Phase::docked}));

    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &r = rig.records.first();
    QCOMPARE(r.outcome, Outcome::lowBattery);
    // The predicate stops the run on the tick that made the record, so the clock still shows its
    // end. The battery comparison below needs this too: another tick on the pad would begin
    // recharging.
    QCOMPARE(r.end, rig.clock);
    QVERIFY(r.batteryUsed > 0);
    QCOMPARE(r.batteryUsed, batteryAtLaunch - rig.sim.state().drone.battery);
    QVERIFY(r.maxDistanceFromPad > 10);
    QCOMPARE(r.dronePath, rig.sim.dronePath());
    QVERIFY(r.dronePath.size() > 50);
    // The visitor's path is already sampled during the two seconds of waiting, while the drone's
    // starts with the flight, so the visitor's is longer.
    QVERIFY(r.visitorPath.size() > r.dronePath.size());
    QVERIFY(r.confidence >= 0.82 && r.confidence <= 0.94);

    // The gust's strength varies with the draws, so its text is copied from the simulator here and
    // checked by its start and end below. The other texts are fixed.
    QStringList expected{
        u"Driveway camera: someone you don't know"_s,
        u"You approved the launch"_s,
        u"Airborne at 15 m — heading to the visitor"_s,
        u"Following at 15 m"_s,
        rig.sim.missionNotices()[4].text,
        u"Battery below 50% — coming home"_s,
        u"Over the pad — landing"_s,
        u"Landed and docked"_s,
    };
    QCOMPARE(SimulatorRig::texts(r.notices), expected);
    QVERIFY(isGust(r.notices[4]));
    QVERIFY(r.notices[4].text.endsWith(u" km/h — recovered and back on station"_s));
    QCOMPARE(r.notices.last().level, Notice::Level::good);

    const LiveState &s = rig.sim.state();
    QCOMPARE(s.phase, Phase::docked);
    // QCOMPARE allows a tiny relative difference between doubles, but none against zero, so the
    // height must be exactly 0.
    QCOMPARE(s.drone.altitude, 0.0);
    QVERIFY(distanceBetween(s.drone.pos, s.site.pad) <= 2.0);
}

// The drone climbs 0.3 m a tick to the larger of the two heights, and `ticks` is that height
// divided by 0.3, rounded up: 12.5 / 0.3 = 41.7 gives 42, and 20 / 0.3 = 66.7 gives 67. The notice
// drops the fraction, so 12.5 m reads as 12 m.
void FlightTest::launchClimbsToFlightHeightAtThreeMetresASecond_data()
{
    QTest::addColumn<double>("flightHeight");
    QTest::addColumn<double>("minimumHeight");
    QTest::addColumn<double>("cruiseHeight");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("notice");
    QTest::newRow("15 m in five seconds")
        << 15.0 << 10.0 << 15.0 << 50 << u"Airborne at 15 m — heading to the visitor"_s;
    QTest::newRow("height truncated")
        << 12.5 << 10.0 << 12.5 << 42 << u"Airborne at 12 m — heading to the visitor"_s;
    QTest::newRow("never below the minimum")
        << 12.0 << 18.0 << 18.0 << 60 << u"Airborne at 18 m — heading to the visitor"_s;
    QTest::newRow("flight height at the minimum")
        << 20.0 << 20.0 << 20.0 << 67 << u"Airborne at 20 m — heading to the visitor"_s;
}

void FlightTest::launchClimbsToFlightHeightAtThreeMetresASecond()
{
    QFETCH(double, flightHeight);
    QFETCH(double, minimumHeight);
    QFETCH(double, cruiseHeight);
    QFETCH(int, ticks);
    QFETCH(QString, notice);

    Settings settings;
    settings.flightHeight = flightHeight;
    settings.minimumHeight = minimumHeight;
    SimulatorRig rig(LiveState::initial(), settings);
    rig.trigger(Scenario::garden);
    rig.send(Command::approve);
    QCOMPARE(rig.liveTexts().first(), u"You approved the launch"_s);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::good);
    QVERIFY(!rig.sim.state().approvalDeadline);

    // Stops one tick short, so that both the last launching tick and the switch to enRoute are
    // seen. In the first row 49 ticks reach 14.7 m, still straight above the pad.
    rig.run(0.1 * (ticks - 1));
    QCOMPARE(rig.sim.state().phase, Phase::launching);
    // Adding 0.3 over and over gathers rounding error, hence the small tolerance.
    QVERIFY(qAbs(rig.sim.state().drone.altitude - 0.3 * (ticks - 1)) < 1e-9);
    QCOMPARE(rig.sim.state().drone.pos, rig.sim.state().site.pad);

    rig.tick();
    QCOMPARE(rig.sim.state().phase, Phase::enRoute);
    // The last step is cut off at the cruise height: in the 12.5 m row 42 full steps would give
    // 12.6.
    QCOMPARE(rig.sim.state().drone.altitude, cruiseHeight);
    QCOMPARE(rig.liveTexts().first(), notice);
}

void FlightTest::aHeightChangedInFlightIsFlownFromTheNextTick_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::newRow("following") << Phase::following;
    QTest::newRow("holding") << Phase::holding;
    QTest::newRow("coming home") << Phase::returning;
}

// Up at 3 m/s to a higher floor, down at 1.6 m/s to a lower flight height, and held there.
void FlightTest::aHeightChangedInFlightIsFlownFromTheNextTick()
{
    QFETCH(Phase, phase);
    // Far from the pad and from the follow point, so nothing lands or moves on in 20 s.
    LiveState state = missionUnderWay(phase, P{30, 20}, P{120, 80});
    // The pad is moved to the far corner, about 129 m from the drone, so that the returning row
    // stays in its phase for the whole test.
    state.site.pad = P{140, 88};
    SimulatorRig rig(state);
    rig.tick();
    QCOMPARE(rig.sim.state().drone.altitude, 15.0);

    Settings raised = rig.sim.settings();
    raised.minimumHeight = 20;
    rig.sim.setSettings(raised);
    rig.tick();
    // One tick of climbing at 3 m/s: 15 + 0.3. Two more seconds would add 6 m, so the climb has to
    // stop at 20.
    QVERIFY(qAbs(rig.sim.state().drone.altitude - 15.3) < 1e-9);
    rig.run(2);
    QCOMPARE(rig.sim.state().drone.altitude, 20.0);
    QCOMPARE(rig.sim.state().phase, phase);

    Settings lowered = raised;
    // Both heights must come down. The minimum wins over a lower flight height, so leaving it at
    // 20 would hold the drone where it is.
    lowered.minimumHeight = 8;
    lowered.flightHeight = 12;
    rig.sim.setSettings(lowered);
    rig.tick();
    // One tick of sinking at 1.6 m/s: 20 - 0.16. The next five seconds could take off 8 m and end
    // at 11.84, so a height of 12 shows that the descent stops at the flight height.
    QVERIFY(qAbs(rig.sim.state().drone.altitude - 19.84) < 1e-9);
    rig.run(5);
    QCOMPARE(rig.sim.state().drone.altitude, 12.0);
    QCOMPARE(rig.sim.state().phase, phase);
}

void FlightTest::reachingTheFollowPointNotesWhoTracks_data()
{
    QTest::addColumn<TrackingMode>("tracking");
    QTest::addColumn<double>("followDistance");
    QTest::addColumn<QString>("notice");
    QTest::newRow("own") << TrackingMode::own << 15.0 << u"Following at 15 m"_s;
    QTest::newRow("own, distance truncated") << TrackingMode::own << 12.7 << u"Following at 12 m"_s;
    QTest::newRow("native") << TrackingMode::native << 15.0
                            << u"Following — handed over to DJI tracking"_s;
}

void FlightTest::reachingTheFollowPointNotesWhoTracks()
{
    QFETCH(TrackingMode, tracking);
    QFETCH(double, followDistance);
    QFETCH(QString, notice);

    Settings settings;
    settings.tracking = tracking;
    settings.followDistance = followDistance;
    const P visitor{74, 30};
    SimulatorRig rig(missionUnderWay(Phase::enRoute, P{74, 70}, visitor), settings);
    // The drone starts straight below the visitor, so the follow point lies on the line between
    // them: y 45 for 15 m and y 42.7 for 12.7 m.
    const P followPoint{74, 30 + followDistance};

    QVERIFY(rig.runUntil([&] { return rig.sim.state().phase == Phase::following; }, 60));
    // The phase changes as soon as the drone is within 3 m of the point, not when it gets there.
    // The lower limit of 2 m shows that the change came on arrival in that circle, with the last
    // metres still to fly.
    QVERIFY(distanceBetween(rig.sim.state().drone.pos, followPoint) <= 3.0);
    QVERIFY(distanceBetween(rig.sim.state().drone.pos, followPoint) > 2.0);
    QCOMPARE(rig.liveTexts().first(), notice);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::good);
    QVERIFY(!rig.sim.state().atBoundary);

    // Ten more seconds close the remaining gap. The single mission notice shows that settling on
    // the point is not announced again.
    rig.run(10);
    QCOMPARE(rig.sim.state().phase, Phase::following);
    QVERIFY(distanceBetween(rig.sim.state().drone.pos, followPoint) < 0.05);
    QCOMPARE(rig.sim.state().drone.heading, -90.0);
    QCOMPARE(rig.sim.missionNotices().count(), 1);
}

// With both at one spot there is no line from visitor to drone to place the follow point on. The
// direction to the pad, which lies at (74, 70.7), is used instead, so the drone moves towards
// larger y, keeps x at 74 and settles 15 m out, at (74, 55).
void FlightTest::aDroneRightAboveTheVisitorFollowsFromThePadsSide()
{
    const P spot{74, 40};
    SimulatorRig rig(missionUnderWay(Phase::enRoute, spot, spot));
    rig.tick();
    const P moved = rig.sim.state().drone.pos;
    QCOMPARE(moved.x, 74.0);
    QVERIFY(moved.y > 40);

    QVERIFY(rig.runUntilPhase(Phase::following, 10));
    rig.run(8);
    QVERIFY(distanceBetween(rig.sim.state().drone.pos, P{74, 55}) < 0.05);
}

void FlightTest::theFollowPointStopsAtTheBoundaryBuffer_data()
{
    QTest::addColumn<double>("buffer");
    QTest::addColumn<QString>("notice");
    QTest::newRow("5 m") << 5.0 << u"At your boundary — holding inside the 5 m buffer"_s;
    QTest::newRow("buffer truncated")
        << 7.5 << u"At your boundary — holding inside the 7 m buffer"_s;
}

void FlightTest::theFollowPointStopsAtTheBoundaryBuffer()
{
    QFETCH(double, buffer);
    QFETCH(QString, notice);

    // The visitor stands 10 m inside the top edge (y 6.6) with the drone between them and it,
    // so the follow point 15 m further out lies beyond the boundary.
    Settings settings;
    // The drone is kept at least the buffer away from the edge: at y 11.6 for 5 m and y 14.1 for
    // 7.5 m. In the second row it starts at y 14, slightly too far out, and has to move inwards.
    settings.boundaryBuffer = buffer;
    SimulatorRig rig(missionUnderWay(Phase::following, P{74, 14}, P{74, 16.6}), settings);
    // The runs in this test add up to 18.1 s. The first gust comes after about 20 s of flight, so
    // no gust notice can get into the exact lists below.
    rig.run(15);

    const LiveState &s = rig.sim.state();
    QVERIFY(s.atBoundary);
    QCOMPARE(s.phase, Phase::following);
    QVERIFY(distanceBetween(s.drone.pos, P{74, 6.6 + buffer}) < 0.01);
    QVERIFY(s.drone.pos.y >= 6.6 + buffer);
    // The drone sits at the limit for many ticks, yet the notice is given once, when the limit is
    // first reached.
    QCOMPARE(rig.missionTexts(), QStringList{notice});
    QCOMPARE(s.notices.first().level, Notice::Level::caution);

    // The visitor walks into the middle: the drone follows freely again, without a notice.
    rig.sim.state().visitor->pos = P{74, 50};
    rig.tick();
    QVERIFY(!rig.sim.state().atBoundary);
    QCOMPARE(rig.missionTexts(), QStringList{notice});

    rig.sim.state().visitor->pos = P{74, 16.6};
    rig.run(3);
    QVERIFY(rig.sim.state().atBoundary);
    // Leaving the limit and coming back gives the notice a second time, so a notice stands for one
    // arrival at the boundary.
    QCOMPARE(rig.missionTexts(), (QStringList{notice, notice}));
}

// Follows one gust from its start until it has faded, then waits for the next. The drone starts
// exactly on its follow point, 15 m from a visitor who stands still, so whatever moves it can only
// be the wind.
void FlightTest::aGustPushesTheDroneOffStationAndFades()
{
    const P station{74, 45};
    SimulatorRig rig(missionUnderWay(Phase::following, station, P{74, 30}));

    // The first gust is due at about 20 s, so at 19.8 s there is none and the drone is still at
    // rest.
    rig.run(19.8);
    QCOMPARE(gustCount(rig.sim.state().notices), 0);
    QCOMPARE(rig.sim.state().drone.speed, 0.0);
    QVERIFY(rig.runUntil([&] { return gustCount(rig.sim.state().notices) == 1; }, 0.35));

    const LiveState &s = rig.sim.state();
    const double gust = s.gustKmh;
    QVERIFY(gust >= 24 && gust <= 36);
    QCOMPARE(s.notices.first().text,
             u"Gust of %1 km/h — recovered and back on station"_s.arg(truncated(gust).value()));
    QCOMPARE(s.notices.first().level, Notice::Level::info);
    // The push in m/s is about a tenth of the gust in km/h, give or take 0.4: a gust of 30 moves
    // the drone at 2.6 to 3.4 m/s.
    QVERIFY(s.drone.speed > gust / 10 - 0.4 - 1e-9);
    QVERIFY(s.drone.speed < gust / 10 + 0.4 + 1e-9);

    rig.tick();
    // A gust loses 0.6 km/h in each tick, or 6 km/h a second. Even the strongest, 36, is gone
    // after six seconds, which is why the run below is long enough for every draw.
    QVERIFY(qAbs(rig.sim.state().gustKmh - (gust - 0.6)) < 1e-9);
    rig.run(6);
    QCOMPARE(rig.sim.state().gustKmh, 0.0);
    // The follow point lies on the line from the visitor through the drone, so a sideways push
    // moves the point as well and the drone doesn't go back to its old spot.
    QVERIFY(distanceBetween(rig.sim.state().drone.pos, station) > 0.05);

    // Back on station: 15 m from the visitor again, though on the side the push left it.
    rig.run(10);
    QVERIFY(qAbs(distanceBetween(rig.sim.state().drone.pos, P{74, 30}) - 15) < 0.05);
    QVERIFY(rig.sim.state().drone.speed < 0.05);
    QCOMPARE(rig.sim.state().phase, Phase::following);

    // The next one comes 18 to 35 s after the first.
    const QDateTime first = rig.sim.state().notices.first().time;
    // About 16 s have passed since the first gust, so 30 more reach beyond the longest gap of 35
    // s. The check on the gap leaves 0.1 s either way, for one tick.
    QVERIFY(rig.runUntil([&] { return gustCount(rig.sim.state().notices) == 2; }, 30));
    const double gap = first.msecsTo(rig.sim.state().notices.first().time) / 1000.0;
    QVERIFY2(gap >= 17.9 && gap <= 35.1, qPrintable(QString::number(gap)));
}

// Time on the pad must not count towards the first gust. Five minutes docked and then thirty
// seconds of waiting are both longer than the 20 s delay, yet neither brings a gust.
void FlightTest::noGustsComeWhileTheDroneIsDocked()
{
    SimulatorRig rig;
    rig.run(300);
    QCOMPARE(gustCount(rig.sim.state().notices), 0);
    QCOMPARE(rig.sim.state().gustKmh, 0.0);
    QVERIFY(rig.sim.state().windKmh != 9.0);

    // Waiting for approval is not flying either; the first gust comes 20 s into the flight.
    rig.trigger(Scenario::garden);
    rig.run(30);
    QCOMPARE(gustCount(rig.sim.state().notices), 0);
    rig.send(Command::approve);
    // Sending a command doesn't move the clock, so this is the exact moment of the launch. The
    // limits below allow for the tick on which the gust falls.
    const QDateTime launch = rig.clock;
    QVERIFY(rig.runUntil([&] { return gustCount(rig.sim.state().notices) == 1; }, 25));
    const double airborneFor = launch.msecsTo(rig.clock) / 1000.0;
    QVERIFY2(airborneFor >= 19.95 && airborneFor <= 20.15,
             qPrintable(QString::number(airborneFor)));
}

// The first two rows start within one step of a limit, where a step of up to 0.4 could cross it.
// The third starts far above the range and has to be brought back inside by the first tick.
void FlightTest::windDriftsWithinItsLimits_data()
{
    QTest::addColumn<double>("startKmh");
    QTest::newRow("near the floor") << 3.1;
    QTest::newRow("near the ceiling") << 25.9;
    QTest::newRow("outside the range") << 40.0;
}

void FlightTest::windDriftsWithinItsLimits()
{
    QFETCH(double, startKmh);

    LiveState state = LiveState::initial();
    state.windKmh = startKmh;
    SimulatorRig rig(state);
    // Both starting values lie outside 3 to 26 on the far side, so the first reading replaces
    // them.
    double low = 100;
    double high = 0;
    for (int i = 0; i < 2000; ++i) {
        const double before = rig.sim.state().windKmh;
        rig.tick(1.0);
        const double wind = rig.sim.state().windKmh;
        QVERIFY(wind >= 3 && wind <= 26);
        // The limit on a single step holds just for a wind that was already in range: getting from
        // 40 to 26 or less takes a jump of at least 14.
        if (before >= 3 && before <= 26)
            QVERIFY(qAbs(wind - before) <= 0.4);
        low = std::min(low, wind);
        high = std::max(high, wind);
    }
    // Guards against a wind that keeps to its limits by hardly moving at all.
    QVERIFY(high - low > 2);
}

// Ten seconds on the pad add 0.4 and ten in the air take 0.9. The other two rows would pass the
// ends of the scale, 99.9 + 0.4 and 0.5 - 0.9, and show that the charge stops at 100 and at 0.
void FlightTest::batteryDrainsInFlightAndRechargesOnThePad_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("after10s");
    QTest::newRow("docked") << Phase::docked << 50.0 << 50.4;
    QTest::newRow("docked, full at 100") << Phase::docked << 99.9 << 100.0;
    QTest::newRow("following") << Phase::following << 80.0 << 79.1;
    QTest::newRow("landing, empty at 0") << Phase::landing << 0.5 << 0.0;
}

void FlightTest::batteryDrainsInFlightAndRechargesOnThePad()
{
    QFETCH(Phase, phase);
    QFETCH(double, start);
    QFETCH(double, after10s);

    Settings settings;
    // A return level of 0 keeps the following row from turning home.
    settings.returnBattery = 0;
    settings.flightHeight = 100;
    LiveState state = missionUnderWay(phase, P{74, 45}, P{74, 30});
    state.drone.battery = start;
    // Landing from 100 m at 1.6 m/s takes 62.5 s, so the drone is still in the air after ten and
    // doesn't start to recharge. As 100 m is the flight height too, the following row stays level.
    state.drone.altitude = airborne(phase) ? 100 : 0;
    SimulatorRig rig(state, settings);
    rig.run(10);
    QVERIFY2(qAbs(rig.sim.state().drone.battery - after10s) < 1e-9,
             qPrintable(QString::number(rig.sim.state().drone.battery, 'g', 17)));
}

// The signal loses 0.10 over 40 m. The last drone is more than 1,100 m from the pad, where just
// the lowest value of 0.55 is left.
void FlightTest::signalFallsWithDistanceFromThePad_data()
{
    QTest::addColumn<P>("drone");
    QTest::addColumn<double>("expected");
    QTest::newRow("over the pad") << P{74, 70.7} << 0.97;
    QTest::newRow("40 m out") << P{74, 30.7} << 0.87;
    QTest::newRow("far beyond the floor") << P{900, 900} << 0.55;
}

void FlightTest::signalFallsWithDistanceFromThePad()
{
    QFETCH(P, drone);
    QFETCH(double, expected);

    // Holding without a visitor gives the drone nothing to follow, so its distance from the pad
    // stays the same.
    LiveState state = missionUnderWay(Phase::holding, drone, std::nullopt);
    // The boundary is widened to a square of 1,000 m so that the drone at (900, 900) is inside it
    // and stays there.
    state.site.boundary = {P{0, 0}, P{1000, 0}, P{1000, 1000}, P{0, 1000}};
    SimulatorRig rig(state);
    // Fifteen seconds: before the first gust could move it.
    for (int i = 0; i < 150; ++i) {
        rig.tick();
        const double signal = rig.sim.state().drone.signal;
        QVERIFY(signal >= 0.55);
        // The signal wavers by up to 0.01 around the value for its distance; the 1e-12 allows for
        // rounding. The floor is checked apart from this, as the wavering must not go below 0.55.
        QVERIFY2(qAbs(signal - expected) <= 0.01 + 1e-12, qPrintable(QString::number(signal)));
    }
    QCOMPARE(rig.sim.state().drone.pos, drone);
}

// Launching and landing finish what they are doing even when the charge is low; the three phases
// between them turn home.
void FlightTest::lowBatteryTurnsTheDroneHomeOnlyOnStation_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Phase>("after");
    QTest::newRow("en route") << Phase::enRoute << Phase::returning;
    QTest::newRow("following") << Phase::following << Phase::returning;
    QTest::newRow("holding") << Phase::holding << Phase::returning;
    QTest::newRow("launching") << Phase::launching << Phase::launching;
    QTest::newRow("landing") << Phase::landing << Phase::landing;
}

void FlightTest::lowBatteryTurnsTheDroneHomeOnlyOnStation()
{
    QFETCH(Phase, phase);
    QFETCH(Phase, after);

    // Far from the follow point, so no phase but the battery's can change on this tick.
    LiveState state = missionUnderWay(phase, P{74, 60}, P{74, 30});
    // At 5 m one tick neither completes a launch, which would reach 5.3 m, nor a landing, which
    // would get down to 4.84 m.
    state.drone.altitude = 5;
    // A tick takes 0.009, which leaves 29.996, just below the default return level of 30.
    state.drone.battery = 30.005;
    SimulatorRig rig(state);
    rig.tick();
    QCOMPARE(rig.sim.state().phase, after);
    if (after != Phase::returning) {
        QVERIFY(rig.missionTexts().filter(u"Battery below"_s).isEmpty());
        return;
    }
    QCOMPARE(rig.missionTexts(), QStringList{u"Battery below 30% — coming home"_s});
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::caution);

    // The cause noted when the drone turned round must still be the record's outcome once it is
    // down.
    QVERIFY(rig.runUntilPhase(Phase::docked, 120));
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records.first().outcome, Outcome::lowBattery);
}

void FlightTest::holdBrakesToAHoverFacingTheVisitorAndResumeFollowsAgain()
{
    SimulatorRig rig;
    rig.trigger(Scenario::driveway);
    rig.send(Command::approve);
    QVERIFY(rig.runUntilPhase(Phase::following, 60));
    rig.run(1);
    // Makes sure that the drone is really moving, or the hold below would have no speed to brake.
    QVERIFY(rig.sim.state().drone.speed > 0.5);

    rig.send(Command::hold);
    QCOMPARE(rig.sim.state().phase, Phase::holding);
    QCOMPARE(rig.liveTexts().first(), u"Holding position at 15 m"_s);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::info);

    rig.run(5);
    const LiveState &s = rig.sim.state();
    QCOMPARE(s.phase, Phase::holding);
    QCOMPARE(s.drone.speed, 0.0);
    // The hovering drone keeps turning towards the visitor as they walk, so the expected angle is
    // worked out from their present position.
    QVERIFY(qAbs(s.drone.heading - angleTo(s.drone.pos, s.visitor->pos)) < 1e-9);
    // `s` refers to the live state, so the position is copied to have something to compare with
    // after three more seconds.
    const P hover = s.drone.pos;
    rig.run(3);
    QCOMPARE(rig.sim.state().drone.pos, hover);

    rig.send(Command::resume);
    // Resuming leads back through enRoute, not straight to following, and so the follow notice
    // comes a second time.
    QCOMPARE(rig.sim.state().phase, Phase::enRoute);
    QCOMPARE(rig.liveTexts().first(), u"Following again"_s);
    QVERIFY(rig.runUntilPhase(Phase::following, 30));
    QCOMPARE(rig.liveTexts().first(), u"Following at 15 m"_s);
}

// Two metres from the pad's centre still counts as on the pad, and that limit itself is included.
// The outcome is the same in both rows; the notice and its level differ.
void FlightTest::landingAwayFromThePadLeavesTheDroneWhereItTouchedDown_data()
{
    QTest::addColumn<double>("fromPad");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<Notice::Level>("level");
    QTest::newRow("10 m away") << 10.0 << u"Landed away from the pad — please collect it"_s
                               << Notice::Level::caution;
    QTest::newRow("on the edge of the pad") << 2.0 << u"Landed and docked"_s << Notice::Level::good;
}

void FlightTest::landingAwayFromThePadLeavesTheDroneWhereItTouchedDown()
{
    QFETCH(double, fromPad);
    QFETCH(QString, notice);
    QFETCH(Notice::Level, level);

    const P pad = LiveState::initial().site.pad;
    const P spot{pad.x + fromPad, pad.y};
    // The visitor stands 15 m from the drone, so it is already on its follow point and has no
    // speed to carry it away from the spot.
    SimulatorRig rig(missionUnderWay(Phase::following, spot, P{pad.x + fromPad, pad.y - 15}));
    rig.send(Command::land);
    QCOMPARE(rig.sim.state().phase, Phase::landing);
    QCOMPARE(rig.liveTexts().first(), u"Landing now where it is — you asked"_s);

    // 15 m at 1.6 m/s.
    rig.run(9.3);
    // 15 / 1.6 is 9.375 s. After 93 ticks 0.12 m is left, and the 94th tick brings the drone down.
    QCOMPARE(rig.sim.state().phase, Phase::landing);
    rig.run(0.1);
    QCOMPARE(rig.sim.state().phase, Phase::docked);
    QCOMPARE(rig.sim.state().drone.altitude, 0.0);
    QCOMPARE(rig.sim.state().drone.pos, spot);
    QCOMPARE(rig.sim.state().notices.first().text, notice);
    QCOMPARE(rig.sim.state().notices.first().level, level);
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records.first().outcome, Outcome::landedByYou);
    QCOMPARE(rig.records.first().notices.last().text, notice);

    // Once docked, the drone isn't moved to the pad, however far away it came down.
    rig.run(10);
    QCOMPARE(rig.sim.state().drone.pos, spot);
}

void FlightTest::theVisitorWalksTheRouteAndLingersAtWaypoints()
{
    // The garden walk reaches its third waypoint after 17.46 m + 19.24 m at 1.45 m/s, about
    // 25.3 s, and pauses there for 8 s.
    SimulatorRig rig;
    rig.trigger(Scenario::garden);
    const P pause{103, 30};

    rig.run(5);
    const P walking = rig.sim.state().visitor->pos;
    // Five seconds cover 7.25 m, less than the first leg of 17.46 m, so the visitor is still on a
    // straight line and the direct distance equals the way walked.
    QVERIFY(qAbs(distanceBetween(P{137, 17}, walking) - 5 * 1.45) < 1e-6);

    // This makes 25.2 s, just short of the waypoint; the next 0.2 s reach it.
    rig.run(20.2);
    QVERIFY(rig.sim.state().visitor->pos != pause);
    rig.run(0.2);
    QCOMPARE(rig.sim.state().visitor->pos, pause);
    // At 33.2 s the pause, which ends at about 33.3 s, still holds. Half a second later the
    // visitor is walking again.
    rig.run(7.8);
    QCOMPARE(rig.sim.state().visitor->pos, pause);
    rig.run(0.5);
    QVERIFY(rig.sim.state().visitor->pos != pause);
    QVERIFY(rig.sim.state().visitor->inside);
}

// missionUnderWay gives the visitor "front" as a camera. In the rows where no camera can see,
// "front" therefore means that the old value was kept, not that a camera was chosen. In the others
// the nearest camera that is online wins, and on equal distance the one earlier in the list.
void FlightTest::theNearestCameraSeesTheVisitor_data()
{
    QTest::addColumn<P>("visitor");
    QTest::addColumn<bool>("withCameras");
    QTest::addColumn<QStringList>("offline");
    QTest::addColumn<QString>("cameraId");
    QTest::newRow("by the garden camera") << P{85, 30} << true << QStringList() << u"garden"_s;
    QTest::newRow("by the front camera") << P{80, 60} << true << QStringList() << u"front"_s;
    QTest::newRow("a tie goes to the earlier camera")
        << P{58.5, 46.5} << true << QStringList() << u"driveway"_s;
    QTest::newRow("no cameras") << P{85, 30} << false << QStringList() << u"front"_s;
    QTest::newRow("garden offline, the front camera is nearest")
        << P{85, 30} << true << QStringList{u"garden"_s} << u"front"_s;
    QTest::newRow("front offline, the garden camera is nearest")
        << P{80, 60} << true << QStringList{u"front"_s} << u"garden"_s;
    QTest::newRow("a tie with the earlier camera offline")
        << P{58.5, 46.5} << true << QStringList{u"driveway"_s} << u"front"_s;
    QTest::newRow("every camera offline keeps the last one")
        << P{85, 30} << true << QStringList{u"driveway"_s, u"front"_s, u"garden"_s} << u"front"_s;
}

void FlightTest::theNearestCameraSeesTheVisitor()
{
    QFETCH(P, visitor);
    QFETCH(bool, withCameras);
    QFETCH(QStringList, offline);
    QFETCH(QString, cameraId);

    LiveState state = missionUnderWay(Phase::awaitingApproval, P{74, 70.7}, visitor);
    if (!withCameras)
        state.site.cameras.clear();
    SimulatorRig rig(state);
    for (const QString &id : offline)
        QVERIFY(rig.sim.setCameraOnline(id, false));
    // A single tick is enough, as the camera is chosen anew as the simulator steps.
    rig.tick();
    QCOMPARE(rig.sim.state().visitor->cameraId, cameraId);
}

// Time outside has to start again from zero when the visitor comes back. The two spells last about
// 5.6 and 5.9 s, each under six seconds but well over it together, so adding them up would lose
// the visitor.
void FlightTest::aVisitorBackInsideWithinSixSecondsIsStillTracked()
{
    SimulatorRig rig(missionUnderWay(Phase::following, P{40, 50}, P{20, 50}));
    Visitor &visitor = *rig.sim.state().visitor;

    visitor.pos = P{5, 50};
    rig.tick(0.05);
    QCOMPARE(rig.missionTexts(), QStringList{u"Visitor has crossed your boundary"_s});
    QVERIFY(!rig.sim.state().visitor->inside);
    rig.run(5.5, 0.05);

    rig.sim.state().visitor->pos = P{7.4, 50}; // on the edge counts as inside
    rig.tick(0.05);
    QVERIFY(rig.sim.state().visitor->inside);

    rig.sim.state().visitor->pos = P{5, 50};
    rig.run(5.9, 0.05);
    QVERIFY(rig.sim.state().visitor);
    QCOMPARE(rig.sim.state().phase, Phase::following);
    // Each crossing outwards has its own notice; coming back inside has none.
    QCOMPARE(rig.missionTexts(), (QStringList{u"Visitor has crossed your boundary"_s,
                                              u"Visitor has crossed your boundary"_s}));
}

// A drone that is already returning doesn't announce its way home again, so the last row has two
// notices where the others have three.
void FlightTest::aVisitorOutsideForMoreThanSixSecondsHasLeft_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Phase>("after");
    QTest::addColumn<QStringList>("notices");
    const QString left = u"Visitor has left your grounds"_s;
    const QString crossed = u"Visitor has crossed your boundary"_s;
    QTest::newRow("launching") << Phase::launching << Phase::returning
                               << QStringList{crossed, left, u"Coming home"_s};
    QTest::newRow("en route") << Phase::enRoute << Phase::returning
                              << QStringList{crossed, left, u"Coming home"_s};
    QTest::newRow("following") << Phase::following << Phase::returning
                               << QStringList{crossed, left, u"Coming home"_s};
    QTest::newRow("holding") << Phase::holding << Phase::returning
                             << QStringList{crossed, left, u"Coming home"_s};
    QTest::newRow("returning") << Phase::returning << Phase::returning
                               << QStringList{crossed, left};
}

void FlightTest::aVisitorOutsideForMoreThanSixSecondsHasLeft()
{
    QFETCH(Phase, phase);
    QFETCH(Phase, after);
    QFETCH(QStringList, notices);

    Settings settings;
    settings.flightHeight = 100; // keeps a launch climbing throughout
    LiveState state = missionUnderWay(phase, P{20, 20}, P{150, 50});
    // The visitor is placed outside but marked as inside, so the first tick sees a crossing and
    // starts the six seconds.
    state.visitor->inside = true;
    SimulatorRig rig(state, settings);

    // 119 ticks of 0.05 s make 5.95 s, and the two below pass the limit at 6.05 s.
    rig.run(5.95, 0.05);
    QVERIFY(rig.sim.state().visitor);
    rig.run(0.1, 0.05);
    QVERIFY(!rig.sim.state().visitor);
    QCOMPARE(rig.sim.state().phase, after);
    QCOMPARE(rig.missionTexts(), notices);
    QCOMPARE(rig.sim.missionNotices()[0].level, Notice::Level::info);
    QCOMPARE(rig.sim.missionNotices()[1].level, Notice::Level::good);
    // With three notices the last is the one about coming home; with two it is the one about the
    // visitor having left, which is good news.
    QCOMPARE(rig.sim.missionNotices().last().level,
             notices.size() == 3 ? Notice::Level::info : Notice::Level::good);
}

void FlightTest::aVisitorWhoLeavesWhileTheAlertWaitsExpiresIt_data()
{
    QTest::addColumn<double>("approvalSeconds");
    QTest::newRow("ten minutes to answer") << 600.0;
    // A hand-edited settings file can hold a wait no clock can count to: it never runs out.
    QTest::newRow("an endless wait") << std::numeric_limits<double>::infinity();
    QTest::newRow("a wait beyond any date") << 1e300;
}

void FlightTest::aVisitorWhoLeavesWhileTheAlertWaitsExpiresIt()
{
    QFETCH(double, approvalSeconds);

    Settings settings;
    settings.approvalSeconds = approvalSeconds;
    SimulatorRig rig(LiveState::initial(), settings);
    rig.trigger(Scenario::garden);
    QCOMPARE(rig.sim.state().phase, Phase::awaitingApproval);
    rig.run(60);
    QCOMPARE(rig.sim.state().phase, Phase::awaitingApproval);
    // What ends the alert here is the visitor leaving, as the shortest wait in the rows is ten
    // minutes. The record is therefore checked to end within 100 s of its start.
    QVERIFY(rig.runUntil([&] { return !rig.records.isEmpty(); }, 300));

    const MissionRecord &r = rig.records.first();
    QCOMPARE(r.outcome, Outcome::expired);
    QVERIFY(r.end < r.start.addSecs(100));
    QCOMPARE(r.label, u"Unknown person"_s);
    QCOMPARE(r.confidence, 0.9);
    QVERIFY(r.dronePath.isEmpty());
    QVERIFY(!r.visitorPath.isEmpty());
    // The first sample is taken within half a second of walking at 1.45 m/s, so it lies at most
    // 0.725 m from the start of the route.
    QVERIFY(distanceBetween(r.visitorPath.first(), P{137, 17}) <= 0.5 * 1.45 + 1e-9);
    QCOMPARE(
        SimulatorRig::texts(r.notices),
        (QStringList{u"East garden camera: someone you don't know"_s,
                     u"Visitor has crossed your boundary"_s, u"Visitor has left your grounds"_s}));
    // This notice is in the live log alone; the record's own list ends with the visitor leaving.
    QCOMPARE(rig.liveTexts().first(), u"Alert expired — drone stayed docked"_s);
    QCOMPARE(rig.sim.state().phase, Phase::docked);
}

void FlightTest::trailsKeepTheLast160SamplesWhilePathsGrow()
{
    Settings settings;
    // Keeps a falling charge from ending the flight, so that samples are taken for the whole run.
    settings.returnBattery = 0;
    LiveState state = missionUnderWay(Phase::following, P{74, 45}, P{74, 30});
    // A trail taken over longer than the simulator keeps is cut back at the next sample.
    for (int i = 0; i < 300; ++i)
        state.visitor->trail.append(P{1, double(i)});
    SimulatorRig rig(state, settings);

    // Half a second gives one sample each. The drone's trail goes from none to one, and the
    // visitor's from 300 to 301 and is then cut to the newest 160.
    rig.run(0.5);
    QCOMPARE(rig.sim.state().drone.trail.size(), 1);
    QCOMPARE(rig.sim.state().visitor->trail.size(), 160);
    QCOMPARE(rig.sim.state().visitor->trail.last(), (P{74, 30}));
    QCOMPARE(rig.sim.dronePath().size(), 1);

    rig.run(200);
    const LiveState &s = rig.sim.state();
    QCOMPARE(s.drone.trail.size(), 160);
    QCOMPARE(s.visitor->trail.size(), 160);
    // 200 s at two samples a second add 400, so the path keeps far more than the 160 points of a
    // trail.
    QVERIFY(rig.sim.dronePath().size() >= 400);
    QCOMPARE(rig.sim.visitorPath().size(), rig.sim.dronePath().size());
    // A trail is the tail of its path, point for point. The run ends on a sampling tick, so its
    // last point is also where the drone is now.
    QCOMPARE(s.drone.trail, rig.sim.dronePath().last(160));
    QCOMPARE(s.drone.trail.last(), s.drone.pos);
    QCOMPARE(s.visitor->trail, rig.sim.visitorPath().last(160));
}

// Both delays are in seconds, and an empty one means that the command is never given. Without an
// approval the alert runs out; without a call home the mission lasts until the visitor leaves.
void FlightTest::rehearsalsPlayWholeMissions_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<std::optional<double>>("approveAfter");
    QTest::addColumn<std::optional<double>>("returnAfter");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("seeded driveway") << Scenario::driveway << std::optional<double>(9)
                                     << std::optional<double>() << Outcome::visitorLeft;
    QTest::newRow("seeded garden") << Scenario::garden << std::optional<double>(6)
                                   << std::optional<double>(70) << Outcome::returnedByYou;
    QTest::newRow("seeded front") << Scenario::front << std::optional<double>()
                                  << std::optional<double>() << Outcome::expired;
    QTest::newRow("driveway sent home early")
        << Scenario::driveway << std::optional<double>(4) << std::optional<double>(30)
        << Outcome::returnedByYou;
}

void FlightTest::rehearsalsPlayWholeMissions()
{
    QFETCH(Scenario, scenario);
    QFETCH(std::optional<double>, approveAfter);
    QFETCH(std::optional<double>, returnAfter);
    QFETCH(Outcome, outcome);

    const QDateTime at = QDateTime(QDate(2026, 3, 14), QTime(22, 47), Qt::LocalTime);
    // Each rehearsal draws afresh; the outcome must not depend on the draws.
    for (int run = 0; run < 5; ++run) {
        const std::optional<MissionRecord> r =
            Simulator::rehearse(scenario, approveAfter, returnAfter, at, Settings());
        QVERIFY(r);
        QCOMPARE(r->outcome, outcome);
        QVERIFY(r->demo);
        QCOMPARE(r->start, at);
        // The id is the start in seconds, cut to its last six digits without leading zeros:
        // 1,700,000,123 would give M-123.
        QCOMPARE(r->id, u"M-"_s + QString::number(at.toSecsSinceEpoch() % 1'000'000));
        QCOMPARE(r->cameraId, rawValue(scenario).toString());
        // The record speaks in the caller's local time, like the history it joins.
        QCOMPARE(r->end.timeSpec(), Qt::LocalTime);
        QDateTime previous = r->start;
        for (const Notice &n : r->notices) {
            QCOMPARE(n.time.timeSpec(), Qt::LocalTime);
            // Notices may share a moment but must never go back in time or lie after the end.
            QVERIFY(n.time >= previous && n.time <= r->end);
            previous = n.time;
        }
        QVERIFY(!r->visitorPath.isEmpty());
        if (flew(outcome)) {
            QVERIFY(r->dronePath.size() > 20);
            QVERIFY(r->batteryUsed > 0);
            QVERIFY(r->maxDistanceFromPad > 10);
            // Skips the camera's alert, which comes first, and takes the two notices after it.
            QCOMPARE(SimulatorRig::texts(r->notices).mid(1, 2),
                     (QStringList{u"You approved the launch"_s,
                                  u"Airborne at 15 m — heading to the visitor"_s}));
        } else {
            // An alert that nobody answers ends exactly when the default wait of 60 s is over.
            QCOMPARE(r->end, at.addSecs(60));
            QVERIFY(r->dronePath.isEmpty());
            QCOMPARE(r->batteryUsed, 0.0);
        }
        if (returnAfter) {
            QVERIFY(SimulatorRig::texts(r->notices).contains(u"Coming home — you asked"_s));
        }
    }
}

void FlightTest::aRehearsalThatNeverLandsGivesNone()
{
    // A buffer wider than half the grounds leaves the pad outside the box the drone keeps to,
    // so it can never come over the pad to land.
    Settings settings;
    settings.boundaryBuffer = 80;
    const QDateTime at = SimulatorRig::startTime();
    // The rehearsal has to give up by itself and return an empty optional; waiting for a landing
    // would never end.
    QVERIFY(!Simulator::rehearse(Scenario::driveway, 1.0, std::nullopt, at, settings));
}

// The simulator needs no window, so a main without a GUI application will do. The moc file is
// included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(FlightTest)
#include "tst_flight.moc"
