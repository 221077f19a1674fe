#pragma once

class ApiServer;
class CommandLedger;
class SimulationPlayer;

// The app API under /api/app/v1/, as the app's linked mode speaks it: GET "state",
// POST "command", and GET and PUT "settings".
namespace AppApi {

inline constexpr char16_t root[] = u"/api/app/v1/";

// Commands run at most once each, by the ids the ledger keeps.
void addRoutes(ApiServer &server, SimulationPlayer &player, CommandLedger &ledger);

} // namespace AppApi
