/*
 * Draws the site map from image layers, with the drone, the visitor and a replay's marks painted
 * over them. The setters store their input and call rebuildScene(), which derives a new scene,
 * compares it with the current one and schedules only the region that differs. scheduleFrame() and
 * timerEvent() share one timer, so changes and animation together keep to the frame interval.
 * Painting and the region helpers read m_scene and m_moment, so these two are replaced together,
 * after the old region has been taken.
 */
#include "screens/sitemap/SiteMap.h"

#include "design/accessibility/AccessibleRole.h"
#include "screens/sitemap/SiteMapDescription.h"
#include "screens/sitemap/SiteMapStyle.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <chrono>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// 34 ms rather than 33 keeps a precise timer at or under 30 frames a second.
constexpr int frameIntervalMs = 34;
constexpr int preferredWidth = 600;
// For a site without an area, which has no ratio of its own.
constexpr double fallbackAspectRatio = 1.5;

// Lays a layer down at `at`. Only the bands along its top and bottom edges hold its cut corners
// and need blending; between them it is opaque and is copied, which costs a frame far less than
// blending it whole.
void drawLayer(QPainter &painter, QPoint at, const QImage &layer)
{
    const qreal dpr = layer.devicePixelRatio();
    // Capped at half the height so that the two bands never overlap and blend the same rows twice.
    // A layer 5 rows high gets bands of at most 2, leaving 1 row for the middle.
    const int band = std::min(int(std::ceil(SiteMapStyle::cornerRadius * dpr)), layer.height() / 2);
    const QRect top(0, 0, layer.width(), band);
    const QRect middle(0, band, layer.width(), layer.height() - 2 * band);
    const QRect bottom(0, layer.height() - band, layer.width(), band);
    const auto placed = [&](const QRect &rows) {
        // Rows are counted in the layer's device pixels, the painter works in points: at a ratio
        // of 2, a strip starting at row 20 lands 10 points below `at`.
        return QPointF(at) + QPointF(rows.topLeft()) / dpr;
    };
    painter.drawImage(placed(top), layer, top);
    painter.drawImage(placed(bottom), layer, bottom);
    // Source overwrites what lies underneath, alpha included, so it must not reach the cut corners
    // in the bands. The mode is put back because paintEvent() goes on drawing with the same
    // painter.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(placed(middle), layer, middle);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

double secondsNow()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// Tests the box against a square of side cornerRadius in each corner; `far` is the top left of the
// bottom right one. In a frame of 600 by 400 from the origin with a radius of 10, that is (590,
// 390). A box that merely touches a square does not count.
bool nearACorner(const QRectF &frame, const QRectF &box)
{
    const QSizeF corner(SiteMapStyle::cornerRadius, SiteMapStyle::cornerRadius);
    const QPointF far = frame.bottomRight() - QPointF(corner.width(), corner.height());
    for (const QPointF at :
         {frame.topLeft(), QPointF(far.x(), frame.top()), QPointF(frame.left(), far.y()), far}) {
        if (box.intersects(QRectF(at, corner)))
            return true;
    }
    return false;
}

} // namespace

SiteMap::SiteMap(QWidget *parent)
    : QWidget(parent)
    , m_state(LiveState::initial())
{
    AccessibleRole::set(this, QAccessible::Graphic);
    setAccessibleName(u"Site map"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuildScene();
}

SiteMap::~SiteMap() = default;

void SiteMap::setState(const LiveState &state, const SafetySettings &settings)
{
    m_state = state;
    m_settings = settings;
    // A replay's map stands for a record, which the detail beside it reads out.
    const QString description = m_replay || m_planOnly ? QString() : SiteMapDescription::of(state);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    rebuildScene();
}

void SiteMap::setReplay(const std::optional<MissionRecord> &record)
{
    const bool sameMission = record && m_replay && record->id == m_replay->id;
    m_replay = record;
    const QString description = m_replay ? QString() : SiteMapDescription::of(m_state);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    m_timing = record ? ReplayTiming::of(*record) : ReplayTiming();
    // A record with the same id keeps its replay time, so a refreshed one carries on where it was.
    // Otherwise the time is dropped, so setReplayTime() has to come after setReplay().
    if (!sameMission)
        m_replaySecond.reset();
    rebuildScene();
}

void SiteMap::setReplayTime(std::optional<double> second)
{
    if (second == m_replaySecond)
        return;
    m_replaySecond = second;
    rebuildScene();
}

// Needs no check for an unchanged value, nor does setDroneStale(): rebuildScene() returns early
// when the scene comes out equal.
void SiteMap::setShowLabels(bool show)
{
    m_showLabels = show;
    rebuildScene();
}

void SiteMap::setDroneStale(bool stale)
{
    m_droneStale = stale;
    rebuildScene();
}

void SiteMap::setPlanOnly(bool planOnly)
{
    if (planOnly == m_planOnly)
        return;
    m_planOnly = planOnly;
    const QString description =
        m_planOnly || m_replay ? QString() : SiteMapDescription::of(m_state);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    rebuildScene();
}

void SiteMap::rebuildScene()
{
    SiteMapScene scene = SiteMapScene::make(m_state, m_settings, m_replay, m_showLabels);
    scene.drone.stale = m_droneStale;
    if (m_planOnly && !m_replay) {
        scene.backdrop.cameras.clear();
        scene.backdrop.dimmed = true;
        scene.tracks = SiteMapTracks();
        scene.visitor.reset();
        scene.drone.shown = false;
        scene.drone.flying = false;
        scene.drone.altitudeLabel.clear();
    }
    std::optional<SiteMapReplayMoment> moment;
    if (m_replay && m_replaySecond) {
        moment = SiteMapReplayMoment::at(m_timing, *m_replaySecond, scene.drone);
        scene.tracks.timed = true;
        scene.drone.pos = moment->drone;
        scene.drone.heading = moment->droneHeading;
        scene.drone.flying = moment->droneFlying;
        scene.drone.altitudeLabel.clear();
    }
    if (scene == m_scene && moment == m_moment)
        return;
    const bool resized = scene.backdrop.siteSize != m_scene.backdrop.siteSize;
    // Most changes only move the drone and the visitor: the layers under them stay as they
    // are, and only where the two were and are now is painted again. A replay running on adds
    // to its paths only where they went since; one going back plays them again from the start.
    const bool layersKept = !resized && scene.backdrop == m_scene.backdrop
                            && scene.tracks == m_scene.tracks && layerLabelsKept(scene)
                            && (!moment || !m_moment || moment->second >= m_moment->second);
    // liveRegion() reads m_scene and m_moment, so this call gives where things were and the one
    // after the swap where they are; without the first, the old drone would stay on screen. Going
    // back from second 9 to 5 makes layersKept false, and the whole widget is repainted.
    QRegion due = layersKept ? liveRegion() : QRegion();
    if (layersKept && moment && m_moment)
        due += playedRegion(m_moment->second, moment->second);
    m_scene = std::move(scene);
    m_moment = moment;
    // sizeHint() and heightForWidth() follow the site's ratio, so layouts have to ask again once
    // m_scene holds the new size.
    if (resized)
        updateGeometry();
    scheduleFrame(layersKept ? due + liveRegion() : QRegion(rect()));
    startAnimationIfNeeded();
}

bool SiteMap::layerLabelsKept(const SiteMapScene &scene)
{
    // One transform serves both scenes, because rebuildScene() gets here only when the site size
    // is unchanged.
    const SiteMapTransform transform(m_scene.backdrop.siteSize, mapRect().size());
    // Copied, so that asking the same painter for the second layout cannot change the first before
    // they are compared.
    const SiteMapLabelLayout before = m_livePainter.layout(m_scene, transform);
    const SiteMapLabelLayout &after = m_livePainter.layout(scene, transform);
    return after.backdrop == before.backdrop && after.marks == before.marks;
}

QRegion SiteMap::liveRegion()
{
    const QRect area = mapRect();
    const SiteMapTransform transform(m_scene.backdrop.siteSize, area.size());
    if (!transform.isValid())
        return rect();
    QRectF box = m_livePainter.bounds(m_scene, transform);
    if (m_moment) {
        box |= SiteMapReplayPainter::bounds(
            *m_moment, m_livePainter.layout(m_scene, transform).marks, transform);
    }
    // Rounds outwards so that partly covered pixels are repainted too: 10.3 to 20.6 becomes 10 to
    // 21.
    return box.translated(area.topLeft()).toAlignedRect();
}

QRegion SiteMap::playedRegion(double from, double to) const
{
    const QRect area = mapRect();
    const SiteMapTransform transform(m_scene.backdrop.siteSize, area.size());
    if (!transform.isValid())
        return rect();
    return SiteMapReplayPainter::playedBetween(m_timing, transform, from, to)
        .translated(area.topLeft())
        .toAlignedRect();
}

double SiteMap::aspectRatio() const
{
    // The unit canvas serves only to ask whether the site size is usable before dividing by it. A
    // site of 90 by 60 gives 1.5.
    const SiteMapTransform transform(m_scene.backdrop.siteSize, QSizeF(1, 1));
    if (!transform.isValid())
        return fallbackAspectRatio;
    return m_scene.backdrop.siteSize.x / m_scene.backdrop.siteSize.y;
}

int SiteMap::heightForWidth(int width) const
{
    return int(std::lround(width / aspectRatio()));
}

QSize SiteMap::sizeHint() const
{
    return QSize(preferredWidth, heightForWidth(preferredWidth));
}

// Fits the width first and falls back to the height. With a ratio of 1.5, a widget of 600 by 300
// would need a height of 400, so the map becomes 450 by 300 and starts at x = 75. The min() keeps
// rounding from making it wider than the widget.
QRect SiteMap::mapRect() const
{
    const double ratio = aspectRatio();
    int w = width();
    int h = heightForWidth(w);
    if (h > height()) {
        h = height();
        w = std::min(width(), int(std::lround(h * ratio)));
    }
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

bool SiteMap::isAnimating() const
{
    return isVisible() && m_scene.isAnimated();
}

void SiteMap::scheduleFrame(const QRegion &region)
{
    // A hidden map is painted in full when it is shown again.
    if (!isVisible())
        return;
    // While the timer runs, the region waits for its next tick. Of changes at 0, 10 and 20 ms on
    // an idle map, the first is scheduled at once and the other two together at about 34 ms.
    if (m_frameTimer.isActive()) {
        m_dueRegion += region;
        return;
    }
    update(region);
    m_frameTimer.start(frameIntervalMs, Qt::PreciseTimer, this);
}

void SiteMap::startAnimationIfNeeded()
{
    // An active timer is left alone, because starting it again would put off the tick already due.
    if (isAnimating() && !m_frameTimer.isActive())
        m_frameTimer.start(frameIntervalMs, Qt::PreciseTimer, this);
}

void SiteMap::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_frameTimer.timerId())
        return QWidget::timerEvent(event);
    const bool animating = isAnimating();
    // The timer stops only on a tick that finds nothing to do, so it outlives the last repaint by
    // one interval and a change arriving in that time still waits its turn.
    if (m_dueRegion.isEmpty() && !animating) {
        m_frameTimer.stop();
        return;
    }
    QRegion due = std::exchange(m_dueRegion, QRegion());
    if (animating) {
        const QRect area = mapRect();
        const SiteMapTransform transform(m_scene.backdrop.siteSize, area.size());
        due += SiteMapLivePainter::animatedRegion(m_scene, transform).translated(area.topLeft());
    }
    update(due);
}

void SiteMap::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startAnimationIfNeeded();
}

void SiteMap::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_frameTimer.stop();
    m_dueRegion = QRegion();
}

void SiteMap::paintEvent(QPaintEvent *)
{
    const QRect area = mapRect();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QImage &base = m_layers.base(m_scene, area.size(), dpr);
    const SiteMapTransform transform(m_scene.backdrop.siteSize, area.size());
    if (m_moment && transform.isValid())
        drawLayer(painter, area.topLeft(),
                  m_played.image(base, m_timing, transform, m_moment->second));
    else
        drawLayer(painter, area.topLeft(), base);
    if (!transform.isValid())
        return;
    painter.translate(area.topLeft());
    // The layers come with their corners cut. The live parts need the rounded clip only near
    // a corner, and it costs more than everything else they draw.
    const QRectF local(QPointF(), area.size());
    // The same boxes as in liveRegion(), left in map coordinates. Anything drawn outside them
    // could miss the rounded clip and leave traces when it moves.
    QRectF live = m_livePainter.bounds(m_scene, transform);
    if (m_moment) {
        live |= SiteMapReplayPainter::bounds(
            *m_moment, m_livePainter.layout(m_scene, transform).marks, transform);
    }
    if (nearACorner(local, live)) {
        QPainterPath frame;
        frame.addRoundedRect(local, SiteMapStyle::cornerRadius, SiteMapStyle::cornerRadius);
        painter.setClipPath(frame);
    } else {
        painter.setClipRect(local);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_moment) {
        m_replayPainter.draw(painter, *m_moment, m_scene.tracks.replayMarks,
                             m_livePainter.layout(m_scene, transform).marks, transform);
    }
    // A replay's rotors turn with the replay's own time, so a paused one stands still.
    m_livePainter.draw(painter, m_scene, transform, m_moment ? m_moment->second : secondsNow());
}

void SiteMap::mousePressEvent(QMouseEvent *event)
{
    // Any new press discards the last one, so pressing a second button before the release cancels
    // the click.
    m_pressedAt.reset();
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !mapRect().contains(at))
        return QWidget::mousePressEvent(event);
    m_pressedAt = at;
    event->accept();
}

void SiteMap::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<QPoint> pressedAt = std::exchange(m_pressedAt, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressedAt)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    const QPoint releasedAt = event->position().toPoint();
    // The distance adds both axes: 6 right and 5 down is 11, a drag where the threshold is 10.
    const bool dragged =
        (releasedAt - *pressedAt).manhattanLength() >= QApplication::startDragDistance();
    if (!dragged && mapRect().contains(releasedAt))
        Q_EMIT clicked();
}

void SiteMap::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Looked up on entering rather than on connecting: connectNotify() and disconnectNotify()
    // may run with the connection lock held, where isSignalConnected() would deadlock.
    if (isSignalConnected(QMetaMethod::fromSignal(&SiteMap::clicked)))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
