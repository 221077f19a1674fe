// The limits in force: settings.json's in demo mode, corvane's in linked mode, each edited
// where it lives. Linked mode runs against the real corvane-server on loopback, whose flight
// must keep to what the app set; a scripted server stands in where an answer must be held back.

#include "HttpClient.h"
#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "ServerState.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "model/JsonCoding.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = ScriptedHttpServer::Answer;

constexpr QStringView settingsPath = u"/api/app/v1/settings";
constexpr QStringView triggerPath = u"/api/sim/v1/trigger";
// A mission at --speed 20 plays in seconds; a loaded machine may take a good while longer.
constexpr int missionMs = 60000;

// Puts the store in linked mode against a server on loopback.
void link(AppStore &store, quint16 port)
{
    // Starts from the store's own settings and changes the address alone, so that linking carries
    // no edit of the limits with it.
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
}

// Polls once and waits until corvane's settings have been read.
bool linkedAndRead(StoreFixture &f)
{
    // One tick of half a second starts the poll; the loop then runs events without ticking again.
    // It tells something only after linking, since in demo mode the limits are editable from the
    // start.
    f.tickAfter(0.5);
    const QDeadlineTimer limit(10000);
    while (!f.store().limitsEditable() && !limit.hasExpired())
        QTest::qWait(10);
    return f.store().limitsEditable();
}

// Works on its own copy, so the limits passed in stay as they were. Given {} it starts from the
// defaults.
SafetySettings with(SafetySettings limits, const std::function<void(SafetySettings &)> &change)
{
    change(limits);
    return limits;
}

int requestsFor(const ScriptedHttpServer &server, QByteArrayView method, QByteArrayView path)
{
    int count = 0;
    for (const ScriptedHttpServer::Request &r : server.requests())
        count += r.method == method && r.path == path;
    return count;
}

QByteArray lastBodyOf(const ScriptedHttpServer &server, QByteArrayView method)
{
    // Later requests overwrite earlier ones, so the newest body remains; it stays empty if the
    // method was never used.
    QByteArray body;
    for (const ScriptedHttpServer::Request &r : server.requests()) {
        if (r.method == method)
            body = r.body;
    }
    return body;
}

QString newestNotice(const AppStore &store)
{
    const QList<Notice> &notices = store.state().notices;
    return notices.isEmpty() ? QString() : notices.first().text;
}

Answer answer(const QByteArray &body, int delayMs = 0)
{
    Answer a;
    a.body = body;
    a.delayMs = delayMs;
    return a;
}

} // namespace

class StoreLimitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Runs after every test function, as init runs before it, so no test sees another's files,
    // store or server.
    void cleanup();

    void demoModeEditsTheSettingsFileAndTheSimulator();
    void linkingShowsCorvanesLimitsAndNeverOverwritesTheFile();
    void anEditReachesCorvaneHalfASecondAfterTheLastOne();
    void aDragOverFortyValuesWritesOnceAndEndsAtTheLast();
    void aPauseInTheDragWritesWhatWasReached();
    void aChangeMadeElsewhereIsReadAtTheNextPoll();
    void aRefusedEditSpringsBackWithCorvanesSentence();
    void neverTwoWritesAreUnderWayAndTheNewestWins();
    void whileCorvaneCannotBeReachedTheLimitsCannotBeEdited();
    void armingFromTheAppReachesCorvane();

    void noAlertComesFromACameraSwitchedOffInTheApp();
    void noLaunchAboveTheWindLimitSetInTheApp();
    void theFlightKeepsTheHeightSetInTheApp();
    void theDroneComesHomeAtTheBatterySetInTheApp();

private:
    SafetySettings kept();
    // A state without a revision gives -1, which cannot be mistaken for revision 0, that of a
    // server whose settings have not been written yet.
    qint64 revision() { return fetchLiveState(*m_http, *m_server).settingsRevision.value_or(-1); }
    void post(QStringView path, const QByteArray &body);
    QList<MissionRecord> history();
    // Starts a server and links a store to it, its settings read.
    void startLinked(const QStringList &options = {});

    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<StoreFixture> m_fixture;
    // A client of the server running now, with its certificate and token.
    std::optional<HttpClient> m_http;
};

void StoreLimitsTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void StoreLimitsTest::cleanup()
{
    // The store goes with its fixture before the server it polls is stopped.
    m_fixture.reset();
    m_server.reset();
}

// Asks the server directly, past the store, to show what corvane really holds. The QtTest macros
// return without a value, which a function returning settings cannot do, so a bad reply ends the
// whole run through qFatal.
SafetySettings StoreLimitsTest::kept()
{
    const HttpReply reply = m_http->get(m_server->url(settingsPath));
    const Decoded<SafetySettings> decoded = Json::decodeSafetySettings(reply.body);
    if (reply.status != 200 || !decoded)
        qFatal("settings answered %d", reply.status);
    return decoded.value();
}

void StoreLimitsTest::post(QStringView path, const QByteArray &body)
{
    const HttpReply reply = m_http->post(m_server->url(path), body);
    // A failed check in a helper would return to the test and let it go on without its trigger,
    // wind or battery; qFatal stops the run instead.
    if (reply.status != 200)
        qFatal("%s answered %d", qPrintable(path.toString()), reply.status);
}

QList<MissionRecord> StoreLimitsTest::history()
{
    const HttpReply reply = m_http->get(m_server->url(u"/api/sim/v1/history"));
    const Decoded<QList<MissionRecord>> decoded = Json::decodeHistory(reply.body);
    // An unreadable reply counts as an empty history, which a waiting test takes as not finished
    // yet and asks again.
    return decoded ? decoded.value() : QList<MissionRecord>();
}

void StoreLimitsTest::startLinked(const QStringList &options)
{
    // The server must be up first, because its certificate, token and port are used below. The
    // pairing is in place before the store is made, and the store is linked last.
    m_server = std::make_unique<ServerProcess>(options);
    QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
    m_http.emplace(*m_server);
    m_fixture->pairWith(pairingWith(m_server->certificate(), m_server->token()));
    link(m_fixture->makeStore(), m_server->port());
    QVERIFY(linkedAndRead(*m_fixture));
}

void StoreLimitsTest::demoModeEditsTheSettingsFileAndTheSimulator()
{
    AppStore &store = m_fixture->makeStore();
    QCOMPARE(store.limitsInForce(), SafetySettings());
    QVERIFY(store.limitsEditable());
    QSignalSpy limits(&store, &AppStore::limitsChanged);

    const SafetySettings off = with(store.limitsInForce(), [](SafetySettings &s) {
        s.alertUnknownFaces[u"front"_s] = false;
        s.flightHeight = 22;
    });
    store.editLimits(off);
    QCOMPARE(limits.size(), 1);
    QCOMPARE(store.limitsInForce(), off);
    QCOMPARE(store.limitsShown(), off);
    // The cast compares the limits alone and leaves out what Settings adds to them, such as the
    // address and the link mode.
    QCOMPARE(static_cast<const SafetySettings &>(store.settings()), off);
    QCOMPARE(static_cast<const SafetySettings &>(
                 Json::decodeSettings(m_fixture->readFile(u"settings.json"_s)).value()),
             off);

    // The simulator keeps to them at once: the front lawn's camera no longer alerts.
    store.simulate(Scenario::front);
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(store.history().first().outcome, Outcome::alertsOff);
    // Sending the limits already in force is no change: the count of signals stays at 1.
    store.editLimits(off);
    QCOMPARE(limits.size(), 1);
}

void StoreLimitsTest::linkingShowsCorvanesLimitsAndNeverOverwritesTheFile()
{
    Settings local;
    local.flightHeight = 12;
    local.maxWindKmh = 20;
    local.alertPeople = {{u"garden"_s, true}};
    // Written before the store is made, so that the store starts from these limits. The flight
    // height of 12 differs from corvane's 25, which shows whose limits are in force at each step.
    m_fixture->writeFile(u"settings.json"_s, Json::encode(local));
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
    m_http.emplace(*m_server);
    const SafetySettings corvane = with({}, [](SafetySettings &s) { s.flightHeight = 25; });
    QCOMPARE(m_http
                 ->send("PUT"_ba, m_server->url(settingsPath), Json::encode(corvane),
                       "application/json"_ba)
                 .status,
             200);

    m_fixture->pairWith(pairingWith(m_server->certificate(), m_server->token()));
    AppStore &store = m_fixture->makeStore();
    QCOMPARE(store.limitsInForce(), static_cast<const SafetySettings &>(local));
    link(store, m_server->port());
    // Between linking and the first read the store does not know corvane's limits, and an edit
    // would start from the wrong ones.
    QVERIFY(!store.limitsEditable());
    // Set up after linking, so that the spy sees the signals of the read and none from the switch
    // of mode.
    QSignalSpy limits(&store, &AppStore::limitsChanged);
    QVERIFY(linkedAndRead(*m_fixture));
    QCOMPARE(store.limitsInForce(), corvane);
    QCOMPARE(store.limitsShown(), corvane);
    QVERIFY(!limits.isEmpty());

    // Linking wrote the mode and the address, nothing of the limits.
    QCOMPARE(store.settings().flightHeight, 12.0);
    const Settings onDisk = Json::decodeSettings(m_fixture->readFile(u"settings.json"_s)).value();
    QCOMPARE(static_cast<const SafetySettings &>(onDisk),
             static_cast<const SafetySettings &>(local));
    QVERIFY(onDisk.linkMode);

    // Leaving linked mode brings the file's limits back at once, without a tick, and they can be
    // edited again.
    store.applyLinkMode(false);
    QCOMPARE(store.limitsInForce(), static_cast<const SafetySettings &>(local));
    QVERIFY(store.limitsEditable());
    const Settings back = Json::decodeSettings(m_fixture->readFile(u"settings.json"_s)).value();
    QCOMPARE(static_cast<const SafetySettings &>(back), static_cast<const SafetySettings &>(local));
}

void StoreLimitsTest::anEditReachesCorvaneHalfASecondAfterTheLastOne()
{
    startLinked();
    AppStore &store = m_fixture->store();
    const SafetySettings edited = with(store.limitsInForce(), [](SafetySettings &s) {
        s.flightHeight = 24;
        s.minimumHeight = 11;
        s.followDistance = 12;
        s.boundaryBuffer = 7;
        s.returnBattery = 35;
        s.maxWindKmh = 22;
        s.approvalSeconds = 75;
        s.tracking = TrackingMode::native;
        s.alertUnknownFaces = {{u"driveway"_s, false}};
        s.alertPeople = {{u"front"_s, true}};
        s.ntfyTopic = u"corvane-home"_s;
    });
    store.editLimits(edited);
    // An edit is shown at once, while the limits in force stay at what corvane last confirmed. The
    // two agree again when the write has been answered.
    QCOMPARE(store.limitsShown(), edited);
    QCOMPARE(store.limitsInForce(), SafetySettings());

    // Stops 0.05 s short of the half second. The real wait after it gives a write sent too early
    // the time to reach the server, where it would raise the revision above 0.
    m_fixture->tickAfter(0.45);
    QTest::qWait(100);
    QCOMPARE(revision(), 0);
    m_fixture->tickAfter(0.05);
    QTRY_COMPARE(store.limitsInForce(), edited);
    QCOMPARE(kept(), edited);
    // The first write takes the revision from 0 to 1, so eleven changed fields went out together.
    QCOMPARE(revision(), 1);
    QCOMPARE(store.limitsShown(), edited);
    QVERIFY(!store.limitsRefusal());
}

void StoreLimitsTest::aDragOverFortyValuesWritesOnceAndEndsAtTheLast()
{
    startLinked();
    AppStore &store = m_fixture->store();
    // A slider moved by a step every 50 ms: the edit never settles until it stops.
    for (int step = 0; step < 40; ++step) {
        // Each edit starts from the limits shown, not those in force, so it builds on the step
        // before it although nothing has been written. The last step gives 15 + 39 * 0.5 = 34.5.
        store.editLimits(
            with(store.limitsShown(), [&](SafetySettings &s) { s.maxWindKmh = 15 + step * 0.5; }));
        m_fixture->tickAfter(0.05);
        // Lets a write that went out in mid-drag reach the server, so that the revision checked at
        // the end would count it. The drag lasts 2 s on the fixture's clock, four times the half
        // second that a settled edit needs.
        QCoreApplication::processEvents();
    }
    QCOMPARE(store.limitsShown().maxWindKmh, 34.5);
    m_fixture->run(0.5);
    QTRY_COMPARE(store.limitsInForce().maxWindKmh, 34.5);
    QCOMPARE(kept().maxWindKmh, 34.5);
    QCOMPARE(revision(), 1);
}

void StoreLimitsTest::aPauseInTheDragWritesWhatWasReached()
{
    startLinked();
    AppStore &store = m_fixture->store();
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) { s.flightHeight = 20; }));
    // Longer than the half second an edit needs to settle, so this value is written by itself and
    // the next edit makes a second write: revision 2.
    m_fixture->run(0.6);
    QTRY_COMPARE(store.limitsInForce().flightHeight, 20.0);
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) { s.flightHeight = 27; }));
    m_fixture->run(0.6);
    QTRY_COMPARE(store.limitsInForce().flightHeight, 27.0);
    QCOMPARE(revision(), 2);
}

void StoreLimitsTest::aChangeMadeElsewhereIsReadAtTheNextPoll()
{
    startLinked();
    AppStore &store = m_fixture->store();
    // Sent by the test's own client, so the store can learn of it only from the revision in the
    // polled state, which goes from 0 to 1.
    const SafetySettings elsewhere = with({}, [](SafetySettings &s) {
        s.returnBattery = 45;
        s.alertPeople = {{u"garden"_s, true}};
    });
    QCOMPARE(m_http
                 ->send("PUT"_ba, m_server->url(settingsPath), Json::encode(elsewhere),
                       "application/json"_ba)
                 .status,
             200);
    QSignalSpy limits(&store, &AppStore::limitsChanged);
    // Within a second of ticks: one poll sees the new revision and the settings are read.
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(store.limitsInForce(), elsewhere);
    QCOMPARE(store.state().settingsRevision, 1);
    QVERIFY(!limits.isEmpty());
}

void StoreLimitsTest::aRefusedEditSpringsBackWithCorvanesSentence()
{
    startLinked();
    AppStore &store = m_fixture->store();
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) { s.maxWindKmh = 50; }));
    QCOMPARE(store.limitsShown().maxWindKmh, 50.0);
    m_fixture->run(0.5);
    QTRY_VERIFY(store.limitsRefusal());
    QCOMPARE(store.limitsRefusal()->sentence,
             u"max_wind_kmh: 50 is above the highest allowed, 38."_s);
    QCOMPARE(store.limitsRefusal()->sent.maxWindKmh, 50.0);
    // With the refused edit dropped, the limits shown fall back to those in force, here still the
    // defaults. The refusal keeps the value sent, so the app can name it.
    QCOMPARE(store.limitsShown(), SafetySettings());
    QCOMPARE(store.limitsInForce(), SafetySettings());
    QCOMPARE(revision(), 0);

    // The next edit starts afresh.
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) { s.maxWindKmh = 25; }));
    // The refusal is cleared as soon as a new edit is made, before anything is sent.
    QVERIFY(!store.limitsRefusal());
}

void StoreLimitsTest::neverTwoWritesAreUnderWayAndTheNewestWins()
{
    ScriptedHttpServer server;
    LiveState state = LiveState::initial();
    // The revision stays at 4 throughout, so after the first read no poll gives a reason to fetch
    // the settings again; the count of GET requests is checked for that at the end.
    state.settingsRevision = 4;
    server.setAnswer(answer(Json::encode(state, JsonForm::wire)));
    const QByteArray settings = "/api/app/v1/settings"_ba;
    // An answer set for a path serves both GET and PUT there, while the state requests go on
    // getting the general one.
    server.setAnswer(settings, answer(Json::encode(SafetySettings())));
    m_fixture->pairWith(pairingWith(server.certificate()));
    AppStore &store = m_fixture->makeStore();
    link(store, server.port());
    QVERIFY(linkedAndRead(*m_fixture));
    QCOMPARE(requestsFor(server, "GET", settings), 1);

    // Every write now takes 800 ms to be answered, and is answered with what it sent.
    const SafetySettings first = with({}, [](SafetySettings &s) { s.flightHeight = 20; });
    const SafetySettings second = with({}, [](SafetySettings &s) { s.flightHeight = 26; });
    server.setAnswer(settings, answer(Json::encode(first), 800));
    store.editLimits(first);
    m_fixture->run(0.5);
    QTRY_COMPARE(requestsFor(server, "PUT", settings), 1);
    store.editLimits(second);
    // The second edit has settled by now, yet it must wait for the first answer. The real wait
    // lets a second PUT, if one were sent, show up at the server, and is short beside the 800 ms
    // delay.
    m_fixture->run(0.6);
    QTest::qWait(200);
    QCOMPARE(requestsFor(server, "PUT", settings), 1);
    QCOMPARE(store.limitsShown(), second);

    // The first answer is in force; the newest edit goes out at the next tick after it.
    server.setAnswer(settings, answer(Json::encode(second)));
    QTRY_COMPARE(store.limitsInForce(), first);
    // The answer to the first write must not replace the newer edit on show: 20 m is in force
    // while 26 m is shown.
    QCOMPARE(store.limitsShown(), second);
    m_fixture->tickAfter(0.05);
    QTRY_COMPARE(requestsFor(server, "PUT", settings), 2);
    QCOMPARE(Json::decodeSafetySettings(lastBodyOf(server, "PUT")).value(), second);
    QTRY_COMPARE(store.limitsInForce(), second);
    QCOMPARE(store.limitsShown(), second);
    // A state of the revision already read is not read again.
    QCOMPARE(requestsFor(server, "GET", settings), 1);
}

void StoreLimitsTest::whileCorvaneCannotBeReachedTheLimitsCannotBeEdited()
{
    quint16 port = 0;
    {
        // Lives just long enough to be given a free port; once it is destroyed nothing listens
        // there and the connection fails.
        ScriptedHttpServer gone;
        port = gone.port();
    }
    m_fixture->pairWithAServerNowhere();
    AppStore &store = m_fixture->makeStore();
    link(store, port);
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
    QVERIFY(!store.limitsEditable());
    const SafetySettings before = store.limitsShown();
    // The edit is dropped: it is not shown, and after the time a write would take it has not
    // landed in the local settings either.
    store.editLimits(with(before, [](SafetySettings &s) { s.flightHeight = 29; }));
    QCOMPARE(store.limitsShown(), before);
    m_fixture->run(0.6);
    QCOMPARE(store.settings().flightHeight, Settings().flightHeight);
}

void StoreLimitsTest::armingFromTheAppReachesCorvane()
{
    startLinked();
    AppStore &store = m_fixture->store();
    QVERIFY(store.state().armed);
    store.setArmed(false);
    // Asks the server first, then the store. The fixture's clock is not moved here, so the store
    // must take in the new state without another tick.
    QTRY_VERIFY(!fetchLiveState(*m_http, *m_server).armed);
    QTRY_VERIFY(!store.state().armed);
    QCOMPARE(newestNotice(store), u"System disarmed \u2014 detections will be logged only"_s);
    store.setArmed(true);
    QTRY_VERIFY(store.state().armed);
    QCOMPARE(newestNotice(store), u"System armed"_s);
}

void StoreLimitsTest::noAlertComesFromACameraSwitchedOffInTheApp()
{
    startLinked();
    AppStore &store = m_fixture->store();
    // Unknown faces and people have separate switches for a camera; with both off, the alert is
    // held back whichever of them the scenario falls under.
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) {
        s.alertUnknownFaces[u"driveway"_s] = false;
        s.alertPeople[u"driveway"_s] = false;
    }));
    m_fixture->run(0.5);
    // A camera missing from the map counts as true here, so the wait ends only when the server
    // holds an explicit false. A trigger sent earlier would be judged by the old limits.
    QTRY_COMPARE(kept().alertUnknownFaces.value(u"driveway"_s, true), false);

    post(triggerPath, R"({"scenario":"driveway"})"_ba);
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(newestNotice(store), u"Logged \u2014 alerts off for this camera"_s);
    QCOMPARE(store.state().phase, Phase::docked);
    QCOMPARE(history().first().outcome, Outcome::alertsOff);

    // Another camera still alerts.
    post(triggerPath, R"({"scenario":"garden"})"_ba);
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(store.state().phase, Phase::awaitingApproval);
}

void StoreLimitsTest::noLaunchAboveTheWindLimitSetInTheApp()
{
    startLinked();
    AppStore &store = m_fixture->store();
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) {
        s.maxWindKmh = 15;
        s.approvalSeconds = 45;
    }));
    m_fixture->run(0.5);
    QTRY_COMPARE(store.limitsInForce().maxWindKmh, 15.0);

    post(u"/api/sim/v1/wind", R"({"wind_kmh":20})"_ba);
    post(triggerPath, R"({"scenario":"front"})"_ba);
    // Read straight after the trigger, without a tick: the server has judged the wind, 20 against
    // a limit of 15, by the time it answers.
    QCOMPARE(history().first().outcome, Outcome::windTooHigh);

    // Under the limit the alert is raised, and waits as long as the app said.
    post(u"/api/sim/v1/wind", R"({"wind_kmh":10})"_ba);
    post(triggerPath, R"({"scenario":"front"})"_ba);
    const LiveState alert = fetchLiveState(*m_http, *m_server);
    QCOMPARE(alert.phase, Phase::awaitingApproval);
    // Both times come from the same state of the server, so the difference is exactly the 45 s set
    // above, however long the request took.
    QCOMPARE(alert.missionStart->secsTo(*alert.approvalDeadline), 45);
}

void StoreLimitsTest::theFlightKeepsTheHeightSetInTheApp()
{
    startLinked({u"--speed"_s, u"20"_s});
    AppStore &store = m_fixture->store();
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) {
        s.flightHeight = 25;
        s.minimumHeight = 12;
    }));
    m_fixture->run(0.5);
    QTRY_COMPARE(store.limitsInForce().flightHeight, 25.0);

    post(triggerPath, R"({"scenario":"garden"})"_ba);
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(store.state().phase, Phase::awaitingApproval);
    store.send(Command::approve);
    const QDeadlineTimer limit(missionMs);
    LiveState flying;
    // Asks the server every 20 ms rather than the store, which learns nothing without ticks; at
    // --speed 20 a phase is soon over. The limit ends the loop if the drone never gets there, and
    // the check below then fails.
    do {
        QTest::qWait(20);
        flying = fetchLiveState(*m_http, *m_server);
    } while (flying.phase != Phase::following && !limit.hasExpired());
    QCOMPARE(flying.phase, Phase::following);
    QCOMPARE(flying.drone.altitude, 25.0);
    QVERIFY(std::any_of(flying.notices.begin(), flying.notices.end(), [](const Notice &n) {
        return n.text == u"Airborne at 25 m \u2014 heading to the visitor"_s;
    }));

    // A new floor above the flight height lifts the drone to it.
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) {
        s.flightHeight = 14;
        s.minimumHeight = 18;
    }));
    m_fixture->run(0.5);
    QTRY_COMPARE(store.limitsInForce().minimumHeight, 18.0);
    // The minimum outranks the flight height: with 14 and 18 set, a drone that was flying at 25 m
    // settles at 18 m, not 14.
    QTRY_COMPARE_WITH_TIMEOUT(fetchLiveState(*m_http, *m_server).drone.altitude, 18.0, missionMs);
}

void StoreLimitsTest::theDroneComesHomeAtTheBatterySetInTheApp()
{
    startLinked({u"--speed"_s, u"20"_s});
    AppStore &store = m_fixture->store();
    store.editLimits(with(store.limitsShown(), [](SafetySettings &s) { s.returnBattery = 50; }));
    m_fixture->run(0.5);
    QTRY_COMPARE(store.limitsInForce().returnBattery, 50.0);

    // One point above the limit of 50, so the alert can still lead to a flight, which soon drains
    // the battery below it.
    post(u"/api/sim/v1/battery", R"({"battery":51})"_ba);
    post(triggerPath, R"({"scenario":"driveway"})"_ba);
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(store.state().phase, Phase::awaitingApproval);
    store.send(Command::approve);
    // The mission enters the history when it is over, so the first record means that the drone's
    // flight has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!history().isEmpty(), missionMs);
    const MissionRecord mission = history().first();
    QCOMPARE(mission.outcome, Outcome::lowBattery);
    QVERIFY(std::any_of(mission.notices.begin(), mission.notices.end(), [](const Notice &n) {
        return n.text == u"Battery below 50% \u2014 coming home"_s;
    }));
}

// No window is needed, but the event loop is, so the tests run under a QCoreApplication. The class
// is defined in a .cpp file, which is why its moc output has to be included after it.
QTEST_GUILESS_MAIN(StoreLimitsTest)
#include "tst_store_limits.moc"
