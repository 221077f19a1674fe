#pragma once

#include <QString>
#include <QStringList>

// What the user asked of `corvane` on its command line. It is read first before any application
// object exists, so `--help`, `--version`, `--report`, `--pair` and `--forget-server` answer
// without a display (over SSH, in a script, on a machine with no desktop), and again once Qt has
// taken its own options, to tell a wrong one in one line. A report and a pairing are told in full
// at the first reading: they take none of Qt's options, and a mistake in them must not wait for
// a display.
namespace CommandLine {

struct Request {
    enum class Action {
        start,   // open the window
        help,    // print the usage and exit 0
        version, // print the version and exit 0
        misuse,  // print `error` and exit 2
        report,  // write mission `reportId`'s report to `outputPath`, with no window
        pair,    // pair with corvane at `pairHost`:`pairPort` from `pairCode`, with no window
        forgetServer, // remove the pairing's token and pin, with no window
    };
    Action action = Action::start;
    QString error;
    QString reportId;
    QString outputPath;
    QString pairHost;
    qint64 pairPort = 0;
    QString pairCode;
    QString pairName; // empty: this computer's host name
};

enum class Stage {
    beforeApplication, // only what needs no display: help, version and a report
    withApplication,   // Qt has taken its own options: anything left over is a mistake
};

// `arguments` as QCoreApplication::arguments() gives them: the program first.
Request read(const QStringList &arguments, Stage stage);

QString helpText();
QString versionText();

// argv in the locale's encoding, as Qt reads it.
QStringList fromArgv(int argc, char *argv[]);

} // namespace CommandLine
