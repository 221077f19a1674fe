/*
 * Checks a PhaseTimeline on its own: which of its six steps a phase makes current, how the bars
 * are coloured, when it repaints and how its titles fit a narrow width. For the colours, the
 * widget is rendered into an image, one pixel is sampled per step, and the samples are compared
 * with expected colours blended by over(). That sampling relies on the width that init() gives
 * each new widget, so a test that resizes it cannot use barColours() as it stands.
 */
#include "PaintCounter.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "screens/live/PhaseTimeline.h"

#include <QTest>

#include <memory>

// Needed for Phase to be a column type in the data tables and to be read back with QFETCH.
Q_DECLARE_METATYPE(Phase)

namespace {

constexpr int timelineWidth = 600;
// 600 / 6 leaves no remainder, so each step is exactly 100 pixels wide.
constexpr int cellWidth = timelineWidth / 6;

// Blends a translucent colour over an opaque one, channel by channel, and returns an opaque
// result. White at 0.1 over black gives 0.1 * 1 + 0 * 0.9 = 0.1 in each channel.
QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Allows for rounding in the blending: a channel may differ by 3 out of 255, but not by 4. Alpha
// is not compared.
bool near(const QColor &a, const QColor &b)
{
    constexpr int tolerance = 3;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The middle of each step's bar, painted over the navy column it sits on.
QList<QColor> barColours(PhaseTimeline &timeline)
{
    QImage image(timeline.size(), QImage::Format_ARGB32);
    image.fill(SB::navy);
    // DrawChildren without DrawWindowBackground keeps the widget's own background out, so the navy
    // fill stays beneath the translucent bars.
    timeline.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<QColor> colours;
    // Samples x at 50, 150 and so on up to 550, in the second pixel row, so the bars must reach
    // the top edge of the widget.
    for (int i = 0; i < 6; ++i)
        colours.append(image.pixelColor(i * cellWidth + cellWidth / 2, 1));
    return colours;
}

} // namespace

class PhaseTimelineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void thePhaseMakesOneStepCurrent_data();
    void thePhaseMakesOneStepCurrent();
    void barsShowDoneCurrentAndLaterSteps_data();
    void barsShowDoneCurrentAndLaterSteps();
    void aPhaseOfTheSameStepSchedulesNoRepaint();
    void aNarrowBarClosesItsGapsBeforeCuttingATitle_data();
    void aNarrowBarClosesItsGapsBeforeCuttingATitle();

private:
    std::unique_ptr<PhaseTimeline> m_timeline;
};

void PhaseTimelineTest::initTestCase()
{
    SBFont::registerBundled();
}

void PhaseTimelineTest::init()
{
    // Without a parent, the unique_ptr is the widget's only owner.
    m_timeline = std::make_unique<PhaseTimeline>(nullptr);
    m_timeline->resize(timelineWidth, m_timeline->sizeHint().height());
}

void PhaseTimelineTest::cleanup()
{
    m_timeline.reset();
}

// Eight phases map onto steps 0 to 5: docked has no step, shown as -1, and holding shares step 3
// with following.
void PhaseTimelineTest::thePhaseMakesOneStepCurrent_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<int>("step");
    QTest::newRow("docked") << Phase::docked << -1;
    QTest::newRow("awaiting approval") << Phase::awaitingApproval << 0;
    QTest::newRow("launching") << Phase::launching << 1;
    QTest::newRow("en route") << Phase::enRoute << 2;
    QTest::newRow("following") << Phase::following << 3;
    QTest::newRow("holding") << Phase::holding << 3;
    QTest::newRow("returning") << Phase::returning << 4;
    QTest::newRow("landing") << Phase::landing << 5;
}

void PhaseTimelineTest::thePhaseMakesOneStepCurrent()
{
    QFETCH(Phase, phase);
    QFETCH(int, step);
    m_timeline->setPhase(phase);
    QCOMPARE(m_timeline->currentIndex(), step);
}

void PhaseTimelineTest::barsShowDoneCurrentAndLaterSteps_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<int>("current");
    QTest::newRow("docked: every step still to come") << Phase::docked << -1;
    QTest::newRow("holding highlights following") << Phase::holding << 3;
    QTest::newRow("landing: all before it done") << Phase::landing << 5;
}

void PhaseTimelineTest::barsShowDoneCurrentAndLaterSteps()
{
    QFETCH(Phase, phase);
    QFETCH(int, current);
    m_timeline->setPhase(phase);

    // Both expected colours are blended over the same navy that barColours() fills its image with;
    // change one and the other must follow.
    const QColor done = over(SB::withOpacity(SB::dTeal, 0.6), SB::navy);
    const QColor later = over(SB::withOpacity(SB::white, 0.1), SB::navy);
    const QList<QColor> bars = barColours(*m_timeline);
    for (int i = 0; i < bars.size(); ++i) {
        // With current at 3, bars 0 to 2 are done, bar 3 is current and bars 4 and 5 are later.
        // With -1, all six count as later.
        if (current < 0 || i > current) {
            QVERIFY2(near(bars[i], later), qPrintable(bars[i].name()));
        } else if (i < current) {
            QVERIFY2(near(bars[i], done), qPrintable(bars[i].name()));
        } else {
            // The current bar carries the bright gradient: lighter than both other kinds.
            QVERIFY(!near(bars[i], done) && !near(bars[i], later));
            QVERIFY(bars[i].lightness() > done.lightness());
        }
    }
}

void PhaseTimelineTest::aPhaseOfTheSameStepSchedulesNoRepaint()
{
    m_timeline->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_timeline.get()));
    m_timeline->setPhase(Phase::following);
    // Lets the paints from showing the widget and setting the first phase finish before the
    // counter is attached.
    QTest::qWait(50);

    PaintCounter counter(m_timeline.get());
    m_timeline->setPhase(Phase::holding);
    // A scheduled repaint arrives through the event loop, so without this wait a count of 0 would
    // prove nothing.
    QTest::qWait(50);
    QCOMPARE(counter.count(), 0);
    m_timeline->setPhase(Phase::returning);
    // Returning moves from step 3 to step 4, which must cost a single paint.
    QTRY_COMPARE(counter.count(), 1);
}

void PhaseTimelineTest::aNarrowBarClosesItsGapsBeforeCuttingATitle_data()
{
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("cut");
    // Room over the titles side by side: six gaps of 6, of 2, and less than that.
    QTest::newRow("the titles and full gaps") << 36 << false;
    QTest::newRow("gaps of 2") << 12 << false;
    QTest::newRow("less than gaps of 2") << 6 << true;
}

void PhaseTimelineTest::aNarrowBarClosesItsGapsBeforeCuttingATitle()
{
    QFETCH(int, spare);
    QFETCH(bool, cut);
    // Takes the six full gaps of 6 back out of titlesWidth(), leaving the titles alone. A spare of
    // 36 therefore restores the full width, and 12 leaves room for six gaps of 2.
    const int titles = m_timeline->titlesWidth() - 6 * 6;
    m_timeline->resize(titles + spare, m_timeline->sizeHint().height());
    bool anyCut = false;
    for (const ShownText::Piece &piece : m_timeline->shownTexts())
        anyCut = anyCut || piece.shown != piece.full;
    // One shortened title is enough to count as cut.
    QCOMPARE(anyCut, cut);
}

QTEST_MAIN(PhaseTimelineTest)
#include "tst_live_timeline.moc"
