/*
 * Runs the converter as a separate process and judges it by its exit code and by the file it
 * leaves behind. convert() saves the given picture as a PNG in a temporary folder and passes the
 * tool that path and the path of the JPEG to write. The cases then look for the JPEG under the
 * same name, so each picture needs a name of its own.
 */
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The build step that turns the rendered opaque pictures into the JPEGs the app ships.
class ArtJpegTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void anOpaquePictureBecomesAJpegOfTheSameSize();
    void aPictureWithAnyTransparencyIsRefused_data();
    void aPictureWithAnyTransparencyIsRefused();

private:
    // Returns the tool's exit code, or -1 if the PNG could not be saved or the tool did not finish
    // normally in time.
    int convert(const QImage &picture, const QString &name);

    QString m_tool;
    QTemporaryDir m_dir;
};

void ArtJpegTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tool =
        qEnvironmentVariable("CORVANE_BINARY_DIR") + u"/Resources/Art/artjpeg/corvane-art-jpeg"_s;
    // An unset variable leaves a path that starts at /Resources; the failure message prints the
    // path that was tried.
    QVERIFY2(QFile::exists(m_tool), qPrintable(m_tool));
}

int ArtJpegTest::convert(const QImage &picture, const QString &name)
{
    const QString png = m_dir.filePath(name + u".png"_s);
    if (!picture.save(png))
        return -1;
    QProcess tool;
    tool.start(m_tool, {png, m_dir.filePath(name + u".jpg"_s), u"90"_s});
    if (!tool.waitForFinished())
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

void ArtJpegTest::anOpaquePictureBecomesAJpegOfTheSameSize()
{
    // This format has an alpha channel although each pixel is opaque, so the tool is given a
    // picture that could be transparent but is not.
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(16, 43, 64));
    QCOMPARE(convert(picture, u"opaque"_s), 0);
    QImageReader written(m_dir.filePath(u"opaque.jpg"_s));
    QCOMPARE(written.format(), QByteArray("jpeg"));
    QCOMPARE(written.size(), QSize(64, 48));
}

void ArtJpegTest::aPictureWithAnyTransparencyIsRefused_data()
{
    QTest::addColumn<int>("alpha");
    QTest::newRow("one clear pixel") << 0;
    // Alpha 255 is opaque, so 254 is the smallest departure from it.
    QTest::newRow("one pixel barely see-through") << 254;
}

void ArtJpegTest::aPictureWithAnyTransparencyIsRefused()
{
    QFETCH(int, alpha);
    const QString name = u"clear-"_s + QString::number(alpha);
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(16, 43, 64));
    // In a 64 × 48 picture this is the very last pixel, which a scan that stopped early would
    // miss.
    picture.setPixelColor(63, 47, QColor(16, 43, 64, alpha));
    QVERIFY(convert(picture, name) != 0);
    QVERIFY(!QFile::exists(m_dir.filePath(name + u".jpg"_s)));
}

QTEST_MAIN(ArtJpegTest)
#include "tst_artjpeg.moc"
