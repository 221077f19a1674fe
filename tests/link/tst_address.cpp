/*
 * Checks how the link turns a host and a port into the https address its requests go to, and what
 * happens when they cannot form one. Some tests ask Link::base directly; others call fetchState
 * and send with the same settings and watch both the completions and the requests that reach a
 * scripted server. One server serves the whole class, so tests that look at its requests first
 * note how many it already holds.
 */
#include "CallLog.h"
#include "ScriptedHttpServer.h"
#include "TestPairing.h"
#include "link/Link.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class LinkAddressTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void baseIsBuiltFromHostAndPort_data();
    void baseIsBuiltFromHostAndPort();
    void hostOrPortThatCannotFormAnAddressGiveNoBase_data();
    void hostOrPortThatCannotFormAnAddressGiveNoBase();
    void badAddressFailsTheFetchBeforeItReturns_data();
    void badAddressFailsTheFetchBeforeItReturns();
    void hostTextCanNeverRedirectARequestToAnotherPlaceOrPort_data();
    void hostTextCanNeverRedirectARequestToAnotherPlaceOrPort();
    void requestsGoToStateAndCommandUnderTheBase();

private:
    // The pairing carries the certificate of the running server, so initTestCase must have created
    // it before this is called.
    Pairing pinned() const { return pairingWith(m_server->certificate()); }

    std::unique_ptr<ScriptedHttpServer> m_server;
};

namespace {

// The port is a qint64, so values outside the range of a port reach the link unchanged instead of
// being cut to fit on the way.
Settings at(const QString &host, qint64 port)
{
    Settings settings;
    settings.linkMode = true;
    settings.host = host;
    settings.port = port;
    return settings;
}

} // namespace

void LinkAddressTest::initTestCase()
{
    // Made before the data functions run, because the rows of the redirect test are built from the
    // port this server listens on.
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->isListening());
}

void LinkAddressTest::baseIsBuiltFromHostAndPort_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<QString>("url");

    // Default-constructed settings tie the defaults themselves to the expected text: a changed
    // default host or port fails this row.
    const Settings defaults;
    QTest::newRow("default settings")
        << defaults.host << defaults.port << u"https://corvane.local:8765/api/app/v1/"_s;
    QTest::newRow("IPv4") << u"192.168.1.20"_s << qint64(80)
                          << u"https://192.168.1.20:80/api/app/v1/"_s;
    QTest::newRow("lowest port") << u"drone"_s << qint64(1) << u"https://drone:1/api/app/v1/"_s;
    QTest::newRow("highest port") << u"drone"_s << qint64(65535)
                                  << u"https://drone:65535/api/app/v1/"_s;
    QTest::newRow("fully qualified with final dot")
        << u"corvane.example.org."_s << qint64(8765)
        << u"https://corvane.example.org.:8765/api/app/v1/"_s;
    QTest::newRow("IPv6 in brackets")
        << u"[fd00::5]"_s << qint64(8765) << u"https://[fd00::5]:8765/api/app/v1/"_s;
    // The link has to add the brackets itself, since without them the colon before the port could
    // not be told from those of the address.
    QTest::newRow("bare IPv6") << u"fd00::5"_s << qint64(8765)
                               << u"https://[fd00::5]:8765/api/app/v1/"_s;
    // The umlaut is expected in its ASCII (Punycode) form, while the plain label "local" stays as
    // it is.
    QTest::newRow("international name")
        << u"büro.local"_s << qint64(8765) << u"https://xn--bro-hoa.local:8765/api/app/v1/"_s;
}

void LinkAddressTest::baseIsBuiltFromHostAndPort()
{
    QFETCH(QString, host);
    QFETCH(qint64, port);
    QFETCH(QString, url);

    const std::optional<QUrl> base = Link::base(at(host, port));
    QVERIFY(base);
    QCOMPARE(base->toString(), url);
}

void LinkAddressTest::hostOrPortThatCannotFormAnAddressGiveNoBase_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("port");

    QTest::newRow("space inside") << u"my host"_s << qint64(8765);
    // Spaces at either end are refused, not trimmed, so text pasted with a stray space gives no
    // base.
    QTest::newRow("leading space") << u" corvane.local"_s << qint64(8765);
    QTest::newRow("trailing space") << u"corvane.local "_s << qint64(8765);
    QTest::newRow("slash") << u"corvane.local/admin"_s << qint64(8765);
    QTest::newRow("question mark") << u"corvane.local?x="_s << qint64(8765);
    QTest::newRow("hash") << u"corvane.local#"_s << qint64(8765);
    QTest::newRow("at") << u"user@corvane.local"_s << qint64(8765);
    QTest::newRow("colon and port") << u"corvane.local:9000"_s << qint64(8765);
    QTest::newRow("percent escape") << u"corvane%2Elocal"_s << qint64(8765);
    QTest::newRow("empty") << QString() << qint64(8765);
    QTest::newRow("empty label") << u"corvane..local"_s << qint64(8765);
    QTest::newRow("label starting with hyphen") << u"-corvane.local"_s << qint64(8765);
    QTest::newRow("unclosed bracket") << u"[fd00::5"_s << qint64(8765);
    // Brackets are for IPv6 addresses; a name inside them is refused even though the name alone
    // would do.
    QTest::newRow("name in brackets") << u"[corvane.local]"_s << qint64(8765);
    QTest::newRow("port 0") << u"corvane.local"_s << qint64(0);
    QTest::newRow("port 65536") << u"corvane.local"_s << qint64(65536);
    QTest::newRow("port -1") << u"corvane.local"_s << qint64(-1);
    // This is 2^32 + 1, which becomes the valid port 1 when cut to 32 or 16 bits, so the range has
    // to be checked at full width.
    QTest::newRow("port far out of range") << u"corvane.local"_s << qint64(4294967297);
}

void LinkAddressTest::hostOrPortThatCannotFormAnAddressGiveNoBase()
{
    QFETCH(QString, host);
    QFETCH(qint64, port);

    QCOMPARE(Link::base(at(host, port)), std::nullopt);
}

void LinkAddressTest::badAddressFailsTheFetchBeforeItReturns_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<QString>("description");

    QTest::newRow("space") << u"my host"_s << qint64(8765)
                           << u"“my host” is not a valid server address."_s;
    QTest::newRow("empty") << QString() << qint64(8765) << u"No server address is set."_s;
    QTest::newRow("port") << u"corvane.local"_s << qint64(70000)
                          << u"70000 is not a valid port; use a number from 1 to 65535."_s;
    // Both parts are wrong here, and the message speaks of the host: it is judged before the port.
    QTest::newRow("host and port")
        << u"a/b"_s << qint64(0) << u"“a/b” is not a valid server address."_s;
}

void LinkAddressTest::badAddressFailsTheFetchBeforeItReturns()
{
    QFETCH(QString, host);
    QFETCH(qint64, port);
    QFETCH(QString, description);

    auto log = std::make_shared<CallLog>();
    std::optional<Link::StateResult> result;
    Link::fetchState(at(host, port), pinned(), [log, &result](Link::StateResult r) {
        log->note();
        result = std::move(r);
    });
    // No event loop has run since the call, so a count of 1 proves that the completion came from
    // inside fetchState. It also makes the dereference of result below valid.
    QCOMPARE(log->calls, 1);
    QVERIFY(log->allOnMainThread);
    const auto *error = std::get_if<Link::Error>(&*result);
    QVERIFY(error);
    QCOMPARE(error->kind, Link::Error::Kind::badAddress);
    QCOMPARE(error->description, description);

    // Lets the event loop run, so that a second, queued completion would be counted.
    QTest::qWait(50);
    QCOMPARE(log->calls, 1);
}

void LinkAddressTest::hostTextCanNeverRedirectARequestToAnotherPlaceOrPort_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("port");

    // Each of these, pasted into "https://{host}:{port}/api/app/v1/" and parsed, reaches the
    // test server: with a user part, or with a port and path of the host's choosing.
    const QString port = QString::number(m_server->port());
    QTest::newRow("user part") << u"user@127.0.0.1"_s << qint64(m_server->port());
    QTest::newRow("own port and path, rest a fragment")
        << u"127.0.0.1:"_s + port + u"/elsewhere#"_s << qint64(8765);
    QTest::newRow("own port and path, rest a query")
        << u"127.0.0.1:"_s + port + u"/elsewhere?"_s << qint64(8765);
}

void LinkAddressTest::hostTextCanNeverRedirectARequestToAnotherPlaceOrPort()
{
    QFETCH(QString, host);
    QFETCH(qint64, port);

    // The server keeps the requests of earlier tests and rows, so the check at the end is for no
    // growth, not for an empty list.
    const qsizetype before = m_server->requests().size();
    auto fetched = std::make_shared<CallLog>();
    Link::fetchState(at(host, port), pinned(), [fetched](Link::StateResult result) {
        fetched->note();
        QVERIFY(std::holds_alternative<Link::Error>(result));
        QCOMPARE(std::get<Link::Error>(result).kind, Link::Error::Kind::badAddress);
    });
    QCOMPARE(fetched->calls, 1);

    auto sent = std::make_shared<CallLog>();
    // Unlike a fetch, a command with a bad address is dropped without its completion being called:
    // the count is still 0 after the wait.
    Link::send(Command::land, u"M-1"_s, at(host, port), pinned(), [sent] { sent->note(); });
    QTest::qWait(300);
    QCOMPARE(sent->calls, 0);
    QCOMPARE(m_server->requests().size(), before);
}

void LinkAddressTest::requestsGoToStateAndCommandUnderTheBase()
{
    m_server->setAnswer({.status = 200, .headers = {}, .body = "{}"_ba});
    const Settings settings = at(m_server->host(), m_server->port());
    const qsizetype before = m_server->requests().size();

    auto log = std::make_shared<CallLog>();
    Link::fetchState(settings, pinned(), [log](const Link::StateResult &) { log->note(); });
    // Waiting for the fetch before sending fixes the order of the two requests, which the indexes
    // below rely on. The body "{}" is no valid state, but the completion here counts calls and
    // ignores the result.
    QTRY_COMPARE(log->calls, 1);
    Link::send(Command::hold, std::nullopt, settings, pinned(), [log] { log->note(); });
    QTRY_COMPARE(log->calls, 2);

    const QList<ScriptedHttpServer::Request> requests = m_server->requests().mid(before);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].method, "GET"_ba);
    QCOMPARE(requests[0].path, "/api/app/v1/state"_ba);
    QCOMPARE(requests[1].method, "POST"_ba);
    QCOMPARE(requests[1].path, "/api/app/v1/command"_ba);
}

QTEST_GUILESS_MAIN(LinkAddressTest)
#include "tst_address.moc"
