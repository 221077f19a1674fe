/*
 * Exercises AppStore with its simulator: what a tick does, which calls act at once, and what is
 * signalled, recorded and saved. Apart from the slicing test, each test builds its own
 * StoreFixture and store and moves time on by hand with tickAfter and run. A scenario raises a
 * mission, a command or the passing of time ends it, and the result is read from the state, the
 * head of the history or the files. Some effects wait for the next tick, so where a test puts its
 * ticks is part of what it checks.
 */
#include "StoreFixture.h"
#include "model/JsonCoding.h"
#include "store/TickSlices.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class StoreDemoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lateTicksAreCaughtUpInSmallSlices_data();
    void lateTicksAreCaughtUpInSmallSlices();
    void aStallIsCutToFiveSeconds();
    void anAlertNotifiesOnTheNextTickAndTakeOffOpensTheLivePage();
    void anExpiredAlertLeavesThePageAlone();
    void disarmedDetectionsAreLoggedAtOnce();
    void armingLogsANoticeEveryTime();
    void linkedModeIgnoresArmingAndScenarios();
    void aFinishedMissionIsFirstInTheHistoryAndOnDisk();
    void settersSignalOnlyRealChanges();
    void settingsReachTheSimulatorAndTheFile();
    void leavingLinkedModeShowsTheSimulatorAtOnce();
};

void StoreDemoTest::lateTicksAreCaughtUpInSmallSlices_data()
{
    QTest::addColumn<double>("dt");
    QTest::addColumn<QList<double>>("slices");
    QTest::addColumn<QList<qint64>>("msBeforeNow");
    QTest::newRow("on time") << 0.05 << QList<double>{0.05} << QList<qint64>{0};
    // A late tick is split into full slices of 0.05 s and a remainder. After the first slice 70 ms
    // of the 120 are still to come, after the second 20, after the last none, so each slice
    // carries the moment at which it ends.
    QTest::newRow("late") << 0.12 << QList<double>{0.05, 0.05, 0.02} << QList<qint64>{70, 20, 0};
    QTest::newRow("early") << 0.03 << QList<double>{0.03} << QList<qint64>{0};
    // With no time passed the callback is not called at all, rather than once with a zero slice.
    QTest::newRow("no time") << 0.0 << QList<double>{} << QList<qint64>{};
}

void StoreDemoTest::lateTicksAreCaughtUpInSmallSlices()
{
    QFETCH(double, dt);
    QFETCH(QList<double>, slices);
    QFETCH(QList<qint64>, msBeforeNow);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<double> seen;
    QList<qint64> moments;
    forEachSlice(dt, now, [&](double slice, const QDateTime &at) {
        seen << slice;
        moments << at.msecsTo(now);
    });
    // The sizes are compared first, because the loop below indexes the expected list by the length
    // of the seen one.
    QCOMPARE(seen.size(), slices.size());
    // Taking 0.05 twice from 0.12 does not leave exactly 0.02 in binary, hence the tolerance. The
    // moments are whole milliseconds and can be compared exactly.
    for (qsizetype i = 0; i < seen.size(); ++i)
        QVERIFY(qAbs(seen[i] - slices[i]) < 1e-9);
    QCOMPARE(moments, msBeforeNow);

    int count = 0;
    // The longest tick, 5 s in slices of 0.05 s, makes exactly 100. A rounding leftover that added
    // a tiny slice at the end would show here as 101.
    forEachSlice(maxTickSeconds, now, [&](double, const QDateTime &) { ++count; });
    QCOMPARE(count, 100);
}

void StoreDemoTest::aStallIsCutToFiveSeconds()
{
    StoreFixture f;
    f.makeStore();
    const double battery = f.store().state().drone.battery;
    // Docked, the battery recharges 0.04 % a second: 20 s asleep count as 5.
    f.tickAfter(20);
    // That is 0.2 points gained instead of 0.8. QCOMPARE allows doubles a small relative
    // difference, which absorbs the rounding of many small additions.
    QCOMPARE(f.store().state().drone.battery, battery + 0.04 * 5);
}

void StoreDemoTest::anAlertNotifiesOnTheNextTickAndTakeOffOpensTheLivePage()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    QSignalSpy attention(&store, &AppStore::attentionRequested);

    store.simulate(Scenario::driveway);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
    // The phase changes inside simulate, but the call for attention is left to the next tick. The
    // second tick below shows that it is made once per alert, not once per tick.
    QCOMPARE(attention.size(), 0);
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 1);
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 1);

    store.send(Command::approve);
    QCOMPARE(store.state().phase, Phase::launching);
    // Approval changes the phase at once, while the page follows only on the next tick.
    QCOMPARE(store.section(), Section::overview);
    f.tickAfter(0.05);
    QCOMPARE(store.section(), Section::live);
}

void StoreDemoTest::anExpiredAlertLeavesThePageAlone()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    // A page that is neither the overview a store starts on nor the live page, so a jump to either
    // would be noticed.
    store.setSection(Section::cameras);
    Settings quick = store.settings();
    quick.approvalSeconds = 30;
    store.setSettings(quick);
    store.simulate(Scenario::garden);
    // One second more than the approval time of 30 s, so the alert lapses unanswered.
    f.run(31);
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.section(), Section::cameras);
    QCOMPARE(store.history().first().outcome, Outcome::expired);
}

void StoreDemoTest::disarmedDetectionsAreLoggedAtOnce()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    QSignalSpy attention(&store, &AppStore::attentionRequested);
    store.setArmed(false);
    store.simulate(Scenario::driveway);
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.history().first().outcome, Outcome::disarmed);
    // Attention is asked for on a tick, so a count of zero would prove nothing without this one.
    f.tickAfter(0.05);
    QCOMPARE(attention.size(), 0);
}

void StoreDemoTest::armingLogsANoticeEveryTime()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    store.setArmed(false);
    QVERIFY(!store.state().armed);
    QCOMPARE(store.state().notices.first().text,
             u"System disarmed \u2014 detections will be logged only"_s);
    QCOMPARE(store.state().notices.first().level, Notice::Level::caution);
    // Disarming a disarmed system changes nothing in its arming, yet it adds a second notice with
    // the same text. Notices are kept newest first.
    store.setArmed(false);
    QCOMPARE(store.state().notices.size(), 2);
    QCOMPARE(store.state().notices[0].text, store.state().notices[1].text);
    store.setArmed(true);
    QVERIFY(store.state().armed);
    QCOMPARE(store.state().notices.first().text, u"System armed"_s);
    QCOMPARE(store.state().notices.first().level, Notice::Level::good);
    QCOMPARE(store.state().notices.first().time, f.now);
}

void StoreDemoTest::linkedModeIgnoresArmingAndScenarios()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    Settings linked = store.settings();
    linked.linkMode = true;
    linked.host = u"no host"_s; // every poll fails at once
    store.setSettings(linked);
    // Taken after the switch to linked mode, so that only the two calls below can make a
    // difference. The whole state is compared, which covers the phase, the arming and the notices.
    const LiveState before = store.state();
    store.setArmed(false);
    store.simulate(Scenario::front);
    QCOMPARE(store.state(), before);
}

void StoreDemoTest::aFinishedMissionIsFirstInTheHistoryAndOnDisk()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    QSignalSpy changed(&store, &AppStore::historyChanged);
    store.simulate(Scenario::front);
    // Read while the mission is still open; the history must later show this same id.
    const QString id = *store.state().missionId;
    store.send(Command::ignore);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(store.history().first().id, id);
    QCOMPARE(store.history().first().outcome, Outcome::ignored);
    // A simulated mission counts as a real one here. The demo mark belongs to the entries a new
    // store is seeded with.
    QVERIFY(!store.history().first().demo);
    const Decoded<QList<MissionRecord>> onDisk = Json::decodeHistory(f.readFile(u"history.json"_s));
    QVERIFY(onDisk.ok());
    QCOMPARE(onDisk.value().first().id, id);
}

void StoreDemoTest::settersSignalOnlyRealChanges()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    QSignalSpy section(&store, &AppStore::sectionChanged);
    QSignalSpy selected(&store, &AppStore::selectedRecordChanged);
    QSignalSpy welcome(&store, &AppStore::showWelcomeChanged);
    QSignalSpy state(&store, &AppStore::stateChanged);
    QSignalSpy settings(&store, &AppStore::settingsChanged);

    store.setSection(Section::overview);
    store.setSelectedRecord(std::nullopt);
    store.setShowWelcome(store.showWelcome());
    store.setState(store.state());
    store.setSettings(store.settings());
    // No count can be negative, so a sum of zero means that none of the five signals was sent.
    QCOMPARE(section.size() + selected.size() + welcome.size() + state.size() + settings.size(), 0);

    store.setSection(Section::history);
    store.setSection(Section::history);
    store.setSelectedRecord(u"M-1"_s);
    store.setSelectedRecord(u"M-1"_s);
    QCOMPARE(section.size(), 1);
    QCOMPARE(selected.size(), 1);
}

void StoreDemoTest::settingsReachTheSimulatorAndTheFile()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    // Starting a store writes no settings; the file comes with the first change.
    QVERIFY(f.readFile(u"settings.json"_s).isEmpty());
    Settings changed = store.settings();
    changed.maxWindKmh = 5; // below the demo wind of 9 km/h
    store.setSettings(changed);
    QCOMPARE(Json::decodeSettings(f.readFile(u"settings.json"_s)).value(), changed);
    // The limit of 5 km/h is under the wind, so the mission is refused and recorded inside this
    // call, without waiting for an approval. This shows the simulator works with the new settings.
    store.simulate(Scenario::driveway);
    QCOMPARE(store.history().first().outcome, Outcome::windTooHigh);
}

void StoreDemoTest::leavingLinkedModeShowsTheSimulatorAtOnce()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    QSignalSpy status(&store, &AppStore::linkStatusChanged);
    store.applyLinkMode(true);
    // Not paired: linked mode asks for a pairing and asks nothing of any server.
    QCOMPARE(store.linkStatus(), LinkStatus::unpaired());
    QCOMPARE(store.linkStatus().text(), u"Pair this computer with corvane to link it."_s);
    QVERIFY(store.settings().linkMode);
    store.applyLinkMode(false);
    // Read with no tick in between: the status must be right as soon as applyLinkMode returns.
    QCOMPARE(store.linkStatus().text(), u"Demo mode"_s);
    // One signal for entering linked mode and one for leaving it.
    QCOMPARE(status.size(), 2);
    QVERIFY(!Json::decodeSettings(f.readFile(u"settings.json"_s)).value().linkMode);
}

QTEST_GUILESS_MAIN(StoreDemoTest)
#include "tst_store_demo.moc"
