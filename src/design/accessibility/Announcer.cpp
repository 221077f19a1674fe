/*
 * Speaks by renaming one reused widget and showing it again; an empty text leaves the previous
 * message standing.
 */
#include "design/accessibility/Announcer.h"

#include "design/accessibility/AccessibleRole.h"

#include <QAccessible>

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    AccessibleRole::set(this, QAccessible::AlertMessage);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1, 1);
    hide();
}

void Announcer::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    // The widget stays visible after an announcement, and show() on a visible widget does nothing.
    hide();
    setAccessibleName(text);
    show();
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
