/*
 * Checks the small labels, the headline and the hairline by grabbing them as children of a bare
 * host and reading sizes and pixel colours. Expected sizes come either from fonts rebuilt here
 * with the same letter spacing or from a second component given equivalent text. Expected colours
 * come from data tables with rows for the light and the dark surface. The host is never laid out
 * on its own, so a test either sizes the component to its hint or uses a layout that it activates
 * or shows.
 */
#include "Probe.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Eyebrow.h"
#include "design/components/Hairline.h"
#include "design/components/Headline.h"
#include "design/components/Label2.h"

#include <QFontMetricsF>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The data columns carry Surface inside a QVariant, which needs this declaration at global scope.
Q_DECLARE_METATYPE(Surface)

namespace {

// Used to measure a label's text as the caller typed it, which the upper-case version must exceed
// in width.
QFont labelFont()
{
    QFont font = SBFont::text(10, SBFont::Weight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    return font;
}

// Besides widths, this gives the line height from which the height of an eyebrow is worked out, so
// it has to keep step with the component's own face.
QFont eyebrowFont()
{
    QFont font = SBFont::text(10.5, SBFont::Weight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.7);
    return font;
}

// Any name other than "Label2" gives an Eyebrow. The cast gives both branches of the conditional
// one type. No layout is involved, so the widget is sized to its hint here; it belongs to
// `parent`.
QWidget *smallText(const QString &component, const QString &text, Surface surface, QWidget *parent)
{
    QWidget *widget = component == u"Label2"
                          ? static_cast<QWidget *>(new Label2(text, surface, parent))
                          : new Eyebrow(text, surface, parent);
    widget->resize(widget->sizeHint());
    return widget;
}

// An empty list counts as a failure, so that a check can't pass because no ink was found.
bool allNear(const QList<QColor> &colours, const QColor &expected, int tolerance)
{
    for (const QColor &c : colours) {
        if (!Probe::near(c, expected, tolerance))
            return false;
    }
    return !colours.isEmpty();
}

// The painted pixels of a column, top to bottom, that are nearly fully covered.
QList<QColor> inkedColumn(const QImage &image, int x)
{
    return Probe::inked(image, QRect(x, 0, 1, image.height()));
}

// Walks to the right with a step of 1 and to the left with -1. Gives -1 once it runs off the
// image, or at once if it starts outside.
int firstInkedColumn(const QImage &image, int from, int step)
{
    for (int x = from; x >= 0 && x < image.width(); x += step) {
        if (!inkedColumn(image, x).isEmpty())
            return x;
    }
    return -1;
}

} // namespace

class TextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void smallLabelsShowUpperCaseWhateverTheCaseGiven_data();
    void smallLabelsShowUpperCaseWhateverTheCaseGiven();
    void smallLabelsTakeTheSurfacesTextColour_data();
    void smallLabelsTakeTheSurfacesTextColour();
    void aCustomEyebrowColourRecoloursOnlyTheInnerDot_data();
    void aCustomEyebrowColourRecoloursOnlyTheInnerDot();
    void anEyebrowStaysOnOneLineWhenSqueezed();
    void aHeadlineWithoutEmphasisIsOneRunOfLeadAndTail();
    void theGradientRunsAcrossTheEmphasisedWordsOnly_data();
    void theGradientRunsAcrossTheEmphasisedWordsOnly();
    void aLongHeadlineWrapsAndGrowsAsItNarrows();
    void newHeadlinePartsRelayOutTheHeight();
    void aHairlineIsOnePointHighAndStretches_data();
    void aHairlineIsOnePointHighAndStretches();
    void aSmallLabelGivenNewTextIsMeasuredAfresh();

private:
    // Components are grabbed as children, on a clear background.
    std::unique_ptr<QWidget> m_host;
};

void TextTest::initTestCase()
{
    SBFont::registerBundled();
}

void TextTest::init()
{
    m_host = std::make_unique<QWidget>();
}

void TextTest::cleanup()
{
    // Takes along the components that were created with the host as their parent.
    m_host.reset();
}

void TextTest::smallLabelsShowUpperCaseWhateverTheCaseGiven_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("text");
    for (const QString &component : {u"Label2"_s, u"Eyebrow"_s}) {
        QTest::addRow("%s lower", qPrintable(component)) << component << u"battery"_s;
        QTest::addRow("%s mixed", qPrintable(component)) << component << u"Flight log"_s;
        // Accented letters have to be raised as well, which a conversion limited to ASCII would
        // miss.
        QTest::addRow("%s accented", qPrintable(component))
            << component << u"caf\u00e9 \u00e0 c\u00f4t\u00e9"_s;
    }
}

void TextTest::smallLabelsShowUpperCaseWhateverTheCaseGiven()
{
    QFETCH(QString, component);
    QFETCH(QString, text);
    QWidget *given = smallText(component, text, Surface::light, m_host.get());
    QWidget *upper = smallText(component, text.toUpper(), Surface::light, m_host.get());
    // The yardstick is the same component given text already in upper case; equal hints and equal
    // pixels show that both measuring and painting use the raised text.
    QCOMPARE(given->sizeHint(), upper->sizeHint());
    QCOMPARE(Probe::grab(given), Probe::grab(upper));
    const QFont font = component == u"Label2" ? labelFont() : eyebrowFont();
    // Rounding a width up adds less than a point, so a margin of one point rules out a hint
    // measured from the text as typed.
    QVERIFY(given->sizeHint().width() > QFontMetricsF(font).horizontalAdvance(text) + 1);
    // What screen readers hear keeps the caller's own case.
    QCOMPARE(given->accessibleName(), text);
}

void TextTest::smallLabelsTakeTheSurfacesTextColour_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Label2 light") << u"Label2"_s << Surface::light << SB::muted;
    QTest::newRow("Label2 dark") << u"Label2"_s << Surface::dark << SB::dLabel;
    QTest::newRow("Eyebrow light") << u"Eyebrow"_s << Surface::light << SB::body;
    QTest::newRow("Eyebrow dark") << u"Eyebrow"_s << Surface::dark << SB::dLabel;
}

void TextTest::smallLabelsTakeTheSurfacesTextColour()
{
    QFETCH(QString, component);
    QFETCH(Surface, surface);
    QFETCH(QColor, colour);
    QWidget *widget = smallText(component, u"Telemetry"_s, surface, m_host.get());
    const QImage image = Probe::grab(widget);
    // The eyebrow's dot and halo take the first 18 points.
    const int textX = component == u"Label2" ? 0 : 18;
    // The eyebrow's dot has colours of its own that would fail the check, so the area starts to
    // the right of it.
    const QList<QColor> text = Probe::inked(image, image.rect().adjusted(textX, 0, 0, 0));
    QVERIFY(allNear(text, colour, 3));
}

void TextTest::aCustomEyebrowColourRecoloursOnlyTheInnerDot_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QColor>("halo");
    QTest::addColumn<QColor>("dot");
    const QColor darkHalo = SB::withOpacity(SB::dTeal, 0.18);
    QTest::newRow("light") << Surface::light << false << SB::dotBg << SB::dot;
    QTest::newRow("dark") << Surface::dark << false << darkHalo << SB::dTeal;
    // The custom rows repeat the halo of the plain rows above; that is how a halo that wrongly
    // took the new colour would be noticed.
    QTest::newRow("light, purple") << Surface::light << true << SB::dotBg << SB::purple;
    QTest::newRow("dark, lilac") << Surface::dark << true << darkHalo << SB::lilac;
}

void TextTest::aCustomEyebrowColourRecoloursOnlyTheInnerDot()
{
    QFETCH(Surface, surface);
    QFETCH(bool, custom);
    QFETCH(QColor, halo);
    QFETCH(QColor, dot);
    auto *eyebrow = new Eyebrow(u"Visitor"_s, surface, m_host.get());
    // In the plain rows `dot` is the colour expected by default, so nothing is set.
    if (custom)
        eyebrow->setColor(dot);
    eyebrow->resize(eyebrow->sizeHint());
    const QImage image = Probe::grab(eyebrow);
    // The middle pixel row, for instance 8 when the height is 17. Along it the halo covers x from
    // 0 to 11 around 5.5 and the dot 3.25 to 7.75. Hence pixel 5 lies in the dot, 1 and 9 in the
    // halo alone, and 12 in the clear gap before the text.
    const int middle = (eyebrow->height() - 1) / 2;
    // The halo is 11 points across and the dot 4.5, both centred on the same point.
    QVERIFY2(Probe::near(image.pixelColor(5, middle), dot, 3),
             qPrintable(image.pixelColor(5, middle).name(QColor::HexArgb)));
    QVERIFY2(Probe::near(image.pixelColor(1, middle), halo, 3),
             qPrintable(image.pixelColor(1, middle).name(QColor::HexArgb)));
    QVERIFY(Probe::near(image.pixelColor(9, middle), halo, 3));
    QCOMPARE(image.pixelColor(12, middle).alpha(), 0);
}

void TextTest::anEyebrowStaysOnOneLineWhenSqueezed()
{
    auto *eyebrow =
        new Eyebrow(u"Live flight \u00b7 M-20240610-0612"_s, Surface::dark, m_host.get());
    const int oneLine = eyebrow->sizeHint().height();
    // The taller of the halo and the text line sets the height, rounded up to whole points.
    QCOMPARE(oneLine, qCeil(qMax(11.0, QFontMetricsF(eyebrowFont()).height())));
    QVERIFY(!eyebrow->hasHeightForWidth());
    // Far narrower than the text needs. With no height for width to offer, the eyebrow has to cut
    // the text instead of wrapping it.
    eyebrow->resize(90, oneLine);
    const QImage image = Probe::grab(eyebrow);
    QCOMPARE(image.height(), oneLine);
    QVERIFY(Probe::painted(image).right() < 90);
}

void TextTest::aHeadlineWithoutEmphasisIsOneRunOfLeadAndTail()
{
    // With an empty emphasis the lead and the tail meet directly, and must look as if they had
    // been set as one text. The second headline, which has the whole sentence as its lead, shows
    // how that looks.
    auto *split = new Headline(u"Your grounds are "_s, QString(), u"quiet."_s, 32, Surface::light,
                               m_host.get());
    auto *whole = new Headline(u"Your grounds are quiet."_s, QString(), QString(), 32,
                               Surface::light, m_host.get());
    QCOMPARE(split->sizeHint(), whole->sizeHint());
    split->resize(split->sizeHint());
    whole->resize(whole->sizeHint());
    const QImage image = Probe::grab(split);
    QCOMPARE(image, Probe::grab(whole));
    QVERIFY(allNear(Probe::inked(image), SB::ink, 3));
}

void TextTest::theGradientRunsAcrossTheEmphasisedWordsOnly_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<QColor>("plain");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("last");
    // After the plain colour come the colours expected at the left and the right end of the
    // gradient.
    QTest::newRow("light") << Surface::light << SB::ink << SB::purple << SB::teal;
    QTest::newRow("dark") << Surface::dark << SB::dTitle << SB::lilac << SB::dTeal;
}

void TextTest::theGradientRunsAcrossTheEmphasisedWordsOnly()
{
    QFETCH(Surface, surface);
    QFETCH(QColor, plain);
    QFETCH(QColor, first);
    QFETCH(QColor, last);
    const QString lead = u"Your grounds are "_s;
    auto *headline = new Headline(lead, u"watched"_s, u" now"_s, 32, surface, m_host.get());
    headline->resize(headline->sizeHint());
    const QImage image = Probe::grab(headline);

    // Rebuilds the heading's face to work out where the emphasised word lies. The spacing is -0.02
    // of the size: 32 * -0.02 = -0.64.
    QFont font = SBFont::display(32, SBFont::Weight::medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.64);
    const QFontMetricsF metrics(font);
    // Rounded outwards, down at the start and up at the end, so that the word lies wholly between
    // the two.
    const int emphasisStart = qFloor(metrics.horizontalAdvance(lead));
    const int emphasisEnd = qCeil(metrics.horizontalAdvance(lead + u"watched"_s));

    // Stays 2 pixels away from the word on either side, so that the edge of a coloured letter
    // isn't taken for plain text.
    QVERIFY(allNear(Probe::inked(image, QRect(0, 0, emphasisStart - 2, image.height())), plain, 3));
    QVERIFY(
        allNear(Probe::inked(image, QRect(emphasisEnd + 2, 0, 1000, image.height())), plain, 3));
    // The gradient starts and ends at the emphasised word, not at the ends of the heading.
    const int left = firstInkedColumn(image, emphasisStart, 1);
    const int right = firstInkedColumn(image, emphasisEnd, -1);
    QVERIFY(left >= 0 && right > left);
    // The tolerance is wider than for plain text, because the first inked column already lies a
    // little way into the gradient.
    QVERIFY2(allNear(inkedColumn(image, left), first, 12),
             qPrintable(inkedColumn(image, left).value(0).name()));
    QVERIFY2(allNear(inkedColumn(image, right), last, 12),
             qPrintable(inkedColumn(image, right).value(0).name()));
}

void TextTest::aLongHeadlineWrapsAndGrowsAsItNarrows()
{
    auto *layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *headline = new Headline(u"Someone you don't know is at the "_s, u"front door"_s, u"."_s,
                                  26, Surface::dark, m_host.get());
    layout->addWidget(headline);
    layout->addStretch();
    QFont font = SBFont::display(26, SBFont::Weight::medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 26 * -0.02);
    const qreal line = QFontMetricsF(font).height();
    // The hint describes the heading on a single line, so fractions of this width force it to
    // wrap: into two lines at two thirds, and into more at one third.
    const int natural = headline->sizeHint().width();

    QVERIFY(headline->hasHeightForWidth());
    QCOMPARE(headline->heightForWidth(natural), qCeil(line));
    QCOMPARE(headline->sizeHint().height(), qCeil(line));
    // Lines are 2 points apart.
    QCOMPARE(headline->heightForWidth(natural * 2 / 3), qCeil(2 * line + 2));
    QVERIFY(headline->heightForWidth(natural / 3) > headline->heightForWidth(natural * 2 / 3));
    // A layout doesn't go below the minimum hint, so this has to be small for the heading to be
    // squeezed until it wraps.
    QVERIFY(headline->minimumSizeHint().width() < natural / 3);

    m_host->resize(natural / 2, 400);
    // The host is never shown here, so the layout has to be run by hand before the height is read.
    layout->activate();
    QCOMPARE(headline->height(), headline->heightForWidth(natural / 2));
    QVERIFY(headline->height() > qCeil(2 * line));
    // Ink below the first line and the gap shows that later lines are painted too, and not merely
    // given room.
    QVERIFY(Probe::painted(Probe::grab(headline)).bottom() > qCeil(line) + 2);
}

void TextTest::newHeadlinePartsRelayOutTheHeight()
{
    auto *layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *headline =
        new Headline(u"Corvane is "_s, u"armed"_s, u"."_s, 32, Surface::light, m_host.get());
    layout->addWidget(headline);
    layout->addStretch();
    m_host->resize(300, 600);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    const int oneLine = headline->height();
    headline->setParts(u"Someone you don't know is at the "_s, u"driveway"_s, u"."_s);
    // The layout is live here and has to notice the new height by itself. Its request travels
    // through the event loop, hence the polling.
    QTRY_VERIFY(headline->height() > oneLine);
    QCOMPARE(headline->height(), headline->heightForWidth(300));
}

void TextTest::aHairlineIsOnePointHighAndStretches_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light") << Surface::light << SB::rule;
    QTest::newRow("dark") << Surface::dark << SB::withOpacity(SB::white, 0.10);
}

void TextTest::aHairlineIsOnePointHighAndStretches()
{
    QFETCH(Surface, surface);
    QFETCH(QColor, colour);
    auto *layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *hairline = new Hairline(surface, m_host.get());
    layout->addWidget(hairline);
    layout->addStretch();
    m_host->resize(300, 100);
    layout->activate();
    QCOMPARE(hairline->geometry(), QRect(0, 0, 300, 1));
    const QImage image = Probe::grab(hairline);
    // Reading both end pixels shows that the line is painted over the full 300 points. A tolerance
    // of 1 leaves room for rounding, which the translucent dark colour needs more than the solid
    // one.
    QVERIFY(Probe::near(image.pixelColor(0, 0), colour, 1));
    QVERIFY(Probe::near(image.pixelColor(299, 0), colour, 1));
}

void TextTest::aSmallLabelGivenNewTextIsMeasuredAfresh()
{
    auto *label = new Label2(u"Wind"_s, Surface::light, m_host.get());
    // The hint is read before the text changes, so that a size kept from the old text would show
    // up afterwards.
    const QSize shortText = label->sizeHint();
    label->setText(u"Flight time"_s);
    QVERIFY(label->sizeHint().width() > shortText.width());
    // Compared with a label that had this text from the start. It is a temporary without a parent
    // and is gone once the comparison is done.
    QCOMPARE(label->sizeHint(), Label2(u"Flight time"_s, Surface::light, nullptr).sizeHint());
}

QTEST_MAIN(TextTest)
#include "tst_text.moc"
