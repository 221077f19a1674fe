#pragma once

class QNetworkAccessManager;
class QObject;

namespace LinkNetwork {

// A manager set up as every one of the link's is: a cookie jar that keeps nothing, no redirect
// followed.
QNetworkAccessManager *make(QObject *parent);

// The one HTTP client of the link's pinned requests, created on first use in the calling (main)
// thread. It is a child of the application object, so it and any reply still under way go
// before the application does; a later application gets a fresh one.
QNetworkAccessManager &manager();
// Closes the connections kept alive. Qt reuses a kept connection for a host and port whatever
// the certificate a request now pins, so a new pin must not find an old connection.
void forgetConnections();

} // namespace LinkNetwork
