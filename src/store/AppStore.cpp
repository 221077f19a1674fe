#include "store/AppStore.h"

#include "link/WireBounds.h"
#include "model/JsonCoding.h"
#include "store/BrokenFileKeeper.h"
#include "store/DataFolder.h"
#include "link/LinkNetwork.h"
#include "link/PairingExchange.h"
#include "store/DesktopNotifications.h"
#include "store/PairingKeeper.h"
#include "store/TickSlices.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int tickIntervalMs = 50;
constexpr double pollIntervalSeconds = 0.5;
// The wall clock and the monotonic one drift apart by milliseconds between ticks (NTP slews,
// the two are read a moment apart); a gap this large is a clock that was set.
constexpr std::chrono::milliseconds wallClockStep{1000};

std::chrono::milliseconds between(StoreClocks::Monotonic from, StoreClocks::Monotonic to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

// A file that is there but fails to decode is kept aside before its fallback is used: the
// fallback's first save would replace it.
Settings loadSettings(const QDateTime &now)
{
    // First of all, so that nothing read or written meets what a killed save left.
    DataFolder::removeLeftovers(now);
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

AppStore::AppStore(StoreClocks clocks, QObject *parent)
    : QObject(parent)
    , m_clocks(std::move(clocks))
    , m_state(LiveState::initial())
    , m_settings(loadSettings(now()))
    , m_sim(m_state, m_settings)
    , m_files([this](const QString &filePath, const std::optional<QString> &failure) {
        QMetaObject::invokeMethod(
            this, [this, filePath, failure] { saveEnded(filePath, failure); },
            Qt::QueuedConnection);
    })
{
    m_lastTickWall = now();
    m_lastTick = monotonicNow();
    m_stateClockReading = m_lastTickWall;
    m_stateClockReadAt = m_lastTick;
    m_history = loadHistory(m_lastTickWall);
    if (m_history.isEmpty())
        seedHistory();
    m_showWelcome = !m_settings.onboarded;
    // The simulator lives inside the store, so the hook can never outlive it.
    m_sim.setOnFinish([this](const MissionRecord &mission) { record(mission); });
    // Demo mode keeps no armed state between runs: a schedule decides it from the start.
    m_sim.keepSchedule(m_lastTickWall, std::nullopt);
    m_state = m_sim.state();
    if (m_settings.linkMode)
        m_linkStatus = LinkStatus::connecting();
    m_corvane = new CorvaneLimits(this);
    connect(m_corvane, &CorvaneLimits::changed, this, &AppStore::updateLimits);
    m_limitsTold = {limitsInForce(), limitsShown(), limitsEditable(), limitsRefusal()};
    loadPairing();
    m_picture.reset(m_settings.linkMode);
    m_readiness = LaunchVerdict::of(m_state, limitsInForce(), linkHealth());
}

AppStore::~AppStore() = default;

QDateTime AppStore::now() const
{
    return m_clocks.wall ? m_clocks.wall() : QDateTime::currentDateTimeUtc();
}

StoreClocks::Monotonic AppStore::monotonicNow() const
{
    return m_clocks.monotonic ? m_clocks.monotonic() : std::chrono::steady_clock::now();
}

QDateTime AppStore::stateClockAt(StoreClocks::Monotonic at) const
{
    return m_stateClockReading.addMSecs(between(m_stateClockReadAt, at).count());
}

QDateTime AppStore::stateClock() const
{
    return stateClockAt(monotonicNow());
}

std::optional<QDateTime> AppStore::lostContactSince() const
{
    if (!m_contact.lost())
        return std::nullopt;
    return stateClockAt(m_contact.lastGood());
}

void AppStore::showSimulator()
{
    m_stateClockReading = now();
    m_stateClockReadAt = monotonicNow();
    setState(m_sim.state());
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
    const QDateTime wall = now();
    const StoreClocks::Monotonic current = monotonicNow();
    const std::chrono::milliseconds passed = between(m_lastTick, current);
    const std::chrono::milliseconds wallPassed{m_lastTickWall.msecsTo(wall)};
    const double dt = std::min(std::chrono::duration<double>(passed).count(), maxTickSeconds);
    m_lastTick = current;
    m_lastTickWall = wall;
    m_tickSeconds += std::max(0.0, dt);

    if (!m_settings.linkMode) {
        // The simulator's dates are on the wall clock, so they go with it when it is set.
        if (const std::chrono::milliseconds step = wallPassed - passed;
            std::chrono::abs(step) >= wallClockStep) {
            m_sim.moveClock(step);
        }
        forEachSlice(dt, wall,
                     [this](double slice, const QDateTime &at) { m_sim.step(slice, at); });
        showSimulator();
    } else {
        if (m_pairing)
            m_corvane->tick(dt, m_settings, *m_pairing);
        m_pollClock += dt;
        // Ten ticks of 0.05 s add up to a hair under 0.5 in floating point; they still make a
        // poll due.
        if (m_pollClock >= pollIntervalSeconds - 1e-9) {
            // A poll that falls due while one is outstanding is skipped, not queued; without a
            // pairing nothing is asked of any server.
            m_pollClock = 0;
            if (!m_pollInFlight && m_pairing)
                poll();
        }
        if (m_picture.advance(dt))
            Q_EMIT pictureChanged();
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
    Link::fetchState(m_settings, *m_pairing, [self](const Link::StateResult &result) {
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
        // Before the state, so that what is drawn from it reads the new clock.
        m_stateClockReadAt = monotonicNow();
        m_stateClockReading = reply->serverTime.value_or(now());
        LiveState state = reply->state;
        WireBounds::keepPlaces(state, m_state);
        setState(state);
        setLinkStatus(LinkStatus::connected(reply->version));
        if (m_picture.goodState(now()))
            Q_EMIT pictureChanged();
        contactRestored();
        if (m_pairing)
            m_corvane->stateArrived(reply->state, m_settings, *m_pairing);
        return;
    }
    const Link::Error &error = std::get<Link::Error>(result);
    switch (error.kind) {
    case Link::Error::Kind::unpaired: setLinkStatus(LinkStatus::unknownToServer()); break;
    case Link::Error::Kind::identityChanged:
        setLinkStatus(LinkStatus::identityChanged(error.description));
        break;
    case Link::Error::Kind::notCorvane:
        setLinkStatus(LinkStatus::notCorvane(error.description));
        break;
    default: setLinkStatus(LinkStatus::failed(error.description)); break;
    }
}

void AppStore::applyLinkMode(bool on)
{
    Settings changed = m_settings;
    changed.linkMode = on;
    setSettings(changed);
    setLinkStatus(on ? linkedStart() : LinkStatus::demo());
    if (!on)
        showSimulator();
}

LinkStatus AppStore::linkedStart() const
{
    return m_pairingKnown && !m_pairing ? LinkStatus::unpaired() : LinkStatus::connecting();
}

void AppStore::loadPairing()
{
    QPointer<AppStore> self(this);
    PairingKeeper::load([self](std::optional<Pairing> pairing) {
        if (!self)
            return;
        self->m_pairingKnown = true;
        self->setPairing(std::move(pairing));
    });
}

void AppStore::setPairing(std::optional<Pairing> pairing)
{
    m_pairing = std::move(pairing);
    LinkNetwork::forgetConnections();
    // A new pairing starts its link afresh, as another server would.
    endLinkAlarms();
    m_corvane->reset();
    resetPicture();
    if (m_settings.linkMode)
        setLinkStatus(linkedStart());
    Q_EMIT pairingChanged();
}

void AppStore::pair(const QString &code, const QString &name,
                    std::function<void(std::optional<QString>)> done)
{
    QPointer<AppStore> self(this);
    PairingExchange::run(
        m_settings.host, m_settings.port, code, name,
        [self, done = std::move(done)](PairingExchange::Result result) {
            if (const auto *failure = std::get_if<PairingExchange::Failure>(&result)) {
                done(failure->description);
                return;
            }
            const Pairing pairing = std::get<Pairing>(std::move(result));
            PairingKeeper::keep(pairing, [self, pairing, done](std::optional<QString> problem) {
                if (self && !problem) {
                    self->m_pairingKnown = true;
                    self->setPairing(pairing);
                }
                done(problem);
            });
        });
}

void AppStore::forgetServer()
{
    PairingKeeper::forget([] {});
    m_pairingKnown = true;
    setPairing(std::nullopt);
}

void AppStore::resetPicture()
{
    const LivePicture::Kind before = m_picture.kind();
    m_picture.reset(m_settings.linkMode);
    if (m_picture.kind() != before)
        Q_EMIT pictureChanged();
}

bool AppStore::missionUnderWay() const
{
    return airborne(m_state.phase) || m_state.phase == Phase::awaitingApproval;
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
    if (otherLink) {
        endLinkAlarms();
        m_corvane->reset();
        resetPicture();
    }
    saveSettings();
    m_sim.setSettings(m_settings);
    followFlight();
    Q_EMIT settingsChanged();
    updateLimits();
}

const SafetySettings &AppStore::limitsInForce() const
{
    if (m_settings.linkMode && m_corvane && m_corvane->known())
        return *m_corvane->known();
    return m_settings;
}

const SafetySettings &AppStore::limitsShown() const
{
    if (m_settings.linkMode && m_corvane && m_corvane->draft())
        return *m_corvane->draft();
    return limitsInForce();
}

bool AppStore::limitsEditable() const
{
    return !m_settings.linkMode
           || (m_linkStatus.kind() == LinkStatus::Kind::connected && m_corvane->known());
}

std::optional<LimitsRefusal> AppStore::limitsRefusal() const
{
    return m_settings.linkMode ? m_corvane->refusal() : std::nullopt;
}

void AppStore::editLimits(const SafetySettings &limits, CorvaneLimits::Pace pace)
{
    if (!limitsEditable())
        return;
    if (m_settings.linkMode) {
        m_corvane->edit(limits, pace);
        return;
    }
    Settings changed = m_settings;
    static_cast<SafetySettings &>(changed) = limits;
    setSettings(changed);
}

void AppStore::updateLimits()
{
    LimitsShown current{limitsInForce(), limitsShown(), limitsEditable(), limitsRefusal()};
    if (current == m_limitsTold)
        return;
    m_limitsTold = std::move(current);
    Q_EMIT limitsChanged();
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
    updateLimits();
}

void AppStore::setShowWelcome(bool show)
{
    if (show == m_showWelcome)
        return;
    m_showWelcome = show;
    Q_EMIT showWelcomeChanged();
}
