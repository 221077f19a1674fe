/*
 * Renders symbols through Icons at fixed sizes and inspects the resulting pixels, so a wrong tint,
 * a blank picture or a wrong pixel density shows up as a failed comparison. The data function
 * feeds symbol and density pairs to the colour test, while the remaining tests call Icons
 * directly. No state passes from one test to another.
 */
#include "design/Icons.h"
#include "design/SB.h"
#include "model/Section.h"

#include <QImage>
#include <QTest>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

class IconsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySymbolIsDrawnInTheRequestedColour_data();
    void everySymbolIsDrawnInTheRequestedColour();
    void everySidebarSymbolHasAPicture();
    void anUnknownSymbolHasNoPicture();
    void anIconCarriesItsOwnDoubleDensityPixmap();
};

namespace {

// The sidebar's, the launch button's and the tray's symbols.
const QString symbols[] = {
    u"house"_s,
    u"scope"_s,
    u"clock.arrow.circlepath"_s,
    u"video"_s,
    u"slider.horizontal.3"_s,
    u"paperplane.fill"_s,
    u"exclamationmark.shield.fill"_s,
    u"dot.radiowaves.left.and.right"_s,
    u"shield.lefthalf.filled"_s,
};

} // namespace

void IconsTest::everySymbolIsDrawnInTheRequestedColour_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<qreal>("devicePixelRatio");
    // Nine symbols at two densities give 18 rows, named like "house@2x".
    for (const QString &symbol : symbols) {
        for (const qreal devicePixelRatio : {1.0, 2.0})
            QTest::addRow("%s@%gx", qPrintable(symbol), devicePixelRatio)
                << symbol << devicePixelRatio;
    }
}

void IconsTest::everySymbolIsDrawnInTheRequestedColour()
{
    QFETCH(QString, symbol);
    QFETCH(qreal, devicePixelRatio);
    const QPixmap pixmap = Icons::pixmap(symbol, QSizeF(18, 18), SB::dTeal, devicePixelRatio);

    QCOMPARE(pixmap.devicePixelRatio(), devicePixelRatio);
    // The pixmap's size counts device pixels: 18×18 at ratio 2 must be 36×36, still shown as 18×18
    // on screen.
    QCOMPARE(pixmap.size(), QSize(18, 18) * devicePixelRatio);
    // Thin strokes at 1× may not cover any pixel fully; what covers most of one is the colour.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                ++clear;
            // Fainter edge pixels are left out because un-premultiplying them loses colour
            // precision. At alpha 128 one stored step is already about two levels of colour, hence
            // the tolerance of 2.
            if (qAlpha(pixel) >= 128) {
                ++inked;
                QVERIFY2(std::abs(qRed(pixel) - SB::dTeal.red()) <= 2
                             && std::abs(qGreen(pixel) - SB::dTeal.green()) <= 2
                             && std::abs(qBlue(pixel) - SB::dTeal.blue()) <= 2,
                         qPrintable(QColor(pixel).name()));
            }
        }
    }
    // Both counts are needed: a blank picture would pass the colour loop unchecked, and a filled
    // square would pass it as well.
    QVERIFY(inked > 0);
    QVERIFY(clear > 0);
}

void IconsTest::everySidebarSymbolHasAPicture()
{
    // Going through allCases means a section added there is checked without touching this test.
    for (const Section section : allCases<Section>())
        QVERIFY2(!Icons::pixmap(icon(section), QSizeF(18, 18), SB::dLabel, 1.0).isNull(),
                 qPrintable(icon(section).toString()));
}

void IconsTest::anUnknownSymbolHasNoPicture()
{
    QVERIFY(Icons::pixmap(u"no.such.symbol", QSizeF(18, 18), SB::ink, 1.0).isNull());
    QVERIFY(Icons::icon(u"no.such.symbol", SB::ink).isNull());
}

// A QIcon scaling its 1× pixmap up would be blurred on a double-density screen.
void IconsTest::anIconCarriesItsOwnDoubleDensityPixmap()
{
    const QIcon icon = Icons::icon(u"paperplane.fill", SB::dTitle);
    const QPixmap sharp = Icons::pixmap(u"paperplane.fill", QSizeF(16, 16), SB::dTitle, 2.0);
    // Ratio 2 on a 16×16 request yields 32×32 device pixels, compared pixel for pixel with a
    // direct rendering.
    QCOMPARE(icon.pixmap(QSize(16, 16), 2.0).toImage(), sharp.toImage());
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage(),
             Icons::pixmap(u"paperplane.fill", QSizeF(16, 16), SB::dTitle, 1.0).toImage());
}

QTEST_MAIN(IconsTest)
#include "tst_icons.moc"
