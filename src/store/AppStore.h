#pragma once

#include "link/Link.h"
#include "model/BatteryDrain.h"
#include "model/Command.h"
#include "model/LaunchVerdict.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Phase.h"
#include "model/Scenario.h"
#include "model/Section.h"
#include "model/Settings.h"
#include "model/WayHome.h"
#include "simulator/Simulator.h"
#include "store/CameraWatch.h"
#include "store/ContactWatch.h"
#include "store/FileWriter.h"
#include "store/LinkStatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class DesktopNotifications;
class QTimer;

// The one controller of the app. It owns the live picture, the settings, the history, the page
// shown and the link status; runs the tick that drives the simulator (demo mode) or polls the
// server (linked mode); forwards the user's commands; keeps the files; raises the alerts.
// Views read its properties and call its operations; every change signal fires only when the
// value really changed. Main thread only.
class AppStore : public QObject {
    Q_OBJECT

public:
    using LinkStatus = ::LinkStatus;
    // Where the store reads the time; tests set their own to drive the tick exactly.
    using Clock = std::function<QDateTime()>;

    // Reads the settings and the history from the data folder (seeding an empty history).
    explicit AppStore(Clock clock = {}, QObject *parent = nullptr);
    ~AppStore() override;

    // Sets up notifications and starts the 20-a-second tick.
    void start();
    // One run of the tick timer.
    void tick();

    const LiveState &state() const { return m_state; }
    const Settings &settings() const { return m_settings; }
    const QList<MissionRecord> &history() const { return m_history; }
    Section section() const { return m_section; }
    const std::optional<QString> &selectedRecord() const { return m_selectedRecord; }
    const LinkStatus &linkStatus() const { return m_linkStatus; }
    bool showWelcome() const { return m_showWelcome; }
    // In linked mode, whether contact with the server is lost while it matters (the drone in
    // the air or an alert waiting) and when the last good state came.
    const ContactWatch &contact() const { return m_contact; }

    // The limits the drone flies by: settings.json's in demo mode.
    const Settings &limits() const { return m_settings; }
    // Whether the drone could launch now and why not, from the state and the limits in force:
    // what the approval card, the tray and the alert say.
    LaunchVerdict launchVerdict() const;
    // The same with the link's health counted, as the overview tells it. It follows the ticks
    // as well as the state and the settings: a link falling silent changes nothing else.
    const LaunchVerdict &readiness() const { return m_readiness; }
    // While the drone is in the air: its way home and how long its battery lasts. Worked out
    // afresh with every state and every change of the settings, before either is signalled.
    const std::optional<WayHome> &wayHome() const { return m_wayHome; }

    void setState(const LiveState &state);
    // Saves a changed value to "settings.json" and hands it to the simulator.
    void setSettings(const Settings &settings);
    void setSection(Section section);
    void setSelectedRecord(const std::optional<QString> &id);
    void setShowWelcome(bool show);

    // Switches between demo mode (false) and linked mode (true).
    void applyLinkMode(bool on);

    // The user's actions.
    void send(Command command);
    void setArmed(bool armed);
    void simulate(Scenario scenario);

    // Removes every sample mission of the demo seeding from the history and saves it.
    void clearDemoHistory();

    // Files are saved in the background; this returns once every save so far has reached the
    // disk or failed. The store's destruction waits the same way.
    void waitForSaves();

Q_SIGNALS:
    void stateChanged();
    void settingsChanged();
    void historyChanged();
    void sectionChanged();
    void selectedRecordChanged();
    void linkStatusChanged();
    void showWelcomeChanged();
    void contactChanged();
    void readinessChanged();

    // A new alert wants the user's attention (the shell flashes the window).
    void attentionRequested();
    // The user clicked an alert on the desktop: bring the main window to the front. The token,
    // when there is one, lets the window take focus under Wayland.
    void raiseRequested(const QByteArray &activationToken);

private:
    QDateTime now() const;
    void setLinkStatus(const LinkStatus &status);
    void setHistory(const QList<MissionRecord> &history);

    void poll();
    void pollFinished(const Link::StateResult &result);
    void phaseChanged(Phase from, Phase to);
    void record(const MissionRecord &mission);

    void setupNotifications();
    void notifyDetection();
    void notificationAction(const QString &action, const QByteArray &activationToken);
    QString alertKey() const;
    QString alertTitle() const;

    // The alerts about what goes wrong: lost contact, an offline camera, an alert half run out.
    void watch();
    void contactRestored();
    void showContact(ContactWatch::Alarm alarm);
    void showCamera(const CameraWatch::Change &change);
    void remindApproval();
    // Another server or mode: what was said about the old link no longer holds.
    void endLinkAlarms();

    // The flight under way, followed with every new state: the battery's drain, the way home,
    // what its record keeps and the one warning when the battery runs short for the way home.
    void followFlight();
    void endFlightNotes();
    void warnShortForTheWayHome(double spareSeconds);
    // Adds what the flight noted to its record.
    void keepFlightNotes(MissionRecord &mission) const;
    LinkHealth linkHealth() const;
    void updateReadiness();
    // The alert's question, with what stands against a launch after it.
    QString alertBody(const QString &question) const;

    void saveSettings();
    void saveHistory();
    void seedHistory();

    Clock m_clock;
    LiveState m_state;
    Settings m_settings;
    QList<MissionRecord> m_history;
    Section m_section = Section::overview;
    std::optional<QString> m_selectedRecord;
    LinkStatus m_linkStatus = LinkStatus::demo();
    bool m_showWelcome = false;

    Simulator m_sim;
    QTimer *m_timer = nullptr;
    DesktopNotifications *m_notifications = nullptr;
    QDateTime m_lastTick;
    bool m_pollInFlight = false;
    double m_pollClock = 0;
    Phase m_lastPhase = Phase::docked;
    ContactWatch m_contact;
    CameraWatch m_cameraWatch;
    // The alert whose half-time reminder went out.
    std::optional<QString> m_remindedAlert;
    // The seconds the ticks have counted: the clock the battery's drain is observed on.
    double m_tickSeconds = 0;
    BatteryDrain m_drain;
    std::optional<WayHome> m_wayHome;
    LaunchVerdict m_readiness;
    // What the mission under way leaves in its record, and whether it was warned of its battery.
    struct FlightNotes {
        std::optional<QString> missionId;
        std::optional<QString> verdictAtApproval;
        std::optional<double> smallestHomeMargin;
        bool warned = false;
    };
    FlightNotes m_flight;
    // Last, so that it is the first to go and its waiting for the disk happens while the
    // store is still whole.
    FileWriter m_files;
};
