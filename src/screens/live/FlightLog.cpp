#include "screens/live/FlightLog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/FocusRing.h"
#include "design/components/OverlayScrollBar.h"
#include "design/components/StyledText.h"
#include "screens/common/LogLine.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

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
    .surface = Surface::dark,
};
constexpr int rowSpacing = SBMetrics::space8;
constexpr qreal emptySize = 12.5;
// Room round the pane for its focus ring.
constexpr int ringRoom = int(SBMetrics::focusRingGap + FocusRing::width);
// However short the window, the log keeps room for a few lines.
constexpr int shortestPane = 96;

void paintNavy(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, SB::navy);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

FlightLog::FlightLog(QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_rowsWidget(new QWidget(m_scroll))
    , m_rows(new QVBoxLayout(m_rowsWidget))
    , m_empty(styledText(u"Nothing logged yet."_s, SBFont::text(emptySize), SB::dLabel,
                         m_rowsWidget))
{
    m_empty->setObjectName(u"flightLogEmpty"_s);
    m_scroll->setObjectName(u"flightLogPane"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setAccessibleName(u"Flight log"_s);
    m_scroll->installEventFilter(this);
    OverlayScrollBar::install(m_scroll);
    paintNavy(m_scroll->viewport());
    paintNavy(m_rowsWidget);

    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(rowSpacing);
    m_rows->addWidget(m_empty);
    m_rows->addStretch(1);
    m_scroll->setWidget(m_rowsWidget);

    // The pane keeps clear of the edges by the room its focus ring takes.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(eyebrowGap - ringRoom);
    column->addWidget(new Eyebrow(u"Flight log"_s, Surface::dark, this));
    auto *pane = new QVBoxLayout;
    pane->setContentsMargins(ringRoom, ringRoom, ringRoom, ringRoom);
    pane->addWidget(m_scroll, 1);
    column->addLayout(pane, 1);
}

QList<LogLine *> FlightLog::lines() const
{
    QList<LogLine *> shown;
    for (LogLine *row : m_rowWidgets) {
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

QSize FlightLog::minimumSizeHint() const
{
    const QSize hint = QWidget::minimumSizeHint();
    return {hint.width(), qMax(hint.height(), shortestPane)};
}

void FlightLog::setNotices(const QList<Notice> &notices)
{
    if (notices == m_shown)
        return;
    m_shown = notices;
    while (m_rowWidgets.size() < m_shown.size()) {
        auto *row = new LogLine(rowStyle, m_rowsWidget);
        m_rows->insertWidget(m_rows->count() - 1, row);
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

bool FlightLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void FlightLog::paintEvent(QPaintEvent *)
{
    if (!FocusRing::shown(m_scroll))
        return;
    QPainter painter(this);
    FocusRing::paintAround(painter, QRectF(m_scroll->geometry()), SBMetrics::radiusSmall);
}
