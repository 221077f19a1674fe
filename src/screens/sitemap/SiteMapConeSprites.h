#pragma once

#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QHash>
#include <QImage>
#include <QPointF>

class QPainter;

// The cameras' fields of view, each kept as a sprite: a translucent gradient wedge is the
// dearest thing on the map to fill, and the still layer is painted again whenever the camera
// that sees the visitor changes, while the wedges themselves change only with the size. A
// camera's bright and plain wedges are both kept, so a visitor walking from one camera's view
// into another's costs two blits.
class SiteMapConeSprites {
public:
    void draw(QPainter &painter, const SiteMapCamera &camera, const SiteMapTransform &transform);

private:
    struct Key {
        P pos;
        double heading = 0;
        bool seesVisitor = false;
        double scale = 0;
        qreal devicePixelRatio = 0;

        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.pos.x, key.pos.y, key.heading, key.seesVisitor, key.scale,
                              key.devicePixelRatio);
        }
    };
    struct Sprite {
        QImage image;
        QPointF origin; // where its top left goes, in the painter's coordinates
    };

    static Sprite paint(QPainter &painter, const SiteMapCamera &camera,
                        const SiteMapTransform &transform);

    QHash<Key, Sprite> m_sprites;
};
