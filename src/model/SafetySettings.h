#pragma once

#include "model/ArmPeriod.h"
#include "model/TrackingMode.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// What the drone and the cameras keep to: the flight limits, the boundary buffer, when to come
// home and when not to launch, how long an alert waits, who tracks the visitor, which cameras
// may raise an alert, which are snoozed, when the system arms itself and where alerts go besides
// this computer. In demo mode the settings file
// holds them; in linked mode corvane does, and the app shows and edits corvane's.
// Default-constructed, it holds the defaults of a first start.
struct SafetySettings {
    double flightHeight = 15;   // m
    double minimumHeight = 10;  // m; the drone never flies lower
    double followDistance = 15; // m
    double boundaryBuffer = 5;  // m inside the boundary
    double returnBattery = 30;  // percent
    double maxWindKmh = 30;     // no launch above this
    double approvalSeconds = 60;
    TrackingMode tracking = TrackingMode::own;
    QMap<QString, bool> alertUnknownFaces; // by camera id; a missing camera counts as on
    QMap<QString, bool> alertPeople;       // by camera id; a missing camera counts as off
    QString ntfyTopic;                     // empty: no phone
    // By camera id: when the camera's snooze ends. A time already past means none.
    QMap<QString, QDateTime> snoozedUntil;
    // At most ArmSchedule::mostPeriods; empty when the system is only armed by hand.
    QList<ArmPeriod> armSchedule;

    // The height the drone flies at: the flight height, but never below the minimum.
    double cruiseHeight() const;

    bool alertsOnUnknownFaces(const QString &cameraId) const;
    bool alertsOnPeople(const QString &cameraId) const;
    // Whether a sighting by this camera raises an alert: either of its switches is on.
    bool alertsFrom(const QString &cameraId) const;
    // When the camera's snooze ends, while it is snoozed at `now`.
    std::optional<QDateTime> snoozeEndOf(const QString &cameraId, const QDateTime &now) const;

    friend bool operator==(const SafetySettings &, const SafetySettings &) = default;
};
