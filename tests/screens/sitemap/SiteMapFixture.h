#pragma once

#include "design/SB.h"
#include "model/LiveState.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QtMath>

#include <cstdlib>

// A plan of 150 × 100 m without artwork, so that everything inside the frame starts out plain
// navy. At 600 × 400 points it is drawn at 4 points per metre with no offset: a site point
// (x, y) lands on (4x, 4y).
//
//   east camera (30, 50) looking +x      west camera (120, 50) looking −x
//   visitor, when there is one, at (75, 25); drone docked at (110, 30)
namespace SiteMapFixture {

inline constexpr int pointsPerMetre = 4;
inline const QSize mapSize(600, 400);

inline LiveState plainState()
{
    LiveState state = LiveState::initial();
    state.site.planImage = QStringLiteral("no-such-plan");
    state.site.cameras = {
        CameraInfo{QStringLiteral("east"), QStringLiteral("East"), P{30, 50}, 0,
                   QStringLiteral("snapshot-front"), true},
        CameraInfo{QStringLiteral("west"), QStringLiteral("West"), P{120, 50}, 180,
                   QStringLiteral("snapshot-front"), true},
    };
    state.drone.pos = P{110, 30};
    return state;
}

inline Visitor visitorAt(P pos, const QString &cameraId)
{
    return Visitor{pos, QStringLiteral("Unknown person"), 0.9, cameraId, true, {}};
}

// The pixel under a point given in design points, at whatever density the image has.
inline QColor at(const QImage &image, QPointF point)
{
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(qFloor(point.x() * dpr), qFloor(point.y() * dpr));
}

inline QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

inline bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace SiteMapFixture
