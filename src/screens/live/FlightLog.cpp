#include "screens/live/FlightLog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/StyledText.h"
#include "screens/common/LogLine.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// FLIGHT LOG
// 12
// 6:13:05 PM   Holding position at 15 m, and on the      rows 8 apart
//              next line when it has to wrap
// └ ≥ 64 ─────┘
namespace {

constexpr int eyebrowGap = SBMetrics::space12;
// The column of 64 leaves room after the times of most locales; a longer time keeps 6 clear
// of its text.
constexpr LogLine::Style rowStyle{
    .timeSizePt = 11,
    .textSizePt = 12.5,
    .textInset = 64,
    .timeGap = SBMetrics::space6,
    .textColor = LogLine::TextColor::byLevel,
};
constexpr int rowSpacing = SBMetrics::space8;
constexpr qreal emptySize = 12.5;

} // namespace

FlightLog::FlightLog(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout)
    , m_empty(styledText(u"Nothing logged yet."_s, SBFont::text(emptySize), SB::muted, this))
{
    m_empty->setObjectName(u"flightLogEmpty"_s);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(rowSpacing);
    m_rows->addWidget(m_empty);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(eyebrowGap);
    column->addWidget(new Eyebrow(u"Flight log"_s, Surface::light, this));
    column->addLayout(m_rows);
}

void FlightLog::setNotices(const QList<Notice> &notices)
{
    const QList<Notice> shown = notices.first(qMin<qsizetype>(notices.size(), shownNotices));
    if (shown == m_shown)
        return;
    m_shown = shown;
    while (m_rowWidgets.size() < m_shown.size()) {
        auto *row = new LogLine(rowStyle, this);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        LogLine *row = m_rowWidgets[i];
        if (i < m_shown.size())
            row->setNotice(m_shown[i]);
        row->setVisible(i < m_shown.size());
    }
    m_empty->setVisible(m_shown.isEmpty());
}
