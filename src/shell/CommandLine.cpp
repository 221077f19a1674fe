/*
 * Turns an argument list into a single Request. read() parses it with the options from describe(),
 * then takes the first branch that fits: help, version, report, pairing, and last a plain start.
 * The readers stop at the first mistake and return it as a misuse request with its message, so
 * nothing here prints or exits. No state is kept between calls, which lets the same line be read
 * once for each stage.
 */
#include "shell/CommandLine.h"

#include "report/ReportCommand.h"

#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString reportOption = u"report"_s;
const QString outputOption = u"output"_s;
const QString pairOption = u"pair"_s;
const QString nameOption = u"name"_s;
const QString forgetOption = u"forget-server"_s;
constexpr qint64 defaultPort = 8765;

// Shared by read() and helpText(), so the help lists exactly the options the parser accepts.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(u"Desktop companion for a home-security drone."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        reportOption,
        u"Write the report of mission <id> (\"latest\" for the newest) to the --output file, "
        "without opening a window."_s,
        u"id"_s));
    parser.addOption(QCommandLineOption(
        outputOption, u"Where --report writes: a .pdf report, or a .csv of the replay's samples."_s,
        u"file"_s));
    parser.addOption(QCommandLineOption(
        pairOption,
        u"Pair with corvane at <host[:port]> from the code it printed (given after it), and link "
        "to it, without opening a window."_s,
        u"host[:port]"_s));
    parser.addOption(QCommandLineOption(
        nameOption, u"With --pair: this computer's name in corvane's log (default: its host name)."_s,
        u"name"_s));
    parser.addOption(QCommandLineOption(
        forgetOption, u"Remove this computer's pairing with corvane (its token and the pinned "
                      "certificate); the settings stay linked."_s));
}

CommandLine::Request only(CommandLine::Request::Action action)
{
    CommandLine::Request request;
    request.action = action;
    return request;
}

CommandLine::Request misuse(const QString &error)
{
    CommandLine::Request request;
    request.action = CommandLine::Request::Action::misuse;
    request.error = error;
    return request;
}

// Needs at least one positional argument, since front() on an empty list is undefined; callers
// check first.
CommandLine::Request unexpected(const QCommandLineParser &parser)
{
    return misuse(u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().front()));
}

// Entered when either --report or --output is set. `understood` is what parse() returned: with it
// false, an unknown option anywhere on the line ends in misuse here, at either stage.
CommandLine::Request readReport(const QCommandLineParser &parser, bool understood)
{
    if (!understood)
        return misuse(parser.errorText());
    if (!parser.isSet(reportOption))
        return misuse(u"--output goes with --report <id>."_s);
    const QString id = parser.value(reportOption);
    // "--report --output x.pdf" hands the option's name over as the id, and leaves the file.
    if (id.isEmpty() || id.startsWith(u'-'))
        return misuse(u"--report needs a mission id, or \"latest\"."_s);
    if (!parser.positionalArguments().isEmpty())
        return unexpected(parser);
    if (!parser.isSet(outputOption))
        return misuse(u"--report needs --output <file>."_s);
    const QString output = parser.value(outputOption);
    if (!ReportCommand::formatOf(output))
        return misuse(u"--output must name a .pdf or a .csv file."_s);
    CommandLine::Request request;
    request.action = CommandLine::Request::Action::report;
    request.reportId = id;
    request.outputPath = output;
    return request;
}

// "host", "host:port", "[v6]" or "[v6]:port"; an IPv6 address without brackets is a host alone.
bool readAddress(const QString &text, QString &host, qint64 &port)
{
    // Set before anything is parsed, so an address without a port keeps it. On failure `host` and
    // `port` may already have been changed; the caller then drops the request they belong to.
    port = defaultPort;
    QString portText;
    if (text.startsWith(u'[')) {
        const qsizetype end = text.indexOf(u']');
        if (end < 0)
            return false;
        // The brackets stay part of the host: "[::1]:9000" gives host "[::1]" and port text
        // "9000", while "[::1]" alone leaves the rest empty and the default port in place.
        host = text.left(end + 1);
        const QString rest = text.mid(end + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return false;
        portText = rest.mid(1);
        if (rest.startsWith(u':') && portText.isEmpty())
            return false;
    } else if (text.count(u':') == 1) {
        // Exactly one colon: "nas:9000" splits into "nas" and 9000, and "nas:" is refused for its
        // missing port. ":9000" gets through here and fails on the empty host at the end.
        host = text.section(u':', 0, 0);
        portText = text.section(u':', 1);
        if (portText.isEmpty())
            return false;
    } else {
        host = text;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        // Read as 64 bits, so 70000 still parses and is turned down by the range check; text that
        // is no number clears `ok`.
        port = portText.toLongLong(&ok);
        if (!ok || port < 1 || port > 65535)
            return false;
    }
    return !host.isEmpty();
}

// Entered when at least one of --pair, --name and --forget-server is set; the last is settled
// first because it combines with neither of the others.
CommandLine::Request readPairing(const QCommandLineParser &parser, bool understood)
{
    if (!understood)
        return misuse(parser.errorText());
    if (parser.isSet(forgetOption)) {
        if (parser.isSet(pairOption) || parser.isSet(nameOption))
            return misuse(u"--forget-server goes alone."_s);
        if (!parser.positionalArguments().isEmpty())
            return unexpected(parser);
        return only(CommandLine::Request::Action::forgetServer);
    }
    // With --forget-server dealt with above, only --name can have led here without --pair.
    if (!parser.isSet(pairOption))
        return misuse(u"--name goes with --pair <host[:port]> <code>."_s);
    CommandLine::Request request;
    request.action = CommandLine::Request::Action::pair;
    if (!readAddress(parser.value(pairOption), request.pairHost, request.pairPort)) {
        return misuse(u"--pair needs corvane's address as host or host:port, not '%1'."_s.arg(
            parser.value(pairOption)));
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return misuse(u"--pair needs the pairing code corvane printed, after the address."_s);
    // The first positional argument is the code, so the one to complain about is the second.
    if (rest.size() > 1)
        return misuse(u"Unexpected argument '%1'."_s.arg(rest[1]));
    request.pairCode = rest.front();
    if (parser.isSet(nameOption)) {
        // Trimmed before the check, so a name of nothing but spaces is refused. Without --name,
        // pairName stays empty.
        request.pairName = parser.value(nameOption).trimmed();
        if (request.pairName.isEmpty())
            return misuse(u"--name needs a name."_s);
    }
    return request;
}

} // namespace

namespace CommandLine {

Request read(const QStringList &arguments, Stage stage)
{
    QCommandLineParser parser;
    describe(parser);
    // parse() only reports failure, where process() would print and exit by itself. Options it did
    // recognise still answer isSet() after an error, which is how --help wins over a mistyped
    // option beside it.
    const bool understood = parser.parse(arguments);
    // Asked for help or the version, the user gets it whatever else is on the line.
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s))
        return only(Request::Action::help);
    if (parser.isSet(u"version"_s))
        return only(Request::Action::version);
    if (parser.isSet(reportOption) || parser.isSet(outputOption))
        return readReport(parser, understood);
    if (parser.isSet(pairOption) || parser.isSet(nameOption) || parser.isSet(forgetOption))
        return readPairing(parser, understood);
    // Qt's own options (-platform, -display …) are only known once the application object
    // has taken them off the line, so anything else waits for that.
    if (stage == Stage::beforeApplication)
        return {};
    // Reached only with Stage::withApplication, so an option still unknown here is a mistake.
    if (!understood)
        return misuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return unexpected(parser);
    // A default Request has the action start.
    return {};
}

QString helpText()
{
    // QCommandLineParser names the program from the application object, which does not exist
    // yet; the usage line is written for it.
    QCommandLineParser parser;
    describe(parser);
    QString text = parser.helpText();
    // Replaces the first line of Qt's text, the usage line; the newline found here is kept as the
    // start of what follows.
    const qsizetype usageEnd = text.indexOf(u'\n');
    return u"Usage: corvane [options]"_s + text.mid(usageEnd);
}

QString versionText()
{
    return u"corvane "_s + QStringLiteral(CORVANE_VERSION) + u'\n';
}

QStringList fromArgv(int argc, char *argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    // argv[0] is kept, because QCommandLineParser::parse() skips the first entry as the program's
    // name.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace CommandLine
