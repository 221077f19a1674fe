#pragma once

#include <algorithm>
#include <chrono>
#include <ratio>
#include <vector>

// The middle one of a benchmark's timed runs: steadier than the mean on a busy machine.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median over `rounds` of what one run of `work` takes, in `Unit` (std::milli, std::micro):
// each round times `runsPerRound` runs together, so that runs far shorter than the clock's
// resolution still measure.
template <typename Unit, typename Work>
double medianTime(int rounds, int runsPerRound, Work &&work)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> perRun;
    for (int round = 0; round < rounds; ++round) {
        const auto begin = Clock::now();
        for (int i = 0; i < runsPerRound; ++i)
            work();
        const std::chrono::duration<double, Unit> spent = Clock::now() - begin;
        perRun.push_back(spent.count() / runsPerRound);
    }
    return median(perRun);
}

// The median over `runs` of what one run of `work` takes, in milliseconds, each run set up
// first by `before(i)`, untimed; the first `warmUp` runs fill the caches and are not counted.
template <typename Before, typename Work>
double medianPreparedMilliseconds(int runs, Before &&before, Work &&work, int warmUp = 20)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < warmUp + runs; ++i) {
        before(i);
        const auto begin = Clock::now();
        work();
        const std::chrono::duration<double, std::milli> spent = Clock::now() - begin;
        if (i >= warmUp)
            times.push_back(spent.count());
    }
    return median(times);
}
