/*
 * Plays simulated drone missions on a hand-moved clock and checks the live state, the two notice
 * logs and the finished records that come out. A test sets up settings and state, raises an alert
 * with a trigger, sends commands or lets ticks pass, then compares. The live log runs newest first
 * and also takes notices from outside a mission; the mission's own log runs oldest first. Each
 * test builds its own rig, so no state carries over between tests or data rows, and the tests may
 * run in any order.
 */
#include "SimulatorRig.h"
#include "model/AirTime.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Switches = QMap<QString, bool>;

// Qt Test finds the tests through the private slots. A slot whose name ends in _data fills the
// table for the slot of the same name without the suffix, which then runs once per row, so the two
// must be renamed together.
class MissionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void triggerRaisesAnAlertSeenByTheScenariosCamera_data();
    void triggerRaisesAnAlertSeenByTheScenariosCamera();
    void missionIdIsTheStartsSecondsModuloAMillion_data();
    void missionIdIsTheStartsSecondsModuloAMillion();
    void alertsThatCannotFlyAreRecordedAtOnce_data();
    void alertsThatCannotFlyAreRecordedAtOnce();
    void anAlertFromACameraTheSiteLacksIsNamedCamera();
    void camerasAreTakenOfflineByTheirExactId_data();
    void camerasAreTakenOfflineByTheirExactId();
    void anOfflineCameraSpotsNobody_data();
    void anOfflineCameraSpotsNobody();
    void triggerDuringAMissionChangesOnlyNow_data();
    void triggerDuringAMissionChangesOnlyNow();
    void ignoringEndsTheAlertAndLogsTheOutcomeOutsideTheRecord();
    void anUnansweredAlertExpiresAtItsDeadline();
    void theRecordArrivesAfterTheStateIsReset();
    void aRecordKeepsWholeSecondsAndSaysTheSimulatorPlayedIt();
    void quittingEndsAFlightAsLandedAndAnAlertAsIgnored_data();
    void quittingEndsAFlightAsLandedAndAnAlertAsIgnored();
    void commandsOutsideTheirPhaseChangeNothingButNow_data();
    void commandsOutsideTheirPhaseChangeNothingButNow();
    void armingFitsEveryPhaseAndIsLoggedInTheLiveLogOnly_data();
    void armingFitsEveryPhaseAndIsLoggedInTheLiveLogOnly();
    void landWhileLandingLogsTheLandingNoticeAgain();
    void resumeAfterTheVisitorWentSendsTheDroneHome();
    void theLiveLogKeepsTheWholeMissionUnderWayAndOtherwiseTheFortyNewest_data();
    void theLiveLogKeepsTheWholeMissionUnderWayAndOtherwiseTheFortyNewest();
    void noticesLoggedByTheStoreNeverGrowTheLiveLogPastForty();
};

namespace {

// Drives a fresh driveway mission into the given phase through real commands and ticks.
bool reach(SimulatorRig &rig, Phase phase)
{
    // The phases are passed in mission order and the function stops at the one asked for. The
    // result is a bool because QVERIFY and QCOMPARE return without a value and so only fit
    // functions returning void; callers wrap the call in QVERIFY.
    if (phase == Phase::docked)
        return true;
    rig.trigger(Scenario::driveway);
    if (phase == Phase::awaitingApproval)
        return true;
    // Approval follows the trigger without moving the clock, so the alert and the launch share one
    // timestamp. The record test relies on this when it expects air time to equal the whole
    // mission.
    rig.send(Command::approve);
    if (phase == Phase::launching)
        return true;
    // Launching to following is the one step here that needs simulated time; the others come
    // straight from a command. The limit makes a launch that gets stuck return false instead of
    // looping on.
    if (!rig.runUntilPhase(Phase::following, 60))
        return false;
    if (phase == Phase::following)
        return true;
    // Holding and returning report success once the command is sent, without reading the phase
    // back. A test that depends on the exact phase has to check it itself.
    if (phase == Phase::holding) {
        rig.send(Command::hold);
        return true;
    }
    if (phase == Phase::returning) {
        rig.send(Command::returnHome);
        return true;
    }
    // Only landing is left among the phases handled here, so any other value ends in false,
    // although the land command has gone out by then.
    rig.send(Command::land);
    return phase == Phase::landing;
}

} // namespace

void MissionsTest::triggerRaisesAnAlertSeenByTheScenariosCamera_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QString>("cameraName");
    QTest::addColumn<P>("start");
    QTest::newRow("driveway") << Scenario::driveway << u"Driveway"_s << P{14, 88};
    QTest::newRow("garden") << Scenario::garden << u"East garden"_s << P{137, 17};
    QTest::newRow("front") << Scenario::front << u"Front lawn"_s << P{104, 88};
}

// Checks everything a fresh alert sets: the phase, the deadline, the visitor and one notice that
// appears in both logs. The row gives the place where each scenario's visitor must first stand.
void MissionsTest::triggerRaisesAnAlertSeenByTheScenariosCamera()
{
    QFETCH(Scenario, scenario);
    QFETCH(QString, cameraName);
    QFETCH(P, start);

    Settings settings;
    settings.approvalSeconds = 45;
    SimulatorRig rig(LiveState::initial(), settings);
    // A drone left where it landed last time, with the old track still drawn.
    rig.sim.state().drone.pos = P{30, 30};
    // Position and trail are spoiled on purpose before the trigger. On an untouched state the
    // checks for the pad and the empty trail could pass even if the trigger reset nothing.
    rig.sim.state().drone.trail = {P{30, 30}, P{31, 31}};
    rig.trigger(scenario);

    const LiveState &s = rig.sim.state();
    QCOMPARE(s.phase, Phase::awaitingApproval);
    QCOMPARE(s.missionStart, rig.clock);
    QCOMPARE(s.approvalDeadline, rig.clock.addSecs(45));
    QVERIFY(s.missionId);
    QCOMPARE(s.drone.pos, s.site.pad);
    QVERIFY(s.drone.trail.isEmpty());

    QVERIFY(s.visitor);
    QCOMPARE(s.visitor->pos, start);
    QCOMPARE(s.visitor->label, u"Unknown person"_s);
    // Only a range is checked, since the confidence is not one fixed value for each scenario.
    QVERIFY(s.visitor->confidence >= 0.82 && s.visitor->confidence <= 0.94);
    // A scenario's raw value doubles as the camera id, so the enumerator's spelling and the site's
    // ids have to stay in step.
    QCOMPARE(s.visitor->cameraId, rawValue(scenario).toString());
    QVERIFY(s.visitor->inside);
    QVERIFY(s.visitor->trail.isEmpty());

    QCOMPARE(s.notices.size(), 1);
    const Notice &first = s.notices.first();
    QCOMPARE(first.text, cameraName + u" camera: someone you don't know"_s);
    QCOMPARE(first.level, Notice::Level::caution);
    QCOMPARE(first.time, rig.clock);
    QCOMPARE(rig.sim.missionNotices(), QList<Notice>{first});
    QVERIFY(rig.records.isEmpty());
}

// The id is the start in whole seconds modulo 1,000,000 with no padding. For example,
// 1,700,000,123 gives 123, not 000123, and 1,701,000,000 gives 0. Starts a multiple of a million
// seconds apart therefore share an id.
void MissionsTest::missionIdIsTheStartsSecondsModuloAMillion_data()
{
    QTest::addColumn<qint64>("msecsSinceEpoch");
    QTest::addColumn<QString>("id");
    QTest::newRow("no leading zeros") << 1'700'000'123'000LL << u"M-123"_s;
    QTest::newRow("six digits") << 1'712'345'678'000LL << u"M-345678"_s;
    QTest::newRow("a whole million") << 1'701'000'000'000LL << u"M-0"_s;
    QTest::newRow("milliseconds dropped") << 1'700'000'123'999LL << u"M-123"_s;
}

void MissionsTest::missionIdIsTheStartsSecondsModuloAMillion()
{
    QFETCH(qint64, msecsSinceEpoch);
    QFETCH(QString, id);

    SimulatorRig rig;
    rig.clock = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
    rig.trigger(Scenario::garden);
    QCOMPARE(rig.sim.state().missionId, id);

    // Ignoring is the shortest way to a record, which shows that the id survives the reset of the
    // live state.
    rig.send(Command::ignore);
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records.first().id, id);
}

// The rows also fix which reason wins when several apply: disarmed comes first, then the camera's
// switches, then the wind. A row with two reasons expects the text of the stronger one.
void MissionsTest::alertsThatCannotFlyAreRecordedAtOnce_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<double>("maxWindKmh");
    // The switches of the camera's "Faces it doesn't recognise" and "Any person".
    QTest::addColumn<Switches>("faces");
    QTest::addColumn<Switches>("people");
    QTest::addColumn<QString>("outcome"); // empty: the alert is raised
    // An empty map stands for a camera whose switches were not set. The rows show the two defaults
    // differ: unknown faces count as on and any person as off, so turning faces off for the front
    // camera is enough to silence it.
    const Switches untouched;
    const Switches frontOff{{u"front"_s, false}};
    const Switches frontOn{{u"front"_s, true}};
    const QString alertsOff = u"Logged — alerts off for this camera"_s;
    QTest::newRow("disarmed") << false << 30.0 << untouched << untouched
                              << u"Logged while disarmed"_s;
    QTest::newRow("wind over the limit")
        << true << 8.9 << untouched << untouched << u"Too windy to fly — drone stayed docked"_s;
    // The limit itself still allows flight: wind of 9.0 against a limit of 9.0 raises the alert,
    // while a limit of 8.9 keeps the drone docked.
    QTest::newRow("wind at the limit") << true << 9.0 << untouched << untouched << QString();
    QTest::newRow("disarmed and windy")
        << false << 8.9 << untouched << untouched << u"Logged while disarmed"_s;
    QTest::newRow("both switches off") << true << 30.0 << frontOff << untouched << alertsOff;
    QTest::newRow("both off, said outright") << true << 30.0 << frontOff << frontOff << alertsOff;
    QTest::newRow("both off and windy") << true << 8.9 << frontOff << untouched << alertsOff;
    QTest::newRow("both off and disarmed")
        << false << 30.0 << frontOff << untouched << u"Logged while disarmed"_s;
    QTest::newRow("any person on, faces off") << true << 30.0 << frontOff << frontOn << QString();
    QTest::newRow("any person on as well") << true << 30.0 << untouched << frontOn << QString();
    QTest::newRow("another camera off")
        << true << 30.0 << Switches{{u"driveway"_s, false}} << untouched << QString();
}

// Runs one alert per row and checks either that it waits for approval or that it went straight
// into a record, with the state back to docked and no trace of a mission in it.
void MissionsTest::alertsThatCannotFlyAreRecordedAtOnce()
{
    QFETCH(bool, armed);
    QFETCH(double, maxWindKmh);
    QFETCH(Switches, faces);
    QFETCH(Switches, people);
    QFETCH(QString, outcome);

    Settings settings;
    settings.maxWindKmh = maxWindKmh;
    settings.alertUnknownFaces = faces;
    settings.alertPeople = people;
    LiveState state = LiveState::initial();
    state.armed = armed;
    // With the battery already partly used, the expected use of 0.0 shows that consumption is
    // counted from the start of the mission and not from a full charge.
    state.drone.battery = 64;
    SimulatorRig rig(state, settings);
    // The wind rows sit just below and exactly at this value. If the initial wind changed, they
    // would stop testing the boundary, so it is checked first.
    QCOMPARE(rig.sim.state().windKmh, 9.0);
    rig.trigger(Scenario::front);

    const LiveState &s = rig.sim.state();
    if (outcome.isEmpty()) {
        QCOMPARE(s.phase, Phase::awaitingApproval);
        QVERIFY(rig.records.isEmpty());
        return;
    }

    QCOMPARE(s.phase, Phase::docked);
    QVERIFY(!s.missionId && !s.missionStart && !s.approvalDeadline && !s.visitor);
    // Newest first: the outcome is logged after the sighting. The record below holds the sighting
    // alone, because the outcome has its own field there.
    QCOMPARE(rig.liveTexts(),
             (QStringList{outcome, u"Front lawn camera: someone you don't know"_s}));
    QCOMPARE(s.notices.first().level, Notice::Level::info);

    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &r = rig.records.first();
    QCOMPARE(rawValue(r.outcome).toString(), outcome);
    QCOMPARE(r.start, rig.clock);
    QCOMPARE(r.end, rig.clock);
    QCOMPARE(r.cameraId, u"front"_s);
    QCOMPARE(r.cameraName, u"Front lawn"_s);
    QCOMPARE(r.snapshot, u"snapshot-front"_s);
    QCOMPARE(r.label, u"Unknown person"_s);
    QVERIFY(r.confidence >= 0.82 && r.confidence <= 0.94);
    QCOMPARE(r.batteryUsed, 0.0);
    QCOMPARE(r.maxDistanceFromPad, 0.0);
    QVERIFY(r.dronePath.isEmpty());
    QVERIFY(r.visitorPath.isEmpty());
    QCOMPARE(SimulatorRig::texts(r.notices),
             QStringList{u"Front lawn camera: someone you don't know"_s});
    QVERIFY(!r.demo);
}

void MissionsTest::anAlertFromACameraTheSiteLacksIsNamedCamera()
{
    LiveState state = LiveState::initial();
    state.site.cameras.removeIf([](const CameraInfo &c) { return c.id == u"garden"; });
    // Disarmed, the alert becomes a record at once, so no command or tick is needed to look at it.
    state.armed = false;
    SimulatorRig rig(state);
    rig.trigger(Scenario::garden);

    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &r = rig.records.first();
    QCOMPARE(r.cameraId, u"garden"_s);
    QCOMPARE(r.cameraName, u"Camera"_s);
    QCOMPARE(r.snapshot, QString());
    QCOMPARE(SimulatorRig::texts(r.notices),
             QStringList{u"Camera camera: someone you don't know"_s});
}

void MissionsTest::camerasAreTakenOfflineByTheirExactId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("found");
    QTest::newRow("driveway") << u"driveway"_s << true;
    QTest::newRow("garden") << u"garden"_s << true;
    QTest::newRow("unknown id") << u"pool"_s << false;
    QTest::newRow("id in another case") << u"Garden"_s << false;
    QTest::newRow("name instead of id") << u"East garden"_s << false;
    QTest::newRow("empty id") << QString() << false;
}

// Checks that the return value tells whether the id was found, and that only the camera with that
// id changes. Neither call logs a notice.
void MissionsTest::camerasAreTakenOfflineByTheirExactId()
{
    QFETCH(QString, id);
    QFETCH(bool, found);

    SimulatorRig rig;
    QCOMPARE(rig.sim.setCameraOnline(id, false), found);
    // For an id that matches nothing the comparison is true for every camera, so the same loop
    // also proves that a failed call left them all online.
    for (const CameraInfo &camera : rig.sim.state().site.cameras)
        QCOMPARE(camera.online, camera.id != id);
    QCOMPARE(rig.sim.setCameraOnline(id, true), found);
    for (const CameraInfo &camera : rig.sim.state().site.cameras)
        QVERIFY(camera.online);
    QVERIFY(rig.liveTexts().isEmpty());
}

void MissionsTest::anOfflineCameraSpotsNobody_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<double>("maxWindKmh");
    // Online, these would raise an alert, record a disarmed one and record a windy one.
    QTest::newRow("driveway, armed") << Scenario::driveway << true << 30.0;
    QTest::newRow("garden, disarmed") << Scenario::garden << false << 30.0;
    QTest::newRow("front, wind over the limit") << Scenario::front << true << 8.9;
}

// An offline camera must suppress the sighting before arming, wind or switches are looked at: no
// alert, no record and no notice.
void MissionsTest::anOfflineCameraSpotsNobody()
{
    QFETCH(Scenario, scenario);
    QFETCH(bool, armed);
    QFETCH(double, maxWindKmh);

    Settings settings;
    settings.maxWindKmh = maxWindKmh;
    LiveState state = LiveState::initial();
    state.armed = armed;
    SimulatorRig rig(state, settings);
    QVERIFY(rig.sim.setCameraOnline(rawValue(scenario), false));
    // A copy, not a reference, since a reference would compare the state with itself. It is taken
    // after the camera goes offline so that this change is not counted as a difference.
    const LiveState before = rig.sim.state();

    rig.clock = rig.clock.addSecs(5);
    rig.trigger(scenario);
    QVERIFY(rig.sim.state() == before);
    QCOMPARE(rig.sim.now(), rig.clock);
    QVERIFY(rig.records.isEmpty());
    QVERIFY(rig.sim.missionNotices().isEmpty());

    // Triggering again with the camera online shows that it was the camera that held the sighting
    // back. The check also works for rows that end docked, because the mission's notices stay
    // readable after it is over.
    QVERIFY(rig.sim.setCameraOnline(rawValue(scenario), true));
    rig.trigger(scenario);
    QVERIFY(rig.missionTexts().value(0).endsWith(u" camera: someone you don't know"_s));
}

void MissionsTest::triggerDuringAMissionChangesOnlyNow_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::newRow("awaiting approval") << Phase::awaitingApproval;
    QTest::newRow("following") << Phase::following;
    QTest::newRow("landing") << Phase::landing;
}

// A second sighting during a mission is dropped, not queued. The simulator's time still moves to
// the new clock, and the state, mission log, flown path and records must stay as they were.
void MissionsTest::triggerDuringAMissionChangesOnlyNow()
{
    QFETCH(Phase, phase);

    SimulatorRig rig;
    QVERIFY(reach(rig, phase));
    const LiveState before = rig.sim.state();
    const QList<Notice> missionBefore = rig.sim.missionNotices();
    const QList<P> pathBefore = rig.sim.dronePath();

    rig.clock = rig.clock.addSecs(3);
    rig.trigger(Scenario::garden);

    QCOMPARE(rig.sim.now(), rig.clock);
    QVERIFY(rig.sim.state() == before);
    QVERIFY(rig.sim.missionNotices() == missionBefore);
    QVERIFY(rig.sim.dronePath() == pathBefore);
    QVERIFY(rig.records.isEmpty());
}

// The outcome notice goes to the live log only, after the record is closed. The three seconds of
// waiting give the visitor a path while the drone, still docked, has none.
void MissionsTest::ignoringEndsTheAlertAndLogsTheOutcomeOutsideTheRecord()
{
    SimulatorRig rig;
    rig.trigger(Scenario::driveway);
    const QDateTime start = rig.clock;
    rig.run(3);
    rig.send(Command::ignore);

    QCOMPARE(rig.sim.state().phase, Phase::docked);
    QVERIFY(!rig.sim.state().visitor);
    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &r = rig.records.first();
    QCOMPARE(r.outcome, Outcome::ignored);
    QCOMPARE(r.start, start);
    QCOMPARE(r.end, rig.clock);
    QVERIFY(r.dronePath.isEmpty());
    QVERIFY(!r.visitorPath.isEmpty());
    QCOMPARE(SimulatorRig::texts(r.notices),
             QStringList{u"Driveway camera: someone you don't know"_s});
    QCOMPARE(rig.liveTexts().first(), u"You ignored the alert"_s);
    QCOMPARE(rig.sim.state().notices.first().time, rig.clock);
}

// The deadline is inclusive: the alert expires on the tick that reaches it, not on the one after.
void MissionsTest::anUnansweredAlertExpiresAtItsDeadline()
{
    Settings settings;
    settings.approvalSeconds = 10;
    SimulatorRig rig(LiveState::initial(), settings);
    rig.trigger(Scenario::driveway);
    const QDateTime deadline = *rig.sim.state().approvalDeadline;

    // One tick is a tenth of a second, so 9.9 seconds stops one tick short of the ten-second
    // deadline and the single tick below lands exactly on it.
    rig.run(9.9);
    QCOMPARE(rig.sim.state().phase, Phase::awaitingApproval);
    QVERIFY(rig.records.isEmpty());

    rig.tick();
    QCOMPARE(rig.clock, deadline);
    QCOMPARE(rig.sim.state().phase, Phase::docked);
    QVERIFY(!rig.sim.state().approvalDeadline);
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records.first().outcome, Outcome::expired);
    QCOMPARE(rig.records.first().end, deadline);
    QCOMPARE(rig.liveTexts().first(), u"Alert expired — drone stayed docked"_s);
}

// The finish callback may read the simulator, so the state must already be docked and cleared when
// the record is handed over. The copy is taken inside the callback because looking afterwards
// could not tell the order.
void MissionsTest::theRecordArrivesAfterTheStateIsReset()
{
    SimulatorRig rig;
    QVERIFY(reach(rig, Phase::following));
    rig.sim.state().drone.battery = 30.2;

    std::optional<LiveState> seen;
    int calls = 0;
    rig.sim.setOnFinish([&](const MissionRecord &) {
        ++calls;
        seen = rig.sim.state();
    });
    // No command ends this flight; the mission has to finish by itself within the limit.
    QVERIFY(rig.runUntilPhase(Phase::docked, 300));

    QCOMPARE(calls, 1);
    QVERIFY(seen);
    QCOMPARE(seen->phase, Phase::docked);
    QVERIFY(!seen->missionId && !seen->missionStart && !seen->approvalDeadline);
    QVERIFY(!seen->visitor);
    QVERIFY(!seen->atBoundary);
    QCOMPARE(seen->drone.speed, 0.0);
    QCOMPARE(seen->notices.first().text, u"Landed and docked"_s);
}

// Record times are rounded to the nearest second, not cut off, and this applies to the start, the
// end and every notice.
void MissionsTest::aRecordKeepsWholeSecondsAndSaysTheSimulatorPlayedIt()
{
    SimulatorRig rig;
    // Off the whole second, as a real tick is.
    rig.clock = rig.clock.addMSecs(640);
    const QDateTime spotted = rig.clock;
    QVERIFY(reach(rig, Phase::following));
    rig.send(Command::returnHome);
    QVERIFY(rig.runUntilPhase(Phase::docked, 300));

    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &r = rig.records.first();
    QVERIFY(r.simulated);
    QVERIFY(!r.demo);
    // A start at .640 goes up by 360 ms to the next full second; cutting off would give 640 ms
    // earlier instead.
    QCOMPARE(r.start, spotted.addMSecs(360));
    QCOMPARE(r.end.time().msec(), 0);
    // Rounding to the nearest second can move a time by half a second at most, in either
    // direction.
    QVERIFY(qAbs(r.end.msecsTo(rig.clock)) <= 500);
    for (const Notice &notice : r.notices)
        QCOMPARE(notice.time.time().msec(), 0);
    // In the air from the approval, which came at once, to the landing.
    QCOMPARE(airSeconds(r), std::optional(double(r.start.secsTo(r.end))));
}

void MissionsTest::quittingEndsAFlightAsLandedAndAnAlertAsIgnored_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<std::optional<Outcome>>("outcome");
    QTest::newRow("docked") << Phase::docked << std::optional<Outcome>();
    QTest::newRow("alert waiting") << Phase::awaitingApproval << std::optional(Outcome::ignored);
    QTest::newRow("launching") << Phase::launching << std::optional(Outcome::landedByYou);
    QTest::newRow("following") << Phase::following << std::optional(Outcome::landedByYou);
    QTest::newRow("coming home") << Phase::returning << std::optional(Outcome::landedByYou);
    QTest::newRow("landing") << Phase::landing << std::optional(Outcome::landedByYou);
}

// Quitting closes whatever is under way: a waiting alert counts as ignored and a flight in any
// phase as landed by the user. When docked there is nothing to close, so no record may appear.
void MissionsTest::quittingEndsAFlightAsLandedAndAnAlertAsIgnored()
{
    QFETCH(Phase, phase);
    QFETCH(std::optional<Outcome>, outcome);
    SimulatorRig rig;
    QVERIFY(reach(rig, phase));
    // Two seconds give a flight some path to keep, and are short enough that no row finishes its
    // mission before the quit.
    rig.run(2);
    const QList<P> flown = rig.sim.dronePath();
    rig.sim.endOnQuit(rig.clock);

    QCOMPARE(rig.sim.state().phase, Phase::docked);
    QVERIFY(!rig.sim.state().missionId);
    if (!outcome) {
        QVERIFY(rig.records.isEmpty());
        return;
    }
    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &r = rig.records.first();
    QCOMPARE(r.outcome, *outcome);
    QCOMPARE(r.end, rig.clock);
    // Unlike the notice for an ignored alert, the one for quitting belongs to the record and must
    // be its last entry.
    QCOMPARE(r.notices.last().text, u"Corvane was quit"_s);
    QCOMPARE(r.dronePath, flown);
}

void MissionsTest::commandsOutsideTheirPhaseChangeNothingButNow_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Command>("command");
    // Each phase is listed with commands it must refuse. A pair that is absent is not checked
    // here; landing while already landing, for one, is accepted and has its own test.
    const std::pair<Phase, QList<Command>> refused[] = {
        {Phase::docked,
         {Command::approve, Command::ignore, Command::hold, Command::resume, Command::returnHome,
          Command::land}},
        {Phase::awaitingApproval,
         {Command::hold, Command::resume, Command::returnHome, Command::land}},
        {Phase::launching, {Command::approve, Command::ignore, Command::hold, Command::resume}},
        {Phase::following, {Command::approve, Command::ignore, Command::resume}},
        {Phase::holding, {Command::approve, Command::ignore, Command::hold}},
        {Phase::returning, {Command::approve, Command::hold, Command::resume, Command::returnHome}},
        {Phase::landing, {Command::ignore, Command::hold, Command::resume, Command::returnHome}},
    };
    for (const auto &[phase, commands] : refused) {
        for (const Command command : commands) {
            QTest::addRow("%s while %s", qPrintable(rawValue(command).toString()),
                          qPrintable(rawValue(phase).toString()))
                << phase << command;
        }
    }
}

// A refused command must leave no trace, not even a notice, though the simulator's time moves on.
void MissionsTest::commandsOutsideTheirPhaseChangeNothingButNow()
{
    QFETCH(Phase, phase);
    QFETCH(Command, command);

    SimulatorRig rig;
    QVERIFY(reach(rig, phase));
    // Needed because the helper does not confirm holding or returning. Without it, a command could
    // be refused in the wrong phase and the row would still pass.
    QCOMPARE(rig.sim.state().phase, phase);
    const LiveState before = rig.sim.state();
    const QList<Notice> missionBefore = rig.sim.missionNotices();

    rig.clock = rig.clock.addSecs(1);
    rig.send(command);

    QCOMPARE(rig.sim.now(), rig.clock);
    QVERIFY(rig.sim.state() == before);
    QVERIFY(rig.sim.missionNotices() == missionBefore);
    QVERIFY(rig.records.isEmpty());
}

void MissionsTest::armingFitsEveryPhaseAndIsLoggedInTheLiveLogOnly_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Command>("command");
    for (const Phase phase :
         {Phase::docked, Phase::awaitingApproval, Phase::following, Phase::returning}) {
        for (const Command command : {Command::arm, Command::disarm}) {
            QTest::addRow("%s while %s", qPrintable(rawValue(command).toString()),
                          qPrintable(rawValue(phase).toString()))
                << phase << command;
        }
    }
}

// Arming and disarming work in the middle of a mission without disturbing it: phase, id and
// mission log stay the same, and disarming does not call the drone back.
void MissionsTest::armingFitsEveryPhaseAndIsLoggedInTheLiveLogOnly()
{
    QFETCH(Phase, phase);
    QFETCH(Command, command);

    SimulatorRig rig;
    QVERIFY(reach(rig, phase));
    const LiveState before = rig.sim.state();
    const QList<Notice> missionBefore = rig.sim.missionNotices();
    const bool arming = command == Command::arm;
    const QString text =
        arming ? u"System armed"_s : u"System disarmed — detections will be logged only"_s;

    // Twice: the second changes nothing but is logged all the same, so the switch answers.
    for (int time = 1; time <= 2; ++time) {
        rig.clock = rig.clock.addSecs(1);
        rig.send(command);
        const LiveState &s = rig.sim.state();
        QCOMPARE(s.armed, arming);
        QCOMPARE(s.phase, phase);
        QCOMPARE(s.missionId, before.missionId);
        QCOMPARE(s.notices.size(), before.notices.size() + time);
        QCOMPARE(s.notices.first().text, text);
        QCOMPARE(s.notices.first().level, arming ? Notice::Level::good : Notice::Level::caution);
        QCOMPARE(s.notices.first().time, rig.clock);
    }
    QVERIFY(rig.sim.missionNotices() == missionBefore);
    QVERIFY(rig.records.isEmpty());
}

// Repeating the command is accepted and logged again but does not restart or split the mission,
// which still ends in one record.
void MissionsTest::landWhileLandingLogsTheLandingNoticeAgain()
{
    SimulatorRig rig;
    QVERIFY(reach(rig, Phase::landing));
    rig.run(1);
    rig.send(Command::land);

    QCOMPARE(rig.sim.state().phase, Phase::landing);
    const QStringList texts = rig.missionTexts();
    // One notice comes from the helper that started the landing and the other from the command
    // sent here.
    QCOMPARE(texts.count(u"Landing now where it is — you asked"_s), 2);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::caution);

    QVERIFY(rig.runUntilPhase(Phase::docked, 60));
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records.first().outcome, Outcome::landedByYou);
}

// With nobody left to follow, resuming is still accepted and logged, but the phase goes directly
// to returning. The mission then ends as one the visitor left, not as one the user called home.
void MissionsTest::resumeAfterTheVisitorWentSendsTheDroneHome()
{
    SimulatorRig rig;
    QVERIFY(reach(rig, Phase::holding));
    // The store may drop the tracked person from the state it writes back.
    rig.sim.state().visitor.reset();
    rig.send(Command::resume);

    QCOMPARE(rig.sim.state().phase, Phase::returning);
    // The reply to the command stays on top, so the switch to returning adds no notice of its own
    // here.
    QCOMPARE(rig.liveTexts().first(), u"Following again"_s);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::info);

    QVERIFY(rig.runUntilPhase(Phase::docked, 120));
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records.first().outcome, Outcome::visitorLeft);
    // The record still has a label and a confidence although the state no longer holds a visitor
    // when the mission closes.
    QCOMPARE(rig.records.first().label, u"Unknown person"_s);
    QCOMPARE(rig.records.first().confidence, 0.9);
}

void MissionsTest::theLiveLogKeepsTheWholeMissionUnderWayAndOtherwiseTheFortyNewest_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("10") << 10;
    QTest::newRow("40") << 40;
    QTest::newRow("41") << 41;
    QTest::newRow("45") << 45;
}

// The log is cut to forty entries, but not into the mission under way: it reaches back to that
// mission's first notice if this takes more than forty.
void MissionsTest::theLiveLogKeepsTheWholeMissionUnderWayAndOtherwiseTheFortyNewest()
{
    QFETCH(int, count);

    // Notices from before the mission, then holding and resuming alternately, one notice per
    // command, with a notice the store logs in the middle of the mission.
    SimulatorRig rig(missionUnderWay(Phase::following, P{74, 50}, P{74, 30}));
    // Forty-five older notices fill the log beforehand, so the mission has to push them out and a
    // short mission still has enough of them to make up forty.
    for (int i = 0; i < 45; ++i)
        rig.sim.log(Notice::make(u"Before %1"_s.arg(i), Notice::Level::info, rig.clock));
    const Notice fromTheStore =
        Notice::make(u"System armed"_s, Notice::Level::info, rig.clock.addSecs(1));
    for (int i = 0; i < count; ++i) {
        rig.clock = rig.clock.addSecs(1);
        // The alternation matters: a second hold in a row would be refused and log nothing, and
        // the count of one notice per command would no longer hold.
        rig.send(i % 2 == 0 ? Command::hold : Command::resume);
        if (i == count / 2)
            rig.sim.log(fromTheStore);
    }

    const QList<Notice> &mission = rig.sim.missionNotices();
    const QList<Notice> &live = rig.sim.state().notices;
    QCOMPARE(mission.size(), count);
    // The extra one is the store's notice, which lies between mission notices and so is kept with
    // them. Ten commands make 11 entries, topped up to 40 with 29 older ones; 45 commands make 46.
    QCOMPARE(live.size(), std::max(count + 1, 40));
    QList<Notice> ofTheMission;
    for (const Notice &notice : live) {
        // Prepending turns the newest-first live log into the oldest-first order of the mission
        // log, so the two lists can be compared directly.
        if (notice != fromTheStore && !notice.text.startsWith(u"Before"_s))
            ofTheMission.prepend(notice);
    }
    QCOMPARE(ofTheMission, mission);
    QVERIFY(live.contains(fromTheStore));
    QCOMPARE(live.first().time, rig.clock);
}

void MissionsTest::noticesLoggedByTheStoreNeverGrowTheLiveLogPastForty()
{
    SimulatorRig rig(missionUnderWay(Phase::following, P{74, 50}, P{74, 30}));
    // Regression: notices logged directly were never trimmed, so once the log passed 41
    // entries it grew for good.
    QList<Notice> logged;
    for (int i = 0; i < 45; ++i) {
        // The number in the text and the shifted time make each notice distinct, so the checks
        // below can tell exactly which ones were dropped.
        logged.append(
            Notice::make(u"System armed %1"_s.arg(i), Notice::Level::info, rig.clock.addSecs(i)));
        rig.sim.log(logged.last());
    }
    QCOMPARE(rig.sim.state().notices.size(), 40);
    QCOMPARE(rig.sim.state().notices.first(), logged.last());
    // Of the 45 notices, numbers 0 to 4 fall out and number 5 becomes the oldest one kept.
    QCOMPARE(rig.sim.state().notices.last(), logged[5]);
    QVERIFY(rig.sim.missionNotices().isEmpty());

    // The first mission notice takes the top place and pushes out one more old entry; a mission
    // this short does not extend the log beyond forty.
    rig.send(Command::hold);
    QCOMPARE(rig.sim.state().notices.size(), 40);
    QCOMPARE(rig.liveTexts().first(), u"Holding position at 15 m"_s);
    QCOMPARE(rig.sim.state().notices[1], logged.last());

    // A log that arrives over-long (a state taken over from elsewhere) is cut on the next notice.
    LiveState state = LiveState::initial();
    for (int i = 0; i < 50; ++i)
        state.notices.append(Notice::make(u"old"_s, Notice::Level::info, rig.clock));
    SimulatorRig taken(state);
    taken.trigger(Scenario::front);
    // The 50 old entries and the new one make 51, and a single notice removes all 11 in excess,
    // not just one.
    QCOMPARE(taken.sim.state().notices.size(), 40);
    QCOMPARE(taken.liveTexts().first(), u"Front lawn camera: someone you don't know"_s);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(MissionsTest)
#include "tst_missions.moc"
