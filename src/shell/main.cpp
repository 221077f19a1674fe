#include "design/SBFont.h"
#include "report/ReportCommand.h"
#include "shell/CommandLine.h"
#include "shell/CorvaneApp.h"
#include "shell/DisplayOpening.h"
#include "shell/PairingCommand.h"

#include <QApplication>

#include <csignal>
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
    case Action::start:
    case Action::report:
    case Action::pair:
    case Action::forgetServer: break;
    }
    return std::nullopt;
}

// A report needs the app's fonts and pictures, so an application object, but never a display:
// it is made on the offscreen platform whatever the session offers, and no window is opened.
int writeReport(const CommandLine::Request &request, char *program)
{
    // As in the app: past a file-size limit the write fails and says so, rather than the
    // signal ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char *argv[] = {program, platformOption, offscreen, nullptr};
    int argc = 3;
    const QGuiApplication app(argc, argv);
    SBFont::registerBundled();
    if (const std::optional<QString> error =
            ReportCommand::run(request.reportId, request.outputPath)) {
        print(stderr, u"corvane: "_s + *error + u'\n');
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    using CommandLine::Stage;
    const QStringList arguments = CommandLine::fromArgv(argc, argv);
    const CommandLine::Request request = CommandLine::read(arguments, Stage::beforeApplication);
    if (request.action == CommandLine::Request::Action::report)
        return writeReport(request, argv[0]);
    if (request.action == CommandLine::Request::Action::pair
        || request.action == CommandLine::Request::Action::forgetServer) {
        // As with a report, past a file-size limit a save fails rather than ends the process.
        std::signal(SIGXFSZ, SIG_IGN);
        return PairingCommand::run(request, argc, argv);
    }
    if (const auto status = answer(request))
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
