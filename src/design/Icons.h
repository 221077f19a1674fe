#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSizeF>
#include <QStringView>

// The symbols the design names by their system symbol names ("house", "scope",
// "paperplane.fill", …), drawn from the vendored open icon set and tinted at paint time.
// Rendered pixmaps are kept for the life of the process. Main thread only.
namespace Icons {

// The symbol in `color`, `size` design points, for a device pixel ratio. A null pixmap for an
// unknown name.
QPixmap pixmap(QStringView symbol, QSizeF size, const QColor &color, qreal devicePixelRatio);

// The symbol in `color` with 1× and 2× pixmaps, for menus, the tray and buttons.
QIcon icon(QStringView symbol, const QColor &color, QSizeF size = QSizeF(16, 16));

} // namespace Icons
