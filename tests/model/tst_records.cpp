/*
 * Pins the default values of the model's records and the small rules that read them: per-camera
 * switches, equality and the time spent in the air. The defaults are compared with literals, so
 * changing one in the model means changing it here too. The air-time test builds a mission with a
 * log of notices and expects the take-off to be found in that log.
 */
#include "model/AirTime.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class RecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialStateIsDockedOnTheDemoPad();
    void initialStateIsMadeOnce();
    void demoSiteHasItsThreeCamerasInOrder();
    void settingsDefaults();
    void cameraMapsReadMissingCamerasAsFacesOnPeopleOff();
    void recordsCompareEveryField();
    void airTimeRunsFromTheTakeOffToTheLanding_data();
    void airTimeRunsFromTheTakeOffToTheLanding();
};

// These types appear as data columns, which Qt Test stores by metatype.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)

void RecordsTest::initialStateIsDockedOnTheDemoPad()
{
    const LiveState &s = LiveState::initial();
    QVERIFY(s.armed);
    QCOMPARE(s.phase, Phase::docked);
    QVERIFY(!s.missionId && !s.missionStart && !s.approvalDeadline && !s.visitor);
    QCOMPARE(s.drone.pos, Site::demo().pad);
    // The line above ties the drone to the site's pad; this one pins the numbers, so moving both
    // together is noticed as well.
    QCOMPARE(s.drone.pos, (P{74, 70.7}));
    QCOMPARE(s.drone.altitude, 0.0);
    QCOMPARE(s.drone.heading, -90.0);
    QCOMPARE(s.drone.battery, 92.0);
    QCOMPARE(s.drone.signal, 0.96);
    QVERIFY(s.drone.trail.isEmpty());
    QCOMPARE(s.windKmh, 9.0);
    QCOMPARE(s.gustKmh, 0.0);
    QCOMPARE(s.trackingMode, u"own"_s);
    QVERIFY(s.notices.isEmpty());
    QCOMPARE(s.site, Site::demo());
}

void RecordsTest::initialStateIsMadeOnce()
{
    // Compares addresses, not values: each call must hand back the same object, so a reference to
    // it stays usable.
    QCOMPARE(&LiveState::initial(), &LiveState::initial());
}

void RecordsTest::demoSiteHasItsThreeCamerasInOrder()
{
    const Site &site = Site::demo();
    QCOMPARE(site.name, u"Home"_s);
    QCOMPARE(site.size, (P{150, 100}));
    // Lists compare in order, so the corners must keep this sequence as well as these positions.
    QCOMPARE(site.boundary, (QList<P>{{7.4, 6.6}, {142.6, 6.6}, {142.6, 90.6}, {7.4, 90.6}}));
    QCOMPARE(site.planImage, u"plan-base"_s);
    QCOMPARE(site.cameras.size(), 3);
    QCOMPARE(
        site.cameras[0],
        (CameraInfo{u"driveway"_s, u"Driveway"_s, {40, 46}, 120, u"snapshot-driveway"_s, true}));
    QCOMPARE(site.cameras[1],
             (CameraInfo{u"front"_s, u"Front lawn"_s, {77, 47}, 70, u"snapshot-front"_s, true}));
    QCOMPARE(site.cameras[2],
             (CameraInfo{u"garden"_s, u"East garden"_s, {86, 24}, 10, u"snapshot-garden"_s, true}));
    QCOMPARE(LiveState::initial().camera(u"front")->name, u"Front lawn"_s);
    // An unknown id gives a null pointer, which callers must check before using the result.
    QCOMPARE(LiveState::initial().camera(u"porch"), nullptr);
}

void RecordsTest::settingsDefaults()
{
    const Settings s;
    QVERIFY(!s.linkMode);
    QCOMPARE(s.host, u"corvane.local"_s);
    QCOMPARE(s.port, 8765);
    QCOMPARE(s.flightHeight, 15.0);
    QCOMPARE(s.minimumHeight, 10.0);
    QCOMPARE(s.followDistance, 15.0);
    QCOMPARE(s.boundaryBuffer, 5.0);
    QCOMPARE(s.returnBattery, 30.0);
    QCOMPARE(s.maxWindKmh, 30.0);
    QCOMPARE(s.approvalSeconds, 60.0);
    QCOMPARE(s.tracking, TrackingMode::own);
    QVERIFY(s.notifyMac);
    QVERIFY(s.ntfyTopic.isEmpty());
    QVERIFY(s.alertUnknownFaces.isEmpty() && s.alertPeople.isEmpty());
    QVERIFY(!s.onboarded);
}

// A camera without an entry is not simply off: unknown faces default to on and people to off. An
// entry overrides the default for its own camera only.
void RecordsTest::cameraMapsReadMissingCamerasAsFacesOnPeopleOff()
{
    Settings s;
    QVERIFY(s.alertsOnUnknownFaces(u"driveway"_s));
    QVERIFY(!s.alertsOnPeople(u"driveway"_s));
    s.alertUnknownFaces[u"driveway"_s] = false;
    s.alertPeople[u"garden"_s] = true;
    QVERIFY(!s.alertsOnUnknownFaces(u"driveway"_s));
    // The garden has an entry in the other map only, so its unknown-faces switch still reads as
    // on.
    QVERIFY(s.alertsOnUnknownFaces(u"garden"_s));
    QVERIFY(s.alertsOnPeople(u"garden"_s));
    QVERIFY(!s.alertsOnPeople(u"front"_s));
}

void RecordsTest::recordsCompareEveryField()
{
    MissionRecord a;
    a.id = u"M-123"_s;
    a.outcome = Outcome::ignored;
    MissionRecord b = a;
    QCOMPARE(a, b);
    b.demo = true;
    QVERIFY(a != b);

    LiveState s = LiveState::initial();
    s.notices.append(
        Notice::make(u"System armed"_s, Notice::Level::good, QDateTime::currentDateTimeUtc()));
    LiveState t = s;
    QCOMPARE(s, t);
    // Text, level and time stay equal, so the id alone must make the two states differ.
    t.notices[0].id = QUuid::createUuid();
    QVERIFY(s != t);
    // Puts t back to equal s, so the visitor is the only difference left to detect.
    t = s;
    // A visitor with nothing filled in still counts as present, which is not the same as none.
    t.visitor = Visitor{};
    QVERIFY(s != t);
}

// Times are seconds from the mission's start. An empty take-off means that the log has no such
// notice, and an empty result means that the drone did not fly.
void RecordsTest::airTimeRunsFromTheTakeOffToTheLanding_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<std::optional<int>>("takeOffSecond");
    QTest::addColumn<int>("endSecond");
    QTest::addColumn<std::optional<double>>("air");

    // A sighting at 0, the launch approved at 23 s, docked again at 89 s: 66 s in the air.
    QTest::newRow("flown") << Outcome::visitorLeft << std::optional(23) << 89
                           << std::optional(66.0);
    QTest::newRow("landed by the user")
        << Outcome::landedByYou << std::optional(5) << 20 << std::optional(15.0);
    // Without a take-off notice the count begins at the mission's start, so 89 s gives 89 and not
    // an empty result.
    QTest::newRow("take-off not in the log")
        << Outcome::returnedByYou << std::optional<int>() << 89 << std::optional(89.0);
    QTest::newRow("ends before it starts")
        << Outcome::visitorLeft << std::optional<int>() << -139 << std::optional(0.0);
    // 12 - 30 would be -18 s; the result stops at zero.
    QTest::newRow("ends before the take-off")
        << Outcome::lowBattery << std::optional(30) << 12 << std::optional(0.0);
    // The mission lasts 14 s, but this outcome involves no flight, so the result is empty and not
    // 0.
    QTest::newRow("ignored") << Outcome::ignored << std::optional<int>() << 14
                             << std::optional<double>();
    QTest::newRow("expired") << Outcome::expired << std::optional<int>() << 60
                             << std::optional<double>();
    QTest::newRow("too windy") << Outcome::windTooHigh << std::optional<int>() << 0
                               << std::optional<double>();
}

void RecordsTest::airTimeRunsFromTheTakeOffToTheLanding()
{
    QFETCH(Outcome, outcome);
    QFETCH(std::optional<int>, takeOffSecond);
    QFETCH(int, endSecond);
    QFETCH(std::optional<double>, air);

    MissionRecord r;
    r.outcome = outcome;
    r.start = QDateTime(QDate(2024, 6, 10), QTime(21, 4, 12), Qt::UTC);
    // A negative number of seconds puts the end before the start, as the -139 row needs.
    r.end = r.start.addSecs(endSecond);
    // This notice comes first in the log, so a take-off cannot be taken from the first entry
    // alone.
    r.notices.append(Notice::make(u"Driveway camera: someone you don't know"_s,
                                  Notice::Level::caution, r.start));
    // Tests whether a second was given, not its value, so a take-off at second 0 would still be
    // logged.
    if (takeOffSecond) {
        // Uses the model's own take-off text, so rewording it does not break the test.
        r.notices.append(Notice::make(takeOffNotice.toString(), Notice::Level::good,
                                      r.start.addSecs(*takeOffSecond)));
    }
    QCOMPARE(airSeconds(r), air);
}

QTEST_APPLESS_MAIN(RecordsTest)
#include "tst_records.moc"
