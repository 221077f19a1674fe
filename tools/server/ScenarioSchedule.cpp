#include "ScenarioSchedule.h"

ScenarioSchedule::ScenarioSchedule(Scenario scenario, std::optional<double> interval)
    : m_scenario(scenario)
    , m_interval(interval)
    , m_dueIn(interval.value_or(0))
{}

bool ScenarioSchedule::advance(double dt)
{
    if (!m_interval)
        return false;
    m_dueIn -= dt;
    if (m_dueIn > 0)
        return false;
    m_dueIn += *m_interval;
    // An interval shorter than a step would pile up plays that can never all happen.
    if (m_dueIn <= 0)
        m_dueIn = *m_interval;
    return true;
}
