#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// Where the main window goes when it opens: the sums behind its size and place, kept apart from
// the window so they can be checked against any arrangement of screens.
namespace WindowPlacement {

// The size to open at without a remembered one: `design`, shrunk to what `available` (a
// screen's area without its panels) leaves once the desktop's `frame` is round the window,
// never below `minimum`.
QSize firstSize(QSize design, QSize minimum, QRect available, QMargins frame);

// `frame` (a window's outer rectangle) as it is when enough of it lies on one of `screens`
// (their available areas) to be grabbed by its title bar: a strip `grip` high at its top, at
// least `grip` wide. Otherwise the window is put in the middle of `home`, shrunk to fit it
// if need be but not below `minimum`.
QRect onAScreen(QRect frame, const QList<QRect> &screens, QRect home, QSize minimum, int grip);

} // namespace WindowPlacement
