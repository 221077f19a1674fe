#pragma once

#include "design/SB.h"
#include "design/SBMetrics.h"

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// The keyboard focus ring every control draws the same way: 2 points of `SB::dot`, the one
// colour of the palette that stands out at 3:1 or more both from the white pages and from the
// navy surfaces, and from every button fill on them (white, panel, navy, white at 8 % on navy),
// as the focus appearance of WCAG 2.2 asks. It shows only while the keyboard moves the focus,
// never for a click or for focus the window hands over.
namespace FocusRing {

inline constexpr QColor color = SB::dot;
inline constexpr qreal width = SBMetrics::focusRingWidth;

// `widget` has the focus and the user is moving it with the keyboard.
bool shown(const QWidget *widget);

// The ring inside `outline`, a rounded rectangle of `radius`.
void paintInside(QPainter &painter, const QRectF &outline, qreal radius);
// The ring `SBMetrics::focusRingGap` clear of `shape`, a rounded rectangle of `radius`.
void paintAround(QPainter &painter, const QRectF &shape, qreal radius);

} // namespace FocusRing
