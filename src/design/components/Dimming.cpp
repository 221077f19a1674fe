/*
 * Fades a widget through a graphics effect and keeps no state of its own: the effect on the widget
 * is the record of whether it is dimmed.
 */
#include "design/components/Dimming.h"

#include "design/SBMetrics.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace Dimming {

void setDimmed(QWidget *widget, bool dimmed)
{
    if (dimmed == isDimmed(widget))
        return;
    if (!dimmed) {
        // The widget owns its effect, so clearing it also deletes it.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(SBMetrics::staleOpacity);
    // A widget holds one effect at a time; this replaces and deletes any other it had.
    widget->setGraphicsEffect(effect);
}

bool isDimmed(const QWidget *widget)
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect && effect->opacity() < 1;
}

} // namespace Dimming
