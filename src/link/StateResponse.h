#pragma once

#include "link/BoundedReply.h"
#include "link/HttpAnswer.h"
#include "link/Link.h"

#include <QUrl>

namespace StateResponse {

// What a state request to `asked` amounts to, held to `bounds`. The server's clock comes from the
// state's `now`, or else from the answer's Date field.
Link::StateResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds,
                       const QUrl &asked);

} // namespace StateResponse
