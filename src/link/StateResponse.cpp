#include "link/StateResponse.h"

#include "link/BoundedReply.h"
#include "link/ReplyProblem.h"

#include <QNetworkReply>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;

} // namespace

namespace StateResponse {

Link::StateResult read(QNetworkReply &reply, BoundedReply &bound, const QSslCertificate &pin)
{
    if (std::optional<Link::Error> changed = ReplyProblem::identityChange(reply, pin))
        return *std::move(changed);
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != statusOk)
        return ReplyProblem::status(status.toInt());
    if (std::optional<Link::Error> problem = ReplyProblem::of(reply, bound))
        return *std::move(problem);

    const QByteArray body = bound.takeBody();
    if (body.isEmpty())
        return Link::Error{Kind::badResponse, u"The server answered without a state."_s};
    Decoded<LiveState> decoded = Link::decoder(body);
    if (!decoded) {
        return Link::Error{Kind::decoding, u"The server sent a state Corvane can't read: "_s
                                               + decoded.error().description()};
    }
    return Link::StateReply{std::move(decoded).value(),
                            QString::fromUtf8(reply.rawHeader("X-Corvane-Version"))};
}

} // namespace StateResponse
