/*
 * Flies simulated missions, and one linked session against a scripted HTTP server, to check the
 * store's figures for the way home, its battery warning and its launch verdicts. The helper flying
 * takes a fresh store through an alert and its approval; the test then ticks the clock and usually
 * calls land before it looks at the history. Simulated time moves only by ticks, while
 * notifications and HTTP answers arrive in real time, so those are awaited with QTRY checks or
 * sync. The bus and the notification server are shared by the whole run, and init resets the
 * server before each test.
 */
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "ScriptedHttpServer.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "model/JsonCoding.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Must match the summary the store sends exactly, since batteryWarnings picks its calls by this
// text.
const QString batteryTitle = u"Battery low for the way home"_s;

// Comes home on its own at 85 %: from the 92 % a demo flight starts with, the battery runs
// short for the way home about half a minute into the flight.
Settings soonHome()
{
    Settings settings;
    // At the demo's drain of 0.09 % a second, the 7 points from 92 to 85 last about 78 s.
    settings.returnBattery = 85;
    return settings;
}

// True from launch until the drone turns back. Docked, waiting for approval and flying home do not
// count, and the smallest margin is gathered only while this holds.
bool onTheWayOut(Phase phase)
{
    return phase == Phase::launching || phase == Phase::enRoute || phase == Phase::following
           || phase == Phase::holding;
}

} // namespace

// What the store follows of a flight in demo mode: the battery's drain and the way home, the
// one warning when the battery runs short for it, and what the flight's record keeps. The
// desktop is a private session bus with a fake notification server.
class StoreFlightTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void theTimeInTheAirIsKnownOnceFiveSecondsOfDrainAreSeen();
    void aFlightShortOfBatteryForTheWayHomeIsWarnedOnce();
    void aFlightWithBatteryToSpareIsNeverWarned();
    void eachFlightIsWarnedOnItsOwn();
    void theRecordKeepsTheVerdictAtApprovalAndTheSmallestMargin_data();
    void theRecordKeepsTheVerdictAtApprovalAndTheSmallestMargin();
    void aMissionThatNeverFlewKeepsNoNotes();
    void theOverviewsVerdictCountsASilentLink();

private:
    // A started store in demo mode, with a driveway alert approved.
    AppStore &flying(StoreFixture &f, const Settings &settings = {});
    QList<NotifyCall> batteryWarnings() const;
    // Runs the clock until the drone is docked again.
    static void land(StoreFixture &f);

    // Declared before the server so that it is destroyed after it: the server's bus is still there
    // while the server goes.
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_server;
};

void StoreFlightTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    // Must come before the first use of QDBusConnection::sessionBus(), which connects once and
    // keeps that connection. Later the store would be talking to the real desktop.
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_server = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_server->start());
}

void StoreFlightTest::init()
{
    // The server outlives the single test, and the counts below assume that it starts from no
    // calls.
    m_server->reset();
}

// The returned store belongs to the fixture, so the fixture must outlive the reference. The
// settings go in before the alert, because the verdict at approval depends on them.
AppStore &StoreFlightTest::flying(StoreFixture &f, const Settings &settings)
{
    AppStore &store = f.makeStore();
    store.setSettings(settings);
    store.start();
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    store.send(Command::approve);
    // One tick after approval, so the flight is already under way when the caller takes over.
    f.tickAfter(0.05);
    return store;
}

QList<NotifyCall> StoreFlightTest::batteryWarnings() const
{
    QList<NotifyCall> warnings;
    // The driveway alert may send a notification of its own, so calls with another summary are
    // passed over.
    for (const NotifyCall &call : m_server->notifyCalls()) {
        if (call.summary == batteryTitle)
            warnings.append(call);
    }
    return warnings;
}

void StoreFlightTest::land(StoreFixture &f)
{
    // At most 12000 ticks of 0.05 s, ten simulated minutes, so a drone that never docks cannot
    // hang the run. It gives up silently, and callers notice by the outcome they check next. With
    // the drone already docked it does nothing.
    for (int i = 0; i < 20 * 600 && f.store().state().phase != Phase::docked; ++i)
        f.tickAfter(0.05);
}

void StoreFlightTest::theTimeInTheAirIsKnownOnceFiveSecondsOfDrainAreSeen()
{
    StoreFixture f;
    AppStore &store = flying(f);
    QVERIFY(store.wayHome());
    // With the tick made in flying this is about 4.55 s of flight, just short of the five needed.
    // The next second takes it to 5.55 s.
    f.run(4.5);
    QVERIFY(store.wayHome());
    QVERIFY(store.wayHome()->secondsHome > 0);
    QVERIFY(!store.wayHome()->secondsInAir);

    f.run(1);
    QVERIFY(store.wayHome()->secondsInAir);
    // The demo drains 0.09 % a second.
    const double inAir = (store.state().drone.battery - 30) / 0.09;
    // The time in the air is counted down to 30 %: at 91.5 % it would be 61.5 / 0.09, about 683 s.
    // One percent of slack is allowed because the store estimates the drain from what it has seen.
    QVERIFY2(std::abs(*store.wayHome()->secondsInAir - inAir) < 0.01 * inAir,
             qPrintable(QString::number(*store.wayHome()->secondsInAir)));
    QVERIFY(!store.wayHome()->isTight());

    land(f);
    QVERIFY(!store.wayHome());
}

void StoreFlightTest::aFlightShortOfBatteryForTheWayHomeIsWarnedOnce()
{
    StoreFixture f;
    AppStore &store = flying(f, soonHome());
    // Also ends when the way home is no longer known, which would otherwise loop for ever or read
    // an empty optional. The check that follows tells the two endings apart.
    while (store.wayHome() && !store.wayHome()->isTight())
        f.tickAfter(0.05);
    QVERIFY(store.wayHome());
    QCOMPARE(store.state().phase, Phase::following);
    // The call crosses the bus, so it may arrive a little after the tick that caused it.
    QTRY_COMPARE(batteryWarnings().size(), 1);
    const NotifyCall warning = batteryWarnings().constFirst();
    QCOMPARE(warning.body, u"0:30 to spare \u2014 the drone comes home on its own at 85 %."_s);
    // In desktop notifications urgency 1 is normal, and it is sent as a byte.
    QCOMPARE(warning.hints.value(u"urgency"_s).value<uchar>(), uchar(1));
    QVERIFY(warning.actions == QStringList({u"default"_s, QString()}));

    // Still short all the way to its return on low battery, and told only the once.
    land(f);
    QCOMPARE(store.history().first().outcome, Outcome::lowBattery);
    // Brings the server up to date before counting, so that a second warning still on its way
    // would not be missed.
    QVERIFY(m_server->sync());
    QCOMPARE(batteryWarnings().size(), 1);
    // Once the flight is over the warning has lost its point, and the store asks for it to be
    // closed.
    QTRY_VERIFY(m_server->closeRequests().contains(warning.id));
}

void StoreFlightTest::aFlightWithBatteryToSpareIsNeverWarned()
{
    StoreFixture f;
    AppStore &store = flying(f);
    // Longer than the half minute after which the flight with the higher return level is warned.
    f.run(40);
    store.send(Command::returnHome);
    land(f);
    QCOMPARE(store.history().first().outcome, Outcome::returnedByYou);
    QVERIFY(m_server->sync());
    QVERIFY(batteryWarnings().isEmpty());
}

void StoreFlightTest::eachFlightIsWarnedOnItsOwn()
{
    StoreFixture f;
    AppStore &store = flying(f, soonHome());
    land(f);
    QTRY_COMPARE(batteryWarnings().size(), 1);

    // Back from its first flight with less battery; told of the second in its own time.
    Settings later = soonHome();
    // The drone turned back at 85 % on its first flight, so that level would leave the second
    // nothing to fly on.
    later.returnBattery = 75;
    store.setSettings(later);
    const QString first = store.history().first().id;
    f.run(2);
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    store.send(Command::approve);
    land(f);
    // A new id proves that the second flight was really recorded, and that its warning is not the
    // first one counted again.
    QVERIFY(store.history().first().id != first);
    QTRY_COMPARE(batteryWarnings().size(), 2);
    QVERIFY(m_server->sync());
    QCOMPARE(batteryWarnings().size(), 2);
}

void StoreFlightTest::theRecordKeepsTheVerdictAtApprovalAndTheSmallestMargin_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("ready") << Settings() << u"Ready to fly"_s;
    // The battery of 92 % is close enough to the return level to turn the verdict from ready to a
    // caution.
    QTest::newRow("caution") << soonHome() << u"Battery 92 % \u2014 comes home at 85 %"_s;
}

void StoreFlightTest::theRecordKeepsTheVerdictAtApprovalAndTheSmallestMargin()
{
    QFETCH(Settings, settings);
    QFETCH(QString, verdict);
    StoreFixture f;
    AppStore &store = flying(f, settings);
    std::optional<double> smallest;
    // 400 ticks of 0.05 s make 20 s of flight, enough for the drain to be known and a margin to
    // exist.
    for (int i = 0; i < 20 * 20; ++i) {
        f.tickAfter(0.05);
        const std::optional<WayHome> &way = store.wayHome();
        // The margin is empty until the drain has been seen for a while. The first one found
        // becomes the starting value through value_or, and later ones can only lower it.
        if (way && way->spareSeconds() && onTheWayOut(store.state().phase))
            smallest = std::min(smallest.value_or(*way->spareSeconds()), *way->spareSeconds());
    }
    QVERIFY(smallest);
    store.send(Command::returnHome);
    land(f);

    const MissionRecord &flown = store.history().first();
    QCOMPARE(flown.outcome, Outcome::returnedByYou);
    QVERIFY(flown.verdictAtApproval && flown.smallestHomeMargin);
    QCOMPARE(*flown.verdictAtApproval, verdict);
    // Holds because the test reads the margin after each tick, and because margins on the way home
    // are left out on both sides.
    QCOMPARE(*flown.smallestHomeMargin, *smallest);
    const QByteArray saved = f.readFile(u"history.json"_s);
    QVERIFY(saved.contains("\"verdictAtApproval\":\"" + verdict.toUtf8() + '"'));
    QVERIFY(saved.contains("\"smallestHomeMargin\":"));
}

void StoreFlightTest::aMissionThatNeverFlewKeepsNoNotes()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    store.simulate(Scenario::garden);
    f.tickAfter(0.05);
    store.send(Command::ignore);
    f.tickAfter(0.05);
    const MissionRecord &ignored = store.history().first();
    QCOMPARE(ignored.outcome, Outcome::ignored);
    // Both notes stay empty rather than zero, so a mission without a flight cannot be taken for
    // one with no margin.
    QVERIFY(!ignored.verdictAtApproval);
    QVERIFY(!ignored.smallestHomeMargin);
}

void StoreFlightTest::theOverviewsVerdictCountsASilentLink()
{
    ScriptedHttpServer server;
    server.setAnswer({.status = 200,
                      .headers = {{"X-Corvane-Version", "1.0.0"}},
                      .body = Json::encode(LiveState::initial(), JsonForm::wire)});
    StoreFixture f;
    // The pairing is in place before the store is made, and it carries the certificate of this
    // server.
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    QCOMPARE(store.readiness().text(), u"Ready to fly"_s);
    Settings linked = store.settings();
    linked.host = server.host();
    linked.port = server.port();
    store.setSettings(linked);
    store.applyLinkMode(true);
    f.tickAfter(0.5);
    // The first answer comes over a real connection, so the event loop has to run until it is
    // there.
    QTRY_COMPARE(store.picture().kind(), LivePicture::Kind::live);
    QCOMPARE(store.readiness().level(), LaunchVerdict::Level::ready);

    // corvane stops answering: the silence is counted from its last good state.
    QSignalSpy changed(&store, &AppStore::readinessChanged);
    server.setAnswer({.status = 500, .headers = {}, .body = {}});
    // Moves the simulated clock in small steps and gives the event loop 2 ms after each, so that
    // polls can be sent and their failures received along the way.
    const auto runFor = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            f.tickAfter(0.05);
            QTest::qWait(2);
        }
    };
    // Just under three seconds of silence still counts as ready; the further 0.4 s below brings it
    // to about 3.2 and changes the verdict.
    runFor(2.8);
    QCOMPARE(store.readiness().level(), LaunchVerdict::Level::ready);
    QVERIFY(changed.isEmpty());
    runFor(0.4);
    QCOMPARE(store.readiness().text(), u"Lost contact with corvane"_s);
    QCOMPARE(changed.size(), 1);
    // The approval card, the tray and the alert leave the link to the overview.
    QCOMPARE(store.launchVerdict().level(), LaunchVerdict::Level::ready);

    // The silence matters only in linked mode, so the verdict returns to ready within this call
    // and a second change is signalled.
    store.applyLinkMode(false);
    QCOMPARE(store.readiness().level(), LaunchVerdict::Level::ready);
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(StoreFlightTest)
#include "tst_store_flight.moc"
