/*
 * Checks SiteMapPolyline as plain geometry, without painting: simplified() thins a line to a given
 * tolerance, and fitted() limits a line to what a canvas of a given size and pixel density can
 * show. Helpers build straight, zig-zag and scattered lines, and others measure distances and
 * lengths on the result. The random input comes from generators with fixed seeds, so a failure can
 * be repeated.
 */
#include "screens/sitemap/SiteMapPolyline.h"

#include <QLineF>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int manyPoints = 100000;

// `count` points evenly from `from` to `to`, each thrown `sideways` to alternate sides of the
// line between them.
QPolygonF zigZag(QPointF from, QPointF to, int count, qreal sideways)
{
    const QPointF along = to - from;
    // The line's direction turned by 90° and scaled to length 1, so `sideways` is a true distance.
    // The two ends must differ, or this divides by zero.
    const QPointF normal = QPointF(-along.y(), along.x()) / std::hypot(along.x(), along.y());
    QPolygonF line;
    line.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 with both ends included, so `count` must be at least 2.
        const qreal f = qreal(i) / (count - 1);
        // From (0, 10) to (300, 10) with 0.2 sideways, the points alternate between y = 9.8 and
        // 10.2. The first and last are thrown aside as well.
        line.append(from + along * f + normal * (i % 2 ? sideways : -sideways));
    }
    return line;
}

// Points scattered over `area` in a fixed order: a path as long and as tangled as any.
QPolygonF scatter(QRectF area, int count)
{
    QRandomGenerator random(7);
    QPolygonF line;
    line.reserve(count);
    for (int i = 0; i < count; ++i) {
        line.append(QPointF(area.left() + random.bounded(area.width()),
                            area.top() + random.bounded(area.height())));
    }
    return line;
}

qreal distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const qreal lengthSquared = QPointF::dotProduct(ab, ab);
    // How far along the segment the nearest point lies, held between its ends. For p = (5, 0) and
    // a segment from (0, 0) to (3, 0), 15 / 9 is cut to 1 and the distance is 2. A segment of no
    // length counts as its single point.
    const qreal t = lengthSquared > 0
                        ? std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0)
                        : 0.0;
    return QLineF(p, a + ab * t).length();
}

qreal lengthOf(const QPolygonF &line)
{
    qreal length = 0;
    // Starting at the second point gives 0 for a line of one point or none.
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

} // namespace

class SiteMapPolylineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void simplifyingKeepsTheEndsAndTheTurnsOnly_data();
    void simplifyingKeepsTheEndsAndTheTurnsOnly();
    void everyPointLeftOutLiesNearTheLineKept();
    void aHundredThousandPointsFitWhatTheCanvasCanShow_data();
    void aHundredThousandPointsFitWhatTheCanvasCanShow();
    void aPathThatFitsAlreadyKeepsItsShape();
};

void SiteMapPolylineTest::simplifyingKeepsTheEndsAndTheTurnsOnly_data()
{
    QTest::addColumn<QPolygonF>("line");
    QTest::addColumn<QPolygonF>("kept");
    QTest::newRow("a straight line")
        << zigZag({0, 0}, {100, 50}, 1000, 0) << QPolygonF{{0, 0}, {100, 50}};
    // The swing is 0.4 from side to side, under the tolerance of 0.5, so nothing between the ends
    // needs keeping. The ends expected are the thrown ones, at y = 9.8 and 10.2.
    const QPolygonF narrow = zigZag({0, 10}, {300, 10}, 600, 0.2);
    QTest::newRow("a zig-zag narrower than a pixel")
        << narrow << QPolygonF{narrow.first(), narrow.last()};
    QPolygonF corner;
    for (int i = 0; i <= 50; ++i)
        corner.append(QPointF(i, 0));
    // Starts at 1 so that the corner itself is not in the line twice.
    for (int i = 1; i <= 50; ++i)
        corner.append(QPointF(50, i));
    QTest::newRow("a corner") << corner << QPolygonF{{0, 0}, {50, 0}, {50, 50}};
    // All these points lie on one straight line, so distance from that line cannot reveal the
    // turn. Dropping (100, 0) would lose the stretch from 40 to 100.
    QPolygonF outAndBack;
    for (int i = 0; i <= 100; ++i)
        outAndBack.append(QPointF(i, 0));
    for (int i = 99; i >= 40; --i)
        outAndBack.append(QPointF(i, 0));
    QTest::newRow("a line that turns back") << outAndBack << QPolygonF{{0, 0}, {100, 0}, {40, 0}};
    QTest::newRow("ends closer than the tolerance")
        << QPolygonF{{0, 0}, {0.1, 0.1}, {0.2, 0}} << QPolygonF{{0, 0}, {0.2, 0}};
    QTest::newRow("two points") << QPolygonF{{0, 0}, {0.1, 0}} << QPolygonF{{0, 0}, {0.1, 0}};
    // Swings of 4 from side to side are far beyond the tolerance, so each point is a turn and has
    // to stay.
    const QPolygonF wide = zigZag({0, 10}, {20, 10}, 10, 2);
    QTest::newRow("a zig-zag wider than the tolerance") << wide << wide;
}

void SiteMapPolylineTest::simplifyingKeepsTheEndsAndTheTurnsOnly()
{
    QFETCH(QPolygonF, line);
    QFETCH(QPolygonF, kept);
    QCOMPARE(SiteMapPolyline::simplified(line, 0.5), kept);
}

void SiteMapPolylineTest::everyPointLeftOutLiesNearTheLineKept()
{
    // A walk that wanders and doubles back, with steps shorter and longer than the tolerance.
    QRandomGenerator random(11);
    QPolygonF walk{{100, 100}};
    qreal heading = 0;
    for (int i = 0; i < 3000; ++i) {
        // Each step turns by up to 0.6 radians either way, so the heading drifts and the walk
        // curls back on itself.
        heading += random.bounded(1.2) - 0.6;
        const qreal step = random.bounded(3.0);
        walk.append(walk.last() + QPointF(std::cos(heading), std::sin(heading)) * step);
    }
    constexpr qreal tolerance = 0.5;
    const QPolygonF kept = SiteMapPolyline::simplified(walk, tolerance);
    // Without this, returning the walk unchanged would pass all the checks that follow.
    QVERIFY2(kept.size() < walk.size() / 2, qPrintable(QString::number(kept.size())));
    QCOMPARE(kept.first(), walk.first());
    QCOMPARE(kept.last(), walk.last());

    // The points kept come from the walk, in its order; those between two of them lie near the
    // segment joining them.
    qsizetype at = 0;
    for (qsizetype k = 1; k < kept.size(); ++k) {
        const qsizetype start = at;
        // The search goes on from the previous match and never back, so a kept point out of order
        // runs off the end and fails below.
        while (at < walk.size() && walk[at] != kept[k])
            ++at;
        QVERIFY2(at < walk.size(), "a kept point is not on the walk after the one before it");
        for (qsizetype i = start; i <= at; ++i) {
            const qreal off = distanceToSegment(walk[i], kept[k - 1], kept[k]);
            // The bound is 0.5 × √2, about 0.707, and not the bare tolerance; the tiny extra term
            // absorbs floating-point rounding.
            QVERIFY2(off <= tolerance * std::sqrt(2.0) + 1e-9,
                     qPrintable(u"point %1 lies %2 off"_s.arg(i).arg(off)));
        }
    }
}

void SiteMapPolylineTest::aHundredThousandPointsFitWhatTheCanvasCanShow_data()
{
    QTest::addColumn<QPolygonF>("line");
    QTest::addColumn<qreal>("devicePixelRatio");
    const QRectF canvas(0, 0, 600, 400);
    const QPolygonF narrow = zigZag({20, 20}, {580, 380}, manyPoints, 0.1);
    const QPolygonF wide = zigZag({20, 200}, {580, 200}, manyPoints, 3);
    // The hardest case for length: each step crosses nearly the full 600 points, about 60 million
    // points of line in all.
    const QPolygonF across = zigZag({300, 0}, {300.01, 400}, manyPoints, 300);
    const QPolygonF tangle = scatter(canvas, manyPoints);
    for (const qreal dpr : {1.0, 2.0}) {
        const QString density = dpr == 1 ? u"at 1×"_s : u"at 2×"_s;
        QTest::newRow(qPrintable(u"a fine zig-zag "_s + density)) << narrow << dpr;
        QTest::newRow(qPrintable(u"a zig-zag of a few pixels "_s + density)) << wide << dpr;
        QTest::newRow(qPrintable(u"a zig-zag across the canvas "_s + density)) << across << dpr;
        QTest::newRow(qPrintable(u"points scattered everywhere "_s + density)) << tangle << dpr;
    }
}

void SiteMapPolylineTest::aHundredThousandPointsFitWhatTheCanvasCanShow()
{
    QFETCH(QPolygonF, line);
    QFETCH(qreal, devicePixelRatio);
    const QSizeF size(600, 400);
    const QPolygonF fitted = SiteMapPolyline::fitted(line, size, devicePixelRatio);
    // Two points and sixteen pixels of line for each device pixel of width and height.
    const qreal edgePixels = (size.width() + size.height()) * devicePixelRatio;
    QVERIFY2(fitted.size() <= 2 * edgePixels, qPrintable(QString::number(fitted.size())));
    // The length is measured in points, so it is multiplied by the ratio to compare device pixels
    // with device pixels.
    QVERIFY2(lengthOf(fitted) * devicePixelRatio <= 16 * edgePixels,
             qPrintable(QString::number(lengthOf(fitted))));
    QCOMPARE(fitted.first(), line.first());
    QCOMPARE(fitted.last(), line.last());
}

void SiteMapPolylineTest::aPathThatFitsAlreadyKeepsItsShape()
{
    // A trail of a few hundred points bending every few pixels is well within what a canvas
    // can stroke: it loses only points that lie within a small fraction of a device pixel of
    // the line kept, at either density, which leaves its antialiased edges as they were.
    QPolygonF trail;
    for (int i = 0; i < 300; ++i)
        trail.append(QPointF(50 + 2 * i, 200 + 80 * std::sin(i / 15.0)));
    for (const qreal dpr : {1.0, 2.0}) {
        const QPolygonF fitted = SiteMapPolyline::fitted(trail, QSizeF(700, 400), dpr);
        // At least one point must go, or the distance check below would hold trivially.
        QVERIFY2(fitted.size() < trail.size(), qPrintable(QString::number(fitted.size())));
        for (const QPointF &point : trail) {
            qreal off = std::numeric_limits<qreal>::infinity();
            // The nearest of all segments counts, whichever part of the trail it belongs to;
            // starting from infinity lets the first one set the distance.
            for (qsizetype k = 1; k < fitted.size(); ++k)
                off = std::min(off, distanceToSegment(point, fitted[k - 1], fitted[k]));
            // The limit is in device pixels, so at 2× a point may lie just 0.1 points off the
            // line.
            QVERIFY2(off * dpr <= 0.2, qPrintable(u"%1 device pixels off"_s.arg(off * dpr)));
        }
    }
}

QTEST_MAIN(SiteMapPolylineTest)
#include "tst_polyline.moc"
