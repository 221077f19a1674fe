#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// Every request of the link is made here, so what each one carries is said in one place.
namespace LinkRequest {

enum class Kind {
    read,  // a GET that always reaches the server, whatever a cache holds
    write, // a body of JSON
};

// The request for one resource under the API's base address ("state", "settings", …).
QNetworkRequest make(const QUrl &base, const QString &resource, Kind kind);

} // namespace LinkRequest
