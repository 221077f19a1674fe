/*
 * Connects the app's resources to the SimulationPlayer. The handlers decode the body, let the
 * player act and answer with what the player then holds; a refusal leaves the player as it was.
 * ApiServer has already checked the caller, the content type and duplicate members by the time one
 * of them runs. Commands also pass the CommandLedger.
 */
#include "AppApi.h"

#include "ApiReply.h"
#include "ApiServer.h"
#include "CommandLedger.h"
#include "SimulationPlayer.h"
#include "model/JsonCoding.h"
#include "model/TextBounds.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

using Method = QHttpServerRequest::Method;
using Status = ApiReply::Status;

// Who asked what, for whoever watches the server's terminal.
void tell(const CommandRequest &asked, const Caller &caller)
{
    // Called after the mission check, so an id printed here is that of the current mission.
    const QString mission = asked.missionId.isEmpty() ? QString() : u" ("_s + asked.missionId + u')';
    std::fputs(qPrintable(u"corvane-server: %1%2 from %3 at %4\n"_s.arg(
                   rawValue(asked.command), mission, caller.name, caller.address.toString())),
               stderr);
}

QHttpServerResponse command(SimulationPlayer &player, CommandLedger &ledger,
                            const QHttpServerRequest &request, const Caller &caller)
{
    const Decoded<CommandRequest> decoded = Json::decodeCommandRequest(request.body());
    if (!decoded) {
        return ApiReply::error(Status::BadRequest,
                               u"Not a command request \u2014 "_s + decoded.error().description());
    }
    const CommandRequest &asked = decoded.value();
    // A command meant for a mission that has ended must not act on the one running now.
    const std::optional<QString> current = player.state().missionId;
    // An empty mission id skips the check and the command goes to whatever is current. With no
    // mission running, current holds no value and differs from any id, so a command that names
    // "m-2" is refused then, as it is while "m-1" runs.
    if (!asked.missionId.isEmpty() && asked.missionId != current) {
        return ApiReply::error(
            Status::Conflict,
            current ? u"Mission %1 is not the current mission, %2."_s.arg(
                TextBounds::echoed(asked.missionId), *current)
                    : u"Mission %1 is not the current mission; none is running."_s.arg(
                        TextBounds::echoed(asked.missionId)));
    }
    // Asking the ledger also records the id, so this comes after the other checks: a command
    // refused above has not used up its id and can be sent again with it. Nothing after this line
    // refuses the command.
    if (!ledger.firstTime(asked.id)) {
        return ApiReply::error(Status::Conflict,
                               u"Command %1 was run already; it is not run again."_s.arg(
                                   asked.id.toString(QUuid::WithoutBraces)));
    }
    tell(asked, caller);
    player.send(asked.command, caller.name);
    return ApiReply::state(player.state());
}

// The whole object, every member required: a PUT that lacks one would otherwise leave the user
// unsure which value corvane now keeps. Nothing changes unless all of it can be kept.
QHttpServerResponse putSettings(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const Decoded<SafetySettings> decoded = Json::decodeSafetySettings(request.body());
    if (!decoded)
        return ApiReply::error(Status::BadRequest, decoded.error().description());
    if (const std::optional<DecodeError> problem = player.setSettings(decoded.value()))
        return ApiReply::error(Status::BadRequest, problem->description());
    // Read back from the player, so the client sees the settings it holds rather than an echo of
    // the request.
    return ApiReply::json(Json::encode(player.settings()));
}

} // namespace

namespace AppApi {

// The handlers keep references to the player and the ledger, so both must outlive the server's use
// of these routes. All are added with route(), so they need a paired caller.
void addRoutes(ApiServer &server, SimulationPlayer &player, CommandLedger &ledger)
{
    const QString base = QString::fromUtf16(root);
    server.route(Method::Get, base + u"state"_s,
                 [&player](const QHttpServerRequest &) { return ApiReply::state(player.state()); });
    // The second parameter selects the CallerHandler overload; command() needs the caller's name
    // for the terminal line and the player.
    server.route(Method::Post, base + u"command"_s,
                 [&player, &ledger](const QHttpServerRequest &request, const Caller &caller) {
                     return command(player, ledger, request, caller);
                 });
    server.route(Method::Get, base + u"settings"_s, [&player](const QHttpServerRequest &) {
        return ApiReply::json(Json::encode(player.settings()));
    });
    server.route(Method::Put, base + u"settings"_s, [&player](const QHttpServerRequest &request) {
        return putSettings(player, request);
    });
}

} // namespace AppApi
