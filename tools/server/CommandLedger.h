#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QUuid>

// The ids of the commands run lately. A command is run at most once in this time, so one that
// arrives twice (sent again by a client, or replayed) acts only the first time.
class CommandLedger {
public:
    static constexpr int rememberMinutes = 10;

    // True the first time an id is offered within the time; the id is then remembered.
    bool firstTime(const QUuid &id);

private:
    QHash<QUuid, QDeadlineTimer> m_seen;
};
