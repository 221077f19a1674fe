#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"
#include "model/WayHome.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class Metric;
class QTimer;
class WayHomeBar;

// The drone's figures in two columns: height, speed, distances to the visitor and the pad,
// battery, wind, flight time and signal; under the battery and wind, while the drone flies, the
// battery's reach for the way home. Battery and wind turn to the caution colour when they call
// for attention. The flight time keeps counting on its own, second by second, while the grid
// is on screen, even when nothing else changes.
class TelemetryGrid : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    TelemetryGrid(Clock clock, QWidget *parent);

    void setState(const LiveState &state, const SafetySettings &settings);
    // No live picture has come yet: every figure reads "—".
    void showNothingKnown();
    // Shown while there is a way home, that is while the drone is in the air.
    void setWayHome(const std::optional<WayHome> &way);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showFlightTime();
    // Runs the clock only while there is a mission to time and someone to see it.
    void syncClock();
    void tintBattery();

    const Clock m_clock;
    QTimer *const m_tick;
    std::optional<QDateTime> m_missionStart;
    Metric *m_height;
    Metric *m_speed;
    Metric *m_toVisitor;
    Metric *m_fromPad;
    Metric *m_battery;
    Metric *m_wind;
    Metric *m_flightTime;
    Metric *m_signal;
    WayHomeBar *m_wayHome;
    double m_batteryPercent = 0;
    bool m_batteryLow = false;
};
