/*
 * Drives the tray icon and its menu, partly against a real X11 panel. The main function starts an
 * X server before the application and hands the test object the error text if that fails, which
 * turns every test into a skip. The docking and click tests run trayer, xwininfo and xdotool as
 * separate processes and poll for the effect, since the panel acts at its own pace. The alert
 * tests need no panel: they put a state into the store and read the menu's first action and the
 * tool tip, with a clock that moves only when the test moves it.
 */
#include "ChildProcess.h"
#include "StoreFixture.h"
#include "XvfbDisplay.h"
#include "shell/MainWindow.h"
#include "shell/TrayMenu.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Test data columns hold std::optional<double> as a metatype, and an empty one stands for an alert
// without a deadline. The macro specialises a template, so it stays outside the anonymous
// namespace.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

constexpr int trayTimeoutMs = 10000;
constexpr int toolTimeoutMs = 5000;

// trayer: a small XEmbed system tray, a panel at the top right of the screen, clear of the
// main window at its default place and size.
class XTray {
public:
    ~XTray() { stop(); }

    // True means that the process started, not that the panel already manages the tray, so callers
    // go on to poll for the docked window.
    bool start()
    {
        ChildProcess::prepare(m_process);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(u"trayer"_s, {u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s,
                                      u"--widthtype"_s, u"pixel"_s, u"--width"_s, u"200"_s,
                                      u"--heighttype"_s, u"pixel"_s, u"--height"_s, u"32"_s});
        return m_process.waitForStarted(toolTimeoutMs);
    }
    void stop() { ChildProcess::stop(m_process); }

private:
    QProcess m_process;
};

// Gives the tool's standard output, or an empty string if it can't start or doesn't finish in
// time. Callers need no error path of their own: empty text makes embeddedInTray() false and
// stackingIndex() -1.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(toolTimeoutMs))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window Qt's X11 tray docks; it exists only while a tray is there to hold it.
QWidget *dockedIconWindow()
{
    // Looked up anew for each check, because the window goes away with the panel and a kept
    // pointer could dangle.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"QSystemTrayIconSys")
            return w;
    }
    return nullptr;
}

// Docked means the tray has taken the icon's window in: its parent is no longer the root.
bool embeddedInTray(const QWidget *w)
{
    const QString info = run(u"xwininfo"_s, {u"-id"_s, QString::number(w->winId()), u"-tree"_s});
    static const QRegularExpression parent(u"Parent window id: (0x[0-9a-f]+)"_s);
    const QRegularExpressionMatch m = parent.match(info);
    // A parent line "0x1e5 (the root window)" means not docked, and the same line with another id
    // and no such remark means docked. Without a match there is no answer from xwininfo, which
    // counts as not docked.
    return m.hasMatch()
           && !info.contains(u"Parent window id: "_s + m.captured(1) + u" (the root window)"_s);
}

// Moves the pointer to 8, 8 inside the window and clicks there with the X button number, 1 for
// left and 3 for right. True says that xdotool succeeded; the application handles the click later
// in its event loop, so the effect has to be polled.
bool click(const QWidget *w, int button)
{
    const QString id = QString::number(w->winId());
    QProcess xdotool;
    xdotool.start(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, id, u"8"_s, u"8"_s, u"click"_s,
                                 QString::number(button)});
    return xdotool.waitForFinished(toolTimeoutMs) && xdotool.exitCode() == 0;
}

// Where a top-level window stands among the root's children, bottom to top; -1 when absent.
qsizetype stackingIndex(WId id)
{
    // xwininfo lists the topmost child first.
    const QString listing = run(u"xwininfo"_s, {u"-root"_s, u"-children"_s});
    QList<WId> order;
    for (const QString &line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QString field = line.trimmed().section(u' ', 0, 0);
        // Heading lines don't start with a hex id and drop out here. Prepending turns the listing
        // round: 0x3, 0x2, 0x1 becomes 1, 2, 3, so a greater index is nearer the top.
        if (field.startsWith(u"0x"))
            order.prepend(field.toULongLong(nullptr, 16));
    }
    return order.indexOf(id);
}

LiveState alertAt(const QDateTime &now, std::optional<double> secondsLeft,
                  const QString &cameraId = u"driveway"_s)
{
    LiveState s = LiveState::initial();
    s.armed = true;
    s.phase = Phase::awaitingApproval;
    s.missionId = u"m1"_s;
    // A negative value puts the deadline in the past: -3 gives now minus 3000 ms. Without a value
    // the deadline stays unset.
    if (secondsLeft)
        s.approvalDeadline = now.addMSecs(qRound64(*secondsLeft * 1000));
    Visitor v;
    v.label = u"Unknown person"_s;
    v.cameraId = cameraId;
    s.visitor = v;
    return s;
}

} // namespace

class TrayTest : public QObject {
    Q_OBJECT

public:
    explicit TrayTest(QString noDisplay)
        : m_noDisplay(std::move(noDisplay))
    {}

private Q_SLOTS:
    void init();
    void theIconDocksIntoATrayThatStartsLaterAndLeavesWithIt();
    void aLeftClickOpensAndRaisesTheWindowAndTheRightButtonTheMenu();
    void duringAnAlertTheTrayShowsTheTimeLeft_data();
    void duringAnAlertTheTrayShowsTheTimeLeft();
    void theTimeLeftCountsDownOnlyWhileAnAlertWaits();
    void aDockedStateChangesNothing();

private:
    void startTray();

    const QString m_noDisplay;
    // Shared by all tests, since they run on one object. It is destroyed before the application
    // and the X server in main, so the panel stops while its display still exists.
    XTray m_tray;
};

void TrayTest::init()
{
    // A skip in init() keeps the test function from running, so this one check covers them all.
    if (!m_noDisplay.isEmpty())
        QSKIP(qPrintable(u"no X server for a tray: "_s + m_noDisplay));
    m_tray.stop();
}

void TrayTest::startTray()
{
    if (!m_tray.start())
        QSKIP("trayer, the X11 system tray these tests dock into, does not start "
              "(scripts/setup installs it)");
}

void TrayTest::theIconDocksIntoATrayThatStartsLaterAndLeavesWithIt()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    TrayMenu tray(store, [] {});
    QVERIFY(tray.icon());
    // Visible says that the icon was asked to show, not that a panel holds it, as the next check
    // proves.
    QVERIFY(tray.icon()->isVisible());
    QVERIFY(!dockedIconWindow());

    startTray();
    QTRY_VERIFY_WITH_TIMEOUT(dockedIconWindow() && embeddedInTray(dockedIconWindow()),
                             trayTimeoutMs);
    QVERIFY(!tray.icon()->geometry().isEmpty());

    // The panel goes (it crashed, or the session restarts it) and comes back.
    m_tray.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!dockedIconWindow(), trayTimeoutMs);
    QVERIFY(tray.icon()->geometry().isEmpty());
    // Nothing touches the TrayMenu between the two panels, so the icon has to dock again by
    // itself.
    startTray();
    QTRY_VERIFY_WITH_TIMEOUT(dockedIconWindow() && embeddedInTray(dockedIconWindow()),
                             trayTimeoutMs);
}

void TrayTest::aLeftClickOpensAndRaisesTheWindowAndTheRightButtonTheMenu()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    TrayMenu tray(store, [&] { window.bringToFront(); });
    startTray();
    QTRY_VERIFY_WITH_TIMEOUT(dockedIconWindow() && embeddedInTray(dockedIconWindow()),
                             trayTimeoutMs);
    QVERIFY(!window.isVisible());

    QVERIFY(click(dockedIconWindow(), 3));
    QTRY_VERIFY(tray.menu()->isVisible());
    QVERIFY(!window.isVisible());
    // An open menu would take the next press for itself, and the left click would not reach the
    // icon.
    tray.menu()->hide();

    QVERIFY(click(dockedIconWindow(), 1));
    QTRY_VERIFY(window.isVisible());
    QTRY_VERIFY(window.isActiveWindow());

    // Open but under another window: the click brings it up.
    QWidget cover;
    cover.setGeometry(window.geometry());
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    // The window must lose its active state first, or the check after the click would pass without
    // the click doing anything. The stacking comparison below serves the same end.
    cover.activateWindow();
    QTRY_VERIFY(cover.isActiveWindow());
    QVERIFY(stackingIndex(cover.winId()) > stackingIndex(window.winId()));
    // A press that soon after the last on the same spot would be a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(click(dockedIconWindow(), 1));
    QTRY_VERIFY(window.isActiveWindow());
    QTRY_VERIFY(stackingIndex(window.winId()) > stackingIndex(cover.winId()));
}

void TrayTest::duringAnAlertTheTrayShowsTheTimeLeft_data()
{
    QTest::addColumn<std::optional<double>>("secondsLeft");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("statusLine");
    QTest::addColumn<QString>("toolTip");
    const QString driveway = u"Corvane \u2014 Someone you don't know is at the driveway"_s;
    const QString waiting = u"Corvane \u2014 Waiting for you"_s;
    QTest::newRow("42 s left") << std::optional(42.0) << u"driveway"_s
                               << waiting + u" \u00b7 0:42 left"_s
                               << driveway + u" \u00b7 0:42 left"_s;
    // 59.5 s counts as 60, which has to carry into the minutes: 1:00, not 0:60.
    QTest::newRow("a half second rounds up")
        << std::optional(59.5) << u"driveway"_s << waiting + u" \u00b7 1:00 left"_s
        << driveway + u" \u00b7 1:00 left"_s;
    QTest::newRow("over two minutes, east garden")
        << std::optional(125.0) << u"garden"_s << waiting + u" \u00b7 2:05 left"_s
        << u"Corvane \u2014 Someone you don't know is at the east garden \u00b7 2:05 left"_s;
    QTest::newRow("deadline passed, still waiting")
        << std::optional(-3.0) << u"driveway"_s << waiting + u" \u00b7 0:00 left"_s
        << driveway + u" \u00b7 0:00 left"_s;
    // No camera of the site has this id, so the tool tip falls back to a text without a place.
    QTest::newRow("camera unknown")
        << std::optional(7.0) << u"attic"_s << waiting + u" \u00b7 0:07 left"_s
        << u"Corvane \u2014 Someone you don't know was seen by a camera \u00b7 0:07 left"_s;
    QTest::newRow("no deadline from the server")
        << std::optional<double>() << u"driveway"_s << waiting << driveway;
}

void TrayTest::duringAnAlertTheTrayShowsTheTimeLeft()
{
    QFETCH(std::optional<double>, secondsLeft);
    QFETCH(QString, camera);
    QFETCH(QString, statusLine);
    QFETCH(QString, toolTip);
    StoreFixture f;
    AppStore &store = f.makeStore();
    TrayMenu tray(
        store, [] {}, nullptr, [&] { return f.now; });
    // The texts are compared without running the event loop, so the tray has to update within
    // setState() itself.
    store.setState(alertAt(f.now, secondsLeft, camera));
    QCOMPARE(tray.menu()->actions().first()->text(), statusLine);
    QCOMPARE(tray.icon()->toolTip(), toolTip);
}

void TrayTest::theTimeLeftCountsDownOnlyWhileAnAlertWaits()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    // Counting clock reads shows from outside whether the countdown still runs.
    int clockReads = 0;
    TrayMenu tray(
        store, [] {}, nullptr,
        [&] {
            ++clockReads;
            return f.now;
        });
    store.setState(alertAt(f.now, 42));
    const QAction *status = tray.menu()->actions().first();
    QVERIFY(status->text().endsWith(u"0:42 left"));

    // Nothing but the clock moves: the tray counts down on its own.
    f.now = f.now.addSecs(2);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().endsWith(u"0:40 left"),
                             3 * TrayMenu::timeLeftIntervalMs);
    QVERIFY(tray.icon()->toolTip().endsWith(u"0:40 left"));

    store.setState(LiveState::initial());
    QCOMPARE(status->text(), u"Corvane \u2014 Docked"_s);
    QCOMPARE(tray.icon()->toolTip(), u"Corvane"_s);
    // Taken after the state change, which may read the clock itself. Two intervals without a
    // further read then show that the countdown has stopped.
    const int readsWhenDocked = clockReads;
    QTest::qWait(2 * TrayMenu::timeLeftIntervalMs);
    QCOMPARE(clockReads, readsWhenDocked);
}

void TrayTest::aDockedStateChangesNothing()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    int clockReads = 0;
    TrayMenu tray(
        store, [] {}, nullptr,
        [&] {
            ++clockReads;
            return f.now;
        });
    QSystemTrayIcon *icon = tray.icon();
    // The key changes when another icon is set, so an equal key at the end means that the icon was
    // not replaced.
    const qint64 iconKey = icon->icon().cacheKey();
    // A new wind reading: the state changed, what the tray shows did not.
    LiveState docked = LiveState::initial();
    docked.windKmh = 14;
    store.setState(docked);
    const int readsWhenDocked = clockReads;
    f.now = f.now.addSecs(90);
    QTest::qWait(2 * TrayMenu::timeLeftIntervalMs);
    QCOMPARE(clockReads, readsWhenDocked);
    QCOMPARE(tray.menu()->actions().first()->text(), u"Corvane \u2014 Docked"_s);
    QCOMPARE(icon->toolTip(), u"Corvane"_s);
    QCOMPARE(icon->icon().cacheKey(), iconKey);
}

int main(int argc, char *argv[])
{
    // The X server comes before the application object, which opens its display once.
    XvfbDisplay x;
    QString noDisplay;
    if (x.start()) {
        // Both variables must be set before QApplication is built, as it picks its platform and
        // display then. The tools the tests start inherit DISPLAY and so reach the same server.
        qputenv("DISPLAY", x.name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        noDisplay = x.errorString();
    }
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TrayTest test(noDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray.moc"
