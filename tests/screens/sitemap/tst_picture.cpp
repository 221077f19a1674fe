/*
 * Paints SiteMap widgets off screen and checks the colours of chosen pixels against blends worked
 * out from the SB palette. A test adjusts the fixture's plain state, has make() build a map from
 * it, grabs an image and probes that by single points, by counting matching pixels or by boxing a
 * label's ink. Positions are in points at 4 to the metre, so (75, 25) m is (300, 100), and the
 * helpers scale areas by the image's device pixel ratio. The fonts and the artwork folder are set
 * up once before the tests, while the host widget that owns the maps is replaced for each test
 * row.
 */
#include "SiteMapFixture.h"
#include "design/SBFont.h"
#include "screens/sitemap/SiteMap.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace SiteMapFixture;

namespace {

// Four quarters of distinct colours, so a pixel tells which part of the artwork it shows.
QImage quarters()
{
    // The picture has the same 3:2 shape as the 150 × 100 m plan, so stretched over 600 × 400
    // points each quarter covers 300 × 200 of them with nothing cropped.
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 150, 100, SB::purple);
    painter.fillRect(150, 0, 150, 100, SB::teal);
    painter.fillRect(0, 100, 150, 100, SB::blue);
    painter.fillRect(150, 100, 150, 100, SB::caution);
    return image;
}

// Counts the pixels of `area`, given in points, whose colour satisfies `matches`. The area must
// lie inside the image, since pixelColor() has no valid colour to give beyond its edges.
int countPixels(const QImage &image, QRectF area, auto &&matches)
{
    const qreal dpr = image.devicePixelRatio();
    // toAlignedRect() rounds outwards, so a pixel the area merely touches is counted too. At a
    // ratio of 1, a strip from y = 26.1 to 26.7 becomes the whole row 26.
    const QRect pixels = QRectF(area.topLeft() * dpr, area.size() * dpr).toAlignedRect();
    int count = 0;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence the
    // inclusive loops.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += matches(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// White and pale text pass because all three channels are high; a saturated colour fails on its
// lowest channel.
bool isBright(const QColor &c)
{
    return c.red() > 150 && c.green() > 150 && c.blue() > 150;
}

// The box, in points, of the pixels in `area` that stand out from plain navy.
QRectF inkBox(const QImage &image, QRectF area)
{
    const qreal dpr = image.devicePixelRatio();
    const QRect pixels = QRectF(area.topLeft() * dpr, area.size() * dpr).toAlignedRect();
    // A null rectangle united with a pixel is just that pixel, so the box grows from the first ink
    // found. Without any ink it stays null, and callers have to test for an empty result before
    // using its edges.
    QRect box;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // The wide margin keeps a faint tint, such as the buffer band behind its label, from
            // counting as ink.
            if (!near(image.pixelColor(x, y), SB::navy, 40))
                box |= QRect(x, y, 1, 1);
        }
    }
    // The size includes the last row and column, so right() and bottom() of the result are the
    // outer edges of the ink: three pixels at a ratio of 2 come out 1.5 points wide.
    return QRectF(QPointF(box.topLeft()) / dpr, QSizeF(box.size()) / dpr);
}

// Which side of a label's ink is compared with its anchor. With `none` the horizontal check is
// skipped.
enum class Across { left, middle, right, none };
enum class Down { top, bottom, centre };

} // namespace

// The enums travel through the test table as metatypes. The macro has to stand at global scope, so
// it comes after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Across)
Q_DECLARE_METATYPE(Down)

class SiteMapPictureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase() once before the tests, and init() and cleanup() round each row
    // of each test. A slot ending in _data fills the table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void theBufferBandIsTintedLilacAndTheInsideIsNot();
    void aBufferOfZeroLeavesNoBandAndDrawsTheBufferLineOnTheBoundary();
    void aCameraRingIsSoftBlueOnlineAndRedOffline_data();
    void aCameraRingIsSoftBlueOnlineAndRedOffline();
    void theCameraThatSeesTheVisitorHasTheBrighterCone_data();
    void theCameraThatSeesTheVisitorHasTheBrighterCone();
    void thePlanArtworkFillsThePlanUnderTheNavyTint();
    void aMissingPlanArtworkStillShowsTheTintedPlanAndEveryOverlay();
    void theVisitorIsDrawnLiveButNeverInAReplay_data();
    void theVisitorIsDrawnLiveButNeverInAReplay();
    void aPathOfOnePointDrawsNothing_data();
    void aPathOfOnePointDrawsNothing();
    void aTrailOfAHundredThousandPointsStillDrawsItsLine_data();
    void aTrailOfAHundredThousandPointsStillDrawsItsLine();
    void theAltitudeShowsOnlyWhileAirborneWithLabels_data();
    void theAltitudeShowsOnlyWhileAirborneWithLabels();
    void dockedRotorsStandStillWhileFlyingOnesMove();
    void labelsSitOnTheirAnchors_data();
    void labelsSitOnTheirAnchors();
    void inARoomierAreaTheMapIsCentredWithRoundedCorners_data();
    void inARoomierAreaTheMapIsCentredWithRoundedCorners();

private:
    // Builds a map with `state` and `settings` applied. The map belongs to m_host, so the pointer
    // is good until cleanup() and must not be deleted by the test.
    SiteMap *make(const LiveState &state, const Settings &settings = Settings());

    // Serves as the process's current folder throughout the tests and is removed along with the
    // test object.
    QTemporaryDir m_workingFolder;
    // Parent of the maps made in the current row; it is never shown, since grab() paints a hidden
    // widget as well.
    std::unique_ptr<QWidget> m_host;
};

void SiteMapPictureTest::initTestCase()
{
    // The fonts come before the first map is painted, because the label test relies on the metrics
    // of Inter's capitals.
    SBFont::registerBundled();
    // Art looks in the working folder's Resources/Art after the app's own resources.
    QVERIFY(m_workingFolder.isValid());
    // The folder has to exist first: saving an image does not create missing directories.
    QVERIFY(QDir(m_workingFolder.path()).mkpath(u"Resources/Art"_s));
    QVERIFY(QDir::setCurrent(m_workingFolder.path()));
    // The file's base name is what the artwork test gives as the site's planImage.
    QVERIFY(quarters().save(m_workingFolder.filePath(u"Resources/Art/test-quarters.png"_s)));
}

void SiteMapPictureTest::init()
{
    m_host = std::make_unique<QWidget>();
}

void SiteMapPictureTest::cleanup()
{
    // Deletes the maps along with their parent, also after a failed check has returned early from
    // the test.
    m_host.reset();
}

SiteMap *SiteMapPictureTest::make(const LiveState &state, const Settings &settings)
{
    auto *map = new SiteMap(m_host.get());
    // At this size the plan fills the widget exactly, with no margin, which is what the fixed
    // coordinates in the tests assume.
    map->resize(mapSize);
    map->setState(state, settings);
    return map;
}

void SiteMapPictureTest::theBufferBandIsTintedLilacAndTheInsideIsNot()
{
    // Boundary from (29.6, 26.4) to (570.4, 362.4); a 5 m buffer is 20 points wide.
    const QImage image = make(plainState())->grab().toImage();
    // The expected colour is blended by hand: lilac at 16 % laid over the navy plan.
    const QColor band = over(SB::withOpacity(SB::lilac, 0.16), SB::navy);
    // One point each in the top, left and right stretches of the band. The top one spans y = 26.4
    // to 46.4, so 36 is near its middle.
    for (const QPointF p : {QPointF(300, 36), QPointF(40, 250), QPointF(560, 250)})
        QVERIFY2(near(at(image, p), band, 3), qPrintable(at(image, p).name()));
    // The first two points lie further in than the band, past y = 46.4 and x = 49.6; the last lies
    // outside the boundary, above y = 26.4.
    for (const QPointF p : {QPointF(300, 60), QPointF(60, 300), QPointF(300, 15)})
        QVERIFY2(near(at(image, p), SB::navy, 2), qPrintable(at(image, p).name()));
}

void SiteMapPictureTest::aBufferOfZeroLeavesNoBandAndDrawsTheBufferLineOnTheBoundary()
{
    Settings settings;
    settings.boundaryBuffer = 0;
    const QImage image = make(plainState(), settings)->grab().toImage();
    // This point is 3.6 points inside the boundary, where the usual 5 m buffer would tint it.
    QVERIFY2(near(at(image, {300, 30}), SB::navy, 2), qPrintable(at(image, {300, 30}).name()));

    // In the gaps of the dashed boundary along the top edge only the buffer line is left.
    const QRectF topEdge(100, 26.4 - 0.3, 400, 0.6);
    // Lilac is told by its blue standing well above its green, which the teal dashes and the navy
    // ground do not share.
    const auto lilacLine = [](const QColor &c) { return c.blue() - c.green() > 25; };
    QVERIFY(countPixels(image, topEdge, lilacLine) > 40);
    // The control: with the usual buffer the line runs 20 points further in, at y = 46.4, so the
    // same strip must hold no lilac at all. This shows that the count above comes from the buffer
    // line.
    Settings usual;
    const QImage withBuffer = make(plainState(), usual)->grab().toImage();
    QCOMPARE(countPixels(withBuffer, topEdge, lilacLine), 0);
}

void SiteMapPictureTest::aCameraRingIsSoftBlueOnlineAndRedOffline_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QColor>("ring");
    QTest::newRow("online") << true << SB::softBlue;
    QTest::newRow("offline") << false << SB::alert;
}

void SiteMapPictureTest::aCameraRingIsSoftBlueOnlineAndRedOffline()
{
    QFETCH(bool, online);
    QFETCH(QColor, ring);
    LiveState state = plainState();
    // Just the first camera changes, so the second can show that the state is applied camera by
    // camera.
    state.site.cameras[0].online = online;
    const QImage image = make(state)->grab().toImage();
    // The east camera sits at (120, 200); its ring is 1.5 wide at a radius of 4.5.
    for (const QPointF p : {QPointF(124.5, 200.5), QPointF(115.5, 200.5), QPointF(120.5, 204.5)})
        QVERIFY2(near(at(image, p), ring, 8), qPrintable(at(image, p).name()));
    // The ring is hollow: its stroke reaches from 3.75 to 5.25 points out, so the middle still
    // shows the plan.
    QVERIFY(near(at(image, {120.5, 200.5}), SB::navy, 2));
    // The other camera keeps its own colour.
    QVERIFY(near(at(image, {484.5, 200.5}), SB::softBlue, 8));
}

void SiteMapPictureTest::theCameraThatSeesTheVisitorHasTheBrighterCone_data()
{
    QTest::addColumn<QString>("seenBy");
    QTest::addColumn<bool>("visitorPresent");
    QTest::newRow("east sees") << u"east"_s << true;
    QTest::newRow("west sees") << u"west"_s << true;
    // The camera name goes unused in this row, because no visitor is placed.
    QTest::newRow("nobody there") << u"east"_s << false;
}

void SiteMapPictureTest::theCameraThatSeesTheVisitorHasTheBrighterCone()
{
    QFETCH(QString, seenBy);
    QFETCH(bool, visitorPresent);
    LiveState state = plainState();
    if (visitorPresent)
        state.visitor = visitorAt(P{75, 25}, seenBy);
    const QImage image = make(state)->grab().toImage();

    // 40 points along each camera's heading: the cones mirror each other.
    const int east = at(image, {160, 200}).blue();
    const int west = at(image, {440, 200}).blue();
    // Both cones must be visible in every row; a visitor makes one of them stronger but does not
    // hide the other.
    QVERIFY2(east > SB::navy.blue() + 10 && west > SB::navy.blue() + 10,
             qPrintable(u"%1 %2"_s.arg(east).arg(west)));
    // With nobody there the cones may differ by no more than a rounding step. With a visitor the
    // camera that sees them must lead by more than 10.
    if (!visitorPresent)
        QVERIFY(std::abs(east - west) <= 1);
    else if (seenBy == u"east"_s)
        QVERIFY2(east > west + 10, qPrintable(u"%1 %2"_s.arg(east).arg(west)));
    else
        QVERIFY2(west > east + 10, qPrintable(u"%1 %2"_s.arg(east).arg(west)));
    // Behind a camera there is no cone.
    QVERIFY(near(at(image, {100, 200}), SB::navy, 2));
}

void SiteMapPictureTest::thePlanArtworkFillsThePlanUnderTheNavyTint()
{
    // A plan of 150 × 100 m in a 600 × 500 widget: 600 × 400 points, 50 down from the top.
    LiveState state = plainState();
    state.site.planImage = u"test-quarters"_s;
    // Without cameras and boundary the probed points show the artwork and the tint alone, with no
    // cone, band or dashes mixed in.
    state.site.cameras.clear();
    state.site.boundary.clear();
    SiteMap *map = make(state);
    // The widget is 100 points taller than the map needs, so the plan has to be placed again after
    // make() has sized it.
    map->resize(600, 500);
    const QImage image = map->grab().toImage();
    // What a probe should see: the artwork's colour with navy at 18 % laid over it.
    const auto tinted = [](QColor c) { return over(SB::withOpacity(SB::navy, 0.18), c); };
    // Four probes sit 20 points in from the plan's corners, clear of their rounding. The last two
    // lie 4 points either side of the centre (300, 250), where the quarters meet, so a small error
    // in scale or offset makes them show the wrong colour.
    const struct {
        QPointF point;
        QColor art;
    } probes[] = {{{20, 70}, SB::purple},    {{580, 70}, SB::teal},    {{20, 430}, SB::blue},
                  {{580, 430}, SB::caution}, {{296, 246}, SB::purple}, {{304, 254}, SB::caution}};
    for (const auto &probe : probes) {
        const QColor seen = at(image, probe.point);
        QVERIFY2(
            near(seen, tinted(probe.art), 3),
            qPrintable(u"%1,%2: %3"_s.arg(probe.point.x()).arg(probe.point.y()).arg(seen.name())));
    }
}

void SiteMapPictureTest::aMissingPlanArtworkStillShowsTheTintedPlanAndEveryOverlay()
{
    LiveState state = plainState();
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    const QImage image = make(state)->grab().toImage();
    QVERIFY(near(at(image, {300, 60}), SB::navy, 2));
    // The limit on red keeps white and pale label text from passing as teal.
    const auto teal = [](const QColor &c) { return c.green() > 150 && c.red() < 160; };
    // Boundary dashes along the top edge, and the pad's circle round (296, 282.8).
    QVERIFY(countPixels(image, QRectF(100, 25.5, 400, 2), teal) > 100);
    // The pad's radius of 2.6 m is 10.4 points, which puts the top of its circle at y = 272.4,
    // inside this strip from 270 to 274.
    QVERIFY(countPixels(image, QRectF(284, 270, 24, 4), teal) > 0);
    // The same spots the other tests probe: the camera's ring, the visitor's dot and the cone of
    // the east camera.
    QVERIFY(near(at(image, {124.5, 200.5}), SB::softBlue, 8));
    QVERIFY(near(at(image, {300.5, 100.5}), SB::lilac, 8));
    QVERIFY(at(image, {160, 200}).blue() > SB::navy.blue() + 10);
}

void SiteMapPictureTest::theVisitorIsDrawnLiveButNeverInAReplay_data()
{
    QTest::addColumn<bool>("replaying");
    QTest::addColumn<Phase>("phase");
    QTest::newRow("live, docked") << false << Phase::docked;
    QTest::newRow("live, following") << false << Phase::following;
    QTest::newRow("replay, docked") << true << Phase::docked;
    QTest::newRow("replay, following") << true << Phase::following;
}

void SiteMapPictureTest::theVisitorIsDrawnLiveButNeverInAReplay()
{
    QFETCH(bool, replaying);
    QFETCH(Phase, phase);
    LiveState state = plainState();
    state.phase = phase;
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    SiteMap *map = make(state);
    if (replaying) {
        // Both paths run far below the live visitor, at y = 340 and 320 points against 100, so
        // replay ink cannot be mistaken for the live dot or its ring.
        MissionRecord record;
        record.visitorPath = {P{20, 85}, P{60, 85}};
        record.dronePath = {P{20, 80}, P{60, 80}};
        map->setReplay(record);
    }
    const QImage image = map->grab().toImage();

    // The dot at (300, 100), and the dashed follow ring 60 points round it.
    const auto lilac = [](const QColor &c) { return c.blue() > 150 && c.red() > 120; };
    // At a ratio of 1 the box holds 64 pixels, so more than 40 means a filled dot, not a stray
    // line or an outline.
    const int dot = countPixels(image, QRectF(296, 96, 8, 8), lilac);
    // The ring crosses x = 240 on the visitor's left, the middle of this box. A small rise in blue
    // is enough, as the ring is faint.
    const int ring = countPixels(image, QRectF(230, 90, 20, 20),
                                 [](const QColor &c) { return c.blue() > SB::navy.blue() + 8; });
    if (replaying) {
        QCOMPARE(dot, 0);
        QCOMPARE(ring, 0);
        QVERIFY(near(at(image, {300.5, 100.5}), SB::navy, 2));
        // The replay's own first point is marked instead.
        QVERIFY(near(at(image, {80.5, 340.5}), SB::lilac, 8));
    } else {
        QVERIFY2(dot > 40, qPrintable(QString::number(dot)));
        // Compared both ways: following must show the ring, and docked must not.
        QCOMPARE(ring > 0, airborne(phase));
    }
}

void SiteMapPictureTest::aPathOfOnePointDrawsNothing_data()
{
    QTest::addColumn<bool>("visitorPath");
    QTest::addColumn<bool>("replaying");
    QTest::addColumn<int>("points");
    // Eight rows: live or replay, visitor or drone, one point or two. The rows with two points
    // guard the test itself, by proving that a line would be seen in the area compared.
    for (const bool replaying : {false, true}) {
        for (const bool visitorPath : {false, true}) {
            for (const int points : {1, 2}) {
                const QString name = u"%1 %2, %3 points"_s
                                         .arg(replaying ? "replay"_L1 : "live"_L1,
                                              visitorPath ? "visitor"_L1 : "drone"_L1)
                                         .arg(points);
                QTest::newRow(qPrintable(name)) << visitorPath << replaying << points;
            }
        }
    }
}

void SiteMapPictureTest::aPathOfOnePointDrawsNothing()
{
    QFETCH(bool, visitorPath);
    QFETCH(bool, replaying);
    QFETCH(int, points);
    // Straight down from (160, 240) to (160, 340); the replay's marks and their labels stand
    // at its ends, so look only at its middle.
    QList<P> path{P{40, 60}, P{40, 85}};
    // With one point the list is cut to its start; with two it is left as it is.
    path.resize(points);
    // In points, 30 clear of either end of the path.
    const QRect middle(150, 270, 20, 40);

    // Paints the middle area with `shown` as the chosen path. The path goes into both the live
    // state and the record, but the record is used only when replaying.
    const auto draw = [&](const QList<P> &shown) {
        LiveState state = plainState();
        // The visitor has to be there before a trail can be set on it. It is in both pictures, so
        // it adds no difference between them.
        state.visitor = visitorAt(P{75, 25}, u"east"_s);
        MissionRecord record;
        (visitorPath ? state.visitor->trail : state.drone.trail) = shown;
        (visitorPath ? record.visitorPath : record.dronePath) = shown;
        SiteMap *map = make(state);
        if (replaying)
            map->setReplay(record);
        return map->grab(middle).toImage();
    };
    const QImage with = draw(path);
    // The same scene with an empty path is the reference. One point must match it pixel for pixel,
    // and two must not.
    const QImage without = draw({});
    if (points == 1)
        QCOMPARE(with, without);
    else
        QVERIFY(with != without);
}

void SiteMapPictureTest::aTrailOfAHundredThousandPointsStillDrawsItsLine_data()
{
    QTest::addColumn<bool>("visitorTrail");
    QTest::addColumn<double>("sideways");
    // At 4 points to the metre, 0.05 m swings 0.2 points to either side of the line and 0.5 m
    // swings 2 points.
    QTest::newRow("visitor, zig-zag within a pixel") << true << 0.05;
    QTest::newRow("visitor, zig-zag of a few pixels") << true << 0.5;
    QTest::newRow("drone, zig-zag within a pixel") << false << 0.05;
    QTest::newRow("drone, zig-zag of a few pixels") << false << 0.5;
}

void SiteMapPictureTest::aTrailOfAHundredThousandPointsStillDrawsItsLine()
{
    QFETCH(bool, visitorTrail);
    QFETCH(double, sideways);
    // Along y = 70 m, from x = 20 m to 130 m: on the canvas from (80, 280) to (520, 280), clear
    // of the cones, the buffer, the visitor, the drone and the pad, which is moved out of the
    // way. Each point is thrown `sideways` metres to the other side of the line.
    constexpr int points = 100000;
    QList<P> trail;
    trail.reserve(points);
    // Dividing by points - 1 puts the last point at exactly x = 130. Even points go above the line
    // and odd ones below it.
    for (int i = 0; i < points; ++i)
        trail.append(P{20 + 110.0 * i / (points - 1), 70 + (i % 2 ? sideways : -sideways)});
    LiveState state = plainState();
    state.site.pad = P{130, 20};
    state.visitor = visitorAt(P{75, 25}, u"east"_s);
    (visitorTrail ? state.visitor->trail : state.drone.trail) = trail;
    const QImage image = make(state)->grab().toImage();

    // The expected stroke is the path's colour at its own opacity over plain navy: lilac at 55 %
    // for the visitor, dTeal at 70 % for the drone.
    const QColor stroke = visitorTrail ? over(SB::withOpacity(SB::lilac, 0.55), SB::navy)
                                       : over(SB::withOpacity(SB::dTeal, 0.7), SB::navy);
    const auto ink = [&](const QColor &c) { return near(c, stroke, 24); };
    // Every stretch of a dash period along the line holds ink; beside it there is none.
    for (qreal x = 90; x < 510; x += 20) {
        // Six points to either side of y = 280, which takes in the widest zig-zag, from 278 to
        // 282, and its stroke.
        const QRectF onTheLine(x, 274, 10, 12);
        QVERIFY2(countPixels(image, onTheLine, ink) > 0, qPrintable(QString::number(x)));
    }
    // The strips above and below end 14 points from the line, so ink here would mean that thinning
    // the trail had thrown it off course.
    QCOMPARE(countPixels(image, QRectF(90, 250, 420, 16), ink), 0);
    QCOMPARE(countPixels(image, QRectF(90, 294, 420, 16), ink), 0);
}

void SiteMapPictureTest::theAltitudeShowsOnlyWhileAirborneWithLabels_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<bool>("shown");
    QTest::newRow("following, labels") << Phase::following << true << true;
    // Landing still counts as airborne, whereas waiting for approval does not.
    QTest::newRow("landing, labels") << Phase::landing << true << true;
    QTest::newRow("following, no labels") << Phase::following << false << false;
    QTest::newRow("docked, labels") << Phase::docked << true << false;
    QTest::newRow("awaiting approval, labels") << Phase::awaitingApproval << true << false;
}

void SiteMapPictureTest::theAltitudeShowsOnlyWhileAirborneWithLabels()
{
    QFETCH(Phase, phase);
    QFETCH(bool, labels);
    QFETCH(bool, shown);
    LiveState state = plainState();
    state.phase = phase;
    state.drone.altitude = 14.5;
    SiteMap *map = make(state);
    map->setShowLabels(labels);
    const QImage image = map->grab().toImage();
    // The drone stands at (440, 120); its label hangs from (440, 136).
    const int text = countPixels(image, QRectF(420, 136, 40, 12), isBright);
    // The label's box must hold bright pixels exactly when the row expects the label, so one left
    // showing fails as well as one missing.
    QCOMPARE(text > 0, shown);
    // The glyph is there in every case: its arms are dTitle.
    QVERIFY(countPixels(image, QRectF(430, 110, 20, 20), isBright) > 0);
}

void SiteMapPictureTest::dockedRotorsStandStillWhileFlyingOnesMove()
{
    // Paints the drone's surroundings six times over about 185 ms, all from one map, so that time
    // is what differs between the frames.
    const auto frames = [&](Phase phase) {
        LiveState state = plainState();
        state.phase = phase;
        SiteMap *map = make(state);
        // The area reaches down to y = 140 while the altitude label hangs from 136, so labels are
        // turned off to leave the glyph alone.
        map->setShowLabels(false);
        QList<QImage> images;
        for (int i = 0; i < 6; ++i) {
            images.append(map->grab(QRect(420, 100, 40, 40)).toImage());
            // qWait() keeps the event loop running, so timers can fire between the frames.
            QTest::qWait(37);
        }
        return images;
    };
    const QList<QImage> docked = frames(Phase::docked);
    for (const QImage &image : docked)
        QCOMPARE(image, docked.first());
    const QList<QImage> flying = frames(Phase::following);
    // One differing frame is enough, since a turning rotor may look the same at some moments.
    QVERIFY(std::any_of(flying.cbegin(), flying.cend(),
                        [&](const QImage &image) { return image != flying.first(); }));
}

void SiteMapPictureTest::labelsSitOnTheirAnchors_data()
{
    // Each label is looked for in a box of its own and its capitals' ink measured. Inter's
    // capitals stand from 0.242 em under the top of the text box (ascent less cap height) to
    // the baseline, 0.242 em (the descent) above its bottom: 2.2 points at 9 points, so they
    // are centred in the box.
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QRectF>("search");
    QTest::addColumn<Across>("across");
    QTest::addColumn<qreal>("x");
    QTest::addColumn<Down>("down");
    QTest::addColumn<qreal>("y");
    // Added below a top anchor and taken off above a bottom one: the boundary's capitals should
    // start at 33.4 + 2.2 = 35.6, and the buffer's should end at 355.4 - 2.2 = 353.2.
    constexpr qreal cap = 2.2;
    // "YOUR BOUNDARY", top left at (29.6 + 8, 26.4 + 7).
    QTest::newRow("boundary") << Phase::docked << QRectF(33, 30, 127, 14) << Across::left
                              << qreal(37.6) << Down::top << qreal(33.4 + cap);
    // "5 M BUFFER", bottom right at (570.4 − 8, 362.4 − 7).
    QTest::newRow("buffer") << Phase::docked << QRectF(470, 340, 99, 20) << Across::right
                            << qreal(562.4) << Down::bottom << qreal(355.4 - cap);
    // "EAST", bottom centre at (120, 200 − 9).
    QTest::newRow("camera") << Phase::docked << QRectF(95, 176, 50, 16) << Across::middle
                            << qreal(120) << Down::bottom << qreal(191 - cap);
    // "PAD", top centre at (296, 282.8 + 2.6 × 4 + 4).
    QTest::newRow("pad") << Phase::docked << QRectF(276, 296, 40, 12) << Across::middle
                         << qreal(296) << Down::top << qreal(297.2 + cap);
    // "UNKNOWN PERSON", left centre at (300 + 10, 100); its start lies under the pulse, so only
    // its height is measured, clear of the ring.
    QTest::newRow("visitor") << Phase::docked << QRectF(325, 92, 90, 16) << Across::none << qreal(0)
                             << Down::centre << qreal(100);
    // "15 M", top centre at (440, 120 + 16).
    QTest::newRow("altitude") << Phase::following << QRectF(420, 137, 40, 12) << Across::middle
                              << qreal(440) << Down::top << qreal(136 + cap);
}

void SiteMapPictureTest::labelsSitOnTheirAnchors()
{
    QFETCH(Phase, phase);
    QFETCH(QRectF, search);
    QFETCH(Across, across);
    QFETCH(qreal, x);
    QFETCH(Down, down);
    QFETCH(qreal, y);
    LiveState state = plainState();
    state.phase = phase;
    state.drone.altitude = 15;
    state.visitor = visitorAt(P{75, 25}, u"west"_s);
    const QRectF ink = inkBox(make(state)->grab().toImage(), search);
    // Checked first, because an empty box sits at the origin and its edges would give a misleading
    // distance.
    QVERIFY2(!ink.isEmpty(), "no label found");

    // A glyph's side bearing and antialiasing move its ink by up to a point.
    constexpr qreal tolerance = 1.25;
    const qreal seenX = across == Across::left    ? ink.left()
                        : across == Across::right ? ink.right()
                                                  : ink.center().x();
    // The visitor's row carries 0 as a filler for x, which must not be compared.
    if (across != Across::none) {
        QVERIFY2(std::abs(seenX - x) <= tolerance, qPrintable(u"x %1, not %2"_s.arg(seenX).arg(x)));
    }
    const qreal seenY = down == Down::top      ? ink.top()
                        : down == Down::bottom ? ink.bottom()
                                               : ink.center().y();
    QVERIFY2(std::abs(seenY - y) <= tolerance, qPrintable(u"y %1, not %2"_s.arg(seenY).arg(y)));
}

void SiteMapPictureTest::inARoomierAreaTheMapIsCentredWithRoundedCorners_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("exact") << QSize(600, 400) << QRect(0, 0, 600, 400);
    QTest::newRow("taller") << QSize(600, 700) << QRect(0, 150, 600, 400);
    // The spare 300 points are shared equally, which leaves 150 on either side.
    QTest::newRow("wider") << QSize(900, 400) << QRect(150, 0, 600, 400);
}

void SiteMapPictureTest::inARoomierAreaTheMapIsCentredWithRoundedCorners()
{
    QFETCH(QSize, area);
    QFETCH(QRect, expected);
    SiteMap *map = make(plainState());
    QCOMPARE(map->heightForWidth(600), 400);
    // Two thirds of 1000 is 666.7, so the height is rounded to the nearest point, not cut off.
    QCOMPARE(map->heightForWidth(1000), 667);
    QCOMPARE(map->sizeHint().height(), map->heightForWidth(map->sizeHint().width()));
    map->resize(area);
    QCOMPARE(map->mapRect(), expected);

    // Without the window background, so that what the map leaves unpainted stays clear.
    const qreal dpr = map->devicePixelRatioF();
    // The image is sized in device pixels and then told its ratio, so painting and probing both go
    // on in points. Its format needs an alpha channel for the checks on unpainted pixels.
    QImage image(area * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, so it must be cleared before its alpha means anything.
    image.fill(Qt::transparent);
    map->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPointF topLeft = expected.topLeft();
    // QRect's bottomRight() is the last pixel inside, (599, 399) for the exact fit, and half a
    // point more reaches that pixel's centre.
    const QPointF bottomRight = QPointF(expected.bottomRight()) + QPointF(0.5, 0.5);
    QVERIFY(near(at(image, topLeft + QPointF(12, 12)), SB::navy, 2));
    QCOMPARE(at(image, topLeft).alpha(), 0);
    QCOMPARE(at(image, bottomRight).alpha(), 0);
    // Halfway along the top and left edges the map is opaque right up to its border, so the clear
    // corners come from rounding and not from an inset.
    QCOMPARE(at(image, QPointF(expected.center().x(), expected.top())).alpha(), 255);
    QCOMPARE(at(image, QPointF(expected.left(), expected.center().y())).alpha(), 255);
    // Just outside the map nothing is painted. Each check runs only where there is a margin on
    // that side, as the point would otherwise fall outside the image.
    if (expected.top() > 0)
        QCOMPARE(at(image, QPointF(300, expected.top() - 0.5)).alpha(), 0);
    if (expected.left() > 0)
        QCOMPARE(at(image, QPointF(expected.left() - 0.5, 200)).alpha(), 0);
}

QTEST_MAIN(SiteMapPictureTest)
#include "tst_picture.moc"
