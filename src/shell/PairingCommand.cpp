/*
 * Pairs this computer with a server, or forgets the pairing, without a graphical application.
 * run() claims the data folder first and gives up when the claim fails. pair() then works through
 * callbacks while its event loop runs: the exchange, keeping the pairing, writing the settings.
 * Whichever step ends the chain prints one line and quits the loop.
 */
#include "shell/PairingCommand.h"

#include "link/PairingExchange.h"
#include "model/JsonCoding.h"
#include "shell/SingleInstance.h"
#include "store/BrokenFileKeeper.h"
#include "store/DataFolder.h"
#include "store/PairingKeeper.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int failedExitCode = 1;

void print(std::FILE *stream, const QString &line)
{
    // The text is converted to the locale's encoding for the terminal; the temporary bytes live
    // until fputs returns.
    std::fputs((line + u'\n').toLocal8Bit().constData(), stream);
}

// The settings as the app would read them, switched to linked mode at this address. A file
// that does not read is kept aside, as the app keeps it, before it is replaced.
bool linkSettings(const QString &host, qint64 port)
{
    const QString fileName = u"settings.json"_s;
    Settings settings;
    // A missing file leaves the default settings, and so does one that does not decode. A readable
    // file keeps its other values, as only the three link fields below are changed.
    if (const std::optional<QByteArray> bytes = DataFolder::read(fileName)) {
        Decoded<Settings> decoded = Json::decodeSettings(*bytes);
        if (decoded)
            settings = std::move(decoded).value();
        else
            BrokenFileKeeper::keep(fileName, *bytes, QDateTime::currentDateTimeUtc());
    }
    settings.linkMode = true;
    settings.host = host;
    settings.port = port;
    return DataFolder::replace(DataFolder::filePath(fileName), Json::encode(settings));
}

int pair(const CommandLine::Request &request)
{
    const QString name =
        request.pairName.isEmpty() ? QSysInfo::machineHostName() : request.pairName;
    const QString where = request.pairHost + u':' + QString::number(request.pairPort);
    // Starts as failure, so only the path that gets through the last step returns 0. The callbacks
    // hold this and the request by reference, which works because pair() stays in exec() until one
    // of them quits.
    int status = failedExitCode;
    PairingExchange::run(request.pairHost, request.pairPort, request.pairCode, name,
                         [&](PairingExchange::Result result) {
                             if (const auto *failure =
                                     std::get_if<PairingExchange::Failure>(&result)) {
                                 print(stderr, u"corvane: "_s + failure->description);
                                 QCoreApplication::quit();
                                 return;
                             }
                             const Pairing pairing = std::get<Pairing>(std::move(result));
                             // The pairing is kept before the settings are touched, so a failure
                             // to keep it does not leave the app switched to linked mode without
                             // one. If only the settings fail, the pairing is already kept, yet
                             // the exit code is still 1.
                             PairingKeeper::keep(pairing, [&, pairing](
                                                              const std::optional<QString> &problem) {
                                 if (problem) {
                                     print(stderr, u"corvane: "_s + *problem);
                                 } else if (!linkSettings(request.pairHost, request.pairPort)) {
                                     print(stderr, u"corvane: paired, but the settings could not "
                                                   "be written."_s);
                                 } else {
                                     print(stdout, u"Paired with corvane at %1 as %2."_s.arg(
                                                       where, pairing.name));
                                     status = 0;
                                 }
                                 QCoreApplication::quit();
                             });
                         });
    QCoreApplication::exec();
    return status;
}

int forget()
{
    PairingKeeper::forget([] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    print(stdout, u"This computer no longer holds a pairing with corvane; pair it again to link."_s);
    return 0;
}

} // namespace

namespace PairingCommand {

int run(const CommandLine::Request &request, int argc, char *argv[])
{
    // The application object comes first because pair() and forget() run its event loop. The
    // instance is a local of run(), so it lives until the command is done.
    const QCoreApplication app(argc, argv);
    SingleInstance instance(DataFolder::path());
    if (!instance.claim()) {
        print(stderr, u"corvane: Corvane is running on this data folder; pair it from its "
                      "Settings, or quit it first."_s);
        return failedExitCode;
    }
    // Whatever is not pair forgets, so a caller must come here with one of these two actions.
    return request.action == CommandLine::Request::Action::pair ? pair(request) : forget();
}

} // namespace PairingCommand
