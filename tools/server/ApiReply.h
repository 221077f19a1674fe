#pragma once

#include "model/LiveState.h"

#include <QByteArray>
#include <QHttpServerResponse>
#include <QString>

// Every answer of the server is a JSON document; a failed request gets {"error": sentence}.
namespace ApiReply {

using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse json(QByteArray document, Status status = Status::Ok);
QHttpServerResponse error(Status status, const QString &sentence);
// The live state in the wire form, the answer to reading it and to every request that acts.
QHttpServerResponse state(const LiveState &state);

} // namespace ApiReply
