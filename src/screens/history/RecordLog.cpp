#include "screens/history/RecordLog.h"

#include "screens/history/RecordLogLine.h"

#include <QVBoxLayout>

namespace {

constexpr int lineSpacing = 8;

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
        auto *line = new RecordLogLine(this);
        m_layout->addWidget(line);
        m_lines.append(line);
    }
    while (m_lines.size() > notices.size())
        delete m_lines.takeLast();
    int timeWidth = 0;
    for (qsizetype i = 0; i < notices.size(); ++i) {
        m_lines[i]->setNotice(notices[i]);
        timeWidth = qMax(timeWidth, m_lines[i]->timeWidth());
    }
    for (RecordLogLine *line : std::as_const(m_lines))
        line->setTimeColumnWidth(timeWidth);
}
