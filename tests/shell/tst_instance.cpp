/*
 * Checks that a data folder belongs to one running instance at a time, first with SingleInstance
 * objects inside the test, then with real processes of the program. An instance calls claim() on
 * its folder; one that is refused calls handOver() to pass its activation token to the owner,
 * which reports it with raiseRequested. Each test has temporary folders of its own, so no claim
 * carries over to the next.
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class InstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondClaimOnTheFolderHandsOverToTheFirst();
    void anotherFolderIsAnotherInstance();
    void aSecondCorvaneBringsTheFirstForwardAndExits();
    void theFolderOfAKilledCorvaneIsFreeAgain();
};

void InstanceTest::aSecondClaimOnTheFolderHandsOverToTheFirst()
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(folder.path());
    QVERIFY(!second.claim());
    QVERIFY(second.handOver("activation-token"));
    // The wait runs the event loop of this process, where the first instance lives too, so a
    // signal that comes through the loop is still counted.
    QTRY_COMPARE(raised.size(), 1);
    QCOMPARE(raised.first().first().toByteArray(), QByteArray("activation-token"));
}

void InstanceTest::anotherFolderIsAnotherInstance()
{
    QTemporaryDir a;
    QTemporaryDir b;
    SingleInstance first(a.path());
    SingleInstance second(b.path());
    QVERIFY(first.claim());
    QVERIFY(second.claim());
}

void InstanceTest::aSecondCorvaneBringsTheFirstForwardAndExits()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, home.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(CORVANE_PROGRAM), {});
    QVERIFY(first.waitForStarted());
    // The first start owns the folder once its lock file is there.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.path() + u"/Corvane/instance.lock"_s), 10000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(CORVANE_PROGRAM), {});
    // The second has to end by itself; nothing here stops it.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The first must keep running after the second has come and gone.
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void InstanceTest::theFolderOfAKilledCorvaneIsFreeAgain()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, home.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const QString folder = home.path() + u"/Corvane"_s;

    QProcess killed;
    killed.setProcessEnvironment(env);
    killed.start(QStringLiteral(CORVANE_PROGRAM), {});
    QVERIFY(killed.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + u"/instance.lock"_s), 10000);
    SingleInstance whileRunning(folder);
    // The file alone doesn't show that the folder is taken. The refused claim does, and makes the
    // successful one below mean something.
    QTRY_VERIFY_WITH_TIMEOUT(!whileRunning.claim(), 10000);

    // No chance to clean up: the lock file stays behind.
    killed.kill();
    QVERIFY(killed.waitForFinished(10000));
    QVERIFY(QFile::exists(folder + u"/instance.lock"_s));
    SingleInstance next(folder);
    // Succeeds although the file is still there: what counts is whether its owner lives, not
    // whether the file exists.
    QVERIFY(next.claim());
}

QTEST_GUILESS_MAIN(InstanceTest)
#include "tst_instance.moc"
