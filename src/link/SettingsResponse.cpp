#include "link/SettingsResponse.h"

#include "link/BoundedReply.h"
#include "link/ReplyProblem.h"

#include <QNetworkReply>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;
constexpr int statusBadRequest = 400;

} // namespace

namespace SettingsResponse {

Link::SettingsResult read(QNetworkReply &reply, BoundedReply &bound, const QSslCertificate &pin)
{
    if (std::optional<Link::Error> changed = ReplyProblem::identityChange(reply, pin))
        return *std::move(changed);
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() == statusBadRequest
        && bound.breach() == BoundedReply::Breach::none) {
        const Decoded<ErrorAnswer> refusal = Json::decodeErrorAnswer(bound.takeBody());
        if (refusal && !refusal.value().error.isEmpty())
            return Link::Error{Kind::refused, refusal.value().error};
    }
    if (status.isValid() && status.toInt() != statusOk)
        return ReplyProblem::status(status.toInt());
    if (std::optional<Link::Error> problem = ReplyProblem::of(reply, bound))
        return *std::move(problem);

    const QByteArray body = bound.takeBody();
    if (body.isEmpty())
        return Link::Error{Kind::badResponse, u"The server answered without its settings."_s};
    Decoded<SafetySettings> decoded = Json::decodeSafetySettings(body);
    if (!decoded) {
        return Link::Error{Kind::decoding, u"The server sent settings Corvane can't read: "_s
                                               + decoded.error().description()};
    }
    return std::move(decoded).value();
}

} // namespace SettingsResponse
