#include "shell/CommandLine.h"

#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(u"Desktop companion for a home-security drone."_s);
    parser.addHelpOption();
    parser.addVersionOption();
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
        return {Request::Action::help, {}};
    if (parser.isSet(u"version"_s))
        return {Request::Action::version, {}};
    // Qt's own options (-platform, -display …) are only known once the application object
    // has taken them off the line, so anything else waits for that.
    if (stage == Stage::beforeApplication)
        return {};
    if (!understood)
        return {Request::Action::misuse, parser.errorText()};
    if (!parser.positionalArguments().isEmpty()) {
        return {Request::Action::misuse,
                u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().front())};
    }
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
