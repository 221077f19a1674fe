/*
 * Sorts a settings answer into a refusal, another failure or the decoded settings. Each step
 * returns at once, so the body is read as settings only after the status and the general reply
 * checks have passed.
 */
#include "link/SettingsResponse.h"

#include "link/ReplyProblem.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;
constexpr int statusBadRequest = 400;

} // namespace

namespace SettingsResponse {

Link::SettingsResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds)
{
    // A body cut short by a bound is not read for a refusal. A 400 without a readable sentence
    // falls through to the plain status error.
    if (answer.status == statusBadRequest && answer.breach == BoundedReply::Breach::none) {
        const Decoded<ErrorAnswer> refusal = Json::decodeErrorAnswer(answer.body);
        if (refusal && !refusal.value().error.isEmpty())
            return Link::Error{Kind::refused, refusal.value().error};
    }
    // An answer with no status passes this test and is left to ReplyProblem::of().
    if (answer.status && *answer.status != statusOk)
        return ReplyProblem::status(*answer.status);
    if (std::optional<Link::Error> problem = ReplyProblem::of(answer, bounds))
        return *std::move(problem);

    if (answer.body.isEmpty())
        return Link::Error{Kind::badResponse, u"The server answered without its settings."_s};
    Decoded<SafetySettings> decoded = Json::decodeSafetySettings(answer.body);
    if (!decoded) {
        return Link::Error{Kind::decoding, u"The server sent settings Corvane can't read: "_s
                                               + decoded.error().description()};
    }
    return std::move(decoded).value();
}

} // namespace SettingsResponse
