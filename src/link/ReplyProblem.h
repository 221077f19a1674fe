#pragma once

#include "link/BoundedReply.h"
#include "link/HttpAnswer.h"
#include "link/Link.h"

#include <optional>

class QNetworkReply;
class QSslCertificate;

// What every finished request of the link may have gone wrong with before its answer is read:
// the server showed another certificate than the pinned one, its bound cut it short, the
// transport failed, no HTTP answer came at all, or it came in a coding that was not asked for.
// The caller asks about the identity first, then looks at the status: Qt also raises transport
// errors for statuses such as 404 and 500, with texts less clear than the status itself.
namespace ReplyProblem {

// The handshake failed because the server showed a certificate other than `pin`: the request
// never left. The description is "expected 55:67:9A…, got 0B:8D:A2…".
std::optional<Link::Error> identityChange(const QNetworkReply &reply, const QSslCertificate &pin);

// `bounds` are those the answer was held to.
std::optional<Link::Error> of(const HttpAnswer &answer, const BoundedReply::Bounds &bounds);

// A status other than the one asked for: "The server answered with status 500.", and for 401
// that corvane no longer knows this computer.
Link::Error status(int code);

} // namespace ReplyProblem
