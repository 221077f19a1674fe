#pragma once

#include <QString>

class QWidget;

// Help → About Corvane: the version, and the licences of what the app is built from and ships.
// Shown without blocking, over `window`, and closed with its button.
namespace AboutBox {

void show(QWidget *window);
// The licence lines, one per part, as the box lists them.
QString licences();

} // namespace AboutBox
