/*
 * Runs a store on hand-moved clocks against a fake notification server on a private bus, and
 * checks both sides: what the server was asked to show or close, and what the store's state,
 * history and signals say. A test makes an alert with simulate() and one tick, waits for its
 * notification, answers it through the store or the notification, then moves the clocks on. The
 * bus and the server are shared by all the tests, while the fixture and its store are made anew in
 * each. What crosses the bus is awaited with QTRY or preceded by a sync, because the server is
 * another process; the store's own state is mostly checked directly.
 */
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "StoreFixture.h"

#include <QDBusConnection>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// These let the data tables carry the types as columns and QFETCH read them back.
Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(std::optional<Outcome>)

// The store's alerts on the desktop, end to end: a private session bus with a fake
// notification server in its own process.
class StoreAlertsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void aNewAlertIsPostedAndAsksForAttention();
    void theAlertSaysWhatStandsAgainstALaunch();
    void theAlertIsClosedWhenItEnds();
    void launchOnTheNotificationApprovesTheMission();
    void ignoreOnTheNotificationIgnoresTheAlertAndRaisesNothing();
    void clickingTheNotificationRaisesTheWindowWithItsToken();
    void alertsOffStillAsksForAttentionButPostsNothing();
    void anAlertThatRunsOutUnansweredLeavesANotification_data();
    void anAlertThatRunsOutUnansweredLeavesANotification();
    void quittingRecordsTheMissionAndClosesEveryNotification_data();
    void quittingRecordsTheMissionAndClosesEveryNotification();
    void closingTheWindowWhileSomethingHappensSaysSoOnce_data();
    void closingTheWindowWhileSomethingHappensSaysSoOnce();

private:
    // A started store with a pending driveway alert, seen by one tick.
    AppStore &storeWithAlert(StoreFixture &f);

    // Declared before the server, so it is destroyed after it: the server never outlives its bus.
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_server;
};

// The order matters: the bus must run and be exported before the first sessionBus() call, because
// Qt connects at that call and keeps the connection for later ones. The fake server then joins the
// same bus by its address.
void StoreAlertsTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_server = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_server->start());
}

// Tests take the first recorded call for their own alert and count calls from zero, so records of
// the previous test must be gone.
void StoreAlertsTest::init()
{
    m_server->reset();
}

// On return the alert has been ticked but its notification may still be on its way, so callers
// wait for the first notify call before using its id. The caller owns the fixture, and the
// returned reference is good only as long as that lives.
AppStore &StoreAlertsTest::storeWithAlert(StoreFixture &f)
{
    AppStore &store = f.makeStore();
    store.start();
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    return store;
}

void StoreAlertsTest::aNewAlertIsPostedAndAsksForAttention()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    // Connected before the store starts, so no early signal is missed and the count of one covers
    // the whole run.
    QSignalSpy attention(&store, &AppStore::attentionRequested);
    store.start();
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 1);
    // The attention signal is checked straight after the tick, but the notification has to cross
    // to another process, so this one is retried.
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    const NotifyCall call = m_server->notifyCalls().constFirst();
    QCOMPARE(call.summary, u"Someone you don't know is at the driveway"_s);
    QCOMPARE(call.body, u"Launch the drone to keep an eye on them?"_s);
    QCOMPARE(call.appName, u"Corvane"_s);
    QVERIFY(call.actions.contains(u"LAUNCH"_s) && call.actions.contains(u"IGNORE"_s));
}

void StoreAlertsTest::theAlertSaysWhatStandsAgainstALaunch()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    Settings settings = store.settings();
    // Raised above the drone's 92 % charge, so a reason against launching exists when the alert is
    // posted. The alert still appears, with the reason added after its usual question.
    settings.returnBattery = 95;
    store.setSettings(settings);
    store.start();
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QCOMPARE(m_server->notifyCalls().constFirst().body,
             u"Launch the drone to keep an eye on them? \u00b7 Battery too low to fly \u2014 92 %, "
             u"comes home at 95 %"_s);
}

void StoreAlertsTest::theAlertIsClosedWhenItEnds()
{
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QVERIFY(m_server->sync());
    store.send(Command::ignore);
    f.tickAfter(0.05);
    // Comparing the whole list also proves that nothing else was closed and that the alert was
    // closed only once.
    QTRY_COMPARE(m_server->closeRequests(), QList<uint>{m_server->notifyCalls().constFirst().id});
}

void StoreAlertsTest::launchOnTheNotificationApprovesTheMission()
{
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QVERIFY(m_server->sync());
    QVERIFY(m_server->invoke(m_server->notifyCalls().constFirst().id, u"LAUNCH"_s));
    // No tick lies between the action and this check: the answer takes effect as it arrives. The
    // section is checked only after the next tick.
    QCOMPARE(store.state().phase, Phase::launching);
    f.tickAfter(0.05);
    QCOMPARE(store.section(), Section::live);
    QTRY_COMPARE(m_server->closeRequests().size(), 1);
}

void StoreAlertsTest::ignoreOnTheNotificationIgnoresTheAlertAndRaisesNothing()
{
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QSignalSpy raise(&store, &AppStore::raiseRequested);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QVERIFY(m_server->sync());
    QVERIFY(m_server->invoke(m_server->notifyCalls().constFirst().id, u"IGNORE"_s));
    // Checked without a tick, as for a launch. The spy was set before the action, so a raise
    // caused by it would be counted.
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.history().first().outcome, Outcome::ignored);
    QCOMPARE(raise.size(), 0);
}

void StoreAlertsTest::clickingTheNotificationRaisesTheWindowWithItsToken()
{
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QSignalSpy raise(&store, &AppStore::raiseRequested);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QVERIFY(m_server->sync());
    QVERIFY(m_server->invoke(m_server->notifyCalls().constFirst().id, u"default"_s, u"token-42"_s));
    QCOMPARE(raise.size(), 1);
    // The activation token travels as the signal's first argument, unchanged from what the
    // notification server sent.
    QCOMPARE(raise.first().first().toByteArray(), QByteArray("token-42"));
    // A click on the notification's body only opens the window; the alert still waits for an
    // answer.
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
}

void StoreAlertsTest::alertsOffStillAsksForAttentionButPostsNothing()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    Settings quiet = store.settings();
    quiet.notifyMac = false;
    store.setSettings(quiet);
    QSignalSpy attention(&store, &AppStore::attentionRequested);
    store.start();
    store.simulate(Scenario::front);
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 1);
    // An absence can't be waited for with a retry, which would pass at once on an empty list; the
    // sync comes first so the check isn't made too early.
    QVERIFY(m_server->sync());
    QCOMPARE(m_server->notifyCalls().size(), 0);
}

namespace {

// What is done about the pending alert. The quitting and window-closing tests use it to choose a
// situation: none leaves the alert waiting, approve puts the drone in flight, and ignore brings it
// back to docked.
enum class Answer { none, ignore, approve };

// Keeps the notifications that don't offer a launch, which is how alerts are told from the rest.
// The list is taken by value, so filtering leaves the caller's own list alone.
QList<NotifyCall> withoutTheAlert(QList<NotifyCall> calls)
{
    calls.removeIf([](const NotifyCall &call) { return call.actions.contains(u"LAUNCH"_s); });
    return calls;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

void StoreAlertsTest::anAlertThatRunsOutUnansweredLeavesANotification_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<Answer>("answer");
    // An empty title means that no further notification is expected.
    QTest::addColumn<QString>("title");

    QTest::newRow("driveway, unanswered")
        << Scenario::driveway << Answer::none << u"You missed an alert at the driveway"_s;
    QTest::newRow("east garden, unanswered")
        << Scenario::garden << Answer::none << u"You missed an alert at the east garden"_s;
    QTest::newRow("ignored") << Scenario::driveway << Answer::ignore << QString();
    // A flight that ends posts nothing new either.
    QTest::newRow("flown and landed") << Scenario::driveway << Answer::approve << QString();
}

void StoreAlertsTest::anAlertThatRunsOutUnansweredLeavesANotification()
{
    QFETCH(Scenario, scenario);
    QFETCH(Answer, answer);
    QFETCH(QString, title);
    StoreFixture f;
    AppStore &store = f.makeStore();
    Settings shortWait = store.settings();
    // Short enough to run out within the test: unanswered, the clocks move 0.05 + 1 + 9 s, about
    // 10 s against a wait of 8.
    shortWait.approvalSeconds = 8;
    store.setSettings(shortWait);
    store.start();
    store.simulate(scenario);
    // Read while the alert is pending, as the expected text below needs the time it began and the
    // mission is over by then.
    const QDateTime alertAt = *store.state().missionStart;
    f.tickAfter(0.05);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    f.run(1);
    if (answer == Answer::ignore)
        store.send(Command::ignore);
    if (answer == Answer::approve) {
        store.send(Command::approve);
        f.run(5);
        store.send(Command::land);
    }
    // A flight needs longer to come home and land after the command than an alert needs to run
    // out, hence 20 s instead of 9.
    f.run(answer == Answer::approve ? 20 : 9);
    QCOMPARE(store.state().phase, Phase::docked);
    QVERIFY(m_server->sync());

    // The alert itself is gone, and its half-time reminder with it.
    const uint alertId = m_server->notifyCalls().constFirst().id;
    QTRY_VERIFY(m_server->closeRequests().contains(alertId));
    const QList<NotifyCall> after = withoutTheAlert(m_server->notifyCalls());
    if (title.isEmpty()) {
        QVERIFY(after.isEmpty());
        return;
    }
    QCOMPARE(after.size(), 1);
    const NotifyCall &missed = after.front();
    QCOMPARE(missed.summary, title);
    // Formatted with the same system locale and local time zone as the expected text needs, so the
    // test doesn't depend on the machine's settings.
    QCOMPARE(missed.body,
             u"Alert expired \u2014 drone stayed docked \u00b7 "_s
                 + QLocale::system().toString(alertAt.toLocalTime().time(), QLocale::ShortFormat));
    // In the desktop notification specification urgency 1 is normal and a timeout of 0 means the
    // notification never expires by itself.
    QCOMPARE(missed.hints.value(u"urgency"_s).value<uchar>(), uchar(1));
    QCOMPARE(missed.expireTimeout, 0);
    // Only the click action is offered, with an empty label: there is nothing left to launch or
    // ignore.
    QVERIFY(missed.actions == QStringList({u"default"_s, QString()}));
    // It stays: nothing closes it when the next alert comes and goes.
    f.run(3);
    QVERIFY(m_server->sync());
    QVERIFY(!m_server->closeRequests().contains(missed.id));
}

void StoreAlertsTest::quittingRecordsTheMissionAndClosesEveryNotification_data()
{
    // The outcome is what the quit itself should record. It is empty for the docked row, where
    // ignoring the alert has already ended the mission and quitting must add no record.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<std::optional<Outcome>>("outcome");
    QTest::newRow("alert waiting") << Answer::none << std::optional(Outcome::ignored);
    QTest::newRow("in the air") << Answer::approve << std::optional(Outcome::landedByYou);
    QTest::newRow("docked") << Answer::ignore << std::optional<Outcome>();
}

void StoreAlertsTest::quittingRecordsTheMissionAndClosesEveryNotification()
{
    QFETCH(Answer, answer);
    QFETCH(std::optional<Outcome>, outcome);
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    if (answer == Answer::approve) {
        store.send(Command::approve);
        // Ten seconds take the flight past launching, so the quit has to end a mission in the air;
        // the check below guards that premise.
        f.run(10);
        QVERIFY(airborne(store.state().phase));
    }
    if (answer == Answer::ignore) {
        store.send(Command::ignore);
        f.tickAfter(0.05);
    }
    // Counted after the answer, so the record that ignoring makes is already included and only
    // what the quit adds is measured.
    const qsizetype recorded = store.history().size();
    // One more on its way as the app quits: its id comes after the quit began.
    store.windowClosed(true);

    store.prepareToQuit(2000);
    // Without waiting: what the fake has seen by now came before the quit returned.
    const QList<QVariantMap> calls = m_server->calls();
    QList<uint> shown;
    for (const NotifyCall &call : m_server->notifyCalls())
        shown.append(call.id);
    // Every notification seen must have been closed by now, including the one the closed window
    // caused. The ids come from the server's own list, so one posted late is covered too.
    for (const uint id : std::as_const(shown)) {
        if (answer == Answer::ignore && id == shown.front())
            continue; // closed when the alert ended
        QVERIFY2(m_server->closeRequests().contains(id), qPrintable(QString::number(id)));
    }
    // The last thing the server saw is a plain query sent after the closes. Calls from one
    // connection arrive in order, so its being there shows that the closes had already reached the
    // server.
    QCOMPARE(calls.constLast().value(u"method"_s).toString(), u"GetServerInformation"_s);

    QCOMPARE(store.state().phase, Phase::docked);
    if (!outcome) {
        QCOMPARE(store.history().size(), recorded);
        return;
    }
    QCOMPARE(store.history().size(), recorded + 1);
    // The newest record stands at the front of the history, while a record's newest notice stands
    // at its end.
    const MissionRecord &record = store.history().front();
    QCOMPARE(record.outcome, *outcome);
    QCOMPARE(record.notices.constLast().text, u"Corvane was quit"_s);
    // The record must be on disk as well as in memory; readFile waits for the store's saves before
    // it looks.
    QVERIFY(f.readFile(u"history.json"_s).contains(record.id.toUtf8()));
    // The tick stopped with the quit: nothing more goes out.
    f.run(1);
    QVERIFY(m_server->sync());
    QCOMPARE(m_server->notifyCalls().size(), shown.size());
}

void StoreAlertsTest::closingTheWindowWhileSomethingHappensSaysSoOnce_data()
{
    QTest::addColumn<Answer>("answer");
    // Tells the store whether there is a tray icon to come back from, which changes the title:
    // without one, the text mentions no tray.
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::newRow("in the air, a tray")
        << Answer::approve << true << u"Corvane keeps watching from the tray"_s
        << u"The drone is still in the air. Open Corvane again to follow the flight."_s;
    QTest::newRow("alert waiting, no tray")
        << Answer::none << false << u"Corvane keeps watching"_s
        << u"An alert is waiting: answer it here or open Corvane again."_s;
    // With nothing going on, closing the window is silent, shown by the empty title.
    QTest::newRow("docked") << Answer::ignore << true << QString() << QString();
}

void StoreAlertsTest::closingTheWindowWhileSomethingHappensSaysSoOnce()
{
    QFETCH(Answer, answer);
    QFETCH(bool, tray);
    QFETCH(QString, title);
    QFETCH(QString, body);
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    if (answer == Answer::approve)
        store.send(Command::approve);
    if (answer == Answer::ignore)
        store.send(Command::ignore);
    // Lets the store see the answer before the window closes, so that the message fits the new
    // situation.
    f.tickAfter(0.05);

    // Closed twice during the same event: the second must add nothing, which the count of one
    // below checks.
    store.windowClosed(tray);
    store.windowClosed(tray);
    f.run(1);
    QVERIFY(m_server->sync());
    // The alert's own notification is in the list too and would spoil the count.
    const QList<NotifyCall> said = withoutTheAlert(m_server->notifyCalls());
    if (title.isEmpty()) {
        QVERIFY(said.isEmpty());
        return;
    }
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.front().summary, title);
    QCOMPARE(said.front().body, body);
    QCOMPARE(said.front().hints.value(u"urgency"_s).value<uchar>(), uchar(1));
}

// The tests need an event loop for D-Bus but no display, so they run without a GUI application.
QTEST_GUILESS_MAIN(StoreAlertsTest)
#include "tst_store_alerts.moc"
