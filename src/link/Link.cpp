#include "link/Link.h"

#include "link/BoundedReply.h"
#include "link/InterimSkippingGet.h"
#include "link/LinkNetwork.h"
#include "link/LinkRequest.h"
#include "link/ReplyProblem.h"
#include "link/ServerAddress.h"
#include "link/SettingsResponse.h"
#include "link/StateResponse.h"
#include "link/WireBounds.h"

#include <QElapsedTimer>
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

// The answer of a request made with `pin`, or, when the server showed another certificate, that
// its identity changed: nothing was sent then.
std::variant<HttpAnswer, Link::Error> answerOf(QNetworkReply &reply, BoundedReply &bound,
                                               const QSslCertificate &pin)
{
    if (std::optional<Link::Error> changed = ReplyProblem::identityChange(reply, pin))
        return *std::move(changed);
    return HttpAnswer::of(reply, bound);
}

void whenSettingsAnswered(QNetworkReply *reply, const BoundedReply::Bounds &bounds,
                          const QSslCertificate &pin,
                          std::function<void(Link::SettingsResult)> done)
{
    auto *bound = new BoundedReply(*reply, bounds); // the reply's child
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, bound, bounds, pin, done = std::move(done)] {
                         reply->deleteLater();
                         std::variant<HttpAnswer, Link::Error> answer =
                             answerOf(*reply, *bound, pin);
                         Link::SettingsResult result =
                             std::holds_alternative<Link::Error>(answer)
                                 ? Link::SettingsResult(std::get<Link::Error>(std::move(answer)))
                                 : SettingsResponse::read(std::get<HttpAnswer>(answer), bounds);
                         if (done)
                             done(std::move(result));
                     });
}

// Qt passes over a 100 Continue itself, but takes any other informational answer for the final
// one; a server that sends 103 Early Hints is asked once more by a client that passes over it.
bool onlyInterim(const HttpAnswer &answer)
{
    return answer.status && *answer.status >= 100 && *answer.status < 200 && *answer.status != 101
           && answer.breach == BoundedReply::Breach::none;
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
    QElapsedTimer started;
    started.start();
    QNetworkReply *reply = LinkNetwork::manager().get(request);
    auto *bound = new BoundedReply(*reply, stateBounds); // the reply's child
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, bound, started, request, pin = pairing.certificate,
                      done = std::move(done)] {
                         reply->deleteLater();
                         std::variant<HttpAnswer, Error> answer = answerOf(*reply, *bound, pin);
                         if (auto *changed = std::get_if<Error>(&answer)) {
                             if (done)
                                 done(std::move(*changed));
                             return;
                         }
                         if (onlyInterim(std::get<HttpAnswer>(answer))) {
                             // What is left of the exchange's deadline is the second asking's.
                             BoundedReply::Bounds rest = stateBounds;
                             rest.deadlineMs =
                                 int(std::max<qint64>(0, rest.deadlineMs - started.elapsed()));
                             InterimSkippingGet::start(
                                 request, rest, [request, done](const HttpAnswer &final) {
                                     if (done)
                                         done(StateResponse::read(final, stateBounds,
                                                                  request.url()));
                                 });
                             return;
                         }
                         if (done)
                             done(StateResponse::read(std::get<HttpAnswer>(answer), stateBounds,
                                                      request.url()));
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
