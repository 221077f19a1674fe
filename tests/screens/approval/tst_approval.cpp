/*
 * Tests the approval card and the overlay around it against a store made by StoreFixture. Before
 * each test, init() builds the fixture, its store and an overlay that reads the fixture's clock,
 * so a test moves time by assigning `now`. A test then changes the store, either by writing a live
 * state through show() or by raising an alert through simulate(), and reads the card's widgets,
 * its painted pixels or the phase the store ends in. The overlay is built on the fixture's store,
 * so wherever either is replaced or torn down the overlay goes first.
 */
#include "HttpClient.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/Metric.h"
#include "design/components/Paragraph.h"
#include "design/components/SBButton.h"
#include "design/components/StatusDot.h"
#include "model/JsonCoding.h"
#include "screens/approval/ApprovalCard.h"
#include "screens/approval/ApprovalHero.h"
#include "screens/approval/ApprovalOverlay.h"
#include "screens/approval/CountdownBar.h"
#include "screens/approval/VerdictLine.h"
#include "shell/FadeLayer.h"
#include "shell/MainWindow.h"
#include "shell/RootView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using Figure = ApprovalCard::Figure;

// Data columns travel through Qt's meta-type system, which addColumn() and QFETCH use to store a
// row's values and to check their type. These declarations must stand at global scope, ahead of
// the first use of the types.
Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::function<void(LiveState &)>)

namespace {

// Compares channel by channel and leaves alpha out. With a tolerance of 2, reds of 100 and 102
// match while 100 and 103 do not, however close the other two channels are.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A plain sum from 0 to 765, unweighted by how the eye sees each colour. It serves only to compare
// two pixels of the same picture.
int brightness(const QColor &c)
{
    return c.red() + c.green() + c.blue();
}

// What `widget` paints over a white page.
QImage onWhite(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the widget's own background out, so the
    // white stays wherever nothing is painted. The image has one pixel for each unit of the
    // widget's size, so widget coordinates can be used directly as pixel coordinates.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after every data row.
// A slot whose name ends in _data supplies the rows for the slot of the same name, so the two must
// be renamed together.
class ApprovalTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theCardNamesTheVisitorAndTheCamera_data();
    void theCardNamesTheVisitorAndTheCamera();
    void theExplanationUsesTheFlightSettingsTruncated();
    void theExplanationQuotesTheHeightTheDroneWillFlyAt();
    void linkedTheExplanationQuotesCorvanesLimits();
    void theFiguresAreTruncated();
    void theCountdownShowsThePartOfTheWindowLeft_data();
    void theCountdownShowsThePartOfTheWindowLeft();
    void theFillIsDrawnToItsLengthAndNeverPastTheBar_data();
    void theFillIsDrawnToItsLengthAndNeverPastTheBar();
    void whileShownTheCountdownFollowsTheClockAndHiddenItRests();
    void theTimeLeftGoesOnThroughAStepOfTheWallClock_data();
    void theTimeLeftGoesOnThroughAStepOfTheWallClock();
    void theCardIs520WideAndTheAnswersShareTheWidth();
    void theVerdictStandsAboveTheAnswers_data();
    void theVerdictStandsAboveTheAnswers();
    void whateverTheVerdictNothingOnTheCardMoves();
    void theCardCastsAShadowBelowIt();
    void launchSendsApprove();
    void ignoreAndEscapeSendIgnore_data();
    void ignoreAndEscapeSendIgnore();
    void tabMovesOnlyBetweenTheAnswers();
    void throughTheWindowCtrlReturnLaunchesAndEscapeIgnores_data();
    void throughTheWindowCtrlReturnLaunchesAndEscapeIgnores();

private:
    // Looks the store up through the fixture on each call. A reference kept from it dies with that
    // fixture, which matters in the linked test, where the fixture is replaced halfway.
    AppStore &store() { return m_fixture->store(); }
    ApprovalCard *card() const { return m_overlay->card(); }
    // An alert in demo mode, as the simulator raises it.
    void raiseAlert();
    void show(const std::function<void(LiveState &)> &change);
    void showOverlay();

    std::unique_ptr<StoreFixture> m_fixture;
    // Declared after the fixture, so it would also be destroyed before it if cleanup() had not
    // already emptied both.
    std::unique_ptr<ApprovalOverlay> m_overlay;
};

void ApprovalTest::initTestCase()
{
    // Runs once, ahead of the first init(), so that the fonts are registered before a widget
    // measures or lays out its text.
    SBFont::registerBundled();
}

void ApprovalTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->makeStore();
    // The clock is a function that reads `now` through the member pointer each time it is called,
    // so the card sees a later assignment to `now` without being told.
    m_overlay =
        std::make_unique<ApprovalOverlay>(store(), nullptr, [this] { return m_fixture->now; });
    m_overlay->resize(1128, 860);
}

void ApprovalTest::cleanup()
{
    // The overlay was built on the store that the fixture owns, so it must be gone before the
    // fixture is.
    m_overlay.reset();
    m_fixture.reset();
}

void ApprovalTest::raiseAlert()
{
    // Goes through the store's own simulation instead of setState(), so the answers sent later act
    // on an alert the store raised itself.
    store().simulate(Scenario::driveway);
    QCOMPARE(store().state().phase, Phase::awaitingApproval);
}

void ApprovalTest::show(const std::function<void(LiveState &)> &change)
{
    // Starts from a copy of the current state, so whatever `change` leaves alone keeps its value.
    // The phase is set before `change` runs, which lets a caller override it.
    LiveState state = store().state();
    state.phase = Phase::awaitingApproval;
    change(state);
    store().setState(state);
}

void ApprovalTest::showOverlay()
{
    m_overlay->show();
    // Geometry and painting can be relied on once the window is exposed. Key presses and focus
    // also need it to be active, hence the second wait.
    QVERIFY(QTest::qWaitForWindowExposed(m_overlay.get()));
    m_overlay->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_overlay.get()));
}

void ApprovalTest::theCardNamesTheVisitorAndTheCamera_data()
{
    QTest::addColumn<bool>("withVisitor");
    QTest::addColumn<QString>("cameraId");
    QTest::addColumn<QString>("eyebrow");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("snapshot");
    QTest::addColumn<QString>("match");
    QTest::newRow("seen by the driveway camera")
        << true << u"driveway"_s << u"Unknown person \u00b7 Driveway camera"_s
        << u"Someone you don't know is at the driveway."_s << u"snapshot-driveway"_s << u"91"_s;
    QTest::newRow("seen by the front lawn camera")
        << true << u"front"_s << u"Unknown person \u00b7 Front lawn camera"_s
        << u"Someone you don't know is at the front lawn."_s << u"snapshot-front"_s << u"91"_s;
    // An id without a matching camera is no error: the eyebrow falls back to "Camera", the
    // headline to "the grounds", and the snapshot stays empty. The match is still shown, as it
    // belongs to the visitor and not to the camera.
    QTest::newRow("a camera id that matches no camera")
        << true << u"gate"_s << u"Unknown person \u00b7 Camera camera"_s
        << u"Someone you don't know is at the grounds."_s << QString() << u"91"_s;
    QTest::newRow("no visitor") << false << QString() << u"Unknown person \u00b7 Camera camera"_s
                                << u"Someone you don't know is at the grounds."_s << QString()
                                << u"0"_s;
}

void ApprovalTest::theCardNamesTheVisitorAndTheCamera()
{
    QFETCH(bool, withVisitor);
    QFETCH(QString, cameraId);
    QFETCH(QString, eyebrow);
    QFETCH(QString, headline);
    QFETCH(QString, snapshot);
    QFETCH(QString, match);
    show([&](LiveState &s) {
        // Cleared first, so the "no visitor" row has nobody in it whatever the store's state held
        // before.
        s.visitor.reset();
        if (withVisitor) {
            s.visitor = Visitor{};
            s.visitor->label = u"Unknown person"_s;
            // Expected as 91 in the rows above: 91.6 percent is cut, not rounded to 92.
            s.visitor->confidence = 0.916;
            s.visitor->cameraId = cameraId;
        }
    });
    QCOMPARE(card()->hero()->eyebrow()->text(), eyebrow);
    QCOMPARE(card()->hero()->headline()->accessibleName(), headline);
    QCOMPARE(card()->hero()->snapshot(), snapshot);
    QCOMPARE(card()->figure(Figure::match)->value(), match);
}

void ApprovalTest::theExplanationUsesTheFlightSettingsTruncated()
{
    Settings settings = store().settings();
    // Both values tell truncation from rounding: 18.9 must read 18 and not 19, and 6.5 must read 6
    // and not 7.
    settings.flightHeight = 18.9;
    settings.followDistance = 6.5;
    store().setSettings(settings);
    QCOMPARE(card()->explanation()->text(),
             u"Launch the drone to keep an eye on them? It will fly at 18 m, follow about 6 m "
             u"back, stay inside your boundary and come home on its own."_s);
}

void ApprovalTest::theExplanationQuotesTheHeightTheDroneWillFlyAt()
{
    Settings settings = store().settings();
    // The flight height of 12 lies below the minimum of 18, so the text must quote 18. The 15 m
    // comes from the follow distance, which this test leaves as it is.
    settings.flightHeight = 12;
    settings.minimumHeight = 18;
    store().setSettings(settings);
    QVERIFY(card()->explanation()->text().contains(u"It will fly at 18 m, follow about 15 m"_s));
}

// Linked, it is corvane's limits the drone keeps to, whatever settings.json says.
void ApprovalTest::linkedTheExplanationQuotesCorvanesLimits()
{
    ServerProcess server;
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    HttpClient http(server);
    // A store paired with that server, in place of the one init() made.
    m_overlay.reset();
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->pairWith(pairingWith(server.certificate(), server.token()));
    m_fixture->makeStore();
    m_overlay =
        std::make_unique<ApprovalOverlay>(store(), nullptr, [this] { return m_fixture->now; });
    m_overlay->resize(1128, 860);
    // The limits are sent to the server before the alert is triggered, so both are in place by the
    // time the store links.
    SafetySettings corvane;
    corvane.flightHeight = 25;
    corvane.followDistance = 9;
    QCOMPARE(http.send("PUT"_ba, server.url(u"/api/app/v1/settings"), Json::encode(corvane),
                       "application/json"_ba)
                 .status,
             200);
    QCOMPARE(http.post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"driveway"})"_ba).status,
             200);
    Settings linked = store().settings();
    // Set to differ from the server's 25, so the text checked below can only be right if the
    // server's limit is the one quoted. Host and port go into the settings before link mode is
    // switched on, so linking finds them there.
    linked.flightHeight = 12;
    linked.host = u"127.0.0.1"_s;
    linked.port = server.port();
    store().setSettings(linked);
    store().applyLinkMode(true);
    m_fixture->tickAfter(0.5);
    // What the server sends arrives through the event loop, so the phase and then the text are
    // polled instead of being compared at once.
    QTRY_COMPARE(store().state().phase, Phase::awaitingApproval);
    QTRY_COMPARE(card()->explanation()->text(),
                 u"Launch the drone to keep an eye on them? It will fly at 25 m, follow about 9 m "
                 u"back, stay inside your boundary and come home on its own."_s);
}

void ApprovalTest::theFiguresAreTruncated()
{
    show([](LiveState &s) {
        // Each value would come out one higher if it were rounded: 82, 13 and, for the match, a
        // certainty of 100 that the 0.999 does not claim.
        s.drone.battery = 81.9;
        s.windKmh = 12.7;
        s.visitor = Visitor{};
        s.visitor->confidence = 0.999;
    });
    QCOMPARE(card()->figure(Figure::match)->value(), u"99"_s);
    QCOMPARE(card()->figure(Figure::match)->accessibleName(), u"Match: 99 % unknown"_s);
    QCOMPARE(card()->figure(Figure::battery)->value(), u"81"_s);
    QCOMPARE(card()->figure(Figure::wind)->value(), u"12"_s);
    QCOMPARE(card()->figure(Figure::expiresIn)->accessibleName(), u"Expires in: 0:00"_s);
}

void ApprovalTest::theCountdownShowsThePartOfTheWindowLeft_data()
{
    // The fraction is the time left divided by the window, held between 0 and 1: 12.4 of 30
    // seconds gives 0.413, -3 gives 0 and 90 of 30 gives 1. The text is not held to the window, so
    // 90 seconds still reads 1:30.
    QTest::addColumn<std::optional<double>>("secondsLeft");
    QTest::addColumn<double>("approvalSeconds");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("expiresIn");
    QTest::newRow("12.4 of 30 seconds") << std::optional(12.4) << 30.0 << 12.4 / 30 << u"0:12"_s;
    QTest::newRow("all of it") << std::optional(60.0) << 60.0 << 1.0 << u"1:00"_s;
    QTest::newRow("the deadline has passed") << std::optional(-3.0) << 30.0 << 0.0 << u"0:00"_s;
    QTest::newRow("no deadline") << std::optional<double>() << 30.0 << 0.0 << u"0:00"_s;
    // A server with a longer approval window than this app's setting.
    QTest::newRow("further away than the window")
        << std::optional(90.0) << 30.0 << 1.0 << u"1:30"_s;
    // A window of zero leaves nothing to divide by, and the bar is expected to be full while the
    // text still counts the 10 seconds.
    QTest::newRow("no window at all") << std::optional(10.0) << 0.0 << 1.0 << u"0:10"_s;
}

void ApprovalTest::theCountdownShowsThePartOfTheWindowLeft()
{
    QFETCH(std::optional<double>, secondsLeft);
    QFETCH(double, approvalSeconds);
    QFETCH(double, fraction);
    QFETCH(QString, expiresIn);
    Settings settings = store().settings();
    settings.approvalSeconds = approvalSeconds;
    store().setSettings(settings);
    show([&](LiveState &s) {
        s.approvalDeadline.reset();
        // An empty value leaves the deadline unset. Otherwise 12.4 seconds becomes 12400 ms,
        // rounded because the product of two doubles may fall just short of the whole number.
        if (secondsLeft)
            s.approvalDeadline = m_fixture->now.addMSecs(qRound64(*secondsLeft * 1000));
    });
    QVERIFY(qAbs(card()->countdownBar()->fraction() - fraction) < 1e-9);
    QCOMPARE(card()->figure(Figure::expiresIn)->value(), expiresIn);
    // A deadline in the past empties the bar but does not end the alert.
    QCOMPARE(store().state().phase, Phase::awaitingApproval);
}

void ApprovalTest::theFillIsDrawnToItsLengthAndNeverPastTheBar_data()
{
    QTest::addColumn<double>("secondsLeft");
    QTest::addColumn<double>("filledTo");
    QTest::newRow("about 41 %") << 12.4 << 12.4 / 30;
    QTest::newRow("passed") << -1.0 << 0.0;
    QTest::newRow("beyond the window") << 90.0 << 1.0;
}

// Samples pixels on both sides of the point where the fill should end. At 12.4 of 30 seconds, 400
// pixels give an end at 165, so 159 and 135 must differ from the track colour while 171 and 195
// must match it.
void ApprovalTest::theFillIsDrawnToItsLengthAndNeverPastTheBar()
{
    QFETCH(double, secondsLeft);
    QFETCH(double, filledTo);
    show([&](LiveState &s) {
        s.approvalDeadline = m_fixture->now.addMSecs(qRound64(secondsLeft * 1000));
    });
    Settings settings = store().settings();
    settings.approvalSeconds = 30;
    store().setSettings(settings);

    // A bar of its own, 400 wide, turns a fraction straight into a pixel column, without the
    // card's layout in between.
    CountdownBar bar([this] { return m_fixture->now; }, nullptr);
    bar.resize(400, CountdownBar::barHeight);
    bar.setCountdown(store().state().approvalDeadline, 30);
    const QImage image = onWhite(&bar);
    const int y = 1;
    const int end = qRound(400 * filledTo);
    // Staying 6 pixels off the end avoids the blended edge of the fill. The check on x drops
    // samples that fall outside the bar, as both do on this side when the end is 0 and on the
    // other side when it is 400.
    for (const int x : {end - 6, end - 30}) {
        if (x > 2)
            QVERIFY2(!near(image.pixelColor(x, y), SB::rule2, 8), "filled before its end");
    }
    for (const int x : {end + 6, end + 30}) {
        if (x < 397)
            QVERIFY2(near(image.pixelColor(x, y), SB::rule2, 2), "only track after the end");
    }
    if (filledTo == 1.0) {
        // The gradient runs over the bar, not past it: it reaches its last colour at the end.
        QVERIFY(near(image.pixelColor(396, y), SB::teal, 12));
        QVERIFY(near(image.pixelColor(3, y), SB::purple, 12));
    }
}

void ApprovalTest::whileShownTheCountdownFollowsTheClockAndHiddenItRests()
{
    Settings settings = store().settings();
    settings.approvalSeconds = 30;
    store().setSettings(settings);
    show([this](LiveState &s) { s.approvalDeadline = m_fixture->now.addMSecs(12'400); });
    showOverlay();
    // From 12.4 seconds, 6 pass and 6.4 are left, which reads 0:06. The card has to pick this up
    // by itself, as the store is not touched.
    m_fixture->now = m_fixture->now.addSecs(6);
    QTRY_COMPARE(card()->figure(Figure::expiresIn)->value(), u"0:06"_s);
    QTRY_VERIFY(qAbs(card()->countdownBar()->fraction() - 6.4 / 30) < 1e-9);

    m_overlay->hide();
    m_fixture->now = m_fixture->now.addSecs(3);
    // If the hidden card went on counting it would now show 3.4 seconds, or 0:03. The wait leaves
    // time for such an update to happen before the old values are checked.
    QTest::qWait(400);
    QCOMPARE(card()->figure(Figure::expiresIn)->value(), u"0:06"_s);
    QVERIFY(qAbs(card()->countdownBar()->fraction() - 6.4 / 30) < 1e-9);
    // Nothing is sent when the time runs out: expiry is the simulator's or the server's call.
    m_fixture->now = m_fixture->now.addSecs(60);
    m_overlay->show();
    QTRY_COMPARE(card()->figure(Figure::expiresIn)->value(), u"0:00"_s);
    QCOMPARE(card()->countdownBar()->fraction(), 0.0);
    QCOMPARE(store().state().phase, Phase::awaitingApproval);
}

void ApprovalTest::theTimeLeftGoesOnThroughAStepOfTheWallClock_data()
{
    QTest::addColumn<qint64>("stepMs");
    QTest::newRow("back 2 min") << qint64(-120'000);
    QTest::newRow("back 1 h") << qint64(-3'600'000);
    QTest::newRow("on 2 min") << qint64(120'000);
    QTest::newRow("on 1 h") << qint64(3'600'000);
}

// The window's own overlay, which counts down against the store's state clock: a user setting
// the time while an alert waits changes nothing of the time left.
void ApprovalTest::theTimeLeftGoesOnThroughAStepOfTheWallClock()
{
    QFETCH(qint64, stepMs);
    // Made without a clock argument, unlike m_overlay, so it uses the overlay's default time
    // source, and that is what this test is about.
    ApprovalOverlay overlay(store(), nullptr);
    overlay.resize(1128, 860);
    raiseAlert();
    // Four seconds into a window of 60 leave 56.
    m_fixture->run(4);
    overlay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    Metric *expiresIn = overlay.card()->figure(Figure::expiresIn);
    QCOMPARE(expiresIn->value(), u"0:56"_s);

    m_fixture->setWallClock(std::chrono::milliseconds(stepMs));
    // After this tick 55.95 seconds are left, which still reads 0:56. Had the step leaked into the
    // count, even the smallest one of two minutes would have pushed the bar to empty or full.
    m_fixture->tickAfter(0.05);
    QCOMPARE(store().state().phase, Phase::awaitingApproval);
    QCOMPARE(expiresIn->value(), u"0:56"_s);
    QTRY_VERIFY(qAbs(overlay.card()->countdownBar()->fraction() - 55.95 / 60) < 1e-3);
    // Leaves 5.95 seconds, shown as 0:06, so the count also keeps its pace after the step.
    m_fixture->run(50);
    QCOMPARE(expiresIn->value(), u"0:06"_s);
}

void ApprovalTest::theCardIs520WideAndTheAnswersShareTheWidth()
{
    showOverlay();
    QCOMPARE(card()->width(), 520);
    QCOMPARE(card()->hero()->height(), 250);
    QCOMPARE(card()->geometry().center().x(), m_overlay->rect().center().x());
    SBButton *launch = card()->launchButton();
    SBButton *ignore = card()->ignoreButton();
    QCOMPARE(launch->text(), u"Launch drone"_s);
    QCOMPARE(ignore->text(), u"Ignore"_s);
    QCOMPARE(launch->buttonStyle(), (SBButtonStyle{SBButtonStyle::Kind::primary, true}));
    QCOMPARE(ignore->buttonStyle(), (SBButtonStyle{SBButtonStyle::Kind::secondary, true}));
    QCOMPARE(launch->toolTip(), u"Launch drone (Ctrl+Return)"_s);
    QVERIFY(qAbs(launch->width() - ignore->width()) <= 1);
    // The answers stand 12 apart with 24 of padding on either side of the card: 520 - 48 leaves
    // 472, and without the gap 460, or 230 for each.
    QCOMPARE(launch->width() + 12 + ignore->width(), 520 - 2 * 24);
    const QList<QLabel *> labels = card()->findChildren<QLabel *>();
    // The card's other texts are drawn by widgets that are not QLabels, so the safety note is the
    // only one found.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), u"You must be able to see the drone while it flies. Nothing "
                                     u"launches without your yes."_s);
}

void ApprovalTest::theVerdictStandsAboveTheAnswers_data()
{
    QTest::addColumn<std::function<void(LiveState &)>>("change");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("launch");
    QTest::newRow("ready") << std::function<void(LiveState &)>([](LiveState &) {})
                           << u"Ready to fly"_s << SB::teal << u"Launch drone"_s;
    QTest::newRow("caution") << std::function<void(LiveState &)>([](LiveState &s) {
        // 27.2 is still under the limit of 30 but close enough for a caution, and the text cuts it
        // to 27. In the next row the wind itself is over the limit, which changes both the verdict
        // and the wording of the launch button.
        s.gustKmh = 27.2;
    }) << u"Gusty \u2014 27 of your 30 km/h limit"_s
                             << SB::caution << u"Launch drone"_s;
    QTest::newRow("no-go") << std::function<void(LiveState &)>([](LiveState &s) {
        s.windKmh = 34;
        s.gustKmh = 36;
    }) << u"Too windy to fly \u2014 34 km/h, limit 30"_s
                           << SB::alert << u"Launch anyway"_s;
}

void ApprovalTest::theVerdictStandsAboveTheAnswers()
{
    QFETCH(std::function<void(LiveState &)>, change);
    QFETCH(QString, verdict);
    QFETCH(QColor, color);
    QFETCH(QString, launch);
    show(change);
    showOverlay();
    VerdictLine *line = card()->verdictLine();
    QCOMPARE(line->text(), verdict);
    QCOMPARE(line->color(), color);
    // corvane decides: the launch stays open whatever the verdict.
    QCOMPARE(card()->launchButton()->text(), launch);
    QVERIFY(card()->launchButton()->isEnabled());
    QVERIFY(line->geometry().bottom() < card()->launchButton()->geometry().top());
    QVERIFY(line->geometry().top() > card()->countdownBar()->geometry().bottom());
    // The dot is painted in the verdict's colour, and a reader hears the verdict with the alert.
    const auto *dot = line->findChild<StatusDot *>();
    QVERIFY(dot);
    const QImage image = onWhite(card());
    // The dot's centre is mapped into the card's coordinates because the picture is of the whole
    // card. The wide tolerance allows for blending on so small a shape.
    QVERIFY(near(image.pixelColor(dot->mapTo(card(), dot->rect().center())), color, 24));
    QVERIFY2(
        m_overlay->accessibleDescription().endsWith(u" come home on its own. "_s + verdict + u'.'),
        qPrintable(m_overlay->accessibleDescription()));
}

void ApprovalTest::whateverTheVerdictNothingOnTheCardMoves()
{
    showOverlay();
    // The boxes are recorded under the first verdict and must match exactly after the change, so
    // the verdict line has to take the same room whatever it says.
    const QRect cardBox = card()->geometry();
    const QRect launch = card()->launchButton()->geometry();
    const QRect line = card()->verdictLine()->geometry();
    // Wind, battery and signal all turn bad together, yet the line still holds one verdict, the
    // one about the wind.
    show([](LiveState &s) {
        s.windKmh = 34;
        s.drone.battery = 12;
        s.drone.signal = 0.2;
    });
    QCOMPARE(card()->verdictLine()->text(), u"Too windy to fly \u2014 34 km/h, limit 30"_s);
    QCOMPARE(card()->geometry(), cardBox);
    QCOMPARE(card()->launchButton()->geometry(), launch);
    QCOMPARE(card()->verdictLine()->geometry(), line);
}

void ApprovalTest::theCardCastsAShadowBelowIt()
{
    showOverlay();
    const QImage image = onWhite(m_overlay.get());
    const QRect cardBox = card()->geometry();
    // A corner far from the card shows the scrim alone: 55 percent navy over the white page, so
    // each channel is 0.45 + 0.55 times navy's.
    const QColor scrim = image.pixelColor(5, 5);
    QVERIFY(
        near(scrim,
             QColor::fromRgbF(0.45f + 0.55f * SB::navy.redF(), 0.45f + 0.55f * SB::navy.greenF(),
                              0.45f + 0.55f * SB::navy.blueF()),
             3));
    // Offset downwards: darker just below the card than just above it.
    const int x = cardBox.center().x();
    const QColor below = image.pixelColor(x, cardBox.bottom() + 12);
    const QColor above = image.pixelColor(x, cardBox.top() - 12);
    // The margin of 20, out of a possible 765, asks for a visible shadow and not a rounding
    // difference. The last check makes sure that the shadow does not tint the card itself.
    QVERIFY(brightness(below) < brightness(scrim) - 20);
    QVERIFY(brightness(below) < brightness(above));
    QVERIFY(near(image.pixelColor(cardBox.left() + 40, cardBox.bottom() - 10), SB::white, 1));
}

void ApprovalTest::launchSendsApprove()
{
    raiseAlert();
    showOverlay();
    QTest::mouseClick(card()->launchButton(), Qt::LeftButton);
    QCOMPARE(store().state().phase, Phase::launching);
}

void ApprovalTest::ignoreAndEscapeSendIgnore_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("the Ignore button") << false;
    QTest::newRow("Escape") << true;
}

void ApprovalTest::ignoreAndEscapeSendIgnore()
{
    QFETCH(bool, byKey);
    raiseAlert();
    showOverlay();
    if (byKey)
        QTest::keyClick(m_overlay.get(), Qt::Key_Escape);
    else
        QTest::mouseClick(card()->ignoreButton(), Qt::LeftButton);
    QCOMPARE(store().state().phase, Phase::docked);
    // Being docked does not tell how the alert ended, so the outcome is read from the history as
    // well.
    QCOMPARE(store().history().first().outcome, Outcome::ignored);
}

void ApprovalTest::tabMovesOnlyBetweenTheAnswers()
{
    // The overlay over a page with a control of its own.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *pageButton = new QPushButton(u"Page control"_s, &window);
    layout->addWidget(pageButton);
    // The overlay is placed by hand and kept out of the layout, so it covers the page button
    // instead of sharing the window with it.
    m_overlay->setParent(&window);
    m_overlay->setGeometry(0, 0, 1128, 860);
    window.resize(1128, 860);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus the overlay is given lands on the answer it asks for.
    m_overlay->setFocus();
    QCOMPARE(QApplication::focusWidget(), card()->launchButton());

    // Tab goes from Launch to Ignore and wraps round to Launch, and Shift+Tab wraps the other way.
    // The page button, though visible to the focus chain of the same window, must never be
    // reached.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card()->ignoreButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card()->launchButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), card()->ignoreButton());
    // A parent deletes its children, and `window` ends with this function. Detaching the overlay
    // leaves m_overlay as its only owner.
    m_overlay->setParent(nullptr);
}

void ApprovalTest::throughTheWindowCtrlReturnLaunchesAndEscapeIgnores_data()
{
    // Key and modifiers are carried as plain ints and cast back to their Qt types where the key is
    // sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Phase>("after");
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                 << Phase::launching;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << Phase::docked;
}

void ApprovalTest::throughTheWindowCtrlReturnLaunchesAndEscapeIgnores()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Phase, after);
    // The window brings an overlay of its own, so the one from init() is removed and a single
    // overlay answers the alert.
    m_overlay.reset();
    store().setShowWelcome(false);
    MainWindow window(store());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    raiseAlert();
    auto *root = qobject_cast<RootView *>(window.centralWidget());
    QVERIFY(root);
    auto *overlay = root->approvalLayer()->findChild<ApprovalOverlay *>();
    QVERIFY(overlay);
    // The overlay appears some time after the alert is raised, so the key must wait for it.
    QTRY_VERIFY(overlay->isVisible());
    // Sent to the window and not to the overlay, so the test covers the whole way from the window
    // to the answer.
    QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(store().state().phase, after);
}

// Supplies main() with a QApplication and runs the slots. The .moc file is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(ApprovalTest)
#include "tst_approval.moc"
