#pragma once

#include "link/Link.h"
#include "model/LiveState.h"
#include "model/SafetySettings.h"
#include "model/Settings.h"

#include <QObject>
#include <QString>

#include <optional>

// corvane's refusal of the last edit of its settings: what was sent, and corvane's sentence
// (or why it could not be reached). Every control whose value sprang back shows the sentence.
struct LimitsRefusal {
    SafetySettings sent;
    QString sentence;

    friend bool operator==(const LimitsRefusal &, const LimitsRefusal &) = default;
};

// The settings corvane enforces, as the app knows them in linked mode, and the user's edits of
// them on their way. A state whose settings_revision the app has not read yet makes it read
// the settings again. An edit is written half a second after the last one, the newest winning,
// with never two writes under way; corvane's answer becomes what is known. Only the store uses
// it, on the main thread.
class CorvaneLimits : public QObject {
    Q_OBJECT

public:
    // How long an edit waits for the next before it is written.
    static constexpr double settleSeconds = 0.5;

    // Whether an edit waits for the next (a slider being dragged) or is written with the next
    // tick (a camera snoozed: one choice, which other apps should see at once).
    enum class Pace { settling, atOnce };

    explicit CorvaneLimits(QObject *parent);

    // corvane's settings as last read or kept; none before the first answer.
    const std::optional<SafetySettings> &known() const { return m_known; }
    // The newest edit not yet kept.
    const std::optional<SafetySettings> &draft() const { return m_draft; }
    const std::optional<LimitsRefusal> &refusal() const { return m_refusal; }

    // A state from the server at `link`, paired as `pairing`.
    void stateArrived(const LiveState &state, const Settings &link, const Pairing &pairing);
    void edit(const SafetySettings &limits, Pace pace = Pace::settling);
    // The store's tick in linked mode: writes the draft once it has settled.
    void tick(double dt, const Settings &link, const Pairing &pairing);
    // Another server, or none: nothing known of the last one holds, and its answers still
    // under way are dropped.
    void reset();

Q_SIGNALS:
    // known, draft or refusal may have changed.
    void changed();

private:
    void write(const Settings &link, const Pairing &pairing);
    void readAnswered(const Link::SettingsResult &result, qint64 revision, int knownStamp);
    void writeAnswered(const Link::SettingsResult &result);

    std::optional<SafetySettings> m_known;
    // The settings_revision of the state that led to the last good read.
    std::optional<qint64> m_readRevision;
    bool m_reading = false;
    // Counts what writes made known, so a read that was under way meanwhile, which may hold
    // the settings from before the write, is not taken.
    int m_knownStamp = 0;

    std::optional<SafetySettings> m_draft;
    double m_draftAge = 0;
    // The draft being written.
    std::optional<SafetySettings> m_sent;
    std::optional<LimitsRefusal> m_refusal;

    // Moves on with reset(), so answers from before it are told apart.
    int m_generation = 0;
};
