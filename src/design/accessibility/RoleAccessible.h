#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

// The interface of a widget given a role with AccessibleRole::set. Texts and headings can be
// read through the text interface (their text is the accessible name, which the widgets keep
// to what they show); items of a list or a tab row say whether they are the selected one;
// buttons press and pull-downs open their menu from the action interface, a moment later
// rather than inside the reader's call; a list shows only the rows on screen; a covered layer
// is left out of its parent's children.
class RoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // QAccessibleTextInterface, read-only, over the accessible name.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    bool isText() const;
    QWidgetList shownChildren() const;
    QWidget *openMenu() const;
};
