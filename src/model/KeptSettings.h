#pragma once

#include "model/SafetySettings.h"

#include <QDateTime>

#include <optional>

// What corvane keeps across a restart: the settings it enforces, how many times they have been
// changed, whether it is armed and since when.
struct KeptSettings {
    SafetySettings settings;
    qint64 settingsRevision = 0;
    bool armed = true;
    // When `armed` was last set, by hand or by the schedule: an arming by hand holds until the
    // schedule's next edge after it, also across a restart. None from a file of an earlier
    // version.
    std::optional<QDateTime> armedAt;

    friend bool operator==(const KeptSettings &, const KeptSettings &) = default;
};
