/*
 * Tests an OverlayScrollBar installed on a QScrollArea: when it shows and fades, how its thumb is
 * dragged, and that wheel, keys and Tab still scroll. init() builds a 300 by 200 window around
 * 1000 pixels of content, and cleanup() destroys it after each test. The area's own vertical bar,
 * reached through source(), holds the scroll position; tests set or read it there and watch the
 * overlay. Changing that value is also how they bring the overlay into view before using it.
 */
#include "StillStyle.h"
#include "design/SBFont.h"
#include "design/components/OverlayScrollBar.h"
#include "design/components/Page.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize paneSize{300, 200};
// In a viewport 200 high this leaves a scroll range of 0 to 800, with a page step of 200.
constexpr int tallContent = 1000;
constexpr int shortDelayMs = 30;

} // namespace

class OverlayScrollBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aPageLaysOutAtTheSameWidthWhetherOrNotItScrolls();
    void thePaneShowsNoClassicBar();
    void theBarIsHiddenUntilThePaneScrolls();
    void aPaneThatDoesNotScrollNeverShowsTheBar();
    void theBarGoesAfterItsDelay_data();
    void theBarGoesAfterItsDelay();
    void theThumbWidensAndStaysUnderThePointer();
    void draggingTheThumbScrollsFromEndToEnd();
    void aPressBesideTheThumbPagesTowardsIt();
    void wheelAndTouchpadStillScroll_data();
    void wheelAndTouchpadStillScroll();
    void keysStillScroll_data();
    void keysStillScroll();
    void tabbingToAControlOutOfViewScrollsItIn();

private:
    QScrollBar *source() const { return m_area->verticalScrollBar(); }

    std::unique_ptr<QWidget> m_window;
    // Set anew by init() for each test. These widgets live in the window's tree, so the pointers
    // must not be used after cleanup().
    QScrollArea *m_area = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_last = nullptr;
    OverlayScrollBar *m_bar = nullptr;
};

void OverlayScrollBarTest::initTestCase()
{
    SBFont::registerBundled();
}

void OverlayScrollBarTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new QScrollArea(m_window.get());
    // Without a frame the viewport can span the whole area, which thePaneShowsNoClassicBar relies
    // on when it compares their widths.
    m_area->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width while its minimum height still forces
    // scrolling.
    m_area->setWidgetResizable(true);
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    m_first = new QPushButton(u"First"_s, m_content);
    m_last = new QPushButton(u"Last"_s, m_content);
    column->addWidget(m_first);
    // The stretch pushes the last button to the bottom of the content, out of view, where the Tab
    // test needs it.
    column->addStretch(1);
    column->addWidget(m_last);
    m_content->setMinimumHeight(tallContent);
    // The content was created without a parent; the area takes ownership here.
    m_area->setWidget(m_content);
    layout->addWidget(m_area);
    m_bar = OverlayScrollBar::install(m_area);
    m_window->resize(paneSize);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A pane with nothing to scroll would make the tests meaningless. If a check in init() fails,
    // Qt Test skips the test function.
    QVERIFY(source()->maximum() > 0);
}

void OverlayScrollBarTest::cleanup()
{
    m_window.reset();
}

void OverlayScrollBarTest::aPageLaysOutAtTheSameWidthWhetherOrNotItScrolls()
{
    // Returns the laid-out content width, or -1 if the window was not exposed or the page did not
    // scroll as expected. QVERIFY cannot be used inside, since it returns without a value on
    // failure.
    const auto contentWidth = [](int contentHeight, bool expectScrolling) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *content = new QWidget;
        content->setMinimumHeight(contentHeight);
        const Page::Texts texts{u"Overview"_s, u"All "_s, u"quiet"_s, u"."_s, std::nullopt};
        auto *page = new Page(texts, Page::Scroll::yes, nullptr, content, &window);
        layout->addWidget(page);
        window.resize(800, 600);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return -1;
        const auto *area = page->findChild<QAbstractScrollArea *>();
        if (!area || (area->verticalScrollBar()->maximum() > 0) != expectScrolling)
            return -1;
        return content->width();
    };

    const int still = contentWidth(10, false);
    const int scrolling = contentWidth(3000, true);
    // Rules out both calls having returned -1, which would compare as equal.
    QVERIFY(still > 0);
    QCOMPARE(scrolling, still);
}

void OverlayScrollBarTest::thePaneShowsNoClassicBar()
{
    source()->setValue(100);
    QVERIFY(!source()->isVisible());
    // A classic bar that takes up room would narrow the viewport.
    QCOMPARE(m_area->viewport()->width(), m_area->width());
}

void OverlayScrollBarTest::theBarIsHiddenUntilThePaneScrolls()
{
    // The pointer may have come into the pane as the window opened, which shows the bar too.
    m_bar->setHideDelayMs(shortDelayMs);
    // The bar has to be gone first, or finding it visible after the scroll would prove nothing.
    QTRY_VERIFY(!m_bar->isVisible());

    source()->setValue(100);

    // Checked without waiting: the bar must appear at full opacity during the setValue call
    // itself, with no fade in.
    QVERIFY(m_bar->isVisible());
    QCOMPARE(m_bar->opacity(), 1.0);
    const QRect trailingEdge = m_area->viewport()->geometry();
    QCOMPARE(m_bar->geometry().right(), trailingEdge.right());
    QCOMPARE(m_bar->height(), trailingEdge.height());
}

void OverlayScrollBarTest::aPaneThatDoesNotScrollNeverShowsTheBar()
{
    // With no minimum height the two buttons fit in the doubled window, so the range shrinks to
    // nothing once the layout has run.
    m_content->setMinimumHeight(0);
    m_window->resize(paneSize.width(), 2 * paneSize.height());
    QTRY_COMPARE(source()->maximum(), 0);

    // The value is clamped to the empty range and stays 0. The pointer entering the pane, sent
    // next, must not bring up the bar either.
    source()->setValue(50);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), m_area->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(m_area, &enter);

    QVERIFY(!m_bar->isVisible());
}

void OverlayScrollBarTest::theBarGoesAfterItsDelay_data()
{
    QTest::addColumn<bool>("animationsOn");
    QTest::newRow("fades out") << true;
    QTest::newRow("just goes, animations off") << false;
}

void OverlayScrollBarTest::theBarGoesAfterItsDelay()
{
    QFETCH(bool, animationsOn);
    StillStyle still;
    if (!animationsOn)
        m_bar->setStyle(&still);
    m_bar->setHideDelayMs(shortDelayMs);

    source()->setValue(100);
    QVERIFY(m_bar->isVisible());
    bool sawFading = false;
    QDeadlineTimer deadline(5000);
    // Polls about every millisecond to catch an opacity strictly between 0 and 1, as a slower poll
    // could step over a short fade. The deadline ends the loop if the bar never goes.
    while (m_bar->isVisible() && !deadline.hasExpired()) {
        sawFading = sawFading || (m_bar->opacity() > 0 && m_bar->opacity() < 1);
        QTest::qWait(1);
    }

    QVERIFY(!m_bar->isVisible());
    QCOMPARE(sawFading, animationsOn);
    // setStyle does not take ownership, and the bar outlives the local style, so the style is
    // taken off before it goes out of scope.
    m_bar->setStyle(nullptr);
}

void OverlayScrollBarTest::theThumbWidensAndStaysUnderThePointer()
{
    m_bar->setHideDelayMs(shortDelayMs);
    source()->setValue(100);
    const qreal thin = m_bar->thumbRect().width();

    QTest::mouseMove(m_bar, m_bar->thumbRect().center().toPoint());
    QTRY_VERIFY(m_bar->thumbRect().width() > thin);
    // Waits 300 ms, ten times the hide delay, to show that a pointer resting on the thumb holds
    // the bar open.
    QTest::qWait(10 * shortDelayMs);
    QVERIFY(m_bar->isVisible());
    QCOMPARE(m_bar->opacity(), 1.0);

    QTest::mouseMove(m_window.get(), QPoint(10, 10));
    QTRY_COMPARE(m_bar->thumbRect().width(), thin);
    QTRY_VERIFY(!m_bar->isVisible());
}

void OverlayScrollBarTest::draggingTheThumbScrollsFromEndToEnd()
{
    // Setting 0 on a bar already at 0 changes nothing and would not show the overlay. Going to 1
    // and back makes a change and still leaves the thumb at the top.
    source()->setValue(1);
    source()->setValue(0);
    QVERIFY(m_bar->isVisible());
    const QPoint grip = m_bar->thumbRect().center().toPoint();

    QTest::mousePress(m_bar, Qt::LeftButton, {}, grip);
    // The pointer goes 50 pixels past the end of the bar, so the value must stop at the maximum.
    // The later move to -50 checks the same at the top.
    QTest::mouseMove(m_bar, QPoint(grip.x(), m_bar->height() + 50));
    QCOMPARE(source()->value(), source()->maximum());
    QTest::mouseMove(m_bar, QPoint(grip.x(), grip.y() + 40));
    QVERIFY(source()->value() > 0);
    QVERIFY(source()->value() < source()->maximum());
    QTest::mouseMove(m_bar, QPoint(grip.x(), -50));
    QCOMPARE(source()->value(), source()->minimum());
    QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(grip.x(), -50));

    // The button has been released, so moving along the bar must no longer scroll.
    QTest::mouseMove(m_bar, QPoint(grip.x(), m_bar->height() - 1));
    QCOMPARE(source()->value(), source()->minimum());
}

void OverlayScrollBarTest::aPressBesideTheThumbPagesTowardsIt()
{
    source()->setValue(0);
    source()->setValue(1);
    const int x = m_bar->thumbRect().center().toPoint().x();

    // The thumb is near the top, so a press 4 pixels from the bottom lands on the track below it.
    // The value must move by one page, from 1 to 201 with a 200 pixel viewport, and not jump to
    // the pressed point.
    QTest::mouseClick(m_bar, Qt::LeftButton, {}, QPoint(x, m_bar->height() - 4));

    QCOMPARE(source()->value(), 1 + source()->pageStep());
}

void OverlayScrollBarTest::wheelAndTouchpadStillScroll_data()
{
    QTest::addColumn<bool>("overTheBar");
    QTest::addColumn<QPoint>("pixelDelta");
    QTest::addColumn<QPoint>("angleDelta");
    // An angle delta of 120 is one notch of an ordinary wheel, and a negative y scrolls down. Rows
    // without a pixel delta stand for a wheel, and the body gives them no scroll phase.
    QTest::newRow("wheel notch over the content") << false << QPoint() << QPoint(0, -120);
    QTest::newRow("touchpad over the content") << false << QPoint(0, -30) << QPoint(0, -60);
    QTest::newRow("wheel notch over the bar") << true << QPoint() << QPoint(0, -120);
}

void OverlayScrollBarTest::wheelAndTouchpadStillScroll()
{
    QFETCH(bool, overTheBar);
    QFETCH(QPoint, pixelDelta);
    QFETCH(QPoint, angleDelta);
    source()->setValue(1);
    QWidget *target = overTheBar ? static_cast<QWidget *>(m_bar) : m_area->viewport();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const Qt::ScrollPhase phase = pixelDelta.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate;

    QWheelEvent wheel(at, target->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
                      Qt::NoModifier, phase, false);
    // Sent straight to the target, so in the last row the overlay gets the event itself and must
    // still make the pane scroll.
    QCoreApplication::sendEvent(target, &wheel);

    // Any move down is enough, because the distance per notch depends on settings outside the
    // test.
    QVERIFY2(source()->value() > 1, qPrintable(QString::number(source()->value())));
}

void OverlayScrollBarTest::keysStillScroll_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("startAt");
    QTest::addColumn<bool>("toTheEnd");
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << false;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << true;
    // The maximum is not known while the table is filled, so -1 stands for starting at the end.
    QTest::newRow("Home") << int(Qt::Key_Home) << -1 << false;
}

void OverlayScrollBarTest::keysStillScroll()
{
    QFETCH(int, key);
    QFETCH(int, startAt);
    QFETCH(bool, toTheEnd);
    source()->setValue(startAt < 0 ? source()->maximum() : startAt);

    QTest::keyClick(m_area, Qt::Key(key));

    const int expected = toTheEnd                       ? source()->maximum()
                         : key == int(Qt::Key_PageDown) ? source()->pageStep()
                                                        : 0;
    QCOMPARE(source()->value(), expected);
}

void OverlayScrollBarTest::tabbingToAControlOutOfViewScrollsItIn()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_first->setFocus(Qt::TabFocusReason);
    // The first button is already in view, so focusing it must not scroll. This fixes the starting
    // point for the Tab that follows.
    QCOMPARE(source()->value(), 0);

    QTest::keyClick(m_first, Qt::Key_Tab);

    QVERIFY(m_last->hasFocus());
    // The button's rectangle in viewport coordinates. It must lie wholly inside, so a button
    // scrolled only partly into view fails.
    const QRect shown(m_last->mapTo(m_area->viewport(), QPoint()), m_last->size());
    QVERIFY(m_area->viewport()->rect().contains(shown));
}

QTEST_MAIN(OverlayScrollBarTest)
#include "tst_overlayscrollbar.moc"
