#pragma once

#include "ConnectionTimeouts.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

class GuardedConnection;
class QSocketNotifier;

// The listening side of the HTTP server: it accepts every connection itself and hands it on
// with a GuardedConnection in front of the HTTP parser. It keeps at most maxConnections open,
// closing the one that has been quiet longest (idle ones before those in the middle of a
// request) to make room for a new one, and does the same when the process runs out of file
// descriptors; when nothing can be closed it waits a moment before accepting again instead of
// trying over and over.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT
public:
    // Far more than the app and a few terminals need, and far below the 1,024 descriptors a
    // process gets by default.
    static constexpr qsizetype maxConnections = 256;

    ConnectionGuard(QByteArray version, ConnectionTimeouts timeouts, QObject *parent = nullptr);

    // Listens as QTcpServer::listen() does, then accepts through this guard alone.
    bool open(const QHostAddress &address, quint16 port);

    QTcpSocket *nextPendingConnection() override;

private:
    void acceptWaiting();
    void admit(int descriptor);
    // Closes the connection that has been quiet longest, idle ones first; false when none is open.
    bool dropOne();
    void forgetClosed();

    QByteArray m_version;
    ConnectionTimeouts m_timeouts;
    QSocketNotifier *m_acceptor = nullptr;
    QTimer m_acceptPause;
    QList<QPointer<GuardedConnection>> m_connections;
};
