#pragma once

#include "model/Geometry.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Outcome.h"
#include "model/P.h"
#include "model/Settings.h"

#include <QList>
#include <QString>

#include <optional>

// What the site map shows, reduced to exactly what it draws, so that two inputs which would
// paint the same picture compare equal: a wind reading, a notice or a battery level changes
// nothing here.

struct SiteMapCamera {
    QString label; // the name in capitals; empty without labels
    P pos;
    double heading = 0;
    bool online = false;
    bool seesVisitor = false;

    friend bool operator==(const SiteMapCamera &, const SiteMapCamera &) = default;
};

// The parts that stand still: plan, boundary and buffer, cameras and pad.
struct SiteMapBackdrop {
    P siteSize;
    QString planImage;
    std::optional<Geometry::Box> boundary; // none when the site has no boundary points
    double buffer = 0;                     // metres
    QString bufferLabel;                   // empty without labels
    P pad;
    QList<SiteMapCamera> cameras;
    bool showLabels = false;
    // The labels drawn over the paths rather than under them, so that no path covers a word:
    // for a still picture, which is painted once (the report's); a live map keeps them in its
    // still layer.
    bool labelsAbovePaths = false;
    // No live picture has come: the plan is shown dimmed, a place with nothing known on it.
    bool dimmed = false;

    friend bool operator==(const SiteMapBackdrop &, const SiteMapBackdrop &) = default;
};

struct SiteMapReplayMarks {
    P arrived;
    P last;
    QString arrivedLabel; // "ARRIVED"; empty without labels
    QString lastLabel;    // "LEFT" or "LAST SEEN"; empty without labels

    friend bool operator==(const SiteMapReplayMarks &, const SiteMapReplayMarks &) = default;
};

// The paths and the replay's marks: what changes only when a trail gains a point.
struct SiteMapTracks {
    bool replaying = false;
    // A replay under way: the paths are drawn faint and the marks left to the replay, which
    // adds them as they are reached.
    bool timed = false;
    QList<P> visitorPath;
    QList<P> dronePath;
    std::optional<SiteMapReplayMarks> replayMarks;

    friend bool operator==(const SiteMapTracks &, const SiteMapTracks &) = default;
};

struct SiteMapVisitor {
    P pos;
    QString label;                      // in capitals; empty without labels
    std::optional<double> followRadius; // metres; only while the drone is airborne

    friend bool operator==(const SiteMapVisitor &, const SiteMapVisitor &) = default;
};

struct SiteMapDrone {
    P pos;
    double heading = 0;
    bool flying = false;
    QString altitudeLabel; // "{a} M"; empty when docked or without labels
    bool stale = false;    // contact is lost: the place is the last one known
    bool shown = true;     // false while nothing is known of it

    friend bool operator==(const SiteMapDrone &, const SiteMapDrone &) = default;
};

struct SiteMapScene {
    SiteMapBackdrop backdrop;
    SiteMapTracks tracks;
    std::optional<SiteMapVisitor> visitor; // the live visitor; never while replaying
    SiteMapDrone drone;

    static SiteMapScene make(const LiveState &state, const SafetySettings &settings,
                             const std::optional<MissionRecord> &replay, bool showLabels);

    // Something on it moves by itself: the visitor's pulse or the rotors. A replay is a still
    // picture, whatever the state under it.
    bool isAnimated() const { return !tracks.replaying && (visitor.has_value() || drone.flying); }

    friend bool operator==(const SiteMapScene &, const SiteMapScene &) = default;
};

// "{b} M BUFFER" with the buffer truncated to whole metres.
QString bufferLabel(double bufferMetres);
// The label of a replayed visitor's last point: "LEFT" when the visitor left the grounds,
// "LAST SEEN" after any other ending.
QString lastPointLabel(Outcome outcome);
