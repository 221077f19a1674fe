/*
 * Tests Metric, a small label above a line made of a value and a unit. Expected widths are
 * computed here from the same kinds of font the widget is expected to use, while colours and
 * baselines are read from the ink in a grabbed image. init() gives each test a new host, make()
 * adds metrics to it at their hinted size, and cleanup() deletes the host together with them.
 */
#include "Probe.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "design/components/Label2.h"
#include "design/components/Metric.h"

#include <QFontMetricsF>
#include <QTest>
#include <QtMath>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The test tables store cells by meta type, which these two column types need.
Q_DECLARE_METATYPE(Surface)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

QFont valueFont()
{
    return SBFont::display(22, SBFont::Weight::medium);
}

QFont unitFont()
{
    return SBFont::text(12, SBFont::Weight::medium);
}

// Measures through TabularText rather than plain font metrics, because the figure's digits are
// expected to share one width.
qreal valueWidth(const QString &value)
{
    return TabularText::width(valueFont(), value);
}

// Scans one-pixel strips from the bottom up and returns the first row holding ink, in image
// coordinates, or -1 if the area has none. An area of height 50 starting at row 0 is searched from
// row 49.
int lowestInkedRow(const QImage &image, const QRect &area)
{
    for (int y = area.bottom(); y >= area.top(); --y) {
        if (!Probe::inked(image, QRect(area.left(), y, area.width(), 1)).isEmpty())
            return y;
    }
    return -1;
}

} // namespace

class MetricTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theFigureIsAsWideAsValueAndUnitWithNoGapWhenTheUnitIsEmpty_data();
    void theFigureIsAsWideAsValueAndUnitWithNoGapWhenTheUnitIsEmpty();
    void digitsAreMonospacedSoChangingFiguresKeepTheirWidth();
    void aTintColoursTheValueAndNeverTheUnit_data();
    void aTintColoursTheValueAndNeverTheUnit();
    void valueAndUnitShareABaselineUnderTheLabel();
    void anUnchangedValueOrTintSchedulesNoRepaint();

private:
    Metric *make(const QString &value, const QString &unit, Surface surface = Surface::light);

    // Owns the metrics that make() returns, so their pointers are good only until cleanup().
    std::unique_ptr<QWidget> m_host;
};

void MetricTest::initTestCase()
{
    SBFont::registerBundled();
}

void MetricTest::init()
{
    m_host = std::make_unique<QWidget>();
}

void MetricTest::cleanup()
{
    m_host.reset();
}

Metric *MetricTest::make(const QString &value, const QString &unit, Surface surface)
{
    // A label narrower than any value, so the value line decides the width.
    auto *metric = new Metric(u"Up"_s, value, unit, surface, m_host.get());
    metric->resize(metric->sizeHint());
    return metric;
}

// Widths are worked out while the table is filled, which Qt Test does after initTestCase, so the
// fonts are registered by then. A value of 40.2 with a unit of 11.5 gives 40.2 + 3 + 11.5 = 54.7,
// rounded up to 55. Without a unit the gap of 3 goes too, leaving 41.
void MetricTest::theFigureIsAsWideAsValueAndUnitWithNoGapWhenTheUnitIsEmpty_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("width");
    QTest::newRow("no unit") << u"1:42"_s << QString() << qCeil(valueWidth(u"1:42"_s));
    QTest::newRow("unit") << u"15.2"_s << u"m"_s
                          << qCeil(valueWidth(u"15.2"_s) + 3
                                   + QFontMetricsF(unitFont()).horizontalAdvance(u"m"_s));
    QTest::newRow("longer unit") << u"12"_s << u"km/h"_s
                                 << qCeil(valueWidth(u"12"_s) + 3
                                          + QFontMetricsF(unitFont()).horizontalAdvance(u"km/h"_s));
}

void MetricTest::theFigureIsAsWideAsValueAndUnitWithNoGapWhenTheUnitIsEmpty()
{
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(int, width);
    Metric *metric = make(value, unit);
    QCOMPARE(metric->sizeHint().width(), width);
    QVERIFY(Probe::painted(Probe::grab(metric)).right() < width);
    if (unit.isEmpty()) {
        // The value's own glyphs reach (nearly) to the end: no gap is kept for a unit.
        QVERIFY(Probe::painted(Probe::grab(metric)).right() >= width - 3);
    }
}

// In a proportional font a 1 is often narrower than an 8 or a 0. Both pairs keep the same
// punctuation and number of digits, so a difference could come only from the digits.
void MetricTest::digitsAreMonospacedSoChangingFiguresKeepTheirWidth()
{
    QCOMPARE(make(u"11.1"_s, u"m"_s)->sizeHint(), make(u"88.8"_s, u"m"_s)->sizeHint());
    QCOMPARE(make(u"1:11"_s, QString())->sizeHint(), make(u"0:00"_s, QString())->sizeHint());
}

void MetricTest::aTintColoursTheValueAndNeverTheUnit_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<std::optional<QColor>>("tint");
    QTest::addColumn<QColor>("valueColour");
    QTest::addColumn<QColor>("unitColour");
    // A typed empty optional, because the cell must have exactly the column's type.
    const std::optional<QColor> none;
    QTest::newRow("light") << Surface::light << none << SB::ink << SB::muted;
    QTest::newRow("light, tinted")
        << Surface::light << std::optional(SB::caution) << SB::caution << SB::muted;
    QTest::newRow("dark") << Surface::dark << none << SB::dTitle << SB::dBody;
    QTest::newRow("dark, tinted") << Surface::dark << std::optional(SB::lilac) << SB::lilac
                                  << SB::dBody;
}

void MetricTest::aTintColoursTheValueAndNeverTheUnit()
{
    QFETCH(Surface, surface);
    QFETCH(std::optional<QColor>, tint);
    QFETCH(QColor, valueColour);
    QFETCH(QColor, unitColour);
    Metric *metric = make(u"48"_s, u"km"_s, surface);
    metric->setTint(tint);
    const QImage image = Probe::grab(metric);
    // The value line starts below the label, so beginning here keeps the label's ink out of both
    // samples.
    const int top = metric->findChild<Label2 *>()->height();
    // Rounded down to stay within the value. For a width of 27.6 the value sample covers columns 0
    // to 26 and the unit sample starts at 30, just before the unit's own start at 30.6.
    const int valueRight = qFloor(valueWidth(u"48"_s));
    const QList<QColor> value = Probe::inked(image, QRect(0, top, valueRight, 100));
    const QList<QColor> unit = Probe::inked(image, QRect(valueRight + 3, top, 100, 100));
    // Without ink the loops below would pass having compared nothing.
    QVERIFY(!value.isEmpty() && !unit.isEmpty());
    for (const QColor &c : value)
        QVERIFY2(Probe::near(c, valueColour, 3), qPrintable(c.name()));
    for (const QColor &c : unit)
        QVERIFY2(Probe::near(c, unitColour, 3), qPrintable(c.name()));
}

void MetricTest::valueAndUnitShareABaselineUnderTheLabel()
{
    // Neither "48" nor "km" reaches below the baseline.
    Metric *metric = make(u"48"_s, u"km"_s);
    const QImage image = Probe::grab(metric);
    const auto *label = metric->findChild<Label2 *>();
    QCOMPARE(label->geometry().topLeft(), QPoint(0, 0));
    const int valueRight = qFloor(valueWidth(u"48"_s));
    // The label lies within this area too, but the search from the bottom meets the value first.
    const int valueBaseline = lowestInkedRow(image, QRect(0, 0, valueRight, image.height()));
    const int unitBaseline =
        lowestInkedRow(image, QRect(valueRight + 3, 0, image.width(), image.height()));
    QVERIFY(valueBaseline > label->height());
    // One row of slack allows for round shapes such as the 8, which may dip slightly below the
    // baseline.
    QVERIFY2(qAbs(valueBaseline - unitBaseline) <= 1,
             qPrintable(u"value %1, unit %2"_s.arg(valueBaseline).arg(unitBaseline)));
}

void MetricTest::anUnchangedValueOrTintSchedulesNoRepaint()
{
    Metric *metric = make(u"82"_s, u"%"_s);
    metric->setTint(SB::teal);
    m_host->resize(200, 100);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    // Handles paints still pending from showing the window, so that the counter created next
    // starts from a settled widget.
    QCoreApplication::processEvents();
    Probe::PaintCounter paints(m_host.get());

    metric->setValue(u"82"_s);
    metric->setUnit(u"%"_s);
    metric->setTint(SB::teal);
    // An update is delivered through the event loop, so a repaint wrongly asked for needs this
    // time to arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(paints.count(), 0);

    // A real change must be counted, which shows that the zero above did not come from a counter
    // that sees nothing.
    metric->setValue(u"81"_s);
    QTRY_VERIFY(paints.count() > 0);
}

QTEST_MAIN(MetricTest)
#include "tst_metric.moc"
