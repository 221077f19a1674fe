#pragma once

#include <QDateTime>

// The simulated present: starts at the wall time and then moves only when the simulation is
// stepped, so at --speed 10 it runs ten times as fast as the wall clock.
class SimulatedClock {
public:
    SimulatedClock()
        : m_start(QDateTime::currentDateTimeUtc())
    {}

    void advance(double seconds) { m_elapsed += seconds; }
    QDateTime now() const { return m_start.addMSecs(qRound64(m_elapsed * 1000)); }

private:
    QDateTime m_start;
    double m_elapsed = 0; // simulated seconds since m_start
};
