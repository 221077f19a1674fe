#include "design/components/Hairline.h"

#include "design/SB.h"

#include <QPainter>

namespace {

constexpr int thickness = 1;
constexpr qreal darkOpacity = 0.10;

} // namespace

Hairline::Hairline(Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(thickness);
}

QSize Hairline::sizeHint() const
{
    return {0, thickness};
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
