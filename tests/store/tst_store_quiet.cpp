// Snoozes and the arming schedule through the store: the alert on the desktop that offers to
// snooze its camera where the desktop shows a third action, a snooze kept in demo mode's
// settings file, and in linked mode a snooze set in one app that holds on the real
// corvane-server while that app is quit and reaches another app at its next poll.

#include "FakeNotificationServer.h"
#include "HttpClient.h"
#include "PrivateSessionBus.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "model/JsonCoding.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString snoozeLabel = u"Snooze camera 1 h"_s;

void link(AppStore &store, quint16 port)
{
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
}

// Polls once and waits until corvane's settings have been read.
bool linkedAndRead(StoreFixture &f)
{
    f.tickAfter(0.5);
    const QDeadlineTimer limit(10000);
    while (!f.store().limitsEditable() && !limit.hasExpired())
        QTest::qWait(10);
    return f.store().limitsEditable();
}

QString newestNotice(const AppStore &store)
{
    const QList<Notice> &notices = store.state().notices;
    return notices.isEmpty() ? QString() : notices.first().text;
}

} // namespace

class StoreQuietTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void theAlertOffersToSnoozeItsCameraWhereTheDesktopShowsThree_data();
    void theAlertOffersToSnoozeItsCameraWhereTheDesktopShowsThree();
    void snoozingFromTheAlertSnoozesTheCameraThatSawTheVisitor();
    void aSnoozeInDemoModeIsKeptInTheSettingsFileAndResumedByHand();
    void demoModeStartsArmedAsItsScheduleSays();
    void aSnoozeSetInOneAppHoldsWhileItIsQuitAndReachesAnotherAtItsNextPoll();

private:
    // Started, with what the desktop shows already known, as it is long before any alert.
    AppStore &startedStore(StoreFixture &f);

    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_notifications;
};

void StoreQuietTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_notifications = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_notifications->start());
}

void StoreQuietTest::init()
{
    m_notifications->reset();
}

AppStore &StoreQuietTest::startedStore(StoreFixture &f)
{
    AppStore &store = f.makeStore();
    store.start();
    if (!QTest::qWaitFor(
            [&] { return m_notifications->calls(u"GetServerInformation"_s).size() == 1; }))
        qFatal("the store never asked what the desktop shows");
    if (!m_notifications->sync())
        qFatal("the desktop's answers never arrived");
    return store;
}

void StoreQuietTest::theAlertOffersToSnoozeItsCameraWhereTheDesktopShowsThree_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<QStringList>("actions");
    const QStringList two{u"LAUNCH"_s, u"Launch drone"_s, u"IGNORE"_s,
                          u"Ignore"_s, u"default"_s,      QString()};
    const QStringList three{u"LAUNCH"_s, u"Launch drone"_s, u"IGNORE"_s,  u"Ignore"_s,
                            u"SNOOZE"_s, snoozeLabel,       u"default"_s, QString()};
    QTest::newRow("a desktop that shows actions")
        << QStringList{u"actions"_s, u"body"_s} << QString() << three;
    QTest::newRow("a desktop that lists no actions")
        << QStringList{u"body"_s, u"body-markup"_s} << QString() << two;
    QTest::newRow("a desktop that draws two buttons at most")
        << QStringList{u"actions"_s, u"body"_s} << u"noctalia"_s << two;
}

void StoreQuietTest::theAlertOffersToSnoozeItsCameraWhereTheDesktopShowsThree()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, serverName);
    QFETCH(QStringList, actions);
    m_notifications->setCapabilities(capabilities);
    if (!serverName.isEmpty())
        m_notifications->setServerName(serverName);
    StoreFixture f;
    AppStore &store = startedStore(f);
    store.simulate(Scenario::garden);
    f.tickAfter(0.05);
    QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
    QCOMPARE(m_notifications->notifyCalls().constFirst().actions, actions);
}

void StoreQuietTest::snoozingFromTheAlertSnoozesTheCameraThatSawTheVisitor()
{
    StoreFixture f;
    Settings patient;
    patient.approvalSeconds = 120;
    f.writeFile(u"settings.json"_s, Json::encode(patient));
    AppStore &store = startedStore(f);
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    // The visitor walks on until the front lawn's camera is nearer, while the alert waits; its
    // half-time reminder is posted in place.
    while (store.state().visitor && store.state().visitor->cameraId == u"driveway"_s)
        f.tickAfter(0.05);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
    QTRY_VERIFY(!m_notifications->notifyCalls().isEmpty());
    QVERIFY(m_notifications->sync());
    const uint alert = m_notifications->notifyCalls().constLast().id;

    const QDateTime chosen = f.now;
    QVERIFY(m_notifications->invoke(alert, u"SNOOZE"_s));
    const QMap<QString, QDateTime> snoozed = store.limitsInForce().snoozedUntil;
    QCOMPARE(snoozed.keys(), QStringList{u"driveway"_s});
    QCOMPARE(snoozed.value(u"driveway"_s),
             snoozeEnd(SnoozeLength::hour, chosen, QTimeZone::systemTimeZone()));
    // The alert it came with is answered as Ignore answers it.
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.history().first().outcome, Outcome::ignored);

    f.run(10);
    store.simulate(Scenario::driveway);
    QCOMPARE(store.history().first().outcome, Outcome::snoozed);
    store.simulate(Scenario::front);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
}

void StoreQuietTest::aSnoozeInDemoModeIsKeptInTheSettingsFileAndResumedByHand()
{
    StoreFixture f;
    AppStore &first = f.makeStore();
    first.snoozeCamera(u"front"_s, SnoozeLength::halfHour);
    const QDateTime until = f.now.addSecs(30 * 60);
    QCOMPARE(first.limitsInForce().snoozedUntil.value(u"front"_s), until);
    const Decoded<Settings> saved = Json::decodeSettings(f.readFile(u"settings.json"_s));
    QVERIFY(saved.ok());
    QCOMPARE(saved.value().snoozedUntil.value(u"front"_s), until);

    // The next start reads it back and keeps to it.
    AppStore &store = f.makeStore();
    QCOMPARE(store.limitsInForce().snoozedUntil.value(u"front"_s), until);
    f.tickAfter(0.05);
    store.simulate(Scenario::front);
    QCOMPARE(rawValue(store.history().first().outcome), u"Logged \u2014 camera snoozed");

    store.resumeCamera(u"front"_s);
    QVERIFY(store.limitsInForce().snoozedUntil.isEmpty());
    f.tickAfter(0.05);
    QCOMPARE(newestNotice(store), u"Front lawn camera alerts resumed"_s);
    store.simulate(Scenario::front);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
}

void StoreQuietTest::demoModeStartsArmedAsItsScheduleSays()
{
    StoreFixture f;
    Settings scheduled;
    const QTime noon = f.now.toLocalTime().time();
    scheduled.armSchedule = {ArmPeriod{{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu,
                                        Weekday::fri, Weekday::sat, Weekday::sun},
                                       noon.addSecs(3600),
                                       noon.addSecs(2 * 3600)}};
    f.writeFile(u"settings.json"_s, Json::encode(scheduled));
    AppStore &store = f.makeStore();
    QVERIFY(!store.state().armed);
    QCOMPARE(newestNotice(store), u"Disarmed by schedule"_s);

    f.tickAfter(3600);
    QVERIFY(store.state().armed);
    QCOMPARE(newestNotice(store), u"Armed by schedule"_s);
    // By hand until the next edge.
    store.setArmed(false);
    f.run(1);
    QVERIFY(!store.state().armed);
}

void StoreQuietTest::aSnoozeSetInOneAppHoldsWhileItIsQuitAndReachesAnotherAtItsNextPoll()
{
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    HttpClient control(server);
    // corvane keeps snoozes on its own clock: the apps' clocks are the real one here.
    auto first = std::make_unique<StoreFixture>();
    first->now = QDateTime::currentDateTimeUtc();
    first->pairWith(pairingWith(server.certificate(), server.token()));
    link(first->makeStore(), server.port());
    QVERIFY(linkedAndRead(*first));
    StoreFixture second;
    second.now = QDateTime::currentDateTimeUtc();
    second.pairWith(pairingWith(server.certificate(), server.token()));
    AppStore &other = second.makeStore();
    link(other, server.port());
    QVERIFY(linkedAndRead(second));
    QVERIFY(other.limitsInForce().snoozedUntil.isEmpty());

    first->store().snoozeCamera(u"front"_s, SnoozeLength::hour);
    const QDateTime until = first->store().limitsShown().snoozedUntil.value(u"front"_s);
    QVERIFY(until > QDateTime::currentDateTimeUtc());
    // A snooze is written with the next tick, not after the half second an edit waits.
    first->tickAfter(0.05);
    QTRY_COMPARE(Json::decodeSafetySettings(control.get(server.url(u"/api/app/v1/settings")).body)
                     .value()
                     .snoozedUntil.value(u"front"_s),
                 until);
    first.reset();

    // One poll of the other app, and the reading of the settings it leads to.
    second.tickAfter(0.5);
    QTRY_COMPARE(other.limitsInForce().snoozedUntil.value(u"front"_s), until);

    QCOMPARE(control.post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"front"})"_ba).status,
             200);
    second.tickAfter(0.5);
    QTRY_COMPARE(newestNotice(other), u"Logged \u2014 camera snoozed"_s);
    QCOMPARE(other.state().phase, Phase::docked);
}

QTEST_GUILESS_MAIN(StoreQuietTest)
#include "tst_store_quiet.moc"
