#pragma once

#include <QString>
#include <QStringList>

// What the user asked of `corvane` on its command line. It is read first before any application
// object exists, so `--help` and `--version` answer without a display (over SSH, in a script,
// on a machine with no desktop), and again once Qt has taken its own options, to tell a wrong
// one in one line.
namespace CommandLine {

struct Request {
    enum class Action {
        start,   // open the window
        help,    // print the usage and exit 0
        version, // print the version and exit 0
        misuse,  // print `error` and exit 2
    };
    Action action = Action::start;
    QString error;
};

enum class Stage {
    beforeApplication, // only what needs no display: help and version
    withApplication,   // Qt has taken its own options: anything left over is a mistake
};

// `arguments` as QCoreApplication::arguments() gives them: the program first.
Request read(const QStringList &arguments, Stage stage);

QString helpText();
QString versionText();

// argv in the locale's encoding, as Qt reads it.
QStringList fromArgv(int argc, char *argv[]);

} // namespace CommandLine
