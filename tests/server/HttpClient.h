#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

// Plain HTTP requests that wait for their answer, for tests. Never goes through a proxy: the
// servers under test are on loopback.
class HttpClient {
public:
    HttpClient();

    HttpReply get(const QUrl &url);
    HttpReply post(const QUrl &url, const QByteArray &body,
                   const QByteArray &contentType = QByteArrayLiteral("application/json"));
    // Any method, with a Content-Type header only when one is given.
    HttpReply send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                   const QByteArray &contentType = {});

private:
    HttpReply finish(QNetworkReply *reply);

    QNetworkAccessManager m_manager;
};
