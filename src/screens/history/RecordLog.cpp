#include "screens/history/RecordLog.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "screens/common/LogLine.h"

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
{
    AccessibleRole::set(this, QAccessible::List);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(lineSpacing);
    setCursor(Qt::PointingHandCursor);
    // One stop for the keyboard, where the replay's keys run the replay it marks.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Log"_s);
}

void RecordLog::setNotices(const QList<Notice> &notices)
{
    while (m_lines.size() < notices.size()) {
        auto *line = new LogLine(lineStyle, this);
        m_layout->addWidget(line);
        m_lines.append(line);
    }
    while (m_lines.size() > notices.size())
        delete m_lines.takeLast();
    for (qsizetype i = 0; i < notices.size(); ++i)
        m_lines[i]->setNotice(notices[i]);
    if (m_highlighted && *m_highlighted >= m_lines.size())
        setHighlighted(std::nullopt);
}

void RecordLog::setHighlighted(std::optional<qsizetype> index)
{
    if (index == m_highlighted)
        return;
    if (m_highlighted)
        update(band(*m_highlighted));
    m_highlighted = index;
    if (m_highlighted)
        update(band(*m_highlighted));
}

QRect RecordLog::band(qsizetype index) const
{
    if (index < 0 || index >= m_lines.size())
        return {};
    const QRect line = m_lines[index]->geometry();
    return {0, line.top() - lineSpacing / 2, width(), line.height() + lineSpacing};
}

std::optional<qsizetype> RecordLog::lineAt(QPoint point) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (band(i).contains(point))
            return i;
    }
    return std::nullopt;
}

void RecordLog::paintEvent(QPaintEvent *)
{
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
    m_pressed =
        event->button() == Qt::LeftButton ? lineAt(event->position().toPoint()) : std::nullopt;
    if (!m_pressed)
        return QWidget::mousePressEvent(event);
    event->accept();
}

void RecordLog::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<qsizetype> pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (lineAt(event->position().toPoint()) == pressed)
        Q_EMIT lineClicked(*pressed);
}
