/*
 * Measures and draws text through TabularText to show that digits occupy cells of equal width,
 * whatever their natural shape. Widths are compared as numbers, and positions by drawing two
 * strings into images and comparing the pixels right of the first cell. The fonts come from
 * SBFont, whose bundled faces are registered once before the tests run.
 */
#include "design/SBFont.h"
#include "design/TabularText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

using SBFont::Weight;

class TabularTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void figuresOfEqualLengthTakeEqualWidths_data();
    void figuresOfEqualLengthTakeEqualWidths();
    void letterSpacingWidensEveryDigitCell();
    void whatFollowsADigitDoesNotMoveWithIt_data();
    void whatFollowsADigitDoesNotMoveWithIt();
};

namespace {

// Takes the font by value, so the caller's font keeps its own spacing. The amount is in pixels,
// not a percentage.
QFont spaced(QFont font, qreal spacing)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QImage drawn(const QFont &font, QStringView text)
{
    QImage image(160, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, hasInk and the image comparisons
    // would read garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    TabularText::draw(painter, QPointF(4, 36), text);
    return image;
}

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

void TabularTextTest::initTestCase()
{
    SBFont::registerBundled();
    // The point of the cells: Inter's own "1" is much narrower than its "0".
    const QFontMetricsF metrics(SBFont::text(13));
    // Four digits must differ by more than 4 in total, over 1 per digit. If the font's digits were
    // already equally wide, the width tests would pass without proving anything.
    QVERIFY(metrics.horizontalAdvance(u"1111"_s) < metrics.horizontalAdvance(u"0000"_s) - 4);
}

void TabularTextTest::figuresOfEqualLengthTakeEqualWidths_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("narrow");
    QTest::addColumn<QString>("wide");
    QTest::newRow("counter") << SBFont::text(13) << u"1111"_s << u"0000"_s;
    QTest::newRow("time") << SBFont::display(22) << u"11:11"_s << u"08:40"_s;
    QTest::newRow("metric with unit")
        << SBFont::text(12, Weight::semibold) << u"17 km/h"_s << u"94 km/h"_s;
    // Letter spacing is part of the measured width, so a cell has to account for it equally for
    // "1" and "8".
    QTest::newRow("spaced label") << spaced(SBFont::text(9, Weight::semibold), 0.8) << u"CAM 1"_s
                                  << u"CAM 8"_s;
}

void TabularTextTest::figuresOfEqualLengthTakeEqualWidths()
{
    QFETCH(QFont, font);
    QFETCH(QString, narrow);
    QFETCH(QString, wide);
    QCOMPARE(TabularText::width(font, narrow), TabularText::width(font, wide));
}

void TabularTextTest::letterSpacingWidensEveryDigitCell()
{
    const QFont plain = SBFont::text(10, Weight::semibold);
    const qreal widening =
        TabularText::width(spaced(plain, 1.5), u"2024") - TabularText::width(plain, u"2024");
    // Four digits at 1.5 each must add 6; the small tolerance absorbs floating-point rounding.
    QVERIFY2(std::abs(widening - 4 * 1.5) < 0.01, qPrintable(QString::number(widening)));
}

void TabularTextTest::whatFollowsADigitDoesNotMoveWithIt_data()
{
    QTest::addColumn<QString>("narrow");
    QTest::addColumn<QString>("wide");
    QTest::newRow("minutes") << u"1:05"_s << u"8:05"_s;
    QTest::newRow("digits") << u"11"_s << u"41"_s;
    QTest::newRow("unit") << u"1 m"_s << u"0 m"_s;
}

// Everything after the first digit cell is drawn at the same place whichever digit it was.
void TabularTextTest::whatFollowsADigitDoesNotMoveWithIt()
{
    QFETCH(QString, narrow);
    QFETCH(QString, wide);
    const QFont font = SBFont::display(22);
    // The 4 is the x origin used in drawn(). Rounding up and one more pixel keep the first digit's
    // soft edge out: a cell 13.2 wide gives 4 + 14 + 1 = 19.
    const int afterFirstCell = 4 + qCeil(TabularText::width(font, u"0")) + 1;
    const QImage a = drawn(font, narrow);
    const QImage b = drawn(font, wide);
    const QRect rest(afterFirstCell, 0, a.width() - afterFirstCell, a.height());

    // Two empty areas would compare equal, so there must be something to compare.
    QVERIFY(hasInk(a.copy(rest)));
    QCOMPARE(a.copy(rest), b.copy(rest));
    // The whole images must differ, which shows that the first digits really were drawn
    // differently.
    QVERIFY(a != b);
}

QTEST_MAIN(TabularTextTest)
#include "tst_tabulartext.moc"
