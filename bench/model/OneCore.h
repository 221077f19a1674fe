#pragma once

#include <sched.h>

// Keeps the calling process on the core it is running on, so a measurement counts what one core
// does and no work can hide on another.
inline bool pinToOneCore()
{
    const int core = sched_getcpu();
    if (core < 0)
        return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}
