#pragma once

#include "ConnectionTimeouts.h"
#include "RequestFramer.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QTimer>

#include <chrono>

class QTcpSocket;

// One accepted connection, watched from before the HTTP parser: it holds the connection to the
// deadline it must meet next, refuses a request that breaks a limit on the byte that breaks
// it, and remembers for each request whether the connection ends with its answer.
//
// A refusal is written at once and the connection is then closed gracefully: the server stops
// sending, throws away what still comes for a moment so that the client can read the answer
// rather than a reset, and closes for good when the client does or the moment is over.
class GuardedConnection : public QObject {
    Q_OBJECT
public:
    using AfterAnswer = RequestFramer::AfterAnswer;

    // Watches `socket` and becomes its child. Made before the HTTP server reads the socket.
    GuardedConnection(QTcpSocket *socket, ConnectionTimeouts timeouts, QByteArray version);

    // Called once the HTTP server reads the socket too, so that what it leaves unread is known.
    void followParser();

    // The guard of the connection `socket` came in on, if it has one.
    static GuardedConnection *of(QTcpSocket *socket);

    // Called when an answer has been written: whether the connection ends with it.
    AfterAnswer answered();

    bool isOpen() const;
    // Between requests, or closing after a refusal: nothing is lost by closing it now.
    bool idle() const;
    // A request on it carried a paired computer's token: it is among the last to make room.
    void trust() { m_trusted = true; }
    bool trusted() const { return m_trusted; }
    std::chrono::steady_clock::time_point quietSince() const { return m_quietSince; }
    // Closes at once, to make room.
    void drop();

private:
    void readAhead();
    void restartDeadline(std::chrono::milliseconds timeout);
    void refuse(RequestFramer::Refusal refusal);
    void stopSendingOnceWritten();

    QTcpSocket *m_socket;
    ConnectionTimeouts m_timeouts;
    QByteArray m_version;
    RequestFramer m_framer;
    QTimer m_deadline;
    QQueue<AfterAnswer> m_owed; // one for each request read but not yet answered
    // Bytes at the front of the socket's unread data that the framer has already had.
    qsizetype m_seenUnread = 0;
    std::chrono::steady_clock::time_point m_quietSince;
    bool m_refused = false;
    bool m_sendingStopped = false;
    bool m_trusted = false;
};
