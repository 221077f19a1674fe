#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "StoreFixture.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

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

private:
    // A started store with a pending driveway alert, seen by one tick.
    AppStore &storeWithAlert(StoreFixture &f);

    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_server;
};

void StoreAlertsTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_server = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_server->start());
}

void StoreAlertsTest::init()
{
    m_server->reset();
}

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
    QSignalSpy attention(&store, &AppStore::attentionRequested);
    store.start();
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 1);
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
    QTRY_COMPARE(m_server->closeRequests(), QList<uint>{m_server->notifyCalls().constFirst().id});
}

void StoreAlertsTest::launchOnTheNotificationApprovesTheMission()
{
    StoreFixture f;
    AppStore &store = storeWithAlert(f);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QVERIFY(m_server->sync());
    QVERIFY(m_server->invoke(m_server->notifyCalls().constFirst().id, u"LAUNCH"_s));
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
    QCOMPARE(raise.first().first().toByteArray(), QByteArray("token-42"));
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
    QVERIFY(m_server->sync());
    QCOMPARE(m_server->notifyCalls().size(), 0);
}

QTEST_GUILESS_MAIN(StoreAlertsTest)
#include "tst_store_alerts.moc"
