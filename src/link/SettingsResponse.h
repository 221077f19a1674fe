#pragma once

#include "link/Link.h"

class BoundedReply;
class QNetworkReply;
class QSslCertificate;

namespace SettingsResponse {

// What a finished request of the settings resource amounts to: the settings as the server keeps
// them, or why not. A 400 with the server's sentence is a refusal of the settings sent; `pin` is
// the certificate the server had to show.
Link::SettingsResult read(QNetworkReply &reply, BoundedReply &bound, const QSslCertificate &pin);

} // namespace SettingsResponse
