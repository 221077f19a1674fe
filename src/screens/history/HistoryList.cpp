/*
 * Shows a long list of missions through a small pool of row widgets. A change of history, size or
 * scroll position leads to layOutRows, which binds pool slots to the indexes in view, while
 * highlight and hairlines are painted on the viewport beneath the rows. Clicks and arrow keys only
 * emit recordClicked; the highlight moves when the owner answers with setSelectedId. Positions all
 * derive from one row height, measured on the first row made, so the pool needs a row before
 * pitch() means anything.
 */
#include "screens/history/HistoryList.h"

#include "design/SB.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/OverlayScrollBar.h"
#include "screens/common/ActivityRow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowPaddingX = 24;
constexpr int hairlineHeight = 1;
constexpr qreal accentWidth = 2.5;
constexpr int preferredWidth = 360;
// A wheel notch (three steps) moves about one row.
constexpr int scrollStep = 20;

} // namespace

HistoryList::HistoryList(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    OverlayScrollBar::install(this);
    // The rows take the focus; the list itself is only their frame.
    setFocusPolicy(Qt::NoFocus);
    // To a reader the rows on screen are the items of one list, the selected mission's the
    // selected one.
    AccessibleRole::set(viewport(), QAccessible::List);
    viewport()->setAccessibleName(u"Every alert and flight"_s);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, SB::page);
    viewport()->setPalette(palette);
    verticalScrollBar()->setSingleStep(scrollStep);
}

QSize HistoryList::sizeHint() const
{
    return {preferredWidth, QAbstractScrollArea::sizeHint().height()};
}

void HistoryList::setHistory(const QList<MissionRecord> &history)
{
    if (history == m_history)
        return;
    m_history = history;
    // The range is set before the rows are laid out: a shorter history lowers the scroll value,
    // and layOutRows would otherwise start from a position past the end.
    updateScrollRange();
    layOutRows();
    viewport()->update();
}

void HistoryList::setSelectedId(const std::optional<QString> &id)
{
    if (id == m_selectedId)
        return;
    const std::optional<QString> old = m_selectedId;
    m_selectedId = id;
    // Only rows whose highlight differs are repainted. The loop does not stop at the first match,
    // so records sharing an id change together.
    for (qsizetype i = 0; i < m_history.size(); ++i) {
        const bool was = old && m_history[i].id == *old;
        const bool is = id && m_history[i].id == *id;
        if (was != is)
            viewport()->update(rowRect(i));
    }
    markSelectedRows();
}

bool HistoryList::isHighlighted(qsizetype index) const
{
    return m_selectedId && index >= 0 && index < m_history.size()
           && m_history[index].id == *m_selectedId;
}

ActivityRow *HistoryList::rowAt(qsizetype index) const
{
    for (qsizetype slot = 0; slot < m_pool.size(); ++slot) {
        if (m_bound[slot] == index)
            return m_pool[slot];
    }
    return nullptr;
}

int HistoryList::rowHeight() const
{
    return m_rowHeight;
}

int HistoryList::pitch() const
{
    return m_rowHeight + hairlineHeight;
}

QRect HistoryList::rowRect(qsizetype index) const
{
    // In viewport coordinates: with rows 60 high the pitch is 61, so at scroll value 100 index 3
    // starts at 3 * 61 - 100 = 83.
    const int top = int(index * pitch()) - verticalScrollBar()->value();
    return {0, top, viewport()->width(), rowHeight()};
}

void HistoryList::ensurePoolSize(qsizetype size)
{
    if (m_pool.size() >= size)
        return;
    while (m_pool.size() < size) {
        // The history must not be empty here. Its first record merely fills the new row until
        // layOutRows gives it the mission it is to show.
        auto *row = new ActivityRow(m_history.first(), viewport(), QAccessible::ListItem);
        row->setContentsMargins(rowPaddingX, 0, rowPaddingX, 0);
        row->hide();
        row->installEventFilter(this);
        // The id is read from the row at the moment of the click, since a pooled row shows
        // different missions over time.
        connect(row, &ActivityRow::clicked, this,
                [this, row] { Q_EMIT recordClicked(row->record().id); });
        m_pool.append(row);
        m_bound.append(-1);
        if (m_rowHeight == 0)
            m_rowHeight = row->sizeHint().height();
    }
    // The slots of every index change with the pool's size, so every row is placed afresh.
    m_bound.fill(-1);
}

void HistoryList::updateScrollRange()
{
    if (m_history.isEmpty()) {
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    // One row has to exist before pitch() is used, as the row height is measured on it.
    ensurePoolSize(1);
    const int content = int(m_history.size() * pitch());
    const int view = viewport()->height();
    verticalScrollBar()->setPageStep(view);
    // Ten missions at a pitch of 61 take 610; in a view of 400 the value runs from 0 to 210.
    // Content shorter than the view gives an empty range, not a negative one.
    verticalScrollBar()->setRange(0, qMax(0, content - view));
}

void HistoryList::layOutRows()
{
    const qsizetype count = m_history.size();
    const int view = viewport()->height();
    if (count == 0 || view <= 0) {
        for (ActivityRow *row : std::as_const(m_pool))
            row->hide();
        m_bound.fill(-1);
        return;
    }
    // Enough slots that the missions in view never share one.
    const qsizetype inView = view / pitch() + 2;
    // A view of 400 at a pitch of 61 asks for 400 / 61 + 2 = 8 slots. Scrolled to 60 it touches
    // indexes 0 to 7, which is exactly eight. The pool never shrinks again.
    ensurePoolSize(qMin(inView, count));

    const int top = verticalScrollBar()->value();
    const qsizetype first = top / pitch();
    const qsizetype last = qMin(count - 1, qsizetype((top + view - 1) / pitch()));
    QList<bool> used(m_pool.size(), false);
    for (qsizetype index = first; index <= last; ++index) {
        // With eight slots, index 8 takes over slot 0, which index 0 has left, while indexes 1 to
        // 7 keep their rows. A row that stays in view therefore keeps its mission, and its focus,
        // as the list scrolls.
        const qsizetype slot = index % m_pool.size();
        ActivityRow *row = m_pool[slot];
        row->setRecord(m_history[index]);
        m_bound[slot] = index;
        used[slot] = true;
        row->setGeometry(rowRect(index));
        row->show();
    }
    for (qsizetype slot = 0; slot < m_pool.size(); ++slot) {
        if (used[slot])
            continue;
        m_pool[slot]->hide();
        m_bound[slot] = -1;
    }
    // The bindings may have changed, so the selected state has to be told again for every slot,
    // unused ones included.
    markSelectedRows();
}

void HistoryList::markSelectedRows()
{
    for (qsizetype slot = 0; slot < m_pool.size(); ++slot)
        AccessibleRole::setSelected(m_pool[slot], isHighlighted(m_bound[slot]));
}

void HistoryList::reveal(qsizetype index)
{
    if (index < 0 || index >= m_history.size() || viewport()->height() <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = int(index * pitch());
    const int bottom = top + rowHeight();
    // With rows 60 high, a view of 400 and a value of 0, index 7 spans 427 to 487, so the value
    // becomes 87. A row already whole in view moves nothing.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void HistoryList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layOutRows();
}

void HistoryList::scrollContentsBy(int, int dy)
{
    // QWidget::scroll shifts the painted pixels and the child rows together, leaving just the
    // uncovered strip to repaint; layOutRows then binds rows to the missions that came into view.
    viewport()->scroll(0, dy);
    layOutRows();
}

void HistoryList::moveSelection(int step)
{
    const qsizetype count = m_history.size();
    if (count == 0)
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < count && at < 0; ++i) {
        if (isHighlighted(i))
            at = i;
    }
    // With nothing highlighted either key goes to the first mission. At both ends the index stays
    // where it is.
    const qsizetype next = at < 0 ? 0 : qBound(qsizetype(0), at + step, count - 1);
    // Changing the scroll value lays the rows out at once, so after this the target mission has a
    // row that rowAt can find and focus.
    reveal(next);
    if (ActivityRow *row = rowAt(next))
        row->setFocus(Qt::OtherFocusReason);
    Q_EMIT recordClicked(m_history[next].id);
}

bool HistoryList::handleArrow(const QKeyEvent *event)
{
    // Arrow keys may carry KeypadModifier, on macOS as a matter of course, so that one is ignored;
    // any other modifier leaves the key unhandled.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up: moveSelection(-1); return true;
    case Qt::Key_Down: moveSelection(1); return true;
    default: return false;
    }
}

void HistoryList::keyPressEvent(QKeyEvent *event)
{
    if (!handleArrow(event))
        QAbstractScrollArea::keyPressEvent(event);
}

bool HistoryList::eventFilter(QObject *watched, QEvent *event)
{
    // A button moves the focus on with the arrow keys; in this list they move the selection.
    if (event->type() == QEvent::KeyPress && qobject_cast<ActivityRow *>(watched))
        return handleArrow(static_cast<QKeyEvent *>(event));
    return QAbstractScrollArea::eventFilter(watched, event);
}

void HistoryList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, SB::page);
    if (m_history.isEmpty())
        return;

    const int top = verticalScrollBar()->value();
    // Only the missions touched by the dirty rectangle are painted. Dividing by the pitch counts a
    // hairline to the row above it.
    const qsizetype first = (top + dirty.top()) / pitch();
    const qsizetype last = qMin(m_history.size() - 1, qsizetype((top + dirty.bottom()) / pitch()));
    for (qsizetype index = first; index <= last; ++index) {
        const QRect row = rowRect(index);
        if (isHighlighted(index)) {
            painter.fillRect(row, SB::panel);
            // The accent goes to the leading edge. QRect::right() is the last column inside, hence
            // the + 1: in a width of 360 the bar starts at 359 + 1 - 2.5 = 357.5 when reading from
            // the right.
            const qreal x =
                layoutDirection() == Qt::RightToLeft ? row.right() + 1 - accentWidth : row.left();
            const QRectF accent(x, row.top(), accentWidth, row.height());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(accent, SB::gradientLight(accent));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        painter.fillRect(QRect(row.left(), row.bottom() + 1, row.width(), hairlineHeight),
                         SB::rule);
    }
}
