/*
 * Checks the server's HTTP API from outside, against a real server process that init() starts anew
 * for each test and each data row. A typical test brings the server into a known phase, sends one
 * request, checks status, headers and error text, then reads the state again to see whether the
 * request took effect. That second read matters because a reply alone does not show what changed:
 * a 200 can go with an unchanged phase, and a refusal must leave the state alone. Table-driven
 * tests take their rows from the function of the same name ending in _data. The last test needs no
 * request and decodes the example in the API document instead.
 */
#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerState.h"
#include "model/JsonCoding.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Lets Phase be a column type: addColumn and QFETCH carry values through Qt's meta-type system.
Q_DECLARE_METATYPE(Phase)

namespace {

constexpr QStringView statePath = u"/api/app/v1/state";
constexpr QStringView commandPath = u"/api/app/v1/command";
constexpr QStringView triggerPath = u"/api/sim/v1/trigger";
constexpr QStringView armedPath = u"/api/sim/v1/armed";

// Builds a well-formed command with a new id on each call. A null missionId is written as an empty
// string, so the member is still present, which the server requires: leaving it out is a 400,
// while an empty one means whichever mission is current.
QByteArray commandBody(const QString &word, const QString &missionId)
{
    return QJsonDocument(QJsonObject{{u"command"_s, word},
                                     {u"mission_id"_s, missionId},
                                     {u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}})
        .toJson(QJsonDocument::Compact);
}

// Why a document did not decode, for a failure message; empty when it did.
template <typename T>
QByteArray problem(const Decoded<T> &decoded)
{
    // error() is read only after a failure. The check is needed because QVERIFY2 can evaluate its
    // message even when its condition holds.
    return decoded ? QByteArray() : decoded.error().description().toUtf8();
}

} // namespace

// The private slots are what Qt Test runs. It calls init and cleanup around each run and treats
// the _data slots as tables, so a new helper belongs in the plain private section above them.
class tst_server_api : public QObject {
    Q_OBJECT

private:
    // Declared before the client, so that even without cleanup() the client is destroyed first.
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<HttpClient> m_http;

    // Asks the server again on every call, so two calls can be compared as before and after. Works
    // only between init() and cleanup(), and ends the whole test program if the state cannot be
    // fetched or decoded.
    LiveState state() { return fetchLiveState(*m_http, *m_server); }

    // Raises the driveway alert; the mission it starts waits a minute for approval.
    QString raiseAlert()
    {
        // Uses qFatal further down because QVERIFY leaves the function with a bare return, which
        // does not compile in one that returns a QString.
        const HttpReply reply =
            m_http->post(m_server->url(triggerPath), R"({"scenario":"driveway"})"_ba);
        if (reply.status != 200)
            qFatal("trigger answered %d", reply.status);
        // The id comes from a separate read of the state, not from the trigger's reply. It is
        // empty if no mission started, so a caller that depends on it should check the id or the
        // phase.
        return state().missionId.value_or(QString());
    }

private Q_SLOTS:
    // Runs before each data row too, so a row never sees what an earlier one did. That is why the
    // rows can count on a docked, armed server without notices, and can share one fixed command
    // id.
    void init()
    {
        m_server = std::make_unique<ServerProcess>();
        // A failure here keeps the test function from running, so the tests need not check for a
        // missing server themselves.
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http = std::make_unique<HttpClient>(*m_server);
    }

    void cleanup()
    {
        // The client was made from the server, so it goes first; resetting the server then ends
        // the process.
        m_http.reset();
        m_server.reset();
    }

    void stateDocumentDecodesAndCarriesTheVersion()
    {
        const HttpReply reply = m_http->get(m_server->url(statePath));
        QCOMPARE(reply.status, 200);
        // CORVANE_VERSION has to be defined as a string literal when this is built, and must match
        // the version the server was built with.
        QCOMPARE(reply.header("X-Corvane-Version"), QByteArray(CORVANE_VERSION));
        QCOMPARE(reply.header("Content-Type"), "application/json"_ba);

        const Decoded<LiveState> decoded = Json::decodeLiveState(reply.body, JsonForm::wire);
        QVERIFY2(decoded.ok(), problem(decoded).constData());
        // From here on the values are those of a server nobody has touched. Other tests build on
        // them, for instance by taking docked to mean that nothing happened.
        QCOMPARE(decoded.value().phase, Phase::docked);
        QVERIFY(decoded.value().armed);
        QCOMPARE(decoded.value().site, Site::demo());
        QCOMPARE(decoded.value().trackingMode, u"own"_s);
    }

    // Reads the JSON by its raw keys first, since a decoded LiveState would show the values but
    // not how the keys were spelled.
    void alertStateCarriesItsMissionUnderSnakeCaseKeys()
    {
        const QString missionId = raiseAlert();
        QVERIFY(missionId.startsWith(u"M-"_s));

        const HttpReply reply = m_http->get(m_server->url(statePath));
        const QJsonObject raw = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(raw.value(u"mission_id"_s).toString(), missionId);
        QVERIFY(raw.value(u"approval_deadline"_s).isString());
        QCOMPARE(raw.value(u"visitor"_s).toObject().value(u"camera_id"_s).toString(),
                 u"driveway"_s);
        // The camel-case spelling must not appear beside the other one.
        QVERIFY(!raw.contains(u"missionId"_s));

        const LiveState alert = state();
        QCOMPARE(alert.phase, Phase::awaitingApproval);
        // Both times are optional, so they are checked before the next line dereferences them.
        QVERIFY(alert.missionStart && alert.approvalDeadline);
        // Measured between two times the server itself reports, so a slow test machine does not
        // affect the result.
        QCOMPARE(alert.missionStart->secsTo(*alert.approvalDeadline), 60);
        QCOMPARE(alert.notices.front().text, u"Driveway camera: someone you don't know"_s);
    }

    // Each row gives the command, the id it is sent with, and the status and phase that must
    // follow. The status tells whether the mission id was acceptable, not whether the command did
    // anything.
    void commandsActOnlyOnTheCurrentMission_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("missionId"); // "current" stands for the alert's own id
        QTest::addColumn<int>("status");
        QTest::addColumn<Phase>("phase");

        QTest::newRow("approve for the current mission")
            << u"approve"_s << u"current"_s << 200 << Phase::launching;
        // An empty id is not tied to a mission, so it approves the one that is waiting.
        QTest::newRow("approve without a mission id")
            << u"approve"_s << QString() << 200 << Phase::launching;
        // An approval meant for some other mission must not launch this one: 409, and the alert
        // goes on waiting.
        QTest::newRow("approve for another mission")
            << u"approve"_s << u"M-nope"_s << 409 << Phase::awaitingApproval;
        QTest::newRow("ignore for another mission")
            << u"ignore"_s << u"M-1"_s << 409 << Phase::awaitingApproval;
        // Nothing is on hold, so resume has no effect, yet the answer is still 200 because the id
        // is right.
        QTest::newRow("a command that does not fit the phase")
            << u"resume"_s << u"current"_s << 200 << Phase::awaitingApproval;
        QTest::newRow("ignore dismisses the alert")
            << u"ignore"_s << u"current"_s << 200 << Phase::docked;
    }

    void commandsActOnlyOnTheCurrentMission()
    {
        QFETCH(QString, word);
        QFETCH(QString, missionId);
        QFETCH(int, status);
        QFETCH(Phase, phase);

        // The alert has to come first: its id is known only now, and the placeholder is swapped
        // for it when the body is built.
        const QString current = raiseAlert();
        const HttpReply reply =
            m_http->post(m_server->url(commandPath),
                        commandBody(word, missionId == u"current"_s ? current : missionId));
        QCOMPARE(reply.status, status);
        // The refused rows carry a literal id, so the column's text is exactly what was sent and
        // must turn up in the message.
        if (status != 200)
            QVERIFY(reply.error().contains(missionId));
        QCOMPARE(state().phase, phase);
    }

    // Complements the table above: with no alert raised there is no current mission, so a named
    // mission cannot match and the server answers 409 instead of ignoring the command.
    void commandForAMissionWhileNoneRunsIsAConflict()
    {
        const HttpReply reply =
            m_http->post(m_server->url(commandPath), commandBody(u"hold"_s, u"M-123"_s));
        QCOMPARE(reply.status, 409);
        QVERIFY(!reply.error().isEmpty());
        QCOMPARE(state().phase, Phase::docked);
    }

    // Most rows take a valid approval and spoil one thing, so the status can be traced to that one
    // cause. 400 is for a body that is not a proper command, 415 for a content type other than
    // JSON, whatever the body says.
    void malformedCommandsAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");

        const QByteArray json = "application/json"_ba;
        QTest::newRow("unknown command word")
            << R"({"command":"fly","mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        // The wire has its own words for commands; the camel-case name is not accepted in their
        // place.
        QTest::newRow("case name instead of the wire word")
            << R"({"command":"returnHome","mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        QTest::newRow("word in upper case")
            << R"({"command":"APPROVE","mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        QTest::newRow("mission id missing")
            << R"({"command":"approve","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json
            << 400;
        QTest::newRow("command id missing") << R"({"command":"approve","mission_id":""})"_ba
                                            << json << 400;
        QTest::newRow("mission id null")
            << R"({"command":"approve","mission_id":null,"id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        QTest::newRow("command not a string")
            << R"({"command":1,"mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        QTest::newRow("array") << R"(["approve",""])"_ba << json << 400;
        QTest::newRow("bare string") << R"("approve")"_ba << json << 400;
        QTest::newRow("broken JSON") << R"({"command":"approve",)"_ba << json << 400;
        QTest::newRow("empty body") << QByteArray() << json << 400;
        // The _ba literal keeps its full length, so the zero byte and what follows are sent: five
        // bytes in all. A QByteArray made from a plain char pointer would stop after two.
        QTest::newRow("binary") << "\xff\xfe\x00\x01{"_ba << json << 400;
        // Depending on which of the two a parser keeps, this would dismiss the alert or launch, so
        // the request is refused as ambiguous.
        QTest::newRow("command named twice")
            << R"({"command":"ignore","command":"approve","mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        // Both spellings count as the same member here, so comparing the exact key texts would not
        // be enough to notice the repetition.
        QTest::newRow("mission id named twice, in either spelling")
            << R"({"command":"approve","mission_id":"","missionId":"M-1","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba << json << 400;
        // The body is a valid approval and would launch if sent as JSON; the content type alone
        // gets it refused.
        QTest::newRow("sent as plain text") << R"({"command":"approve","mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba
                                            << "text/plain"_ba << 415;
        QTest::newRow("sent as a form") << R"({"command":"approve","mission_id":"","id":"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"})"_ba
                                        << "application/x-www-form-urlencoded"_ba << 415;
    }

    void malformedCommandsAreRefusedAndChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);

        // An alert is raised first so that a wrongly accepted command would show: approve would
        // move the phase to launching, ignore back to docked. On a docked server many of these
        // bodies would change nothing anyway.
        raiseAlert();
        const LiveState before = state();
        const HttpReply reply = m_http->post(m_server->url(commandPath), body, contentType);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("Content-Type"), "application/json"_ba);
        // The error must be a single line of text ending in a full stop. An empty error fails as
        // well, since at least one character has to come before the stop.
        QVERIFY2(QRegularExpression(u"^[^\n]+\\.$"_s).match(reply.error()).hasMatch(),
                 qPrintable(reply.error()));
        // The same mission id shows that the alert was not replaced by another, and the same
        // number of notices that the refusal was not logged in the app.
        const LiveState after = state();
        QCOMPARE(after.phase, Phase::awaitingApproval);
        QCOMPARE(after.missionId, before.missionId);
        QCOMPARE(after.notices.size(), before.notices.size());
    }

    // The media type is compared without regard to case, and what follows the semicolon does not
    // count. The launch shows that the body was really read.
    void jsonWithParametersInTheContentTypeIsAccepted()
    {
        raiseAlert();
        const HttpReply reply =
            m_http->post(m_server->url(commandPath), commandBody(u"approve"_s, QString()),
                        "Application/JSON; charset=utf-8"_ba);
        QCOMPARE(reply.status, 200);
        QCOMPARE(state().phase, Phase::launching);
    }

    // Paths must match exactly, including the version and the absence of a trailing slash. A known
    // path with the wrong method gives 405 and names the right one in Allow; for an unknown path
    // there is none to name, so those rows expect Allow to be empty.
    void unknownPathsAndWrongMethodsAnswerWithAJsonError_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("allow");

        QTest::newRow("unknown resource") << "GET"_ba << u"/api/app/v1/nope"_s << 404 << ""_ba;
        QTest::newRow("root") << "GET"_ba << u"/"_s << 404 << ""_ba;
        QTest::newRow("other API version") << "GET"_ba << u"/api/app/v2/state"_s << 404 << ""_ba;
        QTest::newRow("trailing slash") << "GET"_ba << u"/api/app/v1/state/"_s << 404 << ""_ba;
        QTest::newRow("post to state") << "POST"_ba << u"/api/app/v1/state"_s << 405 << "GET"_ba;
        QTest::newRow("delete state") << "DELETE"_ba << u"/api/app/v1/state"_s << 405 << "GET"_ba;
        QTest::newRow("get command") << "GET"_ba << u"/api/app/v1/command"_s << 405 << "POST"_ba;
        QTest::newRow("put trigger") << "PUT"_ba << u"/api/sim/v1/trigger"_s << 405 << "POST"_ba;
        QTest::newRow("get armed") << "GET"_ba << u"/api/sim/v1/armed"_s << 405 << "POST"_ba;
        QTest::newRow("post history") << "POST"_ba << u"/api/sim/v1/history"_s << 405 << "GET"_ba;
    }

    void unknownPathsAndWrongMethodsAnswerWithAJsonError()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, allow);

        // Every row sends a valid trigger body, even with GET. If PUT on the trigger path were
        // handled like POST, an alert would start and the phase check at the end would fail.
        const HttpReply reply = m_http->send(method, m_server->url(path),
                                            R"({"scenario":"driveway"})"_ba, "application/json"_ba);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("Content-Type"), "application/json"_ba);
        QCOMPARE(reply.header("Allow"), allow);
        QVERIFY(!reply.error().isEmpty());
        QCOMPARE(state().phase, Phase::docked);
    }

    void armingLogsItsNoticeEvenWhenNothingChanges()
    {
        // One request and what the state must show right after it.
        struct Step {
            QByteArray body;
            bool armed;
            QString text;
            Notice::Level level;
        };
        const QString disarmed = u"System disarmed \u2014 detections will be logged only"_s;
        // Each request appears twice in a row; the second changes nothing but must still log. The
        // steps share one server, so their order matters.
        const QList<Step> steps = {
            {R"({"armed":false})"_ba, false, disarmed, Notice::Level::caution},
            {R"({"armed":false})"_ba, false, disarmed, Notice::Level::caution},
            {R"({"armed":true})"_ba, true, u"System armed"_s, Notice::Level::good},
            {R"({"armed":true})"_ba, true, u"System armed"_s, Notice::Level::good},
        };
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const HttpReply reply = m_http->post(m_server->url(armedPath), steps[i].body);
            QCOMPARE(reply.status, 200);
            const LiveState now = state();
            QCOMPARE(now.armed, steps[i].armed);
            // The log starts empty and grows by one per request: after the repeated disarming, at
            // i = 1, there must be two notices. The newest is at the front.
            QCOMPARE(now.notices.size(), i + 1);
            QCOMPARE(now.notices.front().text, steps[i].text);
            QCOMPARE(now.notices.front().level, steps[i].level);
        }
    }

    // Both control paths share one rule: values must have the right JSON type and are not
    // converted, so the text "false" and the number 0 are no substitute for false.
    void controlRequestsWithBadBodiesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("unknown scenario") << triggerPath.toString() << R"({"scenario":"pool"})"_ba;
        // Scenarios are chosen by their id; the title is not accepted.
        QTest::newRow("scenario title")
            << triggerPath.toString() << R"({"scenario":"Visitor on the driveway"})"_ba;
        QTest::newRow("scenario not a string") << triggerPath.toString() << R"({"scenario":1})"_ba;
        QTest::newRow("no scenario") << triggerPath.toString() << "{}"_ba;
        QTest::newRow("trigger not JSON") << triggerPath.toString() << "driveway"_ba;
        QTest::newRow("armed as text") << armedPath.toString() << R"({"armed":"false"})"_ba;
        QTest::newRow("armed as number") << armedPath.toString() << R"({"armed":0})"_ba;
        QTest::newRow("armed missing") << armedPath.toString() << "{}"_ba;
        QTest::newRow("armed array") << armedPath.toString() << "[false]"_ba;
        QTest::newRow("armed named twice")
            << armedPath.toString() << R"({"armed":true,"armed":false})"_ba;
        // The scenario is valid and the repeated name sits inside an array in a member the trigger
        // has no use for, so this shows that the whole document is searched for repeats, not just
        // its top level.
        QTest::newRow("a member named twice deeper down")
            << triggerPath.toString() << R"({"scenario":"garden","more":[{"a":1,"a":2}]})"_ba;
    }

    // The server repeats a client's value in its errors, escaped and cut to 80 characters plus an
    // ellipsis. Each row sends something far longer than that, most with control characters, and
    // gives the full message expected.
    void aClientsValueIsQuotedShortAndOnOneLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        const QString sent = u"M-\n\u001b[2J"_s + QString(1000, u'x');
        // The limit counts characters as sent, before escaping. The start of the value is 7
        // characters (M, -, newline, escape, [, 2, J), leaving room for 73 of the x; escaped,
        // those 7 take up 13 places, so the text shown is longer than 80.
        const QString echoed = u"M-\\n\\u001b[2J"_s + QString(80 - 7, u'x') + u'\u2026';
        QTest::newRow("a mission id")
            << commandPath.toString()
            << QJsonDocument(QJsonObject{{u"command"_s, u"hold"_s},
                                         {u"mission_id"_s, sent},
                                         {u"id"_s, u"5a3b0a0e-9d4c-4e61-8f0e-2b6f1f0c7d11"_s}})
                   .toJson(QJsonDocument::Compact)
            << 409 << u"Mission %1 is not the current mission; none is running."_s.arg(echoed);
        QTest::newRow("a camera id")
            << u"/api/sim/v1/camera"_s
            << QJsonDocument(QJsonObject{{u"id"_s, sent}, {u"online"_s, false}})
                   .toJson(QJsonDocument::Compact)
            << 404
            << u"No camera has the id \"%1\"; the site's are \"driveway\", \"front\", \"garden\"."_s
                   .arg(echoed);
        // The command's id is left out too, but the message is about the word, so the word is what
        // gets reported.
        QTest::newRow("a command word")
            << commandPath.toString()
            << QJsonDocument(QJsonObject{{u"command"_s, sent}, {u"mission_id"_s, u""_s}})
                   .toJson(QJsonDocument::Compact)
            << 400 << u"Not a command request \u2014 command: unknown value \"%1\"."_s.arg(echoed);
        // Written by hand, since a QJsonObject cannot hold two members of one name. Only the first
        // 80 characters of the key are shown: the k and 79 of the x.
        const QString key = u"k"_s + QString(1000, u'x');
        QTest::newRow("a member named twice")
            << commandPath.toString()
            << "{\"command\":\"hold\",\"mission_id\":\"\",\""_ba + key.toUtf8() + "\":1,\""_ba
                   + key.toUtf8() + "\":2}"_ba
            << 400
            << u"The request body names the member \"k%1\u2026\" more than once."_s.arg(
                   QString(79, u'x'));
        // "/nope" and the newline make 6 characters, which leaves 74 of the p.
        QTest::newRow("a path") << u"/nope\n"_s + QString(1000, u'p') << QByteArray("{}") << 404
                                << u"There is no resource at /nope\\n%1\u2026."_s.arg(
                                       QString(80 - 6, u'p'));
    }

    void aClientsValueIsQuotedShortAndOnOneLine()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);

        const HttpReply reply = m_http->post(m_server->url(path), body);
        QCOMPARE(reply.status, status);
        // Compares the whole text, so rewording one of these messages in the server means changing
        // its row here.
        QCOMPARE(reply.error(), error);
    }

    // Takes its rows from the _data function further up; Qt Test pairs the two by name, not by
    // position.
    void controlRequestsWithBadBodiesAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);

        const HttpReply reply = m_http->post(m_server->url(path), body);
        QCOMPARE(reply.status, 400);
        QVERIFY(!reply.error().isEmpty());
        const LiveState after = state();
        QCOMPARE(after.phase, Phase::docked);
        // A server starts armed, so an accepted "armed": false would show here.
        QVERIFY(after.armed);
        // Catches what the two checks before it cannot: arming an armed system changes no state
        // but does log a notice, so an empty log shows that no arming request got through.
        QVERIFY(after.notices.isEmpty());
    }

    // Keeps the API document in step with the decoder: a field renamed in only one of them can
    // make this fail.
    void documentedExampleStateIsAStateTheAppDecodes()
    {
        // CORVANE_SOURCE_DIR must be set when the test runs. If it is not, the path becomes
        // "/docs/APP_API.md", and the failure message shows that.
        QFile doc(qEnvironmentVariable("CORVANE_SOURCE_DIR") + u"/docs/APP_API.md"_s);
        QVERIFY2(doc.open(QIODevice::ReadOnly), qPrintable(doc.fileName()));
        const QString text = QString::fromUtf8(doc.readAll());
        // Takes the first json block after the heading. Both lazy matches are needed: a greedy one
        // would run on to a later block or closing fence. The option lets the dot cross line ends.
        const QRegularExpressionMatch example =
            QRegularExpression(u"## Example state document.*?```json\n(.*?)```"_s,
                               QRegularExpression::DotMatchesEverythingOption)
                .match(text);
        QVERIFY(example.hasMatch());
        const Decoded<LiveState> decoded =
            Json::decodeLiveState(example.captured(1).toUtf8(), JsonForm::wire);
        QVERIFY2(decoded.ok(), problem(decoded).constData());
        // A docked state would decode too, so this makes sure the example shows the fuller case,
        // with a mission and a visitor.
        QVERIFY(decoded.value().missionId && decoded.value().visitor);
    }
};

// Sets up an application object without a GUI, so the tests run on a machine with no display. The
// moc file is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_server_api)
#include "tst_server_api.moc"
