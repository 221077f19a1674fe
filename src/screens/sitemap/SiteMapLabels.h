#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

// The site map's small capital labels: text 9 semibold with 1.1 points of tracking, placed by
// one point of their box. The box is the text's advance without the tracking after its last
// letter, and the font's ascent plus descent high.
namespace SiteMapLabels {

// The map's own words.
inline constexpr QStringView boundaryText = u"YOUR BOUNDARY";
inline constexpr QStringView padText = u"PAD";

enum class Anchor {
    topLeft,
    topCentre,
    topRight,
    bottomLeft,
    bottomCentre,
    bottomRight,
    leftCentre,
    rightCentre,
};

QFont font();
QSizeF boxSize(const QString &text, const QFont &font);
// Where the top left of a box of `box` goes for `anchor` to sit at `anchorAt` of it.
QPointF topLeft(QPointF anchor, Anchor anchorAt, QSizeF box);
// The box of `box` placed so that `anchorAt` of it sits at `anchor`.
QRectF placed(QPointF anchor, Anchor anchorAt, QSizeF box);

} // namespace SiteMapLabels
