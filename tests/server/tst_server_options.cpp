/*
 * Runs the server program with given arguments until it ends and checks its exit code and what it
 * printed. A refused start must end with code 2 and a single line on stderr that names what was
 * wrong. The refusal helper checks that form and hands back the line, and the tests then look at
 * its wording. The last test checks the version output, which is a success and goes to stdout.
 */
#include "ServerProcess.h"

#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The reason a server refused to start: exit code 2, nothing on stdout and exactly one line
// on stderr, which is returned.
QString refusal(const ServerProcess::Finished &finished)
{
    // One line break that is also the last character means exactly one line: "a\nb" has one break
    // but fails the second check. A failed check gives an empty string, which the tests treat as
    // no proper refusal.
    if (!finished.exited || finished.exitCode != 2 || !finished.out.isEmpty()
        || finished.err.count('\n') != 1 || !finished.err.endsWith('\n')) {
        return {};
    }
    return QString::fromUtf8(finished.err).trimmed();
}

} // namespace

class tst_server_options : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void badOptionsExitWithOneLineOnStderr_data()
    {
        // `mentions` is the text the error line must contain, so that a row cannot pass by being
        // refused for some other reason.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentions");

        QTest::newRow("unknown option") << QStringList{u"--fast"_s} << u"fast"_s;
        QTest::newRow("stray argument") << QStringList{u"driveway"_s} << u"driveway"_s;
        QTest::newRow("port not a number") << QStringList{u"--port"_s, u"http"_s} << u"--port"_s;
        // One above the highest TCP port, 65535.
        QTest::newRow("port too large") << QStringList{u"--port"_s, u"65536"_s} << u"--port"_s;
        QTest::newRow("port negative") << QStringList{u"--port"_s, u"-1"_s} << u"--port"_s;
        QTest::newRow("port without value") << QStringList{u"--port"_s} << u"port"_s;
        QTest::newRow("host name") << QStringList{u"--host"_s, u"drone.local"_s} << u"--host"_s;
        QTest::newRow("speed zero") << QStringList{u"--speed"_s, u"0"_s} << u"--speed"_s;
        QTest::newRow("speed negative") << QStringList{u"--speed"_s, u"-2"_s} << u"--speed"_s;
        QTest::newRow("speed not a number") << QStringList{u"--speed"_s, u"fast"_s} << u"--speed"_s;
        // Qt reads "inf" as a number, so a check that the text is numeric would not be enough to
        // refuse it.
        QTest::newRow("speed infinite") << QStringList{u"--speed"_s, u"inf"_s} << u"--speed"_s;
        QTest::newRow("speed beyond the limit")
            << QStringList{u"--speed"_s, u"1e6"_s} << u"--speed"_s;
        QTest::newRow("unknown scenario")
            << QStringList{u"--scenario"_s, u"pool"_s} << u"--scenario"_s;
        // An interval has no meaning without a scenario to repeat.
        QTest::newRow("every without scenario")
            << QStringList{u"--every"_s, u"60"_s} << u"--every"_s;
        QTest::newRow("every zero")
            << QStringList{u"--scenario"_s, u"front"_s, u"--every"_s, u"0"_s} << u"--every"_s;
        QTest::newRow("every not a number")
            << QStringList{u"--scenario"_s, u"front"_s, u"--every"_s, u"often"_s} << u"--every"_s;
        QTest::newRow("request timeout zero")
            << QStringList{u"--request-timeout"_s, u"0"_s} << u"--request-timeout"_s;
        QTest::newRow("request timeout not a number")
            << QStringList{u"--request-timeout"_s, u"soon"_s} << u"--request-timeout"_s;
        QTest::newRow("idle timeout negative")
            << QStringList{u"--idle-timeout"_s, u"-30"_s} << u"--idle-timeout"_s;
        // A day has 86400 seconds; this is one more.
        QTest::newRow("idle timeout beyond a day")
            << QStringList{u"--idle-timeout"_s, u"86401"_s} << u"--idle-timeout"_s;
        QTest::newRow("plain HTTP on every interface")
            << QStringList{u"--host"_s, u"0.0.0.0"_s, u"--insecure-loopback"_s}
            << u"--insecure-loopback"_s;
        QTest::newRow("plain HTTP on another loopback address")
            << QStringList{u"--host"_s, u"127.0.0.2"_s, u"--insecure-loopback"_s}
            << u"--insecure-loopback"_s;
        QTest::newRow("plain HTTP pairing")
            << QStringList{u"--insecure-loopback"_s, u"--pair"_s} << u"--pair"_s;
        QTest::newRow("two pairing actions")
            << QStringList{u"--pairings"_s, u"--revoke"_s, u"all"_s} << u"--revoke"_s;
    }

    // The row's arguments come after "--port 0", so the port rows give --port twice and must still
    // be refused for the second value.
    void badOptionsExitWithOneLineOnStderr()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);

        // A free port, so that a wrongly accepted option would leave a running server behind
        // rather than one refused for its port.
        const ServerProcess::Finished finished =
            ServerProcess::run(QStringList{u"--port"_s, u"0"_s} + arguments);
        const QString line = refusal(finished);
        // `line` is empty when this fails, so the raw stderr is shown instead.
        QVERIFY2(!line.isEmpty(), finished.err.constData());
        QVERIFY2(line.startsWith(u"corvane-server: "_s), qPrintable(line));
        QVERIFY2(line.contains(mentions), qPrintable(line));
    }

    void portInUseExitsWithOneLineOnStderr()
    {
        QTcpServer occupant;
        QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(occupant.serverPort());

        const QString line = refusal(ServerProcess::run({u"--port"_s, port}));
        QVERIFY(!line.isEmpty());
        QVERIFY2(line.contains(u"127.0.0.1:"_s + port), qPrintable(line));
    }

    void versionIsTheProjectVersion()
    {
        const ServerProcess::Finished finished = ServerProcess::run({u"--version"_s});
        QVERIFY(finished.exited);
        QCOMPARE(finished.exitCode, 0);
        // Trimmed, so the line break at the end does not count. The literals, with the version
        // macro between them, are joined before the suffix applies.
        QCOMPARE(finished.out.trimmed(), "corvane-server " CORVANE_VERSION ""_ba);
    }
};

QTEST_GUILESS_MAIN(tst_server_options)
#include "tst_server_options.moc"
