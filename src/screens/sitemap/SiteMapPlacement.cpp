/*
 * Places labels greedily: each label's candidates are shifted into the area, then tested against
 * the obstacles and the labels already placed. A label once placed is not moved again, so the
 * order of the input decides who gives way.
 */
#include "screens/sitemap/SiteMapPlacement.h"

#include <algorithm>
#include <limits>

namespace {

qreal overlap(const QRectF &box, const QList<QRectF> &others)
{
    qreal total = 0;
    for (const QRectF &other : others) {
        const QRectF common = box.intersected(other);
        // Boxes that do not meet share an empty rectangle and add 0; ground covered by two others
        // counts twice.
        total += common.width() * common.height();
    }
    return total;
}

bool isFree(const QRectF &box, const QList<QRectF> &obstacles, const QList<QRectF> &placed)
{
    const auto hits = [&](const QRectF &other) { return box.intersects(other); };
    return std::none_of(obstacles.cbegin(), obstacles.cend(), hits)
           && std::none_of(placed.cbegin(), placed.cend(), hits);
}

} // namespace

namespace SiteMapPlacement {

QList<QRectF> place(const QList<QList<QRectF>> &candidates, const QList<QRectF> &obstacles,
                    const QRectF &area)
{
    QList<QRectF> result;
    result.reserve(candidates.size());
    // The labels placed so far, which those after them keep clear of.
    QList<QRectF> placed;
    for (const QList<QRectF> &boxes : candidates) {
        QRectF chosen;
        qreal least = std::numeric_limits<qreal>::infinity();
        for (const QRectF &candidate : boxes) {
            const QRectF box = inside(candidate, area);
            if (isFree(box, obstacles, placed)) {
                chosen = box;
                break;
            }
            const qreal covered = overlap(box, obstacles) + overlap(box, placed);
            // Strictly less, so on a tie the earlier, preferred candidate stays.
            if (covered < least) {
                least = covered;
                chosen = box;
            }
        }
        // Appended even when empty, so that results keep the labels' indexes.
        result.append(chosen);
        if (!chosen.isEmpty())
            placed.append(chosen);
    }
    return result;
}

QRectF inside(QRectF box, const QRectF &area)
{
    // In an area from 0 to 100, a box 30 wide at 90 moves to 70; one 120 wide gets -20 from the
    // min, and the max brings it to 0.
    box.moveLeft(std::max(area.left(), std::min(box.left(), area.right() - box.width())));
    box.moveTop(std::max(area.top(), std::min(box.top(), area.bottom() - box.height())));
    return box;
}

QPointF pin(QPointF point, const QRectF &area)
{
    // std::clamp needs its low bound not above its high one; the max ensures that for an area of
    // negative size.
    return {std::clamp(point.x(), area.left(), std::max(area.left(), area.right())),
            std::clamp(point.y(), area.top(), std::max(area.top(), area.bottom()))};
}

} // namespace SiteMapPlacement
