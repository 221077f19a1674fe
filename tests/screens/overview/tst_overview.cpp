/*
 * Drives the overview page against an AppStore made by a fixture and checks what the page says,
 * shows and opens. A test usually builds the view, pushes a changed LiveState or Settings through
 * the store and reads the widgets back at once; waiting checks are for what arrives by timer,
 * server or repaint. The page's time is the fixture's now, which tests move by hand. The view
 * refers to the fixture's store, so a test that swaps the fixture does so before building the
 * view. The strip and the legend are also laid out alone in a host widget.
 */
#include "LayoutCheck.h"
#include "PaintCounter.h"
#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "design/SBFont.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/Page.h"
#include "design/components/Paragraph.h"
#include "design/components/PullDownButton.h"
#include "design/components/SBButton.h"
#include "design/components/TextButton.h"
#include "model/JsonCoding.h"
#include "screens/common/ActivityRow.h"
#include "screens/overview/ActiveBanner.h"
#include "screens/overview/MapLegend.h"
#include "screens/overview/OverviewControls.h"
#include "screens/overview/OverviewTexts.h"
#include "screens/overview/OverviewView.h"
#include "screens/overview/RecentActivity.h"
#include "screens/overview/StatusFigure.h"
#include "screens/overview/StatusStrip.h"
#include "screens/sitemap/SiteMap.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using Figure = StatusStrip::Figure;

// Both types serve as data columns. The function type lets a row carry the change it makes to the
// state.
Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(std::function<void(LiveState &)>)

namespace {

// A higher index means an older mission: index 0 starts at 11:00, index 1 at 10:00, index 6 at
// 05:00. A list built by counting up is therefore newest first. The demo flag decides which
// records clearDemoHistory removes.
MissionRecord record(int index, bool demo)
{
    MissionRecord r;
    r.id = u"mission-%1"_s.arg(index);
    r.start = QDateTime(QDate(2024, 6, 10), QTime(11, 0), Qt::UTC).addSecs(-3600 * index);
    r.end = r.start.addSecs(90);
    r.cameraId = u"front"_s;
    r.cameraName = u"Front lawn"_s;
    r.label = u"Visitor %1"_s.arg(index);
    r.outcome = Outcome::visitorLeft;
    r.snapshot = u"snapshot-front"_s;
    r.demo = demo;
    return r;
}

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test function and each of its
// data rows, so every row starts with a new store. A slot ending in _data fills the table for the
// test of the same name.
class OverviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theHeadlineAndLedeFollowThePhaseAndArming_data();
    void theHeadlineAndLedeFollowThePhaseAndArming();
    void theDateInTheEyebrowTurnsOverAtMidnight();
    void theSimulateMenuIsOfferedInDemoModeWhileDocked_data();
    void theSimulateMenuIsOfferedInDemoModeWhileDocked();
    void choosingAScenarioPlaysIt();
    void theArmButtonTogglesArmingInEitherMode();
    void theBannerShowsOnlyWhileFlyingAndNamesTheVisitor_data();
    void theBannerShowsOnlyWhileFlyingAndNamesTheVisitor();
    void theBannerCountsTheFlightTimeAndOpensTheLivePage();
    void theDroneAndCameraFiguresReadTheLiveState();
    void theDroneLineGivesTheVerdictWhenNotReadyToFly_data();
    void theDroneLineGivesTheVerdictWhenNotReadyToFly();
    void aLinkSilentForThreeSecondsIsLostContact();
    void windAtTheLimitIsFineAndAboveItTooWindy_data();
    void windAtTheLimitIsFineAndAboveItTooWindy();
    void approvalNamesThePhoneOnlyWithATopic_data();
    void approvalNamesThePhoneOnlyWithATopic();
    void theLegendShowsTheBufferTruncated();
    void aNarrowStripClosesItsGapsThenGoesTwoFiguresToARow_data();
    void aNarrowStripClosesItsGapsThenGoesTwoFiguresToARow();
    void aNarrowLegendRunsOnToTheNextLine();
    void anEmptyHistoryShowsTheSentenceAndNoRows();
    void onlyTheFiveNewestRecordsAreListed();
    void clickingARowSelectsItAndOpensTheHistory();
    void allActivityOpensTheHistory();
    void aClickOnTheMapOpensTheLivePage();
    void aStateChangeThatShowsNothingNewPaintsNothing();
    void aPagePutAwayBehindAnotherCatchesUpWhenItComesBack();

private:
    AppStore &store() { return m_fixture->store(); }
    void makeView();
    // The store's live state with the given changes, shown at once.
    void show(const std::function<void(LiveState &)> &change);
    // Read from the accessible name, so the tests compare the whole headline as one string,
    // emphasised word included.
    QString headline() const { return m_view->page()->findChild<Headline *>()->accessibleName(); }
    QString lede() const { return m_view->page()->findChild<Paragraph *>()->text(); }
    const StatusFigure *figure(Figure which) const { return m_view->statusStrip()->figure(which); }

    // Declared before the view so that it is destroyed after it; the view works on the store the
    // fixture owns.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<OverviewView> m_view;
};

void OverviewTest::initTestCase()
{
    // Set before any page exists, because the expected dates and weekday names are in US English
    // and in UTC.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void OverviewTest::init()
{
    // Without a pairing the store starts in demo mode, docked and armed, with sample history; many
    // tests build on that state.
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->makeStore();
}

void OverviewTest::cleanup()
{
    // The view goes first, as it still refers to the store that the fixture takes down with it.
    m_view.reset();
    m_fixture.reset();
}

void OverviewTest::makeView()
{
    // The clock looks up m_fixture->now at each call, so assigning a new time there is enough to
    // move the page's clock. The view has no parent and belongs to the unique_ptr alone. It is not
    // shown here; tests that need layout, exposure or real visibility call show themselves.
    m_view = std::make_unique<OverviewView>(store(), nullptr, [this] { return m_fixture->now; });
    m_view->resize(1128, 900);
}

void OverviewTest::show(const std::function<void(LiveState &)> &change)
{
    // Works on a copy of the whole state and hands it back in one piece, so several changed fields
    // reach the page as a single update. Fields left alone keep the store's current values, which
    // lets later calls in a test build on earlier ones.
    LiveState state = store().state();
    change(state);
    store().setState(state);
}

void OverviewTest::theHeadlineAndLedeFollowThePhaseAndArming_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("online");
    QTest::addColumn<QString>("emphasis");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("lede");
    const QString watching =
        u" cameras are looking for people they don't recognise. The drone is on its pad and only "
        u"flies when you say so."_s;
    const QString disarmed = u"Cameras still log people they don't recognise, but the drone "
                             u"won't offer to launch."_s;
    const QString flying = u" at 30 m. It stays inside your boundary and comes home on its own."_s;
    QTest::newRow("armed, all cameras") << Phase::docked << true << 3 << u"watched"_s
                                        << u"Your grounds are watched."_s << u"3"_s + watching;
    QTest::newRow("armed, two of three") << Phase::docked << true << 2 << u"watched"_s
                                         << u"Your grounds are watched."_s << u"2"_s + watching;
    // Pins the plural: the sentence stays "1 cameras are looking" for a single camera.
    QTest::newRow("armed, one camera is still cameras")
        << Phase::docked << true << 1 << u"watched"_s << u"Your grounds are watched."_s
        << u"1"_s + watching;
    QTest::newRow("disarmed") << Phase::docked << false << 3 << u"disarmed"_s
                              << u"Corvane is disarmed."_s << disarmed;
    // Waiting for approval changes the headline only; the lede stays the one of an armed, docked
    // drone.
    QTest::newRow("waiting for approval")
        << Phase::awaitingApproval << true << 3 << u"on your grounds"_s
        << u"Someone is on your grounds."_s << u"3"_s + watching;
    QTest::newRow("following") << Phase::following << true << 3 << u"on patrol"_s
                               << u"Your drone is on patrol."_s << u"Following"_s + flying;
    // The phase outranks arming: a drone still in the air gets the patrol headline even though the
    // system is disarmed.
    QTest::newRow("flying home after disarming")
        << Phase::returning << false << 3 << u"on patrol"_s << u"Your drone is on patrol."_s
        << u"Coming home"_s + flying;
}

void OverviewTest::theHeadlineAndLedeFollowThePhaseAndArming()
{
    QFETCH(Phase, phase);
    QFETCH(bool, armed);
    QFETCH(int, online);
    QFETCH(QString, emphasis);
    QFETCH(QString, headline);
    QFETCH(QString, lede);
    makeView();
    show([&](LiveState &s) {
        s.phase = phase;
        s.armed = armed;
        // Rounds to the "30 m" in the flying ledes; a truncated height would read 29.
        s.drone.altitude = 29.5;
        // Switches off the cameras from index online onward. With 2 of three online only
        // cameras[2] goes off; with 3 the loop does nothing.
        for (qsizetype i = online; i < s.site.cameras.size(); ++i)
            s.site.cameras[i].online = false;
    });
    // The this-> is needed because the fetched columns hide the helper functions of the same name.
    QCOMPARE(this->headline(), headline);
    QCOMPARE(OverviewTexts::headline(store().state()).emphasis, emphasis);
    QCOMPARE(this->lede(), lede);
}

void OverviewTest::aPagePutAwayBehindAnotherCatchesUpWhenItComesBack()
{
    // As the window keeps its pages: one stack, only the current page shown.
    QStackedWidget stack;
    // The other page exists so that the stack can hide the overview the way the window does when
    // the user changes section.
    auto *other = new QWidget(&stack);
    stack.addWidget(other);
    // The stack owns this view, not m_view, so it is gone at the end of the test, before cleanup
    // drops the store.
    auto *view = new OverviewView(store(), &stack, [this] { return m_fixture->now; });
    stack.addWidget(view);
    stack.resize(1128, 900);
    stack.setCurrentWidget(view);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    auto *headline = view->page()->findChild<Headline *>();
    QCOMPARE(headline->accessibleName(), u"Your grounds are watched."_s);

    stack.setCurrentWidget(other);
    // The state changes while the page is hidden. The check after the switch back does not wait,
    // so the page must have caught up by the time it is current again.
    show([](LiveState &s) { s.armed = false; });
    stack.setCurrentWidget(view);
    QCOMPARE(headline->accessibleName(), u"Corvane is disarmed."_s);
    QCOMPARE(view->page()->findChild<Paragraph *>()->text(),
             u"Cameras still log people they don't recognise, but the drone won't offer to "
             u"launch."_s);
}

void OverviewTest::theDateInTheEyebrowTurnsOverAtMidnight()
{
    // Half a second before midnight. One second more makes it 00:00:00.500 on June 11.
    m_fixture->now = QDateTime(QDate(2024, 6, 10), QTime(23, 59, 59, 500), Qt::UTC);
    makeView();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    Eyebrow *eyebrow = m_view->page()->findChild<Eyebrow *>();
    QCOMPARE(eyebrow->text(), u"Overview \u00b7 Monday, June 10"_s);
    m_fixture->now = m_fixture->now.addSecs(1);
    // No state is pushed here, so the page has to notice the new day by itself. The limit of 5
    // seconds leaves its timer room to fire.
    QTRY_COMPARE_WITH_TIMEOUT(eyebrow->text(), u"Overview \u00b7 Tuesday, June 11"_s, 5000);
}

void OverviewTest::theSimulateMenuIsOfferedInDemoModeWhileDocked_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("demo, docked") << false << Phase::docked << true << true;
    QTest::newRow("demo, waiting for approval")
        << false << Phase::awaitingApproval << true << false;
    QTest::newRow("demo, following") << false << Phase::following << true << false;
    QTest::newRow("demo, landing") << false << Phase::landing << true << false;
    // Linked, the menu is hidden; its enabled column is then not compared.
    QTest::newRow("linked, docked") << true << Phase::docked << false << false;
}

void OverviewTest::theSimulateMenuIsOfferedInDemoModeWhileDocked()
{
    QFETCH(bool, linked);
    QFETCH(Phase, phase);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    makeView();
    if (linked)
        store().applyLinkMode(true);
    show([&](LiveState &s) { s.phase = phase; });
    PullDownButton *menu = m_view->controls()->simulateMenu();
    // The view itself is never shown in this test, so isVisible would be false in every row.
    // isVisibleTo asks whether the menu would appear if the view did.
    QCOMPARE(menu->isVisibleTo(m_view.get()), shown);
    if (shown)
        QCOMPARE(menu->isEnabled(), enabled);
    QCOMPARE(menu->text(), u"Simulate a visitor"_s);
    QCOMPARE(menu->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(menu->sizeHint().height(), 34);
}

void OverviewTest::choosingAScenarioPlaysIt()
{
    makeView();
    const QList<QAction *> items = m_view->controls()->simulateMenu()->menu()->actions();
    QStringList titles;
    for (const QAction *item : items)
        titles << item->text();
    QCOMPARE(titles, QStringList({u"Visitor on the driveway"_s, u"Visitor in the east garden"_s,
                                  u"Visitor crossing the front lawn"_s}));
    // The second entry is the east garden, whose camera has the id "garden". Triggering the action
    // takes the store to awaitingApproval at once, and having left docked disables the menu.
    items[1]->trigger();
    QCOMPARE(store().state().phase, Phase::awaitingApproval);
    QCOMPARE(store().state().visitor->cameraId, u"garden"_s);
    QVERIFY(!m_view->controls()->simulateMenu()->isEnabled());
}

void OverviewTest::theArmButtonTogglesArmingInEitherMode()
{
    // Paired from the start with the server the linked half asks.
    ServerProcess server;
    // Ends the test with the server's own message if it did not start, instead of a timeout
    // further down.
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    // Replaces the fixture from init, because the pairing has to be there before the store is
    // made. No view exists yet, so nothing refers to the old store.
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->pairWith(pairingWith(server.certificate(), server.token()));
    m_fixture->makeStore();
    makeView();
    SBButton *arm = m_view->controls()->armButton();
    QVERIFY(store().state().armed);
    QCOMPARE(arm->text(), u"Disarm"_s);
    QCOMPARE(arm->buttonStyle().kind, SBButtonStyle::Kind::secondary);

    // In demo mode the click takes effect directly, so state, label and button style are compared
    // without waiting.
    QTest::mouseClick(arm, Qt::LeftButton);
    QVERIFY(!store().state().armed);
    QCOMPARE(arm->text(), u"Arm system"_s);
    QCOMPARE(arm->buttonStyle().kind, SBButtonStyle::Kind::primary);
    QCOMPARE(headline(), u"Corvane is disarmed."_s);

    QTest::mouseClick(arm, Qt::LeftButton);
    QVERIFY(store().state().armed);
    QCOMPARE(arm->text(), u"Disarm"_s);

    // Linked, the button asks corvane and shows what it answers at the next poll.
    Settings linked = store().settings();
    // Host and port go into the settings before link mode is switched on, so that linking starts
    // with this server's address.
    linked.host = u"127.0.0.1"_s;
    linked.port = server.port();
    store().setSettings(linked);
    store().applyLinkMode(true);
    m_fixture->tickAfter(0.5);
    // The arm button is tried only once the link stands; until then there is no server answer for
    // it to show.
    QTRY_COMPARE(store().linkStatus().kind(), LinkStatus::Kind::connected);
    QVERIFY(arm->isVisibleTo(m_view.get()));
    QVERIFY(arm->isEnabled());
    QTest::mouseClick(arm, Qt::LeftButton);
    // The answer comes over the network, so the label is waited for. The store is read after it,
    // when the new state has already reached the page.
    QTRY_COMPARE(arm->text(), u"Arm system"_s);
    QVERIFY(!store().state().armed);
    QTest::mouseClick(arm, Qt::LeftButton);
    QTRY_COMPARE(arm->text(), u"Disarm"_s);
}

void OverviewTest::theBannerShowsOnlyWhileFlyingAndNamesTheVisitor_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("withVisitor");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("following someone")
        << Phase::following << true << true << u"Following \u2014 Unknown person"_s;
    // With no visitor in the state, the title falls back to the plain word "visitor".
    QTest::newRow("holding, nobody tracked")
        << Phase::holding << false << true << u"Holding position \u2014 visitor"_s;
    // A visitor alone does not bring up the banner; the drone has to be flying.
    QTest::newRow("waiting for approval") << Phase::awaitingApproval << true << false << QString();
    QTest::newRow("docked") << Phase::docked << false << false << QString();
}

void OverviewTest::theBannerShowsOnlyWhileFlyingAndNamesTheVisitor()
{
    QFETCH(Phase, phase);
    QFETCH(bool, withVisitor);
    QFETCH(bool, shown);
    QFETCH(QString, title);
    makeView();
    show([&](LiveState &s) {
        s.phase = phase;
        // 65 seconds of flight read 1:05. The banner cuts the battery off, so 81.7 gives 81%,
        // unlike the drone figure, which rounds it.
        s.missionStart = m_fixture->now.addSecs(-65);
        s.drone.battery = 81.7;
        if (withVisitor) {
            s.visitor = Visitor{};
            s.visitor->label = u"Unknown person"_s;
        }
    });
    QCOMPARE(m_view->banner()->isVisibleTo(m_view.get()), shown);
    // A hidden banner has no title worth comparing; those rows carry an empty one.
    if (!shown)
        return;
    QCOMPARE(m_view->banner()->title(), title);
    QCOMPARE(m_view->banner()->flightLine(), u"Flight time 1:05 \u00b7 battery 81%"_s);
}

void OverviewTest::theBannerCountsTheFlightTimeAndOpensTheLivePage()
{
    makeView();
    show([&](LiveState &s) {
        s.phase = Phase::following;
        s.drone.battery = 64;
    });
    // Following, but with no mission start set in the test: the flight time must read 0:00.
    QCOMPARE(m_view->banner()->flightLine(), u"Flight time 0:00 \u00b7 battery 64%"_s);
    show([&](LiveState &s) { s.missionStart = m_fixture->now.addSecs(-10); });
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QCOMPARE(m_view->banner()->flightLine(), u"Flight time 0:10 \u00b7 battery 64%"_s);
    // Nothing else changes: the banner follows the clock on its own.
    m_fixture->now = m_fixture->now.addSecs(62);
    QTRY_COMPARE(m_view->banner()->flightLine(), u"Flight time 1:12 \u00b7 battery 64%"_s);

    SBButton *open = m_view->banner()->findChild<SBButton *>();
    QCOMPARE(open->text(), u"Open live flight \u2192"_s);
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(store().section(), Section::live);
}

void OverviewTest::theDroneAndCameraFiguresReadTheLiveState()
{
    makeView();
    show([](LiveState &s) {
        // Battery and signal are treated differently: 87.5 rounds up to 88%, while 0.969 is cut
        // off to 96%.
        s.drone.battery = 87.5;
        s.drone.signal = 0.969;
    });
    QCOMPARE(figure(Figure::drone)->value(), u"On its pad"_s);
    QCOMPARE(figure(Figure::drone)->detail(), u"88% battery \u00b7 signal 96%"_s);
    // Camera 1 is the front lawn. Taking it offline changes two figures: the camera count, and the
    // drone's line, which now gives the reason in place of battery and signal.
    show([](LiveState &s) { s.site.cameras[1].online = false; });
    QCOMPARE(figure(Figure::cameras)->value(), u"2 of 3 online"_s);
    QCOMPARE(figure(Figure::cameras)->detail(), u"Unknown faces trigger an alert"_s);
    // Short of ready to fly, the drone's line says why.
    QCOMPARE(figure(Figure::drone)->detail(), u"Front lawn camera is offline"_s);

    // In the air the drone's line is back to battery and signal. 42.49 rounds down to 42%.
    show([](LiveState &s) {
        s.site.cameras[1].online = true;
        s.phase = Phase::enRoute;
        s.drone.battery = 42.49;
    });
    QCOMPARE(figure(Figure::drone)->value(), u"On its way"_s);
    QCOMPARE(figure(Figure::drone)->detail(), u"42% battery \u00b7 signal 96%"_s);
}

void OverviewTest::theDroneLineGivesTheVerdictWhenNotReadyToFly_data()
{
    QTest::addColumn<std::function<void(LiveState &)>>("change");
    QTest::addColumn<QString>("detail");
    QTest::newRow("ready") << std::function<void(LiveState &)>([](LiveState &) {})
                           << u"92% battery \u00b7 signal 96%"_s;
    // 27 is still under the limit of 30, but near enough to count as a caution.
    QTest::newRow("caution") << std::function<void(LiveState &)>([](LiveState &s) {
        s.gustKmh = 27;
    }) << u"Gusty \u2014 27 of your 30 km/h limit"_s;
    // Gusts and battery both give a reason here; the one that rules a flight out must win over the
    // one that only warns.
    QTest::newRow("no-go before caution") << std::function<void(LiveState &)>([](LiveState &s) {
        s.gustKmh = 27;
        s.drone.battery = 29;
    }) << u"Battery too low to fly \u2014 29 %, comes home at 30 %"_s;
}

void OverviewTest::theDroneLineGivesTheVerdictWhenNotReadyToFly()
{
    QFETCH(std::function<void(LiveState &)>, change);
    QFETCH(QString, detail);
    makeView();
    show(change);
    QCOMPARE(figure(Figure::drone)->detail(), detail);
    // The accessible name has to end with the same reason, so a screen reader's user hears it too.
    QVERIFY(figure(Figure::drone)->accessibleName().endsWith(u", "_s + detail));
}

void OverviewTest::aLinkSilentForThreeSecondsIsLostContact()
{
    ScriptedHttpServer server;
    // The server sends a complete initial state in wire form, so the store has a good picture from
    // which the silence can be measured.
    server.setAnswer({.status = 200,
                      .headers = {{"X-Corvane-Version", "1.0.0"}},
                      .body = Json::encode(LiveState::initial(), JsonForm::wire)});
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->pairWith(pairingWith(server.certificate()));
    m_fixture->makeStore();
    makeView();
    Settings linked = store().settings();
    linked.host = server.host();
    linked.port = server.port();
    store().setSettings(linked);
    store().applyLinkMode(true);
    m_fixture->tickAfter(0.5);
    // Waits for the first good answer before the server turns to errors; without it there would be
    // no contact to lose.
    QTRY_COMPARE(store().picture().kind(), LivePicture::Kind::live);

    // corvane stops answering: three seconds after its last good state the drone is out of
    // reach.
    server.setAnswer({.status = 500, .headers = {}, .body = {}});
    // Moves the fixture's time in steps of 0.05 s with only 2 ms of real waiting each, so three
    // seconds pass in a fraction of that. The short wait runs the event loop, which lets requests
    // and their answers through between ticks.
    const auto runFor = [this](double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            m_fixture->tickAfter(0.05);
            QTest::qWait(2);
        }
    };
    // 2.8 seconds are still inside the three allowed and the last good values stay. Another 0.4
    // make 3.2, and contact counts as lost.
    runFor(2.8);
    QCOMPARE(figure(Figure::drone)->detail(), u"92% battery \u00b7 signal 96%"_s);
    runFor(0.4);
    QCOMPARE(figure(Figure::drone)->detail(), u"Lost contact with corvane"_s);

    // Leaving link mode ends the lost contact at once, although the server still answers with
    // errors.
    store().applyLinkMode(false);
    QCOMPARE(figure(Figure::drone)->detail(), u"92% battery \u00b7 signal 96%"_s);
}

void OverviewTest::windAtTheLimitIsFineAndAboveItTooWindy_data()
{
    QTest::addColumn<double>("wind");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("detail");
    QTest::newRow("calm") << 9.0 << 30.0 << u"9 km/h"_s << u"Fine to fly (limit 30)"_s;
    QTest::newRow("exactly at the limit")
        << 30.0 << 30.0 << u"30 km/h"_s << u"Fine to fly (limit 30)"_s;
    // The verdict compares the exact wind: 30.4 is over 30 and too windy, though the figure shows
    // 30 as in the row above.
    QTest::newRow("just over, shown rounded down")
        << 30.4 << 30.0 << u"30 km/h"_s << u"Too windy to fly"_s;
    QTest::newRow("a half rounds up")
        << 12.5 << 30.0 << u"13 km/h"_s << u"Fine to fly (limit 30)"_s;
    // Wind is rounded but the limit is cut off, so 25.9 is never shown as more than is allowed.
    QTest::newRow("the limit is truncated")
        << 12.0 << 25.9 << u"12 km/h"_s << u"Fine to fly (limit 25)"_s;
}

void OverviewTest::windAtTheLimitIsFineAndAboveItTooWindy()
{
    QFETCH(double, wind);
    QFETCH(double, limit);
    QFETCH(QString, value);
    QFETCH(QString, detail);
    makeView();
    Settings settings = store().settings();
    settings.maxWindKmh = limit;
    store().setSettings(settings);
    show([&](LiveState &s) { s.windKmh = wind; });
    QCOMPARE(figure(Figure::wind)->value(), value);
    QCOMPARE(figure(Figure::wind)->detail(), detail);
}

void OverviewTest::approvalNamesThePhoneOnlyWithATopic_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("value");
    // An empty topic means no phone is told, so only the computer is named.
    QTest::newRow("no topic") << QString() << u"This computer"_s;
    QTest::newRow("a topic") << u"corvane-alerts"_s << u"This computer + phone"_s;
}

void OverviewTest::approvalNamesThePhoneOnlyWithATopic()
{
    QFETCH(QString, topic);
    QFETCH(QString, value);
    makeView();
    Settings settings = store().settings();
    settings.ntfyTopic = topic;
    store().setSettings(settings);
    QCOMPARE(figure(Figure::approval)->value(), value);
    QCOMPARE(figure(Figure::approval)->detail(), u"Every launch needs your yes"_s);
}

void OverviewTest::theLegendShowsTheBufferTruncated()
{
    makeView();
    Settings settings = store().settings();
    // 7.8 must show as 7, not 8: the legend does not promise more buffer than there is.
    settings.boundaryBuffer = 7.8;
    store().setSettings(settings);
    QCOMPARE(m_view->legend()->texts(), QStringList({u"Drone"_s, u"Visitor"_s, u"Camera view"_s,
                                                     u"7 m buffer inside your boundary"_s}));
}

void OverviewTest::aNarrowStripClosesItsGapsThenGoesTwoFiguresToARow_data()
{
    // The gap columns bound the space on one side of a divider. The range is open only at 860,
    // where the exact gap depends on how wide the texts turn out.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("widestGap");
    QTest::addColumn<int>("narrowestGap");
    QTest::addColumn<bool>("twoRows");
    // At the design's size the dividers keep 24 either side and the shares are even.
    QTest::newRow("the design's width") << 1048 << 24 << 24 << false;
    QTest::newRow("narrower: the gaps close in") << 860 << 23 << 12 << false;
    QTest::newRow("the smallest window: two to a row") << 712 << 24 << 24 << true;
}

void OverviewTest::aNarrowStripClosesItsGapsThenGoesTwoFiguresToARow()
{
    QFETCH(int, width);
    QFETCH(int, widestGap);
    QFETCH(int, narrowestGap);
    QFETCH(bool, twoRows);
    QWidget host;
    auto *strip = new StatusStrip(&host);
    // The strip is fed directly, with no store or view, using the longest approval value and full
    // percentages, so the gaps are tested under the widest texts.
    Settings settings;
    settings.ntfyTopic = u"corvane-home"_s; // the longest value: "This computer + phone"
    LiveState state = LiveState::initial();
    state.drone.battery = 100;
    state.drone.signal = 1;
    strip->setState(state, settings);
    // The height is asked for the tested width, since two rows need more of it than one.
    host.resize(width, strip->heightForWidth(width));
    strip->setGeometry(host.rect());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QVERIFY2(LayoutCheck::problems(&host).isEmpty(),
             qPrintable(LayoutCheck::problems(&host).join(u"\n"_s)));
    const auto place = [strip](Figure which) { return strip->figure(which)->geometry(); };
    // Drone and cameras share a row, and so do wind and approval. Whether the second pair sits
    // level with the first tells one row from two.
    QCOMPARE(place(Figure::cameras).top() == place(Figure::wind).top(), !twoRows);
    QCOMPARE(place(Figure::drone).top(), place(Figure::cameras).top());
    QCOMPARE(place(Figure::wind).top(), place(Figure::approval).top());
    // With two rows the wind figure starts under the drone figure; with one, the last figure ends
    // at the strip's right edge. QRect's right() is the last pixel inside, hence width - 1.
    if (twoRows)
        QCOMPARE(place(Figure::wind).left(), place(Figure::drone).left());
    else
        QCOMPARE(place(Figure::approval).right(), width - 1);
    // Between two figures in a row: the gap, the rule, the gap.
    const int between = place(Figure::cameras).left() - place(Figure::drone).right() - 1;
    QVERIFY2(between >= 2 * narrowestGap + 1 && between <= 2 * widestGap + 1,
             qPrintable(QString::number(between)));
}

void OverviewTest::aNarrowLegendRunsOnToTheNextLine()
{
    QWidget host;
    auto *legend = new MapLegend(&host);
    const int oneLine = legend->sizeHint().height();
    // At its preferred width the legend needs exactly one line; this is the height the narrower
    // case is held against.
    QCOMPARE(legend->heightForWidth(legend->sizeHint().width()), oneLine);
    const int narrow = legend->sizeHint().width() / 2;
    QVERIFY(legend->heightForWidth(narrow) > oneLine);
    legend->setGeometry(0, 0, narrow, legend->heightForWidth(narrow));
    host.resize(narrow, legend->height());
    // Wrapping must be enough: no text may be shortened to fit the half width.
    for (const ShownText::Piece &piece : legend->shownTexts())
        QCOMPARE(piece.shown, piece.full);
}

void OverviewTest::anEmptyHistoryShowsTheSentenceAndNoRows()
{
    makeView();
    RecentActivity *activity = m_view->recentActivity();
    // The new store's sample history has to fill the list first, or the emptiness checked below
    // would prove nothing.
    QVERIFY(!activity->rows().isEmpty());
    QVERIFY(!activity->showsEmptySentence());
    store().clearDemoHistory();
    QVERIFY(store().history().isEmpty());
    QVERIFY(activity->rows().isEmpty());
    QVERIFY(activity->showsEmptySentence());
    const QList<QLabel *> labels = activity->findChildren<QLabel *>();
    // Exactly one label may be left, the sentence itself.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(),
             u"Nothing yet. When a camera spots someone you don't know, it appears here."_s);
}

void OverviewTest::onlyTheFiveNewestRecordsAreListed()
{
    // Two missions that really ran, then five samples; newest first.
    QList<MissionRecord> history;
    // Indices 0 and 1 are real, 2 to 6 are demo records.
    for (int i = 0; i < 7; ++i)
        history << record(i, i >= 2);
    m_fixture->writeFile(u"history.json"_s, Json::encode(history));
    // The store is made anew after the file is written, so that it starts with this history
    // instead of the one from init.
    m_fixture->makeStore();
    makeView();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));

    const auto shownIds = [this] {
        QStringList ids;
        for (const ActivityRow *row : m_view->recentActivity()->rows()) {
            // Counts only rows that can be seen, so the check holds for what the user sees and not
            // for what rows() contains.
            if (row->isVisible())
                ids << row->record().id;
        }
        return ids;
    };
    QCOMPARE(shownIds(), QStringList({u"mission-0"_s, u"mission-1"_s, u"mission-2"_s,
                                      u"mission-3"_s, u"mission-4"_s}));
    // The time part is taken from the row itself, so this checks how the name is put together
    // without fixing the wording of the age.
    QCOMPARE(m_view->recentActivity()->rows().first()->accessibleName(),
             u"Visitor 0 \u00b7 Front lawn, "_s + rawValue(Outcome::visitorLeft).toString()
                 + u", "_s + m_view->recentActivity()->rows().first()->shownTimeLine());

    store().clearDemoHistory();
    // Clearing takes away the five samples and keeps the two real missions, so the empty sentence
    // must stay away.
    QCOMPARE(shownIds(), QStringList({u"mission-0"_s, u"mission-1"_s}));
    QVERIFY(!m_view->recentActivity()->showsEmptySentence());
}

void OverviewTest::clickingARowSelectsItAndOpensTheHistory()
{
    makeView();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // The second row, not the first, so that a click which merely picked the newest record would
    // fail.
    ActivityRow *second = m_view->recentActivity()->rows().at(1);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(store().selectedRecord(), std::optional<QString>(store().history().at(1).id));
    QCOMPARE(store().section(), Section::history);
}

void OverviewTest::allActivityOpensTheHistory()
{
    makeView();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    TextButton *all = m_view->recentActivity()->findChild<TextButton *>();
    QCOMPARE(all->text(), u"All activity \u2192"_s);
    QTest::mouseClick(all, Qt::LeftButton);
    QCOMPARE(store().section(), Section::history);
    // Unlike a click on a row, this link opens the history with no record selected.
    QCOMPARE(store().selectedRecord(), std::nullopt);
}

void OverviewTest::aClickOnTheMapOpensTheLivePage()
{
    makeView();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    SiteMap *map = m_view->siteMap();
    // The map must have been given real room by the layout, or a click at its centre would say
    // little.
    QVERIFY(map->width() > 100 && map->height() > 100);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
    QCOMPARE(store().section(), Section::live);
}

void OverviewTest::aStateChangeThatShowsNothingNewPaintsNothing()
{
    makeView();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Lets the paints that follow the first exposure finish before counting starts.
    QTest::qWait(100);
    PaintCounter paints(m_view.get(), PaintCounter::Reach::widgetAndChildren);
    // Neither the log nor the tracking mode is on this page.
    show([](LiveState &s) {
        s.notices.prepend(Notice{});
        s.trackingMode = u"native"_s;
    });
    QTest::qWait(100);
    // The state did change, so a page that repaints on every update would be caught here.
    QCOMPARE(paints.count(), 0);

    // The battery is on the page, so this change must paint. It also proves that the counter works
    // and that the zero above means something.
    show([](LiveState &s) { s.drone.battery = 50; });
    QTRY_VERIFY(paints.count() > 0);
}

QTEST_MAIN(OverviewTest)
#include "tst_overview.moc"
