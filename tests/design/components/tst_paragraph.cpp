/*
 * Compares the heights and size hints of a Paragraph that has already been used with earlier
 * answers or with those of a newly made one. A new paragraph has nothing kept yet, so it serves as
 * the yardstick. Both come from make(), which fixes the face and colour and leaves only the text
 * to vary.
 */
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Paragraph.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Paragraph keeps the heights it has worked out; whatever it keeps must never outlive the text
// or the measure it was worked out for.
class ParagraphTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theHeightFollowsTheTextWhenItChanges();
    void theHeightFollowsANewMeasure();
    void heightsAreTheSameHoweverManyWidthsWereAskedFor();

private:
    static std::unique_ptr<Paragraph> make(const QString &text);
};

namespace {

const QString shortText = u"Family and friends you've added are ignored."_s;
const QString longText = u"UniFi Protect face and person detection. Family and friends you've "
                         u"added are ignored, and so is anyone you have told it about."_s;

} // namespace

void ParagraphTest::initTestCase()
{
    SBFont::registerBundled();
}

std::unique_ptr<Paragraph> ParagraphTest::make(const QString &text)
{
    return std::make_unique<Paragraph>(text, SBFont::text(13), SB::body, 2, nullptr);
}

void ParagraphTest::theHeightFollowsTheTextWhenItChanges()
{
    const auto paragraph = make(shortText);
    // Height and hint are asked for before the text changes; otherwise nothing would have been
    // kept that could go stale.
    const int oneLine = paragraph->heightForWidth(400);
    const QSize shortHint = paragraph->sizeHint();
    paragraph->setText(longText);
    QVERIFY(paragraph->heightForWidth(400) > oneLine);
    QVERIFY(paragraph->sizeHint() != shortHint);
    paragraph->setText(shortText);
    QCOMPARE(paragraph->heightForWidth(400), oneLine);
    QCOMPARE(paragraph->sizeHint(), shortHint);
}

void ParagraphTest::theHeightFollowsANewMeasure()
{
    const auto paragraph = make(longText);
    const int wide = paragraph->heightForWidth(2000);
    paragraph->setMaximumTextWidth(200);
    // The width asked for is 2000 both times, so only the new maximum can make the difference: the
    // text now wraps at 200, as a new paragraph does when asked for 200.
    QVERIFY(paragraph->heightForWidth(2000) > wide);
    QCOMPARE(paragraph->heightForWidth(2000), make(longText)->heightForWidth(200));
}

void ParagraphTest::heightsAreTheSameHoweverManyWidthsWereAskedFor()
{
    const auto asked = make(longText);
    for (int width = 60; width <= 900; width += 40)
        asked->heightForWidth(width);
    // Both loops visit the same 22 widths, 60, 100 and so on up to 900. Going back down checks the
    // first width last, after all the others have been asked for.
    for (int width = 900; width >= 60; width -= 40)
        QCOMPARE(asked->heightForWidth(width), make(longText)->heightForWidth(width));
}

QTEST_MAIN(ParagraphTest)
#include "tst_paragraph.moc"
