#pragma once

#include "model/ReplayTiming.h"
#include "screens/sitemap/SiteMapStroker.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>

#include <optional>

class QPen;

// The replay's picture under its moving parts: the base layer, which holds both paths faint,
// with each path drawn over it at its replay opacity as far as the replay has come.
//
// What has been played only grows while the replay runs forwards, so a frame strokes just the
// stretch since the last one, and lays the base and the two paths down again only where that
// stretch lies. A seek backwards, another base or another transform starts again from the
// first point. Each path is stroked opaque into a picture of its own and laid down at its
// opacity, so that its stretches do not darken where they meet. Both are
// the line the base was drawn from, simplified once (SiteMapPolyline), and the drone's dashes
// run on across the stretches just as they do along the faint line under them.
class SiteMapPlayedLayer {
public:
    // `base` as the map's layers give it for `transform`; `second` from the mission's start.
    const QImage &image(const QImage &base, const ReplayTiming &timing,
                        const SiteMapTransform &transform, double second);

private:
    struct Path {
        TimedPath timed;
        QPolygonF line;        // the simplified canvas line
        QList<double> seconds; // when each point of `line` is reached
        QList<qreal> along;    // how far along `line` each point lies
        QImage strokes;        // what has been played, opaque
        qsizetype reached = 0; // how many points of `line` have been played
        QPointF tip;           // where the played part ends, once it has begun
        qreal tipAlong = 0;
    };

    void rebuild(const QImage &base, const ReplayTiming &timing,
                 const SiteMapTransform &transform);
    void prepare(Path &path, const TimedPath &timed, const SiteMapTransform &transform);
    // Strokes `path` on to `second`; the box of what was drawn, null when nothing was.
    QRectF advance(Path &path, double second, const QPen &pen);
    void compose(const QRectF &box);

    qint64 m_baseKey = 0;
    std::optional<SiteMapTransform> m_transform;
    double m_second = 0;
    QImage m_base;
    QImage m_image;
    Path m_visitor;
    Path m_drone;
    SiteMapStroker m_stroker;
};
