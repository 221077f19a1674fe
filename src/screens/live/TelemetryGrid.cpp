/*
 * Turns a live state into the eight telemetry figures and keeps the flight time running between
 * states. Values that cannot be shown become a dash without a unit. setState stores the battery
 * charge that setWayHome later hands to the bar, so for one update setState has to come first. The
 * battery's tint has two sources, the charge itself and a tight way home, and both calls settle it
 * through tintBattery. The flight time runs on a single-shot timer that syncClock arms again for
 * each turn of the second.
 */
#include "screens/live/TelemetryGrid.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/Metric.h"
#include "model/Duration.h"
#include "model/WholeNumber.h"
#include "screens/live/WayHomeBar.h"

#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

// TELEMETRY
// 14
// Height      Speed        rows 18 apart, columns 16 apart
// To visitor  From pad
// Battery     Wind
// ▬▬▬▬▬▬▬▬|▬▬▬▬▬▬▬▬▬  the way home, while flying
// Flight time Signal
namespace {

constexpr int eyebrowGap = 14;
constexpr int rowSpacing = 18;
constexpr int columnSpacing = SBMetrics::space16;
constexpr int columns = 2;
// The way home stands under the battery's row and spans both columns.
constexpr int wayHomeRow = 3;
// Battery this close above the return level already deserves a look.
constexpr double batteryWarningMargin = 5;
constexpr int msPerSecond = 1000;
// The shown time is rounded, so it turns over half-way between whole seconds; waking a little
// after that moment never shows the old second again.
constexpr int turnOverMs = 500;
constexpr int wakeSlackMs = 5;

double distance(const P &a, const P &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A figure that has no value shows the dash alone, without a unit after it.
void showFigure(Metric *metric, const QString &value, const QString &unit)
{
    metric->setValue(value);
    metric->setUnit(value == noNumber ? QString() : unit);
}

// Rounds to one decimal before checking the range, so the value checked is the one printed. A
// speed of -0.04 rounds to negative zero, and adding 0.0 makes it print as "0.0" rather than
// "-0.0".
QString speedText(double value)
{
    // Rounded as printed, and without the minus of a negative zero.
    const double shown = std::round(value * 10) / 10 + 0.0;
    return Plausible::speed.holds(shown) ? QString::asprintf("%.1f", shown) : noNumber.toString();
}

} // namespace

TelemetryGrid::TelemetryGrid(Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_tick(new QTimer(this))
{
    const auto metric = [this](const QString &name, const QString &label) {
        auto *made = new Metric(label, noNumber.toString(), QString(), Surface::light, this);
        made->setObjectName(name);
        return made;
    };
    m_height = metric(u"height"_s, u"Height"_s);
    m_speed = metric(u"speed"_s, u"Speed"_s);
    m_toVisitor = metric(u"toVisitor"_s, u"To visitor"_s);
    m_fromPad = metric(u"fromPad"_s, u"From pad"_s);
    m_battery = metric(u"battery"_s, u"Battery"_s);
    m_wind = metric(u"wind"_s, u"Wind"_s);
    m_flightTime = metric(u"flightTime"_s, u"Flight time"_s);
    m_signal = metric(u"signal"_s, u"Signal"_s);
    m_wayHome = new WayHomeBar(this);
    m_wayHome->setObjectName(u"wayHome"_s);
    // Hidden explicitly, so that tintBattery() ignores the bar until setWayHome() shows it.
    m_wayHome->hide();

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    Metric *const order[] = {m_height,  m_speed, m_toVisitor,  m_fromPad,
                             m_battery, m_wind,  m_flightTime, m_signal};
    for (int i = 0; i < int(std::size(order)); ++i) {
        // The figures fill the grid in pairs, and those from row 3 on move down one to leave that
        // row to the way home: the flight time, index 6, lands in row 4, column 0.
        const int row = i / columns;
        grid->addWidget(order[i], row < wayHomeRow ? row : row + 1, i % columns);
    }
    grid->addWidget(m_wayHome, wayHomeRow, 0, 1, columns);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(eyebrowGap);
    column->addWidget(new Eyebrow(u"Telemetry"_s, Surface::light, this));
    column->addLayout(grid);

    // Fires once per arming; each tick works out its own delay afresh, so lateness does not add up
    // over a long flight.
    m_tick->setSingleShot(true);
    // Qt's default coarse timer may be off by five percent, about 50 ms in a second. That could
    // fire before the shown second turns over, far beyond the 5 ms of slack.
    m_tick->setTimerType(Qt::PreciseTimer);
    connect(m_tick, &QTimer::timeout, this, [this] {
        showFlightTime();
        syncClock();
    });
}

void TelemetryGrid::setState(const LiveState &state, const SafetySettings &settings)
{
    const DroneState &drone = state.drone;
    showFigure(m_height, roundedText(drone.altitude, Plausible::height), u"m"_s);
    showFigure(m_speed, speedText(drone.speed), u"m/s"_s);
    showFigure(m_toVisitor,
               state.visitor
                   ? truncatedText(distance(drone.pos, state.visitor->pos), Plausible::distance)
                   : noNumber.toString(),
               u"m"_s);
    showFigure(m_fromPad, truncatedText(distance(drone.pos, state.site.pad), Plausible::distance),
               u"m"_s);
    showFigure(m_battery, roundedText(drone.battery, Plausible::percent), u"%"_s);
    // Kept for setWayHome(), which is not given the charge itself.
    m_batteryPercent = drone.battery;
    // Compares the charge as it came, not as it is shown: with a return level of 30, 34.9 counts
    // as low and 35 does not.
    m_batteryLow = drone.battery < settings.returnBattery + batteryWarningMargin;
    tintBattery();
    // Shows the stronger of steady wind and gusts; any gust above zero also turns the figure to
    // the caution colour, however light it is.
    showFigure(m_wind, roundedText(std::max(state.windKmh, state.gustKmh), Plausible::windKmh),
               u"km/h"_s);
    m_wind->setTint(state.gustKmh > 0 ? std::optional<QColor>(SB::caution) : std::nullopt);
    showFigure(m_signal, truncatedPercentText(drone.signal), u"%"_s);

    // A pending tick depends only on the mission's start and the clock, so it is armed again only
    // when the start changes. The figure itself is refreshed below with each state.
    if (state.missionStart != m_missionStart) {
        m_missionStart = state.missionStart;
        syncClock();
    }
    showFlightTime();
}

void TelemetryGrid::showNothingKnown()
{
    for (Metric *metric :
         {m_height, m_speed, m_toVisitor, m_fromPad, m_battery, m_wind, m_flightTime, m_signal}) {
        showFigure(metric, noNumber.toString(), QString());
        metric->setTint(std::nullopt);
    m_batteryLow = false;
    }
    // Without a start syncClock() stops the timer, so no later tick runs for the old mission.
    m_missionStart.reset();
    syncClock();
}

void TelemetryGrid::setWayHome(const std::optional<WayHome> &way)
{
    // The bar takes its reach before the tint is worked out, since tintBattery() reads its
    // tightness. Without a way home it keeps the old reach and is merely hidden.
    if (way)
        m_wayHome->setReach(m_batteryPercent, *way);
    m_wayHome->setVisible(way.has_value());
    tintBattery();
}

void TelemetryGrid::tintBattery()
{
    // Asks whether the bar would show within the grid, not whether it is on screen, so the tint is
    // also right when set while the page is away. A hidden bar's leftover tightness does not
    // count.
    const bool caution = m_batteryLow || (m_wayHome->isVisibleTo(this) && m_wayHome->isTight());
    m_battery->setTint(caution ? std::optional<QColor>(SB::caution) : std::nullopt);
}

void TelemetryGrid::showFlightTime()
{
    if (!m_missionStart) {
        m_flightTime->setValue(noNumber.toString());
        return;
    }
    // A server whose clock runs ahead of this computer's can start a mission "in the future";
    // the flight has then only just begun.
    const qint64 elapsedMs = std::max<qint64>(0, m_missionStart->msecsTo(m_clock()));
    m_flightTime->setValue(mmss(double(elapsedMs) / msPerSecond));
}

// Arms the timer for the next moment the rounded seconds change. At 12,300 ms elapsed the sum is
// 12,800, so 800 ms have passed since the last change; the timer waits 200 + 5 ms and wakes at
// 12,505, when 13 is due.
void TelemetryGrid::syncClock()
{
    if (!m_missionStart || !isVisible()) {
        m_tick->stop();
        return;
    }
    const qint64 elapsedMs = m_missionStart->msecsTo(m_clock());
    qint64 intoSecond = (elapsedMs + turnOverMs) % msPerSecond;
    // The remainder of a negative number is negative in C++. For a start 3,200 ms ahead, -2,700
    // leaves -700, which becomes 300 and keeps the wait within one second.
    if (intoSecond < 0)
        intoSecond += msPerSecond;
    m_tick->start(int(msPerSecond - intoSecond) + wakeSlackMs);
}

void TelemetryGrid::showEvent(QShowEvent *)
{
    // No ticks ran while the grid was hidden, so the figure is brought up to date before the timer
    // starts again.
    showFlightTime();
    syncClock();
}

void TelemetryGrid::hideEvent(QHideEvent *)
{
    syncClock();
}
