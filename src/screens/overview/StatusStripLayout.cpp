/*
 * Arranges a picture, four figures and three dividers in one row or, when the width is too small,
 * in two. rowsAt() makes that choice from the width and the size hints, and both the height
 * calculation and setGeometry() go through it, so the height given for a width fits the rows later
 * placed in it. setGeometry() places the picture, shows or hides the dividers and hands each row
 * to placeRow(). The layout owns its items but not their widgets. setFigures() has to come before
 * the layout is measured; the picture is optional.
 */
#include "screens/overview/StatusStripLayout.h"

#include "design/SBMetrics.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int pictureGap = SBMetrics::space12;
// Clear space on each side of a divider's line. rowsAt() starts from this and closes in by 1 at a
// time, down to the tightest value.
constexpr int dividerPadding = SBMetrics::space24;
constexpr int tightestDividerPadding = SBMetrics::space12;
constexpr int rowGap = SBMetrics::space16;
constexpr int perRowInTwo = 2;

} // namespace

StatusStripLayout::StatusStripLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items, not the widgets, which belong to the parent widget. Slots emptied by
// takeAt() are null, which delete accepts.
StatusStripLayout::~StatusStripLayout()
{
    delete m_picture;
    qDeleteAll(m_figures);
    qDeleteAll(m_dividers);
}

void StatusStripLayout::setPicture(QWidget *picture)
{
    addChildWidget(picture);
    m_picture = new QWidgetItem(picture);
    invalidate();
}

void StatusStripLayout::setFigures(const std::array<QWidget *, figureCount> &figures,
                                   const std::array<QWidget *, figureCount - 1> &dividers)
{
    for (std::size_t i = 0; i < figures.size(); ++i) {
        addChildWidget(figures[i]);
        m_figures[i] = new QWidgetItem(figures[i]);
    }
    for (std::size_t i = 0; i < dividers.size(); ++i) {
        addChildWidget(dividers[i]);
        m_dividers[i] = new QWidgetItem(dividers[i]);
    }
    invalidate();
}

void StatusStripLayout::addItem(QLayoutItem *item)
{
    // Only through the setters: an item added otherwise would have no place.
    delete item;
}

int StatusStripLayout::count() const
{
    int n = m_picture ? 1 : 0;
    for (const QLayoutItem *item : m_figures)
        n += item ? 1 : 0;
    for (const QLayoutItem *item : m_dividers)
        n += item ? 1 : 0;
    return n;
}

// Numbers the picture first, then the figures, then the dividers, leaving out empty slots so that
// the indexes have no holes and agree with count(). An index out of range gives null, which is how
// Qt's loops over a layout find its end.
QLayoutItem *StatusStripLayout::itemAt(int index) const
{
    QList<QLayoutItem *> items;
    if (m_picture)
        items.append(m_picture);
    for (QLayoutItem *item : m_figures) {
        if (item)
            items.append(item);
    }
    for (QLayoutItem *item : m_dividers) {
        if (item)
            items.append(item);
    }
    return items.value(index);
}

// Passes ownership to the caller and empties the slot, so the destructor does not delete the item
// again. Qt also calls this when a child widget goes away.
QLayoutItem *StatusStripLayout::takeAt(int index)
{
    QLayoutItem *item = itemAt(index);
    if (item == m_picture)
        m_picture = nullptr;
    for (QLayoutItem *&figure : m_figures) {
        if (figure == item)
            figure = nullptr;
    }
    for (QLayoutItem *&divider : m_dividers) {
        if (divider == item)
            divider = nullptr;
    }
    invalidate();
    return item;
}

int StatusStripLayout::pictureRoom() const
{
    return m_picture ? m_picture->sizeHint().width() + pictureGap : 0;
}

// Width of `count` figures at their own widths with a divider between neighbours. Four figures of
// 80 at a padding of 24 need 320 plus three times 48 and the line.
int StatusStripLayout::naturalWidth(int first, int count, int padding) const
{
    int width = (count - 1) * (2 * padding + SBMetrics::lineWidth);
    for (int i = first; i < first + count; ++i)
        width += m_figures[std::size_t(i)] ? m_figures[std::size_t(i)]->sizeHint().width() : 0;
    return width;
}

QList<StatusStripLayout::Row> StatusStripLayout::rowsAt(int width, int *padding) const
{
    const int room = width - pictureRoom();
    // Each step takes 2 off all three dividers, so 6 off the row: closing in from 24 to 12 gains
    // 72 before the figures break into two rows.
    for (int p = dividerPadding; p >= tightestDividerPadding; --p) {
        if (naturalWidth(0, figureCount, p) <= room) {
            *padding = p;
            return {{0, figureCount}};
        }
    }
    *padding = dividerPadding;
    // Two rows go back to the full padding: figures 0 and 1, then 2 and 3.
    return {{0, perRowInTwo}, {perRowInTwo, figureCount - perRowInTwo}};
}

int StatusStripLayout::rowHeight(const Row &row) const
{
    int height = 0;
    for (int i = row.first; i < row.first + row.count; ++i)
        height = qMax(height, m_figures[std::size_t(i)]->sizeHint().height());
    // Every divider counts here, whichever row it stands in, so the tallest one can set the height
    // of either row.
    for (const QLayoutItem *divider : m_dividers)
        height = qMax(height, divider->sizeHint().height());
    return height;
}

int StatusStripLayout::contentHeight(int width) const
{
    int padding = 0;
    const QList<Row> rows = rowsAt(width, &padding);
    int height = rowGap * int(rows.size() - 1);
    for (const Row &row : rows)
        height += rowHeight(row);
    return qMax(height, m_picture ? m_picture->sizeHint().height() : 0);
}

int StatusStripLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return contentHeight(width - margins.left() - margins.right()) + margins.top()
           + margins.bottom();
}

// Asks for one row at the full padding. The room inside that width equals naturalWidth() exactly,
// so rowsAt() accepts its first try and the height is that of one row.
QSize StatusStripLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = pictureRoom() + naturalWidth(0, figureCount, dividerPadding)
                      + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

// Wide enough for two figures to a row, each with the share that the widest of all four needs, and
// one divider at full padding.
QSize StatusStripLayout::minimumSize() const
{
    int widest = 0;
    for (const QLayoutItem *figure : m_figures)
        widest = qMax(widest, figure->sizeHint().width());
    const QMargins margins = contentsMargins();
    const int width = pictureRoom() + 2 * widest + 2 * dividerPadding + SBMetrics::lineWidth
                      + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

// Computes in left-to-right coordinates; place() mirrors each rectangle within the whole layout
// when the parent runs right to left.
void StatusStripLayout::placeRow(const Row &row, const QRect &area, int padding)
{
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    const QRect whole = geometry();
    const auto place = [&](QLayoutItem *item, const QRect &r) {
        item->setGeometry(QStyle::visualRect(direction, whole, r));
    };
    const int dividerWidth = 2 * padding + SBMetrics::lineWidth;
    const int figuresRoom = area.width() - (row.count - 1) * dividerWidth;
    int widest = 0;
    int figures = 0;
    for (int i = row.first; i < row.first + row.count; ++i) {
        widest = qMax(widest, m_figures[std::size_t(i)]->sizeHint().width());
        figures += m_figures[std::size_t(i)]->sizeHint().width();
    }
    // An even share where the widest fits in it, as the design lays them out; else each its own
    // width and an even part of what is left.
    const bool even = widest * row.count <= figuresRoom;
    // Widths of 50, 50, 50 and 120 in a room of 402: four times 120 is 480, too much for even
    // shares, so the 132 left over from 270 adds 33 to each, giving 83, 83, 83 and 153. With too
    // little room the spare is 0, and the figures keep their own widths.
    const int spare = even ? 0 : qMax(0, figuresRoom - figures);
    int x = area.left();
    for (int i = row.first; i < row.first + row.count; ++i) {
        const int k = i - row.first;
        QLayoutItem *figure = m_figures[std::size_t(i)];
        // Shares rounded as they add up, the way Qt's box layouts round theirs.
        const auto share = [&](int total) {
            // Differences of rounded running totals keep the sum exact: 402 over four gives 101,
            // 100, 101 and 100, where rounding each share alone would add up to 404.
            return qRound(qreal(total) * (k + 1) / row.count) - qRound(qreal(total) * k / row.count);
        };
        const int width = even ? share(figuresRoom) : figure->sizeHint().width() + share(spare);
        const int height = figure->sizeHint().height();
        place(figure, QRect(x, area.top() + (area.height() - height) / 2, width, height));
        x += width;
        if (i + 1 < row.first + row.count) {
            QLayoutItem *divider = m_dividers[std::size_t(i)];
            const int dividerHeight = divider->sizeHint().height();
            // The divider's box takes in the padding on both sides as well as the line.
            place(divider, QRect(x, area.top() + (area.height() - dividerHeight) / 2,
                                 dividerWidth, dividerHeight));
            x += dividerWidth;
        }
    }
}

void StatusStripLayout::setGeometry(const QRect &whole)
{
    // Must come first: it stores the rectangle that contentsRect() here and geometry() in
    // placeRow() read.
    QLayout::setGeometry(whole);
    const QRect rect = contentsRect();
    int padding = 0;
    const QList<Row> rows = rowsAt(rect.width(), &padding);
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    if (m_picture) {
        const QSize picture = m_picture->sizeHint();
        m_picture->setGeometry(QStyle::visualRect(
            direction, rect,
            QRect(rect.left(), rect.top() + (rect.height() - picture.height()) / 2,
                  picture.width(), picture.height())));
    }
    // A divider between two rows has no place: the one after each row's last figure.
    for (std::size_t i = 0; i < m_dividers.size(); ++i) {
        bool between = false;
        for (const Row &row : rows)
            between = between || (int(i) >= row.first && int(i) < row.first + row.count - 1);
        if (QWidget *divider = m_dividers[i]->widget())
            divider->setVisible(between);
    }
    const int left = rect.left() + pictureRoom();
    // QRect::right() is the last column inside the rectangle, hence the 1.
    const int width = rect.right() + 1 - left;
    // One row stands in the whole height beside the picture, as a box layout would stand it.
    if (rows.size() == 1) {
        placeRow(rows.first(), QRect(left, rect.top(), width, rect.height()), padding);
        return;
    }
    int rowsHeight = rowGap * int(rows.size() - 1);
    for (const Row &row : rows)
        rowsHeight += rowHeight(row);
    int top = rect.top() + (rect.height() - rowsHeight) / 2;
    for (const Row &row : rows) {
        const int height = rowHeight(row);
        placeRow(row, QRect(left, top, width, height), padding);
        top += height + rowGap;
    }
}
