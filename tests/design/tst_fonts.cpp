/*
 * Checks that the fonts made by SBFont::text() and SBFont::display() resolve to the bundled faces,
 * with the right style and pixel size. initTestCase() registers the faces once, before a case
 * makes its first font. The data functions then build the fonts, and the test functions look at
 * them through QFontInfo and QRawFont, which describe the font actually matched and not the one
 * requested.
 */
#include "design/SBFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

using SBFont::Weight;

class FontsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theAppsOwnResourcesSupplyAllFiveFaces();
    void weightsPickTheirFaces_data();
    void weightsPickTheirFaces();
    void aDesignPointIsOneLogicalPixel_data();
    void aDesignPointIsOneLogicalPixel();

private:
    // Serves as the current directory for the whole run, so it is a member and is removed only
    // with the test object.
    QTemporaryDir m_emptyWorkingFolder;
};

void FontsTest::initTestCase()
{
    // With nothing under the working folder, the faces can only come from the resources.
    QVERIFY(m_emptyWorkingFolder.isValid());
    QVERIFY(QDir::setCurrent(m_emptyWorkingFolder.path()));
    SBFont::registerBundled();
}

void FontsTest::theAppsOwnResourcesSupplyAllFiveFaces()
{
    QStringList text = QFontDatabase::styles(u"Inter"_s);
    QStringList display = QFontDatabase::styles(u"Inter Display"_s);
    // Sorting makes the comparison independent of the order in which the database lists the
    // styles.
    text.sort();
    display.sort();
    // The lists must match exactly, so an extra style fails just as a missing one does: three here
    // and two below make the five faces.
    QCOMPARE(text, (QStringList{u"Medium"_s, u"Regular"_s, u"SemiBold"_s}));
    QCOMPARE(display, (QStringList{u"Medium"_s, u"SemiBold"_s}));
}

void FontsTest::weightsPickTheirFaces_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    const QString text = u"Inter"_s;
    const QString display = u"Inter Display"_s;
    QTest::newRow("text regular") << SBFont::text(13) << text << u"Regular"_s;
    QTest::newRow("text medium") << SBFont::text(13, Weight::medium) << text << u"Medium"_s;
    QTest::newRow("text semibold") << SBFont::text(13, Weight::semibold) << text << u"SemiBold"_s;
    // There is no bold face among the five, so bold text is expected to come out as SemiBold.
    QTest::newRow("text bold") << SBFont::text(13, Weight::bold) << text << u"SemiBold"_s;
    // The display family has no Regular face, so this weight is expected to land on Medium, the
    // same face that display() gives when no weight is named.
    QTest::newRow("display regular")
        << SBFont::display(22, Weight::regular) << display << u"Medium"_s;
    QTest::newRow("display medium") << SBFont::display(22) << display << u"Medium"_s;
    QTest::newRow("display semibold")
        << SBFont::display(22, Weight::semibold) << display << u"SemiBold"_s;
    // Bold differs between the families: here it resolves to Medium, while bold text resolves to
    // SemiBold.
    QTest::newRow("display bold") << SBFont::display(22, Weight::bold) << display << u"Medium"_s;
}

void FontsTest::weightsPickTheirFaces()
{
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(QString, style);
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    // The family alone would not tell the weights apart, as all text faces share one family name.
    QCOMPARE(info.styleName(), style);
}

void FontsTest::aDesignPointIsOneLogicalPixel_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<qreal>("size");
    QTest::newRow("smallest label") << SBFont::text(8.5, Weight::semibold) << 8.5;
    QTest::newRow("button") << SBFont::text(13, Weight::semibold) << 13.0;
    QTest::newRow("running text") << SBFont::text(14.5) << 14.5;
    QTest::newRow("figure") << SBFont::display(22) << 22.0;
    QTest::newRow("headline") << SBFont::display(44, Weight::semibold) << 44.0;
}

// Qt 6.4's font database sets every font at a whole number of pixels, so a half size can only
// come out half a pixel off.
void FontsTest::aDesignPointIsOneLogicalPixel()
{
    QFETCH(QFont, font);
    QFETCH(qreal, size);
    const qreal pixels = QRawFont::fromFont(font).pixelSize();
    // A whole size such as 13 must be met exactly, while 14.5 passes as 14, 14.5 or 15.
    if (size == std::floor(size))
        QCOMPARE(pixels, size);
    else
        QVERIFY2(std::abs(pixels - size) <= 0.5, qPrintable(QString::number(pixels)));
}

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
