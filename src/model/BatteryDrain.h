#pragma once

#include <deque>
#include <optional>

// The battery's drain as the app has observed it: a straight line fitted to the charge over the
// last 20 s of samples, so a battery that reports whole percents still gives a steady figure.
// Times are seconds on any clock that only moves forward; a sample from before the last one
// starts the observation afresh. Samples closer together than a fifth of a second add nothing
// to the line and are passed over, so a state on every tick costs little.
class BatteryDrain {
public:
    static constexpr double windowSeconds = 20;
    // Less than this much observed says too little to go on.
    static constexpr double shortestSpanSeconds = 5;
    static constexpr double sampleSpacingSeconds = 0.2;

    void add(double seconds, double batteryPercent);
    void clear();
    bool isEmpty() const { return m_samples.empty(); }

    // Percent per second while the battery drains; none until enough has been observed, or
    // while it holds or charges.
    std::optional<double> percentPerSecond() const;

private:
    struct Sample {
        double seconds;
        double battery;
    };
    std::optional<double> fit() const;

    std::deque<Sample> m_samples;
    std::optional<double> m_drain;
};
