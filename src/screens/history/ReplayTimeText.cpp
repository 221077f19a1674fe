/*
 * Shows the replay's moment and length as one line of text, painted by hand so the digits hold
 * still. Callers push both times through setTimes(), which turns them into text and repaints only
 * when that text differs. The size hint rests on the length alone, so the moment can advance
 * without a new layout.
 */
#include "screens/history/ReplayTimeText.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "model/Duration.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal fontSize = 12;
const QString separator = u" / "_s;

} // namespace

ReplayTimeText::ReplayTimeText(QWidget *parent)
    : QWidget(parent)
    , m_font(SBFont::text(fontSize, SBFont::Weight::medium))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTimes(0, 0);
}

QString ReplayTimeText::text() const
{
    return m_position + separator + m_duration;
}

void ReplayTimeText::setTimes(double positionSeconds, double durationSeconds)
{
    const QString position = mmss(positionSeconds);
    const QString duration = mmss(durationSeconds);
    if (position == m_position && duration == m_duration)
        return;
    // With digits in equal cells, only the number of characters changes the width: going from
    // "2:05" to "3:10" keeps the layout, "12:05" asks for a new one.
    const bool resized = duration.size() != m_duration.size();
    m_position = position;
    m_duration = duration;
    setAccessibleName(text());
    if (resized)
        updateGeometry();
    update();
}

QSize ReplayTimeText::sizeHint() const
{
    // Every digit takes one cell, so the length's text is as wide as the widest moment.
    const qreal width = TabularText::width(m_font, m_duration + separator + m_duration);
    return {qCeil(width), qCeil(QFontMetricsF(m_font).height())};
}

QSize ReplayTimeText::minimumSizeHint() const
{
    return sizeHint();
}

void ReplayTimeText::paintEvent(QPaintEvent *)
{
    const QFontMetricsF metrics(m_font);
    const QString shown = text();
    // A moment shorter than the length leaves spare room; right-aligning puts it on the left and
    // keeps the length still.
    const qreal x =
        layoutDirection() == Qt::RightToLeft ? 0 : width() - TabularText::width(m_font, shown);
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(SB::muted);
    TabularText::draw(painter, QPointF(x, (height() - metrics.height()) / 2 + metrics.ascent()),
                      shown);
}
