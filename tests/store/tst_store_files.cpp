/*
 * Checks what AppStore reads from and writes to settings.json and history.json, and how the demo
 * entries of a first start are made. Tests put a file in the fixture's folder before makeStore, or
 * change the store and read the file back; a second makeStore on the same fixture stands for a
 * restart. The history is kept newest first, both in memory and on disk, and many checks rely on
 * that order. Since the file keeps whole seconds, records from memory are passed through asSaved,
 * or read back from the file, where a fraction of a second could make them differ.
 */
#include "StoreFixture.h"
#include "model/JsonCoding.h"
#include "store/DemoHistory.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a record from its number alone, so that a higher number is a newer mission. Number 3
// becomes M-3, starting at 08:03:00 UTC and ending at 08:03:30.
MissionRecord realMission(int n)
{
    MissionRecord r;
    r.id = u"M-%1"_s.arg(n);
    r.start = QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC).addSecs(n * 60);
    r.end = r.start.addSecs(30);
    r.cameraId = u"front"_s;
    r.cameraName = u"Front lawn"_s;
    r.label = u"Unknown person"_s;
    r.outcome = Outcome::ignored;
    r.snapshot = u"snapshot-front"_s;
    return r;
}

QList<MissionRecord> realMissions(int count)
{
    QList<MissionRecord> out;
    // Counts down to give the newest first, the order the store keeps: a count of 3 gives M-3,
    // M-2, M-1, and a count of 0 an empty list.
    for (int i = count; i > 0; --i)
        out.append(realMission(i));
    return out;
}

// The records as the file keeps them: its times are whole seconds.
QList<MissionRecord> asSaved(const QList<MissionRecord> &records)
{
    return Json::decodeHistory(Json::encode(records)).value();
}

// Lets a test make every write past `bytes` fail, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write returns an error instead, which is what the test needs.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Starts from the saved limits so that the hard limit stays as it is. Only the soft one is
        // lowered, and an ordinary process may raise that again up to the hard one.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, so it must be lifted before later tests write their
    // files. Keep objects of this class in a narrow scope.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data only supplies the rows for
// the slot it is named after.
class StoreFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFirstStartSeedsThreeDemoMissionsAndWritesThem();
    void unreadableHistoriesAreReseeded_data();
    void unreadableHistoriesAreReseeded();
    void anIncompleteSettingsFileKeepsWhatItHoldsAndIsNotRewritten();
    void settingsAndHistorySurviveARestart();
    void onlyTheNewest200RecordsAreWritten();
    void clearingDemoEntriesKeepsRealMissionsInOrder();
    void aDeletedRecordIsGoneFromTheFileAndComesBackInItsPlace_data();
    void aDeletedRecordIsGoneFromTheFileAndComesBackInItsPlace();
    void clearedDemoEntriesComeBackAfterAMissionRecordedSince();
    void deletingARecordNoLongerKeptChangesNothing();
    void aFailedSaveLeavesThePreviousFileWhole();
    void seededMissionsStartAtLocalTimesOnTheDaysBefore();
    void clockChangesTakeTheNextOrTheFirstTime_data();
    void clockChangesTakeTheNextOrTheFirstTime();
    void theWelcomeShowsUntilOnboarded();
};

void StoreFilesTest::aFirstStartSeedsThreeDemoMissionsAndWritesThem()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    QCOMPARE(store.history().size(), 3);
    for (const MissionRecord &r : store.history())
        QVERIFY(r.demo);
    QCOMPARE(store.history()[0].cameraId, u"driveway"_s);
    QCOMPARE(store.history()[1].cameraId, u"garden"_s);
    QCOMPARE(store.history()[2].cameraId, u"front"_s);
    QCOMPARE(store.history()[2].outcome, Outcome::ignored);
    // Only the ignored entry has its length checked: it ends 14 s after it starts.
    QCOMPARE(store.history()[2].start.secsTo(store.history()[2].end), 14);
    QVERIFY(flew(store.history()[0].outcome));
    QCOMPARE(store.history()[1].outcome, Outcome::returnedByYou);

    const QByteArray file = f.readFile(u"history.json"_s);
    const QList<MissionRecord> onDisk = Json::decodeHistory(file).value();
    QCOMPARE(onDisk.size(), 3);
    for (qsizetype i = 0; i < onDisk.size(); ++i) {
        // Comparing by index checks the order on disk as well as the contents.
        QCOMPARE(onDisk[i].id, store.history()[i].id);
        QCOMPARE(onDisk[i].outcome, store.history()[i].outcome);
    }
    // Compact, UTC and whole seconds.
    QVERIFY(!file.contains('\n'));
    const QString start = QJsonDocument::fromJson(file).array()[0][u"start"_s].toString();
    QVERIFY2(start.endsWith(u"Z") && !start.contains(u'.'), qPrintable(start));
}

void StoreFilesTest::unreadableHistoriesAreReseeded_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("not json") << QByteArray("{{{ definitely not json");
    // A well-formed list with nothing in it is also replaced, so a history that was emptied is
    // seeded again at the next start.
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("record missing a key") << QByteArray(R"([{"id":"M-1"}])");
}

void StoreFilesTest::unreadableHistoriesAreReseeded()
{
    QFETCH(QByteArray, contents);
    StoreFixture f;
    f.writeFile(u"history.json"_s, contents);
    AppStore &store = f.makeStore();
    QCOMPARE(store.history().size(), 3);
    // The three new entries must also have replaced the bad contents on disk, not just filled the
    // memory.
    QCOMPARE(Json::decodeHistory(f.readFile(u"history.json"_s)).value().size(), 3);
}

void StoreFilesTest::anIncompleteSettingsFileKeepsWhatItHoldsAndIsNotRewritten()
{
    StoreFixture f;
    Settings saved;
    saved.port = 9999;
    saved.onboarded = true;
    QByteArray bytes = Json::encode(saved);
    // Cuts the key out along with one comma, wherever it stands. The first pattern fits when
    // another key comes before it, the second when it is the first key. Once one has matched, the
    // other finds nothing, and the JSON stays well formed.
    bytes.replace(",\"onboarded\":true", "").replace("\"onboarded\":true,", "");
    f.writeFile(u"settings.json"_s, bytes);

    AppStore &store = f.makeStore();
    Settings expected = saved;
    // A missing key takes its default while the port of 9999 is kept, so the welcome shows again.
    expected.onboarded = false;
    QCOMPARE(store.settings(), expected);
    QVERIFY(store.showWelcome());
    // Reading an incomplete file neither completes it on disk nor sets it aside under another
    // name. It becomes whole with the next change of settings, as the end of this test shows.
    QCOMPARE(f.readFile(u"settings.json"_s), bytes);
    QVERIFY(QDir(f.filePath(QString())).entryList({u"settings.json.broken-*"_s}).isEmpty());

    Settings changed = store.settings();
    changed.flightHeight = 20;
    store.setSettings(changed);
    QCOMPARE(Json::decodeSettings(f.readFile(u"settings.json"_s)).value(), changed);
}

void StoreFilesTest::settingsAndHistorySurviveARestart()
{
    StoreFixture f;
    AppStore &first = f.makeStore();
    Settings changed = first.settings();
    changed.onboarded = true;
    changed.alertPeople[u"garden"_s] = true;
    first.setSettings(changed);
    first.simulate(Scenario::driveway);
    first.send(Command::ignore);
    // Taken from the file and not from the first store, because the second store can know only
    // what was written, with times in whole seconds.
    const QList<MissionRecord> history = Json::decodeHistory(f.readFile(u"history.json"_s)).value();

    AppStore &second = f.makeStore();
    QCOMPARE(second.settings(), changed);
    QVERIFY(!second.showWelcome());
    QCOMPARE(second.history(), history);
    // The three seeded entries and the ignored mission. Seeding again at the restart would change
    // this count.
    QCOMPARE(second.history().size(), 4);
}

void StoreFilesTest::onlyTheNewest200RecordsAreWritten()
{
    StoreFixture f;
    f.writeFile(u"history.json"_s, Json::encode(realMissions(249)));
    AppStore &store = f.makeStore();
    store.simulate(Scenario::front);
    store.send(Command::ignore);
    // The cap applies to the file alone: memory holds the 249 loaded records and the new one.
    QCOMPARE(store.history().size(), 250);
    const QList<MissionRecord> onDisk = Json::decodeHistory(f.readFile(u"history.json"_s)).value();
    QCOMPARE(onDisk.size(), 200);
    QCOMPARE(onDisk, store.history().first(200));

    // After a restart only the written records are left: the new mission and M-249 down to M-51.
    // The 50 oldest, M-50 to M-1, are gone.
    QCOMPARE(f.makeStore().history().size(), 200);
}

void StoreFilesTest::clearingDemoEntriesKeepsRealMissionsInOrder()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    store.simulate(Scenario::garden);
    store.send(Command::ignore);
    // The new mission stands at index 0, so index 1 is a seeded entry, which the clearing is about
    // to remove.
    store.setSelectedRecord(store.history()[1].id);
    QCOMPARE(store.history().size(), 4);

    store.clearDemoHistory();
    QCOMPARE(store.history().size(), 1);
    QVERIFY(!store.history().first().demo);
    QCOMPARE(Json::decodeHistory(f.readFile(u"history.json"_s)).value(), store.history());
    // The selection is left as it was, even though it now names nothing.
    QVERIFY(store.selectedRecord().has_value());

    // With no demo entries left, clearing again must leave the real mission alone.
    store.clearDemoHistory();
    QCOMPARE(store.history().size(), 1);
}

void StoreFilesTest::aDeletedRecordIsGoneFromTheFileAndComesBackInItsPlace_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("the newest") << 0;
    QTest::newRow("one in the middle") << 1;
    QTest::newRow("the oldest") << 2;
}

void StoreFilesTest::aDeletedRecordIsGoneFromTheFileAndComesBackInItsPlace()
{
    QFETCH(int, index);
    StoreFixture f;
    AppStore &store = f.makeStore();
    // A copy, since the deletion changes the store's own list and the old order is needed for
    // comparison afterwards.
    const QList<MissionRecord> before = store.history();
    QCOMPARE(before.size(), 3);

    // The store hands back what it took out, and restoreRecords needs this value to undo the
    // deletion.
    const RemovedRecords removed = store.deleteRecord(before[index].id);
    QCOMPARE(removed.records(), QList<MissionRecord>{before[index]});
    QList<MissionRecord> without = before;
    without.removeAt(index);
    QCOMPARE(store.history(), without);
    QCOMPARE(Json::decodeHistory(f.readFile(u"history.json"_s)).value(), asSaved(without));

    store.restoreRecords(removed);
    // The record must return to its old index, not to the head of the list, and the file must
    // follow.
    QCOMPARE(store.history(), before);
    QCOMPARE(Json::decodeHistory(f.readFile(u"history.json"_s)).value(), asSaved(before));
    // Put back twice, it is still there once.
    store.restoreRecords(removed);
    QCOMPARE(store.history(), before);
}

void StoreFilesTest::clearedDemoEntriesComeBackAfterAMissionRecordedSince()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    const QList<MissionRecord> seeded = store.history();
    const RemovedRecords removed = store.clearDemoHistory();
    QCOMPARE(removed.records(), seeded);
    QVERIFY(store.history().isEmpty());

    store.simulate(Scenario::garden);
    store.send(Command::ignore);
    QCOMPARE(store.history().size(), 1);
    const MissionRecord recorded = store.history().first();

    store.restoreRecords(removed);
    // The restored entries go behind the mission recorded since. Putting them back at their old
    // indexes 0 to 2 would place them ahead of a newer one and break the order.
    QCOMPARE(store.history(), QList<MissionRecord>{recorded} + seeded);
    QCOMPARE(Json::decodeHistory(f.readFile(u"history.json"_s)).value(), asSaved(store.history()));
}

void StoreFilesTest::deletingARecordNoLongerKeptChangesNothing()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    const QList<MissionRecord> before = store.history();
    QSignalSpy changed(&store, &AppStore::historyChanged);
    // An unknown id gives back an empty result, and the history signal stays silent because
    // nothing changed.
    QVERIFY(store.deleteRecord(u"M-none"_s).isEmpty());
    QCOMPARE(store.history(), before);
    QCOMPARE(changed.count(), 0);
}

void StoreFilesTest::aFailedSaveLeavesThePreviousFileWhole()
{
    StoreFixture f;
    f.writeFile(u"history.json"_s, Json::encode(realMissions(1)));
    AppStore &store = f.makeStore();
    const QByteArray before = f.readFile(u"history.json"_s);
    {
        // Leaves room for the old file and 64 bytes more, which is too little for a second record,
        // so the save must fail partway.
        const FileSizeLimit diskFull(before.size() + 64);
        store.simulate(Scenario::front);
        store.send(Command::ignore);
        // Has to stay inside this scope. A save still pending when the limit is lifted could
        // succeed, and the test would no longer see a failure.
        store.waitForSaves();
    }
    // The failed save costs only the copy on disk; the new mission stays in memory.
    QCOMPARE(store.history().size(), 2);
    QCOMPARE(f.readFile(u"history.json"_s), before);
    QVERIFY(Json::decodeHistory(f.readFile(u"history.json"_s)).ok());
}

void StoreFilesTest::seededMissionsStartAtLocalTimesOnTheDaysBefore()
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime now(QDate(2024, 6, 12), QTime(9, 30), berlin);
    // The moment and the time zone are passed in, so the result does not depend on the clock or
    // zone of the machine. The entries fall one, two and four days before 12 June.
    const QList<MissionRecord> seeded = DemoHistory::make(Settings(), now, berlin);
    QCOMPARE(seeded.size(), 3);
    QCOMPARE(seeded[0].start, QDateTime(QDate(2024, 6, 11), QTime(22, 47), berlin));
    QCOMPARE(seeded[1].start, QDateTime(QDate(2024, 6, 10), QTime(6, 12), berlin));
    QCOMPARE(seeded[2].start, QDateTime(QDate(2024, 6, 8), QTime(19, 31), berlin));
    // In the file the 22:47 Berlin summer time reads as 20:47 UTC.
    QVERIFY(Json::encode(seeded).contains("\"start\":\"2024-06-11T20:47:00Z\""));
}

void StoreFilesTest::clockChangesTakeTheNextOrTheFirstTime_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("utc");
    QTest::newRow("ordinary") << QDate(2024, 6, 11) << QTime(22, 47)
                              << QDateTime(QDate(2024, 6, 11), QTime(20, 47), Qt::UTC);
    // On this night Berlin clocks jump from 02:00 to 03:00, so 02:30 does not exist. The first
    // moment after the gap is taken, 03:00 summer time or 01:00 UTC, and not 03:30.
    QTest::newRow("skipped in spring") << QDate(2024, 3, 31) << QTime(2, 30)
                                       << QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC);
    // Here 02:30 comes twice, at 00:30 UTC in summer time and at 01:30 UTC in winter time. The
    // first is expected.
    QTest::newRow("twice in autumn") << QDate(2024, 10, 27) << QTime(2, 30)
                                     << QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC);
}

void StoreFilesTest::clockChangesTakeTheNextOrTheFirstTime()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(QDateTime, utc);
    // QDateTime compares moments, so a Berlin time equals the UTC time of the same instant.
    QCOMPARE(DemoHistory::localMoment(day, time, QTimeZone("Europe/Berlin")), utc);
}

void StoreFilesTest::theWelcomeShowsUntilOnboarded()
{
    StoreFixture f;
    QVERIFY(f.makeStore().showWelcome());
    Settings onboarded;
    onboarded.onboarded = true;
    f.writeFile(u"settings.json"_s, Json::encode(onboarded));
    // The second store starts in the same folder and finds the file written since the first one
    // started.
    QVERIFY(!f.makeStore().showWelcome());
}

QTEST_GUILESS_MAIN(StoreFilesTest)
#include "tst_store_files.moc"
