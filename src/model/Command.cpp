/*
 * Gives each command its word for the server; a value outside the enumeration gives a null view.
 */
#include "model/Command.h"

QStringView rawValue(Command command)
{
    switch (command) {
    case Command::approve: return u"approve";
    case Command::ignore: return u"ignore";
    case Command::hold: return u"hold";
    case Command::resume: return u"resume";
    case Command::returnHome: return u"return";
    case Command::land: return u"land";
    }
    return {};
}
