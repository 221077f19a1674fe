#pragma once

#include "model/LiveState.h"
#include "model/SafetySettings.h"

#include <QList>
#include <QString>

#include <optional>

// How the link to corvane stands: the seconds since the last good state. None when that is
// not known, and wherever the link's health is not told beside the verdict (only the overview
// counts a silent link against a launch).
struct LinkHealth {
    std::optional<double> secondsSinceGoodState;

    friend bool operator==(const LinkHealth &, const LinkHealth &) = default;
};

// Whether the drone can launch now, as the approval card, the overview, the tray and the
// alert tell it. Every reason that applies is listed, the ones that stop a launch (no-go)
// before the ones that call for a look (caution), each kind in a fixed order. Figures in the
// reasons are shown as the telemetry shows them: wind and battery rounded, signal and the
// limits truncated.
struct LaunchVerdict {
    enum class Level { ready, caution, noGo };

    struct Reason {
        Level level = Level::caution;
        QString text;

        friend bool operator==(const Reason &, const Reason &) = default;
    };

    // A wind or gust at this share of the limit is worth a look.
    static constexpr double windCautionShare = 0.8;
    // Battery above the return level by less than this many points is worth a look.
    static constexpr double batteryCautionPoints = 10;
    // Signal under this fraction is worth a look.
    static constexpr double weakSignal = 0.5;
    // No good state for this long is lost contact, as the contact watch counts it in flight.
    static constexpr double lostContactSeconds = 3;

    // Works it out from the live state and the limits in force (corvane's in linked mode,
    // settings.json's in demo mode).
    static LaunchVerdict of(const LiveState &state, const SafetySettings &limits, const LinkHealth &link);

    QList<Reason> reasons; // no-go first, then caution; empty when ready to fly

    // That of the first reason; ready without one.
    Level level() const;
    // The first reason, or "Ready to fly".
    QString text() const;

    friend bool operator==(const LaunchVerdict &, const LaunchVerdict &) = default;
};
