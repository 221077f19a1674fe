#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <memory>
#include <optional>

class ApiServer;
class Pairings;

namespace Botan {
class SRP6_Server_Session;
}

// Pairing a computer with the server: the one-time code and the two resources of the exchange,
// POST /api/pair/v1/start and /api/pair/v1/finish, the only ones open to a computer that is not
// paired yet. A code pairs one computer within ten minutes and dies after five wrong tries; an
// exchange is answered once and lasts a minute.
class PairingService {
public:
    static constexpr int codeMinutes = 10;
    static constexpr int codeTries = 5;
    static constexpr int exchangeSeconds = 60;

    // `fingerprint`: SHA-256 of the certificate the server shows, which the app's proof must
    // cover.
    PairingService(Pairings &pairings, QByteArray fingerprint);
    ~PairingService();

    // A new code, in place of any before it; returns it as it is shown ("4821-3907").
    QString openCode();
    void addRoutes(ApiServer &server);

private:
    struct Code;
    struct Exchange;

    QHttpServerResponse start();
    QHttpServerResponse finish(const QHttpServerRequest &request);
    // The code, while it can still pair.
    const Code *openCodeNow();

    Pairings &m_pairings;
    const QByteArray m_fingerprint;
    std::unique_ptr<Code> m_code;
    std::unique_ptr<Exchange> m_exchange;
};
