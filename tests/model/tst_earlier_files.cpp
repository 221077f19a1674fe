// Files and state documents written by earlier versions of the app read back as they were
// written: the fixtures are a settings file, a history of the three seeded demo missions and one
// flown in demo mode, and the simulator's state mid-flight in the server's form, each saved by
// the version before the JSON reading changed hands.

#include "model/JsonCoding.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folder comes from the CORVANE_SOURCE_DIR environment variable, which must name the source
// tree. If it is unset the path starts at /tests and the file is not found.
QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("CORVANE_SOURCE_DIR") + u"/tests/model/fixtures/"_s + name);
    // qFatal ends the whole program. The QVERIFY macros return without a value on failure, so they
    // cannot be used in a function that returns bytes.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return file.readAll();
}

// Reads times with or without milliseconds, as both kinds occur below. A text that cannot be read
// gives an invalid date, which then fails the comparison it is used in.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Takes the text without braces; a malformed one gives the null UUID and no error.
QUuid uuid(const char *text)
{
    return QUuid::fromString(QLatin1StringView(text));
}

} // namespace

// The expected values are written out as literals and not produced by today's encoder, so a change
// made to writer and reader alike still shows up here. The fixtures must therefore stay as they
// are and not be saved anew.
class EarlierFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsReadAsSaved();
    void historyReadsAsSaved();
    void midFlightStateReadsAsSent();
    void eachReadsBackToTheSameBytes_data();
    void eachReadsBackToTheSameBytes();
    void aByteOrderMarkBeforeAFileIsSkipped();
};

void EarlierFilesTest::settingsReadAsSaved()
{
    const Decoded<Settings> read = Json::decodeSettings(fixture(u"settings.json"_s));
    // The message is built whether or not the check passes, so error() is asked for only when
    // there is one.
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    // Starts from the defaults, so a member not set below, such as one added after the fixture was
    // saved, must read as its default.
    Settings expected;
    expected.linkMode = true;
    expected.host = u"drone-hub.local"_s;
    expected.port = 9000;
    expected.flightHeight = 18.5;
    expected.followDistance = 12;
    expected.returnBattery = 35;
    expected.maxWindKmh = 25;
    expected.approvalSeconds = 45;
    expected.tracking = TrackingMode::native;
    expected.notifyMac = false;
    expected.ntfyTopic = u"corvane-alerts"_s;
    expected.alertUnknownFaces = {{u"garden"_s, false}};
    expected.alertPeople = {{u"driveway"_s, true}, {u"front"_s, false}};
    expected.onboarded = true;
    QCOMPARE(read.value(), expected);
}

void EarlierFilesTest::historyReadsAsSaved()
{
    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(fixture(u"history.json"_s));
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    const QList<MissionRecord> &history = read.value();
    // QCOMPARE leaves the function when it fails, so the indexes up to 3 used below are never
    // reached with a shorter list.
    QCOMPARE(history.size(), 4);

    const MissionRecord &flown = history[0];
    QCOMPARE(flown.id, u"M-172240"_s);
    QCOMPARE(flown.start, utc("2024-06-12T06:04:00Z"));
    QCOMPARE(flown.end, utc("2024-06-12T06:05:26Z"));
    QCOMPARE(flown.cameraId, u"garden"_s);
    QCOMPARE(flown.cameraName, u"East garden"_s);
    QCOMPARE(flown.label, u"Unknown person"_s);
    QCOMPARE(flown.confidence, 0.9);
    QCOMPARE(flown.outcome, Outcome::returnedByYou);
    // The long paths are checked by their length and end points; the points between are covered by
    // the comparison of bytes further down.
    QCOMPARE(flown.dronePath.size(), 165);
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    QCOMPARE(flown.dronePath.first(), (P{74, 70.7}));
    QCOMPARE(flown.dronePath.last(), (P{72.418102874744207, 70.176637874198519}));
    QCOMPARE(flown.visitorPath.size(), 161);
    QCOMPARE(flown.visitorPath.last(), (P{151.14243718178767, 59.888143980233181}));
    // QCOMPARE lets two doubles differ by about one part in 10^12. The test that writes the
    // fixtures back is the one that holds the numbers to their last digit.
    QCOMPARE(flown.maxDistanceFromPad, 49.488608884865968);
    QCOMPARE(flown.batteryUsed, 7.4340000000002817);
    QCOMPARE(flown.notices.size(), 12);
    QCOMPARE(flown.notices.first(),
             (Notice{uuid("d3e20f3b-85a6-45df-90f0-f6dc4d6edf8f"), utc("2024-06-12T06:04:00Z"),
                     u"East garden camera: someone you don't know"_s, Notice::Level::caution, std::nullopt}));
    QCOMPARE(flown.notices.last(),
             (Notice{uuid("9fbfcbff-f7e0-4076-bf99-c42633d4dafc"), utc("2024-06-12T06:05:26Z"),
                     u"Landed and docked"_s, Notice::Level::good, std::nullopt}));
    QCOMPARE(flown.snapshot, u"snapshot-garden"_s);
    QVERIFY(!flown.demo);

    // The seeded missions, newest first: yesterday 22:47, two days ago 06:12 and four days ago
    // 19:31 in Berlin's summer time.
    const MissionRecord &driveway = history[1];
    QCOMPARE(driveway.id, u"M-138820"_s);
    QCOMPARE(driveway.start, utc("2024-06-11T20:47:00Z"));
    QCOMPARE(driveway.outcome, Outcome::visitorLeft);
    QCOMPARE(driveway.dronePath.size(), 261);
    QCOMPARE(driveway.maxDistanceFromPad, 62.438080963153027);
    QCOMPARE(history[2].start, utc("2024-06-10T04:12:00Z"));
    QCOMPARE(history[2].outcome, Outcome::returnedByYou);

    const MissionRecord &front = history[3];
    QCOMPARE(front.start, utc("2024-06-08T17:31:00Z"));
    // A mission that was ignored still has a start and an end, here 17:31:00 and 17:31:14, though
    // the drone's path below is empty.
    QCOMPARE(front.end, front.start.addSecs(14));
    QCOMPARE(front.outcome, Outcome::ignored);
    QCOMPARE(front.confidence, 0.85986681140031751);
    QVERIFY(front.dronePath.isEmpty());
    QCOMPARE(front.visitorPath.last(), (P{43, 84}));
    QCOMPARE(front.notices.size(), 1);
    // Leaves out the first record, the one flown, whose demo flag was checked to be false above.
    for (const MissionRecord &seeded : history.sliced(1))
        QVERIFY(seeded.demo);
}

void EarlierFilesTest::midFlightStateReadsAsSent()
{
    // This fixture has the server's spelling of keys and its dates with fractions, so it must be
    // read in the wire form.
    const Decoded<LiveState> read =
        Json::decodeLiveState(fixture(u"state-wire.json"_s), JsonForm::wire);
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    const LiveState &s = read.value();
    QVERIFY(s.armed);
    QCOMPARE(s.phase, Phase::following);
    QCOMPARE(s.missionId, u"M-172240"_s);
    QCOMPARE(s.missionStart, utc("2024-06-12T06:04:00Z"));
    // An optional that the document leaves out reads as no value.
    QVERIFY(!s.approvalDeadline);
    QCOMPARE(s.drone.pos, (P{100.62517440373641, 51.426503808769638}));
    QCOMPARE(s.drone.altitude, 15.0);
    // Headings may be negative; reading does not turn them into the range from 0 to 360.
    QCOMPARE(s.drone.heading, -64.427600032222301);
    QCOMPARE(s.drone.speed, 1.0451841416972092);
    QCOMPARE(s.drone.battery, 88.750999999999877);
    QCOMPARE(s.drone.signal, 0.89713508416990639);
    QCOMPARE(s.drone.trail.size(), 72);
    QCOMPARE(s.drone.trail.last(), (P{100.67028991054123, 51.332223959669754}));
    QVERIFY(s.visitor);
    QCOMPARE(s.visitor->pos, (P{106.64377563628355, 38.849169402402957}));
    QCOMPARE(s.visitor->label, u"Unknown person"_s);
    QCOMPARE(s.visitor->confidence, 0.91052623649834286);
    QCOMPARE(s.visitor->cameraId, u"garden"_s);
    QVERIFY(s.visitor->inside);
    QCOMPARE(s.visitor->trail.size(), 80);
    QCOMPARE(s.windKmh, 8.5614336053817741);
    QCOMPARE(s.gustKmh, 0.0);
    QVERIFY(!s.atBoundary);
    QCOMPARE(s.trackingMode, u"own"_s);
    QCOMPARE(s.notices.size(), 5);
    // The 300 milliseconds are part of the comparison, since the wire form keeps fractions that a
    // file does not.
    QCOMPARE(s.notices[1],
             (Notice{uuid("197925ec-f6b2-4f00-8722-50c870ff3b25"), utc("2024-06-12T06:04:15.300Z"),
                     u"Following at 15 m"_s, Notice::Level::good, std::nullopt}));
    QCOMPARE(s.notices[0].text, u"Gust of 34 km/h \u2014 recovered and back on station"_s);
    // The fixture holds a copy of the demo site, so a change to Site::demo() makes this comparison
    // fail although reading still works.
    QCOMPARE(s.site, Site::demo());
}

void EarlierFilesTest::eachReadsBackToTheSameBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("settings") << u"settings.json"_s;
    QTest::newRow("history") << u"history.json"_s;
    QTest::newRow("state") << u"state-wire.json"_s;
}

// Every number, text and date read exactly as written, or the writer would not give the same
// bytes again.
void EarlierFilesTest::eachReadsBackToTheSameBytes()
{
    QFETCH(QString, name);
    // The settings fixture must end in its closing brace, with no line break after it: chopped(1)
    // takes that brace off so that the members added since can follow, and the added text closes
    // the object again. A further member that is always written belongs in that text too, at the
    // place where the encoder writes it.
    const QByteArray saved = fixture(name);
    // Members that came later are written after the earlier ones, at their defaults.
    if (name == u"settings.json"_s)
        QCOMPARE(Json::encode(Json::decodeSettings(saved).value()),
                 saved.chopped(1) + R"(,"snoozedUntil":{},"armSchedule":[]})");
    else if (name == u"history.json"_s)
        QCOMPARE(Json::encode(Json::decodeHistory(saved).value()), saved);
    else
        QCOMPARE(Json::encode(Json::decodeLiveState(saved, JsonForm::wire).value(), JsonForm::wire),
                 saved);
}

// Editors may save a file with a byte-order mark in front.
void EarlierFilesTest::aByteOrderMarkBeforeAFileIsSkipped()
{
    // U+FEFF in UTF-8.
    const QByteArray mark = "\xEF\xBB\xBF";
    const Decoded<Settings> settings = Json::decodeSettings(mark + fixture(u"settings.json"_s));
    QVERIFY(settings.ok());
    // Comparing with the unmarked file shows that only the mark was skipped and nothing after it.
    QCOMPARE(settings.value(), Json::decodeSettings(fixture(u"settings.json"_s)).value());
    const Decoded<QList<MissionRecord>> history =
        Json::decodeHistory(mark + fixture(u"history.json"_s));
    QVERIFY(history.ok());
    QCOMPARE(history.value().size(), 4);
}

// The tests read files and the environment but need no application object, so the main goes
// without one.
QTEST_APPLESS_MAIN(EarlierFilesTest)
#include "tst_earlier_files.moc"
