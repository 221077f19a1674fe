/*
 * Checks the heights a wrapping label from styledText() reports once it has been changed or asked
 * for many widths. The first test applies a change, passed as a function through the data table,
 * to a label that has already answered and to a new one, and expects both to agree. The second
 * puts the same run of widths to two like labels.
 */
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/StyledText.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// A wrapping styled text keeps the heights it has worked out; whatever it keeps must never
// outlive the text, face or margins it was worked out for.
class StyledTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theHeightFollowsAChange_data();
    void theHeightFollowsAChange();
    void heightsAreTheSameHoweverManyWidthsWereAskedFor();
};

namespace {

using Change = std::function<void(QLabel &)>;

const QString shortText = u"Family and friends you've added are ignored."_s;
const QString longText = u"UniFi Protect face and person detection. Family and friends you've "
                         u"added are ignored, and so is anyone you have told it about."_s;
constexpr int width = 300;

// The label is created without a parent, so the returned pointer is its only owner.
std::unique_ptr<QLabel> wrapped(const QString &text)
{
    return std::unique_ptr<QLabel>(
        styledText(text, SBFont::text(13), SB::body, nullptr, Wrap::yes));
}

} // namespace

// Lets a data column carry the function inside a QVariant; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Change)

void StyledTextTest::initTestCase()
{
    SBFont::registerBundled();
}

void StyledTextTest::theHeightFollowsAChange_data()
{
    QTest::addColumn<Change>("change");
    // Each lambda has a type of its own, so it is wrapped in Change to match the column's type.
    QTest::newRow("a longer text") << Change([](QLabel &label) { label.setText(longText); });
    QTest::newRow("a larger face")
        << Change([](QLabel &label) { label.setFont(SBFont::text(22)); });
    // The right margin of 120 leaves 180 of the 300 points for text, while top and bottom add 20
    // to the height.
    QTest::newRow("wider margins")
        << Change([](QLabel &label) { label.setContentsMargins(0, 10, 120, 10); });
}

void StyledTextTest::theHeightFollowsAChange()
{
    QFETCH(Change, change);
    const auto label = wrapped(shortText);
    // Asked before the change, so that there is an earlier height that could wrongly be given
    // again.
    const int before = label->heightForWidth(width);
    change(*label);
    const auto fresh = wrapped(shortText);
    change(*fresh);
    QCOMPARE(label->heightForWidth(width), fresh->heightForWidth(width));
    // Two labels that both ignored the change would still agree, so the height must also have
    // grown.
    QVERIFY(label->heightForWidth(width) > before);
}

void StyledTextTest::heightsAreTheSameHoweverManyWidthsWereAskedFor()
{
    const auto label = wrapped(longText);
    const auto fresh = wrapped(longText);
    for (const int asked : {120, 200, 260, 340, 420, 500, 580})
        QCOMPARE(label->heightForWidth(asked), fresh->heightForWidth(asked));
    // Asks again for widths from the first run, now in a different order.
    for (const int asked : {580, 120, 340, 200})
        QCOMPARE(label->heightForWidth(asked), fresh->heightForWidth(asked));
}

QTEST_MAIN(StyledTextTest)
#include "tst_styledtext.moc"
