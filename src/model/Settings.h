#pragma once

#include "model/SafetySettings.h"

#include <QString>

// Everything the user chooses: the safety settings, which in demo mode are the ones in force,
// and the app's own choices. Default-constructed, it holds the defaults of a first start.
struct Settings : SafetySettings {
    bool linkMode = false; // false: demo mode with the built-in simulator
    QString host = QStringLiteral("corvane.local");
    qint64 port = 8765;
    bool notifyMac = true;
    bool onboarded = false;

    friend bool operator==(const Settings &, const Settings &) = default;
};
