#include "FakeNotificationServer.h"
#include "HttpClient.h"
#include "PrivateSessionBus.h"
#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "model/JsonCoding.h"

#include <QDBusConnection>
#include <QLocale>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Answer = ScriptedHttpServer::Answer;

LiveState liveState(Phase phase)
{
    LiveState s = LiveState::initial();
    s.phase = phase;
    return s;
}

Answer good(const LiveState &state, QList<ScriptedHttpServer::Header> headers = {})
{
    Answer a;
    a.body = Json::encode(state, JsonForm::wire);
    a.headers = std::move(headers);
    return a;
}

void link(AppStore &store, quint16 port)
{
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
}

double secondsLeft(const AppStore &store)
{
    return store.stateClock().msecsTo(*store.state().approvalDeadline) / 1000.0;
}

} // namespace

Q_DECLARE_METATYPE(ScriptedHttpServer::Answer)

// The wall clock set on or back while the app runs, by a user fixing the time or by NTP after a
// suspend. Every span the store measures (the tick's step, the pace of polling, lost contact,
// a camera offline, the time left to decide) goes on as the monotonic clock measures it; only
// the dates it stamps follow the wall clock. Each test steps the fixture's wall clock by ±2 min
// and ±1 h at the point where a span is being measured.
class StoreClockStepsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theSimulatorIsSteppedByTheTimeThatPassed_data();
    void theSimulatorIsSteppedByTheTimeThatPassed();
    void aDemoAlertKeepsItsTimeLeftAndItsRecordItsLength_data();
    void aDemoAlertKeepsItsTimeLeftAndItsRecordItsLength();
    void pollsKeepTheirPace_data();
    void pollsKeepTheirPace();
    void lostContactIsRaisedAfterThreeSecondsOfSilence_data();
    void lostContactIsRaisedAfterThreeSecondsOfSilence();
    void anOfflineCameraIsRaisedAfterTenSeconds_data();
    void anOfflineCameraIsRaisedAfterTenSeconds();
    void aLinkedAlertCountsDownOnTheServersClock_data();
    void aLinkedAlertCountsDownOnTheServersClock();
    void theServersClockIsReadFromWhatItSends_data();
    void theServersClockIsReadFromWhatItSends();

private:
    static void addSteps();
    bool tickUntil(const std::function<bool()> &done, double limitSeconds);
    StoreFixture &fixture() { return *m_fixture; }

    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    std::unique_ptr<StoreFixture> m_fixture;
};

void StoreClockStepsTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_notifications = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_notifications->start());
}

void StoreClockStepsTest::init()
{
    m_notifications->reset();
    m_fixture = std::make_unique<StoreFixture>();
}

void StoreClockStepsTest::cleanup()
{
    m_fixture.reset();
}

void StoreClockStepsTest::addSteps()
{
    QTest::addColumn<qint64>("stepMs");
    QTest::newRow("back 2 min") << qint64(-120'000);
    QTest::newRow("back 1 h") << qint64(-3'600'000);
    QTest::newRow("on 2 min") << qint64(120'000);
    QTest::newRow("on 1 h") << qint64(3'600'000);
}

bool StoreClockStepsTest::tickUntil(const std::function<bool()> &done, double limitSeconds)
{
    for (double t = 0; t < limitSeconds; t += 0.05) {
        if (done())
            return true;
        m_fixture->tickAfter(0.05);
        // Answers from the server and the bus arrive through the event loop; a request that
        // went out at this tick reaches the server, through its TLS handshake, well within
        // the wait, so it is seen at the moment of the clock it was made at.
        if (QTest::qWaitFor(done, 20))
            return true;
    }
    return done();
}

void StoreClockStepsTest::theSimulatorIsSteppedByTheTimeThatPassed_data()
{
    addSteps();
}

void StoreClockStepsTest::theSimulatorIsSteppedByTheTimeThatPassed()
{
    QFETCH(qint64, stepMs);
    AppStore &store = fixture().makeStore();
    store.simulate(Scenario::driveway);
    store.send(Command::approve);
    fixture().run(1);
    QCOMPARE(store.state().phase, Phase::launching);
    const double altitude = store.state().drone.altitude;

    const qint64 flownMs = store.state().missionStart->msecsTo(store.stateClock());

    fixture().setWallClock(std::chrono::milliseconds(stepMs));
    fixture().tickAfter(0.05);
    // Climbing at 3 m/s for the 0.05 s that passed, however far the wall clock moved.
    QCOMPARE(store.state().drone.altitude, altitude + 3 * 0.05);
    QCOMPARE(store.state().phase, Phase::launching);
    // And the flight is as much older as that.
    QCOMPARE(store.state().missionStart->msecsTo(store.stateClock()), flownMs + 50);
}

void StoreClockStepsTest::aDemoAlertKeepsItsTimeLeftAndItsRecordItsLength_data()
{
    addSteps();
}

void StoreClockStepsTest::aDemoAlertKeepsItsTimeLeftAndItsRecordItsLength()
{
    QFETCH(qint64, stepMs);
    AppStore &store = fixture().makeStore();
    const qsizetype recorded = store.history().size();
    store.simulate(Scenario::driveway);
    fixture().run(4);
    const double before = secondsLeft(store);
    QVERIFY(qAbs(before - 56) < 0.06);

    fixture().setWallClock(std::chrono::milliseconds(stepMs));
    fixture().tickAfter(0.05);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
    QVERIFY2(qAbs(secondsLeft(store) - (before - 0.05)) < 0.002,
             qPrintable(QString::number(secondsLeft(store))));
    // The deadline moved with the wall clock, so it stands as far ahead of the dates now
    // stamped as it did.
    QVERIFY(
        qAbs(fixture().now.msecsTo(*store.state().approvalDeadline) - qRound64(before * 1000) + 50)
        <= 2);

    fixture().run(55.8);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
    fixture().run(0.3);
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.history().size(), recorded + 1);
    const MissionRecord &expired = store.history().front();
    QCOMPARE(expired.outcome, Outcome::expired);
    QVERIFY(qAbs(expired.start.msecsTo(expired.end) - 60'000) <= 50);
}

void StoreClockStepsTest::pollsKeepTheirPace_data()
{
    addSteps();
}

void StoreClockStepsTest::pollsKeepTheirPace()
{
    QFETCH(qint64, stepMs);
    ScriptedHttpServer server;
    QVERIFY(server.isListening());
    server.setAnswer(good(liveState(Phase::docked)));
    fixture().pairWith(pairingWith(server.certificate()));
    AppStore &store = fixture().makeStore();
    link(store, server.port());
    const auto polled = [&](qsizetype count) {
        return tickUntil([&] { return server.requests().size() == count; }, 1);
    };
    const auto aboutHalfASecond = [](std::chrono::nanoseconds span) {
        return span >= 450ms && span <= 550ms;
    };
    // The first poll opens the connection and its TLS session, which takes longer than a tick
    // the first time in a process; the pace is measured between the polls after it.
    QVERIFY(polled(1));
    QVERIFY(polled(2));
    const StoreClocks::Monotonic first = fixture().monotonic;
    tickUntil([&] { return fixture().monotonic - first >= 250ms; }, 1);

    fixture().setWallClock(std::chrono::milliseconds(stepMs));
    QVERIFY(polled(3));
    const StoreClocks::Monotonic second = fixture().monotonic;
    QVERIFY(aboutHalfASecond(second - first));
    QVERIFY(polled(4));
    QVERIFY(aboutHalfASecond(fixture().monotonic - second));
}

void StoreClockStepsTest::lostContactIsRaisedAfterThreeSecondsOfSilence_data()
{
    addSteps();
}

void StoreClockStepsTest::lostContactIsRaisedAfterThreeSecondsOfSilence()
{
    QFETCH(qint64, stepMs);
    auto server = std::make_unique<ServerProcess>();
    QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
    HttpClient http(*server);
    fixture().pairWith(pairingWith(server->certificate(), server->token()));
    QCOMPARE(http.post(server->url(u"/api/sim/v1/trigger"), R"({"scenario":"driveway"})").status,
             200);
    AppStore &store = fixture().makeStore();
    store.start();
    link(store, server->port());
    QVERIFY(tickUntil([&] { return store.state().phase == Phase::awaitingApproval; }, 5));

    server.reset();
    QVERIFY(tickUntil([&] { return store.linkStatus().kind() == LinkStatus::Kind::failed; }, 2));
    const ContactWatch::Time lastGood = store.contact().lastGood();
    const auto silence = [&] { return fixture().monotonic - lastGood; };
    tickUntil([&] { return silence() >= 1s; }, 2);
    fixture().setWallClock(std::chrono::milliseconds(stepMs));
    tickUntil([&] { return store.contact().lost() || silence() >= 2950ms; }, 3);
    QVERIFY(!store.contact().lost());
    QVERIFY(tickUntil([&] { return store.contact().lost(); }, 0.2));
    QVERIFY(silence() >= 3s);
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().back().summary, u"Lost contact with corvane"_s);
    // On the state's clock the picture is as old as the silence.
    QCOMPARE(store.lostContactSince()->msecsTo(store.stateClock()),
             std::chrono::duration_cast<std::chrono::milliseconds>(fixture().monotonic - lastGood)
                 .count());
}

void StoreClockStepsTest::anOfflineCameraIsRaisedAfterTenSeconds_data()
{
    addSteps();
}

void StoreClockStepsTest::anOfflineCameraIsRaisedAfterTenSeconds()
{
    QFETCH(qint64, stepMs);
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    HttpClient http(server);
    fixture().pairWith(pairingWith(server.certificate(), server.token()));
    AppStore &store = fixture().makeStore();
    store.start();
    link(store, server.port());
    QVERIFY(tickUntil([&] { return store.linkStatus().kind() == LinkStatus::Kind::connected; }, 5));

    QCOMPARE(
        http.post(server.url(u"/api/sim/v1/camera"), R"({"id":"front","online":false})").status,
        200);
    QVERIFY(tickUntil([&] { return !store.state().camera(u"front")->online; }, 2));
    const StoreClocks::Monotonic seen = fixture().monotonic;
    fixture().run(5);
    fixture().setWallClock(std::chrono::milliseconds(stepMs));
    tickUntil([&] { return fixture().monotonic - seen >= 9900ms; }, 5);
    QVERIFY(m_notifications->sync());
    QVERIFY(m_notifications->notifyCalls().isEmpty());
    tickUntil([&] { return fixture().monotonic - seen >= 10'100ms; }, 1);
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().size(), 1);
    QCOMPARE(m_notifications->notifyCalls().front().summary, u"Front lawn camera is offline"_s);
}

void StoreClockStepsTest::aLinkedAlertCountsDownOnTheServersClock_data()
{
    addSteps();
}

// The fixture's wall clock is years away from the server's to begin with, and steps again
// while the alert waits: the time left is the server's deadline against the server's clock.
void StoreClockStepsTest::aLinkedAlertCountsDownOnTheServersClock()
{
    QFETCH(qint64, stepMs);
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    HttpClient http(server);
    fixture().pairWith(pairingWith(server.certificate(), server.token()));
    QCOMPARE(http.post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"garden"})").status, 200);
    AppStore &store = fixture().makeStore();
    link(store, server.port());
    QVERIFY(tickUntil([&] { return store.state().phase == Phase::awaitingApproval; }, 5));
    // The server's clock ran on in real time while the test waited for its answer.
    QVERIFY2(secondsLeft(store) > 55 && secondsLeft(store) <= 60,
             qPrintable(QString::number(secondsLeft(store))));
    QVERIFY(!store.state().now);

    fixture().setWallClock(std::chrono::milliseconds(stepMs));
    const double before = secondsLeft(store);
    fixture().tickAfter(0.05);
    QVERIFY(qAbs(secondsLeft(store) - (before - 0.05)) < 0.002);
}

void StoreClockStepsTest::theServersClockIsReadFromWhatItSends_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<qint64>("expectedLeftMs");

    const QDateTime server = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC);
    LiveState alert = liveState(Phase::awaitingApproval);
    alert.approvalDeadline = server.addSecs(56);
    const QByteArray date =
        QLocale::c().toString(server, u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s).toLatin1();

    LiveState withNow = alert;
    withNow.now = server;
    QTest::newRow("now member") << good(withNow) << qint64(56'000);
    QTest::newRow("now member before Date")
        << good(withNow, {{"Date", "Sat, 01 Jan 2000 00:00:00 GMT"}}) << qint64(56'000);
    // The header is whole seconds: its middle is taken.
    QTest::newRow("Date header") << good(alert, {{"Date", date}}) << qint64(55'500);
    QTest::newRow("unreadable Date header")
        << good(alert, {{"Date", "yesterday"}}) << std::numeric_limits<qint64>::min();
    QTest::newRow("neither") << good(alert) << std::numeric_limits<qint64>::min();
}

void StoreClockStepsTest::theServersClockIsReadFromWhatItSends()
{
    QFETCH(Answer, answer);
    QFETCH(qint64, expectedLeftMs);
    ScriptedHttpServer server;
    QVERIFY(server.isListening());
    server.setAnswer(answer);
    fixture().pairWith(pairingWith(server.certificate()));
    AppStore &store = fixture().makeStore();
    link(store, server.port());
    QVERIFY(tickUntil([&] { return store.state().phase == Phase::awaitingApproval; }, 2));

    const qint64 leftMs = store.stateClock().msecsTo(*store.state().approvalDeadline);
    // Without a clock of the server's, this computer's stands in for it as the state came.
    const qint64 expected = expectedLeftMs == std::numeric_limits<qint64>::min()
                                ? fixture().now.msecsTo(*store.state().approvalDeadline)
                                : expectedLeftMs;
    QCOMPARE(leftMs, expected);
    fixture().setWallClock(-1h);
    fixture().tickAfter(0.05);
    QCOMPARE(store.stateClock().msecsTo(*store.state().approvalDeadline), expected - 50);
}

QTEST_GUILESS_MAIN(StoreClockStepsTest)
#include "tst_store_clock_steps.moc"
