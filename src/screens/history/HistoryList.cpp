/*
 * Shows a long history with a few row and heading widgets that are moved and refilled as the list
 * scrolls. After setHistory(), measure() turns the lines into content offsets, updateScrollRange()
 * sets the scroll bar from them, and layOutRows() gives the lines in view their widgets; each step
 * needs the one before it. The viewport paints the highlight and the hairlines itself. Clicks and
 * arrow keys report recordClicked(), while m_selectedId changes only in setSelectedId().
 */
#include "screens/history/HistoryList.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Label2.h"
#include "design/components/OverlayScrollBar.h"
#include "screens/common/ActivityRow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowPaddingX = 24;
constexpr int hairlineHeight = 1;
constexpr qreal accentWidth = 2.5;
constexpr int preferredWidth = 360;
constexpr int headingAbove = SBMetrics::space16;
constexpr int headingBelow = SBMetrics::space8;
// A wheel notch (three steps) moves about one row.
constexpr int scrollStep = 20;

bool isHeading(const HistoryList::Line &line)
{
    // A line points at a record by its index; a negative index makes it a heading with a text of
    // its own.
    return line.index < 0;
}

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
    // A throwaway heading gives the height used for every heading line, so offsets can be worked
    // out before the pool holds any.
    const Label2 measure(QString(), Surface::light, nullptr);
    m_headingHeight = headingAbove + measure.sizeHint().height() + headingBelow;
}

QSize HistoryList::sizeHint() const
{
    return {preferredWidth, QAbstractScrollArea::sizeHint().height()};
}

// The lines hold indices into `history`, so both have to come from the same state. If only the
// records changed, the bindings stay, and layOutRows() hands the rows in view their new records.
void HistoryList::setHistory(const QList<MissionRecord> &history, const QList<Line> &lines)
{
    if (history == m_history && lines == m_lines)
        return;
    m_history = history;
    if (lines != m_lines) {
        m_lines = lines;
        // Other lines bind their rows anew.
        m_bound.fill(-1);
        m_headingBound.fill(-1);
    }
    measure();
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
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        const qsizetype index = m_lines[line].index;
        if (index < 0)
            continue;
        // The highlight is painted on the viewport, so a line needs repainting only when it gains
        // or loses it.
        const bool was = old && m_history[index].id == *old;
        const bool is = id && m_history[index].id == *id;
        if (was != is)
            viewport()->update(lineRect(line));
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
    // Only records in view have a row; for one scrolled out of sight the result is null.
    for (qsizetype slot = 0; slot < m_pool.size(); ++slot) {
        if (m_bound[slot] >= 0 && m_lines[m_bound[slot]].index == index)
            return m_pool[slot];
    }
    return nullptr;
}

QList<Label2 *> HistoryList::headingsInView() const
{
    QList<Label2 *> shown;
    for (qsizetype slot = 0; slot < m_headingPool.size(); ++slot) {
        if (m_headingBound[slot] >= 0)
            shown.append(m_headingPool[slot]);
    }
    // Slots are reused in turn, so their order isn't the order on screen: with three slots,
    // headings 2, 3 and 4 sit in slots 2, 0 and 1.
    std::sort(shown.begin(), shown.end(),
              [](const Label2 *a, const Label2 *b) { return a->y() < b->y(); });
    return shown;
}

int HistoryList::rowHeight() const
{
    return m_rowHeight;
}

int HistoryList::headingHeight() const
{
    return m_headingHeight;
}

int HistoryList::lineHeight(qsizetype line) const
{
    return isHeading(m_lines[line]) ? headingHeight() : m_rowHeight + hairlineHeight;
}

int HistoryList::lineTop(qsizetype line) const
{
    return m_tops.value(line);
}

void HistoryList::measure()
{
    // The row height is known only once a row has been built, so one is made before any offset is
    // worked out.
    if (!m_history.isEmpty())
        ensurePoolSize(1);
    const int heading = headingHeight();
    // One entry more than there are lines, the last being the height of the whole content. A
    // heading of 40 and two rows of 60, each with its hairline, give 0, 40, 101 and 162.
    m_tops.resize(m_lines.size() + 1);
    m_ordinal.resize(m_lines.size());
    int top = 0;
    qsizetype rows = 0;
    qsizetype headings = 0;
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        m_tops[line] = top;
        const bool heads = isHeading(m_lines[line]);
        // Rows and headings are counted apart, since each kind takes its slots from its own pool.
        m_ordinal[line] = heads ? headings++ : rows++;
        top += heads ? heading : m_rowHeight + hairlineHeight;
    }
    m_tops[m_lines.size()] = top;
}

qsizetype HistoryList::lineAtContent(int y) const
{
    if (m_lines.isEmpty() || y < 0 || y >= m_tops.last())
        return -1;
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cend() - 1, y);
    return qsizetype(after - m_tops.cbegin()) - 1;
}

qsizetype HistoryList::lineOfIndex(qsizetype index) const
{
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        if (m_lines[line].index == index)
            return line;
    }
    return -1;
}

QRect HistoryList::lineRect(qsizetype line) const
{
    // Offsets count from the top of the content; less the scroll value they become viewport
    // coordinates. A row's rectangle leaves out its hairline.
    const int top = m_tops[line] - verticalScrollBar()->value();
    const int height = isHeading(m_lines[line]) ? headingHeight() : rowHeight();
    return {0, top, viewport()->width(), height};
}

void HistoryList::ensurePoolSize(qsizetype size)
{
    if (m_pool.size() >= size || m_history.isEmpty())
        return;
    while (m_pool.size() < size) {
        // Any record serves to build a row, as layOutRows() sets the right one before showing it.
        // first() needs a history that isn't empty, which the check above ensures.
        auto *row = new ActivityRow(m_history.first(), viewport(), QAccessible::ListItem);
        row->setContentsMargins(rowPaddingX, 0, rowPaddingX, 0);
        row->hide();
        row->installEventFilter(this);
        // The id is read at the time of the click, because the same row stands for other records
        // after scrolling.
        connect(row, &ActivityRow::clicked, this,
                [this, row] { Q_EMIT recordClicked(row->record().id); });
        m_pool.append(row);
        m_bound.append(-1);
        if (m_rowHeight == 0)
            m_rowHeight = row->sizeHint().height();
    }
    // The slots of every line change with the pool's size, so every row is placed afresh.
    m_bound.fill(-1);
}

void HistoryList::ensureHeadingPoolSize(qsizetype size)
{
    if (m_headingPool.size() >= size)
        return;
    while (m_headingPool.size() < size) {
        auto *heading = new Label2(QString(), Surface::light, viewport());
        heading->hide();
        m_headingPool.append(heading);
        m_headingBound.append(-1);
    }
    // A heading's slot is its ordinal modulo the pool's size, so a larger pool makes the old
    // bindings void.
    m_headingBound.fill(-1);
}

void HistoryList::updateScrollRange()
{
    const int content = m_tops.isEmpty() ? 0 : m_tops.last();
    const int view = viewport()->height();
    verticalScrollBar()->setPageStep(view);
    // Content shorter than the view gives the range 0 to 0. If a smaller range pulls the value
    // back, scrollContentsBy() and with it layOutRows() run from in here, so m_tops must already
    // match m_lines.
    verticalScrollBar()->setRange(0, qMax(0, content - view));
}

void HistoryList::layOutRows()
{
    const int view = viewport()->height();
    const int top = verticalScrollBar()->value();
    const qsizetype first = lineAtContent(top);
    if (first < 0 || view <= 0) {
        for (ActivityRow *row : std::as_const(m_pool))
            row->hide();
        for (Label2 *heading : std::as_const(m_headingPool))
            heading->hide();
        m_bound.fill(-1);
        m_headingBound.fill(-1);
        return;
    }
    // Where the content ends above the view's lower edge, no line lies there and the last one
    // closes the range.
    qsizetype last = lineAtContent(top + view - 1);
    if (last < 0)
        last = m_lines.size() - 1;

    // Enough slots that the lines in view never share one, wherever the list is scrolled to.
    ensurePoolSize(view / (rowHeight() + hairlineHeight) + 2);
    // For a view of 300 and headings of 40 this makes 300 / 40 + 2 = 9 slots: seven whole headings
    // and one cut off at either end.
    ensureHeadingPoolSize(view / headingHeight() + 2);

    QList<bool> rowUsed(m_pool.size(), false);
    QList<bool> headingUsed(m_headingPool.size(), false);
    for (qsizetype line = first; line <= last; ++line) {
        const Line &what = m_lines[line];
        const QRect area = lineRect(line);
        if (isHeading(what)) {
            const qsizetype slot = m_ordinal[line] % m_headingPool.size();
            Label2 *heading = m_headingPool[slot];
            heading->setText(what.heading);
            const int height = heading->sizeHint().height();
            heading->setGeometry(rowPaddingX, area.top() + headingAbove,
                                 area.width() - 2 * rowPaddingX, height);
            heading->show();
            m_headingBound[slot] = line;
            headingUsed[slot] = true;
            continue;
        }
        // A line keeps its slot while the pool's size stays the same, so a row that remains in
        // view is only moved and keeps the focus. With six slots, rows 4 to 9 take slots 4, 5, 0,
        // 1, 2 and 3.
        const qsizetype slot = m_ordinal[line] % m_pool.size();
        ActivityRow *row = m_pool[slot];
        row->setRecord(m_history[what.index]);
        m_bound[slot] = line;
        rowUsed[slot] = true;
        row->setGeometry(area);
        row->show();
    }
    // Slots left without a line are hidden and unbound, so rowAt() and headingsInView() pass over
    // them.
    for (qsizetype slot = 0; slot < m_pool.size(); ++slot) {
        if (!rowUsed[slot]) {
            m_pool[slot]->hide();
            m_bound[slot] = -1;
        }
    }
    for (qsizetype slot = 0; slot < m_headingPool.size(); ++slot) {
        if (!headingUsed[slot]) {
            m_headingPool[slot]->hide();
            m_headingBound[slot] = -1;
        }
    }
    markSelectedRows();
}

void HistoryList::markSelectedRows()
{
    for (qsizetype slot = 0; slot < m_pool.size(); ++slot) {
        // Run after each layout too, as a row may have come to stand for another record; an
        // unbound slot counts as not selected.
        const qsizetype line = m_bound[slot];
        AccessibleRole::setSelected(m_pool[slot], line >= 0 && isHighlighted(m_lines[line].index));
    }
}

void HistoryList::reveal(qsizetype index)
{
    const qsizetype line = lineOfIndex(index);
    if (line < 0 || viewport()->height() <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    // The first row under a heading brings its heading along.
    const bool headed = line > 0 && isHeading(m_lines[line - 1]);
    const int top = m_tops[headed ? line - 1 : line];
    const int bottom = m_tops[line] + rowHeight();
    // Scrolls no further than needed, and not at all for a row in full view. With a view of 300 at
    // 0, a bottom of 345 moves the bar to 45.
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
    // scroll() shifts the painted pixels and the child widgets together; layOutRows() then fills
    // the lines that came into view.
    viewport()->scroll(0, dy);
    layOutRows();
}

void HistoryList::moveSelection(int step)
{
    QList<qsizetype> rowLines;
    qsizetype at = -1;
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        if (isHeading(m_lines[line]))
            continue;
        if (isHighlighted(m_lines[line].index))
            at = rowLines.size();
        rowLines.append(line);
    }
    if (rowLines.isEmpty())
        return;
    // With nothing highlighted either arrow goes to the first row. Otherwise the move stops at the
    // ends: from the last of five rows, 4 + 1 is held at 4, and that record is reported again.
    const qsizetype next =
        at < 0 ? 0 : qBound(qsizetype(0), at + step, rowLines.size() - 1);
    const qsizetype index = m_lines[rowLines[next]].index;
    // Has to come before rowAt(): scrolling the record into view is what gives it a row to take
    // the focus.
    reveal(index);
    if (ActivityRow *row = rowAt(index))
        row->setFocus(Qt::OtherFocusReason);
    Q_EMIT recordClicked(m_history[index].id);
}

bool HistoryList::handleKey(const QKeyEvent *event, ActivityRow *row)
{
    // Arrow keys can carry the keypad modifier on some platforms, so it alone is let through.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up: moveSelection(-1); return true;
    case Qt::Key_Down: moveSelection(1); return true;
    case Qt::Key_Delete:
        // Delete needs a row to name the record; when the key reaches the list itself there is
        // none, and it counts as unhandled.
        if (row)
            Q_EMIT deleteRequested(row->record().id);
        return row != nullptr;
    default: return false;
    }
}

void HistoryList::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event, nullptr))
        QAbstractScrollArea::keyPressEvent(event);
}

bool HistoryList::eventFilter(QObject *watched, QEvent *event)
{
    // A button moves the focus on with the arrow keys; in this list they move the selection.
    auto *row = qobject_cast<ActivityRow *>(watched);
    // True keeps the key from the row; false lets the row treat it as usual.
    if (row && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event), row);
    return QAbstractScrollArea::eventFilter(watched, event);
}

void HistoryList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, SB::page);
    const int top = verticalScrollBar()->value();
    const qsizetype first = lineAtContent(top + dirty.top());
    if (first < 0)
        return;
    qsizetype last = lineAtContent(top + dirty.bottom());
    if (last < 0)
        last = m_lines.size() - 1;
    for (qsizetype line = first; line <= last; ++line) {
        if (isHeading(m_lines[line]))
            continue;
        const QRect row = lineRect(line);
        if (isHighlighted(m_lines[line].index)) {
            painter.fillRect(row, SB::panel);
            // right() is the last pixel inside the row, so the edge lies one further: in a row of
            // 360 the accent starts at 359 + 1 - 2.5 = 357.5.
            const qreal x =
                layoutDirection() == Qt::RightToLeft ? row.right() + 1 - accentWidth : row.left();
            const QRectF accent(x, row.top(), accentWidth, row.height());
            // The accent's width isn't whole, so its inner edge needs smoothing; it is switched
            // off again for the hairline.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(accent, SB::gradientLight(accent));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        // The hairline takes the pixel below the row that measure() adds to each row's height.
        painter.fillRect(QRect(row.left(), row.bottom() + 1, row.width(), hairlineHeight),
                         SB::rule);
    }
}
