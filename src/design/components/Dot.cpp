/*
 * Paints one antialiased circle in the middle of a widget whose fixed size comes from the
 * diameter. A new colour only repaints, as the size does not depend on it.
 */
#include "design/components/Dot.h"

#include <QPainter>

#include <cmath>

Dot::Dot(qreal diameter, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(color)
{
    setFixedSize(sizeHint());
}

void Dot::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize Dot::sizeHint() const
{
    // Rounded up to whole pixels: a 4.5 dot gets a 5 by 5 widget and is still drawn 4.5 wide,
    // starting at 0.25.
    const int side = static_cast<int>(std::ceil(m_diameter));
    return QSize(side, side);
}

void Dot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    const QRectF box = rect();
    p.drawEllipse(QRectF(box.center().x() - m_diameter / 2, box.center().y() - m_diameter / 2,
                         m_diameter, m_diameter));
}
