#include "design/SBFont.h"

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using SBFont::Weight;

// The start-up registration on a worker thread: a font asked for right after it was begun
// must already be the bundled face, never a stand-in chosen while the files were still
// being read.
class FontsBackgroundTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theFirstFontsAskedForAreTheBundledFaces_data();
    void theFirstFontsAskedForAreTheBundledFaces();

private:
    QTemporaryDir m_emptyWorkingFolder;
};

void FontsBackgroundTest::initTestCase()
{
    QVERIFY(m_emptyWorkingFolder.isValid());
    QVERIFY(QDir::setCurrent(m_emptyWorkingFolder.path()));
    SBFont::registerBundledInBackground();
}

void FontsBackgroundTest::theFirstFontsAskedForAreTheBundledFaces_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<Weight>("weight");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::newRow("text semibold") << false << Weight::semibold << u"Inter"_s << u"SemiBold"_s;
    QTest::newRow("text regular") << false << Weight::regular << u"Inter"_s << u"Regular"_s;
    QTest::newRow("display medium") << true << Weight::medium << u"Inter Display"_s << u"Medium"_s;
}

void FontsBackgroundTest::theFirstFontsAskedForAreTheBundledFaces()
{
    QFETCH(bool, display);
    QFETCH(Weight, weight);
    QFETCH(QString, family);
    QFETCH(QString, style);
    const QFontInfo info(display ? SBFont::display(15, weight) : SBFont::text(15, weight));
    QCOMPARE(info.family(), family);
    QCOMPARE(info.styleName(), style);
}

QTEST_MAIN(FontsBackgroundTest)
#include "tst_fontsbackground.moc"
