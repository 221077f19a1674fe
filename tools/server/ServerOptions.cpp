/*
 * Turns the command line into a checked ServerOptions or one sentence saying what is wrong. parse
 * declares the options, lets Qt split the arguments, then converts and checks the values one after
 * another, returning at the first that fails. The small helpers above it do the conversions and
 * give nullopt for bad text, leaving the wording to parse. Order matters in places: --every looks
 * at the scenario already read, and the plain HTTP check at the host already converted.
 */
#include "ServerOptions.h"

#include <QCommandLineParser>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QHostAddress> hostAddress(const QString &text)
{
    if (text.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(text))
        return std::nullopt;
    return address;
}

std::optional<double> positiveNumber(const QString &text, double max)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::chrono::milliseconds> timeout(const QString &text)
{
    const std::optional<double> seconds = positiveNumber(text, ServerOptions::maxTimeoutSeconds);
    if (!seconds)
        return std::nullopt;
    // Rounds to whole milliseconds but never down to zero: 1.5 gives 1500, while 0.0001 would
    // round to 0 and becomes 1. The upper limit checked above keeps the result at 86400000 or
    // less, which fits an int.
    return std::chrono::milliseconds(std::max<qint64>(1, qRound64(*seconds * 1000)));
}

QString defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + u"/corvane-server"_s;
}

// Both the help text and the error for an unknown scenario take their list from here, so the two
// can't disagree.
QString scenarioNames()
{
    QStringList names;
    for (const Scenario scenario : allCases<Scenario>())
        names.append(rawValue(scenario).toString());
    return names.join(u", "_s);
}

} // namespace

std::variant<ServerOptions, QString> ServerOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Plays the corvane framework's part for the Corvane app: a simulated drone, visitor "
        "and weather behind the app API."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // Host, port and speed carry default texts, so value() gives something even when they are
    // absent, and the defaults go through the same checks as typed values. The options without a
    // default are tested with isSet instead.
    const QCommandLineOption hostOption(
        u"host"_s, u"Address to listen on (default 127.0.0.1, this computer only)."_s, u"address"_s,
        u"127.0.0.1"_s);
    const QCommandLineOption portOption(u"port"_s,
                                        u"Port to listen on (default 8765; 0 picks a free one)."_s,
                                        u"port"_s, QString::number(defaultPort));
    const QCommandLineOption speedOption(
        u"speed"_s, u"Simulated seconds per real second (default 1)."_s, u"factor"_s, u"1"_s);
    const QCommandLineOption scenarioOption(
        u"scenario"_s, u"Play this scenario at start: %1."_s.arg(scenarioNames()), u"name"_s);
    const QCommandLineOption everyOption(
        u"every"_s, u"Play the scenario again every this many simulated seconds."_s, u"seconds"_s);
    // Built only so that the help shows the same numbers options.timeouts starts with.
    const ConnectionTimeouts defaults;
    const QCommandLineOption requestTimeoutOption(
        u"request-timeout"_s,
        u"Seconds a connection has to send a whole request (default %1)."_s.arg(
            std::chrono::duration<double>(defaults.request).count()),
        u"seconds"_s);
    const QCommandLineOption idleTimeoutOption(
        u"idle-timeout"_s,
        u"Seconds a connection may wait between requests (default %1)."_s.arg(
            std::chrono::duration<double>(defaults.idle).count()),
        u"seconds"_s);
    const QCommandLineOption dataOption(
        u"data"_s,
        u"Folder of the server's identity, pairings, settings and armed state (default %1)."_s.arg(
            defaultDataFolder()),
        u"folder"_s);
    const QCommandLineOption pairOption(
        u"pair"_s, u"Print a pairing code for one more computer (done at any start while none "
                   "is paired)."_s);
    const QCommandLineOption pairingsOption(u"pairings"_s,
                                            u"List the paired computers and exit."_s);
    const QCommandLineOption revokeOption(
        u"revoke"_s,
        u"Remove the pairing with this id, or all of them, and exit; a running server takes the "
        "change at its next request."_s,
        u"id|all"_s);
    const QCommandLineOption tokenForOption(
        u"token-for"_s,
        u"Pair a terminal or script under this name without a code, print its token once on "
        "stdout and exit."_s,
        u"name"_s);
    const QCommandLineOption insecureOption(
        u"insecure-loopback"_s,
        u"Serve plain HTTP instead of TLS, for tests and trying things out; only with --host "
        "127.0.0.1 or ::1. The token is still required."_s);
    parser.addOptions({hostOption, portOption, speedOption, scenarioOption, everyOption,
                       requestTimeoutOption, idleTimeoutOption, dataOption, pairOption,
                       pairingsOption, revokeOption, tokenForOption, insecureOption});

    // parse() reports a bad option through its result, where process() would print the error and
    // end the program itself.
    if (!parser.parse(arguments))
        return parser.errorText();
    // Handled before any value is looked at, so help and version still work beside a bad --port.
    // Both calls end the process.
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().front());

    // Starts from the defaults in the header. An early return below drops it, so a half-filled set
    // of options never gets out.
    ServerOptions options;

    const QString host = parser.value(hostOption);
    const std::optional<QHostAddress> address = hostAddress(host);
    if (!address)
        return u"--host needs an IP address such as 127.0.0.1 or 0.0.0.0, not '%1'."_s.arg(host);
    options.host = *address;

    const QString port = parser.value(portOption);
    bool portOk = false;
    const uint portNumber = port.toUInt(&portOk);
    // The range is checked while the number is still a uint; cast first, 70000 would quietly
    // become port 4464.
    if (!portOk || portNumber > 65535)
        return u"--port needs a number from 0 to 65535, not '%1'."_s.arg(port);
    options.port = static_cast<quint16>(portNumber);

    const QString speed = parser.value(speedOption);
    const std::optional<double> factor = positiveNumber(speed, maxSpeed);
    // The typed text goes in last, because a later arg() would take a "%1" inside it for a
    // placeholder.
    if (!factor)
        return u"--speed needs a number above 0 and at most %1, not '%2'."_s.arg(maxSpeed).arg(
            speed);
    options.speed = *factor;

    if (parser.isSet(scenarioOption)) {
        const QString name = parser.value(scenarioOption);
        options.scenario = fromRaw<Scenario>(name);
        if (!options.scenario)
            return u"--scenario needs one of %1, not '%2'."_s.arg(scenarioNames(), name);
    }

    if (parser.isSet(everyOption)) {
        // Relies on --scenario having been read above, whatever order the two were typed in.
        if (!options.scenario)
            return u"--every needs a --scenario to play."_s;
        const QString every = parser.value(everyOption);
        // There is no practical upper limit here, but the number must still be finite.
        options.everySeconds = positiveNumber(every, std::numeric_limits<double>::max());
        if (!options.everySeconds)
            return u"--every needs a number of seconds above 0, not '%1'."_s.arg(every);
    }

    // Each pair ties an option to the field it fills. The second member is a reference, so
    // assigning to value in the loop writes straight into options, even though the pair itself is
    // const.
    const std::pair<const QCommandLineOption &, std::chrono::milliseconds &> timeouts[] = {
        {requestTimeoutOption, options.timeouts.request},
        {idleTimeoutOption, options.timeouts.idle},
    };
    for (const auto &[option, value] : timeouts) {
        // An option that wasn't given leaves the default in place.
        if (!parser.isSet(option))
            continue;
        const QString text = parser.value(option);
        const std::optional<std::chrono::milliseconds> parsed = timeout(text);
        if (!parsed) {
            return u"--%1 needs a number of seconds above 0 and at most %2, not '%3'."_s
                .arg(option.names().front())
                .arg(maxTimeoutSeconds)
                .arg(text);
        }
        value = *parsed;
    }

    options.dataFolder = parser.isSet(dataOption) ? parser.value(dataOption) : defaultDataFolder();
    // The default ends in a folder name, so only --data with an empty value gets here.
    if (options.dataFolder.isEmpty())
        return u"--data needs a folder."_s;

    // Each option counts once however often it is typed, so --pairings with --revoke makes 2 and
    // is refused. --pair isn't counted, as it doesn't change the action.
    const int actions = int(parser.isSet(pairingsOption)) + int(parser.isSet(revokeOption))
                        + int(parser.isSet(tokenForOption));
    if (actions > 1)
        return u"--pairings, --revoke and --token-for each run on their own."_s;
    if (parser.isSet(pairingsOption))
        options.action = Action::listPairings;
    if (parser.isSet(revokeOption)) {
        options.action = Action::revoke;
        // Kept as typed, "all" included; whether such a pairing exists isn't checked here.
        options.revoke = parser.value(revokeOption);
        if (options.revoke.isEmpty())
            return u"--revoke needs a pairing id from --pairings, or all."_s;
    }
    if (parser.isSet(tokenForOption)) {
        options.action = Action::tokenFor;
        options.tokenName = parser.value(tokenForOption);
    }

    options.pair = parser.isSet(pairOption);
    options.insecureLoopback = parser.isSet(insecureOption);
    // Plain HTTP on any other address would put the token and everything else on the network
    // in the clear.
    if (options.insecureLoopback && options.host != QHostAddress(QHostAddress::LocalHost)
        && options.host != QHostAddress(QHostAddress::LocalHostIPv6)) {
        return u"--insecure-loopback serves plain HTTP only on 127.0.0.1 or ::1, not on %1."_s.arg(
            options.host.toString());
    }
    if (options.insecureLoopback && options.pair)
        return u"--pair needs TLS: a plain-HTTP server takes tokens from --token-for only."_s;
    return options;
}
