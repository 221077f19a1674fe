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
