/*
 * Checks that states, settings, histories and commands come back from JSON as they went in, and
 * that bad input is refused with its place and reason. The usual path is to build a value with a
 * helper, encode it, change the bytes through edit() or a text replacement, and decode the result.
 * The replacements search for literal values of the helpers in the encoder's compact spelling, so
 * a value changed in a helper must be changed where it is searched for as well. The last tests use
 * histories large enough to be read in parts, or with leftover bytes behind their end.
 */
#include "model/DateCoding.h"
#include "model/JsonCoding.h"
#include "model/KeyCase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>
#include <QTimeZone>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The texts passed in here are whole seconds in UTC, which both the file and the wire form can
// hold without loss.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// A state that uses every field: a mission in progress, a visitor, trails and notices.
LiveState busyState()
{
    // What is not set below keeps its initial value. One test relies on this: it searches the
    // encoded state for a wind speed of 9.
    LiveState s = LiveState::initial();
    s.phase = Phase::following;
    // The approval deadline stays empty here, as the mission is already under way; the test of the
    // wire keys sets it for itself.
    s.missionId = u"M-123"_s;
    s.missionStart = utc("2024-06-10T05:12:00Z");
    // Two points, because a bad-state row replaces the one at index 1.
    s.drone.trail = {{74, 70.7}, {70.5, 64.25}};
    s.drone.altitude = 15;
    s.visitor = Visitor{{53, 54}, u"Unknown person"_s, 0.91, u"driveway"_s, true, {{41, 58}}};
    s.gustKmh = 31.5;
    s.atBoundary = true;
    // Two notices, because rows edit both notices.0 and notices.1. Their times are whole seconds
    // so that the state also survives the file form.
    s.notices = {
        Notice::make(u"Following at 15 m"_s, Notice::Level::good, utc("2024-06-10T05:12:09Z")),
        Notice::make(u"Driveway camera: someone you don't know"_s, Notice::Level::caution,
                     utc("2024-06-10T05:12:00Z")),
    };
    return s;
}

// Its literals are search targets elsewhere: the id M-511, the name Driveway, the time 21:47:00Z
// and the sentence stored for an expired alert. A replacement that finds nothing changes nothing
// and raises no error, so a new value here can leave a test checking an unchanged document.
MissionRecord sampleRecord()
{
    MissionRecord r;
    r.id = u"M-511"_s;
    r.start = utc("2024-06-09T21:47:00Z");
    r.end = utc("2024-06-09T21:49:05Z");
    r.cameraId = u"driveway"_s;
    r.cameraName = u"Driveway"_s;
    r.label = u"Unknown person"_s;
    r.confidence = 0.875;
    r.outcome = Outcome::expired;
    r.dronePath = {{74, 70.7}, {60, 60}};
    r.visitorPath = {{14, 88}};
    r.maxDistanceFromPad = 41.9;
    r.batteryUsed = 12.5;
    // The notice has the time of the start, so replacing that time in the encoded text changes two
    // dates.
    r.notices = {Notice::make(u"You approved the launch"_s, Notice::Level::good, r.start)};
    r.snapshot = u"snapshot-driveway"_s;
    r.demo = true;
    return r;
}

// A history large enough to be read in parts: `count` missions with long paths, each with two
// notices.
QList<MissionRecord> largeHistory(int count)
{
    QList<MissionRecord> history;
    for (int i = 0; i < count; ++i) {
        MissionRecord r = sampleRecord();
        // The number in the id is the record's place in the list, which lets a test find record
        // 140 by searching for M-140.
        r.id = u"M-%1"_s.arg(i);
        r.dronePath.clear();
        r.visitorPath.clear();
        for (int p = 0; p < 300; ++p) {
            // Dividing by 7, 11, 3 and 13 gives numbers with long decimal expansions. These make
            // the text large and test the exact reading of numbers along the way.
            r.dronePath.append({74 - p / 7.0, 70.7 + i / 3.0});
            r.visitorPath.append({14 + p / 11.0, 88 - i / 13.0});
        }
        // The second notice is needed by the test that makes notices look like the start of a
        // record.
        r.notices.append(Notice::make(u"Back on the pad"_s, Notice::Level::info, r.end));
        history.append(r);
    }
    return history;
}

// Uses Qt's own parser, so what the encoder writes is judged by something other than the model's
// reader. Text that does not parse, or is not an object, gives an empty object.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// QJsonObject keeps its keys sorted, so a document that passes through here comes out with its
// members in alphabetical order and not in the encoder's.
QByteArray bytes(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Sets (or, given an undefined value, removes) the member at a dotted path such as
// "notices.0.level" inside a document.
QJsonValue edited(const QJsonValue &node, QStringList path, const QJsonValue &value)
{
    // The path is a copy, so taking its first part off leaves the caller's list alone. For
    // "notices.0.level" the calls handle "notices", then "0", then "level", where the value is
    // set.
    const QString head = path.takeFirst();
    // In an array the part of the path is an index, which must be that of an existing element.
    if (node.isArray()) {
        QJsonArray a = node.toArray();
        const int i = head.toInt();
        a[i] = path.isEmpty() ? value : edited(a[i], path, value);
        return a;
    }
    // JSON values are copies, not references into the document, so each call returns its changed
    // copy and the caller puts it back in place.
    QJsonObject o = node.toObject();
    if (path.isEmpty()) {
        if (value.isUndefined())
            o.remove(head);
        else
            o[head] = value;
    } else {
        o[head] = edited(o[head], path, value);
    }
    return o;
}

// The path is split at its dots, so a key that itself contains a dot cannot be reached.
QByteArray edit(const QByteArray &json, const QString &path, const QJsonValue &value)
{
    return bytes(edited(object(json), path.split(u'.'), value).toObject());
}

} // namespace

// Declares the two model types to Qt's meta-type system, through which the test tables store the
// values of their columns.
Q_DECLARE_METATYPE(JsonForm)
Q_DECLARE_METATYPE(Settings)

class JsonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statesRoundTripInBothForms_data();
    void statesRoundTripInBothForms();
    void settingsAndHistoryRoundTrip();
    void absentOptionalsAreLeftOut();
    void aSimulatedRecordSaysSoAndOneWithoutTheMemberIsReal();
    void theLaunchNotesOfARecordAreOptional();
    void membersAReaderDoesNotKnowArePassedOver_data();
    void membersAReaderDoesNotKnowArePassedOver();
    void aRecordAndSettingsOfALaterVersionRead();
    void settingsMembersOfALaterVersionArePassedOver();
    void wireKeysAreSnakeCaseAndValuesUnchanged();
    void fileDatesAreUtcWholeSeconds();
    void datesRoundToTheWholeSecondAFileKeeps_data();
    void datesRoundToTheWholeSecondAFileKeeps();
    void optionalsMayBeMissingOrNull_data();
    void optionalsMayBeMissingOrNull();
    void camelCaseKeysMatchOnTheWire();
    void badStatesFailWithTheirPath_data();
    void badStatesFailWithTheirPath();
    void badFilesFailAsAWhole_data();
    void badFilesFailAsAWhole();
    void aSettingsFileMissingMembersKeepsTheirDefaults_data();
    void aSettingsFileMissingMembersKeepsTheirDefaults();
    void wireDatesTakeOffsetsAndFractions_data();
    void wireDatesTakeOffsetsAndFractions();
    void snakeCaseConversion_data();
    void snakeCaseConversion();
    void commandRequests();
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
    void wholeNumbersReadBackAcrossTheirRange_data();
    void wholeNumbersReadBackAcrossTheirRange();
    void textsReadBackExactly_data();
    void textsReadBackExactly();
    void documentsParseOnlyAsStrictJson_data();
    void documentsParseOnlyAsStrictJson();
    void theLaterOfTwoKeysForAFieldWins();
    void aByteOrderMarkInsideATextIsPartOfIt();
    void largeHistoriesReadAsAWhole();
    void aHistoryWithRoomBehindItIsReadWhereItLies_data();
    void aHistoryWithRoomBehindItIsReadWhereItLies();
    void largeHistoriesFailWhereTheyFailWhole_data();
    void largeHistoriesFailWhereTheyFailWhole();
};

void JsonTest::statesRoundTripInBothForms_data()
{
    QTest::addColumn<JsonForm>("form");
    QTest::newRow("file") << JsonForm::file;
    QTest::newRow("wire") << JsonForm::wire;
}

void JsonTest::statesRoundTripInBothForms()
{
    QFETCH(JsonForm, form);
    // The initial state has its optionals empty and the busy one has several filled, so both ways
    // of writing them are covered.
    for (const LiveState &s : {LiveState::initial(), busyState()}) {
        const Decoded<LiveState> back = Json::decodeLiveState(Json::encode(s, form), form);
        QVERIFY2(back.ok(), qPrintable(back ? QString() : back.error().description()));
        QCOMPARE(back.value(), s);
    }
}

void JsonTest::settingsAndHistoryRoundTrip()
{
    // The defaults are tested on their own, as they are what is written before the user has
    // changed anything.
    const Decoded<Settings> defaults = Json::decodeSettings(Json::encode(Settings()));
    QVERIFY(defaults.ok());
    QCOMPARE(defaults.value(), Settings());

    // Only some members are changed; the rest go through at their defaults and are compared too.
    Settings changed;
    changed.linkMode = true;
    changed.port = 9000;
    changed.tracking = TrackingMode::native;
    changed.alertUnknownFaces = {{u"driveway"_s, false}};
    // Camera ids are data although they stand as keys in the JSON. The id front_door must come
    // back with its underscore and not be treated as the name of a field.
    changed.alertPeople = {{u"garden"_s, true}, {u"front_door"_s, false}};
    changed.windowGeometry = u"AdnQywADAAAAAAAAAAAAAAAABB8AAAJ/"_s;
    const Decoded<Settings> back = Json::decodeSettings(Json::encode(changed));
    QVERIFY(back.ok());
    QCOMPARE(back.value(), changed);

    const QList<MissionRecord> history{sampleRecord(), sampleRecord()};
    const Decoded<QList<MissionRecord>> records = Json::decodeHistory(Json::encode(history));
    QVERIFY(records.ok());
    QCOMPARE(records.value(), history);
    QCOMPARE(records.value()[0].outcome, Outcome::expired);

    // A sighting by a camera whose switches were both off is stored by its sentence.
    MissionRecord logged = sampleRecord();
    logged.outcome = Outcome::alertsOff;
    const QByteArray file = Json::encode(QList<MissionRecord>{logged});
    QVERIFY(file.contains("\"outcome\":\"Logged \xe2\x80\x94 alerts off for this camera\""));
    QCOMPARE(Json::decodeHistory(file).value().first().outcome, Outcome::alertsOff);
}

void JsonTest::absentOptionalsAreLeftOut()
{
    const QJsonObject file = object(Json::encode(LiveState::initial(), JsonForm::file));
    for (const char *key : {"missionId", "missionStart", "approvalDeadline", "visitor"})
        QVERIFY2(!file.contains(QLatin1StringView(key)), key);
    // The tracking mode is always present, even in a state where nothing is going on.
    QCOMPARE(file[u"trackingMode"_s], QJsonValue(u"own"_s));
    QCOMPARE(file[u"phase"_s], QJsonValue(u"docked"_s));

    // Settings and records have no optional fields but these: every key is always written, but
    // for a record's `simulated`, which earlier files lack and which is written only when set,
    // its two notes of the launch, and the window's place and the last report's folder, left
    // out until there is one. A file without them reads as before and a version that does not
    // know them passes over them.
    QCOMPARE(object(Json::encode(Settings())).size(), 18);
    // A new member that is always written raises the count of 18 above. One that is left out until
    // it has a value leaves the count alone and needs checks like these, one without it and one
    // with it.
    QVERIFY(!object(Json::encode(Settings())).contains(u"windowGeometry"_s));
    Settings placed;
    placed.windowGeometry = u"AdnQyw"_s;
    QCOMPARE(object(Json::encode(placed))[u"windowGeometry"_s], QJsonValue(u"AdnQyw"_s));
    const QJsonArray history =
        QJsonDocument::fromJson(Json::encode(QList<MissionRecord>{sampleRecord()})).array();
    // One key for each of the 15 members that sampleRecord() sets.
    QCOMPARE(history[0].toObject().size(), 15);
    QVERIFY(!history[0].toObject().contains(u"simulated"_s));
    for (const char *key : {"verdictAtApproval", "smallestHomeMargin"})
        QVERIFY2(!history[0].toObject().contains(QLatin1StringView(key)), key);
}

void JsonTest::aSimulatedRecordSaysSoAndOneWithoutTheMemberIsReal()
{
    MissionRecord simulated = sampleRecord();
    simulated.simulated = true;
    // The first record has the flag and the second does not, so one document shows both cases. It
    // is const because replace() works in place: the changed versions below are made from copies.
    const QByteArray file = Json::encode(QList<MissionRecord>{simulated, sampleRecord()});
    const QJsonArray written = QJsonDocument::fromJson(file).array();
    QCOMPARE(written[0][u"simulated"_s], QJsonValue(true));
    // The 15 keys of a plain record and the flag.
    QCOMPARE(written[0].toObject().size(), 16);

    const Decoded<QList<MissionRecord>> back = Json::decodeHistory(file);
    QVERIFY(back.ok());
    QVERIFY(back.value()[0].simulated);
    QVERIFY(!back.value()[1].simulated);
    QCOMPARE(back.value()[0], simulated);

    // Written as false, as nothing here writes it, it still reads: a real mission.
    const Decoded<QList<MissionRecord>> real =
        Json::decodeHistory(QByteArray(file).replace("\"simulated\":true", "\"simulated\":false"));
    QVERIFY(real.ok());
    QVERIFY(!real.value()[0].simulated);
    // An optional member may be missing, but when it is there it must have the right type; a text
    // in place of true or false fails the whole history.
    QVERIFY(!Json::decodeHistory(
                 QByteArray(file).replace("\"simulated\":true", "\"simulated\":\"yes\""))
                 .ok());
}

void JsonTest::theLaunchNotesOfARecordAreOptional()
{
    const MissionRecord older = sampleRecord();
    MissionRecord flown = older;
    flown.outcome = Outcome::returnedByYou;
    flown.verdictAtApproval = u"Gusty \u2014 27 of your 30 km/h limit"_s;
    // A quarter is exact in binary, so it is written as 41.25, and no other value in the document
    // contains that text, which the replacement below needs.
    flown.smallestHomeMargin = 41.25;
    const QByteArray file = Json::encode(QList<MissionRecord>{flown, older});
    const QJsonArray written = QJsonDocument::fromJson(file).array();
    QCOMPARE(written[0][u"verdictAtApproval"_s].toString(), *flown.verdictAtApproval);
    QCOMPARE(written[0][u"smallestHomeMargin"_s].toDouble(), 41.25);

    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(file);
    QVERIFY(read.ok());
    QCOMPARE(read.value(), (QList<MissionRecord>{flown, older}));
    // The values of the first record must not carry over into the second, which has none.
    QVERIFY(!read.value()[1].verdictAtApproval && !read.value()[1].smallestHomeMargin);

    // Turns both notes into null by editing the text. The number is replaced directly. For the
    // verdict, null is put in front of its text and the text is moved to a made-up member:
    // "verdictAtApproval":"Gusty ..." becomes "verdictAtApproval":null,"x":"Gusty ...". The reader
    // passes over x, so the document stays valid.
    const Decoded<QList<MissionRecord>> nulls = Json::decodeHistory(
        QByteArray(file).replace("41.25", "null").replace("\"Gusty", "null,\"x\":\"Gusty"));
    QVERIFY2(nulls.ok(), qPrintable(nulls ? QString() : nulls.error().description()));
    QVERIFY(!nulls.value()[0].verdictAtApproval && !nulls.value()[0].smallestHomeMargin);
}

void JsonTest::membersAReaderDoesNotKnowArePassedOver_data()
{
    QTest::addColumn<JsonForm>("form");
    QTest::newRow("file") << JsonForm::file;
    QTest::newRow("wire") << JsonForm::wire;
}

void JsonTest::membersAReaderDoesNotKnowArePassedOver()
{
    // So a file that a later version wrote with members of its own still reads here, as this
    // version's records read in the version before it.
    QFETCH(JsonForm, form);
    const QList<MissionRecord> history{sampleRecord()};
    QByteArray json = Json::encode(history, form);
    // Puts one strange member before the id and one after it. The first holds an object with an
    // array inside, so passing over it means finding its matching end, and the second has
    // underscores in its key. The replacement needs the id to be the first member of a record.
    json.replace("{\"id\":\"M-511\"",
                 "{\"laterMember\":{\"a\":[1,2]},\"id\":\"M-511\",\"later_too\":\"text\"");
    // Shows that the replacement found its target; without this check the test could pass on an
    // unchanged document.
    QVERIFY(json.contains("laterMember"));
    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(json, form);
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    QCOMPARE(read.value(), history);
}

void JsonTest::aRecordAndSettingsOfALaterVersionRead()
{
    // This is how a version from before a new member reads a file that has it: a history with
    // `simulated` loads in the version that does not know the member yet.
    const MissionRecord record = sampleRecord();
    QJsonArray records =
        QJsonDocument::fromJson(Json::encode(QList<MissionRecord>{record})).array();
    // The record is taken out, changed and put back, since changing a copy does not touch the
    // array.
    QJsonObject later = records[0].toObject();
    later[u"playedBy"_s] = u"a future simulator"_s;
    records[0] = later;
    const Decoded<QList<MissionRecord>> read =
        Json::decodeHistory(QJsonDocument(records).toJson(QJsonDocument::Compact));
    QVERIFY(read.ok());
    QCOMPARE(read.value().front(), record);
    // The unknown member holds an object, and the settings around it must still come out as the
    // defaults.
    const Decoded<Settings> settings = Json::decodeSettings(
        edit(Json::encode(Settings()), u"sidebarLayout"_s, QJsonObject{{u"x"_s, 1}}));
    QVERIFY(settings.ok());
    QCOMPARE(settings.value(), Settings());
}

void JsonTest::settingsMembersOfALaterVersionArePassedOver()
{
    Settings expected;
    // A port other than the default shows that the known members are really read and that the
    // reader does not fall back to defaults when it meets a strange one.
    expected.port = 9100;
    QJsonObject file = object(Json::encode(expected));
    file[u"comesLater"_s] = QJsonObject{{u"x"_s, 1}};
    file[u"alsoLater"_s] = u"text"_s;
    const Decoded<Settings> read =
        Json::decodeSettings(QJsonDocument(file).toJson(QJsonDocument::Compact));
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    QCOMPARE(read.value(), expected);
}

void JsonTest::wireKeysAreSnakeCaseAndValuesUnchanged()
{
    LiveState s = busyState();
    // A phase of two words, to show how an enumeration value is spelled on the wire, with the
    // deadline that belongs to it.
    s.phase = Phase::awaitingApproval;
    s.approvalDeadline = utc("2024-06-10T05:13:00Z");
    const QJsonObject wire = object(Json::encode(s, JsonForm::wire));
    for (const char *key : {"mission_id", "mission_start", "approval_deadline", "wind_kmh",
                            "gust_kmh", "at_boundary", "tracking_mode", "armed", "notices"})
        QVERIFY2(wire.contains(QLatin1StringView(key)), key);
    // The key is written in one spelling only, not in both.
    QVERIFY(!wire.contains(u"windKmh"_s));
    QCOMPARE(wire[u"phase"_s], QJsonValue(u"awaiting_approval"_s));
    // The rule for keys also holds inside nested objects.
    QVERIFY(wire[u"visitor"_s].toObject().contains(u"camera_id"_s));
    QVERIFY(wire[u"site"_s].toObject().contains(u"plan_image"_s));
    // The hyphen stays: only keys are converted, never the texts they hold.
    QCOMPARE(wire[u"site"_s][u"plan_image"_s], QJsonValue(u"plan-base"_s));
}

void JsonTest::fileDatesAreUtcWholeSeconds()
{
    MissionRecord r = sampleRecord();
    // 22:47 at UTC+2 is 20:47 UTC; the milliseconds are not written.
    r.start = QDateTime(QDate(2024, 6, 9), QTime(22, 47, 0, 640), QTimeZone(7200));
    const QJsonArray history =
        QJsonDocument::fromJson(Json::encode(QList<MissionRecord>{r})).array();
    // The 640 milliseconds are cut off here and not rounded, or the time would end in 01. A caller
    // that wants rounding applies wholeSecond() first.
    QCOMPARE(history[0][u"start"_s].toString(), u"2024-06-09T20:47:00Z"_s);
    // The notice's time was taken from the record before its start was changed, so it is still
    // 21:47.
    QCOMPARE(history[0][u"notices"_s][0][u"time"_s].toString(), u"2024-06-09T21:47:00Z"_s);
}

void JsonTest::datesRoundToTheWholeSecondAFileKeeps_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QDateTime>("whole");
    const QDateTime at(QDate(2024, 6, 10), QTime(6, 33, 43), Qt::UTC);
    QTest::newRow("whole") << at << at;
    QTest::newRow("just under a half") << at.addMSecs(499) << at;
    // An exact half goes to the later second, whatever the second is.
    QTest::newRow("a half goes later") << at.addMSecs(500) << at.addSecs(1);
    QTest::newRow("just under the next") << at.addMSecs(999) << at.addSecs(1);
    // This time is -1400 ms from the start of 1970. Adding 500 and dividing by 1000 in integers
    // gives 0, because C++ drops the fraction towards zero, and that would be midnight, a second
    // too late. The right answer is -1 s, which is 23:59:59.
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58, 600), Qt::UTC)
                                 << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC);
    // The result must stay in the zone of the input and not move to UTC.
    QTest::newRow("in another zone")
        << QDateTime(QDate(2024, 6, 10), QTime(8, 33, 43, 700), QTimeZone(7200))
        << QDateTime(QDate(2024, 6, 10), QTime(8, 33, 44), QTimeZone(7200));
}

void JsonTest::datesRoundToTheWholeSecondAFileKeeps()
{
    QFETCH(QDateTime, time);
    QFETCH(QDateTime, whole);
    const QDateTime rounded = wholeSecond(time);
    QCOMPARE(rounded, whole);
    // Two QDateTime values are equal when they name the same instant, even in different zones, so
    // the kind of zone needs a check of its own.
    QCOMPARE(rounded.timeSpec(), time.timeSpec());
    // What a file keeps of it is the rounded time itself.
    MissionRecord r = sampleRecord();
    r.start = rounded;
    const Decoded<QList<MissionRecord>> back =
        Json::decodeHistory(Json::encode(QList<MissionRecord>{r}));
    QVERIFY(back.ok());
    // The encoder cuts off fractions, so this holds only because the fraction was already gone. A
    // time used unrounded in memory would differ from the one read back.
    QCOMPARE(back.value().front().start, rounded);
}

void JsonTest::optionalsMayBeMissingOrNull_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"mission_id", "mission_start", "approval_deadline", "visitor"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void JsonTest::optionalsMayBeMissingOrNull()
{
    QFETCH(QString, key);
    const QByteArray wire = Json::encode(busyState(), JsonForm::wire);
    // The undefined value makes edit() remove the key; the second one writes null. Both must read
    // as an empty optional.
    for (const QJsonValue &replacement : {QJsonValue(QJsonValue::Undefined), QJsonValue()}) {
        const Decoded<LiveState> s =
            Json::decodeLiveState(edit(wire, key, replacement), JsonForm::wire);
        QVERIFY2(s.ok(), qPrintable(s ? QString() : s.error().description()));
    }
    // The state had a visitor before the edit, so an empty one afterwards comes from the null.
    const Decoded<LiveState> noVisitor =
        Json::decodeLiveState(edit(wire, u"visitor"_s, QJsonValue()), JsonForm::wire);
    QVERIFY(!noVisitor.value().visitor);
}

void JsonTest::camelCaseKeysMatchOnTheWire()
{
    // A server writing the model's own names is understood: keys without underscores are
    // used as they are.
    const LiveState state = busyState();
    // Written in the file form and read in the wire form, on purpose. The dates of the busy state
    // are whole seconds, so nothing is lost in the writing.
    const Decoded<LiveState> s =
        Json::decodeLiveState(Json::encode(state, JsonForm::file), JsonForm::wire);
    QVERIFY2(s.ok(), qPrintable(s ? QString() : s.error().description()));
    QCOMPARE(s.value(), state);

    // The inner edit removes the usual key and the outer one adds it in capitals. The value 12
    // differs from the state's own wind speed, so it can only come from the new key.
    const QByteArray shouting = edit(edit(Json::encode(busyState(), JsonForm::wire), u"wind_kmh"_s,
                                          QJsonValue(QJsonValue::Undefined)),
                                     u"WIND_KMH"_s, 12.0);
    QCOMPARE(Json::decodeLiveState(shouting, JsonForm::wire).value().windKmh, 12.0);
}

// The key column is a path for edit(), with array indexes between dots, and the path column is
// what the error reports, with indexes in brackets: notices.0.level is reported as
// notices[0].level.
void JsonTest::badStatesFailWithTheirPath_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("notices missing")
        << u"notices"_s << removed << u"notices"_s << u"required key is missing"_s;
    QTest::newRow("wind missing") << u"wind_kmh"_s << removed << u"wind_kmh"_s
                                  << u"required key is missing"_s;
    // Keys may arrive in camel case on the wire, but values may not: the phase has just its
    // snake-case spelling there.
    QTest::newRow("phase in camel case")
        << u"phase"_s << QJsonValue(u"enRoute"_s) << u"phase"_s << u"unknown value \"enRoute\""_s;
    QTest::newRow("unknown level") << u"notices.0.level"_s << QJsonValue(u"urgent"_s)
                                   << u"notices[0].level"_s << u"unknown value \"urgent\""_s;
    QTest::newRow("battery as text") << u"drone.battery"_s << QJsonValue(u"88"_s)
                                     << u"drone.battery"_s << u"expected a number"_s;
    // A null for a member that must be there is reported as a wrong type and not as a missing key.
    QTest::newRow("required null")
        << u"armed"_s << QJsonValue() << u"armed"_s << u"expected true or false"_s;
    QTest::newRow("trail point") << u"drone.trail.1"_s << QJsonValue(3) << u"drone.trail[1]"_s
                                 << u"expected an object"_s;
    QTest::newRow("camera id") << u"visitor.camera_id"_s << removed << u"visitor.camera_id"_s
                               << u"required key is missing"_s;
    // There is no month 13. The reason quotes the refused text, so the sender can see what was
    // wrong.
    QTest::newRow("bad date") << u"mission_start"_s << QJsonValue(u"2024-13-10T05:12:00Z"_s)
                              << u"mission_start"_s
                              << u"\"2024-13-10T05:12:00Z\" is not an ISO 8601 date-time"_s;
    // Without a zone the text does not say which instant is meant, so it is refused and not taken
    // as local time or UTC.
    QTest::newRow("date without zone")
        << u"notices.1.time"_s << QJsonValue(u"2024-06-10T05:12:00"_s) << u"notices[1].time"_s
        << u"\"2024-06-10T05:12:00\" is not an ISO 8601 date-time"_s;
    // QUuid::fromString accepts braces, so the reader has to refuse them by a check of its own.
    QTest::newRow("braced uuid") << u"notices.0.id"_s
                                 << QJsonValue(u"{67e55044-10b1-426f-9247-bb680e5fe0c8}"_s)
                                 << u"notices[0].id"_s
                                 << u"\"{67e55044-10b1-426f-9247-bb680e5fe0c8}\" is not a UUID"_s;
    QTest::newRow("plan image") << u"site.plan_image"_s << QJsonValue(false) << u"site.plan_image"_s
                                << u"expected a string"_s;
}

void JsonTest::badStatesFailWithTheirPath()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // The edited state is valid but for this one member, so the error can have no other cause.
    const QByteArray wire = edit(Json::encode(busyState(), JsonForm::wire), key, value);
    const Decoded<LiveState> s = Json::decodeLiveState(wire, JsonForm::wire);
    QVERIFY(!s.ok());
    QCOMPARE(s.error().path, path);
    QCOMPARE(s.error().reason, reason);
    // The description is the path, a colon, the reason and a full stop, as in "armed: expected
    // true or false."
    QCOMPARE(s.error().description(), path + u": "_s + reason + u'.');
}

void JsonTest::badFilesFailAsAWhole_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("isSettings");
    const QByteArray settings = Json::encode(Settings());
    const QByteArray history = Json::encode(QList<MissionRecord>{sampleRecord()});
    // The port is a whole number, and a fraction is refused and not rounded.
    QTest::newRow("fractional port") << edit(settings, u"port"_s, 8765.5) << true;
    QTest::newRow("unknown tracking") << edit(settings, u"tracking"_s, u"drone"_s) << true;
    QTest::newRow("camera switch as text")
        << edit(settings, u"alertPeople"_s, QJsonObject{{u"garden"_s, u"yes"_s}}) << true;
    // The settings file may leave a member out, but null is not the same as leaving it out.
    QTest::newRow("settings member null")
        << edit(settings, u"flightHeight"_s, QJsonValue()) << true;
    QTest::newRow("settings as array") << QByteArray("[]") << true;
    QTest::newRow("not json") << QByteArray("{\"linkMode\": tru") << true;
    QTest::newRow("empty") << QByteArray() << true;
    // The length is given because the bytes start with a zero, where a plain C string would end.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << true;

    // An outcome is recognised by its whole sentence, so a hyphen in place of the dash makes it
    // unknown.
    QTest::newRow("edited outcome")
        << QByteArray(history).replace("Alert expired \xe2\x80\x94", "Alert expired -") << false;
    // The file form takes whole seconds only, while the wire form reads fractions.
    QTest::newRow("fractional seconds in a file")
        << QByteArray(history).replace("21:47:00Z", "21:47:00.5Z") << false;
    // The offset moves this time to 00:59:59 on 1 January of the year 10000 in UTC, which four
    // digits cannot write.
    QTest::newRow("date offset past the last year")
        << QByteArray(history).replace("2024-06-09T21:47:00Z", "9999-12-31T23:59:59-01:00")
        << false;
    // In UTC this is 23:00 on the last day before year 1.
    QTest::newRow("date offset before the first year")
        << QByteArray(history).replace("2024-06-09T21:47:00Z", "0001-01-01T00:00:00+01:00")
        << false;
    // One of the two replacements matches wherever the member stands, with its comma before it or
    // after it. The demo flag is required, unlike the one for simulated missions.
    QTest::newRow("record without demo")
        << QByteArray(history).replace(",\"demo\":true", "").replace("\"demo\":true,", "") << false;
    QTest::newRow("history as object") << QByteArray("{}") << false;
}

void JsonTest::badFilesFailAsAWhole()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, isSettings);
    if (isSettings) {
        const Decoded<Settings> s = Json::decodeSettings(json);
        QVERIFY(!s.ok());
        QVERIFY(!s.error().description().isEmpty());
    } else {
        const Decoded<QList<MissionRecord>> h = Json::decodeHistory(json);
        // One bad record refuses the whole history, with no partial list of the good ones.
        QVERIFY(!h.ok());
        QVERIFY(!h.error().description().isEmpty());
    }
}

void JsonTest::aSettingsFileMissingMembersKeepsTheirDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Settings>("expected");

    // The members set here differ from their defaults, so each row shows that what the file still
    // holds is kept while the missing part falls back.
    Settings saved;
    saved.linkMode = true;
    saved.port = 9000;
    saved.flightHeight = 22;
    saved.alertPeople = {{u"garden"_s, true}};
    saved.onboarded = true;
    const QByteArray bytes = Json::encode(saved);
    const QJsonValue removed(QJsonValue::Undefined);

    Settings withoutOnboarded = saved;
    withoutOnboarded.onboarded = false;
    QTest::newRow("without onboarded") << edit(bytes, u"onboarded"_s, removed) << withoutOnboarded;
    Settings withoutHeights = saved;
    withoutHeights.flightHeight = Settings().flightHeight;
    // Two members are removed but only one is reset in the expected value, because the saved
    // settings never changed the minimum height from its default.
    QTest::newRow("without the flight heights")
        << edit(edit(bytes, u"flightHeight"_s, removed), u"minimumHeight"_s, removed)
        << withoutHeights;
    // Files spell keys as the fields: a snake-case key names nothing, and its field is missing.
    Settings snakeKey = saved;
    // The link mode is false again although the file says link_mode is true: that key is unknown
    // to the file form and is passed over like one from a later version.
    snakeKey.linkMode = false;
    QTest::newRow("snake-case key")
        << edit(edit(bytes, u"linkMode"_s, removed), u"link_mode"_s, true) << snakeKey;
    // An object with nothing in it is a valid settings file and gives the defaults, whereas an
    // empty document is refused.
    QTest::newRow("an empty object") << QByteArray("{}") << Settings();
}

// A file written by a version with fewer members, or edited by hand, keeps everything it holds.
void JsonTest::aSettingsFileMissingMembersKeepsTheirDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(Settings, expected);
    const Decoded<Settings> read = Json::decodeSettings(json);
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    QCOMPARE(read.value(), expected);
}

void JsonTest::wireDatesTakeOffsetsAndFractions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("time");
    QTest::newRow("utc") << u"2024-06-10T05:12:00Z"_s << utc("2024-06-10T05:12:00Z");
    // 07:12 at two hours ahead of UTC is 05:12 in UTC.
    QTest::newRow("offset") << u"2024-06-10T07:12:00+02:00"_s << utc("2024-06-10T05:12:00Z");
    QTest::newRow("negative offset")
        << u"2024-06-10T00:12:00-05:00"_s << utc("2024-06-10T05:12:00Z");
    // A quarter of a second, so 250 ms: the digits are a decimal fraction and not a count of
    // milliseconds.
    QTest::newRow("fraction") << u"2024-06-10T05:12:00.25Z"_s
                              << utc("2024-06-10T05:12:00Z").addMSecs(250);
    // RFC 3339 allows the letters T and Z in lower case.
    QTest::newRow("lower case") << u"2024-06-10t05:12:00z"_s << utc("2024-06-10T05:12:00Z");
}

void JsonTest::wireDatesTakeOffsetsAndFractions()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, time);
    const QByteArray wire =
        edit(Json::encode(busyState(), JsonForm::wire), u"mission_start"_s, text);
    const Decoded<LiveState> s = Json::decodeLiveState(wire, JsonForm::wire);
    QVERIFY2(s.ok(), qPrintable(s ? QString() : s.error().description()));
    // The mission start is optional, so it is dereferenced; the comparison is by instant, whatever
    // zone the value is kept in.
    QCOMPARE(*s.value().missionStart, time);
}

void JsonTest::snakeCaseConversion_data()
{
    QTest::addColumn<QString>("snake");
    QTest::addColumn<QString>("camel");
    QTest::newRow("two words") << u"wind_kmh"_s << u"windKmh"_s;
    QTest::newRow("one word") << u"armed"_s << u"armed"_s;
    // A name without underscores is left alone, capitals included. This is what lets a server send
    // the model's own names.
    QTest::newRow("already camel") << u"windKmh"_s << u"windKmh"_s;
    // With an underscore present, each word is put into lower case before its first letter is
    // raised, so WIND_KMH and wind_kmh meet in the same name.
    QTest::newRow("upper case words") << u"WIND_KMH"_s << u"windKmh"_s;
    QTest::newRow("double underscore") << u"plan__image"_s << u"planImage"_s;
    // Underscores at either end do not separate words, so they stay and raise no letter.
    QTest::newRow("leading underscore kept") << u"_mission_id"_s << u"_missionId"_s;
    QTest::newRow("trailing underscore kept") << u"mission_id__"_s << u"missionId__"_s;
    QTest::newRow("single word with underscores") << u"_id_"_s << u"_id_"_s;
    QTest::newRow("only underscores") << u"___"_s << u"___"_s;
    QTest::newRow("empty") << QString() << QString();
}

void JsonTest::snakeCaseConversion()
{
    QFETCH(QString, snake);
    QFETCH(QString, camel);
    QCOMPARE(camelFromSnake(snake), camel);
    // The way back is tested only where the conversion loses nothing. WIND_KMH, plan__image and
    // windKmh share their camel-case names with the plain spelling, so they cannot be recovered
    // from them, and names with outer underscores are left out as well.
    if (snake == snake.toLower() && !snake.startsWith(u'_') && !snake.endsWith(u'_')
        && !snake.contains(u"__"))
        QCOMPARE(snakeFromCamel(camel), snake);
}

void JsonTest::commandRequests()
{
    const QUuid id = QUuid::fromString(u"0d6c7a4e-5b8f-4d0e-9a51-2f9c3e7b1a64"_s);
    // A command without a mission still writes the key, with an empty text. The id is written
    // without braces.
    const QJsonObject hold = object(Json::encode(CommandRequest{Command::hold, QString(), id}));
    QCOMPARE(hold, (QJsonObject{{u"command"_s, u"hold"_s},
                                {u"mission_id"_s, u""_s},
                                {u"id"_s, u"0d6c7a4e-5b8f-4d0e-9a51-2f9c3e7b1a64"_s}}));
    const QJsonObject home =
        object(Json::encode(CommandRequest{Command::returnHome, u"M-7"_s, id}));
    // The value on the wire is the single word "return", which differs from the name in the code.
    QCOMPARE(home[u"command"_s].toString(), u"return"_s);

    const Decoded<CommandRequest> ok = Json::decodeCommandRequest(
        R"({"command":"land","mission_id":"M-7","id":"0d6c7a4e-5b8f-4d0e-9a51-2f9c3e7b1a64"})");
    QVERIFY(ok.ok());
    QCOMPARE(ok.value(), (CommandRequest{Command::land, u"M-7"_s, id}));
    // An unknown command is refused and never mapped to some default action.
    QVERIFY(!Json::decodeCommandRequest(
                 R"({"command":"fly","mission_id":"","id":"0d6c7a4e-5b8f-4d0e-9a51-2f9c3e7b1a64"})")
                 .ok());
    QVERIFY(!Json::decodeCommandRequest(R"({"command":"land"})").ok());
    // The number 7 is not turned into the text "7".
    QVERIFY(!Json::decodeCommandRequest(
                 R"({"command":"land","mission_id":7,"id":"0d6c7a4e-5b8f-4d0e-9a51-2f9c3e7b1a64"})")
                 .ok());
    // Without its id a command could not be told from a replay of itself.
    QVERIFY(!Json::decodeCommandRequest(R"({"command":"land","mission_id":"M-7"})").ok());
    QVERIFY(!Json::decodeCommandRequest(R"({"command":"land","mission_id":"M-7","id":"x"})").ok());
    QVERIFY(!Json::decodeCommandRequest("land").ok());
}

void JsonTest::numbersReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("a tenth") << 0.1;
    QTest::newRow("a third") << 1.0 / 3;
    QTest::newRow("a simulated position") << 103.51500056957371;
    QTest::newRow("negative") << -131.8;
    QTest::newRow("whole") << 92.0;
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    // 2^53 + 2, which a double can hold although it cannot hold the odd number before it.
    QTest::newRow("past 2^53") << 9007199254740994.0;
    QTest::newRow("large") << 1e21;
    QTest::newRow("tiny") << 1.5e-7;
    // Half of this is zero, so a single lost digit in writing or reading would show at once.
    QTest::newRow("smallest subnormal") << 5e-324;
    QTest::newRow("largest") << 1.7976931348623157e308;
    // Their shortest plain forms are whole numbers past 64 bits, which strict readers refuse.
    QTest::newRow("past 2^63") << 1.2345678901234567e19;
    QTest::newRow("past 2^64") << 1.2345678901234567e20;
}

void JsonTest::numbersReadBackExactly()
{
    QFETCH(double, value);
    Settings settings;
    // The height serves as a carrier for the number. Reading does not hold it to a sensible range,
    // or the large rows would not come back.
    settings.flightHeight = value;
    const Decoded<Settings> file = Json::decodeSettings(Json::encode(settings));
    QVERIFY2(file.ok(), qPrintable(file ? QString() : file.error().description()));
    QCOMPARE(file.value().flightHeight, value);

    LiveState state = busyState();
    // Puts the number and its negative through the wire form as well. The trail of a live state
    // keeps such far points, unlike the paths of a history, from which they are dropped.
    state.drone.trail.append(P{value, -value});
    const Decoded<LiveState> wire =
        Json::decodeLiveState(Json::encode(state, JsonForm::wire), JsonForm::wire);
    QVERIFY2(wire.ok(), qPrintable(wire ? QString() : wire.error().description()));
    QCOMPARE(wire.value().drone.trail.last(), (P{value, -value}));
}

void JsonTest::wholeNumbersReadBackAcrossTheirRange_data()
{
    QTest::addColumn<qint64>("port");
    QTest::newRow("default") << qint64(8765);
    // 2^53 + 1 lies between two doubles, so a reader that went through a double would return
    // 9007199254740992.
    QTest::newRow("past 2^53") << qint64(9007199254740993);
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    // The smallest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
}

// Regression: the largest whole numbers were written exactly and then refused as out of range.
void JsonTest::wholeNumbersReadBackAcrossTheirRange()
{
    QFETCH(qint64, port);
    Settings settings;
    settings.port = port;
    const Decoded<Settings> read = Json::decodeSettings(Json::encode(settings));
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    QCOMPARE(read.value().port, port);
}

void JsonTest::textsReadBackExactly_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("text");
    // For texts that must come back as they are, one argument fills both columns.
    const auto same = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << text;
    };
    // A null QString is written as an empty text, and the two compare equal.
    same("empty", QString());
    same("quotes and backslashes", u"say \"hi\" \\ / done"_s);
    // Characters below U+0020 may not stand raw in a JSON string, so they have to be escaped, the
    // nul in the middle included.
    same("control characters", u"a\u0001b\u001fc\nd\te\u0000f"_s);
    same("accents and dashes", u"Caf\u00e9 \u2014 \u2026 \u00b7"_s);
    same("outside the basic plane", u"drone \U0001F681"_s);
    same("line separator", u"a\u2028b"_s);
    same("byte-order mark first", QString(QChar(0xFEFF)) + u"hidden"_s);
    // If one mark were skipped as though it began a document, the text would come back a character
    // short.
    same("two byte-order marks first", QString(QChar(0xFEFF)) + QChar(0xFEFF));
    // Strict JSON has no form for half a surrogate pair: it is written as the replacement
    // character, so that the rest of the document still reads.
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xD83D)) + u"x"_s << QString(QChar(0xFFFD)) + u"x"_s;
    QTest::newRow("lone low surrogate") << u"x"_s + QChar(0xDE81) << u"x"_s + QChar(0xFFFD);
}

void JsonTest::textsReadBackExactly()
{
    QFETCH(QString, written);
    QFETCH(QString, text);
    MissionRecord r = sampleRecord();
    // The text goes in at two depths of the record, inside a notice and directly in it, as the
    // camera's name.
    r.notices.first().text = written;
    r.cameraName = written;
    const Decoded<QList<MissionRecord>> file = Json::decodeHistory(Json::encode({r}));
    QVERIFY2(file.ok(), qPrintable(file ? QString() : file.error().description()));
    QCOMPARE(file.value().first().notices.first().text, text);
    QCOMPARE(file.value().first().cameraName, text);

    LiveState state = busyState();
    // The tracking mode is a plain text in the state, so it can carry any row through the wire
    // form.
    state.trackingMode = written;
    const Decoded<LiveState> wire =
        Json::decodeLiveState(Json::encode(state, JsonForm::wire), JsonForm::wire);
    QVERIFY2(wire.ok(), qPrintable(wire ? QString() : wire.error().description()));
    QCOMPARE(wire.value().trackingMode, text);
}

void JsonTest::documentsParseOnlyAsStrictJson_data()
{
    QTest::addColumn<QByteArray>("json");
    // True means that the text is valid JSON, not that it holds settings: an array such as [-0]
    // parses and is then refused for its type.
    QTest::addColumn<bool>("parses");
    QTest::newRow("byte-order mark first") << "\xEF\xBB\xBF{}"_ba << true;
    QTest::newRow("fraction without digits") << "[1.]"_ba << false;
    QTest::newRow("fraction without a whole part") << "[.5]"_ba << false;
    QTest::newRow("negative zero") << "[-0]"_ba << true;
    QTest::newRow("exponent without digits") << "[1e]"_ba << false;
    // The number is past the largest double. It is refused and not read as infinity.
    QTest::newRow("number too large") << "[1e400]"_ba << false;
    // Too small for a double, which is taken as zero: the loss is tiny, while a number that is too
    // large has no near value.
    QTest::newRow("number too small, read as zero") << "[1e-400]"_ba << true;
    QTest::newRow("subnormal") << "[4.9e-324]"_ba << true;
    QTest::newRow("leading zero") << "[01]"_ba << false;
    QTest::newRow("plus sign") << "[+1]"_ba << false;
    QTest::newRow("trailing comma in an array") << "[1,]"_ba << false;
    QTest::newRow("trailing comma in an object") << R"({"a":1,})"_ba << false;
    QTest::newRow("missing colon") << R"({"a" 1})"_ba << false;
    QTest::newRow("key not a string") << "{1:2}"_ba << false;
    QTest::newRow("garbage after") << "[1] x"_ba << false;
    QTest::newRow("two documents") << "[1][2]"_ba << false;
    QTest::newRow("a scalar alone") << "5"_ba << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("only spaces") << " \t\r\n"_ba << false;
    QTest::newRow("vertical tab") << "[\v1]"_ba << false;
    QTest::newRow("unknown escape") << R"(["\q"])"_ba << false;
    QTest::newRow("short unicode escape") << R"(["\u12"])"_ba << false;
    // A high surrogate needs a low one after it, in an escape as much as in raw text.
    QTest::newRow("lone surrogate escape") << R"(["\ud83d"])"_ba << false;
    QTest::newRow("control character in a string") << "[\"a\tb\"]"_ba << false;
    QTest::newRow("invalid UTF-8") << "[\"\xFF\"]"_ba << false;
    // These two bytes encode U+0000 in a longer form than needed, which UTF-8 forbids.
    QTest::newRow("overlong UTF-8") << "[\"\xC0\x80\"]"_ba << false;
    // The bytes would decode to U+D800, a surrogate, which has no place in UTF-8.
    QTest::newRow("surrogate in UTF-8") << "[\"\xED\xA0\x80\"]"_ba << false;
    // The bytes would decode to U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << "[\"\xF4\x90\x80\x80\"]"_ba << false;
    QTest::newRow("unterminated string") << R"(["abc)"_ba << false;
    QTest::newRow("upper-case literal") << "[TRUE]"_ba << false;
    QTest::newRow("cut literal") << "[tru]"_ba << false;
    // Nesting is limited to 1024 levels, and the next row goes one past that. The limit keeps a
    // short hostile-looking run of brackets from using up the stack.
    QTest::newRow("1024 levels") << QByteArray(1024, '[') + QByteArray(1024, ']') << true;
    QTest::newRow("1025 levels") << QByteArray(1025, '[') + QByteArray(1025, ']') << false;
}

// The model reads strict JSON (RFC 8259) and nothing more, a byte-order mark in front aside.
void JsonTest::documentsParseOnlyAsStrictJson()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, parses);
    const Decoded<Settings> s = Json::decodeSettings(json);
    // Tells a syntax error from a document that parses but does not fit: only the former has no
    // path and a reason with these opening words.
    const bool unparsed =
        !s.ok() && s.error().path.isEmpty() && s.error().reason.startsWith(u"not valid JSON"_s);
    QCOMPARE(unparsed, !parses);
    // Where Qt refuses the document too, it words the reason, with the byte where it stopped.
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    // Qt's parser may accept a text that is refused here; then it has no wording to compare with,
    // and the check is skipped.
    if (unparsed && error.error != QJsonParseError::NoError) {
        QCOMPARE(s.error().reason,
                 u"not valid JSON (%1 at byte %2)"_s.arg(error.errorString()).arg(error.offset));
    }
}

void JsonTest::theLaterOfTwoKeysForAFieldWins()
{
    const QByteArray settings = Json::encode(Settings());
    // Relies on the default port and on the encoder writing no spaces. If the replacement missed,
    // the port would still be 8765 and the comparison would fail.
    const QByteArray twice = QByteArray(settings).replace("\"port\":8765", "\"port\":1,\"port\":2");
    QCOMPARE(Json::decodeSettings(twice).value().port, 2);

    const QByteArray wire = Json::encode(busyState(), JsonForm::wire);
    // The two keys differ in spelling but name the same field, so the later one wins just as if
    // the key had been repeated: 5, not 4.
    const QByteArray both =
        QByteArray(wire).replace("\"wind_kmh\":9", "\"wind_kmh\":4,\"windKmh\":5");
    QCOMPARE(Json::decodeLiveState(both, JsonForm::wire).value().windKmh, 5.0);
}

// A byte-order mark is skipped before a document only; inside a text it is a character.
void JsonTest::aByteOrderMarkInsideATextIsPartOfIt()
{
    const QByteArray history = Json::encode(QList<MissionRecord>{sampleRecord()});
    // The literal is split after the mark because a hex escape takes in all hex digits that follow
    // it: the D of Driveway would otherwise become part of the last escape. The digit that begins
    // the date below needs the same split.
    const QByteArray markedName = QByteArray(history).replace("\"Driveway\"", "\"\xEF\xBB\xBF"
                                                                              "Driveway\"");
    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(markedName);
    QVERIFY2(read.ok(), qPrintable(read ? QString() : read.error().description()));
    QCOMPARE(read.value().first().cameraName, QString(QChar(0xFEFF)) + u"Driveway"_s);

    const QByteArray markedDate =
        QByteArray(history).replace("\"2024-06-09T21:47:00Z\"", "\"\xEF\xBB\xBF"
                                                                "2024-06-09T21:47:00Z\"");
    // The mark counts as a character of the text, so the text is no longer a date.
    const Decoded<QList<MissionRecord>> refused = Json::decodeHistory(markedDate);
    QVERIFY(!refused.ok());
    // The notice's time was replaced too, but the start is the error that is reported.
    QCOMPARE(refused.error().path, u"[0].start"_s);
}

void JsonTest::largeHistoriesReadAsAWhole()
{
    const QList<MissionRecord> history = largeHistory(150);
    const QByteArray json = Json::encode(history);
    // The size must stay above one mebibyte for the test to mean anything; a smaller helper would
    // need more records here.
    QVERIFY(json.size() > 1024 * 1024);
    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(json);
    QVERIFY(read.ok());
    QCOMPARE(read.value(), history);

    // Every record's second notice now opens the way a record does, with an id and then a
    // start (a key notices do not have, so it is passed over): any cut made there falls inside
    // a record, and the history must still read as it does whole.
    QByteArray lookalikes = json;
    for (const MissionRecord &r : history) {
        // Finds the second notice by the end of the first, the opening brace and its id. The added
        // start is "x", which is no date, so taking the notice for a record would make the reading
        // fail.
        const QByteArray opening =
            R"(},{"id":")" + r.notices[1].id.toString(QUuid::WithoutBraces).toUtf8() + '"';
        const qsizetype at = lookalikes.indexOf(opening);
        QVERIFY(at > 0);
        lookalikes.insert(at + opening.size(), R"(,"start":"x")");
    }
    const Decoded<QList<MissionRecord>> readAround = Json::decodeHistory(lookalikes);
    QVERIFY(readAround.ok());
    QCOMPARE(readAround.value(), history);
}

void JsonTest::aHistoryWithRoomBehindItIsReadWhereItLies_data()
{
    QTest::addColumn<QByteArray>("behind");
    // What lies behind a document's end must never be read as part of it, however much it
    // looks like more JSON.
    QTest::newRow("more records") << QByteArray(R"(,{"id":"x"}]]]]}})").repeated(8);
    // If the reader ran on into this, it would see a string that never ends.
    QTest::newRow("a quote left open") << QByteArray(64, '"');
    QTest::newRow("zero bytes") << QByteArray(64, '\0');
}

void JsonTest::aHistoryWithRoomBehindItIsReadWhereItLies()
{
    QFETCH(QByteArray, behind);
    const QList<MissionRecord> history = largeHistory(3);
    const QByteArray encoded = Json::encode(history);
    // Once the whole document and once without its closing bracket. The short one must fail, even
    // when the bytes behind it could seem to carry the document on.
    for (const qsizetype cut : {encoded.size(), encoded.size() - 1}) {
        // The spare room holds `behind` from an earlier use of the buffer, as a reused one would.
        QByteArray padded;
        // Room for the document and the padding is reserved first. The leftover bytes are appended
        // and then cut off again, which shortens the array but leaves its storage and those bytes
        // in place. The rows supply as few as 64 bytes, so the padding may not grow beyond that
        // without longer rows.
        padded.reserve(encoded.size() + Json::readPadding);
        padded.append(encoded.first(cut)).append(behind.first(Json::readPadding));
        padded.truncate(cut);
        // Makes sure that the array really has the spare room, or the case meant here would not be
        // tested.
        QVERIFY(padded.capacity() - padded.size() >= Json::readPadding);

        const Decoded<QList<MissionRecord>> inPlace = Json::decodeHistory(padded);
        // A view does not tell how much room lies behind it, so this call cannot rely on any. It
        // serves as the measure for the call above.
        const Decoded<QList<MissionRecord>> copied = Json::decodeHistory(QByteArrayView(padded));
        // Success is expected for the full length only.
        QCOMPARE(inPlace.ok(), cut == encoded.size());
        QCOMPARE(inPlace.ok(), copied.ok());
        if (inPlace.ok())
            QCOMPARE(inPlace.value(), history);
        else
            QCOMPARE(inPlace.error().description(), copied.error().description());
    }
}

void JsonTest::largeHistoriesFailWhereTheyFailWhole_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("description");
    const QByteArray json = Json::encode(largeHistory(150));
    QByteArray unknownOutcome = json;
    // Searches for the outcome from the start of record 140 on, as the records before it hold the
    // same key. The position is moved past the opening quote, so the inserted word becomes the
    // beginning of the value: "Not Alert expired ...".
    const qsizetype record = unknownOutcome.indexOf(R"({"id":"M-140")");
    const QByteArray outcome = R"("outcome":")";
    const qsizetype value = unknownOutcome.indexOf(outcome, record) + outcome.size();
    unknownOutcome.insert(value, "Not ");
    QTest::newRow("a late record")
        << unknownOutcome
        << u"[140].outcome: unknown value \"Not Alert expired \u2014 drone stayed docked\"."_s;
    // Syntax errors are worded as Qt words them for the whole document.
    const auto qtWording = [](const QByteArray &document) {
        // Takes the expected words from Qt at run time, so the test does not depend on how a given
        // version of Qt phrases them. The byte offset counts from the start of the whole document.
        QJsonParseError error;
        QJsonDocument::fromJson(document, &error);
        return u"not valid JSON (%1 at byte %2)."_s.arg(error.errorString()).arg(error.offset);
    };
    // Takes off the closing bracket of the list and the closing brace of the last record.
    const QByteArray cutShort = json.first(json.size() - 2);
    QTest::newRow("cut short") << cutShort << qtWording(cutShort);
    // The first half is a complete history, so the error lies only in what follows it.
    QTest::newRow("two documents") << json + json << qtWording(json + json);
    QByteArray trailingComma = json;
    // Inserted before the last byte, which is the closing bracket.
    trailingComma.insert(trailingComma.size() - 1, ',');
    QTest::newRow("a comma after the last record") << trailingComma << qtWording(trailingComma);
}

void JsonTest::largeHistoriesFailWhereTheyFailWhole()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, description);
    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(json);
    QVERIFY(!read.ok());
    // The reported index and byte must be those of the whole document, even when the history was
    // read in parts: the bad record is [140], not its place within a part.
    QCOMPARE(read.error().description(), description);
}

// The tests work on bytes in memory alone, so no application object is set up.
QTEST_APPLESS_MAIN(JsonTest)
#include "tst_json.moc"
