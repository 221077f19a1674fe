#include "store/AppStore.h"

#include "model/JsonCoding.h"
#include "store/BrokenFileKeeper.h"
#include "store/DataFolder.h"
#include "store/DesktopNotifications.h"
#include "store/TickSlices.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int tickIntervalMs = 50;
constexpr double pollIntervalSeconds = 0.5;

// A file that is there but fails to decode is kept aside before its fallback is used: the
// fallback's first save would replace it.
Settings loadSettings(const QDateTime &now)
{
    const QString fileName = u"settings.json"_s;
    const std::optional<QByteArray> bytes = DataFolder::read(fileName);
    if (!bytes)
        return Settings();
    Decoded<Settings> settings = Json::decodeSettings(*bytes);
    if (settings)
        return std::move(settings).value();
    BrokenFileKeeper::keep(fileName, *bytes, now);
    return Settings();
}

QList<MissionRecord> loadHistory(const QDateTime &now)
{
    const QString fileName = u"history.json"_s;
    const std::optional<QByteArray> bytes = DataFolder::read(fileName);
    if (!bytes)
        return {};
    Decoded<QList<MissionRecord>> history = Json::decodeHistory(*bytes);
    if (history)
        return std::move(history).value();
    BrokenFileKeeper::keep(fileName, *bytes, now);
    return {};
}

} // namespace

AppStore::AppStore(Clock clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_state(LiveState::initial())
    , m_settings(loadSettings(now()))
    , m_sim(m_state, m_settings)
{
    m_lastTick = now();
    m_history = loadHistory(m_lastTick);
    if (m_history.isEmpty())
        seedHistory();
    m_showWelcome = !m_settings.onboarded;
    // The simulator lives inside the store, so the hook can never outlive it.
    m_sim.setOnFinish([this](const MissionRecord &mission) { record(mission); });
    m_state = m_sim.state();
    if (m_settings.linkMode)
        m_linkStatus = LinkStatus::connecting();
    m_readiness = LaunchVerdict::of(m_state, limits(), linkHealth());
}

AppStore::~AppStore() = default;

QDateTime AppStore::now() const
{
    return m_clock();
}

void AppStore::start()
{
    setupNotifications();
    // The other desktop throttles hidden apps unless they hold a system activity; nothing here
    // slows a hidden Qt app's timers, so there is no activity to begin.
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(tickIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &AppStore::tick);
    m_timer->start();
}

void AppStore::tick()
{
    const QDateTime current = now();
    const double dt = std::min(m_lastTick.msecsTo(current) / 1000.0, maxTickSeconds);
    m_lastTick = current;
    m_tickSeconds += std::max(0.0, dt);

    if (!m_settings.linkMode) {
        forEachSlice(dt, current,
                     [this](double slice, const QDateTime &at) { m_sim.step(slice, at); });
        setState(m_sim.state());
    } else {
        m_pollClock += dt;
        // Ten ticks of 0.05 s add up to a hair under 0.5 in floating point; they still make a
        // poll due.
        if (m_pollClock >= pollIntervalSeconds - 1e-9) {
            // A poll that falls due while one is outstanding is skipped, not queued.
            m_pollClock = 0;
            if (!m_pollInFlight)
                poll();
        }
    }

    if (m_state.phase != m_lastPhase)
        phaseChanged(m_lastPhase, m_state.phase);
    m_lastPhase = m_state.phase;
    watch();
    // A silent link changes the overview's verdict with nothing else changing; in demo mode it
    // follows the state alone.
    if (m_settings.linkMode)
        updateReadiness();
}

void AppStore::poll()
{
    m_pollInFlight = true;
    QPointer<AppStore> self(this);
    Link::fetchState(m_settings, [self](const Link::StateResult &result) {
        if (self)
            self->pollFinished(result);
    });
}

void AppStore::pollFinished(const Link::StateResult &result)
{
    m_pollInFlight = false;
    // A reply that arrives after the user went back to demo mode must not cover the
    // simulator's picture or the "Demo mode" status.
    if (!m_settings.linkMode)
        return;
    if (const auto *reply = std::get_if<Link::StateReply>(&result)) {
        setState(reply->state);
        setLinkStatus(LinkStatus::connected(reply->version));
        contactRestored();
    } else {
        setLinkStatus(LinkStatus::failed(std::get<Link::Error>(result).description));
    }
}

void AppStore::applyLinkMode(bool on)
{
    Settings changed = m_settings;
    changed.linkMode = on;
    setSettings(changed);
    setLinkStatus(on ? LinkStatus::connecting() : LinkStatus::demo());
    if (!on)
        setState(m_sim.state());
}

void AppStore::setState(const LiveState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    followFlight();
    Q_EMIT stateChanged();
}

void AppStore::setSettings(const Settings &settings)
{
    if (settings == m_settings)
        return;
    const bool otherLink = settings.linkMode != m_settings.linkMode
                           || settings.host != m_settings.host || settings.port != m_settings.port;
    m_settings = settings;
    if (otherLink)
        endLinkAlarms();
    saveSettings();
    m_sim.setSettings(m_settings);
    followFlight();
    Q_EMIT settingsChanged();
}

void AppStore::setHistory(const QList<MissionRecord> &history)
{
    if (history == m_history)
        return;
    m_history = history;
    Q_EMIT historyChanged();
}

void AppStore::setSection(Section section)
{
    if (section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

void AppStore::setSelectedRecord(const std::optional<QString> &id)
{
    if (id == m_selectedRecord)
        return;
    m_selectedRecord = id;
    Q_EMIT selectedRecordChanged();
}

void AppStore::setLinkStatus(const LinkStatus &status)
{
    if (status == m_linkStatus)
        return;
    m_linkStatus = status;
    Q_EMIT linkStatusChanged();
}

void AppStore::setShowWelcome(bool show)
{
    if (show == m_showWelcome)
        return;
    m_showWelcome = show;
    Q_EMIT showWelcomeChanged();
}
