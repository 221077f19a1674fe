#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The sentences and figures of the overview, worked out from the live state and the settings.
namespace OverviewTexts {

struct HeadlineParts {
    QString lead;
    QString emphasis;
    QString tail;

    friend bool operator==(const HeadlineParts &, const HeadlineParts &) = default;
};

int onlineCameras(const LiveState &state);

HeadlineParts headline(const LiveState &state);
QString lede(const LiveState &state);

// The banner while the drone flies.
QString bannerTitle(const LiveState &state);
QString bannerFlightLine(const std::optional<QDateTime> &missionStart, double battery,
                         const QDateTime &now);

// The status strip: each figure's value and the line under it.
QString droneValue(const LiveState &state);
QString droneLine(const LiveState &state);
QString camerasValue(const LiveState &state);
QString windValue(const LiveState &state);
QString windLine(const LiveState &state, const SafetySettings &settings);
QString approvalValue(const SafetySettings &settings);

QString bufferLegend(double boundaryBuffer);

// What holds alerts back, when snoozes or the arming schedule do: "2 cameras snoozed · armed by
// schedule until 07:00", "Armed until 07:00, then by schedule" (armed by hand until the
// schedule's next edge). None when no camera is snoozed and there is no schedule. The
// schedule's times are read on the local clock of `zone`.
std::optional<QString> quietLine(const LiveState &state, const SafetySettings &limits,
                                 const QDateTime &now, const QTimeZone &zone);
// Whether alerts are held back now: a camera snoozed, or the system disarmed.
bool holdsBack(const LiveState &state, const SafetySettings &limits, const QDateTime &now);

} // namespace OverviewTexts
