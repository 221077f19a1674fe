#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>

class QSslSocket;

// A machine in the middle, for tests: it takes TLS connections on 127.0.0.1 with an identity
// of its own (or a stolen one, to stand for a recording of what was said), opens its own TLS
// connection to the server behind it for each, and passes every byte both ways, keeping what
// went past in the clear.
class TlsRelay : public QObject {
    Q_OBJECT
public:
    TlsRelay(const QSslCertificate &certificate, const QSslKey &key, quint16 serverPort,
             QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // What the clients sent, and what the server answered, each in the order it came.
    QByteArray fromClients() const { return m_fromClients; }
    QByteArray fromServer() const { return m_fromServer; }

private:
    void relay(QSslSocket *client);

    QSslServer m_server;
    quint16 m_serverPort;
    QByteArray m_fromClients;
    QByteArray m_fromServer;
};
