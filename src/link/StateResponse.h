#pragma once

#include "link/Link.h"

class BoundedReply;
class QNetworkReply;
class QSslCertificate;

namespace StateResponse {

// What a finished state request amounts to. The bound holds the answer's body and says whether
// it cut the request short, and for which of its bounds; `pin` is the certificate the server
// had to show.
Link::StateResult read(QNetworkReply &reply, BoundedReply &bound, const QSslCertificate &pin);

} // namespace StateResponse
