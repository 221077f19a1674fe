/*
 * Drives an AppStore in linked mode and checks what it asks of corvane, how it reads the answers
 * and which link status it shows. Typically a test scripts a loopback server, pairs a StoreFixture
 * with that server's certificate, makes the store and then links it, in that order. Two clocks run
 * side by side: polls fall due by the simulated seconds given to the fixture's ticks, while
 * answers travel in real time, so results are awaited with the QTRY macros. Where a test claims
 * that no request went out, it first waits a little in real time so that a stray one could arrive.
 */
#include "HttpClient.h"
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "model/JsonCoding.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = ScriptedHttpServer::Answer;

// As corvane answers: every answer names its version.
Answer answer(int status, const QByteArray &body, Answer::Mode mode = Answer::Mode::complete,
              int delayMs = 0)
{
    Answer a;
    a.status = status;
    // The store tells corvane from other servers with the help of this header: the 404 test builds
    // its answer without it and expects notCorvane, while a 404-like status that carries it counts
    // as a failed link.
    a.headers = {{"X-Corvane-Version", "1.0.0"}};
    a.body = body;
    a.mode = mode;
    a.delayMs = delayMs;
    return a;
}

// Puts the store in linked mode against a server on loopback.
void link(AppStore &store, quint16 port, const QString &host = u"127.0.0.1"_s)
{
    // Starts from the store's own settings so that just the address changes, and stores that
    // address before link mode is switched on.
    Settings linked = store.settings();
    linked.host = host;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
}

// Counts state requests since the server started, so expected numbers add up over a test. Commands
// are left out because their path ends in "/command".
int stateRequests(const ScriptedHttpServer &server)
{
    int count = 0;
    for (const ScriptedHttpServer::Request &r : server.requests())
        count += r.path.endsWith("/state");
    return count;
}

QByteArray stateDocument(Phase phase)
{
    // Disarmed on purpose: the first test reads the flag back from the store to see that the
    // document was taken over.
    LiveState s = LiveState::initial();
    s.phase = phase;
    s.armed = false;
    return Json::encode(s, JsonForm::wire);
}

} // namespace

// Lets an Answer travel as a column of test data through QFETCH.
Q_DECLARE_METATYPE(ScriptedHttpServer::Answer)

class StoreLinkedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPollIsDueEveryHalfSecondOfTicks();
    void aDuePollIsSkippedWhileOneIsOutstanding();
    void aCommandIsFollowedByAnImmediatePoll();
    void aCommandDuringAPollAddsNoSecondPoll();
    void somethingThatIsNotCorvaneIsNamedAsSuch();
    // Qt Test calls this slot first, then runs the test of the same name once for each row it
    // adds.
    void badAnswersFailTheLinkAndKeepTheState_data();
    void badAnswersFailTheLinkAndKeepTheState();
    void aServerThatNeverAnswersTimesOutAndPollingGoesOn();
    void aHostThatFormsNoAddressFailsInsideTheTick();
    void anAlertOnTheServerReachesTheStore();
    void aRefusedConnectionReadsAsCantReach();
};

void StoreLinkedTest::aPollIsDueEveryHalfSecondOfTicks()
{
    ScriptedHttpServer server;
    Answer versioned = answer(200, stateDocument(Phase::docked));
    // The odd capitals check that the header's name is matched without regard to case, and 2.1
    // that the status shows the version received.
    versioned.headers = {{"x-corvane-VERSION", "2.1"}};
    server.setAnswer(versioned);
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    // Nine ticks of 0.05 s make 0.45 s, just short of the half second, so no poll may go out. The
    // tenth tick, below, makes it due.
    for (int i = 0; i < 9; ++i)
        f.tickAfter(0.05);
    QTest::qWait(50);
    QCOMPARE(stateRequests(server), 0);
    f.tickAfter(0.05);
    QTRY_COMPARE(stateRequests(server), 1);
    QTRY_COMPARE(store.linkStatus(), LinkStatus::connected(u"2.1"_s));
    QCOMPARE(store.linkStatus().text(), u"Linked to corvane 2.1"_s);
    QVERIFY(!store.state().armed);

    for (int poll = 2; poll <= 3; ++poll) {
        f.run(0.5);
        QTRY_COMPARE(stateRequests(server), poll);
        // The total equals the number of polls, so polling brings no requests of other kinds with
        // it.
        QTRY_COMPARE(server.requests().size(), poll);
        // Gives the answer time to be read. A poll that fell due with this one still outstanding
        // would be skipped, and the next count would come out one short.
        QTest::qWait(50);
    }
}

void StoreLinkedTest::aDuePollIsSkippedWhileOneIsOutstanding()
{
    ScriptedHttpServer server;
    // The answer is held back 800 ms of real time. The ticks below pass at once, so their polls
    // fall due while the first request is still out.
    server.setAnswer(answer(200, stateDocument(Phase::docked), Answer::Mode::complete, 800));
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    f.tickAfter(0.5);
    QTRY_COMPARE(stateRequests(server), 1);
    // Polls fall due twice more while the first is out: neither is sent, nor kept for later.
    f.tickAfter(0.5);
    f.tickAfter(0.5);
    QTRY_COMPARE_WITH_TIMEOUT(store.linkStatus().kind(), LinkStatus::Kind::connected, 3000);
    // A poll kept for later would go out once the first answer is in, so the count is taken a
    // moment after that.
    QTest::qWait(100);
    QCOMPARE(stateRequests(server), 1);
    // The clock restarted at the skipped poll: the next goes out half a second of ticks later.
    f.tickAfter(0.25);
    QTest::qWait(50);
    QCOMPARE(stateRequests(server), 1);
    f.tickAfter(0.25);
    QTRY_COMPARE(stateRequests(server), 2);
}

void StoreLinkedTest::aCommandIsFollowedByAnImmediatePoll()
{
    ScriptedHttpServer server;
    server.setAnswer(answer(200, stateDocument(Phase::holding)));
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    // No tick is run in this test: the POST and the state request behind it both come from the
    // command alone.
    store.send(Command::hold);
    QTRY_COMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests()[0].method, QByteArray("POST"));
    QCOMPARE(server.requests()[0].path, QByteArray("/api/app/v1/command"));
    const CommandRequest sent = Json::decodeCommandRequest(server.requests()[0].body).value();
    QCOMPARE(sent.command, Command::hold);
    QCOMPARE(sent.missionId, QString());
    QVERIFY(!sent.id.isNull());
    QCOMPARE(server.requests()[1].path, QByteArray("/api/app/v1/state"));
    QTRY_COMPARE(store.state().phase, Phase::holding);
}

void StoreLinkedTest::aCommandDuringAPollAddsNoSecondPoll()
{
    ScriptedHttpServer server;
    // The delay must outlast the command's round trip, or the poll would be over before the
    // command is sent.
    server.setAnswer(answer(200, stateDocument(Phase::docked), Answer::Mode::complete, 1500));
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    f.tickAfter(0.5);
    QTRY_COMPARE(stateRequests(server), 1);
    // The command is answered at once, while the state request is still out.
    server.setAnswer(answer(200, {}));
    store.send(Command::returnHome);
    QTRY_COMPARE(server.requests().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(store.linkStatus().kind(), LinkStatus::Kind::connected, 4000);
    // Leaves time for a second poll to show up after both answers are in; the one already out
    // serves the command as well.
    QTest::qWait(300);
    QCOMPARE(stateRequests(server), 1);
}

void StoreLinkedTest::somethingThatIsNotCorvaneIsNamedAsSuch()
{
    ScriptedHttpServer server;
    Answer notFound;
    notFound.status = 404;
    notFound.body = "<html>Not Found</html>";
    server.setAnswer(notFound);
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::notCorvane);
    QCOMPARE(store.linkStatus().text(),
             u"Something at 127.0.0.1:%1 answered, but it isn't corvane (status 404)."_s.arg(
                 server.port()));
    QVERIFY(store.linkStatus().broken());
}

void StoreLinkedTest::badAnswersFailTheLinkAndKeepTheState_data()
{
    // Every row's answer names corvane's version, so the link has to read as failed and not as
    // something else answering.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("reason");
    const QByteArray valid = stateDocument(Phase::following);
    // The body is a valid state: the status alone must be enough to turn the answer down.
    QTest::newRow("no content") << answer(204, valid) << u"The server answered with status 204."_s;
    QTest::newRow("server error") << answer(500, valid)
                                  << u"The server answered with status 500."_s;
    QTest::newRow("garbage") << answer(200, "<html>hello</html>") << u"not valid JSON"_s;
    // Renaming one key in a valid document leaves the rest readable, so the message has to name
    // exactly the key that is gone.
    QTest::newRow("missing key") << answer(200,
                                           QByteArray(valid).replace("\"wind_kmh\"", "\"wind\""))
                                 << u"wind_kmh: required key is missing."_s;
    QTest::newRow("unknown phase")
        << answer(200, QByteArray(valid).replace("\"following\"", "\"hovering\""))
        << u"phase: unknown value \"hovering\"."_s;
    // The wording for a cut connection is left open; this row checks just the message's beginning,
    // its full stop and the unchanged state.
    QTest::newRow("closed mid-body") << answer(200, valid, Answer::Mode::closeMidBody) << QString();
}

void StoreLinkedTest::badAnswersFailTheLinkAndKeepTheState()
{
    QFETCH(Answer, answer);
    QFETCH(QString, reason);
    ScriptedHttpServer server;
    server.setAnswer(answer);
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    // Taken before linking. The bad documents say "following", so a state taken over in part would
    // show up in the comparison at the end.
    const LiveState before = store.state();
    link(store, server.port());

    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
    const QString text = store.linkStatus().text();
    QVERIFY2(text.startsWith(u"Can't reach corvane \u2014 "), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(text.endsWith(u'.'));
    QCOMPARE(store.state(), before);
}

void StoreLinkedTest::aServerThatNeverAnswersTimesOutAndPollingGoesOn()
{
    ScriptedHttpServer server;
    server.setAnswer(answer(200, {}, Answer::Mode::silent));
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    QElapsedTimer waited;
    waited.start();
    f.tickAfter(0.5);
    QTRY_COMPARE_WITH_TIMEOUT(store.linkStatus().kind(), LinkStatus::Kind::failed, 8000);
    // The lower bound shows that the store really waited for an answer; a connection that failed
    // at once would also end in this status.
    QVERIFY2(waited.elapsed() > 1500, qPrintable(QString::number(waited.elapsed())));
    QVERIFY2(store.linkStatus().text().contains(u"did not answer"),
             qPrintable(store.linkStatus().text()));

    server.setAnswer(answer(200, stateDocument(Phase::docked)));
    // The timed-out request must no longer count as outstanding, or this poll would be skipped and
    // the link would stay failed.
    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::connected);
}

void StoreLinkedTest::aHostThatFormsNoAddressFailsInsideTheTick()
{
    // Serves just to supply a certificate for the pairing; no request is meant to reach it.
    const ScriptedHttpServer pinned;
    StoreFixture f;
    f.pairWith(pairingWith(pinned.certificate()));
    AppStore &store = f.makeStore();
    link(store, 8765, u"not a host"_s);
    f.tickAfter(0.5);
    // Compared without waiting: with no address to send to, the failure must be set before the
    // tick returns.
    QCOMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
    QVERIFY(store.linkStatus().text().contains(u"not a host"));
    // Nothing is left in flight: the next due poll fails again at once.
    QSignalSpy status(&store, &AppStore::linkStatusChanged);
    store.applyLinkMode(false);
    store.applyLinkMode(true);
    f.tickAfter(0.5);
    QCOMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
}

void StoreLinkedTest::anAlertOnTheServerReachesTheStore()
{
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate(), server.token()));
    AppStore &store = f.makeStore();
    QSignalSpy attention(&store, &AppStore::attentionRequested);
    link(store, server.port());

    HttpClient http(server);
    // The visitor is set off on the server, behind the store's back, so the store can learn of it
    // just by polling.
    QCOMPARE(http.post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"garden"})").status, 200);
    f.tickAfter(0.5);
    QTRY_COMPARE(store.state().phase, Phase::awaitingApproval);
    QCOMPARE(store.linkStatus().text(), u"Linked to corvane 1.0.0"_s);
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 1);

    // Approving goes to the server with the mission's id, and the poll that follows shows it.
    store.send(Command::approve);
    // Ticks since the last due poll add up to 0.05 s, so the new phase comes from the poll that
    // the command sets off.
    QTRY_COMPARE(store.state().phase, Phase::launching);
    f.tickAfter(0.05);
    QCOMPARE(store.section(), Section::live);
}

void StoreLinkedTest::aRefusedConnectionReadsAsCantReach()
{
    quint16 closedPort = 0;
    QSslCertificate pin;
    {
        // The server lives long enough to be given a port and a certificate. Once it is gone
        // nothing listens on that port, and a connection is refused.
        ScriptedHttpServer gone;
        closedPort = gone.port();
        pin = gone.certificate();
    }
    StoreFixture f;
    f.pairWith(pairingWith(pin));
    AppStore &store = f.makeStore();
    link(store, closedPort);
    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
    QCOMPARE(store.linkStatus().text(), u"Can't reach corvane \u2014 Connection refused."_s);
}

QTEST_GUILESS_MAIN(StoreLinkedTest)
#include "tst_store_linked.moc"
