/*
 * Puts a lead and a trailing item in one row while the width allows it, and stacks them otherwise.
 * The height query and the placement both decide through isBeside(), given the full outer width,
 * and both size the trailing item with trailingWidth(), so they settle on the same arrangement.
 * Each setter invalidates the layout so that Qt asks for the sizes again.
 */
#include "design/components/BesideOrBelow.h"

#include <QStyle>
#include <QWidget>

BesideOrBelow::BesideOrBelow(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

BesideOrBelow::~BesideOrBelow()
{
    // QLayout leaves its items to the subclass. Deleting a QWidgetItem spares its widget, which
    // belongs to the parent widget.
    delete m_lead;
    delete m_trailing;
}

void BesideOrBelow::setLead(QWidget *lead)
{
    addChildWidget(lead);
    m_lead = new QWidgetItem(lead);
    invalidate();
}

void BesideOrBelow::setLead(QLayout *lead)
{
    addChildLayout(lead);
    m_lead = lead;
    invalidate();
}

void BesideOrBelow::setTrailing(QWidget *trailing)
{
    addChildWidget(trailing);
    m_trailing = new QWidgetItem(trailing);
    invalidate();
}

void BesideOrBelow::setSpacings(int beside, int below)
{
    m_besideSpacing = beside;
    m_belowSpacing = below;
    invalidate();
}

void BesideOrBelow::setBesideAlignment(Qt::Alignment alignment)
{
    m_besideAlignment = alignment;
    invalidate();
}

void BesideOrBelow::setLeadWidthBeside(int width)
{
    m_leadWidthBeside = width;
    invalidate();
}

void BesideOrBelow::addItem(QLayoutItem *item)
{
    // Only through the setters: an item added otherwise would have no place.
    delete item;
}

int BesideOrBelow::count() const
{
    return (m_lead ? 1 : 0) + (m_trailing ? 1 : 0);
}

QLayoutItem *BesideOrBelow::itemAt(int index) const
{
    // Indices have no gaps: a trailing item alone sits at 0, in step with count(), because Qt
    // walks a layout until it gets null.
    if (index == 0)
        return m_lead ? m_lead : m_trailing;
    if (index == 1 && m_lead)
        return m_trailing;
    return nullptr;
}

// The item passes to the caller; clearing the member keeps the destructor from deleting it a
// second time.
QLayoutItem *BesideOrBelow::takeAt(int index)
{
    QLayoutItem *item = itemAt(index);
    if (item == m_lead)
        m_lead = nullptr;
    else if (item == m_trailing)
        m_trailing = nullptr;
    invalidate();
    return item;
}

bool BesideOrBelow::trailingShown() const
{
    // A hidden widget makes its item empty, and the lead then gets the whole row.
    return m_trailing && !m_trailing->isEmpty();
}

int BesideOrBelow::leadWidthBeside() const
{
    // A width that was set wins, 0 included; the unset -1 gives the lead's hint, or 0 without a
    // lead.
    if (m_leadWidthBeside >= 0 || !m_lead)
        return qMax(0, m_leadWidthBeside);
    return m_lead->sizeHint().width();
}

int BesideOrBelow::heightOf(const QLayoutItem *item, int width) const
{
    if (!item || item->isEmpty())
        return 0;
    // A wrapping item's minimum is its height at its narrowest, not at this width.
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return qMax(item->sizeHint().height(), item->minimumSize().height());
}

int BesideOrBelow::trailingWidth(int width) const
{
    // With a hint of 100 and a minimum of 60, a width of 80 gives 80 and a width of 40 still gives
    // 60.
    return qMax(m_trailing->minimumSize().width(), qMin(m_trailing->sizeHint().width(), width));
}

bool BesideOrBelow::isBeside(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    // Without margins, a lead needing 200, a spacing of 20 and a trailing hint of 100 fit at 320
    // but not at 319.
    return !trailingShown()
           || leadWidthBeside() + m_besideSpacing + m_trailing->sizeHint().width() <= inner;
}

QSize BesideOrBelow::sizeHint() const
{
    const QMargins margins = contentsMargins();
    int width = m_lead ? m_lead->sizeHint().width() : 0;
    if (trailingShown())
        width = qMax(width, leadWidthBeside()) + m_besideSpacing + m_trailing->sizeHint().width();
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize BesideOrBelow::minimumSize() const
{
    const QMargins margins = contentsMargins();
    QSize size = m_lead ? m_lead->minimumSize() : QSize();
    // Stacked is the narrowest form, so the wider minimum counts and the heights add up.
    if (trailingShown()) {
        const QSize trailing = m_trailing->minimumSize();
        size = QSize(qMax(size.width(), trailing.width()),
                     size.height() + m_belowSpacing + trailing.height());
    }
    return size.grownBy(margins);
}

Qt::Orientations BesideOrBelow::expandingDirections() const
{
    return Qt::Horizontal | (m_lead ? m_lead->expandingDirections() : Qt::Orientations());
}

bool BesideOrBelow::hasHeightForWidth() const
{
    return true;
}

int BesideOrBelow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = 0;
    if (!trailingShown()) {
        height = heightOf(m_lead, inner);
    } else if (isBeside(width)) {
        const int trailing = trailingWidth(inner);
        height = qMax(heightOf(m_lead, inner - m_besideSpacing - trailing),
                      heightOf(m_trailing, trailing));
    } else {
        height = heightOf(m_lead, inner) + m_belowSpacing
                 + heightOf(m_trailing, trailingWidth(inner));
    }
    return height + margins.top() + margins.bottom();
}

void BesideOrBelow::setGeometry(const QRect &rect)
{
    // Stores the rectangle that contentsRect() reads next, so it has to come first.
    QLayout::setGeometry(rect);
    const QRect inner = contentsRect();
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    // Areas are worked out left to right; visualRect mirrors them within `inner` for
    // right-to-left.
    const auto place = [&](QLayoutItem *item, const QRect &area) {
        item->setGeometry(QStyle::visualRect(direction, inner, area));
    };
    if (!trailingShown()) {
        if (m_lead)
            place(m_lead, inner);
        return;
    }
    const int trailingW = trailingWidth(inner.width());
    if (isBeside(rect.width())) {
        const int trailingH = qMin(inner.height(), heightOf(m_trailing, trailingW));
        const int top =
            m_besideAlignment & Qt::AlignBottom ? inner.bottom() + 1 - trailingH : inner.top();
        // QRect::right() is left + width - 1, hence the + 1: in a row of 320 from 0, a trailing
        // width of 100 starts at 220.
        place(m_trailing, QRect(inner.right() + 1 - trailingW, top, trailingW, trailingH));
        if (m_lead)
            place(m_lead, QRect(inner.left(), inner.top(),
                                inner.width() - m_besideSpacing - trailingW, inner.height()));
        return;
    }
    const int leadH = heightOf(m_lead, inner.width());
    if (m_lead)
        place(m_lead, QRect(inner.left(), inner.top(), inner.width(), leadH));
    // A lead without height adds no gap above the trailing item.
    const int trailingTop = inner.top() + leadH + (leadH > 0 ? m_belowSpacing : 0);
    place(m_trailing,
          QRect(inner.left(), trailingTop, trailingW, heightOf(m_trailing, trailingW)));
}
