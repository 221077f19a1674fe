/*
 * Draws a square button that shows a play triangle or two pause bars. A click does not change the
 * glyph here: setPlaying does, and ReplayTransport connects it to the clock, so the picture
 * follows the clock and not the press. paintEvent picks the state and leaves the shapes to
 * paintButton, which draws on the widget itself or on an off-screen layer that is then faded as a
 * whole.
 */
#include "screens/history/ReplayPlayButton.h"

#include "design/SBMetrics.h"
#include "design/components/FocusRing.h"
#include "design/components/SBButtonStyle.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr SBButtonStyle::Kind kind = SBButtonStyle::Kind::primary;
constexpr qreal glyphHeight = 12;
constexpr qreal playWidth = 10;
// The triangle's weight sits left of its box's middle; this much to the right looks centred.
constexpr qreal playNudge = 1;
// Two bars and their gap make 3.5 + 3 + 3.5 = 10, the triangle's width, so the glyph keeps its
// size when it changes.
constexpr qreal barWidth = 3.5;
constexpr qreal barGap = 3;

enum class State { normal, pressed, disabled };

} // namespace

ReplayPlayButton::ReplayPlayButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(u"Play replay"_s);
}

void ReplayPlayButton::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    setAccessibleName(playing ? u"Pause replay"_s : u"Play replay"_s);
    update();
}

QSize ReplayPlayButton::sizeHint() const
{
    return {SBMetrics::controlHeight, SBMetrics::controlHeight};
}

QSize ReplayPlayButton::minimumSizeHint() const
{
    return sizeHint();
}

void ReplayPlayButton::paintEvent(QPaintEvent *)
{
    const State state = !isEnabled() ? State::disabled : isDown() ? State::pressed : State::normal;
    const bool focusRing = FocusRing::shown(this);

    QPainter painter(this);
    if (state == State::normal) {
        paintButton(painter, focusRing);
        return;
    }
    // The button fades as one picture, so the fill does not show through the glyph.
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels: a button 34 wide at a ratio of 1.5 gets 51. With the
    // ratio set on it, paintButton can go on drawing in the widget's own coordinates.
    QImage layer((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn.
        QPainter layerPainter(&layer);
        paintButton(layerPainter, focusRing);
    }
    painter.setOpacity(state == State::pressed ? SBMetrics::pressedOpacity
                                               : SBMetrics::disabledOpacity);
    painter.drawImage(QPointF(0, 0), layer);
}

void ReplayPlayButton::paintButton(QPainter &painter, bool focusRing) const
{
    const SBButtonStyle::Colors colors = SBButtonStyle::colors(kind);
    const QRectF frame(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.fill);
    painter.drawRoundedRect(frame, SBMetrics::controlRadius, SBMetrics::controlRadius);
    if (focusRing)
        FocusRing::paintInside(painter, frame, SBMetrics::controlRadius);

    const QPointF centre = frame.center();
    const qreal top = centre.y() - glyphHeight / 2;
    // Set again, so the glyph does not depend on the pen the focus ring was drawn with.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.text);
    if (m_playing) {
        const qreal left = centre.x() - barGap / 2 - barWidth;
        painter.drawRect(QRectF(left, top, barWidth, glyphHeight));
        painter.drawRect(QRectF(centre.x() + barGap / 2, top, barWidth, glyphHeight));
        return;
    }
    // In a button 34 wide the centre is 17, so the triangle runs from 17 - 5 + 1 = 13 to its tip
    // at 23.
    const qreal left = centre.x() - playWidth / 2 + playNudge;
    QPainterPath triangle;
    triangle.moveTo(left, top);
    triangle.lineTo(left + playWidth, centre.y());
    triangle.lineTo(left, top + glyphHeight);
    triangle.closeSubpath();
    painter.drawPath(triangle);
}
