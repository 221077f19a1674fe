#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>

#include <utility>

class QTcpSocket;

// A real HTTP/1.1 server over TLS 1.3 for tests, listening on 127.0.0.1 (or another loopback
// address, standing for another device) at a port the system picks, with an identity of its own
// made as corvane-server makes its: a test pins certificate() to reach it, or pins another to
// play an impostor. Every request it reads gets the answer set last with setAnswer() for its
// path, or else for every path (before any, "404 Not Found" with no body), and every request is
// kept, in the order read. Connections stay open between requests as with any keep-alive
// server. It runs on the thread that creates it, driven by the test's event loop
// (QTRY_COMPARE, QSignalSpy::wait). Request bodies must come with a Content-Length.
//
//   ScriptedHttpServer server;
//   QVERIFY(server.isListening());
//   server.setAnswer({.status = 200, .headers = {{"X-Version", "2.1"}}, .body = json});
//   ... point the client at server.host() and server.port() ...
//   QTRY_COMPARE(server.requests().size(), 1);
//   QCOMPARE(server.requests().front().path, "/api/app/v1/state");
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    using Header = std::pair<QByteArray, QByteArray>;

    struct Answer {
        enum class Mode {
            complete,     // status line, headers and the whole body
            closeMidBody, // status line, headers (Content-Length of the whole body), half the
                          // body, then the connection closes
            silent,       // nothing at all; the connection stays open until the server goes
            endless,      // status line, headers and a chunked body that never ends: the body
                          // as one chunk after another, each as soon as the last has gone out
            trickle,      // status line, headers (Content-Length of the whole body), then the
                          // body one byte every trickleMs
            chunked,      // status line, headers and the whole body in two chunks
        };
        int status = 200;
        QList<Header> headers; // Content-Length is added from the body unless given here
                               // or the body is endless or chunked
        QByteArray body;
        Mode mode = Mode::complete;
        int delayMs = 0; // how long after the request the answer starts
        int trickleMs = 1000;
        // Sent as it is ahead of the status line: the informational answers a server may send
        // before its final one ("HTTP/1.1 103 Early Hints\r\n…\r\n\r\n").
        QByteArray interim = {};
    };

    struct Request {
        QByteArray method;
        QByteArray path; // the request target as sent, e.g. "/api/app/v1/state"
        QList<Header> headers;
        QByteArray body;

        // The value of the first header of that name, in any letter case; empty when absent.
        QByteArray header(QByteArrayView name) const;
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr,
                                const QHostAddress &address = QHostAddress(QHostAddress::LocalHost));
    ~ScriptedHttpServer() override;

    bool isListening() const;
    QString host() const; // "127.0.0.1", or the address given
    quint16 port() const;
    QSslCertificate certificate() const { return m_certificate; }
    // Connections that began a TLS handshake, whether or not they went on to send anything.
    int connectionsBegun() const { return m_connectionsBegun; }
    // Every byte that arrived inside TLS, on every connection, as it came.
    QByteArray received() const { return m_received; }

    // Applies to the requests read from now on; answers already waiting keep theirs.
    void setAnswer(const Answer &answer);
    // The same for the requests of one path only ("/api/app/v1/settings"), which from now on
    // get this answer rather than the one set for every path.
    void setAnswer(const QByteArray &path, const Answer &answer);
    QList<Request> requests() const;

Q_SIGNALS:
    // A whole request was read (before it is answered).
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Answer &answer, bool closeAfter);
    static void sendEndlessly(QTcpSocket *socket, const QByteArray &body);
    static void trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs);

    QTemporaryDir m_identityFolder;
    QSslCertificate m_certificate;
    QSslServer m_server;
    int m_connectionsBegun = 0;
    QByteArray m_received;
    // The connections still read from, each with the bytes not yet a whole request.
    QHash<QTcpSocket *, QByteArray> m_pending;
    Answer m_answer;
    QHash<QByteArray, Answer> m_answerByPath;
    QList<Request> m_requests;
};
