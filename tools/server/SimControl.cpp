/*
 * Registers HTTP routes that let a client steer the running simulation. Each POST handler parses
 * the body, checks the fields it needs, changes the player and answers with the player's state as
 * it stands after the change. A body or field that doesn't fit gets BadRequest with the reason,
 * before the player is changed. The handlers keep nothing between requests: all shared state lives
 * in the one SimulationPlayer that the routes capture by reference.
 */
#include "SimControl.h"

#include "ApiReply.h"
#include "ApiServer.h"
#include "ControlBody.h"
#include "SimulationPlayer.h"
#include "model/JsonCoding.h"
#include "model/TextBounds.h"

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

using Method = QHttpServerRequest::Method;
using Status = ApiReply::Status;

// Built from the enum's own cases, so a scenario added there shows up in the error text without a
// change here.
QString scenarioChoices()
{
    QStringList names;
    for (const Scenario scenario : allCases<Scenario>())
        names.append(u"\"%1\""_s.arg(rawValue(scenario)));
    return names.join(u", "_s);
}

QHttpServerResponse trigger(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = ControlBody::parse(request.body());
    const QString problem = u"Not a trigger request \u2014 %1."_s;
    // The variant holds either the parsed body or the reason it was refused. Once this check has
    // passed, the std::get below can't throw.
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const std::optional<QString> name = std::get<ControlBody>(body).text("scenario");
    // A missing name and an unknown one both end as nullopt, so one reply that lists the choices
    // serves both.
    const std::optional<Scenario> scenario = name ? fromRaw<Scenario>(*name) : std::nullopt;
    if (!scenario) {
        return ApiReply::error(
            Status::BadRequest,
            problem.arg(u"scenario: expected one of %1"_s.arg(scenarioChoices())));
    }
    // Plays once, at the simulated present. A repeating schedule set at startup is left as it is.
    player.trigger(*scenario);
    return ApiReply::state(player.state());
}

// Needs the caller because the player names whoever armed or disarmed on the notice it logs.
QHttpServerResponse armed(SimulationPlayer &player, const QHttpServerRequest &request,
                          const Caller &caller)
{
    const auto body = ControlBody::parse(request.body());
    const QString problem = u"Not an arming request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const std::optional<bool> value = std::get<ControlBody>(body).truth("armed");
    // Tests whether a value is there, not what it is: {"armed": false} passes and disarms.
    if (!value)
        return ApiReply::error(Status::BadRequest, problem.arg(u"armed: expected true or false"_s));
    player.setArmed(*value, caller.name);
    return ApiReply::state(player.state());
}

// A number of a control request within the simulator's own range, or why not.
std::variant<double, QString> numberIn(const ControlBody &object, const char *key, double lowest,
                                       double highest)
{
    const std::optional<double> value = object.number(key);
    // Both ends are allowed: with 0 to 100, 0 and 100 pass and 100.5 is refused. The test for a
    // missing value has to come first, since the comparisons dereference it.
    if (!value || *value < lowest || *value > highest)
        return u"%1: expected a number from %2 to %3"_s.arg(QLatin1StringView(key))
            .arg(lowest)
            .arg(highest);
    return *value;
}

QHttpServerResponse wind(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = ControlBody::parse(request.body());
    const QString problem = u"Not a wind request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const auto kmh = numberIn(std::get<ControlBody>(body), "wind_kmh", Simulator::windLowest,
                              Simulator::windHighest);
    if (const QString *why = std::get_if<QString>(&kmh))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    // Written straight into the simulator's live state, so the reply already carries the new wind
    // without waiting for a step.
    player.setWind(std::get<double>(kmh));
    return ApiReply::state(player.state());
}

QHttpServerResponse battery(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = ControlBody::parse(request.body());
    const QString problem = u"Not a battery request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    // Fractions are accepted, as the charge is kept as a double.
    const auto percent = numberIn(std::get<ControlBody>(body), "battery", 0, 100);
    if (const QString *why = std::get_if<QString>(&percent))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    player.setBattery(std::get<double>(percent));
    return ApiReply::state(player.state());
}

QString cameraChoices(const LiveState &state)
{
    QStringList ids;
    for (const CameraInfo &camera : state.site.cameras)
        ids.append(u"\"%1\""_s.arg(camera.id));
    return ids.join(u", "_s);
}

// Checks run in the order id, online, then whether the site has that camera. A missing field is a
// BadRequest, while a well-formed id that matches no camera is NotFound.
QHttpServerResponse camera(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = ControlBody::parse(request.body());
    const QString problem = u"Not a camera request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const ControlBody &object = std::get<ControlBody>(body);
    const std::optional<QString> id = object.text("id");
    if (!id) {
        return ApiReply::error(Status::BadRequest, problem.arg(u"id: expected one of %1"_s.arg(
                                                       cameraChoices(player.state()))));
    }
    const std::optional<bool> online = object.truth("online");
    if (!online) {
        return ApiReply::error(Status::BadRequest,
                               problem.arg(u"online: expected true or false"_s));
    }
    // The lookup and the change are one call, and false means no such camera. The two-argument
    // arg() fills both places in one pass, so an id that itself contains "%2" isn't expanded.
    if (!player.setCameraOnline(*id, *online)) {
        return ApiReply::error(Status::NotFound,
                               u"No camera has the id \"%1\"; the site's are %2."_s.arg(
                                   TextBounds::echoed(*id), cameraChoices(player.state())));
    }
    return ApiReply::state(player.state());
}

// Needs no date conversion: the player put each record on the wall clock when it kept it. The list
// is newest first and at most SimulationPlayer::historyLength long.
QHttpServerResponse history(const SimulationPlayer &player)
{
    return ApiReply::json(Json::encode(player.history(), JsonForm::file));
}

} // namespace

namespace SimControl {

// The lambdas hold a reference to the player, so it must outlive the server's use of these routes.
void addRoutes(ApiServer &server, SimulationPlayer &player)
{
    server.route(Method::Post, u"/api/sim/v1/trigger"_s,
                 [&player](const QHttpServerRequest &request) { return trigger(player, request); });
    server.route(Method::Post, u"/api/sim/v1/armed"_s,
                 [&player](const QHttpServerRequest &request, const Caller &caller) {
                     return armed(player, request, caller);
                 });
    server.route(Method::Post, u"/api/sim/v1/camera"_s,
                 [&player](const QHttpServerRequest &request) { return camera(player, request); });
    server.route(Method::Post, u"/api/sim/v1/wind"_s,
                 [&player](const QHttpServerRequest &request) { return wind(player, request); });
    server.route(Method::Post, u"/api/sim/v1/battery"_s,
                 [&player](const QHttpServerRequest &request) { return battery(player, request); });
    server.route(Method::Get, u"/api/sim/v1/history"_s,
                 [&player](const QHttpServerRequest &) { return history(player); });
}

} // namespace SimControl
