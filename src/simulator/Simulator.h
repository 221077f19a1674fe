#pragma once

#include "model/Command.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Outcome.h"
#include "model/Scenario.h"
#include "model/Settings.h"
#include "simulator/ScheduleKeeper.h"
#include "simulator/SnoozeWatch.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <span>

// Plays the server's part in demo mode: the alert, the user's commands, the flight, the
// visitor's walk and the weather, and the record of every finished mission.
//
// Time comes only from the callers' `at` arguments (the initial `now` aside), so a mission can be
// played faster than real time. Snoozes and the arming schedule run on the wall clock instead,
// which the wall clock function reads off the simulated moment. Random draws come from a
// uniform generator seeded from the operating system unless a test seeds it.
class Simulator {
public:
    using FinishHandler = std::function<void(const MissionRecord &)>;
    // The wall-clock time at a simulated moment.
    using WallClock = std::function<QDateTime(const QDateTime &simulated)>;

    // The steady wind drifts within these, km/h.
    static constexpr double windLowest = 3.0;
    static constexpr double windHighest = 26.0;

    // The bounding box of the site boundary; all zero without boundary points.
    struct Bounds {
        double minX = 0;
        double minY = 0;
        double maxX = 0;
        double maxY = 0;

        friend bool operator==(const Bounds &, const Bounds &) = default;
    };

    Simulator(LiveState state, Settings settings);

    // Starts an alert for a demo scenario. Does nothing but set `now` while a mission runs or
    // while the scenario's camera is offline. Disarmed, with both of the camera's alert switches
    // off, the camera snoozed or too windy (in that order), the sighting is logged as a finished
    // mission of its own.
    void trigger(Scenario scenario, const QDateTime &at);
    // Carries out a user command; one that does not fit the phase does nothing. Arming and
    // disarming fit every phase and are logged even when nothing changes. `by` names the
    // paired computer that sent it, for the notices it logs; empty in demo mode.
    void send(Command command, const QDateTime &at, const QString &by = {});
    // The app is quitting: a flight or a waiting alert ends here and is recorded, its log ending
    // with "Corvane was quit", a flight as if the user had landed it, an alert as if ignored.
    // Nothing happens while docked.
    void endOnQuit(const QDateTime &at);
    // Advances the simulation by dt seconds, ending at `at`. An edge of the arming schedule
    // that has come arms or disarms the system, and a snooze that has ended is told.
    void step(double dt, const QDateTime &at);
    // The clock the `at` arguments come from was set on (or back, when negative) by `by`, as when
    // a user fixes the time. The dates of the mission in progress move with it, so the time left
    // to decide and the time in the air stay what they were; notices already logged keep their
    // times.
    void moveClock(std::chrono::milliseconds by);
    // From `at` on, follows the arming schedule of the settings (rehearsals never do). An
    // arming by hand at `armedAt` (wall clock) holds until the schedule's next edge after it;
    // with none, or once an edge has passed since, the schedule's state is put at once.
    void keepSchedule(const QDateTime &at, std::optional<QDateTime> armedAt);

    // Plays a whole mission in 0.1 s steps on a fresh simulator and returns its record, marked
    // as a demo entry; none when it has not ended after 900 simulated seconds.
    static std::optional<MissionRecord> rehearse(Scenario scenario,
                                                 std::optional<double> approveAfter,
                                                 std::optional<double> returnAfter,
                                                 const QDateTime &at, const Settings &settings);

    const LiveState &state() const { return m_state; }
    // For setting up what no command reaches: the weather, the drone's charge.
    LiveState &state() { return m_state; }
    const Settings &settings() const { return m_settings; }
    // New settings, in force at once. A changed arming schedule counts as an edge of it, and a
    // snooze ended by hand is told.
    void setSettings(const Settings &settings);
    // By default the simulated moment itself, as in demo mode, where the two are one.
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }
    // The zone whose local clock the schedule and "until tomorrow 07:00" are read on; the
    // machine's own by default.
    void setTimeZone(const QTimeZone &zone) { m_schedule.setTimeZone(zone); }
    // When the system was last armed or disarmed, by hand or by the schedule (wall clock).
    const std::optional<QDateTime> &armedAt() const { return m_armedAt; }
    // Where the arming schedule's next edge lies, while it is followed.
    const std::optional<QDateTime> &nextScheduleEdge() const { return m_schedule.nextEdge(); }
    // Called once for every finished mission, inside the call that ended it, after the live
    // state has been reset to docked.
    void setOnFinish(FinishHandler handler) { m_onFinish = std::move(handler); }
    // Makes the random draws repeatable.
    void seed(quint64 value) { m_random.seed(value); }

    // Takes the site's first camera with this id offline or back online, without a notice; false
    // when there is none. An offline camera raises no alert and is passed over when the nearest
    // camera to the walking visitor is looked for.
    bool setCameraOnline(QStringView id, bool online);

    // Puts a notice at the front of the live log, which keeps the 40 newest.
    void log(Notice notice);

    Bounds bounds() const;
    const QDateTime &now() const { return m_now; }
    // The current (or last) mission's own log, oldest first.
    const QList<Notice> &missionNotices() const { return m_missionNotices; }
    const QList<P> &dronePath() const { return m_dronePath; }
    const QList<P> &visitorPath() const { return m_visitorPath; }

private:
    void note(QString text, Notice::Level level);
    void finish(Outcome outcome);
    void fly(P toward, double maxSpeed, double dt, std::optional<P> face);
    void stepVisitor(double dt);
    void stepWeather(double dt);
    void setArmed(bool armed);
    QDateTime wallNow() const;
    // What the schedule does at each edge: tells it; a saved schedule or the start tells only
    // a change.
    enum class ScheduleNotice { always, onChange };
    void armBySchedule(bool armed, ScheduleNotice notice);
    void followQuietRules();
    void tellEndedSnoozes();
    void climb(double dt);
    void keepHeight(double dt);
    void track(double dt);
    void descend(double dt);
    void spendFlightTime(double dt);
    void sample(double dt);
    // The bounds shrunk by the boundary buffer: the drone never leaves this box.
    Bounds flightBox() const;
    double uniform(double low, double high);

    LiveState m_state;
    Settings m_settings;
    FinishHandler m_onFinish;
    std::span<const Waypoint> m_route;
    qsizetype m_leg = 0;
    double m_lingerLeft = 0;
    P m_velocity;
    double m_outsideFor = 0;
    double m_sampleClock = 0;
    double m_nextGust = 20.0;
    double m_gustDecay = 0;
    QList<P> m_dronePath;
    QList<P> m_visitorPath;
    double m_batteryAtLaunch = 0;
    double m_maxFromPad = 0;
    std::optional<Outcome> m_pendingOutcome;
    QList<Notice> m_missionNotices;
    QString m_snapshot;
    QString m_cameraName;
    QString m_cameraId;
    QDateTime m_now;
    // Who sent the command being carried out, while it is.
    QString m_commandBy;
    WallClock m_wallClock;
    ScheduleKeeper m_schedule{QTimeZone::systemTimeZone()};
    SnoozeWatch m_snoozes;
    std::optional<QDateTime> m_armedAt;
    std::mt19937_64 m_random;
};
