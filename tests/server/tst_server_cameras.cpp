/*
 * Takes the site's cameras offline and online over the simulation API and checks what that does to
 * sightings. Each test, and each data row, has its own server, on which every camera starts
 * online. The first tests look at the request itself: which bodies are accepted, and that a
 * refused one changes nothing. The later ones send a camera request and then a trigger, in that
 * order, and read the state to see whether an alert came of it. A trigger for an offline camera is
 * still answered with 200, so only the state, and the history, tell the two cases apart.
 */
#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerState.h"
#include "model/JsonCoding.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView cameraPath = u"/api/sim/v1/camera";
constexpr QStringView triggerPath = u"/api/sim/v1/trigger";
constexpr QStringView historyPath = u"/api/sim/v1/history";

// The ids of the site's cameras that are offline, in the site's order.
QStringList offlineIds(const LiveState &state)
{
    QStringList ids;
    for (const CameraInfo &camera : state.site.cameras) {
        if (!camera.online)
            ids.append(camera.id);
    }
    return ids;
}

// The id goes in without JSON escaping, so it must not contain quotes or backslashes. Both values
// are filled in by one arg() call, so a %2 inside the id would not be replaced.
QByteArray cameraBody(const QString &id, bool online)
{
    return u"{\"id\":\"%1\",\"online\":%2}"_s.arg(id, online ? u"true"_s : u"false"_s).toUtf8();
}

} // namespace

class tst_server_cameras : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<HttpClient> m_http;

    LiveState state() { return fetchLiveState(*m_http, *m_server); }

    // For steps where only the status matters; tests that need the body or the error call the
    // client directly.
    int post(QStringView path, const QByteArray &body)
    {
        return m_http->post(m_server->url(path), body).status;
    }

private Q_SLOTS:
    // Also runs before every data row, so a camera taken offline in one row is online again in the
    // next.
    void init()
    {
        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http = std::make_unique<HttpClient>(*m_server);
    }

    void cleanup()
    {
        // The client was built from the server, so it is let go before the server ends.
        m_http.reset();
        m_server.reset();
    }

    // The offline column lists the cameras that must be offline afterwards, and is empty for each
    // refused row. 404 means a proper request for a camera the site does not have; 400 means a
    // member is missing or has the wrong type, or the JSON is unusable.
    void cameraRequestsAnswerByTheirBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("offline");

        const QByteArray json = "application/json"_ba;
        QTest::newRow("garden offline")
            << R"({"id":"garden","online":false})"_ba << json << 200 << QStringList{u"garden"_s};
        QTest::newRow("driveway offline") << R"({"online":false,"id":"driveway"})"_ba << json << 200
                                          << QStringList{u"driveway"_s};
        // Repeating the present setting is no error.
        QTest::newRow("online camera told it is online")
            << R"({"id":"front","online":true})"_ba << json << 200 << QStringList();
        QTest::newRow("other members are ignored")
            << R"({"id":"front","online":false,"reason":"unplugged"})"_ba << json << 200
            << QStringList{u"front"_s};
        QTest::newRow("unknown id")
            << R"({"id":"pool","online":false})"_ba << json << 404 << QStringList();
        // Ids are compared exactly, including case, and the display name in the next row does not
        // count as an id.
        QTest::newRow("id in another case")
            << R"({"id":"Garden","online":false})"_ba << json << 404 << QStringList();
        QTest::newRow("name instead of id")
            << R"({"id":"East garden","online":false})"_ba << json << 404 << QStringList();
        // An empty string is still a string, so it is looked up like any other id and not found:
        // 404, not 400.
        QTest::newRow("empty id") << R"({"id":"","online":false})"_ba << json << 404
                                  << QStringList();
        QTest::newRow("id a number")
            << R"({"id":3,"online":false})"_ba << json << 400 << QStringList();
        QTest::newRow("id missing") << R"({"online":false})"_ba << json << 400 << QStringList();
        QTest::newRow("online as text")
            << R"({"id":"garden","online":"false"})"_ba << json << 400 << QStringList();
        QTest::newRow("online as number")
            << R"({"id":"garden","online":0})"_ba << json << 400 << QStringList();
        QTest::newRow("online null")
            << R"({"id":"garden","online":null})"_ba << json << 400 << QStringList();
        QTest::newRow("online missing") << R"({"id":"garden"})"_ba << json << 400 << QStringList();
        QTest::newRow("array") << R"(["garden",false])"_ba << json << 400 << QStringList();
        QTest::newRow("broken JSON") << R"({"id":"garden",)"_ba << json << 400 << QStringList();
        QTest::newRow("empty body") << QByteArray() << json << 400 << QStringList();
        // The same body takes the garden camera offline when sent as JSON, so only the content
        // type is at fault.
        QTest::newRow("sent as plain text") << R"({"id":"garden","online":false})"_ba
                                            << "text/plain"_ba << 415 << QStringList();
        QTest::newRow("sent as a form")
            << R"({"id":"garden","online":false})"_ba
            << "application/x-www-form-urlencoded"_ba << 415 << QStringList();
    }

    void cameraRequestsAnswerByTheirBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QStringList, offline);

        const HttpReply reply = m_http->post(m_server->url(cameraPath), body, contentType);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("Content-Type"), "application/json"_ba);
        if (status == 200) {
            // A successful answer carries the new state itself, which must already show the
            // change.
            const Decoded<LiveState> answered = Json::decodeLiveState(reply.body, JsonForm::wire);
            QVERIFY(answered);
            QCOMPARE(offlineIds(answered.value()), offline);
        } else {
            // A refusal must explain itself in one line that ends in a full stop.
            QVERIFY2(QRegularExpression(u"^[^\n]+\\.$"_s).match(reply.error()).hasMatch(),
                     qPrintable(reply.error()));
        }
        // Reads the state separately as well, to show that the change was kept, or that a refusal
        // changed nothing.
        const LiveState after = state();
        QCOMPARE(offlineIds(after), offline);
        QCOMPARE(after.phase, Phase::docked);
        // Unlike arming, switching a camera is not logged as a notice.
        QVERIFY(after.notices.isEmpty());
    }

    void unknownCameraIsAnsweredWithTheSitesIds()
    {
        const HttpReply reply =
            m_http->post(m_server->url(cameraPath), cameraBody(u"pool"_s, false));
        QCOMPARE(reply.status, 404);
        // The ids come from the same demo site the server runs, so a camera added there is
        // expected in the message without a change here.
        for (const CameraInfo &camera : Site::demo().cameras)
            QVERIFY2(reply.error().contains(camera.id), qPrintable(reply.error()));
    }

    void offlineCameraSpotsNobody()
    {
        QCOMPARE(post(cameraPath, cameraBody(u"garden"_s, false)), 200);
        // The scenario is valid, so the trigger succeeds even though the camera cannot see anyone.
        const HttpReply reply =
            m_http->post(m_server->url(triggerPath), R"({"scenario":"garden"})"_ba);
        QCOMPARE(reply.status, 200);
        const Decoded<LiveState> answered = Json::decodeLiveState(reply.body, JsonForm::wire);
        QVERIFY(answered);
        // Checks the trigger's own answer and a later read alike, so an alert that showed in only
        // one of them would be noticed.
        for (const LiveState &seen : {answered.value(), state()}) {
            QCOMPARE(seen.phase, Phase::docked);
            QVERIFY(!seen.missionId);
            QVERIFY(!seen.visitor);
            QVERIFY(seen.notices.isEmpty());
        }
        // No mission may be recorded either. The comparison is on the exact bytes of an empty
        // list.
        QCOMPARE(m_http->get(m_server->url(historyPath)).body, "[]"_ba);
    }

    // Guards against one offline camera silencing the whole site: garden is off, and driveway must
    // still raise the alert.
    void otherCamerasStillSpotWhileOneIsOffline()
    {
        QCOMPARE(post(cameraPath, cameraBody(u"garden"_s, false)), 200);
        QCOMPARE(post(triggerPath, R"({"scenario":"driveway"})"_ba), 200);
        const LiveState alert = state();
        QCOMPARE(alert.phase, Phase::awaitingApproval);
        // visitor is optional and is dereferenced here without a check of its own; the phase check
        // before it ends the test if there was no alert.
        QCOMPARE(alert.visitor->cameraId, u"driveway"_s);
    }

    // Sends the same trigger twice, with only the camera's setting changed in between, so the
    // setting alone explains the different outcome.
    void cameraBackOnlineSpotsAgain()
    {
        QCOMPARE(post(cameraPath, cameraBody(u"front"_s, false)), 200);
        QCOMPARE(post(triggerPath, R"({"scenario":"front"})"_ba), 200);
        // Must still be docked here, or the alert below could stem from the first trigger.
        QCOMPARE(state().phase, Phase::docked);

        QCOMPARE(post(cameraPath, cameraBody(u"front"_s, true)), 200);
        QCOMPARE(post(triggerPath, R"({"scenario":"front"})"_ba), 200);
        const LiveState alert = state();
        QCOMPARE(alert.phase, Phase::awaitingApproval);
        QCOMPARE(alert.notices.front().text, u"Front lawn camera: someone you don't know"_s);
        // The camera must also be listed as online again, not merely able to spot someone.
        QVERIFY(offlineIds(alert).isEmpty());
    }
};

// No GUI is needed, so this runs without a display.
QTEST_GUILESS_MAIN(tst_server_cameras)
#include "tst_server_cameras.moc"
