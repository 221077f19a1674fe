#pragma once

class QWidget;

// Draws a widget and all within it at the stale figures' strength, or at full strength again:
// one look for whatever shows figures that are only the last ones known. Repainting through
// the dimming costs more, which matters little, since nothing new arrives while it lasts.
namespace Dimming {

void setDimmed(QWidget *widget, bool dimmed);
bool isDimmed(const QWidget *widget);

} // namespace Dimming
