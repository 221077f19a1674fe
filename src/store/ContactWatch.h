#pragma once

#include "model/Phase.h"

#include <chrono>
#include <optional>

// Watches the link to the server in linked mode and says when the user must hear about it:
// contact lost while the drone is in the air or an alert waits, contact back after that, and
// alerts that cannot arrive while the system stands armed, or may stand armed for all anyone
// knows (no state came yet). Silence is counted from the last good state, or from the start of
// linking before the first, so failing polls that keep coming at their pace change nothing, and
// a link that drops for less than the threshold raises nothing. Every span here is on the
// monotonic clock.
class ContactWatch {
public:
    using Time = std::chrono::steady_clock::time_point;

    // In the air or with an alert waiting, this long without a state is lost contact.
    static constexpr double lostAfterSeconds = 3;
    // Docked and armed (or not heard from yet), this long without a state means alerts may be
    // missed.
    static constexpr double unreachableAfterSeconds = 30;

    enum class Alarm {
        none,        // nothing to show, or close what was shown without a banner
        lost,        // "Lost contact with corvane"
        back,        // "Back in contact with corvane", replacing `lost`
        unreachable, // "Can't reach corvane"
    };

    // Linked mode begins, or another server is chosen: nothing is known of this one yet.
    void start(Time now);
    // Demo mode: no link to watch.
    void stop();
    bool watching() const { return m_watching; }

    // A good state arrived. The change to show, if any: `back` after `lost`, `none` to close
    // `unreachable`.
    std::optional<Alarm> goodState(Time now, Phase phase, bool armed);
    // Called every tick. The alarm that has become due, if any.
    std::optional<Alarm> check(Time now);

    // True while contact is lost in flight (the window says so too).
    bool lost() const { return m_shown == Alarm::lost; }
    // When the last good state arrived, or linked mode began before the first.
    Time lastGood() const { return m_lastGood; }

private:
    bool m_watching = false;
    Time m_lastGood;
    // What the last good state said; none before the first.
    std::optional<Phase> m_phase;
    bool m_armed = false;
    Alarm m_shown = Alarm::none;
};
