#include "screens/sitemap/SiteMapLabelLayout.h"

#include "screens/sitemap/SiteMapBoundaryLines.h"
#include "screens/sitemap/SiteMapLabels.h"
#include "screens/sitemap/SiteMapPlacement.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QLineF>

#include <algorithm>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;
using SiteMapLabels::placed;

namespace {

constexpr qreal cameraReach = cameraDiameter / 2 + cameraRingWidth / 2;
constexpr qreal visitorReach = visitorDiameter / 2 + visitorRingWidth / 2;
constexpr qreal markReach = std::max(markerDiameter / 2, pinnedMarkerReach);

// The side of its thing a label sits on by design; the places tried after it start with the
// same side, then the opposite one.
enum class Side { below, above, right };

QRectF around(QPointF centre, qreal reach)
{
    return {centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach};
}

// Boxes of `size` round `thing`, `gap` away from it and then ring after ring farther out: on
// the four sides, `first` and its opposite leading, then under and over it flush with one of
// its sides, then at the four corners. Across, the
// rings step by a part of the label's width as well, so that a long label can get past a line
// beside its thing.
QList<QRectF> aroundThing(const QRectF &thing, QSizeF size, qreal gap, Side first)
{
    QList<QRectF> boxes;
    boxes.reserve(12 * labelRings);
    const qreal stepAcross = std::max(labelRingStep, size.width() * labelRingWidthStep);
    for (int ring = 0; ring < labelRings; ++ring) {
        const qreal across = gap + ring * stepAcross;
        const qreal down = gap + ring * labelRingStep;
        const QRectF g = thing.adjusted(-across, -down, across, down);
        const QPointF c = g.center();
        const QRectF below = placed(QPointF(c.x(), g.bottom()), Anchor::topCentre, size);
        const QRectF above = placed(QPointF(c.x(), g.top()), Anchor::bottomCentre, size);
        const QRectF right = placed(QPointF(g.right(), c.y()), Anchor::leftCentre, size);
        const QRectF left = placed(QPointF(g.left(), c.y()), Anchor::rightCentre, size);
        switch (first) {
        case Side::below: boxes << below << above << right << left; break;
        case Side::above: boxes << above << below << right << left; break;
        case Side::right: boxes << right << left << below << above; break;
        }
        // Under and over the thing, starting at its left or ending at its right side.
        boxes << placed(QPointF(thing.left(), g.bottom()), Anchor::topLeft, size)
              << placed(QPointF(thing.right(), g.bottom()), Anchor::topRight, size)
              << placed(QPointF(thing.left(), g.top()), Anchor::bottomLeft, size)
              << placed(QPointF(thing.right(), g.top()), Anchor::bottomRight, size);
        boxes << placed(g.bottomRight(), Anchor::topLeft, size)
              << placed(g.bottomLeft(), Anchor::topRight, size)
              << placed(g.topRight(), Anchor::bottomLeft, size)
              << placed(g.topLeft(), Anchor::bottomRight, size);
    }
    return boxes;
}

// A label with its place by design first, then the places round its thing.
QList<QRectF> candidates(const QString &text, SiteMapLabelCache &labels, QPointF anchor,
                         Anchor anchorAt, const QRectF &thing, Side side)
{
    if (text.isEmpty())
        return {};
    const QSizeF size = labels.box(text);
    const qreal gap = std::max(0.0, QLineF(thing.center(), anchor).length() - thing.width() / 2);
    return QList<QRectF>{placed(anchor, anchorAt, size)} + aroundThing(thing, size, gap, side);
}

// A boundary label by its corner: in the band as designed, inside the buffer's line, outside
// the boundary's; then the same further along the side, away from the corner. `along` is +1
// along the top from the top left corner, -1 along the bottom from the bottom right one.
QList<QRectF> cornerCandidates(QSizeF size, QPointF boundaryCorner, QPointF bufferCorner,
                               qreal along)
{
    const QPointF inset(along * boundaryLabelInsetX, along * boundaryLabelInsetY);
    const QPointF outsideInset(inset.x(), -inset.y());
    const Anchor inner = along > 0 ? Anchor::topLeft : Anchor::bottomRight;
    const Anchor outer = along > 0 ? Anchor::bottomLeft : Anchor::topRight;
    QList<QRectF> boxes;
    boxes.reserve(3 * boundaryLabelShifts);
    for (int step = 0; step < boundaryLabelShifts; ++step) {
        const QPointF shift(along * step * boundaryLabelShift, 0);
        boxes << placed(boundaryCorner + inset + shift, inner, size)
              << placed(bufferCorner + inset + shift, inner, size)
              << placed(boundaryCorner + outsideInset + shift, outer, size);
    }
    return boxes;
}

SiteMapMark markAt(P point, const SiteMapTransform &transform, const QRectF &markArea)
{
    const QPointF real = transform.map(point);
    SiteMapMark mark;
    mark.centre = SiteMapPlacement::pin(real, markArea);
    if (!transform.planRect().contains(real)) {
        const QLineF way(mark.centre, real);
        if (way.length() > 0)
            mark.outward = way.unitVector().p2() - way.p1();
    }
    return mark;
}

} // namespace

SiteMapLabelLayout SiteMapLabelLayout::make(const SiteMapScene &scene,
                                            const SiteMapTransform &transform,
                                            SiteMapLabelCache &labels)
{
    SiteMapLabelLayout layout;
    const SiteMapBackdrop &backdrop = scene.backdrop;
    const QRectF map = transform.planRect();
    const QRectF area =
        map.adjusted(labelEdgeMargin, labelEdgeMargin, -labelEdgeMargin, -labelEdgeMargin);
    const qreal markInset = labelEdgeMargin + markReach;
    const QRectF markArea = map.adjusted(markInset, markInset, -markInset, -markInset);

    if (const std::optional<SiteMapReplayMarks> &marks = scene.tracks.replayMarks) {
        layout.marks.arrived = markAt(marks->arrived, transform, markArea);
        layout.marks.last = markAt(marks->last, transform, markArea);
    }

    // What no label may cover: the boundary's lines, the glyph, the pad, the cameras, the
    // visitor and the marks.
    QList<QRectF> obstacles;
    std::optional<QRectF> boundary;
    if (backdrop.boundary) {
        boundary = transform.map(*backdrop.boundary);
        obstacles += SiteMapBoundaryLines::strokes(
            *boundary, SiteMapBoundaryLines::buffer(*boundary, backdrop.buffer, transform.scale()));
    }
    const QPointF drone = transform.map(scene.drone.pos);
    const QRectF glyph = around(drone, droneGlyphReach);
    obstacles.append(glyph);
    const QPointF pad = transform.map(backdrop.pad);
    const qreal padRadius = padRadiusMetres * transform.scale();
    const QRectF padRing = around(pad, padRadius + padWidth / 2);
    obstacles.append(padRing);
    QList<QRectF> cameraDots;
    for (const SiteMapCamera &camera : backdrop.cameras)
        cameraDots.append(around(transform.map(camera.pos), cameraReach));
    obstacles += cameraDots;
    std::optional<QRectF> visitorDot;
    if (scene.visitor) {
        visitorDot = around(transform.map(scene.visitor->pos), visitorReach);
        obstacles.append(*visitorDot);
    }
    for (const std::optional<SiteMapMark> &mark : {layout.marks.arrived, layout.marks.last}) {
        if (mark)
            obstacles.append(around(mark->centre, markReach));
    }

    // In the order they are painted, which is their precedence.
    QList<QList<QRectF>> wanted;
    if (boundary && backdrop.showLabels) {
        const QRectF buffer =
            SiteMapBoundaryLines::buffer(*boundary, backdrop.buffer, transform.scale());
        wanted.append(cornerCandidates(labels.box(SiteMapLabels::boundaryText.toString()),
                                       boundary->topLeft(), buffer.topLeft(), 1));
        wanted.append(backdrop.bufferLabel.isEmpty()
                          ? QList<QRectF>()
                          : cornerCandidates(labels.box(backdrop.bufferLabel),
                                             boundary->bottomRight(), buffer.bottomRight(), -1));
    } else {
        wanted.append(QList<QRectF>());
        wanted.append(QList<QRectF>());
    }
    for (qsizetype i = 0; i < backdrop.cameras.size(); ++i) {
        const QPointF c = transform.map(backdrop.cameras[i].pos);
        wanted.append(candidates(backdrop.cameras[i].label, labels, c - QPointF(0, cameraLabelRise),
                                 Anchor::bottomCentre, cameraDots[i], Side::above));
    }
    wanted.append(candidates(backdrop.showLabels ? SiteMapLabels::padText.toString() : QString(),
                             labels, pad + QPointF(0, padRadius + padLabelGap), Anchor::topCentre,
                             padRing, Side::below));
    const auto markLabel = [&](const std::optional<SiteMapMark> &mark, const QString &text) {
        if (!mark)
            return QList<QRectF>();
        return candidates(text, labels, mark->centre + QPointF(markerLabelGap, 0),
                          Anchor::leftCentre, around(mark->centre, markReach), Side::right);
    };
    const std::optional<SiteMapReplayMarks> &marks = scene.tracks.replayMarks;
    wanted.append(markLabel(layout.marks.arrived, marks ? marks->arrivedLabel : QString()));
    wanted.append(markLabel(layout.marks.last, marks ? marks->lastLabel : QString()));
    if (scene.visitor) {
        const QPointF v = visitorDot->center();
        wanted.append(candidates(scene.visitor->label, labels, v + QPointF(visitorLabelGap, 0),
                                 Anchor::leftCentre, *visitorDot, Side::right));
    } else {
        wanted.append(QList<QRectF>());
    }
    wanted.append(candidates(scene.drone.altitudeLabel, labels,
                             drone + QPointF(0, altitudeLabelDrop), Anchor::topCentre, glyph,
                             Side::below));

    const QList<QRectF> boxes = SiteMapPlacement::place(wanted, obstacles, area);
    qsizetype next = 0;
    layout.backdrop.boundary = boxes[next++];
    layout.backdrop.buffer = boxes[next++];
    for (qsizetype i = 0; i < backdrop.cameras.size(); ++i)
        layout.backdrop.cameras.append(boxes[next++]);
    layout.backdrop.pad = boxes[next++];
    if (layout.marks.arrived)
        layout.marks.arrived->label = boxes[next];
    ++next;
    if (layout.marks.last)
        layout.marks.last->label = boxes[next];
    ++next;
    layout.live.visitor = boxes[next++];
    layout.live.altitude = boxes[next++];
    return layout;
}

const SiteMapLabelLayout &SiteMapLabelPlacer::layout(const SiteMapScene &scene,
                                                     const SiteMapTransform &transform)
{
    for (const std::optional<Entry> &entry : m_entries) {
        if (entry && entry->transform == transform && entry->scene == scene)
            return entry->layout;
    }
    m_newest = 1 - m_newest;
    m_entries[m_newest] = Entry{
        scene,
        transform,
        transform.isValid() ? SiteMapLabelLayout::make(scene, transform, m_labels)
                            : SiteMapLabelLayout(),
    };
    return m_entries[m_newest]->layout;
}
