#include "simulator/SnoozeWatch.h"

#include <algorithm>

QStringList SnoozeWatch::endedBy(const QMap<QString, QDateTime> &snoozedUntil,
                                 const QDateTime &wall)
{
    // Every step of the simulation looks: most of them find nothing snoozed at all.
    if (m_snoozed.isEmpty() && snoozedUntil.isEmpty())
        return {};
    QSet<QString> snoozed;
    for (auto it = snoozedUntil.constBegin(); it != snoozedUntil.constEnd(); ++it) {
        if (*it > wall)
            snoozed.insert(it.key());
    }
    QStringList ended;
    for (const QString &camera : std::as_const(m_snoozed)) {
        if (!snoozed.contains(camera))
            ended.append(camera);
    }
    std::sort(ended.begin(), ended.end());
    m_snoozed = std::move(snoozed);
    return ended;
}
