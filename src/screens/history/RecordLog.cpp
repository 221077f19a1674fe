/*
 * Shows a mission's notices as a column of lines, with a band behind the highlighted one, and
 * turns clicks into notice indices. setNotices fits the lines and the gap line to the log; lineOf
 * and noticeOf then translate between whole-log indices and the lines, working the gap out again
 * from m_notices. So m_notices and m_lines must change together. Painting, repainting and clicks
 * all take their areas from band, so what is marked is also what can be clicked.
 */
#include "screens/history/RecordLog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/StyledText.h"
#include "screens/common/LogExcerpt.h"
#include "screens/common/LogLine.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

//   ┌ 70 ──────┐ 12 ┌ text ─────────────────────────┐
//   10:47:05 PM     Driveway camera: someone you don't
//                   know
namespace {

constexpr int timeBoxWidth = 70;
constexpr int timeSpacing = SBMetrics::space12;
constexpr LogLine::Style lineStyle{
    .timeSizePt = 12,
    .textSizePt = 13,
    .textInset = timeBoxWidth + timeSpacing,
    .timeGap = timeSpacing,
    .textColor = LogLine::TextColor::plain,
};
constexpr int lineSpacing = SBMetrics::space8;
constexpr qreal bandRadius = SBMetrics::radiusSmall;

} // namespace

RecordLog::RecordLog(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_gap(styledText(QString(), SBFont::text(lineStyle.textSizePt), SB::muted, this))
{
    AccessibleRole::set(this, QAccessible::List);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(lineSpacing);
    // The same inset as the lines' texts, 70 plus the spacing, so the count lines up with them.
    m_gap->setContentsMargins(lineStyle.textInset, 0, 0, 0);
    m_gap->hide();
    setCursor(Qt::PointingHandCursor);
    // One stop for the keyboard, where the replay's keys run the replay it marks.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Log"_s);
}

void RecordLog::setNotices(const QList<Notice> &notices)
{
    const std::optional<LogExcerpt::Gap> gap = LogExcerpt::gap(notices.size());
    const qsizetype shown = notices.size() - (gap ? gap->count : 0);
    // The old band is repainted while the lines still stand for the old log; after the next steps
    // its place could no longer be worked out.
    if (m_highlighted)
        update(band(*m_highlighted));
    // Set before the lines are filled, as noticeOf reads it.
    m_notices = notices.size();
    while (m_lines.size() < shown) {
        auto *line = new LogLine(lineStyle, this);
        m_layout->addWidget(line);
        m_lines.append(line);
    }
    // Each surplus line leaves the list before it is deleted, and Qt takes a deleted widget out of
    // its layout by itself.
    while (m_lines.size() > shown)
        delete m_lines.takeLast();
    for (qsizetype i = 0; i < shown; ++i)
        m_lines[i]->setNotice(notices[noticeOf(i)]);
    // With the gap line out, the layout holds just the lines, so gap->from is also the layout
    // position to insert it at. On the first call it isn't in the layout yet and nothing is
    // removed.
    m_layout->removeWidget(m_gap);
    if (gap) {
        setTextIfChanged(m_gap, LogExcerpt::gapLine(gap->count));
        m_layout->insertWidget(int(gap->from), m_gap);
    }
    m_gap->setVisible(gap.has_value());
    // A highlighted notice that is past the new end or falls in the gap has no line to mark, so
    // the highlight is dropped.
    if (m_highlighted && !lineOf(*m_highlighted))
        m_highlighted.reset();
    if (m_highlighted)
        update(band(*m_highlighted));
}

QString RecordLog::gapText() const
{
    // isHidden() asks about the label's own state, so the text is right even while the log itself
    // is not on screen.
    return m_gap->isHidden() ? QString() : m_gap->text();
}

std::optional<qsizetype> RecordLog::lineOf(qsizetype notice) const
{
    const std::optional<LogExcerpt::Gap> gap = LogExcerpt::gap(m_notices);
    if (notice < 0 || notice >= m_notices || !LogExcerpt::shows(notice, m_notices))
        return std::nullopt;
    return gap && notice >= gap->from ? notice - gap->count : notice;
}

qsizetype RecordLog::noticeOf(qsizetype line) const
{
    const std::optional<LogExcerpt::Gap> gap = LogExcerpt::gap(m_notices);
    return gap && line >= gap->from ? line + gap->count : line;
}

void RecordLog::setHighlighted(std::optional<qsizetype> index)
{
    // While the replay plays, most moments keep the same notice, and those end here without a
    // repaint.
    if (index == m_highlighted)
        return;
    if (m_highlighted)
        update(band(*m_highlighted));
    m_highlighted = index;
    if (m_highlighted)
        update(band(*m_highlighted));
}

QRect RecordLog::band(qsizetype notice) const
{
    const std::optional<qsizetype> index = lineOf(notice);
    if (!index)
        return {};
    const QRect line = m_lines[*index]->geometry();
    // Half the spacing on either side makes neighbouring bands meet without overlapping. With a
    // spacing of 8, a line at 20 that is 16 high gets 16 to 40, and the next line, at 44, starts
    // its band at 40.
    return {0, line.top() - lineSpacing / 2, width(), line.height() + lineSpacing};
}

std::optional<qsizetype> RecordLog::noticeAt(QPoint point) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // The bands cover the spacing too, so a click between two lines still finds one of them.
        const qsizetype notice = noticeOf(i);
        if (band(notice).contains(point))
            return notice;
    }
    return std::nullopt;
}

void RecordLog::paintEvent(QPaintEvent *)
{
    // Empty when nothing is highlighted. The band is painted by the parent, before its child
    // lines, and so lies behind their text.
    const QRect highlight = m_highlighted ? band(*m_highlighted) : QRect();
    if (highlight.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::panel);
    painter.drawRoundedRect(highlight, bandRadius, bandRadius);
}

void RecordLog::mousePressEvent(QMouseEvent *event)
{
    // Remembers the notice, not the point. Any other button, or a press off the lines, clears it
    // and goes on to QWidget.
    m_pressed =
        event->button() == Qt::LeftButton ? noticeAt(event->position().toPoint()) : std::nullopt;
    if (!m_pressed)
        return QWidget::mousePressEvent(event);
    event->accept();
}

void RecordLog::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken and cleared in one step, whatever the button, so a press can't be paired with a later
    // release.
    const std::optional<qsizetype> pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    // Dragging off to another line before letting go calls the click off.
    if (noticeAt(event->position().toPoint()) == pressed)
        Q_EMIT lineClicked(*pressed);
}
