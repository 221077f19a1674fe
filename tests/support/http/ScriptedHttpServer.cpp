/*
 * Reads HTTP requests off TLS connections and plays back the answers a test has set. A connection
 * goes from accept() into m_pending, readFrom() cuts whole requests out of its bytes, and
 * respond() writes the chosen answer, at once or after its delay. Having an entry in m_pending is
 * what marks a connection as still read for requests; one without it has its bytes logged in
 * m_received and nothing more. Endless and trickled bodies go on from the event loop after
 * respond() has returned.
 */
#include "ScriptedHttpServer.h"

#include "ServerFolder.h"
#include "ServerIdentity.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A status not listed still gets a phrase: 418 goes out as "418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK"_ba;
    case 204: return "No Content"_ba;
    case 301: return "Moved Permanently"_ba;
    case 302: return "Found"_ba;
    case 400: return "Bad Request"_ba;
    case 404: return "Not Found"_ba;
    case 500: return "Internal Server Error"_ba;
    case 503: return "Service Unavailable"_ba;
    default: return "Status"_ba;
    }
}

// An empty result may mean an absent header or an empty value; hasHeader() tells the two apart.
QByteArray headerValue(const QList<ScriptedHttpServer::Header> &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool hasHeader(const QList<ScriptedHttpServer::Header> &headers, QByteArrayView name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// The head of a request: its request line and header fields, without the blank line.
bool parseHead(QByteArrayView head, ScriptedHttpServer::Request &request)
{
    // Lines are split at the line feed alone; trimming each then takes off the carriage return.
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3)
        return false;
    request.method = requestLine[0];
    request.path = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon (-1) and one with nothing before it (0).
        if (colon <= 0)
            return false;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

} // namespace

QByteArray ScriptedHttpServer::Request::header(QByteArrayView name) const
{
    return headerValue(headers, name);
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent, const QHostAddress &address)
    : QObject(parent)
{
    // An Answer starts out as 200, so the 404 for a server not yet scripted has to be set here.
    m_answer.status = 404;
    const auto identity = ServerIdentity::loadOrCreate(ServerFolder(m_identityFolder.path()));
    // Without an identity m_certificate stays null, the listen below is skipped, and isListening()
    // tells the test.
    if (const auto *made = std::get_if<ServerIdentity>(&identity)) {
        m_certificate = made->certificate;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(made->certificate);
        tls.setPrivateKey(made->key);
        tls.setProtocol(QSsl::TlsV1_3OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(tls);
    }
    // Counted as the handshake starts, so a client that then turns down the certificate is counted
    // too.
    connect(&m_server, &QSslServer::startedEncryptionHandshake, this,
            [this] { ++m_connectionsBegun; });
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &ScriptedHttpServer::accept);
    if (!m_certificate.isNull())
        m_server.listen(address, 0);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // The connections close as m_server goes, after the rest of this object is gone: they must
    // not report to it any more.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

bool ScriptedHttpServer::isListening() const
{
    return m_server.isListening();
}

QString ScriptedHttpServer::host() const
{
    return m_server.serverAddress().toString();
}

quint16 ScriptedHttpServer::port() const
{
    return m_server.serverPort();
}

void ScriptedHttpServer::setAnswer(const Answer &answer)
{
    m_answer = answer;
}

void ScriptedHttpServer::setAnswer(const QByteArray &path, const Answer &answer)
{
    // The key is compared with the whole request target, so an answer for "/a" does not serve
    // "/a?x=1".
    m_answerByPath.insert(path, answer);
}

QList<ScriptedHttpServer::Request> ScriptedHttpServer::requests() const
{
    return m_requests;
}

void ScriptedHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The entry must exist before the first readFrom(), which would otherwise take the
        // connection for a finished one.
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // The entry goes before the socket does, so no dead pointer stays as a key. The socket is
        // the sender of this signal, hence deleteLater() rather than delete.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::readFrom(QTcpSocket *socket)
{
    if (!m_pending.contains(socket)) {
        // A connection answered silently or for the last time: its bytes mean nothing.
        m_received += socket->readAll();
        return;
    }
    const QByteArray arrived = socket->readAll();
    m_received += arrived;
    // Takes the entry out of m_pending. Leaving the loop by break puts it back at the end; each
    // return leaves it out, which ends request reading on this connection.
    QByteArray buffer = m_pending.take(socket) + arrived;
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        Request request;
        if (!parseHead(QByteArrayView(buffer).first(headEnd), request)) {
            socket->disconnectFromHost();
            return;
        }
        // A missing or unreadable length counts as 0, and a negative one is raised to 0, so
        // bodyStart + length never falls short of the head.
        const qsizetype length = std::max(0LL, request.header("Content-Length").toLongLong());
        const qsizetype bodyStart = headEnd + 4;
        // With the blank line at 96, the body starts at 100; a length of 20 needs 120 bytes in the
        // buffer. Until then nothing is cut off, and the head is parsed anew when more arrives.
        if (buffer.size() < bodyStart + length)
            break;
        request.body = buffer.mid(bodyStart, length);
        // What remains may already hold the next request, which the loop then reads.
        buffer.remove(0, bodyStart + length);

        const bool closeAfter =
            request.header("Connection").compare("close", Qt::CaseInsensitive) == 0;
        // A copy, chosen before requestReceived goes out: a slot that calls setAnswer() changes
        // the next request's answer, not this one.
        const Answer answer = m_answerByPath.value(request.path, m_answer);
        m_requests.append(request);
        Q_EMIT requestReceived();

        if (answer.delayMs > 0) {
            // With the socket as context, the timer is dropped if the socket is deleted first.
            QTimer::singleShot(answer.delayMs, socket, [this, socket, answer, closeAfter] {
                respond(socket, answer, closeAfter);
            });
        } else {
            respond(socket, answer, closeAfter);
        }
        // Only a complete answer without "Connection: close" lets the loop look for another
        // request.
        if (answer.mode != Answer::Mode::complete || closeAfter)
            return;
    }
    m_pending.insert(socket, buffer);
}

void ScriptedHttpServer::respond(QTcpSocket *socket, const Answer &answer, bool closeAfter)
{
    // The client may have gone while a delayed answer was waiting.
    if (answer.mode == Answer::Mode::silent || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = answer.interim + "HTTP/1.1 "_ba + QByteArray::number(answer.status) + ' '
                      + reasonPhrase(answer.status) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // A chunked body marks its own end, so it gets no computed Content-Length. In the other modes
    // a length given by the test wins, even one that doesn't match the body.
    if (answer.mode == Answer::Mode::endless || answer.mode == Answer::Mode::chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!hasHeader(answer.headers, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "\r\n";

    if (answer.mode == Answer::Mode::endless) {
        socket->write(head);
        sendEndlessly(socket, answer.body);
        return;
    }
    if (answer.mode == Answer::Mode::trickle) {
        socket->write(head);
        trickle(socket, answer.body, answer.trickleMs);
        return;
    }
    if (answer.mode == Answer::Mode::chunked) {
        const qsizetype half = answer.body.size() / 2;
        QByteArray chunks;
        for (const QByteArray &piece : {answer.body.first(half), answer.body.sliced(half)}) {
            // An empty piece is skipped because a chunk of size 0 would end the body early. Five
            // bytes go out as chunks of 2 and 3, a single byte as one chunk.
            if (!piece.isEmpty())
                chunks += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        socket->write(head + chunks + "0\r\n\r\n");
        if (closeAfter)
            socket->disconnectFromHost();
        return;
    }
    if (answer.mode == Answer::Mode::closeMidBody) {
        // The head still announces the full length: of a 5-byte body the client is promised 5 and
        // gets 2.
        socket->write(head + answer.body.left(answer.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + answer.body);
    if (closeAfter)
        socket->disconnectFromHost();
}

void ScriptedHttpServer::sendEndlessly(QTcpSocket *socket, const QByteArray &body)
{
    // Chunk sizes are in hexadecimal, so 26 bytes are announced as "1a". The body must not be
    // empty, as size 0 means the end.
    const QByteArray chunk = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
    // A chunk goes out only once the last has left the TLS layer too, so the server's own memory
    // stays at one chunk however long the client keeps reading; each is written from the event
    // loop, since TLS reports what it wrote inside the write.
    auto *tls = static_cast<QSslSocket *>(socket);
    connect(tls, &QSslSocket::encryptedBytesWritten, tls, [tls, chunk] {
        if (tls->bytesToWrite() > 0 || tls->encryptedBytesToWrite() > 0)
            return;
        QTimer::singleShot(0, tls, [tls, chunk] {
            // Checked again because several signals can each have queued a timer: the first to run
            // writes, and the others then find bytes waiting and do nothing.
            if (tls->state() == QAbstractSocket::ConnectedState && tls->bytesToWrite() == 0
                && tls->encryptedBytesToWrite() == 0)
                tls->write(chunk);
        });
    });
    // The first chunk sets off the signals that bring each following one.
    socket->write(chunk);
}

void ScriptedHttpServer::trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs)
{
    // Owned by the socket, so the timer cannot outlive what it writes to.
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(0)]() mutable {
        if (sent == body.size() || socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(body.mid(sent++, 1));
    });
    // The first byte waits one interval too: at 1000 ms, 3 bytes are out after about 3 seconds,
    // and the fourth tick stops the timer.
    timer->start(intervalMs);
}
