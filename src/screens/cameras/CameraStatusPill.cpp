/*
 * Paints a small capsule with a dot and a word for a camera's state. Two flags decide both: text()
 * and dotColor() look at m_known first and at m_online only when it is true. The setters store a
 * flag and then renew the accessible name, the size and the picture, all of which come from
 * text().
 */
#include "screens/cameras/CameraStatusPill.h"

#include "design/SB.h"
#include "design/SBFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal fontSize = 9.5;
constexpr qreal tracking = 1.2;
constexpr qreal dotDiameter = 6;
constexpr qreal spacing = 6;
constexpr qreal paddingX = 8;
constexpr qreal paddingY = 5;
constexpr qreal fillOpacity = 0.7;

QFont pillFont()
{
    return SBFont::tracked(SBFont::text(fontSize, SBFont::Weight::semibold), tracking);
}

} // namespace

CameraStatusPill::CameraStatusPill(QWidget *parent)
    : QWidget(parent)
    , m_font(pillFont())
{
    // Fixed both ways, so a layout gives the pill exactly its sizeHint() instead of stretching it
    // over the snapshot.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

void CameraStatusPill::setOnline(bool online)
{
    if (online == m_online)
        return;
    m_online = online;
    setAccessibleName(text());
    // The words differ in width, "LIVE" and "OFFLINE" for example, so the layout has to ask for
    // the size again; update() alone would repaint in the old width.
    updateGeometry();
    update();
}

void CameraStatusPill::setKnown(bool known)
{
    if (known == m_known)
        return;
    // m_online is left as it is, so once the state is known again the pill returns to the last
    // online value it was given.
    m_known = known;
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString CameraStatusPill::text() const
{
    if (!m_known)
        return u"NOT CONNECTED"_s;
    return m_online ? u"LIVE"_s : u"OFFLINE"_s;
}

QColor CameraStatusPill::dotColor() const
{
    if (!m_known)
        return SB::muted;
    return m_online ? SB::dTeal : SB::alert;
}

QSize CameraStatusPill::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Letter spacing follows the last letter too; the pill ends at the glyph.
    const qreal textWidth = metrics.horizontalAdvance(text()) - tracking;
    // Rounded up so that nothing is cut off: a text 20.3 wide gives 16 + 6 + 6 + 20.3 = 48.3, so
    // 49. With a font height of 12 the pill is 10 + 12 = 22 high.
    return {qCeil(2 * paddingX + dotDiameter + spacing + textWidth),
            qCeil(2 * paddingY + qMax(dotDiameter, metrics.height()))};
}

QSize CameraStatusPill::minimumSizeHint() const
{
    return sizeHint();
}

void CameraStatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF capsule(rect());
    // Half the height as the corner radius makes the ends full half circles.
    const qreal radius = capsule.height() / 2;
    painter.setBrush(SB::withOpacity(SB::navy, fillOpacity));
    painter.drawRoundedRect(capsule, radius, radius);

    const qreal middle = capsule.height() / 2;
    painter.setBrush(dotColor());
    painter.drawEllipse(QRectF(paddingX, middle - dotDiameter / 2, dotDiameter, dotDiameter));

    const QFontMetricsF metrics(m_font);
    painter.setFont(m_font);
    painter.setPen(SB::dTitle);
    // drawText() wants the baseline, not the top: in a pill 22 high with a font height of 12 and
    // an ascent of 9 it is 11 - 6 + 9 = 14. Rounding puts the letters on a whole pixel.
    const qreal baseline = qRound(middle - metrics.height() / 2 + metrics.ascent());
    painter.drawText(QPointF(paddingX + dotDiameter + spacing, baseline), text());
}
