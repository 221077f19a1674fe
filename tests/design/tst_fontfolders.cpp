/*
 * Checks which folder SBFont::registerFirstFolderWithFonts() settles on and which files it passes
 * to the font database. The cases build folders in a temporary directory and fill them with real
 * faces copied from the resources or with bytes that are no font. They then compare two things:
 * the returned paths, which tell what was handed over, and the styles the database lists, which
 * tell what it accepted.
 */
#include "design/SBFont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Registered fonts stay for the life of the process, so every case hands over faces no other
// case uses and then looks at what the font database gained.
class FontFoldersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onlyTheFirstFolderWithTtfFilesIsRegistered();
    void upperCaseTtfAndOtfFilesCountAsNoFonts();
    void aFolderOfRejectedTtfFilesEndsTheSearchWithoutAWord();
    void filesAreHandedOverInNameOrderFromOneLevel();

private:
    QString folder(const QString &name) const;
    bool put(const QString &path, const QByteArray &contents) const;
    bool putFace(const QString &face, const QString &path) const;

    QTemporaryDir m_dir;
};

namespace {

bool hasStyle(const QString &family, const QString &style)
{
    // An unknown family has an empty list of styles, so it counts as not having the style.
    return QFontDatabase::styles(family).contains(style);
}

} // namespace

void FontFoldersTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase() leaves out all cases. With the family already present, a style
    // found later would not prove that the call under test had registered it.
    if (QFontDatabase::families().contains(u"Inter"_s))
        QSKIP("Inter is installed on this machine, so registration cannot be observed");
}

QString FontFoldersTest::folder(const QString &name) const
{
    // Creates missing parents too and accepts a folder that already exists. put() and putFace()
    // create no folders, so this has to be called before them.
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name);
}

bool FontFoldersTest::put(const QString &path, const QByteArray &contents) const
{
    QFile file(m_dir.filePath(path));
    // A short write returns fewer bytes than were given, and so counts as a failure like a file
    // that cannot be opened.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A copy of one of the app's own faces.
bool FontFoldersTest::putFace(const QString &face, const QString &path) const
{
    QFile font(u":/Fonts/"_s + face + u".ttf"_s);
    return font.open(QIODevice::ReadOnly) && put(path, font.readAll());
}

void FontFoldersTest::onlyTheFirstFolderWithTtfFilesIsRegistered()
{
    const QString first = folder(u"first"_s);
    const QString second = folder(u"second"_s);
    QVERIFY(putFace(u"Inter-Regular"_s, u"first/Inter-Regular.ttf"_s));
    QVERIFY(putFace(u"Inter-Medium"_s, u"second/Inter-Medium.ttf"_s));

    // The list starts with a folder that does not exist, which must be passed over without ending
    // the search.
    const QStringList handed =
        SBFont::registerFirstFolderWithFonts({m_dir.filePath(u"missing"_s), first, second});

    QCOMPARE(handed, QStringList{first + u"/Inter-Regular.ttf"_s});
    QVERIFY(hasStyle(u"Inter"_s, u"Regular"_s));
    // Both folders hold a valid face, so the missing Medium style shows that the search stopped
    // after the first one.
    QVERIFY(!hasStyle(u"Inter"_s, u"Medium"_s));
}

void FontFoldersTest::upperCaseTtfAndOtfFilesCountAsNoFonts()
{
    const QString other = folder(u"other"_s);
    const QString lower = folder(u"lower"_s);
    // Both files are copies of a working face, so if they are passed over it is for their suffix
    // and not for their contents.
    QVERIFY(putFace(u"Inter-SemiBold"_s, u"other/Inter-SemiBold.TTF"_s));
    QVERIFY(putFace(u"Inter-SemiBold"_s, u"other/Inter-SemiBold.otf"_s));
    QVERIFY(putFace(u"InterDisplay-Medium"_s, u"lower/InterDisplay-Medium.ttf"_s));

    const QStringList handed = SBFont::registerFirstFolderWithFonts({other, lower});

    QCOMPARE(handed, QStringList{lower + u"/InterDisplay-Medium.ttf"_s});
    QVERIFY(hasStyle(u"Inter Display"_s, u"Medium"_s));
    QVERIFY(!hasStyle(u"Inter"_s, u"SemiBold"_s));
}

void FontFoldersTest::aFolderOfRejectedTtfFilesEndsTheSearchWithoutAWord()
{
    const QString broken = folder(u"broken"_s);
    const QString good = folder(u"good"_s);
    QVERIFY(put(u"broken/Broken.ttf"_s, "not a font"));
    QVERIFY(putFace(u"InterDisplay-SemiBold"_s, u"good/InterDisplay-SemiBold.ttf"_s));
    // Turns any warning logged during the rest of this case into a failure, so it has to come
    // before the call.
    QTest::failOnWarning(QRegularExpression(u".*"_s));

    const QStringList handed = SBFont::registerFirstFolderWithFonts({broken, good});

    // The broken file is still reported as handed over although the database gained nothing from
    // it. One file with the right suffix is enough to settle on a folder, and the good one after
    // it is never tried.
    QCOMPARE(handed, QStringList{broken + u"/Broken.ttf"_s});
    QVERIFY(!hasStyle(u"Inter Display"_s, u"SemiBold"_s));
}

void FontFoldersTest::filesAreHandedOverInNameOrderFromOneLevel()
{
    const QString fonts = folder(u"fonts"_s);
    folder(u"fonts/nested"_s);
    // b.ttf is written before a.ttf, so the expected order cannot come from the order of creation.
    // The contents are no fonts, as only the returned list matters here.
    QVERIFY(put(u"fonts/b.ttf"_s, "b"));
    QVERIFY(put(u"fonts/a.ttf"_s, "a"));
    QVERIFY(put(u"fonts/notes.txt"_s, "notes"));
    // Neither this file, one level down, nor the text file above may appear in the result.
    QVERIFY(put(u"fonts/nested/c.ttf"_s, "c"));

    QCOMPARE(SBFont::registerFirstFolderWithFonts({fonts}),
             (QStringList{fonts + u"/a.ttf"_s, fonts + u"/b.ttf"_s}));
}

QTEST_MAIN(FontFoldersTest)
#include "tst_fontfolders.moc"
