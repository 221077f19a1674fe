#include "ApiServer.h"
#include "AppApi.h"
#include "ConnectionGuard.h"
#include "KeptFile.h"
#include "ServerOptions.h"
#include "SimControl.h"
#include "SimulationPlayer.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bad options and a port that cannot be had both end here: scripts and tests tell them from a
// crash by the exit code and read the reason from the one line on stderr.
constexpr int usageExitCode = 2;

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

    SimulationPlayer player(options.speed, KeptFile(options.dataFolder));
    ApiServer server(QByteArray(CORVANE_VERSION));
    AppApi::addRoutes(server, player);
    SimControl::addRoutes(server, player);

    auto *listener = new ConnectionGuard(QByteArray(CORVANE_VERSION), options.timeouts, &server);
    if (!listener->open(options.host, options.port)) {
        return refuse(u"can't listen on %1:%2 (%3)."_s.arg(hostText(options.host))
                          .arg(options.port)
                          .arg(listener->errorString()));
    }
    server.bind(listener);

    if (options.scenario)
        player.schedule(*options.scenario, options.everySeconds);
    player.start();

    const QString line = u"corvane-server listening on http://%1:%2%3\n"_s.arg(
        hostText(listener->serverAddress()), QString::number(listener->serverPort()),
        QString::fromUtf16(AppApi::root));
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return app.exec();
}
