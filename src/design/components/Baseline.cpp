/*
 * Finds the first text baseline of a widget by trying in turn the widget's own answer, a label, a
 * button and at last its box layout. A box asks first() about its children, so nested rows and
 * columns add up to one distance from the outermost top. Rows and buttons are measured by their
 * size hints, not their current geometry. A result of -1 means no baseline was found.
 */
#include "design/components/Baseline.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>

namespace {

// A box lays its children out at their hinted heights, centred across the row unless the item
// asks for the top or the bottom.
int firstInBox(const QBoxLayout *box)
{
    const QMargins margins = box->contentsMargins();
    const bool vertical =
        box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
    const int rowHeight = box->sizeHint().height() - margins.top() - margins.bottom();
    for (int i = 0; i < box->count(); ++i) {
        const QLayoutItem *item = box->itemAt(i);
        const QWidget *child = item->widget();
        if (item->isEmpty())
            continue;
        const int baseline = child ? Baseline::first(child) : -1;
        // A column is judged by its first non-empty item alone; a row moves on to the next item
        // when one has no text.
        if (vertical)
            return baseline < 0 ? -1 : margins.top() + baseline;
        if (baseline < 0)
            continue;
        const int spare = rowHeight - child->sizeHint().height();
        const Qt::Alignment align = item->alignment();
        // In a row 40 high, a centred child hinted at 20 with its baseline at 15 has 20 to spare,
        // so it starts at 10 and its baseline is at 25.
        const int offset = align & Qt::AlignTop ? 0 : align & Qt::AlignBottom ? spare : spare / 2;
        return margins.top() + offset + baseline;
    }
    return -1;
}

} // namespace

namespace Baseline {

int first(const QWidget *widget)
{
    if (const auto *known = dynamic_cast<const FirstBaseline *>(widget))
        return known->firstBaseline();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return -1;
        return label->contentsRect().top() + label->margin() + QFontMetrics(label->font()).ascent();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return -1;
        const QFontMetrics metrics(button->font());
        return (button->sizeHint().height() - metrics.height()) / 2 + metrics.ascent();
    }
    if (const auto *box = qobject_cast<const QBoxLayout *>(widget->layout()))
        return firstInBox(box);
    return -1;
}

} // namespace Baseline
