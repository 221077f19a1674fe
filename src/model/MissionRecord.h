#pragma once

#include "model/Notice.h"
#include "model/Outcome.h"
#include "model/P.h"

#include <QDateTime>
#include <QList>
#include <QString>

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

    friend bool operator==(const MissionRecord &, const MissionRecord &) = default;
};
