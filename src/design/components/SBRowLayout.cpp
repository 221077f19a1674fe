/*
 * Computes where a row's label, content items and hairline go. place() does all the arithmetic for
 * a given width, and the size hints, heightForWidth() and setGeometry() all call it, so the height
 * asked for and the positions given agree. It works from a 0,0 origin, left to right;
 * setGeometry() then moves the result to the real rectangle and mirrors it if needed. Label and
 * hairline sit in m_items with the content, and contentItems() filters them out.
 */
#include "design/components/SBRowLayout.h"

#include "design/SBMetrics.h"
#include "design/components/Baseline.h"

#include <QStyle>
#include <QWidget>

//  ┌───────── 14 ─────────────────────────────┐
//  │ LABEL (150) │ 24 │ content item           │
//  │             │    │   8                    │
//  │             │    │ content item           │
//  └───────── 14 ─────────────────────────────┘
//  ─────────────── hairline ────────────────────
namespace {

constexpr int labelWidth = 150;
constexpr int columnSpacing = SBMetrics::space24;
constexpr int verticalPadding = 14;
constexpr int contentSpacing = SBMetrics::space8;

bool growsSideways(const QLayoutItem *item)
{
    const QWidget *widget = item->widget();
    // Preferred, Minimum and Expanding policies carry the grow flag, Fixed and Maximum do not.
    // Items without a widget, such as nested layouts, count as growing.
    return !widget || (int(widget->sizePolicy().horizontalPolicy()) & QSizePolicy::GrowFlag);
}

} // namespace

SBRowLayout::SBRowLayout(QWidget *label, QWidget *hairline, QWidget *parent)
    : QLayout(parent)
    , m_label(new QWidgetItem(label))
    , m_hairline(new QWidgetItem(hairline))
{
    setContentsMargins(0, 0, 0, 0);
    // The items were made by hand rather than through addWidget(), so the widgets have to be given
    // to the parent here.
    addChildWidget(label);
    addChildWidget(hairline);
    m_items = {m_label, m_hairline};
}

SBRowLayout::~SBRowLayout()
{
    // This deletes the layout items only; the widgets belong to their parent widget.
    qDeleteAll(m_items);
}

void SBRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *SBRowLayout::itemAt(int index) const
{
    // value() gives null beyond the end, which is how callers walking a QLayout know to stop.
    return m_items.value(index);
}

QLayoutItem *SBRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    // The caller owns the item from here on, so the pointer is cleared to keep place() and
    // setGeometry() from using it.
    if (item == m_label)
        m_label = nullptr;
    if (item == m_hairline)
        m_hairline = nullptr;
    invalidate();
    return item;
}

int SBRowLayout::count() const
{
    return int(m_items.size());
}

QList<QLayoutItem *> SBRowLayout::contentItems() const
{
    QList<QLayoutItem *> items;
    for (QLayoutItem *item : m_items) {
        // A hidden widget's item normally reports itself empty, so it takes neither height nor a
        // gap.
        if (item != m_label && item != m_hairline && !item->isEmpty())
            items.append(item);
    }
    return items;
}

SBRowLayout::Placement SBRowLayout::place(int width) const
{
    Placement placement;
    // Content starts at 150 + 24 = 174, so a row 600 wide leaves it 426, and one narrower than 174
    // leaves 0.
    const int contentX = labelWidth + columnSpacing;
    const int contentWidth = qMax(0, width - contentX);

    int contentHeight = 0;
    int contentBaseline = -1;
    for (QLayoutItem *item : contentItems()) {
        // A growing item takes the whole column and a fixed one its hint; neither may exceed the
        // column or its own maximum width.
        const int itemWidth = qMin(growsSideways(item) ? contentWidth : item->sizeHint().width(),
                                   qMin(contentWidth, item->maximumSize().width()));
        const int itemHeight =
            item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height();
        // The list is still empty for the first item, which alone sets the baseline and has no gap
        // above it.
        if (placement.content.isEmpty()) {
            contentBaseline = item->widget() ? Baseline::first(item->widget()) : -1;
        } else {
            contentHeight += contentSpacing;
        }
        placement.content.append({item, QRect(contentX, contentHeight, itemWidth, itemHeight)});
        contentHeight += itemHeight;
    }

    const int labelHeight = m_label ? m_label->sizeHint().height() : 0;
    const int labelBaseline =
        m_label && m_label->widget() ? Baseline::first(m_label->widget()) : -1;
    // A baseline of -1 means there is none, and then nothing is shifted. With content at 20 and
    // the label at 12 the shift is 8, so the label's top goes to 22 and the content stays at 14;
    // the other way round, the content moves down instead.
    const int shift =
        contentBaseline >= 0 && labelBaseline >= 0 ? contentBaseline - labelBaseline : 0;
    const int labelTop = verticalPadding + qMax(0, shift);
    const int contentTop = verticalPadding + qMax(0, -shift);
    placement.label = QRect(0, labelTop, labelWidth, labelHeight);
    for (auto &[item, rect] : placement.content)
        rect.translate(0, contentTop);

    // The taller column decides the height, so a label shifted past short content still keeps its
    // padding.
    const int body = qMax(labelTop + labelHeight, contentTop + contentHeight) + verticalPadding;
    const int hairlineHeight = m_hairline ? m_hairline->sizeHint().height() : 0;
    placement.hairline = QRect(0, body, width, hairlineHeight);
    placement.height = body + hairlineHeight;
    return placement;
}

QSize SBRowLayout::sizeHint() const
{
    int content = 0;
    for (const QLayoutItem *item : contentItems())
        content = qMax(content, item->sizeHint().width());
    const int width = labelWidth + columnSpacing + content;
    // The height is the one at this very width, since wrapped items get taller in a narrower row.
    return {width, place(width).height};
}

QSize SBRowLayout::minimumSize() const
{
    int content = 0;
    for (const QLayoutItem *item : contentItems())
        content = qMax(content, item->minimumSize().width());
    const int width = labelWidth + columnSpacing + content;
    return {width, place(width).height};
}

Qt::Orientations SBRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool SBRowLayout::hasHeightForWidth() const
{
    return true;
}

int SBRowLayout::heightForWidth(int width) const
{
    return place(width).height;
}

void SBRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Placement placement = place(rect.width());
    // Given more height than it needs, the row grows below its content: the hairline still
    // closes it at the bottom.
    placement.hairline.moveBottom(qMax(placement.hairline.bottom(), rect.height() - 1));
    const Qt::LayoutDirection direction = parentWidget()->layoutDirection();
    const auto put = [&](QLayoutItem *item, const QRect &local) {
        // Shifted to the layout's rectangle first, then mirrored within it, which puts the label
        // on the right in right-to-left layouts.
        item->setGeometry(QStyle::visualRect(direction, rect, local.translated(rect.topLeft())));
    };
    if (m_label)
        put(m_label, placement.label);
    for (const auto &[item, local] : placement.content)
        put(item, local);
    if (m_hairline)
        put(m_hairline, placement.hairline);
}
