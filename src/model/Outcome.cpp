#include "model/Outcome.h"

QStringView rawValue(Outcome outcome)
{
    switch (outcome) {
    case Outcome::visitorLeft: return u"Visitor left your grounds";
    case Outcome::returnedByYou: return u"You sent the drone home";
    case Outcome::lowBattery: return u"Came home on low battery";
    case Outcome::landedByYou: return u"You landed the drone";
    case Outcome::ignored: return u"You ignored the alert";
    case Outcome::expired: return u"Alert expired \u2014 drone stayed docked";
    case Outcome::disarmed: return u"Logged while disarmed";
    case Outcome::windTooHigh: return u"Too windy to fly \u2014 drone stayed docked";
    }
    return {};
}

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
    case Outcome::windTooHigh: return false;
    }
    return false;
}
