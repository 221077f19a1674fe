/*
 * Works by exclusion, so a newly added phase counts as airborne.
 */
#include "model/Phase.h"

bool airborne(Phase phase)
{
    return phase != Phase::docked && phase != Phase::awaitingApproval;
}
