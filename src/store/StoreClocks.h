#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>

// Where the store reads the time. The wall clock only stamps dates: notices, records, a
// mission's start. Every span (the tick's step, the poll's pace, how long contact has been
// lost or a camera offline, the time left to decide) is measured on the monotonic clock, which
// nobody sets: a user fixing the time or NTP after a suspend steps the wall clock, never it.
// Tests give their own of both, so that they can step one while the other runs on; either left
// empty reads the system's.
struct StoreClocks {
    using Monotonic = std::chrono::steady_clock::time_point;

    std::function<QDateTime()> wall;
    std::function<Monotonic()> monotonic;
};
