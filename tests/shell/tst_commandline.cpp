/*
 * Runs the built corvane program as a child process and checks what someone at a shell would see:
 * the exit code, standard output, the program's own lines on stderr and the files left on disk.
 * Each test hands arguments, a display state and a data home to runCorvane and judges the Run that
 * comes back. In these tests 0 stands for success, 1 for a request that could not be met and 2 for
 * a wrong command line. The report tests share one data home seeded from the fixture history, then
 * read the result back with poppler's tools or as CSV text.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The display a child finds. runCorvane first clears the variables that name one, so `none` is
// simply what is left when nothing is set again.
enum class Display {
    none,        // as over SSH without forwarding
    unreachable, // a DISPLAY left over from a session whose X server has gone
    offscreen,
};

// The defaults describe a failed run. A child that had to be killed comes back as -1 and
// CrashExit, so a test that expects a normal exit or a real exit code fails on it.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// Limits the files the child may write, as `ulimit -f` would.
struct FileSizeLimit {
    // RLIM_INFINITY means that the child keeps the limit it inherits; runCorvane installs no
    // modifier then.
    rlim_t bytes = RLIM_INFINITY;
};

// Gives the child `dataHome` as its XDG_DATA_HOME, which keeps the runs away from the data of
// whoever starts the tests. It blocks until the child ends, for at most 30 seconds, and only then
// reads both output streams.
Run runCorvane(const QStringList &arguments, Display display, const QString &dataHome,
               FileSizeLimit limit = {})
{
    // The rest of the environment is inherited. Only what selects a display or a Qt platform is
    // taken out, or a run started from a desktop would find that desktop and the cases without a
    // display would test nothing.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    // This holds as long as no X server runs as display 179 on the test machine.
    if (display == Display::unreachable)
        env.insert(u"DISPLAY"_s, u":179"_s);
    // Qt's offscreen platform needs no server, so a test can tell a rejected argument from a
    // missing display.
    if (display == Display::offscreen)
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess corvane;
    corvane.setProcessEnvironment(env);
    if (limit.bytes != RLIM_INFINITY) {
        // The modifier runs in the child, after the fork and before the program is loaded, so the
        // limit binds corvane alone and the test process keeps its own.
        corvane.setChildProcessModifier([bytes = limit.bytes] {
            rlimit small{};
            // The current limits are read first to keep the hard one. With the zero it starts
            // from, the soft limit set next would lie above the hard limit and setrlimit would
            // refuse it.
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &small);
        });
    }
    corvane.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    Run run;
    // False covers a program that could not be started as well as one that hangs; either way the
    // default Run is returned. The second wait collects the killed child before its QProcess is
    // destroyed.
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
    // Splitting drops the line ends, so expected messages are written without one. For example
    // "corvane: a\nnote\n" splits into "corvane: a", "note" and an empty piece, and one line is
    // kept.
    QByteArrayList lines;
    for (const QByteArray &line : err.split('\n')) {
        if (line.startsWith("corvane: "))
            lines.append(line);
    }
    return lines;
}

// The history this version wrote for three seeded demo missions and one flown in demo mode;
// the newest, first, is "M-172240", sent home.
QString historyFixture()
{
    // The source folder is read from the environment at run time, so the variable has to be set
    // for every test that needs the history.
    return qEnvironmentVariable("CORVANE_SOURCE_DIR") + u"/tests/model/fixtures/history.json"_s;
}

// Gives theCsvHasEverySampleOfBothPaths its expected counts without going through the program. An
// unreadable file yields an empty object, whose paths then count 0 samples.
QJsonObject newestFixtureRecord()
{
    QFile file(historyFixture());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array().first().toObject();
}

// What a poppler tool prints for `arguments`; empty when it could not run.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that is not installed, hangs for 30 seconds or reports failure gives the same empty
    // text, and the callers' checks fail on that.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What stands at a path, told the way ReportTarget tells it.
QString kindAt(const QString &path)
{
    struct stat st {};
    // lstat looks at the entry itself, where stat would follow a link and tell the kind of its
    // target. The test needs the difference to notice a link that was replaced by a file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return u"nothing"_s;
    if (S_ISLNK(st.st_mode))
        return u"link"_s;
    if (S_ISFIFO(st.st_mode))
        return u"FIFO"_s;
    if (S_ISSOCK(st.st_mode))
        return u"socket"_s;
    if (S_ISDIR(st.st_mode))
        return u"folder"_s;
    return S_ISREG(st.st_mode) ? u"file"_s : u"other"_s;
}

// A socket bound at `path`, as a running program leaves one; it stays when the descriptor is
// closed.
bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The path has to leave room for a closing zero, hence `>=`. With Linux's 108 bytes for
    // sun_path, a path of 107 bytes fits and one of 108 is refused.
    if (fd < 0 || native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    // The address was zeroed above, so the byte after the copied path already ends it.
    std::copy(native.cbegin(), native.cend(), address.sun_path);
    // Binding is what creates the entry in the folder. Nothing has to listen on it, since only the
    // kind of the entry matters here.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Makes what a test writes its report to, in `folder`; the path to write to.
using Target = std::function<QString(const QDir &folder)>;

} // namespace

// The macro specialises a Qt template, so it stands at global scope, after the unnamed namespace.
// It lets a data table carry functions as a column.
Q_DECLARE_METATYPE(Target)

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds a test's table by its name with `_data` added and runs the test once for each
    // row, so the two have to be renamed together.
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void withoutAWindowItSaysWhyInOneLine_data();
    void withoutAWindowItSaysWhyInOneLine();
    void aWrongArgumentIsMisuse_data();
    void aWrongArgumentIsMisuse();
    void helpNamesTheReportOptions();
    void aReportNeedsNoDisplay_data();
    void aReportNeedsNoDisplay();
    void theCsvHasEverySampleOfBothPaths();
    void aReportThatCannotBeWrittenSaysWhy_data();
    void aReportThatCannotBeWrittenSaysWhy();
    void aFileSizeLimitLeavesNoReportBehind();
    void aReportLeavesTheDataFolderAsItWas();
    void aReportGoesOnlyToARegularFileOrANewName_data();
    void aReportGoesOnlyToARegularFileOrANewName();

private:
    // A data home whose history is the fixture's.
    QString seededDataHome();

    // Data home for the runs that ask for no report; no test puts a history here.
    QTemporaryDir m_dataHome;
    // Filled by the first call of seededDataHome() and shared from then on, so a run that altered
    // the history would affect the tests after it.
    QTemporaryDir m_seededHome;
    // Holds the reports of runs that should succeed, under a different file name in each test that
    // writes here.
    QTemporaryDir m_output;
    // Where reports that must fail are asked for: it stays empty.
    QTemporaryDir m_refused;
};

// Copies the fixture on the first call and returns the same folder on later ones, so a report test
// can be run alone or after others.
QString CommandLineTest::seededDataHome()
{
    // The program keeps its history in Corvane/ below the data home. The path returned is
    // therefore the parent of this folder, ready to be XDG_DATA_HOME.
    const QString folder = m_seededHome.filePath(u"Corvane"_s);
    const QString history = folder + u"/history.json"_s;
    if (!QFile::exists(history)) {
        QDir().mkpath(folder);
        QFile::copy(historyFixture(), history);
    }
    return m_seededHome.path();
}

void CommandLineTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Display>("display");
    QTest::addColumn<QByteArray>("expected");

    // The newline is part of the expected text because only the beginning of the output is
    // compared: without it, a longer version number that starts the same would pass.
    const QByteArray version = "corvane " CORVANE_VERSION "\n";
    QTest::newRow("version, no display") << QStringList{u"--version"_s} << Display::none << version;
    QTest::newRow("version, display gone")
        << QStringList{u"--version"_s} << Display::unreachable << version;
    QTest::newRow("short version") << QStringList{u"-v"_s} << Display::none << version;
    QTest::newRow("help, no display")
        << QStringList{u"--help"_s} << Display::none << "Usage: corvane [options]"_ba;
    QTest::newRow("help, display gone")
        << QStringList{u"--help"_s} << Display::unreachable << "Usage: corvane [options]"_ba;
    // Help wins over a mistake. `--bogus` alone ends with exit code 2 in aWrongArgumentIsMisuse,
    // but with `-h` beside it the run succeeds.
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
    // Only the beginning is compared, as the help goes on after its usage line.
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

// Without arguments the program wants to open its window, which neither display state allows. It
// has to give up in an orderly way, with one line that tells the two causes apart.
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
    // This searches the whole of stderr. Qt's own complaint about a platform plugin lacks the
    // "corvane: " prefix, so ownLines would have dropped it.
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
    // An address alone is not enough: the code is a second, positional argument after it.
    QTest::newRow("pairing without a code")
        << QStringList{u"--pair"_s, u"127.0.0.1"_s}
        << "corvane: --pair needs the pairing code corvane printed, after the address. See --help."_ba;
    // 99999 is above 65535, the highest port number, so the address is refused as a whole and
    // quoted back.
    QTest::newRow("pairing with a port that is no port")
        << QStringList{u"--pair"_s, u"127.0.0.1:99999"_s, u"4821-3907"_s}
        << "corvane: --pair needs corvane's address as host or host:port, not '127.0.0.1:99999'. "
           "See --help."_ba;
    // The first code belongs to the pairing; only the surplus one is reported, so the message has
    // to name the second.
    QTest::newRow("pairing with two codes")
        << QStringList{u"--pair"_s, u"corvane.local"_s, u"4821-3907"_s, u"1234-5678"_s}
        << "corvane: Unexpected argument '1234-5678'. See --help."_ba;
    QTest::newRow("a name without pairing")
        << QStringList{u"--name"_s, u"Study PC"_s}
        << "corvane: --name goes with --pair <host[:port]> <code>. See --help."_ba;
    // The pairing arguments are complete in themselves here, so the only thing wrong is the
    // combination.
    QTest::newRow("forgetting and pairing at once")
        << QStringList{u"--forget-server"_s, u"--pair"_s, u"corvane.local"_s, u"4821-3907"_s}
        << "corvane: --forget-server goes alone. See --help."_ba;
}

// Runs on the offscreen platform on purpose. A wrong argument that slipped through would not be
// stopped by a missing display, which would also give an error line and hide the mistake.
void CommandLineTest::aWrongArgumentIsMisuse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    const Run run = runCorvane(arguments, Display::offscreen, m_dataHome.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    // The whole list is compared, so a second line from the program fails the test as well as a
    // different wording.
    QCOMPARE(ownLines(run.err), QByteArrayList{message});
}

void CommandLineTest::helpNamesTheReportOptions()
{
    const Run run = runCorvane({u"--help"_s}, Display::none, m_dataHome.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("--report <id>"), run.out.constData());
    QVERIFY2(run.out.contains("--output <file>"), run.out.constData());
}

void CommandLineTest::aReportNeedsNoDisplay_data()
{
    QTest::addColumn<Display>("display");
    QTest::addColumn<QString>("id");

    // The two rows name the same mission: the fixture's first record is M-172240, so "latest" has
    // to lead to it too. The test looks for that id in the text of both reports.
    QTest::newRow("no display, latest") << Display::none << u"latest"_s;
    QTest::newRow("display gone, by id") << Display::unreachable << u"M-172240"_s;
}

void CommandLineTest::aReportNeedsNoDisplay()
{
    QFETCH(Display, display);
    QFETCH(QString, id);

    const QString pdf = m_output.filePath(u"report.pdf"_s);
    // Both rows write to the same name. A PDF left by the first would let the second pass without
    // having written anything.
    QFile::remove(pdf);
    const Run run = runCorvane({u"--report"_s, id, u"--output"_s, pdf}, display, seededDataHome());
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(ownLines(run.err).isEmpty(), run.err.constData());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());

    // A4 is 210 × 297 mm. At 72 points to the inch that is 210 / 25.4 × 72 = 595.3 by 841.9
    // points, which pdfinfo rounds to 595 x 842.
    QVERIFY2(poppler(u"pdfinfo"_s, {pdf}).contains(u"Page size:       595 x 842 pts (A4)"_s),
             "not an A4 PDF, or poppler-utils missing (scripts/setup)");
    // The "-" sends the text to standard output, where poppler() picks it up.
    const QString text = poppler(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(text.contains(u"You sent the drone home"_s));
    QVERIFY(text.contains(u"M-172240"_s));
    // Without a display the app's faces are still registered and used.
    const QStringList fonts = poppler(u"pdffonts"_s, {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The first two lines of pdffonts are its table heading and are already cut off. An empty list
    // has to fail here, since the loop below would pass over it without checking anything.
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts)
        QVERIFY2(font.startsWith(u"Inter"_s), qPrintable(font));
}

// Checks the shape of the file row by row and counts the filled cells of each path, then compares
// the counts with the fixture's own samples.
void CommandLineTest::theCsvHasEverySampleOfBothPaths()
{
    const QString csv = m_output.filePath(u"samples.csv"_s);
    const Run run = runCorvane({u"--report"_s, u"latest"_s, u"--output"_s, csv}, Display::none,
                               seededDataHome());
    QCOMPARE(run.exitCode, 0);

    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file ends with a newline, so splitting leaves an empty last element. It is checked below
    // and kept out of the loop.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.front(), "time_s,drone_x,drone_y,visitor_x,visitor_y");
    QCOMPARE(lines.back(), QByteArray());
    qsizetype droneCells = 0;
    qsizetype visitorCells = 0;
    // Lies below 0, so a first sample at time 0 still counts as later.
    double previous = -1;
    // Leaves out the heading and the empty end. A file with three samples splits into 5 elements,
    // and mid(1, 3) gives just those three.
    for (const QByteArray &line : lines.mid(1, lines.size() - 2)) {
        const QList<QByteArray> cells = line.split(',');
        QCOMPARE(cells.size(), 5);
        const double time = cells[0].toDouble();
        // Times have to rise strictly, so drone and visitor samples of the same moment must share
        // a row instead of making two.
        QVERIFY2(time > previous, line.constData());
        previous = time;
        // Coordinates come in pairs or not at all, and a row has at least one pair. "2.5,1,2,," is
        // a drone sample with no visitor: cells 1 and 2 are filled, 3 and 4 are empty.
        QCOMPARE(cells[1].isEmpty(), cells[2].isEmpty());
        QCOMPARE(cells[3].isEmpty(), cells[4].isEmpty());
        QVERIFY2(!cells[1].isEmpty() || !cells[3].isEmpty(), line.constData());
        droneCells += !cells[1].isEmpty();
        visitorCells += !cells[3].isEmpty();
    }
    const QJsonObject newest = newestFixtureRecord();
    QCOMPARE(droneCells, newest[u"dronePath"_s].toArray().size());
    QCOMPARE(visitorCells, newest[u"visitorPath"_s].toArray().size());
}

void CommandLineTest::aReportThatCannotBeWrittenSaysWhy_data()
{
    // `seeded` picks the fixture's history or an empty data home. `message` is the beginning of
    // the one line expected, so a row may leave the rest open.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("seeded");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    const QString pdf = m_refused.filePath(u"never.pdf"_s);
    // A missing parent folder makes the write fail for every user, root included, which withdrawn
    // permissions would not.
    const QString nowhere = m_refused.filePath(u"no-such-folder/never.pdf"_s);
    QTest::newRow("unknown id") << QStringList{u"--report"_s, u"M-0"_s, u"--output"_s, pdf} << true
                                << 1 << "corvane: there is no mission M-0 in the history"_ba;
    QTest::newRow("empty history")
        << QStringList{u"--report"_s, u"latest"_s, u"--output"_s, pdf} << false << 1
        << "corvane: there are no missions in the history"_ba;
    // The expected text stops after the colon; the reason that follows is not compared.
    QTest::newRow("file it cannot write")
        << QStringList{u"--report"_s, u"latest"_s, u"--output"_s, nowhere} << true << 1
        << "corvane: can't write "_ba + nowhere.toUtf8() + ": ";
    QTest::newRow("no output") << QStringList{u"--report"_s, u"latest"_s} << true << 2
                               << "corvane: --report needs --output <file>. See --help."_ba;
    QTest::newRow("neither pdf nor csv")
        << QStringList{u"--report"_s, u"latest"_s, u"--output"_s, m_refused.filePath(u"r.txt"_s)}
        << true << 2 << "corvane: --output must name a .pdf or a .csv file. See --help."_ba;
    QTest::newRow("report without an id")
        << QStringList{u"--report"_s} << true << 2
        << "corvane: Missing value after '--report'. See --help."_ba;
    // The word after `--report` is taken as its value whatever it looks like, so the id becomes
    // "--output" and the path is left over. The message has to name the missing id and not the
    // stray path.
    QTest::newRow("report taking --output for its id")
        << QStringList{u"--report"_s, u"--output"_s, pdf} << true << 2
        << "corvane: --report needs a mission id, or \"latest\". See --help."_ba;
    QTest::newRow("output without a report")
        << QStringList{u"--output"_s, pdf} << true << 2
        << "corvane: --output goes with --report <id>. See --help."_ba;
    // A single dash introduces a bundle of one-letter options, so `-platform` falls apart into its
    // eight letters and each is listed as unknown.
    QTest::newRow("one of Qt's options")
        << QStringList{u"--report"_s, u"latest"_s,    u"--output"_s,
                       pdf,           u"-platform"_s, u"offscreen"_s}
        << true << 2 << "corvane: Unknown options: p, l, a, t, f, o, r, m. See --help."_ba;
}

void CommandLineTest::aReportThatCannotBeWrittenSaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, seeded);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    // A new folder for each row, which lives until the child has ended.
    const QTemporaryDir empty;
    const Run run = runCorvane(arguments, Display::none, seeded ? seededDataHome() : empty.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    const QByteArrayList lines = ownLines(run.err);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(message), lines.front().constData());
    // Hidden files are listed as well, so a temporary file left under a dotted name would be
    // found.
    QCOMPARE(QDir(m_refused.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The limit leaves room for a write to begin and then break off, so this checks that a
// half-written report is cleared away. The refusals above don't get that far.
void CommandLineTest::aFileSizeLimitLeavesNoReportBehind()
{
    const QString pdf = m_refused.filePath(u"limited.pdf"_s);
    // 64 × 1024 is 65536 bytes. The report has to be larger than that, or the write would succeed
    // and the test would fail.
    const Run run = runCorvane({u"--report"_s, u"latest"_s, u"--output"_s, pdf}, Display::none,
                               seededDataHome(), FileSizeLimit{64 * 1024});
    // Past the limit the kernel would end the process with SIGXFSZ; the write fails instead.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    const QByteArrayList lines = ownLines(run.err);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith("corvane: can't write "_ba + pdf.toUtf8() + ": "),
             lines.front().constData());
    QCOMPARE(QDir(m_refused.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Reading the history for a report must not change it. The first half checks that an empty data
// home stays empty, the second that a seeded one keeps its single file unchanged.
void CommandLineTest::aReportLeavesTheDataFolderAsItWas()
{
    QTemporaryDir empty;
    const QString pdf = m_output.filePath(u"untouched.pdf"_s);
    const QStringList arguments{u"--report"_s, u"latest"_s, u"--output"_s, pdf};
    // With no missions the run fails, and it must not have created its Corvane folder on the way.
    QCOMPARE(runCorvane(arguments, Display::none, empty.path()).exitCode, 1);
    QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    const QString home = seededDataHome();
    QFile fixture(historyFixture());
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(runCorvane(arguments, Display::none, home).exitCode, 0);
    QFile::remove(pdf);
    const QDir folder(home + u"/Corvane"_s);
    // Hidden names count too, so a lock or temporary file beside the history would show. The home
    // is shared, so this also catches what earlier report tests left in it.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"history.json"_s});
    QFile history(folder.filePath(u"history.json"_s));
    QVERIFY(history.open(QIODevice::ReadOnly));
    // Compared byte for byte, so writing the same missions back in another layout would fail as
    // well.
    QCOMPARE(history.readAll(), fixture.readAll());
}

void CommandLineTest::aReportGoesOnlyToARegularFileOrANewName_data()
{
    // A row holds a function and not a path, because the folder it works in is made only when the
    // test runs that row.
    QTest::addColumn<Target>("target");
    // What the report's path leads to afterwards, or the reason it was refused.
    QTest::addColumn<QString>("refusal");

    // This maker and those below return an empty path when they could not set up their entry, and
    // the test stops on that before it starts the program.
    const auto fifo = [](const QDir &folder) {
        const QString path = folder.filePath(u"fifo.pdf"_s);
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    };
    const auto socket = [](const QDir &folder) {
        const QString path = folder.filePath(u"socket.pdf"_s);
        return makeSocket(path) ? path : QString();
    };
    // Turns a maker into one that also puts link.pdf beside the target and returns the link's
    // path. `make` is captured by copy because the returned function is called long after this one
    // has ended.
    const auto linkTo = [](Target make) {
        return Target([make](const QDir &folder) {
            const QString target = make(folder);
            const QString link = folder.filePath(u"link.pdf"_s);
            return QFile::link(target, link) ? link : QString();
        });
    };
    // The seven bytes "earlier" are no PDF, so pdfinfo can find an A4 page here afterwards only if
    // the program replaced them.
    const auto file = [](const QDir &folder) {
        const QString path = folder.filePath(u"earlier.pdf"_s);
        QFile earlier(path);
        return earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") ? path : QString();
    };

    // The name is given but nothing is made. An empty refusal marks the rows in which the report
    // has to be written.
    QTest::newRow("a new name") << Target([](const QDir &f) { return f.filePath(u"new.pdf"_s); })
                                << QString();
    QTest::newRow("a regular file") << Target(file) << QString();
    QTest::newRow("a link to a regular file") << linkTo(file) << QString();
    QTest::newRow("a FIFO") << Target(fifo) << u"it is a FIFO, not a regular file"_s;
    QTest::newRow("a socket") << Target(socket) << u"it is a socket, not a regular file"_s;
    QTest::newRow("a folder") << Target([](const QDir &f) {
        return f.mkdir(u"folder.pdf"_s) ? f.filePath(u"folder.pdf"_s) : QString();
    }) << u"it is a folder, not a regular file"_s;
    QTest::newRow("a link to a FIFO")
        << linkTo(fifo) << u"it is a symbolic link to a FIFO, not to a regular file"_s;
    QTest::newRow("a link to a socket")
        << linkTo(socket) << u"it is a symbolic link to a socket, not to a regular file"_s;
    // The inner function only names gone.pdf, so the link leads nowhere. That is refused, although
    // a plain new name is accepted.
    QTest::newRow("a link to nothing")
        << linkTo([](const QDir &f) { return f.filePath(u"gone.pdf"_s); })
        << u"it is a symbolic link to nothing that is there"_s;
}

void CommandLineTest::aReportGoesOnlyToARegularFileOrANewName()
{
    QFETCH(Target, target);
    QFETCH(QString, refusal);

    // A short path of its own: a socket's name has room for about a hundred bytes.
    QTemporaryDir place(u"/tmp/cv-XXXXXX"_s);
    const QDir folder(place.path());
    const QString path = target(folder);
    QVERIFY(!path.isEmpty());
    // Describes each entry as name and kind, such as "link.pdf link". The System filter is needed
    // because QDir otherwise leaves out FIFOs, sockets and broken links.
    const auto contents = [&folder] {
        QStringList kinds;
        for (const QString &name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                    | QDir::Hidden | QDir::System))
            kinds.append(name + u' ' + kindAt(folder.filePath(name)));
        return kinds;
    };
    const QStringList before = contents();

    const Run run = runCorvane({u"--report"_s, u"latest"_s, u"--output"_s, path}, Display::none,
                               seededDataHome());
    QCOMPARE(run.status, QProcess::NormalExit);
    if (!refusal.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(ownLines(run.err), QByteArrayList{"corvane: can't write "_ba + path.toUtf8() + ": "
                                                   + refusal.toUtf8()});
        // Everything is left as it was, and nothing is written beside it.
        QCOMPARE(contents(), before);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    // `before` is empty only in the row with a new name, where one file has to appear. In the
    // other rows the kinds stay the same: a link is still a link, so the report went through it
    // and did not take its place.
    QCOMPARE(contents(), before.isEmpty() ? QStringList{u"new.pdf file"_s} : before);
    const QFileInfo written(path);
    // The resolved path is examined, so in the link row it is the target that has to hold the
    // report.
    QVERIFY(poppler(u"pdfinfo"_s, {written.canonicalFilePath()}).contains(u"(A4)"_s));
}

// The test opens no window itself, so a core application is enough and it runs on machines without
// a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
