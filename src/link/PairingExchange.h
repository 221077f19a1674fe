#pragma once

#include "link/Pairing.h"

#include <QString>

#include <functional>
#include <variant>

// Pairs this computer with corvane at an address, from the code corvane printed: the two
// requests of the exchange (POST /api/pair/v1/start and /finish), SRP-6a on this side, and the
// check of corvane's proof. Nothing is pinned and no token is sent while it runs: the result
// holds the certificate the exchange proved to be corvane's, and the token both sides derived.
namespace PairingExchange {

struct Failure {
    enum class Kind {
        badAddress, // the host or port can't form an address
        noAnswer,   // no HTTP answer: nothing listens there, or it does not speak TLS
        wrongCode,  // corvane says the code is not the one it printed
        noCode,     // corvane has no code open: none printed, used up, expired or refused
        impostor,   // what answered could not prove it is corvane, or showed another certificate
        refused,    // any other refusal
    };
    Kind kind = Kind::refused;
    QString description; // one sentence for the user

    friend bool operator==(const Failure &, const Failure &) = default;
};

using Result = std::variant<Pairing, Failure>;

// Starts the exchange and returns; `done` runs once, on the main thread. `code` is the eight
// digits as typed ("4821-3907"); `name` is this computer's name for corvane's log.
void run(const QString &host, qint64 port, const QString &code, const QString &name,
         std::function<void(Result)> done);

} // namespace PairingExchange
