#pragma once

#include "RequestGate.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QList>
#include <QString>

#include <functional>

// An HTTP server with a handler per resource and method and JSON answers throughout, also for
// the requests it turns away: unknown paths (404), other methods (405) and bodies that are not
// declared as JSON (415). Every answer carries the server's version in "X-Corvane-Version".
// Every request passes the gate first, whatever its path, so a route added later is closed to
// computers that are not paired without saying so; only routes added with openRoute() take
// requests without a token.
// Bound to a ConnectionGuard, which refuses requests over its limits before they reach this
// server, it closes a connection after the answer its request asked to be the last.
class ApiServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<QHttpServerResponse(const QHttpServerRequest &)>;
    // For a resource that needs to know which paired computer asked.
    using CallerHandler =
        std::function<QHttpServerResponse(const QHttpServerRequest &, const Caller &)>;

    ApiServer(QByteArray version, RequestGate &gate, QObject *parent = nullptr);

    void route(QHttpServerRequest::Method method, const QString &path, Handler handler);
    void route(QHttpServerRequest::Method method, const QString &path, CallerHandler handler);
    // A resource for computers that are not paired yet: the gate checks all but the token.
    void openRoute(QHttpServerRequest::Method method, const QString &path, Handler handler);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QHttpServerRequest::Method method;
        CallerHandler handler;
        RequestGate::Access access = RequestGate::Access::paired;
    };

    QHttpServerResponse answer(const QHttpServerRequest &request, QTcpSocket &socket) const;
    void respond(const QHttpServerRequest &request, QTcpSocket *socket,
                 QHttpServerResponse response) const;

    QByteArray m_version;
    RequestGate &m_gate;
    QHash<QString, QList<Route>> m_routes;
};
