/*
 * Renders the map widget off screen and compares pixels to see how a stale drone is drawn. The
 * first test measures how far a live and a stale drone stand out from the same patch of map
 * without the drone, and checks the ratio of the two sums. The second switches one widget to stale
 * and back and expects the first picture again.
 */
#include "SiteMapFixture.h"
#include "design/SBFont.h"
#include "screens/sitemap/SiteMap.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace SiteMapFixture;

namespace {

// The drone of the fixture stands at (440, 120); its halo reaches 15.6 round it.
const QRect glyphBox(422, 102, 36, 36);

// How far the pixels of `image` stand from those of `ground`, summed over every channel.
double distance(const QImage &image, const QImage &ground)
{
    double total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = ground.pixelColor(x, y);
            total += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                     + std::abs(a.blue() - b.blue());
        }
    }
    return total;
}

} // namespace

class SiteMapStaleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aStaleDroneIsDrawnAtHalfTheOpacityOfALiveOne_data();
    void aStaleDroneIsDrawnAtHalfTheOpacityOfALiveOne();
    void aDroneSeenAgainIsDrawnInFullOnceMore();

private:
    QImage glyph(const LiveState &state, bool stale);

    std::unique_ptr<QWidget> m_host;
};

void SiteMapStaleTest::initTestCase()
{
    SBFont::registerBundled();
}

void SiteMapStaleTest::init()
{
    m_host = std::make_unique<QWidget>();
}

void SiteMapStaleTest::cleanup()
{
    m_host.reset();
}

QImage SiteMapStaleTest::glyph(const LiveState &state, bool stale)
{
    // Each call builds a new map, so no state carries over from an earlier picture. The host owns
    // it and deletes it in cleanup(). Labels are off so that their text adds nothing to the sums.
    auto *map = new SiteMap(m_host.get());
    map->resize(mapSize);
    map->setShowLabels(false);
    map->setState(state, Settings());
    map->setDroneStale(stale);
    return map->grab(glyphBox).toImage();
}

void SiteMapStaleTest::aStaleDroneIsDrawnAtHalfTheOpacityOfALiveOne_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::newRow("docked") << Phase::docked;
    QTest::newRow("following") << Phase::following;
}

void SiteMapStaleTest::aStaleDroneIsDrawnAtHalfTheOpacityOfALiveOne()
{
    QFETCH(Phase, phase);
    LiveState state = plainState();
    state.phase = phase;
    LiveState away = state;
    // Moving the drone out of glyphBox leaves the bare map there, the zero from which both sums
    // are measured.
    away.drone.pos = P{20, 20};
    // The rotors are drawn at rest in every frame of a docked drone; a flying one's wobble is
    // a fraction of a point, which the sums hardly see.
    const QImage ground = glyph(away, false);
    const double shown = distance(glyph(state, false), ground);
    const double faded = distance(glyph(state, true), ground);
    QVERIFY(shown > 0);
    // Blending at half opacity halves each channel's step away from the ground: ink of 200 over
    // 100 differs by 100 in full and by 50 when faded, a ratio of 0.5. The band around it leaves
    // room for rounding and the wobble.
    const double ratio = faded / shown;
    QVERIFY2(ratio > 0.42 && ratio < 0.58, qPrintable(QString::number(ratio)));
}

void SiteMapStaleTest::aDroneSeenAgainIsDrawnInFullOnceMore()
{
    const LiveState state = plainState();
    auto *map = new SiteMap(m_host.get());
    map->resize(mapSize);
    map->setState(state, Settings());
    const QImage before = map->grab(glyphBox).toImage();
    map->setDroneStale(true);
    // Without this check, a map that ignored the stale flag would pass the comparison below.
    QVERIFY(map->grab(glyphBox).toImage() != before);
    map->setDroneStale(false);
    QCOMPARE(map->grab(glyphBox).toImage(), before);
}

QTEST_MAIN(SiteMapStaleTest)
#include "tst_stale.moc"
