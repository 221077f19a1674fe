// A settings or history file that fails to decode is kept beside its fallback, byte for byte,
// before anything can write over it; the newest five copies of a file stay.

#include "OneMissionHistory.h"
#include "StoreFixture.h"
#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the code under test writes to stderr while one of these lives.
class StderrCapture {
public:
    // Redirects the stderr descriptor itself, so output is caught whether it comes through stdio
    // or straight from a write.
    StderrCapture()
    {
        m_file.open();
        // Text buffered before the capture belongs to the real stderr and must leave before the
        // descriptor is swapped.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    // Ends the capture: whatever is written to stderr after this call goes to the real stream
    // again, even while the object lives.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    // Runs twice when text() was called, once there and once from the destructor. The -1 in
    // m_saved makes the second run do nothing, so a descriptor number that may since have been
    // reused is not closed.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Pushes buffered text into the file while stderr still points there; after the swap it
        // would be missing from the capture.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// Changes one field of an otherwise valid history, so that field alone can make decoding fail. The
// key must match an existing one: a misspelled key would be added as a new field and leave the old
// value valid.
QByteArray historyWithFirstRecord(const QString &key, const QJsonValue &value)
{
    QJsonArray records = QJsonDocument::fromJson(historyWithOneMission()).array();
    QJsonObject first = records[0].toObject();
    first[key] = value;
    // The object taken from the array is a copy, so it has to be put back.
    records[0] = first;
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

// Does the same for the default settings, whose file holds a single object rather than an array.
QByteArray settingsWith(const QString &key, const QJsonValue &value)
{
    QJsonObject settings = QJsonDocument::fromJson(Json::encode(Settings())).object();
    settings[key] = value;
    return QJsonDocument(settings).toJson(QJsonDocument::Compact);
}

} // namespace

class StoreBrokenFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aBrokenHistoryIsKeptBesideTheDemoHistory_data();
    void aBrokenHistoryIsKeptBesideTheDemoHistory();
    void aBrokenSettingsFileIsKeptAndLeftInPlace_data();
    void aBrokenSettingsFileIsKeptAndLeftInPlace();
    void missingAndReadableFilesKeepNothing();
    void onlyTheFiveNewestCopiesOfAFileStay_data();
    void onlyTheFiveNewestCopiesOfAFileStay();
    void twoBreakagesInOneSecondKeepBothCopies();
    void aSettingsFileStillBrokenAtTheNextStartIsKeptOnce();

private:
    static QStringList copiesOf(const StoreFixture &f, const QString &fileName);
};

void StoreBrokenFilesTest::initTestCase()
{
    // The fixture's clock starts at 12:00 UTC, so copies are stamped 14:00 summer time.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take over the changed TZ in the running process.
    tzset();
}

QStringList StoreBrokenFilesTest::copiesOf(const StoreFixture &f, const QString &fileName)
{
    // An empty name gives the data folder itself. The listing is sorted by name, which for these
    // time stamps means oldest first.
    return QDir(f.filePath(QString())).entryList({fileName + u".broken-*"_s}, QDir::Files);
}

void StoreBrokenFilesTest::aBrokenHistoryIsKeptBesideTheDemoHistory_data()
{
    QTest::addColumn<QByteArray>("contents");
    // Cutting off the tail removes the closing bracket, so this is no longer JSON, while the next
    // two rows are valid JSON with an unusable value.
    QTest::newRow("truncated") << historyWithOneMission().chopped(40);
    QTest::newRow("wrong type") << historyWithFirstRecord(u"cameraId"_s, 7);
    QTest::newRow("unknown outcome")
        << historyWithFirstRecord(u"outcome"_s, u"The visitor waved back"_s);
    // An empty file still exists, so it counts as broken, unlike a missing one.
    QTest::newRow("empty file") << QByteArray();
}

void StoreBrokenFilesTest::aBrokenHistoryIsKeptBesideTheDemoHistory()
{
    QFETCH(QByteArray, contents);
    StoreFixture f;
    f.writeFile(u"history.json"_s, contents);

    // Has to stand before makeStore, since the message is written while the store is being made.
    StderrCapture err;
    AppStore &store = f.makeStore();
    QCOMPARE(err.text(),
             "history.json could not be read; kept as history.json.broken-20240610-140000\n");
    QCOMPARE(copiesOf(f, u"history.json"_s), {u"history.json.broken-20240610-140000"_s});
    QCOMPARE(f.readFile(u"history.json.broken-20240610-140000"_s), contents);
    QCOMPARE(store.history().size(), 3);
    // The broken history has been replaced on disk by the demo missions; readFile waits until that
    // save has landed.
    const QList<MissionRecord> onDisk = Json::decodeHistory(f.readFile(u"history.json"_s)).value();
    QCOMPARE(onDisk.size(), 3);
    QCOMPARE(onDisk.first().id, store.history().first().id);
}

void StoreBrokenFilesTest::aBrokenSettingsFileIsKeptAndLeftInPlace_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("truncated") << Json::encode(Settings()).chopped(12);
    QTest::newRow("wrong type") << settingsWith(u"port"_s, u"8765"_s);
    QTest::newRow("unknown tracking") << settingsWith(u"tracking"_s, u"psychic"_s);
    QTest::newRow("empty file") << QByteArray();
}

void StoreBrokenFilesTest::aBrokenSettingsFileIsKeptAndLeftInPlace()
{
    QFETCH(QByteArray, contents);
    StoreFixture f;
    f.writeFile(u"settings.json"_s, contents);

    StderrCapture err;
    AppStore &store = f.makeStore();
    QCOMPARE(err.text(),
             "settings.json could not be read; kept as settings.json.broken-20240610-140000\n");
    QCOMPARE(copiesOf(f, u"settings.json"_s), {u"settings.json.broken-20240610-140000"_s});
    QCOMPARE(f.readFile(u"settings.json.broken-20240610-140000"_s), contents);
    QCOMPARE(store.settings(), Settings());
    // Unlike the history, the broken settings file is not replaced by its fallback: the store runs
    // on defaults and the file keeps its bytes until a setting changes.
    QCOMPARE(f.readFile(u"settings.json"_s), contents);

    Settings changed = store.settings();
    changed.onboarded = true;
    store.setSettings(changed);
    QCOMPARE(Json::decodeSettings(f.readFile(u"settings.json"_s)).value(), changed);
    // Saving a real change replaces the broken file but leaves the copy untouched.
    QCOMPARE(f.readFile(u"settings.json.broken-20240610-140000"_s), contents);
}

void StoreBrokenFilesTest::missingAndReadableFilesKeepNothing()
{
    StoreFixture f;
    Settings onboarded;
    onboarded.onboarded = true;
    StderrCapture err;
    f.makeStore().setSettings(onboarded);
    // The second start reads the two files the first one wrote.
    QCOMPARE(f.makeStore().settings(), onboarded);
    // One capture spans both starts: the first with no files at all, the second with files that
    // decode.
    QCOMPARE(err.text(), QByteArray());
    QCOMPARE(QDir(f.filePath(QString())).entryList({u"*.broken-*"_s}, QDir::Files), {});
}

void StoreBrokenFilesTest::onlyTheFiveNewestCopiesOfAFileStay_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("history") << u"history.json"_s;
    QTest::newRow("settings") << u"settings.json"_s;
}

void StoreBrokenFilesTest::onlyTheFiveNewestCopiesOfAFileStay()
{
    QFETCH(QString, fileName);
    StoreFixture f;
    // Seven broken starts, five seconds apart, are stamped 140000, 140005 and so on up to 140030.
    // Different contents each time make every breakage a new one.
    for (int i = 0; i < 7; ++i) {
        f.writeFile(fileName, "broken " + QByteArray::number(i));
        StderrCapture quiet;
        f.makeStore();
        f.now = f.now.addSecs(5);
    }

    QStringList expected;
    // The copies of starts 0 and 1 are gone. For i = 2 the seconds are 10, giving 140010, and the
    // last is 140030; padding to two digits keeps the name's form.
    for (int i = 2; i < 7; ++i)
        expected.append(fileName + u".broken-20240610-1400%1"_s.arg(i * 5, 2, 10, QChar(u'0')));
    QCOMPARE(copiesOf(f, fileName), expected);
    // Checks the contents too, so that a surviving name cannot hold another start's bytes.
    for (int i = 2; i < 7; ++i)
        QCOMPARE(f.readFile(expected[i - 2]), "broken " + QByteArray::number(i));
}

void StoreBrokenFilesTest::twoBreakagesInOneSecondKeepBothCopies()
{
    StoreFixture f;
    f.writeFile(u"history.json"_s, "[{");
    f.makeStore();
    f.writeFile(u"history.json"_s, "[{\"id\":");
    StderrCapture err;
    // The clock has not moved since the first start, so both copies want the same stamp and the
    // second gets the suffix -2.
    f.makeStore();
    QCOMPARE(err.text(),
             "history.json could not be read; kept as history.json.broken-20240610-140000-2\n");
    QCOMPARE(f.readFile(u"history.json.broken-20240610-140000"_s), "[{");
    QCOMPARE(f.readFile(u"history.json.broken-20240610-140000-2"_s), "[{\"id\":");
}

void StoreBrokenFilesTest::aSettingsFileStillBrokenAtTheNextStartIsKeptOnce()
{
    StoreFixture f;
    f.writeFile(u"settings.json"_s, "{\"port\":");
    f.makeStore();
    // A new copy would be stamped 14:01:00. The message below still names the one from 14:00:00,
    // because the file's bytes are the same as those already kept.
    f.now = f.now.addSecs(60);
    StderrCapture err;
    f.makeStore();
    QCOMPARE(err.text(),
             "settings.json could not be read; kept as settings.json.broken-20240610-140000\n");
    QCOMPARE(copiesOf(f, u"settings.json"_s), {u"settings.json.broken-20240610-140000"_s});
}

QTEST_GUILESS_MAIN(StoreBrokenFilesTest)
#include "tst_store_broken_files.moc"
