/*
 * Checks ArtImage by painting it into a clear image and reading single pixels back. initTestCase
 * writes known pictures into a temporary folder and makes that the working folder, so art names
 * resolve to them; this must happen before a test asks for one. Each test then builds an ArtImage
 * under a fresh host, grabs it and compares colours, coverage or size. Points are given in design
 * points and converted by the image's density, so most checks hold on screens of different scale.
 */
#include "Probe.h"
#include "design/Art.h"
#include "design/SB.h"
#include "design/components/ArtImage.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Lets a Mode travel through a QTest data column.
Q_DECLARE_METATYPE(ArtImage::Mode)

namespace {

// 200 × 100: a purple quarter, a blue half and a teal quarter, left to right.
QImage bands()
{
    // A new QImage holds undefined pixels, so the rectangles have to cover it completely: 50 + 100
    // + 50 = 200 columns.
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 50, 100, SB::purple);
    painter.fillRect(50, 0, 100, 100, SB::blue);
    painter.fillRect(150, 0, 50, 100, SB::teal);
    return image;
}

// 100 × 100 of one-pixel columns, purple and teal in turn.
QImage stripes()
{
    QImage image(100, 100, QImage::Format_RGB32);
    // Even columns are purple and odd ones teal, so any scaling down mixes neighbours and shows up
    // as a wrong colour.
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y)
            image.setPixelColor(x, y, x % 2 ? SB::teal : SB::purple);
    }
    return image;
}

// The pixel under a point given in design points, at whatever density the image has.
QColor at(const QImage &image, QPoint point)
{
    const qreal dpr = image.devicePixelRatio();
    // At density 2 the point (25, 25) reads device pixel (50, 50); a fractional position goes to
    // the pixel that contains it.
    return image.pixelColor(qFloor(point.x() * dpr), qFloor(point.y() * dpr));
}

// A rectangle in design points as device pixels, the unit Probe::painted answers in: at density 2,
// (0, 25) sized 100 × 50 becomes (0, 50) sized 200 × 100.
QRect scaled(const QRect &rect, qreal dpr)
{
    return {(QPointF(rect.topLeft()) * dpr).toPoint(), (QSizeF(rect.size()) * dpr).toSize()};
}

} // namespace

class ArtImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void aMissingPictureFillsItsWholeFrameWithNavy3_data();
    void aMissingPictureFillsItsWholeFrameWithNavy3();
    void fillCoversTheFrameAndCropsAboutTheCentre();
    void fitShowsAllOfThePictureCentredAndLeavesTheRestClear();
    void aCornerRadiusRoundsPictureAndPlaceholderAlike_data();
    void aCornerRadiusRoundsPictureAndPlaceholderAlike();
    void theHeightFollowsThePicturesAspect();
    void aPictureThatArrivesLaterIsFoundWhenAskedAgain();
    void atTwiceTheDensityThePictureKeepsItsFullDetail();
    void aLargeJpegIsDecodedOnlyAsFarAsTheFrameShowsIt();

private:
    ArtImage *make(const QString &name, ArtImage::Mode mode, QSize size);
    QString artPath(const QString &name) const;

    QTemporaryDir m_workingFolder;
    // Parent of the widgets from make(), so resetting it deletes them too.
    std::unique_ptr<QWidget> m_host;
};

void ArtImageTest::initTestCase()
{
    // Art looks in the working folder's Resources/Art after the app's own resources.
    QVERIFY(m_workingFolder.isValid());
    QVERIFY(QDir(m_workingFolder.path()).mkpath(u"Resources/Art"_s));
    QVERIFY(QDir::setCurrent(m_workingFolder.path()));
    QVERIFY(bands().save(artPath(u"test-bands"_s)));
    QVERIFY(stripes().save(artPath(u"test-stripes"_s)));
    const QString large = m_workingFolder.filePath(u"Resources/Art/test-bands-large.jpg"_s);
    // Four times the size of the bands in both directions; quality 100 keeps the JPEG's colours
    // close enough to compare.
    QVERIFY(bands().scaled(800, 400).save(large, "jpg", 100));
}

// QTest calls this before each test function and each data row, so no widget carries over from one
// to the next.
void ArtImageTest::init()
{
    m_host = std::make_unique<QWidget>();
}

void ArtImageTest::cleanup()
{
    m_host.reset();
}

QString ArtImageTest::artPath(const QString &name) const
{
    return m_workingFolder.filePath(u"Resources/Art/"_s + name + u".png"_s);
}

// The host owns the result, so callers must not delete it. No layout is involved, and the size
// stays as given.
ArtImage *ArtImageTest::make(const QString &name, ArtImage::Mode mode, QSize size)
{
    auto *art = new ArtImage(name, mode, m_host.get());
    art->resize(size);
    return art;
}

void ArtImageTest::aMissingPictureFillsItsWholeFrameWithNavy3_data()
{
    QTest::addColumn<ArtImage::Mode>("mode");
    QTest::newRow("fit") << ArtImage::Mode::fit;
    QTest::newRow("fill") << ArtImage::Mode::fill;
}

void ArtImageTest::aMissingPictureFillsItsWholeFrameWithNavy3()
{
    QFETCH(ArtImage::Mode, mode);
    const QImage image = Probe::grab(make(u"snapshot-nowhere"_s, mode, QSize(120, 80)));
    QCOMPARE(image.size(), (QSizeF(120, 80) * image.devicePixelRatio()).toSize());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact, since a flat fill involves no scaling. Failing at the first
            // wrong pixel avoids reporting thousands.
            if (image.pixelColor(x, y) != SB::navy3)
                QFAIL(qPrintable(
                    u"(%1, %2) is %3"_s.arg(x).arg(y).arg(image.pixelColor(x, y).name())));
        }
    }
}

void ArtImageTest::fillCoversTheFrameAndCropsAboutTheCentre()
{
    // Scaled to 100 × 50, of which the middle 50 columns are the blue half.
    const QImage image = Probe::grab(make(u"test-bands"_s, ArtImage::Mode::fill, QSize(50, 50)));
    // Blue fills columns 25 to 74 of the scaled picture, exactly the part shown. The points stay 2
    // in from the left and right, where smoothing may blend in a neighbouring band; the top and
    // bottom rows have no such neighbour.
    for (const QPoint p :
         {QPoint(2, 0), QPoint(47, 0), QPoint(25, 25), QPoint(2, 49), QPoint(47, 49)})
        QVERIFY2(Probe::near(at(image, p), SB::blue, 3), qPrintable(at(image, p).name()));
}

void ArtImageTest::fitShowsAllOfThePictureCentredAndLeavesTheRestClear()
{
    // Scaled to 100 × 50, rows 25 to 74.
    const QImage image = Probe::grab(make(u"test-bands"_s, ArtImage::Mode::fit, QSize(100, 100)));
    QCOMPARE(at(image, {50, 10}).alpha(), 0);
    QCOMPARE(at(image, {50, 90}).alpha(), 0);
    // At half size purple ends at column 25 and teal starts at 75, so all three bands are visible
    // only if nothing was cropped.
    QVERIFY(Probe::near(at(image, {5, 50}), SB::purple, 3));
    QVERIFY(Probe::near(at(image, {50, 50}), SB::blue, 3));
    QVERIFY(Probe::near(at(image, {95, 50}), SB::teal, 3));
    QCOMPARE(Probe::painted(image), scaled(QRect(0, 25, 100, 50), image.devicePixelRatio()));
}

void ArtImageTest::aCornerRadiusRoundsPictureAndPlaceholderAlike_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("picture") << u"test-bands"_s;
    QTest::newRow("placeholder") << u"snapshot-nowhere"_s;
}

void ArtImageTest::aCornerRadiusRoundsPictureAndPlaceholderAlike()
{
    QFETCH(QString, name);
    ArtImage *art = make(name, ArtImage::Mode::fill, QSize(64, 40));
    art->setCornerRadius(6);
    const QImage image = Probe::grab(art);
    // The corner pixel lies wholly outside the arc: at density 1 its inner corner (1, 1) is about
    // 7.07 from the arc's centre (6, 6), more than the radius of 6.
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 39), QPoint(63, 39)})
        QCOMPARE(at(image, corner).alpha(), 0);
    for (const QPoint edge : {QPoint(32, 0), QPoint(0, 20), QPoint(63, 20), QPoint(32, 39)})
        QCOMPARE(at(image, edge).alpha(), 255);
    // Where the curve crosses the diagonal, 0.29 of the radius in from the corner, a pixel is
    // partly covered: the edge is smooth.
    const int step = qFloor((1 - M_SQRT1_2) * 6 * image.devicePixelRatio());
    // At density 1 the curve crosses the diagonal at 1.76, inside pixel (1, 1); at density 2 it
    // crosses at 3.51, inside pixel (3, 3).
    const int soft = image.pixelColor(step, step).alpha();
    QVERIFY2(soft > 0 && soft < 255, qPrintable(QString::number(soft)));
}

void ArtImageTest::theHeightFollowsThePicturesAspect()
{
    ArtImage *art = make(u"test-bands"_s, ArtImage::Mode::fit, QSize(10, 10));
    QCOMPARE(art->sizeHint(), QSize(200, 100));
    QVERIFY(art->hasHeightForWidth());
    // The picture is 200 × 100, so a width of 300 gives 300 × 100 / 200 = 150.
    QCOMPARE(art->heightForWidth(300), 150);
    ArtImage *missing = make(u"snapshot-nowhere"_s, ArtImage::Mode::fit, QSize(10, 10));
    // Without a picture there is no aspect to follow.
    QVERIFY(!missing->hasHeightForWidth());
}

void ArtImageTest::aPictureThatArrivesLaterIsFoundWhenAskedAgain()
{
    ArtImage *art = make(u"test-late"_s, ArtImage::Mode::fill, QSize(20, 20));
    // Painting before the file exists makes the lookup miss once, so the test also shows that a
    // miss is not kept for good.
    QCOMPARE(at(Probe::grab(art), {10, 10}), SB::navy3);
    QImage teal(40, 40, QImage::Format_RGB32);
    teal.fill(SB::teal);
    QVERIFY(teal.save(artPath(u"test-late"_s)));
    // The name is the same on purpose: setting it again has to repeat the lookup.
    art->setName(u"test-late"_s);
    QVERIFY(Probe::near(at(Probe::grab(art), {10, 10}), SB::teal, 1));
}

void ArtImageTest::atTwiceTheDensityThePictureKeepsItsFullDetail()
{
    ArtImage *art = make(u"test-stripes"_s, ArtImage::Mode::fill, QSize(50, 50));
    if (art->devicePixelRatioF() < 2)
        QSKIP("needs a screen at twice the density (QT_SCALE_FACTOR=2)");
    const QImage image = Probe::grab(art);
    // 50 points at density 2 make 100 device pixels, the picture's own width, so each stripe gets
    // one pixel column and the parity of x tells its colour.
    QCOMPARE(image.size(), QSize(100, 100));
    for (int x = 10; x < 90; ++x)
        QVERIFY(Probe::near(image.pixelColor(x, 50), x % 2 ? SB::teal : SB::purple, 3));
}

void ArtImageTest::aLargeJpegIsDecodedOnlyAsFarAsTheFrameShowsIt()
{
    ArtImage *art = make(u"test-bands-large"_s, ArtImage::Mode::fill, QSize(100, 50));
    // 800 × 400 decodes at an eighth for 100 × 50 device pixels, at a quarter for 200 × 100.
    const int shown = qRound(100 * art->devicePixelRatioF());
    const int decodedWidth = shown <= 100 ? 100 : 200;
    // Read after the widget is made and before it is painted, so the difference is what painting
    // added. No other test may load this picture, or it would already be in the cache.
    const qsizetype before = Art::cachedBytes();
    const QImage image = Probe::grab(art);
    // Four bytes a pixel: 100 × 50 takes 20,000 bytes and 200 × 100 takes 80,000, against
    // 1,280,000 for the full 800 × 400.
    QCOMPARE(Art::cachedBytes() - before, qsizetype(decodedWidth) * (decodedWidth / 2) * 4);
    // The tolerance is wider than for the PNG pictures because JPEG is lossy.
    QVERIFY(Probe::near(at(image, {10, 25}), SB::purple, 8));
    QVERIFY(Probe::near(at(image, {50, 25}), SB::blue, 8));
    QVERIFY(Probe::near(at(image, {90, 25}), SB::teal, 8));
}

QTEST_MAIN(ArtImageTest)
#include "tst_artimage.moc"
