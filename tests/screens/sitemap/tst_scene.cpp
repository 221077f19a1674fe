/*
 * Builds map scenes from a plain live state and checks the values in them, without painting
 * anything. The label tests feed rows from their _data slots to bufferLabel, lastPointLabel or
 * SiteMapScene::make and compare the text. The last two tests set a live state against a
 * MissionRecord: passing the record makes the scene a replay, passing std::nullopt keeps it live,
 * and the final flag of make turns the labels on or off.
 */
#include "SiteMapFixture.h"
#include "model/EnumCases.h"
#include "screens/sitemap/SiteMapScene.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace SiteMapFixture;

class SiteMapSceneTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBufferLabelTruncatesToWholeMetres_data();
    void theBufferLabelTruncatesToWholeMetres();
    void theLastPointReadsLeftOnlyWhenTheVisitorLeft_data();
    void theLastPointReadsLeftOnlyWhenTheVisitorLeft();
    void theAltitudeIsRoundedWithHalvesAwayFromZero_data();
    void theAltitudeIsRoundedWithHalvesAwayFromZero();
    void aReplayShowsTheRecordsPathsInsteadOfTheLiveOnes();
    void withoutLabelsNoTextIsLeft();
};

void SiteMapSceneTest::theBufferLabelTruncatesToWholeMetres_data()
{
    QTest::addColumn<double>("buffer");
    QTest::addColumn<QString>("label");
    QTest::newRow("whole") << 5.0 << u"5 M BUFFER"_s;
    // The fraction is dropped, not rounded: 5.99 stays at 5 and 0.6 falls to 0, so the text does
    // not overstate the distance.
    QTest::newRow("just under six") << 5.99 << u"5 M BUFFER"_s;
    QTest::newRow("none") << 0.0 << u"0 M BUFFER"_s;
    QTest::newRow("under one") << 0.6 << u"0 M BUFFER"_s;
    // Neither NaN nor infinity has a whole number of metres, so both show a dash in place of the
    // digits.
    QTest::newRow("not a number") << std::nan("") << u"\u2014 M BUFFER"_s;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << u"\u2014 M BUFFER"_s;
}

void SiteMapSceneTest::theBufferLabelTruncatesToWholeMetres()
{
    QFETCH(double, buffer);
    QFETCH(QString, label);
    QCOMPARE(bufferLabel(buffer), label);
}

void SiteMapSceneTest::theLastPointReadsLeftOnlyWhenTheVisitorLeft_data()
{
    QTest::addColumn<Outcome>("outcome");
    // Taking the rows from allCases means an outcome it gains is tested without a new row here.
    for (const Outcome outcome : allCases<Outcome>())
        QTest::newRow(qPrintable(rawValue(outcome).toString())) << outcome;
}

void SiteMapSceneTest::theLastPointReadsLeftOnlyWhenTheVisitorLeft()
{
    QFETCH(Outcome, outcome);
    // LEFT is expected for one outcome alone, so a new case has to read LAST SEEN unless this line
    // changes too.
    QCOMPARE(lastPointLabel(outcome), outcome == Outcome::visitorLeft ? u"LEFT"_s : u"LAST SEEN"_s);
}

void SiteMapSceneTest::theAltitudeIsRoundedWithHalvesAwayFromZero_data()
{
    QTest::addColumn<double>("altitude");
    QTest::addColumn<QString>("label");
    // Rounding halves to even would turn 14.5 into 14 and fail this row.
    QTest::newRow("a half up") << 14.5 << u"15 M"_s;
    QTest::newRow("just under a half") << 14.49 << u"14 M"_s;
    QTest::newRow("on the ground") << 0.0 << u"0 M"_s;
}

void SiteMapSceneTest::theAltitudeIsRoundedWithHalvesAwayFromZero()
{
    QFETCH(double, altitude);
    QFETCH(QString, label);
    LiveState state = plainState();
    state.phase = Phase::landing;
    state.drone.altitude = altitude;
    QCOMPARE(SiteMapScene::make(state, Settings(), std::nullopt, true).drone.altitudeLabel, label);
}

void SiteMapSceneTest::aReplayShowsTheRecordsPathsInsteadOfTheLiveOnes()
{
    LiveState state = plainState();
    state.phase = Phase::following;
    state.drone.trail = {P{1, 1}, P{2, 2}};
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    state.visitor->trail = {P{3, 3}, P{4, 4}};
    MissionRecord record;
    record.dronePath = {P{10, 10}, P{11, 11}, P{12, 12}};
    record.visitorPath = {P{20, 20}, P{21, 21}};
    record.outcome = Outcome::lowBattery;

    const SiteMapScene scene = SiteMapScene::make(state, Settings(), record, true);
    QCOMPARE(scene.tracks.dronePath, record.dronePath);
    QCOMPARE(scene.tracks.visitorPath, record.visitorPath);
    // The state still holds a visitor with a trail of its own, yet a replay leaves that visitor
    // out of the scene.
    QVERIFY(!scene.visitor);
    QVERIFY(scene.tracks.replayMarks);
    // The marks sit on the two ends of the record's visitor path. The extra parentheses keep the
    // comma in P{20, 20} from splitting the macro's arguments.
    QCOMPARE(scene.tracks.replayMarks->arrived, (P{20, 20}));
    QCOMPARE(scene.tracks.replayMarks->last, (P{21, 21}));
    QCOMPARE(scene.tracks.replayMarks->lastLabel, u"LAST SEEN"_s);
    QVERIFY(!scene.isAnimated());

    // A record whose visitor was never placed has no marks to show.
    record.visitorPath.clear();
    QVERIFY(!SiteMapScene::make(state, Settings(), record, true).tracks.replayMarks);
}

void SiteMapSceneTest::withoutLabelsNoTextIsLeft()
{
    LiveState state = plainState();
    state.phase = Phase::following;
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    MissionRecord record;
    record.visitorPath = {P{20, 20}, P{21, 21}};
    // Both passes are needed: the live one can carry a visitor label, the replay one the labels of
    // its marks.
    for (const bool replaying : {false, true}) {
        const SiteMapScene scene = SiteMapScene::make(
            state, Settings(), replaying ? std::optional(record) : std::nullopt, false);
        QVERIFY(scene.backdrop.bufferLabel.isEmpty());
        for (const SiteMapCamera &camera : scene.backdrop.cameras)
            QVERIFY(camera.label.isEmpty());
        QVERIFY(scene.drone.altitudeLabel.isEmpty());
        if (scene.visitor)
            QVERIFY(scene.visitor->label.isEmpty());
        if (scene.tracks.replayMarks) {
            QVERIFY(scene.tracks.replayMarks->arrivedLabel.isEmpty());
            QVERIFY(scene.tracks.replayMarks->lastLabel.isEmpty());
        }
    }
}

QTEST_MAIN(SiteMapSceneTest)
#include "tst_scene.moc"
