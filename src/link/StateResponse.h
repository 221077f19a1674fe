#pragma once

#include "link/BoundedReply.h"
#include "link/HttpAnswer.h"
#include "link/Link.h"

class QNetworkReply;

namespace StateResponse {

// What a finished reply of Qt's HTTP client came to. The bound holds the answer's body and says
// whether it cut the request short, and for which of its bounds.
HttpAnswer answerOf(QNetworkReply &reply, BoundedReply &bound);

// What a state request amounts to, held to `bounds`.
Link::StateResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds);

} // namespace StateResponse
