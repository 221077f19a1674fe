#pragma once

#include "model/Notice.h"
#include "model/P.h"
#include "model/Phase.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The drone's telemetry.
struct DroneState {
    P pos;
    double altitude = 0;
    double heading = 0; // degrees from +x towards +y
    double speed = 0;   // m/s
    double battery = 0; // percent, 0 to 100
    double signal = 0;  // fraction, 0 to 1
    QList<P> trail;     // oldest first

    friend bool operator==(const DroneState &, const DroneState &) = default;
};

// The person being tracked.
struct Visitor {
    P pos;
    QString label;
    double confidence = 0; // how sure recognition is that this is nobody the user knows
    QString cameraId;
    bool inside = false;
    QList<P> trail; // oldest first

    friend bool operator==(const Visitor &, const Visitor &) = default;
};

// One security camera on the plan; cameras are identified by id.
struct CameraInfo {
    QString id;
    QString name;
    P pos;
    double heading = 0;
    QString snapshot; // artwork name
    bool online = false;

    friend bool operator==(const CameraInfo &, const CameraInfo &) = default;
};

// The plan of the grounds.
struct Site {
    QString name;
    P size;            // width and height, metres
    QList<P> boundary; // polygon, closed implicitly
    P pad;
    QList<CameraInfo> cameras;
    QString planImage; // artwork name

    // The built-in demo site.
    static const Site &demo();

    friend bool operator==(const Site &, const Site &) = default;
};

// The whole live picture of the grounds at one moment.
struct LiveState {
    bool armed = false;
    Phase phase = Phase::docked;
    std::optional<QString> missionId;
    std::optional<QDateTime> missionStart;
    std::optional<QDateTime> approvalDeadline;
    DroneState drone;
    std::optional<Visitor> visitor;
    double windKmh = 0;
    double gustKmh = 0;
    bool atBoundary = false;
    QString trackingMode;  // raw TrackingMode value, kept as free text
    QList<Notice> notices; // newest first
    Site site;
    // Grows with every change corvane keeps to its settings, so an app sees a change made
    // elsewhere and reads them again. None in demo mode, and from a server that keeps none.
    std::optional<qint64> settingsRevision;
    // The server's clock as it sent the state, which its other dates are measured against; the
    // link takes it out of the state it hands on. Absent in demo mode.
    std::optional<QDateTime> now;

    // The fixed start value: docked on the pad of the demo site. Made once and shared.
    static const LiveState &initial();

    // The first camera of the site with this id, if any.
    const CameraInfo *camera(QStringView id) const;

    friend bool operator==(const LiveState &, const LiveState &) = default;
};
