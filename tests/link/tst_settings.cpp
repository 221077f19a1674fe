// The settings resource as the link reads and writes it, against a scripted server.

#include "CallLog.h"
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "link/Link.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using Answer = ScriptedHttpServer::Answer;
using Kind = Link::Error::Kind;

// Lets Kind be a column type in the data tables. The macro has to stand at global scope, so it
// comes before the unnamed namespace opens.
Q_DECLARE_METATYPE(Kind)

namespace {

// What one request delivered. The completion shares ownership of it, so a call that comes after
// the test function has ended still writes to live memory.
struct Call {
    CallLog log;
    std::optional<Link::SettingsResult> result;

    // Reads the optional without a check, so the log must show a call first. A null pointer means
    // that the call delivered the other alternative.
    const SafetySettings *settings() const { return std::get_if<SafetySettings>(&*result); }
    const Link::Error *error() const { return std::get_if<Link::Error>(&*result); }
};

enum class Operation { read, write };

// Starts a read or a write and returns its record at once. The record is already filled when the
// link refuses the address, and otherwise fills once the event loop runs. A read ignores the
// limits.
std::shared_ptr<Call> start(Operation operation, const SafetySettings &limits, const Settings &link,
                            const Pairing &pairing)
{
    auto call = std::make_shared<Call>();
    auto done = [call](Link::SettingsResult result) {
        call->log.note();
        call->result = std::move(result);
    };
    if (operation == Operation::read)
        Link::fetchSettings(link, pairing, done);
    else
        Link::putSettings(limits, link, pairing, done);
    return call;
}

// Sets a few members and leaves the rest at their defaults. The half in the wind limit would be
// lost if the value passed through a whole number.
SafetySettings customised()
{
    SafetySettings s;
    s.flightHeight = 25;
    s.maxWindKmh = 20.5;
    s.alertPeople = {{u"garden"_s, true}};
    s.ntfyTopic = u"corvane-home"_s;
    return s;
}

} // namespace

// Placed after the unnamed namespace because the type is declared inside it and the macro needs
// global scope.
Q_DECLARE_METATYPE(Operation)

class LinkSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readingGetsTheResourceAndDecodesIt();
    void writingPutsTheWholeObjectAndTakesWhatWasKept();
    void answersThatAreNotSettingsFail_data();
    void answersThatAreNotSettingsFail();
    void noAddressFailsBeforeTheCallReturns_data();
    void noAddressFailsBeforeTheCallReturns();

private:
    Settings linkedToServer() const;
    Pairing pinned() const { return pairingWith(m_server->certificate()); }

    std::unique_ptr<ScriptedHttpServer> m_server;
};

void LinkSettingsTest::init()
{
    // A fresh server for each row, so requests().front() is the request that the test itself made.
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->isListening());
}

void LinkSettingsTest::cleanup()
{
    m_server.reset();
}

Settings LinkSettingsTest::linkedToServer() const
{
    Settings settings;
    settings.linkMode = true;
    // Host and port come from the running server, so this is called after init.
    settings.host = m_server->host();
    settings.port = m_server->port();
    return settings;
}

void LinkSettingsTest::readingGetsTheResourceAndDecodesIt()
{
    m_server->setAnswer({.status = 200, .headers = {}, .body = Json::encode(customised())});
    const auto call = start(Operation::read, {}, linkedToServer(), pinned());
    QTRY_COMPARE(call->log.calls, 1);
    QVERIFY(call->log.allOnMainThread);
    QVERIFY(call->settings());
    // The answer was made with Json::encode from the same settings, so equality shows that they
    // survive encoding, transfer and decoding.
    QCOMPARE(*call->settings(), customised());

    const ScriptedHttpServer::Request request = m_server->requests().front();
    QCOMPARE(request.method, "GET"_ba);
    QCOMPARE(request.path, "/api/app/v1/settings"_ba);
    QVERIFY(request.body.isEmpty());
}

void LinkSettingsTest::writingPutsTheWholeObjectAndTakesWhatWasKept()
{
    SafetySettings kept = customised();
    // The answer differs from what is sent in this one member. A link that handed back its own
    // copy after a 200 would return "corvane-home" and fail.
    kept.ntfyTopic = u"as-kept"_s;
    m_server->setAnswer({.status = 200, .headers = {}, .body = Json::encode(kept)});
    const auto call = start(Operation::write, customised(), linkedToServer(), pinned());
    QTRY_COMPARE(call->log.calls, 1);
    QVERIFY(call->settings());
    QCOMPARE(*call->settings(), kept);

    const ScriptedHttpServer::Request request = m_server->requests().front();
    QCOMPARE(request.method, "PUT"_ba);
    QCOMPARE(request.path, "/api/app/v1/settings"_ba);
    QCOMPARE(request.header("Content-Type"), "application/json"_ba);
    QCOMPARE(request.body, Json::encode(customised()));
    // All 13 members go out, not just the ones changed: a write replaces the whole resource.
    QCOMPARE(QJsonDocument::fromJson(request.body).object().size(), 13);
}

void LinkSettingsTest::answersThatAreNotSettingsFail_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("description");

    // The same body serves the 400 and the 500 row. With 400 its sentence becomes the error text;
    // with 500 it is ignored and the status is reported.
    const QByteArray refusal =
        R"({"error":"max_wind_kmh: 50 is above the highest allowed, 38."})"_ba;
    QTest::newRow("a refusal with its sentence")
        << Operation::write << Answer{.status = 400, .headers = {}, .body = refusal}
        << Kind::refused << u"max_wind_kmh: 50 is above the highest allowed, 38."_s;
    QTest::newRow("a 400 without a sentence")
        << Operation::write << Answer{.status = 400, .headers = {}, .body = "nope"_ba}
        << Kind::badResponse << u"The server answered with status 400."_s;
    // The body does carry an error sentence, but a 404 is still reported by its status: the
    // sentence is taken from a 400.
    QTest::newRow("an old server without the resource")
        << Operation::read
        << Answer{.status = 404, .headers = {}, .body = R"({"error":"There is no resource."})"_ba}
        << Kind::badResponse << u"The server answered with status 404."_s;
    QTest::newRow("a server error")
        << Operation::write << Answer{.status = 500, .headers = {}, .body = refusal}
        << Kind::badResponse << u"The server answered with status 500."_s;
    QTest::newRow("no body") << Operation::read << Answer{.status = 200, .headers = {}, .body = {}}
                             << Kind::badResponse << u"The server answered without its settings."_s;
    // Many keys are absent from this body, and the message names one of them, flight_height.
    QTest::newRow("a member missing")
        << Operation::read
        << Answer{.status = 200, .headers = {}, .body = R"({"tracking":"own"})"_ba}
        << Kind::decoding
        << u"The server sent settings Corvane can't read: flight_height: required key is missing."_s;
    // An empty description means that the text is not compared, so this row checks the kind alone.
    QTest::newRow("cut short") << Operation::read
                               << Answer{.status = 200,
                                         .headers = {},
                                         .body = Json::encode(customised()),
                                         .mode = Answer::Mode::closeMidBody}
                               << Kind::transport << QString();
}

void LinkSettingsTest::answersThatAreNotSettingsFail()
{
    QFETCH(Operation, operation);
    QFETCH(Answer, answer);
    QFETCH(Kind, kind);
    QFETCH(QString, description);

    m_server->setAnswer(answer);
    const auto call = start(operation, customised(), linkedToServer(), pinned());
    QTRY_COMPARE(call->log.calls, 1);
    QVERIFY(call->log.allOnMainThread);
    QVERIFY(call->error());
    QCOMPARE(call->error()->kind, kind);
    // Skipped for a row whose wording is left open.
    if (!description.isEmpty())
        QCOMPARE(call->error()->description, description);
    QTest::qWait(50);
    QCOMPARE(call->log.calls, 1);
}

void LinkSettingsTest::noAddressFailsBeforeTheCallReturns_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("read") << Operation::read;
    QTest::newRow("write") << Operation::write;
}

void LinkSettingsTest::noAddressFailsBeforeTheCallReturns()
{
    QFETCH(Operation, operation);
    Settings settings = linkedToServer();
    // The space spoils the host while the port stays that of the running server, so the host alone
    // is the cause of the failure.
    settings.host = u"corvane local"_s;
    const auto call = start(operation, customised(), settings, pinned());
    // Checked before the event loop runs: the completion came from inside the call. A write
    // reports a bad address this way just as a read does.
    QCOMPARE(call->log.calls, 1);
    QVERIFY(call->error());
    QCOMPARE(call->error()->kind, Kind::badAddress);
    QTest::qWait(50);
    QCOMPARE(call->log.calls, 1);
    // The refusal happens before any connection, so the server has seen nothing.
    QVERIFY(m_server->requests().isEmpty());
}

QTEST_MAIN(LinkSettingsTest)
#include "tst_settings.moc"
