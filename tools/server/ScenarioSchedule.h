#pragma once

#include "model/Scenario.h"

#include <optional>

// When the server plays its scenario again. The first play is at start (the caller's doing);
// after that one is due every `interval` simulated seconds. A play that falls while a mission
// runs is skipped by the simulator, and the rhythm carries on from it.
class ScenarioSchedule {
public:
    ScenarioSchedule(Scenario scenario, std::optional<double> interval);

    Scenario scenario() const { return m_scenario; }
    // Counts dt simulated seconds off; true when a play has fallen due within them.
    bool advance(double dt);

private:
    Scenario m_scenario;
    std::optional<double> m_interval;
    double m_dueIn = 0;
};
