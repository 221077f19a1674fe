#pragma once

#include <chrono>

// How long a connection may keep the server waiting. Tests shorten them through
// corvane-server's options so as not to wait half a minute.
struct ConnectionTimeouts {
    // For a whole request, from its first byte or from the connection's start: the app's own
    // requests arrive in one piece, so only a stalled or hostile client comes near it.
    std::chrono::milliseconds request{10000};
    // Between an answer and the next request: well above the app's half-second poll, so its
    // connection is reused, and short enough that abandoned ones go.
    std::chrono::milliseconds idle{30000};
};
