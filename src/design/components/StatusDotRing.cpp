/*
 * Plays a looping ring animation from cached pixmaps. Showing the widget records a start time and
 * subscribes it to the shared frame ticker; each tick requests a repaint, which turns the elapsed
 * time into a frame index and draws that frame, rendering it first if the cache lacks it. Hiding
 * or destroying the widget ends the subscription. Colour, size and pixel ratio are baked into the
 * pixmaps, so a change in one of them empties the cache.
 */
#include "design/components/StatusDotRing.h"

#include "design/SB.h"
#include "design/components/Ticker.h"

#include <QEasingCurve>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace {

constexpr qreal ringDiameter = 14;
constexpr qreal strokeWidth = 1.5;
constexpr qreal colorOpacity = 0.5;
constexpr qreal startScale = 0.7;
constexpr qreal endScale = 1.5;
constexpr qint64 periodMs = 1400;
constexpr int framesPerPeriod = int(periodMs / Ticker::frameIntervalMs);

// The ease-out timing curve (0, 0, 0.58, 1) of the desktop's other animations.
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

StatusDotRing::StatusDotRing(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

StatusDotRing::~StatusDotRing()
{
    Ticker::frames().unsubscribe(this);
}

int StatusDotRing::extent(int frame)
{
    // The stroke is scaled along with the ring: (14 + 1.5) × 1.5 = 23.25, half of which rounds up
    // to 12, so a 14-point frame needs 24.
    const qreal reach = (ringDiameter + strokeWidth) * endScale;
    return qMax(frame, 2 * qCeil(reach / 2));
}

void StatusDotRing::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_frames.clear();
    update();
}

bool StatusDotRing::animationsEnabled() const
{
    return style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, this) > 0;
}

void StatusDotRing::showEvent(QShowEvent *)
{
    // Read once per showing, so a changed animation setting takes effect the next time the ring is
    // shown.
    m_animated = animationsEnabled();
    if (!m_animated)
        return;
    m_startMs = Ticker::frames().elapsedMs();
    Ticker::frames().subscribe(this, [this] { update(); });
}

void StatusDotRing::hideEvent(QHideEvent *)
{
    Ticker::frames().unsubscribe(this);
}

void StatusDotRing::paintEvent(QPaintEvent *)
{
    const qint64 elapsed = m_animated ? Ticker::frames().elapsedMs() - m_startMs : 0;
    // Multiplying before dividing keeps the fraction: 700 ms gives 700 × 42 / 1400 = 21, and the
    // last millisecond, 1399, gives 41, the highest valid index.
    const int index = int(elapsed % periodMs * framesPerPeriod / periodMs);
    QPainter painter(this);
    painter.drawPixmap(0, 0, frame(index, devicePixelRatioF()));
}

const QPixmap &StatusDotRing::frame(int index, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size()) * devicePixelRatio).toSize();
    if (pixels != m_framePixels || devicePixelRatio != m_frameRatio)
        m_frames.clear();
    if (m_frames.isEmpty()) {
        m_frames.resize(framesPerPeriod);
        m_framePixels = pixels;
        m_frameRatio = devicePixelRatio;
    }
    QPixmap &found = m_frames[index];
    // A null pixmap marks a frame not drawn yet.
    if (found.isNull()) {
        found = QPixmap(pixels);
        found.setDevicePixelRatio(devicePixelRatio);
        found.fill(Qt::transparent);
        static const QEasingCurve curve = easeOut();
        QPainter painter(&found);
        drawRing(painter, curve.valueForProgress(qreal(index) / framesPerPeriod));
    }
    return found;
}

void StatusDotRing::drawRing(QPainter &painter, qreal progress) const
{
    const qreal scale = startScale + (endScale - startScale) * progress;
    const qreal opacity = 1 - progress;
    painter.setRenderHint(QPainter::Antialiasing);
    // The floating-point centre of a 24-point square is 12, where QRect's integer centre would be
    // 11.
    painter.translate(QRectF(rect()).center());
    painter.scale(scale, scale);
    painter.setOpacity(opacity);
    painter.setPen(QPen(SB::withOpacity(m_color, colorOpacity), strokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), ringDiameter / 2, ringDiameter / 2);
}
