/*
 * Compares the sentences that four parts of the interface hand to a screen reader with the exact
 * words expected. Most tests are a table of inputs and spoken text, followed by a function that
 * runs once per row, builds the widget without a parent and reads its accessibleName(). The camera
 * switch needs no widget, since its name comes from a static function. The throttled figure has no
 * table, because there the order and timing of the calls are what is tested.
 */
#include "design/components/Metric.h"
#include "model/Phase.h"
#include "screens/cameras/CameraCard.h"
#include "screens/live/PhaseTimeline.h"
#include "screens/live/WayHomeBar.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(WayHome)

// What a screen reader is given to read, where the words differ from what is painted.
class AccessibleTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCameraSwitchIsNamedWithItsCamera_data();
    void aCameraSwitchIsNamedWithItsCamera();
    void theTimelineReadsAsOneStep_data();
    void theTimelineReadsAsOneStep();
    void aFigureReadsWithItsCaptionFirst_data();
    void aFigureReadsWithItsCaptionFirst();
    void aThrottledFigureIsReadAtMostOnceAnInterval();
    void theWayHomeReadsAsOneSentenceBatteryFirst_data();
    void theWayHomeReadsAsOneSentenceBatteryFirst();
};

void AccessibleTextsTest::aCameraSwitchIsNamedWithItsCamera_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    // The title's first letter turns small after the colon, as it now stands inside a sentence;
    // the camera's name keeps its capital.
    QTest::newRow("faces") << u"Driveway"_s << u"Faces it doesn't recognise"_s
                           << u"Driveway: faces it doesn't recognise"_s;
    QTest::newRow("people") << u"Driveway"_s << u"Any person, even without a face"_s
                            << u"Driveway: any person, even without a face"_s;
    QTest::newRow("two words") << u"East garden"_s << u"Faces it doesn't recognise"_s
                               << u"East garden: faces it doesn't recognise"_s;
}

void AccessibleTextsTest::aCameraSwitchIsNamedWithItsCamera()
{
    QFETCH(QString, camera);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(CameraCard::switchName(camera, title), name);
}

void AccessibleTextsTest::theTimelineReadsAsOneStep_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QString>("spoken");
    // Docked belongs to no step, so it gets a sentence of its own instead of a number out of six.
    QTest::newRow("docked") << Phase::docked << u"Mission progress: no mission under way"_s;
    QTest::newRow("spotted") << Phase::awaitingApproval << u"Step 1 of 6: Spotted"_s;
    QTest::newRow("following") << Phase::following << u"Step 4 of 6: Following"_s;
    // Holding shares step 4 with following, so a change between the two leaves the spoken step as
    // it was.
    QTest::newRow("holding reads as following") << Phase::holding << u"Step 4 of 6: Following"_s;
    QTest::newRow("landed") << Phase::landing << u"Step 6 of 6: Landed"_s;
}

void AccessibleTextsTest::theTimelineReadsAsOneStep()
{
    QFETCH(Phase, phase);
    QFETCH(QString, spoken);
    PhaseTimeline timeline(nullptr);
    timeline.setPhase(phase);
    QCOMPARE(timeline.accessibleName(), spoken);
}

void AccessibleTextsTest::aFigureReadsWithItsCaptionFirst_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::newRow("height") << u"Height"_s << u"15"_s << u"m"_s << u"Height: 15 m"_s;
    // With an empty unit the name must end at the value, with no space left behind it.
    QTest::newRow("no unit") << u"Flight time"_s << u"2:05"_s << QString()
                             << u"Flight time: 2:05"_s;
    QTest::newRow("match") << u"Match"_s << u"83"_s << u"% unknown"_s << u"Match: 83 % unknown"_s;
}

void AccessibleTextsTest::aFigureReadsWithItsCaptionFirst()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(QString, name);
    Metric metric(label, value, unit, Surface::light, nullptr);
    QCOMPARE(metric.accessibleName(), name);
}

void AccessibleTextsTest::aThrottledFigureIsReadAtMostOnceAnInterval()
{
    Metric metric(u"Expires in"_s, QString(), QString(), Surface::light, nullptr);
    // From here a new value may reach the reader only once 300 ms have gone by since the last one
    // that did.
    metric.setReaderIntervalMs(300);
    metric.setValue(u"0:59"_s);
    QCOMPARE(metric.accessibleName(), u"Expires in: 0:59"_s);
    metric.setValue(u"0:58"_s);
    // 0:58 came within the 300 ms, so the reader still has 0:59. The two calls must follow each
    // other closely for this to hold.
    QCOMPARE(metric.accessibleName(), u"Expires in: 0:59"_s);
    // 350 ms is just past the interval, so the next value set is let through at once.
    QTest::qWait(350);
    metric.setValue(u"0:57"_s);
    QCOMPARE(metric.accessibleName(), u"Expires in: 0:57"_s);
    QCOMPARE(metric.value(), u"0:57"_s);
}

void AccessibleTextsTest::theWayHomeReadsAsOneSentenceBatteryFirst_data()
{
    QTest::addColumn<double>("battery");
    QTest::addColumn<WayHome>("way");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("shown");
    // 62.4 is rounded to 62 %, 250 seconds read as 4:10 and 35 as 0:35. The third number, 33.2,
    // shows up in neither text. The painted line leaves the battery out and so starts with a
    // capital.
    QTest::newRow("flying") << 62.4 << WayHome{35, 250, 33.2}
                            << u"Battery: 62 %, about 4:10 in the air, 0:35 to come home"_s
                            << u"About 4:10 in the air \u00b7 0:35 to come home"_s;
    // Without a time in the air that part is dropped whole, not read as zero. 9.4 seconds become
    // 0:09.
    QTest::newRow("drain not yet known")
        << 92.0 << WayHome{9.4, std::nullopt, std::nullopt} << u"Battery: 92 %, 0:09 to come home"_s
        << u"0:09 to come home"_s;
    // 29.5 rounds up to 30 %, and the -5 seconds left are held at 0:00 so that no negative time is
    // read out.
    QTest::newRow("below the return level")
        << 29.5 << WayHome{12, -5, 31}
        << u"Battery: 30 %, about 0:00 in the air, 0:12 to come home"_s
        << u"About 0:00 in the air \u00b7 0:12 to come home"_s;
}

void AccessibleTextsTest::theWayHomeReadsAsOneSentenceBatteryFirst()
{
    QFETCH(double, battery);
    QFETCH(WayHome, way);
    QFETCH(QString, spoken);
    QFETCH(QString, shown);
    WayHomeBar bar(nullptr);
    bar.setReach(battery, way);
    QCOMPARE(bar.accessibleName(), spoken);
    QCOMPARE(bar.line(), shown);
}

QTEST_MAIN(AccessibleTextsTest)
#include "tst_texts.moc"
