#pragma once

#include "model/TrackingMode.h"

#include <QMap>
#include <QString>

#include <optional>

// Everything the user chooses. Default-constructed, it holds the defaults of a first start.
struct Settings {
    bool linkMode = false; // false: demo mode with the built-in simulator
    QString host = QStringLiteral("corvane.local");
    qint64 port = 8765;
    double flightHeight = 15;
    double minimumHeight = 10;
    double followDistance = 15;
    double boundaryBuffer = 5;
    double returnBattery = 30;
    double maxWindKmh = 30;
    double approvalSeconds = 60;
    TrackingMode tracking = TrackingMode::own;
    bool notifyMac = true;
    QString ntfyTopic;
    QMap<QString, bool> alertUnknownFaces; // by camera id; a missing camera counts as on
    QMap<QString, bool> alertPeople;       // by camera id; a missing camera counts as off
    bool onboarded = false;
    // The main window's size, place and state as the window saved them (QWidget::saveGeometry,
    // base64): none until the window first closes, and then at its default size.
    std::optional<QString> windowGeometry;
    // The folder the last report was saved in: none until one is, and then the save dialog opens
    // there rather than in the user's documents.
    std::optional<QString> reportFolder;

    bool alertsOnUnknownFaces(const QString &cameraId) const;
    bool alertsOnPeople(const QString &cameraId) const;

    friend bool operator==(const Settings &, const Settings &) = default;
};
