/*
 * Supplies the labels' font and the arithmetic that turns an anchor point and a box size into a
 * rectangle. Measuring and placing are separate steps, so one measured size can be tried at many
 * places.
 */
#include "screens/sitemap/SiteMapLabels.h"

#include "design/SBFont.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QFontMetricsF>

namespace SiteMapLabels {

QFont font()
{
    return SBFont::tracked(SBFont::text(SiteMapStyle::labelSize, SBFont::Weight::semibold),
                           SiteMapStyle::labelTracking);
}

QSizeF boxSize(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    // Empty text would get a negative width here, so it has to be turned away beforehand.
    return {metrics.horizontalAdvance(text) - SiteMapStyle::labelTracking,
            metrics.ascent() + metrics.descent()};
}

// For example, a 40 by 12 box with its bottomCentre at (100, 50) has its top left at (80, 38).
QPointF topLeft(QPointF anchor, Anchor anchorAt, QSizeF box)
{
    switch (anchorAt) {
    case Anchor::topLeft: return anchor;
    case Anchor::topCentre: return anchor - QPointF(box.width() / 2, 0);
    case Anchor::topRight: return anchor - QPointF(box.width(), 0);
    case Anchor::bottomLeft: return anchor - QPointF(0, box.height());
    case Anchor::bottomCentre: return anchor - QPointF(box.width() / 2, box.height());
    case Anchor::bottomRight: return anchor - QPointF(box.width(), box.height());
    case Anchor::leftCentre: return anchor - QPointF(0, box.height() / 2);
    case Anchor::rightCentre: return anchor - QPointF(box.width(), box.height() / 2);
    }
    return anchor;
}

QRectF placed(QPointF anchor, Anchor anchorAt, QSizeF box)
{
    return {topLeft(anchor, anchorAt, box), box};
}

} // namespace SiteMapLabels
