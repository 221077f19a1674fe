/*
 * Paints the visitor and then the drone over whatever the painter already holds, so the drone lies
 * on top where they meet. Positions come in scene units and go through the SiteMapTransform; sizes
 * and dashes are in canvas points. Drawing and bounds() both ask the same label placer where the
 * labels go, so the box agrees with what is painted. The reach constants tie the drawing code to
 * bounds() and animatedRegion(): a shape that grows must grow its reach too, or its edges fall
 * outside the boxes given here.
 */
#include "screens/sitemap/SiteMapLivePainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

// How far beyond its outline an antialiased stroke can touch pixels.
constexpr qreal antialiasMargin = 1;
// The pulse at its largest: the full-grown radius plus the outer half of its stroke.
constexpr qreal pulseReach = pulseRadiusStart + pulseRadiusGrowth + pulseWidth / 2;
constexpr qreal haloReach = droneGlyphReach;

QPen dashedPen(const QColor &color, qreal width, qreal on, qreal off)
{
    // Qt measures dashes in line widths; the design gives them in points.
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap);
    // With a width of 2, a dash of 6 points is passed as 3. The width must not be zero.
    pen.setDashPattern({on / width, off / width});
    return pen;
}

QRectF around(QPointF centre, qreal radius)
{
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// `point` moved to the nearest corner of a device pixel, so that a sprite drawn from it copies
// pixel for pixel.
QPointF onDevicePixel(const QPainter &painter, QPointF point)
{
    // Rounds in device space and maps back: under a plain scale of 2, x = 10.3 becomes 20.6,
    // rounds to 21 and returns as 10.5.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF device = toDevice.map(point);
    return toDevice.inverted().map(QPointF(std::round(device.x()), std::round(device.y())));
}

} // namespace

void SiteMapLivePainter::draw(QPainter &painter, const SiteMapScene &scene,
                              const SiteMapTransform &transform, double t)
{
    const SiteMapLabelLayout::Live &placed = layout(scene, transform).live;
    if (scene.visitor) {
        drawVisitor(painter, scene, transform, t);
        m_labels.draw(painter, scene.visitor->label, placed.visitor.topLeft(), Anchor::topLeft,
                      SB::lilac);
    }
    const SiteMapDrone &drone = scene.drone;
    // Leaves out the altitude label as well; the visitor is already painted by now.
    if (!drone.shown)
        return;
    const QPointF d = transform.map(drone.pos);
    if (drone.stale) {
        // Faded as one piece, so the arms do not show the halo through them.
        m_fadedGlyph.draw(
            painter, around(d, haloReach + antialiasMargin + 1), staleDroneOpacity,
            [&](QPainter &opaque) { drawDrone(opaque, d, drone.heading, drone.flying, t); });
    } else {
        drawDrone(painter, d, drone.heading, drone.flying, t);
    }
    // Drawn outside the faded glyph, so the altitude keeps its full strength when the drone is
    // stale.
    m_labels.draw(painter, drone.altitudeLabel, placed.altitude.topLeft(), Anchor::topLeft,
                  SB::dTitle);
}

const SiteMapLabelLayout &SiteMapLivePainter::layout(const SiteMapScene &scene,
                                                     const SiteMapTransform &transform)
{
    return m_placer.layout(scene, transform);
}

// Needs scene.visitor to be set, which draw() checks before calling. The order matters: ring and
// sight line first, then the pulse, then the dot over them all.
void SiteMapLivePainter::drawVisitor(QPainter &painter, const SiteMapScene &scene,
                                     const SiteMapTransform &transform, double t)
{
    const SiteMapVisitor &visitor = *scene.visitor;
    const QPointF v = transform.map(visitor.pos);
    // drawEllipse() fills with the current brush, so a brush left by earlier drawing would turn
    // the follow ring into a disc.
    painter.setBrush(Qt::NoBrush);
    if (visitor.followRadius) {
        // The follow radius is in scene units: 5 at a scale of 10 gives a ring of 50 points.
        const qreal radius = *visitor.followRadius * transform.scale();
        painter.setPen(dashedPen(SB::withOpacity(SB::white, followRingOpacity), followRingWidth,
                                 followRingDashOn, followRingDashOff));
        painter.drawEllipse(v, radius, radius);
        painter.setPen(dashedPen(SB::withOpacity(SB::white, sightLineOpacity), sightLineWidth,
                                 sightLineDashOn, sightLineDashOff));
        painter.drawLine(transform.map(scene.drone.pos), v);
    }
    drawPulse(painter, v, t);

    painter.setBrush(SB::lilac);
    painter.setPen(QPen(SB::white, visitorRingWidth));
    painter.drawEllipse(v, visitorDiameter / 2, visitorDiameter / 2);
}

void SiteMapLivePainter::drawPulse(QPainter &painter, QPointF centre, double t)
{
    // fmod keeps the sign of t, so a negative phase is moved up by one period. With a period of 2,
    // t = -0.5 gives a phase of 1.5 and k = 0.75.
    const qreal phase = std::fmod(t, pulsePeriodSeconds);
    const qreal k = (phase < 0 ? phase + pulsePeriodSeconds : phase) / pulsePeriodSeconds;
    // The ring widens as it fades: at k = 0.25 it has a quarter of its growth and three quarters
    // of pulseOpacity.
    const qreal radius = pulseRadiusStart + pulseRadiusGrowth * k;
    // Always the same box, so the scratch image is made once.
    m_pulse.draw(painter, around(centre, pulseReach + antialiasMargin), pulseOpacity * (1 - k),
                 [&](QPainter &opaque) {
                     opaque.setBrush(Qt::NoBrush);
                     opaque.setPen(QPen(SB::lilac, pulseWidth));
                     opaque.drawEllipse(centre, radius, radius);
                 });
}

// Flying and docked have a sprite each, so taking off or landing does not force a repaint. The
// reference points at a member, which a later call with another pixel ratio replaces.
const QImage &SiteMapLivePainter::halo(bool flying, qreal devicePixelRatio)
{
    QImage &sprite = flying ? m_flyingHalo : m_dockedHalo;
    if (!sprite.isNull() && sprite.devicePixelRatio() == devicePixelRatio)
        return sprite;
    const qreal side = 2 * (haloReach + antialiasMargin);
    // Rounded up so the margin is not cut: a side of 41 at ratio 1.5 is 61.5 pixels and becomes
    // 62. The middle is therefore taken from the pixels, 62 / 1.5 / 2 or about 20.67, not from
    // side / 2.
    const int pixels = int(std::ceil(side * devicePixelRatio));
    sprite = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, which would show around the disc.
    sprite.fill(Qt::transparent);
    const qreal middle = pixels / devicePixelRatio / 2;
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(SB::withOpacity(SB::navy, droneHaloOpacity));
    painter.setPen(QPen(SB::withOpacity(SB::dTeal, flying ? droneHaloRingOpacityFlying
                                                          : droneHaloRingOpacityDocked),
                        droneHaloRingWidth));
    painter.drawEllipse(QPointF(middle, middle), droneHaloDiameter / 2, droneHaloDiameter / 2);
    return sprite;
}

void SiteMapLivePainter::drawDrone(QPainter &painter, QPointF point, double heading, bool flying,
                                   double t)
{
    // The halo is a sprite, which copies cleanly only from a device pixel; the rest of the
    // glyph moves with it.
    const QPointF centre = onDevicePixel(painter, point);
    const QImage &haloSprite = halo(flying, painter.device()->devicePixelRatioF());
    // Measured from the sprite, since rounding up to whole pixels can make it wider than the side
    // asked for.
    const qreal haloSide = haloSprite.width() / haloSprite.devicePixelRatio();
    painter.drawImage(centre - QPointF(haloSide / 2, haloSide / 2), haloSprite);

    painter.save();
    painter.translate(centre);
    // The quarter turn takes a nose drawn towards -y, up the canvas, to +x, which is heading 0.
    painter.rotate(heading + 90);

    // The corners of a square around the centre, shared by the arms and the rotors so that each
    // rotor sits on the end of its arm.
    const std::array<QPointF, 4> armEnds{
        QPointF(-droneArmReach, -droneArmReach), QPointF(droneArmReach, -droneArmReach),
        QPointF(droneArmReach, droneArmReach), QPointF(-droneArmReach, droneArmReach)};
    painter.setPen(QPen(SB::dTitle, droneArmWidth, Qt::SolidLine, Qt::FlatCap));
    for (const QPointF &end : armEnds)
        painter.drawLine(QPointF(), end);

    // A docked drone does not depend on t, which is why animatedRegion() can leave it out.
    const qreal rotor =
        flying ? rotorRadius + rotorWobble * std::sin(rotorWobbleRate * t) : rotorRadius;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SB::dTitle, rotorWidth));
    for (const QPointF &end : armEnds)
        painter.drawEllipse(end, rotor, rotor);

    // An open line of two strokes, with no base; the miter join keeps the tip sharp.
    const std::array<QPointF, 3> nose{QPointF(-noseHalfWidth, noseBaseY), QPointF(0, noseTipY),
                                      QPointF(noseHalfWidth, noseBaseY)};
    painter.setPen(QPen(SB::dTeal, noseWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(nose.data(), int(nose.size()));

    painter.restore();
}

// The sight line needs no box of its own: it runs between two points that are both inside, and so
// is any straight line between them. The drone's place counts even when it is not shown, so the
// box can be larger than what is painted.
QRectF SiteMapLivePainter::bounds(const SiteMapScene &scene, const SiteMapTransform &transform)
{
    // Antialiasing and the device-pixel snapping of the glyph reach past the outlines.
    constexpr qreal margin = antialiasMargin + 1;

    const SiteMapLabelLayout::Live &placed = layout(scene, transform).live;
    QRectF box = around(transform.map(scene.drone.pos), haloReach + margin) | placed.altitude;
    if (scene.visitor) {
        const QPointF v = transform.map(scene.visitor->pos);
        const qreal ring =
            scene.visitor->followRadius ? *scene.visitor->followRadius * transform.scale() : 0;
        // The pulse and the follow ring share a centre, so the larger reach covers both; without a
        // follow radius the pulse decides.
        box |= around(v, std::max(pulseReach, ring) + margin);
        box |= placed.visitor;
    }
    return box;
}

// Empty when there is no visitor and the drone is not flying, as time alone then changes nothing.
// Rectangles are aligned outwards to whole units: an edge at 10.2 goes to 10 and one at 19.7 to
// 20.
QRegion SiteMapLivePainter::animatedRegion(const SiteMapScene &scene,
                                           const SiteMapTransform &transform)
{
    // Device-pixel snapping moves the glyph by up to half a pixel.
    constexpr qreal margin = antialiasMargin + 1;
    QRegion region;
    if (scene.visitor)
        region += around(transform.map(scene.visitor->pos), pulseReach + margin).toAlignedRect();
    if (scene.drone.flying)
        region += around(transform.map(scene.drone.pos), haloReach + margin).toAlignedRect();
    return region;
}
