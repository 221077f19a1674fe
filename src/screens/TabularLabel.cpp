/*
 * Measures and paints one line through TabularText, using the same width for the size hint and for
 * placing the text. A new text asks for a new layout just when the rounded-up size changes.
 */
#include "TabularLabel.h"

#include "TabularText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

TabularLabel::TabularLabel(const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TabularLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Taken before m_text changes, since sizeHint() measures it. Going from 12 to 34 keeps the
    // size; going from 9 to 10 widens it.
    const QSize before = sizeHint();
    m_text = text;
    setAccessibleName(text);
    if (sizeHint() != before)
        updateGeometry();
    update();
}

QSize TabularLabel::sizeHint() const
{
    return {qCeil(TabularText::width(m_font, m_text)), qCeil(QFontMetricsF(m_font).height())};
}

QSize TabularLabel::minimumSizeHint() const
{
    return sizeHint();
}

int TabularLabel::firstBaseline() const
{
    return qRound(QFontMetricsF(m_font).ascent());
}

void TabularLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const qreal textWidth = TabularText::width(m_font, m_text);
    // The leading edge is the right one in right-to-left layouts.
    const qreal x = layoutDirection() == Qt::RightToLeft ? width() - textWidth : 0;
    TabularText::draw(painter, QPointF(x, QFontMetricsF(m_font).ascent()), m_text);
}
