#pragma once

#include <algorithm>
#include <vector>

// The middle one of a benchmark's timed runs: steadier than the mean on a busy machine.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
