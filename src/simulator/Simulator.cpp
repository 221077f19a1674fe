/*
 * Plays drone missions as a state machine over m_state. A mission begins in trigger, which either
 * refuses it at once or waits for approval; send changes the phase on the user's word, and step
 * moves weather, visitor and drone on by dt seconds. Whichever way it ends, finish builds the
 * record, clears the mission and hands the record to the callback. The calls that take a time
 * store it in m_now first, because notices, deadlines and the record's end read it from there.
 * rehearse plays a whole mission on a simulator of its own.
 */
#include "simulator/Simulator.h"

#include "model/AirTime.h"
#include "model/DateCoding.h"
#include "model/Geometry.h"
#include "model/WholeNumber.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace {

// The live log keeps the newest notices, and all of the mission under way however long it runs;
// a mission's own log keeps everything.
constexpr qsizetype liveLogLength = 40;

// How sure recognition is of a simulated stranger, and what a record says once they have gone.
constexpr double confidenceLow = 0.82;
constexpr double confidenceHigh = 0.94;
constexpr double confidenceOfAGoneVisitor = 0.9;

constexpr double climbRate = 3.0;          // m/s
constexpr double launchTolerance = 0.05;   // m below flight height that counts as arrived
constexpr double descentRate = 1.6;        // m/s
constexpr double cruiseSpeed = 9.0;        // m/s, on the way to the visitor
constexpr double followingSpeed = 7.0;     // m/s
constexpr double returnSpeed = 9.0;        // m/s
constexpr double followReached = 3.0;      // m from the follow point
constexpr double overPad = 0.6;            // m from the pad
constexpr double landedAway = 2.0;         // m from the pad
constexpr double boundaryTolerance = 0.01; // m the clamp may move the follow point unnoticed
constexpr double coincident = 1e-6;        // m: closer than this there is no direction

// Wanted speed is this times the distance left, so a cap of 9 m/s holds from 10 m out and the
// drone slows from there on.
constexpr double steeringGain = 0.9;      // per second
constexpr double accelerationLimit = 4.0; // m/s²
constexpr double facingDistance = 0.5;    // m
constexpr double facingSpeed = 0.5;       // m/s

// Ten minutes in the air cost 54 %, which take 1350 s on the pad to win back.
constexpr double batteryDrain = 0.09;    // % per second airborne
constexpr double batteryRecharge = 0.04; // % per second docked
constexpr double batteryFull = 100.0;

// Link quality falls off with distance from the pad, with a little noise, never to nothing.
constexpr double signalAtPad = 0.97;
// Without noise the floor of 0.55 is reached 168 m from the pad: 0.97 - 168 / 400.
constexpr double signalLossPerMetre = 1.0 / 400.0;
constexpr double signalNoise = 0.01;
constexpr double signalFloor = 0.55;

constexpr double sampleInterval = 0.5; // s
// At two samples a second this is about 80 s of movement.
constexpr qsizetype trailLength = 160;

constexpr double walkingSpeed = 1.45; // m/s
constexpr double leftAfter = 6.0;     // s outside without a break

constexpr double windDrift = 0.4; // km/h per second, either way
constexpr double windLow = Simulator::windLowest;
constexpr double windHigh = Simulator::windHighest;
constexpr double gustFade = 6.0; // km/h per second
constexpr double gustIntervalLow = 18.0;
constexpr double gustIntervalHigh = 35.0;
constexpr double gustLow = 24.0;
constexpr double gustHigh = 36.0;
constexpr double gustPushPerKmh = 0.1; // m/s of push per km/h of gust
constexpr double gustRecovery = 2.0;   // s

// A rehearsal plays at most 900 simulated seconds in tenths.
constexpr double rehearsalStep = 0.1;
// Must stay rehearsalStep in milliseconds: one stamps the time of a tick, the other moves the
// drone, and they would drift apart.
constexpr qint64 rehearsalStepMs = 100;
constexpr qint64 rehearsalTicks = 9000;

constexpr qint64 missionNumbers = 1'000'000;

P operator+(P a, P b)
{
    return {a.x + b.x, a.y + b.y};
}

P operator-(P a, P b)
{
    return {a.x - b.x, a.y - b.y};
}

P operator*(P v, double k)
{
    return {v.x * k, v.y * k};
}

double length(P v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double distance(P a, P b)
{
    return length(a - b);
}

// A zero vector stays zero: there is no direction to keep.
P limited(P v, double maxLength)
{
    // Both axes shrink alike, so the direction stays: (6, 8) limited to 5 becomes (3, 4). A limit
    // of 0 gives a zero vector, which is how fly brings the drone to a hover.
    const double len = length(v);
    if (len > maxLength && len > 0)
        return v * (maxLength / len);
    return v;
}

// The unit vector from one point towards another; zero when they coincide.
P direction(P from, P to)
{
    const double d = distance(from, to);
    if (d < coincident)
        return {};
    return (to - from) * (1.0 / d);
}

double degrees(P v)
{
    // Measured from the x axis towards the y axis, between -180 and 180: (0, 1) gives 90.
    return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
}

// Raised to the minimum first, then lowered to the maximum, so an inverted box still gives
// one definite point.
P clampedTo(P p, const Simulator::Bounds &box)
{
    // With minX 5 and maxX -5, as a wide buffer makes of a small site, every x becomes -5.
    return {std::min(std::max(p.x, box.minX), box.maxX),
            std::min(std::max(p.y, box.minY), box.maxY)};
}

bool contains(const Simulator::Bounds &box, P p)
{
    return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

// Keeps the newest samples only, however long a trail arrived.
void appendToTrail(QList<P> &trail, P point)
{
    // Makes room for one more: of 200 points the oldest 41 go, and the new one brings the 159 left
    // to 160.
    if (trail.size() >= trailLength)
        trail.remove(0, trail.size() - trailLength + 1);
    trail.append(point);
}

QString missionIdFor(const QDateTime &start)
{
    const qint64 ms = start.toMSecsSinceEpoch();
    // Rounds down for dates before 1970 too: -1500 ms gives -2 s, where plain division would give
    // -1.
    const qint64 seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    // The second modulo keeps the number from going negative: -2 becomes 999998. Numbers repeat
    // after a million seconds, about eleven and a half days.
    const qint64 number = (seconds % missionNumbers + missionNumbers) % missionNumbers;
    return u"M-"_s + QString::number(number);
}

// The same moment in the time representation of `like`.
QDateTime asIn(const QDateTime &like, const QDateTime &moment)
{
    return like.addMSecs(like.msecsTo(moment));
}

std::optional<qint64> rehearsalTick(std::optional<double> seconds)
{
    // Ticks are tenths of a second, so 2.5 s is tick 25. Without a time there is no tick, and the
    // loop's comparison with its counter then never matches.
    if (!seconds)
        return std::nullopt;
    return truncated(*seconds * 10);
}

} // namespace

Simulator::Simulator(LiveState state, Settings settings)
    : m_state(std::move(state))
    , m_settings(std::move(settings))
    , m_now(QDateTime::currentDateTime())
{
    // Two 32-bit draws make one 64-bit seed.
    std::random_device source;
    m_random.seed((quint64(source()) << 32) | source());
}

void Simulator::log(Notice notice)
{
    m_state.notices.prepend(std::move(notice));
    qsizetype kept = liveLogLength;
    if (!m_missionNotices.isEmpty()) {
        // New notices go in at the front, so the mission's first one lies furthest back. Found at
        // index 55, it raises the number kept from 40 to 56.
        const QUuid first = m_missionNotices.first().id;
        const auto found = std::find_if(m_state.notices.cbegin(), m_state.notices.cend(),
                                        [&](const Notice &n) { return n.id == first; });
        kept = std::max(kept, qsizetype(found - m_state.notices.cbegin()) + 1);
    }
    if (m_state.notices.size() > kept)
        m_state.notices.resize(kept);
}

void Simulator::note(QString text, Notice::Level level)
{
    Notice notice = Notice::make(std::move(text), level, m_now);
    if (!m_commandBy.isEmpty())
        notice.by = m_commandBy;
    // The mission's log first: the live log keeps every line of the mission under way.
    if (m_state.missionId)
        m_missionNotices.append(notice);
    log(notice);
}

Simulator::Bounds Simulator::bounds() const
{
    // A site without boundary points has every edge at 0.
    const Geometry::Box box = Geometry::bounds(m_state.site.boundary).value_or(Geometry::Box{});
    return {box.minX, box.minY, box.maxX, box.maxY};
}

Simulator::Bounds Simulator::flightBox() const
{
    const Bounds box = bounds();
    const double buffer = m_settings.boundaryBuffer;
    // A site 40 m wide with a buffer of 5 leaves 30 m to fly in. A buffer over half the width
    // turns the box inside out, which clampedTo copes with.
    return {box.minX + buffer, box.minY + buffer, box.maxX - buffer, box.maxY - buffer};
}

double Simulator::uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(m_random);
}

bool Simulator::setCameraOnline(QStringView id, bool online)
{
    const auto camera = std::find_if(m_state.site.cameras.begin(), m_state.site.cameras.end(),
                                     [id](const CameraInfo &c) { return c.id == id; });
    // An id the site does not have changes nothing and is reported as false.
    if (camera == m_state.site.cameras.end())
        return false;
    camera->online = online;
    return true;
}

void Simulator::trigger(Scenario scenario, const QDateTime &at)
{
    m_now = at;
    // One mission at a time: while another is under way a new detection is dropped without a
    // notice.
    if (m_state.phase != Phase::docked)
        return;

    // The scenario's raw value doubles as the camera's id. If the site has no such camera the
    // mission still goes ahead, under a general name.
    const QString cameraId = rawValue(scenario).toString();
    const CameraInfo *camera = m_state.camera(cameraId);
    // An offline camera sees nobody, so there is no visitor to alert about and nothing to log.
    if (camera && !camera->online)
        return;

    m_route = route(scenario);
    m_leg = 0;
    m_lingerLeft = 0;

    m_state.visitor = Visitor{m_route.front().point,
                              u"Unknown person"_s,
                              uniform(confidenceLow, confidenceHigh),
                              cameraId,
                              true,
                              {}};
    m_state.drone.trail.clear();
    // Each mission starts from the pad, even if the last one landed elsewhere.
    m_state.drone.pos = m_state.site.pad;
    m_state.missionId = missionIdFor(at);
    m_state.missionStart = at;

    m_missionNotices.clear();
    // These paths go into the record uncut, unlike the trails, which keep the newest points only.
    m_dronePath.clear();
    m_visitorPath.clear();
    m_maxFromPad = 0;
    m_pendingOutcome.reset();
    m_outsideFor = 0;

    // Kept aside for the record, which names the camera that raised the alert; the visitor's own
    // camera changes as they walk.
    m_snapshot = camera ? camera->snapshot : QString();
    m_cameraName = camera ? camera->name : u"Camera"_s;
    m_cameraId = cameraId;

    // Has to come after the mission has its id and its log is emptied, or the line would miss the
    // mission's log or be wiped from it.
    note(m_cameraName + u" camera: someone you don't know"_s, Notice::Level::caution);

    // The first reason that applies is the one recorded, so a disarmed system in high wind counts
    // as disarmed. The phase is still docked here, and finish ends the mission within this call.
    // Wind exactly at the limit does not stop a flight.
    if (!m_state.armed) {
        finish(Outcome::disarmed);
    } else if (!m_settings.alertsFrom(cameraId)) {
        finish(Outcome::alertsOff);
    } else if (m_settings.snoozeEndOf(cameraId, wallNow())) {
        finish(Outcome::snoozed);
    } else if (m_settings.maxWindKmh < m_state.windKmh) {
        finish(Outcome::windTooHigh);
    } else {
        m_state.phase = Phase::awaitingApproval;
        // A wait too long to count in milliseconds never runs out.
        const std::optional<qint64> waitMs = rounded(m_settings.approvalSeconds * 1000);
        m_state.approvalDeadline =
            waitMs ? std::optional<QDateTime>(at.addMSecs(*waitMs)) : std::nullopt;
    }
}

void Simulator::send(Command command, const QDateTime &at, const QString &by)
{
    m_now = at;
    m_commandBy = by;
    // Clears the name on every way out, so notices from later ticks are not put down to whoever
    // sent the last command.
    const auto done = qScopeGuard([this] { m_commandBy.clear(); });
    const Phase phase = m_state.phase;
    switch (command) {
    case Command::approve:
        // A command that does not fit the phase does nothing and leaves no notice, as when an
        // approval arrives after the deadline ended the mission.
        if (phase != Phase::awaitingApproval)
            return;
        m_state.phase = Phase::launching;
        m_state.approvalDeadline.reset();
        // finish takes the battery left from this: 80 at launch and 62 on landing are recorded as
        // 18 used.
        m_batteryAtLaunch = m_state.drone.battery;
        note(takeOffNotice.toString(), Notice::Level::good);
        return;
    case Command::ignore:
        if (phase == Phase::awaitingApproval)
            finish(Outcome::ignored);
        return;
    case Command::hold:
        if (phase != Phase::enRoute && phase != Phase::following)
            return;
        m_state.phase = Phase::holding;
        note(u"Holding position at %1 m"_s.arg(truncatedText(m_state.drone.altitude)),
             Notice::Level::info);
        return;
    case Command::resume:
        if (phase != Phase::holding)
            return;
        // Goes back through enRoute because the visitor may have walked on meanwhile; track
        // switches to following once the drone has caught up.
        m_state.phase = m_state.visitor ? Phase::enRoute : Phase::returning;
        note(u"Following again"_s, Notice::Level::info);
        return;
    case Command::returnHome:
        // A return under way keeps its outcome; otherwise asking again would turn a low-battery
        // return into one the user wanted.
        if (!airborne(phase) || phase == Phase::returning || phase == Phase::landing)
            return;
        m_pendingOutcome = Outcome::returnedByYou;
        m_state.phase = Phase::returning;
        note(u"Coming home — you asked"_s, Notice::Level::info);
        return;
    case Command::land:
        // Landing, unlike coming home, can also be asked for during a return, and its outcome then
        // replaces the earlier one.
        if (!airborne(phase))
            return;
        m_pendingOutcome = Outcome::landedByYou;
        m_state.phase = Phase::landing;
        note(u"Landing now where it is — you asked"_s, Notice::Level::caution);
        return;
    case Command::arm:
    case Command::disarm: setArmed(command == Command::arm); return;
    }
}

// Arming is no step of the mission: its notice goes to the live log only, and is logged even
// when nothing changes, so the user sees the switch answer.
void Simulator::setArmed(bool armed)
{
    m_state.armed = armed;
    // In wall time, because keepSchedule's check compares it with the schedule's edges.
    m_armedAt = wallNow();
    Notice notice = armed ? Notice::make(u"System armed"_s, Notice::Level::good, m_now)
                          : Notice::make(u"System disarmed \u2014 detections will be logged only"_s,
                                         Notice::Level::caution, m_now);
    if (!m_commandBy.isEmpty())
        notice.by = m_commandBy;
    log(notice);
}

QDateTime Simulator::wallNow() const
{
    // Schedules and snoozes go by the wall clock, which may differ from the simulation's time;
    // without a clock function the two are the same.
    return m_wallClock ? m_wallClock(m_now) : m_now;
}

void Simulator::setSettings(const Settings &settings)
{
    // Compared before the old settings are overwritten. Other changes must not restart the
    // schedule, since that would override an arming by hand.
    const bool otherSchedule = settings.armSchedule != m_settings.armSchedule;
    m_settings = settings;
    if (otherSchedule && m_schedule.keeping()) {
        if (const std::optional<bool> armed = m_schedule.start(m_settings.armSchedule, wallNow()))
            armBySchedule(*armed, ScheduleNotice::onChange);
    }
    tellEndedSnoozes();
}

void Simulator::keepSchedule(const QDateTime &at, std::optional<QDateTime> armedAt)
{
    m_now = at;
    m_armedAt = std::move(armedAt);
    const QDateTime wall = wallNow();
    // Started before handHolds is asked, which searches the periods set here. Armed by hand at
    // 21:00 with an edge at 22:00, the user's choice stands at 21:30 but gives way to the schedule
    // at 23:00.
    const std::optional<bool> armed = m_schedule.start(m_settings.armSchedule, wall);
    if (armed && !(m_armedAt && m_schedule.handHolds(*m_armedAt, wall)))
        armBySchedule(*armed, ScheduleNotice::onChange);
}

// Like arming by hand no step of a mission: the notices go to the live log only.
void Simulator::armBySchedule(bool armed, ScheduleNotice notice)
{
    const bool changed = armed != m_state.armed;
    m_state.armed = armed;
    m_armedAt = wallNow();
    // When a schedule is taken up, a state that already matches goes unmentioned; an edge is
    // logged either way. The time of arming is updated in both cases.
    if (notice == ScheduleNotice::onChange && !changed)
        return;
    log(armed ? Notice::make(u"Armed by schedule"_s, Notice::Level::good, m_now)
              : Notice::make(u"Disarmed by schedule"_s, Notice::Level::caution, m_now));
}

void Simulator::followQuietRules()
{
    if (m_schedule.keeping()) {
        // Snoozes end whether or not a schedule is kept, so only this part depends on it.
        if (const std::optional<bool> armed = m_schedule.edgeBy(wallNow()))
            armBySchedule(*armed, ScheduleNotice::always);
    }
    tellEndedSnoozes();
}

void Simulator::tellEndedSnoozes()
{
    for (const QString &id : m_snoozes.endedBy(m_settings.snoozedUntil, wallNow())) {
        const CameraInfo *camera = m_state.camera(id);
        // A snoozed camera the site no longer has is named by its id.
        log(Notice::make((camera ? camera->name : id) + u" camera alerts resumed"_s,
                         Notice::Level::good, m_now));
    }
}

void Simulator::finish(Outcome outcome)
{
    // Without a mission there is nothing to record, so a second call after the end does nothing.
    if (!m_state.missionId || !m_state.missionStart)
        return;

    // Every date of the record in whole seconds, as the history file keeps them, so that each
    // figure read from it is the same before and after a save.
    MissionRecord record;
    record.id = *m_state.missionId;
    record.start = wholeSecond(*m_state.missionStart);
    record.end = wholeSecond(m_now);
    record.cameraId = m_cameraId;
    record.cameraName = m_cameraName;
    record.label = m_state.visitor ? m_state.visitor->label : u"Unknown person"_s;
    record.confidence = m_state.visitor ? m_state.visitor->confidence : confidenceOfAGoneVisitor;
    record.outcome = outcome;
    record.dronePath = m_dronePath;
    record.visitorPath = m_visitorPath;
    record.maxDistanceFromPad = m_maxFromPad;
    // The launch figure is set on approval only, so for a mission that never flew it would be left
    // over from earlier.
    record.batteryUsed =
        flew(outcome) ? std::max(0.0, m_batteryAtLaunch - m_state.drone.battery) : 0.0;
    record.notices = m_missionNotices;
    for (Notice &notice : record.notices)
        notice.time = wholeSecond(notice.time);
    record.snapshot = m_snapshot;
    record.demo = false;
    record.simulated = true;

    // A flight ends with its landing notice instead.
    if (!flew(outcome))
        note(rawValue(outcome).toString(), Notice::Level::info);

    m_state.phase = Phase::docked;
    m_state.missionId.reset();
    m_state.missionStart.reset();
    m_state.approvalDeadline.reset();
    m_state.atBoundary = false;
    m_state.drone.speed = 0;
    // Without this the next flight would begin with the speed left from this one.
    m_velocity = {};
    m_state.visitor.reset();

    // Last of all, so the callback finds a docked drone and a cleared mission, and one it starts
    // itself is not wiped by the lines above.
    if (m_onFinish)
        m_onFinish(record);
}

void Simulator::moveClock(std::chrono::milliseconds by)
{
    // The deadline moves along with m_now, so an approval with 20 s left still has 20 s after the
    // clock has jumped an hour.
    const auto moved = [by](std::optional<QDateTime> &date) {
        if (date)
            date = date->addMSecs(by.count());
    };
    moved(m_state.missionStart);
    moved(m_state.approvalDeadline);
    m_now = m_now.addMSecs(by.count());
}

void Simulator::endOnQuit(const QDateTime &at)
{
    m_now = at;
    const Phase phase = m_state.phase;
    if (!airborne(phase) && phase != Phase::awaitingApproval)
        return;
    // Before finish, which copies the mission's notices into the record.
    note(u"Corvane was quit"_s, Notice::Level::caution);
    // As if the user had landed the drone there and then, or turned the alert down.
    finish(airborne(phase) ? Outcome::landedByYou : Outcome::ignored);
}

void Simulator::step(double dt, const QDateTime &at)
{
    m_now = at;
    // The order matters: a gust pushes the drone in the same tick, and the visitor walks before
    // the drone aims at them. stepVisitor may also end the mission or send the drone home, so the
    // phase is read only after it.
    followQuietRules();
    stepWeather(dt);
    if (m_state.visitor)
        stepVisitor(dt);

    switch (m_state.phase) {
    case Phase::docked:
        m_state.drone.speed = 0;
        m_state.drone.battery = std::min(batteryFull, m_state.drone.battery + batteryRecharge * dt);
        break;
    case Phase::awaitingApproval:
        if (m_state.approvalDeadline && m_now >= *m_state.approvalDeadline)
            finish(Outcome::expired);
        break;
    case Phase::launching: climb(dt); break;
    case Phase::enRoute:
    case Phase::following:
        keepHeight(dt);
        track(dt);
        break;
    case Phase::holding:
        keepHeight(dt);
        // Flying to its own position at speed 0 brakes what speed is left, including a gust's
        // push, while the drone keeps facing the visitor.
        fly(m_state.drone.pos, 0, dt,
            m_state.visitor ? std::optional<P>(m_state.visitor->pos) : std::nullopt);
        break;
    case Phase::returning:
        keepHeight(dt);
        // Only track works this out, so the boundary warning would otherwise stay on all the way
        // home.
        m_state.atBoundary = false;
        fly(m_state.site.pad, returnSpeed, dt, std::nullopt);
        if (distance(m_state.drone.pos, m_state.site.pad) <= overPad) {
            m_state.phase = Phase::landing;
            note(u"Over the pad — landing"_s, Notice::Level::info);
        }
        break;
    case Phase::landing: descend(dt); break;
    }

    // The phase is read anew: a drone that docked in this tick no longer spends battery.
    if (airborne(m_state.phase))
        spendFlightTime(dt);
    sample(dt);
}

void Simulator::climb(double dt)
{
    DroneState &drone = m_state.drone;
    const double height = m_settings.cruiseHeight();
    // Straight up: 30 m take 10 s. The drone does not set off sideways until it is at height.
    drone.altitude = std::min(drone.altitude + climbRate * dt, height);
    if (drone.altitude >= height - launchTolerance) {
        drone.altitude = height;
        m_state.phase = Phase::enRoute;
        note(u"Airborne at %1 m — heading to the visitor"_s.arg(truncatedText(height)),
             Notice::Level::info);
    }
}

// Between take-off and landing the drone holds the cruise height, and climbs or sinks to a new
// one at its usual rates on the tick after the settings change.
void Simulator::keepHeight(double dt)
{
    DroneState &drone = m_state.drone;
    const double height = m_settings.cruiseHeight();
    // Capped at the height itself, so the drone does not swing about it: from 29.9 m a tick of 0.1
    // s gives 30, not 30.2.
    if (drone.altitude < height)
        drone.altitude = std::min(height, drone.altitude + climbRate * dt);
    else if (drone.altitude > height)
        drone.altitude = std::max(height, drone.altitude - descentRate * dt);
}

void Simulator::track(double dt)
{
    if (!m_state.visitor) {
        m_state.phase = Phase::returning;
        return;
    }

    const P visitor = m_state.visitor->pos;
    // The follow point lies on the line from visitor to drone, so the drone keeps to its own side.
    // With the visitor at (0, 0), the drone at (30, 40) and a distance of 10 it is (6, 8).
    P away = direction(visitor, m_state.drone.pos);
    // Straight above the visitor there is no side to keep, so the pad's is taken. If the visitor
    // stands on the pad too, the point is the visitor's own position.
    if (away == P{})
        away = direction(visitor, m_state.site.pad);
    const P target = visitor + away * m_settings.followDistance;
    const P followPoint = clampedTo(target, flightBox());

    const bool atBoundary = distance(followPoint, target) > boundaryTolerance;
    // Only a change is acted on, or the notice would be logged on every tick spent at the
    // boundary.
    if (atBoundary != m_state.atBoundary) {
        m_state.atBoundary = atBoundary;
        if (atBoundary)
            note(u"At your boundary — holding inside the %1 m buffer"_s.arg(
                     truncatedText(m_settings.boundaryBuffer)),
                 Notice::Level::caution);
    }

    const bool enRoute = m_state.phase == Phase::enRoute;
    fly(followPoint, enRoute ? cruiseSpeed : followingSpeed, dt, visitor);

    // Measured to the clamped point, so the drone also counts as following when the boundary keeps
    // it further from the visitor.
    if (enRoute && distance(m_state.drone.pos, followPoint) <= followReached) {
        m_state.phase = Phase::following;
        note(m_settings.tracking == TrackingMode::native
                 ? u"Following — handed over to DJI tracking"_s
                 : u"Following at %1 m"_s.arg(truncatedText(m_settings.followDistance)),
             Notice::Level::good);
    }
}

void Simulator::descend(double dt)
{
    DroneState &drone = m_state.drone;
    // Brakes any sideways speed while sinking, so the drone may still drift a little before it is
    // down.
    fly(drone.pos, 0, dt, std::nullopt);
    drone.altitude = std::max(0.0, drone.altitude - descentRate * dt);
    if (drone.altitude > 0)
        return;
    if (distance(drone.pos, m_state.site.pad) > landedAway)
        note(u"Landed away from the pad — please collect it"_s, Notice::Level::caution);
    else
        note(u"Landed and docked"_s, Notice::Level::good);
    // No outcome is pending when the drone came home because the visitor had gone.
    finish(m_pendingOutcome.value_or(Outcome::visitorLeft));
}

void Simulator::spendFlightTime(double dt)
{
    DroneState &drone = m_state.drone;
    drone.battery = std::max(0.0, drone.battery - batteryDrain * dt);

    const double fromPad = distance(drone.pos, m_state.site.pad);
    // At 100 m this is 0.97 - 0.25 = 0.72, give or take 0.01.
    drone.signal = std::max(signalFloor, signalAtPad - fromPad * signalLossPerMetre
                                             + uniform(-signalNoise, signalNoise));
    m_maxFromPad = std::max(m_maxFromPad, fromPad);

    const Phase phase = m_state.phase;
    // Returning and landing are left out so that a low battery does not replace the outcome they
    // already have. A launch is finished first, and the drone turns back once it is on its way.
    const bool onStation =
        phase == Phase::enRoute || phase == Phase::following || phase == Phase::holding;
    if (drone.battery < m_settings.returnBattery && onStation) {
        m_pendingOutcome = Outcome::lowBattery;
        m_state.phase = Phase::returning;
        note(u"Battery below %1% — coming home"_s.arg(truncatedText(m_settings.returnBattery)),
             Notice::Level::caution);
    }
}

void Simulator::sample(double dt)
{
    m_sampleClock += dt;
    if (m_sampleClock < sampleInterval)
        return;
    // Set to zero rather than lowered by the interval, so a long step gives one sample and no
    // backlog.
    m_sampleClock = 0;

    if (airborne(m_state.phase)) {
        appendToTrail(m_state.drone.trail, m_state.drone.pos);
        m_dronePath.append(m_state.drone.pos);
    }
    if (m_state.visitor) {
        appendToTrail(m_state.visitor->trail, m_state.visitor->pos);
        if (m_state.missionId)
            m_visitorPath.append(m_state.visitor->pos);
    }
}

void Simulator::fly(P toward, double maxSpeed, double dt, std::optional<P> face)
{
    DroneState &drone = m_state.drone;
    // From 5 m away the wanted speed is 4.5 m/s; from 20 m it would be 18 and is cut to maxSpeed.
    const P desired = limited((toward - drone.pos) * steeringGain, maxSpeed);
    // The velocity moves towards the wanted one by at most 0.4 m/s in a tick of 0.1 s, so starts,
    // stops and the recovery from a gust take time.
    m_velocity = m_velocity + limited(desired - m_velocity, accelerationLimit * dt);

    if (m_gustDecay > 0)
        m_gustDecay = std::max(0.0, m_gustDecay - dt);

    drone.pos = clampedTo(drone.pos + m_velocity * dt, flightBox());
    drone.speed = length(m_velocity);

    // Very close to what it faces, the direction would jump about, so the flight direction is
    // used. When the drone is also nearly still, the heading stays as it was.
    if (face && distance(*face, drone.pos) > facingDistance)
        drone.heading = degrees(*face - drone.pos);
    else if (drone.speed > facingSpeed)
        drone.heading = degrees(m_velocity);
}

void Simulator::stepVisitor(double dt)
{
    if (!m_state.visitor)
        return;
    Visitor &visitor = *m_state.visitor;

    if (m_lingerLeft > 0) {
        // A pause at a waypoint uses up whole ticks; walking goes on in the first tick after it
        // has run out.
        m_lingerLeft -= dt;
    } else if (m_leg + 1 < qsizetype(m_route.size())) {
        const Waypoint &next = m_route[size_t(m_leg + 1)];
        const double stride = walkingSpeed * dt;
        const double toGo = distance(visitor.pos, next.point);
        // Landing exactly on the waypoint avoids overshooting, and keeps a distance of 0 out of
        // the division below. A tick of 0.1 s covers 0.145 m, so with 2.9 m to go the visitor
        // moves a twentieth of the way.
        if (toGo <= stride) {
            visitor.pos = next.point;
            ++m_leg;
            m_lingerLeft = next.pause;
        } else {
            visitor.pos = visitor.pos + (next.point - visitor.pos) * (stride / toGo);
        }
    }

    // The site's own edge, without the buffer that holds the drone back.
    const bool inside = contains(bounds(), visitor.pos);

    const CameraInfo *nearest = nullptr;
    double nearestSquared = 0;
    for (const CameraInfo &camera : std::as_const(m_state.site.cameras)) {
        if (!camera.online)
            continue;
        const P offset = camera.pos - visitor.pos;
        // Squares are enough to find the nearest, without a root for each camera.
        const double squared = offset.x * offset.x + offset.y * offset.y;
        if (!nearest || squared < nearestSquared) {
            nearest = &camera;
            nearestSquared = squared;
        }
    }
    // With all cameras offline the visitor stays with the last one that had them.
    if (nearest && visitor.cameraId != nearest->id)
        visitor.cameraId = nearest->id;

    if (inside) {
        // Stepping back inside starts the count afresh, and a later crossing is noted again.
        m_outsideFor = 0;
        visitor.inside = true;
        return;
    }
    if (visitor.inside)
        note(u"Visitor has crossed your boundary"_s, Notice::Level::info);
    visitor.inside = false;
    m_outsideFor += dt;
    if (m_outsideFor <= leftAfter)
        return;

    note(u"Visitor has left your grounds"_s, Notice::Level::good);
    // `visitor` refers into this optional and must not be used from here on.
    m_state.visitor.reset();
    // A flight on its way out turns home. An alert nobody answered expires, and a drone already
    // returning or landing carries on with the outcome it has.
    switch (m_state.phase) {
    case Phase::launching:
    case Phase::enRoute:
    case Phase::following:
    case Phase::holding:
        m_state.phase = Phase::returning;
        note(u"Coming home"_s, Notice::Level::info);
        break;
    case Phase::awaitingApproval: finish(Outcome::expired); break;
    case Phase::docked:
    case Phase::returning:
    case Phase::landing: break;
    }
}

void Simulator::stepWeather(double dt)
{
    // A random walk between the two limits: a tick of 0.1 s changes the wind by at most 0.04 km/h.
    m_state.windKmh = std::max(
        windLow, std::min(m_state.windKmh + dt * uniform(-windDrift, windDrift), windHigh));
    m_state.gustKmh = std::max(0.0, m_state.gustKmh - gustFade * dt);

    if (!airborne(m_state.phase))
        return;
    // Counts down in the air only, so what is left of the wait carries over to the next flight.
    m_nextGust -= dt;
    if (m_nextGust > 0)
        return;

    m_nextGust = uniform(gustIntervalLow, gustIntervalHigh);
    const double gust = uniform(gustLow, gustHigh);
    m_state.gustKmh = gust;
    const double angle = uniform(0, 2 * std::numbers::pi);
    // A gust of 30 km/h adds 3 m/s in a random direction, which fly then steers out again.
    m_velocity = m_velocity + P{std::cos(angle), std::sin(angle)} * (gust * gustPushPerKmh);
    m_gustDecay = gustRecovery;
    note(u"Gust of %1 km/h — recovered and back on station"_s.arg(truncatedText(gust)),
         Notice::Level::info);
}

std::optional<MissionRecord> Simulator::rehearse(Scenario scenario,
                                                 std::optional<double> approveAfter,
                                                 std::optional<double> returnAfter,
                                                 const QDateTime &at, const Settings &settings)
{
    // A sample mission shows a flight: nothing the user snoozed or scheduled holds it back.
    Settings rehearsed = settings;
    rehearsed.snoozedUntil.clear();
    rehearsed.armSchedule.clear();
    Simulator simulator(LiveState::initial(), rehearsed);
    std::optional<MissionRecord> kept;
    simulator.setOnFinish([&kept](const MissionRecord &record) { kept = record; });
    simulator.trigger(scenario, at);

    // Arithmetic on local time consults the time-zone rules on every call and would cost most
    // of a rehearsal, so the ticks count in UTC and the record is handed back in `at`'s terms.
    const QDateTime base = at.toUTC();
    const std::optional<qint64> approveTick = rehearsalTick(approveAfter);
    const std::optional<qint64> returnTick = rehearsalTick(returnAfter);
    // Stops as soon as a record arrives, which may be before the first tick if trigger turned the
    // mission down. Commands go in ahead of the step with the same time, so that step already acts
    // on them.
    for (qint64 i = 0; i < rehearsalTicks && !kept; ++i) {
        const QDateTime t = base.addMSecs(i * rehearsalStepMs);
        if (approveTick == i)
            simulator.send(Command::approve, t);
        if (returnTick == i)
            simulator.send(Command::returnHome, t);
        simulator.step(rehearsalStep, t);
    }

    // The mission had not ended within the 900 s.
    if (!kept)
        return std::nullopt;
    kept->demo = true;
    // The start was taken from `at` itself and needs no conversion; the end and the notices were
    // stamped by the UTC ticks.
    kept->end = asIn(at, kept->end);
    for (Notice &notice : kept->notices)
        notice.time = asIn(at, notice.time);
    return kept;
}
