#include "AppApi.h"

#include "ApiReply.h"
#include "ApiServer.h"
#include "SimulationPlayer.h"
#include "model/JsonCoding.h"
#include "model/TextBounds.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Method = QHttpServerRequest::Method;
using Status = ApiReply::Status;

QHttpServerResponse command(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const Decoded<CommandRequest> decoded = Json::decodeCommandRequest(request.body());
    if (!decoded) {
        return ApiReply::error(Status::BadRequest,
                               u"Not a command request \u2014 "_s + decoded.error().description());
    }
    const CommandRequest &asked = decoded.value();
    // A command meant for a mission that has ended must not act on the one running now.
    const std::optional<QString> current = player.state().missionId;
    if (!asked.missionId.isEmpty() && asked.missionId != current) {
        return ApiReply::error(
            Status::Conflict,
            current ? u"Mission %1 is not the current mission, %2."_s.arg(
                TextBounds::echoed(asked.missionId), *current)
                    : u"Mission %1 is not the current mission; none is running."_s.arg(
                        TextBounds::echoed(asked.missionId)));
    }
    player.send(asked.command);
    return ApiReply::state(player.state());
}

} // namespace

namespace AppApi {

void addRoutes(ApiServer &server, SimulationPlayer &player)
{
    const QString base = QString::fromUtf16(root);
    server.route(Method::Get, base + u"state"_s,
                 [&player](const QHttpServerRequest &) { return ApiReply::state(player.state()); });
    server.route(Method::Post, base + u"command"_s,
                 [&player](const QHttpServerRequest &request) { return command(player, request); });
}

} // namespace AppApi
