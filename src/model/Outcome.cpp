/*
 * Sorts mission outcomes by two questions: whether the drone flew, and whether the user was left
 * unasked. No outcome answers yes to both; ignored and expired answer no to both.
 */
#include "model/Outcome.h"

bool flew(Outcome outcome)
{
    switch (outcome) {
    case Outcome::visitorLeft:
    case Outcome::returnedByYou:
    case Outcome::lowBattery:
    case Outcome::landedByYou: return true;
    case Outcome::ignored:
    case Outcome::expired:
    case Outcome::disarmed:
    case Outcome::windTooHigh:
    case Outcome::alertsOff:
    case Outcome::snoozed: return false;
    }
    // Reached only by a value that matches no enumerator.
    return false;
}

bool heldBack(Outcome outcome)
{
    switch (outcome) {
    case Outcome::disarmed:
    case Outcome::windTooHigh:
    case Outcome::alertsOff:
    case Outcome::snoozed: return true;
    case Outcome::visitorLeft:
    case Outcome::returnedByYou:
    case Outcome::lowBattery:
    case Outcome::landedByYou:
    case Outcome::ignored:
    case Outcome::expired: return false;
    }
    return false;
}
