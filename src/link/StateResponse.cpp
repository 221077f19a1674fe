#include "link/StateResponse.h"

#include <QNetworkReply>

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

// The link's time-outs are whole seconds, more than one.
QString timeoutText(int timeoutMs)
{
    return u"The server did not answer within %1 seconds."_s.arg(timeoutMs / 1000);
}

} // namespace

namespace StateResponse {

Link::StateResult read(QNetworkReply &reply, int timeoutMs)
{
    // A status decides before the transport error: Qt also raises errors for statuses such as
    // 404 and 500, with texts that are less clear than the status itself.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != statusOk) {
        return Link::Error{Kind::badResponse,
                           u"The server answered with status %1."_s.arg(status.toInt())};
    }
    // Nothing in the link ever aborts a request, so a cancelled one is the transfer time-out.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return Link::Error{Kind::transport, timeoutText(timeoutMs)};
    if (reply.error() != QNetworkReply::NoError)
        return Link::Error{Kind::transport, sentence(reply.errorString())};
    if (!status.isValid())
        return Link::Error{Kind::badResponse, u"The server did not send an HTTP answer."_s};

    const QByteArray body = reply.readAll();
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
