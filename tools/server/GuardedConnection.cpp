#include "GuardedConnection.h"

#include "ApiReply.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Refusal = RequestFramer::Refusal;
using Status = ApiReply::Status;

// Long enough for a client on a slow link to read a refusal it is still sending a body over,
// short enough that a client that never stops sending holds nothing for long.
constexpr std::chrono::milliseconds lingerTime{2000};
// What is read at a time while a refused request is thrown away; reused, never kept.
constexpr qint64 drainBufferBytes = 16 * 1024;

struct RefusalText {
    Status status;
    QByteArray reason;
    QString sentence;
};

RefusalText refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::headTooLarge:
        return {Status::RequestHeaderFieldsTooLarge, "Request Header Fields Too Large"_ba,
                u"The request line and header fields are larger than the %1 KiB this server "
                "reads."_s.arg(RequestFramer::maxHeadBytes / 1024)};
    case Refusal::bodyTooLarge:
        return {Status::PayloadTooLarge, "Payload Too Large"_ba,
                u"The request body is larger than the %1 KiB this server reads."_s.arg(
                    RequestFramer::maxBodyBytes / 1024)};
    case Refusal::upgrade:
        return {Status::BadRequest, "Bad Request"_ba,
                u"This server speaks HTTP/1.1 only and switches to no other protocol."_s};
    case Refusal::folded:
        return {Status::BadRequest, "Bad Request"_ba,
                u"A header field of the request goes on over the next line, which HTTP/1.1 no "
                "longer allows."_s};
    case Refusal::controlByte:
        return {Status::BadRequest, "Bad Request"_ba,
                u"The request line or a header field holds a control character."_s};
    case Refusal::badField:
        return {Status::BadRequest, "Bad Request"_ba,
                u"A header line of the request is not a field name, a colon and a value."_s};
    case Refusal::badLength:
    case Refusal::none: break;
    }
    return {Status::BadRequest, "Bad Request"_ba,
            u"The request does not say plainly where its body ends."_s};
}

// The whole answer, written straight to the socket: there is no parsed request to answer
// through the HTTP server, and the connection ends with it.
QByteArray refusalAnswer(Refusal refusal, const QByteArray &version)
{
    const RefusalText text = refusalText(refusal);
    const QByteArray body = ApiReply::error(text.status, text.sentence).data();
    return "HTTP/1.1 " + QByteArray::number(int(text.status)) + ' ' + text.reason
           + "\r\nContent-Type: application/json\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nX-Corvane-Version: " + version
           + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

GuardedConnection::GuardedConnection(QTcpSocket *socket, ConnectionTimeouts timeouts,
                                     QByteArray version)
    : QObject(socket)
    , m_socket(socket)
    , m_timeouts(timeouts)
    , m_version(std::move(version))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, m_socket, &QTcpSocket::abort);
    connect(m_socket, &QTcpSocket::readyRead, this, &GuardedConnection::readAhead);
    restartDeadline(m_timeouts.request);
}

void GuardedConnection::followParser()
{
    connect(m_socket, &QTcpSocket::readyRead, this,
            [this] { m_seenUnread = m_socket->bytesAvailable(); });
}

GuardedConnection *GuardedConnection::of(QTcpSocket *socket)
{
    return socket->findChild<GuardedConnection *>(QString(), Qt::FindDirectChildrenOnly);
}

GuardedConnection::AfterAnswer GuardedConnection::answered()
{
    const AfterAnswer after = m_owed.isEmpty() ? AfterAnswer::keepOpen : m_owed.dequeue();
    if (!m_framer.midRequest())
        restartDeadline(m_timeouts.idle);
    return after;
}

bool GuardedConnection::isOpen() const
{
    return m_socket->state() != QAbstractSocket::UnconnectedState;
}

bool GuardedConnection::idle() const
{
    return m_refused || !m_framer.midRequest();
}

void GuardedConnection::drop()
{
    m_socket->abort();
}

void GuardedConnection::readAhead()
{
    const qsizetype unread = m_socket->bytesAvailable();
    const bool wasMidRequest = m_framer.midRequest();
    const RequestFramer::Progress progress =
        m_framer.feed(QByteArrayView(m_socket->peek(unread)).sliced(m_seenUnread));
    m_seenUnread = unread;
    for (const AfterAnswer after : progress.ended)
        m_owed.enqueue(after);

    if (progress.refusal != Refusal::none) {
        refuse(progress.refusal);
        return;
    }
    // A request's deadline runs from its first byte and is not put off by later ones.
    const bool began = m_framer.midRequest() && (!wasMidRequest || !progress.ended.isEmpty());
    if (began)
        restartDeadline(m_timeouts.request);
    else if (!m_framer.midRequest() && !progress.ended.isEmpty())
        restartDeadline(m_timeouts.idle);
}

void GuardedConnection::restartDeadline(std::chrono::milliseconds timeout)
{
    m_quietSince = std::chrono::steady_clock::now();
    m_deadline.start(timeout);
}

void GuardedConnection::refuse(Refusal refusal)
{
    m_refused = true;
    // Nothing more reaches the HTTP parser, and what it was holding of this request goes.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->setReadBufferSize(drainBufferBytes);
    m_socket->skip(m_socket->bytesAvailable());
    connect(m_socket, &QTcpSocket::readyRead, this,
            [this] { m_socket->skip(m_socket->bytesAvailable()); });

    m_socket->write(refusalAnswer(refusal, m_version));
    m_socket->flush();
    restartDeadline(lingerTime);
    // A TLS client that meets the end of the stream right behind the answer may drop the
    // answer with it (Qt's does), so over TLS the connection just stays open, the client told
    // by "Connection: close" to end it, until the moment is over.
    if (qobject_cast<QSslSocket *>(m_socket))
        return;
    connect(m_socket, &QTcpSocket::bytesWritten, this, &GuardedConnection::stopSendingOnceWritten);
    stopSendingOnceWritten();
}

void GuardedConnection::stopSendingOnceWritten()
{
    if (m_sendingStopped || m_socket->bytesToWrite() > 0 || m_socket->socketDescriptor() < 0)
        return;
    m_sendingStopped = true;
    // The client sees the end of the answer while its own sending still drains here.
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
}
