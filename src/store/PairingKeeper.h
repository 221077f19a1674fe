#pragma once

#include "link/Pairing.h"

#include <QString>

#include <functional>
#include <optional>

// The pairing as this computer keeps it between runs: the pin in PairingFile, the token in
// TokenStore. The store and the command line (--pair, --forget-server) both go through here.
// Every call is asynchronous; `done` runs once, on the main thread.
namespace PairingKeeper {

// The pairing with its token; none when this computer is not paired (no pin, or no token).
void load(std::function<void(std::optional<Pairing>)> done);
// Keeps a new pairing in place of any earlier one. The pin goes first, so a crash between the
// two leaves a pin without a token (not paired), never a token nobody knows of. None, or why
// it could not be kept.
void keep(const Pairing &pairing, std::function<void(std::optional<QString>)> done);
// Removes the token and the pin.
void forget(std::function<void()> done);

} // namespace PairingKeeper
