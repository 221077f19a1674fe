/*
 * Accepts TLS connections on a loopback port and pairs each one with a TLS connection to the
 * server behind it. Bytes read from either socket are added to a record for that direction, then
 * written to the other socket. The records belong to the relay, so bytes of connections open
 * together are mixed in order of arrival.
 */
#include "TlsRelay.h"

#include <QSslConfiguration>
#include <QSslSocket>

using namespace Qt::Literals::StringLiterals;

TlsRelay::TlsRelay(const QSslCertificate &certificate, const QSslKey &key, quint16 serverPort,
                   QObject *parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_3OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may find more than one connection waiting, so the queue is drained.
        while (QTcpSocket *client = m_server.nextPendingConnection())
            relay(static_cast<QSslSocket *>(client));
    });
    // Port 0 lets the system pick a free one, which port() reports afterwards.
    m_server.listen(QHostAddress::LocalHost, 0);
}

void TlsRelay::relay(QSslSocket *client)
{
    auto *upstream = new QSslSocket(client);
    upstream->setPeerVerifyMode(QSslSocket::VerifyNone);
    upstream->setProtocol(QSsl::TlsV1_3OrLater);
    connect(client, &QSslSocket::readyRead, upstream, [this, client, upstream] {
        // What comes before the server's side is up waits in the client's buffer.
        if (!upstream->isEncrypted())
            return;
        const QByteArray bytes = client->readAll();
        m_fromClients += bytes;
        upstream->write(bytes);
    });
    // Sends on what the client wrote during this handshake, as readyRead is not emitted again for
    // those bytes.
    connect(upstream, &QSslSocket::encrypted, upstream, [this, client, upstream] {
        const QByteArray bytes = client->readAll();
        m_fromClients += bytes;
        upstream->write(bytes);
    });
    connect(upstream, &QSslSocket::readyRead, client, [this, client, upstream] {
        const QByteArray bytes = upstream->readAll();
        m_fromServer += bytes;
        client->write(bytes);
    });
    connect(upstream, &QSslSocket::disconnected, client, &QSslSocket::disconnectFromHost);
    connect(client, &QSslSocket::disconnected, client, [client, upstream] {
        upstream->disconnectFromHost();
        // Deletes the upstream socket too, its child.
        client->deleteLater();
    });
    upstream->connectToHostEncrypted(u"127.0.0.1"_s, m_serverPort);
}
