/*
 * Draws the charge left as a bar with a tick at the charge needed to get home, and a line of text
 * beneath. setReach does the work: it turns percentages into shares of the bar, builds the shown
 * and the spoken text, and asks for a repaint only if the picture would differ. paintEvent then
 * draws from the stored values alone.
 */
#include "screens/live/WayHomeBar.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/accessibility/AccessibleRole.h"
#include "model/Duration.h"
#include "model/WholeNumber.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal lineSize = 11.5;
constexpr int lineGap = 6;
constexpr qreal barRadius = WayHomeBar::barHeight / 2.0;

// Maps a percentage to 0 to 1 along the bar: 62 gives 0.62 and 130 gives 1. Values that are not
// finite give 0, as clamping alone would let a NaN through to the painting.
double share(double percent)
{
    return std::isfinite(percent) ? std::clamp(percent / 100, 0.0, 1.0) : 0.0;
}

// Below the return level the battery has no time left in the air, not a negative one.
QString inAir(double seconds)
{
    return mmss(std::max(0.0, seconds));
}

} // namespace

WayHomeBar::WayHomeBar(QWidget *parent)
    : QWidget(parent)
    , m_font(SBFont::text(lineSize))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
}

QString WayHomeBar::lineText(const WayHome &way)
{
    const QString home = mmss(way.secondsHome) + u" to come home"_s;
    if (!way.secondsInAir)
        return home;
    return u"About "_s + inAir(*way.secondsInAir) + u" in the air \u00b7 "_s + home;
}

QString WayHomeBar::spokenText(double batteryPercent, const WayHome &way)
{
    QString text = u"Battery: "_s + roundedText(batteryPercent) + u" %, "_s;
    if (way.secondsInAir)
        text += u"about "_s + inAir(*way.secondsInAir) + u" in the air, "_s;
    return text + mmss(way.secondsHome) + u" to come home"_s;
}

// Tells apart what is seen from what is heard: a small change in charge may leave the bar as it is
// and still alter the spoken sentence, so each is compared on its own.
void WayHomeBar::setReach(double batteryPercent, const WayHome &way)
{
    const double fill = share(batteryPercent);
    const std::optional<double> tickAt =
        way.batteryNeeded ? std::optional<double>(share(*way.batteryNeeded)) : std::nullopt;
    const QString line = lineText(way);
    const bool tight = way.isTight();
    const qreal pixels = width() * devicePixelRatioF();
    // Compares positions in device pixels. On a bar 300 wide at a ratio of 2, shares of 0.62 and
    // 0.6205 both round to pixel 372 and need no repaint. An absent tick stays absent, so its
    // coming or going counts as a move.
    const auto at = [pixels](std::optional<double> x) {
        return x ? std::optional<qint64>(std::llround(*x * pixels)) : std::nullopt;
    };
    const bool moved =
        at(fill) != at(m_fill) || at(tickAt) != at(m_tickAt) || line != m_line || tight != m_tight;
    // Stored even without a repaint; the comparison above must therefore come first, while the
    // members still hold the previous values.
    m_fill = fill;
    m_tickAt = tickAt;
    m_line = line;
    m_tight = tight;
    const QString spoken = spokenText(batteryPercent, way);
    if (spoken != accessibleName())
        setAccessibleName(spoken);
    if (moved)
        update();
}

// As wide as it is given: the line is cut short rather than widening the column.
QSize WayHomeBar::sizeHint() const
{
    // The tick is the tallest part of the bar, so the height is 10 + 6 plus one line of text.
    return {0, tickHeight + lineGap + qCeil(QFontMetricsF(m_font).height())};
}

QSize WayHomeBar::minimumSizeHint() const
{
    return sizeHint();
}

void WayHomeBar::paintEvent(QPaintEvent *)
{
    const QColor accent = m_tight ? SB::caution : SB::teal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Centres the bar on the taller tick: (10 - 4) / 2 puts it 3 down.
    const qreal barTop = (tickHeight - barHeight) / 2.0;
    const QRectF track(0, barTop, width(), barHeight);
    painter.setBrush(SB::rule2);
    painter.drawRoundedRect(track, barRadius, barRadius);
    if (m_fill > 0) {
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(0, barTop, width() * m_fill, barHeight), barRadius,
                                barRadius);
    }
    // Drawn after the fill so that it stays visible on top of it. The clamp keeps the whole tick
    // inside: on a bar 300 wide a share of 1 would start at 299 and is moved back to 298.
    if (m_tickAt) {
        const qreal x =
            std::clamp(width() * *m_tickAt - tickWidth / 2.0, 0.0, qreal(width() - tickWidth));
        painter.setBrush(SB::ink);
        painter.drawRect(QRectF(x, 0, tickWidth, tickHeight));
    }

    const QFontMetricsF metrics(m_font);
    painter.setFont(m_font);
    painter.setPen(m_tight ? SB::caution : SB::muted);
    // The point given is the text's baseline, hence the ascent below the tick and the gap.
    painter.drawText(QPointF(0, tickHeight + lineGap + metrics.ascent()),
                     metrics.elidedText(m_line, Qt::ElideRight, width()));
}
