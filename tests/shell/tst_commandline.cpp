#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Display {
    none,        // as over SSH without forwarding
    unreachable, // a DISPLAY left over from a session whose X server has gone
    offscreen,
};

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

Run runCorvane(const QStringList &arguments, Display display, const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    if (display == Display::unreachable)
        env.insert(u"DISPLAY"_s, u":179"_s);
    if (display == Display::offscreen)
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess corvane;
    corvane.setProcessEnvironment(env);
    corvane.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    Run run;
    if (!corvane.waitForFinished(30000)) {
        corvane.kill();
        corvane.waitForFinished();
        return run;
    }
    run.exitCode = corvane.exitCode();
    run.status = corvane.exitStatus();
    run.out = corvane.readAllStandardOutput();
    run.err = corvane.readAllStandardError();
    return run;
}

// What the app itself wrote on stderr, without the sanitizers' or Qt's run-time notes.
QByteArrayList ownLines(const QByteArray &err)
{
    QByteArrayList lines;
    for (const QByteArray &line : err.split('\n')) {
        if (line.startsWith("corvane: "))
            lines.append(line);
    }
    return lines;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void withoutAWindowItSaysWhyInOneLine_data();
    void withoutAWindowItSaysWhyInOneLine();
    void aWrongArgumentIsMisuse_data();
    void aWrongArgumentIsMisuse();

private:
    QTemporaryDir m_dataHome;
};

void CommandLineTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Display>("display");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray version = "corvane " CORVANE_VERSION "\n";
    QTest::newRow("version, no display") << QStringList{u"--version"_s} << Display::none << version;
    QTest::newRow("version, display gone")
        << QStringList{u"--version"_s} << Display::unreachable << version;
    QTest::newRow("short version") << QStringList{u"-v"_s} << Display::none << version;
    QTest::newRow("help, no display")
        << QStringList{u"--help"_s} << Display::none << "Usage: corvane [options]"_ba;
    QTest::newRow("help, display gone")
        << QStringList{u"--help"_s} << Display::unreachable << "Usage: corvane [options]"_ba;
    QTest::newRow("help beside a wrong option")
        << QStringList{u"--bogus"_s, u"-h"_s} << Display::none << "Usage: corvane [options]"_ba;
}

void CommandLineTest::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(Display, display);
    QFETCH(QByteArray, expected);

    const Run run = runCorvane(arguments, display, m_dataHome.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(expected), run.out.constData());
    QVERIFY2(ownLines(run.err).isEmpty(), run.err.constData());
}

void CommandLineTest::withoutAWindowItSaysWhyInOneLine_data()
{
    QTest::addColumn<Display>("display");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("no display") << Display::none << "corvane: no display to open a window on"_ba;
    QTest::newRow("display gone")
        << Display::unreachable << "corvane: can't open a window: could not connect to display"_ba;
}

void CommandLineTest::withoutAWindowItSaysWhyInOneLine()
{
    QFETCH(Display, display);
    QFETCH(QByteArray, reason);

    const Run run = runCorvane({}, display, m_dataHome.path());
    // An abort inside Qt would be a crash exit, and a core dump on the user's disk.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    const QByteArrayList lines = ownLines(run.err);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(reason), lines.front().constData());
    QVERIFY2(!run.err.contains("platform plugin"), run.err.constData());
}

void CommandLineTest::aWrongArgumentIsMisuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("unknown option")
        << QStringList{u"--bogus"_s} << "corvane: Unknown option 'bogus'. See --help."_ba;
    QTest::newRow("stray argument")
        << QStringList{u"extra"_s} << "corvane: Unexpected argument 'extra'. See --help."_ba;
}

void CommandLineTest::aWrongArgumentIsMisuse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    const Run run = runCorvane(arguments, Display::offscreen, m_dataHome.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(ownLines(run.err), QByteArrayList{message});
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
