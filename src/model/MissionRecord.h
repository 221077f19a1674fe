#pragma once

#include "model/Notice.h"
#include "model/Outcome.h"
#include "model/P.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One entry of the history: an alert from the moment a camera spotted someone to the end of
// the mission. Records are identified by id.
struct MissionRecord {
    QString id;
    QDateTime start;
    QDateTime end;
    QString cameraId;
    QString cameraName;
    QString label;
    double confidence = 0;
    Outcome outcome = Outcome::visitorLeft;
    QList<P> dronePath; // empty when the drone never flew
    QList<P> visitorPath;
    double maxDistanceFromPad = 0;
    double batteryUsed = 0; // percentage points
    QList<Notice> notices;  // the mission's own log, oldest first
    QString snapshot;       // artwork name
    bool demo = false;      // a sample mission made by the demo seeding
    // Played by the built-in simulator rather than flown by a real drone. Records written before
    // it existed lack it and are real.
    bool simulated = false;
    // What the approval card said of the launch when the user approved it: "Ready to fly" or
    // its first reason. Absent in older records and for missions that never flew.
    std::optional<QString> verdictAtApproval;
    // Seconds: the least time the flight had beyond what its way home took. Absent in older
    // records and while the battery's drain was never known.
    std::optional<double> smallestHomeMargin;

    friend bool operator==(const MissionRecord &, const MissionRecord &) = default;
};
