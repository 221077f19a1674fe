#pragma once

#include "model/LiveState.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class OneLineText;
class StatusDot;

// The dark banner over the overview while the drone flies: a pulsing dot, what it is doing and
// whom it follows, the flight time (counting each second) and battery, and the way to the
// live flight page.
//
//   ╭ 16 ─────────────────────────────────────────────────────────────╮ radius 10
//   │ (•) 16 Following — Unknown person          ⟷   [Open live flight →] │
//   │        Flight time 1:05 · battery 81%                              │
//   ╰ 16 ─────────────────────────────────────────────────────────────╯
class ActiveBanner : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    ActiveBanner(Clock clock, QWidget *parent);

    void setState(const LiveState &state);
    // The time of the last state while contact is lost; the flight line then says how old the
    // picture is instead.
    void setContactLost(const std::optional<QDateTime> &lastUpdate);

    QString title() const;
    QString flightLine() const;
    QString contactLine() const;

Q_SIGNALS:
    void openLiveClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void showFlightTime();
    // Waits for the moment the shown second next changes.
    void scheduleTick();

    const Clock m_clock;
    std::optional<QDateTime> m_missionStart;
    double m_battery = 0;
    StatusDot *const m_dot;
    OneLineText *const m_title;
    OneLineText *const m_flightLine;
    OneLineText *const m_contactLine;
    std::optional<QDateTime> m_lostSince;
    QBasicTimer m_timer;
};
