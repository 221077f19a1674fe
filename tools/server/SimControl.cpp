#include "SimControl.h"

#include "ApiReply.h"
#include "ApiServer.h"
#include "SimulationPlayer.h"
#include "model/JsonCoding.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

using Method = QHttpServerRequest::Method;
using Status = ApiReply::Status;

// The request body as a JSON object, or why it is not one.
std::variant<QJsonObject, QString> bodyObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return u"not valid JSON (%1 at byte %2)"_s.arg(error.errorString()).arg(error.offset);
    if (!document.isObject())
        return u"expected a JSON object"_s;
    return document.object();
}

QString scenarioChoices()
{
    QStringList names;
    for (const Scenario scenario : allCases<Scenario>())
        names.append(u"\"%1\""_s.arg(rawValue(scenario)));
    return names.join(u", "_s);
}

QHttpServerResponse trigger(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = bodyObject(request.body());
    const QString problem = u"Not a trigger request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const QJsonValue name = std::get<QJsonObject>(body).value(u"scenario"_s);
    const std::optional<Scenario> scenario = fromRaw<Scenario>(name.toString());
    if (!name.isString() || !scenario) {
        return ApiReply::error(
            Status::BadRequest,
            problem.arg(u"scenario: expected one of %1"_s.arg(scenarioChoices())));
    }
    player.trigger(*scenario);
    return ApiReply::state(player.state());
}

QHttpServerResponse armed(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = bodyObject(request.body());
    const QString problem = u"Not an arming request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const QJsonValue value = std::get<QJsonObject>(body).value(u"armed"_s);
    if (!value.isBool())
        return ApiReply::error(Status::BadRequest, problem.arg(u"armed: expected true or false"_s));
    player.setArmed(value.toBool());
    return ApiReply::state(player.state());
}

QString cameraChoices(const LiveState &state)
{
    QStringList ids;
    for (const CameraInfo &camera : state.site.cameras)
        ids.append(u"\"%1\""_s.arg(camera.id));
    return ids.join(u", "_s);
}

QHttpServerResponse camera(SimulationPlayer &player, const QHttpServerRequest &request)
{
    const auto body = bodyObject(request.body());
    const QString problem = u"Not a camera request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&body))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const QJsonObject &object = std::get<QJsonObject>(body);
    const QJsonValue id = object.value(u"id"_s);
    if (!id.isString()) {
        return ApiReply::error(Status::BadRequest, problem.arg(u"id: expected one of %1"_s.arg(
                                                       cameraChoices(player.state()))));
    }
    const QJsonValue online = object.value(u"online"_s);
    if (!online.isBool()) {
        return ApiReply::error(Status::BadRequest,
                               problem.arg(u"online: expected true or false"_s));
    }
    if (!player.setCameraOnline(id.toString(), online.toBool())) {
        return ApiReply::error(Status::NotFound,
                               u"No camera has the id \"%1\"; the site's are %2."_s.arg(
                                   id.toString(), cameraChoices(player.state())));
    }
    return ApiReply::state(player.state());
}

QHttpServerResponse history(const SimulationPlayer &player)
{
    return ApiReply::json(Json::encode(player.history(), JsonForm::file));
}

} // namespace

namespace SimControl {

void addRoutes(ApiServer &server, SimulationPlayer &player)
{
    server.route(Method::Post, u"/api/sim/v1/trigger"_s,
                 [&player](const QHttpServerRequest &request) { return trigger(player, request); });
    server.route(Method::Post, u"/api/sim/v1/armed"_s,
                 [&player](const QHttpServerRequest &request) { return armed(player, request); });
    server.route(Method::Post, u"/api/sim/v1/camera"_s,
                 [&player](const QHttpServerRequest &request) { return camera(player, request); });
    server.route(Method::Get, u"/api/sim/v1/history"_s,
                 [&player](const QHttpServerRequest &) { return history(player); });
}

} // namespace SimControl
