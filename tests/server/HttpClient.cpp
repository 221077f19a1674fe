#include "HttpClient.h"

#include "ServerProcess.h"

#include <QJsonDocument>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int answerMs = 10000;

} // namespace

QByteArray HttpReply::header(QByteArrayView name) const
{
    // Header names match in any case; the first match wins, and a missing header gives an empty
    // array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpReply::error() const
{
    // A body that is not a JSON object, or has no error string, gives an empty string.
    return QJsonDocument::fromJson(body).object().value(u"error"_s).toString();
}

HttpClient::HttpClient(const ServerProcess &server)
    : HttpClient(server.certificate(),
                 server.token().isEmpty() ? QByteArray() : server.authorization())
{}

HttpClient::HttpClient(const QSslCertificate &certificate, const QByteArray &authorization)
    : m_certificate(certificate)
    , m_authorization(authorization)
{
    m_manager.setProxy(QNetworkProxy::NoProxy);
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpReply HttpClient::get(const QUrl &url)
{
    return send("GET"_ba, url);
}

HttpReply HttpClient::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    return send("POST"_ba, url, body, contentType);
}

HttpReply HttpClient::send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                           const QByteArray &contentType)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_certificate});
    request.setSslConfiguration(tls);
    request.setPeerVerifyName(u"corvane"_s);
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type"_ba, contentType);
    if (!m_authorization.isEmpty())
        request.setRawHeader("Authorization"_ba, m_authorization);
    for (const auto &[name, value] : std::as_const(m_extra))
        request.setRawHeader(name, value);
    return finish(m_manager.sendCustomRequest(request, method, body));
}

HttpReply HttpClient::finish(QNetworkReply *reply)
{
    // A reply that has already finished would not signal again, and the wait would run to its
    // limit.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!finished.wait(answerMs))
            reply->abort();
    }
    HttpReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return out;
}
