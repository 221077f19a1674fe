// corvane-server keeps the settings the app edits: the settings resource of the app API, what
// it refuses, the revision in the state, arming through the command resource, and the file in
// its data folder that a restart reads back.

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerState.h"
#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView settingsPath = u"/api/app/v1/settings";
constexpr QStringView commandPath = u"/api/app/v1/command";
constexpr QStringView armedPath = u"/api/sim/v1/armed";

// Text that does not parse, or is not an object, gives an empty object, so a later look at a
// member finds it undefined instead of crashing.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray bytes(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Settings that the server accepts, every number being inside the ranges listed further down, and
// that differ from the defaults, so that keeping them moves the revision on. The arm schedule
// stays at its default.
SafetySettings customised()
{
    SafetySettings s;
    s.flightHeight = 25;
    s.minimumHeight = 12.5;
    s.followDistance = 9;
    s.boundaryBuffer = 3;
    s.returnBattery = 45;
    s.maxWindKmh = 20;
    s.approvalSeconds = 90;
    s.tracking = TrackingMode::native;
    s.alertUnknownFaces = {{u"driveway"_s, false}};
    s.alertPeople = {{u"garden"_s, true}};
    s.ntfyTopic = u"corvane-home"_s;
    // Far in the future, so that the snooze cannot run out and change the kept settings while a
    // test compares them.
    s.snoozedUntil = {{u"front"_s, QDateTime(QDate(2099, 1, 1), QTime(7, 0), Qt::UTC)}};
    return s;
}

// The default settings with one member changed (or, given an undefined value, removed).
QByteArray defaultsWith(const QString &member, const QJsonValue &value)
{
    // Only QJsonValue::Undefined removes the member. A plain QJsonValue() is null and is written
    // as JSON null, which the server refuses with a different message.
    QJsonObject o = object(Json::encode(SafetySettings()));
    if (value.isUndefined())
        o.remove(member);
    else
        o[member] = value;
    return bytes(o);
}

// Each call makes a new id, so sending the same word twice sends two separate commands. The
// mission id is empty because arming belongs to no mission.
QByteArray commandBody(const QString &word)
{
    return bytes(QJsonObject{{u"command"_s, word},
                             {u"mission_id"_s, u""_s},
                             {u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}});
}

} // namespace

// Every test begins with the server that init() started. A test that needs its own data folder
// replaces m_server and must then emplace m_http again, since a client carries the certificate and
// token of the server it was made from.
class tst_server_settings : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> m_server;
    // A client of the server running now, with its certificate and token.
    std::optional<HttpClient> m_http;

    // Returns the reply unchecked, so that tests can look at refusals as well. The type can be
    // changed to show that only JSON is taken.
    HttpReply put(const QByteArray &body, const QByteArray &type = "application/json"_ba)
    {
        return m_http->send("PUT"_ba, m_server->url(settingsPath), body, type);
    }

    // Asks the server anew on each call instead of trusting the reply to a PUT. It ends the whole
    // test program on failure, because QVERIFY and QCOMPARE return without a value and cannot be
    // used in a function that has to return one.
    SafetySettings kept()
    {
        const HttpReply reply = m_http->get(m_server->url(settingsPath));
        if (reply.status != 200)
            qFatal("settings answered %d", reply.status);
        const Decoded<SafetySettings> decoded = Json::decodeSafetySettings(reply.body);
        if (!decoded)
            qFatal("settings did not decode: %s", qPrintable(decoded.error().description()));
        return decoded.value();
    }

    // A state without a revision gives -1, which matches none of the revisions expected here, as
    // they start at 0.
    qint64 revision() { return fetchLiveState(*m_http, *m_server).settingsRevision.value_or(-1); }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
    }

    // m_http is left as it is; the next init() emplaces a new client over it.
    void cleanup() { m_server.reset(); }

    void aFreshServerKeepsTheDefaults()
    {
        const HttpReply reply = m_http->get(m_server->url(settingsPath));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("Content-Type"), "application/json"_ba);
        QCOMPARE(reply.header("X-Corvane-Version"), QByteArray(CORVANE_VERSION));
        QCOMPARE(kept(), SafetySettings());
        QCOMPARE(revision(), 0);
    }

    void aPutKeepsTheWholeObjectAndMovesTheRevisionOn()
    {
        const HttpReply reply = put(Json::encode(customised()));
        QCOMPARE(reply.status, 200);
        // The reply to a PUT carries the settings as kept. The GET in kept() then shows that they
        // were stored and not merely echoed.
        QCOMPARE(Json::decodeSafetySettings(reply.body).value(), customised());
        QCOMPARE(kept(), customised());
        QCOMPARE(revision(), 1);

        // The same settings again are kept as they are, and nothing has changed.
        QCOMPARE(put(Json::encode(customised())).status, 200);
        QCOMPARE(revision(), 1);

        SafetySettings other = customised();
        // Emptying the map shows that a PUT replaces the whole object: had the server merged the
        // two, the entry for the garden would still be there.
        other.alertPeople.clear();
        QCOMPARE(put(Json::encode(other)).status, 200);
        QCOMPARE(kept(), other);
        QCOMPARE(revision(), 2);
    }

    // Each row moves all seven numbers at once, so a failing row does not say by itself which
    // member was at fault.
    void everyEndOfEveryRangeIsKept_data()
    {
        QTest::addColumn<QByteArray>("body");
        QJsonObject lowest = object(Json::encode(SafetySettings()));
        QJsonObject highest = lowest;
        // Both ends are allowed values. The limits are written out here by hand, so a change to
        // them in the server has to be repeated here and in the messages of the refusal rows
        // below.
        const std::pair<const char *, std::pair<double, double>> ranges[] = {
            {"flight_height", {10, 30}},     {"minimum_height", {8, 20}},
            {"follow_distance", {8, 30}},    {"boundary_buffer", {2, 15}},
            {"return_battery", {20, 50}},    {"max_wind_kmh", {15, 38}},
            {"approval_seconds", {30, 120}},
        };
        QJsonObject between = lowest;
        for (const auto &[member, range] : ranges) {
            const QString key = QString::fromLatin1(member);
            lowest[key] = range.first;
            highest[key] = range.second;
            // Gives values such as 10.37 for flight_height and 30.37 for approval_seconds:
            // fractions are accepted and need not fall on a whole step.
            between[key] = range.first + 0.37;
        }
        QTest::newRow("every lowest") << bytes(lowest);
        QTest::newRow("every highest") << bytes(highest);
        QTest::newRow("between the steps") << bytes(between);
    }

    void everyEndOfEveryRangeIsKept()
    {
        QFETCH(QByteArray, body);
        const HttpReply reply = put(body);
        QCOMPARE(reply.status, 200);
        QCOMPARE(kept(), Json::decodeSafetySettings(body).value());
    }

    // An empty error column stands for a body that is not JSON at all, where only the beginning of
    // the message is compared.
    void badBodiesAreRefusedByMemberAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // Undefined makes defaultsWith() take the member out instead of setting it.
        const QJsonValue removed(QJsonValue::Undefined);

        QTest::newRow("the example") << defaultsWith(u"max_wind_kmh"_s, 50)
                                     << u"max_wind_kmh: 50 is above the highest allowed, 38."_s;
        // Several values lie only just outside: 9.99 and 29.5 would pass as 10 and 30 if the
        // server rounded before it checked. The text is the end of the message, so the first row
        // expects "flight_height: 9.99 is below the lowest allowed, 10."
        const std::tuple<const char *, double, const char *> outOfRange[] = {
            {"flight_height", 9.99, "9.99 is below the lowest allowed, 10"},
            {"flight_height", 30.5, "30.5 is above the highest allowed, 30"},
            {"minimum_height", 7, "7 is below the lowest allowed, 8"},
            {"minimum_height", 21, "21 is above the highest allowed, 20"},
            {"follow_distance", 31, "31 is above the highest allowed, 30"},
            {"boundary_buffer", 1.5, "1.5 is below the lowest allowed, 2"},
            {"return_battery", 19, "19 is below the lowest allowed, 20"},
            {"return_battery", 95, "95 is above the highest allowed, 50"},
            {"max_wind_kmh", 5, "5 is below the lowest allowed, 15"},
            {"approval_seconds", 29.5, "29.5 is below the lowest allowed, 30"},
            {"approval_seconds", 600, "600 is above the highest allowed, 120"},
        };
        for (const auto &[member, value, reason] : outOfRange) {
            QTest::addRow("%s at %g", member, value)
                << defaultsWith(QString::fromLatin1(member), value)
                << u"%1: %2."_s.arg(QLatin1StringView(member), QLatin1StringView(reason));
        }
        // A PUT must carry all thirteen members. The settings file is treated more gently: a
        // member missing there takes its default, as aFileWithAMemberMissingKeepsTheRest() shows.
        const char *members[] = {"flight_height",    "minimum_height", "follow_distance",
                                 "boundary_buffer",  "return_battery", "max_wind_kmh",
                                 "approval_seconds", "tracking",       "alert_unknown_faces",
                                 "alert_people",     "ntfy_topic",     "snoozed_until",
                                 "arm_schedule"};
        for (const char *member : members) {
            QTest::addRow("%s missing", member)
                << defaultsWith(QString::fromLatin1(member), removed)
                << u"%1: required key is missing."_s.arg(QLatin1StringView(member));
        }
        QTest::newRow("height as text")
            << defaultsWith(u"flight_height"_s, u"25"_s) << u"flight_height: expected a number."_s;
        // Null counts as a value of the wrong type, not as a missing key.
        QTest::newRow("wind null") << defaultsWith(u"max_wind_kmh"_s, QJsonValue())
                                   << u"max_wind_kmh: expected a number."_s;
        QTest::newRow("unknown tracking") << defaultsWith(u"tracking"_s, u"psychic"_s)
                                          << u"tracking: unknown value \"psychic\"."_s;
        QTest::newRow("switches as a list")
            << defaultsWith(u"alert_people"_s, QJsonArray{u"garden"_s})
            << u"alert_people: expected an object."_s;
        QTest::newRow("a switch as text")
            << defaultsWith(u"alert_unknown_faces"_s, QJsonObject{{u"garden"_s, u"off"_s}})
            << u"alert_unknown_faces: expected true or false for camera \"garden\"."_s;
        // Camera ids are checked against the site's own cameras, and the next row shows that case
        // matters: "garden" is known, "Garden" is not.
        QTest::newRow("a camera the site lacks")
            << defaultsWith(u"alert_unknown_faces"_s, QJsonObject{{u"shed"_s, false}})
            << u"alert_unknown_faces: the site has no camera \"shed\"."_s;
        QTest::newRow("a camera id in another case")
            << defaultsWith(u"alert_people"_s, QJsonObject{{u"Garden"_s, true}})
            << u"alert_people: the site has no camera \"Garden\"."_s;
        QTest::newRow("topic as a number")
            << defaultsWith(u"ntfy_topic"_s, 7) << u"ntfy_topic: expected a string."_s;
        // The date is a good one, so only the camera can be the reason; in the next row it is the
        // other way round.
        QTest::newRow("a snooze for a camera the site lacks")
            << defaultsWith(u"snoozed_until"_s, QJsonObject{{u"shed"_s, u"2026-12-18T21:30:00Z"_s}})
            << u"snoozed_until: the site has no camera \"shed\"."_s;
        QTest::newRow("a snooze that is no date")
            << defaultsWith(u"snoozed_until"_s, QJsonObject{{u"garden"_s, u"later"_s}})
            << u"snoozed_until: expected a date-time for camera \"garden\"."_s;
        // A valid period that runs past midnight. The rows below spoil one thing each, so the
        // error can only come from that change.
        const QJsonObject nightly{{u"days"_s, QJsonArray{u"mon"_s, u"tue"_s}},
                                  {u"from"_s, u"22:00"_s},
                                  {u"to"_s, u"07:00"_s}};
        QTest::newRow("five periods") << defaultsWith(
            u"arm_schedule"_s, QJsonArray{nightly, nightly, nightly, nightly, nightly})
                                      << u"arm_schedule: 5 periods are more than the 4 allowed."_s;
        // The spoiled period comes second, behind a good one, so the message has to carry index 1,
        // counted from zero.
        QJsonObject dayless = nightly;
        dayless[u"days"_s] = QJsonArray{};
        QTest::newRow("a period without a day")
            << defaultsWith(u"arm_schedule"_s, QJsonArray{nightly, dayless})
            << u"arm_schedule[1].days: a period needs at least one day."_s;
        QJsonObject noTime = nightly;
        noTime[u"to"_s] = u"7am"_s;
        QTest::newRow("a time that is none")
            << defaultsWith(u"arm_schedule"_s, QJsonArray{noTime})
            << u"arm_schedule[0].to: \"7am\" is not a time of day (HH:mm)."_s;
        // This is valid JSON, but there is no member to blame, so the message has no name in
        // front.
        QTest::newRow("an array") << "[]"_ba << u"expected an object."_s;
        QTest::newRow("not JSON") << "{\"flight_height\": 25,"_ba << QString();
    }

    void badBodiesAreRefusedByMemberAndChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // The bad bodies are mostly defaults with one change. Starting from customised settings
        // makes a body that was kept even in part show up as a difference.
        QCOMPARE(put(Json::encode(customised())).status, 200);

        const HttpReply reply = put(body);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.header("Content-Type"), "application/json"_ba);
        if (error.isEmpty())
            QVERIFY2(reply.error().startsWith(u"not valid JSON"_s), qPrintable(reply.error()));
        else
            QCOMPARE(reply.error(), error);
        QCOMPARE(kept(), customised());
        // The first PUT made it 1; a refused one does not count.
        QCOMPARE(revision(), 1);
    }

    void theResourceAnswersGetAndPutOnlyAndTakesOnlyJson()
    {
        // The body is one that a PUT would accept, so the method alone is refused. The same holds
        // for the content type below, and kept() then proves that neither request stored anything.
        const HttpReply post = m_http->post(m_server->url(settingsPath), Json::encode(customised()));
        QCOMPARE(post.status, 405);
        QCOMPARE(post.header("Allow"), "GET, PUT"_ba);
        QCOMPARE(post.error(), u"/api/app/v1/settings only answers GET and PUT requests."_s);

        const HttpReply form = put(Json::encode(customised()), "text/plain"_ba);
        QCOMPARE(form.status, 415);
        QCOMPARE(kept(), SafetySettings());
        QCOMPARE(revision(), 0);
    }

    // Arming is a command of the app API too, in any phase and for no mission.
    void armAndDisarmAreCommandsOfTheAppApi()
    {
        QCOMPARE(m_http->post(m_server->url(commandPath), commandBody(u"disarm"_s)).status, 200);
        LiveState state = fetchLiveState(*m_http, *m_server);
        QVERIFY(!state.armed);
        QCOMPARE(state.notices.first().text,
                 u"System disarmed \u2014 detections will be logged only"_s);
        QCOMPARE(state.notices.first().level, Notice::Level::caution);

        QCOMPARE(m_http->post(m_server->url(u"/api/sim/v1/trigger"), R"({"scenario":"garden"})"_ba)
                     .status,
                 200);
        // The trigger is accepted while the system is disarmed, but the drone stays docked.
        QCOMPARE(fetchLiveState(*m_http, *m_server).phase, Phase::docked);

        QCOMPARE(m_http->post(m_server->url(commandPath), commandBody(u"arm"_s)).status, 200);
        state = fetchLiveState(*m_http, *m_server);
        QVERIFY(state.armed);
        QCOMPARE(state.notices.first().text, u"System armed"_s);
        QCOMPARE(state.notices.first().level, Notice::Level::good);
        // Arming an armed system is no error. It is answered with 200 and adds another notice,
        // which is why the list is one longer than after the first arm.
        QCOMPARE(m_http->post(m_server->url(commandPath), commandBody(u"arm"_s)).status, 200);
        QCOMPARE(fetchLiveState(*m_http, *m_server).notices.first().text, u"System armed"_s);
        QCOMPARE(fetchLiveState(*m_http, *m_server).notices.size(), state.notices.size() + 1);
    }

    // There are two ways to disarm, one in the app API and one for controlling the simulator, and
    // both have to reach the settings file.
    void aRestartKeepsTheSettingsTheRevisionAndTheArming_data()
    {
        QTest::addColumn<QString>("disarmedBy");
        QTest::newRow("the command") << commandPath.toString();
        QTest::newRow("the control resource") << armedPath.toString();
    }

    void aRestartKeepsTheSettingsTheRevisionAndTheArming()
    {
        QFETCH(QString, disarmedBy);
        QTemporaryDir data;
        const QStringList options{u"--data"_s, data.path()};
        m_server = std::make_unique<ServerProcess>(options);
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
        QCOMPARE(put(Json::encode(customised())).status, 200);
        // The two resources take different bodies: the control resource a true or false member,
        // the command resource a word with its ids.
        const QByteArray disarm =
            disarmedBy == armedPath ? R"({"armed":false})"_ba : commandBody(u"disarm"_s);
        QCOMPARE(m_http->post(m_server->url(disarmedBy), disarm).status, 200);

        // Read while the server is still running, so the file must be up to date once the disarm
        // is answered and not only after a shutdown. If the file cannot be opened the object is
        // empty and the checks below fail.
        const QJsonObject file = object([&] {
            QFile f(data.filePath(u"settings.json"_s));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        QCOMPARE(file[u"armed"_s], QJsonValue(false));
        // The PUT moved the revision to 1 and the disarming left it there: arming is kept in the
        // same file but is not one of the settings the revision counts.
        QCOMPARE(file[u"settings_revision"_s].toInteger(), 1);
        QCOMPARE(file[u"settings"_s].toObject()[u"flight_height"_s].toDouble(), 25.0);
        // Written atomically: nothing of the write is left beside the file (the identity and
        // the pairings live there too).
        const QStringList files = QDir(data.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(files.contains(u"settings.json"_s), qPrintable(files.join(u", "_s)));
        for (const QString &name : files)
            QVERIFY2(!name.startsWith(u"settings.json."_s), qPrintable(name));

        m_server = std::make_unique<ServerProcess>(options);
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
        QCOMPARE(kept(), customised());
        QCOMPARE(revision(), 1);
        QVERIFY(!fetchLiveState(*m_http, *m_server).armed);
        // A server that could not use the file would say so here, as the broken-file test below
        // shows; silence means the file was read as written.
        QVERIFY(m_server->standardError().isEmpty());
    }

    // The second column is a piece of text that the line on standard error has to contain.
    void aBrokenFileIsKeptAsideWithOneLineAndTheDefaultsAreUsed_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("why");
        QTest::newRow("cut short")
            << "{\"armed\":false,\"settings\":{\"flight_"_ba << u"not valid JSON"_s;
        QTest::newRow("a wrong type")
            << R"({"armed":"no"})"_ba << u"armed: expected true or false"_s;
        // Values in the file are held to the same limits as those in a PUT, with the same message.
        QTest::newRow("a value it would refuse")
            << R"({"settings":{"max_wind_kmh":50}})"_ba
            << u"max_wind_kmh: 50 is above the highest allowed, 38."_s;
    }

    void aBrokenFileIsKeptAsideWithOneLineAndTheDefaultsAreUsed()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, why);
        QTemporaryDir data;
        QFile file(data.filePath(u"settings.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing flushes the contents to disk before the server starts and reads them.
        file.close();

        m_server = std::make_unique<ServerProcess>(QStringList{u"--data"_s, data.path()});
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
        QCOMPARE(kept(), SafetySettings());
        // The cut-short row says "armed":false before it breaks off, yet the server comes up
        // armed: nothing is rescued from a broken file.
        QVERIFY(fetchLiveState(*m_http, *m_server).armed);

        // The broken file is renamed with its bytes untouched, so that its contents can still be
        // recovered by hand, and nothing new is written under the old name at start.
        const QStringList aside =
            QDir(data.path()).entryList({u"settings.json.broken-*"_s}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        // This local variable hides the method kept() for the rest of the test, so the settings
        // have to be compared before this point.
        QFile kept(data.filePath(aside.front()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);
        QVERIFY(!QFile::exists(data.filePath(u"settings.json"_s)));

        // Standard error arrives from another process with some delay, so wait for a complete line
        // before counting lines.
        QTRY_VERIFY(m_server->standardError().endsWith('\n'));
        const QString err = QString::fromUtf8(m_server->standardError());
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY2(err.startsWith(u"corvane-server: "_s) && err.contains(why)
                     && err.contains(aside.front()),
                 qPrintable(err));
    }

    // A missing member is no reason to set the file aside. The height and the arming are taken
    // from it, the other settings get their defaults, and the absent revision reads as 0.
    void aFileWithAMemberMissingKeepsTheRest()
    {
        QTemporaryDir data;
        QFile file(data.filePath(u"settings.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"armed":false,"settings":{"flight_height":22}})"_ba);
        file.close();

        m_server = std::make_unique<ServerProcess>(QStringList{u"--data"_s, data.path()});
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
        SafetySettings expected;
        expected.flightHeight = 22;
        QCOMPARE(kept(), expected);
        QVERIFY(!fetchLiveState(*m_http, *m_server).armed);
        QCOMPARE(revision(), 0);
    }

    // For an accepted row the state must show the new value; for a refused one it must still show
    // the old.
    void theWindAndTheChargeCanBeSetForTrials_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("wind") << u"/api/sim/v1/wind"_s << R"({"wind_kmh":21.5})"_ba << 200;
        QTest::newRow("wind past the simulator's")
            << u"/api/sim/v1/wind"_s << R"({"wind_kmh":40})"_ba << 400;
        QTest::newRow("wind as text")
            << u"/api/sim/v1/wind"_s << R"({"wind_kmh":"calm"})"_ba << 400;
        QTest::newRow("charge") << u"/api/sim/v1/battery"_s << R"({"battery":51})"_ba << 200;
        QTest::newRow("charge past full")
            << u"/api/sim/v1/battery"_s << R"({"battery":101})"_ba << 400;
        QTest::newRow("charge missing") << u"/api/sim/v1/battery"_s << R"({})"_ba << 400;
    }

    void theWindAndTheChargeCanBeSetForTrials()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Needed for the refused rows, where the value must be the same after the request as
        // before it.
        const LiveState before = fetchLiveState(*m_http, *m_server);
        const HttpReply reply = m_http->post(m_server->url(path), body);
        QCOMPARE(reply.status, status);
        const LiveState after = fetchLiveState(*m_http, *m_server);
        const bool wind = path.endsWith(u"wind"_s);
        // A body with text or without the member gives 0 here, which does no harm because refused
        // rows do not use the value.
        const double value = object(body).value(wind ? u"wind_kmh"_s : u"battery"_s).toDouble();
        const double shown = wind ? after.windKmh : after.drone.battery;
        // The wind drifts and a docked drone charges, by a hair between two requests.
        if (status == 200) {
            // At the charging rate of 0.04 points a simulated second, a margin of 0.1 covers 2.5
            // simulated seconds between the requests.
            QVERIFY2(qAbs(shown - value) < 0.1, qPrintable(QString::number(shown)));
        } else {
            QVERIFY(!reply.error().isEmpty());
            QVERIFY(qAbs(shown - (wind ? before.windKmh : before.drone.battery)) < 0.1);
        }
    }

    void theDataFolderIsUnderXdgDataHomeByDefault()
    {
        // The test deletes this folder at its start and at its end, so XDG_DATA_HOME must be set,
        // and to a place meant for tests.
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + u"/corvane-server"_s;
        // Without this, a settings file left by an earlier run would satisfy the check for its
        // existence.
        QDir(folder).removeRecursively();
        m_server =
            std::make_unique<ServerProcess>(QStringList{}, 0, ServerProcess::Paired::yes,
                                            ServerProcess::Data::environment);
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
        QCOMPARE(put(Json::encode(customised())).status, 200);
        QVERIFY(QFile::exists(folder + u"/settings.json"_s));
        // The server is stopped before the folder goes, so that it cannot write into it during or
        // after the removal.
        m_server.reset();
        QDir(folder).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(tst_server_settings)
#include "tst_server_settings.moc"
