#pragma once

#include "link/Pairing.h"

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// Every request the link sends is made here, so each carries the same protections: TLS 1.3
// only; no redirect followed (a 3xx fails the request and nothing goes to another host); HTTP/1.1
// only; "User-Agent: Corvane/{version}"; "Accept-Encoding: identity"; and, outside pairing, the
// pinned certificate and the token. The manager they go out on keeps no cookies (LinkNetwork).
namespace LinkRequest {

enum class Kind {
    read,  // a GET that always reaches the server, whatever a cache holds
    write, // a body of JSON
};

// For a resource of a paired server under the API's base address ("state", "settings", …):
// only the pinned certificate is trusted, and the token goes in "Authorization: Bearer …" once
// the connection has shown it.
QNetworkRequest pinned(const QUrl &base, const QString &resource, Kind kind,
                       const Pairing &pairing);
// For the pairing exchange, before there is a pin: any certificate is taken, and the exchange
// itself proves it is corvane's. No token.
QNetworkRequest unpinned(const QUrl &url);

} // namespace LinkRequest
