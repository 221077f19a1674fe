#pragma once

#include "model/EnumCases.h"

// How a mission ended. The raw value is the sentence shown to the user and stored in the history.
enum class Outcome {
    visitorLeft,
    returnedByYou,
    lowBattery,
    landedByYou,
    ignored,
    expired,
    disarmed,
    windTooHigh,
    alertsOff, // the camera that saw the visitor has both of its alert switches off
    snoozed    // the camera that saw the visitor was snoozed
};

template <>
struct EnumCases<Outcome> {
    static constexpr std::array<EnumCase<Outcome>, 10> rows{{
        {Outcome::visitorLeft, u"Visitor left your grounds"},
        {Outcome::returnedByYou, u"You sent the drone home"},
        {Outcome::lowBattery, u"Came home on low battery"},
        {Outcome::landedByYou, u"You landed the drone"},
        {Outcome::ignored, u"You ignored the alert"},
        {Outcome::expired, u"Alert expired \u2014 drone stayed docked"},
        {Outcome::disarmed, u"Logged while disarmed"},
        {Outcome::windTooHigh, u"Too windy to fly \u2014 drone stayed docked"},
        {Outcome::alertsOff, u"Logged \u2014 alerts off for this camera"},
        {Outcome::snoozed, u"Logged \u2014 camera snoozed"},
    }};
};

// The drone left the pad during the mission.
bool flew(Outcome outcome);
// The sighting was logged without asking the user: disarmed, too windy, or a camera whose
// alerts were off or snoozed.
bool heldBack(Outcome outcome);
