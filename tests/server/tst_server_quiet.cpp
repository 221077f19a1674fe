// corvane-server holds alerts back as its settings say, on the wall clock of its machine
// whatever its speed: a snoozed camera's sighting is logged and the snooze resumes by itself, a
// schedule saved inside one of its periods arms at once, and across a restart an arming by
// hand holds until the schedule's next edge, and no longer.

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerState.h"
#include "model/JsonCoding.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView settingsPath = u"/api/app/v1/settings";
constexpr QStringView commandPath = u"/api/app/v1/command";
constexpr QStringView triggerPath = u"/api/sim/v1/trigger";
constexpr QStringView batteryPath = u"/api/sim/v1/battery";
constexpr QStringView historyPath = u"/api/sim/v1/history";
// Long enough for a loaded machine; the waits end as soon as what they wait for is there.
constexpr int patienceMs = 20000;

const QList<Weekday> everyDay{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu,
                              Weekday::fri, Weekday::sat, Weekday::sun};

QTime localMinute(const QDateTime &moment)
{
    const QTime time = moment.toLocalTime().time();
    return QTime(time.hour(), time.minute());
}

// Every day, from `from` to `to` of the local clock.
QList<ArmPeriod> daily(const QDateTime &from, const QDateTime &to)
{
    return {ArmPeriod{everyDay, localMinute(from), localMinute(to)}};
}

QByteArray commandBody(const QString &word)
{
    return QJsonDocument(QJsonObject{{u"command"_s, word},
                                     {u"mission_id"_s, u""_s},
                                     {u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}})
        .toJson(QJsonDocument::Compact);
}

QString newestNotice(const LiveState &state)
{
    return state.notices.isEmpty() ? QString() : state.notices.first().text;
}

} // namespace

class tst_server_quiet : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> m_server;
    std::optional<HttpClient> m_http;

    void start(const QStringList &options = {})
    {
        m_server = std::make_unique<ServerProcess>(options);
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http.emplace(*m_server);
    }

    LiveState state() { return fetchLiveState(*m_http, *m_server); }

    int put(const SafetySettings &settings)
    {
        return m_http
            ->send("PUT"_ba, m_server->url(settingsPath), Json::encode(settings),
                   "application/json"_ba)
            .status;
    }

    int post(QStringView path, const QByteArray &body)
    {
        return m_http->post(m_server->url(path), body).status;
    }

    QList<MissionRecord> history()
    {
        const HttpReply reply = m_http->get(m_server->url(historyPath));
        return reply.status == 200 ? Json::decodeHistory(reply.body).value()
                                   : QList<MissionRecord>();
    }

private Q_SLOTS:
    void cleanup() { m_server.reset(); }

    // At --speed 1000 a wall-clock second is a thousand simulated ones: the snooze would be
    // long over if it ran on the simulation's clock.
    void aSnoozeKeepsToTheWallClockAndResumesByItself()
    {
        start({u"--speed"_s, u"1000"_s});
        SafetySettings settings;
        const QDateTime until = QDateTime::currentDateTimeUtc().addSecs(6);
        settings.snoozedUntil.insert(u"front"_s, until);
        QCOMPARE(put(settings), 200);

        QCOMPARE(post(batteryPath, R"({"battery":10})"_ba), 200);
        // Charging on the pad at 0.04 % a simulated second: 40 points are 1,000 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(state().drone.battery > 50, patienceMs);
        QVERIFY(QDateTime::currentDateTimeUtc() < until);
        QCOMPARE(post(triggerPath, R"({"scenario":"front"})"_ba), 200);
        const QList<MissionRecord> logged = history();
        QCOMPARE(logged.size(), 1);
        QCOMPARE(rawValue(logged.first().outcome), u"Logged \u2014 camera snoozed");
        QCOMPARE(state().phase, Phase::docked);

        QTRY_COMPARE_WITH_TIMEOUT(newestNotice(state()), u"Front lawn camera alerts resumed"_s,
                                  patienceMs);
        QVERIFY(QDateTime::currentDateTimeUtc() >= until);
        QCOMPARE(post(triggerPath, R"({"scenario":"front"})"_ba), 200);
        QCOMPARE(state().phase, Phase::awaitingApproval);
    }

    void aScheduleSavedInsideAPeriodArmsAtOnceAndOneOutsideDisarms()
    {
        start();
        QCOMPARE(post(commandPath, commandBody(u"disarm"_s)), 200);
        const QDateTime now = QDateTime::currentDateTime();
        SafetySettings settings;
        settings.armSchedule = daily(now.addSecs(-3600), now.addSecs(2 * 3600));
        QCOMPARE(put(settings), 200);
        LiveState s = state();
        QVERIFY(s.armed);
        QCOMPARE(newestNotice(s), u"Armed by schedule"_s);
        QCOMPARE(s.notices.first().level, Notice::Level::good);

        settings.armSchedule = daily(now.addSecs(3600), now.addSecs(2 * 3600));
        QCOMPARE(put(settings), 200);
        s = state();
        QVERIFY(!s.armed);
        QCOMPARE(newestNotice(s), u"Disarmed by schedule"_s);
        QCOMPARE(post(triggerPath, R"({"scenario":"garden"})"_ba), 200);
        QCOMPARE(rawValue(history().first().outcome), u"Logged while disarmed");
    }

    void aRestartKeepsAnArmingByHandUntilTheNextEdge_data()
    {
        QTest::addColumn<int>("armedMinutesAgo");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("notice");
        // The schedule's period began an hour ago and lasts two more.
        QTest::newRow("disarmed by hand inside the period") << 30 << false << QString();
        QTest::newRow("disarmed by hand before the period began")
            << 90 << true << u"Armed by schedule"_s;
    }

    void aRestartKeepsAnArmingByHandUntilTheNextEdge()
    {
        QFETCH(int, armedMinutesAgo);
        QFETCH(bool, armed);
        QFETCH(QString, notice);
        const QDateTime now = QDateTime::currentDateTime();
        KeptSettings kept;
        kept.settings.armSchedule = daily(now.addSecs(-3600), now.addSecs(2 * 3600));
        kept.armed = false;
        kept.armedAt = now.toUTC().addSecs(-armedMinutesAgo * 60);
        QTemporaryDir data;
        QFile file(data.filePath(u"settings.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Json::encode(kept));
        file.close();

        start({u"--data"_s, data.path()});
        const LiveState s = state();
        QCOMPARE(s.armed, armed);
        QCOMPARE(newestNotice(s), notice);
        QFile again(data.filePath(u"settings.json"_s));
        QVERIFY(again.open(QIODevice::ReadOnly));
        const Decoded<KeptSettings> reread = Json::decodeKeptSettings(again.readAll());
        QVERIFY(reread.ok());
        QCOMPARE(reread.value().armed, armed);
        QVERIFY(reread.value().armedAt);
        QCOMPARE(*reread.value().armedAt > now.toUTC().addSecs(-60), armed);
    }
};

QTEST_GUILESS_MAIN(tst_server_quiet)
#include "tst_server_quiet.moc"
