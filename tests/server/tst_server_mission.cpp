/*
 * Plays simulated alerts on a real server, mostly faster than real time, and checks the live
 * state, the mission history and the dates it reports. A scenario starts either by a request to
 * the trigger path or by the --scenario option; the tests then read state and history through the
 * helpers, which make a new request at each call. Each test starts its own server, so no mission
 * carries over from one to the next. The date tests compare the server's times with this
 * computer's clock, so the moment at which each value is read matters.
 */
#include "HttpClient.h"
#include "ServerProcess.h"
#include "model/JsonCoding.h"
#include "model/Settings.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTest>
#include <QUuid>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView statePath = u"/api/app/v1/state";
// Lists missions once they have ended; one still running shows only in the state.
constexpr QStringView historyPath = u"/api/sim/v1/history";

// A whole driveway mission is a few minutes of simulated time; at --speed 20 it takes a few
// seconds, with plenty to spare on a loaded machine.
constexpr int missionMs = 90000;

// How often a test looks for a change of phase, and how long it waits for one.
constexpr int pollMs = 20;
// Has to cover the slowest case waited for: at speed 5, an approval window of one simulated minute
// lasts 60 / 5 = 12 s.
constexpr int phaseChangeMs = 30000;
// The server's dates are kept to the millisecond; both clocks are this computer's.
constexpr double roundingSeconds = 0.01;
// How far the server's present may trail the wall clock: its start-up, a tick, a request.
constexpr double serverLagSeconds = 1.0;

// Compares the whole text, not a part of it; an empty list gives false.
bool hasText(const QList<Notice> &notices, const QString &text)
{
    return std::any_of(notices.begin(), notices.end(),
                       [&](const Notice &n) { return n.text == text; });
}

} // namespace

// The helpers are plain private methods, since Qt Test would run them as tests if they were slots.
class tst_server_mission : public QObject {
    Q_OBJECT

private:
    // Empty when the body cannot be decoded. The HTTP status is not looked at, so an error reply
    // shows up here only through its body.
    std::optional<LiveState> state(const ServerProcess &server)
    {
        const Decoded<LiveState> decoded =
            Json::decodeLiveState(HttpClient(server).get(server.url(statePath)).body, JsonForm::wire);
        if (!decoded)
            return std::nullopt;
        return decoded.value();
    }

    // An empty list stands for no missions but also for a failed or undecodable reply. It is read
    // in the file form, where the state uses the wire form.
    QList<MissionRecord> history(const ServerProcess &server)
    {
        const HttpReply reply = HttpClient(server).get(server.url(historyPath));
        const Decoded<QList<MissionRecord>> decoded =
            Json::decodeHistory(reply.body, JsonForm::file);
        if (reply.status != 200 || !decoded)
            return {};
        return decoded.value();
    }

    // The wall time at which the server was first seen out of this phase; invalid when it was
    // still in it after the limit.
    QDateTime whenPhaseLeaves(const ServerProcess &server, Phase phase, int limitMs)
    {
        const QDeadlineTimer limit(limitMs);
        while (!limit.hasExpired()) {
            // A reply that cannot be decoded counts as no change, and the loop tries again. The
            // time is taken after the reply has arrived, so it trails the real change by up to a
            // poll and a request, which serverLagSeconds has to cover.
            const std::optional<LiveState> now = state(server);
            if (now && now->phase != phase)
                return QDateTime::currentDateTimeUtc();
            QTest::qWait(pollMs);
        }
        return {};
    }

private Q_SLOTS:
    // Follows one mission from the alert through the approval to its record. The id taken from the
    // alert ties the three together: it goes into the command and must come back in the history.
    void approvedDrivewayMissionPlaysToTheEndAndIsListed()
    {
        ServerProcess server({u"--speed"_s, u"20"_s});
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        QVERIFY(history(server).isEmpty());

        QCOMPARE(
            HttpClient(server).post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"driveway"})"_ba).status,
            200);
        const std::optional<LiveState> alert = state(server);
        QVERIFY(alert);
        QCOMPARE(alert->phase, Phase::awaitingApproval);
        QVERIFY(alert->missionId);
        const QByteArray approve =
            QJsonDocument(QJsonObject{{u"command"_s, u"approve"_s},
                                      {u"mission_id"_s, *alert->missionId},
                                      {u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}})
                .toJson(QJsonDocument::Compact);
        QCOMPARE(HttpClient(server).post(server.url(u"/api/app/v1/command"), approve).status, 200);

        // The mission is listed only when it is over, so a first entry in the history also tells
        // that it has finished.
        QTRY_VERIFY_WITH_TIMEOUT(!history(server).isEmpty(), missionMs);
        const QList<MissionRecord> missions = history(server);
        QCOMPARE(missions.size(), 1);
        const MissionRecord &mission = missions.front();
        QCOMPARE(mission.id, *alert->missionId);
        // Compares the stored text of the outcome rather than the enum value, so a change of that
        // wording fails here.
        QCOMPARE(rawValue(mission.outcome), u"Visitor left your grounds");
        QCOMPARE(mission.cameraId, u"driveway"_s);
        QVERIFY(!mission.demo);
        QVERIFY(!mission.dronePath.isEmpty());
        QVERIFY(mission.batteryUsed > 0);
        QVERIFY(hasText(mission.notices, u"You approved the launch"_s));
        QVERIFY(hasText(mission.notices, u"Visitor has left your grounds"_s));
        QVERIFY(mission.start < mission.end);

        const std::optional<LiveState> after = state(server);
        QVERIFY(after);
        QCOMPARE(after->phase, Phase::docked);
        QVERIFY(!after->missionId);
        // A gust in the last moments of the descent may set the drone down beside its pad.
        const QStringList landings{u"Landed and docked"_s,
                                   u"Landed away from the pad — please collect it"_s};
        // The newest notice comes first in the list, so the landing must be at the front.
        QVERIFY2(landings.contains(after->notices.front().text),
                 qPrintable(after->notices.front().text));
    }

    void detectionWhileDisarmedIsRecordedAtOnce()
    {
        ServerProcess server;
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        QCOMPARE(HttpClient(server).post(server.url(u"/api/sim/v1/armed"), R"({"armed":false})"_ba).status,
                 200);
        QCOMPARE(
            HttpClient(server).post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"garden"})"_ba).status,
            200);

        // Read straight after the trigger without waiting: the record must already exist when the
        // trigger request is answered. With the system disarmed there is no approval to wait for,
        // so the drone stays docked.
        const QList<MissionRecord> missions = history(server);
        QCOMPARE(missions.size(), 1);
        QCOMPARE(missions.front().outcome, Outcome::disarmed);
        QCOMPARE(missions.front().cameraName, u"East garden"_s);
        QCOMPARE(state(server)->phase, Phase::docked);
    }

    void startingScenarioIsPlayedAtOnce()
    {
        // The hour between plays keeps a second alert from arriving during the test. The state is
        // read without waiting, so the first alert must be there as soon as the server is up.
        ServerProcess server({u"--scenario"_s, u"garden"_s, u"--every"_s, u"3600"_s});
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        const std::optional<LiveState> alert = state(server);
        QVERIFY(alert);
        QCOMPARE(alert->phase, Phase::awaitingApproval);
        QCOMPARE(alert->visitor->cameraId, u"garden"_s);
        QCOMPARE(alert->notices.front().text, u"East garden camera: someone you don't know"_s);
    }

    void alertDatesAtHigherSpeedsAreWallTimes_data()
    {
        QTest::addColumn<double>("speed");
        QTest::newRow("five times") << 5.0;
        QTest::newRow("twenty times") << 20.0;
    }

    // Simulated time runs `speed` times faster, but the dates sent out must be wall times, so that
    // a client can count down to them. The test checks this while the alert is open, then when it
    // expires, and last in the history.
    void alertDatesAtHigherSpeedsAreWallTimes()
    {
        QFETCH(double, speed);
        ServerProcess server({u"--speed"_s, QString::number(speed)});
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        QCOMPARE(
            HttpClient(server).post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"driveway"})"_ba).status,
            200);
        const std::optional<LiveState> alert = state(server);
        // Taken after the reply, so it is later than the server's own `now`. The checks below rely
        // on that order: less time is left at readAt than by the sender's clock.
        const QDateTime readAt = QDateTime::currentDateTimeUtc();
        QVERIFY(alert && alert->missionStart && alert->approvalDeadline);
        QCOMPARE(alert->phase, Phase::awaitingApproval);

        // The window is in simulated seconds, so a window of 60 at speed 20 lasts 3 s on the wall.
        // `left` must then lie between 2 s and 3.01 s.
        const double window = Settings().approvalSeconds / speed;
        const double left = double(readAt.msecsTo(*alert->approvalDeadline)) / 1000;
        QVERIFY2(left <= window + roundingSeconds && left >= window - serverLagSeconds,
                 qPrintable(u"%1 s left of a %2 s window"_s.arg(left).arg(window)));
        // The state says what its dates are measured against: the same clock, as it answered.
        QVERIFY(alert->now);
        QVERIFY(*alert->now <= readAt.addMSecs(qRound64(roundingSeconds * 1000)));
        QVERIFY(alert->now->msecsTo(readAt) <= qRound64(serverLagSeconds * 1000));
        const double leftBySender = double(alert->now->msecsTo(*alert->approvalDeadline)) / 1000;
        QVERIFY(leftBySender <= window + roundingSeconds && leftBySender >= left);
        QVERIFY(*alert->missionStart <= readAt.addMSecs(qRound64(roundingSeconds * 1000)));
        // No notice may lie in the future, as it would if it were dated by the faster simulated
        // clock.
        for (const Notice &notice : alert->notices)
            QVERIFY2(notice.time <= readAt.addMSecs(qRound64(roundingSeconds * 1000)),
                     qPrintable(notice.text));

        const QDateTime endedAt = whenPhaseLeaves(server, Phase::awaitingApproval, phaseChangeMs);
        QVERIFY(endedAt.isValid());
        // Positive when the phase ended after its deadline. It may be early by rounding only, and
        // late by no more than a second.
        const double lateBy = double(alert->approvalDeadline->msecsTo(endedAt)) / 1000;
        QVERIFY2(lateBy >= -roundingSeconds && lateBy <= serverLagSeconds,
                 qPrintable(u"ended %1 s after its deadline"_s.arg(lateBy)));

        // The history is in whole seconds, and on the same clock.
        const QList<MissionRecord> missions = history(server);
        QCOMPARE(missions.size(), 1);
        QCOMPARE(missions.front().outcome, Outcome::expired);
        // Dropping the fraction can move the end by almost a second, hence the allowance of one.
        QVERIFY(std::abs(missions.front().end.secsTo(*alert->approvalDeadline)) <= 1);
    }

    void scheduledScenarioPlaysAgainAfterEachInterval()
    {
        // Each alert expires unanswered after a simulated minute; the next play starts a new
        // mission, so the history grows by one record per expiry.
        ServerProcess server(
            {u"--speed"_s, u"100"_s, u"--scenario"_s, u"front"_s, u"--every"_s, u"10"_s});
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        // At speed 100 a simulated minute takes 0.6 s. "At least two" matters: another mission may
        // end between this request and the next, so only the first two entries are examined.
        QTRY_VERIFY_WITH_TIMEOUT(history(server).size() >= 2, missionMs);
        const QList<MissionRecord> missions = history(server);
        QCOMPARE(missions[0].outcome, Outcome::expired);
        QCOMPARE(missions[1].outcome, Outcome::expired);
        QVERIFY(missions[0].id != missions[1].id);
        // The newest mission is listed first, and the earlier one must have ended before the later
        // one began.
        QVERIFY(missions[1].end <= missions[0].start);
    }
};

QTEST_GUILESS_MAIN(tst_server_mission)
#include "tst_server_mission.moc"
