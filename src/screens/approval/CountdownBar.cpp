/*
 * Shows the share of the approval window left as a shrinking fill. setCountdown(), showing the bar
 * and each timer tick lead to refresh(), which works out the fraction afresh from the clock;
 * paintEvent() draws the last fraction stored.
 */
#include "screens/approval/CountdownBar.h"

#include "design/SB.h"
#include "screens/approval/ApprovalTexts.h"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace {

constexpr qreal capsuleRadius = CountdownBar::barHeight / 2.0;

} // namespace

CountdownBar::CountdownBar(Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
}

QSize CountdownBar::sizeHint() const
{
    return {0, barHeight};
}

QSize CountdownBar::minimumSizeHint() const
{
    return sizeHint();
}

void CountdownBar::setCountdown(const std::optional<QDateTime> &deadline, double approvalSeconds)
{
    // State updates that leave the countdown alone cost nothing; the timer moves the fill in
    // between.
    if (deadline == m_deadline && approvalSeconds == m_approvalSeconds)
        return;
    m_deadline = deadline;
    m_approvalSeconds = approvalSeconds;
    refresh();
}

qint64 CountdownBar::fillDevicePixels(double fraction) const
{
    // On a bar 472 wide at ratio 1, 0.5 gives 236 and 0.5005 still gives 236, so that step needs
    // no repaint.
    return std::llround(fraction * width() * devicePixelRatioF());
}

void CountdownBar::refresh()
{
    const double fraction = ApprovalTexts::countdownFraction(
        ApprovalTexts::remainingSeconds(m_deadline, m_clock()), m_approvalSeconds);
    const bool moved = fillDevicePixels(fraction) != fillDevicePixels(m_fraction);
    // Stored even when nothing is repainted; slow steps still cause a repaint once the rounded end
    // changes.
    m_fraction = fraction;
    if (moved)
        update();
}

void CountdownBar::showEvent(QShowEvent *)
{
    refresh();
    m_timer.start(updateIntervalMs, this);
}

void CountdownBar::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

void CountdownBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    refresh();
}

void CountdownBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    painter.setBrush(SB::rule2);
    painter.drawRoundedRect(track, capsuleRadius, capsuleRadius);

    const QRectF fill(0, 0, track.width() * m_fraction, track.height());
    if (fill.width() <= 0)
        return;
    // A fill narrower than the bar's height gets a smaller radius: 2 wide takes 1 instead of 1.5.
    const qreal radius = qMin(capsuleRadius, fill.width() / 2);
    painter.setBrush(SB::gradientLight(fill));
    painter.drawRoundedRect(fill, radius, radius);
}
