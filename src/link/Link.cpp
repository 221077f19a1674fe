#include "link/Link.h"

#include "link/BoundedReply.h"
#include "link/LinkNetwork.h"
#include "link/LinkRequest.h"
#include "link/ServerAddress.h"
#include "link/StateResponse.h"
#include "link/WireBounds.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A state is polled every half second and a command waits on no one, so neither need bear with
// a slow server for long. An answer larger than these is no answer of a corvane server: a whole
// state is some tens of kilobytes, and a command is answered with a line or two.
constexpr BoundedReply::Bounds stateBounds{
    .deadlineMs = 2000, .maxBytes = 4 * 1024 * 1024, .body = BoundedReply::Body::keep};
constexpr BoundedReply::Bounds commandBounds{
    .deadlineMs = 3000, .maxBytes = 64 * 1024, .body = BoundedReply::Body::drop};

QUrl endpoint(const QUrl &base, const QString &resource)
{
    return base.resolved(QUrl(resource));
}

} // namespace

namespace Link {

std::optional<QUrl> base(const Settings &settings)
{
    return ServerAddress::base(settings.host, settings.port);
}

Decoded<LiveState> StateDecoder::operator()(QByteArrayView body) const
{
    Decoded<LiveState> decoded = Json::decodeLiveState(body, JsonForm::wire);
    if (!decoded)
        return decoded;
    return WireBounds::apply(std::move(decoded).value());
}

void fetchState(const Settings &settings, const Pairing &pairing,
                std::function<void(StateResult)> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url) {
        if (done)
            done(Error{Error::Kind::badAddress, ServerAddress::problem(settings)});
        return;
    }
    QNetworkRequest request = LinkRequest::pinned(endpoint(*url, u"state"_s), pairing);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply *reply = LinkNetwork::manager().get(request);
    auto *bound = new BoundedReply(*reply, stateBounds); // the reply's child
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, bound, pin = pairing.certificate, done = std::move(done)] {
                         reply->deleteLater();
                         StateResult result = StateResponse::read(*reply, *bound, pin);
                         if (done)
                             done(std::move(result));
                     });
}

void send(Command command, const std::optional<QString> &mission, const Settings &settings,
          const Pairing &pairing, std::function<void()> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url)
        return;
    QNetworkRequest request = LinkRequest::pinned(endpoint(*url, u"command"_s), pairing);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    const QByteArray body =
        Json::encode(CommandRequest{command, mission.value_or(QString()), QUuid::createUuid()});

    // The answer is never read: what a command did shows in the next state.
    QNetworkReply *reply = LinkNetwork::manager().post(request, body);
    new BoundedReply(*reply, commandBounds); // the reply's child
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        if (done)
            done();
    });
}

} // namespace Link
