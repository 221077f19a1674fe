/*
 * Turns a request's headers and the socket it arrived on into a Caller or a finished refusal.
 * admit checks Origin, then Host, then, unless the resource is open, the bearer token, and the
 * first check that fails gives the answer. The host names it accepts are worked out once at
 * construction, while the local address is read from the socket for each request. The Pairings
 * object is held by reference and must outlive the gate.
 */
#include "RequestGate.h"

#include "ApiReply.h"
#include "Pairings.h"
#include "pairing/PairingProtocol.h"

#include <QSysInfo>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

using Status = ApiReply::Status;

// The first field of that name wins. A field that is present but empty still gives a value, so an
// empty Origin is refused like any other.
std::optional<QByteArray> header(const QHttpServerRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The host of a Host header, without its port or an IPv6 address's brackets.
QString hostPart(const QString &host)
{
    // "[::1]:8765" gives "::1"; without the closing bracket the result is empty, which isOwnHost
    // turns down.
    if (host.startsWith(u'[')) {
        const qsizetype end = host.indexOf(u']');
        return end < 0 ? QString() : host.mid(1, end - 1);
    }
    const qsizetype colon = host.indexOf(u':');
    return colon < 0 ? host : host.left(colon);
}

// A missing token and an unknown one get the same answer, so the client can't tell which it was.
QHttpServerResponse unauthorized()
{
    QHttpServerResponse answer = ApiReply::error(
        Status::Unauthorized, u"This computer is not paired with corvane, or its pairing was "
                              "revoked: pair it again."_s);
    answer.setHeader("WWW-Authenticate"_ba, "Bearer realm=\"corvane\""_ba);
    return answer;
}

} // namespace

RequestGate::RequestGate(Pairings &pairings)
    : m_pairings(pairings)
{
    const QString name = QSysInfo::machineHostName().toLower();
    // With no host name the list stays empty instead of holding a bare ".local".
    if (!name.isEmpty())
        m_names = {name, name + u".local"_s};
}

bool RequestGate::isOwnHost(QStringView host, const QTcpSocket &socket) const
{
    QString name = host.toString().toLower();
    // "localhost." with the root dot names the same host as "localhost".
    if (name.endsWith(u'.'))
        name.chop(1);
    const QHostAddress local = socket.localAddress();
    QHostAddress address;
    if (address.setAddress(name))
        return address.isEqual(local, QHostAddress::ConvertV4MappedToIPv4);
    if (name == u"localhost"_s)
        return local.isLoopback();
    return m_names.contains(name);
}

std::variant<Caller, QHttpServerResponse> RequestGate::admit(const QHttpServerRequest &request,
                                                            const QTcpSocket &socket,
                                                            Access access)
{
    // A browser sends Origin with every request a page makes on its own; the app never does.
    if (header(request, "Origin")) {
        return ApiReply::error(Status::Forbidden,
                               u"corvane answers no requests from web pages."_s);
    }
    // A request without a Host header goes on with an empty host and is refused below.
    const QString host = QString::fromLatin1(header(request, "Host").value_or(QByteArray()));
    if (!isOwnHost(hostPart(host), socket)) {
        return ApiReply::error(Status::Forbidden,
                               u"The request is addressed to \u201c%1\u201d, which is not this "
                               "server's name or address."_s.arg(host));
    }

    Caller caller{{}, {}, request.remoteAddress()};
    if (access == Access::open)
        return caller;
    const std::optional<QByteArray> token = PairingProtocol::tokenOfHeader(
        header(request, "Authorization").value_or(QByteArray()));
    if (!token)
        return unauthorized();
    const std::optional<PairedComputer> computer = m_pairings.find(*token);
    if (!computer)
        return unauthorized();
    m_pairings.seen(computer->id, QDateTime::currentDateTimeUtc());
    caller.pairingId = computer->id;
    caller.name = computer->name;
    return caller;
}
