/*
 * Links a store to a scripted server on loopback that answers state requests with endless, falsely
 * sized or dripping bodies, and checks that polling fails with the right sentence, keeps its pace
 * and leaves the state alone. Data rows supply an answer and its expected status; the test then
 * moves the fixture's clock and the event loop together while the server's signal records when
 * requests arrive. The same server must connect the store once its answer turns good. A further
 * test sends a valid state with an overlong trail and expects the newest points.
 */
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "StoreFixture.h"
#include "model/JsonCoding.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = ScriptedHttpServer::Answer;

// How long each server is watched; every hostile answer fails within 2 s, so this is room for
// three polls at least.
constexpr int watchMs = 7000;
// Half a second more than the 2 s after which a slow answer is given up, so the next request must
// follow a failed one promptly.
constexpr qint64 widestGapMs = 2500;

void link(AppStore &store, quint16 port)
{
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
}

QByteArray stateDocument(const LiveState &state)
{
    return Json::encode(state, JsonForm::wire);
}

// Ticks in step with real time, so that the fixture's clock keeps pace with the replies, until
// the condition holds or the time is up.
template <typename Condition>
void tickUntil(StoreFixture &f, int ms, Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        f.tickAfter(0.05);
        // Runs the event loop, so that requests and replies move on between two ticks.
        QTest::qWait(50);
    }
}

// The moments, from the start of the watch, at which the server read a state request.
QList<qint64> pollTimes(ScriptedHttpServer &server, StoreFixture &f)
{
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    const QMetaObject::Connection watching =
        QObject::connect(&server, &ScriptedHttpServer::requestReceived, &server,
                         [&] { times.append(clock.elapsed()); });
    tickUntil(f, watchMs, [] { return false; });
    // The lambda refers to two locals of this function, and the server outlives them and takes
    // more requests later, so the connection must end here.
    QObject::disconnect(watching);
    return times;
}

qint64 widestGap(const QList<qint64> &times)
{
    // Fewer than two polls give 0, which would pass as a perfect pace; the caller therefore checks
    // the count first.
    qint64 widest = 0;
    for (qsizetype i = 1; i < times.size(); ++i)
        widest = std::max(widest, times[i] - times[i - 1]);
    return widest;
}

} // namespace

class StoreHostileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyHostileAnswerFailsItsPollAndPollingKeepsItsPace_data();
    void everyHostileAnswerFailsItsPollAndPollingKeepsItsPace();
    void aStateWithAHundredThousandPointTrailKeepsTheNewestThousand();
};

void StoreHostileTest::everyHostileAnswerFailsItsPollAndPollingKeepsItsPace_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("status");

    const QByteArray valid = stateDocument(LiveState::initial());
    const QString tooLarge =
        u"Can't reach corvane \u2014 The server's answer was larger than 4 MB."_s;
    QTest::newRow("endless chunks of 1 MB") << Answer{.status = 200,
                                                      .headers = {},
                                                      .body = QByteArray(1024 * 1024, ' '),
                                                      .mode = Answer::Mode::endless}
                                            << tooLarge;
    // The body is a small valid state, so the announced length alone must bring the sentence about
    // size.
    QTest::newRow("a length of 10 GB")
        << Answer{.status = 200, .headers = {{"Content-Length", "10000000000"}}, .body = valid}
        << tooLarge;
    // Each pause is shorter than 2 s, so a limit on silence would never strike; the 2 s must cover
    // the whole answer.
    QTest::newRow("a byte every 1.5 s")
        << Answer{.status = 200,
                  .headers = {},
                  .body = valid,
                  .mode = Answer::Mode::trickle,
                  .trickleMs = 1500}
        << u"Can't reach corvane \u2014 The server did not answer within 2 seconds."_s;
}

void StoreHostileTest::everyHostileAnswerFailsItsPollAndPollingKeepsItsPace()
{
    QFETCH(Answer, answer);
    QFETCH(QString, status);

    ScriptedHttpServer server;
    QVERIFY(server.isListening());
    server.setAnswer(answer);
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    const LiveState before = store.state();
    link(store, server.port());

    const QList<qint64> times = pollTimes(server, f);
    QVERIFY2(times.size() >= 3, qPrintable(QString::number(times.size())));
    QVERIFY2(widestGap(times) <= widestGapMs, qPrintable(QString::number(widestGap(times))));
    QCOMPARE(store.linkStatus().text(), status);
    QCOMPARE(store.state(), before);

    // Nothing of the hostile answers lingers: a good one is read at the next poll.
    server.setAnswer({.status = 200, .headers = {}, .body = stateDocument(LiveState::initial())});
    const auto connected = [&] { return store.linkStatus().kind() == LinkStatus::Kind::connected; };
    tickUntil(f, 5000, connected);
    QVERIFY(connected());
}

void StoreHostileTest::aStateWithAHundredThousandPointTrailKeepsTheNewestThousand()
{
    LiveState sent = LiveState::initial();
    sent.phase = Phase::following;
    // Each point is distinct, so the comparison shows exactly which ones were kept: the last 1000
    // run from (200, 247) at i = 99000 to (399, 249) at i = 99999.
    for (int i = 0; i < 100'000; ++i)
        sent.drone.trail.append({double(i % 400), double(i / 400)});
    ScriptedHttpServer server;
    QVERIFY(server.isListening());
    server.setAnswer({.status = 200, .headers = {}, .body = stateDocument(sent)});
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    link(store, server.port());

    f.tickAfter(0.5);
    QTRY_COMPARE_WITH_TIMEOUT(store.state().phase, Phase::following, 5000);
    QCOMPARE(store.linkStatus().kind(), LinkStatus::Kind::connected);
    QCOMPARE(store.state().drone.trail, sent.drone.trail.last(1000));
}

QTEST_GUILESS_MAIN(StoreHostileTest)
#include "tst_store_hostile.moc"
