/*
 * Places items in equal columns and gives each row the height of its tallest item. A single pass,
 * arrange, both measures and places, so heightForWidth and setGeometry break rows in the same way.
 * That pass skips empty items, but the list keeps them, so the indices of moveWidget, itemAt and
 * takeAt count them too. Adding, moving and taking an item each call invalidate, which makes Qt
 * drop cached sizes and lay out again.
 */
#include "screens/cameras/CameraGridLayout.h"

#include <QStyle>
#include <QWidget>

CameraGridLayout::CameraGridLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

CameraGridLayout::~CameraGridLayout()
{
    // The layout owns its items but not the widgets inside them, which belong to their parent
    // widget.
    qDeleteAll(m_items);
}

int CameraGridLayout::columnCount(int width)
{
    // The added spacing makes up for the last column having no gap after it: 623 gives 647 / 324 =
    // 1 column, 624 gives 648 / 324 = 2.
    return qMax(1, (width + columnSpacing) / (minimumColumnWidth + columnSpacing));
}

void CameraGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

void CameraGridLayout::moveWidget(QWidget *widget, int index)
{
    const qsizetype from = indexOf(widget);
    // A widget that is not in the layout has index -1 and is ignored.
    if (from < 0 || from == index)
        return;
    m_items.move(from, qBound(0, index, int(m_items.size()) - 1));
    invalidate();
}

QLayoutItem *CameraGridLayout::itemAt(int index) const
{
    // Gives null past the end, which is how QLayout's own walks over the items know to stop.
    return m_items.value(index);
}

QLayoutItem *CameraGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    // Ownership of the item passes to the caller.
    return item;
}

int CameraGridLayout::count() const
{
    return int(m_items.size());
}

Qt::Orientations CameraGridLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

QSize CameraGridLayout::minimumSize() const
{
    // One column of the narrowest width; how tall that makes the grid is heightForWidth's
    // business, so a scroll area around it does not take the one-column height as its floor.
    QSize smallest(minimumColumnWidth, 0);
    for (const QLayoutItem *item : m_items)
        smallest = smallest.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return smallest.grownBy(margins);
}

QSize CameraGridLayout::sizeHint() const
{
    // Two columns when there are cameras to fill them.
    const int columns = qMin(2, qMax(1, int(m_items.size())));
    const QMargins margins = contentsMargins();
    const int width = columns * minimumColumnWidth + (columns - 1) * columnSpacing + margins.left()
                      + margins.right();
    return {width, heightForWidth(width)};
}

int CameraGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void CameraGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int CameraGridLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    const int columns = columnCount(area.width());
    const int gaps = (columns - 1) * columnSpacing;
    // With 1000 to fill there are 3 columns and 48 of gaps, so each column gets 952 / 3 = 317 and
    // the 1 left over makes the first column 318.
    const int columnWidth = qMax(0, (area.width() - gaps) / columns);
    // Pixels the equal division leaves over go one each to the first columns.
    const int spare = qMax(0, area.width() - gaps - columnWidth * columns);

    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    int top = area.top();
    for (qsizetype first = 0; first < shown.size(); first += columns) {
        const qsizetype last = qMin(shown.size(), first + columns);
        // The row is measured in full before any item is placed, because every cell takes the
        // final row height.
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            const int width = columnWidth + (i - first < spare ? 1 : 0);
            QLayoutItem *item = shown[i];
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            rowHeight = qMax(rowHeight, height);
        }
        if (place) {
            int left = area.left();
            for (qsizetype i = first; i < last; ++i) {
                const int width = columnWidth + (i - first < spare ? 1 : 0);
                const QRect cell(left, top, width, rowHeight);
                // Cells are computed left to right and mirrored within the area for right-to-left
                // layouts.
                shown[i]->setGeometry(QStyle::visualRect(direction, area, cell));
                left += width + columnSpacing;
            }
        }
        top += rowHeight;
        // No gap follows the last row, and a grid with nothing to show is only as tall as its
        // margins.
        if (last < shown.size())
            top += rowSpacing;
    }
    const QMargins margins = contentsMargins();
    return top - area.top() + margins.top() + margins.bottom();
}
