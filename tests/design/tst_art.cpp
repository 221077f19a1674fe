/*
 * Checks how Art finds, decodes and caches pictures, using single-colour files written to a
 * temporary working folder. The colour of a result tells which file was chosen, and its size tells
 * how far a JPEG was reduced while decoding. initTestCase() makes the temporary folder the current
 * directory, so that put() and the lookup meet in the same Resources/Art folder. Several cases
 * overwrite or remove a file after the first load; a correct second answer can then only come from
 * memory.
 */
#include "design/Art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

// The test's resources hold a red "before-working-folder.png" and a green
// "folder-before-extension.jpg" under :/Art. The artwork cache lasts for the process, so every
// case asks for names of its own.
class ArtTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void thePngWinsOverTheJpgInOneFolder();
    void theAppsResourcesComeBeforeTheWorkingFolder_data();
    void theAppsResourcesComeBeforeTheWorkingFolder();
    void aNameOnlyInTheWorkingFolderIsFound_data();
    void aNameOnlyInTheWorkingFolderIsFound();
    void aFoundPictureIsReadFromDiskOnce();
    void aMissingPictureIsSearchedForAgain();
    void namesThatCouldLeaveTheArtworkFolderAreMissing_data();
    void namesThatCouldLeaveTheArtworkFolderAreMissing();
    void aJpegIsDecodedAtTheSmallestScaleThatStillCoversThePixels_data();
    void aJpegIsDecodedAtTheSmallestScaleThatStillCoversThePixels();
    void aPngComesWholeWhateverThePixels();
    void aPngBesideAJpegStillWinsWhenLessIsAskedFor();
    void aPictureAlreadyLoadedWholeIsNotDecodedAgainSmaller();
    void aReducedPictureIsReadFromDiskOnce();
    void aPrefetchedPictureIsTheOneALaterCallGets_data();
    void aPrefetchedPictureIsTheOneALaterCallGets();
    void aPrefetchOfAMissingPictureLeavesItMissing();
    void theLoadedBytesCountReducedPicturesToo();

private:
    // Writes a picture of one colour (8 × 8 unless given), its format following the suffix.
    bool put(const QString &path, QColor color, QSize size = {8, 8}) const;

    QTemporaryDir m_workingFolder;
};

namespace {

const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

// JPEG shifts colours a little.
bool isColored(const QImage &image, QColor color)
{
    // The picture has one colour throughout, so its centre stands for all of it. A null image
    // gives an invalid colour with all channels 0, which matches none of the three test colours.
    const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
    // Red, green and blue differ from one another by 255 in two channels, so a tolerance below 16
    // absorbs the JPEG loss without confusing them.
    return std::abs(seen.red() - color.red()) < 16 && std::abs(seen.green() - color.green()) < 16
           && std::abs(seen.blue() - color.blue()) < 16;
}

} // namespace

void ArtTest::initTestCase()
{
    QVERIFY(m_workingFolder.isValid());
    // Saving a picture does not create folders, so the sub folder that some of the refused names
    // point into is made here along with its parents.
    QVERIFY(QDir(m_workingFolder.path()).mkpath(u"Resources/Art/sub"_s));
    QVERIFY(QDir::setCurrent(m_workingFolder.path()));
}

bool ArtTest::put(const QString &path, QColor color, QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // Quality 100 keeps the colours of a JPEG close enough for isColored().
    return image.save(m_workingFolder.filePath(path), nullptr, 100);
}

void ArtTest::thePngWinsOverTheJpgInOneFolder()
{
    // Both files are in place before the first lookup, so a red result can only mean that the PNG
    // was preferred.
    QVERIFY(put(u"Resources/Art/both.jpg"_s, blue));
    QVERIFY(put(u"Resources/Art/both.png"_s, red));
    QVERIFY(isColored(Art::image(u"both"_s), red));
}

void ArtTest::theAppsResourcesComeBeforeTheWorkingFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("inResources");
    QTest::newRow("same extension") << u"before-working-folder"_s << red;
    // The resources hold only a JPEG of this name and the working folder only a PNG. Green
    // therefore shows that the folder is decided before the extension.
    QTest::newRow("a jpg before a png") << u"folder-before-extension"_s << green;
}

void ArtTest::theAppsResourcesComeBeforeTheWorkingFolder()
{
    QFETCH(QString, name);
    QFETCH(QColor, inResources);
    QVERIFY(put(u"Resources/Art/"_s + name + u".png"_s, blue));
    QVERIFY(isColored(Art::image(name), inResources));
}

void ArtTest::aNameOnlyInTheWorkingFolderIsFound_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << u"only-here.png"_s;
    QTest::newRow("jpg") << u"only-here-too.jpg"_s;
}

void ArtTest::aNameOnlyInTheWorkingFolderIsFound()
{
    QFETCH(QString, file);
    QVERIFY(put(u"Resources/Art/"_s + file, blue));
    // Art::image() takes the name without its extension: "only-here.png" is asked for as
    // "only-here".
    QVERIFY(isColored(Art::image(QFileInfo(file).completeBaseName()), blue));
}

void ArtTest::aFoundPictureIsReadFromDiskOnce()
{
    QVERIFY(put(u"Resources/Art/kept.png"_s, blue));
    QVERIFY(isColored(Art::image(u"kept"_s), blue));

    // The file on disk is red from here on, yet blue is still expected, both now and after the
    // file is gone.
    QVERIFY(put(u"Resources/Art/kept.png"_s, red));
    QVERIFY(isColored(Art::image(u"kept"_s), blue));
    QVERIFY(QFile::remove(m_workingFolder.filePath(u"Resources/Art/kept.png"_s)));
    QVERIFY(isColored(Art::image(u"kept"_s), blue));
}

void ArtTest::aMissingPictureIsSearchedForAgain()
{
    // This first miss must not be remembered, or the file written next would stay unseen for the
    // rest of the process.
    QVERIFY(Art::image(u"later"_s).isNull());
    QVERIFY(put(u"Resources/Art/later.jpg"_s, green));
    QVERIFY(isColored(Art::image(u"later"_s), green));
}

void ArtTest::namesThatCouldLeaveTheArtworkFolderAreMissing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileItWouldReach");
    // Each row pairs a name with the file it would lead to if ".png" were simply appended to it
    // inside the artwork folder. "sub/../inner", for example, would arrive at
    // Resources/Art/inner.png.
    QTest::newRow("empty") << QString() << u"Resources/Art/.png"_s;
    QTest::newRow("parent folder") << u"../escape"_s << u"Resources/escape.png"_s;
    QTest::newRow("dots inside") << u"sub/../inner"_s << u"Resources/Art/inner.png"_s;
    QTest::newRow("subfolder") << u"sub/nested"_s << u"Resources/Art/sub/nested.png"_s;
    QTest::newRow("backslash") << u"sub\\slash"_s << u"Resources/Art/sub\\slash.png"_s;
    QTest::newRow("hidden") << u".hidden"_s << u"Resources/Art/.hidden.png"_s;
    QTest::newRow("absolute") << m_workingFolder.filePath(u"absolute"_s) << u"absolute.png"_s;
}

void ArtTest::namesThatCouldLeaveTheArtworkFolderAreMissing()
{
    QFETCH(QString, name);
    QFETCH(QString, fileItWouldReach);
    // The file has to exist, since otherwise a null image would only show that nothing was there
    // and not that the name was refused.
    QVERIFY(put(fileItWouldReach, red));
    QVERIFY(Art::image(name).isNull());
}

namespace {

// Both sides divide evenly by 8, so the reduced sizes are whole numbers: 400 × 200, 200 × 100 and
// 100 × 50.
const QSize whole(800, 400);

} // namespace

void ArtTest::aJpegIsDecodedAtTheSmallestScaleThatStillCoversThePixels_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("half, exactly") << QSize(400, 200) << QSize(400, 200);
    // An eighth is 100 × 50, which covers 60 × 50 because neither side falls short.
    QTest::newRow("an eighth") << QSize(60, 50) << QSize(100, 50);
    // An eighth is only 100 wide, one less than the 101 wanted, so the next larger scale, a
    // quarter, is used.
    QTest::newRow("one pixel past an eighth") << QSize(101, 50) << QSize(200, 100);
    // A quarter is 100 high and misses the 120 wanted, so it takes a half, although the width of
    // 10 would be content with far less.
    QTest::newRow("the height decides") << QSize(10, 120) << QSize(400, 200);
    QTest::newRow("all of it") << whole << whole;
    // A picture is never enlarged: a request beyond its own size gets the 800 × 400 that exist.
    QTest::newRow("more than there is") << QSize(1600, 800) << whole;
    QTest::newRow("no size given") << QSize() << whole;
}

void ArtTest::aJpegIsDecodedAtTheSmallestScaleThatStillCoversThePixels()
{
    QFETCH(QSize, pixels);
    QFETCH(QSize, decoded);
    // The row's tag makes the name unique; with a shared name, a picture cached by an earlier row
    // could answer a later one.
    const QString name = u"scaled-"_s + QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(put(u"Resources/Art/"_s + name + u".jpg"_s, blue, whole));
    const QImage picture = Art::image(name, pixels);
    QCOMPARE(picture.size(), decoded);
    QVERIFY(isColored(picture, blue));
}

void ArtTest::aPngComesWholeWhateverThePixels()
{
    QVERIFY(put(u"Resources/Art/lossless.png"_s, red, whole));
    // Only JPEGs are reduced, so a request for 100 × 50 still gets all 800 × 400 pixels of a PNG.
    QCOMPARE(Art::image(u"lossless"_s, QSize(100, 50)).size(), whole);
}

void ArtTest::aPngBesideAJpegStillWinsWhenLessIsAskedFor()
{
    // The JPEG could be decoded at an eighth, but the preference for the PNG holds even when that
    // means a larger picture than was asked for.
    QVERIFY(put(u"Resources/Art/pair.jpg"_s, blue, whole));
    QVERIFY(put(u"Resources/Art/pair.png"_s, red, whole));
    const QImage picture = Art::image(u"pair"_s, QSize(100, 50));
    QCOMPARE(picture.size(), whole);
    QVERIFY(isColored(picture, red));
}

void ArtTest::aPictureAlreadyLoadedWholeIsNotDecodedAgainSmaller()
{
    QVERIFY(put(u"Resources/Art/whole-first.jpg"_s, green, whole));
    // The order matters: the whole picture must be in the cache before the smaller request, which
    // is then served with it instead of a second decode to 100 × 50.
    QCOMPARE(Art::image(u"whole-first"_s).size(), whole);
    QCOMPARE(Art::image(u"whole-first"_s, QSize(100, 50)).size(), whole);
}

void ArtTest::aReducedPictureIsReadFromDiskOnce()
{
    const QString file = u"Resources/Art/reduced-kept.jpg"_s;
    QVERIFY(put(file, blue, whole));
    QVERIFY(isColored(Art::image(u"reduced-kept"_s, QSize(100, 50)), blue));
    // With the file gone, the second request can only be met by the reduced picture that was kept.
    QVERIFY(QFile::remove(m_workingFolder.filePath(file)));
    const QImage again = Art::image(u"reduced-kept"_s, QSize(100, 50));
    QCOMPARE(again.size(), QSize(100, 50));
    QVERIFY(isColored(again, blue));
}

void ArtTest::aPrefetchedPictureIsTheOneALaterCallGets_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("reduced") << QSize(200, 100);
    QTest::newRow("whole") << QSize();
}

void ArtTest::aPrefetchedPictureIsTheOneALaterCallGets()
{
    QFETCH(QSize, pixels);
    const QString name = u"ahead-"_s + QString::fromLatin1(QTest::currentDataTag());
    const QString file = u"Resources/Art/"_s + name + u".jpg"_s;
    QVERIFY(put(file, green, whole));
    // The callback is given a size and returns the pixels to decode for. It ignores its argument
    // here, and an empty result asks for the whole picture.
    Art::prefetch(name, [pixels](QSize) { return pixels; });
    // What the worker read and decoded is handed out; the file is not read again.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(QFile::remove(m_workingFolder.filePath(file)));
    // The size reported is that of the whole picture, 800 × 400, even in the row where only 200 ×
    // 100 was decoded.
    QCOMPARE(Art::size(name), whole);
    const QImage picture = pixels.isEmpty() ? Art::image(name) : Art::image(name, pixels);
    // 200 × 100 is exactly a quarter of the picture, so the decoded size equals the requested one.
    QCOMPARE(picture.size(), pixels.isEmpty() ? whole : pixels);
    QVERIFY(isColored(picture, green));
}

void ArtTest::aPrefetchOfAMissingPictureLeavesItMissing()
{
    Art::prefetch(u"never-there"_s, [](QSize) { return QSize(100, 50); });
    // Nothing waits for the worker here, so this call may come before, during or after the
    // prefetch and must find nothing in each case.
    QVERIFY(Art::image(u"never-there"_s, QSize(100, 50)).isNull());
    QVERIFY(put(u"Resources/Art/never-there.jpg"_s, red, whole));
    // The failed prefetch must leave no lasting miss behind: once the file exists, it is found and
    // reduced as usual.
    QCOMPARE(Art::image(u"never-there"_s, QSize(100, 50)).size(), QSize(100, 50));
}

void ArtTest::theLoadedBytesCountReducedPicturesToo()
{
    QVERIFY(put(u"Resources/Art/counted.jpg"_s, blue, whole));
    // The cache may already hold pictures from earlier cases, so only the growth is compared.
    const qsizetype before = Art::cachedBytes();
    const QImage picture = Art::image(u"counted"_s, QSize(200, 100));
    QCOMPARE(Art::cachedBytes() - before, picture.sizeInBytes());
}

QTEST_MAIN(ArtTest)
#include "tst_art.moc"
