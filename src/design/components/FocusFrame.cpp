/*
 * Shows a focus ring on the host, around a target widget elsewhere in its tree. Event filters on
 * the target and its ancestors below the host lead to follow(), which hides the frame or moves it
 * over the target. Create it once the target is in place under the host, because the chain of
 * parents is walked only in the constructor.
 */
#include "design/components/FocusFrame.h"

#include "design/components/FocusRing.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace {

// The ring's room outside the widget.
const int room = qCeil(SBMetrics::focusRingGap + FocusRing::width);

} // namespace

FocusFrame::FocusFrame(QWidget *target, QWidget *host, qreal radius)
    : QWidget(host)
    , m_target(target)
    , m_radius(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The widget moves in the host when it or anything between them does.
    for (QWidget *w = target; w && w != host; w = w->parentWidget())
        w->installEventFilter(this);
}

bool FocusFrame::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: follow(); break;
    default: break;
    }
    // The events are only watched; false lets them reach their widgets.
    return false;
}

void FocusFrame::follow()
{
    // The target may be destroyed before the host; the QPointer is then null while events from the
    // widgets between still arrive.
    if (!m_target || !FocusRing::shown(m_target) || !m_target->isVisible()) {
        hide();
        return;
    }
    const QRect area(m_target->mapTo(parentWidget(), QPoint()), m_target->size());
    setGeometry(area.adjusted(-room, -room, room, room));
    raise();
    show();
    update();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Undoes the growth made in follow(), which gives back the target's own rectangle.
    FocusRing::paintAround(painter, QRectF(rect()).adjusted(room, room, -room, -room), m_radius);
}
