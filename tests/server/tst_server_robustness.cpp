/*
 * Starts the real corvane-server program, throws malformed requests, oversized and deeply nested
 * bodies and a file-size limit at it, and then checks that the process is alive and still answers
 * the state resource. init() gives each test its own server and an HttpClient made from it. Broken
 * bytes travel on a separate raw connection, so the later check through the ordinary client is not
 * disturbed by what was sent. The file-size test drops that server and launches the program
 * itself, because the limit has to be set in the child process before the program starts.
 */
#include "HttpClient.h"
#include "RawConnection.h"
#include "ServerProcess.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView statePath = u"/api/app/v1/state";
constexpr QStringView commandPath = u"/api/app/v1/command";

// The buffer starts uninitialised, which is fine only because the loop writes every byte. The
// values differ from run to run.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

class tst_server_robustness : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<HttpClient> m_http;

    // Writes the bytes on a fresh connection, reads whatever comes back for a moment, and hangs
    // up, as a broken or hostile client would: inside TLS, where the HTTP parser reads them,
    // and as they are, where the TLS handshake does.
    void sendRaw(const QByteArray &bytes, RawConnection::Security security)
    {
        RawConnection connection(m_server->port(), security);
        QVERIFY(connection.isConnected());
        connection.write(bytes);
        // The results of both waits are ignored on purpose: an error reply, a hang-up or silence
        // are all acceptable, and only verifyStillServing() judges the outcome.
        connection.hasAnswerBegun();
        connection.closedWithin(300);
    }

    void verifyStillServing()
    {
        // Checked before the request, so that a server that died is told apart from one that runs
        // but no longer answers.
        QVERIFY(m_server->isRunning());
        const HttpReply reply = m_http->get(m_server->url(statePath));
        QCOMPARE(reply.status, 200);
    }

private Q_SLOTS:
    // Qt Test runs this before each data row too, so no row inherits a server that an earlier row
    // has upset.
    void init()
    {
        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        m_http = std::make_unique<HttpClient>(*m_server);
    }

    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    void brokenConnectionsDoNotStopTheServer_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("random binary") << randomBytes(64 * 1024);
        QTest::newRow("nul bytes") << QByteArray(4096, '\0');
        QTest::newRow("unknown method") << "BREW /api/app/v1/state HTTP/1.1\r\nHost: x\r\n\r\n"_ba;
        QTest::newRow("request line without version") << "GET /api/app/v1/state\r\n\r\n"_ba;
        QTest::newRow("cut off in the headers")
            << "GET /api/app/v1/state HTTP/1.1\r\nHost: 127.0.0.1\r\nAcc"_ba;
        QTest::newRow("enormous request line")
            << "GET /" + QByteArray(512 * 1024, 'a') + " HTTP/1.1\r\n\r\n"_ba;
        QTest::newRow("enormous header") << "GET /api/app/v1/state HTTP/1.1\r\nX-Big: "
                                                + QByteArray(512 * 1024, 'b') + "\r\n\r\n"_ba;
        // Announces 99999999999 bytes, more than 32 bits can hold, and sends 10. A server that set
        // aside the announced length up front would fail here.
        QTest::newRow("body shorter than announced")
            << "POST /api/app/v1/command HTTP/1.1\r\nHost: x\r\nContent-Type: application/json"
               "\r\nContent-Length: 99999999999\r\n\r\n{\"command\""_ba;
        // Read into an unsigned number, -5 would turn into an enormous length.
        QTest::newRow("negative length")
            << "POST /api/app/v1/command HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n"_ba;
        QTest::newRow("broken chunks")
            << "POST /api/app/v1/command HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked"
               "\r\n\r\nzz\r\nnot a chunk\r\n"_ba;
        // The first request is complete and valid, so the garbage arrives where the parser expects
        // a second request to begin.
        QTest::newRow("pipelined garbage after a good request")
            << "GET /api/app/v1/state HTTP/1.1\r\nHost: x\r\n\r\n" + randomBytes(4096);
    }

    void brokenConnectionsDoNotStopTheServer()
    {
        QFETCH(QByteArray, bytes);
        sendRaw(bytes, RawConnection::Security::tls);
        verifyStillServing();
        sendRaw(bytes, RawConnection::Security::plain);
        verifyStillServing();
    }

    void hugeBodyIsRefusedAndTheServerCarriesOn()
    {
        // Well-formed JSON of 8 MiB and 14 bytes, so its size is the reason for the 413.
        const QByteArray body = "{\"command\":\"" + QByteArray(8 * 1024 * 1024, 'a') + "\"}";
        const HttpReply reply = m_http->post(m_server->url(commandPath), body);
        QCOMPARE(reply.status, 413);
        QVERIFY(!reply.error().isEmpty());
        verifyStillServing();
    }

    void deeplyNestedJsonIsRefusedAndTheServerCarriesOn()
    {
        // The brackets balance and the 40,000 bytes are far fewer than in the test above; what is
        // tried is the depth, which could exhaust the stack of a recursive parser.
        const QByteArray body = QByteArray(20000, '[') + QByteArray(20000, ']');
        QCOMPARE(m_http->post(m_server->url(commandPath), body).status, 400);
        QCOMPARE(m_http->post(m_server->url(u"/api/sim/v1/trigger"), body).status, 400);
        verifyStillServing();
    }

    // A file-size limit used to end the server with SIGXFSZ as soon as it wrote its first line
    // to a file.
    void fileSizeLimitDoesNotStopTheServer()
    {
        m_server.reset();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // The system picks a free port, and the probe gives it up again so that the server can be
        // told to listen on it.
        const quint16 port = probe.serverPort();
        probe.close();

        // The identity and a pairing are made first: the limit leaves no room to write them.
        const QString data = folder.filePath(u"data"_s);
        const ServerProcess::Finished paired =
            ServerProcess::run({u"--data"_s, data, u"--token-for"_s, u"test"_s});
        QCOMPARE(paired.exitCode, 0);
        QFile certificate(data + u"/certificate.pem"_s);
        QVERIFY(certificate.open(QIODevice::ReadOnly));
        // The pairing run prints the token on standard output; trimmed() takes off the line end,
        // which has no place in a header value.
        HttpClient http(QSslCertificate(certificate.readAll()),
                        "Bearer " + paired.out.trimmed());

        QProcess process;
        // RLIMIT_FSIZE applies to regular files and not to pipes, so the output must go to a file
        // for the limit to be felt.
        process.setStandardOutputFile(folder.filePath(u"out"_s));
        // Runs in the child between fork and exec: the server inherits the limit and the test
        // program keeps its own.
        process.setChildProcessModifier([] {
            // Smaller than the line the server writes when it listens.
            const rlimit limit{1, 1};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QString::fromUtf8(CORVANE_SERVER_PROGRAM),
                      {u"--port"_s, QString::number(port), u"--data"_s, data});
        QVERIFY(process.waitForStarted(5000));

        QUrl state;
        state.setScheme(u"https"_s);
        state.setHost(u"127.0.0.1"_s);
        state.setPort(port);
        state.setPath(statePath.toString());
        // Status 0 is taken to mean that the server is not answering yet. The pauses add up to 5
        // seconds at most, and the loop stops early if the process ends.
        int status = 0;
        for (int attempt = 0; attempt < 50 && status == 0 && process.state() == QProcess::Running;
             ++attempt) {
            status = http.get(state).status;
            if (status == 0)
                QTest::qWait(100);
        }
        QCOMPARE(status, 200);
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(tst_server_robustness)
#include "tst_server_robustness.moc"
