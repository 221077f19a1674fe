/*
 * Decides when the keyboard focus ring is due and strokes it inside or around a rounded shape,
 * leaving the painter's state as it was.
 */
#include "design/components/FocusRing.h"

#include <QPainter>
#include <QWidget>

namespace FocusRing {

bool shown(const QWidget *widget)
{
    // Qt keeps this attribute on the window, not on the focused widget.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintInside(QPainter &painter, const QRectF &outline, qreal radius)
{
    // A pen is centred on its path, so half its width is taken off to keep the stroke within the
    // outline. At 2 wide, a radius of 14 is drawn as 13, which keeps the corners concentric.
    const qreal inset = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawRoundedRect(outline.adjusted(inset, inset, -inset, -inset), radius - inset,
                            radius - inset);
    painter.restore();
}

void paintAround(QPainter &painter, const QRectF &shape, qreal radius)
{
    // Half the pen's width on top of the gap puts the stroke's inner edge exactly the gap away
    // from the shape.
    const qreal out = SBMetrics::focusRingGap + width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawRoundedRect(shape.adjusted(-out, -out, out, out), radius + out, radius + out);
    painter.restore();
}

} // namespace FocusRing
