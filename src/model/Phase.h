/*
 * Lists the phases of a mission and ties each to its raw text and its display label in one table,
 * where label() looks them up.
 */
#pragma once

#include "model/EnumCases.h"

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
    // Raw texts are snake case even where the enumerator is not, as in "en_route". A new phase
    // needs a row here and a larger array size.
    static constexpr std::array<LabelledCase<Phase>, 8> rows{{
        {Phase::docked, u"docked", u"Docked"},
        {Phase::awaitingApproval, u"awaiting_approval", u"Waiting for you"},
        {Phase::launching, u"launching", u"Taking off"},
        {Phase::enRoute, u"en_route", u"On its way"},
        {Phase::following, u"following", u"Following"},
        {Phase::holding, u"holding", u"Holding position"},
        {Phase::returning, u"returning", u"Coming home"},
        {Phase::landing, u"landing", u"Landing"},
    }};
};

constexpr QStringView label(Phase phase)
{
    return caseRow(phase).label;
}

// The drone is off its pad: every phase but docked and awaitingApproval.
bool airborne(Phase phase);
