#pragma once

#include "KeptFile.h"
#include "ScenarioSchedule.h"
#include "SimulatedClock.h"
#include "model/Decoded.h"
#include "model/SafetySettings.h"
#include "simulator/Simulator.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

// Runs the simulator against the wall clock, --speed times as fast, and keeps the missions it
// finishes. Every change to the simulation goes through here so that it is stamped with the
// simulated present, and everything read from here has its dates on the wall clock. The
// settings the simulator keeps to, whether it is armed and since when come from the data
// folder's file and go back to it with every change; snoozes and the arming schedule keep to
// the wall clock in the machine's time zone.
class SimulationPlayer : public QObject {
    Q_OBJECT
public:
    // The newest finished missions kept, as many as the app keeps in its history file.
    static constexpr qsizetype historyLength = 200;

    SimulationPlayer(double speed, KeptFile file, QObject *parent = nullptr);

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
    // Stand-ins for what a real installation measures.
    void setWind(double kmh);
    void setBattery(double percent);

    const SafetySettings &settings() const { return m_simulator.settings(); }
    // Keeps these settings, in force from the next step on, or says why not. A change moves the
    // settings revision on; the same settings again change nothing.
    std::optional<DecodeError> setSettings(const SafetySettings &settings);

private:
    QDateTime now() const { return m_clock.now(); }
    void tick();
    void record(MissionRecord mission);
    Notice onWallClock(Notice notice) const;
    void keep();
    // Keeps the file when the armed state, or when it was set, has moved since the last save.
    void keepIfChanged();

    SimulatedClock m_clock;
    KeptFile m_file;
    KeptSettings m_kept;
    Simulator m_simulator;
    std::optional<ScenarioSchedule> m_schedule;
    QList<MissionRecord> m_history;
    QTimer m_timer;
    QElapsedTimer m_realTime;
    qint64 m_lastTickNs = 0;
};
