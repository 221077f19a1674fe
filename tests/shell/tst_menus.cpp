/*
 * Drives the main window's menu bar and the tray menu through an AppStore and checks which actions
 * show, which are enabled and what they do. Each test makes its own fixture, store and window or
 * tray, so nothing carries over from one test to the next. A state reaches the menus in one of
 * three ways: set straight on the store, produced by a simulated scenario and the commands after
 * it, or sent as JSON by a scripted server the store is linked to. Actions are looked up by their
 * visible text, so a changed label fails here just as a changed behaviour does.
 */
#include "ScriptedHttpServer.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "design/components/ConfirmOverlay.h"
#include "design/components/SBButton.h"
#include "model/JsonCoding.h"
#include "shell/MainWindow.h"
#include "shell/TrayMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The mnemonic marker is stripped from a copy of the text before comparing, so "&File" is found as
// "File". Gives null when no title matches.
QMenu *menu(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text().remove(u'&') == title)
            return action->menu();
    }
    return nullptr;
}

// Unlike menu(), this compares the text as it stands, so a mnemonic marker in an item would keep
// it from being found, and the "…" of "Land now…" has to be the single character U+2026. The first
// match wins; null when there is none.
QAction *item(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// What the tray menu shows, top to bottom: texts, "—" for separators.
QStringList visibleLines(const QMenu *menu)
{
    QStringList lines;
    for (const QAction *action : menu->actions()) {
        // The tray menu keeps its actions for good and hides those that don't apply to the phase,
        // so only the visible ones count as lines.
        if (action->isVisible())
            lines << (action->isSeparator() ? u"—"_s : action->text());
    }
    return lines;
}

LiveState inPhase(Phase phase, bool armed = true)
{
    // Starting from the initial state keeps everything but the phase and the armed flag equal
    // between rows. A row that needs a gust, a deadline or an offline camera sets it on the
    // returned copy.
    LiveState s = LiveState::initial();
    s.phase = phase;
    s.armed = armed;
    return s;
}

} // namespace

// Lets a QVariant carry a LiveState, which a test data column of that type needs.
Q_DECLARE_METATYPE(LiveState)

class MenusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menusFollowThePhaseAndTheMode_data();
    void menusFollowThePhaseAndTheMode();
    void beforeTheFirstStateFromTheServerNoDroneCommandActs();
    void landNowAsksOnTheLivePage();
    void aboutShowsTheVersionAndTheLicences();
    void theFileMenuOpensNoSecondWindow();
    void droneShortcutsApproveAndIgnoreDuringAnAlert();
    void theTrayMenuShowsTheLinesOfEachPhase_data();
    void theTrayMenuShowsTheLinesOfEachPhase();
    void theTrayMenuFollowsAnAlertWhileOpen();
    void theTrayStatusLineNamesWhatStandsAgainstALaunch_data();
    void theTrayStatusLineNamesWhatStandsAgainstALaunch();
    void theWindowKeepsItsSmallestSizeAndOnlyHidesWhenClosed();
};

// The rows pair a phase and a link mode with the expected enabled flags. Scenarios are open only
// in demo mode with the drone docked, while the drone commands depend on the phase alone:
// "following" and "following, linked" expect the same five flags.
void MenusTest::menusFollowThePhaseAndTheMode_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("scenariosEnabled");
    // Launch and Ignore, Hold, Resume, Return home, Land now…: the app API's command table.
    QTest::addColumn<QList<bool>>("drone");
    QTest::newRow("docked, demo") << Phase::docked << false << true
                                  << QList<bool>{false, false, false, false, false};
    QTest::newRow("docked, linked")
        << Phase::docked << true << false << QList<bool>{false, false, false, false, false};
    QTest::newRow("alert, demo") << Phase::awaitingApproval << false << false
                                 << QList<bool>{true, false, false, false, false};
    QTest::newRow("alert, linked") << Phase::awaitingApproval << true << false
                                   << QList<bool>{true, false, false, false, false};
    // While launching there is nothing to hold yet, but the flight can already be broken off:
    // {false, false, false, true, true} leaves just Return home and Land now enabled.
    QTest::newRow("launching") << Phase::launching << false << false
                               << QList<bool>{false, false, false, true, true};
    QTest::newRow("en route") << Phase::enRoute << false << false
                              << QList<bool>{false, true, false, true, true};
    QTest::newRow("following") << Phase::following << false << false
                               << QList<bool>{false, true, false, true, true};
    QTest::newRow("following, linked")
        << Phase::following << true << false << QList<bool>{false, true, false, true, true};
    // Holding swaps Hold for Resume; the two are never enabled together.
    QTest::newRow("holding") << Phase::holding << false << false
                             << QList<bool>{false, false, true, true, true};
    // On the way back only Land now is left, and once landing nothing is.
    QTest::newRow("returning") << Phase::returning << false << false
                               << QList<bool>{false, false, false, false, true};
    QTest::newRow("landing") << Phase::landing << false << false
                             << QList<bool>{false, false, false, false, false};
}

void MenusTest::menusFollowThePhaseAndTheMode()
{
    QFETCH(Phase, phase);
    QFETCH(bool, linked);
    QFETCH(bool, scenariosEnabled);
    QFETCH(QList<bool>, drone);
    ScriptedHttpServer server;
    StoreFixture f;
    // The pairing carries the certificate of the scripted server, the one the linked rows are
    // going to meet.
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    MainWindow window(store);
    if (linked) {
        // The phase as a server sends it: nothing the store holds before counts.
        Settings settings = store.settings();
        // Host and port go in before link mode is turned on, so that the link aims at the scripted
        // server from its first attempt.
        settings.host = server.host();
        settings.port = server.port();
        store.setSettings(settings);
        // The answer is in place before the link starts, so the first state the store hears
        // already holds the phase of the row.
        server.setAnswer(
            {.status = 200, .headers = {}, .body = Json::encode(inPhase(phase), JsonForm::wire)});
        store.applyLinkMode(true);
        f.tickAfter(0.5);
        // The menus may be read only once the link is up, because until the server's first state
        // arrives no drone command is enabled. The macro keeps the event loop turning while it
        // waits.
        QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::connected);
    } else {
        store.setState(inPhase(phase));
    }

    QMenu *demo = menu(window, u"Demo"_s);
    QMenu *droneMenu = menu(window, u"Drone"_s);
    QVERIFY(demo && droneMenu);
    // Going through the enumeration rather than a list of texts means each scenario must have a
    // Demo item under its own title.
    for (const Scenario s : allCases<Scenario>())
        QCOMPARE(item(demo, title(s).toString())->isEnabled(), scenariosEnabled);
    // Expected in each row, so neither a link nor a flight may disable it.
    QVERIFY(item(demo, u"Show welcome"_s)->isEnabled());
    // Launch and Ignore share one flag since both answer the same alert. In an alert row drone[0]
    // is true and the other four are false, so these two are the only commands on offer.
    QCOMPARE(item(droneMenu, u"Launch (approve)"_s)->isEnabled(), drone[0]);
    QCOMPARE(item(droneMenu, u"Ignore alert"_s)->isEnabled(), drone[0]);
    QCOMPARE(item(droneMenu, u"Hold position"_s)->isEnabled(), drone[1]);
    QCOMPARE(item(droneMenu, u"Resume following"_s)->isEnabled(), drone[2]);
    QCOMPARE(item(droneMenu, u"Return home"_s)->isEnabled(), drone[3]);
    QCOMPARE(item(droneMenu, u"Land now\u2026"_s)->isEnabled(), drone[4]);
    QCOMPARE(item(droneMenu, u"Hold position"_s)->shortcut(),
             QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_H));
    // Landing on the spot has no key of its own, so a slip on the keyboard can't start it.
    QVERIFY(item(droneMenu, u"Land now\u2026"_s)->shortcut().isEmpty());
}

void MenusTest::beforeTheFirstStateFromTheServerNoDroneCommandActs()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    // A flight of the simulator, on screen when the user links to a server not heard from.
    store.setState(inPhase(Phase::following));
    Settings settings = store.settings();
    // With a space in it this can't be a valid host name, so no server state ever arrives to
    // replace the simulated flight.
    settings.host = u"no host"_s;
    store.setSettings(settings);
    store.applyLinkMode(true);
    QMenu *droneMenu = menu(window, u"Drone"_s);
    // A phase of following would enable Hold, Return home and Land now, as the table above has it.
    // Here they must all stay off, because that flight belongs to the simulator and not to the
    // linked server. On failure the message names the action.
    for (QAction *action : droneMenu->actions())
        QVERIFY2(action->isSeparator() || !action->isEnabled(), qPrintable(action->text()));
}

void MenusTest::landNowAsksOnTheLivePage()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    // The pages under the welcome are not made while it shows, and the question needs the live
    // page.
    store.setShowWelcome(false);
    MainWindow window(store);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    store.simulate(Scenario::driveway);
    store.send(Command::approve);
    f.run(1);
    QCOMPARE(store.section(), Section::live);
    // The flight has brought the live section up by itself, so the test leaves it first. Otherwise
    // the check after the trigger would pass even if the menu item changed no section.
    store.setSection(Section::overview);

    item(menu(window, u"Drone"_s), u"Land now\u2026"_s)->trigger();
    QCOMPARE(store.section(), Section::live);
    auto *question = window.findChild<ConfirmOverlay *>(u"landConfirmation"_s);
    QVERIFY(question && question->isVisible());
    // The question has to be an overlay on the window's own content, hence its parent is the
    // central widget and no QMessageBox may exist.
    QCOMPARE(question->parentWidget(), window.centralWidget());
    QVERIFY(window.findChildren<QMessageBox *>().isEmpty());
    // Asking alone must not change the flight; the phase turns to landing only with the click on
    // the confirm button.
    QVERIFY(airborne(store.state().phase));
    question->confirmButton()->click();
    QCOMPARE(store.state().phase, Phase::landing);
}

void MenusTest::aboutShowsTheVersionAndTheLicences()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    item(menu(window, u"Help"_s), u"About Corvane"_s)->trigger();
    auto *about = window.findChild<QMessageBox *>(u"aboutCorvane"_s);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    // CORVANE_VERSION is a macro holding a plain string literal. The compiler joins it with its
    // neighbours, and the trailing ""_s turns the whole into one QString.
    QCOMPARE(about->text(), u"Corvane " CORVANE_VERSION ""_s);
    for (const QString &part : {u"Qt"_s, u"SIL Open Font License 1.1"_s, u"MIT"_s})
        QVERIFY2(about->informativeText().contains(part), qPrintable(part));
    about->button(QMessageBox::Close)->click();
    // Closing has to destroy the box, not just hide it, since findChild would still find a hidden
    // one. The deletion may need a turn of the event loop, hence the retrying macro.
    QTRY_VERIFY(!window.findChild<QMessageBox *>(u"aboutCorvane"_s));
}

void MenusTest::theFileMenuOpensNoSecondWindow()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    QMenu *file = menu(window, u"File"_s);
    QVERIFY(file);
    QStringList texts;
    for (const QAction *a : file->actions())
        texts << a->text();
    // The whole list is compared, so an extra item, a different order or even a separator, which
    // would add a text of its own, makes this fail.
    QCOMPARE(texts, QStringList({u"Close Window"_s, u"Quit"_s}));
    QStringList menus;
    for (const QAction *a : window.menuBar()->actions())
        menus << a->text().remove(u'&');
    QCOMPARE(menus, QStringList({u"File"_s, u"Demo"_s, u"Drone"_s, u"Help"_s}));
}

void MenusTest::droneShortcutsApproveAndIgnoreDuringAnAlert()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    store.setShowWelcome(false);
    MainWindow window(store);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Qt hands a window's shortcuts out only while that window is active, so the key clicks below
    // depend on this.
    window.activateWindow();

    store.simulate(Scenario::driveway);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(store.state().phase, Phase::launching);

    store.send(Command::land);
    // Runs the landing to its end, because the next scenario has to begin from a docked drone.
    f.run(12);
    QCOMPARE(store.state().phase, Phase::docked);
    store.simulate(Scenario::garden);
    // Ignoring takes a key no desktop claims (several take Ctrl+Escape).
    QCOMPARE(item(menu(window, u"Drone"_s), u"Ignore alert"_s)->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(store.state().phase, Phase::docked);
    // Docked alone would prove little, as the drone is docked too when no alert was ever raised.
    // The newest record stands first in the history, and its outcome shows that the key did ignore
    // the alert.
    QCOMPARE(store.history().first().outcome, Outcome::ignored);
}

// Each row gives the full menu as visibleLines() reads it. A block of commands brings its
// separator along: the docked row has 7 lines and the alert row 10, the three more being Launch
// drone, Ignore and one separator.
void MenusTest::theTrayMenuShowsTheLinesOfEachPhase_data()
{
    QTest::addColumn<LiveState>("state");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("docked and armed")
        << inPhase(Phase::docked)
        << QStringList{u"Corvane \u2014 Docked"_s, u"Armed"_s, u"—"_s,           u"Disarm"_s,
                       u"Open Corvane"_s,          u"—"_s,     u"Quit Corvane"_s};
    QTest::newRow("alert") << inPhase(Phase::awaitingApproval)
                           << QStringList{u"Corvane \u2014 Waiting for you"_s,
                                          u"Armed"_s,
                                          u"—"_s,
                                          u"Launch drone"_s,
                                          u"Ignore"_s,
                                          u"—"_s,
                                          u"Disarm"_s,
                                          u"Open Corvane"_s,
                                          u"—"_s,
                                          u"Quit Corvane"_s};
    // Being armed and being in flight are independent. Disarmed in the air, the second line and
    // the toggle change to "Disarmed" and "Arm", while Return home stays on offer.
    QTest::newRow("following, disarmed") << inPhase(Phase::following, false)
                                         << QStringList{u"Corvane \u2014 Following"_s,
                                                        u"Disarmed"_s,
                                                        u"—"_s,
                                                        u"Return home"_s,
                                                        u"—"_s,
                                                        u"Arm"_s,
                                                        u"Open Corvane"_s,
                                                        u"—"_s,
                                                        u"Quit Corvane"_s};
}

void MenusTest::theTrayMenuShowsTheLinesOfEachPhase()
{
    QFETCH(LiveState, state);
    QFETCH(QStringList, lines);
    StoreFixture f;
    AppStore &store = f.makeStore();
    TrayMenu tray(store, [] {});
    store.setState(state);
    QCOMPARE(visibleLines(tray.menu()), lines);
    for (const QAction *a : tray.menu()->actions()) {
        // Checked before the hidden actions are skipped, so that none of them can carry a shortcut
        // unseen.
        QVERIFY(a->shortcut().isEmpty());
        if (!a->isVisible())
            continue;
        // The two lines at the top only tell the state and can't be chosen; the other visible
        // actions must be enabled.
        const bool statusLine = a == tray.menu()->actions()[0] || a == tray.menu()->actions()[1];
        QCOMPARE(a->isEnabled(), !statusLine || a->isSeparator());
    }
}

void MenusTest::theTrayStatusLineNamesWhatStandsAgainstALaunch_data()
{
    QTest::addColumn<LiveState>("state");
    QTest::addColumn<double>("returnBattery");
    QTest::addColumn<QString>("line");
    LiveState gusty = inPhase(Phase::docked);
    // 27 km/h is still under the limit of 30 but close enough to it for a caution, which the
    // status line adds after the phase.
    gusty.gustKmh = 27;
    QTest::newRow("ready") << inPhase(Phase::docked) << 30.0 << u"Corvane \u2014 Docked"_s;
    QTest::newRow("caution") << gusty << 30.0
                             << u"Corvane \u2014 Docked \u00b7 Gusty \u2014 27 of your 30 km/h "
                                u"limit"_s;
    // The same gusty state with the return limit raised to 95: the battery stands at 92, below it,
    // so flying is ruled out. Only that reason is named and the gust, though still there, drops
    // out.
    QTest::newRow("no-go, the limit changed")
        << gusty << 95.0
        << u"Corvane \u2014 Docked \u00b7 Battery too low to fly \u2014 92 %, comes home at 95 %"_s;
    LiveState alert = inPhase(Phase::awaitingApproval);
    // The deadline lies 42 seconds after the time the fixture's clock shows, hence "0:42 left".
    // The time left comes before the reason, and camera 0 is the one called Driveway.
    alert.approvalDeadline = QDateTime(QDate(2024, 6, 10), QTime(12, 0, 42), Qt::UTC);
    alert.site.cameras[0].online = false;
    QTest::newRow("after the time left")
        << alert << 30.0
        << u"Corvane \u2014 Waiting for you \u00b7 0:42 left \u00b7 Driveway camera is offline"_s;
}

void MenusTest::theTrayStatusLineNamesWhatStandsAgainstALaunch()
{
    QFETCH(LiveState, state);
    QFETCH(double, returnBattery);
    QFETCH(QString, line);
    StoreFixture f;
    AppStore &store = f.makeStore();
    // The last argument gives the tray the fixture's clock in place of the real one, so the time
    // left comes out the same on each run. It holds f by reference, so f has to outlive the tray.
    TrayMenu tray(
        store, [] {}, nullptr, [&f] { return f.now; });
    store.setState(state);
    // The limit changes after the tray exists and the state is set, so the line has to follow the
    // settings as well as the state.
    Settings limits = store.settings();
    limits.returnBattery = returnBattery;
    store.setSettings(limits);
    QCOMPARE(tray.menu()->actions().first()->text(), line);
}

void MenusTest::theTrayMenuFollowsAnAlertWhileOpen()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    int opened = 0;
    TrayMenu tray(store, [&] { ++opened; });
    QMenu *menu = tray.menu();
    // Taken before the alert and holding pointers, so the comparison below shows that the actions
    // are the same objects and not just look-alikes. An open menu would otherwise lose its items
    // under the user's pointer.
    const QList<QAction *> before = menu->actions();
    store.simulate(Scenario::front);
    // The same menu and the same actions, changed in place.
    QCOMPARE(tray.menu(), menu);
    QCOMPARE(menu->actions(), before);
    item(menu, u"Launch drone"_s)->trigger();
    QCOMPARE(store.state().phase, Phase::launching);
    item(menu, u"Open Corvane"_s)->trigger();
    QCOMPARE(opened, 1);
    item(menu, u"Disarm"_s)->trigger();
    QVERIFY(!store.state().armed);
}

void MenusTest::theWindowKeepsItsSmallestSizeAndOnlyHidesWhenClosed()
{
    // Where it opens, and at what size, on which screens: tst_shell_geometry.
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(400, 300);
    // The size asked for is too small in both directions, so the window has to end up at its
    // minimum. The window system may deliver the resize late, hence the retry.
    QTRY_COMPARE(window.size(), QSize(1024, 640));
    // Closing must leave the window object usable, as bringToFront() then has to show the very
    // same one.
    window.close();
    QVERIFY(!window.isVisible());
    window.bringToFront();
    QVERIFY(window.isVisible());
}

// Creates the QApplication that widgets need before any test runs. The moc output is included
// after the class because a Q_OBJECT class defined in a .cpp file has no header for it to be built
// from.
QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
