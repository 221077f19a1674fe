/*
 * Lays a fading thumb over a scroll area and keeps it in step with the area's own vertical scroll
 * bar. That bar holds the range and value: its signals call flash() or a repaint, and drags, page
 * presses, wheel events and Home and End write back to it, so the thumb moves only by way of its
 * value. flash() shows the bar at full strength and scheduleHide() starts the wait, after which
 * fadeOut() runs the animation that ends in hide(). m_hovered and m_dragging hold off that wait
 * and also set the thumb's thickness and strength.
 */
#include "design/components/OverlayScrollBar.h"

#include "design/SB.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

constexpr qreal thinThickness = 6;
constexpr qreal wideThickness = 10;
constexpr qreal edgeInset = 3;
constexpr qreal endInset = 3;
// Short enough to stay a thumb on a very long pane, long enough to take hold of.
constexpr qreal minThumbLength = 32;
constexpr int defaultHideDelayMs = 1000;

constexpr qreal restingOpacity = 0.40;
constexpr qreal hoveredOpacity = 0.60;
constexpr qreal draggingOpacity = 0.75;

enum class State { resting, hovered, dragging };

} // namespace

OverlayScrollBar *OverlayScrollBar::install(QAbstractScrollArea *area)
{
    return new OverlayScrollBar(area);
}

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea *area)
    : QWidget(area)
    , m_area(area)
    , m_source(area->verticalScrollBar())
    , m_hideTimer(new QTimer(this))
    , m_fade(new QVariantAnimation(this))
{
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A child of the area beside its viewport rather than inside it: a pane that scrolls by
    // moving its viewport's children would carry the bar away with them.
    area->viewport()->installEventFilter(this);
    // Both are watched for different events: the viewport for its geometry, the area for the
    // pointer entering, keys and a change of layout direction.
    area->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);

    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(defaultHideDelayMs);
    connect(m_hideTimer, &QTimer::timeout, this, &OverlayScrollBar::fadeOut);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOpacity(value.toReal()); });
    // Qt emits finished only when the fade runs to its end, so a fade cut short by stop() does not
    // hide the bar.
    connect(m_fade, &QVariantAnimation::finished, this, &QWidget::hide);

    connect(m_source, &QScrollBar::valueChanged, this, &OverlayScrollBar::flash);
    // A new range changes the thumb's length and place even when the value stays the same, hence
    // the repaint; a range with nothing left to scroll takes the bar away at once.
    connect(m_source, &QScrollBar::rangeChanged, this, [this] {
        if (!scrolls())
            hide();
        update();
    });
    hide();
    placeOverViewport();
}

void OverlayScrollBar::setHideDelayMs(int delayMs)
{
    m_hideTimer->setInterval(delayMs);
}

int OverlayScrollBar::hideDelayMs() const
{
    return m_hideTimer->interval();
}

QSize OverlayScrollBar::sizeHint() const
{
    // The width always has room for the wide thumb, 10 + 2 * 3 = 16, so hovering never changes the
    // widget's geometry. The height is left at 0 because placeOverViewport() takes it from the
    // viewport.
    return {int(wideThickness + 2 * edgeInset), 0};
}

bool OverlayScrollBar::scrolls() const
{
    // m_source becomes null when the scroll bar is destroyed, so this check also guards the
    // callers that go on to use the pointer.
    return m_source && m_source->maximum() > m_source->minimum();
}

void OverlayScrollBar::flash()
{
    if (!scrolls())
        return;
    m_fade->stop();
    setOpacity(1);
    // The thumb follows the value even where the pane's own repaint does not reach the bar.
    update();
    if (isHidden()) {
        show();
        raise();
    }
    scheduleHide();
}

void OverlayScrollBar::scheduleHide()
{
    if (m_hovered || m_dragging)
        m_hideTimer->stop();
    else
        m_hideTimer->start();
}

void OverlayScrollBar::fadeOut()
{
    if (m_hovered || m_dragging)
        return;
    const int durationMs = style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, this);
    if (durationMs <= 0) {
        hide();
        return;
    }
    m_fade->setDuration(durationMs);
    m_fade->start();
}

void OverlayScrollBar::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void OverlayScrollBar::placeOverViewport()
{
    const QRect viewport = m_area->viewport()->geometry();
    const int width = sizeHint().width();
    // QRect::right() is the last pixel inside, hence the + 1: a viewport from 0 and 600 wide has
    // right() 599, which puts a bar 16 wide at 584.
    const int x =
        layoutDirection() == Qt::RightToLeft ? viewport.left() : viewport.right() + 1 - width;
    setGeometry(x, viewport.top(), width, viewport.height());
}

QRectF OverlayScrollBar::trackRect() const
{
    return QRectF(rect()).adjusted(0, endInset, 0, -endInset);
}

qreal OverlayScrollBar::thumbLength() const
{
    const qreal track = trackRect().height();
    if (!m_source)
        return track;
    // At least 1, so that the division below never has a zero divisor, even with an empty range.
    const qreal page = qMax(1, m_source->pageStep());
    const qreal whole = page + m_source->maximum() - m_source->minimum();
    // The thumb is to the track as the page is to the whole: track 394, page 400 and range 0 to
    // 1600 give 394 * 400 / 2000 = 78.8. On a track shorter than 32 the lower bound drops to the
    // track's length, which keeps the bounds in order and the thumb inside.
    return qBound(qMin(minThumbLength, track), track * page / whole, track);
}

QRectF OverlayScrollBar::thumbRect() const
{
    const QRectF track = trackRect();
    const qreal length = thumbLength();
    const qreal span = m_source ? m_source->maximum() - m_source->minimum() : 0;
    // The thumb travels over the track less its own length. With the numbers in thumbLength(),
    // value 800 is 0.5 along, so the top is at 3 + 0.5 * (394 - 78.8) = 160.6.
    const qreal along = span > 0 ? (m_source->value() - m_source->minimum()) / span : 0;
    const qreal thickness = m_hovered || m_dragging ? wideThickness : thinThickness;
    const qreal x =
        layoutDirection() == Qt::RightToLeft ? edgeInset : width() - edgeInset - thickness;
    return {x, track.top() + along * (track.height() - length), thickness, length};
}

// The inverse of thumbRect(): a top of 160.6 gives back 800. Positions beyond the track are held
// to its ends, and a thumb that fills the track gives the minimum. The caller must have checked
// m_source.
int OverlayScrollBar::valueAt(qreal thumbTop) const
{
    const QRectF track = trackRect();
    const qreal room = track.height() - thumbLength();
    const qreal along = room > 0 ? qBound(0.0, (thumbTop - track.top()) / room, 1.0) : 0;
    return m_source->minimum() + qRound(along * (m_source->maximum() - m_source->minimum()));
}

bool OverlayScrollBar::scrollToAnEnd(const QKeyEvent *event)
{
    // The area pages with Page Up and Down but hands Home and End on to its parent.
    if (!scrolls() || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    // The keypad flag is masked out above so that Home and End on the keypad count too, while
    // combinations such as Ctrl+Home pass through untouched.
    switch (event->key()) {
    case Qt::Key_Home: m_source->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: m_source->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    default: return false;
    }
}

bool OverlayScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        // Only the viewport's own geometry matters here; by the time it moves or resizes, the
        // rectangle read in placeOverViewport() is the new one.
        if (watched != m_area)
            placeOverViewport();
        break;
    case QEvent::LayoutDirectionChange:
        if (watched == m_area)
            placeOverViewport();
        break;
    case QEvent::Enter:
        if (watched == m_area)
            flash();
        break;
    case QEvent::KeyPress:
        if (watched == m_area && scrollToAnEnd(static_cast<const QKeyEvent *>(event)))
            return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayScrollBar::paintEvent(QPaintEvent *)
{
    const State state = m_dragging ? State::dragging : m_hovered ? State::hovered : State::resting;
    const qreal strength = state == State::dragging  ? draggingOpacity
                           : state == State::hovered ? hoveredOpacity
                                                     : restingOpacity;
    if (m_opacity <= 0 || !scrolls())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The state's strength is scaled by the fade: a resting thumb halfway through is drawn at 0.40
    // * 0.5 = 0.20.
    painter.setBrush(SB::withOpacity(SB::muted, strength * m_opacity));
    const QRectF thumb = thumbRect();
    const qreal radius = thumb.width() / 2;
    painter.drawRoundedRect(thumb, radius, radius);
}

void OverlayScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !scrolls()) {
        event->ignore();
        return;
    }
    const QRectF thumb = thumbRect();
    const qreal y = event->position().y();
    if (y < thumb.top()) {
        m_source->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (y > thumb.bottom()) {
        m_source->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else {
        m_dragging = true;
        // Kept so the thumb does not jump to the pointer: pressed at 170 with its top at 160.6,
        // the offset is 9.4, and moving to 200 asks valueAt() for a top of 190.6.
        m_grabOffset = y - thumb.top();
        m_hideTimer->stop();
        update();
    }
}

void OverlayScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !m_source)
        return;
    m_source->setValue(valueAt(event->position().y() - m_grabOffset));
}

void OverlayScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    update();
    // Starts the wait only if the pointer is no longer over the bar; otherwise leaveEvent() starts
    // it later.
    scheduleHide();
}

void OverlayScrollBar::wheelEvent(QWheelEvent *event)
{
    // The area hands wheel events from its children on to its own parent, not to its bar.
    if (m_source)
        QCoreApplication::sendEvent(m_source, event);
}

void OverlayScrollBar::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    // The pointer can arrive in the middle of a fade, so the fade is stopped before full strength
    // is restored; otherwise its next step would dim the bar again.
    m_fade->stop();
    setOpacity(1);
    m_hideTimer->stop();
    update();
}

void OverlayScrollBar::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
    scheduleHide();
}
