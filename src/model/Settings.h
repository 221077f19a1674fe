#pragma once

#include "model/SafetySettings.h"

#include <QString>

#include <optional>

// Everything the user chooses: the safety settings, which in demo mode are the ones in force,
// and the app's own choices. Default-constructed, it holds the defaults of a first start.
struct Settings : SafetySettings {
    bool linkMode = false; // false: demo mode with the built-in simulator
    QString host = QStringLiteral("corvane.local");
    qint64 port = 8765;
    bool notifyMac = true;
    bool onboarded = false;
    // The main window's size, place and state as the window saved them (QWidget::saveGeometry,
    // base64): none until the window first closes, and then at its default size.
    std::optional<QString> windowGeometry;
    // The folder the last report was saved in: none until one is, and then the save dialog opens
    // there rather than in the user's documents.
    std::optional<QString> reportFolder;

    friend bool operator==(const Settings &, const Settings &) = default;
};
