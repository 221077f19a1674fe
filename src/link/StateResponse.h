#pragma once

#include "link/Link.h"

class BoundedReply;
class QNetworkReply;

namespace StateResponse {

// What a finished state request amounts to. The bound holds the answer's body and says whether
// it cut the request short, and for which of its bounds.
Link::StateResult read(QNetworkReply &reply, BoundedReply &bound);

} // namespace StateResponse
