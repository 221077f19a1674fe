#pragma once

#include "link/Link.h"
#include "model/Command.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Phase.h"
#include "model/Scenario.h"
#include "model/Section.h"
#include "model/Settings.h"
#include "model/SnoozeLength.h"
#include "simulator/Simulator.h"
#include "store/CameraWatch.h"
#include "store/ContactWatch.h"
#include "store/CorvaneLimits.h"
#include "store/FileWriter.h"
#include "store/LinkStatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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

    // Removes every sample mission of the demo seeding from the history and saves it.
    void clearDemoHistory();

    // Files are saved in the background; this returns once every save so far has reached the
    // disk or failed. The store's destruction waits the same way.
    void waitForSaves();
    // The time on the store's clock, which views that show a time to come (a snooze's end) go by.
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

    // A new alert wants the user's attention (the shell flashes the window).
    void attentionRequested();
    // The user clicked an alert on the desktop: bring the main window to the front. The token,
    // when there is one, lets the window take focus under Wayland.
    void raiseRequested(const QByteArray &activationToken);

private:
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
    // Last, so that it is the first to go and its waiting for the disk happens while the
    // store is still whole.
    FileWriter m_files;
};
