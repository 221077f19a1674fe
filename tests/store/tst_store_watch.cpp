/*
 * Drives an AppStore with a hand-moved clock and checks which desktop notifications it posts,
 * replaces or closes when its server goes silent, a camera drops out or a decision is running out
 * of time. The scripted server supplies states or errors, and what the store posts is read back
 * from the fake notification service. The bus and the fake last for the whole run, while the
 * server and the fixture are made anew for each test. Most tests connect, change the server's
 * answer and let store time pass; sync() before a count makes sure that late replies can't change
 * it.
 */
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "StoreFixture.h"
#include "model/JsonCoding.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = ScriptedHttpServer::Answer;

// Urgency levels of the freedesktop notification specification, typed uchar because the hint
// travels as a D-Bus byte.
constexpr uchar normalUrgency = 1;
constexpr uchar criticalUrgency = 2;

// Builds on the initial state, so tests differ only in phase and arming. The cameras that the
// camera tests index come from there too.
LiveState liveState(Phase phase, bool armed)
{
    LiveState s = LiveState::initial();
    s.phase = phase;
    s.armed = armed;
    return s;
}

// Encodes the state in the wire form, as the server sends it, and leaves the status at the
// default, which the store takes as success.
Answer good(const LiveState &state)
{
    Answer a;
    a.body = Json::encode(state, JsonForm::wire);
    return a;
}

// The server still answers, so the store sees its link fail by HTTP status and not by a refused
// connection.
Answer failing()
{
    Answer a;
    a.status = 503;
    return a;
}

// Leaves out the alert about a visitor, which a state with an alert waiting also posts.
QList<NotifyCall> aboutTheLink(QList<NotifyCall> calls)
{
    // The list is the function's own copy, so the caller's stays whole. A visitor's alert is told
    // by its LAUNCH action, which the alerts about the link don't carry.
    calls.removeIf([](const NotifyCall &call) { return call.actions.contains(u"LAUNCH"_s); });
    return calls;
}

// A missing hint reads as 0, which equals neither constant above, so a comparison with one of them
// fails.
uchar urgency(const NotifyCall &call)
{
    return call.hints.value(u"urgency"_s).value<uchar>();
}

} // namespace

// The alerts about what goes wrong, end to end: the store in linked mode against a server on
// loopback, or in demo mode, with a fake notification service on a private bus. The store's
// clock is the test's, so every threshold is met to the tick.
class StoreWatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once for each row.
    void silenceRaisesWhatItMeansOnlyPastItsThreshold_data();
    void silenceRaisesWhatItMeansOnlyPastItsThreshold();
    void backInContactReplacesLostContactInPlace();
    void cantReachIsClosedWithoutABannerWhenAStateArrives();
    void aFlappingLinkRaisesNothing();
    void nothingIsPostedWithAlertsOff();
    void demoModeEndsLostContactWithoutABanner();
    void anotherServerEndsLostContactWithoutABanner();
    void theWindowKnowsContactIsLost();
    void aCameraOfflineForTenSecondsWhileArmedIsRaisedOnce_data();
    void aCameraOfflineForTenSecondsWhileArmedIsRaisedOnce();
    void anOfflineCameraAlertClosesWhenItIsBack();
    void aFlappingCameraRaisesNothing();
    void anAlertIsPostedAgainInPlaceAtHalfTime();
    void aServerNeverReachedIsCalledUnreachableAfterThirtySeconds_data();
    void aServerNeverReachedIsCalledUnreachableAfterThirtySeconds();
    void thePictureIsNoneBeforeTheFirstStateAndStaleTwoSecondsAfterTheLast();

private:
    // A started store in linked mode that has read `state` from the server.
    AppStore &connectedStore(const LiveState &state, bool notify = true);
    // Ticks with the events handled until `done` or `limitSeconds` of store time.
    bool tickUntil(const std::function<bool()> &done, double limitSeconds = 10);
    // Makes the server fail and ticks until the store has seen it fail.
    void cutTheLink();
    // Ticks until `seconds` have passed since the last good state.
    void silenceFor(double seconds);
    void setAlertsOn(bool on);

    // Declared before the fake and so destroyed after it: the fake is stopped while its bus still
    // runs.
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<StoreFixture> m_fixture;
};

void StoreWatchTest::initTestCase()
{
    // When initTestCase() fails, Qt Test skips the test functions, so none of them runs without a
    // bus or a fake.
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_notifications = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_notifications->start());
}

// Runs before each test. Emptying the fake keeps the calls and ids of the previous test out of
// this one's counts.
void StoreWatchTest::init()
{
    m_notifications->reset();
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->isListening());
    m_fixture = std::make_unique<StoreFixture>();
    // The server is new in each test, so the pairing is made again from its certificate, before
    // the test makes its store.
    m_fixture->pairWith(pairingWith(m_server->certificate()));
}

// The fixture goes first because its store may still be polling the server.
void StoreWatchTest::cleanup()
{
    m_fixture.reset();
    m_server.reset();
}

void StoreWatchTest::setAlertsOn(bool on)
{
    Settings s = m_fixture->store().settings();
    s.notifyMac = on;
    m_fixture->store().setSettings(s);
}

// Enters the server's address before switching to linked mode, so the first poll already goes to
// the right place. The answer is set before any tick, and the ticks then go on until the store
// reports a connection, within tickUntil()'s default limit.
AppStore &StoreWatchTest::connectedStore(const LiveState &state, bool notify)
{
    AppStore &store = m_fixture->makeStore();
    store.start();
    Settings s = store.settings();
    s.host = m_server->host();
    s.port = m_server->port();
    s.notifyMac = notify;
    store.setSettings(s);
    store.applyLinkMode(true);
    m_server->setAnswer(good(state));
    tickUntil([&] { return store.linkStatus().kind() == LinkStatus::Kind::connected; });
    return store;
}

// Each step moves the store's clock by 0.05 s and gives the event loop 2 ms of real time, so ten
// seconds of store time cost about 200 steps and 0.4 s of waiting. The condition is asked before
// each step and once more after the last, so one met by the final tick still counts. A condition
// that is never true simply lets the time pass.
bool StoreWatchTest::tickUntil(const std::function<bool()> &done, double limitSeconds)
{
    for (double t = 0; t < limitSeconds; t += 0.05) {
        if (done())
            return true;
        m_fixture->tickAfter(0.05);
        // Replies from the server and the bus arrive through the event loop.
        QTest::qWait(2);
    }
    return done();
}

// The ticks spent here already count as silence, because silence runs from the last good state and
// not from the first failure.
void StoreWatchTest::cutTheLink()
{
    m_server->setAnswer(failing());
    AppStore &store = m_fixture->store();
    QVERIFY(tickUntil([&] { return store.linkStatus().kind() == LinkStatus::Kind::failed; }));
}

// Measures from the last good state, not from the call, so calls don't add up: silenceFor(2.9)
// followed by silenceFor(3.1) ticks only about 0.2 s more. If that much time has already passed,
// it returns without ticking.
void StoreWatchTest::silenceFor(double seconds)
{
    const ContactWatch::Time since = m_fixture->store().contact().lastGood();
    tickUntil(
        [&] {
            return m_fixture->monotonic - since
                   >= std::chrono::milliseconds(qRound64(seconds * 1000));
        },
        seconds + 1);
}

// An empty title means that no alert about the link is expected, and the urgency of that row is
// then not compared. The rows sit 0.1 s, or two ticks, on either side of the thresholds: 3 s while
// following, 30 s when docked and armed. Docked and disarmed stays quiet even after 31 s.
void StoreWatchTest::silenceRaisesWhatItMeansOnlyPastItsThreshold_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<double>("silence");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("urgency");

    QTest::newRow("following, 2.9 s") << Phase::following << true << 2.9 << QString() << 0;
    QTest::newRow("following, 3.1 s") << Phase::following << true << 3.1
                                      << u"Lost contact with corvane"_s << int(criticalUrgency);
    QTest::newRow("alert waiting, 3.1 s") << Phase::awaitingApproval << true << 3.1
                                          << u"Lost contact with corvane"_s << int(criticalUrgency);
    QTest::newRow("docked and armed, 3.1 s") << Phase::docked << true << 3.1 << QString() << 0;
    QTest::newRow("docked and armed, 29.9 s") << Phase::docked << true << 29.9 << QString() << 0;
    QTest::newRow("docked and armed, 30.1 s")
        << Phase::docked << true << 30.1 << u"Can't reach corvane"_s << int(normalUrgency);
    QTest::newRow("docked and disarmed, 31 s") << Phase::docked << false << 31.0 << QString() << 0;
}

void StoreWatchTest::silenceRaisesWhatItMeansOnlyPastItsThreshold()
{
    QFETCH(Phase, phase);
    QFETCH(bool, armed);
    QFETCH(double, silence);
    QFETCH(QString, title);
    QFETCH(int, urgency);

    connectedStore(liveState(phase, armed));
    cutTheLink();
    silenceFor(silence);
    QVERIFY(m_notifications->sync());
    // The filter matters for the awaitingApproval row, where the visitor's alert is posted as well
    // and would make the count 2.
    const QList<NotifyCall> calls = aboutTheLink(m_notifications->notifyCalls());
    if (title.isEmpty()) {
        QVERIFY(calls.isEmpty());
        return;
    }
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.front().summary, title);
    // The leading colons pick the function, which the local variable from QFETCH hides.
    QCOMPARE(int(::urgency(calls.front())), urgency);
    // By the freedesktop specification a timeout of 0 means the alert never expires on its own.
    QCOMPARE(calls.front().expireTimeout, 0);
    QVERIFY(!calls.front().actions.contains(u"LAUNCH"_s));
    // Posted once per occurrence, however long the silence goes on.
    silenceFor(silence + 5);
    QVERIFY(m_notifications->sync());
    QCOMPARE(aboutTheLink(m_notifications->notifyCalls()).size(), 1);
}

void StoreWatchTest::backInContactReplacesLostContactInPlace()
{
    connectedStore(liveState(Phase::following, true));
    cutTheLink();
    silenceFor(3.1);
    // Waits in real time without moving the store's clock, so no further threshold is crossed
    // while the call is on its way.
    QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
    // The store learns the alert's id from the reply to Notify and needs it to replace the alert.
    // sync() returns once that reply has been handled.
    QVERIFY(m_notifications->sync());
    const NotifyCall lost = m_notifications->notifyCalls().front();
    QCOMPARE(
        lost.body,
        u"The drone keeps to its safety rules on its own. Corvane keeps trying to reach it."_s);

    m_server->setAnswer(good(liveState(Phase::following, true)));
    QVERIFY(tickUntil([&] { return m_notifications->notifyCalls().size() == 2; }));
    const NotifyCall back = m_notifications->notifyCalls().at(1);
    QCOMPARE(back.replacesId, lost.id);
    // The fake gives the same id only while the old alert is still on screen, so this also shows
    // that it had not been closed in between.
    QCOMPARE(back.id, lost.id);
    QCOMPARE(back.summary, u"Back in contact with corvane"_s);
    QCOMPARE(back.body, u"Following"_s);
    QCOMPARE(urgency(back), normalUrgency);
    // In milliseconds: the good news goes away after 8 s, while the alert about the loss stays
    // until it is replaced or closed.
    QCOMPARE(back.expireTimeout, 8000);
}

// Unlike lost contact, this alert ends with a close request and no second Notify, so the count of
// posted alerts stays at 1.
void StoreWatchTest::cantReachIsClosedWithoutABannerWhenAStateArrives()
{
    connectedStore(liveState(Phase::docked, true));
    cutTheLink();
    silenceFor(30.1);
    QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
    QVERIFY(m_notifications->sync());
    const uint id = m_notifications->notifyCalls().front().id;
    QCOMPARE(m_notifications->notifyCalls().front().body,
             u"Alerts can't reach this computer until the link is back."_s);

    m_server->setAnswer(good(liveState(Phase::docked, true)));
    QVERIFY(tickUntil([&] { return !m_notifications->closeRequests().isEmpty(); }));
    QCOMPARE(m_notifications->closeRequests(), QList<uint>{id});
    QCOMPARE(m_notifications->notifyCalls().size(), 1);
}

// Four silences of at least 2 s add up to more than the 3 s threshold, though each stays below it.
// The test passes only if a good state starts the count again.
void StoreWatchTest::aFlappingLinkRaisesNothing()
{
    AppStore &store = connectedStore(liveState(Phase::following, true));
    for (int round = 0; round < 4; ++round) {
        cutTheLink();
        // Back well within the threshold, however long the next good answer takes.
        silenceFor(2);
        m_server->setAnswer(good(liveState(Phase::following, true)));
        QVERIFY(
            tickUntil([&] { return store.linkStatus().kind() == LinkStatus::Kind::connected; }));
    }
    QVERIFY(m_notifications->sync());
    QVERIFY(m_notifications->notifyCalls().isEmpty());
}

void StoreWatchTest::nothingIsPostedWithAlertsOff()
{
    AppStore &store = connectedStore(liveState(Phase::following, true), false);
    cutTheLink();
    silenceFor(4);
    // The setting holds back the notification and not the watch behind it: after 4 s contact
    // counts as lost all the same.
    QVERIFY(store.contact().lost());
    QVERIFY(m_notifications->sync());
    QVERIFY(m_notifications->notifyCalls().isEmpty());
}

void StoreWatchTest::demoModeEndsLostContactWithoutABanner()
{
    AppStore &store = connectedStore(liveState(Phase::following, true));
    cutTheLink();
    silenceFor(3.1);
    QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
    QVERIFY(m_notifications->sync());
    const uint id = m_notifications->notifyCalls().front().id;

    store.applyLinkMode(false);
    // Five seconds in demo mode give an unwanted second alert time to appear before the count is
    // checked.
    m_fixture->run(5);
    QTRY_COMPARE(m_notifications->closeRequests(), QList<uint>{id});
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().size(), 1);
    QVERIFY(!store.contact().lost());
}

// Changing only the port is enough to make it another server. The five seconds that follow exceed
// the 3 s allowed while following, so a phase carried over from the old server would raise a
// second alert.
void StoreWatchTest::anotherServerEndsLostContactWithoutABanner()
{
    AppStore &store = connectedStore(liveState(Phase::following, true));
    cutTheLink();
    silenceFor(3.1);
    QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
    QVERIFY(m_notifications->sync());
    const uint id = m_notifications->notifyCalls().front().id;

    Settings other = store.settings();
    other.port = static_cast<int>(m_server->port()) + 1;
    store.setSettings(other);
    // Nothing is known of the new server yet, so its silence alarms nobody.
    tickUntil([] { return false; }, 5);
    QTRY_COMPARE(m_notifications->closeRequests(), QList<uint>{id});
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().size(), 1);
}

void StoreWatchTest::theWindowKnowsContactIsLost()
{
    AppStore &store = connectedStore(liveState(Phase::following, true), false);
    // Created after the store has connected, so changes on the way there are not counted. The loss
    // then makes one signal and the recovery a second.
    QSignalSpy changed(&store, &AppStore::contactChanged);
    cutTheLink();
    const ContactWatch::Time lastGood = store.contact().lastGood();
    silenceFor(2.9);
    QVERIFY(!store.contact().lost());
    silenceFor(3.1);
    QVERIFY(store.contact().lost());
    // Losing contact must not move the time of the last good state, from which the silence is
    // measured.
    QCOMPARE(store.contact().lastGood(), lastGood);
    QCOMPARE(changed.size(), 1);

    m_server->setAnswer(good(liveState(Phase::following, true)));
    QVERIFY(tickUntil([&] { return !store.contact().lost(); }));
    QCOMPARE(changed.size(), 2);
}

// The threshold is 10 s and holds only while armed; the disarmed row goes past it to show that
// nothing is raised.
void StoreWatchTest::aCameraOfflineForTenSecondsWhileArmedIsRaisedOnce_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<double>("offline");
    QTest::addColumn<bool>("raised");

    QTest::newRow("armed, 9.9 s") << true << 9.9 << false;
    QTest::newRow("armed, 10.1 s") << true << 10.1 << true;
    QTest::newRow("disarmed, 12 s") << false << 12.0 << false;
}

void StoreWatchTest::aCameraOfflineForTenSecondsWhileArmedIsRaisedOnce()
{
    QFETCH(bool, armed);
    QFETCH(double, offline);
    QFETCH(bool, raised);

    LiveState state = liveState(Phase::docked, armed);
    AppStore &store = connectedStore(state);
    state.site.cameras[0].online = false;
    m_server->setAnswer(good(state));
    QVERIFY(tickUntil([&] { return !store.state().site.cameras[0].online; }));
    // Time counts from when the store has taken in the offline state. Counting from setAnswer()
    // would include the wait for the next poll and blur the 0.1 s margins.
    const QDateTime seen = m_fixture->now;
    tickUntil([&] { return seen.msecsTo(m_fixture->now) >= qRound64(offline * 1000); },
              offline + 1);
    QVERIFY(m_notifications->sync());
    // Needs no filter: a docked state posts no visitor's alert, and the server keeps answering, so
    // the link raises nothing.
    const QList<NotifyCall> calls = m_notifications->notifyCalls();
    QCOMPARE(calls.size(), raised ? 1 : 0);
    if (!raised)
        return;
    QCOMPARE(calls.front().summary, state.site.cameras[0].name + u" camera is offline"_s);
    QCOMPARE(calls.front().body, u"It can't spot anyone until it is back online."_s);
    QCOMPARE(urgency(calls.front()), normalUrgency);
    m_fixture->run(5);
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().size(), 1);
}

void StoreWatchTest::anOfflineCameraAlertClosesWhenItIsBack()
{
    LiveState state = liveState(Phase::docked, true);
    AppStore &store = connectedStore(state);
    // Takes the second camera, so that the watch is not tried on the first alone.
    state.site.cameras[1].online = false;
    m_server->setAnswer(good(state));
    // The limit of 12 s leaves room for the 10 s threshold and the poll that brings the offline
    // state; the default of 10 s would be too short.
    QVERIFY(tickUntil([&] { return m_notifications->notifyCalls().size() == 1; }, 12));
    QVERIFY(m_notifications->sync());
    const uint id = m_notifications->notifyCalls().front().id;

    state.site.cameras[1].online = true;
    m_server->setAnswer(good(state));
    QVERIFY(tickUntil([&] { return store.state().site.cameras[1].online; }));
    QTRY_COMPARE(m_notifications->closeRequests(), QList<uint>{id});
}

// Each round keeps the camera offline for a little over 6 s, below the 10 s threshold, but the
// four together exceed 24 s. Coming back online has to start the count again.
void StoreWatchTest::aFlappingCameraRaisesNothing()
{
    LiveState state = liveState(Phase::docked, true);
    AppStore &store = connectedStore(state);
    for (int round = 0; round < 4; ++round) {
        state.site.cameras[0].online = false;
        m_server->setAnswer(good(state));
        QVERIFY(tickUntil([&] { return !store.state().site.cameras[0].online; }));
        m_fixture->run(6);
        state.site.cameras[0].online = true;
        m_server->setAnswer(good(state));
        QVERIFY(tickUntil([&] { return store.state().site.cameras[0].online; }));
    }
    QVERIFY(m_notifications->sync());
    QVERIFY(m_notifications->notifyCalls().isEmpty());
}

void StoreWatchTest::anAlertIsPostedAgainInPlaceAtHalfTime()
{
    AppStore &store = m_fixture->makeStore();
    store.start();
    // What the desktop draws decides the alert's actions: known before the first alert.
    QTRY_COMPARE(m_notifications->calls(u"GetServerInformation"_s).size(), 1);
    // The check above shows only that the fake got the request. sync() waits until the store has
    // handled the answer too.
    QVERIFY(m_notifications->sync());
    store.simulate(Scenario::driveway);
    m_fixture->tickAfter(0.05);
    QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
    QVERIFY(m_notifications->sync());
    const NotifyCall first = m_notifications->notifyCalls().front();
    // The deadline is optional and has a value here because the simulated visitor is waiting for a
    // decision.
    const QDateTime deadline = *store.state().approvalDeadline;
    const double half = store.settings().approvalSeconds / 2;

    // Stops up to 100 ms before half time. With a half of 30 s that is at most 30.1 s left, where
    // there must still be one alert; the next ticks bring the second.
    tickUntil([&] { return m_fixture->now.msecsTo(deadline) <= qRound64(half * 1000) + 100; },
              half + 1);
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().size(), 1);
    tickUntil([&] { return m_notifications->notifyCalls().size() == 2; }, 1);
    QCOMPARE(m_notifications->notifyCalls().size(), 2);
    const NotifyCall again = m_notifications->notifyCalls().at(1);
    QCOMPARE(again.replacesId, first.id);
    QCOMPARE(again.summary, first.summary);
    QCOMPARE(again.actions, first.actions);
    // The seconds are rounded up, so 29.95 s left reads as 30. The check after this one pins the
    // number itself.
    QCOMPARE(again.body, u"Launch the drone to keep an eye on them? %1 s left to decide."_s.arg(
                             qCeil(m_fixture->now.msecsTo(deadline) / 1000.0)));
    QCOMPARE(again.body, u"Launch the drone to keep an eye on them? 30 s left to decide."_s);

    // Once per alert.
    m_fixture->run(10);
    QVERIFY(m_notifications->sync());
    QCOMPARE(m_notifications->notifyCalls().size(), 2);
}

// "start" has linked mode in the settings file before the store exists, "switch" turns it on after
// a second of demo mode, and "demo" never links. The 30 s run from linking, as there is no good
// state to count from.
void StoreWatchTest::aServerNeverReachedIsCalledUnreachableAfterThirtySeconds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("silence");
    QTest::addColumn<bool>("raised");

    QTest::newRow("linked at start, 29.9 s") << u"start"_s << 29.9 << false;
    QTest::newRow("linked at start, 30.1 s") << u"start"_s << 30.1 << true;
    QTest::newRow("switched to linked, 29.9 s") << u"switch"_s << 29.9 << false;
    QTest::newRow("switched to linked, 30.1 s") << u"switch"_s << 30.1 << true;
    QTest::newRow("demo mode, 40 s") << u"demo"_s << 40.0 << false;
}

void StoreWatchTest::aServerNeverReachedIsCalledUnreachableAfterThirtySeconds()
{
    QFETCH(QString, how);
    QFETCH(double, silence);
    QFETCH(bool, raised);

    m_server->setAnswer(failing());
    Settings linked;
    linked.host = m_server->host();
    linked.port = m_server->port();
    linked.linkMode = how == u"start";
    // Written before the store is made, so that it finds linked mode in its settings at the start.
    m_fixture->writeFile(u"settings.json"_s, Json::encode(linked));
    AppStore &store = m_fixture->makeStore();
    store.start();
    if (how != u"start")
        m_fixture->run(1);
    if (how == u"switch")
        store.applyLinkMode(true);
    // Linking begins with the first tick of the app, or the one that sees the switch.
    const QDateTime linkedAt = m_fixture->now;
    // A tick that moves no time lets the store see the link at exactly linkedAt. Otherwise its
    // count would begin 0.05 s later, half of the margin in the rows.
    m_fixture->tickAfter(0);
    tickUntil([&] { return linkedAt.msecsTo(m_fixture->now) >= qRound64(silence * 1000); },
              silence + 1);
    QCOMPARE(store.linkStatus().kind(),
             how == u"demo" ? LinkStatus::Kind::demo : LinkStatus::Kind::failed);
    QVERIFY(m_notifications->sync());
    const QList<NotifyCall> calls = m_notifications->notifyCalls();
    QCOMPARE(calls.size(), raised ? 1 : 0);
    if (!raised)
        return;
    QCOMPARE(calls.front().summary, u"Can't reach corvane"_s);
    QCOMPARE(calls.front().body, u"Alerts can't reach this computer until the link is back."_s);
    QCOMPARE(urgency(calls.front()), normalUrgency);
}

// Follows the picture from live in demo mode to none, live, stale, live and none again, and back
// to live. Along the way the signal count shows that each of the first three changes is announced
// once.
void StoreWatchTest::thePictureIsNoneBeforeTheFirstStateAndStaleTwoSecondsAfterTheLast()
{
    using Kind = LivePicture::Kind;
    AppStore &store = m_fixture->makeStore();
    QCOMPARE(store.picture().kind(), Kind::live);
    store.start();
    QSignalSpy changed(&store, &AppStore::pictureChanged);
    Settings s = store.settings();
    s.host = m_server->host();
    s.port = m_server->port();
    store.setSettings(s);
    m_server->setAnswer(failing());
    store.applyLinkMode(true);
    // Only the simulator's picture so far: not the server's.
    QCOMPARE(store.picture().kind(), Kind::none);
    QVERIFY(!store.picture().lastSeen().isValid());
    QCOMPARE(changed.size(), 1);
    // Three seconds exceed the 2 s after which a picture goes stale, but with no state from the
    // server yet there is nothing to go stale.
    tickUntil([] { return false; }, 3);
    QCOMPARE(store.picture().kind(), Kind::none);

    m_server->setAnswer(good(liveState(Phase::docked, true)));
    QVERIFY(tickUntil([&] { return store.picture().kind() == Kind::live; }));
    QCOMPARE(changed.size(), 2);
    cutTheLink();
    // The wall time of the last good state, which came within the last poll's half second.
    const QDateTime lastSeen = store.picture().lastSeen();
    QVERIFY(lastSeen.isValid());
    QVERIFY(lastSeen <= m_fixture->now && lastSeen.msecsTo(m_fixture->now) <= 600);
    silenceFor(1.9);
    QCOMPARE(store.picture().kind(), Kind::live);
    silenceFor(2.1);
    QCOMPARE(store.picture().kind(), Kind::stale);
    QCOMPARE(store.picture().lastSeen(), lastSeen);
    QCOMPARE(changed.size(), 3);

    m_server->setAnswer(good(liveState(Phase::docked, true)));
    QVERIFY(tickUntil([&] { return store.picture().kind() == Kind::live; }));
    QVERIFY(store.picture().lastSeen() > lastSeen);

    // Another server: nothing of it is known yet.
    Settings other = store.settings();
    other.port = static_cast<int>(m_server->port()) + 1;
    store.setSettings(other);
    // Holds right after the settings change, with no tick in between.
    QCOMPARE(store.picture().kind(), Kind::none);
    store.applyLinkMode(false);
    QCOMPARE(store.picture().kind(), Kind::live);
}

// Runs the tests under a QCoreApplication, which provides the event loop for network and D-Bus
// without needing a display. The moc file is included below because the Q_OBJECT class is declared
// in this source file.
QTEST_GUILESS_MAIN(StoreWatchTest)
#include "tst_store_watch.moc"
