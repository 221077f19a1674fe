/*
 * Builds the palette's gradients: stop lists made once, on first use, are laid on a horizontal
 * line across the caller's rectangle.
 */
#include "design/SB.h"

namespace SB {

namespace {

QGradientStops stops(QColor a, QColor b, QColor c)
{
    return {{0.0, a}, {0.5, b}, {1.0, c}};
}

QLinearGradient across(const QRectF &rect, const QGradientStops &stops)
{
    // Both ends share one y, so colour changes only with x: from 10 to 110, the middle colour
    // falls at 60.
    QLinearGradient g(rect.left(), rect.center().y(), rect.right(), rect.center().y());
    g.setStops(stops);
    return g;
}

} // namespace

QColor withOpacity(QColor color, qreal opacity)
{
    // Replaces any alpha the colour already had rather than multiplying it.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

const QGradientStops &gradientLightStops()
{
    static const QGradientStops s = stops(purple, blue, teal);
    return s;
}

const QGradientStops &gradientDarkStops()
{
    static const QGradientStops s = stops(lilac, softBlue, dTeal);
    return s;
}

QLinearGradient gradientLight(const QRectF &rect)
{
    return across(rect, gradientLightStops());
}

QLinearGradient gradientDark(const QRectF &rect)
{
    return across(rect, gradientDarkStops());
}

} // namespace SB
