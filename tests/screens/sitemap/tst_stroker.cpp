#include "screens/sitemap/SiteMapStroker.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor ground(14, 27, 48);
const QColor ink(190, 160, 255);
constexpr qreal penWidth = 1.8;
constexpr qreal opacity = 0.55;

QPen solidPen()
{
    return QPen(ink, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen dashedPen(qreal offset = 0)
{
    QPen pen(ink, penWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setDashPattern({4 / penWidth, 4 / penWidth});
    pen.setDashOffset(offset);
    return pen;
}

QImage canvas(qreal devicePixelRatio)
{
    QImage image(QSize(240, 160) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(ground);
    return image;
}

QImage strokedByQt(const QPolygonF &line, const QPen &pen, qreal devicePixelRatio)
{
    QImage image = canvas(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setPen(pen);
    painter.drawPolyline(line);
    return image;
}

QImage strokedHere(SiteMapStroker &stroker, const QPolygonF &line, const QPen &pen,
                   qreal devicePixelRatio)
{
    QImage image = canvas(devicePixelRatio);
    stroker.stroke(image, line, pen, opacity);
    return image;
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// How two pictures differ: the pixels either inks, the largest difference of a channel, and
// how many pixels differ by more than a fifth of what the stroke can change.
struct Difference {
    int inked = 0;
    int largest = 0;
    int far = 0;
};

Difference difference(const QImage &a, const QImage &b)
{
    const QRgb plain = ground.rgba();
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            d.inked += p != plain || q != plain ? 1 : 0;
            const int channel = channelDifference(p, q);
            d.largest = std::max(d.largest, channel);
            d.far += channel > 0.2 * opacity * 255 ? 1 : 0;
        }
    }
    return d;
}

QPolygonF zigZag()
{
    QPolygonF line;
    for (int i = 0; i <= 12; ++i)
        line.append(QPointF(12 + 18 * i, i % 2 ? 40 : 120));
    return line;
}

// A loop that crosses itself twice, sampled finely, as a recorded path is.
QPolygonF figureOfEight()
{
    QPolygonF line;
    for (int i = 0; i <= 400; ++i) {
        const qreal t = 2 * M_PI * i / 400;
        line.append(QPointF(120 + 100 * std::sin(t), 80 + 60 * std::sin(t) * std::cos(t)));
    }
    return line;
}

} // namespace

class SiteMapStrokerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStrokeIsQtsRoundCappedStroke_data();
    void aStrokeIsQtsRoundCappedStroke();
    void eachStrokeStartsFromAClearCoverage();
    void pointsFarOffOrNotFiniteDrawOnlyWhatTheImageShows();
};

void SiteMapStrokerTest::aStrokeIsQtsRoundCappedStroke_data()
{
    QTest::addColumn<QPolygonF>("line");
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<qreal>("devicePixelRatio");
    const QPolygonF diagonal{{10, 150}, {230, 12}};
    const QPolygonF level{{10, 80.5}, {230, 80.5}};
    for (const qreal dpr : {1.0, 2.0}) {
        const QString at = dpr == 1 ? u" at 1×"_s : u" at 2×"_s;
        const auto row = [&](const QString &name, const QPolygonF &line, const QPen &pen) {
            // The line's points are in the canvas's logical points at every density.
            QTest::newRow(qPrintable(name + at)) << line << pen << dpr;
        };
        row(u"a solid diagonal"_s, diagonal, solidPen());
        row(u"a solid level line between pixel rows"_s, level, solidPen());
        row(u"a solid zig-zag with sharp corners"_s, zigZag(), solidPen());
        row(u"a solid figure of eight, crossing itself"_s, figureOfEight(), solidPen());
        row(u"a dashed diagonal"_s, diagonal, dashedPen());
        row(u"a dashed zig-zag, dashes bending at corners"_s, zigZag(), dashedPen());
        row(u"a dashed figure of eight"_s, figureOfEight(), dashedPen());
        row(u"a dashed line starting into its pattern"_s, zigZag(), dashedPen(1.5));
    }
}

void SiteMapStrokerTest::aStrokeIsQtsRoundCappedStroke()
{
    QFETCH(QPolygonF, line);
    QFETCH(QPen, pen);
    QFETCH(qreal, devicePixelRatio);
    SiteMapStroker stroker;
    const QImage here = strokedHere(stroker, line, pen, devicePixelRatio);
    const QImage qt = strokedByQt(line, pen, devicePixelRatio);
    const Difference d = difference(here, qt);

    // Only the shading of the rims differs: a dash out of step, a wrong width, a cap or join
    // missing or a crossing laid down twice would differ by far more, over many pixels.
    QVERIFY2(d.inked > 300, qPrintable(QString::number(d.inked)));
    QVERIFY2(d.largest <= 0.4 * opacity * 255, qPrintable(QString::number(d.largest)));
    QVERIFY2(d.far <= d.inked / 100, qPrintable(u"%1 of %2"_s.arg(d.far).arg(d.inked)));
}

void SiteMapStrokerTest::eachStrokeStartsFromAClearCoverage()
{
    // A stroker reused for another line leaves nothing of the last one in the next picture.
    SiteMapStroker used;
    strokedHere(used, figureOfEight(), solidPen(), 1);
    strokedHere(used, zigZag(), dashedPen(), 2);
    SiteMapStroker fresh;
    QCOMPARE(strokedHere(used, QPolygonF{{10, 150}, {230, 12}}, solidPen(), 1),
             strokedHere(fresh, QPolygonF{{10, 150}, {230, 12}}, solidPen(), 1));
}

void SiteMapStrokerTest::pointsFarOffOrNotFiniteDrawOnlyWhatTheImageShows()
{
    // A dashed line from far beyond the image walks only the part that crosses it; a point
    // that is not a number leaves out its two segments and no more.
    constexpr qreal far = 1e12;
    constexpr qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const QPolygonF line{{-far, 40}, {far, 40}, {nan, nan}, {20, 120}, {220, 120}};
    SiteMapStroker stroker;
    const QImage image = strokedHere(stroker, line, dashedPen(), 1);
    const auto inkedAlong = [&](int y) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != ground.rgba() ? 1 : 0;
        return inked;
    };
    // Dashes and gaps of four points each, their caps reaching into the gaps.
    QVERIFY2(inkedAlong(40) > image.width() / 2 && inkedAlong(40) < image.width(),
             qPrintable(QString::number(inkedAlong(40))));
    QVERIFY2(inkedAlong(120) > 100 && inkedAlong(120) < 200,
             qPrintable(QString::number(inkedAlong(120))));
    QCOMPARE(inkedAlong(80), 0);
}

QTEST_MAIN(SiteMapStrokerTest)
#include "tst_stroker.moc"
