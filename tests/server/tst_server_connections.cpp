/*
 * Starts a real server process for each test row and speaks to it through raw connections,
 * checking which requests are answered, with what status, and when the server ends the connection.
 * Data functions build the request bytes before a server exists; the test passes them through
 * RawConnection::forServer once its own server runs, writes them, and reads the answer. The later
 * tests leave well-formed HTTP aside and press on deadlines, on the number of connections and on
 * open descriptors. Many tests end with a request from a new HttpClient, to show that the server
 * still serves others after what the raw connection did.
 */
#include "HttpClient.h"
#include "RawConnection.h"
#include "ServerProcess.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used for the HttpClient requests only; the raw requests spell the same path out in their bytes,
// so a change of path has to be made in both.
constexpr QStringView statePath = u"/api/app/v1/state";
// The paired computer's token and this server's address, as every request the server answers
// must carry.
const QByteArray authorized =
    "Host: 127.0.0.1\r\nAuthorization: "_ba + RawConnection::anyAuthorization + "\r\n";
// `authorized` already ends its last field with a line break, so the one added here is the empty
// line that ends the head.
const QByteArray getState = "GET /api/app/v1/state HTTP/1.1\r\n" + authorized + "\r\n";

// A command the server runs whatever the phase, padded with spaces to `size` bytes.
QByteArray commandOfSize(qsizetype size)
{
    // JSON allows white space after the object, so the padding changes the size and not the
    // command. A `size` smaller than the object itself adds no padding, and the object comes back
    // whole, longer than asked.
    QByteArray body = "{\"command\":\"hold\",\"mission_id\":\"\",\"id\":\""_ba
                      + RawConnection::anyCommandId + "\"}";
    return body + QByteArray(size - body.size(), ' ');
}

// Adds no length or coding of its own: the caller states the framing in `fields`, which lets rows
// send framing that contradicts itself or the body. Each line in `fields` must end with "\r\n",
// since the empty line ending the head is put directly after it.
QByteArray postCommand(const QByteArray &fields, const QByteArray &body)
{
    return "POST /api/app/v1/command HTTP/1.1\r\n" + authorized
           + "Content-Type: application/json\r\n" + fields + "\r\n" + body;
}

// Sends the whole body as one chunk and then the closing chunk of size 0. The size is hexadecimal:
// 100 bytes become "64\r\n", the data and "\r\n0\r\n\r\n". The body must not be empty, as its own
// size line would then already end the request.
QByteArray chunked(const QByteArray &body)
{
    return QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
}

} // namespace

// Qt Test runs each private slot as a test; a slot with the same name plus "_data" runs first, and
// the test then runs once per row it added. Helpers therefore stay outside the slots section, or
// they would be run as tests too.
class tst_server_connections : public QObject {
    Q_OBJECT

private:
    // Returns a bool for the caller's QVERIFY, because a QVERIFY in here would only leave this
    // helper and let the test go on. The warning puts the server's own reason in the log, which
    // the failed QVERIFY alone would not show.
    static bool started(const ServerProcess &server)
    {
        if (!server.failure().isEmpty())
            qWarning("%s", qPrintable(server.failure()));
        return server.failure().isEmpty();
    }

private Q_SLOTS:
    void answerAndWhetherTheConnectionStays_data()
    {
        // QFETCH finds these columns by name and type, so both must match in the test below.
        // `closes` tells whether the server ends the connection after its answer.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");

        // The limit is inclusive: 65536 bytes (64 * 1024) are still accepted, and the next row's
        // single extra byte turns the answer into 413.
        QTest::newRow("body at the limit")
            << postCommand("Content-Length: 65536\r\n", commandOfSize(65536)) << 200 << false;
        QTest::newRow("body a byte over the limit")
            << postCommand("Content-Length: 65537\r\n", commandOfSize(65537)) << 413 << true;
        QTest::newRow("chunked body")
            << postCommand("Transfer-Encoding: chunked\r\n", chunked(commandOfSize(100))) << 200
            << false;
        // With two lengths that disagree, nobody can say where this request ends and the next
        // begins, so the connection cannot be kept.
        QTest::newRow("two lengths")
            << postCommand("Content-Length: 34\r\nContent-Length: 35\r\n", commandOfSize(35)) << 400
            << true;
        // This row and the next enclose the limit on the head: 30720 bytes of filler pass and
        // 40960 do not. The refused heads carry no token, and 431 is expected all the same.
        QTest::newRow("header fields just under the limit")
            << "GET /api/app/v1/state HTTP/1.1\r\n" + authorized + "X-Filler: "
                   + QByteArray(30 * 1024, 'f') + "\r\n\r\n"
            << 200 << false;
        QTest::newRow("header fields over the limit")
            << "GET /api/app/v1/state HTTP/1.1\r\nX-Filler: " + QByteArray(40 * 1024, 'f')
                   + "\r\n\r\n"
            << 431 << true;
        // The request line counts too: here the length is all in the path, with no header field at
        // all.
        QTest::newRow("request line over the limit")
            << "GET /" + QByteArray(40 * 1024, 'p') + " HTTP/1.1\r\n\r\n"
            << 431 << true;
        // An upgrade is refused outright rather than ignored and answered as a plain GET. The _ba
        // suffix applies to all the adjacent literals, which are joined first.
        QTest::newRow("websocket upgrade")
            << "GET /api/app/v1/state HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\n"
               "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n"_ba
            << 400 << true;
        QTest::newRow("h2c upgrade") << "GET /api/app/v1/state HTTP/1.1\r\nHost: x\r\n"
                                        "Connection: Upgrade, HTTP2-Settings\r\nUpgrade: h2c\r\n"
                                        "HTTP2-Settings: AAMAAABkAARAAAAAAAIAAAAA\r\n\r\n"_ba
                                     << 400 << true;
        // This row and the next three cover the defaults and their opposites: HTTP/1.1 stays open
        // unless asked to close, HTTP/1.0 closes unless asked to stay.
        QTest::newRow("HTTP/1.1") << getState << 200 << false;
        QTest::newRow("HTTP/1.1 asking to close")
            << "GET /api/app/v1/state HTTP/1.1\r\n" + authorized + "Connection: close\r\n\r\n" << 200
            << true;
        QTest::newRow("HTTP/1.0") << "GET /api/app/v1/state HTTP/1.0\r\n" + authorized + "\r\n"
                                  << 200 << true;
        QTest::newRow("HTTP/1.0 asking to stay")
            << "GET /api/app/v1/state HTTP/1.0\r\n" + authorized + "Connection: keep-alive\r\n\r\n"
            << 200 << false;
    }

    void answerAndWhetherTheConnectionStays()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(bool, closes);

        ServerProcess server;
        QVERIFY(started(server));
        RawConnection connection(server.port());
        QVERIFY(connection.isConnected());
        QVERIFY(connection.write(RawConnection::forServer(request, server)));
        const QByteArray answer = connection.readAnswer();
        QCOMPARE(RawConnection::status(answer), status);
        // The version macro has to be a string literal: it is joined with the empty literal beside
        // it, so that the _ba suffix makes one QByteArray of both. Refusals must carry this header
        // and the JSON type just as successes do.
        QCOMPARE(RawConnection::header(answer, "X-Corvane-Version"), CORVANE_VERSION ""_ba);
        QCOMPARE(RawConnection::header(answer, "Content-Type"), "application/json"_ba);
        // The header alone is not enough: the socket must really close.
        if (closes) {
            QCOMPARE(RawConnection::header(answer, "Connection").toLower(), "close"_ba);
            QVERIFY(connection.closedWithin(5000));
        } else {
            // A second request on the same connection proves more than an open socket. Had the
            // server left part of the first body unread, those bytes would be taken for the start
            // of this request and it would not get 200.
            QVERIFY(connection.write(RawConnection::forServer(getState, server)));
            QCOMPARE(RawConnection::status(connection.readAnswer()), 200);
        }
        QCOMPARE(HttpClient(server).get(server.url(statePath)).status, 200);
    }

    // The server's own framer and Qt's HTTP parser must read every head alike. They did not
    // read a folded "Transfer-Encoding": one took the request as ended, the other waited for
    // the 256 MB chunk it announced, until the idle time. Every such head is refused at once.
    void aHeadTwoReadersCouldTakeTwoWaysIsRefused_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");

        // Only the size line of a chunk, with no data after it: hexadecimal 10000000 is 268435456
        // bytes. A server that accepted the coding would wait for them and give no answer in time,
        // so a wrong reading shows up as a missing 400.
        const QByteArray hugeChunk = "10000000\r\n"_ba;
        QTest::newRow("folded transfer coding")
            << postCommand("Transfer-Encoding:\r\n chunked\r\n", hugeChunk) << 400;
        QTest::newRow("folded with a tab")
            << postCommand("Transfer-Encoding:\r\n\tchunked\r\n", hugeChunk) << 400;
        QTest::newRow("any folded field")
            << "GET /api/app/v1/state HTTP/1.1\r\nHost: x\r\nX-Note: one\r\n two\r\n\r\n"_ba << 400;
        // Both orders are tried, so that the refusal cannot depend on which of the two fields is
        // read first.
        QTest::newRow("a length and a coding")
            << postCommand("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", hugeChunk) << 400;
        QTest::newRow("a coding and a length")
            << postCommand("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", hugeChunk) << 400;
        // The coding has to be "chunked" and nothing else, even where the last coding in the list
        // is chunked.
        QTest::newRow("gzip before chunked")
            << postCommand("Transfer-Encoding: gzip, chunked\r\n", hugeChunk) << 400;
        QTest::newRow("chunked twice in one field")
            << postCommand("Transfer-Encoding: chunked, chunked\r\n", hugeChunk) << 400;
        QTest::newRow("chunked in two fields") << postCommand(
            "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", hugeChunk)
                                               << 400;
        // Catches a comparison that looks only at the beginning of the value.
        QTest::newRow("a coding that only begins with chunked")
            << postCommand("Transfer-Encoding: chunkedx\r\n", hugeChunk) << 400;
        QTest::newRow("identity") << postCommand("Transfer-Encoding: identity\r\n", {}) << 400;
        QTest::newRow("a space before the colon")
            << postCommand("Transfer-Encoding : chunked\r\n", hugeChunk) << 400;
        QTest::newRow("a line without a colon")
            << "GET /api/app/v1/state HTTP/1.1\r\nHost: x\r\nnonsense\r\n\r\n"_ba << 400;
        // The _ba literal keeps its full length, so the NUL and what follows it are sent. As a
        // plain C string it would end at the NUL, and the row would test a cut-off head instead.
        QTest::newRow("NUL in a value")
            << "GET /api/app/v1/state HTTP/1.1\r\nHost: x\0y\r\n\r\n"_ba << 400;
        QTest::newRow("escape in a value")
            << "GET /api/app/v1/state HTTP/1.1\r\nX-Note: \x1b[2J\r\n\r\n"_ba << 400;
        QTest::newRow("delete in a name")
            << "GET /api/app/v1/state HTTP/1.1\r\nX-\x7fNote: a\r\n\r\n"_ba << 400;
        QTest::newRow("a carriage return alone")
            << "GET /api/app/v1/state HTTP/1.1\r\nX-Note: a\rb\r\n\r\n"_ba << 400;
        QTest::newRow("NUL in the request line")
            << "GET /api/app/v1/state\0 HTTP/1.1\r\nHost: x\r\n\r\n"_ba << 400;
        // What HTTP allows stays allowed.
        QTest::newRow("chunked in capitals")
            << postCommand("Transfer-Encoding: CHUNKED\r\n", chunked(commandOfSize(100))) << 200;
        // A tab is refused only where it starts a line and so folds the field; inside a value it
        // is ordinary white space.
        QTest::newRow("a tab inside a value")
            << "GET /api/app/v1/state HTTP/1.1\r\n" + authorized + "X-Note: a\tb\r\n\r\n" << 200;
        QTest::newRow("bytes past ASCII in a value")
            << "GET /api/app/v1/state HTTP/1.1\r\n" + authorized + "X-Note: caf\xc3\xa9\r\n\r\n"
            << 200;
    }

    void aHeadTwoReadersCouldTakeTwoWaysIsRefused()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);

        ServerProcess server;
        QVERIFY(started(server));
        RawConnection connection(server.port());
        QVERIFY(connection.isConnected());
        QVERIFY(connection.write(RawConnection::forServer(head, server)));
        // Well within the time a request has, let alone the idle time.
        const QByteArray answer = connection.readAnswer(3000);
        QCOMPARE(RawConnection::status(answer), status);
        // A refused head leaves no known place for a next request to start, so the connection must
        // end. Rows expecting 200 are checked for their answer only.
        if (status == 400) {
            QCOMPARE(RawConnection::header(answer, "Connection").toLower(), "close"_ba);
            QVERIFY(connection.closedWithin(3000));
        }
        QCOMPARE(HttpClient(server).get(server.url(statePath)).status, 200);
    }

    // Before the limits, a body was read whole before it was refused: a client declaring
    // 512 MB held the connection until it had sent them, and the server held them all.
    void oversizedBodyIsRefusedBeforeItIsRead_data()
    {
        // `head` is sent once; `piece` is then sent again and again until the server answers.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");

        const QByteArray data(64 * 1024, 'a');
        QTest::newRow("declared length")
            << postCommand("Content-Length: 536870912\r\n", {}) << data;
        // Hexadecimal 10000 is 65536, the size of `data`, so each piece is one complete chunk. No
        // single chunk is over the body limit; only the sum is, from the second chunk on, so the
        // server has to keep a running total.
        QTest::newRow("chunks passing the limit")
            << postCommand("Transfer-Encoding: chunked\r\n", {}) << "10000\r\n" + data + "\r\n";
        // Hexadecimal 20000000 is 536870912 bytes. Here the size line alone tells that the body is
        // too large, and the pieces are plain data inside that one chunk.
        QTest::newRow("one enormous chunk")
            << postCommand("Transfer-Encoding: chunked\r\n", "20000000\r\n") << data;
    }

    void oversizedBodyIsRefusedBeforeItIsRead()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        // Far less than the body announced, far more than the server may hold of it.
        constexpr qint64 streamBytes = 32 * 1024 * 1024;
        // 16 MiB, half of what the test may stream: a server that kept the whole 32 MiB would go
        // past it.
        constexpr qint64 memoryGrowthKib = 16 * 1024;

        ServerProcess server;
        QVERIFY(started(server));
        // Peaks are compared, not current use, so memory taken and given back before the second
        // reading still counts.
        const qint64 peakBefore = server.peakMemoryKib();
        QVERIFY(peakBefore > 0);

        RawConnection connection(server.port());
        QVERIFY(connection.isConnected());
        QVERIFY(connection.write(RawConnection::forServer(head, server)));
        qint64 sent = 0;
        // Ends when an answer begins, when a write fails because the server may already have
        // closed, or after 512 pieces of 64 KiB. Only the last means that the server read on
        // without refusing, and the check after the loop fails on it.
        while (sent < streamBytes && !connection.hasAnswerBegun() && connection.write(piece))
            sent += piece.size();
        QVERIFY2(sent < streamBytes, "no answer while the body was still coming");

        const QByteArray answer = connection.readAnswer();
        QCOMPARE(RawConnection::status(answer), 413);
        QVERIFY(connection.closedWithin(5000));
        const qint64 growth = server.peakMemoryKib() - peakBefore;
        QVERIFY2(growth < memoryGrowthKib, qPrintable(u"grew by %1 KiB"_s.arg(growth)));
        QCOMPARE(HttpClient(server).get(server.url(statePath)).status, 200);
    }

    void slowClientIsClosedAfterItsDeadlineWhileAnotherIsAnswered_data()
    {
        // An empty `dribble` means that the client connects and never sends a byte.
        QTest::addColumn<QByteArray>("dribble");

        QTest::newRow("silent after connecting") << QByteArray();
        QTest::newRow("sending a byte at a time") << getState;
    }

    void slowClientIsClosedAfterItsDeadlineWhileAnotherIsAnswered()
    {
        QFETCH(QByteArray, dribble);
        // The same time as the "1" given to --request-timeout below, which is in seconds; change
        // both together.
        constexpr int requestMs = 1000;
        // Timers may fire a little early (coarse timers allow 5 %) and a loaded machine late.
        constexpr int earliestMs = 800;
        constexpr int latestMs = requestMs + 5000;
        // About ten bytes go out in a second while the request line alone has 32, so the request
        // is still incomplete at the deadline. Bytes that keep arriving must not put the deadline
        // off.
        constexpr int byteEveryMs = 100;

        ServerProcess server({u"--request-timeout"_s, u"1"_s});
        QVERIFY(started(server));
        QElapsedTimer clock;
        clock.start();
        RawConnection slow(server.port());
        QVERIFY(slow.isConnected());
        dribble = RawConnection::forServer(dribble, server);

        // Answered while the slow connection is still open, so one waiting client does not hold up
        // another.
        QCOMPARE(HttpClient(server).get(server.url(statePath)).status, 200);
        QVERIFY2(!slow.closedWithin(0), "closed before its deadline");

        // closedWithin both looks for the close and sets the pace, waiting up to 100 ms per round.
        // Once `dribble` is used up, or if it was empty, the loop only waits. The time limit ends
        // it should the server never close.
        for (qsizetype sent = 0; !slow.closedWithin(byteEveryMs) && clock.elapsed() < latestMs;) {
            if (sent < dribble.size())
                slow.write(dribble.sliced(sent++, 1));
        }
        QVERIFY2(clock.elapsed() >= earliestMs,
                 qPrintable(u"closed after %1 ms"_s.arg(clock.elapsed())));
        QVERIFY2(clock.elapsed() < latestMs, "still open long after its deadline");
        // The connection ends without a word: no status is sent for a request that never became
        // complete.
        QVERIFY(!slow.hasAnswerBegun());
    }

    void idleConnectionIsClosedAfterTheIdleTime()
    {
        // Must agree with the "3" seconds given to --idle-timeout, and be well above the request
        // timeout of 1 second, so that the two can be told apart.
        constexpr int idleMs = 3000;
        constexpr int earliestMs = 2500;
        constexpr int latestMs = idleMs + 5000;

        ServerProcess server({u"--request-timeout"_s, u"1"_s, u"--idle-timeout"_s, u"3"_s});
        QVERIFY(started(server));
        RawConnection connection(server.port());
        QVERIFY(connection.isConnected());
        const QByteArray request = RawConnection::forServer(getState, server);
        QVERIFY(connection.write(request));
        QCOMPARE(RawConnection::status(connection.readAnswer()), 200);

        // Longer than a request may take: between requests the idle time counts instead.
        QVERIFY(!connection.closedWithin(1500));
        QVERIFY(connection.write(request));
        QCOMPARE(RawConnection::status(connection.readAnswer()), 200);

        // Started after the second answer, to show that each request begins the idle time anew.
        // Counted from the first answer, 1500 ms would already be gone and the close would come
        // after about 1500 ms here, below earliestMs.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(connection.closedWithin(latestMs));
        QVERIFY2(clock.elapsed() >= earliestMs,
                 qPrintable(u"closed after %1 ms"_s.arg(clock.elapsed())));
    }

    void oldestConnectionsMakeWayOverTheCap()
    {
        constexpr int cap = 256;
        constexpr int opened = 300;

        // Ten minutes per request, so that none of these silent connections reaches its deadline
        // during the test; only the cap can close them.
        ServerProcess server({u"--request-timeout"_s, u"600"_s});
        QVERIFY(started(server));
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int i = 0; i < opened; ++i) {
            // Opened one after another, so a lower index means an older connection. The vector
            // keeps them open until the test ends.
            connections.push_back(
                std::make_unique<RawConnection>(server.port(), RawConnection::Security::plain));
            QVERIFY(connections.back()->isConnected());
        }
        QCOMPARE(HttpClient(server).get(server.url(statePath)).status, 200);

        for (int i = 0; i < opened - cap; ++i)
            QVERIFY2(connections[i]->closedWithin(5000), qPrintable(u"#%1 still open"_s.arg(i)));
        // Starts one later than the loop above ended. The HttpClient request was connection 301,
        // so a 45th one, index 44, may have had to go as well; whether it did is left open.
        for (int i = opened - cap + 1; i < opened; ++i)
            QVERIFY2(!connections[i]->closedWithin(0), qPrintable(u"#%1 closed"_s.arg(i)));
    }

    // Before, accepting failed over and over at the limit, at full processor load, and
    // nobody was answered until a connection went.
    void atTheDescriptorLimitTheServerAnswersWithoutSpinning()
    {
        constexpr int openFileLimit = 64;
        constexpr int opened = 100;
        constexpr int watchMs = 1000;
        // A server trying to accept without pause would use close to a full second of processor
        // time in the one second watched; a waiting one uses hardly any.
        constexpr double busiestSeconds = 0.5;

        ServerProcess server({u"--request-timeout"_s, u"600"_s}, openFileLimit);
        QVERIFY(started(server));
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int i = 0; i < opened; ++i) {
            connections.push_back(
                std::make_unique<RawConnection>(server.port(), RawConnection::Security::plain));
        }
        QCOMPARE(HttpClient(server).get(server.url(statePath)).status, 200);

        const double before = server.processorSeconds();
        QTest::qWait(watchMs);
        const double used = server.processorSeconds() - before;
        QVERIFY2(used < busiestSeconds, qPrintable(u"%1 s of processor time"_s.arg(used)));
        // The newest connection is still there, so room was made by dropping others and not by
        // turning newcomers away.
        QVERIFY(!connections.back()->closedWithin(0));
    }

    // Before, a flood of half-sent requests knocked the app's kept-alive connection off over
    // and over: every new stranger made the quietest connection go, the app's among them.
    void aFloodOfStrangersNeverClosesAPairedComputersConnection()
    {
        constexpr int openFileLimit = 64; // room for 32 connections
        constexpr int flood = 200;

        // Both times are long, so neither a deadline nor idleness can close the paired connection
        // while the test runs. If it goes, it went to make room.
        ServerProcess server({u"--request-timeout"_s, u"600"_s, u"--idle-timeout"_s, u"600"_s},
                             openFileLimit);
        QVERIFY(started(server));
        RawConnection paired(server.port());
        const QByteArray request = RawConnection::forServer(getState, server);
        // Answered before the flood starts, so the server has already seen this connection's token
        // when it has to choose which ones to drop.
        QVERIFY(paired.write(request));
        QCOMPARE(RawConnection::status(paired.readAnswer()), 200);

        std::vector<std::unique_ptr<RawConnection>> strangers;
        for (int i = 0; i < flood; ++i) {
            strangers.push_back(std::make_unique<RawConnection>(server.port()));
            // The empty line that ends a head is left out, so these requests stay unfinished, and
            // none of them carries a token.
            strangers.back()->write("GET /api/app/v1/state HTTP/1.1\r\nHost: 127.0.0.1\r\n"_ba);
        }
        // Gives the server time to work through the flood; looking at once could miss a close that
        // was still to come.
        QTest::qWait(500);
        QVERIFY2(!paired.closedWithin(0), "the paired computer's connection was closed");
        QVERIFY(paired.write(request));
        QCOMPARE(RawConnection::status(paired.readAnswer()), 200);
    }
};

// Makes a main with a QCoreApplication and no GUI. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_server_connections)
#include "tst_server_connections.moc"
