/*
 * Keeps the text as given beside its capitals, and measures and draws only the capitals, in a font
 * fixed at construction.
 */
#include "design/components/CapsText.h"

#include "design/SBFont.h"

#include <QFontMetricsF>
#include <QPainter>

CapsText::CapsText(const QString &text, qreal sizePt, qreal trackingPt)
    : m_font(SBFont::tracked(SBFont::text(sizePt, SBFont::Weight::semibold), trackingPt))
    , m_height(QFontMetricsF(m_font).height())
    , m_ascent(QFontMetricsF(m_font).ascent())
    , m_text(text)
    , m_shown(text.toUpper())
{}

bool CapsText::setText(const QString &text)
{
    if (text == m_text)
        return false;
    m_text = text;
    m_shown = text.toUpper();
    // Drops the cached width, which width() measures again when next asked; without this the old
    // text's width would stay.
    m_width.reset();
    return true;
}

qreal CapsText::width() const
{
    if (!m_width)
        m_width = QFontMetricsF(m_font).horizontalAdvance(m_shown);
    return *m_width;
}

QString CapsText::fitted(qreal availableWidth) const
{
    // Elided afresh on each call, since the result depends on the caller's width.
    return QFontMetricsF(m_font).elidedText(m_shown, Qt::ElideRight, availableWidth);
}

void CapsText::draw(QPainter &painter, const QPointF &origin, qreal availableWidth,
                    const QColor &color) const
{
    painter.setFont(m_font);
    painter.setPen(color);
    painter.drawText(origin, fitted(availableWidth));
}
