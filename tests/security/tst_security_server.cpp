// The attacker's side of corvane-server, tried as another device on the network would (127.0.0.2
// stands for it): requests without a valid token, addressed to another host or sent by a web
// page, plain HTTP to the TLS port, guessing the pairing code, relaying or replaying a pairing,
// and a command sent twice.

#include "HttpClient.h"
#include "RawConnection.h"
#include "SecurityRig.h"
#include "ServerFolder.h"
#include "ServerIdentity.h"
#include "ServerProcess.h"
#include "TlsRelay.h"
#include "model/JsonCoding.h"
#include "pairing/PairingProtocol.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace SecurityRig;
using FailureKind = PairingExchange::Failure::Kind;

namespace {

const QHostAddress anotherDevice(u"127.0.0.2"_s);

QByteArray request(const QByteArray &method, const QByteArray &path, const QByteArray &headers,
                   const QByteArray &body = {})
{
    QByteArray bytes = method + ' ' + path + " HTTP/1.1\r\n" + headers;
    if (!body.isEmpty() || method == "POST" || method == "PUT") {
        bytes += "Content-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n";
    }
    return bytes + "\r\n" + body;
}

// The answer to one request sent from another device.
QByteArray answerFromAnotherDevice(const ServerProcess &server, const QByteArray &bytes)
{
    RawConnection connection(server.port(), RawConnection::Security::tls, anotherDevice);
    if (!connection.isConnected() || !connection.write(bytes))
        return {};
    return connection.readAnswer();
}

QByteArray commandBody(const QString &word, const QUuid &id = QUuid::createUuid())
{
    return Json::encode(CommandRequest{fromRaw<Command>(word).value(), QString(), id});
}

LiveState stateOf(const ServerProcess &server)
{
    const HttpReply reply = HttpClient(server).get(server.url(u"/api/app/v1/state"));
    return Json::decodeLiveState(reply.body, JsonForm::wire).value();
}

} // namespace

class SecurityServerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsWithoutAValidTokenAreRefusedEverywhere_data();
    void requestsWithoutAValidTokenAreRefusedEverywhere();
    void anotherHostOrAWebPageIsRefused_data();
    void anotherHostOrAWebPageIsRefused();
    void plainHttpToTheTlsPortGetsNoAnswer();
    void plainHttpOnLoopbackStillWantsTheToken();
    void aWrongCodeFiveTimesKillsTheCode();
    void aRelayInTheMiddleOfPairingFailsOnBothSides();
    void aReplayedPairingExchangeFails();
    void aCommandIdSentTwiceActsOnce();
    void theServersFilesAreItsUsersAloneAndHoldNoToken();
};

void SecurityServerTest::requestsWithoutAValidTokenAreRefusedEverywhere_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    const QByteArray hold = commandBody(u"hold"_s);
    QTest::newRow("state") << "GET"_ba << "/api/app/v1/state"_ba << QByteArray();
    QTest::newRow("command") << "POST"_ba << "/api/app/v1/command"_ba << hold;
    QTest::newRow("settings") << "GET"_ba << "/api/app/v1/settings"_ba << QByteArray();
    QTest::newRow("settings changed") << "PUT"_ba << "/api/app/v1/settings"_ba << "{}"_ba;
    QTest::newRow("history") << "GET"_ba << "/api/app/v1/history"_ba << QByteArray();
    QTest::newRow("snapshot") << "GET"_ba << "/api/app/v1/snapshot?camera=driveway"_ba
                              << QByteArray();
    QTest::newRow("trigger") << "POST"_ba << "/api/sim/v1/trigger"_ba
                             << R"({"scenario":"driveway"})"_ba;
    QTest::newRow("arming") << "POST"_ba << "/api/sim/v1/armed"_ba << R"({"armed":false})"_ba;
    QTest::newRow("camera") << "POST"_ba << "/api/sim/v1/camera"_ba
                            << R"({"id":"garden","online":false})"_ba;
    QTest::newRow("control history") << "GET"_ba << "/api/sim/v1/history"_ba << QByteArray();
    QTest::newRow("nowhere") << "GET"_ba << "/api/app/v1/nope"_ba << QByteArray();
}

void SecurityServerTest::requestsWithoutAValidTokenAreRefusedEverywhere()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);

    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    const QByteArray revoked = server.addPairing(u"Old laptop"_s);
    QVERIFY(!revoked.isEmpty());
    const ServerProcess::Finished revoking = ServerProcess::run(
        {u"--data"_s, server.dataFolder(), u"--revoke"_s, pairingIdOf(server, u"Old laptop"_s)});
    QCOMPARE(revoking.exitCode, 0);
    const LiveState before = stateOf(server);

    const QByteArray host = "Host: 127.0.0.1\r\n";
    const QList<std::pair<const char *, QByteArray>> attempts = {
        {"no token", host},
        {"wrong token",
         host + "Authorization: " + PairingProtocol::bearer(QByteArray(32, 'w')) + "\r\n"},
        {"revoked token", host + "Authorization: " + PairingProtocol::bearer(revoked) + "\r\n"},
        {"not a bearer token", host + "Authorization: Basic dGVzdDp0ZXN0\r\n"},
    };
    for (const auto &[what, headers] : attempts) {
        const QByteArray answer = answerFromAnotherDevice(server, request(method, path, headers, body));
        QVERIFY2(RawConnection::status(answer) == 401, qPrintable(u"%1: %2"_s.arg(
                                                          QString::fromLatin1(what),
                                                          QString::fromUtf8(answer.left(200)))));
        QCOMPARE(RawConnection::header(answer, "WWW-Authenticate"), "Bearer realm=\"corvane\""_ba);
        QVERIFY(answer.contains("pair it again."));
    }
    // Nothing was done: no alert, no disarming, no camera offline.
    const LiveState after = stateOf(server);
    QCOMPARE(after.phase, before.phase);
    QCOMPARE(after.armed, before.armed);
    QCOMPARE(after.notices, before.notices);
    QCOMPARE(after.site.cameras, before.site.cameras);
}

void SecurityServerTest::anotherHostOrAWebPageIsRefused_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    const QByteArray trigger = R"({"scenario":"driveway"})"_ba;
    QTest::newRow("rebound host, state")
        << "Host: evil.example\r\n"_ba << "/api/app/v1/state"_ba << QByteArray();
    QTest::newRow("rebound host with a port, trigger")
        << "Host: evil.example:8765\r\n"_ba << "/api/sim/v1/trigger"_ba << trigger;
    QTest::newRow("no host") << QByteArray() << "/api/app/v1/state"_ba << QByteArray();
    QTest::newRow("a web page's origin")
        << "Host: 127.0.0.1\r\nOrigin: https://evil.example\r\n"_ba << "/api/sim/v1/trigger"_ba
        << trigger;
    QTest::newRow("this server's own origin")
        << "Host: 127.0.0.1\r\nOrigin: https://127.0.0.1\r\n"_ba << "/api/app/v1/state"_ba
        << QByteArray();
    QTest::newRow("an opaque origin")
        << "Host: 127.0.0.1\r\nOrigin: null\r\n"_ba << "/api/app/v1/state"_ba << QByteArray();
    QTest::newRow("a web page pairing")
        << "Host: 127.0.0.1\r\nOrigin: https://evil.example\r\n"_ba << "/api/pair/v1/start"_ba
        << "{}"_ba;
}

void SecurityServerTest::anotherHostOrAWebPageIsRefused()
{
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);

    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    // With the token, so that only the host or the origin can be what refuses it.
    const QByteArray authorized = headers + "Authorization: " + server.authorization() + "\r\n";
    const QByteArray answer = answerFromAnotherDevice(
        server, request(body.isEmpty() ? "GET"_ba : "POST"_ba, path, authorized, body));
    QCOMPARE(RawConnection::status(answer), 403);
    QCOMPARE(stateOf(server).phase, Phase::docked);
}

void SecurityServerTest::plainHttpToTheTlsPortGetsNoAnswer()
{
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    RawConnection plain(server.port(), RawConnection::Security::plain, anotherDevice);
    QVERIFY(plain.isConnected());
    plain.write(request("GET", "/api/app/v1/state",
                        "Host: 127.0.0.1\r\nAuthorization: " + server.authorization() + "\r\n"));
    QVERIFY(plain.closedWithin(5000));
    QCOMPARE(RawConnection::status(plain.readAnswer(0)), 0);
    QVERIFY(!server.errorOutput().contains(server.token().toBase64()));
}

void SecurityServerTest::plainHttpOnLoopbackStillWantsTheToken()
{
    ServerProcess server({u"--insecure-loopback"_s});
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    QCOMPARE(server.url(u"/").scheme(), u"http"_s);
    RawConnection without(server.port(), RawConnection::Security::plain);
    QVERIFY(without.write(request("GET", "/api/app/v1/state", "Host: 127.0.0.1\r\n")));
    QCOMPARE(RawConnection::status(without.readAnswer()), 401);
    RawConnection with(server.port(), RawConnection::Security::plain);
    QVERIFY(with.write(request("GET", "/api/app/v1/state",
                               "Host: 127.0.0.1\r\nAuthorization: " + server.authorization()
                                   + "\r\n")));
    QCOMPARE(RawConnection::status(with.readAnswer()), 200);
}

void SecurityServerTest::aWrongCodeFiveTimesKillsTheCode()
{
    ServerProcess server({}, 0, ServerProcess::Paired::no);
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    const QString code = server.pairingCode();
    QString wrong = code;
    wrong[0] = QChar(u'0' + (code[0].digitValue() + 1) % 10);

    for (int attempt = 1; attempt <= 5; ++attempt) {
        QCOMPARE(failureOf(pairAt(server.port(), wrong)), FailureKind::wrongCode);
    }
    QTRY_VERIFY(server.errorOutput().contains("is no longer valid"));
    QCOMPARE(failureOf(pairAt(server.port(), code)), FailureKind::noCode);
    QVERIFY(pairings(server).isEmpty());
}

void SecurityServerTest::aRelayInTheMiddleOfPairingFailsOnBothSides()
{
    ServerProcess server({}, 0, ServerProcess::Paired::no);
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    QTemporaryDir relayFolder;
    const auto identity = ServerIdentity::loadOrCreate(ServerFolder(relayFolder.path()));
    const ServerIdentity &own = std::get<ServerIdentity>(identity);
    TlsRelay relay(own.certificate, own.key, server.port());
    QVERIFY(relay.isListening());

    // The right code, through a machine that shows the app a certificate of its own.
    QCOMPARE(failureOf(pairAt(relay.port(), server.pairingCode())), FailureKind::impostor);
    QVERIFY(relay.fromClients().contains("/api/pair/v1/finish"));
    QVERIFY(pairings(server).isEmpty());
    // What the relay saw gives it no token: it was never sent.
    QVERIFY(!relay.fromClients().contains("Authorization"));

    // The code was not spent on the relay: the computer pairs once it talks to corvane itself.
    const PairingExchange::Result direct = pairAt(server.port(), server.pairingCode());
    QVERIFY(std::holds_alternative<Pairing>(direct));
    QCOMPARE(std::get<Pairing>(direct).certificate, server.certificate());
    QCOMPARE(pairings(server).size(), 1);
}

void SecurityServerTest::aReplayedPairingExchangeFails()
{
    ServerProcess server({}, 0, ServerProcess::Paired::no);
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    // Someone who saw the whole exchange in the clear: a relay holding the server's own key.
    const auto identity = ServerIdentity::loadOrCreate(ServerFolder(server.dataFolder()));
    const ServerIdentity &stolen = std::get<ServerIdentity>(identity);
    TlsRelay recorder(stolen.certificate, stolen.key, server.port());
    QVERIFY(std::holds_alternative<Pairing>(pairAt(recorder.port(), server.pairingCode())));
    QCOMPARE(pairings(server).size(), 1);

    const QByteArray seen = recorder.fromClients();
    const qsizetype finishAt = seen.indexOf("POST /api/pair/v1/finish");
    QVERIFY(finishAt > 0);
    const QByteArray finish = seen.sliced(finishAt);
    const QByteArray finishBody = finish.sliced(finish.indexOf("\r\n\r\n") + 4);
    const QByteArray host = "Host: 127.0.0.1\r\n";

    // The same finish again: the code is spent.
    QCOMPARE(RawConnection::status(answerFromAnotherDevice(
                 server, request("POST", "/api/pair/v1/finish", host, finishBody))),
             410);

    // A new code for the same server, and the old exchange played against it: its proof fits
    // nothing.
    ServerProcess again({u"--pair"_s, u"--data"_s, server.dataFolder()}, 0,
                        ServerProcess::Paired::no);
    QVERIFY2(again.failure().isEmpty(), qPrintable(again.failure()));
    const QByteArray started = answerFromAnotherDevice(
        again, request("POST", "/api/pair/v1/start", host, "{}"_ba));
    QCOMPARE(RawConnection::status(started), 200);
    const QString exchange = QJsonDocument::fromJson(started.sliced(started.indexOf("\r\n\r\n") + 4))
                                 .object()
                                 .value(u"exchange"_s)
                                 .toString();
    QJsonObject replayed = QJsonDocument::fromJson(finishBody).object();
    QCOMPARE(RawConnection::status(answerFromAnotherDevice(
                 again, request("POST", "/api/pair/v1/finish", host,
                                QJsonDocument(replayed).toJson(QJsonDocument::Compact)))),
             409);
    replayed.insert(u"exchange"_s, exchange);
    const QByteArray answer = answerFromAnotherDevice(
        again, request("POST", "/api/pair/v1/finish", host,
                       QJsonDocument(replayed).toJson(QJsonDocument::Compact)));
    QCOMPARE(RawConnection::status(answer), 403);
    QCOMPARE(pairings(server).size(), 1);
}

void SecurityServerTest::aCommandIdSentTwiceActsOnce()
{
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    HttpClient http(server);
    const QUrl command = server.url(u"/api/app/v1/command");
    const QUrl trigger = server.url(u"/api/sim/v1/trigger");

    QCOMPARE(http.post(trigger, R"({"scenario":"driveway"})").status, 200);
    const QByteArray ignore = commandBody(u"ignore"_s);
    QCOMPARE(http.post(command, ignore).status, 200);
    QCOMPARE(stateOf(server).phase, Phase::docked);

    // A second alert, and the first one's "ignore" sent again: refused, and the alert waits.
    QCOMPARE(http.post(trigger, R"({"scenario":"garden"})").status, 200);
    const LiveState before = stateOf(server);
    QCOMPARE(before.phase, Phase::awaitingApproval);
    const HttpReply repeat = http.post(command, ignore);
    QCOMPARE(repeat.status, 409);
    QVERIFY(repeat.error().contains(u"was run already"_s));
    const LiveState after = stateOf(server);
    QCOMPARE(after.phase, Phase::awaitingApproval);
    QCOMPARE(after.missionId, before.missionId);
    QCOMPARE(after.notices, before.notices);
}

void SecurityServerTest::theServersFilesAreItsUsersAloneAndHoldNoToken()
{
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    QCOMPARE(modeOf(server.dataFolder()), 0700);
    const QDir folder(server.dataFolder());
    const QStringList files = folder.entryList(QDir::Files);
    QVERIFY(files.contains(u"key.pem"_s));
    QVERIFY(files.contains(u"certificate.pem"_s));
    QVERIFY(files.contains(u"pairings.json"_s));
    const QByteArray tokenText = PairingProtocol::toText(server.token());
    for (const QString &file : files) {
        QCOMPARE(modeOf(folder.filePath(file)), 0600);
        QFile f(folder.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY2(!bytes.contains(tokenText) && !bytes.contains(server.token()), qPrintable(file));
    }
    QVERIFY(pairings(server).first()[u"token_sha256"_s].toString().size() == 64);
    QVERIFY(!server.errorOutput().contains(tokenText));
}

QTEST_GUILESS_MAIN(SecurityServerTest)
#include "tst_security_server.moc"
