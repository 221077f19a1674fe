#include "link/Link.h"

#include "link/BoundedReply.h"
#include "link/LinkNetwork.h"
#include "link/LinkRequest.h"
#include "link/ServerAddress.h"
#include "link/SettingsResponse.h"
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
// Settings are a few hundred bytes; reading them waits no longer than a state, writing them no
// longer than a command.
constexpr BoundedReply::Bounds settingsReadBounds{
    .deadlineMs = 2000, .maxBytes = 64 * 1024, .body = BoundedReply::Body::keep};
constexpr BoundedReply::Bounds settingsWriteBounds{
    .deadlineMs = 3000, .maxBytes = 64 * 1024, .body = BoundedReply::Body::keep};

void whenSettingsAnswered(QNetworkReply *reply, const BoundedReply::Bounds &bounds,
                          const QSslCertificate &pin,
                          std::function<void(Link::SettingsResult)> done)
{
    auto *bound = new BoundedReply(*reply, bounds); // the reply's child
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, bound, pin, done = std::move(done)] {
                         reply->deleteLater();
                         Link::SettingsResult result = SettingsResponse::read(*reply, *bound, pin);
                         if (done)
                             done(std::move(result));
                     });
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
    const QNetworkRequest request =
        LinkRequest::pinned(*url, u"state"_s, LinkRequest::Kind::read, pairing);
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
    const QNetworkRequest request =
        LinkRequest::pinned(*url, u"command"_s, LinkRequest::Kind::write, pairing);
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

void fetchSettings(const Settings &settings, const Pairing &pairing,
                   std::function<void(SettingsResult)> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url) {
        if (done)
            done(Error{Error::Kind::badAddress, ServerAddress::problem(settings)});
        return;
    }
    const QNetworkRequest request =
        LinkRequest::pinned(*url, u"settings"_s, LinkRequest::Kind::read, pairing);
    whenSettingsAnswered(LinkNetwork::manager().get(request), settingsReadBounds,
                         pairing.certificate, std::move(done));
}

void putSettings(const SafetySettings &limits, const Settings &settings, const Pairing &pairing,
                 std::function<void(SettingsResult)> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url) {
        if (done)
            done(Error{Error::Kind::badAddress, ServerAddress::problem(settings)});
        return;
    }
    const QNetworkRequest request =
        LinkRequest::pinned(*url, u"settings"_s, LinkRequest::Kind::write, pairing);
    whenSettingsAnswered(LinkNetwork::manager().put(request, Json::encode(limits)),
                         settingsWriteBounds, pairing.certificate, std::move(done));
}

} // namespace Link
