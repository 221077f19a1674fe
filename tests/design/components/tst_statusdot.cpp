/*
 * Checks the dot and its pulsing ring by what they paint and by the work they cause. Tests grab
 * the host rather than the dot when the ring matters, since the ring reaches beyond the dot's
 * frame. Each test gets a new host with a still dot in its middle, then shows the host itself,
 * before or after it turns the pulse on. The tests on idling count repaints and timers over a
 * short wait.
 */
#include "Probe.h"
#include "StillStyle.h"
#include "design/SB.h"
#include "design/components/StatusDot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>
#include <QtMath>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The alpha-weighted centre of everything painted, and how far the farthest pixel reaches.
struct Spread {
    // In image pixels; stays at the origin when nothing is painted.
    QPointF centre;
    qreal reach = 0;
};

// Goes over the image twice, because distances can only be taken once the centre is known. Each
// pixel counts at its middle, so a lone pixel at (3, 4) gives the centre (3.5, 4.5) and a reach of
// 0.
Spread spread(const QImage &image)
{
    qreal total = 0;
    QPointF sum;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const qreal a = image.pixelColor(x, y).alphaF();
            total += a;
            sum += a * QPointF(x + 0.5, y + 0.5);
        }
    }
    Spread s;
    // A fully clear image has no weight to divide by.
    s.centre = total > 0 ? sum / total : QPointF();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Very faint pixels count towards the centre but not the reach, so a soft edge doesn't
            // stretch it.
            if (image.pixelColor(x, y).alpha() > 8)
                s.reach = qMax(s.reach, QLineF(s.centre, QPointF(x + 0.5, y + 0.5)).length());
        }
    }
    return s;
}

} // namespace

class StatusDotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aStillDotShowsOnlyItsSevenPointDotInAFourteenPointFrame();
    void aPulsingRingReachesPastTheFrameWithoutTakingRoom();
    void theRingFollowsTheDotWhenItMoves();
    void aNewColourRedrawsTheRingInIt();
    void aPulsingDotRepaintsAndTicksOnlyWhileItIsOnScreen();
    void withTheDesktopsAnimationsOffTheRingRestsAndNothingRepaints();
    void anUnchangedColourOrPulseSchedulesNoRepaint();
    void aDeletedDotTakesItsRingAlong();

private:
    void showHost();

    std::unique_ptr<QWidget> m_host;
    // A child of m_host and deleted with it. A test may delete it sooner, since a widget takes
    // itself off its parent's list of children.
    StatusDot *m_dot = nullptr;
};

void StatusDotTest::init()
{
    m_host = std::make_unique<QWidget>();
    m_host->resize(60, 60);
    m_dot = new StatusDot(SB::dTeal, m_host.get());
    // The frame is 14 across, so its centre falls on 23 + 7 = 30, the middle of the host.
    m_dot->move(23, 23);
}

void StatusDotTest::cleanup()
{
    m_host.reset();
}

void StatusDotTest::showHost()
{
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void StatusDotTest::aStillDotShowsOnlyItsSevenPointDotInAFourteenPointFrame()
{
    showHost();
    QCOMPARE(m_dot->size(), QSize(14, 14));
    QCOMPARE(m_dot->sizeHint(), QSize(14, 14));
    // Leaves time for a ring to show itself, had a still dot started one.
    QTest::qWait(100);
    const QImage image = Probe::grab(m_host.get());
    const Spread painted = spread(image);
    QVERIFY(QLineF(painted.centre, QPointF(30, 30)).length() < 0.1);
    // The radius is 3.5. The farthest pixel such a dot touches has its middle 3.5 across and 1.5
    // down, about 3.8 away; the next one out, at 3.5 and 2.5, would be 4.3 away.
    QVERIFY2(painted.reach <= 4.1, qPrintable(QString::number(painted.reach)));
    QCOMPARE(image.pixelColor(30, 30), SB::dTeal);
    // Seven points centred on 30 run from 26.5 to 33.5, which touches the eight pixels 26 to 33.
    QCOMPARE(Probe::painted(image), QRect(26, 26, 8, 8));
}

void StatusDotTest::aPulsingRingReachesPastTheFrameWithoutTakingRoom()
{
    auto *layout = new QHBoxLayout(m_host.get());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    layout->addWidget(m_dot);
    auto *label = new QLabel(u"Following"_s, m_host.get());
    layout->addWidget(label);
    m_dot->setPulsing(true);
    m_host->resize(160, 60);
    showHost();
    QCOMPARE(m_dot->width(), 14);
    // The margin and the dot's frame are all that lies before the label; the ring adds nothing.
    QCOMPARE(label->x(), 20 + 14);

    // The ring grows to one and a half times the frame; its pixels beyond the frame show
    // that it is not cut off there.
    const QRect frame = m_dot->geometry();
    bool pastTheFrame = false;
    // The ring changes size as it pulses, so grabs are taken every 20 ms, for about a second,
    // until one catches it beyond the frame.
    for (int i = 0; i < 50 && !pastTheFrame; ++i) {
        QTest::qWait(20);
        QImage image = Probe::grab(m_host.get());
        for (int y = frame.top() - 5; y <= frame.bottom() + 5 && !pastTheFrame; ++y) {
            for (int x = frame.left() - 5; x <= frame.right() + 5; ++x) {
                // Pixels from the label onwards are left out, as its letters would pass for the
                // ring.
                if (!frame.contains(x, y) && image.pixelColor(x, y).alpha() > 0 && x < label->x()) {
                    pastTheFrame = true;
                    break;
                }
            }
        }
    }
    QVERIFY(pastTheFrame);
}

void StatusDotTest::theRingFollowsTheDotWhenItMoves()
{
    m_dot->setPulsing(true);
    m_host->resize(120, 80);
    showHost();
    // A still dot reaches 4.1 at most, so anything above 4.5 means that the ring is showing.
    QTRY_VERIFY(spread(Probe::grab(m_host.get())).reach > 4.5);
    QVERIFY(QLineF(spread(Probe::grab(m_host.get())).centre, QPointF(30, 30)).length() < 0.5);
    m_dot->move(73, 43);
    // Grabbed straight after the move without waiting, so the ring has to go along at once. The
    // new centre is (73 + 7, 43 + 7).
    QVERIFY(QLineF(spread(Probe::grab(m_host.get())).centre, QPointF(80, 50)).length() < 0.5);
}

void StatusDotTest::aNewColourRedrawsTheRingInIt()
{
    m_dot->setPulsing(true);
    showHost();
    // The ring's own pixels: those outside the dot's frame.
    const QRect frame = m_dot->geometry();
    // Holds when each clearly visible pixel outside the frame passes the test and there is at
    // least one such pixel. While the ring is small enough to hide within the frame the answer is
    // false, which is why the callers poll.
    const auto ringIs = [&](const std::function<bool(const QColor &)> &like) {
        const QImage image = Probe::grab(m_host.get());
        int seen = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (frame.contains(x, y) || c.alpha() < 48)
                    continue;
                if (!like(c))
                    return false;
                ++seen;
            }
        }
        return seen > 0;
    };
    QTRY_VERIFY(ringIs([](const QColor &c) { return c.green() > c.red(); }));
    m_dot->setColor(SB::alert);
    QTRY_VERIFY(ringIs([](const QColor &c) { return c.red() > c.green() + 60; }));
}

void StatusDotTest::aPulsingDotRepaintsAndTicksOnlyWhileItIsOnScreen()
{
    showHost();
    Probe::PaintCounter work(m_host.get());
    // No repaint and no timer at all over a while.
    const auto idle = [&] {
        // Work already under way, such as the repaint that hiding causes, is let through before
        // the counters are cleared; only what comes afterwards counts.
        QCoreApplication::processEvents();
        work.reset();
        QTest::qWait(120);
        return work.count() == 0 && work.timers() == 0;
    };
    QVERIFY(idle());

    m_dot->setPulsing(true);
    // Asks for several repaints, since a single one could come from the switch itself and not from
    // a running pulse.
    QTRY_VERIFY(work.count() > 3);
    m_dot->hide();
    QVERIFY(idle());

    m_dot->show();
    QTRY_VERIFY(work.count() > 3);
    // Hiding the host leaves the dot's pulse switched on, yet the dot is off screen and has to
    // rest too.
    m_host->hide();
    QVERIFY(idle());

    m_host->show();
    QTRY_VERIFY(work.count() > 3);
    m_dot->setPulsing(false);
    QVERIFY(idle());
}

void StatusDotTest::withTheDesktopsAnimationsOffTheRingRestsAndNothingRepaints()
{
    QStyle *previous = QApplication::style();
    // Setting another application style deletes the current one, so the name is read now and the
    // style is created again from it later. `previous` must not be used after the switch.
    const QString previousName = previous->name();
    QApplication::setStyle(new StillStyle);
    m_dot->setPulsing(true);
    showHost();
    QCoreApplication::processEvents();
    Probe::PaintCounter work(m_host.get());
    QTest::qWait(120);
    const int count = work.count() + work.timers();
    // The ring at its resting size: 0.7 of 14 points across, stroked 1.5 · 0.7.
    const qreal reach = spread(Probe::grab(m_host.get())).reach;
    // The style goes back before the checks, because a failing check returns at once and would
    // leave the still style to the tests that follow.
    QApplication::setStyle(QStyleFactory::create(previousName));
    QCOMPARE(count, 0);
    // The ring is 9.8 across, so its radius is 4.9; half the stroke of 1.05 puts the outer edge at
    // about 5.4.
    QVERIFY2(reach > 4.5 && reach < 6.5, qPrintable(QString::number(reach)));
}

void StatusDotTest::anUnchangedColourOrPulseSchedulesNoRepaint()
{
    showHost();
    QCoreApplication::processEvents();
    Probe::PaintCounter paints(m_host.get());
    // The dot was created in this colour and has never pulsed, so neither call changes anything.
    m_dot->setColor(SB::dTeal);
    m_dot->setPulsing(false);
    QTest::qWait(50);
    QCOMPARE(paints.count(), 0);
    m_dot->setColor(SB::lilac);
    QTRY_VERIFY(paints.count() > 0);
    QCOMPARE(Probe::grab(m_dot).pixelColor(7, 7), SB::lilac);
}

void StatusDotTest::aDeletedDotTakesItsRingAlong()
{
    m_dot->setPulsing(true);
    showHost();
    QVERIFY(!m_host->findChildren<QWidget *>().isEmpty());
    delete m_dot;
    // A ring left behind as a widget of its own would still be listed here, and its paint would
    // show in the grab.
    QVERIFY(m_host->findChildren<QWidget *>().isEmpty());
    QCOMPARE(Probe::painted(Probe::grab(m_host.get())), QRect());
}

QTEST_MAIN(StatusDotTest)
#include "tst_statusdot.moc"
