#include "design/accessibility/AccessibleRole.h"

#include "design/accessibility/RoleAccessible.h"

#include <QWidget>

namespace {

constexpr char roleProperty[] = "corvaneAccessibleRole";
constexpr char selectedProperty[] = "corvaneAccessibleSelected";
constexpr char coveredProperty[] = "corvaneAccessibleCovered";

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

namespace AccessibleRole {

void install()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

void set(QWidget *widget, QAccessible::Role role)
{
    install();
    widget->setProperty(roleProperty, int(role));
    // Qt makes a widget's interface on the first event about it (a setText() will do) and keeps
    // it until the widget goes. One cannot be swapped for another: dropping it also drops Qt's
    // record of any made while a base class was being built, and those then outlive the
    // widget. So the role comes first in a constructor, before anything can tell of a change.
    Q_ASSERT_X(QAccessible::queryAccessibleInterface(widget)->role() == role,
               "AccessibleRole::set", "the widget's interface was made before its role was given");
}

void setSelected(QWidget *widget, bool selected)
{
    if (isSelected(widget) == selected)
        return;
    widget->setProperty(selectedProperty, selected);
    // The bridge reads the state again on a selection event, whichever way it went.
    QAccessibleEvent event(widget, QAccessible::SelectionAdd);
    QAccessible::updateAccessibility(&event);
}

bool isSelected(const QWidget *widget)
{
    return widget->property(selectedProperty).toBool();
}

void setCovered(QWidget *widget, bool covered)
{
    if (isCovered(widget) == covered)
        return;
    widget->setProperty(coveredProperty, covered);
    if (QWidget *parent = widget->parentWidget()) {
        QAccessibleEvent event(parent, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

bool isCovered(const QWidget *widget)
{
    return widget->property(coveredProperty).toBool();
}

} // namespace AccessibleRole
