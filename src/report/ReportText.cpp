/*
 * Measures and draws text in one font and colour. Wrapped text is measured and drawn with the same
 * flags and the same very tall box, so a block's height can be asked for before it is painted;
 * single lines are placed by a right or centre point instead.
 */
#include "report/ReportText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Taller than any block of text the report holds, so that only the width limits it.
constexpr qreal unbounded = 1e6;

} // namespace

qreal ReportText::height(qreal width, const QString &text) const
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, unbounded), wrapped, text).height();
}

qreal ReportText::width(const QString &text) const
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal ReportText::draw(QPainter &painter, QPointF topLeft, qreal width, const QString &text) const
{
    painter.setFont(font);
    painter.setPen(color);
    QRectF drawn;
    painter.drawText(QRectF(topLeft, QSizeF(width, unbounded)), wrapped, text, &drawn);
    return drawn.height();
}

void ReportText::drawRightAligned(QPainter &painter, QPointF topRight, const QString &text) const
{
    painter.setFont(font);
    painter.setPen(color);
    // The box reaches far left of `topRight` and ends on it: at x 547 it runs from -999453 to 547,
    // so long text grows leftwards.
    painter.drawText(QRectF(topRight.x() - unbounded, topRight.y(), unbounded, unbounded),
                     Qt::AlignRight | Qt::AlignTop, text);
}

void ReportText::drawCentred(QPainter &painter, QPointF topCentre, const QString &text) const
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(topCentre.x() - unbounded / 2, topCentre.y(), unbounded, unbounded),
                     Qt::AlignHCenter | Qt::AlignTop, text);
}
