#include "screens/history/RecordLog.h"

#include "design/SBMetrics.h"
#include "screens/common/LogLine.h"

#include <QVBoxLayout>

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

} // namespace

RecordLog::RecordLog(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(lineSpacing);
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
}
