#include "model/Phase.h"

QStringView rawValue(Phase phase)
{
    switch (phase) {
    case Phase::docked: return u"docked";
    case Phase::awaitingApproval: return u"awaiting_approval";
    case Phase::launching: return u"launching";
    case Phase::enRoute: return u"en_route";
    case Phase::following: return u"following";
    case Phase::holding: return u"holding";
    case Phase::returning: return u"returning";
    case Phase::landing: return u"landing";
    }
    return {};
}

QStringView label(Phase phase)
{
    switch (phase) {
    case Phase::docked: return u"Docked";
    case Phase::awaitingApproval: return u"Waiting for you";
    case Phase::launching: return u"Taking off";
    case Phase::enRoute: return u"On its way";
    case Phase::following: return u"Following";
    case Phase::holding: return u"Holding position";
    case Phase::returning: return u"Coming home";
    case Phase::landing: return u"Landing";
    }
    return {};
}

bool airborne(Phase phase)
{
    return phase != Phase::docked && phase != Phase::awaitingApproval;
}
