// What holds an alert back on the simulator's own clock: a snoozed camera, which resumes by
// itself at its time or by hand, and the arming schedule, which arms and disarms at its edges
// (the daylight-saving nights of Europe/London included) and yields to the user's hand until
// its next edge.

#include "SimulatorRig.h"
#include "model/ArmSchedule.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Schedule = QList<ArmPeriod>;
// The clock-change test passes a Schedule through a data column, and QTest keeps column values by
// meta-type.
Q_DECLARE_METATYPE(Schedule)

namespace {

// Built before main runs, because local() and the rigs depend on it; initTestCase checks that the
// zone was really found.
const QTimeZone london("Europe/London");

// 11 June 2024 is a Tuesday, in British Summer Time: local time is an hour ahead of UTC.
QDateTime local(int day, int hour, int minute = 0)
{
    // The month is fixed to June 2024, so the offset is one hour for every day: local(11, 21, 30)
    // is 20:30 UTC.
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute), london).toUTC();
}

QDateTime utc(const char *iso)
{
    // The strings carry no offset, so Qt reads them in the computer's own zone. Setting the spec
    // keeps the digits and only relabels them as UTC; without it the expected edges would move
    // with the machine that runs the test.
    QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    moment.setTimeSpec(Qt::UTC);
    return moment;
}

const QList<Weekday> everyDay{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu,
                              Weekday::fri, Weekday::sat, Weekday::sun};
// The end lies before the start, so each period runs over midnight: the one that begins on the
// 11th at 22:00 ends on the 12th at 07:00.
const Schedule nightly{ArmPeriod{everyDay, QTime(22, 0), QTime(7, 0)}};

// These texts are compared whole with the simulator's notices, so a change of wording there has to
// be made here too.
const QString armedBySchedule = u"Armed by schedule"_s;
const QString disarmedBySchedule = u"Disarmed by schedule"_s;
const QString snoozedOutcome = u"Logged — camera snoozed"_s;

// A simulator on the wall clock of London, whose clock the test sets.
class QuietRig : public SimulatorRig {
public:
    // Sets the clock without taking a step or starting the schedule. A test that wants the
    // schedule to decide from the first moment calls sim.keepSchedule itself. Armed is the
    // default, so that a sighting is not held back merely for being disarmed.
    explicit QuietRig(const QDateTime &start, Settings settings = {}, bool armed = true)
        : SimulatorRig(armedState(armed), std::move(settings))
    {
        sim.setTimeZone(london);
        clock = start;
    }

    static LiveState armedState(bool armed)
    {
        LiveState state = LiveState::initial();
        state.armed = armed;
        return state;
    }

    // The clock jumps to `moment`, as after a sleep, and the simulation takes one step there.
    void stepAt(const QDateTime &moment)
    {
        // The simulation advances 0.05 s however far the clock has jumped, so edges and snooze
        // ends are met by the time of day and not by the length of the step.
        clock = moment;
        sim.step(0.05, clock);
    }

    // One step a minute from the clock up to `end`.
    void walkTo(const QDateTime &end)
    {
        // The last step is cut short to land exactly on `end`, which lets tests look at the very
        // minute of an edge: from 21:58 to 22:00 it steps at 21:59 and 22:00. An `end` at or
        // before the clock takes no step.
        while (clock < end)
            stepAt(std::min(clock.addSecs(60), end));
    }

    void snooze(const QString &camera, const QDateTime &until)
    {
        // Changes a copy and hands the whole settings back, as a save would; an earlier snooze of
        // the same camera is replaced. No step is taken, so what a test sees right afterwards
        // comes from setSettings alone.
        Settings s = sim.settings();
        s.snoozedUntil.insert(camera, until);
        sim.setSettings(s);
    }

    void schedule(const Schedule &periods)
    {
        // Goes through setSettings like snooze(), again without a step: tests rely on the armed
        // state being right as soon as this returns.
        Settings s = sim.settings();
        s.armSchedule = periods;
        sim.setSettings(s);
    }

    // Raises an alert from the camera and answers it, so the next can come; the outcome of a
    // sighting held back, or none when it asked the user.
    std::optional<Outcome> sighting(Scenario scenario)
    {
        // The count taken beforehand tells a new record from an old one. Without it, a sighting
        // that left no record would report the outcome of the one before.
        const qsizetype before = records.size();
        trigger(scenario);
        if (sim.state().phase == Phase::awaitingApproval) {
            send(Command::ignore);
            return std::nullopt;
        }
        return records.size() > before ? std::optional(records.last().outcome) : std::nullopt;
    }

    // Counts whole texts, not parts of them; tests use it to show that a notice came once and was
    // not repeated on later steps.
    int count(const QString &text) const { return int(liveTexts().count(text)); }
};

} // namespace

// Each test builds its own rig, or none, and the class holds no members, so the tests do not
// depend on their order. A slot ending in _data fills the rows for the slot of the same name.
class QuietTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aSnoozedCameraLogsItsSightingAndTheOthersStillAlert();
    void whatHoldsASightingBackComesInOrder_data();
    void whatHoldsASightingBackComesInOrder();
    void aSnoozeEndsByItselfAtItsTimeAndSaysSoOnce();
    void resumingByHandSaysSoAtOnce();
    void theScheduleArmsAndDisarmsAtItsEdges();
    void aScheduleSavedInsideAPeriodArmsAtOnce();
    void armingByHandHoldsUntilTheNextEdge();
    void anArmingByHandKeptAcrossARestartHoldsUntilTheNextEdge();
    void aSnoozeAndTheScheduleEachHoldBackForTheirOwnReason();
    void theClockChangeNightsMoveTheEdgesWithTheClocks_data();
    void theClockChangeNightsMoveTheEdgesWithTheClocks();
    void snoozesAndTheScheduleKeepToTheWallClockWhateverTheSpeed();
    void rehearsalsAreNeverHeldBack();
};

void QuietTest::initTestCase()
{
    // When this fails, QTest skips the remaining tests, which would otherwise fail on wrong times
    // with no hint of the cause.
    QVERIFY2(london.isValid(), "the time zone data has Europe/London");
}

void QuietTest::aSnoozedCameraLogsItsSightingAndTheOthersStillAlert()
{
    QuietRig rig(local(11, 21, 0));
    rig.snooze(u"front"_s, local(11, 21, 30));
    rig.trigger(Scenario::front);

    const LiveState &s = rig.sim.state();
    QCOMPARE(s.phase, Phase::docked);
    QVERIFY(!s.missionId);
    QCOMPARE(rig.records.size(), 1);
    const MissionRecord &record = rig.records.first();
    // The stored value is compared as text as well, since that wording is what the log shows;
    // flew() and heldBack() then check how the outcome is classed.
    QCOMPARE(rawValue(record.outcome).toString(), snoozedOutcome);
    QVERIFY(!flew(record.outcome));
    QVERIFY(heldBack(record.outcome));
    QCOMPARE(record.cameraId, u"front"_s);
    // The drone never left its dock, so the sighting must not cost any charge.
    QCOMPARE(record.batteryUsed, 0.0);
    QCOMPARE(QuietRig::texts(record.notices),
             QStringList{u"Front lawn camera: someone you don't know"_s});
    // Live texts run newest first: the outcome was added after the sighting it belongs to. The
    // other tests rely on the same order when they take first() as the latest notice.
    QCOMPARE(rig.liveTexts().mid(0, 2),
             (QStringList{snoozedOutcome, u"Front lawn camera: someone you don't know"_s}));

    rig.trigger(Scenario::driveway);
    QCOMPARE(rig.sim.state().phase, Phase::awaitingApproval);
}

void QuietTest::whatHoldsASightingBackComesInOrder_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("switchesOff");
    QTest::addColumn<double>("maxWindKmh");
    QTest::addColumn<int>("snoozeMinutes"); // from now; 0: no snooze
    QTest::addColumn<std::optional<Outcome>>("outcome");
    // The rows give two reasons at once to show which is recorded: disarmed, then alerts off, then
    // the snooze, then the wind. An empty outcome means the user was asked.
    QTest::newRow("snoozed") << true << false << 30.0 << 30 << std::optional(Outcome::snoozed);
    QTest::newRow("a snooze that has ended")
        << true << false << 30.0 << -1 << std::optional<Outcome>();
    // The end of a snooze is not part of it: at exactly that moment the camera alerts again.
    QTest::newRow("a snooze ending now") << true << false << 30.0 << 0 << std::optional<Outcome>();
    QTest::newRow("disarmed comes first")
        << false << false << 30.0 << 30 << std::optional(Outcome::disarmed);
    QTest::newRow("alerts off come before the snooze")
        << true << true << 30.0 << 30 << std::optional(Outcome::alertsOff);
    // The limit drops from 30 to 8 km/h so that the wind is a reason too, and the record must
    // still name the snooze.
    QTest::newRow("the snooze comes before the wind")
        << true << false << 8.0 << 30 << std::optional(Outcome::snoozed);
}

void QuietTest::whatHoldsASightingBackComesInOrder()
{
    QFETCH(bool, armed);
    QFETCH(bool, switchesOff);
    QFETCH(double, maxWindKmh);
    QFETCH(int, snoozeMinutes);
    QFETCH(std::optional<Outcome>, outcome);
    const QDateTime now = local(11, 21, 0);
    Settings settings;
    settings.maxWindKmh = maxWindKmh;
    if (switchesOff)
        settings.alertUnknownFaces.insert(u"garden"_s, false);
    // The snooze is in the settings before the rig exists, so rows with -1 and 0 start with one
    // already over: -1 ends it at 20:59, 0 at 21:00, the rig's own time.
    if (snoozeMinutes != 0)
        settings.snoozedUntil.insert(u"garden"_s, now.addSecs(snoozeMinutes * 60));
    else
        settings.snoozedUntil.insert(u"garden"_s, now);
    QuietRig rig(now, settings, armed);
    QCOMPARE(rig.sighting(Scenario::garden), outcome);
}

void QuietTest::aSnoozeEndsByItselfAtItsTimeAndSaysSoOnce()
{
    QuietRig rig(local(11, 21, 0));
    rig.snooze(u"driveway"_s, local(11, 21, 30));
    rig.walkTo(local(11, 21, 29));
    QCOMPARE(rig.sighting(Scenario::driveway), std::optional(Outcome::snoozed));
    QCOMPARE(rig.count(u"Driveway camera alerts resumed"_s), 0);

    // One minute after the last held-back sighting, the step that lands on the end itself brings
    // the notice.
    rig.stepAt(local(11, 21, 30));
    QCOMPARE(rig.liveTexts().first(), u"Driveway camera alerts resumed"_s);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::good);
    // Ninety more steps past the end must not repeat the notice.
    rig.walkTo(local(11, 23, 0));
    QCOMPARE(rig.count(u"Driveway camera alerts resumed"_s), 1);
    QCOMPARE(rig.sighting(Scenario::driveway), std::nullopt);
}

void QuietTest::resumingByHandSaysSoAtOnce()
{
    QuietRig rig(local(11, 21, 0));
    rig.snooze(u"garden"_s, local(11, 23, 0));
    rig.stepAt(local(11, 21, 10));
    QCOMPARE(rig.count(u"East garden camera alerts resumed"_s), 0);

    // Resuming by hand means taking the camera's entry out. The notice is expected straight from
    // setSettings, with no step between.
    Settings resumed = rig.sim.settings();
    resumed.snoozedUntil.remove(u"garden"_s);
    rig.sim.setSettings(resumed);
    QCOMPARE(rig.liveTexts().first(), u"East garden camera alerts resumed"_s);
    QCOMPARE(rig.sighting(Scenario::garden), std::nullopt);

    // A snooze put in the past never began: there is nothing to resume.
    rig.snooze(u"front"_s, local(11, 20, 0));
    rig.walkTo(local(11, 21, 30));
    QCOMPARE(rig.count(u"Front lawn camera alerts resumed"_s), 0);
    // This passes 23:00, when the removed snooze would have ended; the count stays at one because
    // nothing is left to end.
    rig.walkTo(local(11, 23, 30));
    QCOMPARE(rig.count(u"East garden camera alerts resumed"_s), 1);
}

void QuietTest::theScheduleArmsAndDisarmsAtItsEdges()
{
    Settings settings;
    settings.armSchedule = nightly;
    // The rig starts armed at 21:58, outside the period, so keepSchedule disarms it at once and
    // says so. That is the first of the two disarm notices counted after 07:00.
    QuietRig rig(local(11, 21, 58), settings);
    // Demo mode keeps no armed state: the schedule decides it from the start.
    rig.sim.keepSchedule(rig.clock, std::nullopt);
    QVERIFY(!rig.sim.state().armed);
    QCOMPARE(rig.liveTexts(), QStringList{disarmedBySchedule});
    QCOMPARE(rig.sim.nextScheduleEdge(), std::optional(local(11, 22, 0)));

    rig.walkTo(local(11, 21, 59));
    QVERIFY(!rig.sim.state().armed);
    rig.walkTo(local(11, 22, 0));
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.liveTexts().first(), armedBySchedule);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::good);
    QCOMPARE(rig.sim.state().notices.first().time, local(11, 22, 0));
    QCOMPARE(rig.sighting(Scenario::driveway), std::nullopt);

    rig.walkTo(local(12, 6, 59));
    QVERIFY(rig.sim.state().armed);
    rig.walkTo(local(12, 7, 0));
    QVERIFY(!rig.sim.state().armed);
    QCOMPARE(rig.liveTexts().first(), disarmedBySchedule);
    QCOMPARE(rig.sim.state().notices.first().level, Notice::Level::caution);
    QCOMPARE(rig.sighting(Scenario::driveway), std::optional(Outcome::disarmed));
    QCOMPARE(rig.count(armedBySchedule), 1);
    QCOMPARE(rig.count(disarmedBySchedule), 2);

    // A machine that slept through both edges of the next night wakes to one change at most.
    rig.stepAt(local(13, 8, 0));
    QVERIFY(!rig.sim.state().armed);
    QCOMPARE(rig.count(armedBySchedule), 1);
    // The system was already disarmed, yet the jump over 22:00 and 07:00 is told once, by the
    // state that holds now: disarmings go from 2 to 3 and armings stay at 1.
    QCOMPARE(rig.count(disarmedBySchedule), 3);
    QCOMPARE(rig.sim.nextScheduleEdge(), std::optional(local(13, 22, 0)));
}

void QuietTest::aScheduleSavedInsideAPeriodArmsAtOnce()
{
    QuietRig rig(local(11, 23, 0), {}, false);
    rig.sim.keepSchedule(rig.clock, std::nullopt);
    QVERIFY(rig.liveTexts().isEmpty());

    rig.schedule(nightly);
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.liveTexts(), QStringList{armedBySchedule});

    // Saving it again changes nothing; changing it while the system is as it says tells nothing.
    rig.schedule(nightly);
    // 21:00 to 06:00 covers 23:00 just as the nightly period does, so the armed state already
    // agrees and no second notice comes.
    rig.schedule({ArmPeriod{everyDay, QTime(21, 0), QTime(6, 0)}});
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.count(armedBySchedule), 1);

    // A changed schedule wins over the hand, as an edge would.
    rig.send(Command::disarm);
    // This counts as a change because the schedule in force is the 21:00 one; saving an equal
    // schedule would have left the disarming by hand alone.
    rig.schedule(nightly);
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.count(armedBySchedule), 2);

    // Saved outside its periods, it disarms at once; no schedule leaves the system as it is.
    rig.schedule({ArmPeriod{everyDay, QTime(8, 30), QTime(17, 0)}});
    QVERIFY(!rig.sim.state().armed);
    QCOMPARE(rig.liveTexts().first(), disarmedBySchedule);
    rig.send(Command::arm);
    rig.schedule({});
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.liveTexts().first(), u"System armed"_s);
    // The walk crosses 07:00 and 08:30, edges of the schedules used before, to show that none of
    // them still acts once the schedule is empty.
    rig.walkTo(local(12, 9, 0));
    QVERIFY(rig.sim.state().armed);
}

void QuietTest::armingByHandHoldsUntilTheNextEdge()
{
    Settings settings;
    settings.armSchedule = nightly;
    QuietRig rig(local(11, 23, 0), settings);
    rig.sim.keepSchedule(rig.clock, std::nullopt);
    QVERIFY(rig.sim.state().armed);

    rig.stepAt(local(11, 23, 30));
    rig.send(Command::disarm);
    rig.walkTo(local(12, 6, 59));
    QVERIFY(!rig.sim.state().armed);
    // The rig was armed from the start and inside the period, so keepSchedule had nothing to
    // change and gave no notice either.
    QCOMPARE(rig.count(armedBySchedule), 0);
    // The edge comes all the same: from it the schedule holds again.
    rig.walkTo(local(12, 7, 0));
    QVERIFY(!rig.sim.state().armed);
    QCOMPARE(rig.liveTexts().first(), disarmedBySchedule);

    rig.walkTo(local(12, 12, 0));
    rig.send(Command::arm);
    rig.walkTo(local(12, 21, 59));
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.sighting(Scenario::front), std::nullopt);
    rig.walkTo(local(12, 22, 0));
    // The system was armed by hand already, but the edge still writes its notice. From here the
    // schedule decides again, which the disarming at 07:00 confirms.
    QCOMPARE(rig.liveTexts().first(), armedBySchedule);
    rig.walkTo(local(13, 7, 0));
    QVERIFY(!rig.sim.state().armed);
}

void QuietTest::anArmingByHandKeptAcrossARestartHoldsUntilTheNextEdge()
{
    Settings settings;
    settings.armSchedule = nightly;
    const QDateTime disarmedByHand = local(11, 23, 30);

    // From 23:30 to 02:00 no edge passes, the next being 07:00, so the choice made by hand stands,
    // keeps its own time and is not announced again.
    QuietRig beforeTheEdge(local(12, 2, 0), settings, false);
    beforeTheEdge.sim.keepSchedule(beforeTheEdge.clock, disarmedByHand);
    QVERIFY(!beforeTheEdge.sim.state().armed);
    QVERIFY(beforeTheEdge.liveTexts().isEmpty());
    QCOMPARE(beforeTheEdge.sim.armedAt(), std::optional(disarmedByHand));

    // Two edges have passed while it was down: the schedule's state now.
    QuietRig afterTwoEdges(local(12, 22, 30), settings, false);
    afterTwoEdges.sim.keepSchedule(afterTwoEdges.clock, disarmedByHand);
    QVERIFY(afterTwoEdges.sim.state().armed);
    QCOMPARE(afterTwoEdges.liveTexts(), QStringList{armedBySchedule});
    // The change is dated to the moment the schedule was taken up, 22:30, and not to the 22:00
    // edge that was missed.
    QCOMPARE(afterTwoEdges.sim.armedAt(), std::optional(local(12, 22, 30)));
}

void QuietTest::aSnoozeAndTheScheduleEachHoldBackForTheirOwnReason()
{
    Settings settings;
    settings.armSchedule = nightly;
    QuietRig rig(local(11, 21, 50), settings);
    rig.sim.keepSchedule(rig.clock, std::nullopt);
    rig.snooze(u"front"_s, local(11, 23, 30));
    QCOMPARE(rig.sighting(Scenario::front), std::optional(Outcome::disarmed));

    rig.walkTo(local(11, 23, 0));
    QCOMPARE(rig.sighting(Scenario::front), std::optional(Outcome::snoozed));
    QCOMPARE(rig.sighting(Scenario::driveway), std::nullopt);
    rig.walkTo(local(11, 23, 45));
    QCOMPARE(rig.count(u"Front lawn camera alerts resumed"_s), 1);
    QCOMPARE(rig.sighting(Scenario::front), std::nullopt);

    // A snooze that outlasts the night: disarmed is said first.
    rig.snooze(u"front"_s, local(12, 9, 0));
    rig.walkTo(local(12, 8, 0));
    QCOMPARE(rig.sighting(Scenario::front), std::optional(Outcome::disarmed));
    rig.walkTo(local(12, 9, 0));
    // The end of a snooze is announced even while the system is disarmed, here two hours after the
    // 07:00 edge.
    QCOMPARE(rig.count(u"Front lawn camera alerts resumed"_s), 2);
    QVERIFY(!rig.sim.state().armed);
}

void QuietTest::theClockChangeNightsMoveTheEdgesWithTheClocks_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    // Expected edges are instants in UTC, which shows how long a night really lasts: in spring
    // 22:00 to 06:00 is eight hours, in autumn 21:00 to 07:00 is ten, though the wall clock reads
    // nine both times.
    QTest::addColumn<QList<QDateTime>>("armedAt");
    QTest::addColumn<QList<QDateTime>>("disarmedAt");
    // 31 March 2024: 01:00 GMT becomes 02:00 BST. The night runs from 22:00 GMT to 07:00 BST.
    QTest::newRow("spring, overnight")
        << nightly << utc("2024-03-30T20:00:00") << utc("2024-03-31T12:00:00")
        << QList<QDateTime>{utc("2024-03-30T22:00:00")}
        << QList<QDateTime>{utc("2024-03-31T06:00:00")};
    // 27 October 2024: 02:00 BST becomes 01:00 GMT. The night runs from 22:00 BST to 07:00 GMT.
    QTest::newRow("autumn, overnight")
        << nightly << utc("2024-10-26T19:00:00") << utc("2024-10-27T12:00:00")
        << QList<QDateTime>{utc("2024-10-26T21:00:00")}
        << QList<QDateTime>{utc("2024-10-27T07:00:00")};
    // Both changes fall on a Sunday. In spring 01:30 does not exist, so arming comes at the jump
    // itself, 01:00 UTC, and 02:30 BST is 01:30 UTC: half an hour armed.
    const Schedule smallHours{ArmPeriod{{Weekday::sun}, QTime(1, 30), QTime(2, 30)}};
    QTest::newRow("spring, from the skipped hour")
        << smallHours << utc("2024-03-30T23:00:00") << utc("2024-03-31T03:00:00")
        << QList<QDateTime>{utc("2024-03-31T01:00:00")}
        << QList<QDateTime>{utc("2024-03-31T01:30:00")};
    // In autumn 01:30 comes twice, at 00:30 and 01:30 UTC. The first one arms and the second does
    // nothing; 02:30 GMT disarms, after two hours instead of one.
    QTest::newRow("autumn, across the repeated hour")
        << smallHours << utc("2024-10-26T23:00:00") << utc("2024-10-27T04:00:00")
        << QList<QDateTime>{utc("2024-10-27T00:30:00")}
        << QList<QDateTime>{utc("2024-10-27T02:30:00")};
}

void QuietTest::theClockChangeNightsMoveTheEdgesWithTheClocks()
{
    QFETCH(Schedule, schedule);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QList<QDateTime>, armedAt);
    QFETCH(QList<QDateTime>, disarmedAt);
    Settings settings;
    settings.armSchedule = schedule;
    // Every row starts disarmed and outside its periods, so keepSchedule gives no notice and the
    // lists below hold nothing but edges.
    QuietRig rig(from, settings, false);
    rig.sim.keepSchedule(rig.clock, std::nullopt);
    QVERIFY(rig.liveTexts().isEmpty());
    rig.walkTo(to);

    QList<QDateTime> armed;
    QList<QDateTime> disarmed;
    // Notices run newest first, so prepending puts the times in order. Whole lists are compared,
    // and an extra edge fails the test as a missing one does.
    for (const Notice &notice : rig.sim.state().notices) {
        if (notice.text == armedBySchedule)
            armed.prepend(notice.time);
        else if (notice.text == disarmedBySchedule)
            disarmed.prepend(notice.time);
    }
    QCOMPARE(armed, armedAt);
    QCOMPARE(disarmed, disarmedAt);
}

void QuietTest::snoozesAndTheScheduleKeepToTheWallClockWhateverTheSpeed()
{
    // The simulation runs ten times as fast as the wall clock, as corvane-server's --speed 10.
    const QDateTime start = local(11, 21, 0);
    Settings settings;
    settings.armSchedule = nightly;
    QuietRig rig(start, settings);
    // Maps simulated time to wall time at a tenth of the pace: 100 simulated minutes after 21:00
    // are 21:10 on the wall, when the snooze ends.
    rig.sim.setWallClock([start](const QDateTime &simulated) {
        return start.addMSecs(start.msecsTo(simulated) / 10);
    });
    rig.sim.keepSchedule(rig.clock, std::nullopt);
    rig.snooze(u"garden"_s, local(11, 21, 10));

    // Ninety simulated minutes are nine on the wall: still snoozed, still before 22:00.
    rig.walkTo(start.addSecs(90 * 60));
    QVERIFY(!rig.sim.state().armed);
    // Disarmed outranks the snooze here, so it is the missing resumed notice on the next check
    // that shows the snooze still runs.
    QCOMPARE(rig.sighting(Scenario::garden), std::optional(Outcome::disarmed));
    QCOMPARE(rig.count(u"East garden camera alerts resumed"_s), 0);
    rig.walkTo(start.addSecs(100 * 60));
    QCOMPARE(rig.count(u"East garden camera alerts resumed"_s), 1);
    // 600 simulated minutes are 60 on the wall, exactly 22:00. By simulated time it would be 07:00
    // the next morning and the system disarmed again, so being armed proves which clock is
    // followed.
    rig.walkTo(start.addSecs(600 * 60));
    QVERIFY(rig.sim.state().armed);
    QCOMPARE(rig.count(armedBySchedule), 1);
}

void QuietTest::rehearsalsAreNeverHeldBack()
{
    const QDateTime at = local(11, 22, 47);
    Settings settings;
    // At 22:47 this schedule would have the system disarmed, and the driveway is snoozed until the
    // next day: either would hold back a real sighting, yet the rehearsal has to fly.
    settings.armSchedule = {ArmPeriod{everyDay, QTime(8, 0), QTime(9, 0)}};
    settings.snoozedUntil.insert(u"driveway"_s, at.addDays(1));
    const std::optional<MissionRecord> record =
        Simulator::rehearse(Scenario::driveway, 9.0, std::nullopt, at, settings);
    QVERIFY(record);
    QVERIFY(flew(record->outcome));
}

// No application object is created; the rigs are stepped by hand and need no event loop.
QTEST_APPLESS_MAIN(QuietTest)
#include "tst_quiet.moc"
