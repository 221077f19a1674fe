#pragma once

#include "model/LiveState.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>

// Watches the cameras of the live state while the system is armed: one that has stayed offline
// for `offlineAfterSeconds` is due for an alert, which ends when it comes back, leaves the list
// or the system is disarmed. A camera that flaps within the time raises nothing. The time is
// the monotonic clock's.
class CameraWatch {
public:
    using Time = std::chrono::steady_clock::time_point;

    static constexpr double offlineAfterSeconds = 10;

    struct Change {
        QString cameraId;
        QString name;
        bool offline = false; // true: raise the alert; false: close it

        friend bool operator==(const Change &, const Change &) = default;
    };

    // Called every tick with the current state; the alerts to raise and to close.
    QList<Change> check(Time now, const LiveState &state);
    // Forgets every camera (another server, or demo mode); the ids whose alerts must close.
    QList<QString> reset();

    bool raised(const QString &cameraId) const { return m_raised.contains(cameraId); }

private:
    // Since when each camera seen offline has been so, whether armed or not.
    QHash<QString, Time> m_offlineSince;
    QSet<QString> m_raised;
};
