#include "ConnectionGuard.h"

#include "GuardedConnection.h"
#include "RequestFramer.h"

#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <tuple>
#include <cerrno>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Long enough that a lasting shortage of descriptors costs no noticeable processor time, short
// enough that a client waiting to be accepted hardly notices.
constexpr std::chrono::milliseconds acceptPause{100};
// Accepted at one wake-up at most, so that a burst of new connections leaves time for the
// requests under way.
constexpr int acceptBurst = 32;
// A whole request at both limits fits, with room to spare for the next one's first bytes: the
// HTTP parser holds a request until its last byte has come.
constexpr qint64 readBufferBytes =
    RequestFramer::maxHeadBytes + RequestFramer::maxBodyBytes + 32 * 1024;

qsizetype connectionCapacity()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return ConnectionGuard::maxConnections;
    const qsizetype room =
        qsizetype(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - ConnectionGuard::reservedDescriptors;
    return std::clamp<qsizetype>(room, 1, ConnectionGuard::maxConnections);
}

} // namespace

ConnectionGuard::ConnectionGuard(QByteArray version, ConnectionTimeouts timeouts,
                                 std::optional<ServerIdentity> identity, QObject *parent)
    : QTcpServer(parent)
    , m_version(std::move(version))
    , m_timeouts(timeouts)
    , m_identity(std::move(identity))
    , m_capacity(connectionCapacity())
{
    m_acceptPause.setSingleShot(true);
    m_acceptPause.setInterval(acceptPause);
    connect(&m_acceptPause, &QTimer::timeout, this, [this] { m_acceptor->setEnabled(true); });
}

bool ConnectionGuard::open(const QHostAddress &address, quint16 port)
{
    if (!listen(address, port))
        return false;
    // QTcpServer's own accepting treats running out of descriptors as a passing error and
    // tries again at once, for as long as the shortage lasts.
    pauseAccepting();
    m_acceptor = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptor, &QSocketNotifier::activated, this, &ConnectionGuard::acceptWaiting);
    return true;
}

QTcpSocket *ConnectionGuard::nextPendingConnection()
{
    QTcpSocket *socket = QTcpServer::nextPendingConnection();
    // Taking a connection turns QTcpServer's own accepting back on.
    pauseAccepting();
    return socket;
}

void ConnectionGuard::acceptWaiting()
{
    for (int accepted = 0; accepted < acceptBurst;) {
        const int descriptor =
            ::accept4(int(socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor >= 0) {
            admit(descriptor);
            ++accepted;
            continue;
        }
        switch (errno) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return;
        case EINTR:
        case ECONNABORTED: continue; // this client went before it was accepted; others wait
        case EMFILE:
        case ENFILE:
            if (dropOne())
                continue;
            break;
        default: break;
        }
        m_acceptor->setEnabled(false);
        m_acceptPause.start();
        return;
    }
}

void ConnectionGuard::admit(int descriptor)
{
    forgetClosed();
    if (m_connections.size() >= m_capacity)
        dropOne();

    QTcpSocket *socket = m_identity ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    socket->setReadBufferSize(readBufferBytes);
    auto *connection = new GuardedConnection(socket, m_timeouts, m_version);
    m_connections.append(connection);
    if (m_identity) {
        encrypt(socket, connection);
        return;
    }
    addPendingConnection(socket);
    connection->followParser();
}

void ConnectionGuard::encrypt(QTcpSocket *socket, GuardedConnection *connection)
{
    auto *tls = static_cast<QSslSocket *>(socket);
    tls->setLocalCertificate(m_identity->certificate);
    tls->setPrivateKey(m_identity->key);
    tls->setProtocol(QSsl::TlsV1_3OrLater);
    tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Only a connection that has shown it speaks TLS reaches the HTTP server; one that sends
    // anything else gets no answer at all, and goes with its socket. Once handed on, the HTTP
    // server owns the socket.
    const QMetaObject::Connection failed =
        connect(tls, &QSslSocket::errorOccurred, tls, &QSslSocket::abort, Qt::QueuedConnection);
    const QMetaObject::Connection gone =
        connect(tls, &QAbstractSocket::disconnected, tls, &QObject::deleteLater);
    connect(tls, &QSslSocket::encrypted, this, [this, tls, connection, failed, gone] {
        disconnect(failed);
        disconnect(gone);
        addPendingConnection(tls);
        connection->followParser();
    });
    tls->startServerEncryption();
}

bool ConnectionGuard::dropOne()
{
    forgetClosed();
    if (m_connections.isEmpty())
        return false;
    const auto first = std::min_element(
        m_connections.begin(), m_connections.end(),
        [](const QPointer<GuardedConnection> &a, const QPointer<GuardedConnection> &b) {
            return std::tuple(a->trusted(), !a->idle(), a->quietSince())
                   < std::tuple(b->trusted(), !b->idle(), b->quietSince());
        });
    const QPointer<GuardedConnection> victim = *first;
    m_connections.erase(first);
    victim->drop();
    return true;
}

void ConnectionGuard::forgetClosed()
{
    m_connections.removeIf([](const QPointer<GuardedConnection> &connection) {
        return !connection || !connection->isOpen();
    });
}
