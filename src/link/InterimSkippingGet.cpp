/*
 * Makes one HTTPS GET over its own QSslSocket and passes over informational answers until the
 * final one comes. The request goes out on the encrypted signal; arriving bytes collect in
 * m_pending, and step consumes them a line or a piece of body at a time, as m_stage directs.
 * headEnded chooses how the end of the body is found. Success, a broken bound and a failed
 * connection all end in finish, which hands m_answer to the callback once and lets the object go.
 */
#include "link/InterimSkippingGet.h"

#include "link/LinkNetwork.h"

#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

namespace {

// A status line or a header field of any answer is a few hundred bytes.
constexpr qsizetype maxLineBytes = 16 * 1024;
constexpr quint16 httpsPort = 443;
constexpr int switchingProtocols = 101;
constexpr int noContent = 204;
constexpr int notModified = 304;

bool informational(int status)
{
    // 100 and 103 are passed over, but 101 counts as final: after it the connection no longer
    // speaks HTTP/1.1, so no further status line would follow.
    return status >= 100 && status < 200 && status != switchingProtocols;
}

// "HTTP/1.1 200 OK" gives 200; none for anything that is no status line.
std::optional<int> statusOf(const QByteArray &line)
{
    const QList<QByteArray> parts = line.split(' ');
    // The reason phrase is not looked at, so it may be missing or hold spaces. A code that is not
    // three characters long, as in "HTTP/1.1 20 OK", is refused.
    if (parts.size() < 2 || !parts[0].startsWith("HTTP/1.") || parts[1].size() != 3)
        return std::nullopt;
    bool ok = false;
    const int status = parts[1].toInt(&ok);
    return ok ? std::optional(status) : std::nullopt;
}

} // namespace

void InterimSkippingGet::start(const QNetworkRequest &request, const BoundedReply::Bounds &bounds,
                               Done done)
{
    // Let go by itself once `done` has run; the link's client holds it until then, so it goes
    // with the application at the latest.
    auto *get = new InterimSkippingGet(request, bounds, std::move(done));
    get->setParent(&LinkNetwork::manager());
    get->sendRequest();
}

InterimSkippingGet::InterimSkippingGet(const QNetworkRequest &request,
                                       const BoundedReply::Bounds &bounds, Done done)
    : m_request(request)
    , m_bounds(bounds)
    , m_done(std::move(done))
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(BoundedReply::Breach::deadline); });
    m_socket.setSslConfiguration(m_request.sslConfiguration());
    // Only once the connection has shown the pinned certificate does the token go out.
    connect(&m_socket, &QSslSocket::encrypted, this, [this] {
        const QUrl &url = m_request.url();
        QByteArray request = "GET " + url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery())
            request += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        request += " HTTP/1.1\r\nHost: " + url.authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
        for (const QByteArray &name : m_request.rawHeaderList())
            request += name + ": " + m_request.rawHeader(name) + "\r\n";
        // The server closes after this one answer, and that close is what ends a body with neither
        // length nor chunks.
        request += "Connection: close\r\n\r\n";
        m_socket.write(request);
    });
    connect(&m_socket, &QSslSocket::readyRead, this, &InterimSkippingGet::readArrived);
    connect(&m_socket, &QSslSocket::disconnected, this, [this] {
        // Bytes may still wait in the socket when the connection ends. If they complete the
        // answer, finish has already run and the calls below do nothing.
        readArrived();
        // An answer without a length or chunks ends with the connection.
        if (m_stage == Stage::body && m_bodyLeft < 0)
            finish();
        else
            fail(BoundedReply::Breach::none, u"Connection closed"_s);
    });
    connect(&m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A close by the server is also reported as an error. It is left to the disconnected
        // handler, which can tell a complete answer from one cut short.
        if (m_socket.error() != QAbstractSocket::RemoteHostClosedError)
            fail(BoundedReply::Breach::none, m_socket.errorString());
    });
}

void InterimSkippingGet::sendRequest()
{
    // Started before connecting, so the handshake counts too. A negative limit becomes 0, which
    // fires as soon as the event loop gets to it.
    m_deadline.start(std::max(0, m_bounds.deadlineMs));
    const QUrl &url = m_request.url();
    // When the request names a peer, the certificate is checked against that name instead of the
    // URL's host.
    const QString name = m_request.peerVerifyName();
    m_socket.connectToHostEncrypted(url.host(), quint16(url.port(httpsPort)),
                                    name.isEmpty() ? url.host() : name);
}

void InterimSkippingGet::readArrived()
{
    if (m_finished)
        return;
    const QByteArray bytes = m_socket.readAll();
    // Status lines, fields and chunk framing count as well, so maxBytes bounds all that arrives
    // and not just the body.
    m_received += bytes.size();
    if (m_received > m_bounds.maxBytes) {
        fail(BoundedReply::Breach::size);
        return;
    }
    m_pending += bytes;
    // One arrival may hold several lines or half of one. step returns false when it needs more
    // bytes, and what is left in m_pending waits for the next arrival.
    while (!m_finished && step()) {
    }
}

bool InterimSkippingGet::readLine(QByteArray &line)
{
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) {
        // A line that has not ended within 16 KiB breaks the size bound, even where maxBytes would
        // allow more.
        if (m_pending.size() > maxLineBytes)
            fail(BoundedReply::Breach::size);
        return false;
    }
    line = m_pending.first(end);
    if (line.endsWith('\r'))
        line.chop(1);
    m_pending.remove(0, end + 1);
    return true;
}

bool InterimSkippingGet::step()
{
    QByteArray line;
    switch (m_stage) {
    case Stage::status: {
        if (!readLine(line))
            return false;
        const std::optional<int> status = statusOf(line);
        if (!status) {
            fail(BoundedReply::Breach::none, u"The server's answer is not HTTP"_s);
            return false;
        }
        // A new status line starts a new answer, so the fields of a 103 do not mix with those of
        // the 200 after it.
        m_answer = {};
        m_answer.status = status;
        m_stage = Stage::fields;
        return true;
    }
    case Stage::fields: {
        if (!readLine(line))
            return false;
        if (line.isEmpty()) {
            headEnded();
            return true;
        }
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, is skipped and does not fail the
        // answer.
        if (colon > 0)
            m_answer.fields.append({line.first(colon), line.sliced(colon + 1).trimmed()});
        return true;
    }
    case Stage::body:
    case Stage::chunkData: {
        // A negative m_bodyLeft means the length is unknown, so all pending bytes are taken.
        // Otherwise no more than the rest is: with 10 left and 14 pending, 10 are taken and 4 stay
        // for the next stage.
        const qsizetype taken = m_bodyLeft < 0
                                    ? m_pending.size()
                                    : qsizetype(std::min<qint64>(m_bodyLeft, m_pending.size()));
        if (m_bounds.body == BoundedReply::Body::keep)
            m_answer.body += m_pending.first(taken);
        m_pending.remove(0, taken);
        if (m_bodyLeft < 0)
            return false;
        m_bodyLeft -= taken;
        if (m_bodyLeft > 0)
            return false;
        if (m_stage == Stage::body)
            finish();
        else
            m_stage = Stage::chunkEnd;
        return true;
    }
    case Stage::chunkSize: {
        if (!readLine(line))
            return false;
        const qsizetype extension = line.indexOf(';');
        bool ok = false;
        // The size is hexadecimal and may carry an extension: "1A;x=1" gives 26. Size 0 marks the
        // last chunk and leads to the trailer.
        const qint64 size =
            (extension < 0 ? line : line.first(extension)).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            fail(BoundedReply::Breach::none, u"The server's answer has a broken chunk"_s);
            return false;
        }
        m_bodyLeft = size;
        m_stage = size == 0 ? Stage::trailer : Stage::chunkData;
        return true;
    }
    // Chunk data is followed by a line break of its own; left in place, it would be read as an
    // empty chunk size.
    case Stage::chunkEnd:
        if (!readLine(line))
            return false;
        m_stage = Stage::chunkSize;
        return true;
    case Stage::trailer:
        if (!readLine(line))
            return false;
        // Trailer fields are read and dropped; the empty line after them ends the answer.
        if (line.isEmpty())
            finish();
        return true;
    }
    return false;
}

void InterimSkippingGet::headEnded()
{
    const int status = *m_answer.status;
    // What HTTP/1.1 says of an informational answer: it is not the answer, pass over it.
    if (informational(status)) {
        m_stage = Stage::status;
        return;
    }
    // These answers have no body whatever their fields say, so waiting for one would last until
    // the close or the deadline.
    if (status == noContent || status == notModified) {
        finish();
        return;
    }
    // Asked before Content-Length, because chunked coding overrides a length in HTTP/1.1.
    if (m_answer.field("Transfer-Encoding").toLower().contains("chunked")) {
        m_stage = Stage::chunkSize;
        return;
    }
    bool known = false;
    const qint64 length = m_answer.field("Content-Length").trimmed().toLongLong(&known);
    m_bodyLeft = known && length >= 0 ? length : -1;
    m_stage = Stage::body;
    // A length announced above the bound fails at once, without waiting for the bytes.
    if (m_bodyLeft > m_bounds.maxBytes)
        fail(BoundedReply::Breach::size);
    else if (m_bodyLeft == 0)
        finish();
}

void InterimSkippingGet::fail(BoundedReply::Breach breach, const QString &why)
{
    if (m_finished)
        return;
    m_answer.breach = breach;
    // Cut short in an interim answer, there is no final status to tell.
    if (m_answer.status && informational(*m_answer.status))
        m_answer.status.reset();
    if (!why.isEmpty())
        m_answer.transportError = why;
    // A broken bound empties the body. A failed connection keeps the part that came, with
    // transportError telling that it failed.
    if (breach != BoundedReply::Breach::none)
        m_answer.body.clear();
    finish();
}

void InterimSkippingGet::finish()
{
    if (m_finished)
        return;
    // Set before the abort, whose disconnected signal can lead back into readArrived and fail; the
    // flag turns those calls away.
    m_finished = true;
    m_deadline.stop();
    m_socket.abort();
    // Callback and answer move into locals and deletion is queued first, so nothing here uses a
    // member once the callback runs.
    const Done done = std::move(m_done);
    const HttpAnswer answer = std::exchange(m_answer, {});
    deleteLater();
    done(answer);
}
