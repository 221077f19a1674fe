#include "link/StateResponse.h"

#include "link/ReplyProblem.h"

#include <QLocale>
#include <QTimeZone>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;
constexpr int halfSecondMs = 500;

// "Sun, 06 Nov 1994 08:49:37 GMT", the one form HTTP servers send. It is cut to the whole
// second, so the middle of that second is the best guess of the moment it stands for.
std::optional<QDateTime> dateField(const HttpAnswer &answer)
{
    const QString text = QString::fromLatin1(answer.field("Date")).trimmed();
    QDateTime date = QLocale::c().toDateTime(text, u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
    if (!date.isValid())
        return std::nullopt;
    date.setTimeZone(QTimeZone::utc());
    return date.addMSecs(halfSecondMs);
}

} // namespace

namespace StateResponse {

Link::StateResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds)
{
    if (answer.status && *answer.status != statusOk)
        return ReplyProblem::status(*answer.status);
    if (std::optional<Link::Error> problem = ReplyProblem::of(answer, bounds))
        return *std::move(problem);

    if (answer.body.isEmpty())
        return Link::Error{Kind::badResponse, u"The server answered without a state."_s};
    Decoded<LiveState> decoded = Link::decoder(answer.body);
    if (!decoded) {
        return Link::Error{Kind::decoding, u"The server sent a state Corvane can't read: "_s
                                               + decoded.error().description()};
    }
    LiveState state = std::move(decoded).value();
    std::optional<QDateTime> serverTime = std::exchange(state.now, std::nullopt);
    if (!serverTime)
        serverTime = dateField(answer);
    return Link::StateReply{std::move(state), QString::fromUtf8(answer.field("X-Corvane-Version")),
                            serverTime};
}

} // namespace StateResponse
