#pragma once

#include <QString>

class Pairings;

// The pairings as corvane-server's one-off runs show and change them, each printing what it
// did and returning the exit code.
namespace PairingsCommand {

// --pairings: one line for each computer.
int list(Pairings &pairings);
// --revoke ID|all
int revoke(Pairings &pairings, const QString &idOrAll);
// --token-for NAME: a pairing for a terminal or script, its token printed once on stdout.
int tokenFor(Pairings &pairings, const QString &name);

} // namespace PairingsCommand
