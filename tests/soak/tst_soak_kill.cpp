// A process that saves the history again and again through the store's own file code is
// killed with SIGKILL at random moments. Every time, "history.json" must still be a whole
// history that carries on the one before, and the next start must read it.
//
// CORVANE_SOAK_KILLS sets the number of rounds (default 30); CORVANE_SOAK_SEED replays a run.

#include "SoakEnvironment.h"
#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <random>
#include <signal.h>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the file keeps of a longer history.
constexpr qsizetype savedRecordLimit = 200;
constexpr int latestKillMs = 300;
constexpr int waitMs = 30000;

using History = QList<MissionRecord>;

// The records of the file; none when there is no file yet; or why it is not a whole history.
std::variant<History, QString> readHistory(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return History();
    if (!file.open(QIODevice::ReadOnly))
        return u"can't open it: %1"_s.arg(file.errorString());
    const QByteArray bytes = file.readAll();
    const Decoded<History> history = Json::decodeHistory(bytes);
    if (!history)
        return u"%1 (%2 bytes)"_s.arg(history.error().description()).arg(bytes.size());
    if (history.value().isEmpty() || history.value().size() > savedRecordLimit)
        return u"%1 records"_s.arg(history.value().size());
    return history.value();
}

// The newer history is the older one with missions put in front of it, cut to what the file
// keeps: nothing of the older one lost but its oldest records, nothing reordered or changed.
QString continuityProblem(const History &older, const History &newer)
{
    if (older.isEmpty())
        return {};
    const qsizetype added = newer.indexOf(older.first());
    if (added < 0)
        return u"the newest of the %1 earlier records is gone"_s.arg(older.size());
    const qsizetype kept = std::min(older.size(), savedRecordLimit - added);
    if (newer.size() != added + kept)
        return u"%1 records where %2 new and %3 earlier ones were due"_s.arg(newer.size())
            .arg(added)
            .arg(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        if (newer[added + i] != older[i])
            return u"earlier record %1 changed"_s.arg(i);
    }
    return {};
}

} // namespace

class SoakKillTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void historyStaysWholeThroughKillsWhileSaving();

private:
    void startWriter(QProcess &writer, const QStringList &arguments = {});

    QTemporaryDir m_home;
};

void SoakKillTest::startWriter(QProcess &writer, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, m_home.path());
    writer.setProcessEnvironment(environment);
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QString::fromUtf8(HISTORY_WRITER), arguments);
    QVERIFY2(writer.waitForStarted(waitMs), qPrintable(writer.errorString()));
}

void SoakKillTest::historyStaysWholeThroughKillsWhileSaving()
{
    QVERIFY(m_home.isValid());
    const int rounds = int(Soak::number("CORVANE_SOAK_KILLS", 30));
    const quint64 seed = Soak::seed();
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, latestKillMs);
    const QString folder = m_home.path() + u"/Corvane"_s;
    const QString file = folder + u"/history.json"_s;

    // A first run to its end seeds the history, so that every kill has one to carry on.
    QProcess seeding;
    startWriter(seeding, {u"--missions"_s, u"1"_s});
    QVERIFY(seeding.waitForFinished(waitMs));
    QCOMPARE(seeding.exitCode(), 0);
    const auto seeded = readHistory(file);
    QVERIFY(std::holds_alternative<History>(seeded));
    History last = std::get<History>(seeded);
    QVERIFY(!last.isEmpty());

    for (int round = 0; round < rounds; ++round) {
        QProcess writer;
        startWriter(writer);
        QThread::msleep(killAfterMs(random));
        QCOMPARE(writer.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(waitMs));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const auto read = readHistory(file);
        const QString where =
            u"after kill %1 of %2 (seed %3): "_s.arg(round + 1).arg(rounds).arg(seed);
        if (const QString *problem = std::get_if<QString>(&read))
            QFAIL(qPrintable(where + u"\"history.json\" is not a whole history: "_s + *problem));
        const History &now = std::get<History>(read);
        const QString broken = continuityProblem(last, now);
        QVERIFY2(broken.isEmpty(), qPrintable(where + broken));
        last = now;
    }

    // Whatever the kills left beside the file, a start after them reads the history and goes
    // on with it.
    const QStringList leftovers =
        QDir(folder).entryList(QDir::Files).filter(QRegularExpression(u"^history\\.json.+"_s));
    qInfo("%lld files left beside history.json by %d kills", qlonglong(leftovers.size()), rounds);
    QProcess writer;
    startWriter(writer, {u"--missions"_s, u"5"_s});
    QVERIFY(writer.waitForFinished(waitMs));
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(writer.exitCode(), 0);
    const auto read = readHistory(file);
    if (const QString *problem = std::get_if<QString>(&read))
        QFAIL(qPrintable(u"after the last start: "_s + *problem));
    const History &final = std::get<History>(read);
    QCOMPARE(final.size(), std::min(last.size() + 5, savedRecordLimit));
    QCOMPARE(final.indexOf(last.first()), 5);
    QCOMPARE(continuityProblem(last, final), QString());
}

QTEST_GUILESS_MAIN(SoakKillTest)
#include "tst_soak_kill.moc"
