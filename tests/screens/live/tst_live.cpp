/*
 * Shows the live page one state at a time and checks what a user would see: header, controls,
 * telemetry, visitor card and flight log. Most tests take a mission from the rig, change the
 * fields in question, show it and read the widgets back by object name. Colours are judged by
 * counting pixels in a rendered image, and needless work by counting paints. A few tests go
 * another way: one flies the simulator, one builds the telemetry grid alone, and one puts a second
 * page into a stack. The rig is new for each test and each data row.
 */
#include "LiveRig.h"
#include "PaintCounter.h"
#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/Metric.h"
#include "model/WholeNumber.h"
#include "screens/common/LogLine.h"
#include "screens/live/LiveView.h"
#include "screens/live/PhaseTimeline.h"
#include "screens/live/TelemetryGrid.h"
#include "screens/live/WayHomeBar.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using Change = std::function<void(LiveState &)>;
// Lets test data rows hold a function, so a row can say which fields of a state it changes. QTest
// columns need a type known to the meta-object system.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Phase)

namespace {

// NaN makes each ordering comparison false, so a test such as "below 35" does not hold for an
// unknown figure.
constexpr double unknown = std::numeric_limits<double>::quiet_NaN();

// Pixels painted in (nearly) the caution colour: only a tinted figure has any.
int cautionPixels(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(SB::page);
    // DrawChildren alone leaves out the widget's own window background, so the page colour filled
    // in above stays behind the text.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red and green may be up to 15 away from the caution colour, which takes in slightly
            // blended edges. Blue is held against a fixed limit instead, so this works while the
            // caution colour itself has little blue.
            if (std::abs(c.red() - SB::caution.red()) < 16
                && std::abs(c.green() - SB::caution.green()) < 16 && c.blue() < 24)
                ++count;
        }
    }
    return count;
}

QList<LogLine *> visibleRows(LiveView &view)
{
    QList<LogLine *> rows;
    for (LogLine *row : view.findChildren<LogLine *>()) {
        if (row->isVisibleTo(&view))
            rows.append(row);
    }
    // findChildren() need not give the rows in the order they are shown. y() is relative to the
    // parent, so the sort relies on the rows sharing one.
    std::sort(rows.begin(), rows.end(),
              [](const LogLine *a, const LogLine *b) { return a->y() < b->y(); });
    return rows;
}

QList<Notice> notices(int count, const QDateTime &newest)
{
    // Newest first, as in a state's own log: a count of 3 gives "Notice 3" at `newest`, "Notice 2"
    // a second earlier and "Notice 1" two seconds earlier.
    QList<Notice> made;
    for (int i = 0; i < count; ++i)
        made.append(
            Notice::make(u"Notice %1"_s.arg(count - i), Notice::Level::info, newest.addSecs(-i)));
    return made;
}

} // namespace

class LiveViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theHeaderFollowsThePhase_data();
    void theHeaderFollowsThePhase();
    void theFollowHeadlineTruncatesTheDistance();
    void controlsFitThePhaseAndTheMode_data();
    void controlsFitThePhaseAndTheMode();
    void telemetryFormatsEachFigure_data();
    void telemetryFormatsEachFigure();
    void aFigurePastItsPlausibleRangeShowsADash_data();
    void aFigurePastItsPlausibleRangeShowsADash();
    void batteryAndWindTurnCautionWhenTheyCallForAttention_data();
    void batteryAndWindTurnCautionWhenTheyCallForAttention();
    void whileFlyingTheBatteryShowsItsReachForTheWayHome();
    void onThePadTheWayHomeTakesNoRoom();
    void shortForTheWayHomeTheBatteryTurnsCaution_data();
    void shortForTheWayHomeTheBatteryTurnsCaution();
    void theVisitorCardDescribesTheTrackedVisitor_data();
    void theVisitorCardDescribesTheTrackedVisitor();
    void withoutAVisitorThereIsNoCard();
    void theLogUnderTheMapShowsEveryNoticeNewestFirstAndScrolls();
    void aNewNoticeMovesThroughTheSameRows();
    void aLongTimeOfDayNeverRunsIntoItsText();
    void aTickThatChangesNothingShownRepaintsNothing();
    void aPagePutAwayBehindAnotherCatchesUpWhenItComesBack();

private:
    std::unique_ptr<LiveRig> m_rig;
};

void LiveViewTest::initTestCase()
{
    // Comes before any page is built, so the widgets find the bundled fonts from their first
    // layout.
    SBFont::registerBundled();
}

void LiveViewTest::init()
{
    m_rig = std::make_unique<LiveRig>();
}

void LiveViewTest::cleanup()
{
    // Deletes the old page before init() builds the next one, so two rigs do not live side by
    // side.
    m_rig.reset();
}

void LiveViewTest::theHeaderFollowsThePhase_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QString>("eyebrow");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<int>("step");

    // The mission's id is part of the eyebrow once the drone is under way. A mission awaiting
    // approval already has an id, but the eyebrow leaves it out.
    const QString flying = u"Live flight \u00b7 M-4211"_s;
    // -1 means that no step of the timeline is current.
    QTest::newRow("docked") << Phase::docked << u"Live flight"_s << u"The drone is on its pad."_s
                            << false << -1;
    QTest::newRow("awaiting approval") << Phase::awaitingApproval << u"Live flight"_s
                                       << u"Waiting for your decision."_s << false << 0;
    QTest::newRow("launching") << Phase::launching << flying << u"Taking off."_s << true << 1;
    QTest::newRow("en route") << Phase::enRoute << flying << u"On its way to the visitor."_s << true
                              << 2;
    // The 15 is the follow distance from the settings. mission() happens to set the altitude to 15
    // as well, but the headline does not take it from there.
    QTest::newRow("following") << Phase::following << flying << u"Following at 15 m."_s << true
                               << 3;
    // Holding has no step of its own and stays on the one for following.
    QTest::newRow("holding") << Phase::holding << flying << u"Holding position."_s << true << 3;
    QTest::newRow("returning") << Phase::returning << flying << u"Coming home."_s << true << 4;
    QTest::newRow("landing") << Phase::landing << flying << u"Landing now."_s << true << 5;
}

void LiveViewTest::theHeaderFollowsThePhase()
{
    QFETCH(Phase, phase);
    QFETCH(QString, eyebrow);
    QFETCH(QString, headline);
    QFETCH(bool, caption);
    QFETCH(int, step);

    m_rig->show(m_rig->mission(phase));

    QCOMPARE(m_rig->find<Eyebrow>(u"liveEyebrow"_s)->text(), eyebrow);
    QCOMPARE(m_rig->find<Headline>(u"liveHeadline"_s)->accessibleName(), headline);
    auto *shownCaption = m_rig->find<QLabel>(u"liveCaption"_s);
    QCOMPARE(shownCaption->isVisibleTo(&m_rig->view()), caption);
    // The text is the same in each phase; showing or hiding the label is what changes.
    QCOMPARE(shownCaption->text(), u"Keep the drone in sight while it flies"_s);
    QCOMPARE(m_rig->find<PhaseTimeline>(u"liveTimeline"_s)->currentIndex(), step);
}

void LiveViewTest::theFollowHeadlineTruncatesTheDistance()
{
    Settings settings = m_rig->store().settings();
    // Cut to 12, where rounding would give 13, so the headline does not claim more distance than
    // is set.
    settings.followDistance = 12.9;
    m_rig->store().setSettings(settings);
    m_rig->show(m_rig->mission(Phase::following));
    QCOMPARE(m_rig->find<Headline>(u"liveHeadline"_s)->accessibleName(), u"Following at 12 m."_s);

    // A change of settings alone reaches the headline.
    settings.followDistance = 20;
    // No state is shown in between, so the headline has to listen to the settings too.
    m_rig->store().setSettings(settings);
    QCOMPARE(m_rig->find<Headline>(u"liveHeadline"_s)->accessibleName(), u"Following at 20 m."_s);
}

void LiveViewTest::controlsFitThePhaseAndTheMode_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QList<QString>>("buttons");
    QTest::addColumn<QString>("note");

    const QString nothing =
        u"Nothing to control \u2014 the drone launches only after you approve an alert."_s;
    const QString land = u"Land now\u2026"_s;
    // Demo mode has a simulator, so there is a visitor to simulate; linked to a server the docked
    // page has no button at all.
    QTest::newRow("docked, demo") << Phase::docked << false
                                  << QList<QString>{u"Simulate a visitor"_s} << nothing;
    QTest::newRow("docked, linked") << Phase::docked << true << QList<QString>{} << nothing;
    // The decision is made in the alert, so the page offers no button and says so instead.
    QTest::newRow("awaiting approval, demo") << Phase::awaitingApproval << false << QList<QString>{}
                                             << u"Approve or ignore the alert to continue."_s;
    QTest::newRow("launching") << Phase::launching << false
                               << QList<QString>{u"Hold position (disabled)"_s, u"Return home"_s,
                                                 land}
                               << QString();
    QTest::newRow("en route") << Phase::enRoute << false
                              << QList<QString>{u"Hold position"_s, u"Return home"_s, land}
                              << QString();
    QTest::newRow("following, linked")
        << Phase::following << true << QList<QString>{u"Hold position"_s, u"Return home"_s, land}
        << QString();
    // The first button changes its text and its task while the drone holds, and keeps its place.
    QTest::newRow("holding") << Phase::holding << false
                             << QList<QString>{u"Resume following"_s, u"Return home"_s, land}
                             << QString();
    // On the way home landing is the one command left. The other two stay visible but disabled, so
    // the buttons do not move about.
    QTest::newRow("returning") << Phase::returning << false
                               << QList<QString>{u"Hold position (disabled)"_s,
                                                 u"Return home (disabled)"_s, land}
                               << QString();
    QTest::newRow("landing") << Phase::landing << false
                             << QList<QString>{u"Hold position (disabled)"_s,
                                               u"Return home (disabled)"_s, land + u" (disabled)"_s}
                             << QString();
}

void LiveViewTest::controlsFitThePhaseAndTheMode()
{
    QFETCH(Phase, phase);
    QFETCH(bool, linked);
    QFETCH(QList<QString>, buttons);
    QFETCH(QString, note);

    // The linked rows go through the server, as the controls depend on the store's mode and not on
    // the state alone.
    if (linked)
        m_rig->showFromServer(m_rig->mission(phase));
    else
        m_rig->show(m_rig->mission(phase));

    // Compares the order from top to bottom as well as the texts and the disabled marks.
    QCOMPARE(m_rig->visibleButtons(), buttons);
    auto *shownNote = m_rig->find<QLabel>(u"controlsNote"_s);
    // An empty note in the row means that the label is hidden; its text is then left unchecked.
    QCOMPARE(shownNote->isVisibleTo(&m_rig->view()), !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(shownNote->text(), note);
}

void LiveViewTest::telemetryFormatsEachFigure_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("shown");

    QTest::newRow("height rounds halves up")
        << Change([](LiveState &s) { s.drone.altitude = 14.5; }) << u"height"_s
        << u"Height: 15 m"_s;
    QTest::newRow("speed has one decimal")
        << Change([](LiveState &s) { s.drone.speed = 3.46; }) << u"speed"_s << u"Speed: 3.5 m/s"_s;
    QTest::newRow("speed unknown") << Change([](LiveState &s) { s.drone.speed = unknown; })
                                   << u"speed"_s << u"Speed: \u2014"_s;
    QTest::newRow("to visitor truncates") << Change([](LiveState &s) {
        s.drone.pos = P{10, 10};
        s.visitor->pos = P{13, 14.9}; // 5.94 m
    }) << u"toVisitor"_s << u"To visitor: 5 m"_s;
    QTest::newRow("to visitor without one") << Change([](LiveState &s) { s.visitor.reset(); })
                                            << u"toVisitor"_s << u"To visitor: \u2014"_s;
    // 6 across and 8.9 down make about 10.7 m, which is cut to 10 where rounding would give 11.
    QTest::newRow("from pad truncates") << Change([](LiveState &s) {
        s.drone.pos = P{s.site.pad.x + 6, s.site.pad.y + 8.9};
    }) << u"fromPad"_s << u"From pad: 10 m"_s;
    // The battery rounds, 72.5 to 73, while the signal in the last row truncates, 96.9 to 96. The
    // two percentages must not share one formatter.
    QTest::newRow("battery rounds") << Change([](LiveState &s) { s.drone.battery = 72.5; })
                                    << u"battery"_s << u"Battery: 73 %"_s;
    QTest::newRow("battery unknown") << Change([](LiveState &s) { s.drone.battery = unknown; })
                                     << u"battery"_s << u"Battery: \u2014"_s;
    QTest::newRow("steady wind") << Change([](LiveState &s) { s.windKmh = 9.4; }) << u"wind"_s
                                 << u"Wind: 9 km/h"_s;
    // The figure is the larger of wind and gust: 21.6 against 9 gives 22, and in the next row 12
    // against 3 stays 12.
    QTest::newRow("a gust stronger than the wind shows the gust") << Change([](LiveState &s) {
        s.windKmh = 9;
        s.gustKmh = 21.6;
    }) << u"wind"_s << u"Wind: 22 km/h"_s;
    QTest::newRow("a gust weaker than the wind shows the wind") << Change([](LiveState &s) {
        s.windKmh = 12;
        s.gustKmh = 3;
    }) << u"wind"_s << u"Wind: 12 km/h"_s;
    // mission() starts 65 s before the rig's now. Taking that back and going 125.4 s into the past
    // gives 2:05, the part of a second cut off.
    QTest::newRow("flight time") << Change([](LiveState &s) {
        s.missionStart = s.missionStart->addMSecs(65000 - 125400);
    }) << u"flightTime"_s << u"Flight time: 2:05"_s;
    // 120 s later than a start 65 s ago lies 55 s in the future. The negative time is held at zero
    // and not shown as a dash.
    QTest::newRow("a mission starting by a clock ahead of ours has just begun")
        << Change([](LiveState &s) { s.missionStart = s.missionStart->addSecs(120); })
        << u"flightTime"_s << u"Flight time: 0:00"_s;
    QTest::newRow("no mission, no flight time") << Change([](LiveState &s) {
        s.missionId.reset();
        s.missionStart.reset();
    }) << u"flightTime"_s << u"Flight time: \u2014"_s;
    QTest::newRow("signal truncates")
        << Change([](LiveState &s) { s.drone.signal = 0.969; }) << u"signal"_s << u"Signal: 96 %"_s;
}

void LiveViewTest::telemetryFormatsEachFigure()
{
    QFETCH(Change, change);
    QFETCH(QString, figure);
    QFETCH(QString, shown);

    // Following is the base because it has a visitor, a start time and a drone in the air, so a
    // row need only change the figure it is about.
    LiveState state = m_rig->mission(Phase::following);
    change(state);
    m_rig->show(state);
    QCOMPARE(m_rig->figure(figure), shown);
}

void LiveViewTest::aFigurePastItsPlausibleRangeShowsADash_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("shown");

    // Being constexpr, it can be used in the lambdas below without a capture.
    constexpr double largest = std::numeric_limits<double>::max();
    // The limit applies to the figure as it would be shown: 100.04 rounds to 100.0 and passes,
    // 100.06 would read 100.1 and becomes a dash.
    QTest::newRow("speed of 100 m/s") << Change([](LiveState &s) { s.drone.speed = 100.04; })
                                      << u"speed"_s << u"Speed: 100.0 m/s"_s;
    QTest::newRow("speed past 100 m/s")
        << Change([](LiveState &s) { s.drone.speed = 100.06; }) << u"speed"_s << u"Speed: \u2014"_s;
    QTest::newRow("speed of the largest double")
        << Change([](LiveState &s) { s.drone.speed = largest; }) << u"speed"_s
        << u"Speed: \u2014"_s;
    // Rounds to zero, and the minus sign must not survive as "-0.0".
    QTest::newRow("a speed just under zero")
        << Change([](LiveState &s) { s.drone.speed = -0.04; }) << u"speed"_s << u"Speed: 0.0 m/s"_s;
    QTest::newRow("height past 500 m") << Change([](LiveState &s) { s.drone.altitude = 501; })
                                       << u"height"_s << u"Height: \u2014"_s;
    QTest::newRow("height of minus the largest double")
        << Change([](LiveState &s) { s.drone.altitude = -largest; }) << u"height"_s
        << u"Height: \u2014"_s;
    QTest::newRow("battery past 100%") << Change([](LiveState &s) { s.drone.battery = 1e308; })
                                       << u"battery"_s << u"Battery: \u2014"_s;
    // The gust alone is out of range here. As it is the larger value it would be the one shown, so
    // the whole figure turns to a dash.
    QTest::newRow("wind past 300 km/h")
        << Change([](LiveState &s) { s.gustKmh = 400; }) << u"wind"_s << u"Wind: \u2014"_s;
    // The signal is a fraction of 1, so 7 would read 700 %.
    QTest::newRow("signal past 100%")
        << Change([](LiveState &s) { s.drone.signal = 7; }) << u"signal"_s << u"Signal: \u2014"_s;
    QTest::newRow("a pad 20 km away") << Change([](LiveState &s) {
        s.site.pad = P{20'000, 0};
    }) << u"fromPad"_s << u"From pad: \u2014"_s;
    // Adding 65 undoes mission()'s own offset, so the flight has lasted exactly 86,400 s, which is
    // already too long to show.
    QTest::newRow("a flight of a day")
        << Change([](LiveState &s) { s.missionStart = s.missionStart->addSecs(65 - 86'400); })
        << u"flightTime"_s << u"Flight time: \u2014"_s;
    QTest::newRow("a flight of 1065577366 minutes") << Change([](LiveState &s) {
        // LL makes the product 64 bits wide; at 63,934,641,960 s it would not fit into 32.
        s.missionStart = s.missionStart->addSecs(65 - 1065577366LL * 60 - 11);
    }) << u"flightTime"_s << u"Flight time: \u2014"_s;
}

void LiveViewTest::aFigurePastItsPlausibleRangeShowsADash()
{
    QFETCH(Change, change);
    QFETCH(QString, figure);
    QFETCH(QString, shown);

    // The range checks run on the same full mission as the formatting tests, so a dash comes from
    // the changed value and not from a figure that has nothing to show.
    LiveState state = m_rig->mission(Phase::following);
    change(state);
    m_rig->show(state);
    QCOMPARE(m_rig->figure(figure), shown);
}

void LiveViewTest::batteryAndWindTurnCautionWhenTheyCallForAttention_data()
{
    QTest::addColumn<double>("battery");
    QTest::addColumn<double>("gust");
    QTest::addColumn<bool>("batteryCaution");
    QTest::addColumn<bool>("windCaution");

    // The return level is 30 %, so from just under 35 % the battery deserves a look.
    QTest::newRow("calm and charged") << 80.0 << 0.0 << false << false;
    // The margin is 5 points above the return level and its edge is left out: 34.9 is caution,
    // 35.0 is not.
    QTest::newRow("battery just under the margin") << 34.9 << 0.0 << true << false;
    QTest::newRow("battery at the margin") << 35.0 << 0.0 << false << false;
    // An unknown charge is no reason for caution; the figure shows a dash instead.
    QTest::newRow("battery unknown") << unknown << 0.0 << false << false;
    // Half a km/h is enough: it is the presence of a gust that tints the figure, not its strength.
    QTest::newRow("a light gust") << 80.0 << 0.5 << false << true;
}

void LiveViewTest::batteryAndWindTurnCautionWhenTheyCallForAttention()
{
    QFETCH(double, battery);
    QFETCH(double, gust);
    QFETCH(bool, batteryCaution);
    QFETCH(bool, windCaution);

    LiveState state = m_rig->mission(Phase::following);
    state.drone.battery = battery;
    state.gustKmh = gust;
    m_rig->show(state);

    // Looks at what is painted, so it also catches a state that is right inside the widget but
    // does not reach the text.
    QCOMPARE(cautionPixels(m_rig->metric(u"battery"_s)) > 0, batteryCaution);
    QCOMPARE(cautionPixels(m_rig->metric(u"wind"_s)) > 0, windCaution);
}

void LiveViewTest::whileFlyingTheBatteryShowsItsReachForTheWayHome()
{
    AppStore &store = m_rig->store();
    // Uses the simulator in place of a made-up state, because the time left in the air comes from
    // a battery that really drains.
    store.simulate(Scenario::driveway);
    // Gives the simulator a step to raise the alert before it is approved.
    m_rig->fixture().tickAfter(0.05);
    store.send(Command::approve);
    QVERIFY(m_rig->runUntil(Phase::following));
    m_rig->fixture().run(1);

    auto *bar = m_rig->find<WayHomeBar>(u"wayHome"_s);
    QVERIFY(bar && bar->isVisibleTo(&m_rig->view()));
    const QRegularExpression line(
        uR"(^About (\d+):(\d\d) in the air \x{00b7} 0:(\d\d) to come home$)"_s);
    const QRegularExpressionMatch shown = line.match(bar->line());
    QVERIFY2(shown.hasMatch(), qPrintable(bar->line()));
    // The demo drains 0.09 % a second down to the return level of 30 %.
    const double battery = store.state().drone.battery;
    const double inAir = shown.captured(1).toInt() * 60 + shown.captured(2).toInt();
    // At a battery of 75 %, for example, (75 - 30) / 0.09 is 500 s, shown as 8:20. One second of
    // slack covers the rounding to whole seconds.
    QVERIFY2(std::abs(inAir - (battery - 30) / 0.09) <= 1, qPrintable(bar->line()));
    const int home = shown.captured(3).toInt();
    QVERIFY(home > 5 && home < 30);
    // The tick stands at the return level and what the way home drains on top of it.
    QVERIFY(bar->tickAt());
    // With 10 s for the way home the tick stands at (30 + 0.9) / 100 = 0.309. `home` is a whole
    // second, and an error of one second is worth 0.0009, just within the tolerance.
    QVERIFY(std::abs(*bar->tickAt() - (30 + home * 0.09) / 100) < 0.001);
    // Built from the parts captured above, so the name read out cannot differ from the line on
    // screen.
    QCOMPARE(bar->accessibleName(), u"Battery: "_s + roundedText(battery) + u" %, about "_s
                                        + shown.captured(1) + u':' + shown.captured(2)
                                        + u" in the air, 0:"_s + shown.captured(3)
                                        + u" to come home"_s);
    QCOMPARE(cautionPixels(bar), 0);

    // Under the battery and the wind, above the flight time.
    const QWidget *view = &m_rig->view();
    const auto top = [view](const QWidget *w) { return w->mapTo(view, QPoint()).y(); };
    // Strictly below the figure's lower edge, so the bar neither overlaps nor touches it; the same
    // holds for the flight time under the bar.
    QVERIFY(top(bar) > top(m_rig->metric(u"battery"_s)) + m_rig->metric(u"battery"_s)->height());
    QVERIFY(top(m_rig->metric(u"flightTime"_s)) > top(bar) + bar->height());

    store.send(Command::returnHome);
    // Flying home has to end within the minute that runUntil() allows, or this fails before the
    // bar is looked at.
    QVERIFY(m_rig->runUntil(Phase::docked));
    QVERIFY(!bar->isVisibleTo(&m_rig->view()));
}

void LiveViewTest::onThePadTheWayHomeTakesNoRoom()
{
    m_rig->show(m_rig->mission(Phase::docked));
    QVERIFY(!m_rig->find<WayHomeBar>(u"wayHome"_s)->isVisibleTo(&m_rig->view()));
    // The rows stand as evenly as ever.
    const auto gap = [this](const QString &above, const QString &below) {
        const Metric *upper = m_rig->metric(above);
        // QRect::bottom() is one less than top plus height. Both gaps are measured the same way,
        // so the offset cancels out in the comparison.
        return m_rig->metric(below)->geometry().top() - upper->geometry().bottom();
    };
    // The bar belongs between battery and flight time and there is none between height and
    // visitor, so equal gaps show that the hidden bar leaves no spare spacing behind.
    QCOMPARE(gap(u"battery"_s, u"flightTime"_s), gap(u"height"_s, u"toVisitor"_s));
}

void LiveViewTest::shortForTheWayHomeTheBatteryTurnsCaution_data()
{
    QTest::addColumn<double>("inAir");
    QTest::addColumn<bool>("caution");
    // 15 s home: with 30 s to spare or less the flight is close to the point of return.
    QTest::newRow("a minute to spare") << 75.0 << false;
    // 45 s in the air less 15 s for the way home leaves exactly 30, which already counts as tight.
    // The row before leaves 60, the one after is 5 s short.
    QTest::newRow("thirty to spare") << 45.0 << true;
    QTest::newRow("past the point of return") << 10.0 << true;
}

void LiveViewTest::shortForTheWayHomeTheBatteryTurnsCaution()
{
    QFETCH(double, inAir);
    QFETCH(bool, caution);
    // A thirsty drone: 60 % is far above the return level, yet the battery runs short.
    TelemetryGrid grid({}, nullptr);
    grid.resize(282, grid.sizeHint().height());
    LiveState state = m_rig->mission(Phase::following);
    state.drone.battery = 60;
    grid.setState(state, Settings());
    grid.setWayHome(WayHome{15, inAir, 33});
    // Sized again because the bar now takes part in the layout and the height wanted may have
    // grown.
    grid.resize(282, grid.sizeHint().height());
    auto *bar = grid.findChild<WayHomeBar *>();
    QVERIFY(bar->isVisibleTo(&grid));
    QCOMPARE(bar->isTight(), caution);
    // The battery figure joins in although 60 % is well above the 35 % at which the charge alone
    // would tint it.
    QCOMPARE(cautionPixels(grid.findChild<Metric *>(u"battery"_s)) > 0, caution);
    QCOMPARE(cautionPixels(bar) > 0, caution);

    // Taking the way home away must clear the battery's tint too, not merely hide the bar.
    grid.setWayHome(std::nullopt);
    QVERIFY(!bar->isVisibleTo(&grid));
    QCOMPARE(cautionPixels(grid.findChild<Metric *>(u"battery"_s)), 0);
}

void LiveViewTest::theVisitorCardDescribesTheTrackedVisitor_data()
{
    QTest::addColumn<QString>("cameraId");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QString>("detail");

    // The 87 % is mission()'s confidence of 0.876 cut down, so the card does not sound surer than
    // it is.
    QTest::newRow("inside, known camera")
        << u"front"_s << true
        << u"Front lawn camera \u00b7 87% sure it's no one you know \u00b7 inside your boundary"_s;
    // No camera has this id, so the plain word "Camera" takes the place of its name; the repeated
    // word is expected.
    QTest::newRow("outside, unknown camera")
        << u"gate"_s << false
        << u"Camera camera \u00b7 87% sure it's no one you know \u00b7 outside your boundary"_s;
}

void LiveViewTest::theVisitorCardDescribesTheTrackedVisitor()
{
    QFETCH(QString, cameraId);
    QFETCH(bool, inside);
    QFETCH(QString, detail);

    LiveState state = m_rig->mission(Phase::following);
    state.visitor->cameraId = cameraId;
    state.visitor->inside = inside;
    // A label comes from outside the page and may look like markup. QLabel's automatic format
    // would show this one as bold text without its tags, so the plain format is checked as well as
    // the text.
    state.visitor->label = u"<b>Courier</b>"_s;
    m_rig->show(state);

    QVERIFY(m_rig->find<QWidget>(u"visitorCard"_s)->isVisibleTo(&m_rig->view()));
    auto *label = m_rig->find<QLabel>(u"visitorLabel"_s);
    QCOMPARE(label->text(), u"<b>Courier</b>"_s);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(m_rig->find<QLabel>(u"visitorDetail"_s)->text(), detail);
}

void LiveViewTest::withoutAVisitorThereIsNoCard()
{
    // A returning mission still has its visitor here, so the card's going away comes from the
    // reset below and not from the phase.
    LiveState state = m_rig->mission(Phase::returning);
    m_rig->show(state);
    QVERIFY(m_rig->find<QWidget>(u"visitorCard"_s)->isVisibleTo(&m_rig->view()));
    state.visitor.reset();
    m_rig->show(state);
    QVERIFY(!m_rig->find<QWidget>(u"visitorCard"_s)->isVisibleTo(&m_rig->view()));
}

void LiveViewTest::theLogUnderTheMapShowsEveryNoticeNewestFirstAndScrolls()
{
    LiveState state = m_rig->mission(Phase::following);
    // Far more than the space under the map can hold, so the pane has something to scroll.
    state.notices = notices(40, m_rig->fixture().now);
    state.notices[1].level = Notice::Level::caution;
    m_rig->show(state);

    const QList<LogLine *> rows = visibleRows(m_rig->view());
    QCOMPARE(rows.size(), 40);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i]->notice(), state.notices[i]);
        QCOMPARE(rows[i]->timeText(), LocaleFormat::timeWithSeconds(state.notices[i].time));
    }
    // "Notice 40" is the newest, so it has to be in the top row.
    QCOMPARE(rows[0]->findChild<QLabel *>()->text(), u"Notice 40"_s);
    QCOMPARE(rows[1]->findChild<QLabel *>()->palette().color(QPalette::WindowText), SB::caution);
    QCOMPARE(rows[0]->findChild<QLabel *>()->palette().color(QPalette::WindowText), SB::dBody);
    QVERIFY(!m_rig->find<QLabel>(u"flightLogEmpty"_s)->isVisibleTo(&m_rig->view()));

    // Under the map in the navy column, down to the page's bottom, scrolling on its own.
    QWidget &view = m_rig->view();
    const QWidget *log = m_rig->find<QWidget>(u"flightLog"_s);
    const QWidget *timeline = m_rig->find<QWidget>(u"liveTimeline"_s);
    const QRect logArea(log->mapTo(&view, QPoint()), log->size());
    const QRect timelineArea(timeline->mapTo(&view, QPoint()), timeline->size());
    QVERIFY(logArea.top() > timelineArea.bottom());
    QCOMPARE(logArea.left(), timelineArea.left());
    // QRect::bottom() is the last pixel row inside, hence the 1; the 24 is the margin left under
    // the log.
    QCOMPARE(logArea.bottom(), view.height() - 1 - 24);
    const auto *pane = m_rig->find<QScrollArea>(u"flightLogPane"_s);
    // Waited for, since the scroll range is set once the layout has run.
    QTRY_VERIFY(pane->verticalScrollBar()->maximum() > 0);
    // Lets the keyboard reach the log by Tab as well as by click, so it can be scrolled without a
    // mouse.
    QCOMPARE(pane->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(pane->accessibleName(), u"Flight log"_s);
}

void LiveViewTest::aNewNoticeMovesThroughTheSameRows()
{
    LiveState state = m_rig->mission(Phase::following);
    state.notices = notices(3, m_rig->fixture().now);
    m_rig->show(state);
    const QList<LogLine *> before = visibleRows(m_rig->view());
    QCOMPARE(before.size(), 3);

    state.notices.prepend(Notice::make(u"Holding position at 15 m"_s, Notice::Level::info,
                                       m_rig->fixture().now.addSecs(1)));
    m_rig->show(state);
    const QList<LogLine *> after = visibleRows(m_rig->view());
    QCOMPARE(after.size(), 4);
    // Compares pointers: the three old widgets are still the top three, so the texts moved down
    // through them and one new widget was added at the end.
    QCOMPARE(after.first(3), before);
    QCOMPARE(after[0]->notice().text, u"Holding position at 15 m"_s);
    QCOMPARE(after[3]->notice(), state.notices[3]);
    // Counts hidden rows too, which shows that no spare ones were made.
    QCOMPARE(m_rig->view().findChildren<LogLine *>().size(), 4);

    state.notices.clear();
    m_rig->show(state);
    QVERIFY(visibleRows(m_rig->view()).isEmpty());
    QVERIFY(m_rig->find<QLabel>(u"flightLogEmpty"_s)->isVisibleTo(&m_rig->view()));
}

void LiveViewTest::aLongTimeOfDayNeverRunsIntoItsText()
{
    LiveState state = m_rig->mission(Phase::following);
    // Two digits in each part make a long time text, so the time column is tested near its widest.
    state.notices = {Notice::make(u"Following at 15 m"_s, Notice::Level::good,
                                  QDateTime(QDate(2024, 6, 10), QTime(12, 58, 58)))};
    m_rig->show(state);

    LogLine *row = visibleRows(m_rig->view()).first();
    const qreal timeWidth = TabularText::width(SBFont::text(11), row->timeText());
    const QLabel *text = row->findChild<QLabel *>();
    // 64 is the least room the time column keeps. The check after it makes sure that the time as
    // measured still fits.
    QVERIFY(text->x() >= 64);
    QVERIFY2(text->x() > timeWidth, qPrintable(row->timeText()));
}

void LiveViewTest::aTickThatChangesNothingShownRepaintsNothing()
{
    // Docked, so nothing on the map moves and no flight clock runs: in demo mode the store
    // still sends a new state every tick.
    LiveState state = m_rig->mission(Phase::docked);
    state.notices = notices(10, m_rig->fixture().now);
    m_rig->show(state);
    // Lets the paints owed by the first state go by before the counting starts.
    QTest::qWait(100);

    PaintCounter counter(&m_rig->view(), PaintCounter::Reach::widgetAndChildren);

    state.drone.battery = 92.2;       // still 92 %
    state.drone.signal = 0.962;       // still 96 %
    state.trackingMode = u"native"_s; // not shown here at all
    m_rig->show(state);
    QTest::qWait(100);
    QCOMPARE(counter.count(), 0);

    state.drone.battery = 91;
    m_rig->show(state);
    // The battery now rounds to another figure, so a paint has to come; this also shows that the
    // counter was watching.
    QTRY_VERIFY(counter.count() > 0);
}

void LiveViewTest::aPagePutAwayBehindAnotherCatchesUpWhenItComesBack()
{
    // As the window keeps its pages: one stack, only the current page shown.
    QStackedWidget stack;
    // The first page added to a stack becomes the current one, so the live page below starts out
    // hidden.
    auto *other = new QWidget(&stack);
    stack.addWidget(other);
    // A second page on the rig's store. The stack is its parent and deletes it at the end of this
    // test, before cleanup() takes the store away.
    auto *view = new LiveView(m_rig->store(), {}, &stack);
    stack.addWidget(view);
    stack.resize(1128, 900);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    LiveState state = m_rig->mission(Phase::following);
    state.drone.altitude = 23.4;
    // Reaches the hidden page through the store they share.
    m_rig->show(state);
    stack.setCurrentWidget(view);
    // No event loop runs after the switch, so the page has to catch up while it is being shown and
    // not on a later tick.
    QCOMPARE(view->findChild<Metric *>(u"height"_s)->value(), u"23"_s);
    QCOMPARE(view->findChild<Headline *>(u"liveHeadline"_s)->accessibleName(),
             u"Following at 15 m."_s);
}

QTEST_MAIN(LiveViewTest)
#include "tst_live.moc"
