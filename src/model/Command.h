#pragma once

#include "model/EnumCases.h"

// An instruction from the user about the current mission, or to arm or disarm the system (in
// any phase). The raw value is the word the server receives.
enum class Command { approve, ignore, hold, resume, returnHome, land, arm, disarm };

template <>
struct EnumCases<Command> {
    static constexpr std::array<EnumCase<Command>, 8> rows{{
        {Command::approve, u"approve"},
        {Command::ignore, u"ignore"},
        {Command::hold, u"hold"},
        {Command::resume, u"resume"},
        {Command::returnHome, u"return"},
        {Command::land, u"land"},
        {Command::arm, u"arm"},
        {Command::disarm, u"disarm"},
    }};
};
