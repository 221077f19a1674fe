/*
 * Keeps the mark as a dynamic property on the widget; one never marked yields an invalid QVariant,
 * which reads as false.
 */
#include "design/components/Overhang.h"

#include <QWidget>

namespace {

constexpr char property[] = "overhangsOnPurpose";

} // namespace

namespace Overhang {

void allow(QWidget *widget)
{
    widget->setProperty(property, true);
}

bool allowed(const QWidget *widget)
{
    return widget->property(property).toBool();
}

} // namespace Overhang
