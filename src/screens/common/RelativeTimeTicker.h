#pragma once

#include <QBasicTimer>
#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

class ActivityRow;

// Keeps relative times ("5 minutes ago") from going stale: one timer for every activity row on
// screen, running only while at least one is shown. It is also where rows read the time, so a
// test can hold the clock still.
class RelativeTimeTicker : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int defaultIntervalMs = 60'000;

    static RelativeTimeTicker &shared();

    QDateTime now() const;
    // Empty: the system clock.
    void setClock(Clock clock);
    void setIntervalMs(int intervalMs);

    // A shown row is refreshed on every tick until it is removed (at the latest when hidden).
    void add(ActivityRow *row);
    void remove(ActivityRow *row);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit RelativeTimeTicker(QObject *parent);

    QBasicTimer m_timer;
    Clock m_clock;
    int m_intervalMs = defaultIntervalMs;
    QList<ActivityRow *> m_rows;
};
