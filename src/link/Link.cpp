#include "link/Link.h"

#include "link/LinkNetwork.h"
#include "link/ServerAddress.h"
#include "link/StateResponse.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both are inactivity time-outs: each chunk that arrives starts them again.
constexpr int stateTimeoutMs = 2000;
constexpr int commandTimeoutMs = 3000;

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
    return Json::decodeLiveState(body, JsonForm::wire);
}

void fetchState(const Settings &settings, std::function<void(StateResult)> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url) {
        if (done)
            done(Error{Error::Kind::badAddress, ServerAddress::problem(settings)});
        return;
    }
    QNetworkRequest request(endpoint(*url, u"state"_s));
    request.setTransferTimeout(stateTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply *reply = LinkNetwork::manager().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        StateResult result = StateResponse::read(*reply, stateTimeoutMs);
        if (done)
            done(std::move(result));
    });
}

void send(Command command, const std::optional<QString> &mission, const Settings &settings,
          std::function<void()> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url)
        return;
    QNetworkRequest request(endpoint(*url, u"command"_s));
    request.setTransferTimeout(commandTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    const QByteArray body = Json::encode(CommandRequest{command, mission.value_or(QString())});

    // The answer is never read: what a command did shows in the next state.
    QNetworkReply *reply = LinkNetwork::manager().post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        if (done)
            done();
    });
}

} // namespace Link
