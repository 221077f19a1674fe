// The settings corvane keeps: their wire form in the app API, the rules that decide what corvane
// keeps, the file corvane-server keeps them in, and the revision the state carries.

#include "model/JsonCoding.h"
#include "model/SafetyRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Number = double SafetySettings::*;
// Number points to a double member, so a row can name the setting it is about and one test body
// can write it through s.*number.
Q_DECLARE_METATYPE(Number)
Q_DECLARE_METATYPE(SafetySettings)

namespace {

// Text that is not a JSON object gives an empty object, so a bad encoding shows up as missing
// keys.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// QJsonObject keeps its keys sorted, so the text may order members differently from the encoder.
// The reader has to accept that too.
QByteArray bytes(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Fills each setting that has a wire member, so one lost on the way out and back is likely to show
// as a difference. The numbers lie inside the allowed ranges.
SafetySettings customised()
{
    SafetySettings s;
    s.flightHeight = 25.5;
    s.minimumHeight = 12;
    s.followDistance = 9;
    s.boundaryBuffer = 3;
    s.returnBattery = 45;
    s.maxWindKmh = 20;
    s.approvalSeconds = 90;
    s.tracking = TrackingMode::native;
    s.alertUnknownFaces = {{u"driveway"_s, false}};
    s.alertPeople = {{u"garden"_s, true}, {u"front"_s, false}};
    s.ntfyTopic = u"corvane-home"_s;
    // The 250 ms are there so that a date-time written to whole seconds would fail the round trip.
    s.snoozedUntil = {
        {u"garden"_s, QDateTime(QDate(2026, 12, 18), QTime(21, 30, 0, 250), Qt::UTC)}};
    // The first period runs past midnight, from 22:00 to 07:00, and the second stays within one
    // day, so both shapes are encoded and read.
    s.armSchedule = {ArmPeriod{{Weekday::mon, Weekday::sun}, QTime(22, 0), QTime(7, 0)},
                     ArmPeriod{{Weekday::fri}, QTime(8, 30), QTime(17, 5)}};
    return s;
}

// The complete set of keys in the wire form. It is compared with the encoder's output and also
// supplies the rows of everyWireMemberIsRequired(), so a new setting on the wire has to be added
// here.
const QStringList wireMembers{u"flight_height"_s,    u"minimum_height"_s, u"follow_distance"_s,
                              u"boundary_buffer"_s,  u"return_battery"_s, u"max_wind_kmh"_s,
                              u"approval_seconds"_s, u"tracking"_s,       u"alert_unknown_faces"_s,
                              u"alert_people"_s,     u"ntfy_topic"_s,      u"snoozed_until"_s,
                              u"arm_schedule"_s};

} // namespace

// Two steps are tested apart: Json::decodeSafetySettings() reads the text and its types, and
// SafetyRules::problem() judges the values against ranges and the site's cameras. Both report a
// DecodeError whose description begins with the wire name of the member at fault.
class SafetySettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wireMembersAreSnakeCaseWithCameraIdsAsTheyAre();
    void everyWireMemberIsRequired_data();
    void everyWireMemberIsRequired();
    void wrongTypesFailWithTheirMember_data();
    void wrongTypesFailWithTheirMember();
    void rangesKeepTheirEndsAndEverythingBetween_data();
    void rangesKeepTheirEndsAndEverythingBetween();
    void valuesPastARangeAreRefusedByMember_data();
    void valuesPastARangeAreRefusedByMember();
    void switchesForACameraTheSiteLacksAreRefused();
    void snoozesAndTheScheduleAreRefusedByMember_data();
    void snoozesAndTheScheduleAreRefusedByMember();
    void aSnoozeInThePastIsNone();
    void theDroneFliesAtTheHigherOfFlightAndMinimumHeight();
    void aCameraAlertsWhenEitherSwitchIsOn();
    void keptSettingsReadWithMissingMembersAtTheirDefaults();
    void theStateCarriesTheRevisionOnlyWhenThereIsOne();
};

void SafetySettingsTest::wireMembersAreSnakeCaseWithCameraIdsAsTheyAre()
{
    const QByteArray wire = Json::encode(customised());
    const QJsonObject o = object(wire);
    QStringList keys = o.keys();
    QStringList expected = wireMembers;
    // Both lists are sorted because only the set of keys matters, not the order in which the
    // members are listed.
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(o[u"max_wind_kmh"_s].toDouble(), 20.0);
    QCOMPARE(o[u"tracking"_s].toString(), u"native"_s);
    // The ids come back in sorted order, front before garden, although customised() lists the
    // garden first.
    QCOMPARE(o[u"alert_people"_s].toObject().keys(), (QStringList{u"front"_s, u"garden"_s}));
    QCOMPARE(o[u"snoozed_until"_s].toObject()[u"garden"_s].toString(),
             u"2026-12-18T21:30:00.250Z"_s);
    // The second period shows the padding: QTime(8, 30) is written as 08:30 and QTime(17, 5) as
    // 17:05.
    QCOMPARE(o[u"arm_schedule"_s].toArray().at(1).toObject(),
             (QJsonObject{{u"days"_s, QJsonArray{u"fri"_s}},
                          {u"from"_s, u"08:30"_s},
                          {u"to"_s, u"17:05"_s}}));

    const Decoded<SafetySettings> back = Json::decodeSafetySettings(wire);
    QVERIFY(back.ok());
    // Comparing whole values also covers the members not looked at one by one above.
    QCOMPARE(back.value(), customised());
}

void SafetySettingsTest::everyWireMemberIsRequired_data()
{
    QTest::addColumn<QString>("member");
    for (const QString &member : wireMembers)
        QTest::newRow(qPrintable(member)) << member;
}

// Takes one member out of an otherwise complete object, so the error can only be about that one.
// The wire form has no defaults for missing members, unlike the kept file tested further down.
void SafetySettingsTest::everyWireMemberIsRequired()
{
    QFETCH(QString, member);
    QJsonObject o = object(Json::encode(customised()));
    o.remove(member);
    const Decoded<SafetySettings> read = Json::decodeSafetySettings(bytes(o));
    QVERIFY(!read.ok());
    QCOMPARE(read.error().description(), member + u": required key is missing."_s);
}

// Each row puts one wrong value in place of a member and gives the full error text expected.
void SafetySettingsTest::wrongTypesFailWithTheirMember_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("description");
    // Text holding a number is not converted; the member must be a JSON number.
    QTest::newRow("height as text")
        << u"flight_height"_s << QJsonValue(u"25"_s) << u"flight_height: expected a number."_s;
    // QJsonValue() is null. The key is present, so the complaint is about its type and not about a
    // missing key.
    QTest::newRow("wind null") << u"max_wind_kmh"_s << QJsonValue()
                               << u"max_wind_kmh: expected a number."_s;
    QTest::newRow("unknown tracking")
        << u"tracking"_s << QJsonValue(u"psychic"_s) << u"tracking: unknown value \"psychic\"."_s;
    // For the per-camera maps the path stops at the member, and the camera is named in the
    // message.
    QTest::newRow("switch as text")
        << u"alert_people"_s << QJsonValue(QJsonObject{{u"garden"_s, u"on"_s}})
        << u"alert_people: expected true or false for camera \"garden\"."_s;
    QTest::newRow("topic as number")
        << u"ntfy_topic"_s << QJsonValue(7) << u"ntfy_topic: expected a string."_s;
    QTest::newRow("snooze as a number")
        << u"snoozed_until"_s << QJsonValue(QJsonObject{{u"garden"_s, 5}})
        << u"snoozed_until: expected a date-time for camera \"garden\"."_s;
    // Text that is no date gets the same message as the number in the row above.
    QTest::newRow("snooze not a date")
        << u"snoozed_until"_s << QJsonValue(QJsonObject{{u"garden"_s, u"soon"_s}})
        << u"snoozed_until: expected a date-time for camera \"garden\"."_s;
    QTest::newRow("schedule as an object")
        << u"arm_schedule"_s << QJsonValue(QJsonObject{}) << u"arm_schedule: expected an array."_s;
    // Builds a schedule of one period, which is why the paths below carry the index [0]. The
    // parameters are plain JSON values so that a row can pass a wrong type.
    const auto period = [](const QJsonValue &days, const QJsonValue &from, const QJsonValue &to) {
        return QJsonValue(
            QJsonArray{QJsonObject{{u"days"_s, days}, {u"from"_s, from}, {u"to"_s, to}}});
    };
    // The first day is good, so the path must point at the second, days[1].
    QTest::newRow("a day that is none")
        << u"arm_schedule"_s << period(QJsonArray{u"mon"_s, u"funday"_s}, u"22:00"_s, u"07:00"_s)
        << u"arm_schedule[0].days[1]: unknown value \"funday\"."_s;
    // Day names are matched by exact case; "mon" is the accepted spelling.
    QTest::newRow("a day in capitals")
        << u"arm_schedule"_s << period(QJsonArray{u"Mon"_s}, u"22:00"_s, u"07:00"_s)
        << u"arm_schedule[0].days[0]: unknown value \"Mon\"."_s;
    QTest::newRow("an hour without its nought")
        << u"arm_schedule"_s << period(QJsonArray{u"mon"_s}, u"7:00"_s, u"08:00"_s)
        << u"arm_schedule[0].from: \"7:00\" is not a time of day (HH:mm)."_s;
    // The hour must be one a clock shows, so 24:00 is refused even as the end of a period.
    QTest::newRow("past midnight")
        << u"arm_schedule"_s << period(QJsonArray{u"mon"_s}, u"22:00"_s, u"24:00"_s)
        << u"arm_schedule[0].to: \"24:00\" is not a time of day (HH:mm)."_s;
    QTest::newRow("with seconds")
        << u"arm_schedule"_s << period(QJsonArray{u"mon"_s}, u"22:00:00"_s, u"07:00"_s)
        << u"arm_schedule[0].from: \"22:00:00\" is not a time of day (HH:mm)."_s;
    // The type is checked before the format: a bare 22 is reported as not being a string.
    QTest::newRow("a time as a number")
        << u"arm_schedule"_s << period(QJsonArray{u"mon"_s}, 22, u"07:00"_s)
        << u"arm_schedule[0].from: expected a string."_s;
    // Written out by hand because the helper above always sets all three keys.
    QTest::newRow("a period without its end")
        << u"arm_schedule"_s
        << QJsonValue(
               QJsonArray{QJsonObject{{u"days"_s, QJsonArray{u"mon"_s}}, {u"from"_s, u"22:00"_s}}})
        << u"arm_schedule[0].to: required key is missing."_s;
}

void SafetySettingsTest::wrongTypesFailWithTheirMember()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, description);
    // Starts from valid default settings, so the value put in below is the only fault.
    QJsonObject o = object(Json::encode(SafetySettings()));
    o[member] = value;
    const Decoded<SafetySettings> read = Json::decodeSafetySettings(bytes(o));
    QVERIFY(!read.ok());
    QCOMPARE(read.error().description(), description);
}

// These bounds are literals on purpose: they are compared with SafetyRules::rangeOf(), so moving a
// limit in the rules fails here until the row is changed too.
void SafetySettingsTest::rangesKeepTheirEndsAndEverythingBetween_data()
{
    QTest::addColumn<Number>("number");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::newRow("flight height") << &SafetySettings::flightHeight << 10.0 << 30.0;
    QTest::newRow("never below") << &SafetySettings::minimumHeight << 8.0 << 20.0;
    QTest::newRow("follow distance") << &SafetySettings::followDistance << 8.0 << 30.0;
    QTest::newRow("boundary buffer") << &SafetySettings::boundaryBuffer << 2.0 << 15.0;
    QTest::newRow("return battery") << &SafetySettings::returnBattery << 20.0 << 50.0;
    QTest::newRow("wind") << &SafetySettings::maxWindKmh << 15.0 << 38.0;
    QTest::newRow("alert expiry") << &SafetySettings::approvalSeconds << 30.0 << 120.0;
}

void SafetySettingsTest::rangesKeepTheirEndsAndEverythingBetween()
{
    QFETCH(Number, number);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    const LimitRange range = SafetyRules::rangeOf(number);
    QCOMPARE(range.lowest, lowest);
    QCOMPARE(range.highest, highest);
    // Both ends count as inside, and values between them need not fall on a step. For wind the
    // five are 15, 15.25, 26.5, 37.999 and 38.
    for (const double value :
         {lowest, lowest + 0.25, (lowest + highest) / 2, highest - 0.001, highest}) {
        // A fresh object for each value leaves the other settings at their defaults, so a refusal
        // can only come from the one being tried.
        SafetySettings s;
        s.*number = value;
        const std::optional<DecodeError> problem = SafetyRules::problem(s, Site::demo().cameras);
        // An empty result means that the settings are acceptable; the description is read only
        // when there is a problem.
        QVERIFY2(!problem, qPrintable(problem ? problem->description() : QString()));
    }
}

void SafetySettingsTest::valuesPastARangeAreRefusedByMember_data()
{
    QTest::addColumn<Number>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("description");
    QTest::newRow("wind above") << &SafetySettings::maxWindKmh << 50.0
                                << u"max_wind_kmh: 50 is above the highest allowed, 38."_s;
    // The value is printed with all its digits. Shortened to 38, the message would say that 38 is
    // above 38.
    QTest::newRow("a hair above") << &SafetySettings::maxWindKmh << 38.000001
                                  << u"max_wind_kmh: 38.000001 is above the highest allowed, 38."_s;
    QTest::newRow("height below") << &SafetySettings::flightHeight << 9.5
                                  << u"flight_height: 9.5 is below the lowest allowed, 10."_s;
    // A negative number has no message of its own; it is simply below the lowest value.
    QTest::newRow("negative buffer") << &SafetySettings::boundaryBuffer << -1.0
                                     << u"boundary_buffer: -1 is below the lowest allowed, 2."_s;
    QTest::newRow("expiry above") << &SafetySettings::approvalSeconds << 121.0
                                  << u"approval_seconds: 121 is above the highest allowed, 120."_s;
}

void SafetySettingsTest::valuesPastARangeAreRefusedByMember()
{
    QFETCH(Number, number);
    QFETCH(double, value);
    QFETCH(QString, description);
    SafetySettings s;
    s.*number = value;
    const std::optional<DecodeError> problem = SafetyRules::problem(s, Site::demo().cameras);
    QVERIFY(problem);
    QCOMPARE(problem->description(), description);
}

// The rules check camera ids against the list passed in, so the same settings can be fine for one
// site and refused for another.
void SafetySettingsTest::switchesForACameraTheSiteLacksAreRefused()
{
    SafetySettings s;
    s.alertUnknownFaces = {{u"driveway"_s, false}};
    QVERIFY(!SafetyRules::problem(s, Site::demo().cameras));
    // The garden is known, so the message must pick out the shed, the one id the site lacks.
    s.alertPeople = {{u"garden"_s, true}, {u"shed"_s, true}};
    const std::optional<DecodeError> problem = SafetyRules::problem(s, Site::demo().cameras);
    QVERIFY(problem);
    QCOMPARE(problem->description(), u"alert_people: the site has no camera \"shed\"."_s);
}

// An empty description marks settings that the rules accept.
void SafetySettingsTest::snoozesAndTheScheduleAreRefusedByMember_data()
{
    QTest::addColumn<SafetySettings>("settings");
    QTest::addColumn<QString>("description");
    const ArmPeriod nightly{{Weekday::mon, Weekday::tue}, QTime(22, 0), QTime(7, 0)};
    SafetySettings four;
    // Four is the most allowed. The periods are identical, which shows that repeats are not
    // refused.
    four.armSchedule = {nightly, nightly, nightly, nightly};
    QTest::newRow("four periods") << four << QString();
    SafetySettings five = four;
    five.armSchedule.append(nightly);
    QTest::newRow("five periods") << five
                                  << u"arm_schedule: 5 periods are more than the 4 allowed."_s;
    // The first period is complete, so the path has to carry the index of the second.
    SafetySettings dayless;
    dayless.armSchedule = {nightly, ArmPeriod{{}, QTime(8, 0), QTime(9, 0)}};
    QTest::newRow("a period without a day")
        << dayless << u"arm_schedule[1].days: a period needs at least one day."_s;
    SafetySettings wholeDay;
    wholeDay.armSchedule = {ArmPeriod{{Weekday::sat}, QTime(7, 0), QTime(7, 0)}};
    QTest::newRow("the same time twice is a whole day") << wholeDay << QString();
    // The garden's snooze is fine, so only the unknown camera can cause the refusal.
    SafetySettings shed;
    shed.snoozedUntil = {{u"garden"_s, QDateTime::currentDateTimeUtc()},
                         {u"shed"_s, QDateTime::currentDateTimeUtc()}};
    QTest::newRow("a snooze for a camera the site lacks")
        << shed << u"snoozed_until: the site has no camera \"shed\"."_s;
    // The rules let an old snooze stand, since snoozeEndOf() already treats it as none.
    SafetySettings past;
    past.snoozedUntil = {{u"front"_s, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)}};
    QTest::newRow("a snooze long past") << past << QString();
}

void SafetySettingsTest::snoozesAndTheScheduleAreRefusedByMember()
{
    QFETCH(SafetySettings, settings);
    QFETCH(QString, description);
    const std::optional<DecodeError> problem = SafetyRules::problem(settings, Site::demo().cameras);
    // No problem becomes an empty string, so one comparison serves accepted and refused rows
    // alike.
    QCOMPARE(problem ? problem->description() : QString(), description);
    // What the rules keep reads back as it was written.
    if (!problem)
        QCOMPARE(Json::decodeSafetySettings(Json::encode(settings)).value(), settings);
}

// The current time is passed in, so the test uses a fixed moment and does not depend on the clock.
void SafetySettingsTest::aSnoozeInThePastIsNone()
{
    const QDateTime now(QDate(2026, 5, 2), QTime(21, 0), Qt::UTC);
    SafetySettings s;
    s.snoozedUntil = {{u"driveway"_s, now.addSecs(30 * 60)}, {u"front"_s, now}};
    QCOMPARE(s.snoozeEndOf(u"driveway"_s, now), now.addSecs(30 * 60));
    // A snooze ends at its time, not a moment after.
    QCOMPARE(s.snoozeEndOf(u"front"_s, now), std::nullopt);
    // The garden has no entry at all, which reads the same as a snooze that has ended.
    QCOMPARE(s.snoozeEndOf(u"garden"_s, now), std::nullopt);
    // The driveway's snooze runs from 21:00 to 21:30; asked at exactly 21:30 it is already over.
    QCOMPARE(s.snoozeEndOf(u"driveway"_s, now.addSecs(30 * 60)), std::nullopt);
}

void SafetySettingsTest::theDroneFliesAtTheHigherOfFlightAndMinimumHeight()
{
    SafetySettings s;
    s.flightHeight = 25;
    s.minimumHeight = 12;
    QCOMPARE(s.cruiseHeight(), 25.0);
    // 11 is inside the range for the flight height, yet below the minimum of 12. Each setting can
    // be valid by itself while the pair still needs the higher one chosen.
    s.flightHeight = 11;
    QCOMPARE(s.cruiseHeight(), 12.0);
}

// With no entries a camera alerts, because unknown faces default to on. Silencing it takes an
// explicit off there with people left off, and turning people on brings the alerts back.
void SafetySettingsTest::aCameraAlertsWhenEitherSwitchIsOn()
{
    SafetySettings s;
    QVERIFY(s.alertsFrom(u"driveway"_s));
    s.alertUnknownFaces[u"driveway"_s] = false;
    QVERIFY(!s.alertsFrom(u"driveway"_s));
    s.alertPeople[u"driveway"_s] = true;
    QVERIFY(s.alertsFrom(u"driveway"_s));
    // Entries for the driveway leave the garden at its defaults.
    QVERIFY(s.alertsFrom(u"garden"_s));
}

void SafetySettingsTest::keptSettingsReadWithMissingMembersAtTheirDefaults()
{
    // Armed is false here because a missing key reads as true; starting from true, the default
    // could not be told apart from the stored value.
    KeptSettings kept{customised(), 7, false, std::nullopt};
    const QByteArray file = Json::encode(kept);
    // The last field is empty and has no key in the file.
    QCOMPARE(object(file).keys(), (QStringList{u"armed"_s, u"settings"_s, u"settings_revision"_s}));
    QCOMPARE(Json::decodeKeptSettings(file).value(), kept);

    QJsonObject o = object(file);
    QJsonObject settings = o[u"settings"_s].toObject();
    settings.remove(u"ntfy_topic"_s);
    // toObject() returned a copy, so the shortened settings must be put back for the removal to
    // take effect.
    o[u"settings"_s] = settings;
    o.remove(u"armed"_s);
    // Only the two removed members may change; the revision and the other settings must read as
    // stored.
    KeptSettings expected = kept;
    expected.settings.ntfyTopic.clear();
    expected.armed = true;
    QCOMPARE(Json::decodeKeptSettings(bytes(o)).value(), expected);

    // Only absence is forgiven: a member that is there with the wrong type still fails the whole
    // read.
    o[u"settings_revision"_s] = u"seven"_s;
    QVERIFY(!Json::decodeKeptSettings(bytes(o)).ok());
}

void SafetySettingsTest::theStateCarriesTheRevisionOnlyWhenThereIsOne()
{
    LiveState state = LiveState::initial();
    // Without a revision the key is left out altogether.
    QVERIFY(!object(Json::encode(state, JsonForm::wire)).contains(u"settings_revision"_s));
    state.settingsRevision = 12;
    const QByteArray wire = Json::encode(state, JsonForm::wire);
    QCOMPARE(object(wire)[u"settings_revision"_s].toInteger(), 12);
    QCOMPARE(Json::decodeLiveState(wire, JsonForm::wire).value().settingsRevision, 12);
    // A revision of 12.5 is refused and not cut to 12. The replacement expects compact JSON, with
    // no space after the colon.
    const QByteArray fraction =
        QByteArray(wire).replace("\"settings_revision\":12", "\"settings_revision\":12.5");
    QCOMPARE(Json::decodeLiveState(fraction, JsonForm::wire).error().description(),
             u"settings_revision: expected a whole number."_s);
}

QTEST_APPLESS_MAIN(SafetySettingsTest)
#include "tst_safety_settings.moc"
