#include "shell/CommandLine.h"
#include "shell/CorvaneApp.h"
#include "shell/DisplayOpening.h"

#include <QApplication>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without any of these Qt has no display to try, and would abort; say it in one line.
bool displayNamed(const QStringList &arguments)
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
           || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || arguments.contains(u"-platform"_s)
           || arguments.contains(u"--platform"_s);
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Prints what a request other than starting asks for; the exit status, or nothing to go on.
std::optional<int> answer(const CommandLine::Request &request)
{
    using Action = CommandLine::Request::Action;
    switch (request.action) {
    case Action::help: print(stdout, CommandLine::helpText()); return 0;
    case Action::version: print(stdout, CommandLine::versionText()); return 0;
    case Action::misuse:
        print(stderr, u"corvane: "_s + request.error + u" See --help.\n"_s);
        return 2;
    case Action::start: break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    using CommandLine::Stage;
    const QStringList arguments = CommandLine::fromArgv(argc, argv);
    if (const auto status = answer(CommandLine::read(arguments, Stage::beforeApplication)))
        return *status;
    if (!displayNamed(arguments)) {
        std::fputs("corvane: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not "
                   "set)\n",
                   stderr);
        return 1;
    }

    const std::unique_ptr<QApplication> app = openDisplay(argc, argv);
    if (const auto status =
            answer(CommandLine::read(QApplication::arguments(), Stage::withApplication)))
        return *status;
    CorvaneApp::prepare(*app);
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    CorvaneApp corvane;
    if (!corvane.claimDataFolder())
        return 0;
    corvane.start();
    return app->exec();
}
