#pragma once

#include "model/EnumCases.h"

#include <array>

// An instruction from the user about the current mission. The raw value is the word the
// server receives.
enum class Command { approve, ignore, hold, resume, returnHome, land };

template <>
struct EnumCases<Command> {
    static constexpr std::array values{Command::approve, Command::ignore,     Command::hold,
                                       Command::resume,  Command::returnHome, Command::land};
};

QStringView rawValue(Command command);
