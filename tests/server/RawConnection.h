#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QSslSocket>

// One connection to a server on loopback that sends bytes exactly as given and reads what
// comes back, for the requests HttpClient cannot make: oversized, slow, broken or half-open
// ones, or ones from another address (127.0.0.2 stands for another device on the network).
// It speaks TLS, taking whatever certificate the server shows, unless told to send the bytes as
// they are. Every wait is bounded; the connection is cut when this goes.
//
//   RawConnection connection(server.port());
//   QVERIFY(connection.write("GET /api/app/v1/state HTTP/1.1\r\nHost: 127.0.0.1\r\n"
//                            "Authorization: " + server.authorization() + "\r\n\r\n"));
//   QCOMPARE(RawConnection::status(connection.readAnswer()), 200);
class ServerProcess;

class RawConnection {
public:
    enum class Security { tls, plain };

    // Stand-ins for what a request written before its server is known cannot hold yet: the
    // paired computer's Authorization value and a fresh command id. Each is exactly as long as
    // what forServer() puts in its place, so the lengths written beside them stay true.
    static constexpr char anyAuthorization[] = "Bearer TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT";
    static constexpr char anyCommandId[] = "00000000-0000-0000-0000-000000000000";
    // The request with the stand-ins replaced: the server's token, and a new id for each.
    static QByteArray forServer(QByteArray request, const ServerProcess &server);

    explicit RawConnection(quint16 port, Security security = Security::tls,
                           const QHostAddress &from = {});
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

    QSslSocket m_socket;
    QByteArray m_received;
    bool m_connected = false;
};
