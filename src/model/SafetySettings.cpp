/*
 * Answers questions about the settings from their stored values, filling in for cameras without an
 * entry: such a camera still alerts, through the unknown-faces default.
 */
#include "model/SafetySettings.h"

#include <algorithm>

double SafetySettings::cruiseHeight() const
{
    return std::max(flightHeight, minimumHeight);
}

bool SafetySettings::alertsOnUnknownFaces(const QString &cameraId) const
{
    return alertUnknownFaces.value(cameraId, true);
}

bool SafetySettings::alertsOnPeople(const QString &cameraId) const
{
    return alertPeople.value(cameraId, false);
}

bool SafetySettings::alertsFrom(const QString &cameraId) const
{
    return alertsOnUnknownFaces(cameraId) || alertsOnPeople(cameraId);
}

std::optional<QDateTime> SafetySettings::snoozeEndOf(const QString &cameraId,
                                                     const QDateTime &now) const
{
    const auto it = snoozedUntil.constFind(cameraId);
    // A snooze ending exactly at `now` is already over.
    if (it == snoozedUntil.constEnd() || !(*it > now))
        return std::nullopt;
    return *it;
}
