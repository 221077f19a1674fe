#pragma once

#include "ConnectionTimeouts.h"
#include "ServerIdentity.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include <optional>

class GuardedConnection;
class QSocketNotifier;

// The listening side of the HTTP server: it accepts every connection itself and hands it on
// with a GuardedConnection in front of the HTTP parser. It keeps at most maxConnections open,
// and fewer when the process may open few files, so that the process does not run out of
// descriptors: a new connection makes the one that has been quiet longest go (idle ones before
// those in the middle of a request). Should the descriptors run out all the same, it closes a
// connection in the same way, or, with none to close, waits a moment before accepting again
// instead of trying over and over. Connections that have not yet shown a paired computer's token
// go first, so a flood of strangers never closes the app's.
//
// With an identity every connection speaks TLS 1.3 and reaches the HTTP server only once its
// handshake is done; the handshake counts in the time a connection has for its first request.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT
public:
    // Far more than the app and a few terminals need, and far below the 1,024 descriptors a
    // process gets by default.
    static constexpr qsizetype maxConnections = 256;
    // Kept free of connections below the process's limit on open files, for its own (standard
    // streams, event loop, listening socket) and for any a library opens.
    static constexpr qsizetype reservedDescriptors = 32;

    // Without an identity the connections are plain HTTP.
    ConnectionGuard(QByteArray version, ConnectionTimeouts timeouts,
                    std::optional<ServerIdentity> identity, QObject *parent = nullptr);

    // Listens as QTcpServer::listen() does, then accepts through this guard alone.
    bool open(const QHostAddress &address, quint16 port);

    QTcpSocket *nextPendingConnection() override;

private:
    void acceptWaiting();
    void admit(int descriptor);
    void encrypt(QTcpSocket *socket, GuardedConnection *connection);
    // Closes a connection to make room: one not trusted before a trusted one, an idle one before
    // one in the middle of a request, the one quiet longest first; false when none is open.
    bool dropOne();
    void forgetClosed();

    QByteArray m_version;
    ConnectionTimeouts m_timeouts;
    std::optional<ServerIdentity> m_identity;
    qsizetype m_capacity;
    QSocketNotifier *m_acceptor = nullptr;
    QTimer m_acceptPause;
    QList<QPointer<GuardedConnection>> m_connections;
};
