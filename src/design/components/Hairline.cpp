/*
 * Fills its whole rectangle with one colour: faint white on a dark surface, the rule colour
 * otherwise. The height is fixed to the line width.
 */
#include "design/components/Hairline.h"

#include "design/SB.h"
#include "design/SBMetrics.h"

#include <QPainter>

namespace {

constexpr qreal darkOpacity = 0.10;

} // namespace

Hairline::Hairline(Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(SBMetrics::lineWidth);
}

QSize Hairline::sizeHint() const
{
    // The zero width asks nothing of the layout; the Expanding policy takes what is offered.
    return {0, SBMetrics::lineWidth};
}

QSize Hairline::minimumSizeHint() const
{
    return sizeHint();
}

void Hairline::paintEvent(QPaintEvent *)
{
    const QColor color =
        m_surface == Surface::dark ? SB::withOpacity(SB::white, darkOpacity) : SB::rule;
    QPainter painter(this);
    painter.fillRect(rect(), color);
}
