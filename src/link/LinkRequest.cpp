#include "link/LinkRequest.h"

#include "pairing/PairingProtocol.h"

#include <QSslConfiguration>

using namespace Qt::Literals::StringLiterals;

namespace {

QNetworkRequest common(const QUrl &url, QSslConfiguration tls)
{
    QNetworkRequest request(url);
    tls.setProtocol(QSsl::TlsV1_3OrLater);
    request.setSslConfiguration(tls);
    // Qt's default follows a 307 to any host, body and Authorization header included.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Corvane/" CORVANE_VERSION ""_ba);
    // Nothing corvane sends is large, so nothing is asked for compressed: Qt would unpack what
    // comes and count the unpacked bytes, and a small bomb of a few kilobytes would run to the
    // deadline. As they are sent, the bytes that arrive are the bytes counted.
    request.setRawHeader("Accept-Encoding"_ba, "identity"_ba);
    return request;
}

} // namespace

namespace LinkRequest {

QNetworkRequest pinned(const QUrl &base, const QString &resource, Kind kind,
                       const Pairing &pairing)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({pairing.certificate});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QNetworkRequest request = common(base.resolved(QUrl(resource)), tls);
    switch (kind) {
    case Kind::read:
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        break;
    case Kind::write:
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        break;
    }
    // The certificate names corvane, not whatever address reaches it.
    const QStringList names = pairing.certificate.subjectInfo(QSslCertificate::CommonName);
    if (!names.isEmpty())
        request.setPeerVerifyName(names.front());
    request.setRawHeader("Authorization"_ba, PairingProtocol::bearer(pairing.token));
    return request;
}

QNetworkRequest unpinned(const QUrl &url)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return common(url, tls);
}

} // namespace LinkRequest
