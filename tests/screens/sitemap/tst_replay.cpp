#include "SiteMapFixture.h"
#include "design/SBFont.h"
#include "model/MissionRecord.h"
#include "screens/sitemap/SiteMap.h"
#include "screens/sitemap/SiteMapReplayStyle.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace SiteMapFixture;

Q_DECLARE_METATYPE(MissionRecord)

namespace {

// A mission of 100 s. The visitor walks east along y = 80 from x = 20 to x = 130 and leaves at
// 80 s; the drone takes off at 20 s and flies west along y = 20 from x = 110 to x = 30, landing
// at the end. Both move at a steady pace, so at 60 s the visitor is at x = 102.5 and the drone
// half way, at x = 70, heading west.
MissionRecord crossing()
{
    const QDateTime start(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC);
    MissionRecord record;
    record.id = u"M-1"_s;
    record.start = start;
    record.end = start.addSecs(100);
    record.outcome = Outcome::visitorLeft;
    for (int x = 20; x <= 130; x += 5)
        record.visitorPath.append(P{double(x), 80});
    for (int x = 110; x >= 30; --x)
        record.dronePath.append(P{double(x), 20});
    record.notices = {
        Notice::make(u"Driveway camera: someone you don't know"_s, Notice::Level::alert, start),
        Notice::make(u"You approved the launch"_s, Notice::Level::info, start.addSecs(20)),
        Notice::make(u"Visitor has left your grounds"_s, Notice::Level::good, start.addSecs(80)),
    };
    return record;
}

QPointF onMap(P metres)
{
    return {metres.x * pointsPerMetre, metres.y * pointsPerMetre};
}

QColor playedVisitor()
{
    return over(SB::withOpacity(SB::lilac, SiteMapStyle::visitorPathOpacityReplay), SB::navy);
}

QColor faintVisitor()
{
    return over(SB::withOpacity(SB::lilac, SiteMapReplayStyle::visitorPathOpacityAhead), SB::navy);
}

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

} // namespace

class SiteMapReplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void withoutATimeTheWholeMissionShowsAsPlayed();
    void theDroneIsWhereItsPathPutsItAtTheTime_data();
    void theDroneIsWhereItsPathPutsItAtTheTime();
    void thePathAheadOfTheTimeIsFaint();
    void theVisitorsDotIsWhereTheyWereAtTheTime();
    void theLeftMarkAppearsOnceTheVisitorHasLeft();
    void seekingBackMakesThePathFaintAgain();
    void playingOnInSmallStepsPaintsWhatJumpingThereDoes();
    void anotherMissionShowsItsStillPicture();
    void anotherMissionLeavesNothingOfTheLastOnes_data();
    void anotherMissionLeavesNothingOfTheLastOnes();

private:
    SiteMap &make(std::optional<double> second);

    std::unique_ptr<QWidget> m_host;
};

void SiteMapReplayTest::initTestCase()
{
    SBFont::registerBundled();
}

void SiteMapReplayTest::init()
{
    m_host = std::make_unique<QWidget>();
}

void SiteMapReplayTest::cleanup()
{
    m_host.reset();
}

SiteMap &SiteMapReplayTest::make(std::optional<double> second)
{
    auto *map = new SiteMap(m_host.get());
    map->resize(mapSize);
    map->setState(plainState(), Settings());
    map->setReplay(crossing());
    map->setReplayTime(second);
    return *map;
}

void SiteMapReplayTest::withoutATimeTheWholeMissionShowsAsPlayed()
{
    const QImage image = make(std::nullopt).grab().toImage();
    QVERIFY(near(at(image, onMap({120, 80})), playedVisitor(), 20));
}

void SiteMapReplayTest::theDroneIsWhereItsPathPutsItAtTheTime_data()
{
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("x");
    QTest::newRow("on its pad before take-off") << 10.0 << 110.0;
    QTest::newRow("half way") << 60.0 << 70.0;
    QTest::newRow("between two samples") << 60.5 << 69.5;
    QTest::newRow("landed at the end") << 100.0 << 30.0;
}

void SiteMapReplayTest::theDroneIsWhereItsPathPutsItAtTheTime()
{
    QFETCH(double, second);
    QFETCH(double, x);
    const QImage image = make(second).grab().toImage();

    // The four arms cross at the glyph's centre in the title colour; 30 m off there is none.
    QVERIFY(near(at(image, onMap({x, 20})), SB::dTitle, 60));
    const double away = x > 70 ? x - 30 : x + 30;
    QVERIFY(!near(at(image, onMap({away, 20})), SB::dTitle, 100));
}

void SiteMapReplayTest::thePathAheadOfTheTimeIsFaint()
{
    const QImage image = make(60).grab().toImage();

    QVERIFY(near(at(image, onMap({40, 80})), playedVisitor(), 25));
    QVERIFY(near(at(image, onMap({120, 80})), faintVisitor(), 20));
}

void SiteMapReplayTest::theVisitorsDotIsWhereTheyWereAtTheTime()
{
    const QImage image = make(60).grab().toImage();

    QVERIFY(near(at(image, onMap({102.5, 80})), SB::lilac, 12));
    QVERIFY(near(at(image, onMap({110, 80})), faintVisitor(), 20));
}

void SiteMapReplayTest::theLeftMarkAppearsOnceTheVisitorHasLeft()
{
    // The mark is a full lilac disc of 8 points; the path ends under it with its round cap.
    const QPointF last = onMap({130, 80}) + QPointF(0, 2);
    QVERIFY(!near(at(make(60).grab().toImage(), last), SB::lilac, 40));
    QVERIFY(near(at(make(90).grab().toImage(), last), SB::lilac, 12));
    QVERIFY(near(at(make(10).grab().toImage(), onMap({20, 80}) + QPointF(0, 2)), SB::lilac, 12));
}

void SiteMapReplayTest::seekingBackMakesThePathFaintAgain()
{
    SiteMap &map = make(60);
    QVERIFY(near(at(map.grab().toImage(), onMap({80, 80})), playedVisitor(), 25));

    map.setReplayTime(20);
    QVERIFY(near(at(map.grab().toImage(), onMap({80, 80})), faintVisitor(), 20));
}

void SiteMapReplayTest::playingOnInSmallStepsPaintsWhatJumpingThereDoes()
{
    SiteMap &played = make(0);
    for (double second = 0; second <= 60; second += 0.37) {
        played.setReplayTime(second);
        played.grab();
    }
    played.setReplayTime(60);
    const QImage stepped = played.grab().toImage();
    const QImage jumped = make(60).grab().toImage();

    // Where the stretches meet, antialiasing differs by a little.
    QVERIFY2(largestDifference(stepped, jumped) <= 24,
             qPrintable(QString::number(largestDifference(stepped, jumped))));
}

void SiteMapReplayTest::anotherMissionShowsItsStillPicture()
{
    SiteMap &map = make(60);
    MissionRecord other = crossing();
    other.id = u"M-2"_s;
    map.setReplay(other);

    QCOMPARE(map.replayTime(), std::nullopt);
    QVERIFY(near(at(map.grab().toImage(), onMap({120, 80})), playedVisitor(), 20));
}

void SiteMapReplayTest::anotherMissionLeavesNothingOfTheLastOnes_data()
{
    QTest::addColumn<MissionRecord>("first");
    QTest::addColumn<MissionRecord>("then");
    // Missions whose marks leave the labels of the grounds where they were, so that only the
    // paths and marks are painted again: the visitor wanders off the straight line between the
    // same ends, the drone flies lower down and into a corner, or the visitor's ends move a
    // little, taking the marks and their labels along.
    MissionRecord wandering = crossing();
    wandering.id = u"M-2"_s;
    for (qsizetype i = 1; i + 1 < wandering.visitorPath.size(); ++i)
        wandering.visitorPath[i].y += i % 2 ? 6 : -6;
    wandering.dronePath.clear();
    for (int i = 0; i <= 40; ++i)
        wandering.dronePath.append(P{110.0 + i, 30.0 + 2 * i});
    MissionRecord moved = crossing();
    moved.id = u"M-3"_s;
    for (P &point : moved.visitorPath)
        point.y += 4;
    QTest::newRow("another path between the same ends") << crossing() << wandering;
    QTest::newRow("and back") << wandering << crossing();
    QTest::newRow("the marks a little further on") << crossing() << moved;
}

void SiteMapReplayTest::anotherMissionLeavesNothingOfTheLastOnes()
{
    QFETCH(MissionRecord, first);
    QFETCH(MissionRecord, then);
    SiteMap &shown = make(std::nullopt);
    shown.setReplay(first);
    shown.grab();
    shown.setReplay(then);
    SiteMap &fresh = make(std::nullopt);
    fresh.setReplay(then);
    QCOMPARE(shown.grab().toImage(), fresh.grab().toImage());
}

QTEST_MAIN(SiteMapReplayTest)
#include "tst_replay.moc"
