#include "link/StateResponse.h"

#include "link/ReplyProblem.h"

#include <QLocale>
#include <QTimeZone>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;
constexpr int statusNotFound = 404;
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

// "Something at 127.0.0.1:8799 answered, but it isn't corvane (status 404)."
Link::Error notCorvane(const QUrl &asked, const QString &why)
{
    return Link::Error{Kind::notCorvane,
                       u"Something at %1 answered, but it isn't corvane (%2)."_s.arg(
                           asked.authority(), why)};
}

// Every answer of corvane names its version, so an answer without it that holds no state is
// someone else's.
bool fromCorvane(const HttpAnswer &answer)
{
    return answer.has("X-Corvane-Version");
}

} // namespace

namespace StateResponse {

Link::StateResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds,
                       const QUrl &asked)
{
    if (answer.status == statusNotFound)
        return notCorvane(asked, u"status %1"_s.arg(statusNotFound));
    if (answer.status && *answer.status != statusOk)
        return ReplyProblem::status(*answer.status);
    if (std::optional<Link::Error> problem = ReplyProblem::of(answer, bounds))
        return *std::move(problem);

    if (answer.body.isEmpty() && !fromCorvane(answer))
        return notCorvane(asked, u"its answer holds no state"_s);
    if (answer.body.isEmpty())
        return Link::Error{Kind::badResponse, u"The server answered without a state."_s};
    Decoded<LiveState> decoded = Link::decoder(answer.body);
    if (!decoded && !fromCorvane(answer))
        return notCorvane(asked, u"its answer is not a state"_s);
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
