/*
 * Starts the server process, or runs one pairing command and exits. Options are parsed first, then
 * the data folder and certificate are made ready, then the player, the routes and the listener are
 * set up, and last the event loop runs. Whether an identity was loaded decides the rest: with one
 * the server speaks https and offers pairing, without one it speaks http and does neither.
 */
#include "ApiServer.h"
#include "AppApi.h"
#include "CommandLedger.h"
#include "ConnectionGuard.h"
#include "KeptFile.h"
#include "PairingService.h"
#include "Pairings.h"
#include "PairingsCommand.h"
#include "RequestGate.h"
#include "ServerFolder.h"
#include "ServerIdentity.h"
#include "ServerOptions.h"
#include "SimControl.h"
#include "SimulationPlayer.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bad options and a port that cannot be had both end here: scripts and tests tell them from a
// crash by the exit code and read the reason from the one line on stderr.
constexpr int usageExitCode = 2;

// Returns the exit code so that main can print the reason and leave in one statement.
int refuse(const QString &sentence)
{
    std::fputs(qPrintable(u"corvane-server: %1\n"_s.arg(sentence)), stderr);
    return usageExitCode;
}

QString hostText(const QHostAddress &address)
{
    const QString text = address.toString();
    return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + text + u']' : text;
}

} // namespace

int main(int argc, char *argv[])
{
    // A file-size limit must make a write fail rather than end the server.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"corvane-server"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(CORVANE_VERSION));

    const std::variant<ServerOptions, QString> parsed = ServerOptions::parse(app.arguments());
    if (const QString *problem = std::get_if<QString>(&parsed))
        return refuse(*problem + u" See --help."_s);
    const ServerOptions &options = std::get<ServerOptions>(parsed);

    const ServerFolder folder(options.dataFolder);
    Pairings pairings(folder);
    // The pairing commands return from here, before a player is created or a port opened.
    switch (options.action) {
    case ServerOptions::Action::listPairings: return PairingsCommand::list(pairings);
    case ServerOptions::Action::revoke: return PairingsCommand::revoke(pairings, options.revoke);
    case ServerOptions::Action::tokenFor: {
        // The terminal it pairs needs the certificate too (curl --cacert).
        const std::variant<ServerIdentity, QString> identity = ServerIdentity::loadOrCreate(folder);
        if (const QString *problem = std::get_if<QString>(&identity))
            return refuse(*problem + u'.');
        return PairingsCommand::tokenFor(pairings, options.tokenName);
    }
    case ServerOptions::Action::serve: break;
    }

    // Plain HTTP has no certificate for a pairing to bind: such a server takes tokens from
    // --token-for only.
    std::optional<ServerIdentity> identity;
    if (!options.insecureLoopback) {
        std::variant<ServerIdentity, QString> loaded = ServerIdentity::loadOrCreate(folder);
        if (const QString *problem = std::get_if<QString>(&loaded))
            return refuse(*problem + u'.');
        identity = std::get<ServerIdentity>(std::move(loaded));
    } else if (!folder.prepare()) {
        return refuse(u"can't make the data folder %1."_s.arg(folder.path()));
    }

    // The player loads its kept settings while it is constructed and may save them at once, so
    // this comes after the folder has been dealt with. It is declared before the server, and so
    // destroyed after it, because the routes refer to it.
    SimulationPlayer player(options.speed, KeptFile(options.dataFolder));
    RequestGate gate(pairings);
    ApiServer server(QByteArray(CORVANE_VERSION), gate);
    CommandLedger ledger;
    AppApi::addRoutes(server, player, ledger);
    SimControl::addRoutes(server, player);
    std::optional<PairingService> pairing;
    // Without an identity the pairing routes don't exist and, further down, no code is printed.
    if (identity) {
        pairing.emplace(pairings, identity->fingerprint);
        pairing->addRoutes(server);
    }

    auto *listener =
        new ConnectionGuard(QByteArray(CORVANE_VERSION), options.timeouts, identity, &server);
    if (!listener->open(options.host, options.port)) {
        return refuse(u"can't listen on %1:%2 (%3)."_s.arg(hostText(options.host))
                          .arg(options.port)
                          .arg(listener->errorString()));
    }
    server.bind(listener);

    // Comes after the port is open, so a failed start plays nothing. The first scenario is
    // triggered here, but simulated time moves only once the event loop delivers the player's
    // timer ticks.
    if (options.scenario)
        player.schedule(*options.scenario, options.everySeconds);
    player.start();

    QTimer seenWriter;
    QObject::connect(&seenWriter, &QTimer::timeout, &app, [&pairings] { pairings.flushSeen(); });
    seenWriter.start(Pairings::seenWriteIntervalMs);
    // Writes what has gathered since the timer last fired, which a normal quit would otherwise
    // lose.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&pairings] { pairings.flushSeen(); });

    // Address and port are read back from the listener, not from the options, so the line shows
    // what was really bound.
    const QString line = u"corvane-server listening on %1://%2:%3%4\n"_s.arg(
        identity ? u"https"_s : u"http"_s, hostText(listener->serverAddress()),
        QString::number(listener->serverPort()), QString::fromUtf16(AppApi::root));
    std::fputs(line.toUtf8().constData(), stdout);
    // Output to a pipe is buffered in blocks, so without the flush a script waiting for this line
    // might not see it while the server runs.
    std::fflush(stdout);
    // Opened unasked when nothing is paired yet, otherwise only on request. It goes to stderr,
    // which leaves the listening line alone on stdout.
    if (pairing && (options.pair || pairings.isEmpty())) {
        std::fputs(qPrintable(u"Pairing code: %1 (valid %2 minutes, for one computer)\n"_s.arg(
                       pairing->openCode())
                       .arg(PairingService::codeMinutes)),
                   stderr);
    }
    return app.exec();
}
