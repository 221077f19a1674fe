#pragma once

#include "ScenarioSchedule.h"
#include "SimulatedClock.h"
#include "simulator/Simulator.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

// Runs the simulator against the wall clock, --speed times as fast, and keeps the missions it
// finishes. Every change to the simulation goes through here so that it is stamped with the
// simulated present, and everything read from here has its dates on the wall clock.
class SimulationPlayer : public QObject {
    Q_OBJECT
public:
    // The newest finished missions kept, as many as the app keeps in its history file.
    static constexpr qsizetype historyLength = 200;

    explicit SimulationPlayer(double speed, QObject *parent = nullptr);

    // Plays the scenario at once and, with an interval, again on that schedule.
    void schedule(Scenario scenario, std::optional<double> everySeconds);
    void start();

    // The live state as it is sent, its dates on the wall clock.
    LiveState state() const;
    // Finished missions, newest first, their dates on the wall clock.
    const QList<MissionRecord> &history() const { return m_history; }

    void trigger(Scenario scenario);
    // `by`: the paired computer that sent the command, named on the notices it logs.
    void send(Command command, const QString &by);
    // Logs the change even when the value stays the same, as the app's demo mode does.
    void setArmed(bool armed, const QString &by);
    // False when the site has no camera with that id.
    bool setCameraOnline(QStringView id, bool online);

private:
    QDateTime now() const { return m_clock.now(); }
    void tick();
    void record(MissionRecord mission);
    Notice onWallClock(Notice notice) const;

    SimulatedClock m_clock;
    Simulator m_simulator;
    std::optional<ScenarioSchedule> m_schedule;
    QList<MissionRecord> m_history;
    QTimer m_timer;
    QElapsedTimer m_realTime;
    qint64 m_lastTickNs = 0;
};
