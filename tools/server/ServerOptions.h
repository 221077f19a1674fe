#pragma once

#include "model/Scenario.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// How corvane-server was asked to run.
struct ServerOptions {
    static constexpr quint16 defaultPort = 8765;
    // Beyond this a tick would have to play thousands of simulator steps.
    static constexpr double maxSpeed = 1000;

    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = defaultPort; // 0: the system picks a free port
    double speed = 1;           // simulated seconds per real second
    // Played once at start, then again every `everySeconds` simulated seconds when given.
    std::optional<Scenario> scenario;
    std::optional<double> everySeconds;

    // Reads the command line (arguments()[0] is the program). --help and --version print their
    // text and end the process; anything wrong gives one sentence instead of options.
    static std::variant<ServerOptions, QString> parse(const QStringList &arguments);
};
