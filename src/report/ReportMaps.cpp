/*
 * Renders the mission's maps by building a site map scene and painting it into an image in two
 * passes, the layers' base first and the live painter on top. A replay pairs the starting state
 * with the whole record, while a moment moves a copy of that state to the given second and passes
 * no record. Both end in the same paint step, each with its own layers object but sharing one live
 * painter.
 */
#include "report/ReportMaps.h"

#include "design/SB.h"
#include "report/ReportStyle.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapStyle.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal pagePixelsPerPoint = ReportStyle::dotsPerInch / ReportStyle::pointsPerInch;
// The live painter's clock: the visitor's pulse at its smallest and brightest, rotors at rest.
constexpr double stillTime = 0;

// The points of `path` up to `second`, ending where it is then.
QList<P> pathUntil(const TimedPath &path, double second)
{
    // Relies on `seconds` ascending, since the loop stops at the first later sample. With samples
    // at 0, 2 and 4 and `second` 3, it keeps the first two and adds the position at 3; a position
    // equal to the last point is not added twice.
    QList<P> points;
    for (qsizetype i = 0; i < path.points.size() && path.seconds[i] <= second; ++i)
        points.append(path.points[i]);
    if (const std::optional<P> now = path.positionAt(second);
        now && (points.isEmpty() || points.last() != *now))
        points.append(*now);
    return points;
}

} // namespace

ReportMaps::ReportMaps(MissionRecord record, ReplayTiming timing, SafetySettings settings,
                       const Site &site)
    : m_record(std::move(record))
    , m_timing(std::move(timing))
    , m_settings(std::move(settings))
    , m_base(LiveState::initial())
{
    m_base.site = site;
    m_base.drone.pos = site.pad;
}

QImage ReportMaps::replay(QSize sizePt)
{
    SiteMapScene scene = SiteMapScene::make(m_base, m_settings, m_record, true);
    scene.backdrop.labelsAbovePaths = true;
    return paint(scene, sizePt, pagePixelsPerPoint, m_replayLayers);
}

QImage ReportMaps::moment(double second, QSize sizePt)
{
    const SiteMapScene scene = SiteMapScene::make(stateAt(second), m_settings, std::nullopt, false);
    const QSize canvas = sizePt * ReportStyle::momentMapShrink;
    // Canvas and ratio change inversely, so the pixel count stays that of the page: 100 × 80
    // points become a 200 × 160 canvas at about 2.08, still 417 × 333 pixels.
    return paint(scene, canvas, pagePixelsPerPoint / ReportStyle::momentMapShrink, m_momentLayers);
}

LiveState ReportMaps::stateAt(double second) const
{
    LiveState state = m_base;
    const TimedPath &drone = m_timing.drone;
    // Before its first sample the drone keeps the base state's place on the pad, with no trail.
    if (!drone.isEmpty() && second >= drone.firstSecond()) {
        state.drone.pos = *drone.positionAt(second);
        state.drone.heading = drone.headingAt(second).value_or(state.drone.heading);
        state.drone.trail = pathUntil(drone, second);
        // Down again on its last point once the flight is over.
        if (second < drone.lastSecond()) {
            state.phase = Phase::following;
            state.drone.altitude = m_settings.cruiseHeight();
        }
    }
    const TimedPath &visitor = m_timing.visitor;
    if (!visitor.isEmpty()) {
        state.visitor =
            Visitor{*visitor.positionAt(second), m_record.label, m_record.confidence,
                    m_record.cameraId,           true,           pathUntil(visitor, second)};
    }
    return state;
}

QImage ReportMaps::paint(const SiteMapScene &scene, QSize canvas, qreal devicePixelRatio,
                         SiteMapLayers &layers)
{
    QImage image(canvas * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(SB::page);
    QPainter painter(&image);
    painter.drawImage(QPointF(), layers.base(scene, canvas, devicePixelRatio));
    const SiteMapTransform transform(scene.backdrop.siteSize, QSizeF(canvas));
    // Without a valid transform the image keeps just the base. The clip is set after the base is
    // drawn, so it rounds only what the live painter adds.
    if (transform.isValid()) {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(QPointF(), QSizeF(canvas)), SiteMapStyle::cornerRadius,
                             SiteMapStyle::cornerRadius);
        painter.setClipPath(frame);
        painter.setRenderHint(QPainter::Antialiasing);
        m_livePainter.draw(painter, scene, transform, stillTime);
    }
    painter.end();
    // Its size on the page, in points, whatever canvas it was painted on.
    image.setDevicePixelRatio(pagePixelsPerPoint);
    return image;
}
