/*
 * Checks how replay times are given to the points of a recorded mission, and how position and
 * heading are read from such a timed path. One test plays whole missions through the simulator
 * tick by tick, notes when each path grows, and holds the times ReplayTiming works out from the
 * finished record against those notes. The others skip the simulator: they feed in small
 * hand-built records or paths whose results can be worked out on paper. Each test reads its cases
 * from a table filled by its _data partner, and shared helpers build the records and compare lists
 * of seconds.
 */
#include "model/ReplayTiming.h"
#include "simulator/Simulator.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the user does during a played mission, in seconds after the alert, and the settings it
// is played with.
struct Play {
    // A plan made from a scenario alone sends no command, so the mission runs until the simulator
    // ends it, as in the "expired" row.
    explicit Play(Scenario scenario)
        : scenario(scenario)
    {}
    Play approve(double after) const { return with(&Play::approveAfter, after); }
    Play sendHome(double after) const { return with(&Play::returnAfter, after); }
    Play land(double after) const { return with(&Play::landAfter, after); }
    Play ignore(double after) const { return with(&Play::ignoreAfter, after); }
    Play disarmed() const { return with(&Play::armed, false); }
    Play windLimit(double kmh) const { return with(&Play::maxWindKmh, kmh); }
    Play returnBelow(double percent) const { return with(&Play::returnBattery, percent); }

    // Changes one field in a copy and returns the copy, so calls can be chained and the plan they
    // start from stays as it was. The value has its own type parameter because approve(9) passes a
    // double for an optional field; with a single parameter the two deductions would conflict.
    template <typename T, typename V>
    Play with(T Play::*field, V value) const
    {
        Play play = *this;
        play.*field = value;
        return play;
    }

    Scenario scenario;
    // An empty time means the command is not sent at all, which differs from 0, the first tick.
    std::optional<double> approveAfter;
    std::optional<double> returnAfter;
    std::optional<double> landAfter;
    std::optional<double> ignoreAfter;
    bool armed = true;
    double maxWindKmh = 30;
    double returnBattery = 30;
};

// A mission's record and the moment each of its points was really taken.
struct Played {
    MissionRecord record;
    // Entry i belongs to point i of the path, in seconds after the alert.
    QList<double> visitorSeconds;
    QList<double> droneSeconds;
};

// Rounds to a whole tick, since a product such as 0.1 times a decimal need not be exact. An empty
// input stays empty and so equals no tick in the comparisons in play().
std::optional<qint64> tenths(std::optional<double> seconds)
{
    return seconds ? std::optional<qint64>(qRound64(*seconds * 10)) : std::nullopt;
}

// Plays the mission the way the demo rehearsals do, in tenths of a second, and notes when
// each path gains a point.
Played play(const Play &plan)
{
    Settings settings;
    settings.maxWindKmh = plan.maxWindKmh;
    settings.returnBattery = plan.returnBattery;
    LiveState state = LiveState::initial();
    state.armed = plan.armed;
    Simulator simulator(state, settings);
    simulator.seed(7);
    std::optional<MissionRecord> finished;
    // Set before trigger(), so that a finish reported as early as that call would be caught too.
    simulator.setOnFinish([&finished](const MissionRecord &record) { finished = record; });

    const QDateTime start(QDate(2026, 12, 17), QTime(22, 47), QTimeZone::utc());
    simulator.trigger(plan.scenario, start);
    Played played;
    // The limit of 9000 ticks is 900 simulated seconds, which ends the loop even if the mission
    // never finishes.
    for (qint64 tick = 0; tick < 9000 && !finished; ++tick) {
        // Worked out from the tick number in whole milliseconds, so no rounding error builds up
        // over a long mission.
        const QDateTime at = start.addMSecs(tick * 100);
        // Commands go out before the step of their tick, so that step already runs with them:
        // approve(9) is sent at tick 90, ahead of the step for second 9.0.
        if (tenths(plan.approveAfter) == tick)
            simulator.send(Command::approve, at);
        if (tenths(plan.returnAfter) == tick)
            simulator.send(Command::returnHome, at);
        if (tenths(plan.landAfter) == tick)
            simulator.send(Command::land, at);
        if (tenths(plan.ignoreAfter) == tick)
            simulator.send(Command::ignore, at);
        simulator.step(0.1, at);
        const double second = tick / 10.0;
        // A loop rather than a single check, because the path may have grown by several points
        // since the last look; they all get this tick's second. Points present before the first
        // step are noted at 0.
        while (played.visitorSeconds.size() < simulator.visitorPath().size())
            played.visitorSeconds.append(second);
        while (played.droneSeconds.size() < simulator.dronePath().size())
            played.droneSeconds.append(second);
    }
    // Without a finish the record stays as constructed, with none of the mission's data in it.
    if (finished)
        played.record = *finished;
    return played;
}

// A negative length is allowed and puts the end before the start.
MissionRecord lasting(double seconds)
{
    MissionRecord record;
    record.start = QDateTime(QDate(2026, 12, 17), QTime(22, 47), QTimeZone::utc());
    record.end = record.start.addMSecs(qRound64(seconds * 1000));
    return record;
}

QList<P> points(qsizetype count)
{
    QList<P> path;
    for (qsizetype i = 0; i < count; ++i)
        path.append(P{double(i), 0});
    return path;
}

// The second counts from the record's start, which must therefore be set first; it may be
// negative.
void addNotice(MissionRecord &record, const QString &text, double second)
{
    record.notices.append(
        Notice::make(text, Notice::Level::info, record.start.addMSecs(qRound64(second * 1000))));
}

// One sample interval of the simulator, the half second by which a record's dates, kept in
// whole seconds, may stand off the moments they mark, and a little for the arithmetic.
constexpr double onePace = 0.5 + 0.5 + 1e-9;

// The sizes are compared first, so the loop cannot index past the end of the expected list. A
// failed check marks the test as failed but by default returns from this helper alone, so the
// caller goes on to its next line.
void compareWithin(const QList<double> &actual, const QList<double> &expected, double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QVERIFY2(std::abs(actual[i] - expected[i]) <= tolerance,
                 qPrintable(
                     u"point %1 at %2 s, taken at %3 s"_s.arg(i).arg(actual[i]).arg(expected[i])));
    }
}

} // namespace

Q_DECLARE_METATYPE(Play)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(MissionRecord)
Q_DECLARE_METATYPE(std::optional<P>)
Q_DECLARE_METATYPE(std::optional<double>)

class ReplayTimingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name ending in _data, runs that one first,
    // and then calls the test once per row.
    void aPlayedMissionKeepsItsPace_data();
    void aPlayedMissionKeepsItsPace();
    void recordsAtTheEdges_data();
    void recordsAtTheEdges();
    void positionBetweenAndBeyondSamples_data();
    void positionBetweenAndBeyondSamples();
    void headingOfTravel_data();
    void headingOfTravel();
};

void ReplayTimingTest::aPlayedMissionKeepsItsPace_data()
{
    QTest::addColumn<Play>("plan");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("visitor left") << Play(Scenario::driveway).approve(9) << Outcome::visitorLeft;
    QTest::newRow("sent home") << Play(Scenario::garden).approve(6).sendHome(70)
                               << Outcome::returnedByYou;
    // The return threshold is raised from 30 to 90 percent, so the battery ends this flight
    // without any command to return.
    QTest::newRow("low battery") << Play(Scenario::driveway).approve(3).returnBelow(90)
                                 << Outcome::lowBattery;
    QTest::newRow("landed by you")
        << Play(Scenario::front).approve(5).land(40) << Outcome::landedByYou;
    QTest::newRow("ignored") << Play(Scenario::driveway).ignore(5) << Outcome::ignored;
    QTest::newRow("expired") << Play(Scenario::front) << Outcome::expired;
    QTest::newRow("disarmed") << Play(Scenario::garden).disarmed() << Outcome::disarmed;
    QTest::newRow("too windy") << Play(Scenario::garden).windLimit(1) << Outcome::windTooHigh;
}

void ReplayTimingTest::aPlayedMissionKeepsItsPace()
{
    QFETCH(Play, plan);
    QFETCH(Outcome, outcome);

    const Played played = play(plan);
    // Checked first, so a mission that took another course fails here and not as a puzzling
    // difference in times.
    QCOMPARE(played.record.outcome, outcome);
    const ReplayTiming timing = ReplayTiming::of(played.record);
    QCOMPARE(timing.visitor.points, played.record.visitorPath);
    QCOMPARE(timing.drone.points, played.record.dronePath);
    compareWithin(timing.visitor.seconds, played.visitorSeconds, onePace);
    compareWithin(timing.drone.seconds, played.droneSeconds, onePace);
}

void ReplayTimingTest::recordsAtTheEdges_data()
{
    QTest::addColumn<MissionRecord>("record");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QList<double>>("visitor");
    QTest::addColumn<QList<double>>("drone");

    // Three points spread evenly over 10 s lie 10 / (3 - 1) = 5 s apart.
    MissionRecord grounded = lasting(10);
    grounded.visitorPath = points(3);
    QTest::newRow("no drone path")
        << grounded << 10.0 << QList<double>{0, 5, 10} << QList<double>{};

    // With one point there is no interval to divide by: the visitor's falls at the start, the
    // drone's at the launch notice.
    MissionRecord single = lasting(10);
    single.visitorPath = points(1);
    single.dronePath = points(1);
    addNotice(single, u"You approved the launch"_s, 4);
    QTest::newRow("one point each") << single << 10.0 << QList<double>{0} << QList<double>{4};

    // The duration is held at 0 instead of going to -30, and the launch notice at -10 s is drawn
    // up to 0 as well.
    MissionRecord backwards = lasting(-30);
    backwards.visitorPath = points(2);
    backwards.dronePath = points(3);
    addNotice(backwards, u"You approved the launch"_s, -10);
    QTest::newRow("ends before it starts")
        << backwards << 0.0 << QList<double>{0, 0} << QList<double>{0, 0, 0};

    // The visitor's points are spread up to the leaving notice, 20 / 2 = 10 s apart, while the
    // duration remains the full 30 s.
    MissionRecord gone = lasting(30);
    gone.visitorPath = points(3);
    addNotice(gone, u"Visitor has left your grounds"_s, 20);
    QTest::newRow("visitor left before the end")
        << gone << 30.0 << QList<double>{0, 10, 20} << QList<double>{};

    // With no launch notice the drone's points are counted back from the end at half a second
    // each: 10 - 3 * 0.5 = 8.5 for the first.
    MissionRecord untold = lasting(10);
    untold.dronePath = points(4);
    QTest::newRow("take-off not in the log")
        << untold << 10.0 << QList<double>{} << QList<double>{8.5, 9, 9.5, 10};

    // Counting back from 1 s would put the five points at -1, -0.5, 0, 0.5 and 1; those before the
    // start are held at 0.
    MissionRecord brief = lasting(1);
    brief.dronePath = points(5);
    QTest::newRow("more samples than the mission lasted")
        << brief << 1.0 << QList<double>{} << QList<double>{0, 0, 0, 0.5, 1};
}

void ReplayTimingTest::recordsAtTheEdges()
{
    QFETCH(MissionRecord, record);
    QFETCH(double, duration);
    QFETCH(QList<double>, visitor);
    QFETCH(QList<double>, drone);

    const ReplayTiming timing = ReplayTiming::of(record);
    QCOMPARE(timing.duration, duration);
    compareWithin(timing.visitor.seconds, visitor, 1e-9);
    compareWithin(timing.drone.seconds, drone, 1e-9);
}

void ReplayTimingTest::positionBetweenAndBeyondSamples_data()
{
    QTest::addColumn<TimedPath>("path");
    QTest::addColumn<double>("second");
    QTest::addColumn<std::optional<P>>("position");

    const TimedPath corner{{{0, 0}, {10, 0}, {10, 10}}, {0, 2, 4}};
    QTest::newRow("at the first sample") << corner << 0.0 << std::optional(P{0, 0});
    QTest::newRow("halfway along a step") << corner << 1.0 << std::optional(P{5, 0});
    QTest::newRow("at a sample between steps") << corner << 2.0 << std::optional(P{10, 0});
    // 2.5 s is (2.5 - 2) / (4 - 2) = 0.25 of the second step, and a quarter of its 10 units gives
    // y = 2.5.
    QTest::newRow("a quarter of the way") << corner << 2.5 << std::optional(P{10, 2.5});
    QTest::newRow("at the last sample") << corner << 4.0 << std::optional(P{10, 10});
    // Outside the sampled times the path holds its nearest end and is not extended.
    QTest::newRow("before the path begins") << corner << -3.0 << std::optional(P{0, 0});
    QTest::newRow("after the path ends") << corner << 60.0 << std::optional(P{10, 10});

    // Steps that take no time leave nothing to interpolate over. At the shared moment the last
    // point counts, before it the first.
    const TimedPath instant{{{1, 1}, {2, 2}, {3, 3}}, {0, 0, 0}};
    QTest::newRow("all at one moment, then") << instant << 0.0 << std::optional(P{3, 3});
    QTest::newRow("all at one moment, before") << instant << -1.0 << std::optional(P{1, 1});

    QTest::newRow("single point") << TimedPath{{{7, 8}}, {3}} << 0.0 << std::optional(P{7, 8});
    QTest::newRow("empty path") << TimedPath{} << 0.0 << std::optional<P>();
}

void ReplayTimingTest::positionBetweenAndBeyondSamples()
{
    QFETCH(TimedPath, path);
    QFETCH(double, second);
    QFETCH(std::optional<P>, position);

    const std::optional<P> actual = path.positionAt(second);
    // Once both are known to agree on having a value, actual can be dereferenced below.
    QCOMPARE(actual.has_value(), position.has_value());
    if (position) {
        QCOMPARE(actual->x, position->x);
        QCOMPARE(actual->y, position->y);
    }
}

void ReplayTimingTest::headingOfTravel_data()
{
    QTest::addColumn<TimedPath>("path");
    QTest::addColumn<double>("second");
    QTest::addColumn<std::optional<double>>("heading");

    // East, then south (down the map), then a pause, then west.
    const TimedPath walk{{{0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}}, {0, 2, 4, 6, 8}};
    // Headings are in degrees with y growing down the map, so 0 is east, 90 south, 180 west and
    // -90 north.
    QTest::newRow("along the first step") << walk << 1.0 << std::optional(0.0);
    // At a sample where the path turns, the step that begins there decides, not the one that ends.
    QTest::newRow("from a sample on") << walk << 2.0 << std::optional(90.0);
    QTest::newRow("standing still keeps the last way") << walk << 5.0 << std::optional(90.0);
    QTest::newRow("along the last step") << walk << 7.0 << std::optional(180.0);
    QTest::newRow("before the path begins") << walk << -1.0 << std::optional(0.0);
    QTest::newRow("after the path ends") << walk << 99.0 << std::optional(180.0);

    // No earlier move exists at 0.5 s, so the heading is taken from the next one, from (5, 5) up
    // to (5, 0).
    const TimedPath waits{{{5, 5}, {5, 5}, {5, 0}}, {0, 1, 2}};
    QTest::newRow("waiting before the first move") << waits << 0.5 << std::optional(-90.0);

    // A path without movement has no heading; 0 would wrongly mean east.
    const TimedPath still{{{5, 5}, {5, 5}}, {0, 1}};
    QTest::newRow("never moves") << still << 0.5 << std::optional<double>();
    QTest::newRow("single point") << TimedPath{{{5, 5}}, {0}} << 0.0 << std::optional<double>();
}

void ReplayTimingTest::headingOfTravel()
{
    QFETCH(TimedPath, path);
    QFETCH(double, second);
    QFETCH(std::optional<double>, heading);

    // Comparing the optionals whole keeps "no heading" distinct from a heading of 0.
    QCOMPARE(path.headingAt(second), heading);
}

QTEST_GUILESS_MAIN(ReplayTimingTest)
#include "tst_replay_timing.moc"
