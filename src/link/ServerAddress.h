#pragma once

#include "model/Settings.h"

#include <QString>
#include <QUrl>

#include <optional>

// The server's address as the user typed it, checked part by part. The URL is assembled from
// the parts rather than parsed from a joined string, so that no host text can reach into the
// user, port or path of a request.
namespace ServerAddress {

// A DNS host name (letters, digits, "-" and "_" in dot-separated labels; international names
// are allowed), an IPv4 address, or an IPv6 address with or without its brackets. Nothing is
// trimmed: a host with a space anywhere is not a host.
bool isHost(const QString &host);

bool isPort(qint64 port);

// "https://{host}:{port}/api/app/v1/", or none when either part is not valid.
std::optional<QUrl> base(const QString &host, qint64 port);

// Why base() gives none for these settings, as a sentence for the link status.
QString problem(const Settings &settings);

} // namespace ServerAddress
