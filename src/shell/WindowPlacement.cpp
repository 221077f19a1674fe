/*
 * Plain rectangle sums without any state: one picks an opening size, the other keeps a rectangle
 * or recentres it.
 */
#include "shell/WindowPlacement.h"

namespace WindowPlacement {

QSize firstSize(QSize design, QSize minimum, QRect available, QMargins frame)
{
    if (available.isEmpty())
        return design;
    const QSize room = available.size().shrunkBy(frame);
    // The minimum comes last and so wins: design 1200, room 800, minimum 900 gives 900.
    return design.boundedTo(room).expandedTo(minimum);
}

QRect onAScreen(QRect frame, const QList<QRect> &screens, QRect home, QSize minimum, int grip)
{
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), grip));
    for (const QRect &screen : screens) {
        const QRect reachable = titleBar & screen;
        // One screen alone must show enough; slivers on two neighbours do not add up.
        if (reachable.width() >= grip && reachable.height() >= grip)
            return frame;
    }
    if (home.isEmpty())
        return frame;
    QRect placed(QPoint(), frame.size().boundedTo(home.size()).expandedTo(minimum));
    placed.moveCenter(home.center());
    // A window larger than the screen keeps its top left on it, where its title bar is.
    placed.moveTopLeft(QPoint(qMax(placed.left(), home.left()), qMax(placed.top(), home.top())));
    return placed;
}

} // namespace WindowPlacement
