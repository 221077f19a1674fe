// Under a file-size limit (ulimit -f) a save that would pass it fails like one on a full disk:
// the app goes on, the old file stays whole. The child starts as the app does, which is where
// the signal such a write raises is set aside.

#include "OneMissionHistory.h"
#include "model/JsonCoding.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

class StoreFileSizeLimitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSavePastTheLimitFailsWithoutEndingTheApp();
};

void StoreFileSizeLimitTest::aSavePastTheLimitFailsWithoutEndingTheApp()
{
    QTemporaryDir home;
    const QString historyPath = home.path() + u"/Corvane/history.json"_s;
    const QByteArray before = historyWithOneMission();
    QVERIFY(QDir().mkpath(home.path() + u"/Corvane"_s));
    {
        QFile file(historyPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }

    // Room for the old history and a little more, far less than a second mission needs.
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = rlim_t(before.size() + 64);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, home.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setChildProcessModifier([limit] { setrlimit(RLIMIT_FSIZE, &limit); });
    child.start(QStringLiteral(SAVE_PAST_FILE_LIMIT), {});
    QVERIFY(child.waitForFinished(60000));

    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The mission stays in memory though its save failed.
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("2"));
    QFile file(historyPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_GUILESS_MAIN(StoreFileSizeLimitTest)
#include "tst_store_file_size_limit.moc"
