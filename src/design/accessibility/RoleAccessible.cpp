#include "design/accessibility/RoleAccessible.h"

#include "design/accessibility/AccessibleRole.h"

#include <QAbstractButton>
#include <QMenu>
#include <QToolButton>

RoleAccessible::RoleAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{}

bool RoleAccessible::isText() const
{
    switch (role()) {
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::Paragraph:
    case QAccessible::AlertMessage: return true;
    default: return false;
    }
}

void *RoleAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface && isText())
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RoleAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QWidget *w = widget();
    if (role() == QAccessible::ListItem || role() == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = AccessibleRole::isSelected(w);
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w);
        button && button->isCheckable()) {
        state.checkable = true;
        state.checked = button->isChecked();
    }
    // A dialog, or an alert that asks for an answer (its buttons are in it), holds the reader
    // until it goes; a notice that is only spoken does not.
    const bool asks = role() == QAccessible::AlertMessage && w->findChild<QWidget *>();
    if (role() == QAccessible::Dialog || asks)
        state.modal = true;
    if (isText())
        state.readOnly = true;
    return state;
}

QWidgetList RoleAccessible::shownChildren() const
{
    QWidgetList children;
    // A text is read whole; the pieces it is painted from would only repeat it. An alert keeps
    // its children: the answers it asks for are among them.
    if (isText() && role() != QAccessible::AlertMessage)
        return children;
    const bool onlyShown = role() == QAccessible::List;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || AccessibleRole::isCovered(child))
            continue;
        if (onlyShown && child->isHidden())
            continue;
        children.append(child);
    }
    if (QWidget *menu = openMenu())
        children.append(menu);
    return children;
}

// A pull-down's menu is a window of its own; while it is open the reader finds it under the
// button that opened it.
QWidget *RoleAccessible::openMenu() const
{
    const auto *button = qobject_cast<const QToolButton *>(widget());
    if (!button || !button->menu() || !button->menu()->isVisible())
        return nullptr;
    return button->menu();
}

int RoleAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *RoleAccessible::child(int index) const
{
    const QWidgetList children = shownChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int RoleAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}

QStringList RoleAccessible::actionNames() const
{
    QStringList names;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
        const auto *tool = qobject_cast<const QToolButton *>(button);
        if (tool && tool->menu())
            names << showMenuAction();
        else
            names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void RoleAccessible::doAction(const QString &actionName)
{
    auto *button = qobject_cast<QAbstractButton *>(widget());
    if (!button || !button->isEnabled())
        return QAccessibleWidget::doAction(actionName);
    // Later, not inside the reader's call: a menu runs a loop of its own until it closes, and a
    // press may take away the very widget the reader is talking to.
    if (auto *tool = qobject_cast<QToolButton *>(button); tool && actionName == showMenuAction()) {
        QMetaObject::invokeMethod(tool, &QToolButton::showMenu, Qt::QueuedConnection);
        return;
    }
    if (actionName == pressAction()) {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QString RoleAccessible::text(int startOffset, int endOffset) const
{
    return text(QAccessible::Name).mid(startOffset, endOffset - startOffset);
}

int RoleAccessible::characterCount() const
{
    return int(text(QAccessible::Name).size());
}

void RoleAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QRect RoleAccessible::characterRect(int) const
{
    return rect();
}

int RoleAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

QString RoleAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
