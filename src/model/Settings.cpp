/*
 * Reads the per-camera alert switches with value(), so asking about a camera never adds an entry.
 */
#include "model/Settings.h"

bool Settings::alertsOnUnknownFaces(const QString &cameraId) const
{
    return alertUnknownFaces.value(cameraId, true);
}

bool Settings::alertsOnPeople(const QString &cameraId) const
{
    return alertPeople.value(cameraId, false);
}
