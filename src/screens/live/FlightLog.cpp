/*
 * Shows the flight's notices as a column of rows in a scrolling pane under a heading. The
 * constructor builds the pane with a placeholder text and a trailing stretch, and setNotices then
 * fills the rows between the two. Rows form a pool that grows to the longest list seen: spare ones
 * are hidden, not deleted, and the list last shown is kept to tell whether anything has changed.
 */
#include "screens/live/FlightLog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Eyebrow.h"
#include "design/components/FocusFrame.h"
#include "design/components/OverlayScrollBar.h"
#include "design/components/StyledText.h"
#include "screens/common/LogLine.h"

#include <QLabel>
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
// However short the window, the log keeps room for a few lines.
constexpr int shortestPane = 96;

// Qt fills a child widget with its palette's Window colour only when autoFillBackground is on, so
// the colour alone would change nothing.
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
    // To a reader the pane is the list of the log's lines.
    AccessibleRole::set(m_scroll, QAccessible::List);
    m_scroll->setObjectName(u"flightLogPane"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setAccessibleName(u"Flight log"_s);
    OverlayScrollBar::install(m_scroll);
    paintNavy(m_scroll->viewport());
    paintNavy(m_rowsWidget);

    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(rowSpacing);
    m_rows->addWidget(m_empty);
    // The stretch takes up spare height so that a few rows stay at the top. It must remain the
    // last item, since setNotices places new rows by counting back from it.
    m_rows->addStretch(1);
    m_scroll->setWidget(m_rowsWidget);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(eyebrowGap);
    column->addWidget(new Eyebrow(u"Flight log"_s, Surface::dark, this));
    column->addWidget(m_scroll, 1);
}

void FlightLog::showFocusOn(QWidget *host)
{
    new FocusFrame(m_scroll, host, SBMetrics::radiusSmall);
}

// The floor holds for the whole widget, heading and gap included, not for the pane alone.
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
        // The last index is the stretch's, so the row goes in just before it: with only the
        // placeholder and the stretch the count is 2 and the first row lands at 1, the next at 2.
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowWidgets.append(row);
    }
    // Going from five notices to three hides rows 3 and 4 with their old texts still in them. A
    // row gets its new notice before it is shown again, so the old one does not reappear.
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        LogLine *row = m_rowWidgets[i];
        if (i < m_shown.size())
            row->setNotice(m_shown[i]);
        row->setVisible(i < m_shown.size());
    }
    m_empty->setVisible(m_shown.isEmpty());
}

