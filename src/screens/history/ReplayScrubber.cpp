/*
 * Draws a time line with a knob and ticks, and turns pointer positions into seconds. pointAt and
 * secondAt convert between time and place over the same track, so painting, hovering and dragging
 * agree, in right-to-left layouts too. The pointer does not set the value: it sends moved, and the
 * knob follows when the owner answers with showPosition, which holds signals back so that the
 * answer is not taken for another move.
 */
#include "screens/history/ReplayScrubber.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/FocusRing.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int preferredWidth = 320;
constexpr int leastWidth = 120;
constexpr qreal trackHeight = 4;
constexpr qreal knobDiameter = 12;
constexpr qreal knobRingWidth = 2;
constexpr qreal tickWidth = 2;
constexpr qreal tickHeight = 12;
// A tick answers the pointer this far either side of it.
constexpr qreal tickReach = 4;
// The knob's half and the focus ring's room round it.
constexpr qreal inset = knobDiameter / 2 + SBMetrics::focusRingWidth / 2 + SBMetrics::focusRingGap;

enum class State { normal, dragged, disabled };

QColor levelColor(Notice::Level level)
{
    switch (level) {
    case Notice::Level::info: return SB::muted;
    case Notice::Level::good: return SB::teal;
    case Notice::Level::caution: return SB::caution;
    case Notice::Level::alert: return SB::alert;
    }
    return SB::muted;
}

} // namespace

ReplayScrubber::ReplayScrubber(QWidget *parent)
    : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setRange(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Moves now arrive with no button held too, which is why mouseMoveEvent checks for a drag.
    setMouseTracking(true);
    // The pointer and the keys move the replay themselves; a new value from elsewhere (the
    // wheel, an assistive tool) is a move too. The replay's own moves come with signals held.
    connect(this, &QAbstractSlider::valueChanged, this,
            [this](int value) { Q_EMIT moved(value / 1000.0); });
}

// Fits the value range to the mission in milliseconds: 125 seconds gives 0 to 125000, and a
// negative length counts as 0. A shorter range can pull the current value in, and the blocker
// keeps that from going out as moved.
void ReplayScrubber::setDuration(double seconds)
{
    m_duration = std::max(0.0, seconds);
    const QSignalBlocker blocker(this);
    setRange(0, int(std::lround(m_duration * 1000)));
    update();
}

void ReplayScrubber::setTicks(const QList<Tick> &ticks)
{
    if (ticks == m_ticks)
        return;
    m_ticks = ticks;
    update();
}

// The value is rounded to the nearest millisecond and held inside the range, so setDuration has to
// come before a position in a longer mission.
void ReplayScrubber::showPosition(double second)
{
    const QSignalBlocker blocker(this);
    setValue(int(std::lround(second * 1000)));
    update();
}

QSize ReplayScrubber::sizeHint() const
{
    return {preferredWidth, SBMetrics::controlHeight};
}

QSize ReplayScrubber::minimumSizeHint() const
{
    return {leastWidth, SBMetrics::controlHeight};
}

// Leaves room at both ends for the knob and its ring. A widget narrower than two insets gets a
// track of width 0, which secondAt tests for before it divides.
QRectF ReplayScrubber::track() const
{
    return {inset, (height() - trackHeight) / 2, std::max(0.0, width() - 2 * inset), trackHeight};
}

// Second 30 of 120 is a share of 0.25: a quarter of the track from the left, or from the right in
// a right-to-left layout. Times outside the mission land on the nearer end, and with no length set
// the answer is the start.
QPointF ReplayScrubber::pointAt(double second) const
{
    const QRectF line = track();
    const qreal share = m_duration > 0 ? std::clamp(second / m_duration, 0.0, 1.0) : 0;
    const qreal x = layoutDirection() == Qt::RightToLeft ? line.right() - share * line.width()
                                                         : line.left() + share * line.width();
    return {x, line.center().y()};
}

// The inverse of pointAt. The share is clamped, so a drag past either end gives 0 or the full
// duration.
double ReplayScrubber::secondAt(qreal x) const
{
    const QRectF line = track();
    if (line.width() <= 0)
        return 0;
    qreal share = std::clamp((x - line.left()) / line.width(), 0.0, 1.0);
    if (layoutDirection() == Qt::RightToLeft)
        share = 1 - share;
    return share * m_duration;
}

// Only the horizontal distance counts. The limit tightens to the best distance so far, and a tie
// goes to the later tick, which is also the one painted on top.
QString ReplayScrubber::tickTextAt(QPoint point) const
{
    const Tick *nearest = nullptr;
    qreal nearestDistance = tickReach;
    for (const Tick &tick : m_ticks) {
        const qreal distance = std::abs(pointAt(tick.second).x() - point.x());
        if (distance <= nearestDistance) {
            nearest = &tick;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest->text : QString();
}

bool ReplayScrubber::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractSlider::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text = tickTextAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        // Ignoring the event lets Qt offer it to the parent widget, which may have a tooltip of
        // its own.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void ReplayScrubber::paintEvent(QPaintEvent *)
{
    const State state = !isEnabled()     ? State::disabled
                        : isSliderDown() ? State::dragged
                                         : State::normal;
    const bool focusRing = FocusRing::shown(this);
    const QColor knobRing = state == State::dragged ? SB::rule : SB::white;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (state == State::disabled)
        painter.setOpacity(SBMetrics::disabledOpacity);
    const QRectF line = track();
    const qreal radius = trackHeight / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::rule);
    painter.drawRoundedRect(line, radius, radius);

    const QPointF knob = pointAt(value() / 1000.0);
    const QRectF played = layoutDirection() == Qt::RightToLeft
                              ? QRectF(QPointF(knob.x(), line.top()), line.bottomRight())
                              : QRectF(line.topLeft(), QPointF(knob.x(), line.bottom()));
    painter.setBrush(SB::navy);
    painter.drawRoundedRect(played, radius, radius);

    // Ticks go over the track and its played part but under the knob, which stays whole when it
    // passes one.
    for (const Tick &tick : m_ticks) {
        const QPointF at = pointAt(tick.second);
        painter.fillRect(
            QRectF(at.x() - tickWidth / 2, at.y() - tickHeight / 2, tickWidth, tickHeight),
            levelColor(tick.level));
    }

    painter.setBrush(SB::navy);
    painter.setPen(QPen(knobRing, knobRingWidth));
    painter.drawEllipse(knob, knobDiameter / 2, knobDiameter / 2);
    if (focusRing) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(FocusRing::color, FocusRing::width));
        const qreal ring = knobDiameter / 2 + SBMetrics::focusRingGap;
        painter.drawEllipse(knob, ring, ring);
    }
}

// Starts a drag and reports the second under the pointer, but leaves the value alone. The slider
// is marked down first, so a repaint caused by the move already shows the dragged ring.
void ReplayScrubber::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractSlider::mousePressEvent(event);
    event->accept();
    setSliderDown(true);
    Q_EMIT moved(secondAt(event->position().x()));
    update();
}

void ReplayScrubber::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown())
        return QAbstractSlider::mouseMoveEvent(event);
    event->accept();
    Q_EMIT moved(secondAt(event->position().x()));
}

void ReplayScrubber::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isSliderDown())
        return QAbstractSlider::mouseReleaseEvent(event);
    event->accept();
    setSliderDown(false);
    update();
}

void ReplayScrubber::keyPressEvent(QKeyEvent *event)
{
    // The transport row moves the replay with these, whichever of its controls has the focus.
    event->ignore();
}
