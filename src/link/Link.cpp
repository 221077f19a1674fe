#include "link/Link.h"

#include "link/BoundedReply.h"
#include "link/InterimSkippingGet.h"
#include "link/LinkNetwork.h"
#include "link/ServerAddress.h"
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

QUrl endpoint(const QUrl &base, const QString &resource)
{
    return base.resolved(QUrl(resource));
}

// The state is small and a command's answer is never read, so neither is asked for compressed:
// Qt would unpack what comes and count the unpacked bytes, and a small bomb of a few kilobytes
// would run to the deadline. As they are sent, the bytes that arrive are the bytes counted.
void askPlain(QNetworkRequest &request)
{
    request.setRawHeader("Accept-Encoding", "identity");
}

// Qt passes over a 100 Continue itself, but takes any other informational answer for the final
// one; a server that sends 103 Early Hints is asked once more by a client that passes over it.
bool onlyInterim(const HttpAnswer &answer, const QUrl &url)
{
    return answer.status && *answer.status >= 100 && *answer.status < 200 && *answer.status != 101
           && answer.breach == BoundedReply::Breach::none && url.scheme() == u"http"_s;
}

QList<HttpAnswer::Field> fieldsOf(const QNetworkRequest &request)
{
    QList<HttpAnswer::Field> fields;
    for (const QByteArray &name : request.rawHeaderList())
        fields.append({name, request.rawHeader(name)});
    return fields;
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

void fetchState(const Settings &settings, std::function<void(StateResult)> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url) {
        if (done)
            done(Error{Error::Kind::badAddress, ServerAddress::problem(settings)});
        return;
    }
    QNetworkRequest request(endpoint(*url, u"state"_s));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    askPlain(request);

    QElapsedTimer started;
    started.start();
    QNetworkReply *reply = LinkNetwork::manager().get(request);
    auto *bound = new BoundedReply(*reply, stateBounds); // the reply's child
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, bound, started, fields = fieldsOf(request), done = std::move(done)] {
                         reply->deleteLater();
                         const HttpAnswer answer = StateResponse::answerOf(*reply, *bound);
                         if (onlyInterim(answer, reply->url())) {
                             // What is left of the exchange's deadline is the second asking's.
                             BoundedReply::Bounds rest = stateBounds;
                             rest.deadlineMs =
                                 int(std::max<qint64>(0, rest.deadlineMs - started.elapsed()));
                             InterimSkippingGet::start(
                                 reply->url(), fields, rest, [done](const HttpAnswer &final) {
                                     if (done)
                                         done(StateResponse::read(final, stateBounds));
                                 });
                             return;
                         }
                         if (done)
                             done(StateResponse::read(answer, stateBounds));
                     });
}

void send(Command command, const std::optional<QString> &mission, const Settings &settings,
          std::function<void()> done)
{
    const std::optional<QUrl> url = base(settings);
    if (!url)
        return;
    QNetworkRequest request(endpoint(*url, u"command"_s));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    askPlain(request);
    const QByteArray body = Json::encode(CommandRequest{command, mission.value_or(QString())});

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
