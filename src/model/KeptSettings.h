#pragma once

#include "model/SafetySettings.h"

// What corvane keeps across a restart: the settings it enforces, how many times they have been
// changed, and whether it is armed.
struct KeptSettings {
    SafetySettings settings;
    qint64 settingsRevision = 0;
    bool armed = true;

    friend bool operator==(const KeptSettings &, const KeptSettings &) = default;
};
