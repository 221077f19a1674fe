/*
 * Wraps plain text into lines with a chosen gap between them and reports the height that takes.
 * Measuring in heightForWidth() and drawing in paintEvent() both wrap through layOut() into the
 * shared m_lines, and m_linesWidth tells which width those lines fit. New text or a new width cap
 * must clear the measurements before updateGeometry(), or the layout would be given old sizes.
 */
#include "design/components/Paragraph.h"

#include "design/accessibility/AccessibleRole.h"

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
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void Paragraph::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    forgetMeasurements();
    updateGeometry();
    update();
}

void Paragraph::setMaximumTextWidth(int width)
{
    if (width == m_maximumTextWidth)
        return;
    m_maximumTextWidth = width;
    forgetMeasurements();
    updateGeometry();
}

void Paragraph::forgetMeasurements()
{
    // Widths of -1 match no real width, so the next query measures afresh and the next paint wraps
    // afresh.
    m_naturalWidth = -1;
    m_heights.fill(Height{});
    m_linesWidth = -1;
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
    if (m_naturalWidth < 0)
        m_naturalWidth = QFontMetricsF(m_font).horizontalAdvance(m_text);
    // The extra 1 keeps rounding from wrapping the last word: an advance of 120.3 asks for 122.
    const int width = std::min(m_maximumTextWidth, static_cast<int>(std::ceil(m_naturalWidth)) + 1);
    return QSize(width, heightForWidth(width));
}

QSize Paragraph::minimumSizeHint() const
{
    return QSize(0, heightForWidth(std::min(m_maximumTextWidth, 200)));
}

int Paragraph::heightForWidth(int width) const
{
    const int textWidth = std::min(width, m_maximumTextWidth);
    // Entries are keyed by the capped width, so widths beyond the cap share one entry.
    for (const Height &known : m_heights) {
        if (known.width == textWidth)
            return known.height;
    }
    const int height = static_cast<int>(std::ceil(layOut(m_lines, textWidth)));
    m_linesWidth = textWidth;
    m_heights[m_nextHeight] = {textWidth, height};
    m_nextHeight = (m_nextHeight + 1) % rememberedHeights;
    return height;
}

void Paragraph::paintEvent(QPaintEvent *)
{
    const int textWidth = std::min(width(), m_maximumTextWidth);
    // A remembered height is returned without wrapping, so m_lines may still hold the lines of
    // another width.
    if (textWidth != m_linesWidth) {
        layOut(m_lines, textWidth);
        m_linesWidth = textWidth;
    }
    QPainter painter(this);
    painter.setPen(m_color);
    m_lines.draw(&painter, QPointF(0, 0));
}
