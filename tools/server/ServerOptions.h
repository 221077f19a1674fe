#pragma once

#include "ConnectionTimeouts.h"
#include "model/Scenario.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// How corvane-server was asked to run.
struct ServerOptions {
    // What the run is for: serving, or one look at or change of the pairings, then exit.
    enum class Action { serve, listPairings, revoke, tokenFor };

    static constexpr quint16 defaultPort = 8765;
    // Beyond this a tick would have to play thousands of simulator steps.
    static constexpr double maxSpeed = 1000;
    // A connection's timer counts milliseconds in an int; a day is far below that and far
    // above what any client needs.
    static constexpr double maxTimeoutSeconds = 24 * 60 * 60;

    Action action = Action::serve;
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = defaultPort; // 0: the system picks a free port
    double speed = 1;           // simulated seconds per real second
    // Played once at start, then again every `everySeconds` simulated seconds when given.
    std::optional<Scenario> scenario;
    std::optional<double> everySeconds;
    ConnectionTimeouts timeouts;
    // Where the identity, the pairings, the settings and the armed state are kept;
    // $XDG_DATA_HOME/corvane-server unless --data names another folder. Made 0700 when missing.
    QString dataFolder;
    // Plain HTTP instead of TLS, allowed only on 127.0.0.1 or ::1.
    bool insecureLoopback = false;
    // Print a pairing code at start even when computers are paired already.
    bool pair = false;
    // The pairing id, or "all", that --revoke removes.
    QString revoke;
    // The name --token-for pairs a terminal or script under.
    QString tokenName;

    // Reads the command line (arguments()[0] is the program). --help and --version print their
    // text and end the process; anything wrong gives one sentence instead of options.
    static std::variant<ServerOptions, QString> parse(const QStringList &arguments);
};
