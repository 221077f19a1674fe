#include "link/StateResponse.h"

#include "link/BoundedReply.h"

#include <QNetworkReply>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;
constexpr int statusNotFound = 404;

QString sentence(QString text)
{
    if (text.isEmpty())
        return u"The connection to the server failed."_s;
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

constexpr qint64 bytesPerMegabyte = 1024 * 1024;

// The link's deadlines are whole seconds, more than one.
QString timeoutText(int deadlineMs)
{
    return u"The server did not answer within %1 seconds."_s.arg(deadlineMs / 1000);
}

// The link's size bounds are whole megabytes.
QString tooLargeText(qint64 maxBytes)
{
    return u"The server's answer was larger than %1 MB."_s.arg(maxBytes / bytesPerMegabyte);
}

// "Something at 127.0.0.1:8799 answered, but it isn't corvane (status 404)."
Link::Error notCorvane(const QNetworkReply &reply, const QString &why)
{
    return Link::Error{Kind::notCorvane,
                       u"Something at %1 answered, but it isn't corvane (%2)."_s.arg(
                           reply.url().authority(), why)};
}

// Every answer of corvane names its version, so an answer without it that holds no state is
// someone else's.
bool fromCorvane(const QNetworkReply &reply)
{
    return reply.hasRawHeader("X-Corvane-Version");
}

} // namespace

namespace StateResponse {

Link::StateResult read(QNetworkReply &reply, BoundedReply &bound)
{
    // A status decides before the transport error: Qt also raises errors for statuses such as
    // 404 and 500, with texts that are less clear than the status itself.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() == statusNotFound)
        return notCorvane(reply, u"status %1"_s.arg(statusNotFound));
    if (status.isValid() && status.toInt() != statusOk) {
        return Link::Error{Kind::badResponse,
                           u"The server answered with status %1."_s.arg(status.toInt())};
    }
    // The bound is the only thing in the link that aborts a request.
    switch (bound.breach()) {
    case BoundedReply::Breach::deadline:
        return Link::Error{Kind::transport, timeoutText(bound.bounds().deadlineMs)};
    case BoundedReply::Breach::size:
        return Link::Error{Kind::badResponse, tooLargeText(bound.bounds().maxBytes)};
    case BoundedReply::Breach::none: break;
    }
    if (reply.error() != QNetworkReply::NoError)
        return Link::Error{Kind::transport, sentence(reply.errorString())};
    if (!status.isValid())
        return Link::Error{Kind::badResponse, u"The server did not send an HTTP answer."_s};

    const QByteArray body = bound.takeBody();
    if (body.isEmpty() && !fromCorvane(reply))
        return notCorvane(reply, u"its answer holds no state"_s);
    if (body.isEmpty())
        return Link::Error{Kind::badResponse, u"The server answered without a state."_s};
    Decoded<LiveState> decoded = Link::decoder(body);
    if (!decoded && !fromCorvane(reply))
        return notCorvane(reply, u"its answer is not a state"_s);
    if (!decoded) {
        return Link::Error{Kind::decoding, u"The server sent a state Corvane can't read: "_s
                                               + decoded.error().description()};
    }
    return Link::StateReply{std::move(decoded).value(),
                            QString::fromUtf8(reply.rawHeader("X-Corvane-Version"))};
}

} // namespace StateResponse
