/*
 * Paints a dark banner with the mission's title, one line of detail and a button to the live page,
 * and keeps that line current by the second. setState() and setContactLost() store what the line
 * depends on, and showFlightTime() builds the text from it and the clock. While contact is lost,
 * the contact line takes the place of the flight line. scheduleTick() times the next change, and
 * timerEvent() shows it and schedules again. The timer runs only between showEvent() and
 * hideEvent().
 */
#include "screens/overview/ActiveBanner.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/OneLineText.h"
#include "design/components/SBButton.h"
#include "design/components/StatusDot.h"
#include "screens/common/ContactText.h"
#include "screens/overview/OverviewTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int padding = SBMetrics::space16;
constexpr int spacing = SBMetrics::space16;
constexpr int lineSpacing = SBMetrics::space2;
constexpr qreal titleSize = 14;
constexpr qreal flightLineSize = 12.5;
constexpr qint64 secondMs = 1000;
// The flight time is shown rounded to the second, so it changes at each half second.
constexpr qint64 roundingMs = 500;

} // namespace

// The clock must hold a function: it is called without a check, and there is no fallback to the
// system time here.
ActiveBanner::ActiveBanner(Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
    , m_dot(new StatusDot(SB::dTeal, this))
    , m_title(new OneLineText(QString(), SBFont::text(titleSize, SBFont::Weight::semibold),
                              SB::dTitle, OneLineText::Digits::proportional, this))
    , m_flightLine(new OneLineText(QString(), SBFont::text(flightLineSize), SB::dBody,
                                   OneLineText::Digits::tabular, this))
    , m_contactLine(new OneLineText(QString(), SBFont::text(flightLineSize), SB::alert,
                                    OneLineText::Digits::tabular, this))
{
    m_contactLine->hide();
    m_dot->setPulsing(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(lineSpacing);
    lines->addWidget(m_title);
    lines->addWidget(m_flightLine);
    lines->addWidget(m_contactLine);
    // The stretch gives the text all the width that the dot and the button leave, which keeps the
    // button at the right edge.
    row->addLayout(lines, 1);
    auto *open =
        new SBButton({.kind = SBButtonStyle::Kind::onDark}, u"Open live flight \u2192"_s, this);
    row->addWidget(open, 0, Qt::AlignVCenter);
    connect(open, &SBButton::clicked, this, &ActiveBanner::openLiveClicked);
}

QString ActiveBanner::title() const
{
    return m_title->text();
}

QString ActiveBanner::flightLine() const
{
    return m_flightLine->text();
}

QString ActiveBanner::contactLine() const
{
    // isHidden() asks whether the line itself was put away, not whether it is on screen, so the
    // text can be read even before the banner is shown.
    return m_contactLine->isHidden() ? QString() : m_contactLine->text();
}

// Losing or regaining contact changes the moment the seconds are counted from, so a running wait
// is replaced at once. A hidden banner leaves that to showEvent().
void ActiveBanner::setContactLost(const std::optional<QDateTime> &lastUpdate)
{
    if (lastUpdate == m_lostSince)
        return;
    m_lostSince = lastUpdate;
    showFlightTime();
    if (isVisible())
        scheduleTick();
}

void ActiveBanner::setState(const LiveState &state)
{
    m_missionStart = state.missionStart;
    m_battery = state.drone.battery;
    m_title->setText(OverviewTexts::bannerTitle(state));
    showFlightTime();
    // A running timer is left alone even if the mission start has changed: it fires within a
    // second, and timerEvent() then schedules from the new start.
    if (isVisible() && !m_timer.isActive())
        scheduleTick();
}

void ActiveBanner::showFlightTime()
{
    // One reading of the clock serves both lines, so they cannot disagree about the time.
    const QDateTime now = m_clock();
    m_flightLine->setText(OverviewTexts::bannerFlightLine(m_missionStart, m_battery, now));
    if (m_lostSince)
        m_contactLine->setText(ContactText::lostContact(*m_lostSince, now));
    m_flightLine->setHidden(m_lostSince.has_value());
    m_contactLine->setVisible(m_lostSince.has_value());
}

void ActiveBanner::scheduleTick()
{
    // While contact is lost the age of the picture is what changes each second.
    const std::optional<QDateTime> &from = m_lostSince ? m_lostSince : m_missionStart;
    // With neither a mission nor lost contact nothing on the banner changes with time.
    if (!from) {
        m_timer.stop();
        return;
    }
    const qint64 elapsedMs = from->msecsTo(m_clock());
    // Finds how far the time is past the last half second. At 12300 ms this gives 800, so the wait
    // is 200 and ends at 12500. Adding a second before the outer remainder keeps the result from 0
    // to 999 when the start lies in the future, so the wait is 1 to 1000 ms and never zero.
    const qint64 intoSecond = ((elapsedMs - roundingMs) % secondMs + secondMs) % secondMs;
    // Starting a running basic timer replaces its interval. It would repeat by itself, but each
    // tick sets a fresh wait, so lateness does not build up.
    m_timer.start(static_cast<int>(secondMs - intoSecond), this);
}

void ActiveBanner::showEvent(QShowEvent *)
{
    showFlightTime();
    scheduleTick();
}

void ActiveBanner::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

void ActiveBanner::timerEvent(QTimerEvent *event)
{
    // Other timers of the widget arrive at this same handler and are passed on to the base class.
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    showFlightTime();
    scheduleTick();
}

void ActiveBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the rounded shape has no outline; the corners outside it are left unpainted.
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::navy);
    painter.drawRoundedRect(QRectF(rect()), SBMetrics::cardRadius, SBMetrics::cardRadius);
}
