/*
 * Checks how an AppStore deals with saves that fail and with the files that interrupted saves
 * leave behind. A test makes writing fail, either with a file where the data folder belongs or
 * with a size limit on the process, then changes something and reads the result from
 * saveProblem(), from stderr and from the saved files. Saves finish apart from the calls that
 * cause them, so settle() has to run between a change and the checks on it. The limit and the
 * stderr capture act on the whole process and are undone when their objects go out of scope.
 */
#include "StoreFixture.h"
#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Builds the same mission for the same number: 5 starts at 08:05:00 and ends at 08:05:30. The
// twenty path points are there to give the record some size.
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
    for (int i = 0; i < 20; ++i)
        r.visitorPath.append({double(i), double(n % 90)});
    return r;
}

QList<MissionRecord> realMissions(int count)
{
    // Counts down so that the newest comes first: a count of 3 gives M-3, M-2, M-1.
    QList<MissionRecord> out;
    for (int i = count; i > 0; --i)
        out.append(realMission(i));
    return out;
}

// Makes every write of the test's process past `bytes` fail, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // that the store can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Lowers the soft limit and leaves the hard one, so that the destructor may raise it again
        // without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes first: were the handler restored before it, a write in between could kill
        // the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// What the process writes on stderr while it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        m_file.open();
        // Text still buffered belongs to the old stderr and must leave before the descriptor is
        // switched.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        std::fflush(stderr);
        // The file and stderr share one position. Reading from the start through to the end puts
        // it back where the next message is appended, so each call returns everything captured so
        // far.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // Pushes buffered text into the file before stderr points at its old target again.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A way for saves to fail, and the way to mend it again.
struct Failure {
    std::function<void(StoreFixture &)> before; // before the store is made
    // Returns a guard: the failure lasts at least as long as it is held, and letting go of it
    // mends things.
    std::function<std::shared_ptr<void>()> during;
    // The system's own wording for the error, which ends the message in the window.
    QString reason;
};

} // namespace

Q_DECLARE_METATYPE(Failure)

// Saves that fail are told in the window until one succeeds, once on stderr for each run of
// failures, and made again at the next change; what killed saves left behind goes at start.
class StoreSavesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFailedSaveIsToldUntilASaveSucceeds_data();
    void aFailedSaveIsToldUntilASaveSucceeds();
    void eachRunOfFailuresIsToldOnceOnStderr();
    void leftoversOfKilledSavesGoAtStart_data();
    void leftoversOfKilledSavesGoAtStart();

private:
    // Runs the store's events until the saves so far have been told of.
    static void settle(AppStore &store);
};

void StoreSavesTest::settle(AppStore &store)
{
    store.waitForSaves();
    // Must follow the wait: the outcome of a finished save reaches the store as an event.
    QCoreApplication::processEvents();
}

void StoreSavesTest::aFailedSaveIsToldUntilASaveSucceeds_data()
{
    QTest::addColumn<Failure>("failure");

    // A folder that cannot be made: every save fails, the settings' too.
    QTest::newRow("the data folder is a file")
        << Failure{[](StoreFixture &) {
                       // Makes the parent folder alone, so that the name below it is free for the
                       // blocking file.
                       QDir().mkpath(dataHome());
                       QFile blocker(dataHome() + u"/Corvane"_s);
                       QVERIFY(blocker.open(QIODevice::WriteOnly));
                   },
                   [] {
                       // A shared_ptr runs its deleter even for a null pointer, so this one
                       // carries nothing but the mending.
                       return std::shared_ptr<void>(nullptr, [](void *) {
                           QFile::remove(dataHome() + u"/Corvane"_s);
                           QDir().mkpath(dataHome() + u"/Corvane"_s);
                       });
                   },
                   u"Not a directory"_s};
    // The history no longer fits; the small settings file still does.
    QTest::newRow("a full disk") << Failure{
        [](StoreFixture &f) { f.writeFile(u"history.json"_s, Json::encode(realMissions(200))); },
        [] { return std::make_shared<FileSizeLimit>(16 * 1024); }, u"File too large"_s};
}

void StoreSavesTest::aFailedSaveIsToldUntilASaveSucceeds()
{
    QFETCH(Failure, failure);
    StoreFixture f;
    failure.before(f);
    AppStore &store = f.makeStore();
    // Lets whatever was saved at start finish before the limit comes into force.
    settle(store);
    std::shared_ptr<void> failing = failure.during();

    store.clearDemoHistory();
    settle(store);
    QCOMPARE(store.saveProblem(), u"Couldn't save your history \u2014 "_s + failure.reason);
    // Still failing: nothing changes on screen.
    QSignalSpy changed(&store, &AppStore::saveProblemChanged);
    Settings s = store.settings();
    // The value differs from the one before, as does the 12 further down, so that there is a
    // change to save.
    s.followDistance = 11;
    store.setSettings(s);
    settle(store);
    // On the full disk the settings are saved this time, yet the history's failure must stay on
    // show.
    QVERIFY(store.saveProblem()->startsWith(u"Couldn't save your history"_s));
    QCOMPARE(changed.size(), 0);

    // Mended, the next change saves both files again, the history that failed among them.
    failing.reset();
    s.followDistance = 12;
    store.setSettings(s);
    settle(store);
    QCOMPARE(store.saveProblem(), std::nullopt);
    // One signal since the spy was set up: the one that takes the message away.
    QCOMPARE(changed.size(), 1);
    const Decoded<QList<MissionRecord>> saved = Json::decodeHistory(f.readFile(u"history.json"_s));
    QVERIFY(saved);
    QCOMPARE(saved.value(), store.history());
    QCOMPARE(Json::decodeSettings(f.readFile(u"settings.json"_s)).value(), store.settings());
}

void StoreSavesTest::eachRunOfFailuresIsToldOnceOnStderr()
{
    StoreFixture f;
    f.writeFile(u"history.json"_s, Json::encode(realMissions(200)));
    AppStore &store = f.makeStore();
    StderrCapture stderrText;
    {
        FileSizeLimit full(16 * 1024);
        for (int i = 0; i < 3; ++i) {
            store.clearDemoHistory();
            settle(store);
        }
    }
    const QString line =
        u"corvane: couldn't save %1: File too large\n"_s.arg(f.filePath(u"history.json"_s));
    // Compares the whole capture, so three failures in a row may print one line and nothing else
    // may be printed.
    QCOMPARE(QString::fromLocal8Bit(stderrText.text()), line);

    // A save that succeeds ends the run, so the next failure is told again and the capture holds
    // the line twice.
    store.clearDemoHistory();
    settle(store);
    QCOMPARE(store.saveProblem(), std::nullopt);
    {
        FileSizeLimit full(16 * 1024);
        store.clearDemoHistory();
        settle(store);
    }
    QCOMPARE(QString::fromLocal8Bit(stderrText.text()), line + line);
}

void StoreSavesTest::leftoversOfKilledSavesGoAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");

    // With the 30-second row below, this places the age limit somewhere between 30 and 120
    // seconds. The six letters are the ending Qt gives to temporary files.
    QTest::newRow("history's, two minutes old") << u"history.json.AbCdEf"_s << 120 << true;
    QTest::newRow("settings', a day old") << u"settings.json.QwErTy"_s << 86'400 << true;
    QTest::newRow("a save still under way") << u"history.json.AbCdEf"_s << 30 << false;
    QTest::newRow("a broken file's copy")
        << u"history.json.broken-20240610-115500"_s << 600 << false;
    // Old enough to go by age, so its name alone must keep it.
    QTest::newRow("the history itself") << u"history.json"_s << 600 << false;
    QTest::newRow("not of a save: five letters") << u"history.json.AbCdE"_s << 600 << false;
    QTest::newRow("not of a save: another file") << u"notes.json.AbCdEf"_s << 600 << false;
}

void StoreSavesTest::leftoversOfKilledSavesGoAtStart()
{
    QFETCH(QString, name);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);

    StoreFixture f;
    const QByteArray bytes = Json::encode(realMissions(3));
    f.writeFile(name, bytes);
    {
        // A file has to be open for its time to be set, and the block closes it before the store
        // starts. Ages count back from the fixture's clock.
        QFile file(f.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(f.now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    // Making the store is enough: the check follows with no tick or wait, so the clearing must be
    // done by then.
    f.makeStore();
    QCOMPARE(!QFile::exists(f.filePath(name)), removed);
}

QTEST_GUILESS_MAIN(StoreSavesTest)
#include "tst_store_saves.moc"
