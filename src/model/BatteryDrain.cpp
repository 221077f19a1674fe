/*
 * Keeps a sliding window of battery readings and the slope of a line through them. Each accepted
 * sample pushes out those that have aged and refits at once, so the getter only hands back a
 * stored result. A refused sample leaves both the window and the result as they were.
 */
#include "model/BatteryDrain.h"

#include <cmath>

void BatteryDrain::add(double seconds, double batteryPercent)
{
    if (!std::isfinite(seconds) || !std::isfinite(batteryPercent))
        return;
    if (!m_samples.empty()) {
        // After the clock goes back, the new sample is alone in the window, so fit() gives none
        // and the old drain is dropped too.
        if (seconds < m_samples.back().seconds)
            m_samples.clear();
        else if (seconds < m_samples.back().seconds + sampleSpacingSeconds)
            return;
    }
    m_samples.push_back({seconds, batteryPercent});
    // Stops at the latest at the sample just added, so the deque is not emptied here.
    while (m_samples.front().seconds < seconds - windowSeconds)
        m_samples.pop_front();
    m_drain = fit();
}

void BatteryDrain::clear()
{
    m_samples.clear();
    m_drain.reset();
}

std::optional<double> BatteryDrain::percentPerSecond() const
{
    return m_drain;
}

std::optional<double> BatteryDrain::fit() const
{
    if (m_samples.size() < 2
        || m_samples.back().seconds - m_samples.front().seconds < shortestSpanSeconds)
        return std::nullopt;
    // Least squares about the means, which keeps the sums small whatever the clock reads.
    double meanTime = 0;
    double meanBattery = 0;
    for (const Sample &sample : m_samples) {
        meanTime += sample.seconds;
        meanBattery += sample.battery;
    }
    const double count = double(m_samples.size());
    meanTime /= count;
    meanBattery /= count;
    double covariance = 0;
    double variance = 0;
    for (const Sample &sample : m_samples) {
        const double dt = sample.seconds - meanTime;
        covariance += dt * (sample.battery - meanBattery);
        variance += dt * dt;
    }
    // A charge falling from 80 to 79 over 10 s has slope -0.1, hence drain 0.1. The span checked
    // above keeps the variance over zero.
    const double drain = -covariance / variance;
    // Negated so that a NaN is refused along with zero and negative drains.
    if (!(drain > 0))
        return std::nullopt;
    return drain;
}
