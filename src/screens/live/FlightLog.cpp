#include "screens/live/FlightLog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Eyebrow.h"
#include "design/components/StyledText.h"
#include "screens/live/FlightLogRow.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// FLIGHT LOG
// 12
// row        rows 8 apart
// row
namespace {

constexpr int eyebrowGap = 12;
constexpr int rowSpacing = 8;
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
        auto *row = new FlightLogRow(this);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        FlightLogRow *row = m_rowWidgets[i];
        if (i < m_shown.size())
            row->setNotice(m_shown[i]);
        row->setVisible(i < m_shown.size());
    }
    m_empty->setVisible(m_shown.isEmpty());
}
