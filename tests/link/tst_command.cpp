/*
 * Checks how the link posts a command: the bytes on the wire, the id it adds, and the completion,
 * which has to run once on the main thread however the server behaves. A test sets the scripted
 * server's answer, calls Link::send and spins the event loop until the shared CallLog shows the
 * call. The completion takes no argument, so success and failure look the same to the caller, and
 * the failure tests can judge by count, thread and time alone.
 */
#include "CallLog.h"
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "link/Link.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using Answer = ScriptedHttpServer::Answer;

namespace {

// The largest answer to a command that is read, 65536 bytes; the rows below go one byte past it.
constexpr qint64 commandLimitBytes = 64 * 1024;

} // namespace

class LinkCommandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void commandIsPostedAsItsCompactWireObject_data();
    void commandIsPostedAsItsCompactWireObject();
    void everyCommandHasAnIdOfItsOwn();
    void doneRunsOnceOnTheMainThreadWhateverTheAnswer_data();
    void doneRunsOnceOnTheMainThreadWhateverTheAnswer();
    void commandThatTimesOutStillCallsDoneOnce();
    void answerPastSixtyFourKilobytesIsAbortedAndDoneRunsOnce_data();
    void answerPastSixtyFourKilobytesIsAbortedAndDoneRunsOnce();
    void commandAnsweredByteByByteEndsAtTheThreeSecondDeadline();

private:
    Settings linkedToServer() const;

    std::unique_ptr<ScriptedHttpServer> m_server;
};

void LinkCommandTest::init()
{
    // Runs before each row as well as each test, so the request list starts empty and can be
    // checked by its absolute size.
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->isListening());
}

void LinkCommandTest::cleanup()
{
    m_server.reset();
}

Settings LinkCommandTest::linkedToServer() const
{
    Settings settings;
    settings.linkMode = true;
    // Read from the listening server, so init must have run; a new server may have another port.
    settings.host = m_server->host();
    settings.port = m_server->port();
    return settings;
}

void LinkCommandTest::commandIsPostedAsItsCompactWireObject_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<std::optional<QString>>("mission");
    QTest::addColumn<QByteArray>("body");

    // With no mission the member is still sent, as an empty string, and not left out.
    QTest::newRow("hold without a mission")
        << Command::hold << std::optional<QString>() << R"({"command":"hold","mission_id":""})"_ba;
    QTest::newRow("approve a mission") << Command::approve << std::optional<QString>(u"M-7"_s)
                                       << R"({"command":"approve","mission_id":"M-7"})"_ba;
    // The wire word is "return", not the name of the enumerator.
    QTest::newRow("return home") << Command::returnHome << std::optional<QString>(u"M-7"_s)
                                 << R"({"command":"return","mission_id":"M-7"})"_ba;
    QTest::newRow("disarm") << Command::disarm << std::optional<QString>()
                            << R"({"command":"disarm","mission_id":""})"_ba;
}

void LinkCommandTest::commandIsPostedAsItsCompactWireObject()
{
    QFETCH(Command, command);
    QFETCH(std::optional<QString>, mission);
    QFETCH(QByteArray, body);

    m_server->setAnswer({.status = 200, .headers = {}, .body = "{}"_ba});
    auto log = std::make_shared<CallLog>();
    Link::send(command, mission, linkedToServer(), pairingWith(m_server->certificate()),
               [log] { log->note(); });
    // With a good address the completion comes later through the event loop, not from inside send.
    QCOMPARE(log->calls, 0);
    QTRY_COMPARE(log->calls, 1);

    QCOMPARE(m_server->requests().size(), 1);
    const ScriptedHttpServer::Request request = m_server->requests().front();
    QCOMPARE(request.method, "POST"_ba);
    QCOMPARE(request.path, "/api/app/v1/command"_ba);
    QCOMPARE(request.header("Content-Type"), "application/json"_ba);
    // The object as written, with the command's fresh id last.
    const QByteArray idMember = ",\"id\":\"";
    // The expected body loses its closing brace and gains the start of the id member. For "hold"
    // that is 34 - 1 + 7 = 40 bytes, and the id starts at byte 40.
    QVERIFY2(request.body.startsWith(body.chopped(1) + idMember), request.body.constData());
    QVERIFY(request.body.endsWith("\"}"));
    // Cuts off the closing quote and brace, which leaves the bare id; fromString gives a null id
    // for text that is not a UUID.
    const QByteArray id = request.body.sliced(body.size() - 1 + idMember.size()).chopped(2);
    QVERIFY2(!QUuid::fromString(QString::fromLatin1(id)).isNull(), id.constData());
}

void LinkCommandTest::everyCommandHasAnIdOfItsOwn()
{
    m_server->setAnswer({.status = 200, .headers = {}, .body = "{}"_ba});
    auto log = std::make_shared<CallLog>();
    // Command and mission are the same both times, so the id is what tells the two requests apart.
    // The second goes out without waiting for the first, and the checks below do not depend on
    // their order.
    for (int i = 0; i < 2; ++i)
        Link::send(Command::hold, std::nullopt, linkedToServer(),
                   pairingWith(m_server->certificate()), [log] { log->note(); });
    QTRY_COMPARE(log->calls, 2);
    QCOMPARE(m_server->requests().size(), 2);
    const QUuid first = Json::decodeCommandRequest(m_server->requests()[0].body).value().id;
    const QUuid second = Json::decodeCommandRequest(m_server->requests()[1].body).value().id;
    QVERIFY(!first.isNull());
    QVERIFY(first != second);
}

void LinkCommandTest::doneRunsOnceOnTheMainThreadWhateverTheAnswer_data()
{
    QTest::addColumn<Answer>("answer");

    QTest::newRow("200") << Answer{.status = 200, .headers = {}, .body = "{}"_ba};
    QTest::newRow("204") << Answer{.status = 204, .headers = {}, .body = {}};
    QTest::newRow("500") << Answer{.status = 500, .headers = {}, .body = "oops"_ba};
    QTest::newRow("closed mid-body") << Answer{.status = 200,
                                               .headers = {},
                                               .body = "{\"ok\":true}"_ba,
                                               .mode = Answer::Mode::closeMidBody};
}

void LinkCommandTest::doneRunsOnceOnTheMainThreadWhateverTheAnswer()
{
    QFETCH(Answer, answer);

    m_server->setAnswer(answer);
    auto log = std::make_shared<CallLog>();
    // The completion holds its own share of the log, so a late call would still have something to
    // write to.
    Link::send(Command::land, u"M-9"_s, linkedToServer(), pairingWith(m_server->certificate()), [log] { log->note(); });
    QTRY_COMPARE(log->calls, 1);
    QVERIFY(log->allOnMainThread);
    // A pause with the event loop running, in which a second completion would show up.
    QTest::qWait(100);
    QCOMPARE(log->calls, 1);
}

void LinkCommandTest::commandThatTimesOutStillCallsDoneOnce()
{
    m_server->setAnswer({.status = 200, .headers = {}, .body = {}, .mode = Answer::Mode::silent});
    QElapsedTimer clock;
    clock.start();
    auto log = std::make_shared<CallLog>();
    Link::send(Command::hold, std::nullopt, linkedToServer(), pairingWith(m_server->certificate()), [log] { log->note(); });
    // The limit lies well above the upper bound checked below, so a late completion is still timed
    // and reported with its figure.
    QTRY_COMPARE_WITH_TIMEOUT(log->calls, 1, 12000);
    const qint64 elapsedMs = clock.elapsed();

    // A wide window round the three-second deadline: an end before 2.5 seconds would mean
    // something else stopped the request, and the room above allows for a slow machine.
    QVERIFY2(elapsedMs >= 2500 && elapsedMs <= 9000, qPrintable(QString::number(elapsedMs)));
    QVERIFY(log->allOnMainThread);
    QTest::qWait(200);
    QCOMPARE(log->calls, 1);
}

void LinkCommandTest::answerPastSixtyFourKilobytesIsAbortedAndDoneRunsOnce_data()
{
    QTest::addColumn<Answer>("answer");

    QTest::newRow("one byte more")
        << Answer{.status = 200, .headers = {}, .body = QByteArray(commandLimitBytes + 1, ' ')};
    // The header announces 65537 bytes while the body given is 2, so this row is about the
    // announced length and not about bytes counted.
    QTest::newRow("announced length")
        << Answer{.status = 200,
                  .headers = {{"Content-Length", QByteArray::number(commandLimitBytes + 1)}},
                  .body = "{}"_ba};
    // One chunk is already 16 times the limit, and since the body has no end, waiting for a
    // complete answer would not finish the request.
    QTest::newRow("endless chunks of 1 MB") << Answer{.status = 200,
                                                      .headers = {},
                                                      .body = QByteArray(1024 * 1024, ' '),
                                                      .mode = Answer::Mode::endless};
}

void LinkCommandTest::answerPastSixtyFourKilobytesIsAbortedAndDoneRunsOnce()
{
    QFETCH(Answer, answer);

    m_server->setAnswer(answer);
    auto log = std::make_shared<CallLog>();
    Link::send(Command::hold, std::nullopt, linkedToServer(), pairingWith(m_server->certificate()), [log] { log->note(); });
    // Well before the three seconds a command may take: the size alone ends it.
    QTRY_COMPARE_WITH_TIMEOUT(log->calls, 1, 2000);
    QVERIFY(log->allOnMainThread);
    QTest::qWait(200);
    QCOMPARE(log->calls, 1);
}

void LinkCommandTest::commandAnsweredByteByByteEndsAtTheThreeSecondDeadline()
{
    // At one byte every 300 ms the 1000 bytes would take five minutes. Bytes keep arriving, so a
    // time limit on silence would not fire; the deadline has to cover the whole exchange.
    m_server->setAnswer({.status = 200,
                         .headers = {},
                         .body = QByteArray(1000, ' '),
                         .mode = Answer::Mode::trickle,
                         .trickleMs = 300});
    QElapsedTimer clock;
    clock.start();
    auto log = std::make_shared<CallLog>();
    Link::send(Command::land, u"M-9"_s, linkedToServer(), pairingWith(m_server->certificate()), [log] { log->note(); });
    QTRY_COMPARE_WITH_TIMEOUT(log->calls, 1, 12000);
    const qint64 elapsedMs = clock.elapsed();

    QVERIFY2(elapsedMs >= 2500 && elapsedMs <= 9000, qPrintable(QString::number(elapsedMs)));
    QVERIFY(log->allOnMainThread);
    QTest::qWait(200);
    QCOMPARE(log->calls, 1);
}

QTEST_GUILESS_MAIN(LinkCommandTest)
#include "tst_command.moc"
