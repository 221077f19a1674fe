#include "StoreFixture.h"
#include "shell/MainWindow.h"
#include "shell/TrayMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QMenu *menu(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text().remove(u'&') == title)
            return action->menu();
    }
    return nullptr;
}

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
        if (action->isVisible())
            lines << (action->isSeparator() ? u"—"_s : action->text());
    }
    return lines;
}

LiveState inPhase(Phase phase, bool armed = true)
{
    LiveState s = LiveState::initial();
    s.phase = phase;
    s.armed = armed;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(LiveState)

class MenusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menusFollowThePhaseAndTheMode_data();
    void menusFollowThePhaseAndTheMode();
    void theFileMenuOpensNoSecondWindow();
    void droneShortcutsApproveAndIgnoreDuringAnAlert();
    void theTrayMenuShowsTheLinesOfEachPhase_data();
    void theTrayMenuShowsTheLinesOfEachPhase();
    void theTrayMenuFollowsAnAlertWhileOpen();
    void theTrayStatusLineNamesWhatStandsAgainstALaunch_data();
    void theTrayStatusLineNamesWhatStandsAgainstALaunch();
    void theWindowOpensAtItsSizeAndOnlyHidesWhenClosed();
};

void MenusTest::menusFollowThePhaseAndTheMode_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("scenariosEnabled");
    QTest::addColumn<bool>("alertItemsEnabled");
    QTest::newRow("docked, demo") << Phase::docked << false << true << false;
    QTest::newRow("docked, linked") << Phase::docked << true << false << false;
    QTest::newRow("alert, demo") << Phase::awaitingApproval << false << false << true;
    QTest::newRow("alert, linked") << Phase::awaitingApproval << true << false << true;
    QTest::newRow("following") << Phase::following << false << false << false;
}

void MenusTest::menusFollowThePhaseAndTheMode()
{
    QFETCH(Phase, phase);
    QFETCH(bool, linked);
    QFETCH(bool, scenariosEnabled);
    QFETCH(bool, alertItemsEnabled);
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    Settings settings = store.settings();
    settings.linkMode = linked;
    settings.host = u"no host"_s;
    store.setSettings(settings);
    store.setState(inPhase(phase));

    QMenu *demo = menu(window, u"Demo"_s);
    QMenu *drone = menu(window, u"Drone"_s);
    QVERIFY(demo && drone);
    for (const Scenario s : allCases<Scenario>())
        QCOMPARE(item(demo, title(s).toString())->isEnabled(), scenariosEnabled);
    QVERIFY(item(demo, u"Show welcome"_s)->isEnabled());
    QCOMPARE(item(drone, u"Launch (approve)"_s)->isEnabled(), alertItemsEnabled);
    QCOMPARE(item(drone, u"Ignore alert"_s)->isEnabled(), alertItemsEnabled);
    QVERIFY(item(drone, u"Hold position"_s)->isEnabled());
    QVERIFY(item(drone, u"Return home"_s)->isEnabled());
    QCOMPARE(item(drone, u"Hold position"_s)->shortcut(),
             QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_H));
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
    QCOMPARE(texts, QStringList({u"Close Window"_s, u"Quit"_s}));
}

void MenusTest::droneShortcutsApproveAndIgnoreDuringAnAlert()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    store.setShowWelcome(false);
    MainWindow window(store);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    store.simulate(Scenario::driveway);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(store.state().phase, Phase::launching);

    store.send(Command::land);
    f.run(12);
    QCOMPARE(store.state().phase, Phase::docked);
    store.simulate(Scenario::garden);
    QTest::keyClick(&window, Qt::Key_Escape, Qt::ControlModifier);
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.history().first().outcome, Outcome::ignored);
}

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
        QVERIFY(a->shortcut().isEmpty());
        if (!a->isVisible())
            continue;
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
    gusty.gustKmh = 27;
    QTest::newRow("ready") << inPhase(Phase::docked) << 30.0 << u"Corvane \u2014 Docked"_s;
    QTest::newRow("caution") << gusty << 30.0
                             << u"Corvane \u2014 Docked \u00b7 Gusty \u2014 27 of your 30 km/h "
                                u"limit"_s;
    QTest::newRow("no-go, the limit changed")
        << gusty << 95.0
        << u"Corvane \u2014 Docked \u00b7 Battery too low to fly \u2014 92 %, comes home at 95 %"_s;
    LiveState alert = inPhase(Phase::awaitingApproval);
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
    TrayMenu tray(
        store, [] {}, nullptr, [&f] { return f.now; });
    store.setState(state);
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

void MenusTest::theWindowOpensAtItsSizeAndOnlyHidesWhenClosed()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.centralWidget()->size(), QSize(1360, 860));
    window.resize(400, 300);
    QTRY_VERIFY(window.centralWidget()->width() >= 1120);
    QVERIFY(window.centralWidget()->height() >= 720);
    window.close();
    QVERIFY(!window.isVisible());
    window.bringToFront();
    QVERIFY(window.isVisible());
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
