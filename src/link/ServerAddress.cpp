/*
 * Checks a typed host and port and builds the base URL of the requests from them. A colon or an
 * opening bracket sends the host to the IPv6 check; any other host must pass the label rules,
 * which an IPv4 address does as four labels of digits. The URL is built only when both parts pass,
 * and QUrl can still refuse the host. The wording of a problem comes from the same checks.
 */
#include "link/ServerAddress.h"

#include "model/TextBounds.h"

#include <QHostAddress>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype maxHostLength = 253;
constexpr qsizetype maxLabelLength = 63;

bool isLabelCharacter(QChar c)
{
    // Marks are let in because some scripts write parts of a letter as separate combining
    // characters.
    return c.isLetterOrNumber() || c.isMark() || c == u'-' || c == u'_';
}

bool isLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > maxLabelLength)
        return false;
    if (label.front() == u'-' || label.back() == u'-')
        return false;
    return std::all_of(label.begin(), label.end(), isLabelCharacter);
}

bool isHostName(QStringView host)
{
    // One closing dot marks a fully qualified name: "example.com." passes, while "example.com.."
    // keeps an empty last label and fails.
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty() || host.size() > maxHostLength)
        return false;
    const QList<QStringView> labels = host.split(u'.');
    return std::all_of(labels.begin(), labels.end(), isLabel);
}

bool isIPv6(QStringView host)
{
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    QHostAddress address;
    return address.setAddress(host.toString())
           && address.protocol() == QAbstractSocket::IPv6Protocol;
}

// QUrl wants an IPv6 host without its brackets and adds them itself.
QString urlHost(const QString &host)
{
    if (host.startsWith(u'[') && host.endsWith(u']'))
        return host.mid(1, host.size() - 2);
    return host;
}

} // namespace

namespace ServerAddress {

bool isHost(const QString &host)
{
    return host.contains(u':') || host.startsWith(u'[') ? isIPv6(host) : isHostName(host);
}

bool isPort(qint64 port)
{
    return port >= 1 && port <= 65535;
}

std::optional<QUrl> base(const QString &host, qint64 port)
{
    if (!isHost(host) || !isPort(port))
        return std::nullopt;
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(urlHost(host), QUrl::StrictMode);
    // isPort() has already held the value to 65535, so the narrowing to int loses nothing.
    url.setPort(int(port));
    url.setPath(u"/api/app/v1/"_s);
    // The last word belongs to QUrl: a name it cannot encode (a bad international name) leaves
    // the host empty.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString problem(const Settings &settings)
{
    if (settings.host.isEmpty())
        return u"No server address is set."_s;
    // The port is blamed only when the host passes; with both wrong, or a host that only QUrl
    // refused, the message names the host.
    if (isHost(settings.host) && !isPort(settings.port))
        return u"%1 is not a valid port; use a number from 1 to 65535."_s.arg(settings.port);
    return u"“%1” is not a valid server address."_s.arg(TextBounds::echoed(settings.host));
}

} // namespace ServerAddress
