/*
 * Checks how the link fetches the live state: what it asks for, what it accepts, and which kind of
 * error and sentence each failure gives. A test scripts the server's answer, starts a fetch whose
 * outcome lands in a shared record, and spins the event loop until the completion has been
 * counted. Further tests hold the link to its limits of two seconds and 4 MiB, and look into the
 * shared network manager to see how much a reply took in and whether replies are deleted.
 */
#include "CallLog.h"
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "link/Link.h"
#include "link/LinkNetwork.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using Answer = ScriptedHttpServer::Answer;
using Kind = Link::Error::Kind;

namespace {

// What one fetch delivered, kept apart from the test's stack so that a late call is seen too.
struct Fetch {
    CallLog log;
    // Empty until the completion has run. The two accessors below read it without a check, so a
    // test first waits for a call in the log.
    std::optional<Link::StateResult> result;

    // Null when the fetch ended in an error, as error() is null when it delivered a state; after a
    // completion exactly one of the two is set.
    const Link::StateReply *reply() const { return std::get_if<Link::StateReply>(&*result); }
    const Link::Error *error() const { return std::get_if<Link::Error>(&*result); }
};

// The completion captures the record by value, so it lives as long as the link keeps the
// completion, even when the test returns early on a failed check. The pin is passed separately
// from the settings so that it can outlive the server.
std::shared_ptr<Fetch> startFetch(const Settings &settings, const QSslCertificate &pin)
{
    auto fetch = std::make_shared<Fetch>();
    Link::fetchState(settings, pairingWith(pin), [fetch](Link::StateResult result) {
        fetch->log.note();
        fetch->result = std::move(result);
    });
    return fetch;
}

// A state in mid-mission, so that a decoded copy has something in every part to get wrong.
LiveState followingState()
{
    LiveState state = LiveState::initial();
    state.phase = Phase::following;
    state.missionId = u"M-42"_s;
    // A text with a final Z parses as UTC, so the moment does not depend on the machine's time
    // zone.
    state.missionStart = QDateTime::fromString(u"2024-06-10T05:12:00Z"_s, Qt::ISODate);
    state.windKmh = 12.5;
    state.drone.trail = {{74, 70.5}, {70, 64}};
    return state;
}

// The bytes a server would send for this state. Scripting answers with the link's own encoder
// keeps the test in step with the format.
QByteArray wire(const LiveState &state)
{
    return Json::encode(state, JsonForm::wire);
}

// 4194304 bytes, the largest answer that is still read; the error text calls it 4 MB.
constexpr qint64 stateLimitBytes = 4 * 1024 * 1024;
// What Qt may hand the link in one piece beyond what the link has already taken.
constexpr qint64 pieceBytes = 64 * 1024;

// A valid state, padded with the white space JSON allows after it to exactly this size.
QByteArray stateOfSize(qint64 size)
{
    // The size asked for must be at least the length of the encoded state. If that were 1000
    // bytes, the 4 MiB body would end in 4193304 spaces.
    QByteArray body = wire(followingState());
    body.append(size - body.size(), ' ');
    return body;
}

// The one reply under way; none when there are more or none.
QNetworkReply *onlyReply()
{
    // The manager is the parent of the replies it makes, so they can be found among its children.
    // A finished reply counts until its deferred deletion has run, so a leftover from an earlier
    // fetch gives null here.
    const QList<QNetworkReply *> replies = LinkNetwork::manager().findChildren<QNetworkReply *>();
    return replies.size() == 1 ? replies.front() : nullptr;
}

// The most bytes the reply has taken in at any one time, kept apart from the test's stack.
std::shared_ptr<qint64> watchReceived(QNetworkReply &reply)
{
    auto most = std::make_shared<qint64>(0);
    // The reply is also the context of the connection, which therefore ends with it, while the
    // shared figure stays readable afterwards.
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &reply,
                     [most](qint64 received, qint64) { *most = std::max(*most, received); });
    return most;
}

// The wire form of the state with one member changed; an undefined value removes it.
QByteArray wireWith(const QString &key, const QJsonValue &value)
{
    // Changes one member of an otherwise valid state, so a decoding error can come from that
    // member alone.
    QJsonObject object = QJsonDocument::fromJson(wire(followingState())).object();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Needed for a column that holds a list of headers. The comma-free alias matters, since a macro
// would split its argument at a bare comma.
Q_DECLARE_METATYPE(QList<ScriptedHttpServer::Header>)

class LinkStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void validStateIsDeliveredOnceWithTheVersionHeader_data();
    void validStateIsDeliveredOnceWithTheVersionHeader();
    void statusOtherThan200FailsEvenWithAValidState_data();
    void statusOtherThan200FailsEvenWithAValidState();
    void bodyThatIsNotAStateFailsWithTheReason_data();
    void bodyThatIsNotAStateFailsWithTheReason();
    void somethingElseAnsweringIsNotCorvane_data();
    void somethingElseAnsweringIsNotCorvane();
    void serverThatNeverAnswersFailsAfterAboutTwoSecondsAsATimeOut();
    void answerIsReadUpToFourMegabytesAndAbortedPastThem_data();
    void answerIsReadUpToFourMegabytesAndAbortedPastThem();
    void answerTrickledByteByByteFailsAtTheTwoSecondDeadline();
    void connectionClosedMidBodyFailsAsATransportError();
    void refusedConnectionFailsWithTheNetworkErrorAsASentence();
    void everyReplyIsDeletedAfterItsCompletion();
    void informationalAnswersArePassedOver_data();
    void informationalAnswersArePassedOver();
    void anAnswerInAnotherCodingIsRefusedForWhatItIs_data();
    void anAnswerInAnotherCodingIsRefusedForWhatItIs();

private:
    Settings linkedToServer() const;

    std::unique_ptr<ScriptedHttpServer> m_server;
};

void LinkStateTest::init()
{
    // Each row gets its own server, so request counts can be compared with absolute numbers.
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->isListening());
}

void LinkStateTest::cleanup()
{
    m_server.reset();
}

Settings LinkStateTest::linkedToServer() const
{
    // Describes the server now running. A test that stops the server has to take these settings
    // first.
    Settings settings;
    settings.linkMode = true;
    settings.host = m_server->host();
    settings.port = m_server->port();
    return settings;
}

void LinkStateTest::validStateIsDeliveredOnceWithTheVersionHeader_data()
{
    QTest::addColumn<QList<ScriptedHttpServer::Header>>("headers");
    QTest::addColumn<QString>("version");

    QTest::newRow("as named") << QList<ScriptedHttpServer::Header>{{"X-Corvane-Version", "2.4.1"}}
                              << u"2.4.1"_s;
    // Header names are case-insensitive in HTTP, so the version must be found however the server
    // spells the name.
    QTest::newRow("lower case") << QList<ScriptedHttpServer::Header>{{"x-corvane-version", "2.4.1"}}
                                << u"2.4.1"_s;
    QTest::newRow("upper case") << QList<ScriptedHttpServer::Header>{{"X-CORVANE-VERSION", "3.0"}}
                                << u"3.0"_s;
    // A valid state without the version header is still accepted, with an empty version. The
    // header starts to matter when the body is not a state.
    QTest::newRow("absent") << QList<ScriptedHttpServer::Header>{} << QString();
}

void LinkStateTest::validStateIsDeliveredOnceWithTheVersionHeader()
{
    QFETCH(QList<ScriptedHttpServer::Header>, headers);
    QFETCH(QString, version);

    // QFETCH made a local copy, so adding to it leaves the row's data alone.
    headers.append(ScriptedHttpServer::Header("Content-Type", "application/json"));
    m_server->setAnswer({.status = 200, .headers = headers, .body = wire(followingState())});

    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    // A fetch with a good address does not complete from inside the call, whereas a bad address
    // does.
    QCOMPARE(fetch->log.calls, 0);
    QTRY_COMPARE(fetch->log.calls, 1);
    QVERIFY(fetch->log.allOnMainThread);
    QVERIFY(fetch->reply());
    QCOMPARE(fetch->reply()->state, followingState());
    QCOMPARE(fetch->reply()->version, version);

    QCOMPARE(m_server->requests().size(), 1);
    const ScriptedHttpServer::Request request = m_server->requests().front();
    QCOMPARE(request.method, "GET"_ba);
    QCOMPARE(request.path, "/api/app/v1/state"_ba);
    QVERIFY(request.body.isEmpty());
    // The state is small: it is asked for as it is, so the bytes counted are the bytes sent.
    QCOMPARE(request.header("Accept-Encoding"), "identity"_ba);

    // Gives a second completion time to arrive before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(fetch->log.calls, 1);
}

void LinkStateTest::statusOtherThan200FailsEvenWithAValidState_data()
{
    // The body is a valid state in all rows, so the status is the sole ground for refusal, even
    // for 201 and 204 from the success range. A 404 is missing here because it gives another kind
    // of error, tested further down.
    QTest::addColumn<int>("status");

    QTest::newRow("201") << 201;
    QTest::newRow("204") << 204;
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void LinkStateTest::statusOtherThan200FailsEvenWithAValidState()
{
    QFETCH(int, status);

    m_server->setAnswer({.status = status,
                         .headers = {{"X-Corvane-Version", "2.4.1"}},
                         .body = wire(followingState())});
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    QTRY_COMPARE(fetch->log.calls, 1);
    QVERIFY(fetch->log.allOnMainThread);
    QVERIFY(fetch->error());
    QCOMPARE(fetch->error()->kind, Kind::badResponse);
    QCOMPARE(fetch->error()->description, u"The server answered with status %1."_s.arg(status));
}

void LinkStateTest::bodyThatIsNotAStateFailsWithTheReason_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("description");

    const QString cannotRead = u"The server sent a state Corvane can't read: "_s;
    // An empty body has its own kind and sentence: it counts as a bad answer, not as a failure to
    // decode.
    QTest::newRow("empty") << QByteArray() << Kind::badResponse
                           << u"The server answered without a state."_s;
    QTest::newRow("garbage") << "<html>It works!</html>"_ba << Kind::decoding
                             << cannotRead + u"not valid JSON (illegal value at byte 1)."_s;
    QTest::newRow("not an object")
        << "[]"_ba << Kind::decoding << cannotRead + u"expected an object."_s;
    // An undefined value makes wireWith drop the key, so the message has to name the missing
    // member.
    QTest::newRow("wind missing") << wireWith(u"wind_kmh"_s, QJsonValue::Undefined)
                                  << Kind::decoding
                                  << cannotRead + u"wind_kmh: required key is missing."_s;
    // The member is present and a string, but its value is no known phase; the message quotes it.
    QTest::newRow("unknown phase") << wireWith(u"phase"_s, u"hovering"_s) << Kind::decoding
                                   << cannotRead + u"phase: unknown value \"hovering\"."_s;
}

void LinkStateTest::bodyThatIsNotAStateFailsWithTheReason()
{
    QFETCH(QByteArray, body);
    QFETCH(Kind, kind);
    QFETCH(QString, description);

    // From corvane, which names its version in every answer.
    m_server->setAnswer({.status = 200, .headers = {{"X-Corvane-Version", "1.0.0"}}, .body = body});
    // With the version header in the answer, an unreadable body is blamed on the state. The same
    // web page without the header is reported as coming from something else, as the next test
    // shows.
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    QTRY_COMPARE(fetch->log.calls, 1);
    QVERIFY(fetch->error());
    QCOMPARE(fetch->error()->kind, kind);
    QCOMPARE(fetch->error()->description, description);
}

void LinkStateTest::somethingElseAnsweringIsNotCorvane_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<ScriptedHttpServer::Header>>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("why");

    const QList<ScriptedHttpServer::Header> corvane{{"X-Corvane-Version", "1.0.0"}};
    QTest::newRow("no state resource") << 404 << QList<ScriptedHttpServer::Header>()
                                       << "<html>Not Found</html>"_ba << u"status 404"_s;
    // The 404 outweighs both the version header and a valid state in the body.
    QTest::newRow("no state resource, even with a version")
        << 404 << corvane << wire(followingState()) << u"status 404"_s;
    QTest::newRow("a web page") << 200 << QList<ScriptedHttpServer::Header>()
                                << "<html>It works!</html>"_ba << u"its answer is not a state"_s;
    // Well-formed JSON is not enough: without the version header, an object that does not decode
    // as a state is treated like a web page.
    QTest::newRow("other JSON") << 200 << QList<ScriptedHttpServer::Header>()
                                << R"({"status": "ok"})"_ba << u"its answer is not a state"_s;
    QTest::newRow("nothing") << 200 << QList<ScriptedHttpServer::Header>() << QByteArray()
                             << u"its answer holds no state"_s;
}

void LinkStateTest::somethingElseAnsweringIsNotCorvane()
{
    QFETCH(int, status);
    QFETCH(QList<ScriptedHttpServer::Header>, headers);
    QFETCH(QByteArray, body);
    QFETCH(QString, why);

    m_server->setAnswer({.status = status, .headers = headers, .body = body});
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    QTRY_COMPARE(fetch->log.calls, 1);
    QVERIFY(fetch->error());
    // These failures have a kind of their own, and the sentence names host and port, so the user
    // can see which address was answered by the wrong program.
    QCOMPARE(fetch->error()->kind, Kind::notCorvane);
    QCOMPARE(
        fetch->error()->description,
        u"Something at 127.0.0.1:%1 answered, but it isn't corvane (%2)."_s.arg(m_server->port())
            .arg(why));
}

void LinkStateTest::serverThatNeverAnswersFailsAfterAboutTwoSecondsAsATimeOut()
{
    // The connection is accepted but no answer comes, so nothing except the link's own deadline
    // ends the fetch.
    m_server->setAnswer({.status = 200, .headers = {}, .body = {}, .mode = Answer::Mode::silent});
    QElapsedTimer clock;
    clock.start();
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    // Ten seconds lie above the upper bound checked below, so a late end is still measured and its
    // figure reported.
    QTRY_COMPARE_WITH_TIMEOUT(fetch->log.calls, 1, 10000);
    const qint64 elapsedMs = clock.elapsed();

    // A wide window round two seconds: the lower bound rules out a failure for another cause, the
    // upper one leaves room for a slow machine.
    QVERIFY2(elapsedMs >= 1500 && elapsedMs <= 6000, qPrintable(QString::number(elapsedMs)));
    QVERIFY(fetch->log.allOnMainThread);
    QVERIFY(fetch->error());
    QCOMPARE(fetch->error()->kind, Kind::transport);
    QCOMPARE(fetch->error()->description, u"The server did not answer within 2 seconds."_s);

    QTest::qWait(200);
    QCOMPARE(fetch->log.calls, 1);
}

void LinkStateTest::answerIsReadUpToFourMegabytesAndAbortedPastThem_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("read");

    // The limit itself is still allowed, and the state must decode in spite of the long run of
    // spaces after it.
    QTest::newRow("exactly 4 MiB")
        << Answer{.status = 200, .headers = {}, .body = stateOfSize(stateLimitBytes)} << true;
    QTest::newRow("one byte more")
        << Answer{.status = 200, .headers = {}, .body = stateOfSize(stateLimitBytes + 1)} << false;
    // The body is a small, valid state, so it is the announced 4194305 bytes that must lead to the
    // refusal.
    QTest::newRow("announced length")
        << Answer{.status = 200,
                  .headers = {{"Content-Length", QByteArray::number(stateLimitBytes + 1)}},
                  .body = wire(followingState())}
        << false;
    // Four chunks make exactly the limit and the fifth goes past it. No end ever comes, so the
    // link has to count while it receives.
    QTest::newRow("endless chunks of 1 MB") << Answer{.status = 200,
                                                      .headers = {},
                                                      .body = QByteArray(1024 * 1024, ' '),
                                                      .mode = Answer::Mode::endless}
                                            << false;
}

void LinkStateTest::answerIsReadUpToFourMegabytesAndAbortedPastThem()
{
    QFETCH(Answer, answer);
    QFETCH(bool, read);

    m_server->setAnswer(answer);
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    // Taken straight after the start, before the event loop runs, so that no progress is missed.
    // The pointer is not used after the wait below, because the reply may be deleted by then.
    QNetworkReply *reply = onlyReply();
    QVERIFY(reply);
    const auto received = watchReceived(*reply);
    QTRY_COMPARE_WITH_TIMEOUT(fetch->log.calls, 1, 10000);
    QVERIFY(fetch->log.allOnMainThread);
    if (read) {
        QVERIFY(fetch->reply());
        QCOMPARE(fetch->reply()->state, followingState());
    } else {
        // An answer that is too large is a bad response with its own sentence, which tells it
        // apart from one that ran out of time.
        QVERIFY(fetch->error());
        QCOMPARE(fetch->error()->kind, Kind::badResponse);
        QCOMPARE(fetch->error()->description, u"The server's answer was larger than 4 MB."_s);
    }
    // At most 4194304 + 65536 = 4259840 bytes may have come in. This shows that the transfer was
    // stopped, and not read to its end and refused afterwards.
    QVERIFY2(*received <= stateLimitBytes + pieceBytes, qPrintable(QString::number(*received)));

    QTest::qWait(100);
    QCOMPARE(fetch->log.calls, 1);
}

void LinkStateTest::answerTrickledByteByByteFailsAtTheTwoSecondDeadline()
{
    // Every byte comes well within the two seconds, so only a deadline for the whole answer
    // ends a request that would otherwise take most of an hour.
    m_server->setAnswer({.status = 200,
                         .headers = {},
                         .body = wire(followingState()),
                         .mode = Answer::Mode::trickle,
                         .trickleMs = 300});
    QElapsedTimer clock;
    clock.start();
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    QTRY_COMPARE_WITH_TIMEOUT(fetch->log.calls, 1, 10000);
    const qint64 elapsedMs = clock.elapsed();

    // The same window as for the silent server: the bytes that keep coming must not push the
    // deadline back.
    QVERIFY2(elapsedMs >= 1500 && elapsedMs <= 6000, qPrintable(QString::number(elapsedMs)));
    QVERIFY(fetch->error());
    QCOMPARE(fetch->error()->kind, Kind::transport);
    // The sentence is that of a server that sent nothing, although part of the answer had arrived.
    QCOMPARE(fetch->error()->description, u"The server did not answer within 2 seconds."_s);

    QTest::qWait(200);
    QCOMPARE(fetch->log.calls, 1);
}

void LinkStateTest::connectionClosedMidBodyFailsAsATransportError()
{
    m_server->setAnswer({.status = 200,
                         .headers = {{"X-Corvane-Version", "2.4.1"}},
                         .body = wire(followingState()),
                         .mode = Answer::Mode::closeMidBody});
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    QTRY_COMPARE(fetch->log.calls, 1);
    QVERIFY(fetch->error());
    // The 200 and the version header arrived, yet the failure belongs to the connection: a partial
    // body is not judged as a state.
    QCOMPARE(fetch->error()->kind, Kind::transport);
    QCOMPARE(fetch->error()->description, u"Connection closed."_s);
}

void LinkStateTest::refusedConnectionFailsWithTheNetworkErrorAsASentence()
{
    // Settings and certificate are copied out first, because both are read from the server that is
    // about to go.
    const Settings settings = linkedToServer();
    const QSslCertificate pin = m_server->certificate();
    // Destroying the server closes its port, so the connection is refused at once. The reset in
    // cleanup then finds an empty pointer, which does no harm.
    m_server.reset();

    const auto fetch = startFetch(settings, pin);
    QTRY_COMPARE(fetch->log.calls, 1);
    QVERIFY(fetch->error());
    QCOMPARE(fetch->error()->kind, Kind::transport);
    QCOMPARE(fetch->error()->description, u"Connection refused."_s);
}

void LinkStateTest::everyReplyIsDeletedAfterItsCompletion()
{
    m_server->setAnswer({.status = 200, .headers = {}, .body = wire(followingState())});
    // Repeated so that replies left behind would pile up and be seen in the count. Each fetch is
    // finished before the next begins.
    for (int i = 0; i < 50; ++i) {
        const auto fetch = startFetch(linkedToServer(), m_server->certificate());
        QTRY_COMPARE(fetch->log.calls, 1);
    }
    // deleteLater posts an event that waits for control to return to the event loop; this delivers
    // those still pending, so that the count below sees true leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(LinkNetwork::manager().findChildren<QNetworkReply *>().size(), 0);
}

void LinkStateTest::informationalAnswersArePassedOver_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("failure");

    // Raw bytes sent before the real answer: a status line, one header and the blank line that
    // ends it, with no body.
    const QByteArray earlyHints =
        "HTTP/1.1 103 Early Hints\r\nLink: </plan.png>; rel=preload\r\n\r\n"_ba;
    const QList<ScriptedHttpServer::Header> versioned{{"X-Corvane-Version", "2.4.1"}};
    const QByteArray state = wire(followingState());
    QTest::newRow("103 Early Hints")
        << Answer{.status = 200, .headers = versioned, .body = state, .interim = earlyHints}
        << QString();
    // Two interim answers in a row, so passing over a single one is not enough.
    QTest::newRow("102 and 103") << Answer{.status = 200,
                                           .headers = versioned,
                                           .body = state,
                                           .interim =
                                               "HTTP/1.1 102 Processing\r\n\r\n"_ba + earlyHints}
                                 << QString();
    QTest::newRow("103 before chunks") << Answer{.status = 200,
                                                 .headers = versioned,
                                                 .body = state,
                                                 .mode = Answer::Mode::chunked,
                                                 .interim = earlyHints}
                                       << QString();
    // The status reported has to be that of the final answer, not the 103 before it.
    QTest::newRow("103 before a 503")
        << Answer{.status = 503, .headers = versioned, .body = state, .interim = earlyHints}
        << u"The server answered with status 503."_s;
    // Passing over the hint must not free the rest of the answer from the two-second deadline.
    QTest::newRow("103 before an answer that trickles")
        << Answer{.status = 200,
                  .headers = versioned,
                  .body = state,
                  .mode = Answer::Mode::trickle,
                  .trickleMs = 300,
                  .interim = earlyHints}
        << u"The server did not answer within 2 seconds."_s;
    // Each interim answer counts against the largest answer, so endless hints end too.
    QByteArray manyHints;
    // One such hint is 12324 bytes: 32 before the filling, 12288 of filling and 4 to end it.
    const QByteArray bigHint =
        "HTTP/1.1 103 Early Hints\r\nLink: " + QByteArray(12 * 1024, 'l') + "\r\n\r\n";
    // Stops after 341 hints, at 4202484 bytes, the first total past the limit. No single hint is
    // near it, so the sizes have to be added up.
    while (manyHints.size() <= stateLimitBytes)
        manyHints += bigHint;
    QTest::newRow("hints past 4 MB")
        << Answer{.status = 200, .headers = versioned, .body = state, .interim = manyHints}
        << u"The server's answer was larger than 4 MB."_s;
}

void LinkStateTest::informationalAnswersArePassedOver()
{
    QFETCH(Answer, answer);
    QFETCH(QString, failure);

    m_server->setAnswer(answer);
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    QTRY_COMPARE_WITH_TIMEOUT(fetch->log.calls, 1, 10000);
    QVERIFY(fetch->log.allOnMainThread);
    if (failure.isEmpty()) {
        // If an error came instead, its sentence is printed with the failed check; the accessor
        // returns null when there is none.
        QVERIFY2(fetch->reply(),
                 qPrintable(fetch->error() ? fetch->error()->description : QString()));
        QCOMPARE(fetch->reply()->state, followingState());
        QCOMPARE(fetch->reply()->version, u"2.4.1"_s);
    } else {
        QVERIFY(fetch->error());
        QCOMPARE(fetch->error()->description, failure);
    }
    // Qt's client takes the first interim answer for the last, so the link asks again.
    QTRY_COMPARE(m_server->requests().size(), 2);
    // The repeated request must ask for an unpacked answer as well, just like the first.
    QCOMPARE(m_server->requests().back().header("Accept-Encoding"), "identity"_ba);
    QTest::qWait(100);
    QCOMPARE(fetch->log.calls, 1);
}

void LinkStateTest::anAnswerInAnotherCodingIsRefusedForWhatItIs_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");

    const QByteArray state = wire(followingState());
    // 50 MB of zeros packed into some 50 KB: unpacked, it would run to the deadline.
    const QByteArray bomb = qCompress(QByteArray(50 * 1024 * 1024, '0'), 9);
    // No version header is sent in these rows, yet the failure is about the coding and not about
    // something that isn't corvane.
    QTest::newRow("gzip") << "gzip"_ba << qCompress(state)
                          << u"The server sent its answer encoded as gzip, not plain as asked."_s;
    QTest::newRow("a gzip bomb")
        << "gzip"_ba << bomb
        << u"The server sent its answer encoded as gzip, not plain as asked."_s;
    // The body is the plain state and would decode if the label were ignored, so the refusal goes
    // by the Content-Encoding header.
    QTest::newRow("br") << "br"_ba << state
                        << u"The server sent its answer encoded as br, not plain as asked."_s;
    // Naming the coding that was asked for is no reason to refuse; the empty failure text marks
    // this row as a success.
    QTest::newRow("identity") << "identity"_ba << state << QString();
}

void LinkStateTest::anAnswerInAnotherCodingIsRefusedForWhatItIs()
{
    QFETCH(QByteArray, coding);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);

    m_server->setAnswer({.status = 200, .headers = {{"Content-Encoding", coding}}, .body = body});
    const auto fetch = startFetch(linkedToServer(), m_server->certificate());
    // The wait is longer than the deadline, so an answer that was unpacked until time ran out
    // would end with the wrong sentence and fail the last check, not the wait.
    QTRY_COMPARE_WITH_TIMEOUT(fetch->log.calls, 1, 10000);
    if (failure.isEmpty()) {
        QVERIFY(fetch->reply());
        QCOMPARE(fetch->reply()->state, followingState());
        return;
    }
    QVERIFY(fetch->error());
    QCOMPARE(fetch->error()->kind, Kind::badResponse);
    QCOMPARE(fetch->error()->description, failure);
}

QTEST_GUILESS_MAIN(LinkStateTest)
#include "tst_state.moc"
