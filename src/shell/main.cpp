#include "shell/CorvaneApp.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// QApplication aborts with a long message when there is no display; say it in one line.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
           || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("corvane: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not "
                   "set)\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    CorvaneApp::prepare(app);
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Desktop companion for a home-security drone."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    CorvaneApp corvane;
    if (!corvane.claimDataFolder())
        return 0;
    corvane.start();
    return app.exec();
}
