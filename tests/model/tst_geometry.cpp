/*
 * Checks that Geometry::bounds gives no box for an empty list and otherwise the smallest box
 * around the points given.
 */
#include "model/Geometry.h"

#include <QTest>

using Geometry::Box;

// QTest keeps column values as meta types, so both types are registered, outside any namespace,
// before the data function uses them.
Q_DECLARE_METATYPE(P)
Q_DECLARE_METATYPE(Box)

class GeometryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noPointsHaveNoBounds();
    void boundsReachTheOutermostPointOnEachSide_data();
    void boundsReachTheOutermostPointOnEachSide();
};

void GeometryTest::noPointsHaveNoBounds()
{
    QVERIFY(!Geometry::bounds({}).has_value());
}

void GeometryTest::boundsReachTheOutermostPointOnEachSide_data()
{
    QTest::addColumn<QList<P>>("points");
    QTest::addColumn<Box>("box");
    QTest::newRow("one point") << QList<P>{{3, -4}} << Box{3, -4, 3, -4};
    // A box lists the smallest x and y, then the largest: here -2, -1, 12 and 20, taken from three
    // different points.
    QTest::newRow("the first point is no corner")
        << QList<P>{{5, 5}, {-2, 9}, {12, -1}, {4, 20}} << Box{-2, -1, 12, 20};
    QTest::newRow("all on one line") << QList<P>{{1, 7}, {6, 7}, {-3, 7}} << Box{-3, 7, 6, 7};
    QTest::newRow("repeated points") << QList<P>{{2, 2}, {8, 3}, {2, 2}, {8, 3}} << Box{2, 2, 8, 3};
}

void GeometryTest::boundsReachTheOutermostPointOnEachSide()
{
    QFETCH(QList<P>, points);
    QFETCH(Box, box);
    const std::optional<Box> bounds = Geometry::bounds(points);
    QVERIFY(bounds.has_value());
    QCOMPARE(*bounds, box);
}

QTEST_GUILESS_MAIN(GeometryTest)
#include "tst_geometry.moc"
