// The settings corvane keeps: their wire form in the app API, the rules that decide what corvane
// keeps, the file corvane-server keeps them in, and the revision the state carries.

#include "model/JsonCoding.h"
#include "model/SafetyRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Number = double SafetySettings::*;
Q_DECLARE_METATYPE(Number)

namespace {

QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray bytes(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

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
    return s;
}

const QStringList wireMembers{u"flight_height"_s,    u"minimum_height"_s, u"follow_distance"_s,
                              u"boundary_buffer"_s,  u"return_battery"_s, u"max_wind_kmh"_s,
                              u"approval_seconds"_s, u"tracking"_s,       u"alert_unknown_faces"_s,
                              u"alert_people"_s,     u"ntfy_topic"_s,      u"snoozed_until"_s,
                              u"arm_schedule"_s};

} // namespace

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
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(o[u"max_wind_kmh"_s].toDouble(), 20.0);
    QCOMPARE(o[u"tracking"_s].toString(), u"native"_s);
    QCOMPARE(o[u"alert_people"_s].toObject().keys(), (QStringList{u"front"_s, u"garden"_s}));

    const Decoded<SafetySettings> back = Json::decodeSafetySettings(wire);
    QVERIFY(back.ok());
    QCOMPARE(back.value(), customised());
}

void SafetySettingsTest::everyWireMemberIsRequired_data()
{
    QTest::addColumn<QString>("member");
    for (const QString &member : wireMembers)
        QTest::newRow(qPrintable(member)) << member;
}

void SafetySettingsTest::everyWireMemberIsRequired()
{
    QFETCH(QString, member);
    QJsonObject o = object(Json::encode(customised()));
    o.remove(member);
    const Decoded<SafetySettings> read = Json::decodeSafetySettings(bytes(o));
    QVERIFY(!read.ok());
    QCOMPARE(read.error().description(), member + u": required key is missing."_s);
}

void SafetySettingsTest::wrongTypesFailWithTheirMember_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("description");
    QTest::newRow("height as text")
        << u"flight_height"_s << QJsonValue(u"25"_s) << u"flight_height: expected a number."_s;
    QTest::newRow("wind null") << u"max_wind_kmh"_s << QJsonValue()
                               << u"max_wind_kmh: expected a number."_s;
    QTest::newRow("unknown tracking")
        << u"tracking"_s << QJsonValue(u"psychic"_s) << u"tracking: unknown value \"psychic\"."_s;
    QTest::newRow("switch as text")
        << u"alert_people"_s << QJsonValue(QJsonObject{{u"garden"_s, u"on"_s}})
        << u"alert_people: expected true or false for camera \"garden\"."_s;
    QTest::newRow("topic as number")
        << u"ntfy_topic"_s << QJsonValue(7) << u"ntfy_topic: expected a string."_s;
}

void SafetySettingsTest::wrongTypesFailWithTheirMember()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, description);
    QJsonObject o = object(Json::encode(SafetySettings()));
    o[member] = value;
    const Decoded<SafetySettings> read = Json::decodeSafetySettings(bytes(o));
    QVERIFY(!read.ok());
    QCOMPARE(read.error().description(), description);
}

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
    for (const double value :
         {lowest, lowest + 0.25, (lowest + highest) / 2, highest - 0.001, highest}) {
        SafetySettings s;
        s.*number = value;
        const std::optional<DecodeError> problem = SafetyRules::problem(s, Site::demo().cameras);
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
    QTest::newRow("a hair above") << &SafetySettings::maxWindKmh << 38.000001
                                  << u"max_wind_kmh: 38.000001 is above the highest allowed, 38."_s;
    QTest::newRow("height below") << &SafetySettings::flightHeight << 9.5
                                  << u"flight_height: 9.5 is below the lowest allowed, 10."_s;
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

void SafetySettingsTest::switchesForACameraTheSiteLacksAreRefused()
{
    SafetySettings s;
    s.alertUnknownFaces = {{u"driveway"_s, false}};
    QVERIFY(!SafetyRules::problem(s, Site::demo().cameras));
    s.alertPeople = {{u"garden"_s, true}, {u"shed"_s, true}};
    const std::optional<DecodeError> problem = SafetyRules::problem(s, Site::demo().cameras);
    QVERIFY(problem);
    QCOMPARE(problem->description(), u"alert_people: the site has no camera \"shed\"."_s);
}

void SafetySettingsTest::theDroneFliesAtTheHigherOfFlightAndMinimumHeight()
{
    SafetySettings s;
    s.flightHeight = 25;
    s.minimumHeight = 12;
    QCOMPARE(s.cruiseHeight(), 25.0);
    s.flightHeight = 11;
    QCOMPARE(s.cruiseHeight(), 12.0);
}

void SafetySettingsTest::aCameraAlertsWhenEitherSwitchIsOn()
{
    SafetySettings s;
    QVERIFY(s.alertsFrom(u"driveway"_s));
    s.alertUnknownFaces[u"driveway"_s] = false;
    QVERIFY(!s.alertsFrom(u"driveway"_s));
    s.alertPeople[u"driveway"_s] = true;
    QVERIFY(s.alertsFrom(u"driveway"_s));
    QVERIFY(s.alertsFrom(u"garden"_s));
}

void SafetySettingsTest::keptSettingsReadWithMissingMembersAtTheirDefaults()
{
    KeptSettings kept{customised(), 7, false, std::nullopt};
    const QByteArray file = Json::encode(kept);
    QCOMPARE(object(file).keys(), (QStringList{u"armed"_s, u"settings"_s, u"settings_revision"_s}));
    QCOMPARE(Json::decodeKeptSettings(file).value(), kept);

    QJsonObject o = object(file);
    QJsonObject settings = o[u"settings"_s].toObject();
    settings.remove(u"ntfy_topic"_s);
    o[u"settings"_s] = settings;
    o.remove(u"armed"_s);
    KeptSettings expected = kept;
    expected.settings.ntfyTopic.clear();
    expected.armed = true;
    QCOMPARE(Json::decodeKeptSettings(bytes(o)).value(), expected);

    o[u"settings_revision"_s] = u"seven"_s;
    QVERIFY(!Json::decodeKeptSettings(bytes(o)).ok());
}

void SafetySettingsTest::theStateCarriesTheRevisionOnlyWhenThereIsOne()
{
    LiveState state = LiveState::initial();
    QVERIFY(!object(Json::encode(state, JsonForm::wire)).contains(u"settings_revision"_s));
    state.settingsRevision = 12;
    const QByteArray wire = Json::encode(state, JsonForm::wire);
    QCOMPARE(object(wire)[u"settings_revision"_s].toInteger(), 12);
    QCOMPARE(Json::decodeLiveState(wire, JsonForm::wire).value().settingsRevision, 12);
    const QByteArray fraction =
        QByteArray(wire).replace("\"settings_revision\":12", "\"settings_revision\":12.5");
    QCOMPARE(Json::decodeLiveState(fraction, JsonForm::wire).error().description(),
             u"settings_revision: expected a whole number."_s);
}

QTEST_APPLESS_MAIN(SafetySettingsTest)
#include "tst_safety_settings.moc"
