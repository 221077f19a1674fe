#pragma once

#include "shell/CommandLine.h"

// `corvane --pair HOST[:PORT] CODE [--name NAME]` and `corvane --forget-server`, for a computer
// set up by a script: they pair (or forget) exactly as the settings page does, with no display,
// and print one line. Both need the data folder to themselves, so a running Corvane on the same
// folder is asked to do it instead.
namespace PairingCommand {

// 0 when done; 1, with one line on stderr, for a wrong code, a changed identity, no answer or a
// Corvane already running.
int run(const CommandLine::Request &request, int argc, char *argv[]);

} // namespace PairingCommand
