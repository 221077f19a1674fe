#pragma once

class QNetworkAccessManager;

namespace LinkNetwork {

// The one HTTP client of the link, created on first use in the calling (main) thread, with a
// cookie jar that keeps nothing and no redirect followed. It is a child of the application
// object, so it and any reply still under way go before the application does; a later
// application gets a fresh one.
QNetworkAccessManager &manager();

} // namespace LinkNetwork
