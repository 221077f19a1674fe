/*
 * Answers HTTP requests from a table that maps a path to the methods it takes. handleRequest() has
 * answer() build the response and passes it to respond(), which writes it. In answer() the order
 * is gate, path, method, content type, duplicate members, handler, and the first check that fails
 * decides the reply. respond() also asks the socket's GuardedConnection whether the connection
 * ends with this answer.
 */
#include "ApiServer.h"

#include "ApiReply.h"
#include "DuplicateMembers.h"
#include "GuardedConnection.h"
#include "model/TextBounds.h"

#include <QHttpServerResponder>
#include <QTcpSocket>

#include <algorithm>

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
    // Field names match in any letter case and the first match wins; a missing field reads as an
    // empty value, just like an empty one.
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
    // "Application/JSON; charset=utf-8" is cut at the semicolon and trimmed to "Application/JSON",
    // which matches. A missing header splits into one empty piece, so front() has something to
    // return and the comparison fails.
    const QByteArray type = header(request, "Content-Type").split(';').front().trimmed();
    return type.compare("application/json", Qt::CaseInsensitive) == 0;
}

} // namespace

ApiServer::ApiServer(QByteArray version, RequestGate &gate, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_version(std::move(version))
    , m_gate(gate)
{}

void ApiServer::route(Method method, const QString &path, Handler handler)
{
    // The lambda takes two parameters, so this call picks the CallerHandler overload below instead
    // of calling itself again.
    route(method, path,
          [handler = std::move(handler)](const QHttpServerRequest &request, const Caller &) {
              return handler(request);
          });
}

void ApiServer::route(Method method, const QString &path, CallerHandler handler)
{
    // Routes of one path pile up in the order they are added. The lookup takes the first with the
    // right method, so a second handler for the same path and method is not reached.
    m_routes[path].append(Route{method, std::move(handler), RequestGate::Access::paired});
}

void ApiServer::openRoute(Method method, const QString &path, Handler handler)
{
    m_routes[path].append(Route{method,
                                [handler = std::move(handler)](const QHttpServerRequest &request,
                                                               const Caller &) {
                                    return handler(request);
                                },
                                RequestGate::Access::open});
}

bool ApiServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The handler has finished by the time respond() runs, so the idle time that answered() starts
    // does not include the handler's work.
    respond(request, socket, answer(request, *socket));
    // Unknown paths are answered in answer() too, so there is no case in which the request is
    // handed back as unhandled.
    return true;
}

void ApiServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    respond(request, socket, ApiReply::error(Status::NotFound, u"There is no such resource."_s));
}

QHttpServerResponse ApiServer::answer(const QHttpServerRequest &request, QTcpSocket &socket) const
{
    // The path comes without the query, so "/a?x=1" is looked up as "/a".
    const QString path = request.url().path();
    const auto found = m_routes.constFind(path);
    // Before the path is looked at: a computer that is not paired learns nothing, not even
    // which resources there are.
    // A path is open only when every method it answers is.
    const bool open = found != m_routes.constEnd()
                      && std::all_of(found->begin(), found->end(), [](const Route &r) {
                             return r.access == RequestGate::Access::open;
                         });
    // A path with an open POST and a paired GET counts as paired for both. An unknown path counts
    // as paired too, so a caller without a token is refused by the gate before it could see a 404.
    const RequestGate::Access access =
        open ? RequestGate::Access::open : RequestGate::Access::paired;
    std::variant<Caller, QHttpServerResponse> admitted = m_gate.admit(request, socket, access);
    if (auto *refusal = std::get_if<QHttpServerResponse>(&admitted))
        return std::move(*refusal);
    // This refers into admitted, which has to stay alive until the handler has returned.
    const Caller &caller = std::get<Caller>(admitted);
    // Trust is given before the path is checked, so even a request that ends in a 404 marks its
    // connection. ConnectionGuard closes trusted connections last when it needs room.
    if (!caller.pairingId.isEmpty()) {
        if (GuardedConnection *connection = GuardedConnection::of(&socket))
            connection->trust();
    }

    if (found == m_routes.constEnd())
        return ApiReply::error(Status::NotFound,
                               u"There is no resource at %1."_s.arg(TextBounds::echoed(path)));

    const QList<Route> &routes = *found;
    const auto route = std::find_if(routes.begin(), routes.end(),
                                    [&](const Route &r) { return r.method == request.method(); });
    if (route == routes.end()) {
        QByteArrayList methods;
        for (const Route &r : routes)
            methods.append(methodName(r.method));
        // For a path with GET and PUT the sentence says "GET and PUT" while the Allow header says
        // "GET, PUT", both in the order the routes were added.
        const QString allowed = QString::fromLatin1(methods.join(" and "));
        // The path equals a registered one here, so unlike the unknown path above it is not the
        // client's own text and needs no TextBounds.
        QHttpServerResponse refusal = ApiReply::error(
            Status::MethodNotAllowed, u"%1 only answers %2 requests."_s.arg(path, allowed));
        refusal.setHeader("Allow"_ba, methods.join(", "));
        return refusal;
    }
    const bool carriesBody = route->method == Method::Post || route->method == Method::Put;
    if (carriesBody && !declaresJson(request)) {
        return ApiReply::error(Status::UnsupportedMediaType,
                               u"The request body must be sent as application/json."_s);
    }
    if (carriesBody) {
        // An empty or malformed body yields no duplicate and goes on to the handler, which has to
        // report it.
        if (const std::optional<QString> twice = DuplicateMembers::first(request.body())) {
            return ApiReply::error(
                Status::BadRequest,
                u"The request body names the member \"%1\" more than once."_s.arg(
                    TextBounds::echoed(*twice)));
        }
    }
    return route->handler(request, caller);
}

void ApiServer::respond(const QHttpServerRequest &request, QTcpSocket *socket,
                        QHttpServerResponse response) const
{
    GuardedConnection *connection = GuardedConnection::of(socket);
    // answered() takes one entry off the connection's queue, so it must be called exactly once per
    // answer; a second call would use up the entry of the next request.
    const bool last = connection && connection->answered() == GuardedConnection::AfterAnswer::close;
    response.setHeader("X-Corvane-Version"_ba, m_version);
    if (last)
        response.setHeader("Connection"_ba, "close"_ba);
    response.write(makeResponder(request, socket));
    // The socket closes only after the bytes still waiting have been sent, so the answer is not
    // cut off.
    if (last)
        socket->disconnectFromHost();
}
