#include "shell/CommandLine.h"

#include "report/ReportCommand.h"

#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString reportOption = u"report"_s;
const QString outputOption = u"output"_s;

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
}

CommandLine::Request misuse(const QString &error)
{
    return {CommandLine::Request::Action::misuse, error, {}, {}};
}

CommandLine::Request unexpected(const QCommandLineParser &parser)
{
    return misuse(u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().front()));
}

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
    return {CommandLine::Request::Action::report, {}, id, output};
}

} // namespace

namespace CommandLine {

Request read(const QStringList &arguments, Stage stage)
{
    QCommandLineParser parser;
    describe(parser);
    const bool understood = parser.parse(arguments);
    // Asked for help or the version, the user gets it whatever else is on the line.
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s))
        return {Request::Action::help, {}, {}, {}};
    if (parser.isSet(u"version"_s))
        return {Request::Action::version, {}, {}, {}};
    if (parser.isSet(reportOption) || parser.isSet(outputOption))
        return readReport(parser, understood);
    // Qt's own options (-platform, -display …) are only known once the application object
    // has taken them off the line, so anything else waits for that.
    if (stage == Stage::beforeApplication)
        return {};
    if (!understood)
        return misuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return unexpected(parser);
    return {};
}

QString helpText()
{
    // QCommandLineParser names the program from the application object, which does not exist
    // yet; the usage line is written for it.
    QCommandLineParser parser;
    describe(parser);
    QString text = parser.helpText();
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
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace CommandLine
