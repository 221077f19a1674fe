#pragma once

#include "link/Link.h"

#include <optional>

class BoundedReply;
class QNetworkReply;

// What every finished request of the link may have gone wrong with before its answer is read:
// its bound cut it short, the transport failed, or no HTTP answer came at all. The caller
// looks at the status first: Qt also raises transport errors for statuses such as 404 and 500,
// with texts less clear than the status itself.
namespace ReplyProblem {

std::optional<Link::Error> of(const QNetworkReply &reply, const BoundedReply &bound);

// "The server answered with status 500."
Link::Error status(int code);

} // namespace ReplyProblem
