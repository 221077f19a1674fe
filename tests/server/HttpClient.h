#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QUrl>

// What came back from one request.
struct HttpReply {
    int status = 0; // 0 when no HTTP answer came at all
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // The value of the header of that name, in any letter case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    // The "error" member of a JSON object body; empty when there is none.
    QString error() const;
};

class ServerProcess;

// Requests that wait for their answer, for tests: over TLS, trusting only the certificate of
// the server given, and with its paired computer's token (or another, or none). Never goes
// through a proxy: the servers under test are on loopback.
class HttpClient {
public:
    explicit HttpClient(const ServerProcess &server);
    // For a server started some other way: its certificate and a paired computer's token.
    HttpClient(const QSslCertificate &certificate, const QByteArray &authorization);

    // The Authorization header sent from now on; empty for none.
    void setAuthorization(const QByteArray &authorization) { m_authorization = authorization; }
    // Headers sent with every request from now on, in place of Qt's own (Host) or besides them.
    void setExtraHeaders(const QList<QNetworkReply::RawHeaderPair> &headers) { m_extra = headers; }

    HttpReply get(const QUrl &url);
    HttpReply post(const QUrl &url, const QByteArray &body,
                   const QByteArray &contentType = QByteArrayLiteral("application/json"));
    // Any method, with a Content-Type header only when one is given.
    HttpReply send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                   const QByteArray &contentType = {});

private:
    HttpReply finish(QNetworkReply *reply);

    QNetworkAccessManager m_manager;
    QSslCertificate m_certificate;
    QByteArray m_authorization;
    QList<QNetworkReply::RawHeaderPair> m_extra;
};
