#include "ApiServer.h"

#include "ApiReply.h"
#include "DuplicateMembers.h"
#include "GuardedConnection.h"
#include "model/TextBounds.h"

#include <QHttpServerResponder>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponse::StatusCode;

QByteArray methodName(Method method)
{
    switch (method) {
    case Method::Get: return "GET"_ba;
    case Method::Put: return "PUT"_ba;
    case Method::Delete: return "DELETE"_ba;
    case Method::Post: return "POST"_ba;
    case Method::Head: return "HEAD"_ba;
    case Method::Options: return "OPTIONS"_ba;
    case Method::Patch: return "PATCH"_ba;
    case Method::Connect: return "CONNECT"_ba;
    case Method::Trace: return "TRACE"_ba;
    default: return {};
    }
}

QByteArray header(const QHttpServerRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// "application/json", in any letter case and with any parameters ("; charset=utf-8").
// Insisting on it also keeps web pages from posting commands: a browser sends a cross-site
// request with this type only after a preflight that this server never grants.
bool declaresJson(const QHttpServerRequest &request)
{
    const QByteArray type = header(request, "Content-Type").split(';').front().trimmed();
    return type.compare("application/json", Qt::CaseInsensitive) == 0;
}

} // namespace

ApiServer::ApiServer(QByteArray version, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_version(std::move(version))
{}

void ApiServer::route(Method method, const QString &path, Handler handler)
{
    m_routes.insert(path, Route{method, std::move(handler)});
}

bool ApiServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    respond(request, socket, answer(request));
    return true;
}

void ApiServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    respond(request, socket, ApiReply::error(Status::NotFound, u"There is no such resource."_s));
}

QHttpServerResponse ApiServer::answer(const QHttpServerRequest &request) const
{
    const QString path = request.url().path();
    const auto found = m_routes.constFind(path);
    if (found == m_routes.constEnd())
        return ApiReply::error(Status::NotFound,
                               u"There is no resource at %1."_s.arg(TextBounds::echoed(path)));

    const Route &route = *found;
    const QString allowed = QString::fromLatin1(methodName(route.method));
    if (request.method() != route.method) {
        QHttpServerResponse refusal = ApiReply::error(
            Status::MethodNotAllowed, u"%1 only answers %2 requests."_s.arg(path, allowed));
        refusal.setHeader("Allow"_ba, methodName(route.method));
        return refusal;
    }
    if (route.method == Method::Post && !declaresJson(request)) {
        return ApiReply::error(Status::UnsupportedMediaType,
                               u"The request body must be sent as application/json."_s);
    }
    if (route.method == Method::Post) {
        if (const std::optional<QString> twice = DuplicateMembers::first(request.body())) {
            return ApiReply::error(
                Status::BadRequest,
                u"The request body names the member \"%1\" more than once."_s.arg(
                    TextBounds::echoed(*twice)));
        }
    }
    return route.handler(request);
}

void ApiServer::respond(const QHttpServerRequest &request, QTcpSocket *socket,
                        QHttpServerResponse response) const
{
    GuardedConnection *connection = GuardedConnection::of(socket);
    const bool last = connection && connection->answered() == GuardedConnection::AfterAnswer::close;
    response.setHeader("X-Corvane-Version"_ba, m_version);
    if (last)
        response.setHeader("Connection"_ba, "close"_ba);
    response.write(makeResponder(request, socket));
    if (last)
        socket->disconnectFromHost();
}
