#pragma once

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
// Bound to a ConnectionGuard, which refuses requests over its limits before they reach this
// server, it closes a connection after the answer its request asked to be the last.
class ApiServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<QHttpServerResponse(const QHttpServerRequest &)>;

    explicit ApiServer(QByteArray version, QObject *parent = nullptr);

    void route(QHttpServerRequest::Method method, const QString &path, Handler handler);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QHttpServerRequest::Method method;
        Handler handler;
    };

    QHttpServerResponse answer(const QHttpServerRequest &request) const;
    void respond(const QHttpServerRequest &request, QTcpSocket *socket,
                 QHttpServerResponse response) const;

    QByteArray m_version;
    QHash<QString, QList<Route>> m_routes;
};
