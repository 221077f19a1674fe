#include "RawConnection.h"

#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int connectMs = 5000;
constexpr int writeMs = 5000;

} // namespace

RawConnection::RawConnection(quint16 port, Security security, const QHostAddress &from)
{
    if (!from.isNull())
        m_socket.bind(from);
    if (security == Security::plain) {
        m_socket.connectToHost(u"127.0.0.1"_s, port);
        m_connected = m_socket.waitForConnected(connectMs);
        return;
    }
    m_socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_socket.setProtocol(QSsl::TlsV1_3OrLater);
    m_socket.connectToHostEncrypted(u"127.0.0.1"_s, port);
    m_connected = m_socket.waitForEncrypted(connectMs);
}

RawConnection::~RawConnection()
{
    m_socket.abort();
}

bool RawConnection::write(const QByteArray &bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return false;
    m_socket.write(bytes);
    // One deadline spans the whole loop, so a server that drains the bytes slowly cannot restart
    // the wait with each partial write.
    const QDeadlineTimer deadline(writeMs);
    while (m_socket.bytesToWrite() > 0) {
        if (m_socket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired()
            || !m_socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            return false;
        }
    }
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

QByteArray RawConnection::readAnswer(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QByteArray head = m_received.first(headEnd + 4);
            // A head of 60 bytes with Content-Length 25 makes an answer of 85 bytes. Without that
            // field the empty value converts to 0, and the head alone is the answer.
            const qsizetype length = header(head, "Content-Length").toLongLong() + head.size();
            if (m_received.size() >= length) {
                const QByteArray answer = m_received.first(length);
                // Bytes past this answer stay buffered as the start of the next one.
                m_received.remove(0, length);
                return answer;
            }
        }
        // Tested only after the buffer has been searched, so an answer that came complete just
        // before the server closed is still returned.
        if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
            return {};
        readWithin(int(deadline.remainingTime()));
    }
}

bool RawConnection::closedWithin(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (m_socket.state() == QAbstractSocket::ConnectedState) {
        readWithin(int(deadline.remainingTime()));
        if (deadline.hasExpired())
            break;
    }
    return m_socket.state() != QAbstractSocket::ConnectedState;
}

bool RawConnection::hasAnswerBegun()
{
    readWithin(0);
    return !m_received.isEmpty();
}

QByteArray RawConnection::forServer(QByteArray request, const ServerProcess &server)
{
    request.replace(anyAuthorization, server.authorization());
    for (qsizetype at = request.indexOf(anyCommandId); at >= 0;
         at = request.indexOf(anyCommandId, at)) {
        const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        request.replace(at, id.size(), id);
        at += id.size();
    }
    return request;
}

int RawConnection::status(const QByteArray &answer)
{
    if (!answer.startsWith("HTTP/1."))
        return 0;
    // In "HTTP/1.1 404 Not Found" the code starts at index 9, after the version and one space.
    return answer.mid(9, 3).toInt();
}

QByteArray RawConnection::header(const QByteArray &answer, QByteArrayView name)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    // Splitting at the line feed leaves a carriage return on each line, which trimming the value
    // removes.
    for (const QByteArray &line : answer.first(headEnd < 0 ? answer.size() : headEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.sliced(colon + 1).trimmed();
    }
    return {};
}

void RawConnection::readWithin(int waitMs)
{
    if (m_socket.bytesAvailable() == 0 && m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.waitForReadyRead(waitMs);
    m_received += m_socket.readAll();
}
