#include "link/LinkRequest.h"

using namespace Qt::Literals::StringLiterals;

namespace LinkRequest {

QNetworkRequest make(const QUrl &base, const QString &resource, Kind kind)
{
    QNetworkRequest request(base.resolved(QUrl(resource)));
    switch (kind) {
    case Kind::read:
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        break;
    case Kind::write:
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        break;
    }
    return request;
}

} // namespace LinkRequest
