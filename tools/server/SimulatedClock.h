#pragma once

#include <QDateTime>

// The simulated present: starts at the wall time and then moves only when the simulation is
// stepped, so at --speed 10 it runs ten times as fast as the wall clock.
class SimulatedClock {
public:
    explicit SimulatedClock(double speed)
        : m_start(QDateTime::currentDateTimeUtc())
        , m_speed(speed)
    {}

    double speed() const { return m_speed; }
    void advance(double seconds) { m_elapsed += seconds; }
    // Real time that passed without being played, as while the process was suspended.
    void skip(double realSeconds) { m_skipped += realSeconds; }
    QDateTime now() const { return m_start.addMSecs(qRound64(m_elapsed * 1000)); }

    // The app counts down to a date, and counts up from one, against its own clock. So every
    // date that leaves the server is the wall time at which the simulation reaches (or reached)
    // that moment: at --speed 5 a 60 s approval window is sent as a deadline 12 s away, and the
    // alert does expire then.
    QDateTime wallTime(const QDateTime &simulated) const
    {
        return m_start.addMSecs(qRound64(m_start.msecsTo(simulated) / m_speed + m_skipped * 1000));
    }

private:
    QDateTime m_start;
    double m_speed;       // simulated seconds per real second
    double m_elapsed = 0; // simulated seconds since m_start
    double m_skipped = 0; // real seconds since m_start that were not played
};
