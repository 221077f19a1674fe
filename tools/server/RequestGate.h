#pragma once

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>
#include <QStringList>

#include <variant>

class Pairings;
class QTcpSocket;

// The paired computer a request came from.
struct Caller {
    QString pairingId;
    QString name;
    QHostAddress address;
};

// What every request passes before any resource sees it. A request from a web page (any
// Origin header) or one naming a host that is not this server (DNS rebinding) is refused with
// 403; one without the bearer token of a paired computer with 401, unless it is for one of the
// pairing resources, which the gate leaves open to computers that are not paired yet.
class RequestGate {
public:
    enum class Access { paired, open };

    explicit RequestGate(Pairings &pairings);

    // The paired computer, or the answer that refuses the request. For an open resource the
    // caller has no pairing id.
    std::variant<Caller, QHttpServerResponse> admit(const QHttpServerRequest &request,
                                                     const QTcpSocket &socket, Access access);

private:
    bool isOwnHost(QStringView host, const QTcpSocket &socket) const;

    Pairings &m_pairings;
    // This computer's own names, lower case: its host name and that name on the local network.
    QStringList m_names;
};
