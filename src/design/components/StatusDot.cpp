/*
 * Paints a small dot and, while it pulses, keeps a larger ring around it. The ring is a sibling
 * widget in the dot's parent, because a child would be clipped to the dot's 14 by 14 frame. Being
 * separate, it does not follow the dot by itself: show, hide, move, resize and parent changes all
 * lead to syncRing(), which creates, places or hides it.
 */
#include "design/components/StatusDot.h"

#include "design/components/StatusDotRing.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int framePt = 14;
constexpr qreal dotDiameter = 7;

} // namespace

StatusDot::StatusDot(QColor color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setFixedSize(framePt, framePt);
}

StatusDot::~StatusDot()
{
    // The ring is the parent's child, so it would outlive the dot if not deleted here.
    delete m_ring;
}

void StatusDot::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (m_ring)
        m_ring->setColor(color);
    update();
}

void StatusDot::setPulsing(bool pulsing)
{
    if (pulsing == m_pulsing)
        return;
    m_pulsing = pulsing;
    syncRing();
}

QSize StatusDot::sizeHint() const
{
    return {framePt, framePt};
}

bool StatusDot::event(QEvent *event)
{
    // The ring lives beside the dot in its parent; a dot that moves to another parent starts
    // a fresh ring there.
    if (event->type() == QEvent::ParentChange) {
        delete m_ring;
        syncRing();
    }
    return QWidget::event(event);
}

void StatusDot::syncRing()
{
    QWidget *surroundings = parentWidget();
    // isVisible() is also false while an ancestor is hidden, and Qt updates it before sending show
    // and hide events.
    const bool shown = m_pulsing && isVisible() && surroundings;
    if (!shown) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring) {
        m_ring = new StatusDotRing(surroundings);
        m_ring->setColor(m_color);
        // Stacking works only between siblings, which the shared parent makes them.
        m_ring->stackUnder(this);
    }
    const int extent = StatusDotRing::extent(framePt);
    QRect ring(0, 0, extent, extent);
    // geometry() is in the parent's coordinates, the same ones the ring is placed in.
    ring.moveCenter(geometry().center());
    m_ring->setGeometry(ring);
    m_ring->show();
}

void StatusDot::showEvent(QShowEvent *)
{
    syncRing();
}

void StatusDot::hideEvent(QHideEvent *)
{
    syncRing();
}

void StatusDot::moveEvent(QMoveEvent *)
{
    syncRing();
}

void StatusDot::resizeEvent(QResizeEvent *)
{
    syncRing();
}

void StatusDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()).center(), dotDiameter / 2, dotDiameter / 2);
}
