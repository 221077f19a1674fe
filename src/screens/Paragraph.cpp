/*
 * Shows word-wrapped text with a set spacing between its lines. layOut() serves both measuring and
 * painting: heightForWidth() uses the height it returns, paintEvent() draws the lines it placed.
 * Both cap the width at m_maximumTextWidth, so the height asked for fits the lines painted.
 */
#include "Paragraph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

Paragraph::Paragraph(const QString &text, const QFont &font, const QColor &color, qreal lineSpacing,
                     QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
    , m_lineSpacing(lineSpacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without it a layout would not ask heightForWidth(), and the height would not follow the
    // wrapping.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void Paragraph::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void Paragraph::setMaximumTextWidth(int width)
{
    m_maximumTextWidth = width;
    updateGeometry();
}

qreal Paragraph::layOut(QTextLayout &layout, qreal width) const
{
    layout.setText(m_text);
    layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(m_font);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += metrics.height() + m_lineSpacing;
    }
    layout.endLayout();
    return layout.lineCount() > 0 ? y - m_lineSpacing : 0;
}

QSize Paragraph::sizeHint() const
{
    const qreal natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
    // Rounded up and one pixel more, so that rounding doesn't wrap a text that fits on one line.
    const int width = std::min(m_maximumTextWidth, static_cast<int>(std::ceil(natural)) + 1);
    return QSize(width, heightForWidth(width));
}

QSize Paragraph::minimumSizeHint() const
{
    return QSize(0, heightForWidth(std::min(m_maximumTextWidth, 200)));
}

int Paragraph::heightForWidth(int width) const
{
    QTextLayout layout;
    return static_cast<int>(std::ceil(layOut(layout, std::min(width, m_maximumTextWidth))));
}

void Paragraph::paintEvent(QPaintEvent *)
{
    QTextLayout layout;
    layOut(layout, std::min(width(), m_maximumTextWidth));
    QPainter painter(this);
    painter.setPen(m_color);
    layout.draw(&painter, QPointF(0, 0));
}
