#pragma once

#include <QAccessible>

class QWidget;

// What a painted widget is to a screen reader when its class alone does not say: text to read,
// a heading, an image, a list and its items, a dialog. Qt asks for a widget's interface once and
// keeps it, so the role is given first in the widget's constructor.
namespace AccessibleRole {

// Installs the factory that gives such widgets their interface; the first set() does it.
void install();

void set(QWidget *widget, QAccessible::Role role);

// The item a list shows as its current one, or the row of the section shown.
void setSelected(QWidget *widget, bool selected);
bool isSelected(const QWidget *widget);

// A layer under another that covers it is left out of the reader's tree while covered, so the
// reader does not wander behind a dialog.
void setCovered(QWidget *widget, bool covered);
bool isCovered(const QWidget *widget);

} // namespace AccessibleRole
