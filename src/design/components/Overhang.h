#pragma once

class QWidget;

// A widget laid partly outside its parent on purpose, for the parent to cut it off there: a
// picture run on under its frame's lower edge so that only its top corners are rounded. Any
// other widget that reaches past its parent is cut by mistake, which checks of the window's
// layout look for.
namespace Overhang {

void allow(QWidget *widget);
bool allowed(const QWidget *widget);

} // namespace Overhang
