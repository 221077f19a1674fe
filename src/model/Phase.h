#pragma once

#include "model/EnumCases.h"

#include <array>

// Where the current mission stands.
enum class Phase {
    docked,
    awaitingApproval,
    launching,
    enRoute,
    following,
    holding,
    returning,
    landing
};

template <>
struct EnumCases<Phase> {
    static constexpr std::array values{Phase::docked,    Phase::awaitingApproval, Phase::launching,
                                       Phase::enRoute,   Phase::following,        Phase::holding,
                                       Phase::returning, Phase::landing};
};

QStringView rawValue(Phase phase);
QStringView label(Phase phase);
// The drone is off its pad: every phase but docked and awaitingApproval.
bool airborne(Phase phase);
