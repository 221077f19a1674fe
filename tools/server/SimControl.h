#pragma once

class ApiServer;
class SimulationPlayer;

// The server's own control resources under /api/sim/v1/, outside the app API: play a scenario,
// arm or disarm, take a camera offline or bring it back, set the wind or the drone's charge,
// and list the finished missions. The app never calls them; they stand in for the cameras, the
// arming switch, the weather and the drone of a real installation.
namespace SimControl {

void addRoutes(ApiServer &server, SimulationPlayer &player);

} // namespace SimControl
