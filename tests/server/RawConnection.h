#pragma once

#include <QByteArray>
#include <QTcpSocket>

// One connection to a server on loopback that sends bytes exactly as given and reads what
// comes back, for the requests HttpClient cannot make: oversized, slow, broken or half-open
// ones. Every wait is bounded; the connection is cut when this goes.
//
//   RawConnection connection(server.port());
//   QVERIFY(connection.write("GET /api/app/v1/state HTTP/1.1\r\nHost: x\r\n\r\n"));
//   QCOMPARE(RawConnection::status(connection.readAnswer()), 200);
class RawConnection {
public:
    explicit RawConnection(quint16 port);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool isConnected() const { return m_connected; }
    // Sends all of the bytes; false when the server has closed or reset the connection first.
    bool write(const QByteArray &bytes);
    // Reads one whole answer (its head and the body its Content-Length gives) within waitMs;
    // empty when none came.
    QByteArray readAnswer(int waitMs = 5000);
    // Whether the server has closed the connection, waiting for that at most waitMs.
    bool closedWithin(int waitMs);
    // Whether some of an answer has come, without waiting.
    bool hasAnswerBegun();

    // The status code of an answer; 0 when it is none.
    static int status(const QByteArray &answer);
    // The value of a header field of an answer, in any letter case; empty when absent.
    static QByteArray header(const QByteArray &answer, QByteArrayView name);

private:
    void readWithin(int waitMs);

    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_connected = false;
};
