#pragma once

#include "link/Link.h"

class QNetworkReply;

namespace StateResponse {

// What a finished state request amounts to. `timeoutMs` is the request's transfer time-out,
// named in the text of a time-out failure.
Link::StateResult read(QNetworkReply &reply, int timeoutMs);

} // namespace StateResponse
