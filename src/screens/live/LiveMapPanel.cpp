/*
 * Lays out a site map with a phase timeline under it and paints a rounded outline round the map.
 * The map's proportions are measured from the map itself and kept in m_aspect, on which the size
 * hints and place() both depend. setState feeds both children and lays out again if the
 * proportions changed. place() derives the frame, and paintEvent draws the outline along it from a
 * stored pixmap.
 */
#include "screens/live/LiveMapPanel.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "screens/live/PhaseTimeline.h"
#include "screens/sitemap/SiteMap.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

// ╭─ outline 1 ───────────────╮
// │ map, as large as fits      │  centred across, at the top
// ╰────────────────────────────╯
// 16
// ══ timeline ══ full width ═════
namespace {

constexpr qreal outlineOpacity = 0.08;
constexpr int outlineInset = 1;
constexpr int timelineGap = SBMetrics::space16;
// heightForWidth answers in whole pixels, so a wide probe keeps the rounding small: a height of
// 667 gives 0.667, where a probe of 10 could give only 0.7.
constexpr int aspectProbeWidth = 1000;
// The demo grounds' proportions, for a map that cannot tell its own.
constexpr qreal fallbackAspect = 100.0 / 150.0;
constexpr QSize minimumMap{240, 160};

} // namespace

LiveMapPanel::LiveMapPanel(QWidget *parent)
    : QWidget(parent)
    , m_map(new SiteMap(this))
    , m_timeline(new PhaseTimeline(this))
{
    m_timeline->setObjectName(u"liveTimeline"_s);
    m_map->setShowLabels(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_aspect = mapAspect();
}

void LiveMapPanel::setState(const LiveState &state, const SafetySettings &settings)
{
    m_map->setState(state, settings);
    m_timeline->setPhase(state.phase);
    const qreal aspect = mapAspect();
    // Equal heights give exactly equal quotients, so comparing the floating-point values directly
    // is enough here.
    if (aspect == m_aspect)
        return;
    m_aspect = aspect;
    updateGeometry();
    // updateGeometry only asks the parent's layout to think again. If that leaves the panel's size
    // as it was, no resize event follows, so the children are placed here as well.
    place();
}

// The result is above zero in both cases, which place() needs because it divides by it.
qreal LiveMapPanel::mapAspect() const
{
    const int height = m_map->heightForWidth(aspectProbeWidth);
    return height > 0 ? qreal(height) / aspectProbeWidth : fallbackAspect;
}

void LiveMapPanel::setDroneStale(bool stale)
{
    m_map->setDroneStale(stale);
}

void LiveMapPanel::setPlanOnly(bool planOnly)
{
    m_map->setPlanOnly(planOnly);
}

int LiveMapPanel::timelineWidth() const
{
    return m_timeline->titlesWidth();
}

QSize LiveMapPanel::sizeHint() const
{
    const int width =
        m_map->sizeHint().isValid() ? m_map->sizeHint().width() : m_timeline->sizeHint().width();
    return {width, qRound(width * m_aspect) + timelineGap + m_timeline->sizeHint().height()};
}

int LiveMapPanel::heightForWidth(int width) const
{
    return qRound(width * m_aspect) + timelineGap + m_timeline->sizeHint().height();
}

QSize LiveMapPanel::minimumSizeHint() const
{
    return {qMax(minimumMap.width(), m_timeline->minimumSizeHint().width()),
            minimumMap.height() + timelineGap + m_timeline->sizeHint().height()};
}

void LiveMapPanel::resizeEvent(QResizeEvent *)
{
    place();
}

// Fits the frame to the width first, then to the height if that is too tall. At 600 wide, an
// aspect of 2/3 and 300 of room, the height of 400 is cut to 300, the width becomes 450 and the
// frame starts at x = 75. With no room left the frame is empty and paintEvent draws nothing.
void LiveMapPanel::place()
{
    const int timelineHeight = m_timeline->sizeHint().height();
    const int roomHeight = qMax(0, height() - timelineGap - timelineHeight);
    int frameWidth = width();
    int frameHeight = qRound(frameWidth * m_aspect);
    if (frameHeight > roomHeight) {
        frameHeight = roomHeight;
        frameWidth = qMin(width(), qRound(frameHeight / m_aspect));
    }
    const QRect frame((width() - frameWidth) / 2, 0, frameWidth, frameHeight);
    // The map is a child and paints over this panel, so it is set in to leave the outline's edge
    // uncovered.
    m_map->setGeometry(frame.adjusted(outlineInset, outlineInset, -outlineInset, -outlineInset));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the 1.
    m_timeline->setGeometry(0, frame.bottom() + 1 + timelineGap, width(), timelineHeight);
    if (frame != m_frame) {
        m_frame = frame;
        update();
    }
}

void LiveMapPanel::paintEvent(QPaintEvent *event)
{
    if (m_frame.isEmpty())
        return;
    // The map repaints itself up to 30 times a second over this panel, often up to its edges.
    // Stroking the rounded outline anew each time costs more than the map's own frame, so it
    // is drawn once and only the part a repaint reaches is copied.
    const int reach = qCeil(SBMetrics::cardRadius) + outlineInset;
    // Two overlapping rectangles form a cross that leaves out the thin edges and the four corner
    // squares where the curve runs. With a radius of 12 the squares are 13 wide. A repaint wholly
    // inside the cross cannot touch the outline and ends early.
    const QRegion inner = QRegion(m_frame.adjusted(reach, outlineInset, -reach, -outlineInset))
                          | QRegion(m_frame.adjusted(outlineInset, reach, -outlineInset, -reach));
    const QRegion touched = event->region() - inner;
    if (touched.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    if (m_outline.isNull() || m_outline.deviceIndependentSize() != QSizeF(m_frame.size())
        || m_outline.devicePixelRatio() != ratio)
        m_outline = outline(m_frame.size(), ratio);
    QPainter painter(this);
    painter.setClipRegion(touched);
    painter.drawPixmap(m_frame.topLeft(), m_outline);
}

QPixmap LiveMapPanel::outline(QSize size, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels. Once its ratio is set, the painter works in the same
    // logical units as `size`.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SB::withOpacity(SB::white, outlineOpacity), SBMetrics::borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so on the bare rectangle its outer half would fall outside
    // the pixmap and be cut off.
    const qreal half = SBMetrics::borderWidth / 2;
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(half, half, -half, -half),
                            SBMetrics::cardRadius, SBMetrics::cardRadius);
    return picture;
}
