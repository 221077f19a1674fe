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
#include "model/SnoozeLength.h"
#include "simulator/Simulator.h"
#include "store/CameraWatch.h"
#include "store/ContactWatch.h"
#include "store/CorvaneLimits.h"
#include "store/FileWriter.h"
#include "store/LinkStatus.h"
#include "store/StoreClocks.h"
#include "store/LivePicture.h"
#include "store/RemovedRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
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
    // A wall clock, as screens take one to tell the time against.
    using Clock = std::function<QDateTime()>;

    // Reads the settings and the history from the data folder (seeding an empty history). Tests
    // give their own clocks to drive the tick exactly.
    explicit AppStore(StoreClocks clocks = {}, QObject *parent = nullptr);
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
    // While contact is lost, when the last good state came, on the state's clock (below).
    std::optional<QDateTime> lostContactSince() const;

    // Now, on the clock the live state's dates are measured against: the simulator's in demo
    // mode (the wall clock as of the last tick), the server's in linked mode (as it said when
    // it sent the last good state, else this computer's as the state came), run on by the
    // monotonic clock since. The time left to decide and the time in the air are counted
    // against it, so a wall clock that steps, or a server's that is off by minutes, changes
    // neither.
    QDateTime stateClock() const;

    // The limits in force: what the drone and the cameras keep to, and what every text quoting
    // a limit says. In demo mode those of settings.json; in linked mode corvane's, as last read
    // or kept (settings.json's only until corvane has answered once). Linking never changes
    // settings.json's.
    const SafetySettings &limitsInForce() const;
    // What the settings page and the camera cards show: in linked mode an edit still on its way
    // to corvane, else the limits in force.
    const SafetySettings &limitsShown() const;
    // Whether the limits can be changed now: in demo mode always; in linked mode while corvane
    // answers and its settings have been read.
    bool limitsEditable() const;
    // corvane's refusal of the last edit, in linked mode.
    std::optional<LimitsRefusal> limitsRefusal() const;
    // Whether the live state is the grounds now: in linked mode, not before the first good
    // state from the server, and stale once they stop coming.
    const LivePicture &picture() const { return m_picture; }
    // The drone is in the air or an alert waits: quitting now would leave it.
    bool missionUnderWay() const;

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
    // Changes the limits in force. In demo mode they are saved to settings.json at once; in
    // linked mode they go to corvane half a second after the last edit, never two writes at a
    // time, and are in force once corvane has kept them (with the next tick for an edit made
    // at once). Nothing happens while they cannot be edited.
    void editLimits(const SafetySettings &limits,
                    CorvaneLimits::Pace pace = CorvaneLimits::Pace::settling);
    // Snoozes a camera's alerts for `length` from now (or, resumeCamera, ends its snooze now),
    // through the limits and at once: in linked mode other apps see it with their next poll.
    void snoozeCamera(const QString &cameraId, SnoozeLength length);
    void resumeCamera(const QString &cameraId);

    // Whether this computer holds a pairing with corvane (its pin and its token). Until it does,
    // linked mode requests nothing. Known once the token has been read, shortly after start.
    bool isPaired() const { return m_pairing.has_value(); }
    bool pairingKnown() const { return m_pairingKnown; }
    // Pairs with corvane at the settings' host and port from the code it printed, keeps the
    // pairing in place of any earlier one and links to it. `done` runs once, on the main thread,
    // with none or why pairing failed.
    void pair(const QString &code, const QString &name,
              std::function<void(std::optional<QString>)> done);
    // Removes the token and the pin; the settings stay as they are.
    void forgetServer();

    // The user's actions.
    void send(Command command);
    void setArmed(bool armed);
    void simulate(Scenario scenario);

    // Removes every sample mission of the demo seeding from the history and saves it; what it
    // took can be put back.
    RemovedRecords clearDemoHistory();
    // Removes one mission's record and saves the history; nothing when no record has the id.
    RemovedRecords deleteRecord(const QString &id);
    // Puts records taken out back where they were, and saves the history.
    void restoreRecords(const RemovedRecords &removed);

    // The app is about to quit. In demo mode a flight or a waiting alert ends and goes into the
    // history, its log ending with "Corvane was quit"; then the tick stops and every notification
    // of the app is closed, waiting at most `waitMs` for the desktop to have heard of it, since
    // a request still queued would go with the process.
    void prepareToQuit(int waitMs);
    // The main window was closed while the app goes on. While a mission is under way, says
    // once a run, in a notification, that Corvane keeps watching; `fromTray` tells whether a
    // tray icon is there to bring the window back.
    void windowClosed(bool fromTray);

    // Files are saved in the background; this returns once every save so far has reached the
    // disk or failed. The store's destruction waits the same way.
    void waitForSaves();
    // "Couldn't save your history — No space left on device" while the last save of a file
    // failed; none once each file's last save succeeded. A failed save is made again at the
    // next change of either file.
    std::optional<QString> saveProblem() const;
    // Now on the wall clock, which views that show a time to come (a snooze's end) go by.
    QDateTime now() const;

Q_SIGNALS:
    void stateChanged();
    void settingsChanged();
    void historyChanged();
    void sectionChanged();
    void selectedRecordChanged();
    void linkStatusChanged();
    void showWelcomeChanged();
    void contactChanged();
    void pairingChanged();
    // Any of the limits in force, those shown, whether they can be edited and the refusal.
    void limitsChanged();
    void saveProblemChanged();
    void pictureChanged();
    void readinessChanged();

    // A new alert wants the user's attention (the shell flashes the window).
    void attentionRequested();
    // The user clicked an alert on the desktop: bring the main window to the front. The token,
    // when there is one, lets the window take focus under Wayland.
    void raiseRequested(const QByteArray &activationToken);

private:
    // Dates are stamped with the wall clock (now(), above); spans are measured on the
    // monotonic one.
    StoreClocks::Monotonic monotonicNow() const;
    // The state's clock as it stood at a moment of the monotonic clock.
    QDateTime stateClockAt(StoreClocks::Monotonic at) const;
    // Shows the simulator's picture, whose dates are on this computer's wall clock.
    void showSimulator();
    void setLinkStatus(const LinkStatus &status);
    // What linked mode shows before any answer: connecting, or asking for a pairing.
    LinkStatus linkedStart() const;
    void setPairing(std::optional<Pairing> pairing);
    void loadPairing();
    void setHistory(const QList<MissionRecord> &history);

    void poll();
    void pollFinished(const Link::StateResult &result);
    void sendToServer(Command command, const std::optional<QString> &mission);
    void updateLimits();
    void phaseChanged(Phase from, Phase to);
    // An alert is over; tells whether it ran out unanswered, and if so says so on the desktop.
    void alertEnded(Phase to);
    void record(const MissionRecord &mission);

    void setupNotifications();
    void notifyDetection();
    void notificationAction(const QString &action, const QByteArray &activationToken);
    void notificationSnooze(const QString &key);
    QString alertKey() const;
    QString alertTitle() const;
    // Posts the alert of the current mission, offering to snooze the camera that saw the
    // visitor where the desktop shows a third action.
    void postAlert(const QString &body);

    // The alerts about what goes wrong: lost contact, an offline camera, an alert half run out.
    void watch();
    void contactRestored();
    void showContact(ContactWatch::Alarm alarm);
    void showCamera(const CameraWatch::Change &change);
    void remindApproval();
    // Another server or mode: what was said about the old link no longer holds.
    void endLinkAlarms();
    // Linking began, or another server or demo mode was chosen: nothing is known of the picture.
    void resetPicture();

    // Each saves its file, and the other too when its last save failed.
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
    void queueSave(const QString &fileName);
    void saveEnded(const QString &filePath, const std::optional<QString> &failure);
    void seedHistory();

    StoreClocks m_clocks;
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
    QDateTime m_lastTickWall;
    StoreClocks::Monotonic m_lastTick;
    // A reading of the state's clock and the moment of the monotonic clock it was taken at.
    QDateTime m_stateClockReading;
    StoreClocks::Monotonic m_stateClockReadAt;
    bool m_pollInFlight = false;
    double m_pollClock = 0;
    Phase m_lastPhase = Phase::docked;
    ContactWatch m_contact;
    CameraWatch m_cameraWatch;
    CorvaneLimits *m_corvane = nullptr;
    // What limitsChanged last told, so that it fires only on a real change.
    struct LimitsShown {
        SafetySettings inForce;
        SafetySettings shown;
        bool editable = false;
        std::optional<LimitsRefusal> refusal;

        friend bool operator==(const LimitsShown &, const LimitsShown &) = default;
    };
    LimitsShown m_limitsTold;
    // The alert whose half-time reminder went out.
    std::optional<QString> m_remindedAlert;
    // By alert key: the camera whose sighting the alert on the desktop is about, so that its
    // "Snooze camera 1 h" snoozes that camera even once another has seen someone.
    QHash<QString, QString> m_alertCameras;
    // Read shortly after construction; none when this computer is not paired.
    std::optional<Pairing> m_pairing;
    bool m_pairingKnown = false;
    // Why the last save of each file failed, by the file's name; no entry once it succeeded.
    QMap<QString, QString> m_failedSaves;
    // The alert waiting now (or last), as it was when it came: what its notification said.
    struct WaitingAlert {
        QString key;
        QString place; // the camera's name in lower case; empty when none matched
        QDateTime start;
        std::optional<QDateTime> deadline;
    };
    std::optional<WaitingAlert> m_waitingAlert;
    LivePicture m_picture;
    bool m_toldStillWatching = false;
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
