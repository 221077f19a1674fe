#pragma once

#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cstddef>
#include <optional>

// One of a replay's marks on the canvas: where the visitor arrived or was last seen.
struct SiteMapMark {
    QPointF centre; // inside the map, pinned to its edge when the point lies beyond it
    // For a pinned mark, which way the point lies from it (a unit vector); none otherwise.
    std::optional<QPointF> outward;
    QRectF label; // empty without a label

    friend bool operator==(const SiteMapMark &, const SiteMapMark &) = default;
};

// Where each of the map's labels goes on the canvas, so that none overlaps another, the drone
// glyph, a mark, a dot or the boundary's lines, and all stay inside the map; a label the scene
// does not show has an empty box. Each label keeps the place the design gives it while that is
// free, and otherwise takes the first free one of a fixed list of places around its thing.
// The labels are placed in painting order, so a label of a still layer never makes room for a
// moving one and moves only when the drone or the visitor comes into its way.
struct SiteMapLabelLayout {
    // Painted with the still layer.
    struct Backdrop {
        QRectF boundary;
        QRectF buffer;
        QList<QRectF> cameras; // in the order of the backdrop's cameras
        QRectF pad;

        friend bool operator==(const Backdrop &, const Backdrop &) = default;
    };
    // Painted with the paths, in a replay.
    struct Marks {
        std::optional<SiteMapMark> arrived;
        std::optional<SiteMapMark> last;

        friend bool operator==(const Marks &, const Marks &) = default;
    };
    // Painted in every frame.
    struct Live {
        QRectF visitor;
        QRectF altitude;

        friend bool operator==(const Live &, const Live &) = default;
    };

    Backdrop backdrop;
    Marks marks;
    Live live;

    static SiteMapLabelLayout make(const SiteMapScene &scene, const SiteMapTransform &transform,
                                   SiteMapLabelCache &labels);

    friend bool operator==(const SiteMapLabelLayout &, const SiteMapLabelLayout &) = default;
};

// The layouts of the last two scenes and canvases it was asked for: painting asks for a layout
// more than once a frame, and a change of scene compares the one before with the one after.
class SiteMapLabelPlacer {
public:
    const SiteMapLabelLayout &layout(const SiteMapScene &scene, const SiteMapTransform &transform);

private:
    struct Entry {
        SiteMapScene scene;
        SiteMapTransform transform;
        SiteMapLabelLayout layout;
    };

    std::array<std::optional<Entry>, 2> m_entries;
    std::size_t m_newest = 0;
    SiteMapLabelCache m_labels;
};
