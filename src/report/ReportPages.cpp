/*
 * Stacks blocks down the pages as they are placed, keeping each one's paint function to run when
 * its page is painted.
 */
#include "report/ReportPages.h"

ReportPages::ReportPages(const QRectF &content)
    : m_content(content)
{}

void ReportPages::place(qreal height, qreal gap, Paint paint)
{
    qreal top = m_bottom + gap;
    if (m_pages.isEmpty() || top + height > m_content.bottom()) {
        m_pages.append(QList<Block>());
        top = m_content.top();
    }
    m_pages.last().append({QPointF(m_content.left(), top), std::move(paint)});
    m_bottom = top + height;
}

void ReportPages::paint(QPainter &painter, int index) const
{
    // An index past the last page gives an empty list, so nothing is painted.
    for (const Block &block : m_pages.value(index))
        block.paint(painter, block.topLeft);
}
