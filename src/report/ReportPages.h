#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// The report's blocks laid out down its pages, in points: each block under the one before,
// on a fresh page when it would run past the bottom of the content. A block taller than a
// whole page still gets one to itself.
class ReportPages {
public:
    // Paints a block with its top left corner at `topLeft`.
    using Paint = std::function<void(QPainter &painter, QPointF topLeft)>;

    // `content` is the part of every page that blocks fill.
    explicit ReportPages(const QRectF &content);

    qreal width() const { return m_content.width(); }
    // What one page holds, top to bottom.
    qreal pageHeight() const { return m_content.height(); }
    // `gap` is left above the block unless it starts a page.
    void place(qreal height, qreal gap, Paint paint);

    int count() const { return int(m_pages.size()); }
    // The blocks of page `index` (from 0).
    void paint(QPainter &painter, int index) const;

private:
    struct Block {
        QPointF topLeft;
        Paint paint;
    };

    QRectF m_content;
    QList<QList<Block>> m_pages;
    qreal m_bottom = 0; // of the last block placed
};
