#include "screens/sitemap/SiteMapConeSprites.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

using namespace SiteMapStyle;

namespace {

// Two wedges for each of a few cameras; more means the site or the size changed.
constexpr qsizetype spriteLimit = 16;

QPainterPath wedge(QPointF c, qreal radius, double heading)
{
    // Headings turn from +x towards +y, which on a y-down canvas is clockwise; Qt's arc angles
    // turn the other way.
    QPainterPath cone(c);
    cone.arcTo(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius),
               coneHalfAngle - heading, -2 * coneHalfAngle);
    cone.closeSubpath();
    return cone;
}

} // namespace

void SiteMapConeSprites::draw(QPainter &painter, const SiteMapCamera &camera,
                              const SiteMapTransform &transform)
{
    const Key key{camera.pos, camera.heading, camera.seesVisitor, transform.scale(),
                  painter.device()->devicePixelRatioF()};
    auto found = m_sprites.constFind(key);
    if (found == m_sprites.cend()) {
        if (m_sprites.size() >= spriteLimit)
            m_sprites.clear();
        found = m_sprites.insert(key, paint(painter, camera, transform));
    }
    painter.drawImage(found->origin, found->image);
}

SiteMapConeSprites::Sprite SiteMapConeSprites::paint(QPainter &painter, const SiteMapCamera &camera,
                                                     const SiteMapTransform &transform)
{
    const QPointF c = transform.map(camera.pos);
    const qreal radius = coneRadiusMetres * transform.scale();
    const QPainterPath cone = wedge(c, radius, camera.heading);

    // Whole device pixels, so that the sprite is laid down one pixel to one.
    const QTransform toDevice = painter.deviceTransform();
    const QRect pixels = toDevice.mapRect(cone.boundingRect()).toAlignedRect();
    Sprite sprite{QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied),
                  toDevice.inverted().map(QPointF(pixels.topLeft()))};
    sprite.image.setDevicePixelRatio(painter.device()->devicePixelRatioF());
    sprite.image.fill(Qt::transparent);
    if (pixels.isEmpty())
        return sprite;

    QRadialGradient glow(c, radius);
    glow.setColorAt(
        0, SB::withOpacity(SB::softBlue, camera.seesVisitor ? coneOpacitySeeing : coneOpacity));
    glow.setColorAt(1, SB::withOpacity(SB::softBlue, 0));
    QPainter spritePainter(&sprite.image);
    spritePainter.setRenderHint(QPainter::Antialiasing);
    spritePainter.translate(-sprite.origin);
    spritePainter.fillPath(cone, glow);
    return sprite;
}
