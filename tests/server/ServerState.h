#pragma once

#include "HttpClient.h"
#include "ServerProcess.h"
#include "model/JsonCoding.h"

#include <QStringView>
#include <QtGlobal>

// The server's live state as the app reads it; a test that needs it cannot go on without it.
inline LiveState fetchLiveState(HttpClient &http, const ServerProcess &server)
{
    const HttpReply reply = http.get(server.url(u"/api/app/v1/state"));
    if (reply.status != 200)
        qFatal("state answered %d", reply.status);
    const Decoded<LiveState> decoded = Json::decodeLiveState(reply.body, JsonForm::wire);
    if (!decoded)
        qFatal("state did not decode: %s", qPrintable(decoded.error().description()));
    return decoded.value();
}
