/*
 * Turns a finished request into the error to report, or into nothing when the answer may be read.
 * One check looks at the TLS handshake on the reply itself; another works on the collected answer
 * and goes from the outermost cause inwards: a broken bound, the transport, a missing status, the
 * content coding. The first cause found is the one returned. No state is kept between calls, so
 * the order in which a caller asks decides which error wins.
 */
#include "link/ReplyProblem.h"

#include "link/BoundedReply.h"
#include "model/TextBounds.h"
#include "pairing/Fingerprint.h"

#include <QNetworkReply>
#include <QSslConfiguration>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = Link::Error::Kind;

// Closes a transport text like the link's other messages: "Connection refused" gains a full stop,
// a text already ending in ".", "!" or "?" stays as it is, and an empty one becomes a general
// sentence.
QString sentence(QString text)
{
    if (text.isEmpty())
        return u"The connection to the server failed."_s;
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

constexpr int statusUnauthorized = 401;
constexpr qint64 bytesPerKilobyte = 1024;
constexpr qint64 bytesPerMegabyte = 1024 * 1024;

// The link's deadlines are whole seconds, more than one.
QString timeoutText(int deadlineMs)
{
    // Integer division drops any remainder: 15000 ms reads as 15, but 1500 ms would read as 1.
    return u"The server did not answer within %1 seconds."_s.arg(deadlineMs / 1000);
}

// The link's size bounds are whole megabytes or kilobytes.
QString tooLargeText(qint64 maxBytes)
{
    // 2097152 bytes read as 2 MB and 524288 as 512 KB; a bound between whole units would be
    // rounded down.
    if (maxBytes >= bytesPerMegabyte)
        return u"The server's answer was larger than %1 MB."_s.arg(maxBytes / bytesPerMegabyte);
    return u"The server's answer was larger than %1 KB."_s.arg(maxBytes / bytesPerKilobyte);
}

} // namespace

namespace ReplyProblem {

std::optional<Link::Error> identityChange(const QNetworkReply &reply, const QSslCertificate &pin)
{
    if (reply.error() != QNetworkReply::SslHandshakeFailedError)
        return std::nullopt;
    const QSslCertificate shown = reply.sslConfiguration().peerCertificate();
    // With no certificate to compare, or with the pinned one shown, the handshake failed for some
    // other reason, which is no change of identity.
    if (shown.isNull() || shown == pin)
        return std::nullopt;
    return Link::Error{Kind::identityChanged,
                       u"expected %1, got %2"_s.arg(Fingerprint::shortText(Fingerprint::of(pin.toDer())),
                                                    Fingerprint::shortText(Fingerprint::of(shown.toDer())))};
}

std::optional<Link::Error> of(const HttpAnswer &answer, const BoundedReply::Bounds &bounds)
{
    // The bound is the only thing in the link that aborts a request.
    switch (answer.breach) {
    // A breach is tested before the transport error, so that the user reads which bound was broken
    // and its number rather than a text about the aborted connection.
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
    // The link asks for every answer as it is; bytes of another coding are not what was asked.
    const QByteArray coding = answer.field("Content-Encoding").trimmed().toLower();
    // "identity" is HTTP's own name for an unencoded body, so it passes like an empty field. The
    // comparison relies on the trimming and lower-casing above.
    if (!coding.isEmpty() && coding != "identity") {
        return Link::Error{Kind::badResponse,
                           u"The server sent its answer encoded as %1, not plain as asked."_s.arg(
                               TextBounds::echoed(QString::fromLatin1(coding)))};
    }
    return std::nullopt;
}

Link::Error status(int code)
{
    if (code == statusUnauthorized) {
        return Link::Error{Kind::unpaired,
                           u"corvane no longer knows this computer \u2014 pair it again."_s};
    }
    return Link::Error{Kind::badResponse, u"The server answered with status %1."_s.arg(code)};
}

} // namespace ReplyProblem
