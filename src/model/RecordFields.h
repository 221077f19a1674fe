/*
 * Gives each record type a compile-time table that pairs a key with a pointer to the member it
 * stands for, so generic code can walk a record without knowing its type. The entries' types
 * follow the members' types, hence a tuple to be unpacked, as SafetyRules.cpp does with
 * std::apply, and not an array. Keys are spelled like the members, and snake() derives the wire
 * form from them: maxWindKmh becomes max_wind_kmh. A specialisation has to be declared before the
 * first use of FieldsOf for its type, so this header must come above such a use.
 */
#pragma once

// Every record's fields, in the order the record declares them (the settings file's in the order
// earlier versions wrote them, the safety settings' members included). Internal to the model.

#include "model/FieldTable.h"
#include "model/JsonCoding.h"

template <>
struct FieldsOf<P> {
    // A static constexpr member is implicitly inline, so several source files can include these
    // tables without defining them twice.
    static constexpr std::tuple fields{Field{"x", &P::x}, Field{"y", &P::y}};
};

template <>
struct FieldsOf<Notice> {
    // ReplayTiming finds the take-off and the visitor's leaving by comparing `text` with fixed
    // wording, then measures `time` from the record's start: a notice 12.5 s after it gives second
    // 12.5. A replay therefore depends on both fields being read back unchanged.
    static constexpr std::tuple fields{Field{"id", &Notice::id}, Field{"time", &Notice::time},
                                       Field{"text", &Notice::text},
                                       Field{"level", &Notice::level}, Field{"by", &Notice::by}};
};

template <>
struct FieldsOf<DroneState> {
    static constexpr std::tuple fields{
        Field{"pos", &DroneState::pos},         Field{"altitude", &DroneState::altitude},
        Field{"heading", &DroneState::heading}, Field{"speed", &DroneState::speed},
        Field{"battery", &DroneState::battery}, Field{"signal", &DroneState::signal},
        Field{"trail", &DroneState::trail},
    };
};

template <>
struct FieldsOf<Visitor> {
    static constexpr std::tuple fields{
        Field{"pos", &Visitor::pos},
        Field{"label", &Visitor::label},
        Field{"confidence", &Visitor::confidence},
        Field{"cameraId", &Visitor::cameraId},
        Field{"inside", &Visitor::inside},
        Field{"trail", &Visitor::trail},
    };
};

template <>
struct FieldsOf<CameraInfo> {
    // `id` is what the keys of alertUnknownFaces, alertPeople and snoozedUntil are compared with
    // in SafetyRules::problem; settings that name an id absent from the site's cameras are
    // refused.
    static constexpr std::tuple fields{
        Field{"id", &CameraInfo::id},
        Field{"name", &CameraInfo::name},
        Field{"pos", &CameraInfo::pos},
        Field{"heading", &CameraInfo::heading},
        Field{"snapshot", &CameraInfo::snapshot},
        Field{"online", &CameraInfo::online},
    };
};

template <>
struct FieldsOf<Site> {
    static constexpr std::tuple fields{
        Field{"name", &Site::name},         Field{"size", &Site::size},
        Field{"boundary", &Site::boundary}, Field{"pad", &Site::pad},
        Field{"cameras", &Site::cameras},   Field{"planImage", &Site::planImage},
    };
};

template <>
struct FieldsOf<LiveState> {
    static constexpr std::tuple fields{
        Field{"armed", &LiveState::armed},
        Field{"phase", &LiveState::phase},
        Field{"missionId", &LiveState::missionId},
        Field{"missionStart", &LiveState::missionStart},
        Field{"approvalDeadline", &LiveState::approvalDeadline},
        Field{"drone", &LiveState::drone},
        Field{"visitor", &LiveState::visitor},
        Field{"windKmh", &LiveState::windKmh},
        Field{"gustKmh", &LiveState::gustKmh},
        Field{"atBoundary", &LiveState::atBoundary},
        Field{"trackingMode", &LiveState::trackingMode},
        Field{"notices", &LiveState::notices},
        Field{"site", &LiveState::site},
        Field{"settingsRevision", &LiveState::settingsRevision},
        Field{"now", &LiveState::now},
    };
};

template <>
struct FieldsOf<SafetySettings> {
    // The compiler checks that each member exists, not that the key beside it is the right one.
    // Swapping the keys of flightHeight and minimumHeight would still compile, and SafetyRules
    // would then blame the wrong number, since wireName takes the name from here. A member without
    // an entry would get an empty name there.
    static constexpr std::tuple fields{
        Field{"flightHeight", &SafetySettings::flightHeight},
        Field{"minimumHeight", &SafetySettings::minimumHeight},
        Field{"followDistance", &SafetySettings::followDistance},
        Field{"boundaryBuffer", &SafetySettings::boundaryBuffer},
        Field{"returnBattery", &SafetySettings::returnBattery},
        Field{"maxWindKmh", &SafetySettings::maxWindKmh},
        Field{"approvalSeconds", &SafetySettings::approvalSeconds},
        Field{"tracking", &SafetySettings::tracking},
        Field{"alertUnknownFaces", &SafetySettings::alertUnknownFaces},
        Field{"alertPeople", &SafetySettings::alertPeople},
        Field{"ntfyTopic", &SafetySettings::ntfyTopic},
        Field{"snoozedUntil", &SafetySettings::snoozedUntil},
        Field{"armSchedule", &SafetySettings::armSchedule},
    };
};

template <>
struct FieldsOf<ArmPeriod> {
    // scheduleProblem in SafetyRules.cpp writes "days" out by hand in the path of its error, so a
    // new key here has to be changed there too.
    static constexpr std::tuple fields{Field{"days", &ArmPeriod::days},
                                       Field{"from", &ArmPeriod::from},
                                       Field{"to", &ArmPeriod::to}};
};

template <>
struct FieldsOf<KeptSettings> {
    // The safety settings sit one level down here, under the single key "settings", unlike in the
    // table of Settings below, which lists them side by side with the app's own.
    static constexpr std::tuple fields{
        Field{"settings", &KeptSettings::settings},
        Field{"settingsRevision", &KeptSettings::settingsRevision},
        Field{"armed", &KeptSettings::armed},
        Field{"armedAt", &KeptSettings::armedAt},
    };
};

template <>
struct FieldsOf<Settings> {
    // Settings inherits the safety members, and this table names them again instead of including
    // the other one, so a new safety setting needs an entry in both. For an inherited member
    // `&Settings::flightHeight` has the type `double SafetySettings::*`, the class that declares
    // it; such a pointer works on a Settings object as well.
    static constexpr std::tuple fields{
        Field{"linkMode", &Settings::linkMode},
        Field{"host", &Settings::host},
        Field{"port", &Settings::port},
        Field{"flightHeight", &Settings::flightHeight},
        Field{"minimumHeight", &Settings::minimumHeight},
        Field{"followDistance", &Settings::followDistance},
        Field{"boundaryBuffer", &Settings::boundaryBuffer},
        Field{"returnBattery", &Settings::returnBattery},
        Field{"maxWindKmh", &Settings::maxWindKmh},
        Field{"approvalSeconds", &Settings::approvalSeconds},
        Field{"tracking", &Settings::tracking},
        Field{"notifyMac", &Settings::notifyMac},
        Field{"ntfyTopic", &Settings::ntfyTopic},
        Field{"alertUnknownFaces", &Settings::alertUnknownFaces},
        Field{"alertPeople", &Settings::alertPeople},
        Field{"onboarded", &Settings::onboarded},
        Field{"windowGeometry", &Settings::windowGeometry},
        Field{"reportFolder", &Settings::reportFolder},
        Field{"snoozedUntil", &Settings::snoozedUntil},
        Field{"armSchedule", &Settings::armSchedule},
    };
};

template <>
struct FieldsOf<MissionRecord> {
    // ReplayTiming rebuilds the moments of both paths from `start`, `end` and `notices`, so a
    // replay needs those three as much as the points. `simulated` is the one entry that states a
    // Presence; the others take the default of Field.
    static constexpr std::tuple fields{
        Field{"id", &MissionRecord::id},
        Field{"start", &MissionRecord::start},
        Field{"end", &MissionRecord::end},
        Field{"cameraId", &MissionRecord::cameraId},
        Field{"cameraName", &MissionRecord::cameraName},
        Field{"label", &MissionRecord::label},
        Field{"confidence", &MissionRecord::confidence},
        Field{"outcome", &MissionRecord::outcome},
        Field{"dronePath", &MissionRecord::dronePath},
        Field{"visitorPath", &MissionRecord::visitorPath},
        Field{"maxDistanceFromPad", &MissionRecord::maxDistanceFromPad},
        Field{"batteryUsed", &MissionRecord::batteryUsed},
        Field{"notices", &MissionRecord::notices},
        Field{"snapshot", &MissionRecord::snapshot},
        Field{"demo", &MissionRecord::demo},
        Field{"simulated", &MissionRecord::simulated, Presence::unlessDefault},
        Field{"verdictAtApproval", &MissionRecord::verdictAtApproval},
        Field{"smallestHomeMargin", &MissionRecord::smallestHomeMargin},
    };
};

template <>
struct FieldsOf<CommandRequest> {
    static constexpr std::tuple fields{Field{"command", &CommandRequest::command},
                                       Field{"missionId", &CommandRequest::missionId},
                                       Field{"id", &CommandRequest::id}};
};

template <>
struct FieldsOf<ErrorAnswer> {
    // Even a single field stays in a tuple, so code that unpacks the tables needs no special case.
    static constexpr std::tuple fields{Field{"error", &ErrorAnswer::error}};
};
