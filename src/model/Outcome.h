#pragma once

#include "model/EnumCases.h"

#include <array>

// How a mission ended. The raw value is the sentence shown to the user and stored in the history.
enum class Outcome {
    visitorLeft,
    returnedByYou,
    lowBattery,
    landedByYou,
    ignored,
    expired,
    disarmed,
    windTooHigh
};

template <>
struct EnumCases<Outcome> {
    static constexpr std::array values{
        Outcome::visitorLeft, Outcome::returnedByYou, Outcome::lowBattery, Outcome::landedByYou,
        Outcome::ignored,     Outcome::expired,       Outcome::disarmed,   Outcome::windTooHigh};
};

QStringView rawValue(Outcome outcome);
// The drone left the pad during the mission.
bool flew(Outcome outcome);
