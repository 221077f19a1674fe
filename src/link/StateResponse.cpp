#include "link/StateResponse.h"

#include "link/BoundedReply.h"
#include "model/TextBounds.h"

#include <QLocale>
#include <QNetworkReply>
#include <QTimeZone>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

constexpr int statusOk = 200;

QString sentence(QString text)
{
    if (text.isEmpty())
        return u"The connection to the server failed."_s;
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

constexpr qint64 bytesPerMegabyte = 1024 * 1024;
constexpr int halfSecondMs = 500;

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

HttpAnswer answerOf(QNetworkReply &reply, BoundedReply &bound)
{
    HttpAnswer answer;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        answer.status = status.toInt();
    answer.fields = reply.rawHeaderPairs();
    answer.body = bound.takeBody();
    answer.breach = bound.breach();
    if (reply.error() != QNetworkReply::NoError)
        answer.transportError = reply.errorString();
    return answer;
}

Link::StateResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds)
{
    // A status decides before the transport error: Qt also raises errors for statuses such as
    // 404 and 500, with texts that are less clear than the status itself.
    if (answer.status && *answer.status != statusOk) {
        return Link::Error{Kind::badResponse,
                           u"The server answered with status %1."_s.arg(*answer.status)};
    }
    // The bound is the only thing in the link that aborts a request.
    switch (answer.breach) {
    case BoundedReply::Breach::deadline:
        return Link::Error{Kind::transport, timeoutText(bounds.deadlineMs)};
    case BoundedReply::Breach::size:
        return Link::Error{Kind::badResponse, tooLargeText(bounds.maxBytes)};
    case BoundedReply::Breach::none: break;
    }
    if (answer.transportError)
        return Link::Error{Kind::transport, sentence(*answer.transportError)};
    if (!answer.status)
        return Link::Error{Kind::badResponse, u"The server did not send an HTTP answer."_s};
    // The link asks for the state as it is; bytes of another coding are not a state.
    const QByteArray coding = answer.field("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity") {
        return Link::Error{Kind::badResponse,
                           u"The server sent its answer encoded as %1, not plain as asked."_s.arg(
                               TextBounds::echoed(QString::fromLatin1(coding)))};
    }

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
