#pragma once

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Which cameras are snoozed, so that the end of each snooze, by its time or by hand, is told
// exactly once.
class SnoozeWatch {
public:
    // The cameras whose snooze has ended since the last look, in id order; remembers which are
    // snoozed at `wall`.
    QStringList endedBy(const QMap<QString, QDateTime> &snoozedUntil, const QDateTime &wall);

private:
    QSet<QString> m_snoozed;
};
